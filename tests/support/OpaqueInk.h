#pragma once
// The opaque ink of a rendered picture: how many pixels are drawn (alpha 200 and above), where
// their centre lies in points, and how many of them stray from an expected colour.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

#include <cmath>

namespace test_support {

struct OpaqueInk {
    int painted = 0;
    double centreX = 0, centreY = 0;  // in points
    int offColour = 0;                // painted pixels more than 0.05 away from the colour in a channel

    static OpaqueInk of(const gfx::Bitmap& picture, double scale, const gfx::Color& colour) {
        OpaqueInk ink;
        double sumX = 0, sumY = 0;
        for (int y = 0; y < picture.pixelHeight(); ++y)
            for (int x = 0; x < picture.pixelWidth(); ++x) {
                const auto px = picture.pixel(x, y);
                if (px.a < 200) continue;
                ++ink.painted;
                sumX += x + 0.5;
                sumY += y + 0.5;
                if (std::fabs(px.r / 255.0 - colour.red()) > 0.05 || std::fabs(px.g / 255.0 - colour.green()) > 0.05 ||
                    std::fabs(px.b / 255.0 - colour.blue()) > 0.05)
                    ++ink.offColour;
            }
        if (ink.painted) {
            ink.centreX = sumX / ink.painted / scale;
            ink.centreY = sumY / ink.painted / scale;
        }
        return ink;
    }
};

}  // namespace test_support
