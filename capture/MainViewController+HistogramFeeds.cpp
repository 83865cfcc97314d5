// The manual screens' histogram feed (one repeating timer that hands the open screen the latest
// half-scale frame) and the highlight and shadow clipping preview of the exposure and
// ISO-and-duration screens.
//
// The feed is off (no timer, histogramFeeds_->isHistogramVisible false), running (a valid timer, flag true) or
// paused (an invalidated timer kept in histogramFeeds_->histogramUpdateTimer, flag true). Showing runs it from
// any state, hiding turns it off, the pausers elsewhere pause a running feed, and a restart
// resumes only a paused one.
#include "capture/MainViewController.h"
#include "capture/DeviceConfigurationLock.h"
#include "capture/HistogramFeeds.h"

#include "preview/HistogramDisplay.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Connection.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Log.h"
#include "platform/ui/View.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"

#include <atomic>
#include <string>

namespace main_view_controller_histogram_feeds {

using Tick = void (MainViewController::*)(dispatch::Timer&);

// The renderer's filter that paints near-white areas red and near-black areas blue.
constexpr int kClippingFilter = 2;

// A new repeating timer on the main run loop that calls the screen's tick; it holds the
// controller weakly.
void scheduleHistogramTimer(MainViewController& camera, Tick tick, double interval) {
    std::weak_ptr<MainViewController> weak = camera.weakSelf();
    auto timer = dispatch::Timer::scheduledTimer(interval, true, [weak, tick](dispatch::Timer& fired) {
        if (const auto self = weak.lock()) ((*self).*tick)(fired);
    });
    // Already on the main run loop, which runs its timers in every mode.
    dispatch::RunLoop::main().add(timer);
    camera.histogramFeeds().histogramUpdateTimer = std::move(timer);
}

void setHistogramVisible(MainViewController& camera, bool visible, Tick tick, double interval) {
    camera.histogramFeeds().isHistogramVisible = visible;
    if (const auto old = camera.histogramFeeds().histogramUpdateTimer) old->invalidate();
    if (!visible) {
        camera.histogramFeeds().histogramUpdateTimer.reset();
        return;
    }
    scheduleHistogramTimer(camera, tick, interval);
}

void restartHistogramTimer(MainViewController& camera, Tick tick) {
    if (!camera.histogramFeeds().isHistogramVisible) return;
    const auto kept = camera.histogramFeeds().histogramUpdateTimer;
    // A feed that was hidden is not brought back, and a running one is left alone.
    if (!kept || kept->isValid()) return;
    camera.histogramFeeds().histogramUpdateTimer.reset();
    scheduleHistogramTimer(camera, tick, defaultHistogramTimerDuration());
}

// The screen's display gets the latest half-scale frame (none clears its curves).
template <typename Screen>
void handLatestFrame(MainViewController& camera, const std::shared_ptr<Screen>& screen) {
    if (screen) screen->showHistogramFrame(camera.latestCameraBufferImage());
}

std::shared_ptr<capture::Connection> previewConnection(MainViewController& camera) {
    const auto layer = camera.previewView ? camera.previewView->videoPreviewLayer() : nullptr;
    return layer ? layer->connection() : nullptr;
}

void setPlainPreviewEnabled(MainViewController& camera, bool enabled) {
    if (const auto connection = previewConnection(camera)) connection->setEnabled(enabled);
}

// The clipping renderer over previewView, the plain preview stopped, held in `held` (the
// controller's renderer). A renderer held before (of another filter) is taken off the screen first.
void showClippingPreview(MainViewController& camera, std::shared_ptr<MetalObject>& held) {
    // The video-data connection mirrors the front camera's frames already.
    const bool mirrored = false;
    if (const auto earlier = std::atomic_load(&held)) earlier->metalView->removeFromSuperview();
    auto renderer =
        std::make_shared<MetalObject>(camera.workingColorSpace(), kClippingFilter, false, mirrored, camera.previewView->frame());
    camera.view()->insertSubviewAbove(renderer->metalView, camera.previewView);
    // The frame delivery reads the renderer on the bufferFrame queue.
    std::atomic_store(&held, std::move(renderer));
    setPlainPreviewEnabled(camera, false);
}

// The device's frame rate back to the fastest of its active format, on the session queue. A
// drag holding the device's lock there keeps it: the write then goes under that lock.
void queueFrameRateReset(MainViewController& camera) {
    camera.sessionWorkQueue()->async([self = camera.weakSelf().lock()] {
        const auto device = self->videoDevice;
        const auto format = device ? device->activeFormat() : nullptr;
        if (!format || format->videoSupportedFrameRateRanges().empty()) return;
        const auto minFrameDuration = format->videoSupportedFrameRateRanges().front().minFrameDuration();
        const DeviceConfigurationLock lock(*device);
        if (lock) device->setActiveVideoMinFrameDuration(minFrameDuration);
    });
}

void hideClippingPreview(MainViewController& camera, std::shared_ptr<MetalObject>& held) {
    const auto renderer = std::atomic_load(&held);
    // Only the clipping renderer goes; another filter's renderer keeps the picture.
    if (renderer && renderer->filterType == kClippingFilter) {
        renderer->metalView->removeFromSuperview();
        std::atomic_store(&held, std::shared_ptr<MetalObject>());
    }
    if (!std::atomic_load(&held)) setPlainPreviewEnabled(camera, true);
    queueFrameRateReset(camera);
}

}  // namespace main_view_controller_histogram_feeds

// ---- Showing and hiding --------------------------------------------------------------------------

// Showing also gives the display its first picture at once: the latest frame, or none yet (an
// image named in the application's resources has no picture of its own on this platform).

void MainViewController::setExposureHistogramVisible(bool visible) {
    main_view_controller_histogram_feeds::setHistogramVisible(*this, visible,
        &MainViewController::updateHistogramImage, defaultHistogramTimerDuration());
    if (visible) main_view_controller_histogram_feeds::handLatestFrame(*this, exposureScreenVC);
}

void MainViewController::setIsoDurationHistogramVisible(bool visible, double interval) {
    main_view_controller_histogram_feeds::setHistogramVisible(*this, visible,
        &MainViewController::updateHistogramImageISO, interval);
    if (visible) main_view_controller_histogram_feeds::handLatestFrame(*this, isoDurationScreenVC);
}

void MainViewController::setWhiteBalanceHistogramVisible(bool visible, double interval) {
    main_view_controller_histogram_feeds::setHistogramVisible(*this, visible,
        &MainViewController::updateHistogramImageWB, interval);
    if (visible) main_view_controller_histogram_feeds::handLatestFrame(*this, whiteBalanceScreenVC);
}

// ---- Ticks ---------------------------------------------------------------------------------------
// Each tick hands its own screen's display the latest frame (none clears its curves); without
// the screen or its display it does nothing.

void MainViewController::updateHistogramImage(dispatch::Timer& /*timer*/) {
    main_view_controller_histogram_feeds::handLatestFrame(*this, exposureScreenVC);
}

void MainViewController::updateHistogramImageISO(dispatch::Timer& /*timer*/) {
    main_view_controller_histogram_feeds::handLatestFrame(*this, isoDurationScreenVC);
}

void MainViewController::updateHistogramImageWB(dispatch::Timer& /*timer*/) {
    main_view_controller_histogram_feeds::handLatestFrame(*this, whiteBalanceScreenVC);
}

// ---- Restart after a pause -----------------------------------------------------------------------

void MainViewController::startExposureHistogramTimer() {
    main_view_controller_histogram_feeds::restartHistogramTimer(*this,
        &MainViewController::updateHistogramImage);
}

void MainViewController::startIsoDurationHistogramTimer() {
    main_view_controller_histogram_feeds::restartHistogramTimer(*this,
        &MainViewController::updateHistogramImageISO);
}

// The ISO-and-duration screen's histogram switches its kind: its timer stops, kept to be restarted.
void MainViewController::pauseIsoDurationHistogramTimer() {
    if (!histogramFeeds().isHistogramVisible) return;
    if (const auto timer = histogramFeeds().histogramUpdateTimer; timer && timer->isValid()) timer->invalidate();
}

void MainViewController::startWhiteBalanceHistogramTimer() {
    main_view_controller_histogram_feeds::restartHistogramTimer(*this,
        &MainViewController::updateHistogramImageWB);
}

// The feed stops but stays shown, so that startWhiteBalanceHistogramTimer brings it back.
void MainViewController::pauseWhiteBalanceHistogramTimer() {
    if (!histogramFeeds().isHistogramVisible) return;
    if (const auto timer = histogramFeeds().histogramUpdateTimer; timer && timer->isValid()) timer->invalidate();
}

// ---- Clipping preview ----------------------------------------------------------------------------

void MainViewController::setExposureHighlightShadowPreview(bool on) {
    if (!on) return main_view_controller_histogram_feeds::hideClippingPreview(*this, metalObject);
    // Any renderer already showing the picture stays.
    if (std::atomic_load(&metalObject)) return;
    main_view_controller_histogram_feeds::showClippingPreview(*this, metalObject);
}

void MainViewController::setIsoDurationHighlightShadowPreview(bool on) {
    if (!on) return main_view_controller_histogram_feeds::hideClippingPreview(*this, metalObject);
    // A clipping renderer already showing stays; another renderer gives way to it.
    if (const auto current = std::atomic_load(&metalObject); current && current->filterType == main_view_controller_histogram_feeds::kClippingFilter) return;
    main_view_controller_histogram_feeds::showClippingPreview(*this, metalObject);
}
