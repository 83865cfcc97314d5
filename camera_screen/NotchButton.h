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

    // The badge drawn (a control-centre button type raw value). Set it and call setNeedsDisplay().
    int iconNumber = 0;
    std::function<void()> didPressButton;

    void draw(const gfx::Rect& rect) override;
};
