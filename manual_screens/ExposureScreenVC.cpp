#include "manual_screens/ExposureScreenVC.h"

#include "platform/ui/Button.h"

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
      highlightAlertButton(std::make_shared<ui::Button>()) {
    adjusterBarContainerView2->layer()->addSublayer(indicatorFill2Layer);
    adjusterContainerView->addSubview(adjusterView);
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
