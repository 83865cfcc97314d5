// One step of a ruler drag on the ISO-and-duration screen: the ruler moved to a new position, its
// value read back on the quartic scale, the duration compensated and moved, the labels and ticks
// redrawn, and the custom exposure handed to the camera controller (queued, as the controller
// queues it on its session queue). Beside it, the plain arithmetic of the same step alone.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "manual_screens/ISORulerBar.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/RulerScale.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace ruler_drag_bench {

// The camera controller's side: each write is queued, nothing more.
class QueueingOwner : public IsoDurationScreenVCDelegate {
public:
    void setIsoDurationHighlightShadowPreview(bool) override {}
    void setCustomExposureWhileLocked(float iso, double duration) override { queued.push_back({iso, duration}); }
    struct Write {
        float iso;
        double duration;
    };
    std::vector<Write> queued;
};

struct Screen {
    Screen() {
        dispatch::Clock::useVirtualTime();
        const auto folder = std::filesystem::temp_directory_path() / "orvela-ruler-drag-bench";
        std::filesystem::create_directories(folder);
        defaults::UserDefaults::setStorageFolder(folder);
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
        window = ui::Window::make(ui::Screen::main()->bounds());
        screen = std::make_shared<IsoDurationScreenVC>(true);
        owner = std::make_shared<QueueingOwner>();
        screen->setDelegate(owner);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        screen->setIsoMin(32);
        screen->setIsoMax(3072);
        screen->setDurationMin(1.0 / 8000);
        screen->setDurationMax(1);
        screen->setIsISOAuto(false);
        screen->setIsDurationAuto(true);
        screen->setListenToISOScroll(true);
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<IsoDurationScreenVC> screen;
    std::shared_ptr<QueueingOwner> owner;
};

void BM_IsoRulerDragStep(benchmark::State& state) {
    Screen s;
    const double h = s.screen->columnHeight();
    double y = 0;
    for (auto _ : bench::counted(state)) {
        y = y > h ? 0 : y + 1;
        const auto position = s.screen->adjusterView1()->layer()->position();
        s.screen->adjusterView1()->layer()->setPosition({position.x, y});
        s.screen->isoRulerPositionChanged();
        if (s.owner->queued.size() > 4096) s.owner->queued.clear();
    }
    benchmark::DoNotOptimize(s.owner->queued.data());
}
BENCHMARK(BM_IsoRulerDragStep);

// The same step's arithmetic alone: the value from the position, the compensation and the other
// ruler's position.
void BM_IsoRulerStepArithmeticOnly(benchmark::State& state) {
    const double h = 290;
    double y = 0;
    float iso = 100;
    double reference = 1.0 / 60;
    for (auto _ : bench::counted(state)) {
        y = y > h ? 0 : y + 1;
        const float next = RulerScale::isoForPosition(y, h, 32, 3072);
        reference = RulerScale::compensated(reference, iso, next);
        iso = next;
        benchmark::DoNotOptimize(RulerScale::positionForValue(reference, h, 1.0 / 8000, 1));
    }
}
BENCHMARK(BM_IsoRulerStepArithmeticOnly);

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_IsoRulerDragStep", "BM_IsoRulerStepArithmeticOnly"},
});

}  // namespace ruler_drag_bench
