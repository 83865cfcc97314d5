// The filtered preview: focus peaking, the clipping preview and the depth blur, each frame
// filtered on the caller's queue and shown by the drawing view on the main queue; mirroring,
// pausing and the depth picture's scaling to the view.
#include "tests/support/LogCapture.h"
#include "preview/MetalObject.h"

#include "platform/dispatch/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/Float16.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

namespace metal_object_tests {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 160;

// Black and white squares of 4 pixels, with an orange disc in the middle: every 8 × 8 window of
// the background holds both black and white.
gfx::Bitmap testFrame() {
    gfx::Bitmap frame(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int dx = x - kWidth / 2;
            const int dy = y - kHeight / 2;
            if (dx * dx + dy * dy < 20 * 20)
                frame.setPixel(x, y, {255, 149, 0, 255});
            else
                frame.setPixel(x, y, ((x / 4 + y / 4) % 2) ? gfx::RGBA8{255, 255, 255, 255} : gfx::RGBA8{0, 0, 0, 255});
        }
    return frame;
}

gfx::Bitmap flatFrame(int width, int height, gfx::RGBA8 colour) {
    gfx::Bitmap frame(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) frame.setPixel(x, y, colour);
    return frame;
}

// A depth map of the given size (a quarter of the frame's by default).
std::shared_ptr<imaging::PixelBuffer> depthMap(imaging::PixelFormat format, const std::function<float(int, int)>& value,
                                               int width = kWidth / 4, int height = kHeight / 4) {
    const auto map = imaging::PixelBuffer::make(width, height, format);
    const bool half = imaging::bytesPerPixel(format) == 2;
    for (int y = 0; y < map->height(); ++y)
        for (int x = 0; x < map->width(); ++x) {
            const float v = value(x, y);
            if (half) {
                const std::uint16_t h = imaging::floatToHalf(v);
                std::memcpy(map->row(y) + static_cast<std::size_t>(x) * 2, &h, 2);
            } else {
                std::memcpy(map->row(y) + static_cast<std::size_t>(x) * 4, &v, 4);
            }
        }
    return map;
}

// Subject at 1 m in the middle of the map, background at 4 m.
bool inSubject(int x, int y) { return x >= 10 && x < 20 && y >= 13 && y < 27; }

std::shared_ptr<imaging::PixelBuffer> subjectDisparity() {
    return depthMap(imaging::PixelFormat::disparityFloat16, [](int x, int y) { return inSubject(x, y) ? 1.0f : 0.25f; });
}

// The spread of the green channel over a square: 255 for the sharp checkerboard, small once blurred.
int contrast(const gfx::Bitmap& bitmap, int x0, int y0, int side) {
    int low = 255;
    int high = 0;
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x) {
            const int g = bitmap.pixel(x, y).g;
            low = std::min(low, g);
            high = std::max(high, g);
        }
    return high - low;
}

bool samePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    return std::equal(a.data(), a.data() + a.pixelWidth() * a.pixelHeight(), b.data());
}

gfx::Bitmap mirrored(const gfx::Bitmap& bitmap) {
    gfx::Bitmap out(bitmap.pixelWidth(), bitmap.pixelHeight());
    for (int y = 0; y < bitmap.pixelHeight(); ++y)
        for (int x = 0; x < bitmap.pixelWidth(); ++x) out.setPixel(bitmap.pixelWidth() - 1 - x, y, bitmap.pixel(x, y));
    return out;
}

void writePicture(const gfx::Bitmap& bitmap, const std::string& name) {
    const auto folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "preview";
    std::filesystem::create_directories(folder);
    (void)bitmap.writePNG(folder / (name + ".png"));
}

// A view frame whose width in screen pixels equals the test frame's: no rescaling of the depth picture.
gfx::Rect frameSizedView() {
    const double scale = ui::Screen::main()->scale();
    return {0, 0, kWidth / scale, kHeight / scale};
}

TEST(MetalObjectTest, DepthBlurKeepsTheSubjectSharpAndSoftensTheBackground) {
    const auto frame = testFrame();
    const auto depth = subjectDisparity();
    const auto blurred = MetalObject::depthBlur(frame, depth.get());
    writePicture(frame, "depth-blur-input");
    writePicture(blurred, "depth-blur-output");

    // The subject's middle (map rectangle 10...20 × 13...27, the frame's 40...80 × 52...108) is
    // untouched.
    for (int y = 60; y < 100; ++y)
        for (int x = 48; x < 72; ++x) ASSERT_EQ(blurred.pixel(x, y), frame.pixel(x, y)) << x << "," << y;
    // The background far from the subject lost its squares in every corner.
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{100, 4}, std::pair{4, 140}, std::pair{100, 140}}) {
        EXPECT_EQ(contrast(frame, x, y, 8), 255);
        EXPECT_LT(contrast(blurred, x, y, 8), 40) << x << "," << y;
    }
}

TEST(MetalObjectTest, TheFartherItLiesTheSofterItGets) {
    // Bands of the map at one disparity each: 1 / m, so 1 m and nearer stays sharp.
    struct Case {
        float disparity;
        int maxContrast;
        int minContrast;
    };
    const Case cases[] = {{4.0f, 255, 255}, {1.0f, 255, 255}, {0.97f, 254, 40}, {0.8f, 60, 0}, {0.05f, 40, 0}};
    int previous = 256;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disparity);
        const auto depth = depthMap(imaging::PixelFormat::disparityFloat32, [&](int, int) { return c.disparity; });
        const auto blurred = MetalObject::depthBlur(testFrame(), depth.get());
        const int spread = contrast(blurred, 4, 4, 8);
        EXPECT_LE(spread, c.maxContrast);
        EXPECT_GE(spread, c.minContrast);
        EXPECT_LE(spread, previous);
        previous = spread;
    }
}

TEST(MetalObjectTest, DepthInMetresBlursLikeTheSameDisparity) {
    const auto frame = testFrame();
    const auto metres = depthMap(imaging::PixelFormat::depthFloat32, [](int x, int y) { return inSubject(x, y) ? 1.0f : 4.0f; });
    EXPECT_TRUE(samePixels(MetalObject::depthBlur(frame, metres.get()), MetalObject::depthBlur(frame, subjectDisparity().get())));
}

TEST(MetalObjectTest, WithoutUsableDepthTheFrameIsShownAsItIs) {
    const auto frame = testFrame();
    const auto colour = imaging::PixelBuffer::make(kWidth / 4, kHeight / 4, imaging::PixelFormat::bgra8);
    struct Case {
        const char* name;
        const imaging::PixelBuffer* depth;
    };
    for (const auto& c : {Case{"no map", nullptr}, Case{"not a depth map", colour.get()}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(samePixels(MetalObject::depthBlur(frame, c.depth), frame));
    }
}

TEST(MetalObjectTest, AMapHalfAsWideAsTheFrameIsScaledToCoverIt) {
    // Near on the map's left half, far on its right: the frame's left half sharp, its right soft.
    const auto depth = depthMap(imaging::PixelFormat::disparityFloat32, [](int x, int) { return x < kWidth / 4 ? 2.0f : 0.1f; },
                                kWidth / 2, kHeight / 2);
    const auto blurred = MetalObject::depthBlur(testFrame(), depth.get());
    writePicture(blurred, "depth-blur-half-map");
    EXPECT_EQ(contrast(blurred, 4, 130, 8), 255);
    EXPECT_EQ(contrast(blurred, 40, 4, 8), 255);
    EXPECT_LT(contrast(blurred, 100, 130, 8), 40);
    EXPECT_LT(contrast(blurred, 70, 4, 8), 60);
}

TEST(MetalObjectTest, FramesReachTheDrawingViewOnTheMainQueue) {
    const auto image = imaging::imageFromBitmap(testFrame());
    struct Case {
        int filterType;
        bool withDepth;
        bool blurred;  // the picture differs from the frame
        bool showFilter = true;
    };
    for (const auto& c : {Case{MetalObject::depthBlurFilter, true, true}, Case{MetalObject::depthBlurFilter, false, false},
                          Case{MetalObject::focusPeakingFilter, true, true},
                          Case{MetalObject::focusPeakingFilter, true, false, false},
                          Case{MetalObject::clippingFilter, false, true}}) {
        SCOPED_TRACE(c.filterType);
        MetalObject renderer(nullptr, c.filterType, false, false, {0, 0, 60, 80});
        renderer.setShowFilter(c.showFilter);
        EXPECT_EQ(renderer.metalView->frame(), (gfx::Rect{0, 0, 60, 80}));
        if (c.withDepth) renderer.setDepthPixelBuffer(subjectDisparity());
        renderer.update(image);
        // Drawn on the caller's queue, shown on the main queue.
        EXPECT_EQ(renderer.metalView->layer()->contents(), nullptr);
        dispatch::Clock::advance(0);
        const auto shown = renderer.metalView->layer()->contents();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown, renderer.filteredImage());
        EXPECT_TRUE(samePixels(*shown, renderer.lastRenderedFrame()));
        EXPECT_EQ(samePixels(*shown, testFrame()), !c.blurred);
    }
}

TEST(MetalObjectTest, AClearedDepthMapStopsTheBlur) {
    MetalObject renderer(nullptr, MetalObject::depthBlurFilter, false, false, frameSizedView());
    renderer.setDepthPixelBuffer(subjectDisparity());
    EXPECT_NE(renderer.depthPixelBuffer(), nullptr);
    renderer.update(imaging::imageFromBitmap(testFrame()));
    EXPECT_FALSE(samePixels(renderer.lastRenderedFrame(), testFrame()));
    renderer.setDepthPixelBuffer(nullptr);
    renderer.update(imaging::imageFromBitmap(testFrame()));
    EXPECT_TRUE(samePixels(renderer.lastRenderedFrame(), testFrame()));
}

// The depth data's queue hands in maps while the frame queue reads them: each read is a whole map
// that was handed in (the thread sanitizer build checks the hand-over itself).
TEST(MetalObjectTest, DepthMapsHandedInOnOneThreadAreReadWholeOnAnother) {
    MetalObject renderer(nullptr, MetalObject::depthBlurFilter, false, false, frameSizedView());
    const std::shared_ptr<const imaging::PixelBuffer> maps[] = {subjectDisparity(), subjectDisparity()};
    constexpr int kRounds = 2000;
    std::thread writer([&] {
        for (int i = 0; i < kRounds; ++i) renderer.setDepthPixelBuffer(maps[i % 2]);
    });
    for (int i = 0; i < kRounds; ++i) {
        const auto map = renderer.depthPixelBuffer();
        EXPECT_TRUE(!map || map == maps[0] || map == maps[1]);
    }
    writer.join();
    EXPECT_EQ(renderer.depthPixelBuffer(), maps[(kRounds - 1) % 2]);
}

TEST(MetalObjectTest, APausedRendererIgnoresFrames) {
    MetalObject renderer(nullptr, MetalObject::clippingFilter, false, false, {0, 0, 60, 80});
    renderer.update(imaging::imageFromBitmap(testFrame()));
    dispatch::Clock::advance(0);
    const auto before = renderer.filteredImage();
    const auto shownBefore = renderer.metalView->layer()->contents();
    ASSERT_NE(before, nullptr);
    const auto pixelsBefore = *before;

    renderer.setShouldUpdate(false);
    renderer.update(imaging::imageFromBitmap(flatFrame(kWidth, kHeight, {255, 255, 255, 255})));
    dispatch::Clock::advance(0);
    EXPECT_EQ(renderer.filteredImage(), before);
    EXPECT_TRUE(samePixels(*renderer.filteredImage(), pixelsBefore));
    EXPECT_EQ(renderer.metalView->layer()->contents(), shownBefore);

    renderer.setShouldUpdate(true);
    renderer.update(imaging::imageFromBitmap(flatFrame(kWidth, kHeight, {128, 128, 128, 255})));
    dispatch::Clock::advance(0);
    EXPECT_EQ(renderer.metalView->layer()->contents()->pixel(5, 5), (gfx::RGBA8{128, 128, 128, 255}));
}

TEST(MetalObjectTest, EveryKindMirrorsForTheFrontCamera) {
    // A white column at x = 10 of a 1080-wide frame lands at 1069, the mirror of its pixel
    // (its span 10...11 becomes 1069...1070).
    gfx::Bitmap frame = flatFrame(1080, 8, {60, 60, 60, 255});
    for (int y = 0; y < 8; ++y) frame.setPixel(10, y, {200, 200, 200, 255});
    const auto image = imaging::imageFromBitmap(frame);
    struct Case {
        const char* name;
        int filterType;
        bool showFilter;
    };
    for (const Case& c : {Case{"peaking off", MetalObject::focusPeakingFilter, false},
                          Case{"peaking", MetalObject::focusPeakingFilter, true},
                          Case{"clipping", MetalObject::clippingFilter, true},
                          Case{"depth without a map", MetalObject::depthBlurFilter, true}}) {
        SCOPED_TRACE(c.name);
        MetalObject plain(nullptr, c.filterType, false, false, {0, 0, 360, 4});
        MetalObject front(nullptr, c.filterType, false, true, {0, 0, 360, 4});
        plain.setShowFilter(c.showFilter);
        front.setShowFilter(c.showFilter);
        plain.update(image);
        front.update(image);
        EXPECT_EQ(front.filteredImage()->pixel(1069, 4), plain.filteredImage()->pixel(10, 4));
        EXPECT_NE(front.filteredImage()->pixel(1069, 4), front.filteredImage()->pixel(1068, 4));
        EXPECT_TRUE(samePixels(*front.filteredImage(), mirrored(*plain.filteredImage())));
        if (!c.showFilter) {
            EXPECT_TRUE(samePixels(*plain.filteredImage(), frame));
        }
    }
}

TEST(MetalObjectTest, TheMagnifiersPeakingIsGentlerThanTheFullScreens) {
    // A faint step (120 to 124 grey): the full-screen peaking marks it, the magnifier's hardly.
    gfx::Bitmap frame = flatFrame(40, 20, {120, 120, 120, 255});
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) frame.setPixel(x, y, {124, 124, 124, 255});
    const auto image = imaging::imageFromBitmap(frame);
    MetalObject magnifier(nullptr, MetalObject::focusPeakingFilter, true, false, {0, 0, 40, 20});
    MetalObject fullScreen(nullptr, MetalObject::focusPeakingFilter, false, false, {0, 0, 40, 20});
    EXPECT_FLOAT_EQ(magnifier.edgeIntensity() * magnifier.colorIntensity(), 10.0f);
    EXPECT_FLOAT_EQ(fullScreen.edgeIntensity() * fullScreen.colorIntensity(), 50.0f);
    magnifier.update(image);
    fullScreen.update(image);
    const auto gentle = magnifier.filteredImage()->pixel(20, 10);
    const auto strong = fullScreen.filteredImage()->pixel(20, 10);
    EXPECT_EQ(gentle.r, 124);
    EXPECT_EQ(strong.r, 124);
    EXPECT_LT(gentle.g, 124 + 30);
    EXPECT_GT(strong.g, 124 + 80);
    EXPECT_GT(strong.g, gentle.g);

    // A flat grey frame passes unchanged under either.
    const auto grey = imaging::imageFromBitmap(flatFrame(40, 20, {128, 128, 128, 255}));
    magnifier.update(grey);
    fullScreen.update(grey);
    EXPECT_TRUE(samePixels(*magnifier.filteredImage(), flatFrame(40, 20, {128, 128, 128, 255})));
    EXPECT_TRUE(samePixels(*fullScreen.filteredImage(), flatFrame(40, 20, {128, 128, 128, 255})));
}

TEST(MetalObjectTest, TheClippingKernelsBoundaries) {
    const float threshold = MetalObject::kClippingThreshold;
    const std::array<float, 4> red{1.0f, 0.1f, 0.1f, 1.0f};
    const std::array<float, 4> blue{0.0f, 0.1f, 1.0f, 1.0f};
    const auto greyOf = [](float v, float alpha = 1.0f) { return std::array<float, 4>{v, v, v, alpha}; };
    struct Case {
        const char* name;
        std::array<float, 4> in;
        std::optional<std::array<float, 4>> out;  // nothing: unchanged
    };
    const Case cases[] = {
        {"exactly the threshold", greyOf(0.9f), red},
        {"just below the threshold", greyOf(std::nextafter(0.9f, 0.0f)), std::nullopt},
        {"exactly the shadow level", greyOf(0.002f), blue},
        {"just above the shadow level", greyOf(std::nextafter(0.002f, 1.0f)), std::nullopt},
        {"pure black", greyOf(0.0f), blue},
        {"pure white", greyOf(1.0f), red},
        {"mid grey keeps its alpha", greyOf(0.4f, 0.7f), std::nullopt},
        {"a transparent white is still red and opaque", greyOf(1.0f, 0.0f), red},
        {"full green (luma 0.7152) is kept", {0.0f, 1.0f, 0.0f, 1.0f}, std::nullopt},
        {"full blue (luma 0.0722) is kept", {0.0f, 0.0f, 1.0f, 1.0f}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MetalObject::thresholdFilter(c.in, threshold), c.out.value_or(c.in));
    }

    // In bytes: grey 229 (luma 0.898) stays, 230 (0.902) turns red; a blue of 7 (luma 0.00198)
    // is a shadow, 8 (0.00227) is not; red 2 and 3 likewise; green 1 (0.0028) is kept.
    struct Pixel {
        gfx::RGBA8 in;
        std::optional<gfx::RGBA8> out;
    };
    const gfx::RGBA8 redBytes{255, 26, 26, 255}, blueBytes{0, 26, 255, 255};
    const Pixel pixels[] = {{{229, 229, 229, 255}, std::nullopt}, {{230, 230, 230, 255}, redBytes},
                            {{0, 0, 7, 255}, blueBytes},           {{0, 0, 8, 255}, std::nullopt},
                            {{2, 0, 0, 255}, blueBytes},           {{3, 0, 0, 255}, std::nullopt},
                            {{0, 1, 0, 255}, std::nullopt},        {{0, 0, 0, 255}, blueBytes},
                            {{255, 255, 255, 255}, redBytes}};
    gfx::Bitmap frame(9, 1);
    for (int i = 0; i < 9; ++i) frame.setPixel(i, 0, pixels[i].in);
    const auto out = MetalObject::clipping(frame);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(out.pixel(i, 0), pixels[i].out.value_or(pixels[i].in)) << i;
}

TEST(MetalObjectTest, TheDepthPictureKeepsTheFramesSizeForTheLayerToScale) {
    // Whatever the view's width, the picture is the frame's size (the layer fills the view with
    // it), and nothing is printed.
    const double scale = ui::Screen::main()->scale();
    const auto image = imaging::imageFromBitmap(testFrame());
    struct Case {
        const char* name;
        gfx::Rect frame;
        bool withDepth;
    };
    const Case cases[] = {
        {"matching width", frameSizedView(), true},
        {"wider view", {0, 0, 2.0 * kWidth / scale, 10}, true},
        {"narrower view", {0, 0, 0.5 * kWidth / scale, 10}, true},
        {"no depth map yet", {0, 0, 2.0 * kWidth / scale, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MetalObject renderer(nullptr, MetalObject::depthBlurFilter, false, false, c.frame);
        if (c.withDepth) renderer.setDepthPixelBuffer(subjectDisparity());
        testsupport::LogCapture::begin();
        renderer.update(image);
        renderer.update(image);
        EXPECT_EQ(testsupport::LogCapture::end(), "");
        ASSERT_NE(renderer.filteredImage(), nullptr);
        EXPECT_EQ(renderer.filteredImage()->pixelWidth(), kWidth);
        EXPECT_EQ(renderer.filteredImage()->pixelHeight(), kHeight);
        EXPECT_EQ(renderer.metalView->layer()->contentsGravity(), layers::ContentsGravity::resizeAspectFill);
    }
}

TEST(MetalObjectTest, ANewDepthMapReplacesTheCachedMask) {
    // The same map twice, then a map that puts everything near: the second frame is blurred like
    // the first, the third comes back sharp.
    const auto frame = imaging::imageFromBitmap(testFrame());
    MetalObject renderer(nullptr, MetalObject::depthBlurFilter, false, false, frameSizedView());
    renderer.setDepthPixelBuffer(subjectDisparity());
    renderer.update(frame);
    const gfx::Bitmap first = *renderer.filteredImage();
    renderer.update(frame);
    EXPECT_TRUE(samePixels(*renderer.filteredImage(), first));
    EXPECT_LT(contrast(first, 4, 4, 8), 40);
    renderer.setDepthPixelBuffer(depthMap(imaging::PixelFormat::disparityFloat32, [](int, int) { return 2.0f; }));
    renderer.update(frame);
    EXPECT_TRUE(samePixels(*renderer.filteredImage(), testFrame()));
}

TEST(MetalObjectTest, AFrameOfAnotherHeightGetsAMaskOfItsOwn) {
    // The same map and width, the frame cut to 100 rows: it is blurred as the full frame's top is.
    MetalObject renderer(nullptr, MetalObject::depthBlurFilter, false, false, frameSizedView());
    renderer.setDepthPixelBuffer(subjectDisparity());
    renderer.update(imaging::imageFromBitmap(testFrame()));
    const gfx::Bitmap full = *renderer.filteredImage();
    const gfx::Bitmap frame = testFrame();
    gfx::Bitmap shorter(kWidth, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < kWidth; ++x) shorter.setPixel(x, y, frame.pixel(x, y));
    renderer.update(imaging::imageFromBitmap(shorter));
    ASSERT_EQ(renderer.filteredImage()->pixelHeight(), 100);
    EXPECT_LT(contrast(*renderer.filteredImage(), 4, 4, 8), 40);
    EXPECT_LT(contrast(full, 4, 4, 8), 40);
}

TEST(MetalObjectTest, OddFramesAreIgnored) {
    MetalObject renderer(nullptr, MetalObject::focusPeakingFilter, false, false, {0, 0, 60, 80});
    renderer.update(nullptr);
    renderer.update(imaging::Image::make(imaging::PixelBuffer::make(4, 4, imaging::PixelFormat::depthFloat32)));
    renderer.draw();
    dispatch::Clock::advance(0);
    EXPECT_EQ(renderer.filteredImage(), nullptr);
    EXPECT_EQ(renderer.metalView->layer()->contents(), nullptr);
    EXPECT_TRUE(renderer.lastRenderedFrame().isEmpty());
}

TEST(MetalObjectTest, AFrameQueueKeepsDrawingWhileTheViewHoldsEarlierPictures) {
    // Frames without the main queue turning: every picture handed over stays intact.
    MetalObject renderer(nullptr, MetalObject::clippingFilter, false, false, {0, 0, 60, 80});
    for (int i = 0; i < 6; ++i) {
        const auto v = static_cast<std::uint8_t>(40 + 10 * i);
        renderer.update(imaging::imageFromBitmap(flatFrame(16, 16, {v, v, v, 255})));
    }
    dispatch::Clock::advance(0);
    EXPECT_EQ(renderer.metalView->layer()->contents()->pixel(3, 3).g, 90);
    // Once the view lets go of a picture, its bitmap is drawn over again: a running preview
    // cycles through a few bitmaps instead of making one per frame.
    std::set<const gfx::Bitmap*> bitmaps;
    for (int i = 0; i < 20; ++i) {
        renderer.update(imaging::imageFromBitmap(flatFrame(16, 16, {100, 100, 100, 255})));
        dispatch::Clock::advance(0);
        bitmaps.insert(renderer.filteredImage().get());
    }
    EXPECT_EQ(renderer.metalView->layer()->contents()->pixel(3, 3).g, 100);
    EXPECT_LE(bitmaps.size(), 3u);
}

}  // namespace
}  // namespace metal_object_tests
