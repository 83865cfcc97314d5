#pragma once
// How the stored pixels of a frame are turned relative to the picture they show: the raw values
// of the picture-orientation tag. `up` is stored as shown; `left` is a picture whose first stored
// row is its left edge and whose first stored column is its bottom edge (a landscape picture kept
// in a portrait buffer turned a quarter clockwise); the mirrored cases are the same flipped left
// to right.

#include <optional>

namespace vision {

enum class ImageOrientation : int {
    up = 1,
    upMirrored = 2,
    down = 3,
    downMirrored = 4,
    leftMirrored = 5,
    right = 6,
    rightMirrored = 7,
    left = 8,
};

inline std::optional<ImageOrientation> imageOrientationFromRaw(int raw) {
    if (raw < 1 || raw > 8) return std::nullopt;
    return static_cast<ImageOrientation>(raw);
}

}  // namespace vision
