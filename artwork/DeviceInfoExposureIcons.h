#pragma once
// The camera-specification icons of the exposure capabilities, in "Grey", its shade at brightness
// 0.5 and a faint Grey: a lens aperture (lens aperture, tap to expose, custom exposure), a grid of
// dots beside a rule in a rounded square (ISO) and a stopwatch at the half minute (exposure
// duration).
//
// Every point is a fraction of a box put on half points (aperture, ISO) or snapped (stopwatch)
// from the frame; every stroke is 1 point wide. A routine without a current context, with a frame
// without room or without "Grey" draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawSettingsDeviceInfoExposureIcon(const gfx::Rect& frame);
void drawSettingsDeviceInfoISOIcon(const gfx::Rect& frame);
void drawSettingsDeviceInfoDurationIcon(const gfx::Rect& frame);

namespace artwork {

// The three routines in the rows' 32 x 32 frame.
std::vector<IconEntry> deviceInfoExposureIcons();

}  // namespace artwork
