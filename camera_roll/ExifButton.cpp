/*
 * Turns a touch released inside the button into a call of one stored closure, looked up at the tap
 * so that it can be set or replaced after make().
 */
#include "camera_roll/ExifButton.h"

ExifButton::ExifButton() : ui::Button(ui::ButtonType::custom) {}

std::shared_ptr<ExifButton> ExifButton::make() {
    auto button = std::make_shared<ExifButton>();
    button->setUp();
    return button;
}

void ExifButton::setUp() {
    setMultipleTouchEnabled(false);
    setExclusiveTouch(true);
    // Weak, so that the button's own target doesn't keep it alive.
    std::weak_ptr<ExifButton> weak = std::static_pointer_cast<ExifButton>(shared_from_this());
    addTarget(
        [weak](ui::Control&) {
            const auto self = weak.lock();
            if (self && self->didPressCloseButton_) self->didPressCloseButton_();
        },
        ui::ControlEvent::touchUpInside);
}
