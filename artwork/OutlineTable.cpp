/*
 * Replays outline rows as path calls, placing each fraction through freePoint, so one table serves
 * rectangles of different sizes.
 */
#include "artwork/OutlineTable.h"

#include "artwork/IconGeometry.h"

namespace artwork {

void appendOutline(gfx::Path& path, const gfx::Rect& r, std::span<const OutlineRow> rows,
                   bool mirrorX) {
    // Mirroring acts on the fraction before the rectangle comes in: 0.2 becomes 0.8, for end
    // points and control points alike.
    auto point = [&](double fx, double fy) { return freePoint(r, mirrorX ? 1 - fx : fx, fy); };
    for (const OutlineRow& row : rows) {
        switch (row.step) {
        case OutlineStep::move: path.moveTo(point(row.x, row.y)); break;
        case OutlineStep::line: path.lineTo(point(row.x, row.y)); break;
        case OutlineStep::curve:
            path.curveTo(point(row.x, row.y), point(row.c1x, row.c1y), point(row.c2x, row.c2y));
            break;
        case OutlineStep::close: path.closePath(); break;
        }
    }
}

gfx::Path outlinePath(const gfx::Rect& r, std::span<const OutlineRow> rows, bool mirrorX) {
    gfx::Path path;
    appendOutline(path, r, rows, mirrorX);
    return path;
}

void appendBar(gfx::Path& path, const gfx::Rect& r, const OutlineBar& bar) {
    // Its own move and close make the bar a separate subpath, so several can share one path, as
    // the cog wheel's spokes do.
    path.moveTo(freePoint(r, bar.ax, bar.ay));
    path.lineTo(freePoint(r, bar.bx, bar.by));
    path.lineTo(freePoint(r, bar.ax, bar.ay));
    path.closePath();
}

}  // namespace artwork
