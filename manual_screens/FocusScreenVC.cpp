#include "manual_screens/FocusScreenVC.h"

#include "manual_screens/OnboardingButtonsAnimation.h"

#include "manual_screens/RestrictionPan.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"

namespace {

// The look of a screen button: the highlight colour while its aid is on, the plain one otherwise.
void showButtonBackground(const std::shared_ptr<ui::View>& button, bool highlighted) {
    if (!button) return;
    const auto colour = gfx::Color::named(highlighted ? "PSBHighlight" : "PSBBackground");
    ui::View::animate(0.2, [button, colour] { button->setBackgroundColor(colour); });
}

}  // namespace

FocusScreenVC::FocusScreenVC()
    : panGesture(std::make_shared<ui::PanGestureRecognizer>()),
      adjusterContainerView(ui::View::make()),
      focusNearButton(ui::View::make()),
      focusFarButton(ui::View::make()),
      focusPeakingButton(ui::Button::make()),
      magnifierButton(ui::View::make()),
      lockUnlockButton(ui::View::make()),
      settings(defaults::UserDefaults::standard()) {
    focusPeakingButton->setBackgroundColor(gfx::Color::named("PSBBackground"));
}

bool FocusScreenVC::isInWindow() const {
    const auto shown = viewIfLoaded();
    return shown && shown->window();
}

void FocusScreenVC::didMove(const std::shared_ptr<ui::ViewController>& parent) {
    ui::ViewController::didMove(parent);
    if (delegate.expired()) {
        if (auto served = std::dynamic_pointer_cast<FocusScreenVCDelegate>(parent)) delegate = served;
    }
}

// Joining a parent (before the screen's view is shown) or leaving it.
void FocusScreenVC::willMove(const std::shared_ptr<ui::ViewController>& parent) {
    if (parent && delegate.expired()) {
        if (auto served = std::dynamic_pointer_cast<FocusScreenVCDelegate>(parent)) delegate = served;
    }
    if (!parent && this->parent()) prepareForRemoval();
    ui::ViewController::willMove(parent);
}

void FocusScreenVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // ---- Quick guide: the first visit opens the focus screen's guide ----
    if (settings) OnboardingButtonsAnimation::offerOnFirstVisit(*this, *settings, "focusScreenVisited", 1);
    // Without a notch the peaking button is the screen's own; on a notched phone the control
    // strip carries it and forwards its presses.
    const auto device = ui::Device::current();
    const bool notchPhone = device->userInterfaceIdiom() == ui::UserInterfaceIdiom::phone && device->isNotched();
    const auto button = std::dynamic_pointer_cast<ui::Button>(focusPeakingButton);
    if (notchPhone || !button) return;
    std::weak_ptr<FocusScreenVC> weakSelf = std::static_pointer_cast<FocusScreenVC>(sharedThis());
    button->addTarget(
        [weakSelf](ui::Control&) {
            if (const auto self = weakSelf.lock()) self->previewScreenButtonPressed(PreviewButtonType::focusPeakingButton);
        },
        ui::ControlEvent::primaryActionTriggered);
    view()->addSubview(focusPeakingButton);
}

void FocusScreenVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    removalPrepared_ = false;
    // Present, whatever its value, brings full-screen peaking back.
    if (settings && settings->object(kFocusPeakingKey)) {
        isFocusPeakingVisible = true;
        setPeakingButtonHighlighted(true);
        if (const auto camera = delegate.lock()) camera->setFocusPeakingPreview(true);
    }
}

void FocusScreenVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (!viewIfLoaded() || focusPeakingButton->superview() != viewIfLoaded()) return;
    const auto bounds = view()->bounds();
    if (ui::Device::current()->userInterfaceIdiom() == ui::UserInterfaceIdiom::phone) {
        // Above the lock button, whose right and bottom lie 4 points inside the screen.
        const gfx::Rect lock{bounds.maxX() - 44, bounds.maxY() - 44, 40, 40};
        focusPeakingButton->setFrame({lock.origin.x, lock.origin.y - 48, 40, 40});
    } else {
        // Top left, above the lock button 20 points from the left edge.
        focusPeakingButton->setFrame({bounds.minX() + 20, bounds.minY() + 20, 40, 40});
    }
}

void FocusScreenVC::setPeakingButtonHighlighted(bool highlighted) {
    showButtonBackground(focusPeakingButton, highlighted);
}

void FocusScreenVC::showFocusPeaking() {
    isFocusPeakingVisible = true;
    if (settings) settings->set(foundation::Value(true), kFocusPeakingKey);
    setPeakingButtonHighlighted(true);
    if (const auto camera = delegate.lock()) camera->setFocusPeakingPreview(true);
}

void FocusScreenVC::hideFocusPeaking() {
    if (settings) settings->removeObject(kFocusPeakingKey);
    isFocusPeakingVisible = false;
    if (const auto camera = delegate.lock()) camera->setFocusPeakingPreview(false);
    setPeakingButtonHighlighted(false);
}

void FocusScreenVC::previewScreenButtonPressed(PreviewButtonType type) {
    if (type != PreviewButtonType::focusPeakingButton) return;
    // Both aids' buttons rest for half a second, so that a second press cannot cross the first;
    // a button the camera does not offer stays without touches.
    const bool peakingTakesTouches = focusPeakingButton->isUserInteractionEnabled();
    const bool magnifierTakesTouches = magnifierButton->isUserInteractionEnabled();
    for (const auto& button : {focusPeakingButton, magnifierButton}) button->setUserInteractionEnabled(false);
    std::weak_ptr<FocusScreenVC> weakSelf = std::static_pointer_cast<FocusScreenVC>(sharedThis());
    if (isFocusPeakingVisible) {
        hideFocusPeaking();
    } else if (isMagnifierPresent) {
        // The magnifier holds the one renderer: it goes first, and peaking comes after it.
        isMagnifierPresent = false;
        if (const auto camera = delegate.lock()) camera->hideMagnifier(true);
        dispatch::Queue::main()->after(0.25, [weakSelf] {
            const auto self = weakSelf.lock();
            if (self && self->isInWindow()) self->showFocusPeaking();
        });
    } else {
        showFocusPeaking();
    }
    dispatch::Queue::main()->after(0.5, [weakSelf, peakingTakesTouches, magnifierTakesTouches] {
        const auto self = weakSelf.lock();
        if (!self || !self->isInWindow()) return;
        self->focusPeakingButton->setUserInteractionEnabled(peakingTakesTouches);
        self->magnifierButton->setUserInteractionEnabled(magnifierTakesTouches);
    });
}

void FocusScreenVC::prepareForRemoval() {
    if (removalPrepared_) return;
    removalPrepared_ = true;
    canTakeStatusUpdates = false;
    const auto camera = delegate.lock();
    if (isMagnifierPresent) {
        if (camera) camera->hideMagnifier(false);
    } else if (isFocusPeakingVisible) {
        if (camera) camera->setFocusPeakingPreview(false);
    }
}

void FocusScreenVC::cancelAdjustment(bool closingOverlay) {
    // A drag in progress ends; a ruler the camera cannot serve stays blocked.
    if (panGesture) {
        const bool enabled = panGesture->isEnabled();
        panGesture->setEnabled(false);
        panGesture->setEnabled(enabled);
    }
    if (closingOverlay && isFocusPeakingVisible) {
        isFocusPeakingVisible = false;
        if (const auto camera = delegate.lock()) camera->setFocusPeakingPreview(false);
        setPeakingButtonHighlighted(false);
    }
}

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

// ---- Quick guide ----------------------------------------------------------------------------------

void FocusScreenVC::hideButtonsForOnboarding() {
    OnboardingButtonsAnimation::hide({focusNearButton, focusFarButton, focusPeakingButton, magnifierButton, lockUnlockButton});
}

void FocusScreenVC::showButtonsForOnboarding(bool) {
    OnboardingButtonsAnimation::show({focusNearButton, focusFarButton, focusPeakingButton, magnifierButton, lockUnlockButton});
}
