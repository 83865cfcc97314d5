// The subject tracker: following a patch that moves across the frames (drawn, and of the simulated
// scene under a panning camera, straight and mirrored), losing it when it is gone, and the running
// confidence that decides between the two.
#include "capture/ObjectTracker.h"

#include "platform/capture/FrameSettings.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/imaging/PixelBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace object_tracker_tests {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;

// Where a rectangle of a portrait frame (pixels) lies on the sensor's landscape picture (0...1,
// origin top left): the metadata-output convention the tracker reports in.
gfx::Rect sensorRect(const gfx::Rect& frameRect, bool mirrored, int width = kWidth, int height = kHeight) {
    const double left = frameRect.origin.x / width, right = (frameRect.origin.x + frameRect.size.width) / width;
    const double top = frameRect.origin.y / height, bottom = (frameRect.origin.y + frameRect.size.height) / height;
    // Portrait turns the sensor a quarter clockwise: sensor x runs down the frame, sensor y runs
    // from the frame's right edge to its left (from left to right once mirrored).
    const double sensorTop = mirrored ? left : 1 - right;
    return gfx::Rect(top, sensorTop, bottom - top, right - left);
}

// The tracker's own box for a sensor rectangle: origin at the bottom left.
ObjectTracker::DetectedObjectObservation startFor(const gfx::Rect& sensor) {
    return {gfx::Rect(sensor.origin.x, 1 - (sensor.origin.y + sensor.size.height), sensor.size.width,
                      sensor.size.height),
            1.0f};
}

std::uint8_t noise(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<std::uint8_t>(h >> 24);
}

// A frame of a faint blocky texture with, optionally, a bold one in the square `patch` (whose
// texture moves with it).
std::shared_ptr<imaging::PixelBuffer> drawnFrame(std::optional<gfx::Rect> patch) {
    auto frame = imaging::PixelBuffer::make(kWidth, kHeight, imaging::PixelFormat::bgra8);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = frame->row(y);
        for (int x = 0; x < kWidth; ++x) {
            int v = 100 + noise(x / 8, y / 8, 7) / 8;
            if (patch && x >= patch->origin.x && x < patch->origin.x + patch->size.width && y >= patch->origin.y &&
                y < patch->origin.y + patch->size.height) {
                const int px = x - static_cast<int>(patch->origin.x), py = y - static_cast<int>(patch->origin.y);
                v = noise(px / 8, py / 8, 99);
            }
            row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = static_cast<std::uint8_t>(v);
            row[4 * x + 3] = 255;
        }
    }
    return frame;
}

struct Recorder {
    std::vector<gfx::Rect> updates;
    int finishes = 0;
    float confidenceAtFinish = -1;

    std::shared_ptr<ObjectTracker> track(ObjectTracker::DetectedObjectObservation start) {
        auto tracker = std::make_shared<ObjectTracker>(start, nullptr, nullptr);
        std::weak_ptr<ObjectTracker> weak = tracker;
        tracker->didUpdate = [this](double x, double y, double w, double h) { updates.emplace_back(x, y, w, h); };
        tracker->didFinish = [this, weak] {
            ++finishes;
            confidenceAtFinish = weak.lock()->averageConfidence;
        };
        return tracker;
    }
};

void expectNear(const gfx::Rect& actual, const gfx::Rect& expected, double tolerance) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

TEST(ObjectTrackerTest, FollowsADrawnPatchAndLosesItWhenItIsGone) {
    const auto patchAt = [](int k) { return gfx::Rect(150 + 6 * k, 200 + 4 * k, 96, 96); };
    Recorder recorder;
    const auto tracker = recorder.track(startFor(sensorRect(patchAt(0), false)));
    constexpr int frames = 20;
    for (int k = 0; k < frames; ++k) {
        tracker->track(drawnFrame(patchAt(k)));
        ASSERT_EQ(recorder.updates.size(), static_cast<std::size_t>(k + 1));
        SCOPED_TRACE(k);
        // Within a grid cell of where the patch is.
        expectNear(recorder.updates.back(), sensorRect(patchAt(k), false), 6.0 / kWidth);
    }
    // Sure of it, far above the limit (the patch moves by fractions of the search grid's cells).
    EXPECT_GT(tracker->averageConfidence, 0.5f);

    // The patch is gone: nothing matches, and the running confidence halves three times before
    // tracking ends on the fourth frame, reset to 1 first.
    for (int k = 0; k < 4; ++k) tracker->track(drawnFrame(std::nullopt));
    EXPECT_EQ(recorder.updates.size(), static_cast<std::size_t>(frames + 3));
    EXPECT_EQ(recorder.finishes, 1);
    EXPECT_FLOAT_EQ(recorder.confidenceAtFinish, 1.0f);
}

TEST(ObjectTrackerTest, FollowsAPatchOfTheSimulatedSceneUnderAPanningCamera) {
    // A larger frame of the scene, with its noise, of which each frame shows a window that moves
    // by (3, 5) pixels a frame: what is in the picture moves the other way.
    constexpr int bigWidth = 720, bigHeight = 960;
    capture::FrameSettings settings;
    settings.exposureDuration = 1.0 / 60;
    settings.iso = 400;
    settings.fieldOfView = 73.9;
    settings.minimumFocusDistance = 0.15;
    settings.aperture = 1.78;
    settings.lensPosition = 1.0 - (1.0 / 1.2) / (1.0 / 0.15);
    const auto windowOf = [&](std::uint64_t k, bool mirrored) {
        const auto big = capture::SceneSimulator::shared().render(settings, bigWidth, bigHeight,
                                                                  capture::VideoOrientation::portrait, mirrored, k);
        auto frame = imaging::PixelBuffer::make(kWidth, kHeight, imaging::PixelFormat::bgra8);
        const int ox = 60 + 3 * static_cast<int>(k), oy = 80 + 5 * static_cast<int>(k);
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(big->row(y + oy) + 4 * ox, 4 * kWidth, frame->row(y));
        return frame;
    };
    // The most textured 100 × 100 square of the first frame, away from the edges.
    const auto first = windowOf(0, false);
    gfx::Rect subject;
    double bestVariance = -1;
    for (int y = 120; y + 100 <= kHeight - 200; y += 20) {
        for (int x = 100; x + 100 <= kWidth - 100; x += 20) {
            double sum = 0, squares = 0;
            for (int j = 0; j < 100; j += 2)
                for (int i = 0; i < 100; i += 2) {
                    const double v = first->row(y + j)[4 * (x + i) + 1];
                    sum += v;
                    squares += v * v;
                }
            const double variance = squares / 2500 - (sum / 2500) * (sum / 2500);
            if (variance > bestVariance) {
                bestVariance = variance;
                subject = gfx::Rect(x, y, 100, 100);
            }
        }
    }
    ASSERT_GT(bestVariance, 100.0);

    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "straight");
        // The same stretch of scene in the mirrored picture lies mirrored left to right.
        const gfx::Rect start =
            mirrored ? gfx::Rect(bigWidth - 2 * 60 - subject.origin.x - 100, subject.origin.y, 100, 100) : subject;
        Recorder recorder;
        const auto tracker = recorder.track(startFor(sensorRect(start, mirrored)));
        tracker->isMirrored = mirrored;
        constexpr int frames = 25;
        for (int k = 0; k < frames; ++k) tracker->track(windowOf(static_cast<std::uint64_t>(k), mirrored));
        ASSERT_EQ(recorder.updates.size(), static_cast<std::size_t>(frames));
        EXPECT_EQ(recorder.finishes, 0);
        const gfx::Rect last(start.origin.x - 3 * (frames - 1), start.origin.y - 5 * (frames - 1), 100, 100);
        expectNear(recorder.updates.back(), sensorRect(last, mirrored), 8.0 / kWidth);
    }
}

TEST(ObjectTrackerTest, TheRunningConfidenceDecidesBetweenUpdateAndFinish) {
    struct Case {
        const char* name;
        float confidence;
        int frames;
        int updates;
        int finishes;
        float averageAfter;
    };
    const Case cases[] = {
        // Steady at 0.9: the average approaches 0.9 and tracking goes on.
        {"steady", 0.9f, 12, 12, 0, 0.9f},
        // Lost at once: 0.5, 0.25, 0.125 still update; 0.0625 ends it, reset to 1.
        {"lost", 0.0f, 4, 3, 1, 1.0f},
        // Just above the limit for ever: (1 + 0.11 * (2^n - 1)) / 2^n stays above 0.1.
        {"weak", 0.11f, 20, 20, 0, 0.11f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        const auto tracker = recorder.track({gfx::Rect(0.2, 0.3, 0.1, 0.2), 1.0f});
        for (int i = 0; i < c.frames; ++i)
            tracker->handleTrackingResult(ObjectTracker::DetectedObjectObservation{gfx::Rect(0.2, 0.3, 0.1, 0.2), c.confidence});
        EXPECT_EQ(static_cast<int>(recorder.updates.size()), c.updates);
        EXPECT_EQ(recorder.finishes, c.finishes);
        EXPECT_NEAR(tracker->averageConfidence, c.averageAfter, 1e-3);
        // Reported in the metadata-output convention: the top edge, measured from the top.
        if (!recorder.updates.empty()) expectNear(recorder.updates.front(), gfx::Rect(0.2, 0.5, 0.1, 0.2), 1e-9);
    }

    // A frame without a usable result, or one that cannot be read, changes nothing.
    Recorder recorder;
    const auto tracker = recorder.track({gfx::Rect(0.2, 0.3, 0.1, 0.2), 1.0f});
    tracker->averageConfidence = 0.5f;
    tracker->handleTrackingResult(std::nullopt);
    tracker->track(nullptr);
    tracker->track(imaging::PixelBuffer::make(kWidth, kHeight, imaging::PixelFormat::rgba16));
    EXPECT_TRUE(recorder.updates.empty());
    EXPECT_EQ(recorder.finishes, 0);
    EXPECT_FLOAT_EQ(tracker->averageConfidence, 0.5f);
    EXPECT_EQ(tracker->lastObservation->boundingBox, gfx::Rect(0.2, 0.3, 0.1, 0.2));
}

}  // namespace
}  // namespace object_tracker_tests
