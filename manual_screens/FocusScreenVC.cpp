#include "manual_screens/FocusScreenVC.h"

#include "manual_screens/RestrictionPan.h"

FocusScreenVC::FocusScreenVC()
    : panGesture(std::make_shared<ui::PanGestureRecognizer>()),
      adjusterContainerView(ui::View::make()),
      focusNearButton(ui::View::make()),
      focusFarButton(ui::View::make()),
      focusPeakingButton(ui::View::make()),
      magnifierButton(ui::View::make()),
      lockUnlockButton(ui::View::make()) {}

void FocusScreenVC::updateControls(capture::FocusMode mode) {
    focusMode = mode;
    focusLockedMode = mode == capture::FocusMode::locked;
}

void FocusScreenVC::updateLensPositionIndicator(float lensPosition, bool /*willAnimate*/) {
    manualFocusDistance = lensPosition;
}

void FocusScreenVC::adjusterRestrictionPop(bool adding) {
    if (!adding) {
        manual_screens::removeRestrictionPan(adjusterRestrictPanGesture, viewIfLoaded().get());
        return;
    }
    if (adjusterRestrictPanGesture) return;
    const std::weak_ptr<FocusScreenVC> weakSelf = std::static_pointer_cast<FocusScreenVC>(sharedThis());
    adjusterRestrictPanGesture = manual_screens::makeRestrictionPan([weakSelf] {
        const auto self = weakSelf.lock();
        if (self && self->restrictionAction) self->restrictionAction(kRestrictionMessage);
    });
    view()->addGestureRecognizer(adjusterRestrictPanGesture);
}
