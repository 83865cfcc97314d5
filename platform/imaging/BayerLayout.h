// How a Bayer RAW buffer's samples are laid out: the colour filter over the top-left 2 x 2
// photosites and the sensor's black and white levels.
#pragma once

#include <cstdint>
#include <optional>

namespace imaging {

// Named by the colours of the top-left 2 x 2 photosites, row by row.
enum class CfaPattern : int { rggb = 0, grbg = 1, gbrg = 2, bggr = 3 };

std::optional<CfaPattern> cfaPatternFromRaw(int raw);

struct BayerLayout {
    CfaPattern pattern = CfaPattern::rggb;
    std::uint16_t blackLevel = 0;
    std::uint16_t whiteLevel = 65535;
    friend bool operator==(const BayerLayout&, const BayerLayout&) = default;

    // The colour (0 red, 1 green, 2 blue) of the photosite at column x, row y.
    int colorAt(int x, int y) const;
};

}  // namespace imaging
