/*
 * Measures pixel differences in loops that keep no state between calls. One function averages how
 * far a small picture is from the patch of a snapshot at a given place; the other gathers the
 * differences of two snapshots, zone by zone, in one pass.
 */
#include "tests/e2e/support/PictureDistance.h"

#include <algorithm>
#include <cstdlib>

namespace e2e {

double pictureDistance(const gfx::Bitmap& shot, int x0, int y0, const gfx::Bitmap& picture) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < picture.pixelHeight(); ++y) {
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            const auto want = picture.pixel(x, y);
            // Pixels that are not nearly opaque let what lies under them show through, so they say
            // nothing about a match.
            if (want.a < 250) continue;
            const auto got = shot.pixel(x0 + x, y0 + y);
            sum += std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b);
            ++n;
        }
    }
    // One pixel off by 3, 6 and 0 gives 9 / 3 = 3.
    return n ? sum / (3.0 * n) : 1e9;
}

// The size is taken from `first` alone, so `second` and `zones` must cover as many pixels.
PixelComparison comparePixels(const gfx::Bitmap& first, const gfx::Bitmap& second, const std::vector<char>& zones,
                              int limit, int side, int (*kindOf)(std::uint32_t)) {
    PixelComparison out;
    const int width = first.pixelWidth(), height = first.pixelHeight();
    side = std::max(1, side);
    // Rounded up: a width of 10 with a side of 4 gives 3 squares, the last 2 pixels wide.
    out.across = (width + side - 1) / side;
    out.squares.assign(std::size_t(out.across) * std::size_t((height + side - 1) / side), {0, 0, 0});
    out.differs.assign(std::size_t(width) * std::size_t(height), 0);
    // The words hold red, green and blue from the third byte down.
    for (int y = 0; y < height; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(width);
        // The stride counts bytes, hence the division by 4 to step in words.
        const std::uint32_t* a = first.data() + std::size_t(y) * first.stride() / 4;
        const std::uint32_t* b = second.data() + std::size_t(y) * second.stride() / 4;
        const char* zone = zones.data() + row;
        std::array<long, 3>* squares = out.squares.data() + std::size_t(y / side) * std::size_t(out.across);
        for (int x = 0; x < width; ++x) {
            if (zone[x] == 2) continue;
            const std::uint32_t p = a[x], q = b[x];
            const int dr = int((p >> 16) & 0xff) - int((q >> 16) & 0xff);
            const int dg = int((p >> 8) & 0xff) - int((q >> 8) & 0xff);
            const int db = int(p & 0xff) - int(q & 0xff);
            if (zone[x] == 0) {
                if (std::max({std::abs(dr), std::abs(dg), std::abs(db)}) > limit) {
                    out.differs[row + std::size_t(x)] = 1;
                    ++out.outside;
                }
                continue;
            }
            auto& square = squares[x / side];
            // The sums keep their signs: +5 and -5 cancel out, while a shift of the whole square
            // adds up.
            square[0] += dr;
            square[1] += dg;
            square[2] += db;
            // `kinds` has four places for each snapshot, so `kindOf` must return less than 4.
            if (const int k = kindOf(p); k >= 0) ++out.kinds[0][k];
            if (const int k = kindOf(q); k >= 0) ++out.kinds[1][k];
        }
    }
    return out;
}

}  // namespace e2e
