#pragma once
// The icons of the manual-control buttons, as their two owners draw them.
//
// A control-strip button and a preview-screen button both centre a 40 × 40 icon box in their
// bounds and pick the routine (or, for the auto/lock pair, two routines) of their kind by the
// kind's case index; the strip button calls the strip set, the preview button the preview set.
// The ISO and duration auto and lock kinds are given the whole rectangle the owner was asked to
// redraw instead of the box. Nothing is drawn after the icon, and the pre-transforms the routines
// leave behind are the owner's to discard with its drawing pass.

#include "common/PreviewButtonType.h"
#include "platform/gfx/Geometry.h"

namespace artwork {

// The owner's icon box: ((W − 40) × 0.5, (H − 40) × 0.5, 40, 40) for bounds of size W × H. Only
// the size enters: the bounds' origin is not added and the position is not rounded.
gfx::Rect manualControlIconBox(const gfx::Rect& bounds);

}  // namespace artwork

// The owners' drawing hooks: draw the icon of the case into the current context the way the
// control-strip button (strip set) and the preview-screen button (preview set) do, given the
// view's bounds and the rectangle the drawing method was asked to redraw. A case without an
// icon draws nothing.
void drawControlStripButtonIcon(PreviewButtonType type, const gfx::Rect& bounds,
                                const gfx::Rect& drawRect);
void drawPreviewScreenButtonIcon(PreviewButtonType type, const gfx::Rect& bounds,
                                 const gfx::Rect& drawRect);
