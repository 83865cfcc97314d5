#pragma once
// A social-network button of the settings footer: it draws the icon of its button number (1 to 4)
// and shrinks a little under a finger. Every draw gives it again its 10-point corners, its clear
// background and exclusive touch, whatever was set from outside meanwhile.

#include "platform/ui/Button.h"

class SettingsFooterButton : public ui::Button {
public:
    // 1 Facebook, 2 Instagram, 3 Twitter, 4 YouTube; any other number draws no icon.
    SettingsFooterButton();
    int buttonNumber() const { return buttonNumber_; }
    // Set before the button is first drawn; whoever changes it later asks for the redraw.
    void setButtonNumber(int buttonNumber) { buttonNumber_ = buttonNumber; }

    void draw(const gfx::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void press(double duration, double wash, bool down);
    void applyLook();

    int buttonNumber_ = 0;
};
