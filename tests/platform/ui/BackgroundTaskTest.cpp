/*
 * Checks the shared list of running background tasks: a task joins it when made and leaves it when
 * ended or destroyed, and finishAll waits up to a limit for it to empty.
 */
#include "platform/ui/BackgroundTask.h"

#include "platform/dispatch/Queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace background_task_tests {
namespace {

TEST(BackgroundTask, FinishAllWaitsForTasksEndedElsewhereAndGivesUpAtItsLimit) {
    EXPECT_TRUE(ui::BackgroundTask::finishAll(0)) << "nothing to wait for";

    auto saving = std::make_shared<ui::BackgroundTask>("saving");
    std::optional<ui::BackgroundTask> scoped;
    scoped.emplace("scoped");
    EXPECT_EQ(ui::BackgroundTask::count(), 2u);
    EXPECT_EQ(ui::BackgroundTask::names(), (std::vector<std::string>{"saving", "scoped"}));
    scoped.reset();
    EXPECT_FALSE(ui::BackgroundTask::finishAll(0)) << "still saving";

    // Ended on another queue, after a step the main queue must run.
    const auto worker = dispatch::Queue::serial("background-task-test");
    worker->async([saving]() mutable {
        // This returns only once the main queue has run the block, so main-queue work must get
        // done while finishAll waits.
        dispatch::Queue::main()->sync([] {});
        saving->end();
        // Ending twice must count once.
        saving->end();
    });
    saving.reset();
    EXPECT_TRUE(ui::BackgroundTask::finishAll(30));
    EXPECT_EQ(ui::BackgroundTask::count(), 0u);
    worker->wait();
}

}  // namespace
}  // namespace background_task_tests
