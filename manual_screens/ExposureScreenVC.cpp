#include "manual_screens/ExposureScreenVC.h"

#include "manual_screens/OnboardingButtonsAnimation.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"

#include "platform/layers/Layer.h"
#include "platform/ui/View.h"

#include <algorithm>

ExposureScreenVC::ExposureScreenVC(bool notchPhone, bool barsAnimateIn)
    : isNotchPhone(notchPhone),
      animateBarsIn(barsAnimateIn),
      adjusterBarContainerView2(std::make_shared<ui::View>()),
      indicatorFill2Layer(std::make_shared<layers::Layer>()),
      adjusterContainerView(std::make_shared<ui::View>()),
      adjusterView(std::make_shared<ui::View>()),
      lockUnlockButton(std::make_shared<ui::Button>()),
      highlightAlertButton(std::make_shared<ui::Button>()),
      settings(defaults::UserDefaults::standard()) {
    highlightAlertButton->setBackgroundColor(gfx::Color::named("PSBBackground"));
    adjusterBarContainerView2->layer()->addSublayer(indicatorFill2Layer);
    adjusterContainerView->addSubview(adjusterView);
}

void ExposureScreenVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    removalPrepared_ = false;
    // The clipping preview, when remembered, comes back in place of the histogram.
    restoreHighlightAlert();
    if (restoreHistogram) restoreHistogram(*this);
}

void ExposureScreenVC::moveBiasAdjusterOut() {
    if (adjusterView->isHidden() || adjusterView->alpha() == 0) return;
    const auto ruler = adjusterView;
    ui::View::animate(0.3, [ruler] { ruler->setAlpha(0); });
}

void ExposureScreenVC::removeTapToExposeLayers() {}

void ExposureScreenVC::updateControls(capture::ExposureMode mode) { exposureMode = mode; }

void ExposureScreenVC::updateISOLabel(float iso) { isoLabelValue = iso; }

void ExposureScreenVC::updateDurationLabel(double duration) { durationLabelValue = duration; }

void ExposureScreenVC::layoutOffsetFill(double end, double centre) {
    if (end > centre) {
        indicatorFill2Layer->setFrame({centre + 3, 0, std::max(0.0, end - (centre + 3)), 2});
    } else if (end < centre) {
        indicatorFill2Layer->setFrame({end, 0, std::max(0.0, (centre - 3) - end), 2});
    } else {
        indicatorFill2Layer->setFrame({centre, 0, 0, 2});
    }
}

// ---- Clipping aid ----

void ExposureScreenVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // ---- Quick guide: the first visit opens the exposure screen's guide (the histogram starts off) ----
    if (settings && !settings->object("exposureScreenVisited")) {
        OnboardingButtonsAnimation::offerOnFirstVisit(*this, *settings, "exposureScreenVisited", 2);
        if (settings->object("exposureScreenVisited")) settings->removeObject("HistogramVisible");
    }
    // On a notched phone the control strip carries the clipping button and forwards its presses.
    if (isNotchPhone) return;
    std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    highlightAlertButton->addTarget(
        [weakSelf](ui::Control&) {
            if (const auto self = weakSelf.lock()) self->previewScreenButtonPressed(PreviewButtonType::highlightShadowButton);
        },
        ui::ControlEvent::primaryActionTriggered);
    view()->addSubview(highlightAlertButton);
}

void ExposureScreenVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto root = viewIfLoaded();
    if (!root || highlightAlertButton->superview() != root) return;
    const auto bounds = root->bounds();
    if (ui::Device::current()->userInterfaceIdiom() == ui::UserInterfaceIdiom::phone) {
        // Above the lock button, whose right and bottom lie 4 points inside the screen.
        highlightAlertButton->setFrame({bounds.maxX() - 44, bounds.maxY() - 44 - 48, 40, 40});
    } else {
        highlightAlertButton->setFrame({bounds.minX() + 20, bounds.minY() + 20, 40, 40});
    }
}

void ExposureScreenVC::didMove(const std::shared_ptr<ui::ViewController>& parent) {
    ui::ViewController::didMove(parent);
    if (delegate.expired()) {
        if (auto served = std::dynamic_pointer_cast<ExposureScreenVCDelegate>(parent)) delegate = served;
    }
}

// Joining a parent (before the screen's view is shown) or leaving it.
void ExposureScreenVC::willMove(const std::shared_ptr<ui::ViewController>& parent) {
    if (parent && delegate.expired()) {
        if (auto served = std::dynamic_pointer_cast<ExposureScreenVCDelegate>(parent)) delegate = served;
    }
    if (!parent && this->parent()) prepareForRemoval();
    ui::ViewController::willMove(parent);
}

void ExposureScreenVC::setHighlightButtonHighlighted(bool highlighted) {
    const auto button = highlightAlertButton;
    if (!button) return;
    const auto colour = gfx::Color::named(highlighted ? "PSBHighlight" : "PSBBackground");
    ui::View::animate(0.2, [button, colour] { button->setBackgroundColor(colour); });
}

void ExposureScreenVC::restoreHighlightAlert() {
    // Present, whatever its value.
    if (!settings || !settings->object(kHighlightAlertKey)) return;
    highlightAlertVisible = true;
    setHighlightButtonHighlighted(true);
    if (const auto camera = delegate.lock()) camera->setExposureHighlightShadowPreview(true);
}

void ExposureScreenVC::showHighlightAlert() {
    highlightAlertVisible = true;
    if (settings) settings->set(foundation::Value(true), kHighlightAlertKey);
    setHighlightButtonHighlighted(true);
    if (const auto camera = delegate.lock()) camera->setExposureHighlightShadowPreview(true);
}

void ExposureScreenVC::hideHighlightAlert() {
    if (settings) settings->removeObject(kHighlightAlertKey);
    highlightAlertVisible = false;
    if (const auto camera = delegate.lock()) camera->setExposureHighlightShadowPreview(false);
    setHighlightButtonHighlighted(false);
}

void ExposureScreenVC::previewScreenButtonPressed(PreviewButtonType type) {
    if (type != PreviewButtonType::highlightShadowButton) return;
    if (highlightAlertVisible)
        hideHighlightAlert();
    else
        showHighlightAlert();
}

void ExposureScreenVC::prepareForRemoval() {
    if (removalPrepared_) return;
    removalPrepared_ = true;
    canTakeStatusUpdates = false;
    if (!highlightAlertVisible) return;
    if (const auto camera = delegate.lock()) camera->setExposureHighlightShadowPreview(false);
}

// ---- Quick guide ----------------------------------------------------------------------------------

void ExposureScreenVC::hideButtonsForOnboarding() { OnboardingButtonsAnimation::hide({lockUnlockButton, highlightAlertButton}); }

void ExposureScreenVC::showButtonsForOnboarding(bool) { OnboardingButtonsAnimation::show({lockUnlockButton, highlightAlertButton}); }
