// How far a snapshot's pixels are from a small picture drawn over them (a badge on a thumbnail),
// and how two snapshots of one size differ, pixel by pixel. Both look at every pixel of a
// snapshot: their file is optimised in the debug build.
#pragma once

#include "platform/gfx/Bitmap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace e2e {

// The mean difference per channel between the snapshot's pixels at (x0, y0) and the picture's
// opaque pixels; very large when the picture has none.
double pictureDistance(const gfx::Bitmap& shot, int x0, int y0, const gfx::Bitmap& picture);

// What one pass over two opaque snapshots of one size finds, zone by zone (`zones` holds a zone
// for every pixel, row by row): in zone 0, the pixels one of whose channels differs by more than
// the limit; in zone 1, for each square of `side` pixels (`across` to a row of squares, the last
// of a row or column cut by the edge), the sums of the differences of red, green and blue, and
// how many pixels of either snapshot `kindOf` puts in each of four classes of colour (-1: none);
// zone 2 is not looked at.
struct PixelComparison {
    long outside = 0;
    std::vector<char> differs;  // 1 for each pixel of zone 0 counted in `outside`
    int across = 0;
    std::vector<std::array<long, 3>> squares;
    long kinds[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};  // of the first snapshot, of the second
};

PixelComparison comparePixels(const gfx::Bitmap& first, const gfx::Bitmap& second, const std::vector<char>& zones,
                              int limit, int side, int (*kindOf)(std::uint32_t));

}  // namespace e2e
