/*
 * Shows a photo's histogram in a card and, on a long press, enlarged in a context-menu preview.
 * make() creates the cell and build() sets up its display; showHistogram() then hands over an
 * image and has the curves redrawn. For the preview, contextMenuConfiguration() supplies a
 * callback to makePreview(), which sets up a second display with the image and curve type that the
 * card's display holds at that moment.
 */
#include "camera_roll/HistogramCell.h"

#include "camera_roll/ExifCardStyle.h"
#include "common/CurrentDevice.h"
#include "platform/layers/Transaction.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContextMenuConfiguration.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TargetedPreview.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

HistogramCell::HistogramCell()
    : dividerLine_(std::make_shared<layers::Layer>()), histogramView_(std::make_shared<HistogramDisplay>()) {}

// build() calls shared_from_this(), so it has to wait until make_shared has given the cell an
// owner.
std::shared_ptr<HistogramCell> HistogramCell::make() {
    auto cell = std::make_shared<HistogramCell>();
    cell->build();
    return cell;
}

// Built once the cell is owned, so that its views know their superviews.
void HistogramCell::build() {
    setClipsToBounds(true);
    setInsetsLayoutMarginsFromSafeArea(false);
    dividerLine_->setContentsScale(ui::Screen::main()->scale());
    dividerLine_->setBackgroundColor(exif_card::hairlineColor(traitCollection()));
    contentView()->layer()->addSublayer(dividerLine_);
    histogramView_->setFrame({16, 28, std::max(0.0, bounds().size.width - 32), 90});
    histogramView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.2));
    histogramView_->setContentMode(ui::ContentMode::scaleToFill);
    histogramView_->curvePush = 1;
    histogramView_->histogramFactor = 8;
    histogramView_->histogramTimerDuration = 0.2;
    histogramView_->bottomEdgePoint = 0;
    histogramView_->setClipsToBounds(true);
    histogramView_->setAccessibilityLabel("Histogram");
    contentView()->addSubview(histogramView_);
    const auto self = std::static_pointer_cast<HistogramCell>(shared_from_this());
    // Added before the loop below, which can only link the tap to a long press that is already
    // among the view's recognisers.
    ui::ContextMenuInteraction::make(self)->addTo(histogramView_);
    // A press held long enough for the context menu does not also switch the curves.
    for (const auto& recognizer : histogramView_->gestureRecognizers()) {
        if (histogramView_->tapGesture && std::dynamic_pointer_cast<ui::LongPressGestureRecognizer>(recognizer))
            histogramView_->tapGesture->require(recognizer);
    }
}

void HistogramCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    // Only the divider needs the transaction: a bare layer animates a new frame by default, while
    // a view's own layer does not.
    dividerLine_->setFrame({16, h - 1, w - 32, exif_card::onePixel()});
    layers::Transaction::commit();
    histogramView_->setFrame({16, 28, w - 32, 90});
}

void HistogramCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::CollectionViewCell::traitCollectionDidChange(previous);
    if (previous.userInterfaceStyle != traitCollection().userInterfaceStyle)
        dividerLine_->setBackgroundColor(exif_card::hairlineColor(traitCollection()));
}

// ---- The enlarged preview -------------------------------------------------------------------

std::shared_ptr<ui::ContextMenuConfiguration> HistogramCell::contextMenuConfiguration(ui::ContextMenuInteraction&, gfx::Point) {
    // No menu on a phone turned sideways.
    const auto application = ui::Application::shared();
    // With no application or no window the orientation cannot be told, and the menu is allowed.
    // Devices other than phones get it in landscape too.
    const auto windows = application ? application->windows() : std::vector<std::shared_ptr<ui::Window>>{};
    if (app::isPhone() && !windows.empty() &&
        ui::isLandscape(windows.front()->interfaceOrientation()))
        return nullptr;
    // Held weakly, so the configuration does not keep the cell alive; once the cell is gone the
    // callback gives no preview.
    std::weak_ptr<HistogramCell> weak = std::static_pointer_cast<HistogramCell>(shared_from_this());
    return ui::ContextMenuConfiguration::make(
        std::nullopt,
        [weak]() -> std::shared_ptr<ui::ViewController> {
            const auto self = weak.lock();
            return self ? self->makePreview() : nullptr;
        },
        [](const std::vector<std::shared_ptr<ui::MenuElement>>&) { return ui::Menu::make("", {}); });
}

std::shared_ptr<ui::ViewController> HistogramCell::makePreview() const {
    const auto image = histogramView_->imageRef();
    if (!image) return nullptr;
    auto controller = ui::ViewController::make();
    const gfx::Size card = histogramView_->bounds().size;
    const auto container = std::make_shared<ui::View>();
    // Twice the card's height, with 24 left free above and below the curves: a histogram of 358 by
    // 90 gives a container of 358 by 180 and a display 132 high.
    container->setBounds({0, 0, card.width, card.height * 2});
    container->setBackgroundColor(gfx::Color::systemBackground());
    container->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto large = std::make_shared<HistogramDisplay>();
    large->setBackgroundColor(gfx::Color::label().withAlphaComponent(0.1));
    large->setContentMode(ui::ContentMode::scaleToFill);
    large->setFrame({0, 24, card.width, std::max(0.0, card.height * 2 - 48)});
    // Copied so that the enlarged display shows the same kind of curves as the card, also after a
    // tap has switched them.
    large->type = histogramView_->type;
    large->curvePush = 1;
    large->histogramFactor = 2;
    large->histogramTimerDuration = 0.1;
    large->bottomEdgePoint = 0;
    large->setClipsToBounds(true);
    large->setAccessibilityLabel("Enlarged Histogram");
    container->addSubview(large);
    controller->setView(container);
    // The image goes in first, because updateHistogram() takes no argument and works from what the
    // display holds.
    large->setImageRef(image);
    large->updateHistogram();
    controller->setPreferredContentSize(container->bounds().size);
    return controller;
}

std::optional<ui::TargetedPreview> HistogramCell::previewForHighlightingMenu(ui::ContextMenuInteraction& interaction,
                                                                             const ui::ContextMenuConfiguration&) {
    const auto view = interaction.view();
    if (!view) return std::nullopt;
    ui::TargetedPreview preview;
    preview.view = view;
    preview.parameters.backgroundColor = gfx::Color::fromWhite(0, 0.1);
    const auto frame = histogramView_->frame();
    // The target is the centre of the histogram in the content view's coordinates: a frame of 358
    // by 90 at (16, 28) gives (195, 73).
    preview.target = ui::PreviewTarget{contentView(), {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2}};
    return preview;
}

std::optional<ui::TargetedPreview> HistogramCell::previewForDismissingMenu(ui::ContextMenuInteraction& interaction,
                                                                           const ui::ContextMenuConfiguration& configuration) {
    // The same target serves both ways, so the preview shrinks back to the place it grew from.
    return previewForHighlightingMenu(interaction, configuration);
}

void HistogramCell::showHistogram(std::shared_ptr<imaging::Image> image) {
    // Zero replaces the 0.2 set in build() and stays in force after this call. It is set before
    // the update so that this drawing already uses it.
    histogramView_->histogramTimerDuration = 0;
    histogramView_->setImageRef(std::move(image));
    histogramView_->updateHistogram();
}
