#include "platform/imaging/RowReducer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace imaging {

namespace row_reducer {
namespace {

// Adds a row's samples into the sums, or sets them from it for a block's first row: one plain
// loop the compiler turns into vector adds.
template <typename Sum>
void accumulate(Sum* sums, const std::uint8_t* row, std::size_t count, bool first) {
    if (first) {
        for (std::size_t i = 0; i < count; ++i) sums[i] = row[i];
    } else {
        for (std::size_t i = 0; i < count; ++i) sums[i] = static_cast<Sum>(sums[i] + row[i]);
    }
}

// One output row from the block's column sums: each pixel's columns added, then divided with
// rounding. `Channels` samples a pixel; RGB comes out as opaque BGRA.
template <typename Sum, int Channels>
void writeRow(const Sum* sums, const std::vector<int>& edges, int rows, std::uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, out += 4) {
        const int first = edges[std::size_t(x)];
        const int end = std::max(first + 1, edges[std::size_t(x) + 1]);
        std::uint32_t total[Channels] = {};
        for (int sx = first; sx < end; ++sx) {
            const Sum* at = sums + std::size_t(sx) * Channels;
            for (int c = 0; c < Channels; ++c) total[c] += at[c];
        }
        const std::uint32_t n = static_cast<std::uint32_t>((end - first) * rows);
        if constexpr (Channels == 3) {
            out[0] = static_cast<std::uint8_t>((total[2] + n / 2) / n);
            out[1] = static_cast<std::uint8_t>((total[1] + n / 2) / n);
            out[2] = static_cast<std::uint8_t>((total[0] + n / 2) / n);
            out[3] = 255;
        } else {
            for (int c = 0; c < Channels; ++c) out[c] = static_cast<std::uint8_t>((total[c] + n / 2) / n);
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same from 16-bit sums, a pixel's channels added and divided together as four lanes (an RGB
// pixel's fourth lane is the next pixel's red, left unused: the sums hold one sample more than
// the row). The rounded quotient comes from a product with the divisor's reciprocal in single
// precision, exact for blocks of up to 4,096 pixels; larger blocks divide lane by lane.
template <int Channels>
void writeRowNarrow(const std::uint16_t* sums, const std::vector<int>& edges, int rows, std::uint8_t* out, int width) {
    const __m128i zero = _mm_setzero_si128();
    for (int x = 0; x < width; ++x, out += 4) {
        const int first = edges[std::size_t(x)];
        const int end = std::max(first + 1, edges[std::size_t(x) + 1]);
        __m128i total = zero;
        const std::uint16_t* at = sums + std::size_t(first) * Channels;
        for (int sx = first; sx < end; ++sx, at += Channels)
            total = _mm_add_epi32(total, _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), zero));
        const int n = (end - first) * rows;
        __m128i mean;
        if (n <= 4096) {
            const float reciprocal = 1.0f / static_cast<float>(n);
            const __m128 scaled = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_add_epi32(total, _mm_set1_epi32(n / 2))),
                                                        _mm_set1_ps(reciprocal)),
                                             _mm_set1_ps(0.5f * reciprocal));
            mean = _mm_cvttps_epi32(scaled);
        } else {
            alignas(16) std::int32_t lanes[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), total);
            for (std::int32_t& lane : lanes) lane = (lane + n / 2) / n;
            mean = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
        }
        // RGB lanes go out as B, G, R and an opaque alpha.
        if constexpr (Channels == 3)
            mean = _mm_or_si128(_mm_and_si128(_mm_shuffle_epi32(mean, _MM_SHUFFLE(3, 0, 1, 2)), _mm_set_epi32(0, -1, -1, -1)),
                                _mm_set_epi32(255, 0, 0, 0));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(mean, zero), zero);
        const std::uint32_t pixel = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
        std::memcpy(out, &pixel, 4);
    }
}
#else
template <int Channels>
void writeRowNarrow(const std::uint16_t* sums, const std::vector<int>& edges, int rows, std::uint8_t* out, int width) {
    writeRow<std::uint16_t, Channels>(sums, edges, rows, out, width);
}
#endif

}  // namespace
}  // namespace row_reducer

RowReducer::Size RowReducer::fittedSize(int width, int height, int maxPixelSize) {
    if (width < 1 || height < 1 || maxPixelSize < 1 || std::max(width, height) <= maxPixelSize) return {width, height};
    const double factor = static_cast<double>(maxPixelSize) / std::max(width, height);
    return {std::max(1, static_cast<int>(std::lround(width * factor))),
            std::max(1, static_cast<int>(std::lround(height * factor)))};
}

std::unique_ptr<RowReducer> RowReducer::make(int width, int height, int maxPixelSize, Samples samples) {
    if (width < 1 || height < 1 || maxPixelSize < 1 || std::max(width, height) <= maxPixelSize) return nullptr;
    if (width > PixelBuffer::kMaxSide || height > PixelBuffer::kMaxSide) return nullptr;
    const Size size = fittedSize(width, height, maxPixelSize);
    // Every byte is written as its block completes.
    auto out = PixelBuffer::makeForOverwrite(size.width, size.height, PixelFormat::bgra8);
    if (!out) return nullptr;
    return std::make_unique<RowReducer>(width, height, samples, std::move(out));
}

RowReducer::RowReducer(int width, int height, Samples samples, std::shared_ptr<PixelBuffer> out)
    : width_(width), height_(height), samples_(samples), channels_(samples == Samples::rgb8 ? 3 : 4),
      out_(std::move(out)) {
    const int ow = out_->width();
    columnEdges_.resize(std::size_t(ow) + 1);
    for (int x = 0; x <= ow; ++x)
        columnEdges_[std::size_t(x)] = static_cast<int>(static_cast<std::int64_t>(x) * width_ / ow);
    // A block holds at most ⌈height / output height⌉ rows: 16-bit sums hold 257 rows of 255.
    const int oh = out_->height();
    const int tallest = (height_ + oh - 1) / oh;
    const std::size_t samplesPerRow = std::size_t(width_) * std::size_t(channels_);
    if (tallest <= 257) narrowSums_.resize(samplesPerRow + 1);
    else wideSums_.resize(samplesPerRow);
    blockStart_ = 0;
    blockEnd_ = std::max(1, static_cast<int>(std::int64_t{1} * height_ / oh));
}

void RowReducer::addRow(const std::uint8_t* row) {
    if (outputRow_ >= out_->height()) return;
    const std::size_t count = std::size_t(width_) * std::size_t(channels_);
    const bool first = row_ == blockStart_;
    if (!narrowSums_.empty()) row_reducer::accumulate(narrowSums_.data(), row, count, first);
    else row_reducer::accumulate(wideSums_.data(), row, count, first);
    ++row_;
    if (row_ < blockEnd_) return;
    writeOutputRow();
    ++outputRow_;
    const int oh = out_->height();
    blockStart_ = row_;
    blockEnd_ = std::max(blockStart_ + 1, static_cast<int>(static_cast<std::int64_t>(outputRow_ + 1) * height_ / oh));
}

void RowReducer::writeOutputRow() {
    const int rows = blockEnd_ - blockStart_;
    std::uint8_t* out = out_->row(outputRow_);
    const int ow = out_->width();
    if (!narrowSums_.empty()) {
        if (channels_ == 3) row_reducer::writeRowNarrow<3>(narrowSums_.data(), columnEdges_, rows, out, ow);
        else row_reducer::writeRowNarrow<4>(narrowSums_.data(), columnEdges_, rows, out, ow);
    } else {
        if (channels_ == 3) row_reducer::writeRow<std::uint32_t, 3>(wideSums_.data(), columnEdges_, rows, out, ow);
        else row_reducer::writeRow<std::uint32_t, 4>(wideSums_.data(), columnEdges_, rows, out, ow);
    }
}

std::shared_ptr<PixelBuffer> RowReducer::finish() {
    if (outputRow_ < out_->height()) return nullptr;
    if (samples_ == Samples::rgb8) out_->setOpaque(true);
    return out_;
}

}  // namespace imaging
