// The one clock of the process, in seconds since 1970-01-01 UTC. foundation::Date::now() reads it
// (switching the mode links it again, should a test have installed a clock of its own).
//
// Real mode (the default, used by the executables): the time follows the wall clock read at start,
// advanced by a monotonic clock, so it never jumps backwards. Virtual mode (used by the tests):
// the time stands still until advance() moves it, and advance() runs everything that falls due on
// the way, in time order.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace dispatch {

class Queue;

class Clock {
public:
    // Where virtual time starts unless told otherwise: 2025-01-01 12:00:00 UTC.
    static constexpr double kVirtualStart = 1735732800.0;

    static double now();
    static bool isVirtual();

    // Switches to virtual time standing at `start`. Work still scheduled on the clock (timers,
    // delayed blocks) is dropped and timers become invalid, so every caller starts from a clean
    // clock; the test entry point does this before each test.
    static void useVirtualTime(double start = kVirtualStart);

    // Switches back to real time (the executables' mode), dropping scheduled work likewise.
    static void useRealTime();

    // Virtual mode only, on the main thread. Moves the time forward by `seconds`, running in time
    // order everything due on the way: main run loop timers, blocks scheduled on the main queue,
    // delayed blocks of any queue, and whatever that work schedules within the window. Work due at
    // the same instant runs in the order it was scheduled. A delayed block of another queue runs
    // on that queue, and the clock waits for it before going on. Leaves now() at the target.
    // Throws std::logic_error in real mode or off the main thread, std::invalid_argument for a
    // negative or non-finite step.
    static void advance(double seconds);

    // Hands `block` to `queue` (asynchronously) once the clock reaches `date`.
    static void scheduleOnQueue(double date, std::shared_ptr<Queue> queue, std::function<void()> block);

    // The monotonic time point at which the real clock reads `date`.
    static std::chrono::steady_clock::time_point realTimePoint(double date);

    // A date made safe to schedule at: a non-finite date becomes now().
    static double sanitisedDate(double date);

private:
    friend class RunLoop;
    class State;
    static State& state();

    // Virtual mode: runs the single earliest item, of the main run loop or of another queue, due at
    // or before `limit`, moving the time to its date. Returns false when nothing is due.
    static bool runNext(double limit);
    static void moveTo(double date);
};

}  // namespace dispatch
