// Rendering the camera screen: the whole window of the default notched phone into a bitmap at the
// screen's scale, once with the layer contents cached and once with every control redrawn. Then
// the blurred still the roll opens over (and every outside request that covers the camera): the
// latest frame as the camera keeps it (half the preview's frame of the screen's pixels) blurred,
// beside its reference, the same frame copied into a bitmap, which the blur must make anyway.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ShutterButton.h"
#include "capture/MainViewController.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "capture/FrameDelivery.h"
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include "tests/support/MainViewControllerPeer.h"

namespace camera_screen_bench {

struct CameraScreen {
    CameraScreen() {
        dispatch::Clock::useVirtualTime();
        // A settings store of the bench's own, so the user's settings stay untouched.
        const auto folder = std::filesystem::temp_directory_path() / "orvela-camera-screen-bench";
        std::filesystem::create_directories(folder);
        defaults::UserDefaults::setStorageFolder(folder);
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
        controller = std::make_shared<MainViewController>();
        window = ui::Window::make(ui::Screen::main()->bounds());
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
    }
    std::shared_ptr<MainViewController> controller;
    std::shared_ptr<ui::Window> window;
};

void BM_CameraScreenSnapshot(benchmark::State& state) {
    CameraScreen screen;
    for (auto _ : bench::counted(state)) benchmark::DoNotOptimize(screen.window->snapshot());
}
BENCHMARK(BM_CameraScreenSnapshot)->Unit(benchmark::kMillisecond);

void BM_CameraScreenSnapshotRedrawingControls(benchmark::State& state) {
    CameraScreen screen;
    const auto& c = *screen.controller;
    for (auto _ : bench::counted(state)) {
        for (const auto& button : {MainViewControllerPeer::focusButton(c), c.exposureButton, MainViewControllerPeer::whiteBalanceButton(c), MainViewControllerPeer::flashModeButton(c),
                                   MainViewControllerPeer::quickSettingsButton(c)})
            button->setNeedsDisplay();
        c.shutterButton->setNeedsDisplay();
        benchmark::DoNotOptimize(screen.window->snapshot());
    }
}
BENCHMARK(BM_CameraScreenSnapshotRedrawingControls)->Unit(benchmark::kMillisecond);

// A camera-like frame: the latest still the controller keeps for the notched phone (half of a
// 1170 x 1560 preview frame), opaque, with gradients and edges.
std::shared_ptr<imaging::Image> latestStill() {
    auto pixels = imaging::PixelBuffer::make(585, 780, imaging::PixelFormat::bgra8);
    for (int y = 0; y < pixels->height(); ++y)
        for (int x = 0; x < pixels->width(); ++x) {
            std::uint8_t* p = pixels->row(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(x * 255 / pixels->width());
            p[1] = static_cast<std::uint8_t>((x / 40 + y / 40) % 2 ? 200 : 40);
            p[2] = static_cast<std::uint8_t>(y * 255 / pixels->height());
            p[3] = 255;
        }
    return imaging::Image::make(std::move(pixels));
}

void BM_PreviewBlurStill(benchmark::State& state) {
    CameraScreen screen;
    std::atomic_store(&MainViewControllerPeer::frameDelivery(*screen.controller).cameraBufferImage, latestStill());
    for (auto _ : bench::counted(state)) benchmark::DoNotOptimize(screen.controller->makePreviewBlurLayer());
}
BENCHMARK(BM_PreviewBlurStill)->Unit(benchmark::kMillisecond);

// The reference: the same still made a bitmap, as the blur's first step.
void BM_PreviewStillBitmap(benchmark::State& state) {
    const auto still = latestStill();
    for (auto _ : bench::counted(state)) benchmark::DoNotOptimize(imaging::bitmapFromImage(*still));
}
BENCHMARK(BM_PreviewStillBitmap)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_CameraScreenSnapshotRedrawingControls", "BM_CameraScreenSnapshot"},
    {"BM_PreviewBlurStill", "BM_PreviewStillBitmap"},
});

}  // namespace camera_screen_bench
