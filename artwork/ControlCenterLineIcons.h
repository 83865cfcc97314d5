#pragma once
// Four control-centre icons drawn as line art in the light grey-blue: the camera roll (a flower
// of eight outlined capsule petals), the close cross of the quick-settings panel, the full
// settings gear wheel and the question mark.
//
// No transform is applied. The flower is laid out in fractions of the frame; the other three in a
// group rectangle snapped from the frame's size, their ovals snapped again inside it. Line widths
// are fixed: 1.5 for the flower and the spokes, 2 for the cross, the hub ring and the hook.
// A routine without a current context or with a frame without room draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawControlCenterCameraRollIcon(const gfx::Rect& frame);
void drawControlCenterQuickSettingsCloseIcon(const gfx::Rect& frame);
void drawControlCenterFullSettingsIcon(const gfx::Rect& frame);
void drawControlCenterQuestionMarkIcon(const gfx::Rect& frame);

namespace artwork {

// The groups: the cross's (26, 26, 12, 12 at 64 points), the wheel's (19, 19, 26, 26) and the
// question mark's (28.5, 23.5, 8, 17.5).
gfx::Rect closeCrossGroup(const gfx::Rect& frame);
gfx::Rect fullSettingsGroup(const gfx::Rect& frame);
gfx::Rect questionMarkGroup(const gfx::Rect& frame);

// Every routine above in the 64 x 64 frame.
std::vector<IconEntry> controlCenterLineIcons();

}  // namespace artwork
