#pragma once
// The gray-card screen's owner (the white-balance screen). Main queue.

class ManualWBScreenVCDelegate {
public:
    virtual ~ManualWBScreenVCDelegate() = default;
    // Set was pressed: white balance from the gray-world gains.
    virtual void manualWBScreenDidSet() = 0;
    // Closing has begun (the controls have faded): the dimming goes.
    virtual void manualWBScreenWillClose() = 0;
    // 0.2 s later: the owner brings its controls back and removes the screen.
    virtual void manualWBScreenDidCancel() = 0;
};
