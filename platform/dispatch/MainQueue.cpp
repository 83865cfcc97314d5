/*
 * Adapts the queue interface to the main run loop, which holds the blocks and runs them.
 */
#include "platform/dispatch/MainQueue.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"

#include <cmath>
#include <utility>

namespace dispatch {

MainQueue::MainQueue() : Queue("main", QualityOfService::userInteractive) {}

void MainQueue::async(Block block) {
    RunLoop::main().perform(std::move(block));
}

void MainQueue::after(double delay, Block block) {
    // Negative, NaN and infinite delays all become 0, making the block due at the current time.
    const double wait = std::isfinite(delay) && delay > 0.0 ? delay : 0.0;
    RunLoop::main().schedule(Clock::now() + wait, std::move(block));
}

void MainQueue::wait() {
    if (isCurrent()) {
        // The main thread can't wait for itself, so it runs the due work here.
        RunLoop::main().runDue();
        return;
    }
    runAndWait(nullptr, false);
}

void MainQueue::enqueueWaited(Block block) {
    RunLoop::main().performWaited(std::move(block));
}

bool MainQueue::isCurrent() const {
    return RunLoop::main().isCurrent();
}

}  // namespace dispatch
