#include "camera_roll/HistogramCell.h"

#include "camera_roll/ExifCardStyle.h"
#include "platform/layers/Transaction.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Screen.h"

HistogramCell::HistogramCell()
    : dividerLine(std::make_shared<layers::Layer>()), histogramView(std::make_shared<HistogramDisplay>()) {}

std::shared_ptr<HistogramCell> HistogramCell::make() {
    auto cell = std::make_shared<HistogramCell>();
    cell->build();
    return cell;
}

// Built once the cell is owned, so that its views know their superviews.
void HistogramCell::build() {
    setClipsToBounds(true);
    setInsetsLayoutMarginsFromSafeArea(false);
    dividerLine->setContentsScale(ui::Screen::main()->scale());
    dividerLine->setBackgroundColor(exif_card::hairlineColor(traitCollection()));
    contentView()->layer()->addSublayer(dividerLine);
    histogramView->setFrame({16, 28, std::max(0.0, bounds().size.width - 32), 90});
    histogramView->setBackgroundColor(gfx::Color::fromWhite(0, 0.2));
    histogramView->setContentMode(ui::ContentMode::scaleToFill);
    histogramView->curvePush = 1;
    histogramView->histogramFactor = 8;
    histogramView->histogramTimerDuration = 0.2;
    histogramView->bottomEdgePoint = 0;
    histogramView->setClipsToBounds(true);
    histogramView->setAccessibilityLabel("Histogram");
    contentView()->addSubview(histogramView);
}

void HistogramCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    dividerLine->setFrame({16, h - 1, w - 32, exif_card::onePixel()});
    layers::Transaction::commit();
    histogramView->setFrame({16, 28, w - 32, 90});
}

void HistogramCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::CollectionViewCell::traitCollectionDidChange(previous);
    if (previous.userInterfaceStyle != traitCollection().userInterfaceStyle)
        dividerLine->setBackgroundColor(exif_card::hairlineColor(traitCollection()));
}
