#include "platform/imaging/FilterRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

namespace {

constexpr float kByte = 1.0f / 255.0f;

}  // namespace

void loadRow(const ImageView& in, int y, float* bgra) {
    const std::uint8_t* row = in.row(y);
    const int count = in.width * 4;
    for (int i = 0; i < count; ++i) bgra[i] = static_cast<float>(row[i]) * kByte;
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
    const float scale = intensity * kByte / 4.0f;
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

// ---- The peaking rows in AVX2 intrinsics -----------------------------------------------------------
// The compiler does not vectorise the gradient's mixed 16- and 32-bit arithmetic or the overlay's
// byte lanes well: where the machine has AVX2 these take 8 or 16 pixels a step, with the same
// integer arithmetic (so the same bytes) as the loops below, which finish each row's ends.
#if defined(__x86_64__) && defined(__GNUC__)
#define ORVELA_PEAKING_WIDE 1

bool peakingWide() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

namespace {

// Pixels x...x + 7 of a row as luma, as lumaBytesRow. Byte products in pairs do the weighing:
// green's 183 is past a signed byte, so it is taken as 91 and 92 in two passes; the two words of
// each pixel (19 blue + 183 green, 54 red) are then added in 32 bits.
[[gnu::target("avx2")]] inline __m256i lumaWords(const std::uint8_t* bgra) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bgra));
    const __m256i first = _mm256_maddubs_epi16(p, _mm256_set1_epi32(19 | (91 << 8) | (54 << 16)));
    const __m256i second = _mm256_maddubs_epi16(p, _mm256_set1_epi32(92 << 8));
    const __m256i words = _mm256_add_epi16(first, second);
    const __m256i sum = _mm256_add_epi32(_mm256_and_si256(words, _mm256_set1_epi32(0xFFFF)), _mm256_srli_epi32(words, 16));
    return _mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(128)), 8);
}

// The squared gradient of pixels x...x + 15 (1 <= x, x + 16 < width), pixels x...x + 7 in `first`
// and x + 8...x + 15 in `second`.
[[gnu::target("avx2")]] inline void sobelSquares(const std::int16_t* a, const std::int16_t* m, const std::int16_t* b,
                                                 int x, __m256i& first, __m256i& second) {
#define ORVELA_LOAD_WORDS(p) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
    const __m256i al = ORVELA_LOAD_WORDS(a + x - 1), ac = ORVELA_LOAD_WORDS(a + x), ar = ORVELA_LOAD_WORDS(a + x + 1);
    const __m256i ml = ORVELA_LOAD_WORDS(m + x - 1), mr = ORVELA_LOAD_WORDS(m + x + 1);
    const __m256i bl = ORVELA_LOAD_WORDS(b + x - 1), bc = ORVELA_LOAD_WORDS(b + x), br = ORVELA_LOAD_WORDS(b + x + 1);
#undef ORVELA_LOAD_WORDS
    const __m256i right = _mm256_add_epi16(_mm256_add_epi16(ar, br), _mm256_add_epi16(mr, mr));
    const __m256i left = _mm256_add_epi16(_mm256_add_epi16(al, bl), _mm256_add_epi16(ml, ml));
    const __m256i down = _mm256_add_epi16(_mm256_add_epi16(bl, br), _mm256_add_epi16(bc, bc));
    const __m256i up = _mm256_add_epi16(_mm256_add_epi16(al, ar), _mm256_add_epi16(ac, ac));
    const __m256i gx = _mm256_sub_epi16(right, left), gy = _mm256_sub_epi16(down, up);
    // gx² + gy² of each pixel in 32 bits; the unpacking takes each 128-bit half on its own.
    const __m256i low = _mm256_unpacklo_epi16(gx, gy), high = _mm256_unpackhi_epi16(gx, gy);
    const __m256i lowSquares = _mm256_madd_epi16(low, low), highSquares = _mm256_madd_epi16(high, high);
    first = _mm256_permute2x128_si256(lowSquares, highSquares, 0x20);
    second = _mm256_permute2x128_si256(lowSquares, highSquares, 0x31);
}

}  // namespace

[[gnu::target("avx2")]] int lumaBytesRowWide(const std::uint8_t* bgra, int width, std::int16_t* luma) {
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i words = _mm256_packus_epi32(lumaWords(bgra + 4 * x), lumaWords(bgra + 4 * x + 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(luma + x), _mm256_permute4x64_epi64(words, 0xD8));
    }
    return x;
}

[[gnu::target("avx2")]] int sobelSquaredRowWide(const std::int16_t* a, const std::int16_t* m, const std::int16_t* b,
                                                int width, std::int32_t* squared) {
    int x = 1;
    for (; x + 16 < width; x += 16) {
        __m256i first, second;
        sobelSquares(a, m, b, x, first, second);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(squared + x), first);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(squared + x + 8), second);
    }
    return x;
}

[[gnu::target("avx2")]] int sobelGateRowWide(const std::int16_t* a, const std::int16_t* m, const std::int16_t* b,
                                             int width, std::int32_t gate, std::int32_t cap, std::int32_t* index) {
    const __m256i gates = _mm256_set1_epi32(gate), caps = _mm256_set1_epi32(cap);
    int x = 1;
    for (; x + 16 < width; x += 16) {
        __m256i first, second;
        sobelSquares(a, m, b, x, first, second);
        first = _mm256_andnot_si256(_mm256_cmpgt_epi32(gates, first), _mm256_min_epi32(first, caps));
        second = _mm256_andnot_si256(_mm256_cmpgt_epi32(gates, second), _mm256_min_epi32(second, caps));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(index + x), first);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(index + x + 8), second);
    }
    return x;
}

[[gnu::target("avx2")]] int sobelMarkRowWide(const std::int16_t* a, const std::int16_t* m, const std::int16_t* b,
                                             int width, std::int32_t gate, std::uint8_t mark, std::uint8_t* amount) {
    const __m256i gates = _mm256_set1_epi32(gate);
    const __m128i marks = _mm_set1_epi8(static_cast<char>(mark));
    int x = 1;
    for (; x + 16 < width; x += 16) {
        __m256i first, second;
        sobelSquares(a, m, b, x, first, second);
        // All ones where the square lies below the gate, as 16 bytes in pixel order.
        const __m256i below = _mm256_packs_epi32(_mm256_cmpgt_epi32(gates, first), _mm256_cmpgt_epi32(gates, second));
        const __m256i ordered = _mm256_permute4x64_epi64(below, 0xD8);
        const __m128i bytes = _mm_packs_epi16(_mm256_castsi256_si128(ordered), _mm256_extracti128_si256(ordered, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(amount + x), _mm_andnot_si128(bytes, marks));
    }
    return x;
}

[[gnu::target("avx2")]] int glowRowWide(const std::int32_t* index, const std::uint32_t* glow, int width,
                                        std::uint8_t* amount) {
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + x));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + x + 8));
        if (_mm256_testz_si256(_mm256_or_si256(first, second), _mm256_or_si256(first, second))) {
            // Below the gate, as most of a frame is.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(amount + x), _mm_setzero_si128());
            continue;
        }
        const int* table = reinterpret_cast<const int*>(glow);
        const __m256i words = _mm256_packus_epi32(_mm256_i32gather_epi32(table, first, 4),
                                                  _mm256_i32gather_epi32(table, second, 4));
        const __m256i ordered = _mm256_permute4x64_epi64(words, 0xD8);
        const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(ordered), _mm256_extracti128_si256(ordered, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(amount + x), bytes);
    }
    return x;
}

[[gnu::target("avx2")]] int peakingOverlayRowWide(const std::uint8_t* amount, const std::uint8_t* source,
                                                  std::uint8_t* target, int width) {
    const __m256i byteMask = _mm256_set1_epi32(0xFF), full = _mm256_set1_epi32(255), half = _mm256_set1_epi32(128);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * x));
        std::uint64_t eight;
        std::memcpy(&eight, amount + x, 8);
        if (eight == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 4 * x), _mm256_or_si256(p, opaque));
            continue;
        }
        const __m256i a = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(eight)));
        const __m256i blue = _mm256_and_si256(p, byteMask);
        const __m256i green = _mm256_and_si256(_mm256_srli_epi32(p, 8), byteMask);
        const __m256i lightB = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(full, blue), a), half);
        const __m256i lightG = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(full, green), a), half);
        const __m256i addB = _mm256_srli_epi32(_mm256_add_epi32(lightB, _mm256_srli_epi32(lightB, 8)), 8);
        const __m256i addG = _mm256_srli_epi32(_mm256_add_epi32(lightG, _mm256_srli_epi32(lightG, 8)), 8);
        const __m256i q = _mm256_add_epi32(_mm256_add_epi32(_mm256_or_si256(p, opaque), addB), _mm256_slli_epi32(addG, 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 4 * x), q);
    }
    return x;
}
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

namespace {

// Sobel sums of pixel x from its left and right neighbours' columns.
inline std::int32_t sobelSquaredAt(const std::int16_t* a, const std::int16_t* m, const std::int16_t* b, int x, int left,
                                   int right) {
    const int gx = (a[right] + 2 * m[right] + b[right]) - (a[left] + 2 * m[left] + b[left]);
    const int gy = (b[left] + 2 * b[x] + b[right]) - (a[left] + 2 * a[x] + a[right]);
    return gx * gx + gy * gy;
}

}  // namespace

ORVELA_VECTOR_ROWS
void sobelSquaredRow(const std::int16_t* __restrict above, const std::int16_t* __restrict middle,
                     const std::int16_t* __restrict below, int width, std::int32_t* __restrict squared) {
    if (width < 1) return;
    squared[0] = sobelSquaredAt(above, middle, below, 0, 0, std::min(1, width - 1));
    int start = 1;
#if ORVELA_PEAKING_WIDE
    if (peakingWide()) start = sobelSquaredRowWide(above, middle, below, width, squared);
#endif
    for (int x = start; x < width - 1; ++x) {
        const std::int16_t gx = static_cast<std::int16_t>((above[x + 1] + 2 * middle[x + 1] + below[x + 1]) -
                                                          (above[x - 1] + 2 * middle[x - 1] + below[x - 1]));
        const std::int16_t gy = static_cast<std::int16_t>((below[x - 1] + 2 * below[x] + below[x + 1]) -
                                                          (above[x - 1] + 2 * above[x] + above[x + 1]));
        squared[x] = gx * gx + gy * gy;
    }
    if (width > 1) squared[width - 1] = sobelSquaredAt(above, middle, below, width - 1, width - 2, width - 1);
}

ORVELA_VECTOR_ROWS
void sobelGateRow(const std::int16_t* __restrict above, const std::int16_t* __restrict middle,
                  const std::int16_t* __restrict below, int width, std::int32_t gate, std::int32_t cap,
                  std::int32_t* __restrict index) {
    if (width < 1) return;
    const auto gated = [gate, cap](std::int32_t m) { return m < gate ? 0 : m < cap ? m : cap; };
    index[0] = gated(sobelSquaredAt(above, middle, below, 0, 0, std::min(1, width - 1)));
    int start = 1;
#if ORVELA_PEAKING_WIDE
    if (peakingWide()) start = sobelGateRowWide(above, middle, below, width, gate, cap, index);
#endif
    for (int x = start; x < width - 1; ++x) {
        const std::int16_t gx = static_cast<std::int16_t>((above[x + 1] + 2 * middle[x + 1] + below[x + 1]) -
                                                          (above[x - 1] + 2 * middle[x - 1] + below[x - 1]));
        const std::int16_t gy = static_cast<std::int16_t>((below[x - 1] + 2 * below[x] + below[x + 1]) -
                                                          (above[x - 1] + 2 * above[x] + above[x + 1]));
        const std::int32_t m = gx * gx + gy * gy;
        index[x] = m < gate ? 0 : m < cap ? m : cap;
    }
    if (width > 1) index[width - 1] = gated(sobelSquaredAt(above, middle, below, width - 1, width - 2, width - 1));
}

ORVELA_VECTOR_ROWS
void sobelMarkRow(const std::int16_t* __restrict above, const std::int16_t* __restrict middle,
                  const std::int16_t* __restrict below, int width, std::int32_t gate, std::uint8_t mark,
                  std::uint8_t* __restrict amount) {
    if (width < 1) return;
    amount[0] = sobelSquaredAt(above, middle, below, 0, 0, std::min(1, width - 1)) < gate ? 0 : mark;
    int start = 1;
#if ORVELA_PEAKING_WIDE
    if (peakingWide()) start = sobelMarkRowWide(above, middle, below, width, gate, mark, amount);
#endif
    for (int x = start; x < width - 1; ++x) {
        const std::int16_t gx = static_cast<std::int16_t>((above[x + 1] + 2 * middle[x + 1] + below[x + 1]) -
                                                          (above[x - 1] + 2 * middle[x - 1] + below[x - 1]));
        const std::int16_t gy = static_cast<std::int16_t>((below[x - 1] + 2 * below[x] + below[x + 1]) -
                                                          (above[x - 1] + 2 * above[x] + above[x + 1]));
        amount[x] = gx * gx + gy * gy < gate ? 0 : mark;
    }
    if (width > 1) amount[width - 1] = sobelSquaredAt(above, middle, below, width - 1, width - 2, width - 1) < gate ? 0 : mark;
}

ORVELA_VECTOR_ROWS
void glowRow(const std::int32_t* __restrict index, const std::uint32_t* __restrict glow, int width,
             std::uint8_t* __restrict amount) {
    // Most of a frame lies below the gate: 32 pixels at a time are checked for that first.
    int x = 0;
#if ORVELA_PEAKING_WIDE
    if (peakingWide()) x = glowRowWide(index, glow, width, amount);
#endif
    for (; x + 32 <= width; x += 32) {
        std::int32_t any = 0;
        for (int i = 0; i < 32; ++i) any |= index[x + i];
        if (any == 0) {
            std::memset(amount + x, 0, 32);
            continue;
        }
        for (int i = 0; i < 32; ++i) amount[x + i] = static_cast<std::uint8_t>(glow[index[x + i]]);
    }
    for (; x < width; ++x) amount[x] = static_cast<std::uint8_t>(glow[index[x]]);
}

ORVELA_VECTOR_ROWS
void peakingOverlayRow(const std::uint8_t* __restrict amount, const std::uint8_t* __restrict source,
                       std::uint8_t* __restrict target, int width) {
    int start = 0;
#if ORVELA_PEAKING_WIDE
    if (peakingWide()) start = peakingOverlayRowWide(amount, source, target, width);
#endif
    for (int x = start; x < width; ++x) {
        const std::uint32_t a = amount[x];
        std::uint32_t p;
        std::memcpy(&p, source + 4 * x, 4);
        // Screen blend with cyan at strength a: blue and green each move a / 255 of the way to 255.
        const std::uint32_t b = p & 0xFFu, g = (p >> 8) & 0xFFu;
        const std::uint32_t lightB = (255 - b) * a + 128, lightG = (255 - g) * a + 128;
        const std::uint32_t q = (p | 0xFF000000u) + ((lightB + (lightB >> 8)) >> 8) + (((lightG + (lightG >> 8)) >> 8) << 8);
        std::memcpy(target + 4 * x, &q, 4);
    }
}

ORVELA_VECTOR_ROWS
void clippingRow(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, int width,
                 std::uint32_t highlight, std::uint32_t shadow) {
    // As BGRA bytes read little-endian: red (1, 0.1, 0.1) and blue (0, 0.1, 1), opaque.
    constexpr std::uint32_t kRed = 0xFFFF1A1Au, kBlue = 0xFF001AFFu;
    for (int x = 0; x < width; ++x) {
        std::uint32_t p;
        std::memcpy(&p, source + x * 4, 4);
        const std::uint32_t luma = 722 * (p & 0xFF) + 7152 * ((p >> 8) & 0xFF) + 2126 * ((p >> 16) & 0xFF);
        const std::uint32_t q = luma >= highlight ? kRed : luma <= shadow ? kBlue : p;
        std::memcpy(target + x * 4, &q, 4);
    }
}

ORVELA_VECTOR_ROWS
void halvingColumnsRow(const std::uint8_t* const rows[6], int width, std::uint16_t* __restrict out) {
    const std::uint8_t* __restrict r0 = rows[0];
    const std::uint8_t* __restrict r1 = rows[1];
    const std::uint8_t* __restrict r2 = rows[2];
    const std::uint8_t* __restrict r3 = rows[3];
    const std::uint8_t* __restrict r4 = rows[4];
    const std::uint8_t* __restrict r5 = rows[5];
    const int count = width * 4;
    for (int i = 0; i < count; ++i) {
        const unsigned sum = r0[i] + 5u * r1[i] + 10u * r2[i] + 10u * r3[i] + 5u * r4[i] + r5[i];
        out[i] = static_cast<std::uint16_t>((sum + 2) >> 2);
    }
}

ORVELA_VECTOR_ROWS
void halvingAcrossRow(const std::uint16_t* __restrict padded, int width, std::uint8_t* __restrict out) {
    const int count = width * 4;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t* p = padded + i;
        const unsigned sum = p[0] + 5u * p[4] + 10u * p[8] + 10u * p[12] + 5u * p[16] + p[20];
        out[i] = static_cast<std::uint8_t>((sum + 128) >> 8);
    }
}

ORVELA_VECTOR_ROWS
void halvingColumnsRow4(const std::uint8_t* const rows[4], int width, std::uint16_t* __restrict out) {
    const std::uint8_t* __restrict r0 = rows[0];
    const std::uint8_t* __restrict r1 = rows[1];
    const std::uint8_t* __restrict r2 = rows[2];
    const std::uint8_t* __restrict r3 = rows[3];
    const int count = width * 4;
    for (int i = 0; i < count; ++i) out[i] = static_cast<std::uint16_t>(r0[i] + 3 * (r1[i] + r2[i]) + r3[i]);
}

ORVELA_VECTOR_ROWS
void halvingAcrossRow4(const std::uint16_t* __restrict padded, int width, std::uint8_t* __restrict out) {
    const int count = width * 4;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t* p = padded + i;
        const unsigned sum = p[0] + 3u * (p[4] + p[8]) + p[12];
        out[i] = static_cast<std::uint8_t>((sum + 32) >> 6);
    }
}

ORVELA_VECTOR_ROWS
void everyOtherPixel(const std::uint8_t* __restrict in, int count, std::uint8_t* __restrict out) {
    for (int p = 0; p < count; ++p) {
        std::uint32_t v;
        std::memcpy(&v, in + 8 * p, 4);
        std::memcpy(out + 4 * p, &v, 4);
    }
}

// A pixel's blue and red (even bytes) and its green and alpha (odd bytes), each in a 16-bit field
// of a word: room above every component for the sums of a few weighted pixels.
namespace {

inline std::uint32_t evenBytes(std::uint32_t p) { return p & 0x00FF00FFu; }
inline std::uint32_t oddBytes(std::uint32_t p) { return (p >> 8) & 0x00FF00FFu; }

}  // namespace

ORVELA_VECTOR_ROWS
void upsampleRow(const std::uint8_t* __restrict near, const std::uint8_t* __restrict far, int halfWidth, int width,
                 std::uint32_t* __restrict columnMix, std::uint8_t* __restrict out) {
    // 3 near + far, per component (up to 1020): the even bytes' sums, then the odd bytes'.
    std::uint32_t* __restrict evens = columnMix;
    std::uint32_t* __restrict odds = columnMix + halfWidth;
    for (int i = 0; i < halfWidth; ++i) {
        std::uint32_t n, f;
        std::memcpy(&n, near + 4 * i, 4);
        std::memcpy(&f, far + 4 * i, 4);
        evens[i] = 3 * evenBytes(n) + evenBytes(f);
        odds[i] = 3 * oddBytes(n) + oddBytes(f);
    }
    // Full-size pixel 2i lies a quarter of a pixel left of half-size pixel i, 2i + 1 a quarter right:
    // (3 × centre + neighbour + 8) / 16 per component.
    const auto pixel = [evens, odds](int centre, int neighbour) {
        const std::uint32_t even = ((3 * evens[centre] + evens[neighbour] + 0x00080008u) >> 4) & 0x00FF00FFu;
        const std::uint32_t odd = ((3 * odds[centre] + odds[neighbour] + 0x00080008u) << 4) & 0xFF00FF00u;
        return even | odd;
    };
    const auto store = [out](int x, std::uint32_t p) { std::memcpy(out + 4 * x, &p, 4); };
    store(0, pixel(0, 0));
    if (width > 1) store(1, pixel(0, std::min(1, halfWidth - 1)));
    for (int i = 1; i < halfWidth - 1; ++i) {
        const std::uint32_t left = pixel(i, i - 1), right = pixel(i, i + 1);
        std::memcpy(out + 8 * i, &left, 4);
        std::memcpy(out + 8 * i + 4, &right, 4);
    }
    if (halfWidth > 1) {
        const int i = halfWidth - 1;
        store(2 * i, pixel(i, i - 1));
        if (2 * i + 1 < width) store(2 * i + 1, pixel(i, i));
    }
}

namespace {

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

}  // namespace

ORVELA_VECTOR_ROWS
void blendRow(const std::uint8_t* __restrict source, const std::uint8_t* __restrict blurred,
              const std::uint8_t* __restrict weight, std::uint8_t* __restrict out, int width) {
    // A depth mask is mostly all or nothing: blocks that are either are copied from one side.
    constexpr int kBlock = 16;
    int x = 0;
    for (; x + kBlock <= width; x += kBlock) {
        unsigned any = 0, all = 255;
        for (int i = 0; i < kBlock; ++i) {
            any |= weight[x + i];
            all &= weight[x + i];
        }
        if (any == 0)
            std::memcpy(out + 4 * x, source + 4 * x, 4 * kBlock);
        else if (all == 255)
            std::memcpy(out + 4 * x, blurred + 4 * x, 4 * kBlock);
        else
            blendPixels(source + 4 * x, blurred + 4 * x, weight + x, out + 4 * x, kBlock);
    }
    blendPixels(source + 4 * x, blurred + 4 * x, weight + x, out + 4 * x, width - x);
}

}  // namespace imaging
