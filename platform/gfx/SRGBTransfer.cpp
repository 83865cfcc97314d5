/*
 * Divides dark values and applies a power curve to the rest: 0.04 gives about 0.0031, 0.5 about
 * 0.214.
 */
#include "platform/gfx/SRGBTransfer.h"

#include <cmath>

namespace gfx {

double srgbToLinear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

}  // namespace gfx
