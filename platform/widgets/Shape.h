#pragma once
// Shapes: a path made to fit a rectangle. As views they fill the space proposed to them; they are
// filled or stroked with a ShapeStyle, and serve as clip shapes and masks.
#include "platform/gfx/Path.h"
#include "platform/widgets/Style.h"

#include <functional>
#include <memory>
#include <string>

namespace widgets {

class View;
struct Environment;

enum class RoundedCornerStyle { circular, continuous };

class Shape {
public:
    using PathFunction = std::function<gfx::Path(const gfx::Rect&)>;

    // A custom shape: the function makes the path for the rectangle the shape is laid out in.
    explicit Shape(PathFunction makePath, std::string name = "Path");
    // A fixed path in the coordinates of the shape's own frame (its origin at the frame's top left).
    static Shape path(gfx::Path path);

    // The path of the shape in `rect` (for the container-relative shape, under `environment`'s
    // container; without one it is a plain rectangle).
    gfx::Path path(const gfx::Rect& rect, const Environment* environment = nullptr) const {
        return make_(rect, environment);
    }
    using ContextPathFunction = std::function<gfx::Path(const gfx::Rect&, const Environment*)>;
    Shape(ContextPathFunction makePath, std::string name);
    // The shape made in a rectangle inset by `amount` on every side (for stroking inside bounds).
    Shape inset(double amount) const;
    const std::string& name() const { return name_; }

    // As views.
    View fill(const ShapeStyle& style = ShapeStyle(), FillStyle fillStyle = {}) const;
    View stroke(const ShapeStyle& style, double lineWidth = 1) const;
    View stroke(const ShapeStyle& style, const StrokeStyle& strokeStyle) const;
    // A stroke that stays inside the shape's bounds (the shape inset by half the line width).
    View strokeBorder(const ShapeStyle& style, double lineWidth = 1) const;
    View strokeBorder(const ShapeStyle& style, const StrokeStyle& strokeStyle) const;

private:
    ContextPathFunction make_;
    std::string name_;
};

Shape Rectangle();
Shape RoundedRectangle(double cornerRadius, RoundedCornerStyle style = RoundedCornerStyle::circular);
// The largest circle centred in the rectangle.
Shape Circle();
// The ellipse inscribed in the rectangle.
Shape Ellipse();
// A rounded rectangle whose radius is half its shorter side.
Shape Capsule();
// The widget's container shape, inset to the rectangle it is laid out in (concentric corners).
Shape ContainerRelativeShape();

}  // namespace widgets
