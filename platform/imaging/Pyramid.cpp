#include "platform/imaging/Pyramid.h"

#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/RowParallel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace imaging {

namespace pyramid {
namespace {

// Where one output pixel's span (along one axis) falls on a level: its first pixel there and how
// much of each pixel from that one on it covers, the weights adding up to the span's length.
struct Span {
    int first = 0;
    int count = 0;
    std::size_t weights = 0;  // the span's first weight in the table's list
};

struct Spans {
    std::vector<Span> spans;
    std::vector<float> weights;
    float length = 1;  // of every span, in level pixels
};

// The spans of `count` output pixels over a level of `levelCount` pixels, each standing for
// `step` pixels of the picture's `pictureCount`: output pixel i covers the picture's
// [i · r, (i + 1) · r), r = pictureCount / count. What the level leaves out at its end (the odd
// pixels its halvings dropped) its last pixel stands in for.
Spans spansFor(int count, int levelCount, int pictureCount, int step) {
    Spans table;
    const double r = double(pictureCount) / double(count) / double(step);
    table.length = float(r);
    table.spans.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const double start = i * r, end = (i + 1) * r;
        const int first = std::min(levelCount - 1, int(std::floor(start)));
        const int last = std::max(first, int(std::ceil(end)) - 1);
        Span& span = table.spans[std::size_t(i)];
        span.first = first;
        span.count = 0;
        span.weights = table.weights.size();
        for (int k = int(std::floor(start)); k <= last; ++k) {
            const float weight = float(std::max(0.0, std::min(end, k + 1.0) - std::max(start, double(k))));
            if (k >= levelCount && span.count > 0) {
                table.weights.back() += weight;
                continue;
            }
            table.weights.push_back(weight);
            ++span.count;
        }
    }
    return table;
}

// into[i] = (first ? 0 : into[i]) + weight · row[i], over `count` samples: one level row's share
// of an output row, each sample on its own (so every way of running it gives the same sums).
void addWeightedRowScalar(const std::uint8_t* row, float weight, float* into, std::size_t count, bool first) {
    for (std::size_t i = 0; i < count; ++i) into[i] = (first ? 0.0f : into[i]) + weight * float(row[i]);
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] void addWeightedRowWide(const std::uint8_t* row, float weight, float* into, std::size_t count,
                                                bool first) {
    const __m256 w = _mm256_set1_ps(weight);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 samples =
            _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i))));
        const __m256 share = _mm256_mul_ps(w, samples);
        _mm256_storeu_ps(into + i, first ? share : _mm256_add_ps(_mm256_loadu_ps(into + i), share));
    }
    addWeightedRowScalar(row + i, weight, into + i, count - i, first);
}

void addWeightedRowNarrow(const std::uint8_t* row, float weight, float* into, std::size_t count, bool first) {
    const __m128 w = _mm_set1_ps(weight);
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
        const __m128i words[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                                  _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)};
        for (int k = 0; k < 4; ++k) {
            const __m128 share = _mm_mul_ps(w, _mm_cvtepi32_ps(words[k]));
            float* at = into + i + std::size_t(k) * 4;
            _mm_storeu_ps(at, first ? share : _mm_add_ps(_mm_loadu_ps(at), share));
        }
    }
    addWeightedRowScalar(row + i, weight, into + i, count - i, first);
}

bool hasWideVectors() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#endif

void addWeightedRow(const std::uint8_t* row, float weight, float* into, std::size_t count, bool first) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasWideVectors()) addWeightedRowWide(row, weight, into, count, first);
    else addWeightedRowNarrow(row, weight, into, count, first);
#else
    addWeightedRowScalar(row, weight, into, count, first);
#endif
}

// A pixel's four channels, summed and scaled together.
using Channels = float __attribute__((vector_size(16)));
using ChannelWords = std::int32_t __attribute__((vector_size(16)));

}  // namespace
}  // namespace pyramid

std::shared_ptr<Pyramid> Pyramid::make(std::shared_ptr<const PixelBuffer> picture) {
    if (!picture) return nullptr;
    return std::make_shared<Pyramid>(std::move(picture));
}

Pyramid::Pyramid(std::shared_ptr<const PixelBuffer> picture) : picture_(std::move(picture)) {}

std::shared_ptr<const PixelBuffer> Pyramid::level(int k) {
    std::lock_guard lock(mutex_);
    return levelLocked(k);
}

std::shared_ptr<const PixelBuffer> Pyramid::levelLocked(int k) {
    if (k < 0 || !picture_ || unconvertible_) return nullptr;
    if (levels_.empty()) {
        std::shared_ptr<const PixelBuffer> base = picture_;
        if (base->format() != PixelFormat::bgra8) base = convertedToBGRA8(*base);
        if (!base) {
            unconvertible_ = true;
            return nullptr;
        }
        levels_.push_back(std::move(base));
    }
    while (int(levels_.size()) <= k) {
        const PixelBuffer& above = *levels_.back();
        if (above.width() == 1 && above.height() == 1) return nullptr;
        std::shared_ptr<const PixelBuffer> next = halfSized(above);
        if (!next) return nullptr;
        levels_.push_back(std::move(next));
    }
    return levels_[std::size_t(k)];
}

std::shared_ptr<const PixelBuffer> Pyramid::scaled(int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    std::shared_ptr<const PixelBuffer> source;
    int step = 1;  // picture pixels per pixel of the source, each way
    {
        std::lock_guard lock(mutex_);
        source = levelLocked(0);
        if (!source) return nullptr;
        if (width >= source->width() && height >= source->height()) return source;
        // The smallest level at least twice the size both ways.
        for (int k = 1;; ++k) {
            const int w = std::max(1, picture_->width() >> k), h = std::max(1, picture_->height() >> k);
            if (w < 2 * width || h < 2 * height) break;
            auto next = levelLocked(k);
            if (!next) break;
            source = std::move(next);
            step = 1 << k;
        }
    }
    if (source->width() == width && source->height() == height) return source;
    const pyramid::Spans across = pyramid::spansFor(width, source->width(), picture_->width(), step);
    const pyramid::Spans down = pyramid::spansFor(height, source->height(), picture_->height(), step);
    auto out = PixelBuffer::makeForOverwrite(width, height, PixelFormat::bgra8);
    if (!out) return nullptr;
    out->setOpaque(source->isOpaque());
    const float scale = 1.0f / (across.length * down.length);
    const std::size_t samples = std::size_t(source->width()) * 4;
    const auto rows = [&](int begin, int end) {
        // Each output row first adds its span's level rows, weighted, sample by sample, then each
        // output pixel's span of that sum, four channels at once.
        std::vector<float> sum(samples);
        for (int y = begin; y < end; ++y) {
            const pyramid::Span& span = down.spans[std::size_t(y)];
            float* const total = sum.data();
            for (int j = 0; j < span.count; ++j) {
                pyramid::addWeightedRow(source->row(span.first + j), down.weights[span.weights + std::size_t(j)], total,
                                        samples, j == 0);
            }
            std::uint8_t* o = out->row(y);
            for (int x = 0; x < width; ++x) {
                const pyramid::Span& columns = across.spans[std::size_t(x)];
                pyramid::Channels pixel = {0, 0, 0, 0};
                for (int i = 0; i < columns.count; ++i) {
                    pyramid::Channels at;
                    std::memcpy(&at, total + std::size_t(columns.first + i) * 4, sizeof at);
                    pixel += across.weights[columns.weights + std::size_t(i)] * at;
                }
                pyramid::Channels value = pixel * scale + 0.5f;
                value = value < 0.0f ? 0.0f : value;
                value = value > 255.0f ? 255.0f : value;
                const auto words = __builtin_convertvector(value, pyramid::ChannelWords);
                for (int c = 0; c < 4; ++c) o[std::size_t(x) * 4 + std::size_t(c)] = static_cast<std::uint8_t>(words[c]);
            }
        }
    };
    // Small pictures stay on the calling thread.
    parallelRows(height, rows, std::max(1, int(64 * 1024 / std::max<std::size_t>(1, samples))));
    return out;
}

std::shared_ptr<const PixelBuffer> Pyramid::fitting(int maxPixelSize) {
    if (!picture_ || maxPixelSize < 1) return nullptr;
    const int w = picture_->width(), h = picture_->height();
    if (std::max(w, h) <= maxPixelSize) return level(0);
    const double factor = double(maxPixelSize) / std::max(w, h);
    return scaled(std::max(1, int(std::lround(w * factor))), std::max(1, int(std::lround(h * factor))));
}

std::size_t Pyramid::levelBytes() const {
    std::lock_guard lock(mutex_);
    std::size_t bytes = 0;
    for (std::size_t k = 0; k < levels_.size(); ++k)
        if (levels_[k] != picture_) bytes += levels_[k]->size();
    return bytes;
}

}  // namespace imaging
