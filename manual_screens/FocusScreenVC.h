#pragma once
// The focus screen over the preview.

#include "platform/capture/FocusMode.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>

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
};
