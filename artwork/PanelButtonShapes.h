#pragma once
// The pictures that the quick-settings drawer's buttons and the control centre's panel buttons
// both draw, each in one colour inside a group rectangle that its routine computes, under the
// transform already in force:
//  - the cog wheel: four spokes 1.5 wide, the toothed rim filled round its hole under the
//    even-odd rule, the hub ring stroked and the centre dot filled;
//  - the close cross: two bars joining the group's opposite corners, each stroked from corner to
//    corner and back with round joins;
//  - the question mark: the open hook stroked with round caps, then the dot under it filled
//    (snapped across, on half points down).

#include "artwork/OutlineTable.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

#include <span>

namespace artwork {

// The hole is an outline in fractions of the group (a circle about its centre).
void paintCogWheel(gfx::Context& ctx, const gfx::Rect& group, std::span<const OutlineRow> hole,
                   double hubLineWidth, const gfx::Color& color);

void strokeCrossIn(gfx::Context& ctx, const gfx::Rect& group, double lineWidth, const gfx::Color& color);

void paintQuestionMark(gfx::Context& ctx, const gfx::Rect& group, double lineWidth, const gfx::Color& color);

}  // namespace artwork
