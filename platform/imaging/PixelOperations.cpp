#include "platform/imaging/PixelOperations.h"

#include "platform/imaging/RowParallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace imaging {

namespace pixel_operations {

std::uint8_t to8(std::uint32_t v16) { return static_cast<std::uint8_t>((v16 * 255u + 32767u) / 65535u); }

std::uint8_t unpremultiply8(std::uint32_t c, std::uint32_t a) {
    if (a == 0) return 0;
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255u, (c * 255u + a / 2) / a));
}

std::uint8_t premultiply8(std::uint32_t c, std::uint32_t a) {
    return static_cast<std::uint8_t>((c * a + 127u) / 255u);
}

// Linear light (0 to 1) to an sRGB 8-bit value.
std::uint8_t encodeSRGB(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(v * 255));
}

// Pictures of this many pixels or more are halved in bands of rows on the row workers.
constexpr std::size_t kBandedHalving = std::size_t{2} << 20;

// One output row of halfSized: `count` pixels, each the rounded mean of the 2 × 2 pixels of rows
// `top` and `bottom` at 2x and 2x + 1 (the source holds at least 2 · count pixels a row).
inline void halveRowScalar(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* out, int from, int count) {
    for (int x = from; x < count; ++x) {
        const std::size_t left = std::size_t(x) * 8;
        for (std::size_t c = 0; c < 4; ++c) {
            const unsigned sum = top[left + c] + top[left + 4 + c] + bottom[left + c] + bottom[left + 4 + c];
            out[std::size_t(x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four output pixels from eight of each row, as 16-bit sums: the two rows added, then each pair of
// neighbours.
inline __m128i halveFour(const std::uint8_t* top, const std::uint8_t* bottom) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
    const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 16));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 16));
    const __m128i s0 = _mm_add_epi16(_mm_unpacklo_epi8(t0, zero), _mm_unpacklo_epi8(b0, zero));  // pixels 0, 1
    const __m128i s1 = _mm_add_epi16(_mm_unpackhi_epi8(t0, zero), _mm_unpackhi_epi8(b0, zero));  // 2, 3
    const __m128i s2 = _mm_add_epi16(_mm_unpacklo_epi8(t1, zero), _mm_unpacklo_epi8(b1, zero));  // 4, 5
    const __m128i s3 = _mm_add_epi16(_mm_unpackhi_epi8(t1, zero), _mm_unpackhi_epi8(b1, zero));  // 6, 7
    const __m128i two = _mm_set1_epi16(2);
    const __m128i q0 = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(s0, s1), _mm_unpackhi_epi64(s0, s1)), two);
    const __m128i q1 = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(s2, s3), _mm_unpackhi_epi64(s2, s3)), two);
    return _mm_packus_epi16(_mm_srli_epi16(q0, 2), _mm_srli_epi16(q1, 2));
}

void halveRowNarrow(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* out, int count) {
    int x = 0;
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t(x) * 4),
                         halveFour(top + std::size_t(x) * 8, bottom + std::size_t(x) * 8));
    halveRowScalar(top, bottom, out, x, count);
}

// The same eight output pixels at a time, for processors with AVX2: each pair of neighbouring
// pixels' channels put side by side (B0 B1 G0 G1 R0 R1 A0 A1), so that one multiply-add of the
// bytes by ones gives the pair's 16-bit sums.
[[gnu::target("avx2")]] inline __m256i pairSums(const std::uint8_t* at, __m256i pairs, __m256i ones) {
    return _mm256_maddubs_epi16(_mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), pairs), ones);
}

[[gnu::target("avx2")]] void halveRowWide(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* out,
                                          int count) {
    const __m256i pairs = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,  //
                                           0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i ones = _mm256_set1_epi8(1), two = _mm256_set1_epi16(2);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const std::size_t in = std::size_t(x) * 8;
        // Output pixels 0, 1 | 2, 3 and 4, 5 | 6, 7, a 128-bit lane each pair.
        const __m256i q0 =
            _mm256_add_epi16(_mm256_add_epi16(pairSums(top + in, pairs, ones), pairSums(bottom + in, pairs, ones)), two);
        const __m256i q1 = _mm256_add_epi16(
            _mm256_add_epi16(pairSums(top + in + 32, pairs, ones), pairSums(bottom + in + 32, pairs, ones)), two);
        // Packed lane by lane: output pixels 0, 1, 4, 5 | 2, 3, 6, 7, put in order.
        const __m256i packed = _mm256_packus_epi16(_mm256_srli_epi16(q0, 2), _mm256_srli_epi16(q1, 2));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + std::size_t(x) * 4),
                            _mm256_permute4x64_epi64(packed, 0xD8));
    }
    halveRowNarrow(top + std::size_t(x) * 8, bottom + std::size_t(x) * 8, out + std::size_t(x) * 4, count - x);
}

bool hasWideVectors() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#endif

void halveRow(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* out, int count) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasWideVectors()) halveRowWide(top, bottom, out, count);
    else halveRowNarrow(top, bottom, out, count);
#else
    halveRowScalar(top, bottom, out, 0, count);
#endif
}

// How a reduction of `side` pixels to `outSide` averages blocks: block x covers the source from
// start[x] up to end(x) (at least one pixel, as the picture is never enlarged), each block
// `fewest` or `most` pixels wide.
struct ReductionBlocks {
    std::vector<int> start;
    int fewest;
    int most;
    int end(int x) const { return std::max(start[x] + 1, start[x + 1]); }
};

ReductionBlocks reductionBlocks(int side, int outSide) {
    ReductionBlocks blocks{std::vector<int>(static_cast<std::size_t>(outSide) + 1), side, 1};
    for (int x = 0; x <= outSide; ++x) blocks.start[x] = static_cast<int>(static_cast<std::int64_t>(x) * side / outSide);
    for (int x = 0; x < outSide; ++x) {
        blocks.fewest = std::min(blocks.fewest, blocks.end(x) - blocks.start[x]);
        blocks.most = std::max(blocks.most, blocks.end(x) - blocks.start[x]);
    }
    return blocks;
}

// A block's mean as a multiply and a shift in place of a division (four of them a pixel took most
// of a reduction's time): with m = ceil(2^40 / n), (s * m) >> 40 is s / n rounded down for every s
// below 256 n when n is below 2^16, which a block's sum (at most 255 n, plus n / 2 to round) always
// is. Fills `inverses` (one for each width from the fewest columns up) for blocks of `rows` rows,
// or says false when the largest block is too large for it, and the blocks divide.
bool blockInverses(const ReductionBlocks& columns, std::uint64_t rows, std::vector<std::uint64_t>& inverses) {
    if (static_cast<std::uint64_t>(columns.most) * rows >= (std::uint64_t{1} << 16)) return false;
    inverses.resize(static_cast<std::size_t>(columns.most - columns.fewest + 1));
    for (std::size_t i = 0; i < inverses.size(); ++i) {
        const std::uint64_t n = (columns.fewest + static_cast<std::uint64_t>(i)) * rows;
        inverses[i] = ((std::uint64_t{1} << 40) + n - 1) / n;
    }
    return true;
}

}  // namespace pixel_operations

std::shared_ptr<PixelBuffer> convertedToBGRA8(const PixelBuffer& buffer) {
    const int w = buffer.width();
    const int h = buffer.height();
    switch (buffer.format()) {
    case PixelFormat::bgra8: return buffer.copy();
    case PixelFormat::rgba16:
    case PixelFormat::rgb48: {
        auto out = std::make_shared<PixelBuffer>(w, h, PixelFormat::bgra8);
        const bool alpha = buffer.format() == PixelFormat::rgba16;
        const int step = alpha ? 4 : 3;
        for (int y = 0; y < h; ++y) {
            const auto* in = reinterpret_cast<const std::uint16_t*>(buffer.row(y));
            std::uint8_t* o = out->row(y);
            for (int x = 0; x < w; ++x, in += step, o += 4) {
                o[0] = pixel_operations::to8(in[2]);
                o[1] = pixel_operations::to8(in[1]);
                o[2] = pixel_operations::to8(in[0]);
                o[3] = alpha ? pixel_operations::to8(in[3]) : 255;
            }
        }
        return out;
    }
    default: return nullptr;
    }
}

std::shared_ptr<const std::vector<std::uint8_t>> sensorToSRGBCurve(const BayerLayout& layout) {
    static std::mutex mutex;
    static std::shared_ptr<const std::vector<std::uint8_t>> last;
    static std::uint16_t lastBlack = 0, lastWhite = 0;
    {
        std::lock_guard lock(mutex);
        if (last && lastBlack == layout.blackLevel && lastWhite == layout.whiteLevel) return last;
    }
    // Every value from the white level up is white, so only the values up to it are computed.
    // The curve never falls: each level's run of values ends where a search finds it ending, so
    // the curve is worked out a few thousand times, not once a value.
    auto table = std::make_shared<std::vector<std::uint8_t>>(65536);
    const double range = std::max(1, layout.whiteLevel - layout.blackLevel);
    const std::size_t computed = layout.whiteLevel > layout.blackLevel ? std::size_t(layout.whiteLevel) + 1 : table->size();
    const auto level = [&](std::size_t v) {
        return pixel_operations::encodeSRGB((static_cast<double>(v) - layout.blackLevel) / range);
    };
    for (std::size_t v = 0; v < computed;) {
        const std::uint8_t here = level(v);
        // The last value of this level's run: [v, low] is known to hold it.
        std::size_t low = v, high = computed;
        while (high - low > 1) {
            const std::size_t middle = low + (high - low) / 2;
            if (level(middle) == here) low = middle;
            else high = middle;
        }
        std::fill(table->begin() + static_cast<std::ptrdiff_t>(v), table->begin() + static_cast<std::ptrdiff_t>(low) + 1, here);
        v = low + 1;
    }
    std::fill(table->begin() + static_cast<std::ptrdiff_t>(computed), table->end(), (*table)[computed - 1]);
    std::lock_guard lock(mutex);
    last = table;
    lastBlack = layout.blackLevel;
    lastWhite = layout.whiteLevel;
    return table;
}

std::shared_ptr<PixelBuffer> bayerPreview(const PixelBuffer& bayer) {
    const auto layout = bayer.bayerLayout();
    if (!layout) return nullptr;
    const int w = std::max(1, bayer.width() / 2);
    const int h = std::max(1, bayer.height() / 2);
    // Every pixel is written below.
    auto out = PixelBuffer::makeForOverwrite(w, h, PixelFormat::bgra8);
    if (!out) return nullptr;
    const auto curve = sensorToSRGBCurve(*layout);
    const std::vector<std::uint8_t>& table = *curve;
    const int maxX = bayer.width() - 1;
    const int maxY = bayer.height() - 1;
    // Each output pixel is one 2 x 2 cell of the mosaic: its colours, and how many sites of each
    // it has, are the same in every cell. A mosaic one site wide or high repeats its last site.
    const int cellColour[4] = {layout->colorAt(0, 0), layout->colorAt(1, 0), layout->colorAt(0, 1), layout->colorAt(1, 1)};
    std::uint32_t sites[3] = {0, 0, 0};
    for (const int c : cellColour) ++sites[c];
    // A cell has one or two sites of each colour: their mean is a shift.
    std::uint32_t halve[3] = {0, 0, 0};
    bool shifts = true;
    for (int c = 0; c < 3; ++c) {
        shifts = shifts && (sites[c] == 1 || sites[c] == 2);
        halve[c] = sites[c] == 2 ? 1 : 0;
    }
    const bool whole = bayer.width() >= 2 && bayer.height() >= 2 && shifts;
    const auto site = [](const std::uint8_t* row, int x) {
        std::uint16_t v;
        std::memcpy(&v, row + 2 * x, 2);
        return v;
    };
    // A RAW still's quick look reads the whole mosaic: bands of rows run on the row workers.
    parallelRows(
        h,
        [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y) {
                std::uint8_t* o = out->row(y);
                if (!whole) {
                    for (int x = 0; x < w; ++x, o += 4) {
                        std::array<std::uint32_t, 3> sum{};
                        std::array<std::uint32_t, 3> count{};
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx) {
                                const int c = layout->colorAt(2 * x + dx, 2 * y + dy);
                                sum[c] += site(bayer.row(std::min(2 * y + dy, maxY)), std::min(2 * x + dx, maxX));
                                ++count[c];
                            }
                        for (int c = 0; c < 3; ++c) o[2 - c] = table[count[c] ? sum[c] / count[c] : 0];
                        o[3] = 255;
                    }
                    continue;
                }
                const std::uint8_t* top = bayer.row(2 * y);
                const std::uint8_t* bottom = bayer.row(2 * y + 1);
                for (int x = 0; x < w; ++x, o += 4) {
                    std::uint32_t sum[3] = {0, 0, 0};
                    sum[cellColour[0]] += site(top, 2 * x);
                    sum[cellColour[1]] += site(top, 2 * x + 1);
                    sum[cellColour[2]] += site(bottom, 2 * x);
                    sum[cellColour[3]] += site(bottom, 2 * x + 1);
                    o[0] = table[sum[2] >> halve[2]];
                    o[1] = table[sum[1] >> halve[1]];
                    o[2] = table[sum[0] >> halve[0]];
                    o[3] = 255;
                }
            }
        },
        std::max(1, 32 * 1024 / std::max(1, w)));
    return out;
}

std::shared_ptr<PixelBuffer> halfSized(const PixelBuffer& frame) {
    const int width = std::max(1, frame.width() / 2);
    const int height = std::max(1, frame.height() / 2);
    auto half = PixelBuffer::makeForOverwrite(width, height, PixelFormat::bgra8);
    if (!half) return nullptr;
    half->setOpaque(frame.isOpaque());
    const int lastY = frame.height() - 1;
    const bool narrow = frame.width() == 1;
    const auto rows = [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* top = frame.row(std::min(2 * y, lastY));
            const std::uint8_t* bottom = frame.row(std::min(2 * y + 1, lastY));
            if (narrow) {
                // One column: it stands in for its missing right neighbour.
                for (int c = 0; c < 4; ++c)
                    half->row(y)[c] = static_cast<std::uint8_t>((2u * top[c] + 2u * bottom[c] + 2u) / 4u);
            } else {
                pixel_operations::halveRow(top, bottom, half->row(y), width);
            }
        }
    };
    // A still's levels run in bands on the row workers; a preview frame's stay on its thread.
    if (std::size_t(frame.width()) * std::size_t(frame.height()) >= pixel_operations::kBandedHalving)
        parallelRows(height, rows, 64);
    else
        rows(0, height);
    return half;
}

std::shared_ptr<const PixelBuffer> scaledToFit(std::shared_ptr<const PixelBuffer> buffer, int maxPixelSize) {
    if (!buffer || buffer->format() != PixelFormat::bgra8 || maxPixelSize < 1) return buffer;
    if (std::max(buffer->width(), buffer->height()) <= maxPixelSize) return buffer;
    return scaledToFit(buffer->row(0), static_cast<std::ptrdiff_t>(buffer->bytesPerRow()), buffer->width(), buffer->height(),
                       maxPixelSize);
}

std::shared_ptr<PixelBuffer> scaledToFit(const std::uint8_t* pixels, std::ptrdiff_t bytesPerRow, int w, int h,
                                         int maxPixelSize) {
    if (!pixels || w < 1 || h < 1 || maxPixelSize < 1) return nullptr;
    const auto row = [pixels, bytesPerRow](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow; };
    const double factor = std::max(w, h) <= maxPixelSize ? 1.0 : static_cast<double>(maxPixelSize) / std::max(w, h);
    const int ow = std::max(1, static_cast<int>(std::lround(w * factor)));
    const int oh = std::max(1, static_cast<int>(std::lround(h * factor)));
    // Every byte is written below.
    std::shared_ptr<PixelBuffer> out = PixelBuffer::makeForOverwrite(ow, oh, PixelFormat::bgra8);
    if (!out) out = std::make_shared<PixelBuffer>(ow, oh, PixelFormat::bgra8);
    const auto blocks = pixel_operations::reductionBlocks(w, ow);
    const std::vector<int>& x0 = blocks.start;
    // Each output row reads its own band of the picture: bands of rows run on the row workers
    // (a still's whole picture is read here).
    parallelRows(
        oh,
        [&](int firstRow, int endRow) {
            // Each output row first adds its band's source rows column by column (a loop the
            // compiler vectorises; the first row sets the sums), then adds each output pixel's
            // columns: the same sums as adding every block's pixels one by one.
            std::vector<std::uint32_t> columns(static_cast<std::size_t>(w) * 4);
            std::vector<std::uint64_t> inverses;
            for (int y = firstRow; y < endRow; ++y) {
                const int ya = static_cast<int>(static_cast<std::int64_t>(y) * h / oh);
                const int yb = std::max(ya + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * h / oh));
                std::uint32_t* const column = columns.data();
                const int samples = w * 4;
                {
                    const std::uint8_t* in = row(ya);
                    for (int i = 0; i < samples; ++i) column[i] = in[i];
                }
                for (int sy = ya + 1; sy < yb; ++sy) {
                    const std::uint8_t* in = row(sy);
                    for (int i = 0; i < samples; ++i) column[i] += in[i];
                }
                const auto rows = static_cast<std::uint64_t>(yb - ya);
                const bool multiplies = pixel_operations::blockInverses(blocks, rows, inverses);
                std::uint8_t* o = out->row(y);
                for (int x = 0; x < ow; ++x) {
                    const int xb = blocks.end(x);
                    // A pixel's four channels summed together.
                    using Sums = std::uint32_t __attribute__((vector_size(16)));
                    Sums sum = {0, 0, 0, 0};
                    for (int sx = x0[x]; sx < xb; ++sx) {
                        Sums at;
                        std::memcpy(&at, column + std::size_t(sx) * 4, sizeof at);
                        sum += at;
                    }
                    const std::uint32_t n = static_cast<std::uint32_t>((xb - x0[x]) * (yb - ya));
                    const Sums rounded = sum + n / 2;
                    if (multiplies) {
                        const std::uint64_t m = inverses[static_cast<std::size_t>(xb - x0[x] - blocks.fewest)];
                        for (int c = 0; c < 4; ++c)
                            o[x * 4 + c] = static_cast<std::uint8_t>((static_cast<std::uint64_t>(rounded[c]) * m) >> 40);
                    } else {
                        const Sums mean = rounded / n;
                        for (int c = 0; c < 4; ++c) o[x * 4 + c] = static_cast<std::uint8_t>(mean[c]);
                    }
                }
            }
        },
        // Small pictures stay on the calling thread.
        std::max(1, 64 * 1024 / std::max(1, w * std::max(1, h / oh))));
    return out;
}

std::shared_ptr<PixelBuffer> scaledToFit(const PlanarPicture& picture, int maxPixelSize) {
    const int w = picture.width, h = picture.height;
    const auto& planes = picture.planes;
    if (!planes[0].data || !planes[1].data || !planes[2].data || w < 1 || h < 1 || maxPixelSize < 1) return nullptr;
    const double factor = std::max(w, h) <= maxPixelSize ? 1.0 : static_cast<double>(maxPixelSize) / std::max(w, h);
    const int ow = std::max(1, static_cast<int>(std::lround(w * factor)));
    const int oh = std::max(1, static_cast<int>(std::lround(h * factor)));
    std::shared_ptr<PixelBuffer> out = PixelBuffer::makeForOverwrite(ow, oh, PixelFormat::bgra8);
    if (!out) out = std::make_shared<PixelBuffer>(ow, oh, PixelFormat::bgra8);
    // Each output pixel's columns, the blocks' edges at x * width / output width (and likewise
    // down), as for interleaved pixels.
    const auto blocks = pixel_operations::reductionBlocks(w, ow);
    const std::vector<int>& x0 = blocks.start;
    std::vector<int> x1(ow);
    for (int x = 0; x < ow; ++x) x1[x] = blocks.end(x);
    parallelRows(
        oh,
        [&](int firstRow, int endRow) {
            // Each output row adds its band's source rows of each plane column by column, then
            // each output pixel's columns; a block's mean is a multiply and a shift, as for
            // interleaved pixels, where the block is small enough.
            std::vector<std::uint32_t> sums(static_cast<std::size_t>(w) * 3);
            std::vector<std::uint64_t> inverses;
            for (int y = firstRow; y < endRow; ++y) {
                const int ya = static_cast<int>(static_cast<std::int64_t>(y) * h / oh);
                const int yb = std::max(ya + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * h / oh));
                for (std::size_t p = 0; p < planes.size(); ++p) {
                    std::uint32_t* column = sums.data() + p * static_cast<std::size_t>(w);
                    const std::uint8_t* first = planes[p].data + static_cast<std::ptrdiff_t>(ya) * planes[p].bytesPerRow;
                    for (int i = 0; i < w; ++i) column[i] = first[i];
                    for (int sy = ya + 1; sy < yb; ++sy) {
                        const std::uint8_t* in = planes[p].data + static_cast<std::ptrdiff_t>(sy) * planes[p].bytesPerRow;
                        for (int i = 0; i < w; ++i) column[i] += in[i];
                    }
                }
                const auto rows = static_cast<std::uint64_t>(yb - ya);
                const bool multiplies = pixel_operations::blockInverses(blocks, rows, inverses);
                const std::uint32_t* red = sums.data();
                const std::uint32_t* green = red + w;
                const std::uint32_t* blue = green + w;
                std::uint8_t* o = out->row(y);
                for (int x = 0; x < ow; ++x) {
                    std::uint64_t r = 0, g = 0, b = 0;
                    for (int sx = x0[x]; sx < x1[x]; ++sx) {
                        r += red[sx];
                        g += green[sx];
                        b += blue[sx];
                    }
                    const std::uint64_t n = static_cast<std::uint64_t>(x1[x] - x0[x]) * rows;
                    if (multiplies) {
                        const std::uint64_t m = inverses[static_cast<std::size_t>(x1[x] - x0[x] - blocks.fewest)];
                        o[x * 4] = static_cast<std::uint8_t>(((b + n / 2) * m) >> 40);
                        o[x * 4 + 1] = static_cast<std::uint8_t>(((g + n / 2) * m) >> 40);
                        o[x * 4 + 2] = static_cast<std::uint8_t>(((r + n / 2) * m) >> 40);
                    } else {
                        o[x * 4] = static_cast<std::uint8_t>((b + n / 2) / n);
                        o[x * 4 + 1] = static_cast<std::uint8_t>((g + n / 2) / n);
                        o[x * 4 + 2] = static_cast<std::uint8_t>((r + n / 2) / n);
                    }
                    o[x * 4 + 3] = 255;
                }
            }
        },
        // Small pictures stay on the calling thread.
        std::max(1, 64 * 1024 / std::max(1, w * std::max(1, h / oh))));
    return out;
}

namespace pixel_operations {

// The pixels of `in` as the orientation shows them, into `out` (its sides swapped by a quarter
// turn), for pixels of N bytes. A row shown is a row of the source, forwards or backwards, or a
// column of it: those are taken a band of shown rows at a time, so that each source row gives the
// band's pixels side by side in one read rather than one pixel per row in turn. Fixed = 0: pixels of
// `size` bytes, the size known only when it runs (slower; for a size without a copy of its own).
template <std::size_t Fixed>
void orientPixels(const PixelBuffer& in, PixelBuffer& out, Orientation orientation, std::size_t size = Fixed) {
    const std::size_t N = Fixed ? Fixed : size;
    const int w = in.width();
    const int h = in.height();
    const auto copy = [&](std::uint8_t* to, const std::uint8_t* from) { std::memcpy(to, from, N); };
    if (!swapsSides(orientation)) {
        const bool backwards = orientation == Orientation::upMirrored || orientation == Orientation::down;
        const bool upsideDown = orientation == Orientation::down || orientation == Orientation::downMirrored;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* s = in.row(upsideDown ? h - 1 - y : y);
            std::uint8_t* o = out.row(y);
            if (!backwards) {
                std::memcpy(o, s, std::size_t(w) * N);
                continue;
            }
            for (int x = 0; x < w; ++x) copy(o + std::size_t(x) * N, s + std::size_t(w - 1 - x) * N);
        }
        return;
    }
    // Shown row y is source column y (leftMirrored, right) or w - 1 - y (rightMirrored, left); shown
    // column x is source row x (leftMirrored, left) or h - 1 - x (right, rightMirrored).
    const bool columnsBackwards = orientation == Orientation::rightMirrored || orientation == Orientation::left;
    const bool rowsBackwards = orientation == Orientation::right || orientation == Orientation::rightMirrored;
    constexpr int kBand = 16;
    std::array<std::uint8_t*, kBand> shown{};
    for (int y0 = 0; y0 < w; y0 += kBand) {
        const int band = std::min(kBand, w - y0);
        for (int k = 0; k < band; ++k) shown[std::size_t(k)] = out.row(y0 + k);
        for (int x = 0; x < h; ++x) {
            const std::uint8_t* s = in.row(rowsBackwards ? h - 1 - x : x);
            if (columnsBackwards) {
                const std::uint8_t* from = s + std::size_t(w - 1 - y0) * N;
                for (int k = 0; k < band; ++k) copy(shown[std::size_t(k)] + std::size_t(x) * N, from - std::size_t(k) * N);
            } else {
                const std::uint8_t* from = s + std::size_t(y0) * N;
                for (int k = 0; k < band; ++k) copy(shown[std::size_t(k)] + std::size_t(x) * N, from + std::size_t(k) * N);
            }
        }
    }
}

}  // namespace pixel_operations

std::shared_ptr<const PixelBuffer> orientedUpright(std::shared_ptr<const PixelBuffer> buffer,
                                                   Orientation orientation) {
    if (!buffer || orientation == Orientation::up) return buffer;
    const bool swap = swapsSides(orientation);
    const int ow = swap ? buffer->height() : buffer->width();
    const int oh = swap ? buffer->width() : buffer->height();
    // Every byte is written below.
    auto out = PixelBuffer::makeUninitialised(ow, oh, buffer->format());
    if (!out) return nullptr;
    if (auto layout = buffer->bayerLayout()) out->setBayerLayout(*layout);
    switch (bytesPerPixel(buffer->format())) {
    case 2: pixel_operations::orientPixels<2>(*buffer, *out, orientation); break;
    case 4: pixel_operations::orientPixels<4>(*buffer, *out, orientation); break;
    case 6: pixel_operations::orientPixels<6>(*buffer, *out, orientation); break;
    case 8: pixel_operations::orientPixels<8>(*buffer, *out, orientation); break;
    default: pixel_operations::orientPixels<0>(*buffer, *out, orientation, bytesPerPixel(buffer->format())); break;
    }
    return out;
}

std::shared_ptr<const PixelBuffer> orientedStored(std::shared_ptr<const PixelBuffer> buffer, Orientation orientation) {
    // Every orientation undoes itself but the quarter turns, which undo each other.
    if (orientation == Orientation::right) return orientedUpright(std::move(buffer), Orientation::left);
    if (orientation == Orientation::left) return orientedUpright(std::move(buffer), Orientation::right);
    return orientedUpright(std::move(buffer), orientation);
}

namespace pixel_operations {

#if defined(__x86_64__) && defined(__GNUC__)
// RGB from the first pixels of a BGRA8 row, eight at a time; answers how many it did. Each step
// stores 32 bytes of which its eight pixels fill 24, so it stops where the next would pass the
// row's end.
[[gnu::target("avx2")]] int bgraToRGBWide(const std::uint8_t* bgra, std::uint8_t* out, int width) {
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  //
                                           2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int x = 0;
    for (; x + 10 <= width; x += 8) {
        const __m256i rgb = _mm256_shuffle_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bgra + std::size_t(x) * 4)), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t(x) * 3), _mm256_castsi256_si128(rgb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t(x) * 3 + 12), _mm256_extracti128_si256(rgb, 1));
    }
    return x;
}
#endif

}  // namespace pixel_operations

void bgra8RowToRGB(const std::uint8_t* bgra, std::uint8_t* out, int width, bool alpha) {
#if defined(__x86_64__) && defined(__GNUC__)
    // Without alpha the components are only put in order.
    if (!alpha && pixel_operations::hasWideVectors()) {
        const int done = pixel_operations::bgraToRGBWide(bgra, out, width);
        bgra += std::size_t(done) * 4;
        out += std::size_t(done) * 3;
        width -= done;
    }
#endif
    for (int x = 0; x < width; ++x, bgra += 4) {
        const std::uint32_t a = bgra[3];
        if (a == 255 || !alpha) {
            out[0] = bgra[2];
            out[1] = bgra[1];
            out[2] = bgra[0];
        } else {
            out[0] = pixel_operations::unpremultiply8(bgra[2], a);
            out[1] = pixel_operations::unpremultiply8(bgra[1], a);
            out[2] = pixel_operations::unpremultiply8(bgra[0], a);
        }
        if (alpha) {
            out[3] = static_cast<std::uint8_t>(a);
            out += 4;
        } else {
            out += 3;
        }
    }
}

void rgbRowToBGRA8(const std::uint8_t* rgb, std::uint8_t* bgra, int width, bool alpha) {
    for (int x = 0; x < width; ++x, bgra += 4) {
        const std::uint32_t a = alpha ? rgb[3] : 255;
        if (a == 255) {
            bgra[0] = rgb[2];
            bgra[1] = rgb[1];
            bgra[2] = rgb[0];
        } else {
            bgra[0] = pixel_operations::premultiply8(rgb[2], a);
            bgra[1] = pixel_operations::premultiply8(rgb[1], a);
            bgra[2] = pixel_operations::premultiply8(rgb[0], a);
        }
        bgra[3] = static_cast<std::uint8_t>(a);
        rgb += alpha ? 4 : 3;
    }
}

void rgb16RowToStraight(const std::uint16_t* in, bool inAlpha, std::uint16_t* out, bool outAlpha, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t a = inAlpha ? in[3] : 65535u;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = in[c];
            out[c] = (a == 65535u) ? static_cast<std::uint16_t>(v)
                     : a == 0     ? 0
                                  : static_cast<std::uint16_t>(std::min<std::uint64_t>(
                                        65535u, (std::uint64_t{v} * 65535u + a / 2) / a));
        }
        if (outAlpha) out[3] = static_cast<std::uint16_t>(a);
        in += inAlpha ? 4 : 3;
        out += outAlpha ? 4 : 3;
    }
}

void premultiplyRGBA16Row(std::uint16_t* rgba, int width) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        const std::uint32_t a = rgba[3];
        if (a == 65535u) continue;
        for (int c = 0; c < 3; ++c)
            rgba[c] = static_cast<std::uint16_t>((std::uint64_t{rgba[c]} * a + 32767u) / 65535u);
    }
}

bool hasTransparency(const PixelBuffer& buffer) {
    if (buffer.isOpaque()) return false;
    if (buffer.format() == PixelFormat::bgra8) {
        for (int y = 0; y < buffer.height(); ++y) {
            const std::uint8_t* p = buffer.row(y);
            for (int x = 0; x < buffer.width(); ++x)
                if (p[x * 4 + 3] != 255) return true;
        }
    } else if (buffer.format() == PixelFormat::rgba16) {
        for (int y = 0; y < buffer.height(); ++y) {
            const auto* p = reinterpret_cast<const std::uint16_t*>(buffer.row(y));
            for (int x = 0; x < buffer.width(); ++x)
                if (p[x * 4 + 3] != 65535u) return true;
        }
    }
    return false;
}

}  // namespace imaging
