// A bitmap drawn much smaller than its pixels: each device pixel the mean of the bitmap over the
// pixel (clear outside its rectangle, so an edge's coverage is its alpha), against that mean worked
// out in doubles.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/ImageShrinker.h"
#include "tests/support/NoisePixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace image_shrinker_tests {

namespace {

// How much of bitmap pixel i (spanning `per` device units from `start`) lies in [lo, hi).
double overlap(int i, double start, double per, double lo, double hi) {
    return std::max(0.0, std::min(hi, start + (i + 1) * per) - std::max(lo, start + i * per));
}

// The first and last of `count` bitmap pixels (each spanning `per` device units from `start`) that
// may overlap [lo, hi), with a pixel to spare each side.
std::pair<int, int> near(double lo, double hi, double start, double per, int count) {
    return {std::max(0, static_cast<int>(std::floor((lo - start) / per)) - 1),
            std::min(count - 1, static_cast<int>(std::ceil((hi - start) / per)) + 1)};
}

// Channel `shift` of device pixel (px, py): the mean of the bitmap over the pixel, where the part
// outside `device` counts as clear, in doubles.
double coveredMean(const std::vector<std::uint32_t>& pixels, int width, int height, const gfx::Rect& device, int px,
                int py, int shift) {
    const double perX = device.width() / width, perY = device.height() / height;
    const double lx = std::max<double>(px, device.minX()), hx = std::min<double>(px + 1, device.maxX());
    const double ly = std::max<double>(py, device.minY()), hy = std::min<double>(py + 1, device.maxY());
    // Only the bitmap pixels near the device pixel can overlap it (the others add nothing): walking
    // them all for every device pixel was most of the test's time.
    const auto [firstRow, lastRow] = near(ly, hy, device.minY(), perY, height);
    const auto [firstColumn, lastColumn] = near(lx, hx, device.minX(), perX, width);
    double sum = 0;
    for (int j = firstRow; j <= lastRow; ++j) {
        const double oy = overlap(j, device.minY(), perY, ly, hy);
        if (oy == 0) continue;
        for (int i = firstColumn; i <= lastColumn; ++i) {
            const double o = overlap(i, device.minX(), perX, lx, hx) * oy;
            if (o == 0) continue;
            sum += o * ((pixels[std::size_t(j) * width + i] >> shift) & 0xffu);
        }
    }
    return sum;  // a device pixel's area is 1
}

struct Case {
    const char* name;
    int width, height;  // the bitmap's pixels
    gfx::Rect device;   // where it lies, in device pixels
    bool seeThrough = false;
};

}  // namespace

TEST(ImageShrinker, EachPixelIsTheMeanOfTheAreaItCovers) {
    const Case cases[] = {
        {"a camera frame off the pixel grid", 144, 192, {{3.5, 0.25}, {102.4, 136.53}}},
        {"a picture at three pixels a point shown at one", 60, 45, {{7, 4}, {20, 15}}},
        {"translucent, at a third and off the grid", 61, 47, {{2.3, 1.7}, {20.3, 15.6}}, true},
        {"sixteen and a half times smaller", 330, 99, {{0.5, 0.5}, {20, 6}}},
        {"forty times smaller (more rows than the wide sums take)", 800, 400, {{1.25, 0.75}, {20, 10}}},
        {"an odd width of one pixel", 9, 7, {{4.5, 2}, {1, 5}}},
        {"just past four thirds", 41, 41, {{0, 0}, {30.5, 30.5}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pixels = test_support::noisePixels(c.width, c.height, 7, c.seeThrough);
        ASSERT_TRUE(gfx::ImageShrinker::shrinks(c.width, c.height, c.device.width(), c.device.height()));
        const int x0 = static_cast<int>(std::floor(c.device.minX())), y0 = static_cast<int>(std::floor(c.device.minY()));
        const int w = static_cast<int>(std::ceil(c.device.maxX())) - x0, h = static_cast<int>(std::ceil(c.device.maxY())) - y0;
        std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h), 0xdeadbeefu);
        gfx::ImageShrinker(c.width, c.height, c.device, x0, y0, w, h)
            .shrink(pixels.data(), std::size_t(c.width) * 4, out.data(), std::size_t(w) * 4);
        int worst = 0, aboveAlpha = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t got = out[std::size_t(y) * w + x];
                for (int shift : {0, 8, 16, 24}) {
                    const double want = coveredMean(pixels, c.width, c.height, c.device, x0 + x, y0 + y, shift);
                    worst = std::max(worst, static_cast<int>(std::ceil(std::abs(double((got >> shift) & 0xffu) - want) - 1e-9)));
                    if (shift < 24 && ((got >> shift) & 0xffu) > (got >> 24)) ++aboveAlpha;
                }
            }
        EXPECT_LE(worst, 1);
        EXPECT_EQ(aboveAlpha, 0) << "channels above their alpha: not premultiplied";
    }
}

TEST(ImageShrinker, AFlatColourStaysItsColourWithItsEdgesCoverageInItsEdges) {
    const std::vector<std::uint32_t> pixels(std::size_t(100) * 70, 0xc0806040u);
    const gfx::Rect device{{1.3, 2.9}, {31.1, 20.2}};
    // Device pixels 1 to 32 across, 2 to 23 down.
    std::vector<std::uint32_t> out(std::size_t(32) * 22);
    gfx::ImageShrinker(100, 70, device, 1, 2, 32, 22).shrink(pixels.data(), 400, out.data(), 32 * 4);
    int inside = 0, worst = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 32; ++x) {
            const std::uint32_t got = out[std::size_t(y) * 32 + x];
            const double cover = (std::min(x + 2.0, device.maxX()) - std::max(x + 1.0, device.minX())) *
                                 (std::min(y + 3.0, device.maxY()) - std::max(y + 2.0, device.minY()));
            if (cover == 1) {
                inside += 1;
                EXPECT_EQ(got, 0xc0806040u) << x << ", " << y;
                continue;
            }
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, static_cast<int>(std::lround(std::abs(double((got >> shift) & 0xffu) -
                                                                              cover * ((0xc0806040u >> shift) & 0xffu)))));
        }
    EXPECT_EQ(inside, 30 * 20);
    EXPECT_LE(worst, 1);
}

// Drawn through a context (a bitmap shared with its owner, kept scaled or not): the shrinker's
// mean inside the rectangle, the rectangle's coverage on its edges, nothing outside.
TEST(ImageShrinker, AContextDrawsABitmapShrunkWithinItsRectangle) {
    constexpr int kWidth = 90, kHeight = 66;
    auto owner = std::make_shared<std::vector<std::uint32_t>>(test_support::noisePixels(kWidth, kHeight, 3, false));
    const auto frame = gfx::Bitmap::sharing(owner, owner->data(), kWidth, kHeight);
    const gfx::Rect where{{4.25, 3}, {30, 21.5}};  // a third, a quarter pixel off the grid across
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept scaled" : "drawn directly");
        gfx::ImageContext image({40, 30}, 1);
        if (kept) image.keepScaledImages();
        image.context()->drawImage(frame, where);
        image.context()->drawImage(frame, where);  // a kept picture drawn again
        const gfx::Bitmap& drawn = image.pixels();
        int worst = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const double cover = std::max(0.0, std::min<double>(x + 1, where.maxX()) - std::max<double>(x, where.minX())) *
                                     std::max(0.0, std::min<double>(y + 1, where.maxY()) - std::max<double>(y, where.minY()));
                const gfx::RGBA8 got = drawn.pixel(x, y);
                // Drawn twice over itself: the edges' coverage twice.
                const double alpha = 1 - (1 - cover) * (1 - cover);
                const double want = 255 * alpha;
                worst = std::max(worst, static_cast<int>(std::lround(std::abs(got.a - want))));
                if (cover == 1) {
                    const std::uint32_t p = drawn.data()[std::size_t(y) * 40 + x];
                    const double green = coveredMean(*owner, kWidth, kHeight, where, x, y, 8);
                    worst = std::max(worst, static_cast<int>(std::ceil(std::abs(double((p >> 8) & 0xffu) - green) - 1e-9)));
                }
            }
        EXPECT_LE(worst, 1);
    }
}

}  // namespace image_shrinker_tests
