// Rendering the camera screen: the whole window of the default notched phone into a bitmap at the
// screen's scale, once with the layer contents cached and once with every control redrawn.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ShutterButton.h"
#include "capture/MainViewController.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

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

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_CameraScreenSnapshotRedrawingControls", "BM_CameraScreenSnapshot"},
});

}  // namespace camera_screen_bench
