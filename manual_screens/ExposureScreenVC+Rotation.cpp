// The exposure screen while the interface turns: the camera screen under it stays portrait, so
// the screen turns itself upright (a quarter turn swaps its sides) and lays itself out again.
#include "manual_screens/ExposureScreenVC.h"

#include "manual_screens/AdjuterBar.h"
#include "manual_screens/BiasRulerBar.h"
#include "common/OrientationMapping.h"
#include "platform/capture/Device.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "preview/HistogramDisplay.h"

#include <cmath>

void ExposureScreenVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    orientation_mapping::turnScreen(*view(), orientation_mapping::currentInterfaceOrientation());
}

void ExposureScreenVC::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    // The camera controller gives a turned screen the preview's frame; its sides stay swapped.
    if (const auto root = viewIfLoaded()) orientation_mapping::keepTurnedBounds(*root);
}

void ExposureScreenVC::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::ViewController::viewWillTransition(size, coordinator);
    const auto root = view();
    root->setUserInteractionEnabled(false);
    fadeOutTapToExposeLayers();
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    if (!coordinator) {
        finishTurn();
        return;
    }
    // The camera controller turns the screen alongside; a quarter turn makes the height the width.
    const auto target = coordinator->targetTransform();
    const bool quarter = std::abs(target.b) > 0.5;
    coordinator->animate(
        [weakSelf, quarter](ui::TransitionCoordinator&) {
            const auto self = weakSelf.lock();
            if (!self) return;
            const auto shown = self->view();
            shown->setNeedsLayout();
            if (self->histogramVisible && self->histogramView) {
                const double width = quarter ? shown->bounds().height() : shown->bounds().width();
                self->histogramView->setCenter({width / 2, self->histogramView->center().y});
            }
        },
        [weakSelf](ui::TransitionCoordinator&) {
            if (const auto self = weakSelf.lock(); self && self->isInWindow()) self->finishTurn();
        });
    if (!coordinator->isAnimated()) root->layoutIfNeeded();
}

void ExposureScreenVC::finishTurn() {
    const auto root = view();
    // The camera controller has turned the screen; its sides follow the turn.
    orientation_mapping::keepTurnedBounds(*root);
    root->layoutIfNeeded();
    if (const auto owner = delegate.lock()) {
        const auto device = owner->currentVideoDevice();
        exposureBias = device ? device->exposureTargetBias() : 0;
        if (!std::isfinite(exposureBias)) exposureBias = 0;
        setRulerY(positionForBias(exposureBias));
        updateOffsetIndicator(device ? device->exposureTargetOffset() : 0, false);
    }
    if (histogramVisible && histogramView) histogramView->setCenter({root->bounds().midX(), histogramView->center().y});
    root->setUserInteractionEnabled(true);
}
