/*
 * Counts the cores in the affinity mask once, on the first call, and falls back to the hardware
 * count when the mask cannot be read.
 */
#include "platform/foundation/CoreBudget.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace foundation {

int coreBudget() {
    static const int budget = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
        return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    }();
    return budget;
}

}  // namespace foundation
