#pragma once
// A settings row bound to a Boolean key: a switch, and a description that a tap on the row opens.
// Flipping the switch stores its state under the row's key; for the brightness, the image
// processing and the RAW preview, the model the setting changes applies it at once.

#include "common/SettingsKey.h"
#include "platform/ui/Switch.h"
#include "settings/SettingsCell.h"

namespace defaults {
class UserDefaults;
}

class SettingsSwitchCell : public SettingsCell {
public:
    SettingsSwitchCell() : SettingsCell("SwitchCell") {}
    static std::shared_ptr<SettingsSwitchCell> make();

    using SettingsCell::showRow;
    // Shows a row and the key the switch stands for.
    void showRow(SettingsIconViewIconType icon, const std::string& title, const std::string& description,
                 std::optional<SettingsKey<bool>> settingKey);

    // Shows the switch (or keeps it invisible) in a position.
    void showSwitch(bool shown, bool on);
    // The description is shown without kerning.
    void showOpenState(bool open) override;
    const std::shared_ptr<ui::Switch>& toggleSwitch() const { return toggleSwitch_; }

    void prepareForReuse() override;
    // The switch's value-changed action: the change handler.
    void switchValueChanged();

protected:
    void buildViews() override;
    double trailingAccessoryWidth() const override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Switch> toggleSwitch_;
    std::optional<SettingsKey<bool>> settingKey_;
};
