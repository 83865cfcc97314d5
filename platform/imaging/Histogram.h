#pragma once
// Histograms of a picture: how many pixels hold each of the 256 levels of red, green and blue.
// Colour is counted as stored (premultiplied, like every buffer with alpha). A luminance curve is
// drawn from these counts (a weighted sum of the three channels' bins), so no pixel's luminance
// is counted.
//
// Large pictures are counted in bands of rows on several threads, each into counters of its own,
// which are summed at the end.

#include "platform/imaging/PixelBuffer.h"

#include <array>
#include <cstdint>
#include <optional>

namespace imaging {

struct Histogram {
    static constexpr int kBins = 256;
    using Bins = std::array<std::uint32_t, kBins>;

    Bins red{};
    Bins green{};
    Bins blue{};
    // The number of pixels counted (every channel's bins add up to it).
    std::uint64_t pixelCount = 0;
};

// The histogram of a picture in a colour format (BGRA8 directly, 16-bit colour rounded to 8 bits);
// nothing for Bayer and depth buffers. `maxThreads` caps the threads (0: as many as pay).
std::optional<Histogram> countHistogram(const PixelBuffer& buffer, unsigned maxThreads = 0);

}  // namespace imaging
