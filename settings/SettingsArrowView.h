#pragma once
// The arrow at the trailing end of a settings row: down while the row is closed, up while it is
// open, right for a row that leads on. The arrow is a stroked open path in a shape layer that
// fills the view (made for a 32 × 32 point view); it turns between shapes with a short bounce.

#include "platform/ui/View.h"

#include <memory>

namespace layers {
class ShapeLayer;
}

class SettingsArrowView : public ui::View {
public:
    // Directions as the rows pass them.
    static constexpr unsigned kUp = 1;
    static constexpr unsigned kDown = 2;
    static constexpr unsigned kRight = 8;

    SettingsArrowView();

    const std::shared_ptr<layers::ShapeLayer>& arrowShape() const { return arrowShape_; }

    // Sets the arrow at once; any other direction leaves it as it was.
    void setArrowShape(unsigned direction);
    // Turns the arrow to up (true) or down (false), always starting from the opposite arrow.
    void animateArrowToOpen(bool open);
    void removeAnimations();
    // A short push of the right arrow that comes back by itself.
    void nudgeArrow();

    void layoutSubviews() override;

private:
    std::shared_ptr<layers::ShapeLayer> arrowShape_;
};
