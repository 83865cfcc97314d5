#pragma once
// Told by a SettingsSwitchButton when a touch toggles it. Main queue.

class SettingsSwitchButtonDelegate {
public:
    virtual ~SettingsSwitchButtonDelegate() = default;

    // The state the button is about to take.
    virtual void settingsSwitchButtonToggled(bool isOn) = 0;
};
