/*
 * Builds a row once and refills it as the table recycles it. The factory makes the icon view and
 * both labels, which the other methods use without a null check, so a cell has to come from there
 * and not from the bare constructor. Filling a row also sets the value's font and colour, which
 * the factory leaves open.
 */
#include "settings/DeviceInfoCell.h"

#include "settings/SettingsCell.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<DeviceInfoCell> DeviceInfoCell::make() {
    auto cell = std::make_shared<DeviceInfoCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    const auto background = gfx::Color::named("Background").value_or(gfx::Color::fromWhite(0.95));
    cell->setBackgroundColor(background.withAlphaComponent(0.4));
    cell->leftIconView_ = std::make_shared<SettingsIconView>(gfx::Rect{0, 0, 32, 32});
    cell->leftLabel_ = ui::Label::make();
    // Both texts follow the text size, as the body style scales it.
    cell->leftLabel_->setFont(gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 18).value_or(gfx::Font::systemFont(18, gfx::FontWeight::medium)),
                              ui::TextStyle::body);
    cell->leftLabel_->setAdjustsFontForContentSizeCategory(true);
    cell->leftLabel_->setAdjustsFontSizeToFitWidth(true);
    cell->leftLabel_->setMinimumScaleFactor(0.7);
    cell->rightLabel_ = ui::Label::make();
    cell->rightLabel_->setAdjustsFontForContentSizeCategory(true);
    cell->rightLabel_->setTextAlignment(ui::TextAlignment::right);
    cell->rightLabel_->setAdjustsFontSizeToFitWidth(true);
    cell->rightLabel_->setMinimumScaleFactor(0.6);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{cell->leftIconView_, cell->leftLabel_, cell->rightLabel_})
        cell->contentView()->addSubview(view);
    return cell;
}

// Blanks the icon and both texts so that nothing of the last row shows before the next fill. The
// icon is drawn from its type, hence the redraw request after the change.
void DeviceInfoCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    leftIconView_->iconType = SettingsIconView::IconType::none;
    leftIconView_->setNeedsDisplay();
    leftLabel_->setText({});
    rightLabel_->setText({});
}

double DeviceInfoCell::heightForWidth(double) {
    return std::max(52.0, std::ceil(leftLabel_->font().lineHeight()) + 24);
}

void DeviceInfoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    const auto safe = safeAreaInsets();
    const double left = 16 + safe.left;
    const double right = b.size.width - 16 - safe.right;
    leftIconView_->setFrame({left, (b.size.height - 32) / 2, 32, 32});
    const double textLeft = left + 32 + 12;
    // The name takes 55% of the text area and the value the rest after a gap of 8. At width 375
    // without insets the text runs from 60 to 359, so the name gets 164.45 and the value 126.55.
    // The clamps keep widths from going negative in a very narrow cell.
    const double half = std::max(0.0, (right - textLeft) * 0.55);
    leftLabel_->setFrame({textLeft, 0, half, b.size.height});
    rightLabel_->setFrame({textLeft + half + 8, 0, std::max(0.0, right - textLeft - half - 8), b.size.height});
}

void DeviceInfoCell::showRow(SettingsIconViewIconType icon, const std::string& name, const std::string& value,
                             const gfx::Font& valueFont, const gfx::Color& valueColor) {
    leftIconView_->iconType = icon;
    leftIconView_->setNeedsDisplay();
    leftLabel_->setText(name);
    rightLabel_->setFont(valueFont, ui::TextStyle::body);
    rightLabel_->setText(value);
    rightLabel_->setTextColor(valueColor);
}
