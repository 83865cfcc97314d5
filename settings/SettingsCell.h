#pragma once
// What the three kinds of settings row share: the icon, the title, the arrow, the second row
// with the description (hidden while the row is closed), the row's settings key, and their
// styling and layout. The kinds are SettingsSwitchCell, SettingsNormalCell and
// SettingsTextFieldCell.

#include "common/SettingsKey.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "settings/SettingsArrowView.h"
#include "artwork/SettingsIconView.h"

#include <memory>
#include <optional>
#include <string>

class SettingsCell : public ui::TableViewCell {
public:
    static constexpr double kFirstRowHeight = 56;
    static constexpr double kIconSize = 32;
    static constexpr double kSideMargin = 16;

    explicit SettingsCell(std::string reuseIdentifier);

    // Shows a row: its icon, title and description.
    void showRow(SettingsIconViewIconType icon, const std::string& title, const std::string& description);
    // Shows the row open (the rows below the first, the arrow up) or closed, at once. A normal row
    // shows its right arrow whatever.
    virtual void showOpenState(bool open);
    // Opens or closes the row: the arrow turns and the rows below the first fade in or out.
    void animateOpen(bool open);
    // The arrow's nudge when a normal row is touched.
    void nudgeArrow() { arrowView_->nudgeArrow(); }
    // The second row, which holds the description.
    const std::shared_ptr<ui::View>& secondRowStackView() const { return secondRowStackView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<SettingsArrowView>& arrowView() const { return arrowView_; }

    // The highlighted look: a faint wash of the label colour, or the row's own background.
    virtual void setCellHighlighted(bool highlighted);
    void setHighlighted(bool highlighted, bool animated) override {}

    double heightForWidth(double width) override;
    void layoutSubviews() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

protected:
    // Builds the views and styles them (once, when the cell is first owned).
    virtual void buildViews();
    // The width the first row leaves of its trailing end for the switch (and the arrow).
    virtual double trailingAccessoryWidth() const { return kIconSize; }
    // Lays out the rows below the second one from `y`; returns the bottom.
    virtual double layoutExtraRows(double y, double left, double width, bool apply) { return y; }
    // Hides or shows the rows below the first, and fades what they hold.
    virtual void setDetailsHidden(bool hidden);
    virtual void setDetailsAlpha(double alpha);
    // The first row's height as last laid out: 56 points, more where a long title wraps.
    double firstRowHeight() const { return firstRowHeight_; }
    double backgroundAlpha = 0.3;

    std::shared_ptr<SettingsIconView> iconView_;
    std::shared_ptr<ui::View> secondRowStackView_;
    std::shared_ptr<SettingsArrowView> arrowView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> descriptionLabel_;

    // Made by the kinds' make(), once the cell is owned.
    void build() {
        if (built_) return;
        built_ = true;
        buildViews();
    }

private:
    double layoutRows(double width, bool apply);
    bool built_ = false;
    double firstRowHeight_ = kFirstRowHeight;
};

// The fonts of the settings rows: the title's 18 points scaled for the body style, the
// description's 16 points scaled for the footnote style.
gfx::Font settingsTitleFont();
gfx::Font settingsDescriptionFont();
