#include "platform/motion/DeviceMotion.h"

namespace motion {

namespace device_motion {

Quaternion multiply(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

}  // namespace device_motion

Quaternion Attitude::quaternion() const {
    // Yaw about z, then pitch about the turned x axis, then roll about the turned y axis.
    const Quaternion z{0, 0, std::sin(yaw / 2), std::cos(yaw / 2)};
    const Quaternion x{std::sin(pitch / 2), 0, 0, std::cos(pitch / 2)};
    const Quaternion y{0, std::sin(roll / 2), 0, std::cos(roll / 2)};
    return device_motion::multiply(device_motion::multiply(z, x), y);
}

Acceleration gravityForAttitude(const Attitude& a) {
    return {std::cos(a.pitch) * std::sin(a.roll), -std::sin(a.pitch), -std::cos(a.pitch) * std::cos(a.roll)};
}

Attitude attitudeForGravity(const Acceleration& g, double yaw) {
    const double length = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
    if (!(length > 0) || !std::isfinite(length)) return {0, 0, yaw};
    const double y = std::clamp(-g.y / length, -1.0, 1.0);
    // Standing on an end (upright or upside down) the roll is not defined by gravity: it reads as
    // none, as the upright reading does. Left to atan2, the sign of a zero (−0 from −g.z) would
    // read a device turned back upright as rolled half a turn.
    if (g.x == 0 && g.z == 0) return {0, std::asin(y), yaw};
    return {std::atan2(g.x, -g.z), std::asin(y), yaw};
}

}  // namespace motion
