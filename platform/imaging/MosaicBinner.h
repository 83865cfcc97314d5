// A Bayer mosaic rendered straight at a reduced size as its rows arrive, top to bottom: each
// 2 × 2 cell is developed as the quick look develops it (bayerPreview: each colour the mean of its
// sites there, through the sRGB curve between the layout's black and white levels), one row of
// cells at a time, and the cells are reduced as they come (RowReducer) to the size asked for. The
// result is the quick look scaled to fit, without the half-size quick look ever being made; where
// the cells fit, it is the quick look itself. An odd last row or column of sites is left out, as
// the quick look leaves it out.
#pragma once

#include "platform/imaging/BayerLayout.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/RowReducer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace imaging {

class MosaicBinner {
public:
    // A binner of a width × height mosaic whose picture's longer side is to be at most
    // maxPixelSize; nothing for a mosaic under 2 × 2 sites or beyond a pixel buffer's limits.
    static std::unique_ptr<MosaicBinner> make(int width, int height, const BayerLayout& layout, int maxPixelSize);

    int outputWidth() const;
    int outputHeight() const;

    // The mosaic's next row of cells: its two rows of `width` 16-bit sites in the machine's byte
    // order. Cells past the last are ignored.
    void addCells(const std::uint16_t* top, const std::uint16_t* bottom);

    // The picture (opaque BGRA8) once every row of cells has been added; nothing before.
    std::shared_ptr<PixelBuffer> finish();

    MosaicBinner(int width, int height, const BayerLayout& layout, std::unique_ptr<RowReducer> reducer,
                 std::shared_ptr<PixelBuffer> fitting);

private:
    int cellsWide_;
    int cellsHigh_;
    // Where the cells go: reduced, or written one a pixel when they fit.
    std::unique_ptr<RowReducer> reducer_;
    std::shared_ptr<PixelBuffer> fitting_;
    std::shared_ptr<const std::vector<std::uint8_t>> curve_;
    // Each colour's site in the cell, 0 to 3: top left, top right, bottom left, bottom right.
    int red_ = 0, green1_ = 1, green2_ = 2, blue_ = 3;
    // One row of developed cells, straight RGB, for the reducer.
    std::vector<std::uint8_t> cells_;
    int cellRow_ = 0;
};

}  // namespace imaging
