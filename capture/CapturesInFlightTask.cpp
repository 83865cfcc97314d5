#include "capture/CapturesInFlightTask.h"

#include "capture/MainViewController.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/BackgroundTask.h"

#include <memory>
#include <mutex>

namespace {

using Weak = std::weak_ptr<MainViewController>;
using Task = std::shared_ptr<ui::BackgroundTask>;

// On the session queue, so that every request queued before has recorded its capture.
void check(const Weak& weak, const Task& task, double deadline) {
    const auto camera = weak.lock();
    if (!camera || !camera->sessionQueue || dispatch::Clock::now() >= deadline) return task->end();
    {
        const std::lock_guard lock(camera->inProgressPhotoCaptureDelegatesMutex);
        if (camera->inProgressPhotoCaptureDelegates.empty()) return task->end();
    }
    camera->sessionQueue->after(CapturesInFlightTask::kPollInterval,
                                [weak, task, deadline] { check(weak, task, deadline); });
}

}  // namespace

void CapturesInFlightTask::start(MainViewController& camera) {
    if (!camera.sessionQueue) return;
    const Weak weak = camera.weakSelf();
    const auto task = std::make_shared<ui::BackgroundTask>("photo captures in flight");
    const double deadline = dispatch::Clock::now() + kLimit;
    camera.sessionQueue->async([weak, task, deadline] { check(weak, task, deadline); });
}
