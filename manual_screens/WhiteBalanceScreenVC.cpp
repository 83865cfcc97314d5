#include "manual_screens/WhiteBalanceScreenVC.h"

#include "manual_screens/OnboardingButtonsAnimation.h"
#include "platform/defaults/UserDefaults.h"

#include "manual_screens/RestrictionPan.h"

#include "platform/layers/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"

#include <utility>

WhiteBalanceScreenVC::WhiteBalanceScreenVC()
    : adjusterContainerView(std::make_shared<ui::View>()),
      adjusterView(std::make_shared<ui::View>()),
      adjusterContainerView2(std::make_shared<ui::View>()),
      adjusterView2(std::make_shared<ui::View>()),
      panGesture(std::make_shared<ui::PanGestureRecognizer>()),
      horizontalPickerButton(std::make_shared<ui::Button>()),
      wbManualButton(std::make_shared<ui::Button>()),
      lockUnlockButton(std::make_shared<ui::Button>()) {
    adjusterContainerView->addSubview(adjusterView);
    adjusterContainerView2->addSubview(adjusterView2);
}

void WhiteBalanceScreenVC::updateControls(capture::WhiteBalanceMode mode) { whiteBalanceMode = mode; }

void WhiteBalanceScreenVC::setAdjusterPositions(bool animated, bool /*updateLabel*/, float temperature,
                                                float tintValue) {
    wb = temperature;
    tint = tintValue;
    const double height = adjusterContainerView->bounds().height();
    const double width = adjusterContainerView2->bounds().width();
    const double y = 2 * ((temperature - 2000.0) / 8000.0 * height - height / 4);
    const double x = 2 * ((150.0 - tintValue) / 300.0 * width - width / 4);
    const auto move = [this, x, y] {
        const auto temperaturePosition = adjusterView->layer()->position();
        adjusterView->layer()->setPosition({temperaturePosition.x, y});
        const auto tintPosition = adjusterView2->layer()->position();
        adjusterView2->layer()->setPosition({x, tintPosition.y});
    };
    if (animated) {
        ui::View::animate(0.2, move);
    } else {
        move();
    }
}

void WhiteBalanceScreenVC::adjusterRestrictionPop(bool byadding) {
    if (!byadding || adjusterRestrictPanGesture) return;
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = std::static_pointer_cast<WhiteBalanceScreenVC>(sharedThis());
    adjusterRestrictPanGesture = manual_screens::makeRestrictionPan([weakSelf] {
        const auto self = weakSelf.lock();
        if (self && self->restrictionAction) self->restrictionAction(kRestrictionMessage);
    });
    view()->addGestureRecognizer(adjusterRestrictPanGesture);
}

void WhiteBalanceScreenVC::closeManualWBScreen() {
    const auto grayCard = std::exchange(manualWBVC, nullptr);
    if (!grayCard) return;
    if (const auto shown = grayCard->viewIfLoaded()) shown->removeFromSuperview();
    grayCard->removeFromParent();
}

// ---- Quick guide ----------------------------------------------------------------------------------

void WhiteBalanceScreenVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    OnboardingButtonsAnimation::offerOnFirstVisit(*this, *defaults::UserDefaults::standard(), "wbScreenVisited", 4);
}

void WhiteBalanceScreenVC::hideButtonsForOnboarding() {
    OnboardingButtonsAnimation::hide({horizontalPickerButton, wbManualButton, lockUnlockButton});
}

void WhiteBalanceScreenVC::showButtonsForOnboarding(bool) {
    OnboardingButtonsAnimation::show({horizontalPickerButton, wbManualButton, lockUnlockButton});
}
