#pragma once
// The light-source pictures that the white-balance buttons and the context menu both draw, each
// in one colour under the transform already in force, laid out in fractions of the frame:
//  - bulb: the cap (top corners rounded 2 by 2) and the glass with its filament cut out, in a
//    group on half points across and snapped down; callers give their own glass outline;
//  - tube: the cap, the crossbar (corner radius 1) and the legs stroked 2 wide with round joins;
//  - sun: the disc filled and stroked 1 wide, and eight rays stroked 2 wide with round joins;
//  - cloud: a flat base and three puffs, filled;
//  - shade: a house (roof and walls, filled and stroked 2 wide with round caps and joins), the
//    feet of its doorway filled and two shadow strokes beside it.

#include "artwork/OutlineTable.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

#include <span>

namespace artwork {

void paintBulbPicture(gfx::Context& ctx, const gfx::Rect& frame, std::span<const OutlineRow> glass,
                      const gfx::Color& color);
void paintTubePicture(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& color);
void paintSunPicture(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& color);
void paintCloudPicture(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& color);
void paintShadePicture(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& color);

}  // namespace artwork
