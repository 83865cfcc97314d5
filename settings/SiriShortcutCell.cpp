/*
 * Lays out and fills a row with an icon and a title on the left and a state mark on the right.
 * make() creates the three views, showShortcut() and showAdded() fill them independently of each
 * other, and layoutSubviews() places them from the row's bounds and safe area. The icon views draw
 * from their iconType, so both methods ask for a redraw after they change it.
 */
#include "settings/SiriShortcutCell.h"

#include "platform/ui/FontMetrics.h"

#include <algorithm>
#include <cmath>

namespace siri_shortcut_cell {
constexpr double kIconSide = 32;
constexpr double kMargin = 16;
}  // namespace siri_shortcut_cell

// One definition serves make(), prepareForReuse() and the page's unhighlight animation, so a
// released row ends on the colour it started with.
gfx::Color SiriShortcutCell::restingBackground() {
    return gfx::Color::named("Background").value_or(gfx::Color::fromWhite(0.95)).withAlphaComponent(0.4);
}

std::shared_ptr<SiriShortcutCell> SiriShortcutCell::make() {
    auto cell = std::make_shared<SiriShortcutCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    cell->setBackgroundColor(restingBackground());
    cell->leftIconView_ = std::make_shared<SettingsIconView>();
    cell->rightIconView_ = std::make_shared<SettingsIconView>();
    for (const auto& icon : {cell->leftIconView_, cell->rightIconView_}) {
        icon->setBackgroundColor(gfx::Color::clear());
        icon->setOpaque(false);
    }
    cell->leftLabel_ = ui::Label::make();
    const auto font = gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 18).value_or(gfx::Font::systemFont(18));
    cell->leftLabel_->setFont(ui::FontMetrics(ui::TextStyle::body).scaledFont(font));
    cell->leftLabel_->setAdjustsFontForContentSizeCategory(true);
    cell->leftLabel_->setTextColor(gfx::Color::label());
    cell->contentView()->addSubview(cell->leftIconView_);
    cell->contentView()->addSubview(cell->leftLabel_);
    cell->contentView()->addSubview(cell->rightIconView_);
    return cell;
}

void SiriShortcutCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // A cell can be recycled while it still wears the highlight colour.
    setBackgroundColor(restingBackground());
    if (leftIconView_) leftIconView_->iconType = SettingsIconView::IconType::none;
    if (rightIconView_) rightIconView_->iconType = SettingsIconView::IconType::none;
    if (leftLabel_) leftLabel_->setText({});
}

void SiriShortcutCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    const auto safe = safeAreaInsets();
    const double left = siri_shortcut_cell::kMargin + safe.left;
    const double right = b.size.width - siri_shortcut_cell::kMargin - safe.right;
    // In a row of 60 the icons start at (60 - 32) / 2 = 14; odd heights are rounded to whole
    // points.
    const double iconY = std::round((b.size.height - siri_shortcut_cell::kIconSide) / 2);
    leftIconView_->setFrame({left, iconY, siri_shortcut_cell::kIconSide,
                             siri_shortcut_cell::kIconSide});
    rightIconView_->setFrame({right - siri_shortcut_cell::kIconSide, iconY,
                              siri_shortcut_cell::kIconSide, siri_shortcut_cell::kIconSide});
    const double labelX = left + siri_shortcut_cell::kIconSide + 12;
    // At a width of 390 without insets the label starts at 16 + 32 + 12 = 60 and ends at 374 - 32
    // - 12 = 330, so it is 270 wide. The clamp covers rows too narrow for both icons.
    leftLabel_->setFrame({labelX, 0, std::max(0.0,
                                              right - siri_shortcut_cell::kIconSide - 12 - labelX), b.size.height});
}

void SiriShortcutCell::showShortcut(SettingsIconViewIconType icon, const std::string& title) {
    leftIconView_->iconType = icon;
    leftIconView_->setNeedsDisplay();
    leftLabel_->setText(title);
}

void SiriShortcutCell::showAdded(bool added) {
    rightIconView_->iconType = added ? SettingsIconViewIconType::siriCheckmark : SettingsIconViewIconType::siriAdd;
    // The mark is only drawn, so its meaning has to be given to a screen reader as text.
    rightIconView_->setAccessibilityLabel(added ? "Added to Siri" : "Add to Siri");
    rightIconView_->setNeedsDisplay();
}
