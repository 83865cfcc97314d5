// The exposure screen's live histogram as the screen brings it back when it appears: a display
// over the top of the screen, fed by the controller's histogram timer, in the kind remembered
// under "HistogramVisible" (2 luminance, any other value the colour curves).
#include "capture/MainViewController.h"
#include "capture/HistogramFeeds.h"

#include "manual_screens/ExposureScreenVC.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Timer.h"
#include "platform/ui/Device.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/View.h"
#include "preview/HistogramDisplay.h"

namespace {

// The screen's side of its display: the controller's feed paused while the display switches its
// kind, restarted after, and the kind remembered.
class ExposureHistogramOwner : public HistogramDisplayDelegate {
public:
    explicit ExposureHistogramOwner(std::weak_ptr<MainViewController> camera) : camera_(std::move(camera)) {}

    void pauseHistogramTimer() override {
        const auto camera = camera_.lock();
        if (!camera || !camera->histogramFeeds().isHistogramVisible) return;
        if (const auto timer = camera->histogramFeeds().histogramUpdateTimer; timer && timer->isValid()) timer->invalidate();
    }
    void resumeHistogramTimer() override {
        if (const auto camera = camera_.lock()) camera->startExposureHistogramTimer();
    }
    void histogramTypeChanged(int type) override {
        if (const auto camera = camera_.lock()) camera->settings->set(type, "HistogramVisible");
    }

private:
    std::weak_ptr<MainViewController> camera_;
};

}  // namespace

void MainViewController::connectExposureScreenHistogram(const std::shared_ptr<ExposureScreenVC>& screen) {
    if (!screen) return;
    std::weak_ptr<MainViewController> weak = weakSelf();
    screen->restoreHistogram = [weak](ExposureScreenVC& shown) {
        const auto camera = weak.lock();
        if (!camera || shown.histogramView) return;
        // The clipping preview, when it was open, is brought back in place of the histogram.
        if (camera->settings->object("HighlightShadowAlertVisible")) return;
        const auto remembered = camera->settings->object("HistogramVisible");
        if (!remembered) return;

        const double midX = shown.view()->bounds().midX();
        const bool phone = ui::Device::current()->userInterfaceIdiom() == ui::UserInterfaceIdiom::phone;
        const gfx::Rect frame = phone ? gfx::Rect{midX - 110, 20, 220, 48} : gfx::Rect{midX - 160, 40, 320, 72};
        auto display = std::make_shared<HistogramDisplay>(frame);
        shown.histogramDelegate = std::make_shared<ExposureHistogramOwner>(weak);
        display->delegate = shown.histogramDelegate;
        if (camera->settings->intValue("HistogramVisible") == 2) display->type = HistogramDisplay::Type::luminance;
        display->curvePush = 1;
        display->animationCurve = layers::MediaTimingFunction::easeOut();
        shown.histogramView = display;
        shown.view()->addSubview(display);
        camera->setExposureHistogramVisible(true);
    };
}
