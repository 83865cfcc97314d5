#pragma once
// Probes of what an icon routine paints: renderings read through the routine's pre-transform,
// pixel comparisons, and the icon images every test program writes out to be looked at.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "tests/artwork/support/IconRecording.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace icon_test {

// The ground the icons are written out over, as the icon sheets show them.
inline const gfx::Color kSheetGround(0.16, 0.16, 0.17, 1);

// Renders routine(frame) for the frame (0, 0, size) into an image of that size at pixelScale
// pixels per point, over ground when one is given (else on a clear image).
gfx::Bitmap renderIcon(const gfx::Size& size, double pixelScale, const FrameRoutine& routine,
                       std::optional<gfx::Color> ground = std::nullopt);

// A rendering read through the routine's pre-transform: the point p of the routine's own
// coordinates lands at offset + scale·p in the image's points.
struct Rendering {
    gfx::Bitmap image;
    gfx::Point offset{0, 0};
    double scale = 1;
    gfx::RGBA8 at(double x, double y) const {
        return image.pixelAtPoint({offset.x + scale * x, offset.y + scale * y});
    }
    gfx::RGBA8 at(gfx::Point p) const { return at(p.x, p.y); }
};

// Whether each of the pixel's four components lies within tolerance of the colour's.
::testing::AssertionResult pixelNear(const gfx::RGBA8& pixel, const gfx::Color& color,
                                     int tolerance);

// Renders every icon at 3x over ground (when given), in the frame its callers give it, writes
// each as <family>/<name>@3x.png under the test output folder (the name kept to letters, digits
// and dashes) to be looked at, and fails for each whose drawing no longer matches its line in the
// family's baseline (IconFingerprint.h). Returns the images in the icons' order.
std::vector<gfx::Bitmap> writeIconImages(const std::string& family,
                                         const std::vector<artwork::IconEntry>& icons,
                                         std::optional<gfx::Color> ground);

}  // namespace icon_test
