#pragma once
// What a control-centre button reports to its owner.

#include <memory>

class ControlCenterButton;

class ControlCenterButtonDelegate {
public:
    virtual ~ControlCenterButtonDelegate() = default;

    virtual void controlCenterButtonPressed(const std::shared_ptr<ControlCenterButton>& button) = 0;
    // A long press began on the button.
    virtual void controlCenterButtonLongPressed(const std::shared_ptr<ControlCenterButton>& button) = 0;

protected:
    ControlCenterButtonDelegate() = default;
    ControlCenterButtonDelegate(const ControlCenterButtonDelegate&) = default;
    ControlCenterButtonDelegate& operator=(const ControlCenterButtonDelegate&) = default;
};
