// Which way up a stored picture is shown, with the Exif orientation values: where the stored
// picture's first row and first column end up on screen.
#pragma once

#include <cstdint>
#include <optional>

namespace imaging {

enum class Orientation : std::uint32_t {
    up = 1,             // as stored
    upMirrored = 2,     // mirrored left to right
    down = 3,           // turned half a circle
    downMirrored = 4,   // mirrored top to bottom
    leftMirrored = 5,   // mirrored along the main diagonal
    right = 6,          // shown turned a quarter clockwise
    rightMirrored = 7,  // mirrored along the other diagonal
    left = 8,           // shown turned a quarter anticlockwise
};

std::optional<Orientation> orientationFromRaw(std::uint32_t raw);

// Whether showing the picture swaps its width and height.
bool swapsSides(Orientation orientation);

}  // namespace imaging
