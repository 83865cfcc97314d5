#pragma once
// Painting helpers shared by the nodes (framework internals).
#include "platform/gfx/Path.h"
#include "platform/widgets/Environment.h"
#include "platform/widgets/Node.h"
#include "platform/widgets/Style.h"

namespace widgets {

gfx::Color resolveColor(const Color& color, const Environment& environment);
// The environment's foreground style, primary when none is set.
ShapeStyle foregroundStyle(const Environment& environment);
// A representative colour of a style (a gradient's first stop), for text and symbols.
gfx::Color representativeColor(const ShapeStyle& style, const Environment& environment);
// Fills (or strokes, with the path's line attributes) `path` with `style`; gradients span `bounds`.
void paintPath(RenderPass& pass, const gfx::Path& path, const ShapeStyle& style, const gfx::Rect& bounds,
               const Environment& environment, bool stroke);
// Fills the rectangle of the current clip region `bounds` with `style`, used under a sourceIn blend
// to colour a mask.
void paintStyleIn(gfx::Context& context, const ShapeStyle& style, const gfx::Rect& bounds,
                  const Environment& environment);

}  // namespace widgets
