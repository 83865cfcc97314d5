#pragma once
// A change of the screen that a controller schedules for later on the main queue (a guide's page
// drawing itself in after a pause, its buttons lighting up): until it has run the screen is not
// at rest, even though nothing moves yet. Main queue.

#include <functional>

namespace ui {

class ScreenStep {
public:
    // Runs `step` on the main queue after `delay` seconds, counted as pending until it has run.
    static void after(double delay, std::function<void()> step);
    // The steps scheduled that have yet to run.
    static int pendingCount();
};

}  // namespace ui
