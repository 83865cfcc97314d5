#include "manual_screens/IsoDurationScreenVC.h"

#include "manual_screens/OnboardingButtonsAnimation.h"

#include "manual_screens/RestrictionPan.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/CFormat.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool isInWindow(const ui::ViewController& screen) {
    const auto view = screen.viewIfLoaded();
    return view && view->window();
}

void tick() {
    ui::SelectionFeedbackGenerator generator;
    generator.selectionChanged();
}

// Shutter-speed notation: whole seconds from 0.95 s up, else a fraction of a second, with "k" for
// a thousand and more.
std::string shutterSpeedText(double seconds) {
    if (seconds >= 0.95) return foundation::CFormat::format("%.0f", seconds);
    if (seconds <= 0) return "1/-";
    const double denominator = 1.0 / seconds;
    if (denominator >= 1000) return foundation::CFormat::format("1/%.*fk", 1, denominator / 1000);
    return foundation::CFormat::format("1/%.*f", 0, denominator);
}

void moveY(const std::shared_ptr<ui::View>& view, double y) {
    if (!view) return;
    const auto position = view->layer()->position();
    view->layer()->setPosition({position.x, y});
}

}  // namespace

IsoDurationScreenVC::IsoDurationScreenVC()
    : adjusterContainerView1(std::make_shared<ui::View>()),
      adjusterView1(std::make_shared<ui::View>()),
      adjusterView2(std::make_shared<ui::View>()),
      horizontalBarContainerView(std::make_shared<ui::View>()),
      indicatorFill2Layer(std::make_shared<layers::Layer>()),
      mainLabel1(std::make_shared<ui::Label>()),
      mainLabel2(std::make_shared<ui::Label>()),
      isoPanGesture(std::make_shared<ui::PanGestureRecognizer>()),
      durationPanGesture(std::make_shared<ui::PanGestureRecognizer>()),
      isoAutoLockButton(std::make_shared<ui::Button>()),
      durationAutoLockButton(std::make_shared<ui::Button>()),
      allAutoButton(std::make_shared<ui::Button>()),
      settings(defaults::UserDefaults::standard()) {
    adjusterContainerView1->addSubview(adjusterView1);
    adjusterContainerView1->addSubview(adjusterView2);
    horizontalBarContainerView->layer()->addSublayer(indicatorFill2Layer);
}

void IsoDurationScreenVC::updateControls(capture::ExposureMode mode) { exposureMode = mode; }

void IsoDurationScreenVC::setISOAdjusterPosition(double y) { moveY(adjusterView1, y); }

void IsoDurationScreenVC::setDurationAdjusterPosition(double y) { moveY(adjusterView2, y); }

void IsoDurationScreenVC::finishISOAdjusterMove(std::optional<bool> updateLabel, bool haptic, float isoValue) {
    if (!isInWindow(*this)) return;
    if (updateLabel.value_or(false)) mainLabel1->setText(foundation::CFormat::format("%0.0f", isoValue));
    if (haptic) tick();
}

void IsoDurationScreenVC::finishDurationAdjusterMove(std::optional<bool> updateLabel, bool haptic,
                                                     double durationValue) {
    if (!isInWindow(*this)) return;
    if (updateLabel.value_or(false)) mainLabel2->setText(shutterSpeedText(durationValue));
    if (haptic) tick();
}

void IsoDurationScreenVC::layoutOffsetFill(double end, double centre) {
    if (end > centre) {
        indicatorFill2Layer->setFrame({centre + 3, 0, std::max(0.0, end - (centre + 3)), 2});
    } else if (end < centre) {
        indicatorFill2Layer->setFrame({end, 0, std::max(0.0, (centre - 3) - end), 2});
    } else {
        indicatorFill2Layer->setFrame({centre, 0, 0, 2});
    }
}

void IsoDurationScreenVC::adjusterRestrictionPop(bool byadding) {
    if (!byadding || adjusterRestrictPanGesture) return;
    const std::weak_ptr<IsoDurationScreenVC> weakSelf = std::static_pointer_cast<IsoDurationScreenVC>(sharedThis());
    adjusterRestrictPanGesture = manual_screens::makeRestrictionPan([weakSelf] {
        const auto self = weakSelf.lock();
        if (self && self->restrictionAction) self->restrictionAction(kRestrictionMessage);
    });
    view()->addGestureRecognizer(adjusterRestrictPanGesture);
}

// ---- Clipping aid ----

void IsoDurationScreenVC::didMove(const std::shared_ptr<ui::ViewController>& parent) {
    ui::ViewController::didMove(parent);
    if (delegate.expired()) {
        if (auto served = std::dynamic_pointer_cast<IsoDurationScreenVCDelegate>(parent)) delegate = served;
    }
}

// Joining a parent (before the screen's view is shown) or leaving it.
void IsoDurationScreenVC::willMove(const std::shared_ptr<ui::ViewController>& parent) {
    if (parent && delegate.expired()) {
        if (auto served = std::dynamic_pointer_cast<IsoDurationScreenVCDelegate>(parent)) delegate = served;
    }
    if (!parent && this->parent()) prepareForRemoval(false);
    ui::ViewController::willMove(parent);
}

void IsoDurationScreenVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    removalPrepared_ = false;
    // Present, whatever its value.
    if (settings && settings->object(kHighlightAlertKey)) {
        isHighlightAlertVisible = true;
        if (const auto camera = delegate.lock()) camera->setIsoDurationHighlightShadowPreview(true);
    }
}

void IsoDurationScreenVC::prepareForRemoval(bool /*animated*/) {
    if (removalPrepared_) return;
    removalPrepared_ = true;
    canTakeStatusUpdates = false;
    if (!isHighlightAlertVisible) return;
    if (const auto camera = delegate.lock()) camera->setIsoDurationHighlightShadowPreview(false);
}

void IsoDurationScreenVC::cancelAdjustment(bool closingOverlay) {
    // A drag in progress ends; rulers the camera cannot serve stay blocked.
    for (const auto& pan : {isoPanGesture, durationPanGesture}) {
        if (!pan) continue;
        const bool enabled = pan->isEnabled();
        pan->setEnabled(false);
        pan->setEnabled(enabled);
    }
    if (closingOverlay && isHighlightAlertVisible) {
        isHighlightAlertVisible = false;
        if (const auto camera = delegate.lock()) camera->setIsoDurationHighlightShadowPreview(false);
    }
}

// ---- Quick guide ----------------------------------------------------------------------------------

// The first visit opens the ISO-and-duration screen's guide (the histogram starts off).
void IsoDurationScreenVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (settings && !settings->object("isoScreenVisited")) {
        OnboardingButtonsAnimation::offerOnFirstVisit(*this, *settings, "isoScreenVisited", 3);
        if (settings->object("isoScreenVisited")) settings->removeObject("HistogramVisible");
    }
}

void IsoDurationScreenVC::hideButtonsForOnboarding() {
    OnboardingButtonsAnimation::hide({isoAutoLockButton, durationAutoLockButton, allAutoButton});
}

void IsoDurationScreenVC::showButtonsForOnboarding(bool) {
    OnboardingButtonsAnimation::show({isoAutoLockButton, durationAutoLockButton, allAutoButton});
}
