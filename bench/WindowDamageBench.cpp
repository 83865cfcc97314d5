// What the window's picture costs from one frame to the next on a camera-like screen in a window
// at one pixel a point (a display without a graphics card): a notch row of labels, the preview
// (a 480 x 640 frame filled into 390 x 520 points), an exposure ruler with a shadow and its read-out
// over the preview's edge, a control strip of labels under it and a blurred panel at the bottom.
//
//  - stillScreen: nothing changes; what the window does to find that out. Its reference is
//    copying one preview frame, the least a frame could cost.
//  - previewOnlyFrame: a new preview frame and nothing else; the areas found and drawn. Its
//    reference is drawing the frame alone into a picture of the preview's size: the frame drawn
//    once, as the window must.
//  - previewCameraFrame: the same with the camera's frames, shared and handed out again in turn;
//    same reference.
//  - previewUnderIcons: the same with two icons and a ruler image drawn at three pixels a point
//    lying over the preview, as the notch buttons and the exposure ruler do; same reference.
//  - tabletFrameInPlace, tabletFrameCopiedOut: the tablet in a window (see makeTabletScreen), a
//    new frame drawn straight into the window's picture, or into the tracker's own and copied
//    out. Their reference is copying one frame, the upload every frame needs.
//  - secondWithPanelFade: a second of camera frames (30) while the panel's contents cross-fade
//    over five seconds naming 5 to 10 frames a second, as the notched phone's control centre
//    does. Its reference is the same second without the fade.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/DamageTracker.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/layers/Transform3D.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/VisualEffectView.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace window_damage_bench {
namespace {

constexpr gfx::Size kScreen{390, 844};
constexpr double kScale = 1;
const gfx::Rect kPreview{0, 49, 390, 520};
constexpr int kFrameWidth = 480, kFrameHeight = 640;

// A frame of the preview with some detail, different for each `seed`.
gfx::Bitmap makeFrame(int seed) {
    gfx::Bitmap frame(kFrameWidth, kFrameHeight);
    for (int y = 0; y < kFrameHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(frame.data()) +
                                                     std::size_t(y) * frame.stride());
        for (int x = 0; x < kFrameWidth; ++x) {
            const auto v = static_cast<std::uint32_t>((x * 3 + y * 5 + seed * 17) & 0xFF);
            row[x] = 0xFF000000u | (v << 16) | (((v + 64) & 0xFF) << 8) | ((v * 7) & 0xFF);
        }
    }
    return frame;
}

std::shared_ptr<layers::TextLayer> label(const std::string& text, const gfx::Rect& frame) {
    auto layer = layers::TextLayer::make();
    layer->setString(text);
    layer->setFontSize(15);
    layer->setForegroundColor(gfx::Color::white());
    layer->setFrame(frame);
    return layer;
}

struct Screen {
    std::shared_ptr<layers::Layer> root;
    std::shared_ptr<layers::Layer> preview;
    std::shared_ptr<ui::VisualEffectView> panel;
};

Screen makeScreen() {
    Screen screen;
    screen.root = layers::Layer::make();
    screen.root->setFrame({{0, 0}, kScreen});
    screen.root->setBackgroundColor(gfx::Color::black());
    screen.root->addSublayer(label("HEIF", {20, 12, 50, 24}));
    screen.root->addSublayer(label("Mode", {310, 12, 60, 24}));

    screen.preview = layers::Layer::make();
    screen.preview->setFrame(kPreview);
    screen.preview->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    screen.preview->setMasksToBounds(true);
    screen.preview->setContents(makeFrame(0));
    screen.root->addSublayer(screen.preview);

    // The exposure ruler: a tall thin bar with a shadow and its read-out beside it.
    auto ruler = layers::Layer::make();
    ruler->setFrame({8, 164, 8, 290});
    auto bar = layers::Layer::make();
    bar->setFrame({0, -145, 10, 580});
    bar->setBackgroundColor(gfx::Color::fromWhite(1, 0.6));
    ruler->addSublayer(bar);
    ruler->addSublayer(label("0.0", {40, 130, 40, 20}));
    ruler->addSublayer(label("EV", {40, 150, 40, 16}));
    ruler->setShadowColor(gfx::Color::black());
    ruler->setShadowOpacity(0.5);
    ruler->setShadowRadius(4);
    screen.root->addSublayer(ruler);

    // The control strip under the preview.
    const char* strip[] = {"A", "36", "ISO", "1/60", "SEC"};
    for (int i = 0; i < 5; ++i) screen.root->addSublayer(label(strip[i], {20.0 + 75 * i, 580, 60, 20}));

    screen.panel = ui::VisualEffectView::make(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::systemMaterialDark),
                                              {0, 625, kScreen.width, 219});
    screen.root->addSublayer(screen.panel->layer());
    return screen;
}

// The window's work for one frame: the areas found, each drawn.
std::size_t drawChanges(layers::DamageTracker& tracker, layers::Layer& root) {
    std::size_t pixels = 0;
    for (const auto& area : tracker.collect(root, kScale)) {
        const gfx::Bitmap& picture = tracker.draw(root, area, kScale);
        benchmark::DoNotOptimize(picture.data());
        pixels += std::size_t(std::lround(area.width() * kScale)) * std::size_t(std::lround(area.height() * kScale));
    }
    return pixels;
}

void copyPreviewFrame(benchmark::State& state) {
    const gfx::Bitmap frame = makeFrame(1);
    std::vector<std::uint8_t> copy(std::size_t(frame.stride()) * kFrameHeight);
    for (auto _ : bench::counted(state)) {
        std::memcpy(copy.data(), frame.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("480 x 640 BGRA");
}
BENCHMARK(copyPreviewFrame)->Unit(benchmark::kMicrosecond);

void stillScreen(benchmark::State& state) {
    dispatch::Clock::useVirtualTime();
    Screen screen = makeScreen();
    layers::DamageTracker tracker;
    drawChanges(tracker, *screen.root);
    std::size_t pixels = 0;
    for (auto _ : bench::counted(state)) pixels += drawChanges(tracker, *screen.root);
    if (pixels != 0) state.SkipWithError("a still screen drew pixels");
    state.SetLabel("nothing drawn");
}
BENCHMARK(stillScreen)->Unit(benchmark::kMicrosecond);

void drawPreviewFrameAlone(benchmark::State& state) {
    const gfx::Bitmap frames[] = {makeFrame(1), makeFrame(2)};
    int next = 0;
    for (auto _ : bench::counted(state)) {
        gfx::ImageContext image(kPreview.size, kScale);
        // Aspect fill: the frame's 3:4 fills the preview's width and overflows its height.
        const double height = kPreview.width() * kFrameHeight / kFrameWidth;
        image.context()->drawImage(frames[next], {0, (kPreview.height() - height) / 2, kPreview.width(), height});
        benchmark::DoNotOptimize(image.takeImage().data());
        next ^= 1;
    }
    state.SetLabel("390 x 520 pixels");
}
BENCHMARK(drawPreviewFrameAlone)->Unit(benchmark::kMicrosecond);

void previewOnlyFrame(benchmark::State& state) {
    dispatch::Clock::useVirtualTime();
    Screen screen = makeScreen();
    layers::DamageTracker tracker;
    drawChanges(tracker, *screen.root);
    const gfx::Bitmap frames[] = {makeFrame(1), makeFrame(2)};
    int next = 0;
    std::size_t pixels = 0, iterations = 0;
    for (auto _ : bench::counted(state)) {
        screen.preview->setContents(frames[next]);
        pixels += drawChanges(tracker, *screen.root);
        ++iterations;
        next ^= 1;
    }
    state.SetLabel(std::to_string(iterations ? pixels / iterations : 0) + " pixels drawn a frame");
}
BENCHMARK(previewOnlyFrame)->Unit(benchmark::kMicrosecond);

// The camera's frames as the preview is handed them: shared, eight in turn.
std::vector<layers::Contents> cameraFrames() {
    std::vector<layers::Contents> frames;
    for (int seed = 1; seed <= 8; ++seed) {
        auto owner = std::make_shared<const gfx::Bitmap>(makeFrame(seed));
        frames.push_back(std::make_shared<const gfx::Bitmap>(
            gfx::Bitmap::sharing(owner, owner->data(), kFrameWidth, kFrameHeight)));
    }
    return frames;
}

// The camera's frames handed to the screen's preview in turn, each frame's changes drawn.
void drawCameraFrames(benchmark::State& state, Screen& screen) {
    layers::DamageTracker tracker;
    drawChanges(tracker, *screen.root);
    const auto frames = cameraFrames();
    std::size_t next = 0, pixels = 0, iterations = 0;
    for (auto _ : bench::counted(state)) {
        screen.preview->setContents(frames[next]);
        pixels += drawChanges(tracker, *screen.root);
        ++iterations;
        next = (next + 1) % frames.size();
    }
    state.SetLabel(std::to_string(iterations ? pixels / iterations : 0) + " pixels drawn a frame");
}

// As above with the camera's frames: shared with it, not copied, and handed out again in turn
// (eight noise patterns), so the window may keep each one's scaled picture.
void previewCameraFrame(benchmark::State& state) {
    dispatch::Clock::useVirtualTime();
    Screen screen = makeScreen();
    drawCameraFrames(state, screen);
}
BENCHMARK(previewCameraFrame)->Unit(benchmark::kMicrosecond);

// A layer showing a bitmap of translucent bars drawn at three pixels a point.
std::shared_ptr<layers::Layer> picture(const gfx::Rect& frame) {
    constexpr double kPictureScale = 3;
    gfx::ImageContext image(frame.size, kPictureScale);
    auto ctx = image.context();
    ctx->setFillColor(gfx::Color::fromWhite(1, 0.8));
    for (double x = 2; x < frame.width(); x += 6) ctx->fillRect({x, 2, 1.5, frame.height() - 4});
    auto layer = layers::Layer::make();
    layer->setFrame(frame);
    layer->setContentsScale(kPictureScale);
    layer->setContents(image.takeImage());
    return layer;
}

void previewUnderIcons(benchmark::State& state) {
    dispatch::Clock::useVirtualTime();
    Screen screen = makeScreen();
    screen.root->addSublayer(picture({16, -8.5, 64, 64}));
    screen.root->addSublayer(picture({310, -8.5, 64, 64}));
    screen.root->addSublayer(picture({32, 300, 326, 39}));
    drawCameraFrames(state, screen);
}
BENCHMARK(previewUnderIcons)->Unit(benchmark::kMillisecond);

// A second of camera frames at 30 a second, with or without the panel's cross-fade.
void secondOfFrames(benchmark::State& state, bool fading) {
    dispatch::Clock::useVirtualTime();
    Screen screen = makeScreen();
    layers::DamageTracker tracker;
    drawChanges(tracker, *screen.root);
    const auto frames = cameraFrames();
    const layers::Contents strips[] = {std::make_shared<const gfx::Bitmap>(makeFrame(20)),
                                       std::make_shared<const gfx::Bitmap>(makeFrame(21))};
    std::size_t next = 0, pixels = 0, iterations = 0;
    for (auto _ : bench::counted(state)) {
        if (fading) {
            auto fade = layers::BasicAnimation::make("contents");
            fade->fromValue = strips[iterations % 2];
            fade->toValue = strips[(iterations + 1) % 2];
            fade->duration = 5;
            fade->preferredFrameRateRange = {5, 10, 0};
            screen.panel->layer()->add(fade, "contents");
            screen.panel->layer()->setContents(strips[(iterations + 1) % 2]);
        }
        for (int frame = 0; frame < 30; ++frame) {
            dispatch::Clock::advance(1.0 / 30);
            screen.preview->setContents(frames[next]);
            pixels += drawChanges(tracker, *screen.root);
            next = (next + 1) % frames.size();
        }
        ++iterations;
    }
    state.SetLabel(std::to_string(iterations ? pixels / iterations : 0) + " pixels drawn a second");
}
void secondWithPanelFade(benchmark::State& state) { secondOfFrames(state, true); }
void secondWithoutFade(benchmark::State& state) { secondOfFrames(state, false); }
BENCHMARK(secondWithPanelFade)->Unit(benchmark::kMillisecond);
BENCHMARK(secondWithoutFade)->Unit(benchmark::kMillisecond);

// The tablet in a window at a pixel a point: the preview fills the 1024 x 1366 screen with the
// camera's frames at its own pixels (opaque, shared, handed out in turn) under a translucent panel
// turned a quarter, as the tablet's camera screen is.
constexpr gfx::Size kTablet{1024, 1366};
constexpr int kTabletFrameWidth = 1024, kTabletFrameHeight = 1366;

std::vector<layers::Contents> tabletFrames() {
    std::vector<layers::Contents> frames;
    for (int seed = 1; seed <= 4; ++seed) {
        auto owner = std::make_shared<std::vector<std::uint32_t>>(std::size_t(kTabletFrameWidth) * kTabletFrameHeight);
        for (int y = 0; y < kTabletFrameHeight; ++y)
            for (int x = 0; x < kTabletFrameWidth; ++x) {
                const auto v = static_cast<std::uint32_t>((x * 3 + y * 5 + seed * 17) & 0xFF);
                (*owner)[std::size_t(y) * kTabletFrameWidth + std::size_t(x)] =
                    0xFF000000u | (v << 16) | (((v + 64) & 0xFF) << 8) | ((v * 7) & 0xFF);
            }
        const std::uint32_t* pixels = owner->data();
        frames.push_back(std::make_shared<const gfx::Bitmap>(gfx::Bitmap::sharing(
            owner, pixels, kTabletFrameWidth, kTabletFrameHeight, 1.0, gfx::Bitmap::Opacity::opaque)));
    }
    return frames;
}

Screen makeTabletScreen() {
    Screen screen;
    screen.root = layers::Layer::make();
    screen.root->setFrame({{0, 0}, kTablet});
    screen.root->setBackgroundColor(gfx::Color::black());
    screen.preview = layers::Layer::make();
    screen.preview->setFrame({{0, 0}, kTablet});
    screen.preview->setBackgroundColor(gfx::Color::fromWhite(0.1, 1));
    screen.preview->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    screen.preview->setMasksToBounds(true);
    screen.root->addSublayer(screen.preview);
    screen.root->addSublayer(label("0.0", {40, 660, 40, 20}));
    // The control panel down the right edge: laid out in landscape and turned a quarter.
    auto panel = layers::Layer::make();
    panel->setBounds({0, 0, kTablet.height, 172});
    panel->setPosition({kTablet.width - 86, kTablet.height / 2});
    panel->setTransform(layers::Transform3D::rotation(-std::numbers::pi / 2, 0, 0, 1));
    panel->setBackgroundColor(gfx::Color::fromWhite(0.12, 0.8));
    screen.root->addSublayer(panel);
    return screen;
}

// Each frame's changes drawn, into the tracker's own picture and copied out as a window without
// its picture in place would, or straight into the window's picture.
void tabletFrames(benchmark::State& state, bool inPlace) {
    dispatch::Clock::useVirtualTime();
    Screen screen = makeTabletScreen();
    layers::DamageTracker tracker;
    std::vector<std::uint32_t> window(std::size_t(kTabletFrameWidth) * kTabletFrameHeight);
    if (inPlace)
        tracker.drawIn(std::make_unique<gfx::ImageContext>(window.data(), kTabletFrameWidth, kTabletFrameHeight,
                                                           kTabletFrameWidth * 4, kScale),
                       kTablet, kScale);
    const auto frames = tabletFrames();
    screen.preview->setContents(frames[0]);
    drawChanges(tracker, *screen.root);
    std::size_t next = 1, pixels = 0, iterations = 0;
    for (auto _ : bench::counted(state)) {
        screen.preview->setContents(frames[next]);
        for (const auto& area : tracker.collect(*screen.root, kScale)) {
            const gfx::Bitmap& picture = tracker.draw(*screen.root, area, kScale);
            const int x0 = int(area.minX()), y0 = int(area.minY()), w = int(area.width()), h = int(area.height());
            if (!picture.isEmpty())
                for (int y = y0; y < y0 + h; ++y)
                    std::memcpy(window.data() + std::size_t(y) * kTabletFrameWidth + x0,
                                picture.data() + std::size_t(y) * kTabletFrameWidth + x0, std::size_t(w) * 4);
            pixels += std::size_t(w) * std::size_t(h);
        }
        benchmark::DoNotOptimize(window.data());
        ++iterations;
        next = (next + 1) % frames.size();
    }
    state.SetLabel(std::to_string(iterations ? pixels / iterations : 0) + " pixels drawn a frame");
}
void tabletFrameInPlace(benchmark::State& state) { tabletFrames(state, true); }
void tabletFrameCopiedOut(benchmark::State& state) { tabletFrames(state, false); }
BENCHMARK(tabletFrameInPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(tabletFrameCopiedOut)->Unit(benchmark::kMicrosecond);

// The least a tablet frame could cost a window: one copy of it.
void copyTabletFrame(benchmark::State& state) {
    const auto frames = tabletFrames();
    std::vector<std::uint32_t> copy(std::size_t(kTabletFrameWidth) * kTabletFrameHeight);
    std::size_t next = 0;
    for (auto _ : bench::counted(state)) {
        std::memcpy(copy.data(), frames[next]->data(), copy.size() * 4);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        next = (next + 1) % frames.size();
    }
    state.SetLabel("1024 x 1366 BGRA");
}
BENCHMARK(copyTabletFrame)->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"tabletFrameInPlace", "copyTabletFrame"},
    {"tabletFrameCopiedOut", "copyTabletFrame"},
    {"stillScreen", "copyPreviewFrame"},
    {"previewOnlyFrame", "drawPreviewFrameAlone"},
    {"previewCameraFrame", "drawPreviewFrameAlone"},
    {"previewUnderIcons", "drawPreviewFrameAlone"},
    {"secondWithPanelFade", "secondWithoutFade"},
});

}  // namespace
}  // namespace window_damage_bench
