#pragma once
// The icons of the control centre's focus, exposure and white-balance buttons, each in an
// automatic and a locked form: a focus frame (a square with smooth corners and a square dot at
// its centre), a lens aperture (a ring around a disc pierced by a six-bladed iris) and a
// thermometer with a scale mark beside its tube. The automatic forms stroke in white and fill in
// the light grey-blue (the scale mark white); the locked forms draw the same shapes all in
// "Orange". The exposure button's custom mode draws the locked aperture.
//
// Every routine translates the caller's context by 10 % of the frame's width on both axes, scales
// it by 0.8 and leaves that in force; the picture is laid out in the snapped group (16, 16, 32, 32
// at 64 points), its lines 1.5 wide in the scaled space. A routine without a current context or
// with a frame without room, and a locked form without "Orange", draw nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawControlCenterFocusAutoIcon(const gfx::Rect& frame);
void drawControlCenterFocusLockedIcon(const gfx::Rect& frame);
void drawControlCenterExposureAutoIcon(const gfx::Rect& frame);
void drawControlCenterExposureLockedIcon(const gfx::Rect& frame);
void drawControlCenterWhiteBalanceAutoIcon(const gfx::Rect& frame);
void drawControlCenterWhiteBalanceLockedIcon(const gfx::Rect& frame);

namespace artwork {

// Every routine above in the 64 x 64 frame.
std::vector<IconEntry> controlCenterModeIcons();

}  // namespace artwork
