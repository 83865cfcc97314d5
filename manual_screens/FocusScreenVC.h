#pragma once
// The focus screen over the preview.

#include "camera_screen/PreviewButtonType.h"
#include "manual_screens/FocusScreenVCDelegate.h"
#include "platform/capture/FocusMode.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>

namespace defaults {
class UserDefaults;
}

class FocusScreenVC : public ui::ViewController {
public:
    FocusScreenVC();

    bool canTakeStatusUpdates = true;
    bool isMagnifierPresent = false;
    // The focus mode the controls show, and whether it is the locked one.
    capture::FocusMode focusMode = capture::FocusMode::continuousAutoFocus;
    bool focusLockedMode = false;
    // The lens position (0 near ... 1 far) the ruler shows.
    float manualFocusDistance = 0;

    // The controls follow the camera's focus mode. Main queue.
    void updateControls(capture::FocusMode mode);
    // The ruler follows the camera's lens position. Main queue.
    void updateLensPositionIndicator(float lensPosition, bool willAnimate);

    // The controls the camera controller shows or hides by what the camera supports: the ruler
    // and its pan, and the near, far, peaking, magnifier and focus-mode buttons.
    std::shared_ptr<ui::PanGestureRecognizer> panGesture;
    std::shared_ptr<ui::View> adjusterContainerView;
    std::shared_ptr<ui::View> focusNearButton;
    std::shared_ptr<ui::View> focusFarButton;
    std::shared_ptr<ui::View> focusPeakingButton;
    std::shared_ptr<ui::View> magnifierButton;
    std::shared_ptr<ui::View> lockUnlockButton;
    // While the lens cannot be set: a pan over the screen calls restrictionAction with the
    // screen's message instead of moving the ruler.
    std::shared_ptr<ui::PanGestureRecognizer> adjusterRestrictPanGesture;
    std::function<void(const std::string& message)> restrictionAction;
    static constexpr const char* kRestrictionMessage = "Current camera mode does not support manual focus.";
    // Installs the restriction recogniser on the screen's view (once) when adding; takes it off
    // otherwise.
    void adjusterRestrictionPop(bool adding);

    // The camera controller. A screen placed in a controller that serves it takes that controller
    // unless one was given.
    std::weak_ptr<FocusScreenVCDelegate> delegate;
    std::shared_ptr<defaults::UserDefaults> settings;
    // Full-screen focus peaking is on. It is remembered under "FocusPeakingViewVisible" (by
    // presence) and turned back on when the screen next appears.
    bool isFocusPeakingVisible = false;
    static constexpr const char* kFocusPeakingKey = "FocusPeakingViewVisible";

    // A press of one of the screen's buttons (or the control strip's, forwarded): the peaking
    // button toggles full-screen peaking, which the magnifier leaves first. Other kinds: nothing.
    void previewScreenButtonPressed(PreviewButtonType type);
    // Before the screen is taken away: the magnifier is closed to come back, or full-screen
    // peaking switched off; what is remembered stays. Runs once; leaving the parent runs it too.
    void prepareForRemoval();
    // Ends an adjustment; with `closingOverlay` full-screen peaking is switched off as well (the
    // remembered key stays).
    void cancelAdjustment(bool closingOverlay);


    // ---- Quick guide ----
    // The screen's buttons leave while a quick guide explains the screen, and come back.
    void hideButtonsForOnboarding();
    void showButtonsForOnboarding(bool isFinal);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void willMove(const std::shared_ptr<ui::ViewController>& parent) override;
    void didMove(const std::shared_ptr<ui::ViewController>& parent) override;

private:
    void showFocusPeaking();
    void hideFocusPeaking();
    void setPeakingButtonHighlighted(bool highlighted);
    bool isInWindow() const;
    bool removalPrepared_ = false;
};
