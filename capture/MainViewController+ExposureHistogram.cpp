// The owner's side of the exposure screen's live histogram: the controller's feed paused while the
// display switches its kind, and restarted after.
#include "capture/MainViewController.h"
#include "common/SettingsKey.h"
#include "capture/HistogramFeeds.h"

#include "manual_screens/ExposureScreenVC.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Timer.h"
#include "platform/ui/Device.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/View.h"
#include "preview/HistogramDisplay.h"

namespace main_view_controller_exposure_histogram {

// The controller's side of the screen's display: the feed paused while the display switches its
// kind, and restarted after.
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
    // The screen remembers the kind itself.
    void histogramTypeChanged(int) override {}

private:
    std::weak_ptr<MainViewController> camera_;
};

}  // namespace main_view_controller_exposure_histogram

std::shared_ptr<HistogramDisplayDelegate> MainViewController::makeExposureHistogramDelegate() {
    return std::make_shared<main_view_controller_exposure_histogram::ExposureHistogramOwner>(weakSelf());
}
