// How many cores the process may run on: its CPU affinity (a process pinned to two cores gets
// two), which the hardware count ignores.
#pragma once

namespace imaging {

// At least 1.
int coreBudget();

}  // namespace imaging
