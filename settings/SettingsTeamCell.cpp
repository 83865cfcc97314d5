/*
 * A table cell that stacks two one-line labels of equal height and hands the whole row to the
 * built-in text label as soon as that one holds text. make() builds and styles the labels,
 * showMember() fills them, and layoutSubviews() decides on each pass which of the two arrangements
 * is visible. Cells have to come from make(), because the constructor leaves both label pointers
 * null and the other methods dereference them.
 */
#include "settings/SettingsTeamCell.h"

#include "platform/ui/FontMetrics.h"

#include <algorithm>
#include <cmath>

namespace settings_team_cell {
constexpr double kHorizontalMargin = 20;
constexpr double kVerticalMargin = 10;

// The team's font at its body size, which each label scales for the text size in force.
gfx::Font teamFont() {
    return gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 18).value_or(gfx::Font::systemFont(18));
}
}  // namespace settings_team_cell

std::shared_ptr<SettingsTeamCell> SettingsTeamCell::make() {
    auto cell = std::make_shared<SettingsTeamCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    cell->setBackgroundColor(gfx::Color::named("Background").value_or(gfx::Color::fromWhite(0.95)).withAlphaComponent(0.4));
    cell->title_ = ui::Label::make();
    cell->subtitle_ = ui::Label::make();
    for (const auto& label : {cell->title_, cell->subtitle_}) {
        label->setFont(settings_team_cell::teamFont(), ui::TextStyle::body);
        label->setAdjustsFontForContentSizeCategory(true);
        cell->contentView()->addSubview(label);
    }
    cell->title_->setTextColor(gfx::Color::label());
    cell->subtitle_->setTextColor(gfx::Color::secondaryLabel());
    // The built-in label shows nothing until a long press flips a name into it.
    cell->textLabel()->setFont(settings_team_cell::teamFont(), ui::TextStyle::body);
    cell->textLabel()->setAdjustsFontForContentSizeCategory(true);
    cell->textLabel()->setTextColor(gfx::Color::label());
    return cell;
}

void SettingsTeamCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    title_->setText({});
    subtitle_->setText({});
}

double SettingsTeamCell::heightForWidth(double) {
    // The width plays no part. A line height of 21.6 rounds up to 22 and gives 2 * 22 + 2 * 10 =
    // 64, which counts only when it exceeds the minimum height.
    return std::max(kMinimumHeight,
                    2 * std::ceil(title_->font().lineHeight()) + 2 * settings_team_cell::kVerticalMargin);
}

void SettingsTeamCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    const auto safe = safeAreaInsets();
    const double left = settings_team_cell::kHorizontalMargin + safe.left;
    // A cell not yet sized has a width of 0, which would give -40 here without the clamp.
    const double width = std::max(0.0,
                                  b.size.width - 2 * settings_team_cell::kHorizontalMargin - safe.left - safe.right);
    // Rounded as in heightForWidth(), so the two lines and both margins fit the height reported
    // there.
    const double line = std::ceil(title_->font().lineHeight());
    title_->setFrame({left, settings_team_cell::kVerticalMargin, width, line});
    subtitle_->setFrame({left, settings_team_cell::kVerticalMargin + line, width, line});
    // A name flipped into the cell's own label takes the row: the outlets step aside.
    const auto& label = textLabel();
    const bool flipped = !label->text().empty();
    label->setFrame({left, 0, width, b.size.height});
    title_->setHidden(flipped);
    subtitle_->setHidden(flipped);
}

void SettingsTeamCell::showMember(const std::string& name, const std::string& role) {
    title_->setText(name);
    subtitle_->setText(role);
}
