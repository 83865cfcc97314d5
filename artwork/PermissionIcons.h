#pragma once
// The icons of the access rights the application asks for: a camera seen from the front, a
// flower of eight petal outlines (the photo library) and a location arrow in a rounded square.
// They use no asset colour: white and a fixed slate grey, their main outlines as wide as the
// caller's line width.
//
// Each routine first scales the current context by 0.9 and then translates it by 0.07 of the
// frame's height across and 0.07 of its width down (the offsets swap the frame's dimensions), and
// leaves that transform in force: a second icon drawn in the same state comes out at 0.81 of its
// size. Boxes are snapped or half-point sub-frames of the frame, some with mixed edges. A routine
// without a current context or with a frame without room draws nothing and leaves the transform
// alone.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawSettingsPermissionsCameraIcon(const gfx::Rect& frame, double lineWidth);
void drawSettingsPermissionsPhotosIcon(const gfx::Rect& frame, double lineWidth);
void drawSettingsPermissionsLocationIcon(const gfx::Rect& frame, double lineWidth);

namespace artwork {

// The three routines in the permission notice's 48 x 48 frame with its icon view's line width 2.
std::vector<IconEntry> permissionIcons();

}  // namespace artwork
