#pragma once
// Performs tracking requests on the frames of one sequence, one frame after another, and keeps
// what it learns of each object (by its observation's identifier) from frame to frame.
//
// Tracking: the first frame on which an object is asked for takes its appearance (the grey levels
// inside its box on a grid whose cells are a fraction of the box's shorter side) and answers with
// the box itself at confidence 1. On later frames the appearance is searched within one box size
// around the box asked for, by normalised cross-correlation; the best place is the answer, and
// its confidence grows from 0 (a correlation of kMatchFloor or less) to 1 (a perfect match). An
// appearance without texture is matched by its brightness instead. At least half of the box stays
// on the picture.
//
// Not thread-safe: perform from one serial queue.

#include "platform/foundation/Result.h"
#include "platform/vision/ImageOrientation.h"
#include "platform/vision/TrackObjectRequest.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace imaging {
class PixelBuffer;
}

namespace vision {

class SequenceRequestHandler {
public:
    static constexpr double kMatchFloor = 0.6;
    // Cells along the box's shorter side at each tracking level.
    static constexpr int kAccurateCells = 24;
    static constexpr int kFastCells = 12;

    // Performs the requests in order on the frame (BGRA8) as the orientation shows it; each
    // request's completion runs before this returns. A frame or request that cannot be searched
    // (no frame, another pixel format, an empty or non-finite box) gives that request no results,
    // its completion the error, and this a failure with the last such error.
    foundation::Result<void> perform(const std::vector<std::shared_ptr<TrackObjectRequest>>& requests,
                                     const std::shared_ptr<const imaging::PixelBuffer>& frame,
                                     ImageOrientation orientation);

private:
    struct Appearance {
        int cellSize = 0;
        int width = 0;
        int height = 0;
        // Grey levels with their mean removed, the root of their sum of squares, and the mean.
        std::vector<float> cells;
        double norm = 0;
        double mean = 0;
    };

    foundation::Result<void> track(TrackObjectRequest& request, const imaging::PixelBuffer& frame,
                                   ImageOrientation orientation);

    std::map<std::uint64_t, Appearance> appearances_;
};

}  // namespace vision
