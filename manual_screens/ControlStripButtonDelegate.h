#pragma once
// The owner of a control-strip button hears of a completed tap. Main queue.

class ControlStripButton;

class ControlStripButtonDelegate {
public:
    virtual ~ControlStripButtonDelegate() = default;

    virtual void controlStripButtonTapped(ControlStripButton& button) = 0;
};
