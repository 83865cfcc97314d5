#pragma once
// A social-network button of the settings footer: it draws the icon of its button number (1 to 4)
// and shrinks a little under a finger.

#include "platform/ui/Button.h"

class SettingsFooterButton : public ui::Button {
public:
    // 1 Facebook, 2 Instagram, 3 Twitter, 4 YouTube; any other number draws no icon.
    explicit SettingsFooterButton(int buttonNumber);
    int buttonNumber() const { return buttonNumber_; }

    void draw(const gfx::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void press(double duration, double wash, bool down);

    int buttonNumber_ = 0;
};
