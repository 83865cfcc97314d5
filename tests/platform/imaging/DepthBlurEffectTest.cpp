#include "platform/imaging/DepthBlurEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace depth_blur_effect_tests {
namespace {

using imaging::DepthBlurEffect;
using imaging::PixelBuffer;
using imaging::PixelFormat;

constexpr int kSize = 96;

// A fine black-and-white checkerboard, one pixel per square.
std::shared_ptr<PixelBuffer> checkerboard() {
    auto picture = PixelBuffer::make(kSize, kSize, PixelFormat::bgra8);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            std::uint8_t* p = picture->row(y) + x * 4;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return picture;
}

// A depth map in metres, a quarter of the picture's size: the middle band 1 m away (where the
// picture's centre lies, so in focus), the left and right thirds 5 m away.
std::shared_ptr<PixelBuffer> depthMap() {
    const int side = kSize / 4;
    auto map = PixelBuffer::make(side, side, PixelFormat::depthFloat32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float metres = x >= side / 3 && x < 2 * side / 3 ? 1.0f : 5.0f;
            std::memcpy(map->row(y) + x * 4, &metres, 4);
        }
    return map;
}

// How much the pixels of columns [x0, x1) differ from their right neighbours: the checkerboard's
// detail, 255 when untouched, near 0 once blurred away.
double detail(const PixelBuffer& picture, int x0, int x1) {
    double sum = 0;
    int count = 0;
    for (int y = 8; y < kSize - 8; ++y)
        for (int x = x0; x < x1 - 1; ++x) {
            sum += std::abs(int(picture.row(y)[x * 4 + 1]) - int(picture.row(y)[(x + 1) * 4 + 1]));
            ++count;
        }
    return sum / count;
}

TEST(DepthBlurEffectTest, BlursAwayFromTheFocusedPlaneMoreAtWiderApertures) {
    const auto picture = checkerboard();
    const auto depth = depthMap();
    const auto wide = DepthBlurEffect::apply(*picture, *depth, 1.0f).valueOr(nullptr);
    const auto narrow = DepthBlurEffect::apply(*picture, *depth, 16.0f).valueOr(nullptr);
    ASSERT_TRUE(wide && narrow);
    // The focused band keeps its detail; the far thirds lose it, more so wide open.
    EXPECT_GT(detail(*wide, 40, 56), 200);
    EXPECT_LT(detail(*wide, 4, 24), 40);
    EXPECT_LT(detail(*wide, 4, 24), detail(*narrow, 4, 24));
    EXPECT_GT(DepthBlurEffect::blurRadius(4032, 1.0f), 16 * DepthBlurEffect::blurRadius(4032, 16.0f) * 0.99f);
}

TEST(DepthBlurEffectTest, RefusesWhatItCannotBlur) {
    const auto picture = checkerboard();
    const auto depth = depthMap();
    const auto bayer = PixelBuffer::make(8, 8, PixelFormat::bayer16);
    const struct {
        const char* what;
        const PixelBuffer* picture;
        const PixelBuffer* depth;
        float aperture;
    } cases[] = {
        {"a picture that is not BGRA", depth.get(), depth.get(), 2.8f},
        {"a map that is no depth", picture.get(), bayer.get(), 2.8f},
        {"no aperture", picture.get(), depth.get(), std::nanf("")},
        {"a negative aperture", picture.get(), depth.get(), -2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto blurred = DepthBlurEffect::apply(*c.picture, *c.depth, c.aperture);
        ASSERT_FALSE(blurred);
        EXPECT_FALSE(blurred.error().empty());
    }
}

}  // namespace
}  // namespace depth_blur_effect_tests
