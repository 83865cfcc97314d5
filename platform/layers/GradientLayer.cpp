/*
 * Fills a layer's bounds with a gradient, either along a line or as an ellipse around the start
 * point. The key path overrides answer for startPoint and endPoint and hand other paths to Layer,
 * so both points can be read, written and animated by name. Drawing changes no member: it turns
 * the unit points into bounds coordinates on each call.
 */
#include "platform/layers/GradientLayer.h"

#include <cmath>

namespace layers {

std::shared_ptr<Layer> GradientLayer::clone() const { return std::shared_ptr<Layer>(new GradientLayer(*this)); }

void GradientLayer::setColors(std::vector<gfx::Color> colors) { setProperty(colors_, colors, "colors"); }
void GradientLayer::setLocations(std::vector<double> locations) { setProperty(locations_, locations, "locations"); }
void GradientLayer::setStartPoint(gfx::Point p) { setProperty(startPoint_, p, "startPoint"); }
void GradientLayer::setEndPoint(gfx::Point p) { setProperty(endPoint_, p, "endPoint"); }
void GradientLayer::setType(GradientType type) { setProperty(type_, type, "type"); }

AnimationValue GradientLayer::valueForKeyPath(std::string_view keyPath) const {
    if (keyPath == "startPoint") return startPoint_;
    if (keyPath == "endPoint") return endPoint_;
    return Layer::valueForKeyPath(keyPath);
}

bool GradientLayer::setValueForKeyPath(const AnimationValue& value, std::string_view keyPath) {
    if (keyPath == "startPoint" || keyPath == "endPoint") {
        // A value that holds no point is refused before either setter runs, so the layer stays as
        // it was.
        const auto p = value.pointValue();
        if (!p) return false;
        if (keyPath == "startPoint") setStartPoint(*p);
        else setEndPoint(*p);
        return true;
    }
    return Layer::setValueForKeyPath(value, keyPath);
}

bool GradientLayer::isAnimatableKey(std::string_view key) const {
    if (key == "startPoint" || key == "endPoint") return true;
    return Layer::isAnimatableKey(key);
}

void GradientLayer::drawOwnContent(gfx::Context& ctx) const {
    if (colors_.empty()) return;
    const gfx::Rect b = bounds().standardized();
    if (b.isEmpty()) return;
    std::vector<double> locations;
    // With three colours and two locations the list stays empty, which means an even spread.
    if (locations_.size() == colors_.size()) locations = locations_;
    // A single colour is doubled so that the gradient has two stops, and its location is dropped
    // because one entry would no longer match.
    const gfx::Gradient gradient(colors_.size() == 1 ? std::vector<gfx::Color>{colors_[0], colors_[0]} : colors_,
                                 colors_.size() == 1 ? std::vector<double>{} : locations);
    if (!gradient.isValid()) return;
    // With bounds at (10, 20) sized 200 by 100, the unit point (0.5, 1) becomes (110, 120).
    const auto unit = [&](gfx::Point p) { return gfx::Point{b.minX() + p.x * b.width(), b.minY() + p.y * b.height()}; };
    const gfx::Point start = unit(startPoint_), end = unit(endPoint_);
    const unsigned extend = gfx::drawsBeforeStartLocation | gfx::drawsAfterEndLocation;
    ctx.saveGState();
    ctx.clipToRect(b);
    if (type_ == GradientType::axial) {
        // A line without length gives no direction to spread along, so the last colour covers the
        // bounds.
        if (start == end) {
            ctx.setFillColor(colors_.back());
            ctx.fillRect(b);
        } else {
            ctx.drawLinearGradient(gradient, start, end, extend);
        }
    } else {
        const double rx = std::fabs(end.x - start.x), ry = std::fabs(end.y - start.y);
        // A zero radius would make the scale below collapse the plane, so that case takes the flat
        // fill instead.
        if (rx > 0 && ry > 0) {
            // A unit circle stretched to the ellipse.
            ctx.translateCTM(start.x, start.y);
            ctx.scaleCTM(rx, ry);
            ctx.drawRadialGradient(gradient, {0, 0}, 0, {0, 0}, 1, gfx::drawsAfterEndLocation);
        } else {
            ctx.setFillColor(colors_.back());
            ctx.fillRect(b);
        }
    }
    ctx.restoreGState();
}

}  // namespace layers
