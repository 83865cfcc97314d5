#pragma once
// The icons of the camera screen's button kinds, as their three owners draw them: the
// control-centre button, the row view of the control-centre popup's picker and the row view of
// the lens picker. Each owner calls its hook from its drawing pass with the rectangle it was asked
// to draw; the routine of the kind draws into the current context (and may leave its transform
// there, which the owner's drawing pass discards). A kind without an icon for that owner draws
// nothing; a value that names no kind draws nothing and is logged once.

#include "common/ControlCenterButtonType.h"
#include "platform/gfx/Geometry.h"

// The control-centre button: the icon of every kind that has one, the lens icons in the given
// highlight state. Nothing for none, the shutter, the Live Photo and depth kinds and the two
// resolutions.
void drawControlCenterButtonIcon(ControlCenterButtonType type, const gfx::Rect& frame,
                                 bool isHighlighted);

// The control-centre popup's picker rows: the generic, wide, tele, front, ultra-wide and second
// tele lens icons (not highlighted), the five flash modes and the two resolutions.
void drawMainPickerViewIcon(ControlCenterButtonType type, const gfx::Rect& frame);

// The lens picker's rows, not highlighted: the generic, front and triple icons; the large wide,
// tele, ultra-wide and second tele icons for the small kinds; the small dual and dual-wide faces.
void drawCameraPickerViewIcon(ControlCenterButtonType type, const gfx::Rect& frame);
