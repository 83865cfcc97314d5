#include "settings/SiriShortcutCell.h"

#include "platform/ui/FontMetrics.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kIconSide = 32;
constexpr double kMargin = 16;
}  // namespace

gfx::Color SiriShortcutCell::restingBackground() {
    return gfx::Color::named("Background").value_or(gfx::Color::fromWhite(0.95)).withAlphaComponent(0.4);
}

std::shared_ptr<SiriShortcutCell> SiriShortcutCell::make() {
    auto cell = std::make_shared<SiriShortcutCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    cell->setBackgroundColor(restingBackground());
    cell->leftIconView = std::make_shared<SettingsIconView>();
    cell->rightIconView = std::make_shared<SettingsIconView>();
    for (const auto& icon : {cell->leftIconView, cell->rightIconView}) {
        icon->setBackgroundColor(gfx::Color::clear());
        icon->setOpaque(false);
    }
    cell->leftLabel = ui::Label::make();
    const auto font = gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 18).value_or(gfx::Font::systemFont(18));
    cell->leftLabel->setFont(ui::FontMetrics(ui::TextStyle::body).scaledFont(font));
    cell->leftLabel->setAdjustsFontForContentSizeCategory(true);
    cell->leftLabel->setTextColor(gfx::Color::label());
    cell->contentView()->addSubview(cell->leftIconView);
    cell->contentView()->addSubview(cell->leftLabel);
    cell->contentView()->addSubview(cell->rightIconView);
    return cell;
}

void SiriShortcutCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    setBackgroundColor(restingBackground());
    if (leftIconView) leftIconView->iconType = SettingsIconView::IconType::none;
    if (rightIconView) rightIconView->iconType = SettingsIconView::IconType::none;
    if (leftLabel) leftLabel->setText({});
}

void SiriShortcutCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    const auto safe = safeAreaInsets();
    const double left = kMargin + safe.left;
    const double right = b.size.width - kMargin - safe.right;
    const double iconY = std::round((b.size.height - kIconSide) / 2);
    leftIconView->setFrame({left, iconY, kIconSide, kIconSide});
    rightIconView->setFrame({right - kIconSide, iconY, kIconSide, kIconSide});
    const double labelX = left + kIconSide + 12;
    leftLabel->setFrame({labelX, 0, std::max(0.0, right - kIconSide - 12 - labelX), b.size.height});
}
