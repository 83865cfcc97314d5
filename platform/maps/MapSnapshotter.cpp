/*
 * Checks the options, draws the map into a bitmap and pairs it with a projection of the same
 * region and size. render() does this on the calling thread; start() runs it on a queue and then
 * passes the result to the main queue, where the completion handler is called. The two stages and
 * the snapshotter share one State, which carries the loading and cancelled flags.
 */
#include "platform/maps/MapSnapshotter.h"

#include "platform/gfx/ImageContext.h"
#include "platform/maps/MapRenderer.h"

#include <cmath>

namespace maps {

MapSnapshotter::MapSnapshotter(MapSnapshotOptions options, std::shared_ptr<const GeographyData> data)
    : options_(options), data_(std::move(data)) {}

foundation::Result<void, ErrorCode> MapSnapshotter::validate(const MapSnapshotOptions& options) {
    if (!options.region.isValid()) return foundation::fail(ErrorCode::invalidRegion, "the region is not a place on the map");
    const gfx::Size size = options.size;
    const double scale = options.scale;
    // The finite checks are needed because NaN passes every comparison after them. The limit
    // applies to pixels: 2048 points at scale 2 make 4096 and pass, 2049 do not.
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || !std::isfinite(scale) || size.width < 1 ||
        size.height < 1 || scale <= 0 || size.width * scale > MapSnapshotOptions::kMaximumPixels ||
        size.height * scale > MapSnapshotOptions::kMaximumPixels)
        return foundation::fail(ErrorCode::invalidSize, "the picture size is empty or too large");
    return {};
}

MapSnapshotter::Snapshot MapSnapshotter::render(const MapSnapshotOptions& options, const GeographyData& data) {
    if (auto valid = validate(options); !valid) return valid.failure();
    if (!data.isAvailable()) return foundation::fail(ErrorCode::dataUnavailable, data.error());
    gfx::Bitmap image = gfx::renderImage(options.size, options.scale, true, [&] {
        MapRenderer::draw(data, options.region, options.size, options.appearance);
    });
    return std::shared_ptr<const MapSnapshot>(std::make_shared<const MapSnapshot>(std::move(image), options.region, options.size));
}

void MapSnapshotter::start(CompletionHandler completion) {
    start(dispatch::Queue::global(dispatch::QualityOfService::userInitiated), std::move(completion));
}

void MapSnapshotter::start(std::shared_ptr<dispatch::Queue> queue, CompletionHandler completion) {
    state_->loading = true;
    state_->cancelled = false;
    // The task holds its own options and shares the data and state, so it can outlive the
    // snapshotter.
    queue->async([options = options_, data = data_, state = state_, completion = std::move(completion)] {
        const Snapshot cancelled = foundation::fail(ErrorCode::cancelled, "the snapshot was cancelled");
        Snapshot snapshot = state->cancelled ? cancelled : render(options, *data);
        dispatch::Queue::main()->async([snapshot = std::move(snapshot), cancelled, state, completion] {
            // Cleared before the handler runs, so isLoading() is already false inside it.
            state->loading = false;
            if (!completion) return;
            // Checked again because cancel() may have come while the map was being drawn.
            completion(state->cancelled ? cancelled : snapshot);
        });
    });
}

void MapSnapshotter::cancel() { state_->cancelled = true; }

}  // namespace maps
