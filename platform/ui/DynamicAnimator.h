#pragma once
// Simple deterministic dynamics for views in a reference view: a fixed step of 1/120 s on a main
// run-loop timer, each step integrating the items' velocities under their behaviours and writing
// each moved item's centre. The steps follow the clock (virtual in tests), however late the timer
// fires, so a run takes as many steps as the time that passed holds. The animator pauses when every
// item rests (no attachment holds one and each speed is below kRestSpeed) and resumes when a
// behaviour is added, a velocity given or an anchor moved; removeAllBehaviors stops it. Main thread.

#include "platform/gfx/Geometry.h"

#include <map>
#include <memory>
#include <vector>

namespace dispatch {
class Timer;
}

namespace ui {

class DynamicBehavior;
class View;

class DynamicAnimatorDelegate {
public:
    virtual ~DynamicAnimatorDelegate() = default;
    virtual void dynamicAnimatorWillResume() {}
    virtual void dynamicAnimatorDidPause() {}
};

class DynamicAnimator : public std::enable_shared_from_this<DynamicAnimator> {
public:
    static constexpr double kStep = 1.0 / 120;
    // Points per second below which a free item comes to rest.
    static constexpr double kRestSpeed = 1;

    explicit DynamicAnimator(const std::shared_ptr<View>& referenceView);
    static std::shared_ptr<DynamicAnimator> make(const std::shared_ptr<View>& referenceView);
    ~DynamicAnimator();
    DynamicAnimator(const DynamicAnimator&) = delete;
    DynamicAnimator& operator=(const DynamicAnimator&) = delete;

    std::shared_ptr<View> referenceView() const { return referenceView_.lock(); }
    std::weak_ptr<DynamicAnimatorDelegate> delegate;

    void addBehavior(const std::shared_ptr<DynamicBehavior>& behavior);
    void removeBehavior(const std::shared_ptr<DynamicBehavior>& behavior);
    void removeAllBehaviors();
    const std::vector<std::shared_ptr<DynamicBehavior>>& behaviors() const { return behaviors_; }

    bool isRunning() const { return running_; }
    // How many animators are running now (their items not yet at rest), in the whole process.
    static int runningCount();
    // Runs one fixed step now (the timer calls it; benchmarks and tests may too).
    void step();
    // Starts the timer again when something may move.
    void resume();

    gfx::Point velocity(const View& item) const;
    void addVelocity(const View& item, gfx::Point velocity);

private:
    struct ItemState {
        gfx::Point velocity{0, 0};
        // The boundaries the item touches, by identifier, per collision behaviour.
        std::map<const void*, std::vector<std::string>> contacts;
    };
    void tick();
    void pause();
    std::vector<std::shared_ptr<View>> allItems() const;

    std::weak_ptr<View> referenceView_;
    std::vector<std::shared_ptr<DynamicBehavior>> behaviors_;
    std::map<const View*, ItemState> states_;
    std::shared_ptr<dispatch::Timer> timer_;
    double lastTime_ = 0;
    double pending_ = 0;
    bool running_ = false;
};

}  // namespace ui
