// A picture kept of a camera frame drawn scaled is laid in place of the frame scaled again: the
// pixels are the same as a whole render's, drawn at once or part by part.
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
#include <vector>

namespace scaled_image_cache_tests {

namespace {

// A frame of noise whose pixels another object owns, as a camera frame's are: opaque, or of every
// opacity (premultiplied), as an icon's contents are.
gfx::Bitmap noiseFrame(int width, int height, std::uint32_t seed, bool seeThrough = false) {
    auto pixels = std::make_shared<std::vector<std::uint32_t>>(test_support::noisePixels(width, height, seed, seeThrough));
    const std::uint32_t* data = pixels->data();
    return gfx::Bitmap::sharing(pixels, data, width, height);
}

struct Case {
    const char* name;
    double scale;
    gfx::Rect frame;  // where the frame is drawn, in points
    // How it is drawn: a transform, a transparency layer around it, an alpha, a clip off the pixels.
    std::function<void(gfx::Context&)> setUp;
    bool inLayer = false;
    bool seeThrough = false;  // frames of translucent pixels
};

// The picture drawn at once, or within each of `areas` in turn (cleared first, as a window's
// picture is drawn again where it changed), over a translucent backdrop.
void drawScene(gfx::Context& ctx, const gfx::Bitmap& frame, const Case& c, const gfx::Rect& area) {
    ctx.saveGState();
    ctx.clipToRect(area);
    ctx.clearRect(area);
    ctx.setFillColor(gfx::Color(0.2, 0.4, 0.6, 0.5));
    ctx.fillRect({0, 0, 60, 50});
    if (c.setUp) c.setUp(ctx);
    if (c.inLayer) ctx.beginTransparencyLayer();
    ctx.drawImage(frame, c.frame);
    if (c.inLayer) ctx.endTransparencyLayer();
    ctx.restoreGState();
}

using test_support::pixelDifferences;

}  // namespace

TEST(ScaledImageCache, KeptPicturesMatchTheFrameScaledAgain) {
    const Case cases[] = {
        {"enlarged, fractional edges", 1, {3.3, 4.6, 47.2, 38.9}, nullptr},
        {"at its own size on whole pixels", 1, {10, 11, 32, 24}, nullptr},
        {"at its own size on whole pixels at scale 2", 2, {5, 5.5, 16, 12}, nullptr},
        {"reduced at scale 2", 2, {1.25, 2.5, 20.1, 13.7}, nullptr},
        {"enlarged at scale 3", 3, {5.1, 0.4, 50, 41.3}, nullptr},
        {"moved and turned", 1, {0, 0, 40, 30}, [](gfx::Context& ctx) {
             ctx.translateCTM(30.4, 2.2);
             ctx.rotateCTM(0.3);
         }},
        {"turned a quarter", 2, {0, 0, 30.5, 22.3}, [](gfx::Context& ctx) {
             ctx.translateCTM(52.2, 4.1);
             ctx.rotateCTM(M_PI / 2);
         }},
        {"in a transparency layer", 2, {2.5, 3.5, 45, 35}, nullptr, true},
        {"reduced to a third, see-through", 1, {4.4, 6.6, 10.7, 8}, nullptr, false, true},
        {"see-through in a transparency layer", 2, {2.5, 3.5, 45, 35}, nullptr, true, true},
        {"translucent", 1, {2.5, 3.5, 45, 35}, [](gfx::Context& ctx) { ctx.setAlpha(0.6); }},
        {"clipped off the pixels", 1, {2.5, 3.5, 45, 35}, [](gfx::Context& ctx) {
             ctx.clipToPath(gfx::Path::roundedRect({4.3, 5.2, 40, 30}, 8));
         }},
        {"reduced to a third within a rounded clip, see-through", 1, {4.4, 6.6, 10.7, 8}, [](gfx::Context& ctx) {
             ctx.clipToPath(gfx::Path::roundedRect({5.3, 7.2, 9, 7}, 3));
         }, false, true},
        {"reduced to a third within a rounded clip, in a transparency layer", 2, {4.4, 6.6, 5.2, 4}, [](gfx::Context& ctx) {
             ctx.clipToPath(gfx::Path::roundedRect({4.9, 7.2, 4.5, 3.3}, 1.5));
         }, true},
    };
    const gfx::Rect whole{0, 0, 60, 50};
    // Areas on whole pixels at every scale, covering the picture, some twice.
    const std::vector<gfx::Rect> areas = {{0, 0, 60, 20}, {0, 20, 25, 30}, {25, 20, 35, 30}, {10, 10, 30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frames handed out in turn, as a camera's are; the first comes back.
        const gfx::Bitmap first = noiseFrame(32, 24, 1, c.seeThrough), second = noiseFrame(32, 24, 2, c.seeThrough);
        const gfx::Bitmap frames[] = {first, second, first};
        gfx::ImageContext kept(whole.size, c.scale);
        kept.keepScaledImages();
        for (const auto& frame : frames) {
            gfx::ImageContext plain(whole.size, c.scale);
            drawScene(*plain.context(), frame, c, whole);
            const gfx::Bitmap want = plain.pixels();
            // Twice over: the first pass keeps the pictures, the second lays them.
            for (int pass = 0; pass < 2; ++pass) {
                for (const auto& area : areas) drawScene(*kept.context(), frame, c, area);
                EXPECT_EQ(pixelDifferences(kept.pixels(), want), 0) << "pass " << pass;
            }
            drawScene(*kept.context(), frame, c, whole);
            EXPECT_EQ(pixelDifferences(kept.pixels(), want), 0) << "whole";
        }
        // Frames that go once shown, as a camera's that never come round again do: the next one
        // may have the pixels' very address, and is its own picture all the same.
        for (std::uint32_t seed = 10; seed < 14; ++seed) {
            const gfx::Bitmap frame = noiseFrame(32, 24, seed, c.seeThrough);
            gfx::ImageContext plain(whole.size, c.scale);
            drawScene(*plain.context(), frame, c, whole);
            for (const auto& area : areas) drawScene(*kept.context(), frame, c, area);
            EXPECT_EQ(pixelDifferences(kept.pixels(), plain.pixels()), 0) << "passing frame " << seed;
        }
    }
}

}  // namespace scaled_image_cache_tests
