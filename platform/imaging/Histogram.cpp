#include "platform/imaging/Histogram.h"

#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/RowParallel.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace imaging {

namespace {

// Below this many pixels a second thread costs more than it saves.
constexpr std::int64_t kPixelsPerThread = 256 * 1024;
constexpr unsigned kMostThreads = 4;

// Counts BGRA8 rows [first, last) into `out`.
void countRows(const PixelBuffer& buffer, int first, int last, Histogram& out) {
    // Each channel counts into two tables, alternating by pixel, so that neighbouring pixels of the
    // same level do not wait on one another's increment.
    std::array<std::array<std::uint32_t, 256>, 2> red{}, green{}, blue{}, luma{};
    const int width = buffer.width();
    for (int y = first; y < last; ++y) {
        const std::uint8_t* p = buffer.row(y);
        int x = 0;
        for (; x + 1 < width; x += 2, p += 8) {
            const unsigned b0 = p[0], g0 = p[1], r0 = p[2];
            const unsigned b1 = p[4], g1 = p[5], r1 = p[6];
            ++blue[0][b0];
            ++green[0][g0];
            ++red[0][r0];
            ++luma[0][(77 * r0 + 150 * g0 + 29 * b0 + 128) >> 8];
            ++blue[1][b1];
            ++green[1][g1];
            ++red[1][r1];
            ++luma[1][(77 * r1 + 150 * g1 + 29 * b1 + 128) >> 8];
        }
        if (x < width) {
            const unsigned b0 = p[0], g0 = p[1], r0 = p[2];
            ++blue[0][b0];
            ++green[0][g0];
            ++red[0][r0];
            ++luma[0][(77 * r0 + 150 * g0 + 29 * b0 + 128) >> 8];
        }
    }
    for (int i = 0; i < 256; ++i) {
        out.red[static_cast<std::size_t>(i)] += red[0][static_cast<std::size_t>(i)] + red[1][static_cast<std::size_t>(i)];
        out.green[static_cast<std::size_t>(i)] += green[0][static_cast<std::size_t>(i)] + green[1][static_cast<std::size_t>(i)];
        out.blue[static_cast<std::size_t>(i)] += blue[0][static_cast<std::size_t>(i)] + blue[1][static_cast<std::size_t>(i)];
        out.luminance[static_cast<std::size_t>(i)] += luma[0][static_cast<std::size_t>(i)] + luma[1][static_cast<std::size_t>(i)];
    }
    out.pixelCount += static_cast<std::uint64_t>(last - first) * static_cast<std::uint64_t>(width);
}

void add(Histogram& into, const Histogram& part) {
    for (std::size_t i = 0; i < 256; ++i) {
        into.red[i] += part.red[i];
        into.green[i] += part.green[i];
        into.blue[i] += part.blue[i];
        into.luminance[i] += part.luminance[i];
    }
    into.pixelCount += part.pixelCount;
}

}  // namespace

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
    unsigned threads = static_cast<unsigned>(std::clamp<std::int64_t>(pixels / kPixelsPerThread, 1, kMostThreads));
    threads = std::min({threads, static_cast<unsigned>(rowParallelism()), static_cast<unsigned>(height)});
    if (maxThreads > 0) threads = std::min(threads, maxThreads);

    Histogram total;
    if (threads <= 1) {
        countRows(*bgra, 0, height, total);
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
            countRows(*bgra, begin, end, part);
            std::lock_guard lock(mutex);
            add(total, part);
        },
        rowsPerBand);
    return total;
}

}  // namespace imaging
