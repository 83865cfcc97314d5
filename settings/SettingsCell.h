#pragma once
// What the three kinds of settings row share: the icon, the title, the arrow, the second row
// with the description (hidden while the row is closed), the row's settings key, and their
// styling and layout. The kinds are SettingsSwitchCell, SettingsNormalCell and
// SettingsTextFieldCell.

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

    std::shared_ptr<SettingsIconView> iconView;
    std::shared_ptr<ui::View> secondRowStackView;
    std::shared_ptr<SettingsArrowView> arrowView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> descriptionLabel;
    std::optional<std::string> settingKey;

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
    double backgroundAlpha = 0.3;

    // Made by the kinds' make(), once the cell is owned.
    void build() {
        if (built_) return;
        built_ = true;
        buildViews();
    }

private:
    double layoutRows(double width, bool apply);
    bool built_ = false;
};

// The fonts of the settings rows: the title's 18 points scaled for the body style, the
// description's 16 points scaled for the footnote style.
gfx::Font settingsTitleFont();
gfx::Font settingsDescriptionFont();
