/*
 * Averages the pixels of a BGRA frame into square grey cells laid out on the picture as shown. The
 * constructor walks the buffer in stored order, maps each pixel to its shown place, adds its
 * weighted brightness to a cell and finally divides by the pixel count. After that the grid never
 * changes and at() only reads it.
 */
#include "platform/vision/GreyGrid.h"

#include "platform/imaging/PixelBuffer.h"

#include <algorithm>
#include <cstdint>

namespace vision {

namespace grey_grid {

// Raw values 5 to 8 are the orientations that swap the sides, so this depends on the enum's
// numbering.
bool turnsQuarter(ImageOrientation orientation) { return static_cast<int>(orientation) >= 5; }

}  // namespace grey_grid

void GreyGrid::pictureSize(const imaging::PixelBuffer& frame, ImageOrientation orientation, int& width, int& height) {
    width = grey_grid::turnsQuarter(orientation) ? frame.height() : frame.width();
    height = grey_grid::turnsQuarter(orientation) ? frame.width() : frame.height();
}

GreyGrid::GreyGrid(const imaging::PixelBuffer& frame, ImageOrientation orientation, int cellSize) {
    int pictureWidth = 0, pictureHeight = 0;
    pictureSize(frame, orientation, pictureWidth, pictureHeight);
    cellSize = std::max(1, cellSize);
    // At least one cell is kept per side, which at() needs for a valid clamp range.
    width_ = std::max(1, pictureWidth / cellSize);
    height_ = std::max(1, pictureHeight / cellSize);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width_) * height_, 0);
    std::vector<std::uint32_t> counts(sums.size(), 0);
    const int w = frame.width(), h = frame.height();
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* p = frame.row(row);
        for (int col = 0; col < w; ++col, p += 4) {
            // Where the stored pixel lies on the picture as shown.
            int x = col, y = row;
            switch (orientation) {
                case ImageOrientation::up: break;
                case ImageOrientation::upMirrored: x = w - 1 - col; break;
                case ImageOrientation::down: x = w - 1 - col; y = h - 1 - row; break;
                case ImageOrientation::downMirrored: y = h - 1 - row; break;
                case ImageOrientation::leftMirrored: x = row; y = col; break;
                // On a buffer 4 wide and 3 high, stored pixel (0, 0) lands at x = 2, y = 0, the
                // top right of a picture 3 wide.
                case ImageOrientation::right: x = h - 1 - row; y = col; break;
                case ImageOrientation::rightMirrored: x = h - 1 - row; y = w - 1 - col; break;
                case ImageOrientation::left: x = row; y = w - 1 - col; break;
            }
            const int gx = x / cellSize, gy = y / cellSize;
            // With 100 pixels and cells of 8 there are 12 cells; pixels 96 to 99 would fall in
            // cell 12 and are dropped.
            if (gx >= width_ || gy >= height_) continue;
            const auto index = static_cast<std::size_t>(gy) * width_ + gx;
            // BGRA: Rec. 601 luma in 1/256 steps.
            sums[index] += 29u * p[0] + 150u * p[1] + 77u * p[2];
            ++counts[index];
        }
    }
    cells_.resize(sums.size());
    // The weights add up to 256, hence the division; a cell that received no pixels becomes 0.
    for (std::size_t i = 0; i < sums.size(); ++i)
        cells_[i] = counts[i] ? static_cast<float>(sums[i] / 256.0 / counts[i]) : 0.0f;
}

float GreyGrid::at(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return cells_[static_cast<std::size_t>(y) * width_ + x];
}

}  // namespace vision
