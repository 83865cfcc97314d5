/*
 * Reads, blends, adds and prints the values held in one variant. interpolate picks the blend by
 * the type both sides share and hands it to a lerp overload; where no blend exists it jumps from
 * the first value to the second once t reaches 1. add and subtract both go through combine, which
 * differs only in the sign it is given and answers nothing for types without a sum. A basic
 * animation uses the sums to find its two ends, then interpolate for the value between them. A new
 * type in the variant needs a decision in interpolate, in combine and in the printer.
 */
#include "platform/layers/AnimationValue.h"

#include <cmath>
#include <numbers>

namespace layers {

std::optional<double> AnimationValue::doubleValue() const {
    if (const auto* d = get<double>()) return *d;
    if (const auto* b = get<bool>()) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

// Stricter than doubleValue, which takes a bool for a number: a number is not taken for a bool, so
// a stored 1.0 gives nothing.
std::optional<bool> AnimationValue::boolValue() const {
    if (const auto* b = get<bool>()) return *b;
    return std::nullopt;
}

std::optional<gfx::Point> AnimationValue::pointValue() const {
    if (const auto* p = get<gfx::Point>()) return *p;
    return std::nullopt;
}

std::optional<gfx::Size> AnimationValue::sizeValue() const {
    if (const auto* s = get<gfx::Size>()) return *s;
    return std::nullopt;
}

std::optional<gfx::Rect> AnimationValue::rectValue() const {
    if (const auto* r = get<gfx::Rect>()) return *r;
    return std::nullopt;
}

std::optional<gfx::Color> AnimationValue::colorValue() const {
    if (const auto* c = get<gfx::Color>()) return *c;
    return std::nullopt;
}

std::optional<Transform3D> AnimationValue::transformValue() const {
    if (const auto* t = get<Transform3D>()) return *t;
    return std::nullopt;
}

std::optional<gfx::Path> AnimationValue::pathValue() const {
    if (const auto* p = get<gfx::Path>()) return *p;
    return std::nullopt;
}

// A null result has two meanings: the value is of another type, or it is a bitmap value whose
// pointer is itself null. holds<Contents>() tells them apart.
Contents AnimationValue::contentsValue() const {
    if (const auto* c = get<Contents>()) return *c;
    return nullptr;
}

namespace animation_value {

// t is not clamped, so the line runs on past both ends: from 10 to 20, a t of 1.5 gives 25. The
// geometry, colour, transform and path overloads build on this one.
double lerp(double a, double b, double t) { return a + (b - a) * t; }

gfx::Point lerp(gfx::Point a, gfx::Point b, double t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

gfx::Size lerp(gfx::Size a, gfx::Size b, double t) {
    return {lerp(a.width, b.width, t), lerp(a.height, b.height, t)};
}

gfx::Color lerp(const gfx::Color& a, const gfx::Color& b, double t) {
    // The colour constructor clamps, which keeps overshooting springs inside the gamut.
    return {lerp(a.red(), b.red(), t), lerp(a.green(), b.green(), t), lerp(a.blue(), b.blue(), t),
            lerp(a.alpha(), b.alpha(), t)};
}

// The rotation from a to b the short way round.
double angleLerp(double a, double b, double t) {
    // remainder brings the difference within half a turn either way. From 170° to −170° the plain
    // difference is −340°, which becomes 20°, so halfway is 180° rather than 0°. A difference of a
    // whole turn becomes 0 and shows no rotation at all.
    double delta = std::remainder(b - a, 2 * std::numbers::pi);
    return a + delta * t;
}

Transform3D lerp(const Transform3D& a, const Transform3D& b, double t) {
    // Scale and rotation are blended apart because averaging matrix entries would distort a turn:
    // halfway between 0° and 90° the averaged sine and cosine are both 0.5, which shrinks lengths
    // to about 0.71.
    const auto ca = a.decompose();
    const auto cb = b.decompose();
    Transform3D::Components c;
    c.translationX = lerp(ca.translationX, cb.translationX, t);
    c.translationY = lerp(ca.translationY, cb.translationY, t);
    c.translationZ = lerp(ca.translationZ, cb.translationZ, t);
    c.scaleX = lerp(ca.scaleX, cb.scaleX, t);
    c.scaleY = lerp(ca.scaleY, cb.scaleY, t);
    c.scaleZ = lerp(ca.scaleZ, cb.scaleZ, t);
    c.rotationZ = angleLerp(ca.rotationZ, cb.rotationZ, t);
    // The z and perspective terms blend entry by entry; the 2D part is rebuilt from components.
    Transform3D base = a;
    base.m13 = lerp(a.m13, b.m13, t);
    base.m14 = lerp(a.m14, b.m14, t);
    base.m23 = lerp(a.m23, b.m23, t);
    base.m24 = lerp(a.m24, b.m24, t);
    base.m31 = lerp(a.m31, b.m31, t);
    base.m32 = lerp(a.m32, b.m32, t);
    base.m33 = lerp(a.m33, b.m33, t);
    base.m34 = lerp(a.m34, b.m34, t);
    base.m44 = lerp(a.m44, b.m44, t);
    return base.recomposed(c);
}

std::optional<gfx::Path> lerp(const gfx::Path& a, const gfx::Path& b, double t) {
    const auto& ea = a.elements();
    const auto& eb = b.elements();
    // Both lists are compared in full before anything is built. Equal counts let one index serve
    // both, and equal types mean each pair of elements has the same points. The caller takes an
    // empty result as a sign to jump instead of blend.
    if (ea.size() != eb.size()) return std::nullopt;
    for (std::size_t i = 0; i < ea.size(); ++i)
        if (ea[i].type != eb[i].type) return std::nullopt;
    gfx::Path out;
    for (std::size_t i = 0; i < ea.size(); ++i) {
        const auto& x = ea[i].points;
        const auto& y = eb[i].points;
        switch (ea[i].type) {
            case gfx::PathElementType::moveTo: out.moveTo(lerp(x[0], y[0], t)); break;
            case gfx::PathElementType::lineTo: out.lineTo(lerp(x[0], y[0], t)); break;
            // The last stored point is passed first: x[1] before x[0] here, and x[2] before x[0]
            // and x[1] for curveTo below. Keep this order, since the stored order and the argument
            // order differ.
            case gfx::PathElementType::quadCurveTo: out.quadCurveTo(lerp(x[1], y[1], t), lerp(x[0], y[0], t)); break;
            case gfx::PathElementType::curveTo:
                out.curveTo(lerp(x[2], y[2], t), lerp(x[0], y[0], t), lerp(x[1], y[1], t));
                break;
            case gfx::PathElementType::closeSubpath: out.closePath(); break;
        }
    }
    // Drawing attributes come from the layer, but keep the start path's for other readers.
    out.lineWidth = a.lineWidth;
    out.lineCapStyle = a.lineCapStyle;
    out.lineJoinStyle = a.lineJoinStyle;
    out.miterLimit = a.miterLimit;
    out.lineDashPattern = a.lineDashPattern;
    out.lineDashPhase = a.lineDashPhase;
    out.usesEvenOddFillRule = a.usesEvenOddFillRule;
    out.flatness = a.flatness;
    return out;
}

}  // namespace animation_value

AnimationValue AnimationValue::interpolate(const AnimationValue& a, const AnimationValue& b, double t) {
    const auto discrete = [&] { return t >= 1 ? b : a; };
    // A t that is not finite would spoil the arithmetic below. NaN fails the comparison with 1 and
    // so gives a, as minus infinity does; plus infinity gives b.
    if (!std::isfinite(t)) return discrete();
    // A colour against nothing blends with the colour made transparent, so a fade in or out
    // keeps its hue instead of passing through black.
    if (a.holds<gfx::Color>() && b.isNull()) return animation_value::lerp(*a.get<gfx::Color>(),
        a.get<gfx::Color>()->withAlphaComponent(0), t);
    if (a.isNull() && b.holds<gfx::Color>()) return animation_value::lerp(b.get<gfx::Color>()->withAlphaComponent(0),
        *b.get<gfx::Color>(), t);
    // Past this check both sides hold the same type, which is why b's pointers are dereferenced
    // below without a test. A bool against a number counts as a mismatch and jumps.
    if (a.v_.index() != b.v_.index()) return discrete();
    if (const auto* x = a.get<double>()) return animation_value::lerp(*x, *b.get<double>(), t);
    if (const auto* x = a.get<gfx::Point>()) return animation_value::lerp(*x, *b.get<gfx::Point>(), t);
    if (const auto* x = a.get<gfx::Size>()) return animation_value::lerp(*x, *b.get<gfx::Size>(), t);
    if (const auto* x = a.get<gfx::Rect>()) {
        const auto* y = b.get<gfx::Rect>();
        return gfx::Rect(animation_value::lerp(x->origin, y->origin, t), animation_value::lerp(x->size, y->size, t));
    }
    if (const auto* x = a.get<gfx::Color>()) return animation_value::lerp(*x, *b.get<gfx::Color>(), t);
    if (const auto* x = a.get<Transform3D>()) return animation_value::lerp(*x, *b.get<Transform3D>(), t);
    if (const auto* x = a.get<gfx::Path>()) {
        if (auto p = animation_value::lerp(*x, *b.get<gfx::Path>(), t)) return *p;
        return discrete();
    }
    // Bools, bitmaps and two nulls end here.
    return discrete();
}

namespace animation_value {

// Works out a + sign · b, with a sign of 1 or −1. Nulls, bools, paths and bitmaps give nothing
// even when both types match.
std::optional<AnimationValue> combine(const AnimationValue& a, const AnimationValue& b, double sign) {
    if (a.storage().index() != b.storage().index()) return std::nullopt;
    if (const auto* x = a.get<double>()) return *x + sign * *b.get<double>();
    if (const auto* x = a.get<gfx::Point>()) {
        const auto* y = b.get<gfx::Point>();
        return gfx::Point{x->x + sign * y->x, x->y + sign * y->y};
    }
    if (const auto* x = a.get<gfx::Size>()) {
        const auto* y = b.get<gfx::Size>();
        return gfx::Size{x->width + sign * y->width, x->height + sign * y->height};
    }
    if (const auto* x = a.get<gfx::Rect>()) {
        const auto* y = b.get<gfx::Rect>();
        return gfx::Rect(x->origin.x + sign * y->origin.x, x->origin.y + sign * y->origin.y,
                         x->size.width + sign * y->size.width, x->size.height + sign * y->size.height);
    }
    // The clamp in the colour constructor applies to sums too, so adding and then subtracting need
    // not lead back: a red of 0.8 plus 0.5 stops at 1, and taking 0.5 away leaves 0.5.
    if (const auto* x = a.get<gfx::Color>()) {
        const auto* y = b.get<gfx::Color>();
        return gfx::Color(x->red() + sign * y->red(), x->green() + sign * y->green(), x->blue() + sign * y->blue(),
                          x->alpha() + sign * y->alpha());
    }
    // Transforms are added by multiplying: x first, then y. Subtracting multiplies by the inverse
    // of y, so that adding y again leads back to x; a y without an inverse, such as a scale to 0,
    // gives nothing.
    if (const auto* x = a.get<Transform3D>()) {
        const Transform3D& y = *b.get<Transform3D>();
        if (sign > 0) return x->concatenating(y);
        if (!y.isInvertible()) return std::nullopt;
        return x->concatenating(y.inverted());
    }
    return std::nullopt;
}

}  // namespace animation_value

std::optional<AnimationValue> AnimationValue::add(const AnimationValue& a, const AnimationValue& b) {
    return animation_value::combine(a, b, 1);
}

std::optional<AnimationValue> AnimationValue::subtract(const AnimationValue& a, const AnimationValue& b) {
    return animation_value::combine(a, b, -1);
}

// Paths and bitmaps are printed as a count or a size, so two different values can print alike;
// compare with == instead.
std::ostream& operator<<(std::ostream& os, const AnimationValue& v) {
    struct Printer {
        std::ostream& os;
        void operator()(std::monostate) const { os << "null"; }
        void operator()(bool b) const { os << (b ? "true" : "false"); }
        void operator()(double d) const { os << d; }
        void operator()(gfx::Point p) const { os << p; }
        void operator()(gfx::Size s) const { os << s; }
        void operator()(const gfx::Rect& r) const { os << r; }
        void operator()(const gfx::Color& c) const { os << c; }
        void operator()(const Transform3D& t) const { os << t; }
        void operator()(const gfx::Path& p) const { os << "path(" << p.elements().size() << " elements)"; }
        void operator()(const Contents& c) const {
            if (c) os << "bitmap(" << c->pixelWidth() << "x" << c->pixelHeight() << ")";
            else os << "bitmap(none)";
        }
    };
    std::visit(Printer{os}, v.storage());
    return os;
}

}  // namespace layers
