// A picture and its reductions by halves: level k has the sides of level k − 1 halved (rounded
// down, at least one pixel), each of its pixels the rounded mean of the 2 × 2 it covers
// (halfSized). A level is made from the one before it when it is first wanted, and kept, so that
// every smaller copy of one picture (a capture's preview, a file's embedded thumbnail, a live
// frame's half-size still) scales the picture once: each takes the level just large enough for it.
//
// Any thread; the levels are made under the pyramid's lock.
#pragma once

#include "platform/imaging/PixelBuffer.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace imaging {

class Pyramid {
public:
    // Over a picture that no longer changes; nothing for no picture. A picture in another format
    // than BGRA8 is converted (convertedToBGRA8) when a reduction is first wanted; Bayer and depth
    // buffers, which are no picture as they stand, have no reductions.
    static std::shared_ptr<Pyramid> make(std::shared_ptr<const PixelBuffer> picture);

    const std::shared_ptr<const PixelBuffer>& picture() const { return picture_; }

    // Level k: 0 is the picture as BGRA8, 1 its halfSized, ...; nothing past the 1 × 1 level, for
    // a negative k, or for a picture that has no BGRA8 form.
    std::shared_ptr<const PixelBuffer> level(int k);

    // The picture at width × height, each pixel the mean of the area of the picture it covers,
    // from the smallest level at least twice as large both ways (the picture itself when no
    // level is): the level's pixels weighted by how much of each the area holds. A size as large
    // as the picture, or larger, gives the picture as BGRA8. Nothing for a size below 1 × 1.
    std::shared_ptr<const PixelBuffer> scaled(int width, int height);

    // The picture reduced so that its longer side is at most maxPixelSize (the other side in
    // proportion, rounded, at least 1), as scaledToFit sizes it; the picture as BGRA8 when it fits.
    std::shared_ptr<const PixelBuffer> fitting(int maxPixelSize);

    // The memory the levels made so far hold (the picture's own not counted), in bytes.
    std::size_t levelBytes() const;

    explicit Pyramid(std::shared_ptr<const PixelBuffer> picture);

private:
    std::shared_ptr<const PixelBuffer> levelLocked(int k);

    std::shared_ptr<const PixelBuffer> picture_;
    mutable std::mutex mutex_;
    // levels_[0] is the picture as BGRA8 once converted (the picture itself when it is BGRA8).
    std::vector<std::shared_ptr<const PixelBuffer>> levels_;
    bool unconvertible_ = false;
};

}  // namespace imaging
