#pragma once
// Conversions between number types that never wrap or truncate silently: an exact one that says
// when a value does not fit, a saturating one that stops at the target's limits, and a rounding
// one from a double that refuses what is not finite or lies outside the target's range.

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <utility>

namespace foundation {

// `value` as To, or nothing when To cannot hold it.
template <std::integral To, std::integral From>
constexpr std::optional<To> exactCast(From value) noexcept {
    if (!std::in_range<To>(value)) return std::nullopt;
    return static_cast<To>(value);
}

// `value` as To, held at To's smallest or largest value when it lies beyond them.
template <std::integral To, std::integral From>
constexpr To saturatingCast(From value) noexcept {
    if (std::cmp_less(value, std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
    if (std::cmp_greater(value, std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
    return static_cast<To>(value);
}

// `value` rounded to the nearest integer (halves away from zero) as To, or nothing when it is
// not finite or the rounded value does not fit.
template <std::integral To>
std::optional<To> roundedCast(double value) noexcept {
    if (!std::isfinite(value)) return std::nullopt;
    const double rounded = std::round(value);
    // 2^digits is exact in a double, unlike To's largest value.
    const double limit = std::ldexp(1.0, std::numeric_limits<To>::digits);
    const double lowest = std::numeric_limits<To>::is_signed ? -limit : 0.0;
    if (rounded < lowest || rounded >= limit) return std::nullopt;
    return static_cast<To>(rounded);
}

}  // namespace foundation
