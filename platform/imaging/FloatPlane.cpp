/*
 * Sizes a plane's storage, counting negative sides as 0; after a resize to another width, old
 * values keep their flat positions, not their pixels.
 */
#include "platform/imaging/FloatPlane.h"

#include <algorithm>

namespace imaging {

FloatPlane::FloatPlane(int width, int height, float value)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      values_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), value) {}

void FloatPlane::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    values_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
}

}  // namespace imaging
