#include "manual_screens/FocusScreenVC.h"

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
        if (const auto recognizer = adjusterRestrictPanGesture) {
            recognizer->setDelegate(nullptr);
            if (const auto shown = viewIfLoaded()) shown->removeGestureRecognizer(recognizer);
        }
        adjusterRestrictPanGesture.reset();
        return;
    }
    if (adjusterRestrictPanGesture) return;
    const std::weak_ptr<FocusScreenVC> weakSelf = std::static_pointer_cast<FocusScreenVC>(sharedThis());
    adjusterRestrictPanGesture = std::make_shared<ui::PanGestureRecognizer>([weakSelf](ui::GestureRecognizer& r) {
        const auto self = weakSelf.lock();
        if (!self || r.state() != ui::GestureRecognizer::State::began) return;
        if (self->restrictionAction) self->restrictionAction(kRestrictionMessage);
    });
    view()->addGestureRecognizer(adjusterRestrictPanGesture);
}
