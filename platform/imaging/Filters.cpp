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

namespace {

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

// Halving taps: the binomial (1 5 10 10 5 1) / 32 around each pair of source positions.
Taps halvingTaps(int inSize, int outSize) {
    static constexpr float kWeights[] = {1 / 32.0f, 5 / 32.0f, 10 / 32.0f, 10 / 32.0f, 5 / 32.0f, 1 / 32.0f};
    Taps taps;
    taps.count = 6;
    taps.index.resize(static_cast<std::size_t>(outSize) * 6);
    taps.weight.resize(taps.index.size());
    for (int o = 0; o < outSize; ++o)
        for (int k = 0; k < 6; ++k) {
            const std::size_t at = static_cast<std::size_t>(o) * 6 + static_cast<std::size_t>(k);
            taps.index[at] = std::clamp(2 * o - 2 + k, 0, inSize - 1);
            taps.weight[at] = kWeights[k];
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

struct Level {
    int width = 0;
    int height = 0;
    std::vector<float> values;  // BGRA floats
    float sigma = 0;            // its blur, in full-size pixels
    float factor = 1;           // its reduction
};

// Where a full-size row or column falls in a level: the two neighbours and the weight of the second.
struct Span {
    int first = 0;
    int second = 0;
    float weight = 0;
};

inline Span spanOf(int position, float factor, int size) {
    const float u = std::clamp((static_cast<float>(position) + 0.5f) / factor - 0.5f, 0.0f, static_cast<float>(size - 1));
    const int first = static_cast<int>(u);
    return {first, std::min(first + 1, size - 1), u - static_cast<float>(first)};
}

}  // namespace

bool edges(const ImageView& in, const MutableImageView& out, float intensity) {
    if (!sameSize(in, out)) return false;
    parallelRows(in.height, [&](int begin, int end) {
        float* row = rowScratch(floatsFor(in.width, 4), 0);
        for (int y = begin; y < end; ++y) {
            edgesRow(in, y, intensity, row);
            storeRow(row, in.width, out.row(y));
        }
    });
    return true;
}

bool colorMonochrome(const ImageView& in, const MutableImageView& out, const FilterColor& color, float intensity) {
    return mapRows(in, out, [&](float* row, int) { colorMonochromeRow(row, in.width, color, intensity); });
}

bool screenBlend(const ImageView& top, const ImageView& background, const MutableImageView& out) {
    if (!sameSize(top, background) || !sameSize(top, out)) return false;
    parallelRows(top.height, [&](int begin, int end) {
        float* a = rowScratch(floatsFor(top.width, 4), 0);
        float* b = rowScratch(floatsFor(top.width, 4), 1);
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
    return mapRows(in, out, [&](float* row, int) { invertRow(row, in.width); });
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
    separable<4>(in.width, in.height, bicubicTaps(in.width, out.width), out.width, bicubicTaps(in.height, out.height),
                 out.height, bytesLoader(in), bytesStorer(out));
    return true;
}

bool bicubicScale(const FloatPlane& in, FloatPlane& out, double scale) {
    const auto size = bicubicScaledSize(in.width(), in.height(), scale);
    if (in.isEmpty() || size.width < 1 || &in == &out) return false;
    out.resize(size.width, size.height);
    separable<1>(
        in.width(), in.height(), bicubicTaps(in.width(), size.width), size.width, bicubicTaps(in.height(), size.height),
        size.height, [&in](int y, float*) { return in.row(y); },
        [&out](int y, const float* row) { std::copy(row, row + out.width(), out.row(y)); });
    return true;
}

bool gaussianBlur(const ImageView& in, const MutableImageView& out, float sigma) {
    if (!sameSize(in, out)) return false;
    if (!(sigma > 0)) {
        for (int y = 0; y < in.height; ++y) std::memcpy(out.row(y), in.row(y), static_cast<std::size_t>(in.width) * 4);
        return true;
    }
    separable<4>(in.width, in.height, gaussianTaps(in.width, sigma), in.width, gaussianTaps(in.height, sigma), in.height,
                 bytesLoader(in), bytesStorer(out));
    return true;
}

bool maskedVariableBlur(const ImageView& in, const FloatPlane& mask, const MutableImageView& out, float radius) {
    if (!sameSize(in, out) || in.data == out.data) return false;
    const float strength = std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f;

    // Level k is the picture reduced k times by halving taps; its blur grows about twofold each time.
    thread_local std::vector<Level> pyramid;
    // Bands on other threads must see this thread's pyramid, not their own.
    std::vector<Level>& levels = pyramid;
    int count = 0;
    float sigmaSquared = 0;
    const auto reduce = [&](int inWidth, int inHeight, const LoadRow& load) {
        if (static_cast<int>(levels.size()) <= count) levels.emplace_back();
        Level& level = levels[static_cast<std::size_t>(count)];
        level.width = (inWidth + 1) / 2;
        level.height = (inHeight + 1) / 2;
        level.values.resize(floatsFor(level.width, 4) * static_cast<std::size_t>(level.height));
        const float step = std::ldexp(1.0f, count);  // the source's reduction
        sigmaSquared += 1.25f * step * step;
        level.sigma = std::sqrt(sigmaSquared);
        level.factor = 2 * step;
        float* values = level.values.data();
        const int w = level.width;
        separable<4>(inWidth, inHeight, halvingTaps(inWidth, level.width), level.width,
                     halvingTaps(inHeight, level.height), level.height, load, [values, w](int y, const float* row) {
                         std::copy(row, row + static_cast<std::ptrdiff_t>(w) * 4, values + floatsFor(w, 4) * static_cast<std::size_t>(y));
                     });
        ++count;
    };
    if (strength > 0) {
        reduce(in.width, in.height, bytesLoader(in));
        while (levels[static_cast<std::size_t>(count - 1)].sigma < strength && count < 12 &&
               (levels[static_cast<std::size_t>(count - 1)].width > 1 || levels[static_cast<std::size_t>(count - 1)].height > 1)) {
            const Level& last = levels[static_cast<std::size_t>(count - 1)];
            const float* values = last.values.data();
            const int w = last.width;
            reduce(last.width, last.height, [values, w](int y, float*) { return values + floatsFor(w, 4) * static_cast<std::size_t>(y); });
        }
    }

    // Each level's columns for every full-size column, worked out once.
    thread_local std::vector<std::vector<Span>> columnTables;
    std::vector<std::vector<Span>>& columns = columnTables;
    if (columns.size() < static_cast<std::size_t>(count)) columns.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const Level& level = levels[static_cast<std::size_t>(k)];
        auto& table = columns[static_cast<std::size_t>(k)];
        table.resize(static_cast<std::size_t>(in.width));
        for (int x = 0; x < in.width; ++x) table[static_cast<std::size_t>(x)] = spanOf(x, level.factor, level.width);
    }
    parallelRows(in.height, [&](int begin, int end) {
        // Each level's two rows around the output row, mixed once per row: a sample is then the
        // mix of two neighbours in that row. Kept per thread from frame to frame.
        thread_local std::vector<std::vector<float>> mixedRows;
        std::vector<std::vector<float>>& between = mixedRows;
        if (between.size() < static_cast<std::size_t>(count)) between.resize(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            auto& row = between[static_cast<std::size_t>(k)];
            const std::size_t floats = floatsFor(levels[static_cast<std::size_t>(k)].width, 4);
            if (row.size() < floats) row.resize(floats);
        }
        const auto sample = [&](int k, int x, float* result) {
            const Span& column = columns[static_cast<std::size_t>(k)][static_cast<std::size_t>(x)];
            const float* row = between[static_cast<std::size_t>(k)].data();
            const float* a = row + column.first * 4;
            const float* b = row + column.second * 4;
            for (int c = 0; c < 4; ++c) result[c] = a[c] + (b[c] - a[c]) * column.weight;
        };
        float low[4], high[4];
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* source = in.row(y);
            std::uint8_t* target = out.row(y);
            const float* maskRow = y < mask.height() ? mask.row(y) : nullptr;
            const int masked = maskRow ? std::min(in.width, mask.width()) : 0;
            for (int k = 0; k < count; ++k) {
                const Level& level = levels[static_cast<std::size_t>(k)];
                const Span span = spanOf(y, level.factor, level.height);
                const std::size_t stride = floatsFor(level.width, 4);
                const float* top = level.values.data() + stride * static_cast<std::size_t>(span.first);
                const float* bottom = level.values.data() + stride * static_cast<std::size_t>(span.second);
                float* mixed = between[static_cast<std::size_t>(k)].data();
                for (std::size_t i = 0; i < stride; ++i) mixed[i] = top[i] + (bottom[i] - top[i]) * span.weight;
            }
            // Beyond the mask the picture is copied.
            if (masked < in.width)
                std::memcpy(target + masked * 4, source + masked * 4, static_cast<std::size_t>(in.width - masked) * 4);
            for (int x = 0; x < masked; ++x) {
                const float m = maskRow[x];
                const float sigma = m > 0 ? strength * std::min(m, 1.0f) : 0.0f;  // NaN: 0
                if (!(sigma > 0) || count == 0) {
                    std::memcpy(target + x * 4, source + x * 4, 4);
                    continue;
                }
                // The two levels whose blur brackets sigma (below the first: the picture itself).
                int k = 0;
                while (k < count && levels[static_cast<std::size_t>(k)].sigma <= sigma) ++k;
                if (k == count) {
                    sample(k - 1, x, high);
                } else {
                    const float upper = levels[static_cast<std::size_t>(k)].sigma;
                    const float lower = k == 0 ? 0.0f : levels[static_cast<std::size_t>(k - 1)].sigma;
                    const float t = (sigma - lower) / (upper - lower);
                    sample(k, x, high);
                    if (k == 0) {
                        for (int c = 0; c < 4; ++c) low[c] = static_cast<float>(source[x * 4 + c]) * (1.0f / 255.0f);
                    } else {
                        sample(k - 1, x, low);
                    }
                    for (int c = 0; c < 4; ++c) high[c] = low[c] + (high[c] - low[c]) * t;
                }
                for (int c = 0; c < 4; ++c) {
                    const float v = high[c] > 0.0f ? std::min(high[c], 1.0f) : 0.0f;
                    target[x * 4 + c] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
                }
            }
        }
    });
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
