#pragma once
// The voice-shortcut page's camera and reset icons, in "Grey" and dark Grey (Grey blended halfway
// toward black): a camera seen from the front (take a photo, switch to a back camera), a person's
// head and shoulders in a rounded square (switch to the selfie camera), and a focus square, a lens
// aperture, a thermometer and the camera each under the reset badge, a dark disc at the lower
// right bearing a clockwise circular arrow (reset focus, exposure, white balance, the camera).
//
// The pictures lie in boxes snapped or put on half points from the frame; the badge's box is
// snapped from the frame itself, and its arrow stays a circle whose radius follows the width of
// its box. Every stroke is 1 point wide. A routine without a current context, with a frame without
// room or without "Grey" draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

// The camera glyph shared by the capture-photo and back-camera cases.
void drawSettingsSiriCameraIcon(const gfx::Rect& frame);
void drawSettingsSiriCapturePhotoIcon(const gfx::Rect& frame);
void drawSettingsSiriBackCameraIcon(const gfx::Rect& frame);
void drawSettingsSiriResetFocusIcon(const gfx::Rect& frame);
void drawSettingsSiriResetExposureIcon(const gfx::Rect& frame);
void drawSettingsSiriResetWhiteBalanceIcon(const gfx::Rect& frame);
void drawSettingsSiriResetCurrentCameraIcon(const gfx::Rect& frame);
void drawSettingsSiriSelfieCameraIcon(const gfx::Rect& frame);

namespace artwork {

// The badge's box, the snapped sub-frame (0.46875, 0.46875, 0.96875, 0.96875) of the frame, and
// the box of its arrow, the half-point sub-frame (0.21875, 0.21875, 0.78125, 0.78125) of that.
gfx::Rect resetBadgeBox(const gfx::Rect& frame);
gfx::Rect resetArrowBox(const gfx::Rect& frame);

// The routines of the page's rows in its 32 x 32 frame (the camera glyph itself excepted).
std::vector<IconEntry> siriShortcutCameraIcons();

}  // namespace artwork
