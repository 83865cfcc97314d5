#pragma once
// What the settings sheet tells the camera controller about its going away.

class SettingsNCDelegate {
public:
    virtual ~SettingsNCDelegate() = default;
    // A dismissal is going to complete.
    virtual void fullSettingsWillDismiss() = 0;
    // Work to animate alongside the dismissal.
    virtual void fullSettingsDismissalAnimationTasks() = 0;
    // A swipe-down was abandoned: the sheet stays.
    virtual void fullSettingsDismissalCancelled() = 0;
    // The sheet has gone.
    virtual void fullSettingsDidDismiss() = 0;
};
