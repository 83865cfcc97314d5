#pragma once
// A benchmark's timed loop that also counts the instructions its iterations retire, reported as
// the counter "instructions" (per iteration) where the machine can count them:
//
//     for (auto _ : bench::counted(state)) { ... }
//
// The count runs from the first iteration to the end of the last, on every thread of the process;
// work inside PauseTiming() is counted too.

#include "bench/InstructionCounter.h"

#include <benchmark/benchmark.h>

namespace bench {

class CountedLoop {
public:
    explicit CountedLoop(benchmark::State& state) : state_(state) {}

    class Iterator {
    public:
        Iterator(benchmark::State::StateIterator inner, CountedLoop* loop) : inner_(inner), loop_(loop) {}
        benchmark::State::StateIterator::Value operator*() const { return *inner_; }
        Iterator& operator++() {
            ++inner_;
            return *this;
        }
        bool operator!=(const Iterator& end) {
            if (inner_ != end.inner_) return true;
            loop_->finish();
            return false;
        }

    private:
        benchmark::State::StateIterator inner_;
        CountedLoop* loop_;
    };

    Iterator begin();
    Iterator end() { return {state_.end(), this}; }

private:
    void finish();

    benchmark::State& state_;
    InstructionCounter counter_;
};

inline CountedLoop counted(benchmark::State& state) { return CountedLoop(state); }

}  // namespace bench
