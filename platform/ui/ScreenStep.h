#pragma once
// A change of the screen that a controller schedules for later on the main queue (a guide's page
// drawing itself in after a pause, its buttons lighting up, a list's cells filled once their
// contents are read on another queue): until it has run the screen is not at rest, even though
// nothing moves yet. Main queue, but for the tokens, which any queue may hold and let go.

#include <functional>
#include <memory>

namespace ui {

class ScreenStep {
public:
    // Runs `step` on the main queue after `delay` seconds, counted as pending until it has run.
    static void after(double delay, std::function<void()> step);
    // Marks a change that other queues prepare before the main queue makes it: pending until the
    // last copy of the token is let go (by the block that makes it, once it has run or been
    // dropped unrun).
    static std::shared_ptr<const void> begin();
    // The steps scheduled that have yet to run.
    static int pendingCount();
};

}  // namespace ui
