#pragma once
// One page of the camera profiles: the data sheet of one camera. From top to bottom its
// icon and name, a hairline, one line with focal length, field of view, aperture and megapixels,
// and a grid of nine cells (manual focus, tap-to-focus, focus range; manual exposure, ISO range,
// duration range; manual white balance, gray-card white balance, the RAW and ProRAW badges). A
// sheet reads its camera once, when its view loads. Main queue.

#include "common/ControlCenterButtonType.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class CellBackgroundLayer;
class CameraProfilePCDelegate;
class SubtitleLabel;
class TitleLabel;
namespace capture {
class Device;
}
namespace layers {
class Layer;
}
namespace ui {
class Label;
}

class CameraProfileVC : public ui::ViewController {
public:
    // A sheet without a camera shows its frame and nothing else.
    CameraProfileVC(std::shared_ptr<capture::Device> device, int deviceIndex, std::optional<gfx::Rect> selfBounds);
    ~CameraProfileVC() override;

    // The area the sheet lays itself out in; the pager replaces it before the sheet shows.
    std::optional<gfx::Rect> selfBounds;
    std::shared_ptr<capture::Device> device;
    int deviceIndex = 0;
    // The camera controller whose lens picker the sheet turns to its camera.
    std::weak_ptr<CameraProfilePCDelegate> cameraController;

    std::shared_ptr<layers::Layer> cameraIcon;
    std::shared_ptr<ui::Label> cameraTitle;
    std::shared_ptr<ui::Label> cameraSubtitle;
    std::shared_ptr<layers::Layer> dividerLine;
    std::shared_ptr<TitleLabel> manualFocusTitle;
    std::shared_ptr<SubtitleLabel> manualFocusSubtitle;
    std::shared_ptr<TitleLabel> focusRangeTitle;
    std::shared_ptr<SubtitleLabel> focusRangeSubtitle;
    std::shared_ptr<TitleLabel> tapToFocusTitle;
    std::shared_ptr<SubtitleLabel> tapToFocusSubtitle;
    std::shared_ptr<TitleLabel> customExposureTitle;
    std::shared_ptr<SubtitleLabel> customExposureSubTitle;
    std::shared_ptr<TitleLabel> isoTitle;
    std::shared_ptr<SubtitleLabel> isoSubtitle;
    std::shared_ptr<TitleLabel> durationTitle;
    std::shared_ptr<SubtitleLabel> durationSubtitle;
    std::shared_ptr<TitleLabel> customWbTitle;
    std::shared_ptr<SubtitleLabel> customWbSubtitle;
    std::shared_ptr<TitleLabel> grayCardTitle;
    std::shared_ptr<SubtitleLabel> grayCardWBSubtitle;
    std::shared_ptr<layers::Layer> rawImage;
    std::shared_ptr<layers::Layer> proRawImage;
    bool isRAWAvailable = false;
    bool isProRAWAvailable = false;
    std::optional<std::string> cameraSubtitleString;
    std::optional<gfx::AttributedString> cameraSubtitleAString;
    // The nine cell plates, row by row.
    std::array<std::shared_ptr<CellBackgroundLayer>, 9> backgroundCells;
    foundation::NumberFormatter numberFormatter;
    // The sheet stands for the second telephoto (the wide camera at zoom factor 2); the pager
    // marks the one entry that does.
    bool isSecondaryTele = false;

    // Stores both and draws the badge of each flag that is true (a badge whose flag is false
    // fades out, so a stale RAW badge never stands beside ProRAW).
    void setRAWAvailability(bool rawAvailable, bool proRAWAvailable);
    // The lens case of the sheet's camera.
    ControlCenterButtonType cameraButtonType() const;
    // Turns the camera screen's lens picker to the sheet's camera.
    void updateCameraPickerSelection();
    // "1/8k", "1/20", "1.0" ... with the formatter's decimal separator.
    virtual std::string durationString(double seconds);

    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    void fillContent();
    void placeBadges();
};
