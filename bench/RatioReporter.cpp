/*
 * Gathers one measure per run name while results arrive and turns them into comparison rows once
 * the last has been reported. Pairs registered during static initialisation wait in a shared list,
 * ReportRuns fills measures_ and still passes every report to the console, and Finalize joins the
 * two by name, so it has to come last.
 */
#include "bench/RatioReporter.h"

#include "bench/InstructionCounter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace bench {

// The list is built on first use, so compare() can run from another file's initialiser whatever
// the order of static initialisation.
std::vector<std::pair<std::string, std::string>>& RatioReporter::pairs() {
    static std::vector<std::pair<std::string, std::string>> all;
    return all;
}

bool RatioReporter::compare(std::initializer_list<std::pair<const char*, const char*>> added) {
    for (const auto& [benchmark, reference] : added) pairs().emplace_back(benchmark, reference);
    return true;
}

// The '/' check keeps longer names apart: "BM_DepthBlur" takes "BM_DepthBlur/real_time" but not
// "BM_DepthBlurToView/real_time", where the next character is 'T'.
bool RatioReporter::matches(const std::string& name, const std::string& pattern) {
    return name == pattern || (name.size() > pattern.size() && name.compare(0, pattern.size(), pattern) == 0 &&
                               name[pattern.size()] == '/');
}

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
    for (const Run& run : reports) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Other aggregates, such as a standard deviation, are not a typical time and would distort
        // the ratio.
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        Measure measure;
        // An aggregate's accumulated time is already per iteration.
        const double iterations = median ? 1.0 : static_cast<double>(std::max<benchmark::IterationCount>(run.iterations, 1));
        measure.seconds = run.real_accumulated_time / iterations;
        if (const auto found = run.counters.find("instructions"); found != run.counters.end())
            measure.instructions = found->second.value;
        const std::string name = run.run_name.str();
        // Of repeated runs the first is kept until a median overwrites it in place, which
        // preserves the order that picks a reference.
        const auto same = std::find_if(measures_.begin(), measures_.end(), [&](const auto& m) { return m.first == name; });
        if (same == measures_.end())
            measures_.emplace_back(name, measure);
        else if (median)
            same->second = measure;
    }
    ConsoleReporter::ReportRuns(reports);
}

void RatioReporter::Finalize() {
    std::vector<std::string> lines;
    for (const auto& [benchmark, reference] : pairs()) {
        const auto ref = std::find_if(measures_.begin(), measures_.end(),
                                      [&](const auto& m) { return matches(m.first, reference); });
        // A reference that did not run or failed leaves no measure, so its pair gets no rows.
        if (ref == measures_.end()) continue;
        for (const auto& [name, measure] : measures_) {
            if (!matches(name, benchmark) || name == ref->first) continue;
            char line[512];
            // 6 ms against 2 ms gives 3.00x; a reference time of zero gives 0 instead of a
            // division by zero.
            const double wall = ref->second.seconds > 0 ? measure.seconds / ref->second.seconds : 0;
            if (measure.instructions > 0 && ref->second.instructions > 0)
                std::snprintf(line, sizeof line, "%-52s %-40s %8.2fx %8.2fx %12.4g %12.4g", name.c_str(),
                              ref->first.c_str(), wall, measure.instructions / ref->second.instructions,
                              measure.instructions, ref->second.instructions);
            else
                std::snprintf(line, sizeof line, "%-52s %-40s %8.2fx %9s %12s %12s", name.c_str(), ref->first.c_str(),
                              wall, "-", "-", "-");
            lines.emplace_back(line);
        }
    }
    if (lines.empty()) return;
    std::ostream& out = GetOutputStream();
    out << "\nAgainst references (per iteration; instructions counted by "
        << InstructionCounter::sourceName(InstructionCounter::source()) << ")\n";
    char header[512];
    std::snprintf(header, sizeof header, "%-52s %-40s %9s %9s %12s %12s", "Benchmark", "Reference", "Wall", "Instr",
                  "Instructions", "Reference");
    out << header << '\n' << std::string(140, '-') << '\n';
    for (const auto& line : lines) out << line << '\n';
}

}  // namespace bench
