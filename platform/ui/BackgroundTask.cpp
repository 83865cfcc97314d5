/*
 * Keeps one process-wide table of running tasks, which the main thread can wait on until it
 * empties. Making a task adds an entry under a fresh number and ending it removes that entry;
 * ending and noting progress both raise a counter, which finishAll compares with the value it saw
 * last. One mutex guards the table and both counters.
 */
#include "platform/ui/BackgroundTask.h"

#include "platform/dispatch/NoDestructor.h"
#include "platform/dispatch/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>

namespace ui {

namespace background_task {

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    std::map<std::uint64_t, std::string> running;
    std::uint64_t next = 1;
    // Raised by each task that ends or notes progress.
    std::uint64_t progress = 0;
};

// Never destroyed: a queue's thread may still end its task while the process exits.
Registry& registry() {
    static dispatch::NoDestructor<Registry> instance;
    return instance.get();
}

}  // namespace background_task

BackgroundTask::BackgroundTask(std::string name) {
    auto& r = background_task::registry();
    std::lock_guard lock(r.mutex);
    identifier_ = r.next++;
    r.running.emplace(identifier_, std::move(name));
}

BackgroundTask::~BackgroundTask() { end(); }

void BackgroundTask::end() {
    auto& r = background_task::registry();
    {
        std::lock_guard lock(r.mutex);
        // The erase tells whether the task was still running, so an end() followed by the
        // destructor counts as progress once.
        if (r.running.erase(identifier_) == 0) return;
        ++r.progress;
    }
    r.ended.notify_all();
}

void BackgroundTask::noteProgress() {
    auto& r = background_task::registry();
    std::lock_guard lock(r.mutex);
    // Wakes nobody: finishAll sees the new count at its next look, at most about 10 ms later.
    ++r.progress;
}

std::size_t BackgroundTask::count() {
    auto& r = background_task::registry();
    std::lock_guard lock(r.mutex);
    return r.running.size();
}

std::vector<std::string> BackgroundTask::names() {
    auto& r = background_task::registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> result;
    for (const auto& [identifier, name] : r.running) result.push_back(name);
    return result;
}

// A negative timeout counts as zero, which still gives the main queue one turn before the answer.
bool BackgroundTask::finishAll(double timeout) {
    auto& r = background_task::registry();
    const auto limit =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(std::max(0.0, timeout)));
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::uint64_t progress = 0;
    {
        std::lock_guard lock(r.mutex);
        progress = r.progress;
    }
    for (;;) {
        // The tasks may need the main queue to get on (a step of a capture posts there).
        dispatch::RunLoop::main().runDue();
        // Locked only after the main queue has run, since work there may end a task and needs the
        // same mutex.
        std::unique_lock lock(r.mutex);
        if (r.running.empty()) return true;
        const auto now = std::chrono::steady_clock::now();
        // Checked before the deadline, so late progress still counts: with a timeout of 5 s,
        // progress seen at 4 s moves the deadline to 9 s.
        if (r.progress != progress) {
            progress = r.progress;
            deadline = now + limit;
        }
        if (now >= deadline) return false;
        // The short cap brings the loop back to the main queue, whose new work does not signal
        // this condition.
        r.ended.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(10)));
    }
}

}  // namespace ui
