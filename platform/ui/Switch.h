#pragma once
// An on/off switch: a rounded track, tinted while on, with a round thumb at its leading (off) or
// trailing (on) end. Only a touch changes the value by itself: a tap toggles it and sends
// valueChanged; setOn() from code sends nothing. Its natural size is 51 × 31 points.

#include "platform/gfx/Color.h"
#include "platform/ui/Control.h"

#include <memory>
#include <optional>

namespace ui {

class Switch : public Control {
public:
    static constexpr double kWidth = 51;
    static constexpr double kHeight = 31;

    Switch();
    explicit Switch(const gfx::Rect& frame);
    static std::shared_ptr<Switch> make(const gfx::Rect& frame = {0, 0, kWidth, kHeight});

    bool isOn() const { return on_; }
    // Moves the thumb (sliding over 0.25 s when animated); sends no event.
    void setOn(bool on, bool animated);

    // The track's colour while on; the catalogue's "Green" when unset.
    std::optional<gfx::Color> onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<gfx::Color> color);

    gfx::Size intrinsicContentSize() const override { return {kWidth, kHeight}; }
    gfx::Size sizeThatFits(gfx::Size) const override { return {kWidth, kHeight}; }
    void draw(const gfx::Rect& rect) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    bool on_ = false;
    std::optional<gfx::Color> onTint_;
};

}  // namespace ui
