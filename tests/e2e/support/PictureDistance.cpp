#include "tests/e2e/support/PictureDistance.h"

#include <cstdlib>

namespace e2e {

double pictureDistance(const gfx::Bitmap& shot, int x0, int y0, const gfx::Bitmap& picture) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < picture.pixelHeight(); ++y) {
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            const auto want = picture.pixel(x, y);
            if (want.a < 250) continue;
            const auto got = shot.pixel(x0 + x, y0 + y);
            sum += std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b);
            ++n;
        }
    }
    return n ? sum / (3.0 * n) : 1e9;
}

}  // namespace e2e
