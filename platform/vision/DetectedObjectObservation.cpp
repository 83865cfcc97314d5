/*
 * Draws identifiers from one process-wide atomic counter starting at 1, so 0 stays free to mark
 * observations without one.
 */
#include "platform/vision/DetectedObjectObservation.h"

#include <atomic>

namespace vision {

DetectedObjectObservation DetectedObjectObservation::withBoundingBox(const gfx::Rect& boundingBox) {
    static std::atomic<std::uint64_t> next{1};
    return DetectedObjectObservation{boundingBox, 1.0f, next.fetch_add(1)};
}

}  // namespace vision
