// What reading and writing a settings file costs as it grows: a suite of 1,000 to 100,000 keys
// decoded and encoded, beside the plain work underneath, the JSON library's own parse into its
// sorted map and its compact dump of the same document.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "platform/defaults/SuiteFile.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace settings_file_bench {

// Builds a flat JSON object of integer settings and times four operations on it, two through
// SuiteFile and two through the JSON library directly. Each benchmark prepares its input before
// the loop, so building the text, and for the encoders parsing it, stays out of the measurement.
// The size comes from the registered Arg through state.range(0), which keeps both sides of a pair
// on the same document.
std::string suiteText(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        // The comma goes before every key but the first, so none trails: 2 keys give
        // {"setting0":0,"setting1":1}.
        text += (i ? ",\"setting" : "\"setting") + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

void BM_SuiteDecode(benchmark::State& state) {
    const std::string text = suiteText(static_cast<int>(state.range(0)));
    for (auto _ : bench::counted(state)) {
        auto values = defaults::SuiteFile::decode(text);
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_SuiteDecode)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_PlainJsonParse(benchmark::State& state) {
    const std::string text = suiteText(static_cast<int>(state.range(0)));
    for (auto _ : bench::counted(state)) {
        auto json = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_PlainJsonParse)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_SuiteEncode(benchmark::State& state) {
    const auto values = defaults::SuiteFile::decode(suiteText(static_cast<int>(state.range(0))));
    for (auto _ : bench::counted(state)) {
        // The decoded result is dereferenced unchecked, which relies on suiteText producing a
        // document that decode accepts.
        auto text = defaults::SuiteFile::encode(*values);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SuiteEncode)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_PlainJsonDump(benchmark::State& state) {
    const auto json = nlohmann::json::parse(suiteText(static_cast<int>(state.range(0))));
    for (auto _ : bench::counted(state)) {
        auto text = json.dump();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_PlainJsonDump)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Google Benchmark appends the argument to the function's name, so Arg(1'000) runs as
// "BM_SuiteDecode/1000"; changing a size above means changing its pair here.
[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_SuiteDecode/1000", "BM_PlainJsonParse/1000"},
    {"BM_SuiteDecode/100000", "BM_PlainJsonParse/100000"},
    {"BM_SuiteEncode/1000", "BM_PlainJsonDump/1000"},
    {"BM_SuiteEncode/100000", "BM_PlainJsonDump/100000"},
});

}  // namespace settings_file_bench
