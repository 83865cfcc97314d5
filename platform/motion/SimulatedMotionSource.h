#pragma once
// The device's simulated motion sensors, one per process. Tests and the host set them; every
// motion manager of the process reads them.
//
// The device holds a fixed attitude (set directly or through the gravity it implies) or follows a
// track: attitudes at offsets from the moment the track was set, passed through in straight
// lines on the dispatch clock and held at the last point. Setting an attitude or another track
// ends a track. A device without motion sensors delivers no readings. Thread-safe.

#include "platform/motion/DeviceMotion.h"

#include <mutex>
#include <vector>

namespace motion {

class SimulatedMotionSource {
public:
    struct TrackPoint {
        // Seconds after the track was set.
        double offset = 0;
        Attitude attitude;
    };

    static SimulatedMotionSource& shared();

    SimulatedMotionSource(const SimulatedMotionSource&) = delete;
    SimulatedMotionSource& operator=(const SimulatedMotionSource&) = delete;

    // Back to a device with motion sensors, held upright in portrait and level.
    void reset();

    bool isDeviceMotionAvailable() const;
    void setDeviceMotionAvailable(bool available);

    // Gravity follows the attitude.
    void setAttitude(const Attitude& attitude);
    // The attitude follows gravity (the yaw is kept). Throws std::invalid_argument for a zero or
    // non-finite vector.
    void setGravity(const Acceleration& gravity);
    // Throws std::invalid_argument for an empty track, or a negative or non-finite offset or angle.
    void setTrack(std::vector<TrackPoint> track);

    // The reading now (Clock::now()).
    DeviceMotion reading() const;

private:
    SimulatedMotionSource() = default;

    mutable std::mutex mutex_;
    bool available_ = true;
    DeviceMotion fixed_ = uprightReading();
    std::vector<TrackPoint> track_;
    double trackStart_ = 0;

    static DeviceMotion uprightReading();
};

}  // namespace motion
