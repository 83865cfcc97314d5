#pragma once
// What the control strip asks of its owner, the camera controller. Main queue.

#include <memory>

class IsoDurationScreenVC;

class ControlStripViewDelegate {
public:
    virtual ~ControlStripViewDelegate() = default;

    // A tapped button's kind (raw value), for the open manual screen.
    virtual void controlStripButtonPressed(int rawValue) = 0;
    // The ISO-and-duration screen while it is the open one, else null.
    virtual std::shared_ptr<IsoDurationScreenVC> activeIsoDurationScreen() = 0;
    // The preset picker: the kelvin of the camera's current gains, and a preset applied.
    virtual float currentWhiteBalanceTemperature() = 0;
    virtual void setWhiteBalanceTemperature(float temperature) = 0;
};
