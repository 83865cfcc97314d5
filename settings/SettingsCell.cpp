/*
 * Builds, fills, lays out and animates the views that the settings rows share. A kind's make calls
 * build, which runs buildViews; until then the view pointers are null, so showRow, showOpenState
 * and animateOpen must come later. Measuring and placing go through one routine, layoutRows:
 * heightForWidth runs it without setting frames, layoutSubviews with them, so the height reported
 * matches the layout. That routine takes the second row's hidden flag as the row's open state.
 */
#include "settings/SettingsCell.h"

#include "platform/ui/FontMetrics.h"

#include <algorithm>
#include <cmath>

namespace settings_cell {
constexpr const char* kFontName = "SofiaSansSemiCondensed-Regular_Medium";
// Separates the icon from the text and the title from the trailing accessory, and pads a wrapped
// title above and below and the description underneath.
constexpr double kGap = 12;
}  // namespace settings_cell

gfx::Font settingsTitleFont() {
    const auto font = gfx::Font::named(settings_cell::kFontName,
                                       18).value_or(gfx::Font::systemFont(18,
                                           gfx::FontWeight::medium));
    return ui::FontMetrics(ui::TextStyle::body).scaledFont(font);
}

gfx::Font settingsDescriptionFont() {
    const auto font = gfx::Font::named(settings_cell::kFontName,
                                       16).value_or(gfx::Font::systemFont(16));
    return ui::FontMetrics(ui::TextStyle::footnote).scaledFont(font);
}

SettingsCell::SettingsCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
}

void SettingsCell::buildViews() {
    const auto content = contentView();
    iconView_ = std::make_shared<SettingsIconView>(gfx::Rect{0, 0, kIconSize, kIconSize});
    arrowView_ = std::make_shared<SettingsArrowView>();
    titleLabel_ = ui::Label::make();
    titleLabel_->setFont(settingsTitleFont());
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setMinimumScaleFactor(0.7);
    secondRowStackView_ = ui::View::make();
    descriptionLabel_ = ui::Label::make();
    descriptionLabel_->setFont(settingsDescriptionFont());
    descriptionLabel_->setNumberOfLines(0);
    descriptionLabel_->setTextColor(gfx::Color::secondaryLabel());
    secondRowStackView_->addSubview(descriptionLabel_);
    secondRowStackView_->setHidden(true);
    secondRowStackView_->setClipsToBounds(true);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{iconView_, titleLabel_, arrowView_, secondRowStackView_})
        content->addSubview(view);
    setCellHighlighted(false);
}

void SettingsCell::showRow(SettingsIconViewIconType icon, const std::string& title, const std::string& description) {
    iconView_->iconType = icon;
    iconView_->setNeedsDisplay();
    titleLabel_->setText(title);
    descriptionLabel_->setText(description);
}

void SettingsCell::setDetailsHidden(bool hidden) { secondRowStackView_->setHidden(hidden); }

void SettingsCell::setDetailsAlpha(double alpha) { descriptionLabel_->setAlpha(alpha); }

// Sets the alpha as well as the hidden flag because a closing animateOpen leaves the description
// at 0; the same cell shown open later would otherwise have room for the text but show none.
void SettingsCell::showOpenState(bool open) {
    setDetailsHidden(!open);
    setDetailsAlpha(open ? 1 : 0);
    arrowView_->setArrowShape(open ? SettingsArrowView::kUp : SettingsArrowView::kDown);
}

void SettingsCell::animateOpen(bool open) {
    // The animation block keeps the cell alive through this strong reference.
    const auto self = std::static_pointer_cast<SettingsCell>(sharedView());
    // Starts the fade from nothing, since the description may still be at full alpha.
    if (open) setDetailsAlpha(0);
    arrowView_->animateArrowToOpen(open);
    setDetailsHidden(!open);
    ui::View::animate(0.2, [self, open] {
        self->setDetailsAlpha(open ? 1 : 0);
        self->layoutIfNeeded();
    });
    setNeedsLayout();
}

void SettingsCell::setCellHighlighted(bool highlighted) {
    if (highlighted) {
        setBackgroundColor(gfx::Color::label().withAlphaComponent(0.05));
    } else {
        const auto background = gfx::Color::named("Background").value_or(gfx::Color::fromWhite(0.95));
        setBackgroundColor(background.withAlphaComponent(backgroundAlpha));
    }
}

// For a width of 375 without safe area insets, left is 16, right 359 and textLeft 16 + 32 + 12 =
// 60; the description gets 299 and the title, beside a 32-point accessory, 359 - 32 - 12 - 60 =
// 255. Even with apply false the call changes the title's line settings and firstRowHeight_.
double SettingsCell::layoutRows(double width, bool apply) {
    const auto safe = safeAreaInsets();
    const double left = kSideMargin + safe.left;
    const double right = width - kSideMargin - safe.right;
    const double textLeft = left + kIconSize + settings_cell::kGap;
    const double textWidth = std::max(0.0, right - textLeft);
    // A title that does not fit its line even shrunk (the larger text sizes) wraps, and the first
    // row grows to hold it; the icon and the arrow stay centred on it.
    const double titleWidth = std::max(0.0, right - trailingAccessoryWidth() - settings_cell::kGap - textLeft);
    titleLabel_->setNumberOfLines(1);
    const double fullWidth = titleLabel_->sizeThatFits({1e6, 0}).width;
    // Shrinking stops at 0.7 of the full size, so in 255 points a title 360 wide still fits at
    // 252, while one 380 wide needs 266 and wraps.
    const bool wraps = fullWidth * titleLabel_->minimumScaleFactor() > titleWidth;
    titleLabel_->setNumberOfLines(wraps ? 0 : 1);
    titleLabel_->setAdjustsFontSizeToFitWidth(!wraps);
    const double titleHeight = wraps ? std::ceil(titleLabel_->sizeThatFits({titleWidth, 0}).height) : 0;
    // A wrapped title 44 points high gives 44 + 24 = 68; an unwrapped one counts as 0 and keeps
    // 56.
    firstRowHeight_ = std::max(kFirstRowHeight, titleHeight + 2 * settings_cell::kGap);
    if (apply) {
        iconView_->setFrame({left, (firstRowHeight_ - kIconSize) / 2, kIconSize, kIconSize});
        arrowView_->setFrame({right - kIconSize, (firstRowHeight_ - kIconSize) / 2, kIconSize, kIconSize});
        titleLabel_->setFrame({textLeft, 0, titleWidth, firstRowHeight_});
    }
    double y = firstRowHeight_;
    if (!secondRowStackView_->isHidden()) {
        const double h = descriptionLabel_->text().empty()
                             ? 0
                             : std::ceil(descriptionLabel_->sizeThatFits({textWidth, 0}).height);
        if (apply) {
            secondRowStackView_->setFrame({textLeft, y, textWidth, h});
            descriptionLabel_->setFrame({0, 0, textWidth, h});
        }
        // An empty description takes neither height nor gap.
        y += h + (h > 0 ? settings_cell::kGap : 0);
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
    // The fonts are scaled when they are made, so a new text size needs new ones.
    titleLabel_->setFont(settingsTitleFont());
    descriptionLabel_->setFont(settingsDescriptionFont());
}
