// A background filled under a bitmap drawn next: a context may leave out what an opaque bitmap
// then paints wholly, and the picture afterwards is the same to the last pixel as the background
// filled whole under the bitmap.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/Path.h"
#include "tests/support/NoisePixels.h"
#include "tests/support/PixelDifferences.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace fill_under_image_tests {
namespace {

using gfx::Bitmap;

// Noise whose pixels another object owns, said to be opaque or not.
Bitmap noise(int width, int height, std::uint32_t seed, Bitmap::Opacity opacity, bool seeThrough = false) {
    auto pixels = std::make_shared<std::vector<std::uint32_t>>(test_support::noisePixels(width, height, seed, seeThrough));
    const std::uint32_t* data = pixels->data();
    return Bitmap::sharing(pixels, data, width, height, 1.0, opacity);
}

struct Case {
    const char* name;
    double scale;
    gfx::Rect background;
    int width, height;  // the bitmap's pixels
    gfx::Rect where;    // where it is drawn
    std::function<void(gfx::Context&)> setUp;
    bool inLayer = false;
    bool seeThrough = false;
    bool leavesOut = true;  // whether some of the background is left out
};

const gfx::Rect kWhole{0, 0, 60, 50};

// A translucent noisy backdrop, then the case's state, the background and (unless `fillOnly`) the
// bitmap over it.
Bitmap draw(const Case& c, const Bitmap& backdrop, const Bitmap& bitmap, bool underImage, bool fillOnly) {
    gfx::ImageContext image(kWhole.size, c.scale);
    auto& ctx = *image.context();
    ctx.drawImage(backdrop, kWhole);
    ctx.saveGState();
    if (c.setUp) c.setUp(ctx);
    if (c.inLayer) ctx.beginTransparencyLayer();
    ctx.setFillColor(gfx::Color(0.1, 0.1, 0.1, 1));
    if (underImage) ctx.fillRectUnderImage(c.background, bitmap, c.where);
    else ctx.fillRect(c.background);
    if (!fillOnly) ctx.drawImage(bitmap, c.where);
    if (c.inLayer) ctx.endTransparencyLayer();
    ctx.restoreGState();
    return image.makeImage();
}

using test_support::pixelDifferences;

}  // namespace

TEST(FillUnderImage, TheBackgroundLeftOutUnderAnOpaqueBitmapChangesNoPixel) {
    const Case cases[] = {
        {"at its own size on whole pixels", 1, {0, 0, 60, 50}, 40, 30, {10, 10, 40, 30}, nullptr},
        {"off the pixels, the background too", 1, {2.3, 3.7, 50.2, 40.9}, 40, 30, {4.6, 5.2, 45.3, 35.1}, nullptr},
        {"enlarged at two pixels a point", 2, {1.5, 2.5, 55, 44}, 16, 12, {5.25, 4.5, 40.1, 30.2}, nullptr},
        {"shrunk to less than three quarters", 1, {0, 0, 60, 50}, 100, 80, {3.5, 4.25, 41.3, 33.1}, nullptr},
        {"past the background's edges", 1, {10.5, 10.5, 30, 20}, 60, 50, {0, 0, 60, 50}, nullptr},
        {"in a transparency layer", 2, {2.3, 3.7, 50.2, 40.9}, 40, 30, {4.6, 5.2, 45.3, 35.1}, nullptr, true},
        {"within a clip on the pixels", 1, {0, 0, 60, 50}, 40, 30, {10, 10, 40, 30},
         [](gfx::Context& ctx) { ctx.clipToRect({12, 14, 30, 20}); }},
        {"within a clip off the pixels", 1, {0, 0, 60, 50}, 40, 30, {10, 10, 40, 30},
         [](gfx::Context& ctx) { ctx.clipToRect({12.5, 14.3, 30.1, 20.2}); }, false, false, false},
        {"within a rounded clip", 1, {0, 0, 60, 50}, 40, 30, {10, 10, 40, 30},
         [](gfx::Context& ctx) { ctx.clipToPath(gfx::Path::roundedRect({12, 14, 30, 20}, 6)); }, false, false, false},
        {"translucent", 1, {0, 0, 60, 50}, 40, 30, {10, 10, 40, 30}, [](gfx::Context& ctx) { ctx.setAlpha(0.6); },
         false, false, false},
        {"turned a quarter", 1, {0, 0, 40, 50}, 40, 30, {5, 5, 30, 25}, [](gfx::Context& ctx) {
             ctx.translateCTM(55, 0);
             ctx.rotateCTM(std::numbers::pi / 2);
         }, false, false, false},
        {"see-through", 1, {0, 0, 60, 50}, 40, 30, {10, 10, 40, 30}, nullptr, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap backdrop = noise(int(kWhole.width() * c.scale), int(kWhole.height() * c.scale), 7, Bitmap::Opacity::mixed, true);
        // The same pixels said to be opaque, and not: the plain way draws the latter.
        const Bitmap said = noise(c.width, c.height, 3, c.seeThrough ? Bitmap::Opacity::mixed : Bitmap::Opacity::opaque, c.seeThrough);
        const Bitmap plain = noise(c.width, c.height, 3, Bitmap::Opacity::mixed, c.seeThrough);
        EXPECT_EQ(pixelDifferences(draw(c, backdrop, said, true, false), draw(c, backdrop, plain, false, false)), 0);
        // The background alone: some of it left out where the bitmap would paint, or none.
        const int leftOut = pixelDifferences(draw(c, backdrop, said, true, true), draw(c, backdrop, plain, false, true));
        if (c.leavesOut) EXPECT_GT(leftOut, 0);
        else EXPECT_EQ(leftOut, 0);
    }
}

TEST(FillUnderImage, ABitmapWrittenIsNoLongerSaidToBeOpaque) {
    Bitmap frame = noise(4, 3, 1, Bitmap::Opacity::opaque);
    EXPECT_TRUE(frame.isOpaque());
    const Bitmap copy = frame;
    frame.setPixel(0, 0, {10, 20, 30, 40});
    EXPECT_FALSE(frame.isOpaque());
    EXPECT_TRUE(copy.isOpaque());  // the owner's pixels, unchanged
    EXPECT_FALSE(noise(4, 3, 1, Bitmap::Opacity::mixed).isOpaque());
}

}  // namespace fill_under_image_tests
