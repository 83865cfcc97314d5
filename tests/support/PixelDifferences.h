#pragma once
// How many pixels of two bitmaps differ at all (-1 for bitmaps of different sizes): pictures that
// must match to the last pixel.

#include "platform/gfx/Bitmap.h"

namespace test_support {

inline int pixelDifferences(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return -1;
    int count = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) count += a.pixel(x, y) == b.pixel(x, y) ? 0 : 1;
    return count;
}

}  // namespace test_support
