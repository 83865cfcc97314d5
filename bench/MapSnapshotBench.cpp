// What a map snapshot of the location card costs: 1,600 m around the Eiffel Tower and around the
// old port of Marseille, at the card's 320 × 160 points and two pixels a point; beside the
// reading of the same data alone and a plain canvas of the same size filled with the land colour.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "platform/gfx/ImageContext.h"
#include "platform/maps/MapProjection.h"
#include "platform/maps/MapSnapshotter.h"
#include "platform/maps/MapStyle.h"

#include <benchmark/benchmark.h>

namespace map_snapshot_bench {

maps::MapSnapshotOptions cardOptions(double latitude, double longitude) {
    maps::MapSnapshotOptions options;
    options.region = maps::CoordinateRegion::withDistances({latitude, longitude}, 1600, 1600);
    options.size = {320, 160};
    options.scale = 2;
    return options;
}

const maps::MapSnapshotOptions kPlaces[] = {cardOptions(48.8584, 2.2945), cardOptions(43.2965, 5.3698)};

void BM_MapSnapshot(benchmark::State& state) {
    const auto data = maps::GeographyData::shared();
    const auto& options = kPlaces[state.range(0)];
    for (auto _ : bench::counted(state)) {
        auto snapshot = maps::MapSnapshotter::render(options, *data);
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_MapSnapshot)->ArgName("place")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadMapData(benchmark::State& state) {
    const auto data = maps::GeographyData::shared();
    const auto& options = kPlaces[state.range(0)];
    const maps::MapProjection projection(options.region, options.size);
    for (auto _ : bench::counted(state)) {
        auto features = data->features(projection.south(), projection.west(), projection.north(), projection.east());
        benchmark::DoNotOptimize(features);
    }
}
BENCHMARK(BM_ReadMapData)->ArgName("place")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainCanvas(benchmark::State& state) {
    const auto land = maps::MapStyle::forAppearance(maps::MapAppearance::light).land;
    for (auto _ : bench::counted(state)) {
        auto image = gfx::renderImage({320, 160}, 2, true, [&] {
            gfx::currentContext()->setFillColor(land);
            gfx::currentContext()->fillRect({0, 0, 320, 160});
        });
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_PlainCanvas)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_MapSnapshot/place:0", "BM_ReadMapData/place:0"},
    {"BM_MapSnapshot/place:1", "BM_ReadMapData/place:1"},
    {"BM_MapSnapshot", "BM_PlainCanvas"},
});

}  // namespace map_snapshot_bench
