// IEEE 754 half-precision floats, as depth and disparity maps store them.
#pragma once

#include <cstdint>

namespace imaging {

float halfToFloat(std::uint16_t half);
// Rounds to nearest even; values beyond the half range become infinities, NaN stays NaN.
std::uint16_t floatToHalf(float value);

}  // namespace imaging
