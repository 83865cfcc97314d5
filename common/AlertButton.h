// The button of the shared alert: it shrinks a little while a finger is on it and grows back when
// the finger lifts or the touch is cancelled, keeping whatever angle it is turned by.
#pragma once

#include "platform/ui/Button.h"

namespace app {

class AlertButton : public ui::Button {
public:
    AlertButton();
    explicit AlertButton(const gfx::Rect& frame);

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    // Animates the button to the uniform scale over the duration, from where it is now.
    void animateScale(double duration, double scale);
};

}  // namespace app
