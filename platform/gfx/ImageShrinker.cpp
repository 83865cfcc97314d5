#include "platform/gfx/ImageShrinker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <immintrin.h>

namespace gfx {

namespace image_shrinker {
namespace {

// A weight's whole: the weights of a device pixel the rectangle covers add up to it exactly, so a
// flat colour stays that colour; every channel is weighed alike, so a premultiplied pixel stays one
// (no channel above its alpha).
constexpr int kOneBits = 14;
constexpr std::uint32_t kOne = 1u << kOneBits;
// The columns' sums are kept as 16-bit signed numbers, seven bits above a byte (a sample times
// kOne, shifted), for the multiply-adds of pairs of them along a row.
constexpr int kColumnShift = kOneBits - 7;
constexpr int kRowShift = kOneBits + 7;

// The weights of two taps, packed for a multiply-add of pairs: the first in the low half.
std::uint32_t pairOf(const std::uint16_t* w, int t, int taps) {
    return std::uint32_t(w[t]) | (t + 1 < taps ? std::uint32_t(w[t + 1]) << 16 : 0);
}

// A row of column sums: column[i] is the weighted sum of rows[t][i] over the taps, seven bits
// above a byte. Plain code, for what the wide one leaves.
void weighRowsPlain(const std::uint8_t* const* rows, const std::uint16_t* w, int taps, int from, int count,
                    std::int16_t* column) {
    constexpr std::uint32_t half = 1u << (kColumnShift - 1);
    for (int i = from; i < count; ++i) {
        std::uint32_t sum = half;
        for (int t = 0; t < taps; ++t) sum += std::uint32_t(w[t]) * rows[t][i];
        column[i] = static_cast<std::int16_t>(sum >> kColumnShift);
    }
}

// Each device pixel of a row from `pairs` pairs of neighbouring columns, their weights packed two
// to a word: plain SSE2, for the pixels the wide code leaves.
void weighColumnsPlain(const std::int16_t* column, const int* first, const std::uint32_t* weights, int pairs,
                       int from, int width, int firstColumn, std::uint8_t* out) {
    for (int x = from; x < width; ++x) {
        const std::int16_t* c = column + std::size_t(first[x] - firstColumn) * 4;
        const std::uint32_t* w = weights + std::size_t(x) * pairs;
        __m128i sum = _mm_set1_epi32(1 << (kRowShift - 1));
        for (int t = 0; t < pairs; ++t) {
            // Two pixels' channels, c0 c1 c2 c3 d0 d1 d2 d3, as c0 d0 c1 d1 c2 d2 c3 d3.
            const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 8 * t));
            const __m128i paired = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
            sum = _mm_add_epi32(sum, _mm_madd_epi16(paired, _mm_set1_epi32(static_cast<int>(w[t]))));
        }
        sum = _mm_srai_epi32(sum, kRowShift);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sum, sum), sum);
        const int pixel = _mm_cvtsi128_si32(bytes);
        std::memcpy(out + 4 * x, &pixel, 4);
    }
}

// The same sixteen samples at a time; returns where it stopped.
[[gnu::target("avx2")]] int weighRowsWide(const std::uint8_t* const* rows, const std::uint16_t* w, int taps, int count,
                                          std::int16_t* column) {
    constexpr int kMostPairs = 16;
    const int pairs = (taps + 1) / 2;
    if (pairs > kMostPairs) return 0;
    __m256i packed[kMostPairs];
    for (int t = 0; t < pairs; ++t) packed[t] = _mm256_set1_epi32(static_cast<int>(pairOf(w, 2 * t, taps)));
    const __m256i half = _mm256_set1_epi32(1 << (kColumnShift - 1));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i lo = half, hi = half;
        for (int t = 0; t < pairs; ++t) {
            const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * t] + i)));
            const __m256i b = 2 * t + 1 < taps
                                  ? _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * t + 1] + i)))
                                  : _mm256_setzero_si256();
            // Per 128-bit lane: samples 0-3 (lo) and 4-7 (hi) of its eight, each beside its pair.
            lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), packed[t]));
            hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), packed[t]));
        }
        const __m256i sums = _mm256_packs_epi32(_mm256_srai_epi32(lo, kColumnShift), _mm256_srai_epi32(hi, kColumnShift));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(column + i), sums);
    }
    return i;
}

// Four device pixels at a time, two to each 256-bit sum (one to each 128-bit lane); `lanes`
// holds the packed weights of each two pixels side by side, four times each, as the sums take
// them. Returns where it stopped.
// The sums of two device pixels from x on, shifted back to bytes (in 32-bit lanes).
template <int Pairs>
[[gnu::target("avx2")]] inline __m256i twoPixels(const std::int16_t* column, const int* first,
                                                 const std::uint32_t* lanes, int pairs, int x, int firstColumn) {
    const int n = Pairs ? Pairs : pairs;
    const std::int16_t* c0 = column + std::size_t(first[x] - firstColumn) * 4;
    const std::int16_t* c1 = column + std::size_t(first[x + 1] - firstColumn) * 4;
    const auto* w = reinterpret_cast<const __m256i*>(lanes + std::size_t(x / 2) * n * 8);
    __m256i sum = _mm256_set1_epi32(1 << (kRowShift - 1));
    for (int t = 0; t < n; ++t) {
        const __m256i two = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(c1 + 8 * t),
                                                reinterpret_cast<const __m128i*>(c0 + 8 * t));
        const __m256i paired = _mm256_unpacklo_epi16(two, _mm256_srli_si256(two, 8));
        sum = _mm256_add_epi32(sum, _mm256_madd_epi16(paired, _mm256_loadu_si256(w + t)));
    }
    return _mm256_srai_epi32(sum, kRowShift);
}

template <int Pairs>
[[gnu::target("avx2")]] int weighColumnsWide(const std::int16_t* column, const int* first, const std::uint32_t* lanes,
                                             int pairs, int width, int firstColumn, std::uint8_t* out) {
    // Pixels 0 and 2 lie in the low lane after packing, 1 and 3 in the high one.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m256i words = _mm256_packs_epi32(twoPixels<Pairs>(column, first, lanes, pairs, x, firstColumn),
                                                 twoPixels<Pairs>(column, first, lanes, pairs, x + 2, firstColumn));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, words), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm256_castsi256_si128(bytes));
    }
    return x;
}

}  // namespace
}  // namespace image_shrinker

bool ImageShrinker::shrinks(int pixelWidth, int pixelHeight, double deviceWidth, double deviceHeight) {
    if (pixelWidth < 1 || pixelHeight < 1 || !(deviceWidth > 0) || !(deviceHeight > 0) || !std::isfinite(deviceWidth) ||
        !std::isfinite(deviceHeight))
        return false;
    return pixelWidth > kLeastRatio * deviceWidth && pixelHeight > kLeastRatio * deviceHeight;
}

ImageShrinker::Axis::Axis(int pixels, double start, double end, int firstPixel, int count) {
    using image_shrinker::kOne;
    const double perPixel = (end - start) / pixels;  // device units a bitmap pixel spans
    // The span of bitmap pixels (fractional) each device pixel covers within the rectangle.
    std::vector<double> from(count), to(count);
    taps = 1;
    for (int p = 0; p < count; ++p) {
        const double lo = std::max<double>(firstPixel + p, start), hi = std::min<double>(firstPixel + p + 1, end);
        from[p] = std::clamp((lo - start) / perPixel, 0.0, double(pixels));
        to[p] = std::max(from[p], std::clamp((hi - start) / perPixel, 0.0, double(pixels)));
        const int i0 = std::min(static_cast<int>(from[p]), pixels - 1);
        const int i1 = std::max(i0 + 1, std::min(pixels, static_cast<int>(std::ceil(to[p]))));
        taps = std::max(taps, i1 - i0);
    }
    first.assign(count, 0);
    weights.assign(std::size_t(count) * taps, 0);
    for (int p = 0; p < count; ++p) {
        const double a = from[p], b = to[p];
        const int i0 = std::min(static_cast<int>(a), pixels - 1);
        const int i1 = std::max(i0 + 1, std::min(pixels, static_cast<int>(std::ceil(b))));
        // Every pixel reads `taps` of them: near the far end they start earlier, with zero weights
        // in front.
        const int base = std::max(0, std::min(i0, pixels - taps));
        first[p] = base;
        std::uint16_t* w = &weights[std::size_t(p) * taps];
        // Each bitmap pixel weighs the part of the device pixel it covers; rounded as running
        // totals, so a whole pixel's weights add up to kOne exactly.
        double covered = 0;
        std::uint32_t given = 0;
        for (int i = i0; i < i1; ++i) {
            covered += std::max(0.0, std::min<double>(i + 1, b) - std::max<double>(i, a)) * perPixel;
            const auto total = static_cast<std::uint32_t>(std::lround(std::min(covered, 1.0) * kOne));
            w[i - base] = static_cast<std::uint16_t>(total - given);
            given = total;
        }
    }
}

ImageShrinker::ImageShrinker(int pixelWidth, int pixelHeight, const Rect& device, int firstX, int firstY, int width,
                             int height)
    : x_(pixelWidth, device.minX(), device.maxX(), firstX, width),
      y_(pixelHeight, device.minY(), device.maxY(), firstY, height) {}

void ImageShrinker::shrink(const std::uint32_t* pixels, std::size_t stride, std::uint32_t* out,
                           std::size_t outStride) const {
    using namespace image_shrinker;
    const int width = static_cast<int>(x_.first.size()), height = static_cast<int>(y_.first.size());
    if (width == 0 || height == 0) return;
    // The bitmap's columns any device pixel reads.
    const int firstColumn = x_.first.front(), endColumn = x_.first.back() + x_.taps;
    const int samples = (endColumn - firstColumn) * 4;
    const int pairs = (x_.taps + 1) / 2;
    const bool wide = __builtin_cpu_supports("avx2");
    // Packed weights, two to a word; an odd last tap reads one column past the bitmap's, kept clear.
    std::vector<std::uint32_t> packed(std::size_t(width) * pairs, 0);
    for (int x = 0; x < width; ++x)
        for (int t = 0; t < x_.taps; t += 2) packed[std::size_t(x) * pairs + t / 2] = pairOf(&x_.weights[std::size_t(x) * x_.taps], t, x_.taps);
    // The same for the wide code: two pixels' weights side by side, four times each.
    std::vector<std::uint32_t> lanes;
    if (wide) {
        lanes.resize(std::size_t(width / 2) * pairs * 8);
        for (int x = 0; x + 1 < width; x += 2)
            for (int t = 0; t < pairs; ++t)
                for (int k = 0; k < 8; ++k)
                    lanes[(std::size_t(x / 2) * pairs + t) * 8 + k] = packed[std::size_t(x + k / 4) * pairs + t];
    }
    std::vector<std::int16_t> column(samples + 8, 0);
    std::vector<const std::uint8_t*> rows(y_.taps);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels) + std::size_t(firstColumn) * 4;
    for (int y = 0; y < height; ++y) {
        // The rows this one weighs, without the zero weights at either end.
        const std::uint16_t* wy = &y_.weights[std::size_t(y) * y_.taps];
        int lo = 0, hi = y_.taps;
        while (hi > 1 && wy[hi - 1] == 0) --hi;
        while (lo + 1 < hi && wy[lo] == 0) ++lo;
        for (int t = lo; t < hi; ++t) rows[t - lo] = bytes + std::size_t(y_.first[y] + t) * stride;
        const int done = wide ? weighRowsWide(rows.data(), wy + lo, hi - lo, samples, column.data()) : 0;
        weighRowsPlain(rows.data(), wy + lo, hi - lo, done, samples, column.data());
        auto* to = reinterpret_cast<std::uint8_t*>(out) + std::size_t(y) * outStride;
        int shown = 0;
        if (wide) {
            const auto run = pairs == 1 ? weighColumnsWide<1> : pairs == 2 ? weighColumnsWide<2> : weighColumnsWide<0>;
            shown = run(column.data(), x_.first.data(), lanes.data(), pairs, width, firstColumn, to);
        }
        weighColumnsPlain(column.data(), x_.first.data(), packed.data(), pairs, shown, width, firstColumn, to);
    }
}

}  // namespace gfx
