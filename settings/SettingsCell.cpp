#include "settings/SettingsCell.h"

#include "platform/ui/FontMetrics.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kFontName = "SofiaSansSemiCondensed-Regular_Medium";
constexpr double kGap = 12;
}  // namespace

gfx::Font settingsTitleFont() {
    const auto font = gfx::Font::named(kFontName, 18).value_or(gfx::Font::systemFont(18, gfx::FontWeight::medium));
    return ui::FontMetrics(ui::TextStyle::body).scaledFont(font);
}

gfx::Font settingsDescriptionFont() {
    const auto font = gfx::Font::named(kFontName, 16).value_or(gfx::Font::systemFont(16));
    return ui::FontMetrics(ui::TextStyle::footnote).scaledFont(font);
}

SettingsCell::SettingsCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
}

void SettingsCell::buildViews() {
    const auto content = contentView();
    iconView = std::make_shared<SettingsIconView>(gfx::Rect{0, 0, kIconSize, kIconSize});
    arrowView = std::make_shared<SettingsArrowView>();
    titleLabel = ui::Label::make();
    titleLabel->setFont(settingsTitleFont());
    titleLabel->setAdjustsFontSizeToFitWidth(true);
    titleLabel->setMinimumScaleFactor(0.7);
    secondRowStackView = ui::View::make();
    descriptionLabel = ui::Label::make();
    descriptionLabel->setFont(settingsDescriptionFont());
    descriptionLabel->setNumberOfLines(0);
    descriptionLabel->setTextColor(gfx::Color::secondaryLabel());
    secondRowStackView->addSubview(descriptionLabel);
    secondRowStackView->setHidden(true);
    secondRowStackView->setClipsToBounds(true);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{iconView, titleLabel, arrowView, secondRowStackView})
        content->addSubview(view);
    setCellHighlighted(false);
}

void SettingsCell::setCellHighlighted(bool highlighted) {
    if (highlighted) {
        setBackgroundColor(gfx::Color::label().withAlphaComponent(0.05));
    } else {
        const auto background = gfx::Color::named("Background").value_or(gfx::Color::fromWhite(0.95));
        setBackgroundColor(background.withAlphaComponent(backgroundAlpha));
    }
}

double SettingsCell::layoutRows(double width, bool apply) {
    const auto safe = safeAreaInsets();
    const double left = kSideMargin + safe.left;
    const double right = width - kSideMargin - safe.right;
    const double textLeft = left + kIconSize + kGap;
    const double textWidth = std::max(0.0, right - textLeft);
    if (apply) {
        iconView->setFrame({left, (kFirstRowHeight - kIconSize) / 2, kIconSize, kIconSize});
        arrowView->setFrame({right - kIconSize, (kFirstRowHeight - kIconSize) / 2, kIconSize, kIconSize});
        titleLabel->setFrame({textLeft, 0, std::max(0.0, right - trailingAccessoryWidth() - kGap - textLeft), kFirstRowHeight});
    }
    double y = kFirstRowHeight;
    if (!secondRowStackView->isHidden()) {
        const double h = descriptionLabel->text().empty()
                             ? 0
                             : std::ceil(descriptionLabel->sizeThatFits({textWidth, 0}).height);
        if (apply) {
            secondRowStackView->setFrame({textLeft, y, textWidth, h});
            descriptionLabel->setFrame({0, 0, textWidth, h});
        }
        y += h + (h > 0 ? kGap : 0);
    }
    return layoutExtraRows(y, textLeft, textWidth, apply);
}

double SettingsCell::heightForWidth(double width) {
    if (!built_) return kFirstRowHeight;
    return std::ceil(layoutRows(width, false));
}

void SettingsCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (built_) layoutRows(bounds().size.width, true);
}

void SettingsCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::TableViewCell::traitCollectionDidChange(previous);
    if (!built_) return;
    titleLabel->setFont(settingsTitleFont());
    descriptionLabel->setFont(settingsDescriptionFont());
}
