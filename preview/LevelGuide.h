#pragma once
// The level guide's own state: the motion manager that feeds the guide while it shows and the queue
// its readings arrive on. The controller owns one; the level-guide part makes and drops both, and
// the camera roll pauses the updates. Main queue.

#include <memory>
#include <optional>

namespace dispatch {
class Queue;
}
namespace motion {
class MotionManager;
struct DeviceMotion;
}  // namespace motion

class LevelGuide {
public:
    LevelGuide();
    ~LevelGuide();
    LevelGuide(const LevelGuide&) = delete;
    LevelGuide& operator=(const LevelGuide&) = delete;

    std::shared_ptr<motion::MotionManager> motionManager;
    std::shared_ptr<dispatch::Queue> motionManagerQueue;

    // One motion reading as the guide takes it. Upright (|gravity z| < 0.95): the tilt in radians
    // (atan2(gx, gy) + pi) and the pitch in degrees, negated (0 standing vertical). Face up or
    // down: the attitude's roll (folded back for face down) and pitch, in hundredths of a radian.
    // Nothing for gravity of no length.
    struct LevelReading {
        bool upright = true;
        double tilt = 0;
        double roll = 0;
        double pitch = 0;
    };
    static std::optional<LevelReading> levelReading(const motion::DeviceMotion& motion);
};
