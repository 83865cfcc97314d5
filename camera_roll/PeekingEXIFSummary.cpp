/*
 * Sets up and places a single row of five text labels inside a blur view. make() is the entry
 * point: the constructor only creates the views, and build() then nests, styles and aligns them
 * once the view is owned by a shared pointer. setLabels() later changes texts alone, and
 * layoutSubviews() positions the row by hand from the content view's bounds.
 */
#include "camera_roll/PeekingEXIFSummary.h"

#include "common/Font+Features.h"
#include "camera_roll/ExifCardStyle.h"
#include "platform/layers/Layer.h"
#include "platform/ui/FontMetrics.h"

#include <algorithm>

PeekingEXIFSummary::PeekingEXIFSummary(std::shared_ptr<ui::VisualEffect> effect)
    : ui::VisualEffectView(std::move(effect)), stackView_(std::make_shared<ui::StackView>()),
      focalLengthLabel_(std::make_shared<ui::Label>()), apertureLabel_(std::make_shared<ui::Label>()),
      isoLabel_(std::make_shared<ui::Label>()), durationLabel_(std::make_shared<ui::Label>()),
      fileTypeBadge_(std::make_shared<ui::Label>()) {}

std::shared_ptr<PeekingEXIFSummary> PeekingEXIFSummary::make(std::shared_ptr<ui::VisualEffect> effect) {
    auto view = std::make_shared<PeekingEXIFSummary>(std::move(effect));
    view->build();
    return view;
}

void PeekingEXIFSummary::build() {
    layer()->setMasksToBounds(true);
    stackView_->setAxis(ui::LayoutConstraintAxis::horizontal);
    stackView_->setSpacing(8);
    stackView_->setAlignment(ui::StackView::Alignment::center);
    stackView_->setDistribution(ui::StackView::Distribution::equalSpacing);
    // Subviews of a visual effect view belong in its content view, so the row is added there and
    // measured against that view's bounds.
    contentView()->addSubview(stackView_);
    const auto base = exif_card::namedFont("SofiaSansSemiCondensed-Regular_Bold", 16);
    const bool dark = traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
    for (const auto& label : {focalLengthLabel_, apertureLabel_, isoLabel_, durationLabel_, fileTypeBadge_}) {
        // The loop compares pointers to tell the labels apart: only the ISO and duration texts get
        // the small-capitals variant of the base font.
        const bool smallCaps = label == isoLabel_ || label == durationLabel_;
        label->setFont(smallCaps ? app::withSmallCaps(base) : base, ui::TextStyle::headline);
        label->setAdjustsFontForContentSizeCategory(true);
        label->setAdjustsFontSizeToFitWidth(true);
        // A long text may shrink to 80 % before it is cut, from 16 points to 12.8 at the base
        // size.
        label->setMinimumScaleFactor(0.8);
        label->setNumberOfLines(1);
        label->setTextColor(gfx::Color::label());
        label->layer()->setShadowColor(gfx::Color::black());
        label->layer()->setShadowOffset({0, 0});
        label->layer()->setShadowRadius(0.5);
        // The black glow shows only when the style is dark while the view is being built.
        label->layer()->setShadowOpacity(dark ? 1 : 0);
        stackView_->addArrangedSubview(label);
    }
    focalLengthLabel_->setTextAlignment(ui::TextAlignment::left);
    for (const auto& label : {apertureLabel_, isoLabel_, durationLabel_}) label->setTextAlignment(ui::TextAlignment::center);
    fileTypeBadge_->setTextAlignment(ui::TextAlignment::right);
}

void PeekingEXIFSummary::setLabels(const std::string& focalLength, const std::string& aperture, const std::string& iso,
                                   const std::string& duration, const std::string& fileType) {
    focalLengthLabel_->setText(focalLength);
    apertureLabel_->setText(aperture);
    isoLabel_->setText(iso);
    durationLabel_->setText(duration);
    fileTypeBadge_->setText(fileType);
    // New texts have new widths, so the equal gaps must be worked out again.
    stackView_->setNeedsLayout();
}

void PeekingEXIFSummary::layoutSubviews() {
    ui::VisualEffectView::layoutSubviews();
    const auto b = contentView()->bounds();
    // 340 points wide and centred, kept 16 points from either edge.
    const double width = std::min(340.0, std::max(0.0, b.size.width - 32));
    // A 390-point content view gives a width of 340 at x 25, and a 320-point one gives 288 at x
    // 16. Below 32 points the width stays at 0 instead of turning negative.
    stackView_->setFrame({(b.size.width - width) / 2, 0, width, b.size.height});
}
