/*
 * Answers each reading from either a fixed pose or a track of timed points. An empty track_
 * selects the fixed pose, which is why setting an attitude or gravity, or resetting, clears it.
 * Input is checked before any state changes, so a call that throws for bad input leaves the
 * previous pose or track in place.
 */
#include "platform/motion/SimulatedMotionSource.h"

#include "platform/dispatch/Clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace motion {

namespace simulated_motion_source {

bool isFinite(const Attitude& a) { return std::isfinite(a.roll) && std::isfinite(a.pitch) && std::isfinite(a.yaw); }

// Each angle moves linearly on its own, without wrapping at π: yaw going from 3 to −3 passes
// through 0 at t = 0.5.
Attitude between(const Attitude& a, const Attitude& b, double t) {
    return {a.roll + (b.roll - a.roll) * t, a.pitch + (b.pitch - a.pitch) * t, a.yaw + (b.yaw - a.yaw) * t};
}

}  // namespace simulated_motion_source

SimulatedMotionSource& SimulatedMotionSource::shared() {
    static SimulatedMotionSource instance;
    return instance;
}

DeviceMotion SimulatedMotionSource::uprightReading() {
    const Attitude upright{0, std::numbers::pi / 2, 0};
    return {upright, {0, -1, 0}, 0};
}

void SimulatedMotionSource::reset() {
    std::lock_guard lock(mutex_);
    available_ = true;
    fixed_ = uprightReading();
    track_.clear();
}

bool SimulatedMotionSource::isDeviceMotionAvailable() const {
    std::lock_guard lock(mutex_);
    return available_;
}

void SimulatedMotionSource::setDeviceMotionAvailable(bool available) {
    std::lock_guard lock(mutex_);
    available_ = available;
}

void SimulatedMotionSource::setAttitude(const Attitude& attitude) {
    if (!simulated_motion_source::isFinite(attitude)) throw std::invalid_argument("attitude angles must be finite");
    std::lock_guard lock(mutex_);
    fixed_ = {attitude, gravityForAttitude(attitude), 0};
    track_.clear();
}

void SimulatedMotionSource::setGravity(const Acceleration& g) {
    const double length = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
    if (!(length > 0) || !std::isfinite(length)) throw std::invalid_argument("gravity must be a finite, non-zero vector");
    std::lock_guard lock(mutex_);
    // The yaw kept is the one in fixed_, even while a track is running. Gravity is stored at unit
    // length: (0, −2, 0) becomes (0, −1, 0), with pitch π/2.
    fixed_ = {attitudeForGravity(g, fixed_.attitude.yaw), {g.x / length, g.y / length, g.z / length}, 0};
    track_.clear();
}

void SimulatedMotionSource::setTrack(std::vector<TrackPoint> track) {
    if (track.empty()) throw std::invalid_argument("a motion track needs at least one point");
    for (const auto& point : track) {
        if (!std::isfinite(point.offset) || point.offset < 0 || !simulated_motion_source::isFinite(point.attitude))
            throw std::invalid_argument("track offsets must be finite and not negative, angles finite");
    }
    // Stable, so points sharing an offset keep their given order; the pose then jumps from the
    // first of them to the last once that offset has passed.
    std::stable_sort(track.begin(), track.end(), [](const TrackPoint& a, const TrackPoint& b) { return a.offset < b.offset; });
    const double start = dispatch::Clock::now();
    std::lock_guard lock(mutex_);
    track_ = std::move(track);
    trackStart_ = start;
}

DeviceMotion SimulatedMotionSource::reading() const {
    const double now = dispatch::Clock::now();
    std::lock_guard lock(mutex_);
    if (track_.empty()) {
        DeviceMotion reading = fixed_;
        reading.timestamp = now;
        return reading;
    }
    const double elapsed = now - trackStart_;
    // Stays in effect when elapsed is beyond every offset, since the loop below then changes
    // nothing.
    Attitude attitude = track_.back().attitude;
    if (elapsed <= track_.front().offset) {
        attitude = track_.front().attitude;
    } else {
        for (std::size_t i = 1; i < track_.size(); ++i) {
            const auto& a = track_[i - 1];
            const auto& b = track_[i];
            if (elapsed > b.offset) continue;
            const double span = b.offset - a.offset;
            // With roll 0 at 1 s and roll 1 at 3 s, an elapsed time of 2.5 s gives t = 1.5 / 2 =
            // 0.75 and roll 0.75.
            attitude = span > 0 ? simulated_motion_source::between(a.attitude, b.attitude,
                (elapsed - a.offset) / span) : b.attitude;
            break;
        }
    }
    // Gravity is worked out from the interpolated attitude, so the two agree between points as
    // well.
    return {attitude, gravityForAttitude(attitude), now};
}

}  // namespace motion
