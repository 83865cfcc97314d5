// The filtered preview: the depth blur keeps the subject at the centre sharp and softens what lies
// nearer or farther, by the depth map; frames reach the drawing view on the main queue.
#include "preview/MetalObject.h"

#include "platform/dispatch/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/Float16.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/layers/Layer.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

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

// A depth map a quarter of the frame's size: `centre` inside the middle rectangle (the subject),
// `around` elsewhere.
std::shared_ptr<imaging::PixelBuffer> depthMap(imaging::PixelFormat format, const std::function<float(int, int)>& value) {
    const auto map = imaging::PixelBuffer::make(kWidth / 4, kHeight / 4, format);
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

void writePicture(const gfx::Bitmap& bitmap, const std::string& name) {
    const auto folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "preview";
    std::filesystem::create_directories(folder);
    bitmap.writePNG(folder / (name + ".png"));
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

TEST(MetalObjectTest, WhatLiesNearerThanTheSubjectIsSoftenedToo) {
    // A band across the top at 0.25 m, in front of the subject at 1 m; the rest at 1 m.
    const auto depth = depthMap(imaging::PixelFormat::disparityFloat16, [](int, int y) { return y < 8 ? 4.0f : 1.0f; });
    const auto frame = testFrame();
    const auto blurred = MetalObject::depthBlur(frame, depth.get());
    EXPECT_LT(contrast(blurred, 40, 4, 8), 40);
    EXPECT_EQ(contrast(blurred, 4, 100, 8), 255);
}

TEST(MetalObjectTest, DepthInMetresBlursLikeTheSameDisparity) {
    const auto frame = testFrame();
    const auto metres = depthMap(imaging::PixelFormat::depthFloat32, [](int x, int y) { return inSubject(x, y) ? 1.0f : 4.0f; });
    EXPECT_TRUE(samePixels(MetalObject::depthBlur(frame, metres.get()), MetalObject::depthBlur(frame, subjectDisparity().get())));
}

TEST(MetalObjectTest, WithoutUsableDepthTheFrameIsShownAsItIs) {
    const auto frame = testFrame();
    const auto noDepthAtTheCentre =
        depthMap(imaging::PixelFormat::disparityFloat16, [](int x, int y) { return inSubject(x, y) ? 0.0f : 0.5f; });
    const auto colour = imaging::PixelBuffer::make(kWidth / 4, kHeight / 4, imaging::PixelFormat::bgra8);
    struct Case {
        const char* name;
        const imaging::PixelBuffer* depth;
    };
    for (const auto& c : {Case{"no map", nullptr}, Case{"no depth at the centre", noDepthAtTheCentre.get()},
                          Case{"not a depth map", colour.get()}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(samePixels(MetalObject::depthBlur(frame, c.depth), frame));
    }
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
                          Case{MetalObject::focusPeakingFilter, true, false, false}}) {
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
        EXPECT_TRUE(samePixels(*shown, renderer.lastRenderedFrame()));
        EXPECT_EQ(samePixels(*shown, testFrame()), !c.blurred);
    }
}

TEST(MetalObjectTest, AClearedDepthMapStopsTheBlur) {
    MetalObject renderer(nullptr, MetalObject::depthBlurFilter, false, false, {0, 0, 60, 80});
    renderer.setDepthPixelBuffer(subjectDisparity());
    EXPECT_NE(renderer.depthPixelBuffer(), nullptr);
    renderer.setDepthPixelBuffer(nullptr);
    renderer.update(imaging::imageFromBitmap(testFrame()));
    EXPECT_TRUE(samePixels(renderer.lastRenderedFrame(), testFrame()));
}

}  // namespace
