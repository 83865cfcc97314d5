#pragma once
// Draws a map picture of a region off the main thread, from the offline geographic data.
//
// start() answers exactly once, on the main queue, on a later turn than the call: a snapshot and
// no error, or no snapshot and the error (an invalid region or size, unreadable data, or
// cancel() before the answer). The same options always give the same picture.

#include "platform/dispatch/Queue.h"
#include "platform/maps/Error.h"
#include "platform/maps/GeographyData.h"
#include "platform/maps/MapSnapshot.h"
#include "platform/maps/MapSnapshotOptions.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace maps {

class MapSnapshotter {
public:
    // The snapshot, or why there is none.
    using Snapshot = foundation::Result<std::shared_ptr<const MapSnapshot>, ErrorCode>;
    using CompletionHandler = std::function<void(const Snapshot& snapshot)>;

    explicit MapSnapshotter(MapSnapshotOptions options,
                            std::shared_ptr<const GeographyData> data = GeographyData::shared());

    const MapSnapshotOptions& options() const { return options_; }

    // Draws on the queue (a global queue of user-initiated quality by default).
    void start(CompletionHandler completion);
    void start(std::shared_ptr<dispatch::Queue> queue, CompletionHandler completion);
    // The answer still comes, with ErrorCode::cancelled, unless it was already given.
    void cancel();
    bool isLoading() const { return state_->loading.load(); }

    // The same drawing, done at once on the calling thread.
    static Snapshot render(const MapSnapshotOptions& options, const GeographyData& data);
    // The options' problem, if any.
    static foundation::Result<void, ErrorCode> validate(const MapSnapshotOptions& options);

private:
    struct State {
        std::atomic<bool> loading{false};
        std::atomic<bool> cancelled{false};
    };
    MapSnapshotOptions options_;
    std::shared_ptr<const GeographyData> data_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace maps
