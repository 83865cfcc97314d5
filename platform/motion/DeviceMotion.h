#pragma once
// One reading of the device's motion: where gravity points in the device's own axes and how the
// device is turned (its attitude), at a time on the dispatch clock.
//
// Device axes: x to the right of the screen, y to its top, z out of the screen towards the
// viewer. Gravity is a unit vector in those axes: (0, 0, −1) lying face up, (0, −1, 0) standing
// upright in portrait, (0, 0, 1) face down.
//
// Attitude, in radians, against a reference frame whose z axis points up: the device is turned
// by yaw about the vertical, then by pitch about its x axis, then by roll about its y axis.
// Lying face up is (0, 0, yaw); standing upright in portrait is pitch π/2; face down is roll π.

#include <algorithm>
#include <cmath>

namespace motion {

struct Acceleration {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const Acceleration&, const Acceleration&) = default;
};

struct Quaternion {
    double x = 0, y = 0, z = 0, w = 1;
    friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

struct Attitude {
    double roll = 0, pitch = 0, yaw = 0;
    // The same turn as a unit quaternion.
    Quaternion quaternion() const;
    friend bool operator==(const Attitude&, const Attitude&) = default;
};

struct DeviceMotion {
    Attitude attitude;
    Acceleration gravity;
    // Seconds on the dispatch clock when the reading was taken.
    double timestamp = 0;
};

// Gravity in the device's axes for an attitude.
Acceleration gravityForAttitude(const Attitude& attitude);
// The attitude whose gravity points along g (any length but zero), keeping the given yaw. Roll is
// in (−π, π], pitch in [−π/2, π/2]; standing on an end (no gravity across x or z) the roll is 0.
// A zero or non-finite vector gives nothing useful: it reads as lying face up.
Attitude attitudeForGravity(const Acceleration& g, double yaw = 0);

}  // namespace motion
