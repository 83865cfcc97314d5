// The owner's side of the exposure screen's live histogram: the controller's feed paused while the
// display switches its kind, restarted after, and the kind remembered under
// `settings_key::histogramVisible` (2 luminance, any other value the colour curves).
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
        if (const auto camera = camera_.lock()) camera->settings->set(type, settings_key::histogramVisible);
    }

private:
    std::weak_ptr<MainViewController> camera_;
};

}  // namespace main_view_controller_exposure_histogram

std::shared_ptr<HistogramDisplayDelegate> MainViewController::makeExposureHistogramDelegate() {
    return std::make_shared<main_view_controller_exposure_histogram::ExposureHistogramOwner>(weakSelf());
}
