// Following a textured patch over a plain background from frame to frame: the box follows the
// patch whichever way the frame is stored, the confidence stays high while the patch is there and
// falls away when it vanishes, and frames or boxes that cannot be searched are reported.
#include "platform/imaging/PixelBuffer.h"
#include "platform/vision/SequenceRequestHandler.h"
#include "platform/vision/TrackObjectRequest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sequence_tracking_tests {
namespace {

using vision::DetectedObjectObservation;
using vision::ImageOrientation;
using vision::SequenceRequestHandler;
using vision::TrackObjectRequest;

// Positions in these tests are in picture pixels, counted from the top left of the picture as
// shown. The two sides differ, so code that swaps the axes by mistake gives a wrong box instead of
// passing by luck.
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr int kPatch = 96;

// A picture as shown (grey levels by picture coordinates), stored in a BGRA buffer the way the
// orientation says.
std::shared_ptr<imaging::PixelBuffer> storeAs(const std::function<std::uint8_t(int x, int y)>& grey,
                                              ImageOrientation orientation) {
    // This relies on the enumerators that swap the axes being numbered from 5 up, as in EXIF. For
    // those the stored buffer is 480 wide and 640 high.
    const bool quarter = static_cast<int>(orientation) >= 5;
    const int w = quarter ? kPictureHeight : kPictureWidth;
    const int h = quarter ? kPictureWidth : kPictureHeight;
    auto buffer = imaging::PixelBuffer::make(w, h, imaging::PixelFormat::bgra8);
    for (int row = 0; row < h; ++row) {
        // Asking the buffer for the start of each row keeps the fill correct even if rows are
        // padded at the end.
        std::uint8_t* p = buffer->row(row);
        for (int col = 0; col < w; ++col, p += 4) {
            // The loop walks the stored pixels and works back to the picture pixel each one shows,
            // so none is left unset. With `right`, for example, stored column 0 of row 0 gives x =
            // 640 - 1 - 0 = 639 and y = 0, the picture's top right corner.
            int x = col, y = row;
            switch (orientation) {
                case ImageOrientation::up: break;
                case ImageOrientation::upMirrored: x = w - 1 - col; break;
                case ImageOrientation::down: x = w - 1 - col; y = h - 1 - row; break;
                case ImageOrientation::downMirrored: y = h - 1 - row; break;
                case ImageOrientation::leftMirrored: x = row; y = col; break;
                case ImageOrientation::right: x = h - 1 - row; y = col; break;
                case ImageOrientation::rightMirrored: x = h - 1 - row; y = w - 1 - col; break;
                case ImageOrientation::left: x = row; y = w - 1 - col; break;
            }
            const std::uint8_t v = grey(x, y);
            // Three equal colour channels make a neutral grey, and alpha 255 makes it opaque.
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return buffer;
}

// A gentle gradient with a little noise, and, when placed, a patch of random dark and light
// 8-pixel blocks with its top left at (left, top).
class PatchScene {
public:
    PatchScene() {
        // The fixed seed gives the same scene on each run with the same standard library. The
        // blocks are drawn before the noise from one generator, so changing the number of blocks
        // changes the noise too.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> level(30, 225);
        for (auto& block : blocks_) block = static_cast<std::uint8_t>(level(random));
        std::uniform_int_distribution<int> grain(-3, 3);
        for (auto& g : noise_) g = grain(random);
    }

    // The returned function reads the scene through `this`, so it must not be called after the
    // scene is gone. The patch position is copied into it.
    std::function<std::uint8_t(int, int)> picture(std::optional<gfx::Point> patchAt) const {
        return [this, patchAt](int x, int y) -> std::uint8_t {
            if (patchAt) {
                const int px = x - static_cast<int>(patchAt->x), py = y - static_cast<int>(patchAt->y);
                // With the patch at (200, 150), pixel (210, 170) gives px = 10 and py = 20, which
                // is block row 2, column 1, so index 2 * 12 + 1 = 25.
                if (px >= 0 && py >= 0 && px < kPatch && py < kPatch)
                    return blocks_[static_cast<std::size_t>((py / 8) * (kPatch / 8) + px / 8)];
            }
            // The noise depends on the position alone, so the background stands still from frame
            // to frame and only the patch moves. The remainder keeps the index within 0 to 996,
            // and the grey stays between 97 and 142, so the cast loses nothing.
            return static_cast<std::uint8_t>(100 + x / 16 + noise_[static_cast<std::size_t>((x * 31 + y * 17) % 997)]);
        };
    }

private:
    std::uint8_t blocks_[(kPatch / 8) * (kPatch / 8)] = {};
    int noise_[997] = {};
};

// The patch's box, normalised with the origin at the bottom left.
gfx::Rect boxOf(gfx::Point topLeft) {
    // The vertical axis is flipped, so the origin comes from the patch's lower edge. For a top
    // left of (200, 150) the box is x = 200 / 640 = 0.3125, y = 1 - 246 / 480 = 0.4875, width 0.15
    // and height 0.2.
    return {topLeft.x / kPictureWidth, 1 - (topLeft.y + kPatch) / kPictureHeight,
            static_cast<double>(kPatch) / kPictureWidth, static_cast<double>(kPatch) / kPictureHeight};
}

// One frame through the handler: the request's one result.
DetectedObjectObservation trackOnce(SequenceRequestHandler& handler, const DetectedObjectObservation& from,
                                    const std::shared_ptr<imaging::PixelBuffer>& frame, ImageOrientation orientation) {
    // The callback holds this local by reference and the count is checked right after `perform`,
    // so the completion has to run before `perform` returns.
    int completions = 0;
    auto request = std::make_shared<TrackObjectRequest>(
        from, [&completions](TrackObjectRequest&, const std::optional<std::string>& error) {
            ++completions;
            // The streamed text is evaluated only when the expectation fails, so an empty optional
            // is not dereferenced here.
            EXPECT_FALSE(error.has_value()) << *error;
        });
    const auto performed = handler.perform({request}, frame, orientation);
    EXPECT_TRUE(performed) << (performed ? "" : performed.error());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->results().size(), 1u);
    // Handing back the input when there is no result avoids calling `front` on an empty list, and
    // the expectation above has already recorded the failure.
    return request->results().empty() ? from : request->results().front();
}

class SequenceTrackingTest : public ::testing::TestWithParam<ImageOrientation> {};

TEST_P(SequenceTrackingTest, FollowsAMovingPatchAndLosesConfidenceWhenItVanishes) {
    const ImageOrientation orientation = GetParam();
    const PatchScene scene;
    // One handler takes the whole sequence of 16 frames: the first, 12 with the patch moving and 3
    // without it.
    SequenceRequestHandler handler;
    gfx::Point at{200, 150};
    auto observation = DetectedObjectObservation::withBoundingBox(boxOf(at));
    const auto start = trackOnce(handler, observation, storeAs(scene.picture(at), orientation), orientation);
    EXPECT_EQ(start.uuid, observation.uuid);
    EXPECT_FLOAT_EQ(start.confidence, 1.0f);
    observation = start;

    for (int frame = 1; frame <= 12; ++frame) {
        // After 12 steps the patch is at (332, 222), still wholly inside the picture. A step of 11
        // across is more than the tolerance of 6, so a box that stayed put would fail on the first
        // move.
        at = {at.x + 11, at.y + 6};
        observation = trackOnce(handler, observation, storeAs(scene.picture(at), orientation), orientation);
        const gfx::Rect expected = boxOf(at);
        // Within one grid cell (the patch's side over the accurate level's cells).
        EXPECT_NEAR(observation.boundingBox.origin.x, expected.origin.x, 6.0 / kPictureWidth) << "frame " << frame;
        EXPECT_NEAR(observation.boundingBox.origin.y, expected.origin.y, 6.0 / kPictureHeight) << "frame " << frame;
        // Tracking moves the box but must not resize it.
        EXPECT_DOUBLE_EQ(observation.boundingBox.size.width, expected.size.width);
        EXPECT_GT(observation.confidence, 0.5f) << "frame " << frame;
    }

    // The patch is gone: nothing on the plain background looks like it.
    for (int frame = 0; frame < 3; ++frame) {
        // Each lost observation is fed into the next search, so the confidence has to stay low and
        // not recover on plain background.
        const auto lost = trackOnce(handler, observation, storeAs(scene.picture(std::nullopt), orientation), orientation);
        EXPECT_LT(lost.confidence, 0.2f);
        observation = lost;
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, SequenceTrackingTest,
                         ::testing::Values(ImageOrientation::up, ImageOrientation::upMirrored, ImageOrientation::down,
                                           ImageOrientation::downMirrored, ImageOrientation::leftMirrored,
                                           ImageOrientation::right, ImageOrientation::rightMirrored,
                                           ImageOrientation::left));

TEST(SequenceTrackingErrorsTest, FramesAndBoxesThatCannotBeSearchedAreReported) {
    const PatchScene scene;
    // This frame is a valid one, so the two cases that use it can fail only because of their box.
    const auto frame = storeAs(scene.picture(gfx::Point{10, 10}), ImageOrientation::up);
    struct Case {
        const char* name;
        std::shared_ptr<imaging::PixelBuffer> frame;
        gfx::Rect box;
    };
    const Case cases[] = {
        {"no frame", nullptr, boxOf({10, 10})},
        {"not BGRA", imaging::PixelBuffer::make(64, 64, imaging::PixelFormat::rgba16), boxOf({10, 10})},
        {"empty box", frame, gfx::Rect(0.2, 0.2, 0, 0.1)},
        {"box not a number", frame, gfx::Rect(std::nan(""), 0.2, 0.1, 0.1)},
    };
    for (const auto& c : cases) {
        SequenceRequestHandler handler;
        std::optional<std::string> reported;
        auto request = std::make_shared<TrackObjectRequest>(
            DetectedObjectObservation::withBoundingBox(c.box),
            [&reported](TrackObjectRequest&, const std::optional<std::string>& error) { reported = error; });
        const auto performed = handler.perform({request}, c.frame, ImageOrientation::up);
        // The lines below read the error, which exists only on failure, so the test has to stop
        // here if the call succeeded.
        ASSERT_FALSE(performed) << c.name;
        EXPECT_FALSE(performed.error().empty()) << c.name;
        // The completion must get the same text that `perform` returns. A completion that never
        // ran leaves `reported` empty and fails here as well.
        EXPECT_EQ(reported, std::optional<std::string>(performed.error())) << c.name;
        EXPECT_TRUE(request->results().empty()) << c.name;
    }
}

}  // namespace
}  // namespace sequence_tracking_tests
