#pragma once
// The flash-mode glyphs of the control centre's flash button and of the flash picker: a white
// lightning bolt (on); the bolt cut by a diagonal slash (off); the bolt moved left beside a small
// rounded badge with the letter A (automatic: the badge in the light grey-blue when the flash
// would not fire, in "Orange" at 80 % when it would); a hand torch with its beam (torch).
//
// Every routine first translates the caller's context by 10 % of the frame's width on both axes
// and scales it by 0.8, and leaves that in force (the torch restores only its own transform).
// The on and off glyphs are fractions of the frame, the automatic glyphs fractions of the snapped
// group (16, 16, 32, 32 at 64 points), the torch design units about the frame's centre.
//
// A routine without a current context or with a frame without room, and the automatic-on glyph
// without "Orange", draw nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawControlCenterFlashModeOffIcon(const gfx::Rect& frame);
void drawControlCenterFlashModeOnIcon(const gfx::Rect& frame);
void drawControlCenterFlashModeAutoOffIcon(const gfx::Rect& frame);
void drawControlCenterFlashModeAutoOnIcon(const gfx::Rect& frame);
void drawControlCenterFlashModeTorchIcon(const gfx::Rect& frame);

namespace artwork {

// Every routine above in the 64 x 64 frame.
std::vector<IconEntry> flashModeIcons();

}  // namespace artwork
