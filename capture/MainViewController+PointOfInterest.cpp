// Focus and exposure at a point of interest, the camera's subject-area reports, and following a
// tapped subject from frame to frame.
//
// The device work runs on the session queue in the order the operations were called; each step
// holds the controller weakly, except the subject-area reset, which keeps it until it has run.
// isSubjectTracking and subjectTracker are written on the main queue and read on the bufferFrame
// queue: both are read and written atomically here and in the frame delivery.
#include "capture/MainViewController.h"
#include "capture/DeviceConfigurationLock.h"

#include "capture/ObjectTracker.h"
#include "platform/capture/Connection.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/VideoDataOutput.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transaction.h"
#include "preview/PreviewView.h"
#include "platform/foundation/Notification.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>

namespace main_view_controller_point_of_interest {

// The side of the square around a tap whose contents the tracker follows, in points.
constexpr double kTrackedSquareSide = 120;
// The tap mark's fade when the shutter's long press stops tracking.
constexpr double kStopFadeDuration = 0.2;

// A point of interest the device takes: components that are numbers, kept within 0...1.
std::optional<gfx::Point> devicePoint(gfx::Point point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
    return gfx::Point{std::clamp(point.x, 0.0, 1.0), std::clamp(point.y, 0.0, 1.0)};
}

std::optional<capture::FocusMode> supportedFocusMode(const capture::Device& device, capture::FocusMode mode) {
    if (!device.isFocusModeSupported(mode)) return std::nullopt;
    return mode;
}

// Custom exposure needs a duration and ISO; a point operation never asks for it.
std::optional<capture::ExposureMode> supportedExposureMode(const capture::Device& device, capture::ExposureMode mode) {
    if (mode == capture::ExposureMode::custom || !device.isExposureModeSupported(mode)) return std::nullopt;
    return mode;
}

// The focus pair: point, then mode (or mode, then point), when both are supported.
void applyFocus(capture::Device& device, std::optional<capture::FocusMode> wanted, gfx::Point point, bool modeFirst) {
    if (!wanted) return;
    const auto mode = supportedFocusMode(device, *wanted);
    const auto at = devicePoint(point);
    if (!mode || !at || !device.isFocusPointOfInterestSupported()) return;
    if (modeFirst) device.setFocusMode(*mode);
    device.setFocusPointOfInterest(*at);
    if (!modeFirst) device.setFocusMode(*mode);
}

void applyExposure(capture::Device& device, std::optional<capture::ExposureMode> wanted, gfx::Point point) {
    if (!wanted) return;
    const auto mode = supportedExposureMode(device, *wanted);
    const auto at = devicePoint(point);
    if (!mode || !at || !device.isExposurePointOfInterestSupported()) return;
    device.setExposurePointOfInterest(*at);
    device.setExposureMode(*mode);
}

// One device step: the focus pair, the exposure pair, the monitoring flag, under one lock of
// the device of the controller's video input. A lock failure prints the error and changes
// nothing; without an input nothing happens.
void pointStep(MainViewController& camera, std::optional<capture::FocusMode> focusMode,
               std::optional<capture::ExposureMode> exposureMode,
               gfx::Point point, bool monitor, bool focusModeFirst) {
    const auto input = camera.currentVideoDeviceInput();
    if (!input || !input->device()) return;
    capture::Device& device = *input->device();
    const DeviceConfigurationLock lock(device, DeviceConfigurationLock::FailureLog::debug);
    if (!lock) return;
    applyFocus(device, focusMode, point, focusModeFirst);
    applyExposure(device, exposureMode, point);
    device.setSubjectAreaChangeMonitoringEnabled(monitor);
}

void queuePointStep(MainViewController& camera, std::optional<capture::FocusMode> focusMode,
                    std::optional<capture::ExposureMode> exposureMode,
                    gfx::Point point, bool monitor) {
    std::weak_ptr<MainViewController> weak = camera.weakSelf();
    camera.sessionWorkQueue()->async([weak, focusMode, exposureMode, point, monitor] {
        if (const auto self = weak.lock()) pointStep(*self, focusMode, exposureMode, point, monitor, false);
    });
}

std::atomic_ref<bool> trackingFlag(MainViewController& camera) { return std::atomic_ref<bool>(camera.isSubjectTracking); }

}  // namespace main_view_controller_point_of_interest

// ---- Points of interest ----------------------------------------------------------------------

void MainViewController::focus(capture::FocusMode focusMode, gfx::Point point, bool monitorSubjectAreaChange) {
    main_view_controller_point_of_interest::queuePointStep(*this, focusMode, std::nullopt, point,
                                                           monitorSubjectAreaChange);
}

void MainViewController::expose(capture::ExposureMode exposureMode, gfx::Point point, bool monitorSubjectAreaChange) {
    main_view_controller_point_of_interest::queuePointStep(*this, std::nullopt, exposureMode, point,
                                                           monitorSubjectAreaChange);
}

void MainViewController::focus(capture::FocusMode focusMode, capture::ExposureMode exposureMode, gfx::Point point,
                               bool monitorSubjectAreaChange) {
    main_view_controller_point_of_interest::queuePointStep(*this, focusMode, exposureMode, point,
                                                           monitorSubjectAreaChange);
}

void MainViewController::subjectAreaDidChange(const foundation::Notification& /*notification*/) {
    // Posted from the capture system's threads while the controller lives for the process; the
    // reset keeps it until it has run.
    const auto self = weakSelf().lock();
    if (!self) return;
    sessionQueue->async([self] {
        main_view_controller_point_of_interest::pointStep(*self,
                                                          capture::FocusMode::continuousAutoFocus,
                                                          capture::ExposureMode::continuousAutoExposure, {0.5, 0.5},
                  false, true);
    });
    dispatch::Queue::main()->async([self] { self->removeTapFocusShape(); });
}

// ---- Subject tracking ------------------------------------------------------------------------

void MainViewController::startSubjectTracking(gfx::Point point) {
    const auto previewLayer = previewView->videoPreviewLayer();
    const gfx::Rect square{point.x - main_view_controller_point_of_interest::kTrackedSquareSide / 2,
                           point.y - main_view_controller_point_of_interest::kTrackedSquareSide / 2,
                           main_view_controller_point_of_interest::kTrackedSquareSide,
                           main_view_controller_point_of_interest::kTrackedSquareSide};
    // In the metadata-output convention: 0...1 of the sensor's picture, origin at the top left.
    const gfx::Rect r = previewLayer->metadataOutputRectOfInterestForRect(square);

    main_view_controller_point_of_interest::trackingFlag(*this).store(true);
    std::atomic_store(&subjectTracker, std::shared_ptr<ObjectTracker>());

    // The tracker's boxes have their origin at the bottom left: the top edge r.y is flipped and
    // the height taken off, so the tracker follows the very square that was tapped.
    const ObjectTracker::DetectedObjectObservation start{
        gfx::Rect(r.origin.x, 1 - (r.origin.y + r.size.height), r.size.width, r.size.height), 1.0f};

    const std::weak_ptr<MainViewController> weakCamera =
        weakSelf();
    auto tracker = std::make_shared<ObjectTracker>(start, nullptr, nullptr);
    const std::weak_ptr<ObjectTracker> weakTracker = tracker;
    // A tracker that has been replaced or ended has no further effect.
    tracker->didUpdate = [weakCamera, weakTracker](double x, double y, double width, double height) {
        const auto self = weakCamera.lock();
        const auto current = weakTracker.lock();
        if (!self || !current || std::atomic_load(&self->subjectTracker) != current) return;
        self->subjectTrackerDidUpdate(gfx::Rect(x, y, width, height));
    };
    tracker->didFinish = [weakCamera, weakTracker] {
        dispatch::Queue::main()->async([weakCamera, weakTracker] {
            const auto self = weakCamera.lock();
            const auto current = weakTracker.lock();
            if (!self || !current || std::atomic_load(&self->subjectTracker) != current) return;
            self->endFocusTracking(true);
        });
    };
    if (videoDataOutput) {
        if (const auto connection = videoDataOutput->connection(capture::MediaType::video))
            tracker->isMirrored = connection->isVideoMirrored();
    }
    std::atomic_store(&subjectTracker, std::move(tracker));
}

void MainViewController::endFocusTracking(bool withRemovingTapFocusShape) {
    main_view_controller_point_of_interest::trackingFlag(*this).store(false);
    if (withRemovingTapFocusShape) removeTapFocusShape();
    std::atomic_store(&subjectTracker, std::shared_ptr<ObjectTracker>());
}

void MainViewController::cancelSubjectTracking() { endFocusTracking(true); }

void MainViewController::stopSubjectTracking() {
    main_view_controller_point_of_interest::trackingFlag(*this).store(false);
    std::atomic_store(&subjectTracker, std::shared_ptr<ObjectTracker>());
    const auto mark = tapFocusExposeShapeLayer;
    if (!mark) return;
    layers::Transaction::begin();
    layers::Transaction::setAnimationDuration(main_view_controller_point_of_interest::kStopFadeDuration);
    layers::Transaction::setCompletionBlock([mark] { mark->setOpacity(1); });
    mark->setOpacity(0);
    layers::Transaction::commit();
}
