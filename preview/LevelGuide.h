#pragma once
// The level guide's own state: the motion manager that feeds the guide while it shows and the queue
// its readings arrive on. The controller owns one; the level-guide part makes and drops both, and
// the camera roll pauses the updates. Main queue.

#include <memory>

namespace dispatch {
class Queue;
}
namespace motion {
class MotionManager;
}

class LevelGuide {
public:
    LevelGuide();
    ~LevelGuide();
    LevelGuide(const LevelGuide&) = delete;
    LevelGuide& operator=(const LevelGuide&) = delete;

    std::shared_ptr<motion::MotionManager> motionManager;
    std::shared_ptr<dispatch::Queue> motionManagerQueue;
};
