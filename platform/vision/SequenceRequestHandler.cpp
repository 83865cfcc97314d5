/*
 * Follows objects through a sequence by template matching on grey grids. perform() takes the
 * requests one by one and passes each to track(), which either stores a new appearance under the
 * object's identifier or slides the stored one over the cells around the requested box. The stored
 * appearance is not updated by later frames, so each match is against the first look. Callers move
 * the search along by feeding the last result back as the next input, since the search starts from
 * the box in the request.
 */
#include "platform/vision/SequenceRequestHandler.h"

#include "platform/imaging/PixelBuffer.h"
#include "platform/vision/GreyGrid.h"

#include <algorithm>
#include <cmath>

namespace vision {

namespace sequence_request_handler {

// An appearance whose grey levels vary less than this (standard deviation, 0...255) has no texture
// to correlate.
constexpr double kFlatDeviation = 2.0;
// For such an appearance: the difference in mean plus the candidate's deviation at which a place
// is worth nothing.
constexpr double kFlatTolerance = 16.0;

// The finite checks come first because an infinite size would pass the test for being positive.
bool usable(const gfx::Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height) && r.size.width > 0 && r.size.height > 0;
}

}  // namespace sequence_request_handler

foundation::Result<void> SequenceRequestHandler::perform(const std::vector<std::shared_ptr<TrackObjectRequest>>& requests,
                                                         const std::shared_ptr<const imaging::PixelBuffer>& frame,
                                                         ImageOrientation orientation) {
    std::optional<std::string> lastFailure;
    for (const auto& request : requests) {
        if (!request) continue;
        // Each request has its own failure text, so one that fails does not stop those after it.
        std::string failure;
        if (!frame)
            failure = "there is no frame";
        else if (frame->format() != imaging::PixelFormat::bgra8)
            failure = "the frame is not BGRA";
        // Clearing first keeps an earlier frame's result from showing when this search fails.
        request->setResults({});
        if (failure.empty()) {
            if (auto tracked = track(*request, *frame, orientation); !tracked) failure = tracked.error();
        }
        // This runs after the search, and also when the search failed, so the last frame still
        // gets its answer before the appearance goes.
        if (request->isLastFrame) appearances_.erase(request->inputObservation.uuid);
        if (!failure.empty()) lastFailure = failure;
        if (const auto& completion = request->completionHandler())
            completion(*request, failure.empty() ? std::nullopt : std::optional<std::string>(failure));
    }
    if (lastFailure) return foundation::fail(*lastFailure);
    return {};
}

foundation::Result<void> SequenceRequestHandler::track(TrackObjectRequest& request, const imaging::PixelBuffer& frame,
                                                       ImageOrientation orientation) {
    const DetectedObjectObservation& input = request.inputObservation;
    const gfx::Rect box = input.boundingBox;
    if (!sequence_request_handler::usable(box)) {
        return foundation::fail("the box to track is empty");
    }
    int pictureWidth = 0, pictureHeight = 0;
    GreyGrid::pictureSize(frame, orientation, pictureWidth, pictureHeight);
    // The box on the picture, in pixels from the top left.
    const double left = box.origin.x * pictureWidth;
    // Flips the bottom-left origin: with y 0.2, height 0.3 and a picture 1000 pixels high, the top
    // is at (1 - 0.5) * 1000 = 500.
    const double top = (1 - (box.origin.y + box.size.height)) * pictureHeight;
    const double boxWidth = box.size.width * pictureWidth;
    const double boxHeight = box.size.height * pictureHeight;

    // An observation made by hand is a new object.
    const std::uint64_t id = input.uuid ? input.uuid : DetectedObjectObservation::withBoundingBox(box).uuid;
    auto found = appearances_.find(id);
    const bool first = found == appearances_.end();
    if (first) {
        Appearance fresh;
        const int cells = request.trackingLevel == RequestTrackingLevel::fast ? kFastCells : kAccurateCells;
        // A box of 240 by 480 pixels at the accurate level gives cells of 240 / 24 = 10 pixels and
        // an appearance of 24 by 48 cells. These sizes are fixed here: a later change of tracking
        // level or box size does not alter the appearance of a known object.
        fresh.cellSize = std::max(1, static_cast<int>(std::lround(std::min(boxWidth, boxHeight) / cells)));
        fresh.width = std::max(2, static_cast<int>(std::lround(boxWidth / fresh.cellSize)));
        fresh.height = std::max(2, static_cast<int>(std::lround(boxHeight / fresh.cellSize)));
        found = appearances_.emplace(id, std::move(fresh)).first;
    }
    Appearance& look = found->second;
    const int cell = look.cellSize, tw = look.width, th = look.height;
    // The grid must use the appearance's own cell size, or its cells would not line up one to one
    // with the stored ones.
    const GreyGrid grid(frame, orientation, cell);
    const double gridLeft = left / cell, gridTop = top / cell;
    const int startX = static_cast<int>(std::lround(gridLeft));
    const int startY = static_cast<int>(std::lround(gridTop));
    const double n = static_cast<double>(tw) * th;

    if (first) {
        look.cells.resize(static_cast<std::size_t>(tw * th));
        double sum = 0;
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) sum += grid.at(startX + x, startY + y);
        look.mean = sum / n;
        double squares = 0;
        for (int y = 0; y < th; ++y) {
            for (int x = 0; x < tw; ++x) {
                const double v = grid.at(startX + x, startY + y) - look.mean;
                // Storing the cells with the mean removed lets the correlation below skip
                // subtracting the window's mean, because the stored cells sum to zero apart from
                // rounding.
                look.cells[static_cast<std::size_t>(y * tw + x)] = static_cast<float>(v);
                squares += v * v;
            }
        }
        look.norm = std::sqrt(squares);
        request.setResults({DetectedObjectObservation{box, 1.0f, id}});
        return {};
    }

    // The norm divided by the root of n is the standard deviation; for 24 by 24 cells the
    // appearance counts as flat below a norm of 2 * 24 = 48.
    const bool flat = look.norm < sequence_request_handler::kFlatDeviation * std::sqrt(n);
    std::vector<float> window(look.cells.size());
    // Correlation does not go below -1, so -2 loses to a textured place. If no place beats it, the
    // box stays where it was and the confidence comes out as 0.
    double best = -2;
    int bestX = startX, bestY = startY;
    // The cost grows with the square of the cell count: 24 by 24 cells mean up to 49 * 49 = 2401
    // places of 576 cells each.
    for (int dy = -th; dy <= th; ++dy) {
        for (int dx = -tw; dx <= tw; ++dx) {
            const int x = startX + dx, y = startY + dy;
            // At least half of the box stays on the picture.
            if (x + tw / 2 < 0 || y + th / 2 < 0 || x + tw / 2 > grid.width() || y + th / 2 > grid.height()) continue;
            double sum = 0, squares = 0;
            for (int ty = 0; ty < th; ++ty) {
                for (int tx = 0; tx < tw; ++tx) {
                    const float v = grid.at(x + tx, y + ty);
                    window[static_cast<std::size_t>(ty * tw + tx)] = v;
                    sum += v;
                    squares += static_cast<double>(v) * v;
                }
            }
            const double mean = sum / n;
            // This equals the sum of squared differences from the mean. Rounding can push it
            // slightly below zero, which would make the square root below not a number.
            const double variance = std::max(0.0, squares - sum * mean);
            double score = 0;
            if (flat) {
                // Example: a mean that is off by 4 and a deviation of 4 give 1 - 8 / 16 = 0.5.
                score = 1 - (std::fabs(mean - look.mean) + std::sqrt(variance / n)) / sequence_request_handler::kFlatTolerance;
            } else if (variance > 1e-9) {
                double correlation = 0;
                for (std::size_t i = 0; i < window.size(); ++i) correlation += static_cast<double>(look.cells[i]) * window[i];
                // The norm cannot be zero here because the flat case took such appearances; a
                // uniform window skips this division and keeps score 0.
                score = correlation / (look.norm * std::sqrt(variance));
            }
            // Of equal places, the nearest wins.
            score -= 1e-6 * (dx * dx + dy * dy);
            // The strict comparison keeps the first place scanned when two are equally good and
            // equally far.
            if (score > best) {
                best = score;
                bestX = x;
                bestY = y;
            }
        }
    }
    // A best score of 0.9 gives (0.9 - 0.6) / 0.4 = 0.75.
    const double confidence = std::clamp((best - kMatchFloor) / (1 - kMatchFloor), 0.0, 1.0);
    // Adding whole-cell steps to the unrounded position keeps the box's offset within a cell, so
    // an object that stays put does not drift by rounding. With left 105 and cells of 10, the
    // start is 11; a best of 13 gives (10.5 + 2) * 10 = 125.
    const double newLeft = (gridLeft + (bestX - startX)) * cell;
    const double newTop = (gridTop + (bestY - startY)) * cell;
    const gfx::Rect moved(newLeft / pictureWidth, 1 - (newTop / pictureHeight + box.size.height), box.size.width,
                          box.size.height);
    request.setResults({DetectedObjectObservation{moved, static_cast<float>(confidence), id}});
    return {};
}

}  // namespace vision
