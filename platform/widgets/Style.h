#pragma once
// Colours and fills of the declarative views: `Color` (fixed, light/dark, or named in the asset
// catalogue and resolved by the environment's colour scheme), linear, radial and angular
// gradients, and `ShapeStyle`, any one of them.
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/widgets/Layout.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace widgets {

enum class ColorScheme { light, dark };

class Color {
public:
    Color() : color_(gfx::Color::clear()) {}
    Color(const gfx::Color& color) : color_(color) {}  // NOLINT: implicit on purpose
    // sRGB components, 0...1.
    Color(double red, double green, double blue, double opacity = 1.0) : color_(red, green, blue, opacity) {}
    static Color white(double level, double opacity = 1.0) { return gfx::Color::fromWhite(level, opacity); }
    // Display P3 components, converted to sRGB (components outside the sRGB gamut are clamped).
    static Color displayP3(double red, double green, double blue, double opacity = 1.0);
    // The asset-catalogue colour of that name (light and dark values); a missing name is logged once
    // and draws clear.
    static Color named(std::string_view name);

    static Color clear() { return gfx::Color::clear(); }
    static Color black() { return gfx::Color::black(); }
    static Color white() { return gfx::Color::white(); }
    static Color gray();    // #8E8E93
    static Color red();     // #FF3B30 / #FF453A
    static Color orange();  // #FF9500 / #FF9F0A
    static Color blue();    // #007AFF / #0A84FF
    // The default text colour: black in light, white in dark.
    static Color primary();

    // The colour with its opacity multiplied by `factor`.
    Color opacity(double factor) const;
    gfx::Color resolved(ColorScheme scheme) const;
    const gfx::Color& platformColor() const { return color_; }
    friend bool operator==(const Color&, const Color&) = default;

private:
    gfx::Color color_;
};

struct GradientStop {
    Color color{};
    double location = 0;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// Stops evenly spread over 0...1 when made from colours.
struct Gradient {
    std::vector<GradientStop> stops;
    Gradient() = default;
    Gradient(std::vector<Color> colors);  // NOLINT: implicit
    Gradient(std::vector<GradientStop> s) : stops(std::move(s)) {}  // NOLINT: implicit
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

// From startPoint to endPoint, unit points of the filled shape's bounds.
struct LinearGradient {
    Gradient gradient{};
    UnitPoint startPoint = UnitPoint::top;
    UnitPoint endPoint = UnitPoint::bottom;
    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

// Circles about `center` (a unit point of the bounds), radii in points.
struct RadialGradient {
    Gradient gradient{};
    UnitPoint center = UnitPoint::center;
    double startRadius = 0;
    double endRadius = 0;
    friend bool operator==(const RadialGradient&, const RadialGradient&) = default;
};

// Round `center` from startAngle to endAngle (radians, clockwise on screen from +x).
struct AngularGradient {
    Gradient gradient{};
    UnitPoint center = UnitPoint::center;
    double startAngle = 0;
    double endAngle = 6.283185307179586;
    friend bool operator==(const AngularGradient&, const AngularGradient&) = default;
};

struct FillStyle {
    bool eoFill = false;
    bool antialiased = true;
    friend bool operator==(const FillStyle&, const FillStyle&) = default;
};

struct StrokeStyle {
    double lineWidth = 1;
    gfx::LineCap lineCap = gfx::LineCap::butt;
    gfx::LineJoin lineJoin = gfx::LineJoin::miter;
    double miterLimit = 10;
    std::vector<double> dash{};
    double dashPhase = 0;
    friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

class ShapeStyle {
public:
    using Value = std::variant<Color, LinearGradient, RadialGradient, AngularGradient>;
    ShapeStyle() : value_(Color::primary()) {}
    ShapeStyle(Color c) : value_(std::move(c)) {}                 // NOLINT: implicit
    ShapeStyle(const gfx::Color& c) : value_(Color(c)) {}         // NOLINT: implicit
    ShapeStyle(LinearGradient g) : value_(std::move(g)) {}        // NOLINT: implicit
    ShapeStyle(RadialGradient g) : value_(std::move(g)) {}        // NOLINT: implicit
    ShapeStyle(AngularGradient g) : value_(std::move(g)) {}       // NOLINT: implicit
    const Value& value() const { return value_; }
    // The style with every colour's opacity multiplied by `factor`.
    ShapeStyle opacity(double factor) const;
    friend bool operator==(const ShapeStyle&, const ShapeStyle&) = default;

private:
    Value value_;
};

}  // namespace widgets
