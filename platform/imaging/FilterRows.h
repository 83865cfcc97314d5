// The row steps the filters are made of, for callers that chain several filters over one row at
// a time (the picture then passes through memory once).
//
// Working values: the filters work on the sRGB-encoded components as they come, premultiplied,
// without linearising. Pictures in and out are BGRA8; inside a chain a row is held as floats,
// 0...1 for 0...255, four per pixel in the bytes' order (blue, green, red, alpha), so that steps
// that scale small differences (edges, then a strong monochrome gain) lose nothing to rounding.
// Luma is taken with the ITU-R BT.709 weights (0.2126 red, 0.7152 green, 0.0722 blue).
#pragma once

#include "platform/imaging/ImageView.h"

#include <array>
#include <cstdint>

namespace imaging {

// Red, green and blue, 0...1.
using FilterColor = std::array<float, 3>;

inline float lumaOf(float red, float green, float blue) { return 0.2126f * red + 0.7152f * green + 0.0722f * blue; }

// Row y of the picture as floats (width × 4).
void loadRow(const ImageView& in, int y, float* bgra);
// A float row back to bytes: each component clamped to 0...1 (NaN to 0) and rounded.
void storeRow(const float* bgra, int width, std::uint8_t* out);

// Row y of the edges of the picture, the picture's edge pixels repeated outward: per colour
// component the magnitude of the 3 × 3 Sobel gradient, scaled so that a step from 0 to 1 gives 1,
// times `intensity`; opaque. Not clamped.
void edgesRow(const ImageView& in, int y, float intensity, float* bgra);

// In place: each pixel becomes `color` times its luma times `intensity` (clamped to 0...1); alpha
// is kept. An intensity above 1 brings faint lights up to the full colour.
void colorMonochromeRow(float* bgra, int width, const FilterColor& color, float intensity);

// out = top + background - top × background, per component (alpha included). `out` may be either
// input.
void screenBlendRow(const float* top, const float* background, float* out, int width);

// In place: each colour component c becomes alpha - c (the premultiplied form of 1 - c).
void invertRow(float* bgra, int width);

}  // namespace imaging
