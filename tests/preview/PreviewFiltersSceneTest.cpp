// The filtered preview over frames of the simulated room, as the camera delivers them: focus
// peaking marks the edges that are in focus and not those that are not; the clipping preview
// marks the blown-out window red and the unlit corners blue. Each renderer's view is drawn to a
// picture kept under the test output folder (preview/scene-*.png).
#include "preview/MetalObject.h"

#include "platform/capture/FrameSettings.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/Image.h"
#include "platform/layers/Layer.h"
#include "platform/layers/LayerRenderer.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace preview_filters_scene_tests {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;

capture::FrameSettings camera(double lensPosition, double exposureDuration, double iso) {
    capture::FrameSettings s;
    s.exposureDuration = exposureDuration;
    s.iso = iso;
    s.fieldOfView = 73.9;
    s.minimumFocusDistance = 0.15;
    s.aperture = 1.78;
    s.lensPosition = lensPosition;
    return s;
}

std::shared_ptr<imaging::Image> frame(const capture::FrameSettings& settings) {
    return imaging::Image::make(
        capture::SceneSimulator::shared().render(settings, kWidth, kHeight, capture::VideoOrientation::portrait, false, 1));
}

// What the renderer's view shows for the frame, drawn as the screen would draw it.
gfx::Bitmap shown(int filterType, const std::shared_ptr<imaging::Image>& image, const std::string& name) {
    MetalObject renderer(nullptr, filterType, false, false, {0, 0, kWidth / 2.0, kHeight / 2.0});
    renderer.update(image);
    dispatch::Clock::advance(0);
    const auto picture = layers::LayerRenderer::renderToBitmap(renderer.metalView->layer(), 2);
    const auto folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "preview";
    std::filesystem::create_directories(folder);
    (void)picture.writePNG(folder / ("scene-" + name + ".png"));
    (void)imaging::bitmapFromImage(*image)->writePNG(folder / ("scene-" + name + "-frame.png"));
    return picture;
}

struct Marks {
    int cyan = 0;
    int red = 0;
    int blue = 0;
};

// Pixels of the shown picture that carry a mark the frame does not have (fully cyan, clipping red
// or blue), over a region of the frame (fractions of its size).
Marks marks(const gfx::Bitmap& picture, const imaging::Image& image, double x0, double y0, double x1, double y1) {
    const auto original = *imaging::bitmapFromImage(image);
    Marks m;
    for (int y = static_cast<int>(y0 * kHeight); y < static_cast<int>(y1 * kHeight); ++y)
        for (int x = static_cast<int>(x0 * kWidth); x < static_cast<int>(x1 * kWidth); ++x) {
            const auto p = picture.pixel(x, y);
            const auto o = original.pixel(x, y);
            if (p == o) continue;
            // Full cyan where the frame had none: an edge at full glow.
            if (p.r == o.r && p.g >= 250 && p.b >= 250 && o.g < 200 && o.b < 200) ++m.cyan;
            if (p == gfx::RGBA8{255, 26, 26, 255}) ++m.red;
            if (p == gfx::RGBA8{0, 26, 255, 255}) ++m.blue;
        }
    return m;
}

TEST(PreviewFiltersScene, PeakingMarksTheEdgesInFocusOnly) {
    // The star chart on the wall in focus, then the lens at its closest, the wall soft.
    const auto sharp = frame(camera(0.96, 1.0 / 60, 100));
    const auto soft = frame(camera(0.0, 1.0 / 60, 100));
    const auto focused = shown(MetalObject::focusPeakingFilter, sharp, "peaking-in-focus");
    const auto defocused = shown(MetalObject::focusPeakingFilter, soft, "peaking-out-of-focus");
    // The star chart's middle: the frame's 0.4...0.6 × 0.42...0.56.
    const auto inFocus = marks(focused, *sharp, 0.4, 0.42, 0.6, 0.56);
    const auto outOfFocus = marks(defocused, *soft, 0.4, 0.42, 0.6, 0.56);
    EXPECT_GT(inFocus.cyan, 300) << outOfFocus.cyan;
    EXPECT_LT(outOfFocus.cyan * 5, inFocus.cyan);
    EXPECT_EQ(inFocus.red + inFocus.blue, 0);
}

// Pixels of the shown picture that differ from the frame at all, over a region.
int changed(const gfx::Bitmap& picture, const imaging::Image& image, double x0, double y0, double x1, double y1) {
    const auto original = *imaging::bitmapFromImage(image);
    int count = 0;
    for (int y = static_cast<int>(y0 * kHeight); y < static_cast<int>(y1 * kHeight); ++y)
        for (int x = static_cast<int>(x0 * kWidth); x < static_cast<int>(x1 * kWidth); ++x)
            if (picture.pixel(x, y) != original.pixel(x, y)) ++count;
    return count;
}

TEST(PreviewFiltersScene, PeakingLeavesFlatAreasUnmarkedAtEveryISO) {
    // The same light at ISO 100 and at the wide camera's highest ISO (6400, a 64th of the
    // duration): the plain wall above the chart (the frame's 0.36...0.54 × 0.04...0.22) takes no
    // mark for its grain, while the star chart in focus is marked at both.
    struct Case {
        const char* name;
        double iso;
    };
    for (const Case& c : {Case{"iso-100", 100}, Case{"iso-6400", 6400}}) {
        SCOPED_TRACE(c.name);
        const auto image = frame(camera(0.96, 1.0 / 60 * 100 / c.iso, c.iso));
        const auto picture = shown(MetalObject::focusPeakingFilter, image, std::string("peaking-") + c.name);
        const int wall = changed(picture, *image, 0.36, 0.04, 0.54, 0.22);
        EXPECT_LE(wall, 10) << "of " << int(0.18 * kWidth) * int(0.18 * kHeight);
        EXPECT_GT(marks(picture, *image, 0.4, 0.42, 0.6, 0.56).cyan, 300);
    }
}

TEST(PreviewFiltersScene, ClippingMarksTheBlownWindowAndTheBlackShadows) {
    // Overexposed, the window (frame 0.58...0.9 × 0.03...0.27) burns out; underexposed, the dark
    // door (0.66...0.97 × 0.48...0.85) goes black.
    const auto bright = frame(camera(0.96, 1.0 / 15, 800));
    const auto dark = frame(camera(0.96, 1.0 / 8000, 25));
    const auto overexposed = shown(MetalObject::clippingFilter, bright, "clipping-overexposed");
    const auto underexposed = shown(MetalObject::clippingFilter, dark, "clipping-underexposed");
    const auto window = marks(overexposed, *bright, 0.62, 0.06, 0.86, 0.24);
    const auto door = marks(underexposed, *dark, 0.7, 0.52, 0.93, 0.8);
    EXPECT_GT(window.red, 0.8 * 0.24 * 0.18 * kWidth * kHeight);
    EXPECT_EQ(window.blue, 0);
    EXPECT_GT(door.blue, 0.5 * 0.23 * 0.28 * kWidth * kHeight);
    EXPECT_EQ(door.red, 0);
}

}  // namespace
}  // namespace preview_filters_scene_tests
