#pragma once
// Outlines kept as tables of rows whose points are fractions of a rectangle (free points, see
// artwork/IconGeometry.h): each row moves, draws a line or a cubic curve, or closes the outline.
// Every free-form shape of the icon families is drawn from such a table.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"

#include <span>

namespace artwork {

enum class OutlineStep : unsigned char { move, line, curve, close };

// One row: a move, a line, a cubic curve to (x, y) with control points (c1x, c1y) and
// (c2x, c2y), or a close.
struct OutlineRow {
    OutlineStep step;
    double x = 0, y = 0;
    double c1x = 0, c1y = 0;
    double c2x = 0, c2y = 0;
};

// Short names for tables written as rows of {step, x, y, c1x, c1y, c2x, c2y}.
namespace outline_steps {
constexpr OutlineStep M = OutlineStep::move, L = OutlineStep::line, C = OutlineStep::curve,
                      Z = OutlineStep::close;
}  // namespace outline_steps

// The rectangle whose free points are the fractions themselves: a table kept in points of its own
// (or in units of a design square) is drawn against it.
inline const gfx::Rect kPointUnits{0, 0, 1, 1};

// Appends the rows to path as free points of r; with mirrorX, every fraction fx becomes 1 − fx
// (the outline mirrored about the rectangle's vertical centre line).
void appendOutline(gfx::Path& path, const gfx::Rect& r, std::span<const OutlineRow> rows,
                   bool mirrorX = false);

// The rows as a path of their own.
gfx::Path outlinePath(const gfx::Rect& r, std::span<const OutlineRow> rows, bool mirrorX = false);

// A stroke from (ax, ay) to (bx, by) and back, closed: under a round join both of its ends come
// out round.
struct OutlineBar {
    double ax, ay, bx, by;
};

// Appends the bar to path as free points of r.
void appendBar(gfx::Path& path, const gfx::Rect& r, const OutlineBar& bar);

}  // namespace artwork
