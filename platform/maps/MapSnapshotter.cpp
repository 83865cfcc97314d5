#include "platform/maps/MapSnapshotter.h"

#include "platform/gfx/ImageContext.h"
#include "platform/maps/MapRenderer.h"

#include <cmath>

namespace maps {

MapSnapshotter::MapSnapshotter(MapSnapshotOptions options, std::shared_ptr<const GeographyData> data)
    : options_(options), data_(std::move(data)) {}

std::optional<Error> MapSnapshotter::validate(const MapSnapshotOptions& options) {
    if (!options.region.isValid()) return Error{ErrorCode::invalidRegion, "the region is not a place on the map"};
    const gfx::Size size = options.size;
    const double scale = options.scale;
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || !std::isfinite(scale) || size.width < 1 ||
        size.height < 1 || scale <= 0 || size.width * scale > MapSnapshotOptions::kMaximumPixels ||
        size.height * scale > MapSnapshotOptions::kMaximumPixels)
        return Error{ErrorCode::invalidSize, "the picture size is empty or too large"};
    return std::nullopt;
}

std::shared_ptr<const MapSnapshot> MapSnapshotter::render(const MapSnapshotOptions& options, const GeographyData& data,
                                                          std::optional<Error>* error) {
    std::optional<Error> problem = validate(options);
    if (!problem && !data.isAvailable()) problem = Error{ErrorCode::dataUnavailable, data.error()};
    if (problem) {
        if (error) *error = problem;
        return nullptr;
    }
    gfx::Bitmap image = gfx::renderImage(options.size, options.scale, true, [&] {
        MapRenderer::draw(data, options.region, options.size, options.appearance);
    });
    return std::make_shared<const MapSnapshot>(std::move(image), options.region, options.size);
}

void MapSnapshotter::start(CompletionHandler completion) {
    start(dispatch::Queue::global(dispatch::QualityOfService::userInitiated), std::move(completion));
}

void MapSnapshotter::start(std::shared_ptr<dispatch::Queue> queue, CompletionHandler completion) {
    state_->loading = true;
    state_->cancelled = false;
    queue->async([options = options_, data = data_, state = state_, completion = std::move(completion)] {
        std::optional<Error> error;
        std::shared_ptr<const MapSnapshot> snapshot;
        if (!state->cancelled) snapshot = render(options, *data, &error);
        dispatch::Queue::main()->async([snapshot, error, state, completion] {
            state->loading = false;
            if (!completion) return;
            if (state->cancelled) {
                completion(nullptr, Error{ErrorCode::cancelled, "the snapshot was cancelled"});
            } else {
                completion(snapshot, error);
            }
        });
    });
}

void MapSnapshotter::cancel() { state_->cancelled = true; }

}  // namespace maps
