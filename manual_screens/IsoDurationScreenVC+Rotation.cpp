// The ISO-and-duration screen's appearance: its entry animation, its turn with the interface (the
// camera screen under it stays portrait) and its text size.
#include "manual_screens/IsoDurationScreenVC.h"

#include "common/Font+Features.h"
#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/AdjuterBar.h"
#include "common/OrientationMapping.h"
#include "manual_screens/ScreenActivity.h"
#include "platform/gfx/Font.h"
#include "platform/layers/TextLayer.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "preview/HistogramDisplay.h"

#include <cmath>

namespace {

using Options = ui::ViewAnimationOptions;

void setY(const std::shared_ptr<layers::TextLayer>& layer, double y) {
    auto frame = layer->frame();
    frame.origin.y = y;
    layer->setFrame(frame);
}

void rewrite(const std::shared_ptr<layers::TextLayer>& layer, const gfx::TextAttributes& attributes) {
    const auto current = layer->attributedString();
    layer->setAttributedString(gfx::AttributedString(current ? current->string() : std::string(), attributes));
}

}  // namespace

// ---- Entry ---------------------------------------------------------------------------------------

void IsoDurationScreenVC::prepareBarsForAppearance() {
    horizontalBarContainerView->setTransform(gfx::AffineTransform::translation(0, -8));
    horizontalBarContainerView->setAlpha(0);
    for (const auto& column : {adjusterContainerView1, adjusterContainerView2}) {
        column->setTransform(gfx::AffineTransform::scaling(0.8, 0.8));
        column->setAlpha(0);
    }
    for (const auto& button : {isoAutoLockButton, allAutoButton, durationAutoLockButton})
        if (button) button->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
}

void IsoDurationScreenVC::showBars() {
    for (const auto& bar : {std::static_pointer_cast<ui::View>(horizontalBarContainerView), adjusterContainerView1, adjusterContainerView2}) {
        bar->setTransform({});
        bar->setAlpha(1);
    }
    for (const auto& button : {isoAutoLockButton, allAutoButton, durationAutoLockButton})
        if (button) button->setTransform({});
    if (histogramView) {
        histogramView->setTransform({});
        histogramView->setAlpha(1);
    }
}

void IsoDurationScreenVC::donateExposureScreenActivity() {
    if (!isInWindow()) return;
    manual_screens::donateActivity(*view(), "exposureScreen", "Exposure Screen",
                                   {"exposure", "iso", "shutter", "duration", "auto", "lock"});
}

// ---- Turning -------------------------------------------------------------------------------------

void IsoDurationScreenVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    orientation_mapping::turnScreen(*view(), orientation_mapping::currentInterfaceOrientation());
}

void IsoDurationScreenVC::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    // The camera controller gives a turned screen the preview's frame; its sides stay swapped.
    if (const auto root = viewIfLoaded()) orientation_mapping::keepTurnedBounds(*root);
}

void IsoDurationScreenVC::turnAlongside(bool quarter) {
    if (!histogramView) return;
    const auto bounds = view()->bounds();
    histogramView->setCenter({(quarter ? bounds.height() : bounds.width()) / 2, histogramView->center().y});
}

void IsoDurationScreenVC::finishTurn() {
    if (!isInWindow()) return;
    const auto shown = view();
    // The camera controller has turned the screen; its sides follow the turn.
    orientation_mapping::keepTurnedBounds(*shown);
    shown->layoutIfNeeded();
    if (histogramView) histogramView->setCenter({shown->bounds().midX(), histogramView->center().y});
    shown->setUserInteractionEnabled(true);
}

// ---- Text size -----------------------------------------------------------------------------------

void IsoDurationScreenVC::applyTextSize() {
    const auto category = traitCollection().preferredContentSizeCategory;
    const bool larger = category > ui::ContentSizeCategory::extraLarge;
    const double valueSize = larger ? 19 : 16;
    const double unitSize = larger ? 15 : 14;
    const double valueY = larger ? 13 : 15;
    const auto valueFont = app::withMonospacedDigitsAndSmallCaps(screenFont(valueSize));
    const auto unitFont = app::withSmallCaps(screenFont(unitSize));
    setY(mainLabel1, valueY);
    setY(mainLabel2, valueY);
    setY(postLabel1, 30);
    setY(postLabel2, 30);
    mainLabel1Attributes.font = valueFont;
    mainLabel2Attributes.font = valueFont;
    postLabel1Attributes.font = unitFont;
    postLabel2Attributes.font = unitFont;
    rewrite(mainLabel1, mainLabel1Attributes);
    rewrite(mainLabel2, mainLabel2Attributes);
    rewrite(postLabel1, postLabel1Attributes);
    rewrite(postLabel2, postLabel2Attributes);
}

void IsoDurationScreenVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    if (!viewIfLoaded()) return;
    if (!previous || previous->preferredContentSizeCategory != traitCollection().preferredContentSizeCategory) applyTextSize();
}
