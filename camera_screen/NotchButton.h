#pragma once
// A badge beside the notch of a notched phone: the file format on the left, the shooting mode on
// the right. Pressing it calls didPressButton.

#include "platform/ui/View.h"

#include <functional>
#include <memory>

class NotchButton : public ui::View {
public:
    NotchButton();
    static std::shared_ptr<NotchButton> make() { return std::make_shared<NotchButton>(); }

    // What the badge draws: 0 to 8 a shooting mode, 800 to 809 a file format (800 plus the
    // file-format number); any other value draws nothing. It starts at -1, so a new badge is empty
    // until its owner sets a number. Set it and call setNeedsDisplay().
    int iconNumber = -1;
    std::function<void()> didPressButton;

    void draw(const gfx::Rect& rect) override;
    // A touch that lifts inside the badge presses it.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override {}
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
};
