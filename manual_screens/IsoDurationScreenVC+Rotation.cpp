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

namespace iso_duration_screen_vc_rotation {

using Options = ui::ViewAnimationOptions;

// Moves a label up or down and nothing else: x, width and height are read back from its current
// frame, so the widths loadView chose for phone or tablet survive a change of text size.
void setY(const std::shared_ptr<layers::TextLayer>& layer, double y) {
    auto frame = layer->frame();
    frame.origin.y = y;
    layer->setFrame(frame);
}

// Keeps the label's text and swaps its attributes. A label that holds no string yet ends up with
// an empty one in the new attributes.
void rewrite(const std::shared_ptr<layers::TextLayer>& layer, const gfx::TextAttributes& attributes) {
    const auto current = layer->attributedString();
    layer->setAttributedString(gfx::AttributedString(current ? current->string() : std::string(), attributes));
}

}  // namespace iso_duration_screen_vc_rotation

// ---- Entry ---------------------------------------------------------------------------------------

void IsoDurationScreenVC::prepareBarsForAppearance() {
    // This hidden state serves both ends of the screen's life: viewDidLoad applies it at once and
    // prepareForRemoval animates towards it. showBars is its inverse, so a property changed here
    // has to be put back there.
    horizontalBarContainerView_->setTransform(gfx::AffineTransform::translation(0, -8));
    horizontalBarContainerView_->setAlpha(0);
    for (const auto& column : {adjusterContainerView1_, adjusterContainerView2_}) {
        column->setTransform(gfx::AffineTransform::scaling(0.8, 0.8));
        column->setAlpha(0);
    }
    for (const auto& button : {isoAutoLockButton_, allAutoButton_, durationAutoLockButton_})
        if (button) button->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
}

void IsoDurationScreenVC::showBars() {
    for (const auto& bar : {std::static_pointer_cast<ui::View>(horizontalBarContainerView_), adjusterContainerView1_, adjusterContainerView2_}) {
        bar->setTransform({});
        bar->setAlpha(1);
    }
    for (const auto& button : {isoAutoLockButton_, allAutoButton_, durationAutoLockButton_})
        if (button) button->setTransform({});
    // prepareBarsForAppearance does not touch the histogram; viewDidAppear shrinks and fades it
    // when creating it, and it reaches full size here together with the bars.
    if (histogramView_) {
        histogramView_->setTransform({});
        histogramView_->setAlpha(1);
    }
}

void IsoDurationScreenVC::donateExposureScreenActivity() {
    // Called when the entry animation completes, by which time the screen may already have left
    // its window.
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
    // For a quarter turn the bounds still have their old sides, so the coming width is the present
    // height: with bounds of 390 by 600 the histogram's centre goes to x 300, otherwise to 195.
    // Its y stays.
    if (!histogramView_) return;
    const auto bounds = view()->bounds();
    histogramView_->setCenter({(quarter ? bounds.height() : bounds.width()) / 2, histogramView_->center().y});
}

void IsoDurationScreenVC::finishTurn() {
    if (!isInWindow()) return;
    const auto shown = view();
    // The camera controller has turned the screen; its sides follow the turn.
    orientation_mapping::keepTurnedBounds(*shown);
    // Layout has to follow the swapped bounds and come before the histogram is centred, so that
    // the columns, bars and midX below all belong to the same turned size.
    shown->layoutIfNeeded();
    if (histogramView_) histogramView_->setCenter({shown->bounds().midX(), histogramView_->center().y});
    shown->setUserInteractionEnabled(true);
}

// ---- Text size -----------------------------------------------------------------------------------

void IsoDurationScreenVC::applyTextSize() {
    const auto category = traitCollection().preferredContentSizeCategory;
    // Strictly above extra large: that size itself still gets the 16 point value. The bigger 19
    // point value starts 2 points higher, at 13 instead of 15, while the unit stays at 30.
    const bool larger = category > ui::ContentSizeCategory::extraLarge;
    const double valueSize = larger ? 19 : 16;
    const double unitSize = larger ? 15 : 14;
    const double valueY = larger ? 13 : 15;
    const auto valueFont = app::withMonospacedDigitsAndSmallCaps(screenFont(valueSize));
    const auto unitFont = app::withSmallCaps(screenFont(unitSize));
    iso_duration_screen_vc_rotation::setY(mainLabel1_, valueY);
    iso_duration_screen_vc_rotation::setY(mainLabel2_, valueY);
    iso_duration_screen_vc_rotation::setY(postLabel1_, 30);
    iso_duration_screen_vc_rotation::setY(postLabel2_, 30);
    // The font goes into the stored attributes as well as onto the labels, because later setText
    // calls build their strings from these attributes and would otherwise bring the old size back.
    mainLabel1Attributes_.font = valueFont;
    mainLabel2Attributes_.font = valueFont;
    postLabel1Attributes_.font = unitFont;
    postLabel2Attributes_.font = unitFont;
    iso_duration_screen_vc_rotation::rewrite(mainLabel1_, mainLabel1Attributes_);
    iso_duration_screen_vc_rotation::rewrite(mainLabel2_, mainLabel2Attributes_);
    iso_duration_screen_vc_rotation::rewrite(postLabel1_, postLabel1Attributes_);
    iso_duration_screen_vc_rotation::rewrite(postLabel2_, postLabel2Attributes_);
}

void IsoDurationScreenVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    if (!viewIfLoaded()) return;
    // With no previous traits to compare, both updates run. Before the view is loaded neither
    // does; loadView ends with its own applyTextSize.
    if (!previous || previous->preferredContentSizeCategory != traitCollection().preferredContentSizeCategory) applyTextSize();
    if (!previous || previous->accessibilityContrast != traitCollection().accessibilityContrast) {
        postLabel1_->setNeedsDisplay();
        postLabel2_->setNeedsDisplay();
    }
}
