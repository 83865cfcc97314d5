/*
 * Does the colour arithmetic behind fills: conversion from Display P3, lookup by name, opacity and
 * even gradient stops. Opacity passes from `ShapeStyle` through the gradient stops to `Color` and
 * ends in `scaledAlpha`, so light and dark variants are treated alike in plain colours and
 * gradients.
 */
#include "platform/widgets/Style.h"

#include "platform/foundation/Log.h"
#include "platform/gfx/SRGBTransfer.h"

#include <algorithm>
#include <type_traits>
#include <cmath>
#include <string>

namespace widgets {

namespace style {

// Encodes linear light as sRGB. Clamping comes first because converted components can fall outside
// 0...1, and `pow` has no real result for a negative base here.
double toGamma(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

gfx::Color scaledAlpha(const gfx::Color& c, double factor) {
    // A dynamic colour is scaled in both variants and rebuilt, so it still follows the colour
    // scheme afterwards.
    if (!c.isDynamic()) return c.withAlphaComponent(c.alpha() * factor);
    gfx::Color light = c.resolved(gfx::InterfaceStyle::light);
    gfx::Color dark = c.resolved(gfx::InterfaceStyle::dark);
    return gfx::Color::dynamic(light.withAlphaComponent(light.alpha() * factor),
                               dark.withAlphaComponent(dark.alpha() * factor));
}

Gradient scaledGradient(Gradient g, double factor) {
    for (auto& stop : g.stops) stop.color = stop.color.opacity(factor);
    return g;
}

}  // namespace style

Color Color::displayP3(double red, double green, double blue, double opacity) {
    // The matrix holds for linear light only, so components are decoded first and encoded again at
    // the end. Pure P3 red gives about 1.22, -0.04 and -0.02, which clamp to sRGB red.
    const double r = gfx::srgbToLinear(red), g = gfx::srgbToLinear(green), b = gfx::srgbToLinear(blue);
    const double sr = 1.2249401 * r - 0.2249404 * g;
    const double sg = -0.0420569 * r + 1.0420571 * g;
    const double sb = -0.0196376 * r - 0.0786361 * g + 1.0982735 * b;
    return Color(style::toGamma(sr), style::toGamma(sg), style::toGamma(sb), opacity);
}

Color Color::named(std::string_view name) {
    if (auto c = gfx::Color::named(name)) return Color(*c);
    foundation::logOnce("widgets.color." + std::string(name), "Missing colour: " + std::string(name));
    return clear();
}

Color Color::gray() { return Color(142 / 255.0, 142 / 255.0, 147 / 255.0); }
Color Color::red() { return gfx::Color::dynamic({1, 59 / 255.0, 48 / 255.0}, {1, 69 / 255.0, 58 / 255.0}); }
Color Color::orange() { return gfx::Color::dynamic({1, 149 / 255.0, 0}, {1, 159 / 255.0, 10 / 255.0}); }
Color Color::blue() { return gfx::Color::dynamic({0, 122 / 255.0, 1}, {10 / 255.0, 132 / 255.0, 1}); }
Color Color::primary() { return gfx::Color::dynamic(gfx::Color::black(), gfx::Color::white()); }

Color Color::opacity(double factor) const { return Color(style::scaledAlpha(color_, factor)); }

gfx::Color Color::resolved(ColorScheme scheme) const {
    return color_.resolved(scheme == ColorScheme::dark ? gfx::InterfaceStyle::dark : gfx::InterfaceStyle::light);
}

Gradient::Gradient(std::vector<Color> colors) {
    const std::size_t n = colors.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Three colours land at 0, 0.5 and 1. A single colour is set to 0 to avoid dividing zero
        // by zero.
        stops.push_back({colors[i], n == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(n - 1)});
    }
}

ShapeStyle ShapeStyle::opacity(double factor) const {
    return std::visit(
        [factor](const auto& v) -> ShapeStyle {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Color>) {
                return v.opacity(factor);
            } else {
                // The three gradient types share the `gradient` member, so one branch serves them;
                // geometry is copied unchanged.
                T copy = v;
                copy.gradient = style::scaledGradient(copy.gradient, factor);
                return copy;
            }
        },
        value_);
}

}  // namespace widgets
