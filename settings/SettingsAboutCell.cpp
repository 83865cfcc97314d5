/*
 * Shows one wrapping text and makes the cell as tall as that text needs at the given width.
 * Measuring and layout take off the same margins and horizontal safe area insets, so the text is
 * drawn at the width it was measured for. make() creates the label that the other methods rely on,
 * and showText has to come before the height is asked for, since the height depends on the current
 * text.
 */
#include "settings/SettingsAboutCell.h"

#include "platform/ui/FontMetrics.h"

#include <algorithm>
#include <cmath>

namespace settings_about_cell {
constexpr double kHorizontalMargin = 20;
constexpr double kVerticalMargin = 14;
}  // namespace settings_about_cell

std::shared_ptr<SettingsAboutCell> SettingsAboutCell::make() {
    auto cell = std::make_shared<SettingsAboutCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    cell->setBackgroundColor(gfx::Color::named("Background").value_or(gfx::Color::fromWhite(0.95)).withAlphaComponent(0.4));
    cell->textView_ = ui::Label::make();
    const auto font = gfx::Font::named("SofiaSansSemiCondensed-Regular", 18).value_or(gfx::Font::systemFont(18));
    cell->textView_->setFont(font, ui::TextStyle::body);
    cell->textView_->setAdjustsFontForContentSizeCategory(true);
    // Zero lifts the line limit, so the text can wrap as far as it needs.
    cell->textView_->setNumberOfLines(0);
    cell->textView_->setTextColor(gfx::Color::label());
    cell->contentView()->addSubview(cell->textView_);
    return cell;
}

double SettingsAboutCell::heightForWidth(double width) {
    const auto safe = safeAreaInsets();
    // Without insets a width of 390 leaves 350 for the text; a width below the margins counts as
    // 0.
    const double textWidth = std::max(0.0,
                                      width - 2 * settings_about_cell::kHorizontalMargin - safe.left - safe.right);
    // Rounded up so a fractional height cannot clip the last line: 65.3 becomes 66, and the
    // margins make it 94.
    return std::ceil(textView_->sizeThatFits({textWidth,
                                              0}).height) + 2 * settings_about_cell::kVerticalMargin;
}

void SettingsAboutCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    const auto safe = safeAreaInsets();
    textView_->setFrame({settings_about_cell::kHorizontalMargin + safe.left,
                         settings_about_cell::kVerticalMargin,
                        std::max(0.0,
                                 b.size.width - 2 * settings_about_cell::kHorizontalMargin - safe.left - safe.right),
                        std::max(0.0, b.size.height - 2 * settings_about_cell::kVerticalMargin)});
}

void SettingsAboutCell::showText(const std::string& text) { textView_->setText(text); }
