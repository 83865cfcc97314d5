#include "capture/CapturesInFlightTask.h"

#include "capture/MainViewController.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/BackgroundTask.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>

namespace captures_in_flight_task {

using Weak = std::weak_ptr<MainViewController>;
using Task = std::shared_ptr<ui::BackgroundTask>;

// On the session queue, so that every request queued before has recorded its capture. `left`
// is the count of captures in flight at the last look; each look that finds fewer moves the
// deadline on and tells the task's waiter that the work is moving.
void check(const Weak& weak, const Task& task, std::size_t left, double deadline) {
    const auto camera = weak.lock();
    if (!camera || !camera->sessionWorkQueue()) return task->end();
    const std::size_t now = camera->capturesInFlightCount();
    if (now == 0) return task->end();
    if (now < left) {
        ui::BackgroundTask::noteProgress();
        deadline = dispatch::Clock::now() + CapturesInFlightTask::kLimit;
    }
    if (dispatch::Clock::now() >= deadline) return task->end();
    camera->sessionWorkQueue()->after(CapturesInFlightTask::kPollInterval,
                                [weak, task, now, deadline] { check(weak, task, now, deadline); });
}

}  // namespace captures_in_flight_task

void CapturesInFlightTask::start(MainViewController& camera) {
    if (!camera.sessionWorkQueue()) return;
    const captures_in_flight_task::Weak weak = camera.weakSelf();
    const auto task = std::make_shared<ui::BackgroundTask>("photo captures in flight");
    const double deadline = dispatch::Clock::now() + kLimit;
    camera.sessionWorkQueue()->async([weak, task, deadline] {
        captures_in_flight_task::check(weak, task, std::numeric_limits<std::size_t>::max(),
                                       deadline);
    });
}
