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
    int iconNumber() const { return iconNumber_; }
    void setIconNumber(int iconNumber) { iconNumber_ = iconNumber; }
    // Run by a release inside the badge.
    void setDidPressButton(std::function<void()> action) { didPressButton_ = std::move(action); }

    void draw(const gfx::Rect& rect) override;
    // A press shrinks the badge to 0.8 (keeping the turn the owner gave it); a release inside runs
    // didPressButton.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void animateScale(double scale, double duration);

    int iconNumber_ = -1;
    std::function<void()> didPressButton_;
};
