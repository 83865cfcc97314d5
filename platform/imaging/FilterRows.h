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

// ---- Integer rows of the preview aids --------------------------------------------------------------
// Bytes in, bytes out, no floats: each is a plain loop the compiler vectorises, built on x86-64 for
// AVX2 beside the baseline and picked when the machine runs it.

// The BT.709 luma of each BGRA8 pixel, 0...255 (weights in 256ths: 19 blue, 183 green, 54 red).
void lumaBytesRow(const std::uint8_t* bgra, int width, std::int16_t* luma);

// The 3 × 3 Sobel gradient of the luma at every pixel of a row from the rows above, at and below it
// (the row's edge pixels repeated), squared: gx² + gy², capped at `cap` (0...32767).
void sobelCappedRow(const std::int16_t* above, const std::int16_t* middle, const std::int16_t* below, int width,
                    std::int16_t cap, std::uint16_t* capped);

// A luma row's share in the Sobel gradients of the rows around it, the row's edge pixels repeated:
// at every x the difference across it, L[x + 1] - L[x - 1], and its smoothed value,
// L[x - 1] + 2 L[x] + L[x + 1]. A row's gradient is then (across above + 2 × across at + across
// below, smoothed below - smoothed above), so each row's share is worked out once and used by the
// three rows it borders.
void sobelAcrossRow(const std::int16_t* luma, int width, std::int16_t* across, std::int16_t* smoothed);

// The shares of the rows above, at and below the row a gradient is wanted for.
struct SobelShares {
    const std::int16_t* acrossAbove;
    const std::int16_t* acrossAt;
    const std::int16_t* acrossBelow;
    const std::int16_t* smoothedAbove;
    const std::int16_t* smoothedBelow;
};

// How peaking's marked pixels glow: a pixel whose squared gradient reaches `gate` takes
// table[min(square, brightest)] (0...255); below the gate, nothing.
struct PeakingGlow {
    std::int32_t gate;
    const std::uint32_t* table;
    std::int32_t brightest;
};

// Peaking of one row: each pixel of `source` has its green and blue lightened towards white by its
// glow (a screen blend of cyan at that strength); every pixel is written opaque.
void peakingRow(const SobelShares& shares, int width, const PeakingGlow& glow, const std::uint8_t* source,
                std::uint8_t* target);

// The rows peaking keeps as it walks down a picture, `width` words each: the gradient shares of
// the row above the one being peaked, of that row and of the row below it, and a luma row with a
// word to spare on either side (width + 2).
struct PeakingRing {
    std::int16_t* across[3];
    std::int16_t* smoothed[3];
    std::int16_t* luma;
};

// One step of peaking down a picture: the shares of the row below, from its pixels `below` (or
// from its luma `belowLuma` where that is known already, else null), into the ring's last slots,
// then the row peaked from the ring's three as peakingRow does it. The same bytes as lumaBytesRow,
// sobelAcrossRow and peakingRow in turn, in one pass over the row where the machine allows, so
// that the new shares are used while they are at hand.
void peakingStep(const std::uint8_t* below, const std::int16_t* belowLuma, int width, const PeakingRing& ring,
                 const PeakingGlow& glow, const std::uint8_t* source, std::uint8_t* target);

// Clipping of one row: a pixel whose luma (BT.709 weights in ten thousandths of the byte values,
// 722 blue, 7152 green, 2126 red) is at least `highlight` becomes opaque red (1, 0.1, 0.1), one at
// most `shadow` opaque blue (0, 0.1, 1); the rest are copied.
void clippingRow(const std::uint8_t* source, std::uint8_t* target, int width, std::uint32_t highlight,
                 std::uint32_t shadow);

// The masked blur's rows (BGRA8 pictures, four components a pixel, alpha treated as a colour).
// The binomial (1 5 10 10 5 1) down six rows of `width` pixels, quartered and rounded (0...2040).
void halvingColumnsRow(const std::uint8_t* const rows[6], int width, std::uint16_t* out);
// The same binomial across such a row, `padded` with two pixels before it and three after (the
// edge pixels repeated), at its (width + 1) / 2 even pixels x from pixels x - 2 ... x + 3,
// rounded to bytes.
void halvingAcrossRow(const std::uint16_t* padded, int width, std::uint8_t* out);
// The first halving, of the whole picture, by the narrower binomial (1 3 3 1) / 8 made of averages
// of bytes, avg(avg(avg(a, b), avg(c, d)), avg(b, c)), which the vector units take 32 bytes at a
// time. The outer average rounds the other way from the inner ones, so that the roundings cancel
// on average whatever the picture's grain (one way only, a blur brightens or darkens by up to half
// a level for each size it passes through).
// Down: four rows to one, the inner averages rounded up, held complemented (255 - v) for the
// across step. Across: such a row, `padded` with one pixel before it and two after (the edge
// pixels repeated), to its (width + 1) / 2 even pixels x from pixels x - 1 ... x + 2, the inner
// averages rounded down.
void halvingDownRow4(const std::uint8_t* const rows[4], int width, std::uint8_t* out);
void halvingAcrossRow4(const std::uint8_t* padded, int width, std::uint8_t* out);
// A half-size row scaled up to twice its size, in two steps: across once per half-size row, then
// down once per full-size row from the two half-size rows it lies between. Each step puts a
// full-size pixel 3/4 of the way to its nearer half-size pixel (bilinear scaling, a quarter of a
// pixel away) as two averages of bytes: avg(near, avg(near, far)), the two rounded opposite ways
// (across the inner one up, down the inner one down), so that the roundings cancel on average.
// Across: `half` (halfWidth pixels) to full-size pixels 0 ... width - 1, the row's ends repeated;
// held complemented (255 - v), as the down step reads it.
void upsampleAcrossRow(const std::uint8_t* half, int halfWidth, int width, std::uint8_t* across);
// Down: `count` pixels from the nearer and the farther half-size row's across rows.
void upsampleDownRow(const std::uint8_t* nearer, const std::uint8_t* farther, int count, std::uint8_t* out);
// Each pixel from `source` towards `blurred` by its weight (0...255, 255 all the way); weight 0
// copies the pixel exactly.
void blendRow(const std::uint8_t* source, const std::uint8_t* blurred, const std::uint8_t* weight, std::uint8_t* out,
              int width);

}  // namespace imaging
