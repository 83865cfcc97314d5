#include "platform/imaging/Filters.h"

#include "platform/imaging/Float16.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PixelFormat.h"
#include "platform/imaging/RowParallel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace imaging {

namespace filters {

bool sameSize(const ImageView& a, const ImageView& b) {
    return !a.isEmpty() && !b.isEmpty() && a.width == b.width && a.height == b.height;
}

// A float row of the calling thread, grown as needed and kept for the next frame.
float* rowScratch(std::size_t floats, int slot) {
    thread_local std::vector<float> rows[3];
    auto& row = rows[slot];
    if (row.size() < floats) row.resize(floats);
    return row.data();
}

std::size_t floatsFor(int width, int channels) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
}

// Runs `step` over every row of `in` into `out` through float rows.
bool mapRows(const ImageView& in, const MutableImageView& out, const std::function<void(float*, int)>& step) {
    if (!sameSize(in, out)) return false;
    parallelRows(in.height, [&](int begin, int end) {
        float* row = rowScratch(floatsFor(in.width, 4), 0);
        for (int y = begin; y < end; ++y) {
            loadRow(in, y, row);
            step(row, y);
            storeRow(row, in.width, out.row(y));
        }
    });
    return true;
}

// ---- Separable resampling ------------------------------------------------------------------------

// For each output position, `count` source indices (clamped to the source) and their weights.
struct Taps {
    int count = 0;
    std::vector<int> index;
    std::vector<float> weight;
};

double catmullRom(double t) {
    t = std::abs(t);
    constexpr double a = -0.5;
    if (t < 1) return ((a + 2) * t - (a + 3)) * t * t + 1;
    if (t < 2) return ((a * t - 5 * a) * t + 8 * a) * t - 4 * a;
    return 0;
}

// Bicubic taps from inSize to outSize positions (pixel centres aligned).
Taps bicubicTaps(int inSize, int outSize) {
    const double scale = static_cast<double>(outSize) / inSize;
    const double stretch = scale < 1 ? 1 / scale : 1.0;
    const double support = 2 * stretch;
    Taps taps;
    taps.count = 2 * static_cast<int>(std::ceil(support)) + 1;
    taps.index.resize(static_cast<std::size_t>(outSize) * static_cast<std::size_t>(taps.count));
    taps.weight.resize(taps.index.size());
    for (int o = 0; o < outSize; ++o) {
        const double centre = (o + 0.5) / scale - 0.5;
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        double sum = 0;
        const std::size_t base = static_cast<std::size_t>(o) * static_cast<std::size_t>(taps.count);
        for (int k = 0; k < taps.count; ++k) {
            const int source = first + k;
            const double w = catmullRom((source - centre) / stretch);
            taps.index[base + static_cast<std::size_t>(k)] = std::clamp(source, 0, inSize - 1);
            taps.weight[base + static_cast<std::size_t>(k)] = static_cast<float>(w);
            sum += w;
        }
        for (int k = 0; k < taps.count; ++k)
            taps.weight[base + static_cast<std::size_t>(k)] = static_cast<float>(taps.weight[base + static_cast<std::size_t>(k)] / sum);
    }
    return taps;
}

// Gaussian taps of the same size, to three standard deviations.
Taps gaussianTaps(int size, float sigma) {
    const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    std::vector<double> kernel(static_cast<std::size_t>(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = std::exp(-0.5 * i * i / (static_cast<double>(sigma) * sigma));
        kernel[static_cast<std::size_t>(i + radius)] = w;
        sum += w;
    }
    Taps taps;
    taps.count = 2 * radius + 1;
    taps.index.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(taps.count));
    taps.weight.resize(taps.index.size());
    for (int o = 0; o < size; ++o)
        for (int k = 0; k < taps.count; ++k) {
            const std::size_t at = static_cast<std::size_t>(o) * static_cast<std::size_t>(taps.count) + static_cast<std::size_t>(k);
            taps.index[at] = std::clamp(o + k - radius, 0, size - 1);
            taps.weight[at] = static_cast<float>(kernel[static_cast<std::size_t>(k)] / sum);
        }
    return taps;
}

using LoadRow = std::function<const float*(int y, float* scratch)>;
using StoreRow = std::function<void(int y, const float* row)>;

// Rows through `across`, then columns through `down`, C floats per pixel. loadRow gives source
// row y (in `scratch` or its own storage); storeRow takes each finished output row.
template <int C>
void separable(int inWidth, int inHeight, const Taps& across, int outWidth, const Taps& down, int outHeight,
               const LoadRow& loadSource, const StoreRow& storeOutput) {
    thread_local std::vector<float> between;
    const std::size_t rowFloats = floatsFor(outWidth, C);
    // Grown, never shrunk: the pyramid's passes of several sizes reuse it frame after frame.
    if (between.size() < rowFloats * static_cast<std::size_t>(inHeight)) between.resize(rowFloats * static_cast<std::size_t>(inHeight));
    float* const middle = between.data();
    parallelRows(inHeight, [&](int begin, int end) {
        float* scratch = rowScratch(floatsFor(inWidth, C), 1);
        for (int y = begin; y < end; ++y) {
            const float* src = loadSource(y, scratch);
            float* dst = middle + rowFloats * static_cast<std::size_t>(y);
            for (int o = 0; o < outWidth; ++o) {
                const std::size_t base = static_cast<std::size_t>(o) * static_cast<std::size_t>(across.count);
                float acc[C] = {};
                for (int k = 0; k < across.count; ++k) {
                    const float w = across.weight[base + static_cast<std::size_t>(k)];
                    const float* s = src + static_cast<std::size_t>(across.index[base + static_cast<std::size_t>(k)]) * C;
                    for (int c = 0; c < C; ++c) acc[c] += w * s[c];
                }
                for (int c = 0; c < C; ++c) dst[o * C + c] = acc[c];
            }
        }
    });
    parallelRows(outHeight, [&](int begin, int end) {
        float* row = rowScratch(rowFloats, 2);
        for (int y = begin; y < end; ++y) {
            std::fill(row, row + rowFloats, 0.0f);
            const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(down.count);
            for (int k = 0; k < down.count; ++k) {
                const float w = down.weight[base + static_cast<std::size_t>(k)];
                if (w == 0) continue;
                const float* s = middle + rowFloats * static_cast<std::size_t>(down.index[base + static_cast<std::size_t>(k)]);
                for (std::size_t i = 0; i < rowFloats; ++i) row[i] += w * s[i];
            }
            storeOutput(y, row);
        }
    });
}

LoadRow bytesLoader(const ImageView& in) {
    return [in](int y, float* scratch) {
        loadRow(in, y, scratch);
        return static_cast<const float*>(scratch);
    };
}

StoreRow bytesStorer(const MutableImageView& out) {
    return [out](int y, const float* row) { storeRow(row, out.width, out.row(y)); };
}

// ---- Pyramid of the masked blur ------------------------------------------------------------------

constexpr int kMostLevels = 12;

// The blur of halved copy k (1-based), in full-size pixels. The first halving, of the whole
// picture, takes the binomial (1 3 3 1) / 8 (a variance of 0.75 of its pixels); each later one
// takes (1 5 10 10 5 1) / 32, which adds a variance of 1.25 of its source's pixels.
float levelSigma(int k) {
    float variance = k > 0 ? 0.75f : 0.0f;
    for (int j = 1; j < k; ++j) variance += 1.25f * std::ldexp(1.0f, 2 * j);
    return std::sqrt(variance);
}

// How many reduced copies a blur of `strength` needs for a picture of that size.
int levelsFor(int width, int height, float strength) {
    if (!(strength > 0)) return 0;
    int count = 1;
    width = (width + 1) / 2;
    height = (height + 1) / 2;
    while (levelSigma(count) < strength && count < kMostLevels && (width > 1 || height > 1)) {
        ++count;
        width = (width + 1) / 2;
        height = (height + 1) / 2;
    }
    return count;
}

// One BGRA8 picture of the pyramid.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    void resize(int w, int h) {
        width = w;
        height = h;
        const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        if (bytes.size() < size) bytes.resize(size);
    }
    ImageView view() const { return {bytes.data(), width, height, static_cast<std::size_t>(width) * 4}; }
    MutableImageView mutableView() { return {bytes.data(), width, height, static_cast<std::size_t>(width) * 4}; }
};

// The blur's working pictures, kept by the calling thread from frame to frame: the halved copies,
// and the result gathered at each of their sizes.
struct Pyramid {
    Plane copies[kMostLevels];
    Plane gathered[kMostLevels];
};

// `in` halved into `out` ((w + 1) / 2 × (h + 1) / 2) around each pair of source pixels, the edges
// repeated: by the binomial (1 5 10 10 5 1) / 32 each way, or when `narrow` by (1 3 3 1) / 8 (the
// first halving, which reads the whole picture, in averages of bytes). The wider one in integers:
// the columns' sums in 16 bits (quartered), then the rows' rounded to bytes at the kept pixels.
void halve(const ImageView& in, const MutableImageView& out, bool narrow) {
    const int w = in.width;
    const int before = narrow ? 1 : 2, after = narrow ? 2 : 3, taps = narrow ? 4 : 6;
    const std::size_t padded = static_cast<std::size_t>(w + before + after) * 4;
    parallelRows(out.height, [&](int begin, int end) {
        thread_local std::vector<std::uint16_t> columnSums;
        thread_local std::vector<std::uint8_t> across;
        if (columnSums.size() < padded) columnSums.resize(padded);
        if (across.size() < padded) across.resize(padded);
        const auto first = static_cast<std::size_t>(before) * 4, last = static_cast<std::size_t>(before + w - 1) * 4;
        for (int o = begin; o < end; ++o) {
            const std::uint8_t* r[6];
            for (int k = 0; k < taps; ++k) r[k] = in.row(std::clamp(2 * o - before + k, 0, in.height - 1));
            if (narrow) {
                std::uint8_t* const v = across.data();
                halvingDownRow4(r, w, v + first);
                // The edge pixels repeated beyond the row.
                std::memcpy(v, v + first, 4);
                std::memcpy(v + last + 4, v + last, 4);
                std::memcpy(v + last + 8, v + last, 4);
                halvingAcrossRow4(v, w, out.row(o));
                continue;
            }
            std::uint16_t* const v = columnSums.data();
            halvingColumnsRow(r, w, v + first);
            // The edge pixels (four words each) repeated beyond the row.
            for (int k = 0; k < before; ++k) std::memcpy(v + static_cast<std::size_t>(k) * 4, v + first, 8);
            for (int k = 1; k <= after; ++k) std::memcpy(v + last + static_cast<std::size_t>(k) * 4, v + last, 8);
            halvingAcrossRow(v, w, out.row(o));
        }
    });
}

// Each row of `sharp` towards `smaller` (half its size) scaled up, pixel by pixel by `weights`,
// span by span: a span none of whose pixels moves is copied, one all of whose pixels go all the
// way is the scaled-up row, the rest are blended. A half-size row is scaled across once for the
// (up to four) full-size rows that read it, and only for rows that move.
void gatherRows(const ImageView& sharp, const ImageView& smaller, const std::uint8_t* weights,
                const std::vector<BlurMask::Span>& spans, const std::vector<std::uint32_t>& rowSpans,
                const MutableImageView& out) {
    const int width = sharp.width;
    parallelRows(sharp.height, [&](int begin, int end) {
        // The last three half-size rows scaled across, by their index.
        thread_local std::vector<std::uint8_t> acrossRows;
        thread_local std::vector<std::uint8_t> upRow;
        const std::size_t bytes = static_cast<std::size_t>(width) * 4;
        if (acrossRows.size() < 3 * bytes) acrossRows.resize(3 * bytes);
        if (upRow.size() < bytes) upRow.resize(bytes);
        int held[3] = {-1, -1, -1};
        const auto across = [&](int j) {
            std::uint8_t* row = acrossRows.data() + static_cast<std::size_t>(j % 3) * bytes;
            if (held[j % 3] != j) {
                upsampleAcrossRow(smaller.row(j), smaller.width, width, row);
                held[j % 3] = j;
            }
            return static_cast<const std::uint8_t*>(row);
        };
        for (int y = begin; y < end; ++y) {
            const BlurMask::Span* first = spans.data() + rowSpans[static_cast<std::size_t>(y)];
            const BlurMask::Span* last = spans.data() + rowSpans[static_cast<std::size_t>(y) + 1];
            if (last - first == 1 && first->move == BlurMask::Move::none) {
                std::memcpy(out.row(y), sharp.row(y), static_cast<std::size_t>(width) * 4);
                continue;
            }
            // Full-size row y lies a quarter of a row from half-size row y / 2, towards its other neighbour.
            const int j = y / 2;
            const int neighbour = y % 2 ? std::min(j + 1, smaller.height - 1) : std::max(j - 1, 0);
            const std::uint8_t* nearer = across(j);
            const std::uint8_t* farther = across(neighbour);
            for (const BlurMask::Span* span = first; span != last; ++span) {
                const std::size_t at = static_cast<std::size_t>(span->first) * 4;
                switch (span->move) {
                    case BlurMask::Move::none:
                        std::memcpy(out.row(y) + at, sharp.row(y) + at, static_cast<std::size_t>(span->count) * 4);
                        break;
                    case BlurMask::Move::all:
                        upsampleDownRow(nearer + at, farther + at, span->count, out.row(y) + at);
                        break;
                    case BlurMask::Move::some:
                        upsampleDownRow(nearer + at, farther + at, span->count, upRow.data());
                        blendRow(sharp.row(y) + at, upRow.data(),
                                 weights + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(span->first),
                                 out.row(y) + at, span->count);
                        break;
                }
            }
        }
    });
}

}  // namespace filters

bool edges(const ImageView& in, const MutableImageView& out, float intensity) {
    if (!filters::sameSize(in, out)) return false;
    parallelRows(in.height, [&](int begin, int end) {
        float* row = filters::rowScratch(filters::floatsFor(in.width, 4), 0);
        for (int y = begin; y < end; ++y) {
            edgesRow(in, y, intensity, row);
            storeRow(row, in.width, out.row(y));
        }
    });
    return true;
}

bool colorMonochrome(const ImageView& in, const MutableImageView& out, const FilterColor& color, float intensity) {
    return filters::mapRows(in, out, [&](float* row, int) { colorMonochromeRow(row, in.width, color, intensity); });
}

bool screenBlend(const ImageView& top, const ImageView& background, const MutableImageView& out) {
    if (!filters::sameSize(top, background) || !filters::sameSize(top, out)) return false;
    parallelRows(top.height, [&](int begin, int end) {
        float* a = filters::rowScratch(filters::floatsFor(top.width, 4), 0);
        float* b = filters::rowScratch(filters::floatsFor(top.width, 4), 1);
        for (int y = begin; y < end; ++y) {
            loadRow(top, y, a);
            loadRow(background, y, b);
            screenBlendRow(a, b, a, top.width);
            storeRow(a, top.width, out.row(y));
        }
    });
    return true;
}

bool colorInvert(const ImageView& in, const MutableImageView& out) {
    return filters::mapRows(in, out, [&](float* row, int) { invertRow(row, in.width); });
}

void colorInvert(FloatPlane& plane) {
    for (int y = 0; y < plane.height(); ++y) {
        float* row = plane.row(y);
        for (int x = 0; x < plane.width(); ++x) row[x] = 1.0f - row[x];
    }
}

void mirrorHorizontally(const MutableImageView& picture) {
    if (picture.isEmpty()) return;
    parallelRows(picture.height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = picture.row(y);
            for (int l = 0, r = picture.width - 1; l < r; ++l, --r)
                std::swap_ranges(row + l * 4, row + l * 4 + 4, row + r * 4);
        }
    });
}

ScaledSize bicubicScaledSize(int width, int height, double scale) {
    if (!(scale > 0) || !std::isfinite(scale) || width < 1 || height < 1) return {};
    const auto side = [scale](int n) {
        const double v = std::round(n * scale);
        return v >= 1 ? static_cast<int>(std::min(v, 65535.0)) : 1;
    };
    return {side(width), side(height)};
}

bool bicubicScale(const ImageView& in, const MutableImageView& out) {
    if (in.isEmpty() || out.isEmpty()) return false;
    filters::separable<4>(in.width, in.height, filters::bicubicTaps(in.width, out.width), out.width,
                          filters::bicubicTaps(in.height, out.height), out.height, filters::bytesLoader(in),
                          filters::bytesStorer(out));
    return true;
}

bool bicubicScale(const FloatPlane& in, FloatPlane& out, double scale) {
    const auto size = bicubicScaledSize(in.width(), in.height(), scale);
    if (in.isEmpty() || size.width < 1 || &in == &out) return false;
    out.resize(size.width, size.height);
    filters::separable<1>(
        in.width(), in.height(), filters::bicubicTaps(in.width(), size.width), size.width,
        filters::bicubicTaps(in.height(), size.height), size.height, [&in](int y, float*) { return in.row(y); },
        [&out](int y, const float* row) { std::copy(row, row + out.width(), out.row(y)); });
    return true;
}

bool gaussianBlur(const ImageView& in, const MutableImageView& out, float sigma) {
    if (!filters::sameSize(in, out)) return false;
    if (!(sigma > 0)) {
        for (int y = 0; y < in.height; ++y) std::memcpy(out.row(y), in.row(y), static_cast<std::size_t>(in.width) * 4);
        return true;
    }
    filters::separable<4>(in.width, in.height, filters::gaussianTaps(in.width, sigma), in.width,
                          filters::gaussianTaps(in.height, sigma), in.height, filters::bytesLoader(in),
                          filters::bytesStorer(out));
    return true;
}

bool prepareBlurMask(const FloatPlane& mask, int width, int height, float radius, BlurMask& out) {
    out.width = out.height = out.levels = 0;
    if (width < 1 || height < 1) return false;
    const float strength = std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f;
    out.width = width;
    out.height = height;
    out.levels = filters::levelsFor(width, height, strength);
    out.weights.resize(static_cast<std::size_t>(out.levels));
    out.spans.resize(static_cast<std::size_t>(out.levels));
    out.rowSpans.resize(static_cast<std::size_t>(out.levels));
    if (out.levels == 0) return true;

    // Each pixel's blur: the radius times its mask value, 0 outside the mask and for what is not a
    // number; at each halved size the mean of the four pixels it stands for.
    // Made in bands of rows across the row workers; the planes are the calling thread's.
    thread_local std::vector<float> sigmaPlane, halvedPlane;
    std::vector<float>& sigmas = sigmaPlane;
    std::vector<float>& halved = halvedPlane;
    sigmas.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    parallelRows(height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            float* row = sigmas.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            const int inside = y < mask.height() ? std::min(width, mask.width()) : 0;
            const float* values = inside > 0 ? mask.row(y) : nullptr;
            for (int x = 0; x < inside; ++x) {
                const float m = values[x];
                row[x] = m > 0 ? strength * std::min(m, 1.0f) : 0.0f;  // NaN: 0
            }
            std::fill(row + inside, row + width, 0.0f);
        }
    });
    int w = width, h = height;
    std::vector<BlurMask::Move> blockMoves;
    for (int level = 0; level < out.levels; ++level) {
        // Between this size's blur and the next smaller copy's.
        const float lower = level == 0 ? 0.0f : filters::levelSigma(level);
        const float upper = filters::levelSigma(level + 1);
        auto& weights = out.weights[static_cast<std::size_t>(level)];
        weights.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        const int blocks = (w + BlurMask::kSpanBlock - 1) / BlurMask::kSpanBlock;
        blockMoves.resize(static_cast<std::size_t>(blocks) * static_cast<std::size_t>(h));
        parallelRows(h, [&](int begin, int end) {
            const float scale = 255.0f / (upper - lower);
            for (int y = begin; y < end; ++y) {
                const float* row = sigmas.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
                std::uint8_t* target = weights.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
                for (int x = 0; x < w; ++x) {
                    const float t = std::clamp((row[x] - lower) * scale, 0.0f, 255.0f);
                    target[x] = static_cast<std::uint8_t>(t + 0.5f);
                }
                BlurMask::Move* moves = blockMoves.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(blocks);
                for (int b = 0; b < blocks; ++b) {
                    const int first = b * BlurMask::kSpanBlock, last = std::min(w, first + BlurMask::kSpanBlock);
                    bool any = false, all = true;
                    static_assert(BlurMask::kSpanBlock == 16, "a whole block is read as two words");
                    if (last - first == BlurMask::kSpanBlock) {
                        // A whole block as two words.
                        std::uint64_t low, high;
                        std::memcpy(&low, target + first, 8);
                        std::memcpy(&high, target + first + 8, 8);
                        any = (low | high) != 0;
                        all = (low & high) == ~std::uint64_t{0};
                    } else {
                        for (int x = first; x < last; ++x) {
                            any = any || target[x] != 0;
                            all = all && target[x] == 255;
                        }
                    }
                    moves[b] = all ? BlurMask::Move::all : any ? BlurMask::Move::some : BlurMask::Move::none;
                }
            }
        });
        // Neighbouring blocks of one kind joined into one span.
        auto& spans = out.spans[static_cast<std::size_t>(level)];
        auto& rowSpans = out.rowSpans[static_cast<std::size_t>(level)];
        spans.clear();
        rowSpans.resize(static_cast<std::size_t>(h) + 1);
        for (int y = 0; y < h; ++y) {
            rowSpans[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(spans.size());
            const BlurMask::Move* moves = blockMoves.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(blocks);
            for (int b = 0; b < blocks; ++b) {
                const int first = b * BlurMask::kSpanBlock, count = std::min(w - first, BlurMask::kSpanBlock);
                if (b > 0 && spans.back().move == moves[b])
                    spans.back().count += count;
                else
                    spans.push_back({first, count, moves[b]});
            }
        }
        rowSpans[static_cast<std::size_t>(h)] = static_cast<std::uint32_t>(spans.size());
        if (level + 1 == out.levels) break;
        const int halfWidth = (w + 1) / 2, halfHeight = (h + 1) / 2;
        halved.resize(static_cast<std::size_t>(halfWidth) * static_cast<std::size_t>(halfHeight));
        parallelRows(halfHeight, [&](int begin, int end) {
            // The mean of the pixels a half-size pixel stands for: at an odd edge, the edge pixels
            // counted twice.
            for (int j = begin; j < end; ++j) {
                const float* top = sigmas.data() + static_cast<std::size_t>(2 * j) * static_cast<std::size_t>(w);
                const float* bottom = sigmas.data() + static_cast<std::size_t>(std::min(2 * j + 1, h - 1)) * static_cast<std::size_t>(w);
                float* target = halved.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(halfWidth);
                for (int i = 0; i < w / 2; ++i)
                    target[i] = (top[2 * i] + top[2 * i + 1] + bottom[2 * i] + bottom[2 * i + 1]) * 0.25f;
                if (w % 2) target[halfWidth - 1] = (top[w - 1] + bottom[w - 1]) * 0.5f;
            }
        });
        std::swap(sigmas, halved);
        w = halfWidth;
        h = halfHeight;
    }
    return true;
}

bool maskedVariableBlur(const ImageView& in, const FloatPlane& mask, const MutableImageView& out, float radius) {
    if (!filters::sameSize(in, out) || in.data == out.data) return false;
    thread_local BlurMask prepared;
    prepareBlurMask(mask, in.width, in.height, radius, prepared);
    return maskedVariableBlur(in, prepared, out);
}

bool maskedVariableBlur(const ImageView& in, const BlurMask& mask, const MutableImageView& out) {
    if (!filters::sameSize(in, out) || in.data == out.data || !mask.fits(in.width, in.height)) return false;
    const int width = in.width, height = in.height;
    if (mask.levels == 0) {
        parallelRows(height, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) std::memcpy(out.row(y), in.row(y), static_cast<std::size_t>(width) * 4);
        });
        return true;
    }

    // The halved copies, each half its source.
    thread_local filters::Pyramid pyramid;
    filters::Pyramid& p = pyramid;  // bands on other threads read this thread's
    const int count = mask.levels;
    ImageView source = in;
    for (int k = 0; k < count; ++k) {
        filters::Plane& copy = p.copies[k];
        copy.resize((source.width + 1) / 2, (source.height + 1) / 2);
        filters::halve(source, copy.mutableView(), k == 0);
        source = copy.view();
    }
    // Gathered back up: at each size, from the copy of that size towards the smaller sizes' result
    // scaled up; the picture itself last, into `out`.
    ImageView smaller = p.copies[count - 1].view();
    for (int level = count - 1; level >= 0; --level) {
        const ImageView sharp = level == 0 ? in : p.copies[level - 1].view();
        MutableImageView target = out;
        if (level > 0) {
            filters::Plane& gathered = p.gathered[level - 1];
            gathered.resize(sharp.width, sharp.height);
            target = gathered.mutableView();
        }
        filters::gatherRows(sharp, smaller, mask.weights[static_cast<std::size_t>(level)].data(),
                   mask.spans[static_cast<std::size_t>(level)], mask.rowSpans[static_cast<std::size_t>(level)], target);
        smaller = target;
    }
    return true;
}

bool disparityPlane(const PixelBuffer& depth, FloatPlane& out) {
    const auto format = depth.format();
    if (!isDepthFormat(format)) return false;
    const bool disparity = isDisparityFormat(format);
    const bool half = bytesPerPixel(format) == 2;
    out.resize(depth.width(), depth.height());
    for (int y = 0; y < depth.height(); ++y) {
        const std::uint8_t* row = depth.row(y);
        float* target = out.row(y);
        for (int x = 0; x < depth.width(); ++x) {
            float v = 0;
            if (half) {
                std::uint16_t h;
                std::memcpy(&h, row + static_cast<std::size_t>(x) * 2, 2);
                v = halfToFloat(h);
            } else {
                std::memcpy(&v, row + static_cast<std::size_t>(x) * 4, 4);
            }
            if (!disparity) v = v > 0 ? 1.0f / v : 0.0f;
            target[x] = std::isfinite(v) && v > 0 ? v : 0.0f;
        }
    }
    return true;
}

}  // namespace imaging
