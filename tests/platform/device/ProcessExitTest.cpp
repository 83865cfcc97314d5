// Threads that are still at work when the process exits (a fetch on a global queue, a camera
// worker) must meet live process-wide state: the data folder, the current profile, the temporary
// folder and the log are never destroyed under them.
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace process_exit_tests {
namespace {

// Runs in a forked child: workers read the shared state in a loop while the main thread exits.
[[noreturn]] void exitWhileWorkersRead() {
    static std::atomic<int> started{0};
    const auto readers = {
        +[] { (void)device::DeviceStorage::dataFolder(); },
        +[] { (void)device::DeviceProfile::current(); },
        +[] { (void)foundation::FileSystem::temporaryDirectory(); },
        +[] { foundation::logMessage(foundation::LogLevel::Debug, "still at work"); },
    };
    for (const auto read : readers) {
        std::thread([read] {
            read();
            started.fetch_add(1);
            while (true) read();
        }).detach();
    }
    while (started.load() < static_cast<int>(readers.size())) std::this_thread::yield();
    std::exit(0);
}

TEST(ProcessExitTest, WorkersStillReadingWhenTheProcessExitsLetItEndCleanly) {
    // Loaded once here, so the child only reads it.
    (void)device::DeviceProfile::current();
    for (int run = 0; run < 40; ++run) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) exitWhileWorkersRead();
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "run " << run << " ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
}  // namespace process_exit_tests
