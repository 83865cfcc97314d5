#pragma once
// How many times slower this build does its work than a normal one: the sanitizers' builds check
// every memory access (the thread sanitizer every synchronisation too). Time limits that stand for
// work to be done, such as how long the end of the process waits for photos still being saved,
// are stretched by it, so that a slow build keeps the margins of a normal one. Limits that users
// see (animations, timers, the platform's own delays) are not.

namespace foundation {

inline constexpr double kBuildSlowdown =
#if defined(__SANITIZE_THREAD__)
    10;
#elif defined(__SANITIZE_ADDRESS__)
    3;
#else
    1;
#endif

}  // namespace foundation
