#pragma once
// The simulated wide camera as the benchmarks point it at the scene: 1/60 s at the given ISO,
// focused on the test chart 1.2 m away.

#include "platform/capture/FrameSettings.h"

inline capture::FrameSettings wideCameraAtChart(double iso) {
    capture::FrameSettings s;
    s.exposureDuration = 1.0 / 60;
    s.iso = iso;
    s.fieldOfView = 73.9;
    s.minimumFocusDistance = 0.15;
    s.aperture = 1.78;
    s.lensPosition = 1.0 - (1.0 / 1.2) / (1.0 / 0.15);
    return s;
}
