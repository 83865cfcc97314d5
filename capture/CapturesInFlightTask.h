#pragma once
// Keeps the process, as a background task, until the photo captures under way when the
// application left the screen are saved (or given up): a quit right after a press still ends
// with the photo in the library.

#include "platform/foundation/BuildSlowdown.h"

class MainViewController;

class CapturesInFlightTask {
public:
    // Begins the task. It ends once every capture request queued so far has run and the table of
    // captures in flight is empty, or once the controller is gone. However many captures a burst
    // left, it waits as long as they keep completing; it gives up only after kLimit seconds
    // (longer in a sanitizer's slower build) in which none completed.
    static void start(MainViewController& camera);

    static constexpr double kLimit = 120 * foundation::kBuildSlowdown;
    static constexpr double kPollInterval = 0.05;
};
