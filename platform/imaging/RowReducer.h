// A picture reduced as its rows arrive, top to bottom: each row's samples are added into running
// sums of its block of output rows, and each output row is written once its block is complete, so
// that a decoder can hand its rows over strip by strip and never hold the whole picture. The
// result is the one scaledToFit gives for the whole picture: each output pixel the rounded mean
// of the block of pixels it covers, the blocks' edges at x · width / output width (and likewise
// down).
#pragma once

#include "platform/imaging/PixelBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace imaging {

class RowReducer {
public:
    // How the rows hold their pixels: straight RGB, three bytes a pixel and opaque, as a file
    // stores them; or premultiplied BGRA8.
    enum class Samples { rgb8, bgra8 };

    struct Size {
        int width = 0;
        int height = 0;
    };

    // The size scaledToFit gives a picture of that size for the longest side: the longer side at
    // most maxPixelSize, the other in proportion, rounded, at least 1; the picture's own when it
    // fits.
    static Size fittedSize(int width, int height, int maxPixelSize);

    // A reducer of a picture of width × height to the size that fits; nothing when the picture
    // already fits (there is nothing to reduce) or for a size outside a pixel buffer's limits.
    static std::unique_ptr<RowReducer> make(int width, int height, int maxPixelSize, Samples samples);

    int outputWidth() const { return out_->width(); }
    int outputHeight() const { return out_->height(); }

    // The picture's next row: `width` pixels of the reducer's samples. Rows past the last are
    // ignored.
    void addRow(const std::uint8_t* row);

    // The reduced picture (BGRA8) once every row has been added; nothing before.
    std::shared_ptr<PixelBuffer> finish();

    RowReducer(int width, int height, Samples samples, std::shared_ptr<PixelBuffer> out);

private:
    void writeOutputRow();

    int width_;
    int height_;
    Samples samples_;
    int channels_;
    std::shared_ptr<PixelBuffer> out_;
    // Where each output column's block starts in the picture (one more entry: the end).
    std::vector<int> columnEdges_;
    // The sums of the current block's rows, one a sample; 16 bits wide while a block's rows
    // cannot carry them over, 32 otherwise.
    std::vector<std::uint16_t> narrowSums_;
    std::vector<std::uint32_t> wideSums_;
    int row_ = 0;          // the next picture row
    int outputRow_ = 0;    // the output row being summed
    int blockStart_ = 0;   // its first picture row
    int blockEnd_ = 0;     // one past its last
};

}  // namespace imaging
