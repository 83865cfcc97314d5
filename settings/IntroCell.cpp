/*
 * Stacks a large device name over a smaller camera text and derives the cell's height from the two
 * fonts. make() creates both labels, which the other methods use without checking, so a cell built
 * by the constructor alone must not be measured, laid out or filled. heightForWidth and
 * layoutSubviews repeat the same spacing, so a change to one belongs in the other too.
 */
#include "settings/IntroCell.h"

#include "platform/ui/FontMetrics.h"

#include <cmath>

std::shared_ptr<IntroCell> IntroCell::make() {
    auto cell = std::make_shared<IntroCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    cell->setBackgroundColor(gfx::Color::clear());
    cell->deviceLabel_ = ui::Label::make();
    const auto bold = gfx::Font::named("SofiaSansSemiCondensed-Regular_Bold", 26).value_or(gfx::Font::systemFont(26, gfx::FontWeight::bold));
    cell->deviceLabel_->setFont(bold, ui::TextStyle::headline);
    cell->deviceLabel_->setAdjustsFontForContentSizeCategory(true);
    cell->deviceLabel_->setTextAlignment(ui::TextAlignment::center);
    // The layout gives the name a single line's height, so a long name shrinks to fit the width,
    // down to half its size.
    cell->deviceLabel_->setAdjustsFontSizeToFitWidth(true);
    cell->deviceLabel_->setMinimumScaleFactor(0.5);
    cell->deviceLabel_->setTextColor(gfx::Color::named("Tint").value_or(gfx::Color(0.9, 0.53, 0)));
    cell->camerasLabel_ = ui::Label::make();
    const auto regular = gfx::Font::named("SofiaSansSemiCondensed-Regular", 16).value_or(gfx::Font::systemFont(16));
    cell->camerasLabel_->setFont(regular, ui::TextStyle::footnote);
    cell->camerasLabel_->setAdjustsFontForContentSizeCategory(true);
    cell->camerasLabel_->setTextAlignment(ui::TextAlignment::center);
    cell->camerasLabel_->setNumberOfLines(2);
    cell->camerasLabel_->setTextColor(gfx::Color::secondaryLabel());
    cell->contentView()->addSubview(cell->deviceLabel_);
    cell->contentView()->addSubview(cell->camerasLabel_);
    return cell;
}

// The width plays no part, and two camera lines are reserved even when the text fills one. With
// line heights of 31.2 and 19.1 the sum is 24 + 32 + 8 + 40 + 24 = 128.
double IntroCell::heightForWidth(double width) {
    const double device = std::ceil(deviceLabel_->font().lineHeight());
    const double cameras = std::ceil(camerasLabel_->font().lineHeight()) * 2;
    return 24 + device + 8 + cameras + 24;
}

void IntroCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    const auto safe = safeAreaInsets();
    const double left = 8 + safe.left;
    // Clamped so that a cell narrower than its margins and insets gets an empty frame, not a
    // negative width.
    const double width = std::max(0.0, b.size.width - left - 8 - safe.right);
    const double device = std::ceil(deviceLabel_->font().lineHeight());
    deviceLabel_->setFrame({left, 24, width, device});
    camerasLabel_->setFrame({left, 24 + device + 8, width, std::ceil(camerasLabel_->font().lineHeight()) * 2});
}

void IntroCell::showDevice(const std::string& deviceName, const std::string& cameras) {
    deviceLabel_->setText(deviceName);
    camerasLabel_->setText(cameras);
}
