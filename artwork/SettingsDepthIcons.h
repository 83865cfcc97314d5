#pragma once
// The settings icons of the depth and portrait options, in "Orange" and dark orange (Orange's
// shade at brightness 0.4): a page with its top right corner folded down (saving the depth map),
// a disc with four arrows out to the corners (maximum background blur), and a head and shoulders
// in a rounded frame (the portrait effects matte). The first and the last carry the depth cube, a
// hexagon standing on a corner with three edges meeting in its middle, over their lower right.
//
// The folded page and the depth cube are shared: the 48-megapixel icon draws the same page in the
// tints. Boxes are half-point or snapped sub-frames of the frame ((5.5, 3.5, 18, 25) for the page
// and (17, 16, 13, 13) for the cube at 32 points); every other point is a fraction of its box.
// Strokes are 1 point wide except where a routine takes a line width. A routine without a current
// context, with a frame without room or without "Orange" draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawSettingsDepthMapSaveIcon(const gfx::Rect& frame);
void drawSettingsMaximumBokehIcon(const gfx::Rect& frame);
// The shoulders' outline and the rounded frame are lineWidth wide.
void drawSettingsPortraitEffectsMapIcon(const gfx::Rect& frame, double lineWidth);

namespace artwork {

// The page's box: the half-point sub-frame (0.17188, 0.10938, 0.73438, 0.89062) of the frame.
gfx::Rect foldedPageBox(const gfx::Rect& frame);
// The page: the flap filled in flap, the fold line stroked in flap, then the outline (the page
// with its corner cut away along the flap's inner sides, three corners rounded) in outline.
void paintFoldedPage(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& flap,
                     const gfx::Color& outline);

// The cube's box: the snapped sub-frame (0.53125, 0.5, 0.9375, 0.90625) of the frame.
gfx::Rect depthCubeBox(const gfx::Rect& frame);
// The cube: the hexagon filled in dark and stroked 4 points wide in dark (which covers what lies
// under its edge), its rim and its three edges in line.
void paintDepthCube(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& line,
                    const gfx::Color& dark);

// The three routines in the settings rows' 32 x 32 frame (the portrait icon with its owner's line
// width 1).
std::vector<IconEntry> settingsDepthIcons();

}  // namespace artwork
