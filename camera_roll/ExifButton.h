#pragma once
// A button that runs one closure on every tap: the metadata panel's close, delete and editor
// buttons, the depth buttons and the full table's list button. Its frame starts empty; the owner
// lays it out.

#include "platform/ui/Button.h"

#include <functional>

class ExifButton : public ui::Button {
public:
    ExifButton();
    static std::shared_ptr<ExifButton> make();

    // Run on every tap; a button without one ignores taps.
    void setDidPressCloseButton(std::function<void()> action) { didPressCloseButton_ = std::move(action); }

private:
    std::function<void()> didPressCloseButton_;

    void setUp();
};
