#pragma once
// The manual focus screen over the preview: a vertical ruler at the left edge whose position is
// the lens position (0 nearest, 1 farthest), read out beside a fixed indicator with the minimum
// focus distance or an infinity sign at the ends; near, far, lock, peaking and magnifier buttons
// (on a notched phone those live in the control strip, whose presses the camera controller
// forwards); tap to focus, long press to reset and pinch to zoom over the whole screen.
//
// The ruler is the one source of the value: an observation of its layer's position turns every
// position into the lens position, the labels and, while listenToScroll is set (a drag, a flick or
// a crown step), a device call. Device reports move the ruler with listenToScroll clear, so they
// never echo back. Main queue.

#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/FocusScreenVCDelegate.h"
#include "manual_screens/ManualScreenVC.h"
#include "manual_screens/ZoomPinch.h"
#include "platform/capture/FocusMode.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/ui/View.h"

namespace ui {
class StackView;
}  // namespace ui
class FocusRulerBar;
class PostLabelLayer;

class FocusScreenVC : public ManualScreenVC {
public:
    explicit FocusScreenVC(bool isNotchPhone = false);
    ~FocusScreenVC() override;

    // While the lens cannot be set: a pan over the screen explains why (the restriction action, which
    // the camera controller sets, shows the notice) instead of moving the ruler.
    static constexpr const char* kRestrictionMessage = "Current camera mode does not support manual focus.";

    // ---- The ruler and the lens position ----
    // Lens position for a ruler centre c in a column of height h, and back.
    static double lensPosition(double c, double h);
    static double rulerCentre(double lensPosition, double h);
    // Places the ruler for a lens position the device reports.
    void updateLensPositionIndicator(float lensPosition, bool willAnimate);
    // Reads the device and brings the whole screen up to date.
    void updateFromDevice(bool animated);
    // The watch crown: 140 points of ruler per unit of rotation.
    void adjustLensPosition(double crownDelta);
    void panGestureDetected(ui::PanGestureRecognizer& recognizer);
    // The observer of the ruler's position (also given the presentation layer mid-animation).
    void applyAdjusterPosition(const layers::Layer& layer);
    void updateLabels(float lensPosition, bool animated);

    // ---- Buttons, focus modes and restriction ----
    void previewScreenButtonPressed(PreviewButtonType type) override;
    void updateControls(capture::FocusMode mode);
    // Ends an adjustment; with `closingOverlay` full-screen peaking is switched off as well (the
    // remembered key stays).
    void cancelAdjustment(bool closingOverlay);
    using ManualScreenVC::adjusterRestrictionPop;

    // ---- Gestures ----
    void tapToFocusTapped(ui::TapGestureRecognizer& recognizer);
    void longPressGestureDetected(ui::LongPressGestureRecognizer& recognizer);
    void pinchGestureDetected(ui::PinchGestureRecognizer& recognizer);
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    // Before the screen is taken away: the controls collapse, then the view and the controller
    // leave their parents; the magnifier is closed to come back, or peaking switched off. Runs
    // once; leaving the parent runs it too.
    void prepareForRemoval();

    // ---- The turning interface ----
    // The turn that keeps the screen upright over the portrait preview for an interface
    // orientation (none for an unknown one): landscape turns a quarter and swaps the sides.
    using ManualScreenVC::counterRotationAngle;
    // A point of the turned screen (of bounds `size`) in the preview's portrait frame.
    static gfx::Point previewPoint(gfx::Point point, gfx::Size size, ui::InterfaceOrientation orientation);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

    // ---- State the camera controller reads and sets ----
    const std::weak_ptr<FocusScreenVCDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<FocusScreenVCDelegate> value) { delegate_ = std::move(value); }
    const std::shared_ptr<ui::View>& adjusterContainerView() const { return adjusterContainerView_; }
    const std::shared_ptr<FocusRulerBar>& adjusterView() const { return adjusterView_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGesture() const { return panGesture_; }
    const std::shared_ptr<ui::PinchGestureRecognizer>& pinchGesture() const { return pinchGesture_; }
    const std::shared_ptr<PreviewScreenButton>& focusNearButton() const { return focusNearButton_; }
    const std::shared_ptr<PreviewScreenButton>& focusFarButton() const { return focusFarButton_; }
    const std::shared_ptr<ui::StackView>& centerStackView() const { return centerStackView_; }
    const std::shared_ptr<PreviewScreenButton>& lockUnlockButton() const { return lockUnlockButton_; }
    const std::shared_ptr<PreviewScreenButton>& focusPeakingButton() const { return focusPeakingButton_; }
    const std::shared_ptr<PreviewScreenButton>& magnifierButton() const { return magnifierButton_; }
    bool isFocusPeakingVisible() const { return isFocusPeakingVisible_; }
    int focusLockedMode() const { return focusLockedMode_; }
    double manualFocusDistance() const { return manualFocusDistance_; }
    bool listenToScroll() const { return listenToScroll_; }
    void setListenToScroll(bool value) { listenToScroll_ = value; }
    bool isMagnifierPresent() const { return isMagnifierPresent_; }
    void setIsMagnifierPresent(bool value) { isMagnifierPresent_ = value; }

    // ---- What the camera controller has the screen do ----
    // The ruler takes drags only where the camera sets its lens; `shown` false hides its column.
    void setLensRulerAvailable(bool dragsEnabled, bool shown);
    // The peaking, magnifier, near and far buttons, and the lock button, shown with their touches
    // or hidden without them (on a notched phone the control strip carries them instead).
    void setLensButtonsAvailable(bool available);
    void setLockButtonAvailable(bool available);
    // The magnifier's button takes touches or not, and shows whether the magnifier is up: its
    // background changes over `duration`.
    void setMagnifierButtonEnabled(bool enabled);
    void markMagnifierButton(bool highlighted, double duration, ui::ViewAnimationOptions options);

protected:
    std::vector<std::shared_ptr<ui::GestureRecognizer>> adjustingGestures() const override;
    const char* restrictionMessage() const override { return kRestrictionMessage; }
    void restrictedWithoutAction() override;
    void turnAlongside(bool quarterTurn) override;
    // After the turn the ruler is placed for the lens again, and touches return.
    void finishTurn() override;
    void adoptDelegate(const std::shared_ptr<ui::ViewController>& parent) override;
    void prepareForLeaving() override { prepareForRemoval(); }
    std::vector<std::shared_ptr<ui::View>> onboardingButtons() const override;
    // The near and far pair goes as one: its stack is hidden, keeping the pair's layout.
    std::vector<std::shared_ptr<ui::View>> onboardingHiddenViews() const override;
    bool hidesOnboardingButtonsOnPlainCurve() const override { return true; }
    std::shared_ptr<ControlStripView> controlStrip() const override;
    void crownDidHitEdge() override;
    void lockDeviceForRuler(bool locked) override;
    // The near, far and peaking buttons.
    std::shared_ptr<PreviewScreenButton> ownButton(PreviewButtonType type) const override;
    // What the camera cannot do fades out again.
    bool settlesControlsAfterGuide() const override { return true; }
    void controlsBackAfterGuide() override;

private:
    std::shared_ptr<FocusScreenVC> self() { return selfAs<FocusScreenVC>(); }
    double columnHeight() const;
    void applyFonts();
    void setMainLabelText();
    void setPostImageType(int type, const char* subtype, double duration);
    void followPresentationPosition();
    void expandAdjuster(double scale);
    void shrinkAdjuster();
    void shrinkButtons();
    void swipingEnded();
    void collapseControls();
    void expandControls();
    void animateControlsIn();
    void donateFocusScreenActivity();
    void showFocusPeaking();
    void hideFocusPeaking();
    void setLockButtonType(PreviewButtonType type);
    void showAdjusterPopup(ui::PanGestureRecognizer& recognizer);
    void flick(double velocity);
    foundation::ObserverToken adjusterViewObservation_;
    bool observing_ = false;
    bool removalPrepared_ = false;

    // ---- State ----
    // The camera controller. A screen placed in a controller that serves it takes that controller
    // unless one was given.
    std::weak_ptr<FocusScreenVCDelegate> delegate_;
    std::shared_ptr<ui::View> containerView_;
    // The narrow column showing the ruler, faded at both ends; scaled up during a drag.
    std::shared_ptr<ui::View> adjusterContainerView_;
    std::shared_ptr<FocusRulerBar> adjusterView_;
    std::shared_ptr<layers::Layer> indicator_;
    std::shared_ptr<layers::Layer> labelContainerView_;
    std::shared_ptr<layers::TextLayer> mainLabel_;
    std::shared_ptr<PostLabelLayer> postLabelLayer_;
    gfx::TextAttributes mainLabelAttributes_;
    std::shared_ptr<ui::TapGestureRecognizer> mainTapGesture_;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture_;
    std::shared_ptr<ui::PinchGestureRecognizer> pinchGesture_;
    std::optional<gfx::Point> lastPanGestureTranslation_;
    // The screen's own buttons; none on a notched phone.
    std::shared_ptr<PreviewScreenButton> focusNearButton_;
    std::shared_ptr<PreviewScreenButton> focusFarButton_;
    std::shared_ptr<ui::StackView> centerStackView_;
    std::shared_ptr<PreviewScreenButton> lockUnlockButton_;
    std::shared_ptr<PreviewScreenButton> focusPeakingButton_;
    std::shared_ptr<PreviewScreenButton> magnifierButton_;
    // Full-screen focus peaking is on; remembered under `settings_key::focusPeakingViewVisible` (by
    // presence).
    bool isFocusPeakingVisible_ = false;
    // The end a near or far button locked the lens at: 0 none, 1 near, 2 far.
    int focusLockedMode_ = 0;
    std::shared_ptr<dispatch::Timer> swipeEndedTimer_;
    // The lens position the screen last showed, 0...1.
    double manualFocusDistance_ = 0;
    // While set, every movement of the ruler goes to the device as a lens position.
    bool listenToScroll_ = false;
    bool isMagnifierPresent_ = false;
    // The pinch that zooms the camera, with its read-out.
    ZoomPinch zoomPinch_;
};
