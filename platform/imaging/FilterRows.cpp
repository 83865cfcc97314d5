#include "platform/imaging/FilterRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// The integer rows are built twice on x86-64, for AVX2 and for the baseline, and the loader picks
// one for the machine. Elsewhere, and under the sanitizers, they are built once.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define ORVELA_VECTOR_ROWS __attribute__((target_clones("avx2", "default")))
#else
#define ORVELA_VECTOR_ROWS
#endif

namespace imaging {

namespace filter_rows {

constexpr float kByte = 1.0f / 255.0f;

}  // namespace filter_rows

void loadRow(const ImageView& in, int y, float* bgra) {
    const std::uint8_t* row = in.row(y);
    const int count = in.width * 4;
    for (int i = 0; i < count; ++i) bgra[i] = static_cast<float>(row[i]) * filter_rows::kByte;
}

void storeRow(const float* bgra, int width, std::uint8_t* out) {
    const int count = width * 4;
    for (int i = 0; i < count; ++i) {
        // Written so that a NaN stores as 0.
        const float v = bgra[i] > 0.0f ? std::min(bgra[i], 1.0f) : 0.0f;
        out[i] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    }
}

void edgesRow(const ImageView& in, int y, float intensity, float* bgra) {
    const int w = in.width;
    const std::uint8_t* above = in.row(std::max(0, y - 1));
    const std::uint8_t* middle = in.row(y);
    const std::uint8_t* below = in.row(std::min(in.height - 1, y + 1));
    // 4 for the Sobel weights (1, 2, 1) of a unit step, 255 for the bytes.
    const float scale = intensity * filter_rows::kByte / 4.0f;
    const auto pixel = [&](int x, int left, int right) {
        for (int c = 0; c < 3; ++c) {
            const int l = left * 4 + c, m = x * 4 + c, r = right * 4 + c;
            const int gx = (above[r] + 2 * middle[r] + below[r]) - (above[l] + 2 * middle[l] + below[l]);
            const int gy = (below[l] + 2 * below[m] + below[r]) - (above[l] + 2 * above[m] + above[r]);
            bgra[m] = std::sqrt(static_cast<float>(gx * gx + gy * gy)) * scale;
        }
        bgra[x * 4 + 3] = 1.0f;
    };
    pixel(0, 0, std::min(1, w - 1));
    for (int x = 1; x < w - 1; ++x) pixel(x, x - 1, x + 1);
    if (w > 1) pixel(w - 1, w - 2, w - 1);
}

void colorMonochromeRow(float* bgra, int width, const FilterColor& color, float intensity) {
    for (int x = 0; x < width; ++x) {
        float* p = bgra + x * 4;
        const float amount = std::clamp(lumaOf(p[2], p[1], p[0]) * intensity, 0.0f, 1.0f);
        p[0] = color[2] * amount;
        p[1] = color[1] * amount;
        p[2] = color[0] * amount;
    }
}

void screenBlendRow(const float* top, const float* background, float* out, int width) {
    const int count = width * 4;
    for (int i = 0; i < count; ++i) out[i] = top[i] + background[i] - top[i] * background[i];
}

void invertRow(float* bgra, int width) {
    for (int x = 0; x < width; ++x) {
        float* p = bgra + x * 4;
        p[0] = p[3] - p[0];
        p[1] = p[3] - p[1];
        p[2] = p[3] - p[2];
    }
}

// ---- The peaking and clipping rows in AVX2 intrinsics ----------------------------------------------
// The compiler does not vectorise the luma's byte products, the gradient's mixed 16- and 32-bit
// arithmetic or the overlay's lanes well: where the machine has AVX2 these take 8 or 16 pixels a
// step, with the same integer arithmetic (so the same bytes) as the loops below, which finish each
// row's ends.
#if defined(__x86_64__) && defined(__GNUC__)
#define ORVELA_PEAKING_WIDE 1

bool peakingWide() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

namespace filter_rows {

[[gnu::target("avx2")]] inline __m256i load32(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
[[gnu::target("avx2")]] inline void store32(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

// The squared gradient of pixels x...x + 15 (1 <= x, x + 16 < width) from three luma rows, in 16
// bits, capped at 32767 (which saturates the pack back to words).
[[gnu::target("avx2")]] inline __m256i sobelSquareWords(const std::int16_t* a, const std::int16_t* m, const std::int16_t* b,
                                                        int x) {
    const __m256i al = load32(a + x - 1), ac = load32(a + x), ar = load32(a + x + 1);
    const __m256i ml = load32(m + x - 1), mr = load32(m + x + 1);
    const __m256i bl = load32(b + x - 1), bc = load32(b + x), br = load32(b + x + 1);
    const __m256i right = _mm256_add_epi16(_mm256_add_epi16(ar, br), _mm256_add_epi16(mr, mr));
    const __m256i left = _mm256_add_epi16(_mm256_add_epi16(al, bl), _mm256_add_epi16(ml, ml));
    const __m256i down = _mm256_add_epi16(_mm256_add_epi16(bl, br), _mm256_add_epi16(bc, bc));
    const __m256i up = _mm256_add_epi16(_mm256_add_epi16(al, ar), _mm256_add_epi16(ac, ac));
    const __m256i gx = _mm256_sub_epi16(right, left), gy = _mm256_sub_epi16(down, up);
    // gx² + gy² of each pixel in 32 bits; the unpacking takes each 128-bit half on its own, and the
    // pack puts them back in order.
    const __m256i low = _mm256_unpacklo_epi16(gx, gy), high = _mm256_unpackhi_epi16(gx, gy);
    return _mm256_packs_epi32(_mm256_madd_epi16(low, low), _mm256_madd_epi16(high, high));
}

// Eight pixels lightened by their amounts (0...255, one to a 32-bit lane), as peakingRow does it
// one pixel at a time.
[[gnu::target("avx2")]] inline __m256i lightened(__m256i p, __m256i amount) {
    const __m256i byteMask = _mm256_set1_epi32(0xFF), full = _mm256_set1_epi32(255), half = _mm256_set1_epi32(128);
    const __m256i blue = _mm256_and_si256(p, byteMask);
    const __m256i green = _mm256_and_si256(_mm256_srli_epi32(p, 8), byteMask);
    const __m256i lightB = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(full, blue), amount), half);
    const __m256i lightG = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(full, green), amount), half);
    const __m256i addB = _mm256_srli_epi32(_mm256_add_epi32(lightB, _mm256_srli_epi32(lightB, 8)), 8);
    const __m256i addG = _mm256_srli_epi32(_mm256_add_epi32(lightG, _mm256_srli_epi32(lightG, 8)), 8);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm256_add_epi32(_mm256_add_epi32(_mm256_or_si256(p, opaque), addB), _mm256_slli_epi32(addG, 8));
}

// The luma of 16 pixels, in order. One byte product weighs all three components: the weights (all
// below 256) are its unsigned side and the components less 128 its signed side. 19 (b - 128) +
// 183 (g - 128) and 54 (r - 128) stay well inside 16 bits, and their sum, the luma's sum less
// 32768, fits a word exactly; adding 0x8080 gives back the 32768 and the 128 that rounds, as an
// unsigned word.
[[gnu::target("avx2")]] inline __m256i lumaStep(const std::uint8_t* bgra) {
    const __m256i weights = _mm256_set1_epi32(19 | (183 << 8) | (54 << 16));
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i offset = _mm256_set1_epi16(static_cast<short>(0x8080));
    const __m256i first = _mm256_maddubs_epi16(weights, _mm256_xor_si256(load32(bgra), flip));
    const __m256i second = _mm256_maddubs_epi16(weights, _mm256_xor_si256(load32(bgra + 32), flip));
    // The pairwise sums hold pixels 0-3 and 8-11 in the low half, 4-7 and 12-15 in the high.
    const __m256i words = _mm256_srli_epi16(_mm256_add_epi16(_mm256_hadd_epi16(first, second), offset), 8);
    return _mm256_permute4x64_epi64(words, 0xD8);
}

}  // namespace filter_rows

[[gnu::target("avx2")]] int lumaBytesRowWide(const std::uint8_t* bgra, int width, std::int16_t* luma) {
    int x = 0;
#pragma GCC unroll 2
    for (; x + 16 <= width; x += 16) filter_rows::store32(luma + x, filter_rows::lumaStep(bgra + 4 * x));
    return x;
}

namespace filter_rows {

// Pixels x...x + 15 of a luma row's gradient shares, from luma x - 1 ... x + 16.
[[gnu::target("avx2")]] inline void acrossStep(const std::int16_t* luma, int x, std::int16_t* across, std::int16_t* smoothed) {
    const __m256i left = load32(luma + x - 1), right = load32(luma + x + 1), middle = load32(luma + x);
    store32(across + x, _mm256_sub_epi16(right, left));
    store32(smoothed + x, _mm256_add_epi16(_mm256_add_epi16(left, right), _mm256_add_epi16(middle, middle)));
}

}  // namespace filter_rows

[[gnu::target("avx2")]] int sobelAcrossRowWide(const std::int16_t* luma, int width, std::int16_t* across,
                                               std::int16_t* smoothed) {
    if (width < 18) return 1;
    int x = 1;
#pragma GCC unroll 2
    for (; x + 17 <= width; x += 16) filter_rows::acrossStep(luma, x, across, smoothed);
    // The row's last pixels in one step that overlaps the one before (the shares it writes again
    // come out the same), rather than one at a time.
    if (x < width - 1) filter_rows::acrossStep(luma, width - 17, across, smoothed);
    return width - 1;
}

[[gnu::target("avx2")]] int sobelCappedRowWide(const std::int16_t* a, const std::int16_t* m, const std::int16_t* b,
                                               int width, std::int16_t cap, std::uint16_t* capped) {
    const __m256i caps = _mm256_set1_epi16(cap);
    int x = 1;
#pragma GCC unroll 2
    for (; x + 16 < width; x += 16)
        filter_rows::store32(capped + x, _mm256_min_epi16(filter_rows::sobelSquareWords(a, m, b, x), caps));
    return x;
}

namespace filter_rows {

// How the marked pixels of a row glow: all fully (blue and green go to 255, which needs no
// arithmetic), all by one amount, or each by the table.
enum class GlowKind : std::uint8_t { full, uniform, table };

// What peaking needs in vector lanes, set up once a row.
struct PeakingLanes {
    [[gnu::target("avx2")]] explicit PeakingLanes(const PeakingGlow& glow)
        : gate(_mm256_set1_epi32(glow.gate)),
          brightest(_mm256_set1_epi32(glow.brightest)),
          mark(_mm256_set1_epi32(static_cast<int>(glow.table[glow.brightest]))),
          opaque(_mm256_set1_epi32(static_cast<int>(0xFF000000u))),
          fullCyan(_mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(0xFF00FFFFu)))),
          table(reinterpret_cast<const int*>(glow.table)) {}
    __m256i gate, brightest, mark, opaque;
    __m256 fullCyan;
    const int* table;
};

// Pixels x...x + 15 peaked from their gradient (gx and gy, 16 words each).
template <GlowKind kind>
[[gnu::target("avx2")]] inline void peakStep(const PeakingLanes& lanes, __m256i gx, __m256i gy, const std::uint8_t* source,
                                             std::uint8_t* target) {
    const __m256i low = _mm256_unpacklo_epi16(gx, gy), high = _mm256_unpackhi_epi16(gx, gy);
    const __m256i lowSquares = _mm256_madd_epi16(low, low), highSquares = _mm256_madd_epi16(high, high);
    // The unpacking took each 128-bit half on its own: pixels 0-3 and 8-11 in the low squares.
    // Put back in order they line up with the source's two runs of 8 pixels.
    const __m256i squares[2] = {_mm256_permute2x128_si256(lowSquares, highSquares, 0x20),
                                _mm256_permute2x128_si256(lowSquares, highSquares, 0x31)};
    for (int run = 0; run < 2; ++run) {
        const __m256i p = load32(source + 32 * run);
        // Negative below the gate: the sign bit picks each pixel's result.
        const __m256i margin = _mm256_sub_epi32(squares[run], lanes.gate);
        __m256i q;
        if constexpr (kind == GlowKind::full) {
            const __m256 lift = _mm256_blendv_ps(lanes.fullCyan, _mm256_castsi256_ps(lanes.opaque), _mm256_castsi256_ps(margin));
            q = _mm256_or_si256(p, _mm256_castps_si256(lift));
        } else if (_mm256_movemask_ps(_mm256_castsi256_ps(margin)) == 0xFF) {
            // Nothing marked, as in most of a frame.
            q = _mm256_or_si256(p, lanes.opaque);
        } else {
            const __m256i below = _mm256_srai_epi32(margin, 31);
            __m256i amount = lanes.mark;
            if constexpr (kind == GlowKind::table)
                amount = _mm256_i32gather_epi32(lanes.table, _mm256_min_epi32(squares[run], lanes.brightest), 4);
            q = lightened(p, _mm256_andnot_si256(below, amount));
        }
        store32(target + 32 * run, q);
    }
}

template <GlowKind kind>
[[gnu::target("avx2")]] int peakingRowWide(const SobelShares& shares, int width, const PeakingGlow& glow,
                                           const std::uint8_t* source, std::uint8_t* target) {
    const PeakingLanes lanes(glow);
    // Held apart from the struct: the stores below could otherwise change it, as far as the
    // compiler knows, and it would read the five again at every step.
    const std::int16_t *acrossAbove = shares.acrossAbove, *acrossAt = shares.acrossAt, *acrossBelow = shares.acrossBelow;
    const std::int16_t *smoothedAbove = shares.smoothedAbove, *smoothedBelow = shares.smoothedBelow;
    int x = 0;
#pragma GCC unroll 2
    for (; x + 16 <= width; x += 16) {
        const __m256i across = load32(acrossAt + x);
        const __m256i gx = _mm256_add_epi16(_mm256_add_epi16(load32(acrossAbove + x), load32(acrossBelow + x)),
                                            _mm256_add_epi16(across, across));
        const __m256i gy = _mm256_sub_epi16(load32(smoothedBelow + x), load32(smoothedAbove + x));
        peakStep<kind>(lanes, gx, gy, source + 4 * x, target + 4 * x);
    }
    return x;
}

// Pixels x...x + 15 of a step: the run's shares of the row below from its luma (`middle`), stored
// for the rows to come and used at once, then the run peaked. The neighbours are shifted in from
// the runs beside rather than read back from a luma row just written, which would wait on the
// stores: `joinBefore` holds the high half of the run before and the low half of this one,
// `joinAfter` the high half of this one and the low half of the run after.
template <GlowKind kind>
[[gnu::target("avx2")]] inline void stepRun(const PeakingLanes& lanes, __m256i joinBefore, __m256i middle, __m256i joinAfter,
                                            const std::int16_t* acrossAbove, const std::int16_t* acrossAt,
                                            const std::int16_t* smoothedAbove, std::int16_t* acrossBelow,
                                            std::int16_t* smoothedBelow, const std::uint8_t* source, std::uint8_t* target) {
    // Pixels x - 1 ... x + 14 and x + 1 ... x + 16: each half shifted by a word, with the word
    // that crosses over from the half or run beside it.
    const __m256i left = _mm256_alignr_epi8(middle, joinBefore, 14);
    const __m256i right = _mm256_alignr_epi8(joinAfter, middle, 2);
    const __m256i acrossNew = _mm256_sub_epi16(right, left);
    const __m256i smoothedNew = _mm256_add_epi16(_mm256_add_epi16(left, right), _mm256_add_epi16(middle, middle));
    store32(acrossBelow, acrossNew);
    store32(smoothedBelow, smoothedNew);
    const __m256i across = load32(acrossAt);
    const __m256i gx = _mm256_add_epi16(_mm256_add_epi16(load32(acrossAbove), acrossNew), _mm256_add_epi16(across, across));
    const __m256i gy = _mm256_sub_epi16(smoothedNew, load32(smoothedAbove));
    peakStep<kind>(lanes, gx, gy, source, target);
}

// The luma of pixels x...x + 15 of a row: worked out from its pixels, or read where it is `known`.
template <bool known>
[[gnu::target("avx2")]] inline __m256i lumaRun(const std::uint8_t* bgra, const std::int16_t* luma, int x) {
    if constexpr (known)
        return load32(luma + x);
    else
        return lumaStep(bgra + 4 * x);
}

// A step down the picture in one pass: for each run of 16 pixels the luma of the run after it
// (worked out from the row below's pixels, or read from its luma when that is `known`), then the
// run's shares of the row below, then the run peaked. Returns how far it went.
template <GlowKind kind, bool known>
[[gnu::target("avx2")]] int peakingStepWide(const std::uint8_t* below, const std::int16_t* belowLuma, int width,
                                            const PeakingRing& ring, const PeakingGlow& glow, const std::uint8_t* source,
                                            std::uint8_t* target) {
    if (width < 32) return 0;
    const PeakingLanes lanes(glow);
    const std::int16_t *acrossAbove = ring.across[0], *acrossAt = ring.across[1], *smoothedAbove = ring.smoothed[0];
    std::int16_t *acrossBelow = ring.across[2], *smoothedBelow = ring.smoothed[2];
    __m256i middle = lumaRun<known>(below, belowLuma, 0);
    // The row's first pixel repeated before it.
    __m256i joinBefore = _mm256_permute2x128_si256(_mm256_broadcastw_epi16(_mm256_castsi256_si128(middle)), middle, 0x21);
    int x = 0;
#pragma GCC unroll 2
    for (; x + 32 <= width; x += 16) {
        const __m256i after = lumaRun<known>(below, belowLuma, x + 16);
        const __m256i joinAfter = _mm256_permute2x128_si256(middle, after, 0x21);
        stepRun<kind>(lanes, joinBefore, middle, joinAfter, acrossAbove + x, acrossAt + x, smoothedAbove + x, acrossBelow + x,
                      smoothedBelow + x, source + 4 * x, target + 4 * x);
        joinBefore = joinAfter;
        middle = after;
    }
    // A row of whole runs ends here too, its last pixel repeated after it.
    if (x + 16 == width) {
        const __m256i after = _mm256_set1_epi16(static_cast<short>(_mm256_extract_epi16(middle, 15)));
        stepRun<kind>(lanes, joinBefore, middle, _mm256_permute2x128_si256(middle, after, 0x21), acrossAbove + x,
                      acrossAt + x, smoothedAbove + x, acrossBelow + x, smoothedBelow + x, source + 4 * x, target + 4 * x);
        x = width;
    }
    return x;
}

[[gnu::target("avx2")]] int clippingRowWide(const std::uint8_t* source, std::uint8_t* target, int width,
                                            std::uint32_t highlight, std::uint32_t shadow) {
    // The luma's weights in two byte products: each weight split as 64 h + l with both parts
    // inside a signed byte (722 = 64 × 11 + 18, 7152 = 64 × 111 + 48, 2126 = 64 × 33 + 14), so
    // that luma = 64 H + L, H the high parts' sum and L the low parts' (0 ... 80 × 255).
    const __m256i highParts = _mm256_set1_epi32(11 | (111 << 8) | (33 << 16));
    const __m256i lowParts = _mm256_set1_epi32(18 | (48 << 8) | (14 << 16));
    const __m256i sixtyFour = _mm256_set1_epi16(64), one = _mm256_set1_epi16(1);
    // No luma exceeds 10000 × 255: thresholds beyond it are held just past it, where they compare
    // the same.
    constexpr std::uint32_t kPastLargest = 2550001;
    const std::int32_t high = static_cast<std::int32_t>(std::min(highlight, kPastLargest));
    const std::int32_t low = static_cast<std::int32_t>(std::min(shadow, kPastLargest));
    const __m256i belowHighlight = _mm256_set1_epi32(high - 1), pastShadow = _mm256_set1_epi32(low + 1);
    const __m256i red = _mm256_set1_epi32(static_cast<int>(0xFFFF1A1Au)), blue = _mm256_set1_epi32(static_cast<int>(0xFF001AFFu));
    // Most pixels lie well between the thresholds, which H alone shows: a pixel is copied for
    // sure when 64 H > shadow and 64 H + 80 × 255 < highlight, that is when H lies in
    // first ... first + span. Sixteen such pixels at once are copied without the full luma.
    constexpr std::int32_t kLowMost = 80 * 255;
    const std::int32_t first = low / 64 + 1, last = (high - kLowMost + 63) / 64 - 1;
    const bool sure = high > kLowMost && first <= last;
    const __m256i firstSure = _mm256_set1_epi16(static_cast<short>(sure ? first : 0));
    const __m256i spanSure = _mm256_set1_epi16(static_cast<short>(sure ? last - first : 0));
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i p[2] = {load32(source + 4 * x), load32(source + 4 * x + 32)};
        const __m256i highSums[2] = {_mm256_maddubs_epi16(p[0], highParts), _mm256_maddubs_epi16(p[1], highParts)};
        if (sure) {
            // H of each pixel (at most 155 × 255, an unsigned word); out of the sure range, H less
            // `first` either wraps below or lies past the span, and the saturating subtraction
            // leaves something.
            const __m256i h = _mm256_sub_epi16(_mm256_hadd_epi16(highSums[0], highSums[1]), firstSure);
            const __m256i beyond = _mm256_subs_epu16(h, spanSure);
            if (_mm256_testz_si256(beyond, beyond)) {
                store32(target + 4 * x, p[0]);
                store32(target + 4 * x + 32, p[1]);
                continue;
            }
        }
        for (int run = 0; run < 2; ++run) {
            const __m256i luma = _mm256_add_epi32(_mm256_madd_epi16(highSums[run], sixtyFour),
                                                  _mm256_madd_epi16(_mm256_maddubs_epi16(p[run], lowParts), one));
            const __m256i shadowed = _mm256_blendv_epi8(p[run], blue, _mm256_cmpgt_epi32(pastShadow, luma));
            store32(target + 4 * x + 32 * run, _mm256_blendv_epi8(shadowed, red, _mm256_cmpgt_epi32(luma, belowHighlight)));
        }
    }
    return x;
}

}  // namespace filter_rows
#else
#define ORVELA_PEAKING_WIDE 0
#endif

ORVELA_VECTOR_ROWS
void lumaBytesRow(const std::uint8_t* __restrict bgra, int width, std::int16_t* __restrict luma) {
    int start = 0;
#if ORVELA_PEAKING_WIDE
    if (peakingWide()) start = lumaBytesRowWide(bgra, width, luma);
#endif
    for (int x = start; x < width; ++x) {
        std::uint32_t p;
        std::memcpy(&p, bgra + 4 * x, 4);
        // Blue and red in the word's two halves: one product gives 19 blue + 54 red in its upper half.
        const std::uint32_t blueRed = ((p & 0x00FF00FFu) * (54u + (19u << 16))) >> 16;
        const std::uint32_t green = (p >> 8) & 0xFFu;
        luma[x] = static_cast<std::int16_t>((blueRed + 183 * green + 128) >> 8);
    }
}

namespace filter_rows {

// Sobel sums of pixel x from its left and right neighbours' columns.
inline std::int32_t sobelSquaredAt(const std::int16_t* a, const std::int16_t* m, const std::int16_t* b, int x, int left,
                                   int right) {
    const int gx = (a[right] + 2 * m[right] + b[right]) - (a[left] + 2 * m[left] + b[left]);
    const int gy = (b[left] + 2 * b[x] + b[right]) - (a[left] + 2 * a[x] + a[right]);
    return gx * gx + gy * gy;
}

}  // namespace filter_rows

ORVELA_VECTOR_ROWS
void sobelCappedRow(const std::int16_t* __restrict above, const std::int16_t* __restrict middle,
                    const std::int16_t* __restrict below, int width, std::int16_t cap, std::uint16_t* __restrict capped) {
    if (width < 1) return;
    const auto cut = [cap](std::int32_t square) { return static_cast<std::uint16_t>(std::min<std::int32_t>(square, cap)); };
    capped[0] = cut(filter_rows::sobelSquaredAt(above, middle, below, 0, 0, std::min(1, width - 1)));
    int start = 1;
#if ORVELA_PEAKING_WIDE
    if (peakingWide()) start = sobelCappedRowWide(above, middle, below, width, cap, capped);
#endif
    for (int x = start; x < width - 1; ++x)
        capped[x] = cut(filter_rows::sobelSquaredAt(above, middle, below, x, x - 1, x + 1));
    if (width > 1)
        capped[width - 1] = cut(filter_rows::sobelSquaredAt(above, middle, below, width - 1, width - 2, width - 1));
}

ORVELA_VECTOR_ROWS
void sobelAcrossRow(const std::int16_t* __restrict luma, int width, std::int16_t* __restrict across,
                    std::int16_t* __restrict smoothed) {
    if (width < 1) return;
    const auto at = [luma, across, smoothed](int x, int left, int right) {
        across[x] = static_cast<std::int16_t>(luma[right] - luma[left]);
        smoothed[x] = static_cast<std::int16_t>(luma[left] + 2 * luma[x] + luma[right]);
    };
    at(0, 0, std::min(1, width - 1));
    int start = 1;
#if ORVELA_PEAKING_WIDE
    if (peakingWide()) start = sobelAcrossRowWide(luma, width, across, smoothed);
#endif
    for (int x = start; x < width - 1; ++x) {
        across[x] = static_cast<std::int16_t>(luma[x + 1] - luma[x - 1]);
        smoothed[x] = static_cast<std::int16_t>(luma[x - 1] + 2 * luma[x] + luma[x + 1]);
    }
    if (width > 1) at(width - 1, width - 2, width - 1);
}

#if ORVELA_PEAKING_WIDE
namespace filter_rows {

GlowKind glowKind(const PeakingGlow& glow) {
    if (glow.gate < glow.brightest) return GlowKind::table;
    return glow.table[glow.brightest] == 255u ? GlowKind::full : GlowKind::uniform;
}

}  // namespace filter_rows
#endif

ORVELA_VECTOR_ROWS
void peakingRow(const SobelShares& shares, int width, const PeakingGlow& glow, const std::uint8_t* __restrict source,
                std::uint8_t* __restrict target) {
    int start = 0;
#if ORVELA_PEAKING_WIDE
    if (peakingWide()) {
        switch (filter_rows::glowKind(glow)) {
            case filter_rows::GlowKind::table:
                start = filter_rows::peakingRowWide<filter_rows::GlowKind::table>(shares, width, glow, source, target);
                break;
            case filter_rows::GlowKind::full:
                start = filter_rows::peakingRowWide<filter_rows::GlowKind::full>(shares, width, glow, source, target);
                break;
            case filter_rows::GlowKind::uniform:
                start =
                    filter_rows::peakingRowWide<filter_rows::GlowKind::uniform>(shares, width, glow, source, target);
                break;
        }
    }
#endif
    for (int x = start; x < width; ++x) {
        const int gx = shares.acrossAbove[x] + 2 * shares.acrossAt[x] + shares.acrossBelow[x];
        const int gy = shares.smoothedBelow[x] - shares.smoothedAbove[x];
        const std::int32_t square = gx * gx + gy * gy;
        const std::uint32_t a = square < glow.gate ? 0 : glow.table[std::min(square, glow.brightest)];
        std::uint32_t p;
        std::memcpy(&p, source + 4 * x, 4);
        // Screen blend with cyan at strength a: blue and green each move a / 255 of the way to 255.
        const std::uint32_t b = p & 0xFFu, g = (p >> 8) & 0xFFu;
        const std::uint32_t lightB = (255 - b) * a + 128, lightG = (255 - g) * a + 128;
        const std::uint32_t q = (p | 0xFF000000u) + ((lightB + (lightB >> 8)) >> 8) + (((lightG + (lightG >> 8)) >> 8) << 8);
        std::memcpy(target + 4 * x, &q, 4);
    }
}

void peakingStep(const std::uint8_t* below, const std::int16_t* belowLuma, int width, const PeakingRing& ring,
                 const PeakingGlow& glow, const std::uint8_t* source, std::uint8_t* target) {
    if (width < 1) return;
    // How far the one pass went.
    int done = 0;
#if ORVELA_PEAKING_WIDE
    if (peakingWide()) {
        const auto step = [&](auto kind) {
            constexpr filter_rows::GlowKind k = decltype(kind)::value;
            return belowLuma
                       ? filter_rows::peakingStepWide<k, true>(below, belowLuma, width, ring, glow, source, target)
                       : filter_rows::peakingStepWide<k, false>(below, belowLuma, width, ring, glow, source, target);
        };
        switch (filter_rows::glowKind(glow)) {
            case filter_rows::GlowKind::table:
                done = step(std::integral_constant<filter_rows::GlowKind, filter_rows::GlowKind::table>());
                break;
            case filter_rows::GlowKind::full:
                done = step(std::integral_constant<filter_rows::GlowKind, filter_rows::GlowKind::full>());
                break;
            case filter_rows::GlowKind::uniform:
                done = step(std::integral_constant<filter_rows::GlowKind, filter_rows::GlowKind::uniform>());
                break;
        }
    }
#endif
    if (done == width) return;
    // The rest of the row as the three rows do it, from the luma of the pixel before it on.
    std::int16_t* const luma = ring.luma + 1;
    const int from = std::max(0, done - 1);
    if (belowLuma)
        std::copy(belowLuma + from, belowLuma + width, luma + from);
    else
        lumaBytesRow(below + 4 * from, width - from, luma + from);
    luma[-1] = luma[0];
    luma[width] = luma[width - 1];
    for (int x = done; x < width; ++x) {
        ring.across[2][x] = static_cast<std::int16_t>(luma[x + 1] - luma[x - 1]);
        ring.smoothed[2][x] = static_cast<std::int16_t>(luma[x - 1] + 2 * luma[x] + luma[x + 1]);
    }
    const SobelShares shares{ring.across[0] + done, ring.across[1] + done, ring.across[2] + done, ring.smoothed[0] + done,
                             ring.smoothed[2] + done};
    peakingRow(shares, width - done, glow, source + 4 * done, target + 4 * done);
}

ORVELA_VECTOR_ROWS
void clippingRow(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, int width,
                 std::uint32_t highlight, std::uint32_t shadow) {
    int start = 0;
#if ORVELA_PEAKING_WIDE
    if (peakingWide()) start = filter_rows::clippingRowWide(source, target, width, highlight, shadow);
#endif
    // As BGRA bytes read little-endian: red (1, 0.1, 0.1) and blue (0, 0.1, 1), opaque.
    constexpr std::uint32_t kRed = 0xFFFF1A1Au, kBlue = 0xFF001AFFu;
    for (int x = start; x < width; ++x) {
        std::uint32_t p;
        std::memcpy(&p, source + x * 4, 4);
        const std::uint32_t luma = 722 * (p & 0xFF) + 7152 * ((p >> 8) & 0xFF) + 2126 * ((p >> 16) & 0xFF);
        const std::uint32_t q = luma >= highlight ? kRed : luma <= shadow ? kBlue : p;
        std::memcpy(target + x * 4, &q, 4);
    }
}

// ---- The depth blur's rows in AVX2 ------------------------------------------------------------------
// The compiler does not turn the blur's averages into the vector units' byte averages, nor the
// upsampling's interleaving of pixels into shuffles: where the machine has AVX2 these take 8 or 16
// pixels a step with the same arithmetic (so the same bytes) as the plain loops, which do the
// rows' ends.
#if defined(__x86_64__) && defined(__GNUC__)
#define ORVELA_BLUR_WIDE 1

namespace filter_rows {

bool blurWide() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

// Averages of bytes rounded up: the vector units' own, one instruction for 32 bytes.
[[gnu::target("avx2")]] inline __m256i average(__m256i a, const std::uint8_t* b) {
    return _mm256_avg_epu8(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)));
}

// Half-size pixels i ... i + 7 (their neighbours inside the row): each one's even and odd
// full-size pixels, interleaved back into pixel order, complemented. The outer average rounds
// down: it is the complement of the rounded-up average of the complements.
[[gnu::target("avx2")]] inline void upsampleAcrossStep(const std::uint8_t* half, int i, std::uint8_t* across) {
    const __m256i ones = _mm256_set1_epi8(-1);
    const std::uint8_t* p = half + 4 * i;
    const __m256i centre = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i flipped = _mm256_xor_si256(centre, ones);
    const __m256i even = _mm256_avg_epu8(flipped, _mm256_xor_si256(average(centre, p - 4), ones));
    const __m256i odd = _mm256_avg_epu8(flipped, _mm256_xor_si256(average(centre, p + 4), ones));
    // Per 128-bit lane: pixels 0 1 of each, then 2 3.
    const __m256i low = _mm256_unpacklo_epi32(even, odd), high = _mm256_unpackhi_epi32(even, odd);
    std::uint8_t* target = across + 8 * i;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 32), _mm256_permute2x128_si256(low, high, 0x31));
}

// Half-size pixels 1 ... halfWidth - 2 (those with both neighbours), eight a step, the last step
// overlapping the one before (it writes the same bytes). Returns where it stopped.
[[gnu::target("avx2")]] int upsampleAcrossWide(const std::uint8_t* half, int halfWidth, std::uint8_t* across) {
    if (halfWidth < 10) return 1;
    int i = 1;
    for (; i + 8 < halfWidth; i += 8) upsampleAcrossStep(half, i, across);
    if (i < halfWidth - 1) upsampleAcrossStep(half, halfWidth - 9, across);
    return halfWidth - 1;
}

// Eight pixels of the down step at byte i, from the complemented rows: their rounded-up average
// is the complement of the rounded-down one, and the outer average takes the complements back.
[[gnu::target("avx2")]] inline void upsampleDownStep(const std::uint8_t* nearer, const std::uint8_t* farther, int i,
                                                     std::uint8_t* out) {
    const __m256i ones = _mm256_set1_epi8(-1);
    const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(nearer + i));
    const __m256i towards = _mm256_xor_si256(average(n, farther + i), ones);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_avg_epu8(_mm256_xor_si256(n, ones), towards));
}

// Sixteen pixels a step, then eight; the last step overlaps the one before.
[[gnu::target("avx2")]] int upsampleDownWide(const std::uint8_t* nearer, const std::uint8_t* farther, int count,
                                             std::uint8_t* out) {
    if (count < 8) return 0;
    const int end = 4 * count;
    int i = 0;
    for (; i + 64 <= end; i += 64) {
        upsampleDownStep(nearer, farther, i, out);
        upsampleDownStep(nearer, farther, i + 32, out);
    }
    if (i + 32 <= end) {
        upsampleDownStep(nearer, farther, i, out);
        i += 32;
    }
    if (i < end) upsampleDownStep(nearer, farther, end - 32, out);
    return count;
}

// The binomial (1 3 3 1) / 8 of four registers' bytes, complemented: the inner averages rounded
// up, the outer one down (the complement of the rounded-up average of the complements).
[[gnu::target("avx2")]] inline __m256i binomialFourFlipped(__m256i a, __m256i b, __m256i c, __m256i d) {
    const __m256i ones = _mm256_set1_epi8(-1);
    const __m256i outer = _mm256_avg_epu8(_mm256_avg_epu8(a, b), _mm256_avg_epu8(c, d));
    return _mm256_avg_epu8(_mm256_xor_si256(outer, ones), _mm256_xor_si256(_mm256_avg_epu8(b, c), ones));
}

[[gnu::target("avx2")]] inline __m256i load(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Eight pixels of the down step at byte i.
[[gnu::target("avx2")]] inline void halvingDownStep(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                                                    const std::uint8_t* r3, int i, std::uint8_t* out) {
    const __m256i v = binomialFourFlipped(load(r0 + i), load(r1 + i), load(r2 + i), load(r3 + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
}

// Sixteen pixels a step, then eight; a row's last step overlaps the one before (it writes the
// same bytes).
[[gnu::target("avx2")]] int halvingDownWide(const std::uint8_t* const rows[4], int width, std::uint8_t* out) {
    if (width < 8) return 0;
    const std::uint8_t *r0 = rows[0], *r1 = rows[1], *r2 = rows[2], *r3 = rows[3];
    const int end = 4 * width;
    int i = 0;
    for (; i + 64 <= end; i += 64) {
        halvingDownStep(r0, r1, r2, r3, i, out);
        halvingDownStep(r0, r1, r2, r3, i + 32, out);
    }
    if (i + 32 <= end) {
        halvingDownStep(r0, r1, r2, r3, i, out);
        i += 32;
    }
    if (i < end) halvingDownStep(r0, r1, r2, r3, end - 32, out);
    return width;
}

// Eight half-size pixels from sixteen of the padded row: its even and odd pixels apart (the
// shuffle takes them per 128-bit lane, which orders the step's pixels 0 1 4 5 2 3 6 7 until the
// last permutation), each pixel x's four taps from the pixels starting at x - 1 and at x + 1.
[[gnu::target("avx2")]] inline void halvingAcrossStep(const std::uint8_t* padded, int o, std::uint8_t* out) {
    const std::uint8_t* p = padded + 8 * o;
    const __m256 first = _mm256_castsi256_ps(load(p)), second = _mm256_castsi256_ps(load(p + 32));
    const __m256 third = _mm256_castsi256_ps(load(p + 8)), fourth = _mm256_castsi256_ps(load(p + 40));
    const __m256i a = _mm256_castps_si256(_mm256_shuffle_ps(first, second, 0x88));
    const __m256i b = _mm256_castps_si256(_mm256_shuffle_ps(first, second, 0xDD));
    const __m256i c = _mm256_castps_si256(_mm256_shuffle_ps(third, fourth, 0x88));
    const __m256i d = _mm256_castps_si256(_mm256_shuffle_ps(third, fourth, 0xDD));
    // From the complemented row the inner averages come out rounded down and complemented, and
    // the flipped outer average rounds up.
    const __m256i v = binomialFourFlipped(a, b, c, d);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * o), _mm256_permute4x64_epi64(v, 0xD8));
}

[[gnu::target("avx2")]] int halvingAcrossWide(const std::uint8_t* padded, int half, std::uint8_t* out) {
    if (half < 8) return 0;
    for (int o = 0; o + 8 <= half; o += 8) halvingAcrossStep(padded, o, out);
    if (half % 8) halvingAcrossStep(padded, half - 8, out);
    return half;
}

// The wider binomial's sums in 16 bits: (1 5 10 10 5 1) of six registers' words. The largest
// (32 × 2040) passes 32767, which the unsigned shifts that follow read right.
[[gnu::target("avx2")]] inline __m256i binomialSix(__m256i a, __m256i b, __m256i c, __m256i d, __m256i e, __m256i f) {
    const __m256i ends = _mm256_add_epi16(a, f);
    const __m256i fives = _mm256_mullo_epi16(_mm256_add_epi16(b, e), _mm256_set1_epi16(5));
    const __m256i tens = _mm256_mullo_epi16(_mm256_add_epi16(c, d), _mm256_set1_epi16(10));
    return _mm256_add_epi16(_mm256_add_epi16(ends, fives), tens);
}

// Eight pixels of the columns' sums at byte i, quartered and rounded: neighbouring rows' bytes
// paired and multiplied by their weights in one step, the pairs unpacked per 128-bit lane (the
// low register holds pixels 0 1 4 5, the high one 2 3 6 7, which the permutations put in line).
// (s + 2) >> 2 is the rounding high product of s (at most 8160) and 8192.
[[gnu::target("avx2")]] inline void halvingColumnsStep(const std::uint8_t* const r[6], int i, std::uint16_t* out) {
    const __m256i oneFive = _mm256_set1_epi16(1 | (5 << 8)), tens = _mm256_set1_epi16(10 | (10 << 8));
    const __m256i fiveOne = _mm256_set1_epi16(5 | (1 << 8)), quarter = _mm256_set1_epi16(8192);
    const __m256i a = load(r[0] + i), b = load(r[1] + i), c = load(r[2] + i), d = load(r[3] + i), e = load(r[4] + i),
                  f = load(r[5] + i);
    const __m256i low = _mm256_add_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), oneFive),
                                                          _mm256_maddubs_epi16(_mm256_unpacklo_epi8(c, d), tens)),
                                         _mm256_maddubs_epi16(_mm256_unpacklo_epi8(e, f), fiveOne));
    const __m256i high = _mm256_add_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), oneFive),
                                                           _mm256_maddubs_epi16(_mm256_unpackhi_epi8(c, d), tens)),
                                          _mm256_maddubs_epi16(_mm256_unpackhi_epi8(e, f), fiveOne));
    const __m256i first = _mm256_mulhrs_epi16(low, quarter), second = _mm256_mulhrs_epi16(high, quarter);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16), _mm256_permute2x128_si256(first, second, 0x31));
}

// Eight pixels a step; the last step overlaps the one before (it writes the same words).
[[gnu::target("avx2")]] int halvingColumnsWide(const std::uint8_t* const rows[6], int width, std::uint16_t* out) {
    if (width < 8) return 0;
    const std::uint8_t* const r[6] = {rows[0], rows[1], rows[2], rows[3], rows[4], rows[5]};
    const int end = 4 * width;
    int i = 0;
    for (; i + 32 <= end; i += 32) halvingColumnsStep(r, i, out);
    if (i < end) halvingColumnsStep(r, end - 32, out);
    return width;
}

[[gnu::target("avx2")]] inline __m256i pixelsAt(const std::uint16_t* p, int pixel) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 4 * pixel));
}

// Four half-size pixels from the padded columns' sums starting at pixel 2o (two before the first
// tap): a register of four pixels' words holds one pixel's taps in each 64-bit quarter, so the
// unpacking of two registers four pixels apart gathers every other pixel, ordered 0 2 1 3.
[[gnu::target("avx2")]] inline __m256i halvingAcrossSixSums(const std::uint16_t* p) {
    const __m256i first = pixelsAt(p, 0), second = pixelsAt(p, 2), third = pixelsAt(p, 4), fourth = pixelsAt(p, 6),
                  fifth = pixelsAt(p, 8);
    const __m256i sum = binomialSix(_mm256_unpacklo_epi64(first, third), _mm256_unpackhi_epi64(first, third),
                                    _mm256_unpacklo_epi64(second, fourth), _mm256_unpackhi_epi64(second, fourth),
                                    _mm256_unpacklo_epi64(third, fifth), _mm256_unpackhi_epi64(third, fifth));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

// Eight half-size pixels a step: the packing of two groups ordered 0 2 1 3 gives the bytes of
// pixels 0 2 4 6 1 3 5 7, which the last permutation puts in line.
[[gnu::target("avx2")]] inline void halvingAcrossSixStep(const std::uint16_t* padded, int o, std::uint8_t* out) {
    const std::uint16_t* p = padded + 8 * o;
    const __m256i bytes = _mm256_packus_epi16(halvingAcrossSixSums(p), halvingAcrossSixSums(p + 32));
    const __m256i inLine = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * o), inLine);
}

// The last step overlaps the one before (it writes the same bytes).
[[gnu::target("avx2")]] int halvingAcrossSixWide(const std::uint16_t* padded, int half, std::uint8_t* out) {
    if (half < 8) return 0;
    int o = 0;
    for (; o + 8 <= half; o += 8) halvingAcrossSixStep(padded, o, out);
    if (o < half) halvingAcrossSixStep(padded, half - 8, out);
    return half;
}

// One register of the blend's words: (s × (256 - w) + b × w + 128) / 256 with w the weight
// stretched to 0...256. The sum reaches 65408, which the unsigned shift reads right.
[[gnu::target("avx2")]] inline __m256i blendWords(__m256i s, __m256i b, __m256i w) {
    const __m256i scaled = _mm256_add_epi16(w, _mm256_srli_epi16(w, 7));
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(s, _mm256_sub_epi16(_mm256_set1_epi16(256), scaled)),
                                         _mm256_mullo_epi16(b, scaled));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

// Eight pixels a step of the blend, in 16-bit words: each weight spread over its pixel's four
// bytes, the words unpacked per 128-bit lane (which the packing undoes), and the same arithmetic
// as the plain loop.
[[gnu::target("avx2")]] int blendWide(const std::uint8_t* source, const std::uint8_t* blurred, const std::uint8_t* weight,
                                      std::uint8_t* out, int width) {
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6,
                                            6, 7, 7, 7, 7);
    const __m256i zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        std::int64_t eight;
        std::memcpy(&eight, weight + x, 8);
        const __m256i w = _mm256_shuffle_epi8(_mm256_set1_epi64x(eight), spread);
        const __m256i s = load(source + 4 * x), b = load(blurred + 4 * x);
        const __m256i low = blendWords(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(b, zero), _mm256_unpacklo_epi8(w, zero));
        const __m256i high = blendWords(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(b, zero), _mm256_unpackhi_epi8(w, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), _mm256_packus_epi16(low, high));
    }
    return x;
}

}  // namespace filter_rows

#else
#define ORVELA_BLUR_WIDE 0
#endif

// A pixel's blue and red (even bytes) and its green and alpha (odd bytes), each in a 16-bit field
// of a word: room above every component for the sums of a few weighted pixels.
namespace filter_rows {

inline std::uint32_t evenBytes(std::uint32_t p) { return p & 0x00FF00FFu; }
inline std::uint32_t oddBytes(std::uint32_t p) { return (p >> 8) & 0x00FF00FFu; }

inline unsigned averageUp(unsigned a, unsigned b) { return (a + b + 1) >> 1; }
inline unsigned averageDown(unsigned a, unsigned b) { return (a + b) >> 1; }

// Full-size pixels 2i and 2i + 1 of half-size pixels first ... end - 1, as far as the row goes.
// The averages of a pixel's four bytes at once: the sum's halves from the bits both share and the
// bits either has alone.
inline std::uint32_t pixelAverageUp(std::uint32_t a, std::uint32_t b) { return (a | b) - (((a ^ b) & 0xFEFEFEFEu) >> 1); }
inline std::uint32_t pixelAverageDown(std::uint32_t a, std::uint32_t b) { return (a & b) + (((a ^ b) & 0xFEFEFEFEu) >> 1); }

void upsampleAcrossPixels(const std::uint8_t* half, int halfWidth, int width, int first, int end, std::uint8_t* across) {
    const auto pixel = [half](int i) {
        std::uint32_t p;
        std::memcpy(&p, half + 4 * i, 4);
        return p;
    };
    for (int i = first; i < end; ++i) {
        const std::uint32_t centre = pixel(i);
        const std::uint32_t even = ~pixelAverageDown(centre, pixelAverageUp(centre, pixel(std::max(i - 1, 0))));
        std::memcpy(across + 8 * i, &even, 4);
        if (2 * i + 1 < width) {
            const std::uint32_t odd = ~pixelAverageDown(centre, pixelAverageUp(centre, pixel(std::min(i + 1, halfWidth - 1))));
            std::memcpy(across + 8 * i + 4, &odd, 4);
        }
    }
}

}  // namespace filter_rows

void upsampleAcrossRow(const std::uint8_t* half, int halfWidth, int width, std::uint8_t* across) {
    filter_rows::upsampleAcrossPixels(half, halfWidth, width, 0, std::min(1, halfWidth), across);
    int i = 1;
#if ORVELA_BLUR_WIDE
    if (filter_rows::blurWide()) i = filter_rows::upsampleAcrossWide(half, halfWidth, across);
#endif
    filter_rows::upsampleAcrossPixels(half, halfWidth, width, i, halfWidth, across);
}

void upsampleDownRow(const std::uint8_t* nearer, const std::uint8_t* farther, int count, std::uint8_t* out) {
    int x = 0;
#if ORVELA_BLUR_WIDE
    if (filter_rows::blurWide()) x = filter_rows::upsampleDownWide(nearer, farther, count, out);
#endif
    for (int i = 4 * x; i < 4 * count; ++i)
    {
        const unsigned n = 255u - nearer[i], f = 255u - farther[i];
        out[i] = static_cast<std::uint8_t>(filter_rows::averageUp(n, filter_rows::averageDown(n, f)));
    }
}

namespace filter_rows {

// The binomial (1 3 3 1) / 8 of four bytes by averages rounded up.
// The binomial (1 3 3 1) / 8 of four bytes by averages: the inner ones rounded by `inner`, the
// outer one the other way.
template <unsigned (*inner)(unsigned, unsigned), unsigned (*outer)(unsigned, unsigned)>
std::uint8_t binomialFour(unsigned a, unsigned b, unsigned c, unsigned d) {
    return static_cast<std::uint8_t>(outer(inner(inner(a, b), inner(c, d)), inner(b, c)));
}

}  // namespace filter_rows

void halvingColumnsRow(const std::uint8_t* const rows[6], int width, std::uint16_t* out) {
    int i = 0;
#if ORVELA_BLUR_WIDE
    if (filter_rows::blurWide()) i = 4 * filter_rows::halvingColumnsWide(rows, width, out);
#endif
    for (; i < 4 * width; ++i) {
        const unsigned sum = rows[0][i] + 5u * rows[1][i] + 10u * rows[2][i] + 10u * rows[3][i] + 5u * rows[4][i] + rows[5][i];
        out[i] = static_cast<std::uint16_t>((sum + 2) >> 2);
    }
}

void halvingAcrossRow(const std::uint16_t* padded, int width, std::uint8_t* out) {
    const int half = (width + 1) / 2;
    int o = 0;
#if ORVELA_BLUR_WIDE
    if (filter_rows::blurWide()) o = filter_rows::halvingAcrossSixWide(padded, half, out);
#endif
    for (; o < half; ++o)
        for (int c = 0; c < 4; ++c) {
            const std::uint16_t* p = padded + 8 * o + c;
            const unsigned sum = p[0] + 5u * p[4] + 10u * p[8] + 10u * p[12] + 5u * p[16] + p[20];
            out[4 * o + c] = static_cast<std::uint8_t>((sum + 128) >> 8);
        }
}

void halvingDownRow4(const std::uint8_t* const rows[4], int width, std::uint8_t* out) {
    int i = 0;
#if ORVELA_BLUR_WIDE
    if (filter_rows::blurWide()) i = 4 * filter_rows::halvingDownWide(rows, width, out);
#endif
    for (; i < 4 * width; ++i)
        out[i] =
            static_cast<std::uint8_t>(255 - filter_rows::binomialFour<filter_rows::averageUp, filter_rows::averageDown>(
                                                rows[0][i], rows[1][i], rows[2][i], rows[3][i]));
}

void halvingAcrossRow4(const std::uint8_t* padded, int width, std::uint8_t* out) {
    const int half = (width + 1) / 2;
    int o = 0;
#if ORVELA_BLUR_WIDE
    if (filter_rows::blurWide()) o = filter_rows::halvingAcrossWide(padded, half, out);
#endif
    for (; o < half; ++o) {
        const std::uint8_t* p = padded + 8 * o;
        for (int c = 0; c < 4; ++c)
            out[4 * o + c] = filter_rows::binomialFour<filter_rows::averageDown, filter_rows::averageUp>(
                255u - p[c], 255u - p[4 + c], 255u - p[8 + c], 255u - p[12 + c]);
    }
}

namespace filter_rows {

inline void blendPixels(const std::uint8_t* __restrict source, const std::uint8_t* __restrict blurred,
                        const std::uint8_t* __restrict weight, std::uint8_t* __restrict out, int count) {
    for (int x = 0; x < count; ++x) {
        std::uint32_t s, b;
        std::memcpy(&s, source + 4 * x, 4);
        std::memcpy(&b, blurred + 4 * x, 4);
        const std::uint32_t w = weight[x] + (weight[x] >> 7u), keep = 256 - w;  // 0...256
        const std::uint32_t even = ((evenBytes(s) * keep + evenBytes(b) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
        const std::uint32_t odd = (oddBytes(s) * keep + oddBytes(b) * w + 0x00800080u) & 0xFF00FF00u;
        const std::uint32_t p = even | odd;
        std::memcpy(out + 4 * x, &p, 4);
    }
}

}  // namespace filter_rows

void blendRow(const std::uint8_t* __restrict source, const std::uint8_t* __restrict blurred,
              const std::uint8_t* __restrict weight, std::uint8_t* __restrict out, int width) {
    int x = 0;
#if ORVELA_BLUR_WIDE
    if (filter_rows::blurWide()) x = filter_rows::blendWide(source, blurred, weight, out, width);
#endif
    filter_rows::blendPixels(source + 4 * x, blurred + 4 * x, weight + x, out + 4 * x, width - x);
}

}  // namespace imaging

#undef ORVELA_VECTOR_ROWS
#undef ORVELA_PEAKING_WIDE
#undef ORVELA_BLUR_WIDE
