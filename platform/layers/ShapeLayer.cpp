/*
 * Holds the drawing attributes of a path layer, exposes some of them by key path, and paints the
 * path. Setters filter unusable numbers and then store through setProperty, and setValueForKeyPath
 * goes through those same setters, so values set by key obey the same limits. drawOwnContent fills
 * the whole path and then strokes it, passing it through trimmedPath when only part of the stroke
 * is wanted. Trimming flattens the path into polylines and walks them by length. Keys not handled
 * here fall through to Layer.
 */
#include "platform/layers/ShapeLayer.h"

#include <algorithm>
#include <cmath>

namespace layers {

// The copy constructor is protected, so std::make_shared could not call it; the copy is made with
// new inside the class.
std::shared_ptr<Layer> ShapeLayer::clone() const { return std::shared_ptr<Layer>(new ShapeLayer(*this)); }

void ShapeLayer::setPath(gfx::Path path) { setProperty(path_, path, "path"); }
void ShapeLayer::setFillColor(std::optional<gfx::Color> color) { setProperty(fillColor_, color, "fillColor"); }
void ShapeLayer::setFillRule(gfx::FillRule rule) { setProperty(fillRule_, rule, "fillRule"); }
void ShapeLayer::setStrokeColor(std::optional<gfx::Color> color) { setProperty(strokeColor_, color, "strokeColor"); }

void ShapeLayer::setLineWidth(double width) {
    // A non-finite width leaves the old one in place, while a negative one becomes 0, which
    // drawOwnContent takes as no stroke.
    if (!std::isfinite(width)) return;
    setProperty(lineWidth_, std::max(0.0, width), "lineWidth");
}

void ShapeLayer::setLineCap(gfx::LineCap cap) { setProperty(lineCap_, cap, "lineCap"); }
void ShapeLayer::setLineJoin(gfx::LineJoin join) { setProperty(lineJoin_, join, "lineJoin"); }

void ShapeLayer::setMiterLimit(double limit) {
    if (!std::isfinite(limit)) return;
    setProperty(miterLimit_, limit, "miterLimit");
}

void ShapeLayer::setLineDashPattern(std::vector<double> pattern) {
    // A pattern with a negative or non-finite length, or with nothing but gaps, draws solid.
    const bool usable = std::all_of(pattern.begin(), pattern.end(), [](double d) { return std::isfinite(d) && d >= 0; }) &&
                        std::any_of(pattern.begin(), pattern.end(), [](double d) { return d > 0; });
    // One bad entry discards the whole pattern: {4, -1} and {0, 0} both become empty, while {0, 3}
    // is kept.
    if (!usable) pattern.clear();
    setProperty(lineDashPattern_, pattern, "lineDashPattern");
}

void ShapeLayer::setLineDashPhase(double phase) {
    if (!std::isfinite(phase)) return;
    setProperty(lineDashPhase_, phase, "lineDashPhase");
}

void ShapeLayer::setStrokeStart(double value) {
    // Only NaN is turned away, because std::clamp would pass it through; infinities clamp to 0 or
    // 1.
    if (std::isnan(value)) return;
    setProperty(strokeStart_, std::clamp(value, 0.0, 1.0), "strokeStart");
}

void ShapeLayer::setStrokeEnd(double value) {
    if (std::isnan(value)) return;
    setProperty(strokeEnd_, std::clamp(value, 0.0, 1.0), "strokeEnd");
}

namespace shape_layer {

// Keys that isAnimatableKey accepts without asking Layer. Each also has a branch in
// valueForKeyPath and setValueForKeyPath, so a new key has to be added in all three places.
constexpr std::string_view kOwnAnimatable[] = {"path", "fillColor", "strokeColor", "lineWidth",
                                               "strokeStart", "strokeEnd", "lineDashPhase", "miterLimit"};

}  // namespace shape_layer

AnimationValue ShapeLayer::valueForKeyPath(std::string_view keyPath) const {
    if (keyPath == "path") return path_;
    if (keyPath == "fillColor") return fillColor_;
    if (keyPath == "strokeColor") return strokeColor_;
    if (keyPath == "lineWidth") return lineWidth_;
    if (keyPath == "miterLimit") return miterLimit_;
    if (keyPath == "lineDashPhase") return lineDashPhase_;
    if (keyPath == "strokeStart") return strokeStart_;
    if (keyPath == "strokeEnd") return strokeEnd_;
    return Layer::valueForKeyPath(keyPath);
}

bool ShapeLayer::setValueForKeyPath(const AnimationValue& value, std::string_view keyPath) {
    if (keyPath == "path") {
        // Null means an empty path, which draws nothing; a value of another type is refused and
        // the current path stays.
        if (value.isNull()) setPath({});
        else if (const auto p = value.pathValue()) setPath(*p);
        else return false;
        return true;
    }
    if (keyPath == "fillColor" || keyPath == "strokeColor") {
        // Null is let through as a way to clear the colour, and with it that fill or stroke.
        if (!value.isNull() && !value.holds<gfx::Color>()) return false;
        if (keyPath == "fillColor") setFillColor(value.colorValue());
        else setStrokeColor(value.colorValue());
        return true;
    }
    if (keyPath == "lineWidth" || keyPath == "miterLimit" || keyPath == "lineDashPhase" ||
        keyPath == "strokeStart" || keyPath == "strokeEnd") {
        const auto d = value.doubleValue();
        if (!d || std::isnan(*d)) return false;
        if (keyPath == "lineWidth") setLineWidth(*d);
        else if (keyPath == "miterLimit") setMiterLimit(*d);
        else if (keyPath == "lineDashPhase") setLineDashPhase(*d);
        else if (keyPath == "strokeStart") setStrokeStart(*d);
        else setStrokeEnd(*d);
        return true;
    }
    return Layer::setValueForKeyPath(value, keyPath);
}

bool ShapeLayer::isAnimatableKey(std::string_view key) const {
    if (std::find(std::begin(shape_layer::kOwnAnimatable), std::end(shape_layer::kOwnAnimatable),
                  key) != std::end(shape_layer::kOwnAnimatable)) return true;
    return Layer::isAnimatableKey(key);
}

gfx::Rect ShapeLayer::drawingBounds() const {
    gfx::Rect area = Layer::drawingBounds();
    if (path_.isEmpty()) return area;
    const gfx::Rect shape = path_.bounds();
    if (shape.isNull() || !std::isfinite(shape.width()) || !std::isfinite(shape.height())) return area;
    // A mitred corner can reach half the line width times the miter limit: width 4 and limit 10
    // give 20, and the extra 1 below makes the margin 21 on each side. The limit is applied
    // whatever the join, and a limit under 1 counts as 1 so that the half width is always covered.
    const double stroke = strokeColor_ && lineWidth_ > 0 ? lineWidth_ / 2 * std::max(1.0, miterLimit_) : 0;
    return area.unionWith(shape.insetBy(-stroke - 1, -stroke - 1));
}

void ShapeLayer::drawOwnContent(gfx::Context& ctx) const {
    if (path_.isEmpty()) return;
    // The fill goes first so that the stroke lies over its edge. It ignores strokeStart and
    // strokeEnd, which trim the stroke alone.
    if (fillColor_) {
        gfx::Path fill = path_;
        fill.usesEvenOddFillRule = fillRule_ == gfx::FillRule::evenOdd;
        ctx.setFillColor(*fillColor_);
        ctx.fillPath(fill);
    }
    if (strokeColor_ && lineWidth_ > 0 && strokeEnd_ > strokeStart_) {
        // The full range strokes the original path, keeping its true curves and sparing the
        // flattening.
        gfx::Path stroke = (strokeStart_ <= 0 && strokeEnd_ >= 1) ? path_ : trimmedPath(path_, strokeStart_, strokeEnd_);
        stroke.lineWidth = lineWidth_;
        stroke.lineCapStyle = lineCap_;
        stroke.lineJoinStyle = lineJoin_;
        stroke.miterLimit = miterLimit_;
        stroke.lineDashPattern = lineDashPattern_;
        stroke.lineDashPhase = lineDashPhase_;
        ctx.setStrokeColor(*strokeColor_);
        ctx.strokePath(stroke);
    }
}

namespace shape_layer {

struct Polyline {
    std::vector<gfx::Point> points;
    bool closed = false;
};

double distance(gfx::Point a, gfx::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// About one step per two units of control polygon length, within 8...128: a length of 10 gives 8
// steps, 100 gives 50, and 1000 gives 128.
int curveSteps(double controlLength) {
    return std::clamp(static_cast<int>(std::ceil(controlLength / 2)), 8, 128);
}

// Turns each subpath into a list of points whose straight segments can be measured. `current` is
// the pen position and `start` the point a close returns to.
std::vector<Polyline> flatten(const gfx::Path& path) {
    std::vector<Polyline> out;
    gfx::Point current{}, start{};
    const auto open = [&]() -> Polyline& {
        // Drawing on after a close (or with no move) starts a new outline at the current point.
        if (out.empty() || out.back().closed) {
            out.emplace_back();
            out.back().points.push_back(current);
        }
        return out.back();
    };
    for (const auto& e : path.elements()) {
        switch (e.type) {
            case gfx::PathElementType::moveTo:
                // A move always begins a new outline; if nothing is drawn from it, its single
                // point adds no length.
                current = start = e.points[0];
                out.emplace_back();
                out.back().points.push_back(current);
                break;
            case gfx::PathElementType::lineTo:
                open().points.push_back(e.points[0]);
                current = e.points[0];
                break;
            case gfx::PathElementType::quadCurveTo: {
                auto& line = open();
                const gfx::Point p0 = current, c = e.points[0], p1 = e.points[1];
                const int n = curveSteps(distance(p0, c) + distance(c, p1));
                // Starts at 1 because p0 is already the outline's last point; at i = n, t is
                // exactly 1 and the curve ends on p1.
                for (int i = 1; i <= n; ++i) {
                    const double t = static_cast<double>(i) / n, u = 1 - t;
                    line.points.push_back({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x,
                                           u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
                }
                current = p1;
                break;
            }
            case gfx::PathElementType::curveTo: {
                auto& line = open();
                const gfx::Point p0 = current, c1 = e.points[0], c2 = e.points[1], p1 = e.points[2];
                const int n = curveSteps(distance(p0, c1) + distance(c1, c2) + distance(c2, p1));
                for (int i = 1; i <= n; ++i) {
                    const double t = static_cast<double>(i) / n, u = 1 - t;
                    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                    line.points.push_back({a * p0.x + b * c1.x + c * c2.x + d * p1.x,
                                           a * p0.y + b * c1.y + c * c2.y + d * p1.y});
                }
                current = p1;
                break;
            }
            case gfx::PathElementType::closeSubpath:
                if (!out.empty() && !out.back().closed) {
                    // The start point is repeated so that the closing edge becomes a real segment,
                    // counted in the length and open to trimming.
                    out.back().points.push_back(start);
                    out.back().closed = true;
                }
                // Drawing that goes on after a close without a move sets out from the subpath's
                // start.
                current = start;
                break;
        }
    }
    return out;
}

}  // namespace shape_layer

// Fractions are of the summed length of all outlines in path order. For a closed square of side 10
// drawn from (0, 0) through (10, 0), the total is 40, so 0.25 to 0.5 keeps distances 10 to 20: the
// single edge from (10, 0) to (10, 10).
gfx::Path ShapeLayer::trimmedPath(const gfx::Path& path, double start, double end) {
    start = std::clamp(start, 0.0, 1.0);
    end = std::clamp(end, 0.0, 1.0);
    gfx::Path out;
    if (end <= start) return out;
    const auto lines = shape_layer::flatten(path);
    double total = 0;
    for (const auto& line : lines)
        for (std::size_t i = 1; i < line.points.size(); ++i) total += shape_layer::distance(line.points[i - 1],
            line.points[i]);
    // A path with no length, such as a lone move, has nothing to trim and would give no usable
    // distances.
    if (total <= 0) return out;
    const double from = start * total, to = end * total;
    // Runs on across outlines without a reset: with two separate lines of length 10, a range of 0
    // to 0.75 keeps the first line and half of the second.
    double walked = 0;
    for (const auto& line : lines) {
        bool drawing = false;
        bool whole = true;
        for (std::size_t i = 1; i < line.points.size(); ++i) {
            const gfx::Point a = line.points[i - 1], b = line.points[i];
            const double len = shape_layer::distance(a, b);
            const double s = walked, e = walked + len;
            walked = e;
            // Skips segments outside the kept range. Zero-length ones are skipped too, as `at`
            // divides by len, but they leave `whole` alone because nothing visible is lost.
            if (e <= from || s >= to || len == 0) {
                if (len > 0) whole = false;
                continue;
            }
            // Gives the point at distance d along the whole path, by interpolating within this
            // segment.
            const auto at = [&](double d) {
                const double t = std::clamp((d - s) / len, 0.0, 1.0);
                return gfx::Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            };
            if (s < from || e > to) whole = false;
            // Only the first kept segment of an outline moves the pen; later ones continue the
            // same subpath, so their corners get joins rather than caps.
            if (!drawing) {
                out.moveTo(at(std::max(s, from)));
                drawing = true;
            }
            out.lineTo(at(std::min(e, to)));
        }
        // A closed outline that lies wholly inside the kept part stays closed, joins and all.
        if (drawing && whole && line.closed) out.closePath();
    }
    return out;
}

}  // namespace layers
