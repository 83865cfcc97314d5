#pragma once
// The strip of manual-control buttons above the control centre.

#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>

class ControlStripView : public ui::ViewController {
public:
    ControlStripView();

    // The device mode (a focus, exposure or white-balance mode's raw value) the buttons show.
    std::optional<int> buttonStatesMode;
    // The values the last button's two labels show.
    std::optional<float> isoLabelValue;
    std::optional<double> durationLabelValue;

    // Main queue.
    void updateButtonStates(int mode);
    void updateISOLabel(float iso);
    // Seconds.
    void updateDurationLabel(double duration);

    // ---- Quick guide ----
    // On a notched phone the strip's buttons leave while a quick guide runs, and come back.
    void hideButtonsForOnboarding();
    void showButtonsForOnboarding();

    // ---- White-balance screen: the strip's own preset picker, which the screen closes ----
    bool isHorizontalPickerVisible = false;
    void hideHorizontalPicker();
};
