#pragma once
// The badge of the settings table's voice-shortcut row and the icons of the voice-shortcut page's
// screen rows. The badge is a disc in "Tint" whose upper part and the cells between five thin
// crossing wave lines across its lower half are "Tint Dark", inside a "Tint" rim; the cells are
// free-form outlines in fractions of the frame itself, their outer sides on the circle of 0.34375
// of the frame about its centre (the rim's outer edge at 32 points). The screen icons are "Grey"
// line art in one box centred in the frame: a focus square (focus screen), a lens aperture
// (exposure screen) and a thermometer (white-balance screen).
//
// Every stroke is 1 point wide. A routine without a current context, with a frame without room or
// without its colours draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawSettingsSiriIcon(const gfx::Rect& frame);
void drawSettingsSirifocusScreenIcon(const gfx::Rect& frame);
void drawSettingsSiriExposureScreenIcon(const gfx::Rect& frame);
void drawSettingsSiriWhiteBalanceScreenIcon(const gfx::Rect& frame);

namespace artwork {

// The four routines in the rows' 32 x 32 frame.
std::vector<IconEntry> siriScreenShortcutIcons();

}  // namespace artwork
