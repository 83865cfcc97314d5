/*
 * Converts between 16-bit half floats and 32-bit floats by moving bit fields, with no
 * floating-point arithmetic. Widening is exact; narrowing rounds to the nearest half, ties going
 * to the even one.
 */
#include "platform/imaging/Float16.h"

#include <bit>
#include <cstring>

namespace imaging {

float halfToFloat(std::uint16_t half) {
    const std::uint32_t sign = static_cast<std::uint32_t>(half & 0x8000u) << 16;
    std::uint32_t exponent = (half >> 10) & 0x1Fu;
    std::uint32_t mantissa = half & 0x3FFu;
    std::uint32_t bits;
    if (exponent == 0x1F) {
        bits = sign | 0x7F800000u | (mantissa << 13);  // infinity or NaN
    } else if (exponent != 0) {
        // The exponent biases differ by 127 - 15 = 112: 1.0 is 0x3C00 with exponent 15, which
        // becomes 127.
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    } else if (mantissa == 0) {
        bits = sign;
    } else {
        // Subnormal: shift until the leading one reaches the implicit bit.
        exponent = 113;
        // The smallest subnormal, 0x0001, shifts ten times and ends with exponent 103, which
        // stands for 2 to the power of -24.
        while ((mantissa & 0x400u) == 0) {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
    }
    return std::bit_cast<float>(bits);
}

std::uint16_t floatToHalf(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint16_t sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
    const std::uint32_t exponent = (bits >> 23) & 0xFFu;
    std::uint32_t mantissa = bits & 0x7FFFFFu;
    if (exponent == 0xFF) {
        return static_cast<std::uint16_t>(sign | 0x7C00u | (mantissa ? 0x200u : 0u));
    }
    const int halfExponent = static_cast<int>(exponent) - 127 + 15;
    if (halfExponent >= 0x1F) return static_cast<std::uint16_t>(sign | 0x7C00u);
    if (halfExponent <= 0) {
        if (halfExponent < -10) return sign;  // too small even for a subnormal
        mantissa |= 0x800000u;
        // One more bit is dropped for each step below exponent 1. At -10 the shift is 24, and a
        // value exactly half the smallest subnormal ties to zero.
        const int shift = 14 - halfExponent;
        std::uint32_t half = mantissa >> shift;
        const std::uint32_t rest = mantissa & ((1u << shift) - 1);
        const std::uint32_t halfway = 1u << (shift - 1);
        if (rest > halfway || (rest == halfway && (half & 1u))) ++half;
        return static_cast<std::uint16_t>(sign | half);
    }
    std::uint32_t half = (static_cast<std::uint32_t>(halfExponent) << 10) | (mantissa >> 13);
    const std::uint32_t rest = mantissa & 0x1FFFu;
    // 65520 lies halfway between 65504 (0x7BFF, odd) and 65536, so it rounds up to 0x7C00,
    // infinity.
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1u))) ++half;  // may carry into infinity
    return static_cast<std::uint16_t>(sign | half);
}

}  // namespace imaging
