#pragma once
// The camera-specification icons of the kinds of camera: a camera body with a viewfinder hump, a
// shutter button and a faint round lens bearing the letter W (wide angle) or T (telephoto), in
// slate grey and its shade at brightness 0.5; and a head and shoulders in a rounded square (front
// camera), in "Orange", its shade at brightness 0.5 and a faint Orange (alpha 0.2).
//
// Every point is a fraction of a box snapped (lens icons) or put on half points (front icon) from
// the frame; strokes are 1 point wide except the shoulders, which take the line width. A routine
// without a current context or with a frame without room, or the front icon without "Orange",
// draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawSettingsDeviceInfoWidAngleCameraIcon(const gfx::Rect& frame);
void drawSettingsDeviceInfoTelephotoCameraIcon(const gfx::Rect& frame);
void drawSettingsDeviceInfoFrontCameraIcon(const gfx::Rect& frame, double lineWidth);

namespace artwork {

// The three routines in the rows' 32 x 32 frame (the front icon with its owner's line width 1).
std::vector<IconEntry> deviceInfoCameraIcons();

}  // namespace artwork
