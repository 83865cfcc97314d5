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
#include <vector>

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

    // The sheet's index in the pager's camera list.
    int deviceIndex() const { return deviceIndex_; }
    // Lays the sheet out within new bounds (the pager's, turned with the interface or for a swipe).
    void layOutWithin(gfx::Rect bounds);
    const std::optional<gfx::Rect>& selfBounds() const { return selfBounds_; }
    // The camera controller whose lens picker the sheet turns to its camera.
    void setCameraController(std::weak_ptr<CameraProfilePCDelegate> controller) {
        cameraController_ = std::move(controller);
    }
    // Marks the sheet as the second telephoto (the wide camera at zoom factor 2).
    void setSecondaryTele(bool secondaryTele) { isSecondaryTele_ = secondaryTele; }

    // What the sheet shows once its view has loaded.
    const std::shared_ptr<ui::Label>& cameraTitle() const { return cameraTitle_; }
    const std::shared_ptr<ui::Label>& cameraSubtitle() const { return cameraSubtitle_; }
    const std::optional<std::string>& cameraSubtitleString() const { return cameraSubtitleString_; }
    const std::shared_ptr<SubtitleLabel>& focusRangeSubtitle() const { return focusRangeSubtitle_; }
    const std::shared_ptr<SubtitleLabel>& isoSubtitle() const { return isoSubtitle_; }
    // The RAW and ProRAW badges.
    const std::shared_ptr<layers::Layer>& rawImage() const { return rawImage_; }
    const std::shared_ptr<layers::Layer>& proRawImage() const { return proRawImage_; }

    // The flags the badges show.
    bool isRAWAvailable() const { return isRAWAvailable_; }
    bool isProRAWAvailable() const { return isProRAWAvailable_; }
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
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

private:
    void fillContent();
    void placeBadges();

    // The area the sheet lays itself out in; the pager replaces it before the sheet shows.
    std::optional<gfx::Rect> selfBounds_;
    std::shared_ptr<capture::Device> device_;
    int deviceIndex_ = 0;
    // The camera controller whose lens picker the sheet turns to its camera.
    std::weak_ptr<CameraProfilePCDelegate> cameraController_;

    std::shared_ptr<layers::Layer> cameraIcon_;
    std::shared_ptr<ui::Label> cameraTitle_;
    std::shared_ptr<ui::Label> cameraSubtitle_;
    std::shared_ptr<layers::Layer> dividerLine_;
    std::shared_ptr<TitleLabel> manualFocusTitle_;
    std::shared_ptr<SubtitleLabel> manualFocusSubtitle_;
    std::shared_ptr<TitleLabel> focusRangeTitle_;
    std::shared_ptr<SubtitleLabel> focusRangeSubtitle_;
    std::shared_ptr<TitleLabel> tapToFocusTitle_;
    std::shared_ptr<SubtitleLabel> tapToFocusSubtitle_;
    std::shared_ptr<TitleLabel> customExposureTitle_;
    std::shared_ptr<SubtitleLabel> customExposureSubTitle_;
    std::shared_ptr<TitleLabel> isoTitle_;
    std::shared_ptr<SubtitleLabel> isoSubtitle_;
    std::shared_ptr<TitleLabel> durationTitle_;
    std::shared_ptr<SubtitleLabel> durationSubtitle_;
    std::shared_ptr<TitleLabel> customWbTitle_;
    std::shared_ptr<SubtitleLabel> customWbSubtitle_;
    std::shared_ptr<TitleLabel> grayCardTitle_;
    std::shared_ptr<SubtitleLabel> grayCardWBSubtitle_;
    std::shared_ptr<layers::Layer> rawImage_;
    std::shared_ptr<layers::Layer> proRawImage_;
    bool isRAWAvailable_ = false;
    bool isProRAWAvailable_ = false;
    std::optional<std::string> cameraSubtitleString_;
    std::optional<gfx::AttributedString> cameraSubtitleAString_;
    // Where the camera line takes small capitals: its "fov" and its "mp".
    std::vector<gfx::TextRange> subtitleSmallCaps_;
    // The nine cell plates, row by row.
    std::array<std::shared_ptr<CellBackgroundLayer>, 9> backgroundCells_;
    foundation::NumberFormatter numberFormatter_;
    // The sheet stands for the second telephoto (the wide camera at zoom factor 2); the pager
    // marks the one entry that does.
    bool isSecondaryTele_ = false;
};
