#pragma once
// What every icon routine shares: edges measured as fractions of a rectangle, boxes snapped to
// whole points, the shadow tone of a colour, the check that there is something to draw into, the
// two pre-transforms and painting a path in a colour.
//
// An edge is minX + W·f (and likewise on y), of one of four kinds:
//   snapped        minX + floor(W·f + 0.5)        the offset rounded to a whole point, ties up
//   half-point     minX + floor(W·f) + 0.5        on half points
//   three-quarter  minX + floor(W·f − 0.25) + 0.75
//   free           minX + W·f                     no rounding (points of free-form outlines)
// Only the offset is rounded; minX itself is kept as it is.

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"

#include <memory>
#include <optional>
#include <string_view>

namespace artwork {

double snappedEdge(double min, double extent, double fraction);
double halfPointEdge(double min, double extent, double fraction);
double threeQuarterEdge(double min, double extent, double fraction);
double freeEdge(double min, double extent, double fraction);

// A free point of a rectangle: (minX + W·fx, minY + H·fy).
gfx::Point freePoint(const gfx::Rect& r, double fx, double fy);

// The box between fractions a and c across and b and d down, every edge snapped: its left edge
// is minX + floor(W·a + 0.5) and its width floor(W·c + 0.5) − floor(W·a + 0.5), likewise on y.
// Group rectangles and snapped shape boxes are both made this way.
gfx::Rect snappedBox(const gfx::Rect& r, double a, double b, double c, double d);

// The boxes between the same fractions whose four edges are free edges, or half-point edges:
// left = edge(minX, W, a), top = edge(minY, H, b), and the width and height the differences
// from edge(minX, W, c) and edge(minY, H, d).
gfx::Rect freeBox(const gfx::Rect& r, double a, double b, double c, double d);
gfx::Rect halfPointBox(const gfx::Rect& r, double a, double b, double c, double d);

// The four fractions of such a box, kept as one constant: left, top, right, bottom.
struct BoxFractions {
    double left, top, right, bottom;
};
gfx::Rect snappedBox(const gfx::Rect& r, const BoxFractions& box);
gfx::Rect freeBox(const gfx::Rect& r, const BoxFractions& box);
gfx::Rect halfPointBox(const gfx::Rect& r, const BoxFractions& box);

// The shadow tone of a colour with keep-fraction k: its RGB components (1 where it has no RGB
// form) and alpha blended towards opaque black by 1 − k:
// (r·k, g·k, b·k, alpha·k + (1 − k)).
gfx::Color shadowTone(const gfx::Color& c, double keep);

// The context an icon routine draws into, or null when the thread has none; the routine then
// returns without drawing anything.
std::shared_ptr<gfx::Context> iconContext();

// The asset colour of that name. A missing colour is logged once by the catalogue and the
// routine returns without drawing.
std::optional<gfx::Color> assetColor(std::string_view name);

// The pre-transforms the routines apply and leave in force.
// Translate by (tx, ty), then scale by s: a point p lands at t + s·p.
void translateThenScale(gfx::Context& ctx, double tx, double ty, double s);
// Scale by s, then translate by (tx, ty) in the scaled space: a point p lands at s·(p + t).
void scaleThenTranslate(gfx::Context& ctx, double s, double tx, double ty);

// Sets the fill (stroke) colour of ctx and fills (strokes) the path with it.
void fillIn(gfx::Context& ctx, const gfx::Path& path, const gfx::Color& color);
void strokeIn(gfx::Context& ctx, const gfx::Path& path, const gfx::Color& color);

// Fills the path in fill, then strokes it lineWidth wide in stroke; the width is set on the
// stroke only, the path's other stroke styles are used as they are.
void fillThenStroke(gfx::Context& ctx, gfx::Path path, const gfx::Color& fill, double lineWidth,
                    const gfx::Color& stroke);

// Strokes the path lineWidth wide with round joins in color: the there-and-back bars of the
// outline tables come out with round ends.
void strokeRoundJoined(gfx::Context& ctx, gfx::Path path, double lineWidth,
                       const gfx::Color& color);

// Strokes the path lineWidth wide with the given join and cap in color.
void strokeStyled(gfx::Context& ctx, gfx::Path path, const gfx::Color& color, double lineWidth,
                  gfx::LineJoin join = gfx::LineJoin::miter, gfx::LineCap cap = gfx::LineCap::butt);

// The rounded rectangle in the snapped box between the fractions (see snappedBox).
gfx::Path snappedRoundedRect(const gfx::Rect& r, double a, double b, double c, double d, double radius);

}  // namespace artwork
