#pragma once
// The icons of the manual-control buttons, as their two owners draw them.
//
// A control-strip button and a preview-screen button both centre a 40 × 40 icon box in their
// bounds and pick the routine (or, for the auto/lock pair, two routines) of their kind by the
// kind's case index; the strip button calls the strip set, the preview button the preview set.
// The ISO and duration auto and lock kinds are given the whole rectangle the owner was asked to
// redraw instead of the box. Nothing is drawn after the icon, and the pre-transforms the routines
// leave behind are the owner's to discard with its drawing pass.
//
// Also here: what the icon families share beyond artwork/IconGeometry.h, namely their two
// pre-transforms and the outline tables that free-form shapes are drawn from.

#include "camera_screen/PreviewButtonType.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"

#include <span>

namespace artwork {

// The owner's icon box: ((W − 40) × 0.5, (H − 40) × 0.5, 40, 40) for bounds of size W × H. Only
// the size enters: the bounds' origin is not added and the position is not rounded.
gfx::Rect manualControlIconBox(const gfx::Rect& bounds);

// Translate by (tx, ty), then scale by s: a point p lands at t + s·p.
void translateThenScale(gfx::Context& ctx, double tx, double ty, double s);
// Scale by s, then translate by (tx, ty) in the scaled space: a point p lands at s·(p + t).
void scaleThenTranslate(gfx::Context& ctx, double s, double tx, double ty);

// One step of an outline whose points are fractions of a rectangle (free points): a move, a
// line, a cubic curve to (x, y) with control points (c1x, c1y) and (c2x, c2y), or a close.
enum class OutlineStep { move, line, curve, close };

struct OutlineRow {
    OutlineStep step;
    double x = 0, y = 0;
    double c1x = 0, c1y = 0;
    double c2x = 0, c2y = 0;
};

// The outline's rows as a path of free points of r; with mirrorX, every fraction fx becomes
// 1 − fx (the outline mirrored about the rectangle's vertical centre line).
gfx::Path outlinePath(const gfx::Rect& r, std::span<const OutlineRow> rows, bool mirrorX = false);

}  // namespace artwork

// The owners' drawing hooks: draw the icon of the case into the current context the way the
// control-strip button (strip set) and the preview-screen button (preview set) do, given the
// view's bounds and the rectangle the drawing method was asked to redraw. A case without an
// icon draws nothing.
void drawControlStripButtonIcon(PreviewButtonType type, const gfx::Rect& bounds,
                                const gfx::Rect& drawRect);
void drawPreviewScreenButtonIcon(PreviewButtonType type, const gfx::Rect& bounds,
                                 const gfx::Rect& drawRect);
