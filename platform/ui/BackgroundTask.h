// Work the application asks to be let finish when it leaves the screen or the process is told to
// end, such as a photo still being processed and saved. A task runs from its making until end()
// or its destruction. Before the process ends normally, its host lets the tasks finish
// (finishAll) for a bounded time; a process that is killed outright loses them.
//
// Any thread may make and end tasks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class BackgroundTask {
public:
    explicit BackgroundTask(std::string name);
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Ends the task; later calls do nothing.
    void end();
    // The task moved on (a photo of several saved): finishAll's wait starts afresh. Any thread.
    static void noteProgress();

    // How many tasks are running, and their names.
    static std::size_t count();
    static std::vector<std::string> names();

    // On the main thread: keeps the main run loop turning until every task has ended, or until
    // `timeout` seconds of real time have passed in which no task ended or noted progress: work
    // that keeps moving is waited for as long as it takes. Returns whether every task ended.
    static bool finishAll(double timeout);

private:
    std::uint64_t identifier_;
};

}  // namespace ui
