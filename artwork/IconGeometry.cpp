/*
 * Turns fractions of a rectangle into edges and boxes, and paints paths in a given colour. Each
 * box takes its far edges from their own fractions and gets its size by subtraction. The stroking
 * helpers all end in strokeIn, and like the transforms they leave the context changed for whatever
 * is drawn next.
 */
#include "artwork/IconGeometry.h"

#include <cmath>

namespace artwork {

// Extent 56 and fraction 0.07143 give 4.00008, which snaps to 4. Unlike std::round, the floor also
// sends negative ties up: -2.5 becomes -2.
double snappedEdge(double min, double extent, double fraction) {
    return min + std::floor(extent * fraction + 0.5);
}

double halfPointEdge(double min, double extent, double fraction) {
    return min + std::floor(extent * fraction) + 0.5;
}

// Picks the nearest whole number plus 0.75: an offset of 4.2 becomes 3.75, and 4.3 becomes 4.75.
double threeQuarterEdge(double min, double extent, double fraction) {
    return min + std::floor(extent * fraction - 0.25) + 0.75;
}

double freeEdge(double min, double extent, double fraction) { return min + extent * fraction; }

gfx::Point freePoint(const gfx::Rect& r, double fx, double fy) {
    return {r.minX() + r.width() * fx, r.minY() + r.height() * fy};
}

// Edges are rounded before subtracting, so boxes that share a fraction meet without a gap, but the
// width can differ from the rounded width. Across 10 points, fractions 0.25 and 0.5 give edges 3
// and 5: a width of 2, not 3.
gfx::Rect snappedBox(const gfx::Rect& r, double a, double b, double c, double d) {
    const double w = r.width(), h = r.height();
    const double left = std::floor(w * a + 0.5), right = std::floor(w * c + 0.5);
    const double top = std::floor(h * b + 0.5), bottom = std::floor(h * d + 0.5);
    return {r.minX() + left, r.minY() + top, right - left, bottom - top};
}

gfx::Rect freeBox(const gfx::Rect& r, double a, double b, double c, double d) {
    const double left = freeEdge(r.minX(), r.width(), a);
    const double top = freeEdge(r.minY(), r.height(), b);
    return {left, top, freeEdge(r.minX(), r.width(), c) - left,
            freeEdge(r.minY(), r.height(), d) - top};
}

// The halves cancel in the subtraction, so two edges within the same whole point leave a size of
// zero.
gfx::Rect halfPointBox(const gfx::Rect& r, double a, double b, double c, double d) {
    const double left = halfPointEdge(r.minX(), r.width(), a);
    const double top = halfPointEdge(r.minY(), r.height(), b);
    return {left, top, halfPointEdge(r.minX(), r.width(), c) - left,
            halfPointEdge(r.minY(), r.height(), d) - top};
}

gfx::Rect snappedBox(const gfx::Rect& r, const BoxFractions& box) {
    return snappedBox(r, box.left, box.top, box.right, box.bottom);
}

gfx::Rect freeBox(const gfx::Rect& r, const BoxFractions& box) {
    return freeBox(r, box.left, box.top, box.right, box.bottom);
}

gfx::Rect halfPointBox(const gfx::Rect& r, const BoxFractions& box) {
    return halfPointBox(r, box.left, box.top, box.right, box.bottom);
}

// Translucent colours grow more opaque as they darken: alpha 0.5 with keep 0.6 gives 0.3 + 0.4 =
// 0.7.
gfx::Color shadowTone(const gfx::Color& c, double keep) {
    double r = 1, g = 1, b = 1, ignored = 0;
    c.getRed(&r, &g, &b, &ignored);
    const double alpha = c.alpha();
    return gfx::Color(r * keep, g * keep, b * keep, alpha * keep + (1 - keep));
}

std::shared_ptr<gfx::Context> iconContext() { return gfx::currentContext(); }

std::optional<gfx::Color> assetColor(std::string_view name) { return gfx::Color::named(name); }

// With s 2 and tx 10, x = 3 lands at 16 here but at 26 in scaleThenTranslate.
void translateThenScale(gfx::Context& ctx, double tx, double ty, double s) {
    ctx.translateCTM(tx, ty);
    ctx.scaleCTM(s, s);
}

void scaleThenTranslate(gfx::Context& ctx, double s, double tx, double ty) {
    ctx.scaleCTM(s, s);
    ctx.translateCTM(tx, ty);
}

void fillIn(gfx::Context& ctx, const gfx::Path& path, const gfx::Color& color) {
    ctx.setFillColor(color);
    ctx.fillPath(path);
}

void strokeIn(gfx::Context& ctx, const gfx::Path& path, const gfx::Color& color) {
    ctx.setStrokeColor(color);
    ctx.strokePath(path);
}

// The path is a copy, so the caller's line width stays as it was. Stroking last keeps the inner
// half of the outline on top of the fill.
void fillThenStroke(gfx::Context& ctx, gfx::Path path, const gfx::Color& fill, double lineWidth,
                    const gfx::Color& stroke) {
    fillIn(ctx, path, fill);
    path.lineWidth = lineWidth;
    strokeIn(ctx, path, stroke);
}

void strokeRoundJoined(gfx::Context& ctx, gfx::Path path, double lineWidth,
                       const gfx::Color& color) {
    path.lineWidth = lineWidth;
    path.lineJoinStyle = gfx::LineJoin::round;
    strokeIn(ctx, path, color);
}

void strokeStyled(gfx::Context& ctx, gfx::Path path, const gfx::Color& color, double lineWidth, gfx::LineJoin join,
                  gfx::LineCap cap) {
    path.lineWidth = lineWidth;
    path.lineJoinStyle = join;
    path.lineCapStyle = cap;
    strokeIn(ctx, path, color);
}

gfx::Path snappedRoundedRect(const gfx::Rect& r, double a, double b, double c, double d, double radius) {
    return gfx::Path::roundedRect(snappedBox(r, a, b, c, d), radius);
}

}  // namespace artwork
