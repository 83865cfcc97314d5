#pragma once
// A frame's picture as the sequence handler searches it: the grey levels (0...255) of square cells
// of the picture as its orientation shows it, each the mean of its pixels. Internal to the service.

#include "platform/vision/ImageOrientation.h"

#include <vector>

namespace imaging {
class PixelBuffer;
}

namespace vision {

class GreyGrid {
public:
    // The frame must be BGRA8; cellSize >= 1. Cells that the picture does not fill wholly at its
    // right and bottom edges are left out.
    GreyGrid(const imaging::PixelBuffer& frame, ImageOrientation orientation, int cellSize);

    // The picture's size in pixels as it shows (a quarter turn swaps the buffer's sides).
    static void pictureSize(const imaging::PixelBuffer& frame, ImageOrientation orientation, int& width, int& height);

    int width() const { return width_; }
    int height() const { return height_; }
    // The cell, with coordinates outside the grid taken from the nearest edge cell.
    float at(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<float> cells_;
};

}  // namespace vision
