#pragma once
// The camera-specification icons of white balance, focus, flash and torch, in "Grey" and its
// shade at brightness 0.5 (the flash in "Grey" alone): a thermometer, a focus square, a lightning
// bolt and a torch held on the diagonal. And the badge of the page's share button: the letters
// "PDF" in a rounded box tinted with "Red", which the page renders into a 32 x 32 image.
//
// The thermometer and focus boxes are snapped and half-point sub-frames of the frame; the bolt's
// corners are fractions of the frame itself, unrounded; the torch's box has edges a fixed fraction
// of a point off whole points ((10.6, 8.58, 12.82, 12.81) at 32 points). The badge's label keeps
// x 0 and y 10 whatever the frame's origin. A routine without a current context, with a frame
// without room or without its colour draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawSettingsDeviceInfoWhiteBalanceIcon(const gfx::Rect& frame);
void drawSettingsDeviceInfoFocusIcon(const gfx::Rect& frame);
void drawSettingsDeviceInfoFlashIcon(const gfx::Rect& frame);
void drawSettingsDeviceInfoFlashTorchIcon(const gfx::Rect& frame);
void drawDeviceInfoPDFIcon(const gfx::Rect& frame);

namespace artwork {

// The torch's box: x minX + floor(0.33132·W − 0.1) + 0.6, y minY + floor(0.26798·H − 0.08) + 0.58,
// its right edge minX + floor(0.73202·W + 0.08) + 0.42, its bottom minY + floor(0.66832·H + 0.11)
// + 0.39.
gfx::Rect torchBox(const gfx::Rect& frame);

// The five routines in the 32 x 32 frame of the rows and of the share button's image.
std::vector<IconEntry> deviceInfoDetailIcons();

}  // namespace artwork
