#pragma once
// The steps that hand one asset of the library to the share sheet, for the three places that
// share (the camera-roll button's menu, the grid and the photo pager): what the asset is (a RAW
// companion, its main format), its image data, the RAW file or the video staged as a temporary
// file of its own, the share sheet that removes that file when it closes, and the two alerts
// (the RAW chooser and the error). Each caller keeps its own touch handling and presentation.

#include "camera_roll/TemporaryShareFile.h"
#include "platform/foundation/Bytes.h"
#include "platform/photos/Asset.h"
#include "platform/photos/AssetResource.h"
#include "platform/ui/ActivityItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ActivityViewController;
class AlertController;
class View;
}  // namespace ui

class AssetSharing {
public:
    // The activity the sheets never offer: saving back into the library the photo came from.
    static constexpr const char* kSaveToCameraRoll = "saveToCameraRoll";

    static bool isRawResource(const photos::AssetResource& resource);
    // Among two or more resources, the first RAW one.
    static std::optional<photos::AssetResource> rawCompanion(const photos::Asset& asset);
    // The main file's format as people name it: the extension of its type, in capitals ("HEIC").
    static std::string mainFormatName(const photos::Asset& asset);
    // The image data of the asset's current version, or nothing.
    static std::optional<foundation::Bytes> imageData(const photos::Asset& asset);
    // Why image data is not shared, in words for the error alert: its file was damaged or replaced
    // by what is no picture. Nothing for a picture that can be read.
    static std::optional<std::string> refusalOf(const foundation::Bytes& data);

    // A file staged for sharing, or why there is none; always called on the main queue.
    using Staged = std::function<void(std::optional<TemporaryShareFile> file, std::string error)>;
    // The RAW resource written to a folder of its own, under its recorded name ("RAW.DNG" when
    // it has none).
    static void stageRawResource(const photos::AssetResource& resource, Staged done);
    // A video copied (streamed) to a folder of its own, named by the date and time.
    static void stageVideo(const photos::Asset& asset, Staged done);

    // A share sheet for one item. A staged file is removed with its folder when the sheet
    // completes, whichever way; `finished` (may be empty) runs after that.
    static std::shared_ptr<ui::ActivityViewController> makeShareSheet(ui::ActivityItem item, std::optional<TemporaryShareFile> staged,
                                                                      const std::shared_ptr<ui::View>& anchor,
                                                                      std::function<void()> finished = {});
    // "Error" with the message and a "Close" button; white on a dark interface, dark grey otherwise.
    static std::shared_ptr<ui::AlertController> makeErrorAlert(const std::string& message, bool dark);
    // The RAW chooser: "Cancel", the main format's name, "RAW", in this order; on a tablet it
    // stands beside `anchor`.
    static std::shared_ptr<ui::AlertController> makeRawChooser(const std::string& mainFormat, bool dark,
                                                              const std::shared_ptr<ui::View>& anchor, std::function<void()> cancel,
                                                              std::function<void()> main, std::function<void()> raw);
};
