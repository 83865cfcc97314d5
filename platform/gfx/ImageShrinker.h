#pragma once
// A bitmap drawn much smaller than its pixels (a camera frame or a picture at three pixels a point
// shown in a window at one), worked out as the mean of the area each device pixel covers: the box
// filter a good scaling uses below three quarters of the size, made exact and in two passes that
// the compiler vectorises, down the columns and then along the rows.
//
// The bitmap lies on an axis-aligned rectangle of device space (not turned, not mirrored). Each
// device pixel is the bitmap's mean over the pixel, the part of it outside the rectangle counting
// as clear: a pixel on the rectangle's edge has its coverage in its alpha, exactly, and the result
// is laid over the target as it is, on whole pixels.

#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

class ImageShrinker {
public:
    // Bitmap pixels to a device pixel from which the shrinker takes over from a bilinear filter
    // (as a good filter does): on both axes, more than 4/3.
    static constexpr double kLeastRatio = 4.0 / 3.0;

    // Whether a bitmap of that many pixels on a rectangle of that device size is shrunk here.
    static bool shrinks(int pixelWidth, int pixelHeight, double deviceWidth, double deviceHeight);

    // For a bitmap of pixelWidth × pixelHeight laid over `device` (device coordinates), the
    // device pixels from (firstX, firstY), width × height of them (all within the rectangle's
    // reach, every one touching it).
    ImageShrinker(int pixelWidth, int pixelHeight, const Rect& device, int firstX, int firstY, int width, int height);

    // Writes the pixels (premultiplied 32-bit, as the bitmap's) into `out`, `outStride` bytes a row.
    void shrink(const std::uint32_t* pixels, std::size_t stride, std::uint32_t* out, std::size_t outStride) const;

private:
    // One axis: for each device pixel, its first bitmap pixel and `taps` weights (the part of the
    // pixel each covers, in units of a whole one; the last ones zero where it covers fewer).
    struct Axis {
        std::vector<int> first;
        std::vector<std::uint16_t> weights;
        int taps = 1;
        Axis(int pixels, double start, double end, int firstPixel, int count);
    };
    Axis x_, y_;
};

}  // namespace gfx
