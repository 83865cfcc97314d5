#pragma once
// The short-lived sheet the camera controller lays over the whole camera screen when a
// control-centre button asks for a choice. Two kinds, fixed at construction by buttonID:
//   1, the flash popup: a small blurred panel grows out of the flash button over a dimmed screen
//      with a wheel of flash modes; with a torch, its last row opens a wheel of ten torch levels
//      beside the first. A mode row, or a tap outside the panel, collapses it into the button.
//   6, the lens popup: no wheel; the camera-information panel with one page per camera slides in
//      (ControlCenterPopup+CameraInfo.cpp).
// The camera controller is the delegate, keeps the popup in controlCenterPopup and removes it. A
// popup is used once. Main queue.

#include "common/ControlCenterButtonType.h"
#include "camera_screen/ControlCenterPopupDelegate.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

class CameraProfilePCDelegate;
namespace layers {
class Layer;
}
namespace ui {
class PanGestureRecognizer;
class TapGestureRecognizer;
class VisualEffectView;
}  // namespace ui

// One row of the flash popup's main wheel: the icon of its kind.
class MainPickerView : public ui::View {
public:
    MainPickerView(const gfx::Rect& frame, ControlCenterButtonType buttonType);
    ControlCenterButtonType buttonType() const { return buttonType_; }
    void draw(const gfx::Rect& rect) override;

private:
    ControlCenterButtonType buttonType_ = ControlCenterButtonType::none;
};

// One row of the torch wheel: a white bar that grows with the level number (1 to 10).
class FlashPickerView : public ui::View {
public:
    FlashPickerView(const gfx::Rect& frame, int flashBrightness);
    // The bar of a level number in a row of that size, or nothing outside 1 to 10.
    static std::optional<gfx::Rect> barRect(int flashBrightness, const gfx::Rect& bounds);
    void draw(const gfx::Rect& rect) override;

private:
    int flashBrightness_ = 0;
};

class ControlCenterPopup : public ui::ViewController,
                           public ui::PickerViewDataSource,
                           public ui::PickerViewDelegate,
                           public ui::GestureRecognizerDelegate {
public:
    ControlCenterPopup(std::vector<ControlCenterButtonType> buttonTypeArray, int selectedButtonIndex, int buttonID,
                       bool hasTorch, gfx::Point originLocation, double selectorHeight);
    ~ControlCenterPopup() override;

    // The camera controller, and whose lens picker and camera the camera-information panel's pages
    // choose.
    void setDelegate(std::weak_ptr<ControlCenterPopupDelegate> delegate) { delegate_ = std::move(delegate); }
    void setCameraProfilesDelegate(std::weak_ptr<CameraProfilePCDelegate> delegate) {
        cameraProfilesDelegate_ = std::move(delegate);
    }
    // From the start of the camera-information panel's opening until its closing has finished;
    // the camera controller leaves the popup open meanwhile.
    bool isCameraInfoVisible() const { return isCameraInfoVisible_; }
    // The camera-information pager (a CameraProfilePC) while it exists.
    const std::shared_ptr<ui::ViewController>& cameraInfoPC() const { return cameraInfoPC_; }
    // While true the camera controller leaves the popup open.
    bool isDualResVisible() const { return isDualResVisible_; }
    // The popup is about to go as a whole: its camera-information panel no longer holds it open.
    void markCameraInfoClosed() { isCameraInfoVisible_ = false; }

    // The rows' cases in wheel order, and their views.
    const std::vector<ControlCenterButtonType>& buttonTypeArray() const { return buttonTypeArray_; }
    const std::vector<std::shared_ptr<MainPickerView>>& buttonArray() const { return buttonArray_; }
    // The main wheel, the flash panel holding the wheels and where it grows from (in the popup
    // view's coordinates), and the camera-information panel while it exists.
    const std::shared_ptr<ui::PickerView>& mainPicker() const { return mainPicker_; }
    const std::shared_ptr<ui::VisualEffectView>& pickerBlurView() const { return pickerBlurView_; }
    gfx::Point originLocation() const { return originLocation_; }
    const std::shared_ptr<ui::VisualEffectView>& cameraInfoBlurView() const { return cameraInfoBlurView_; }

    // The torch level a torch row sends (0.05 for row 0, (row + 1) / 10 above), and the row that
    // shows a level (none for a level of 0 or below: the torch is off).
    static float torchLevelForRow(int row);
    static std::optional<int> torchRowForLevel(float level);

    // Inside the camera controller's closing animation: the panel shrinks into its origin.
    void collapseToOrigin();
    // The camera-information panel and its pager go at once.
    void removeCameraInfo();
    // The camera-information panel's first page shows whether the camera takes RAW and ProRAW
    // photos now (nothing happens while the panel is closed).
    void setCameraInfoRAWAvailability(bool rawAvailable, bool proRAWAvailable);

    // ---- Camera-information panel ----
    void showCameraInfo();
    void cameraInfoDidAppear();
    void closeCameraInfo();
    void handleCameraInfoPanGesture(ui::PanGestureRecognizer& gestureRecognizer);
    void settleCameraInfo(double restingCenterY, double velocity);
    void dismissCameraInfo(double restingCenterY, double velocity);
    void raiseCameraPreview();
    void lowerCameraPreview();
    // The spring's initial velocity relative to the distance left; 0 where no distance is left.
    static double relativeVelocity(double velocity, double distance);
    // The panel's frame in a popup view of those bounds.
    static gfx::Rect cameraInfoFrame(const gfx::Rect& viewBounds, bool phone);

    // ---- View-controller hooks ----
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The interface turns: on a phone the rows turn alongside; on a tablet the whole popup turns
    // and its panel takes its place again in the new bounds.
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;

    // ---- Wheels ----
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    double widthForComponent(ui::PickerView& picker, int component) override;
    double rowHeightForComponent(ui::PickerView& picker, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         const std::shared_ptr<ui::View>& reusing) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

    void dismissTapGestureTapped(ui::GestureRecognizer& recognizer);
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

private:
    std::shared_ptr<ControlCenterPopup> sharedThis();
    void torchRowChosen();

    std::weak_ptr<ControlCenterPopupDelegate> delegate_;
    // Whose lens picker and camera the camera-information panel's pages choose.
    std::weak_ptr<CameraProfilePCDelegate> cameraProfilesDelegate_;

    std::shared_ptr<ui::PickerView> mainPicker_;
    std::shared_ptr<ui::PickerView> torchPicker_;
    // The flash panel holding the wheels.
    std::shared_ptr<ui::VisualEffectView> pickerBlurView_;
    // The camera-information panel and its pager (a CameraProfilePC), while they exist.
    std::shared_ptr<ui::VisualEffectView> cameraInfoBlurView_;
    std::shared_ptr<ui::ViewController> cameraInfoPC_;
    // From the start of the camera-information panel's opening until its closing has finished;
    // the camera controller leaves the popup open meanwhile.
    bool isCameraInfoVisible_ = false;
    std::shared_ptr<ui::PanGestureRecognizer> cameraInfoPanGesture_;
    // The camera preview is at its normal place (not raised above the panel).
    bool isCameraPreviewLowered_ = true;
    // The selection band behind the current row.
    std::shared_ptr<layers::Layer> selectorLayer_;
    std::vector<ControlCenterButtonType> buttonTypeArray_;
    std::vector<std::shared_ptr<MainPickerView>> buttonArray_;
    double selectorHeight_ = 0;
    // Where the flash panel grows from and collapses to, in the popup view's coordinates.
    gfx::Point originLocation_;
    int buttonID_ = 0;
    int selectedButtonIndex_ = 0;
    std::shared_ptr<ui::TapGestureRecognizer> dismissTapGesture_;
    bool hasTorch_ = false;
    bool isTorchVisible_ = false;
    // While true the camera controller leaves the popup open.
    bool isDualResVisible_ = false;
};
