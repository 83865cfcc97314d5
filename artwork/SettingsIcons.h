#pragma once
// The settings icon view's drawing hook: the picture of a settings icon kind, drawn into the
// current context within the rectangle the view was asked to draw, with the line width its
// owner passes to the routines that take one (2 for the permission icons, 1 for the others). None
// and shake-to-reset have no picture; a value that names no kind draws nothing and is logged once.

#include "artwork/SettingsIconViewIconType.h"
#include "platform/gfx/Geometry.h"

void drawSettingsIcon(SettingsIconViewIconType type, const gfx::Rect& frame);
