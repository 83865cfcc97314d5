/*
 * Measures contrast in two passes over a box's pixels: the first counts colours to pick the
 * background, the second looks for the pixel that contrasts most with it. One pixel is enough to
 * set the ink, so the ratio is the box's strongest contrast, not an average.
 */
#include "tests/e2e/support/InkContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

namespace e2e {

namespace ink_contrast {
namespace {

double linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    // Undoes the sRGB curve, which is a straight line near black: channel 10 (0.039) is divided,
    // 11 (0.043) takes the power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace
}  // namespace ink_contrast

double relativeLuminance(gfx::RGBA8 colour) {
    using ink_contrast::linear;
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double contrastRatio(gfx::RGBA8 a, gfx::RGBA8 b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

InkContrast inkContrast(const gfx::Bitmap& shot, const PointBox& box) {
    const double s = shot.scale() > 0 ? shot.scale() : 1;
    // Both edges are rounded, not the width, then clamped to the bitmap: at scale 2, x 10.3 and
    // width 5 cover pixels 21 up to but excluding 31.
    const int x0 = std::max(0, static_cast<int>(std::lround(box.x * s)));
    const int y0 = std::max(0, static_cast<int>(std::lround(box.y * s)));
    const int x1 = std::min(shot.pixelWidth(), static_cast<int>(std::lround((box.x + box.width) * s)));
    const int y1 = std::min(shot.pixelHeight(), static_cast<int>(std::lround((box.y + box.height) * s)));
    InkContrast found;
    // An empty box, or one outside the bitmap, keeps ratio 1; past here counts has an entry to
    // dereference.
    if (x1 <= x0 || y1 <= y0) return found;
    // The most common colour, by exact value: a flat panel, a card or a blurred backdrop repeats.
    std::map<std::uint32_t, int> counts;
    const auto key = [](gfx::RGBA8 p) { return (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b; };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++counts[key(shot.pixel(x, y))];
    // On a tie the smallest packed value wins, as the map is ordered by it.
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    found.background = {static_cast<std::uint8_t>(most->first >> 16), static_cast<std::uint8_t>(most->first >> 8),
                        static_cast<std::uint8_t>(most->first), 255};
    // Starting from the background, a box of one colour finds nothing greater and ends at ratio 1.
    found.ink = found.background;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto p = shot.pixel(x, y);
            p.a = 255;
            if (contrastRatio(p, found.background) > contrastRatio(found.ink, found.background)) found.ink = p;
        }
    found.ratio = contrastRatio(found.ink, found.background);
    return found;
}

std::string describe(const InkContrast& contrast) {
    char text[96];
    std::snprintf(text, sizeof text, "ink (%d, %d, %d) on (%d, %d, %d): %.2f:1", contrast.ink.r, contrast.ink.g,
                  contrast.ink.b, contrast.background.r, contrast.background.g, contrast.background.b, contrast.ratio);
    return text;
}

}  // namespace e2e
