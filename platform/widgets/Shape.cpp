/*
 * Builds shapes as functions from a rectangle to a path, and wraps them in nodes that can be drawn
 * as views. Both public kinds of path function end up in one stored form that also receives the
 * environment, which the container-relative shape needs for its corners. The fill and stroke
 * methods create a ShapeNode; when rendered, it records itself, asks the shape for a path in its
 * frame, copies the line or fill attributes onto that path and hands it to paintPath.
 */
#include "platform/widgets/Shape.h"

#include "platform/widgets/Node.h"
#include "platform/widgets/Paint.h"
#include "platform/widgets/View.h"

#include <algorithm>
#include <cmath>

namespace widgets {

namespace shape {

class ShapeNode : public Node {
public:
    enum class Mode { fill, stroke, strokeBorder };
    ShapeNode(Shape shape, Mode mode, std::optional<ShapeStyle> style, FillStyle fillStyle, StrokeStyle strokeStyle,
              RenderedItem::Kind kind)
        : shape_(std::move(shape)), mode_(mode), style_(std::move(style)), fillStyle_(fillStyle),
          strokeStyle_(std::move(strokeStyle)), kind_(kind) {}

    gfx::Size sizeThatFits(const ProposedSize& proposal, const Environment&) const override {
        // A dimension left unspecified becomes 10, so a proposal of width 50 with no height gives
        // 50 by 10.
        return proposal.replacingUnspecified({10, 10});
    }

    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& environment) const override {
        RenderedItem item;
        item.kind = kind_;
        item.description = shape_.name();
        item.frame = frame;
        // Recording comes before painting and does not depend on a context, so listing passes see
        // the shape too. The recorded frame is the layout frame, without the part of a stroke that
        // reaches beyond it.
        pass.record(item, environment);
        // A missing style is looked up now rather than when the view is built, so it follows the
        // environment the node is rendered in.
        const ShapeStyle style = style_.value_or(foregroundStyle(environment));
        if (mode_ == Mode::fill) {
            gfx::Path path = shape_.path(frame, &environment);
            path.usesEvenOddFillRule = fillStyle_.eoFill;
            paintPath(pass, path, style, frame, environment, false);
            return;
        }
        // A stroke straddles its path, half on either side. With a frame 40 wide and a line width
        // of 4, the path is made 36 wide and the stroke's outer edge falls back on the frame.
        const gfx::Rect box = mode_ == Mode::strokeBorder ? frame.insetBy(strokeStyle_.lineWidth / 2, strokeStyle_.lineWidth / 2)
                                                          : frame;
        gfx::Path path = shape_.path(box, &environment);
        path.lineWidth = strokeStyle_.lineWidth;
        path.lineCapStyle = strokeStyle_.lineCap;
        path.lineJoinStyle = strokeStyle_.lineJoin;
        path.miterLimit = strokeStyle_.miterLimit;
        path.lineDashPattern = strokeStyle_.dash;
        path.lineDashPhase = strokeStyle_.dashPhase;
        // The bounds passed on are the full frame even for an inset path, so a gradient spans the
        // same area in both stroke modes.
        paintPath(pass, path, style, frame, environment, true);
    }

private:
    Shape shape_;
    Mode mode_;
    std::optional<ShapeStyle> style_;
    FillStyle fillStyle_;
    StrokeStyle strokeStyle_;
    RenderedItem::Kind kind_;
};

View makeShapeView(const Shape& shape, ShapeNode::Mode mode, std::optional<ShapeStyle> style, FillStyle fill,
                   StrokeStyle stroke) {
    return View(std::make_shared<ShapeNode>(shape, mode, std::move(style), fill, std::move(stroke),
                                            RenderedItem::Kind::shape));
}

}  // namespace shape

// Used by View's colour and gradient conversions.
View makeStyleView(const ShapeStyle& style, RenderedItem::Kind kind, std::string name) {
    // A colour or gradient used as a view is a filled rectangle over its whole frame. The kind and
    // name make it appear as such in the listing instead of as an ordinary shape.
    return View(std::make_shared<shape::ShapeNode>(
        Shape(Shape::PathFunction([](const gfx::Rect& r) { return gfx::Path::rect(r); }), std::move(name)),
        shape::ShapeNode::Mode::fill, style, FillStyle{}, StrokeStyle{}, kind));
}

View makeForegroundShapeView(const Shape& shape) {
    // The empty style makes the node fall back to the environment's foreground style.
    return shape::makeShapeView(shape, shape::ShapeNode::Mode::fill, std::nullopt, {}, {});
}

Shape::Shape(PathFunction makePath, std::string name)
    : make_([f = std::move(makePath)](const gfx::Rect& r, const Environment*) { return f(r); }), name_(std::move(name)) {}

Shape::Shape(ContextPathFunction makePath, std::string name) : make_(std::move(makePath)), name_(std::move(name)) {}

Shape Shape::path(gfx::Path path) {
    return Shape(PathFunction([path](const gfx::Rect& r) {
                     // The captured path is copied because the function may run many times, and
                     // each call must start from the unmoved original. The path is shifted but not
                     // scaled: in a frame at (10, 20), its point (5, 5) lands on (15, 25).
                     gfx::Path p = path;
                     p.applyTransform(gfx::AffineTransform::translation(r.minX(), r.minY()));
                     return p;
                 }),
                 "Path");
}

Shape Shape::inset(double amount) const {
    // The function is copied into the closure so that the new shape does not depend on this
    // object's lifetime. Insets add up: inset(2).inset(3) shrinks the rectangle by 5 on each side.
    auto make = make_;
    return Shape(ContextPathFunction([make, amount](const gfx::Rect& r, const Environment* e) {
                     return make(r.insetBy(amount, amount), e);
                 }),
                 name_);
}

View Shape::fill(const ShapeStyle& style, FillStyle fillStyle) const {
    return shape::makeShapeView(*this, shape::ShapeNode::Mode::fill, style, fillStyle, {});
}
View Shape::stroke(const ShapeStyle& style, double lineWidth) const {
    // The other stroke attributes keep the defaults of StrokeStyle.
    StrokeStyle s;
    s.lineWidth = lineWidth;
    return stroke(style, s);
}
View Shape::stroke(const ShapeStyle& style, const StrokeStyle& strokeStyle) const {
    return shape::makeShapeView(*this, shape::ShapeNode::Mode::stroke, style, {}, strokeStyle);
}
View Shape::strokeBorder(const ShapeStyle& style, double lineWidth) const {
    StrokeStyle s;
    s.lineWidth = lineWidth;
    return strokeBorder(style, s);
}
View Shape::strokeBorder(const ShapeStyle& style, const StrokeStyle& strokeStyle) const {
    return shape::makeShapeView(*this, shape::ShapeNode::Mode::strokeBorder, style, {}, strokeStyle);
}

Shape Rectangle() {
    return Shape(Shape::PathFunction([](const gfx::Rect& r) { return gfx::Path::rect(r); }), "Rectangle");
}

Shape RoundedRectangle(double cornerRadius, RoundedCornerStyle style) {
    const auto curve = style == RoundedCornerStyle::continuous ? gfx::CornerCurve::continuous : gfx::CornerCurve::circular;
    // A 40 by 20 rectangle with a corner radius of 15 gets min(15, 10) = 10.
    return Shape(Shape::PathFunction([cornerRadius, curve](const gfx::Rect& r) {
                     // One radius for both axes, at most half the shorter side.
                     const double radius = std::min(cornerRadius, std::min(std::fabs(r.width()), std::fabs(r.height())) / 2);
                     return gfx::Path::roundedRect(r, gfx::allCorners, {radius, radius}, curve);
                 }),
                 "RoundedRectangle");
}

Shape Circle() {
    return Shape(Shape::PathFunction([](const gfx::Rect& r) {
                     // In a 40 by 20 rectangle at the origin, the diameter is 20 and the circle
                     // starts at x = 10, y = 0.
                     const double d = std::min(r.width(), r.height());
                     return gfx::Path::oval({r.midX() - d / 2, r.midY() - d / 2, d, d});
                 }),
                 "Circle");
}

Shape Ellipse() {
    return Shape(Shape::PathFunction([](const gfx::Rect& r) { return gfx::Path::oval(r); }), "Ellipse");
}

Shape Capsule() {
    return Shape(Shape::PathFunction([](const gfx::Rect& r) {
                     return gfx::Path::roundedRect(r, std::min(r.width(), r.height()) / 2);
                 }),
                 "Capsule");
}

Shape ContainerRelativeShape() {
    return Shape(Shape::ContextPathFunction([](const gfx::Rect& r, const Environment* e) {
                     // Without an environment or a positive container radius there is no rounding
                     // to follow, so the corners stay square.
                     if (!e || e->containerCornerRadius <= 0) return gfx::Path::rect(r);
                     // An infinite radius has to be handled before the subtraction below, which
                     // would leave it infinite.
                     if (std::isinf(e->containerCornerRadius)) return gfx::Path::oval(r);
                     const gfx::Rect& c = e->containerFrame;
                     // The inset is the smallest gap to the container's four edges, so both
                     // rectangles must use the same coordinates. A container radius of 20 and a
                     // smallest gap of 8 give corners of 12; a gap of 25 gives 0. If the shape
                     // sticks out of the container, the gap counts as 0 and the full radius is
                     // used.
                     const double inset = std::max(0.0, std::min({r.minX() - c.minX(), r.minY() - c.minY(),
                                                                  c.maxX() - r.maxX(), c.maxY() - r.maxY()}));
                     return gfx::Path::roundedRect(r, std::max(0.0, e->containerCornerRadius - inset));
                 }),
                 "ContainerRelativeShape");
}

}  // namespace widgets
