#include "settings/IntroCell.h"

#include "platform/ui/FontMetrics.h"

#include <cmath>

std::shared_ptr<IntroCell> IntroCell::make() {
    auto cell = std::make_shared<IntroCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    cell->setBackgroundColor(gfx::Color::clear());
    cell->deviceLabel = ui::Label::make();
    const auto bold = gfx::Font::named("SofiaSansSemiCondensed-Regular_Bold", 26).value_or(gfx::Font::systemFont(26, gfx::FontWeight::bold));
    cell->deviceLabel->setFont(ui::FontMetrics(ui::TextStyle::headline).scaledFont(bold));
    cell->deviceLabel->setTextAlignment(ui::TextAlignment::center);
    cell->deviceLabel->setAdjustsFontSizeToFitWidth(true);
    cell->deviceLabel->setMinimumScaleFactor(0.5);
    cell->deviceLabel->setTextColor(gfx::Color::named("Tint").value_or(gfx::Color(0.9, 0.53, 0)));
    cell->camerasLabel = ui::Label::make();
    const auto regular = gfx::Font::named("SofiaSansSemiCondensed-Regular", 16).value_or(gfx::Font::systemFont(16));
    cell->camerasLabel->setFont(ui::FontMetrics(ui::TextStyle::footnote).scaledFont(regular));
    cell->camerasLabel->setTextAlignment(ui::TextAlignment::center);
    cell->camerasLabel->setNumberOfLines(2);
    cell->camerasLabel->setTextColor(gfx::Color::secondaryLabel());
    cell->contentView()->addSubview(cell->deviceLabel);
    cell->contentView()->addSubview(cell->camerasLabel);
    return cell;
}

double IntroCell::heightForWidth(double width) {
    const double device = std::ceil(deviceLabel->font().lineHeight());
    const double cameras = std::ceil(camerasLabel->font().lineHeight()) * 2;
    return 24 + device + 8 + cameras + 24;
}

void IntroCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    const auto safe = safeAreaInsets();
    const double left = 8 + safe.left;
    const double width = std::max(0.0, b.size.width - left - 8 - safe.right);
    const double device = std::ceil(deviceLabel->font().lineHeight());
    deviceLabel->setFrame({left, 24, width, device});
    camerasLabel->setFrame({left, 24 + device + 8, width, std::ceil(camerasLabel->font().lineHeight()) * 2});
}
