#include "settings/DeviceInfoCell.h"

#include "settings/SettingsCell.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<DeviceInfoCell> DeviceInfoCell::make() {
    auto cell = std::make_shared<DeviceInfoCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    const auto background = gfx::Color::named("Background").value_or(gfx::Color::fromWhite(0.95));
    cell->setBackgroundColor(background.withAlphaComponent(0.4));
    cell->leftIconView = std::make_shared<SettingsIconView>(gfx::Rect{0, 0, 32, 32});
    cell->leftLabel = ui::Label::make();
    cell->leftLabel->setFont(settingsTitleFont());
    cell->leftLabel->setAdjustsFontSizeToFitWidth(true);
    cell->leftLabel->setMinimumScaleFactor(0.7);
    cell->rightLabel = ui::Label::make();
    cell->rightLabel->setFont(settingsTitleFont());
    cell->rightLabel->setTextAlignment(ui::TextAlignment::right);
    cell->rightLabel->setAdjustsFontSizeToFitWidth(true);
    cell->rightLabel->setMinimumScaleFactor(0.6);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{cell->leftIconView, cell->leftLabel, cell->rightLabel})
        cell->contentView()->addSubview(view);
    return cell;
}

void DeviceInfoCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    leftIconView->iconType = SettingsIconView::IconType::none;
    leftIconView->setNeedsDisplay();
    leftLabel->setText({});
    rightLabel->setText({});
}

double DeviceInfoCell::heightForWidth(double) {
    return std::max(52.0, std::ceil(leftLabel->font().lineHeight()) + 24);
}

void DeviceInfoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    const auto safe = safeAreaInsets();
    const double left = 16 + safe.left;
    const double right = b.size.width - 16 - safe.right;
    leftIconView->setFrame({left, (b.size.height - 32) / 2, 32, 32});
    const double textLeft = left + 32 + 12;
    const double half = std::max(0.0, (right - textLeft) * 0.55);
    leftLabel->setFrame({textLeft, 0, half, b.size.height});
    rightLabel->setFrame({textLeft + half + 8, 0, std::max(0.0, right - textLeft - half - 8), b.size.height});
}
