#include "platform/ui/ScreenStep.h"

#include "platform/dispatch/Queue.h"

#include <atomic>
#include <memory>

namespace ui {

namespace screen_step {

std::atomic<int> pending{0};

// Counts the step as pending for as long as it is held: a step the queue drops unrun stops
// counting too.
struct Pending {
    Pending() { ++pending; }
    ~Pending() { --pending; }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
};

}  // namespace screen_step

void ScreenStep::after(double delay, std::function<void()> step) {
    auto token = std::make_shared<screen_step::Pending>();
    dispatch::Queue::main()->after(delay, [token = std::move(token), step = std::move(step)]() mutable {
        step();
        token.reset();
    });
}

std::shared_ptr<const void> ScreenStep::begin() { return std::make_shared<const screen_step::Pending>(); }

int ScreenStep::pendingCount() { return screen_step::pending.load(); }

}  // namespace ui
