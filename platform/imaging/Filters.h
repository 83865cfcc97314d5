// Whole-picture filters for live previews, on the CPU and row-parallel (RowParallel.h). Pictures
// are premultiplied BGRA8 views (ImageView.h) worked on in their sRGB-encoded values (see
// FilterRows.h); single-channel masks and depth are FloatPlanes. Unless a filter says otherwise,
// its output has the input's size, and pixels beyond the input's edges repeat its edge pixels.
// A call whose sizes do not fit returns false and writes nothing.
#pragma once

#include "platform/imaging/FilterRows.h"
#include "platform/imaging/FloatPlane.h"
#include "platform/imaging/ImageView.h"

#include <cstdint>
#include <vector>

namespace imaging {

class PixelBuffer;

bool edges(const ImageView& in, const MutableImageView& out, float intensity);
bool colorMonochrome(const ImageView& in, const MutableImageView& out, const FilterColor& color, float intensity);
bool screenBlend(const ImageView& top, const ImageView& background, const MutableImageView& out);
bool colorInvert(const ImageView& in, const MutableImageView& out);
// In place, each value v becoming 1 - v.
void colorInvert(FloatPlane& plane);

// Mirrors the picture left to right in place: a pixel at x moves to width - 1 - x.
void mirrorHorizontally(const MutableImageView& picture);

// The size of a picture scaled by `scale` (each side rounded, at least 1); 0 × 0 for a scale that
// is not positive and finite.
struct ScaledSize {
    int width = 0;
    int height = 0;
};
ScaledSize bicubicScaledSize(int width, int height, double scale);
// Bicubic resampling (Catmull-Rom; widened when reducing so that it averages what it drops) of
// `in` to the size of `out`. Colour is clamped to 0...255; plane values are not clamped.
bool bicubicScale(const ImageView& in, const MutableImageView& out);
bool bicubicScale(const FloatPlane& in, FloatPlane& out, double scale);

// A Gaussian blur with standard deviation `sigma` pixels, in two passes (rows, then columns). A
// sigma of 0 or less copies the picture.
bool gaussianBlur(const ImageView& in, const MutableImageView& out, float sigma);

// A blur whose strength varies over the picture: at each pixel a Gaussian of standard deviation
// `radius` times the mask's value there (clamped to 0...1; 0 outside the mask's extent, whose
// top left lies on the picture's). Where the mask is 0 the pixel is copied unchanged. Made in
// 8 bits from a pyramid of halved copies, gathered back up from the smallest: at each size a
// pixel lies between that size's copy and the smaller sizes' result scaled up, as far as its blur
// lies between the two copies' blurs.
bool maskedVariableBlur(const ImageView& in, const FloatPlane& mask, const MutableImageView& out, float radius);

// The mask of a masked variable blur made ready for pictures of one size at one radius. A caller
// that blurs frame after frame with the same mask (the live depth preview) prepares it once; each
// frame then only halves, scales up and blends.
struct BlurMask {
    int width = 0;  // the picture's
    int height = 0;
    // How many halved copies the blur reads (0: it copies the picture).
    int levels = 0;
    // For the picture (0) and each halved copy but the smallest (1...levels - 1), per pixel: how far
    // it goes from that size's own pixel to the smaller sizes' result (0...255).
    std::vector<std::vector<std::uint8_t>> weights;
    // The same by stretches of a row: blocks of kSpanBlock pixels (the row's last one shorter)
    // whose pixels all stay, all go all the way or some of each, neighbouring blocks of one kind
    // joined. A frame's blur works through these, scaling up nothing where the picture stays sharp.
    enum class Move : std::uint8_t { none = 0, some = 1, all = 2 };
    struct Span {
        int first = 0;
        int count = 0;
        Move move = Move::none;
    };
    static constexpr int kSpanBlock = 16;
    // Per size, the rows' spans one after another, and where each row's begin (one more: the end).
    std::vector<std::vector<Span>> spans;
    std::vector<std::vector<std::uint32_t>> rowSpans;

    bool fits(int pictureWidth, int pictureHeight) const { return width == pictureWidth && height == pictureHeight; }
};
// False (and `out` left empty) for a picture smaller than 1 × 1.
bool prepareBlurMask(const FloatPlane& mask, int width, int height, float radius, BlurMask& out);
// The blur with a prepared mask; false when the sizes do not fit or `out` is `in`.
bool maskedVariableBlur(const ImageView& in, const BlurMask& mask, const MutableImageView& out);

// The depth map as disparity (1 / metres; a depth map in metres is inverted). Holes, negative and
// non-finite values read 0 (nothing known, as if infinitely far). False for a buffer that is not a
// depth map.
bool disparityPlane(const PixelBuffer& depth, FloatPlane& out);

}  // namespace imaging
