#pragma once
// What the metadata panel asks of the photo pager that owns it: the page on screen, the file-type
// badges, and the actions of its buttons and of the depth editor.

#include "platform/foundation/Date.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/imaging/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The page on screen, as the panel reads it.
struct ExifPageInfo {
    // Whether the asset is known, and then whether it is a photo (false for a video).
    std::optional<bool> isPhoto;
    std::optional<foundation::Date> creationDate;
    // The photo's property dictionary, or a video's summary; none until read.
    std::optional<foundation::ValueDictionary> exifDictionary;
    std::shared_ptr<imaging::Image> exifImage;
    std::int64_t assetFileSize = 0;
    bool hasDepthMaps = false;
    bool hasHeatMap = false;
};

class ExifViewVCDelegate {
public:
    using FileTypes = std::pair<std::optional<std::string>, std::optional<std::string>>;

    virtual ~ExifViewVCDelegate() = default;
    // The page on screen; none without one.
    virtual std::optional<ExifPageInfo> exifCurrentPage() = 0;
    virtual std::optional<FileTypes> fileTypeBadges() = 0;
    virtual void deleteCurrentAsset() = 0;
    virtual void openInRederezo() = 0;
    // Closes the whole camera roll.
    virtual void dismissCameraRoll() = 0;
    // The depth work on the page: 1 next depth map, 2 save at the f-number, 3 preview the
    // f-number, 4 the unedited photo again.
    virtual void depthRequest(int kind, float value) = 0;
};
