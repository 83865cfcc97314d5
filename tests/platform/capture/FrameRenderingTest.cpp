// The scene simulator's frames: how they respond to exposure, ISO, white balance, focus, zoom and
// the torch, and its depth maps. Every frame is written as PNG under the test output folder.
#include "platform/capture/SceneSimulator.h"
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/Float16.h"
#include "support/FrameProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace frame_rendering_tests {
namespace {

using capture::FrameSettings;
using capture::SceneSimulator;
using capture::VideoOrientation;
using capture_test::measure;
using capture_test::Region;

// The wide camera at 1/60 s and ISO 100, focused on the target in the middle (1.2 m), with
// neutral gains.
FrameSettings wideCamera() {
    FrameSettings s;
    s.exposureDuration = 1.0 / 60;
    s.iso = 100;
    s.fieldOfView = 73.9;
    s.minimumFocusDistance = 0.15;
    s.aperture = 1.78;
    s.lensPosition = 1.0 - (1.0 / 1.2) / (1.0 / 0.15);
    s.gains = {1.0f, 1.0f, 1.0f};
    return s;
}

// Portrait frames, as the phone is held: the scene shows upright.
std::shared_ptr<imaging::PixelBuffer> portrait(const FrameSettings& s, std::uint64_t index = 0) {
    return SceneSimulator::shared().render(s, 480, 640, VideoOrientation::portrait, false, index);
}

std::shared_ptr<imaging::PixelBuffer> render(const FrameSettings& s, const std::string& name, std::uint64_t index = 0) {
    auto frame = portrait(s, index);
    capture_test::writeFrame(*frame, "rendering", name);
    return frame;
}

// The plain wall above the chart, the star of the focus target, the ball near the camera.
const Region kWall{0.36, 0.04, 0.54, 0.22};
const Region kStar{0.45, 0.45, 0.55, 0.55};
const Region kBall{0.10, 0.74, 0.30, 0.86};

TEST(FrameRenderingTest, BrightnessFollowsDurationISOAndTorch) {
    const auto base = measure(*render(wideCamera(), "base"), kWall);
    struct Case {
        const char* name;
        std::function<void(FrameSettings&)> change;
        Region region;
    };
    const Case brighter[] = {
        {"duration-doubled", [](FrameSettings& s) { s.exposureDuration *= 2; }, kWall},
        {"iso-doubled", [](FrameSettings& s) { s.iso *= 2; }, kWall},
        {"torch", [](FrameSettings& s) { s.torchLevel = 1; }, kBall},
    };
    for (const auto& c : brighter) {
        SCOPED_TRACE(c.name);
        FrameSettings s = wideCamera();
        const auto before = measure(*portrait(s), c.region);
        c.change(s);
        const auto after = measure(*render(s, c.name), c.region);
        EXPECT_GT(after.luma, before.luma + 15);
    }
    // Doubling the duration and doubling the ISO let in the same light.
    FrameSettings longer = wideCamera(), higher = wideCamera();
    longer.exposureDuration *= 2;
    higher.iso *= 2;
    EXPECT_NEAR(measure(*render(longer, "duration-doubled"), kWall).luma, measure(*render(higher, "iso-doubled"), kWall).luma, 2.0);
    EXPECT_GT(base.luma, 60);
    EXPECT_LT(base.luma, 200);
}

TEST(FrameRenderingTest, OverexposureClipsTheHighlightsAndTheLampAlwaysClips) {
    FrameSettings s = wideCamera();
    const auto normal = measure(*render(s, "base"));
    s.exposureDuration *= 8;
    const auto over = measure(*render(s, "overexposed"));
    EXPECT_GT(normal.clipped, 0.0);  // the lamp's bulb and the window
    EXPECT_LT(normal.clipped, 0.2);
    EXPECT_GT(over.clipped, 0.5);
}

TEST(FrameRenderingTest, NoiseGrowsWithISOAtEqualBrightness) {
    // The same exposure twice: at ISO 100 and at ISO 3200 with 1/32 of the duration.
    FrameSettings low = wideCamera(), high = wideCamera();
    high.iso = 3200;
    high.exposureDuration = low.exposureDuration / 32;
    const auto quiet = measure(*render(low, "iso-100"), kWall);
    const auto noisy = measure(*render(high, "iso-3200"), kWall);
    EXPECT_NEAR(quiet.luma, noisy.luma, 3.0);
    EXPECT_GT(noisy.spread, quiet.spread * 3);
    // The noise differs from frame to frame.
    const auto a = SceneSimulator::shared().render(high, 64, 48, VideoOrientation::landscapeRight, false, 1);
    const auto b = SceneSimulator::shared().render(high, 64, 48, VideoOrientation::landscapeRight, false, 2);
    EXPECT_NE(std::memcmp(a->data(), b->data(), a->size()), 0);
}

TEST(FrameRenderingTest, TheSameFrameIndexGivesTheSameFrameEvenInReusedBuffers) {
    // Frames are rendered in bands on several threads into recycled buffers that are not cleared:
    // a frame rendered again after another of the same size (in the first one's storage) comes
    // out byte for byte the same, in portrait and in landscape, and a still's after another still
    // (whose blur pyramid it then inherits), whatever frame came between.
    auto& simulator = SceneSimulator::shared();
    FrameSettings noisy = wideCamera();
    noisy.iso = 3200;
    noisy.exposureDuration /= 32;
    FrameSettings brighter = wideCamera();
    brighter.exposureDuration *= 8;  // mostly white
    FrameSettings focusedFar = noisy;
    focusedFar.lensPosition = 1.0;
    for (const auto& [width, height] : {std::pair{1440, 1920}, std::pair{640, 480}, std::pair{4032, 3024}}) {
        SCOPED_TRACE(width);
        const auto orientation = width < height ? VideoOrientation::portrait : VideoOrientation::landscapeRight;
        const auto bytes = [&](const FrameSettings& s, std::uint64_t index) {
            const auto frame = simulator.render(s, width, height, orientation, false, index);
            return std::vector<std::uint8_t>(frame->data(), frame->data() + frame->size());
        };
        // Each made after a frame at other settings: nothing of the frame before is shared.
        bytes(brighter, 9);
        const auto first = bytes(noisy, 7);
        bytes(brighter, 9);
        const auto far = bytes(focusedFar, 7);
        // Made again after a frame at the same settings (the blur pyramid shared with it) or at
        // settings that differ in one thing: the same bytes.
        const struct {
            const FrameSettings& between;
            const FrameSettings& settings;
            const std::vector<std::uint8_t>& expected;
            const char* name;
        } cases[] = {{brighter, noisy, first, "after a brighter frame"},
                     {noisy, noisy, first, "after a frame at the same settings"},
                     {focusedFar, noisy, first, "after a frame focused far"},
                     {noisy, focusedFar, far, "focused far after a frame focused near"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            bytes(c.between, 8);
            EXPECT_TRUE(bytes(c.settings, 7) == c.expected);
        }
    }
}

TEST(FrameRenderingTest, AFrameAtAnotherFocusIsTheFrameMadeFromNothing) {
    // Frames of one view share its blur pyramid whatever their focus: a frame after one at another
    // focus or aperture comes out byte for byte as the same frame made after a frame of another
    // view (which shares nothing), among them a deep blur after a shallow one, whose deeper
    // levels the view then makes for the first time.
    auto& simulator = SceneSimulator::shared();
    FrameSettings chart = wideCamera(), ball = wideCamera(), far = wideCamera(), nearest = wideCamera(),
                  stoppedDown = wideCamera();
    ball.lensPosition = 1.0 - (1.0 / 0.58) / (1.0 / 0.15);
    far.lensPosition = 1.0;
    nearest.lensPosition = 0.0;
    stoppedDown.aperture = 22;  // hardly a pixel of blur anywhere
    // Another view of the same size, far out of focus: every level of its pyramid made.
    FrameSettings elsewhere = far;
    elsewhere.zoomFactor = 1.5;
    const struct {
        const char* name;
        const FrameSettings& settings;
    } focuses[] = {{"on the chart", chart}, {"on the ball", ball}, {"far", far}, {"nearest", nearest},
                   {"stopped down", stoppedDown}};
    for (const auto& [width, height] : {std::pair{480, 640}, std::pair{640, 480}}) {
        SCOPED_TRACE(width);
        const auto orientation = width < height ? VideoOrientation::portrait : VideoOrientation::landscapeRight;
        const auto bytes = [&](const FrameSettings& s) {
            const auto frame = simulator.render(s, width, height, orientation, false, 3);
            return std::vector<std::uint8_t>(frame->data(), frame->data() + frame->size());
        };
        for (const auto& to : focuses) {
            SCOPED_TRACE(to.name);
            bytes(elsewhere);
            const auto alone = bytes(to.settings);
            for (const auto& from : focuses) {
                SCOPED_TRACE(from.name);
                // The view's pyramid made afresh at the first focus, then the second.
                bytes(elsewhere);
                bytes(from.settings);
                EXPECT_TRUE(bytes(to.settings) == alone);
            }
        }
    }
}

TEST(FrameRenderingTest, ALiveFrameAfterOneAtTheSameSettingsIsTheFrameRenderedAlone) {
    // A live frame after another at the same settings reuses that frame's light before its noise:
    // it comes out byte for byte as the same frame index rendered on its own, in every view, with
    // the blur pyramid's levels in play and with the torch; whatever changed between the two
    // frames (the light, the noise, the view, the scene) gives the fresh frame too.
    auto& simulator = SceneSimulator::shared();
    const auto bytes = [](const std::shared_ptr<imaging::PixelBuffer>& frame) {
        return std::vector<std::uint8_t>(frame->data(), frame->data() + frame->size());
    };
    struct View {
        int width, height;
        VideoOrientation orientation;
        bool mirrored;
    };
    const auto live = [&](const FrameSettings& s, const View& v, std::uint64_t index) {
        return bytes(simulator.renderLive(s, v.width, v.height, v.orientation, v.mirrored, index));
    };
    const auto alone = [&](const FrameSettings& s, const View& v, std::uint64_t index) {
        return bytes(simulator.render(s, v.width, v.height, v.orientation, v.mirrored, index));
    };
    const View upright{480, 640, VideoOrientation::portrait, false};
    const View turned{640, 480, VideoOrientation::landscapeRight, true};
    const View odd{101, 77, VideoOrientation::landscapeLeft, false};
    FrameSettings focusedFar = wideCamera();
    focusedFar.lensPosition = 1.0;  // the ball and the chart far out of focus
    focusedFar.iso = 1600;
    FrameSettings torch = wideCamera();
    torch.torchLevel = 1.0;
    const struct {
        const char* name;
        FrameSettings settings;
        View view;
    } frames[] = {{"plain", wideCamera(), upright},
                  {"turned and mirrored", wideCamera(), turned},
                  {"an odd size turned the other way", focusedFar, odd},
                  {"focused far", focusedFar, upright},
                  {"torch", torch, turned}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        live(f.settings, f.view, 3);
        EXPECT_TRUE(live(f.settings, f.view, 4) == alone(f.settings, f.view, 4));
        EXPECT_TRUE(live(f.settings, f.view, 9) == alone(f.settings, f.view, 9));

        // One thing changed after a frame at these settings.
        FrameSettings brighter = f.settings, noisier = f.settings, warmer = f.settings, refocused = f.settings,
                      zoomed = f.settings, lit = f.settings;
        brighter.exposureDuration *= 2;
        noisier.iso *= 4;  // the same light, four times the gain
        noisier.exposureDuration /= 4;
        warmer.gains = {1.4f, 1.0f, 0.8f};
        refocused.lensPosition = 0.3;
        zoomed.zoomFactor = 1.5;
        lit.torchLevel = f.settings.torchLevel > 0 ? 0.0 : 0.5;
        const struct {
            const char* name;
            const FrameSettings& settings;
            View view;
        } changes[] = {{"brighter", brighter, f.view},
                       {"more gain", noisier, f.view},
                       {"other gains", warmer, f.view},
                       {"refocused", refocused, f.view},
                       {"zoomed", zoomed, f.view},
                       {"torch switched", lit, f.view},
                       {"unmirrored", f.settings, {f.view.width, f.view.height, f.view.orientation, !f.view.mirrored}},
                       {"turned", f.settings, {f.view.height, f.view.width, VideoOrientation::portraitUpsideDown, false}}};
        for (const auto& c : changes) {
            SCOPED_TRACE(c.name);
            live(f.settings, f.view, 5);
            EXPECT_TRUE(live(c.settings, c.view, 6) == alone(c.settings, c.view, 6));
            // And back: the first settings' frame as it is alone.
            EXPECT_TRUE(live(f.settings, f.view, 7) == alone(f.settings, f.view, 7));
        }
    }

    // A session's preview and video data at two sizes, a frame of each at every beat.
    const View video{96, 128, VideoOrientation::portrait, false};
    for (std::uint64_t index = 10; index < 13; ++index) {
        EXPECT_TRUE(live(wideCamera(), upright, index) == alone(wideCamera(), upright, index)) << index;
        EXPECT_TRUE(live(wideCamera(), video, index) == alone(wideCamera(), video, index)) << index;
    }

    // Another scene between two frames at the same settings: its own frame.
    gfx::Bitmap picture(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) picture.setPixel(x, y, gfx::RGBA8{std::uint8_t(x * 6), 120, std::uint8_t(y * 8), 255});
    const auto path = capture_test::outputFolder("rendering") / "live-scene-source.png";
    ASSERT_TRUE(picture.writePNG(path));
    const auto scene = capture::Scene::fromImageFile(path, 5000, 2.0).valueOr(nullptr);
    ASSERT_NE(scene, nullptr);
    live(wideCamera(), upright, 1);
    simulator.setScene(scene);
    const auto other = live(wideCamera(), upright, 2);
    const auto expected = alone(wideCamera(), upright, 2);
    simulator.setScene(nullptr);
    EXPECT_TRUE(other == expected);
}

TEST(FrameRenderingTest, LiveFramesAtUnchangedSettingsShareTheFrameOfTheirNoisePattern) {
    // While the settings stay, a live frame of a phone's preview size takes one of a few patterns
    // of noise, never the one of the frame before, and a frame whose pattern came before is that
    // frame itself, handed out again rather than finished anew; each is still the frame rendered
    // alone. Another exposure makes a frame of its own.
    auto& simulator = SceneSimulator::shared();
    FrameSettings noisy = wideCamera();
    noisy.iso = 1600;
    noisy.exposureDuration /= 16;
    FrameSettings brighter = noisy;
    brighter.exposureDuration *= 2;
    const struct {
        const char* name;
        int width, height;
        VideoOrientation orientation;
        bool mirrored;
    } views[] = {{"upright", 480, 640, VideoOrientation::portrait, false},
                 {"turned and mirrored", 640, 480, VideoOrientation::landscapeRight, true}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        const auto bytes = [](const std::shared_ptr<imaging::PixelBuffer>& frame) {
            return std::vector<std::uint8_t>(frame->data(), frame->data() + frame->size());
        };
        const auto live = [&](const FrameSettings& s, std::uint64_t index) {
            return simulator.renderLive(s, v.width, v.height, v.orientation, v.mirrored, index);
        };
        const auto alone = [&](const FrameSettings& s, std::uint64_t index) {
            return bytes(simulator.render(s, v.width, v.height, v.orientation, v.mirrored, index));
        };
        std::vector<std::shared_ptr<imaging::PixelBuffer>> frames;
        std::vector<std::vector<std::uint8_t>> distinct;
        for (std::uint64_t index = 100; index < 140; ++index) {
            SCOPED_TRACE(index);
            const auto frame = live(noisy, index);
            const auto content = bytes(frame);
            EXPECT_TRUE(content == alone(noisy, index));
            if (!frames.empty()) {
                EXPECT_FALSE(content == bytes(frames.back())) << "the noise stood still";
            }
            // A frame like one before is that one.
            bool seen = false;
            for (const auto& earlier : frames)
                if (bytes(earlier) == content) {
                    EXPECT_EQ(earlier.get(), frame.get());
                    seen = true;
                }
            if (!seen) distinct.push_back(content);
            frames.push_back(frame);
        }
        EXPECT_GE(distinct.size(), 4u);
        EXPECT_LE(distinct.size(), 8u);

        const auto other = live(brighter, 140);
        for (const auto& earlier : frames) EXPECT_NE(earlier.get(), other.get());
        EXPECT_TRUE(bytes(other) == alone(brighter, 140));
    }
}

TEST(FrameRenderingTest, WhiteBalanceGainsTintTheFrame) {
    FrameSettings s = wideCamera();
    const auto neutral = measure(*render(s, "base"), kWall);
    // The room's light is warm: with neutral gains the wall is redder than it is blue.
    EXPECT_GT(neutral.red, neutral.blue + 20);
    s.gains = {1.0f, 1.0f, 2.2f};
    const auto cooled = measure(*render(s, "blue-gain"), kWall);
    EXPECT_GT(cooled.blue, neutral.blue + 30);
    EXPECT_NEAR(cooled.red, neutral.red, 10.0);
}

TEST(FrameRenderingTest, FocusSharpensWhatLiesAtTheFocusDistance) {
    FrameSettings onTarget = wideCamera(), onBall = wideCamera();
    onBall.lensPosition = 1.0 - (1.0 / 0.58) / (1.0 / 0.15);
    const auto targetFrame = render(onTarget, "focus-target"), ballFrame = render(onBall, "focus-ball");
    EXPECT_GT(measure(*targetFrame, kStar).detail, measure(*ballFrame, kStar).detail * 1.5);
    EXPECT_GT(measure(*ballFrame, kBall).detail, measure(*targetFrame, kBall).detail * 1.2);
}

// Where a frame crosses a straight edge that runs along its rows or its columns: the position
// (in pixels, across the edge) at which the green channel's light (the tone curve undone),
// averaged over the middle third along the edge, is halfway between its levels at the two ends.
double edgePosition(const imaging::PixelBuffer& frame) {
    const auto lightAt = [&](int x, int y) {
        const double v = frame.row(y)[x * 4 + 1] / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The profiles across the columns and down the rows; the edge lies across the one whose ends
    // differ the more.
    std::vector<double> across(std::size_t(frame.width()), 0.0), down(std::size_t(frame.height()), 0.0);
    for (int y = frame.height() / 3; y < frame.height() * 2 / 3; ++y)
        for (int x = 0; x < frame.width(); ++x) across[std::size_t(x)] += lightAt(x, y);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = frame.width() / 3; x < frame.width() * 2 / 3; ++x) down[std::size_t(y)] += lightAt(x, y);
    const auto ends = [](const std::vector<double>& profile) {
        double first = 0, last = 0;
        for (std::size_t k = 0; k < 40; ++k) {
            first += profile[k];
            last += profile[profile.size() - 1 - k];
        }
        return std::pair{first / 40, last / 40};
    };
    const auto [acrossFirst, acrossLast] = ends(across);
    const auto [downFirst, downLast] = ends(down);
    const bool useAcross = std::fabs(acrossFirst - acrossLast) > std::fabs(downFirst - downLast);
    const std::vector<double>& profile = useAcross ? across : down;
    const double half = useAcross ? (acrossFirst + acrossLast) / 2 : (downFirst + downLast) / 2;
    for (std::size_t k = 1; k < profile.size(); ++k) {
        const double a = profile[k - 1] - half, b = profile[k] - half;
        if ((a < 0) != (b < 0)) return double(k) - 1 + a / (a - b);
    }
    return -1;
}

TEST(FrameRenderingTest, AnEdgeOutOfFocusSpreadsEvenlyAboutWhereItLiesSharp) {
    // A wall half white, half black at 2 m, split down the middle or across it: in focus, and at
    // blurs from about a pixel to the largest, the edge's halfway point stays where the sharp
    // edge is, in portrait and landscape, so that no level of the blur, nor the out-of-focus
    // picture made from them, shifts the view either way.
    auto& simulator = SceneSimulator::shared();
    const auto focusedAt = [](double metres) {
        FrameSettings s = wideCamera();
        s.lensPosition = 1.0 - (1.0 / metres) / (1.0 / 0.15);
        return s;
    };
    for (const bool splitDown : {true, false}) {
        SCOPED_TRACE(splitDown ? "split down the middle" : "split across");
        gfx::Bitmap picture(400, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                picture.setPixel(x, y, (splitDown ? x < 200 : y < 150) ? gfx::RGBA8{230, 230, 230, 255}
                                                                       : gfx::RGBA8{10, 10, 10, 255});
        const auto path = capture_test::outputFolder("rendering") / "edge-source.png";
        ASSERT_TRUE(picture.writePNG(path));
        const auto scene = capture::Scene::fromImageFile(path, 5000, 2.0).valueOr(nullptr);
        ASSERT_NE(scene, nullptr);
        simulator.setScene(scene);
        for (const auto& [width, height] : {std::pair{480, 640}, std::pair{640, 480}}) {
            SCOPED_TRACE(width);
            const auto orientation = width < height ? VideoOrientation::portrait : VideoOrientation::landscapeLeft;
            const auto edge = [&](double metres, const std::string& name) {
                const auto frame = simulator.render(focusedAt(metres), width, height, orientation, false, 0);
                capture_test::writeFrame(*frame, "rendering",
                                         std::string("edge-") + (splitDown ? "down-" : "across-") +
                                             std::to_string(width) + "-" + name);
                return edgePosition(*frame);
            };
            const double sharp = edge(2.0, "sharp");
            ASSERT_GT(sharp, 100);
            for (const auto& [metres, name] : {std::pair{1.2, "slight"}, std::pair{0.7, "middle"},
                                               std::pair{0.4, "strong"}, std::pair{0.15, "largest"}}) {
                SCOPED_TRACE(name);
                EXPECT_NEAR(edge(metres, name), sharp, 0.5);
            }
        }
        simulator.setScene(nullptr);
    }
}

TEST(FrameRenderingTest, ZoomMagnifiesTheMiddleOfTheView) {
    FrameSettings s = wideCamera();
    s.iso = 32;  // little noise
    s.exposureDuration = 1.0 / 60 * 100 / 32;
    const auto wide = render(s, "zoom-1");
    s.zoomFactor = 2;
    const auto zoomed = render(s, "zoom-2");
    // A pixel at distance k from the middle of the zoomed frame shows what lay at k / 2.
    double difference = 0;
    int count = 0;
    for (int k = -150; k <= 150; k += 10) {
        const auto* z = zoomed->row(320 + k / 3) + (240 + k) * 4;
        const auto* w = wide->row(320 + k / 6) + (240 + k / 2) * 4;
        for (int c = 0; c < 3; ++c) difference += std::abs(int(z[c]) - int(w[c]));
        count += 3;
    }
    EXPECT_LT(difference / count, 12.0);
    // The star covers more of the zoomed frame.
    EXPECT_GT(measure(*zoomed, {0.35, 0.35, 0.65, 0.65}).spread, measure(*wide, {0.35, 0.35, 0.65, 0.65}).spread);
}

TEST(FrameRenderingTest, PortraitFramesAreTheSensorFrameTurned) {
    FrameSettings s = wideCamera();
    s.iso = 32;
    auto& simulator = SceneSimulator::shared();
    const auto landscape = simulator.render(s, 64, 48, VideoOrientation::landscapeRight, false, 0);
    const auto portrait = simulator.render(s, 48, 64, VideoOrientation::portrait, false, 0);
    const auto mirrored = simulator.render(s, 48, 64, VideoOrientation::portrait, true, 0);
    capture_test::writeFrame(*simulator.render(s, 480, 640, VideoOrientation::portrait, false, 0), "rendering", "portrait");
    // Sensor (x, y) shows at portrait (47 − y, x), and mirrored at (y, x).
    double turned = 0, flipped = 0;
    for (int y = 0; y < 48; y += 3)
        for (int x = 0; x < 64; x += 3) {
            turned += std::abs(int(landscape->row(y)[x * 4 + 1]) - int(portrait->row(x)[(47 - y) * 4 + 1]));
            flipped += std::abs(int(landscape->row(y)[x * 4 + 1]) - int(mirrored->row(x)[y * 4 + 1]));
        }
    EXPECT_LT(turned / (16 * 22), 6.0);
    EXPECT_LT(flipped / (16 * 22), 6.0);
}

// The default scene makes only the rows a frame reads: a frame, a depth map and a metering of a
// scene whose rows are all made are byte for byte those of the same scene with nothing made
// before, in every view (upright, turned either way, mirrored, zoomed, the widest lens, an odd
// size, photo-sized, out of focus).
TEST(FrameRenderingTest, AFrameOfAFreshSceneIsTheFrameOfTheWholeScene) {
    using capture::DevicePosition;
    using capture::Scene;
    auto& simulator = SceneSimulator::shared();
    const auto whole = Scene::makeDefault();
    const Scene::Plane& radiance = whole->radiance();
    const Scene::Plane& depth = whole->depth();
    const int w = whole->width();
    // The default scene's rows again, made only when asked for.
    const auto fresh = [&] {
        return std::make_shared<const Scene>(
            w, whole->height(),
            [&, w](int y, float* r, float* a, float* d) {
                const std::size_t row = std::size_t(y) * std::size_t(w);
                if (r) std::memcpy(r, &radiance[row * 3], std::size_t(w) * 3 * sizeof(float));
                if (a) std::memcpy(a, &whole->albedo()[row * 3], std::size_t(w) * 3 * sizeof(float));
                if (d) std::memcpy(d, &depth[row], std::size_t(w) * sizeof(float));
            },
            whole->temperature(), whole->brightness(), whole->fieldOfView());
    };
    const auto bytes = [](const std::shared_ptr<imaging::PixelBuffer>& frame) {
        return std::vector<std::uint8_t>(frame->data(), frame->data() + frame->size());
    };
    FrameSettings ultraWide = wideCamera();
    ultraWide.fieldOfView = 108;
    FrameSettings zoomed = wideCamera();
    zoomed.zoomFactor = 3;
    FrameSettings blurred = wideCamera();
    blurred.lensPosition = 0.05;
    FrameSettings sideways = wideCamera();
    sideways.heldIn = VideoOrientation::landscapeLeft;
    FrameSettings front = wideCamera();
    front.position = DevicePosition::front;
    front.heldIn = VideoOrientation::landscapeRight;
    const struct {
        const char* name;
        FrameSettings settings;
        int width, height;
        VideoOrientation orientation;
        bool mirrored;
    } views[] = {{"upright", wideCamera(), 480, 640, VideoOrientation::portrait, false},
                 {"upside down", wideCamera(), 480, 640, VideoOrientation::portraitUpsideDown, false},
                 {"turned", sideways, 640, 480, VideoOrientation::landscapeLeft, false},
                 {"front, turned and mirrored", front, 640, 480, VideoOrientation::landscapeRight, true},
                 {"zoomed", zoomed, 480, 640, VideoOrientation::portrait, false},
                 {"widest lens", ultraWide, 480, 640, VideoOrientation::portrait, false},
                 {"out of focus", blurred, 480, 640, VideoOrientation::portrait, false},
                 {"an odd size", wideCamera(), 77, 101, VideoOrientation::portrait, false},
                 {"photo-sized", wideCamera(), 3024, 4032, VideoOrientation::portrait, false}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        const auto expected = bytes(simulator.render(v.settings, v.width, v.height, v.orientation, v.mirrored, 5));
        const auto expectedDepth = bytes(simulator.renderDisparity(v.settings, 60, 80, v.orientation, v.mirrored));
        const auto expectedMetering = simulator.meter(v.settings, {0.3, 0.7});
        simulator.setScene(fresh());
        EXPECT_TRUE(bytes(simulator.render(v.settings, v.width, v.height, v.orientation, v.mirrored, 5)) == expected);
        simulator.setScene(fresh());
        EXPECT_TRUE(bytes(simulator.renderDisparity(v.settings, 60, 80, v.orientation, v.mirrored)) == expectedDepth);
        simulator.setScene(fresh());
        const auto metering = simulator.meter(v.settings, {0.3, 0.7});
        EXPECT_EQ(metering.exposureLevel, expectedMetering.exposureLevel);
        EXPECT_EQ(metering.red, expectedMetering.red);
        EXPECT_EQ(metering.blue, expectedMetering.blue);
        EXPECT_EQ(metering.depthAtPoint, expectedMetering.depthAtPoint);
        simulator.setScene(nullptr);
    }
}

TEST(FrameRenderingTest, DisparityIsTheInverseOfTheSceneDepth) {
    const auto map = SceneSimulator::shared().renderDisparity(wideCamera(), 48, 64, VideoOrientation::portrait, false);
    ASSERT_EQ(map->format(), imaging::PixelFormat::disparityFloat16);
    auto at = [&](double fx, double fy) {
        std::uint16_t half;
        std::memcpy(&half, map->row(int(fy * 64)) + int(fx * 48) * 2, 2);
        return imaging::halfToFloat(half);
    };
    EXPECT_NEAR(at(0.5, 0.47), 1 / 1.2, 0.01);   // the target
    EXPECT_NEAR(at(0.5, 0.15), 1 / 4.0, 0.01);   // the wall
    EXPECT_GT(at(0.20, 0.80), 1 / 0.62);         // the ball
}

}  // namespace

namespace {

TEST(FrameRenderingTest, ASceneCanComeFromAnImageFile) {
    // A picture half white, half black, at 2 m under 5000 K light.
    gfx::Bitmap picture(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) picture.setPixel(x, y, x < 200 ? gfx::RGBA8{230, 230, 230, 255} : gfx::RGBA8{10, 10, 10, 255});
    const auto path = capture_test::outputFolder("rendering") / "scene-source.png";
    ASSERT_TRUE(picture.writePNG(path));
    const auto made = capture::Scene::fromImageFile(path, 5000, 2.0);
    ASSERT_TRUE(made) << made.error();
    const auto scene = *made;
    ASSERT_NE(scene, nullptr);
    const auto missing = capture::Scene::fromImageFile(path.parent_path() / "missing.png", 5000, 2.0);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("missing.png"), std::string::npos);

    auto& simulator = SceneSimulator::shared();
    simulator.setScene(scene);
    FrameSettings s = wideCamera();
    s.lensPosition = 1.0 - (1.0 / 2.0) / (1.0 / 0.15);
    const auto frame = render(s, "image-scene");
    simulator.setScene(nullptr);
    EXPECT_GT(measure(*frame, {0.1, 0.3, 0.4, 0.7}).luma, measure(*frame, {0.6, 0.3, 0.9, 0.7}).luma + 100);
}

}  // namespace

// The sensor turns with the device while the room stays upright: the lamp and window (top of the
// room) lie on the sensor's edge that the device's turn puts up (a quarter turn the other way
// round on the front camera, which looks the other way), and a frame of the orientation the device
// is held in shows them at its top, as the connections deliver it (mirrored on the front camera).
// The depth map turns alike.
TEST(FrameRenderingTest, TheDevicesTurnTurnsTheSceneOnTheSensor) {
    using capture::DevicePosition;
    struct Case {
        VideoOrientation heldIn;
        DevicePosition position;
        Region sensorTop;  // the band of the unturned sensor frame the room's top falls on
        Region sensorBottom;
    };
    const Region left{0, 0, 0.2, 1}, right{0.8, 0, 1, 1}, top{0, 0, 1, 0.2}, bottom{0, 0.8, 1, 1};
    const Case cases[] = {
        {VideoOrientation::portrait, DevicePosition::back, left, right},
        {VideoOrientation::portraitUpsideDown, DevicePosition::back, right, left},
        {VideoOrientation::landscapeRight, DevicePosition::back, top, bottom},
        {VideoOrientation::landscapeLeft, DevicePosition::back, bottom, top},
        {VideoOrientation::portrait, DevicePosition::front, left, right},
        {VideoOrientation::portraitUpsideDown, DevicePosition::front, right, left},
        {VideoOrientation::landscapeRight, DevicePosition::front, bottom, top},
        {VideoOrientation::landscapeLeft, DevicePosition::front, top, bottom},
    };
    auto& simulator = SceneSimulator::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << int(c.heldIn) << ", position " << int(c.position));
        FrameSettings s = wideCamera();
        s.heldIn = c.heldIn;
        s.position = c.position;
        const auto sensor = simulator.render(s, 64, 48, VideoOrientation::landscapeRight, false, 0);
        EXPECT_GT(measure(*sensor, c.sensorTop).luma, measure(*sensor, c.sensorBottom).luma + 20);
        const bool upright = c.heldIn == VideoOrientation::portrait || c.heldIn == VideoOrientation::portraitUpsideDown;
        const bool front = c.position == DevicePosition::front;
        const auto frame = upright ? simulator.render(s, 48, 64, c.heldIn, front, 0)
                                   : simulator.render(s, 64, 48, c.heldIn, front, 0);
        EXPECT_GT(measure(*frame, top).luma, measure(*frame, bottom).luma + 20);
        // The floor near the camera is at the bottom of the depth map.
        const auto depth = simulator.renderDisparity(s, upright ? 48 : 64, upright ? 64 : 48, c.heldIn, front);
        const auto rowDisparity = [&](double fraction) {
            const int y = int(fraction * (depth->height() - 1));
            double sum = 0;
            for (int x = 0; x < depth->width(); ++x) {
                std::uint16_t half;
                std::memcpy(&half, depth->row(y) + x * 2, sizeof half);
                sum += imaging::halfToFloat(half);
            }
            return sum / depth->width();
        };
        EXPECT_GT(rowDisparity(0.98), rowDisparity(0.02));
    }
}

// A mirrored landscape frame is the sensor's picture flipped top to bottom (across the sensor's
// long side, as a portrait frame is flipped left to right), which the Exif orientation of a
// mirrored landscape photo says.
TEST(FrameRenderingTest, MirroredLandscapeFramesAreFlippedAcrossTheSensorsLongSide) {
    FrameSettings s = wideCamera();
    s.iso = 32;
    auto& simulator = SceneSimulator::shared();
    const auto sensor = simulator.render(s, 64, 48, VideoOrientation::landscapeRight, false, 0);
    const auto right = simulator.render(s, 64, 48, VideoOrientation::landscapeRight, true, 0);
    const auto left = simulator.render(s, 64, 48, VideoOrientation::landscapeLeft, true, 0);
    double flipped = 0, mirrored = 0;
    for (int y = 0; y < 48; y += 3)
        for (int x = 0; x < 64; x += 3) {
            flipped += std::abs(int(sensor->row(y)[x * 4 + 1]) - int(right->row(47 - y)[x * 4 + 1]));
            mirrored += std::abs(int(sensor->row(y)[x * 4 + 1]) - int(left->row(y)[(63 - x) * 4 + 1]));
        }
    EXPECT_LT(flipped / (16 * 22), 6.0);
    EXPECT_LT(mirrored / (16 * 22), 6.0);
}

// The orientation a device is held in follows where gravity points in its axes.
TEST(FrameRenderingTest, TheWayTheDeviceIsHeldComesFromGravity) {
    using capture::video_orientation::heldFromGravity;
    EXPECT_EQ(heldFromGravity(0, -1), VideoOrientation::portrait);
    EXPECT_EQ(heldFromGravity(0, 1), VideoOrientation::portraitUpsideDown);
    EXPECT_EQ(heldFromGravity(-1, 0), VideoOrientation::landscapeRight);
    EXPECT_EQ(heldFromGravity(0.9, -0.3), VideoOrientation::landscapeLeft);
    EXPECT_EQ(heldFromGravity(0.05, 0.05), VideoOrientation::portrait);  // lying flat
}
}  // namespace frame_rendering_tests
