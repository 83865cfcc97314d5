#pragma once
// Premultiplied 32-bit noise (a bitmap's pixels): opaque, or of every opacity, as an icon's
// contents are. The same seed gives the same pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

inline std::vector<std::uint32_t> noisePixels(int width, int height, std::uint32_t seed, bool seeThrough = false) {
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    std::uint32_t state = seed;
    for (auto& p : pixels) {
        state = state * 1664525u + 1013904223u;
        p = 0xff000000u | (state >> 8);
        if (!seeThrough) continue;
        const std::uint32_t alpha = state >> 24;
        const auto part = [&](int shift) { return (((p >> shift) & 0xffu) * alpha / 255u) << shift; };
        p = (alpha << 24) | part(16) | part(8) | part(0);
    }
    return pixels;
}

}  // namespace test_support
