// How many cores the process may run on: its CPU affinity (a process pinned to two cores gets
// two), which the hardware count ignores. Every pool of worker threads is sized from it.
#pragma once

namespace foundation {

// At least 1.
int coreBudget();

}  // namespace foundation
