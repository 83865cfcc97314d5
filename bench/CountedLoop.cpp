/*
 * Brackets a range-for with an instruction counter, which the end iterator's comparison stops
 * through finish().
 */
#include "bench/CountedLoop.h"

namespace bench {

CountedLoop::Iterator CountedLoop::begin() {
    const auto first = state_.begin();
    counter_.start();
    return {first, this};
}

void CountedLoop::finish() {
    const auto instructions = counter_.stop();
    // kAvgIterations divides by the iteration count: 8000 instructions over 1000 iterations report
    // 8.
    if (instructions && state_.iterations() > 0)
        state_.counters["instructions"] =
            benchmark::Counter(static_cast<double>(*instructions), benchmark::Counter::kAvgIterations);
}

}  // namespace bench
