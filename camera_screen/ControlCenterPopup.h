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
    explicit MainPickerView(const gfx::Rect& frame);
    ControlCenterButtonType buttonType = ControlCenterButtonType::none;
    void draw(const gfx::Rect& rect) override;
};

// One row of the torch wheel: a white bar that grows with the level number (1 to 10).
class FlashPickerView : public ui::View {
public:
    explicit FlashPickerView(const gfx::Rect& frame);
    int flashBrightness = 0;
    // The bar of a level number in a row of that size, or nothing outside 1 to 10.
    static std::optional<gfx::Rect> barRect(int flashBrightness, const gfx::Rect& bounds);
    void draw(const gfx::Rect& rect) override;
};

class ControlCenterPopup : public ui::ViewController,
                           public ui::PickerViewDataSource,
                           public ui::PickerViewDelegate,
                           public ui::GestureRecognizerDelegate {
public:
    ControlCenterPopup(std::vector<ControlCenterButtonType> buttonTypeArray, int selectedButtonIndex, int buttonID,
                       bool hasTorch, gfx::Point originLocation, double selectorHeight);
    ~ControlCenterPopup() override;

    std::weak_ptr<ControlCenterPopupDelegate> delegate;
    // Whose lens picker and camera the camera-information panel's pages choose.
    std::weak_ptr<CameraProfilePCDelegate> cameraProfilesDelegate;

    std::shared_ptr<ui::PickerView> mainPicker;
    std::shared_ptr<ui::PickerView> torchPicker;
    // The flash panel holding the wheels.
    std::shared_ptr<ui::VisualEffectView> pickerBlurView;
    // The camera-information panel and its pager (a CameraProfilePC), while they exist.
    std::shared_ptr<ui::VisualEffectView> cameraInfoBlurView;
    std::shared_ptr<ui::ViewController> cameraInfoPC;
    // From the start of the camera-information panel's opening until its closing has finished;
    // the camera controller leaves the popup open meanwhile.
    bool isCameraInfoVisible = false;
    std::shared_ptr<ui::PanGestureRecognizer> cameraInfoPanGesture;
    // The camera preview is at its normal place (not raised above the panel).
    bool isCameraPreviewLowered = true;
    // The selection band behind the current row.
    std::shared_ptr<layers::Layer> selectorLayer;
    std::vector<ControlCenterButtonType> buttonTypeArray;
    std::vector<std::shared_ptr<MainPickerView>> buttonArray;
    double selectorHeight = 0;
    // Where the flash panel grows from and collapses to, in the popup view's coordinates.
    gfx::Point originLocation;
    int buttonID = 0;
    int selectedButtonIndex = 0;
    std::shared_ptr<ui::TapGestureRecognizer> dismissTapGesture;
    bool hasTorch = false;
    bool isTorchVisible = false;
    // While true the camera controller leaves the popup open.
    bool isDualResVisible = false;

    // The torch level a torch row sends (0.05 for row 0, (row + 1) / 10 above), and the row that
    // shows a level (none for a level of 0 or below: the torch is off).
    static float torchLevelForRow(int row);
    static std::optional<int> torchRowForLevel(float level);

    // Inside the camera controller's closing animation: the panel shrinks into its origin.
    void collapseToOrigin();
    // The camera-information panel and its pager go at once.
    void removeCameraInfo();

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
};
