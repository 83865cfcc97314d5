#pragma once
// The action icons of the camera screen's focus, exposure and white-balance context menus: a
// letter A (the automatic modes), a padlock (the locks), two mountain peaks (the "Scene" focus), a
// flower (the "Macro" focus), the text "0 EV" (resetting the bias) and one picture per
// white-balance preset (a house with shade strokes, a cloud, a sun, a tube lamp, a light bulb).
//
// They paint in the ink of the main screen's appearance, black in light and white in dark,
// decided at each call; the letter A always paints white (its image is used as a template). Each
// routine except the "0 EV" one scales the current context by its factor and then translates it
// (a point p lands at s·(p + d)) and leaves that transform in force: its caller gives it an image
// context of its own. Boxes are snapped, half-point or three-quarter-point sub-frames of the frame,
// some with mixed edges. A routine without a current context or with a frame without room draws
// nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawContextMenuAutoIcon(const gfx::Rect& frame);
void drawContextMenuLockIcon(const gfx::Rect& frame);
void drawContextMenuSceneIcon(const gfx::Rect& frame);
void drawContextMenuMacroIcon(const gfx::Rect& frame);
void drawContextMenuResetBiasIcon(const gfx::Rect& frame);
void drawContextMenuShadeIcon(const gfx::Rect& frame);
void drawContextMenuCloudyIcon(const gfx::Rect& frame);
void drawContextMenuDaylightIcon(const gfx::Rect& frame);
void drawContextMenuFluorescentIcon(const gfx::Rect& frame);
void drawContextMenuTungstenIcon(const gfx::Rect& frame);

namespace artwork {

// The ten routines in the frames their menus give them: 40 x 40, and 48 x 48 for "0 EV".
std::vector<IconEntry> contextMenuIcons();

}  // namespace artwork
