#pragma once
// A value that a layer property takes and an animation interpolates: nothing, a bool, a number,
// a point, size, rectangle, colour, 3D transform, path or bitmap (contents).

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"
#include "platform/layers/Transform3D.h"

#include <memory>
#include <optional>
#include <ostream>
#include <variant>

namespace layers {

using Contents = std::shared_ptr<const gfx::Bitmap>;

class AnimationValue {
public:
    using Storage = std::variant<std::monostate, bool, double, gfx::Point, gfx::Size, gfx::Rect,
                                 gfx::Color, Transform3D, gfx::Path, Contents>;

    AnimationValue() = default;
    AnimationValue(std::nullptr_t) {}
    AnimationValue(bool v) : v_(v) {}
    AnimationValue(double v) : v_(v) {}
    AnimationValue(int v) : v_(static_cast<double>(v)) {}
    AnimationValue(gfx::Point v) : v_(v) {}
    AnimationValue(gfx::Size v) : v_(v) {}
    AnimationValue(gfx::Rect v) : v_(v) {}
    AnimationValue(gfx::Color v) : v_(v) {}
    AnimationValue(const std::optional<gfx::Color>& v) { if (v) v_ = *v; }
    AnimationValue(Transform3D v) : v_(v) {}
    AnimationValue(gfx::Path v) : v_(std::move(v)) {}
    AnimationValue(Contents v) : v_(std::move(v)) {}
    AnimationValue(gfx::Bitmap v) : v_(Contents(std::make_shared<const gfx::Bitmap>(std::move(v)))) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    const Storage& storage() const { return v_; }

    template <typename T>
    const T* get() const { return std::get_if<T>(&v_); }
    template <typename T>
    bool holds() const { return std::holds_alternative<T>(v_); }

    std::optional<double> doubleValue() const;  // a bool reads as 0 or 1
    std::optional<bool> boolValue() const;
    std::optional<gfx::Point> pointValue() const;
    std::optional<gfx::Size> sizeValue() const;
    std::optional<gfx::Rect> rectValue() const;
    std::optional<gfx::Color> colorValue() const;
    std::optional<Transform3D> transformValue() const;
    std::optional<gfx::Path> pathValue() const;
    Contents contentsValue() const;  // null when not a bitmap

    // The value a fraction t of the way from a to b (t may leave 0...1, as springs overshoot).
    // Numbers, geometry, colours (straight RGBA; nothing reads as clear) and transforms (by their
    // decomposition) blend; paths blend element by element when their element lists match in
    // type, otherwise a path, like any value that cannot blend, stays a until t reaches 1.
    static AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, double t);
    // a + b and a − b, for an animation's byValue; nothing when the types cannot be added.
    static std::optional<AnimationValue> add(const AnimationValue& a, const AnimationValue& b);
    static std::optional<AnimationValue> subtract(const AnimationValue& a, const AnimationValue& b);

    friend bool operator==(const AnimationValue&, const AnimationValue&) = default;

private:
    Storage v_;
};

std::ostream& operator<<(std::ostream& os, const AnimationValue& v);

}  // namespace layers
