#pragma once
// The benchmarks' console output, closed by a table of each benchmark against its reference (a
// plain copy, a codec library called directly, OpenCV, ...): the ratio of their wall times per
// iteration and, where counted (see CountedLoop), of their instructions per iteration.
//
// A benchmark file names its pairs once, at namespace scope:
//
//     [[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({{"BM_FocusPeaking", "BM_CopyFrame"}});
//
// A name stands for the run of that name and every run whose name continues it after a '/'
// ("BM_CopyFrame" for "BM_CopyFrame/real_time"); a reference stands for the first such run.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    using benchmark::ConsoleReporter::ConsoleReporter;

    // Adds pairs of (benchmark, reference); true, for a namespace-scope initialiser.
    static bool compare(std::initializer_list<std::pair<const char*, const char*>> pairs);

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    struct Measure {
        double seconds = 0;       // wall time per iteration
        double instructions = 0;  // per iteration, 0 when not counted
    };
    static std::vector<std::pair<std::string, std::string>>& pairs();
    static bool matches(const std::string& name, const std::string& pattern);

    // Runs in the order they finished; a median over repetitions replaces its runs.
    std::vector<std::pair<std::string, Measure>> measures_;
};

}  // namespace bench
