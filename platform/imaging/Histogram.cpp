#include "platform/imaging/Histogram.h"

#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/RowParallel.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace imaging {

namespace histogram {

// Below this many pixels a second thread costs more than it saves.
constexpr std::int64_t kPixelsPerThread = 256 * 1024;
constexpr unsigned kMostThreads = 4;

// Counts BGRA8 rows [first, last) into `out`.
void countRows(const PixelBuffer& buffer, int first, int last, Histogram& out) {
    // Each channel counts into four tables, taken in turn pixel by pixel, so that neighbouring
    // pixels of the same level (most of a picture) do not wait on one another's increment. The
    // twelve tables fill 12 KB, well inside the first-level cache.
    constexpr int kTables = 4;
    struct Tables {
        alignas(64) std::uint32_t blue[kTables][256];
        std::uint32_t green[kTables][256];
        std::uint32_t red[kTables][256];
    };
    Tables t{};
    // A pixel's bytes B, G, R, A read as one 32-bit word.
    constexpr bool little = std::endian::native == std::endian::little;
    constexpr int kBlueShift = little ? 0 : 24, kGreenShift = little ? 8 : 16, kRedShift = little ? 16 : 8;
    const auto count = [&t](int table, std::uint32_t pixel) {
        ++t.blue[table][(pixel >> kBlueShift) & 0xff];
        ++t.green[table][(pixel >> kGreenShift) & 0xff];
        ++t.red[table][(pixel >> kRedShift) & 0xff];
    };
    const int width = buffer.width();
    for (int y = first; y < last; ++y) {
        const std::uint8_t* row = buffer.row(y);
        int x = 0;
        for (; x + kTables <= width; x += kTables) {
            std::uint32_t pixels[kTables];
            std::memcpy(pixels, row + static_cast<std::size_t>(x) * 4, sizeof pixels);
            for (int k = 0; k < kTables; ++k) count(k, pixels[k]);
        }
        for (; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, sizeof pixel);
            count(0, pixel);
        }
    }
    for (std::size_t i = 0; i < 256; ++i) {
        std::uint32_t blue = 0, green = 0, red = 0;
        for (int k = 0; k < kTables; ++k) {
            blue += t.blue[k][i];
            green += t.green[k][i];
            red += t.red[k][i];
        }
        out.blue[i] += blue;
        out.green[i] += green;
        out.red[i] += red;
    }
    out.pixelCount += static_cast<std::uint64_t>(last - first) * static_cast<std::uint64_t>(width);
}

void add(Histogram& into, const Histogram& part) {
    for (std::size_t i = 0; i < 256; ++i) {
        into.red[i] += part.red[i];
        into.green[i] += part.green[i];
        into.blue[i] += part.blue[i];
    }
    into.pixelCount += part.pixelCount;
}

}  // namespace histogram

std::optional<Histogram> countHistogram(const PixelBuffer& buffer, unsigned maxThreads) {
    std::shared_ptr<PixelBuffer> converted;
    const PixelBuffer* bgra = &buffer;
    if (buffer.format() != PixelFormat::bgra8) {
        converted = convertedToBGRA8(buffer);
        if (!converted) return std::nullopt;
        bgra = converted.get();
    }
    const int height = bgra->height();
    const std::int64_t pixels = static_cast<std::int64_t>(bgra->width()) * height;
    unsigned threads = static_cast<unsigned>(
        std::clamp<std::int64_t>(pixels / histogram::kPixelsPerThread, 1, histogram::kMostThreads));
    threads = std::min({threads, static_cast<unsigned>(rowParallelism()), static_cast<unsigned>(height)});
    if (maxThreads > 0) threads = std::min(threads, maxThreads);

    Histogram total;
    if (threads <= 1) {
        histogram::countRows(*bgra, 0, height, total);
        return total;
    }
    // Bands of rows on the row workers (the calling thread among them), each counted apart and
    // added up at the end: twice as many bands as threads, so that a thread that finishes early
    // takes over rows from one that started late (the machine's other work may hold a core).
    std::mutex mutex;
    const int bands = 2 * static_cast<int>(threads);
    const int rowsPerBand = std::max(1, (height + bands - 1) / bands);
    parallelRows(
        height,
        [&](int begin, int end) {
            Histogram part;
            histogram::countRows(*bgra, begin, end, part);
            std::lock_guard lock(mutex);
            histogram::add(total, part);
        },
        rowsPerBand);
    return total;
}

}  // namespace imaging
