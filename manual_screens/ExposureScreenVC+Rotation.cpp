// The exposure screen while the interface turns: the camera screen under it stays portrait, so
// the screen turns itself upright (a quarter turn swaps its sides) and lays itself out again.
#include "manual_screens/ExposureScreenVC.h"

#include "manual_screens/AdjuterBar.h"
#include "manual_screens/BiasRulerBar.h"
#include "camera_screen/PreviewScreenButton.h"
#include "common/OrientationMapping.h"
#include "platform/capture/Device.h"
#include "platform/layers/TextLayer.h"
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

void ExposureScreenVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    if (!viewIfLoaded()) return;
    if (!previous || previous->preferredContentSizeCategory != traitCollection().preferredContentSizeCategory) {
        applyTextSize();
        if (isoDurationButton_) {
            // The values keep their texts in the new font, and read the camera again when there is one.
            applyReadOutAttributes();
            if (const auto owner = delegate_.lock()) {
                if (const auto device = owner->currentVideoDevice()) {
                    updateDurationLabel(device->exposureDuration().seconds());
                    updateISOLabel(device->ISO());
                }
            }
        }
        setText(preLabel_, textOf(preLabel_), preLabelAttributes_);
        setText(mainLabel_, textOf(mainLabel_), mainLabelAttributes_);
        setText(postLabel_, textOf(postLabel_), postLabelAttributes_);
    }
    if (!previous || previous->accessibilityContrast != traitCollection().accessibilityContrast) postLabel_->setNeedsDisplay();
}

void ExposureScreenVC::turnAlongside(bool quarter) {
    const auto shown = view();
    shown->setNeedsLayout();
    if (histogramVisible_ && histogramView_) {
        const double width = quarter ? shown->bounds().height() : shown->bounds().width();
        histogramView_->setCenter({width / 2, histogramView_->center().y});
    }
}

void ExposureScreenVC::finishTurn() {
    const auto root = view();
    // The camera controller has turned the screen; its sides follow the turn.
    orientation_mapping::keepTurnedBounds(*root);
    root->layoutIfNeeded();
    if (const auto owner = delegate_.lock()) {
        const auto device = owner->currentVideoDevice();
        exposureBias_ = device ? device->exposureTargetBias() : 0;
        if (!std::isfinite(exposureBias_)) exposureBias_ = 0;
        setRulerY(positionForBias(exposureBias_));
        updateOffsetIndicator(device ? device->exposureTargetOffset() : 0, false);
    }
    if (histogramVisible_ && histogramView_) histogramView_->setCenter({root->bounds().midX(), histogramView_->center().y});
    root->setUserInteractionEnabled(true);
}
