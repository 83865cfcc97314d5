#include "settings/SettingsTeamCell.h"

#include "platform/ui/FontMetrics.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kHorizontalMargin = 20;
constexpr double kVerticalMargin = 10;

gfx::Font teamFont() {
    const auto font = gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 18).value_or(gfx::Font::systemFont(18));
    return ui::FontMetrics(ui::TextStyle::body).scaledFont(font);
}
}  // namespace

std::shared_ptr<SettingsTeamCell> SettingsTeamCell::make() {
    auto cell = std::make_shared<SettingsTeamCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    cell->setBackgroundColor(gfx::Color::named("Background").value_or(gfx::Color::fromWhite(0.95)).withAlphaComponent(0.4));
    cell->title = ui::Label::make();
    cell->subtitle = ui::Label::make();
    for (const auto& label : {cell->title, cell->subtitle}) {
        label->setFont(teamFont());
        label->setAdjustsFontForContentSizeCategory(true);
        cell->contentView()->addSubview(label);
    }
    cell->title->setTextColor(gfx::Color::label());
    cell->subtitle->setTextColor(gfx::Color::secondaryLabel());
    // The built-in label shows nothing until a long press flips a name into it.
    cell->textLabel()->setFont(teamFont());
    cell->textLabel()->setTextColor(gfx::Color::label());
    return cell;
}

void SettingsTeamCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    title->setText({});
    subtitle->setText({});
}

double SettingsTeamCell::heightForWidth(double) {
    return std::max(kMinimumHeight, 2 * std::ceil(title->font().lineHeight()) + 2 * kVerticalMargin);
}

void SettingsTeamCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = bounds();
    const auto safe = safeAreaInsets();
    const double left = kHorizontalMargin + safe.left;
    const double width = std::max(0.0, b.size.width - 2 * kHorizontalMargin - safe.left - safe.right);
    const double line = std::ceil(title->font().lineHeight());
    title->setFrame({left, kVerticalMargin, width, line});
    subtitle->setFrame({left, kVerticalMargin + line, width, line});
    // A name flipped into the cell's own label takes the row: the outlets step aside.
    const auto& label = textLabel();
    const bool flipped = !label->text().empty();
    label->setFrame({left, 0, width, b.size.height});
    title->setHidden(flipped);
    subtitle->setHidden(flipped);
}
