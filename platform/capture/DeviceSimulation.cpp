#include "platform/capture/DeviceSimulation.h"

#include "platform/capture/DeviceState.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/capture/WhiteBalanceConversion.h"
#include "platform/dispatch/Clock.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace capture {

namespace device_simulation {

constexpr double kTickInterval = 1.0 / 30.0;
// Lens travel per second, in lens-position units.
constexpr double kLensSpeed = 2.5;
// Fraction of the remaining error the automatic exposure and white balance remove per tick.
constexpr double kExposureStep = 0.35;
constexpr double kWhiteBalanceStep = 0.3;
// Settled when closer than this (EV, natural log of a gain ratio, lens units).
constexpr double kExposureTolerance = 0.04;
constexpr double kWhiteBalanceTolerance = 0.004;
constexpr double kFocusTolerance = 0.004;
constexpr double kMiddleGrey = 0.18;
// The automatic exposure keeps durations at or below this while ISO can still rise.
constexpr double kPreferredMaxDuration = 1.0 / 60.0;

// The lens position that focuses at `distance` metres.
double lensPositionFor(double distance, double minimumFocusDistance) {
    const double maxDiopters = 1.0 / std::max(minimumFocusDistance, 0.01);
    const double diopters = 1.0 / std::max(distance, 0.01);
    return std::clamp(1.0 - diopters / maxDiopters, 0.0, 1.0);
}

struct Report {
    std::string key;
    foundation::Value oldValue;
    foundation::Value newValue;
};

template <class T>
void note(std::vector<Report>& reports, const char* key, const T& oldValue, const T& newValue) {
    foundation::Value o(oldValue), n(newValue);
    if (!(o == n)) reports.push_back({key, std::move(o), std::move(n)});
}

bool needsTicks(const DeviceStateValues& s) {
    return s.dirty || s.lensMoving || s.ramping || s.adjustingFocus || s.adjustingExposure ||
           s.adjustingWhiteBalance || !s.frameCompletions.empty() || !s.lensCompletions.empty() ||
           s.focusMode == FocusMode::autoFocus || s.exposureMode == ExposureMode::autoExpose ||
           s.whiteBalanceMode == WhiteBalanceMode::autoWhiteBalance;
}

}  // namespace device_simulation

// Schedules a tick with the lock held. Every call schedules afresh under a new generation (a
// tick scheduled earlier may have been dropped when a test reset the clock), keeping the date
// of a pending tick so that frequent writes never starve the simulation.
void DeviceSimulation::scheduleLocked(Device& device) {
    auto& s = *device.state_;
    const double now = dispatch::Clock::now();
    double date = now + device_simulation::kTickInterval;
    if (s.tickScheduled && s.tickDate >= now && s.tickDate < date) date = s.tickDate;
    s.tickScheduled = true;
    s.tickDate = date;
    const auto generation = ++s.generation;
    std::weak_ptr<Device> weak = device.weak_from_this();
    if (!s.queue) s.queue = dispatch::Queue::serial("capture.device." + device.uniqueID());
    dispatch::Clock::scheduleOnQueue(date, s.queue, [weak, generation] {
        if (auto strong = weak.lock()) tick(strong, generation);
    });
}

void DeviceSimulation::wake(Device& device) {
    if (device.weak_from_this().expired()) return;
    auto& s = *device.state_;
    std::lock_guard lock(s.mutex);
    s.dirty = true;
    scheduleLocked(device);
}

void DeviceSimulation::wakeAll() {
    for (const auto& device : Device::allDevices()) wake(*device);
}

void DeviceSimulation::report(Device& device, std::string_view key, const foundation::Value& oldValue,
                              const foundation::Value& newValue) {
    device.didChange(key, oldValue, newValue);
}

void DeviceSimulation::tick(const std::shared_ptr<Device>& device, std::uint64_t generation) {
    auto& s = *device->state_;
    gfx::Point focusPoint, exposurePoint;
    float bias = 0;
    {
        std::lock_guard lock(s.mutex);
        if (generation != s.generation) return;
        s.tickScheduled = false;
        focusPoint = s.focusPoint;
        exposurePoint = s.exposurePoint;
        bias = s.bias;
    }
    // Metering reads the scene, without the device's lock. It meters the exposure the bias is
    // taken from: the current one less the bias. Metered at the biased exposure itself, the
    // highlights a positive bias clips would read no brighter than white, and a target above
    // what the clipped picture can reach would drive the exposure to the sensor's limits.
    const FrameSettings settings = device->frameSettings();
    FrameSettings unbiased = settings;
    unbiased.exposureDuration = settings.exposureDuration * std::exp2(-double(bias));
    const auto& simulator = SceneSimulator::shared();
    const Metering exposureMetering = simulator.meter(unbiased, exposurePoint);
    const Metering focusMetering = focusPoint == exposurePoint ? exposureMetering : simulator.meter(settings, focusPoint);

    std::vector<device_simulation::Report> reports;
    std::vector<Device::Completion> frameCompletions, lensCompletions;
    const double now = dispatch::Clock::now();
    {
        std::lock_guard lock(s.mutex);
        s.dirty = false;
        const auto& formats = device->formats();
        const DeviceFormat* format = formats.empty() ? nullptr : formats[s.activeFormatIndex].get();

        // Focus.
        const bool autoFocus = s.focusMode == FocusMode::continuousAutoFocus || s.focusMode == FocusMode::autoFocus;
        if (autoFocus) {
            s.lensTarget =
                device_simulation::lensPositionFor(focusMetering.depthAtPoint, device->minimumFocusDistance() / 1000.0);
            s.lensMoving = std::fabs(s.lensTarget - s.lensPosition) > device_simulation::kFocusTolerance;
        }
        // A single focus pass gives its last lens move as a step of its own: the mode turns locked
        // only on the tick after, so that observers of the lens still see the pass unlocked.
        const bool lensWasMoving = s.lensMoving;
        if (s.lensMoving) {
            const double step = device_simulation::kLensSpeed * device_simulation::kTickInterval;
            const double oldLens = s.lensPosition;
            const double remaining = s.lensTarget - s.lensPosition;
            if (std::fabs(remaining) <= step) {
                s.lensPosition = s.lensTarget;
                s.lensMoving = false;
            } else {
                s.lensPosition += remaining > 0 ? step : -step;
            }
            device_simulation::note(reports, "lensPosition", oldLens, s.lensPosition);
        }
        device_simulation::note(reports, "isAdjustingFocus", s.adjustingFocus, s.lensMoving);
        s.adjustingFocus = s.lensMoving;
        if (s.focusMode == FocusMode::autoFocus && !s.lensMoving && !lensWasMoving) {
            device_simulation::note(reports, "focusMode", static_cast<int>(s.focusMode),
                                    static_cast<int>(FocusMode::locked));
            s.focusMode = FocusMode::locked;
        }
        if (!s.lensMoving) lensCompletions.swap(s.lensCompletions);

        // Exposure: the level metered without the bias, against middle grey; the settings then
        // stand the bias above the exposure that brings it there.
        const double target = device_simulation::kMiddleGrey;
        const double level = std::max(exposureMetering.exposureLevel, 1e-6);
        const double meteredProduct = settings.exposureDuration * settings.iso;
        double offset = std::log2(level / target);
        const bool autoExposure =
            s.exposureMode == ExposureMode::continuousAutoExposure || s.exposureMode == ExposureMode::autoExpose;
        if (autoExposure && format && std::fabs(offset) <= device_simulation::kExposureTolerance) {
            device_simulation::note(reports, "isAdjustingExposure", s.adjustingExposure, false);
            s.adjustingExposure = false;
            if (s.exposureMode == ExposureMode::autoExpose) {
                device_simulation::note(reports, "exposureMode", static_cast<int>(s.exposureMode),
                                        static_cast<int>(ExposureMode::locked));
                s.exposureMode = ExposureMode::locked;
            }
        } else if (autoExposure && format) {
            const double oldDuration = s.duration, oldISO = s.iso;
            const double desired = meteredProduct * std::pow(target / level, device_simulation::kExposureStep);
            const double maxDuration =
                std::clamp(s.minFrameDuration.seconds(), format->minExposureDuration(), format->maxExposureDuration());
            const double minISO = format->minISO(), maxISO = format->maxISO();
            // Shorter durations first, then ISO, then the rest of the frame's duration.
            double duration = std::clamp(desired / minISO, format->minExposureDuration(),
                                         std::min(device_simulation::kPreferredMaxDuration, maxDuration));
            double iso = std::clamp(desired / duration, minISO, maxISO);
            if (iso >= maxISO) {
                duration = std::clamp(desired / maxISO, format->minExposureDuration(), maxDuration);
                iso = std::clamp(desired / duration, minISO, maxISO);
            }
            s.duration = duration;
            s.iso = iso;
            device_simulation::note(reports, "exposureDuration", oldDuration, s.duration);
            device_simulation::note(reports, "ISO", oldISO, s.iso);
            offset = std::log2(level * (s.duration * s.iso) / meteredProduct / target);
            // The limit of the sensor is reached: nothing more to do.
            const bool pinned = (desired > meteredProduct && s.duration >= maxDuration && s.iso >= maxISO) ||
                                (desired < meteredProduct && s.duration <= format->minExposureDuration() && s.iso <= minISO);
            const bool adjusting = std::fabs(offset) > device_simulation::kExposureTolerance && !pinned;
            device_simulation::note(reports, "isAdjustingExposure", s.adjustingExposure, adjusting);
            s.adjustingExposure = adjusting;
            if (s.exposureMode == ExposureMode::autoExpose && !adjusting) {
                device_simulation::note(reports, "exposureMode", static_cast<int>(s.exposureMode),
                                        static_cast<int>(ExposureMode::locked));
                s.exposureMode = ExposureMode::locked;
            }
        } else {
            offset = std::log2(level * (s.duration * s.iso) / meteredProduct / target);
            device_simulation::note(reports, "isAdjustingExposure", s.adjustingExposure, false);
            s.adjustingExposure = false;
        }
        const float newOffset = static_cast<float>(std::clamp(offset, -8.0, 8.0));
        device_simulation::note(reports, "exposureTargetOffset", double(s.offset), double(newOffset));
        s.offset = newOffset;

        // Torch in automatic mode: lit in the dark.
        if (s.torchMode == TorchMode::automatic && format) {
            const float level2 = s.iso >= 0.5 * format->maxISO() ? 1.0f : 0.0f;
            device_simulation::note(reports, "torchLevel", double(s.torchLevel), double(level2));
            device_simulation::note(reports, "isTorchActive", s.torchLevel > 0, level2 > 0);
            s.torchLevel = level2;
        }

        // White balance.
        const bool autoWhiteBalance = s.whiteBalanceMode == WhiteBalanceMode::continuousAutoWhiteBalance ||
                                      s.whiteBalanceMode == WhiteBalanceMode::autoWhiteBalance;
        if (autoWhiteBalance) {
            const auto goal = white_balance::grayWorldGains(exposureMetering.red, exposureMetering.green,
                                                            exposureMetering.blue, device->maxWhiteBalanceGain());
            const WhiteBalanceGains old = s.gains;
            double worst = 0;
            auto move = [&](float current, float wanted) {
                const double error = std::log(double(wanted) / current);
                worst = std::max(worst, std::fabs(error));
                return static_cast<float>(current * std::exp(error * device_simulation::kWhiteBalanceStep));
            };
            s.gains = {move(old.redGain, goal.redGain), move(old.greenGain, goal.greenGain),
                       move(old.blueGain, goal.blueGain)};
            const bool adjusting = worst > device_simulation::kWhiteBalanceTolerance;
            if (!adjusting) s.gains = old;
            if (!(old == s.gains)) reports.push_back({"deviceWhiteBalanceGains", gainsValue(old), gainsValue(s.gains)});
            device_simulation::note(reports, "isAdjustingWhiteBalance", s.adjustingWhiteBalance, adjusting);
            s.adjustingWhiteBalance = adjusting;
            if (s.whiteBalanceMode == WhiteBalanceMode::autoWhiteBalance && !adjusting) {
                device_simulation::note(reports, "whiteBalanceMode", static_cast<int>(s.whiteBalanceMode),
                     static_cast<int>(WhiteBalanceMode::locked));
                s.whiteBalanceMode = WhiteBalanceMode::locked;
            }
        }

        // Zoom ramp: the factor changes by `rate` doublings per second.
        if (s.ramping) {
            const double oldZoom = s.zoom;
            const double step = std::exp2(s.rampRate * device_simulation::kTickInterval);
            if (s.rampTarget > s.zoom) s.zoom = std::min(s.zoom * step, s.rampTarget);
            else s.zoom = std::max(s.zoom / step, s.rampTarget);
            if (s.zoom == s.rampTarget) {
                s.ramping = false;
                device_simulation::note(reports, "isRampingVideoZoom", true, false);
            }
            device_simulation::note(reports, "videoZoomFactor", oldZoom, s.zoom);
            // The next tick meters through the new zoom.
            s.dirty = true;
        }

        frameCompletions.swap(s.frameCompletions);
        if (device_simulation::needsTicks(s)) scheduleLocked(*device);
    }
    for (const auto& r : reports) device->didChange(r.key, r.oldValue, r.newValue);
    const MediaTime syncTime = MediaTime::fromSeconds(now);
    for (const auto& completion : frameCompletions) completion(syncTime);
    for (const auto& completion : lensCompletions) completion(syncTime);
}

}  // namespace capture
