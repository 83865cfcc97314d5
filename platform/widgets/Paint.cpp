/*
 * Turns styles and paths into drawing calls on a gfx context. Style colours are resolved while
 * drawing, so flat fills and gradients alike follow the environment's colour scheme. paintPath
 * takes a pass and may drop the call; it paints a plain colour straight onto the path, while for a
 * gradient it first turns the path into a clip or a mask, which paintStyleIn then floods.
 */
#include "platform/widgets/Paint.h"

#include <cmath>
#include <type_traits>

namespace widgets {

namespace paint {

gfx::Gradient platformGradient(const Gradient& g, const Environment& environment) {
    // Colours and locations are parallel lists: entry i of both comes from stop i, so they must
    // grow together.
    std::vector<gfx::Color> colors;
    std::vector<double> locations;
    for (const auto& stop : g.stops) {
        colors.push_back(resolveColor(stop.color, environment));
        locations.push_back(stop.location);
    }
    return gfx::Gradient(colors, locations);
}

// An angular gradient drawn as thin wedges about its centre.
void drawAngular(gfx::Context& context, const AngularGradient& a, const gfx::Rect& bounds,
                 const Environment& environment) {
    gfx::Gradient g = platformGradient(a.gradient, environment);
    if (!g.isValid()) return;
    const gfx::Point c = a.center.in(bounds);
    // The full diagonal plus a margin reaches all four corners from any centre within the bounds,
    // even from a corner.
    const double radius = std::hypot(bounds.width(), bounds.height()) + 1;
    const int steps = 360;
    const double span = a.endAngle - a.startAngle;
    for (int i = 0; i < steps; ++i) {
        const double t0 = static_cast<double>(i) / steps;
        const double t1 = static_cast<double>(i + 1) / steps;
        gfx::Path wedge;
        wedge.moveTo(c);
        // The extra 0.002 makes neighbouring wedges overlap, so no antialiased seam shows between
        // them when the span is positive.
        wedge.addArc(c, radius, a.startAngle + span * t0, a.startAngle + span * t1 + 0.002, true);
        wedge.closePath();
        // A wedge takes the colour at its middle: the first one, from 0 to 1/360, samples the
        // gradient at 1/720.
        context.setFillColor(g.colorAt((t0 + t1) / 2));
        context.fillPath(wedge);
    }
}

}  // namespace paint

gfx::Color resolveColor(const Color& color, const Environment& environment) {
    return color.resolved(environment.colorScheme);
}

ShapeStyle foregroundStyle(const Environment& environment) {
    return environment.foregroundStyle.value_or(ShapeStyle(Color::primary()));
}

gfx::Color representativeColor(const ShapeStyle& style, const Environment& environment) {
    return std::visit(
        [&](const auto& v) -> gfx::Color {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Color>) {
                return resolveColor(v, environment);
            } else {
                // Without this check, front() on an empty stop list would be undefined behaviour.
                if (v.gradient.stops.empty()) return gfx::Color::clear();
                return resolveColor(v.gradient.stops.front().color, environment);
            }
        },
        style.value());
}

void paintStyleIn(gfx::Context& context, const ShapeStyle& style, const gfx::Rect& bounds,
                  const Environment& environment) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Color>) {
                context.setFillColor(resolveColor(v, environment));
                // The negative inset grows the rectangle by 4096 on each side, so the colour also
                // reaches parts of a mask or clip that stick out of the bounds.
                context.fillRect(bounds.insetBy(-4096, -4096));
            } else if constexpr (std::is_same_v<T, LinearGradient>) {
                context.drawLinearGradient(paint::platformGradient(v.gradient, environment), v.startPoint.in(bounds),
                                           v.endPoint.in(bounds),
                                           gfx::drawsBeforeStartLocation | gfx::drawsAfterEndLocation);
            } else if constexpr (std::is_same_v<T, RadialGradient>) {
                const gfx::Point c = v.center.in(bounds);
                context.drawRadialGradient(paint::platformGradient(v.gradient, environment), c, v.startRadius, c,
                                           v.endRadius, gfx::drawsBeforeStartLocation | gfx::drawsAfterEndLocation);
            } else {
                paint::drawAngular(context, v, bounds, environment);
            }
        },
        style.value());
}

void paintPath(RenderPass& pass, const gfx::Path& path, const ShapeStyle& style, const gfx::Rect& bounds,
               const Environment& environment, bool stroke) {
    gfx::Context* context = pass.context();
    // Listing and hit-testing passes have no context and end here, as do nodes outside the pass's
    // group.
    if (!context || !pass.draws(environment)) return;
    if (const Color* color = std::get_if<Color>(&style.value())) {
        const gfx::Color c = resolveColor(*color, environment);
        if (stroke) {
            context->setStrokeColor(c);
            context->strokePath(path);
        } else {
            context->setFillColor(c);
            context->fillPath(path);
        }
        return;
    }
    context->saveGState();
    if (stroke) {
        // The stroke as a mask coloured by the gradient.
        context->beginTransparencyLayer();
        context->setStrokeColor(gfx::Color::black());
        context->strokePath(path);
        // sourceIn keeps the gradient just where the black stroke has opacity. The layer confines
        // this blend to the stroke, so what is already on the canvas plays no part in it.
        context->setBlendMode(gfx::BlendMode::sourceIn);
        paintStyleIn(*context, style, bounds, environment);
        context->endTransparencyLayer();
    } else {
        // The clip lasts until restoreGState below; without that pair it would also cut whatever
        // is drawn next.
        context->clipToPath(path);
        paintStyleIn(*context, style, bounds, environment);
    }
    context->restoreGState();
}

}  // namespace widgets
