/*
 * Checks three ways to convert numbers without silent damage. exactCast gives an empty optional
 * when an integer does not fit, saturatingCast gives the nearest limit instead, and roundedCast
 * rounds a double and then yields it only if the result fits. The tables concentrate on values at
 * and just past the limits of each target type.
 */
#include "platform/foundation/NumericConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace numeric_conversion_tests {

using foundation::exactCast;
using foundation::roundedCast;
using foundation::saturatingCast;

namespace {

// The int limits are held in 64 bits so that adding or subtracting 1 below steps past them without
// overflow.
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();

}  // namespace

// A 64-bit number whose low 32 bits are a small number never reads as that number.
TEST(NumericConversionTest, ANumberThatDoesNotFitIsNeverTruncated) {
    struct Case {
        std::int64_t value;
        std::optional<int> asInt;
        std::optional<std::uint32_t> asUInt32;
        int saturated;
    };
    // The low 32 bits of 2^32 + 4 are just 4, so plain truncation would return 4; the row expects
    // nothing from the exact casts and the int maximum from saturation. kIntMax + 1 fits 32
    // unsigned bits but not int, so its two exact results differ.
    const Case cases[] = {
        {0, 0, 0u, 0},
        {kIntMax, int(kIntMax), std::uint32_t(kIntMax), int(kIntMax)},
        {kIntMax + 1, std::nullopt, std::uint32_t(kIntMax + 1), int(kIntMax)},
        {kIntMin, int(kIntMin), std::nullopt, int(kIntMin)},
        {kIntMin - 1, std::nullopt, std::nullopt, int(kIntMin)},
        {(std::int64_t(1) << 32) + 4, std::nullopt, std::nullopt, int(kIntMax)},
        {-1, -1, std::nullopt, -1},
        {std::numeric_limits<std::int64_t>::max(), std::nullopt, std::nullopt, int(kIntMax)},
        {std::numeric_limits<std::int64_t>::min(), std::nullopt, std::nullopt, int(kIntMin)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(exactCast<int>(c.value), c.asInt);
        EXPECT_EQ(exactCast<std::uint32_t>(c.value), c.asUInt32);
        EXPECT_EQ(saturatingCast<int>(c.value), c.saturated);
    }
    // Going through a signed type first would turn this value into -1, so the source's
    // unsignedness has to be respected.
    EXPECT_EQ(saturatingCast<int>(std::numeric_limits<std::uint64_t>::max()), int(kIntMax));
    // A negative number clamps to 0 instead of wrapping to 4294967291.
    EXPECT_EQ(saturatingCast<std::uint32_t>(-5), 0u);
}

TEST(NumericConversionTest, ADoubleIsRoundedOnlyWhenTheResultFits) {
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::optional<int> asInt;
        std::optional<std::int64_t> asInt64;
    };
    // Halves round away from zero, and the fit is judged after rounding: 2147483647.4 becomes
    // 2147483647 and fits int, while 2147483647.5 becomes 2147483648 and does not.
    // 9223372036854775808.0 is 2^63, one above the int64 maximum. That maximum has no exact double
    // and converts to 2^63, so a simple "not greater than" test would let it through.
    const Case cases[] = {
        {2.5, 3, 3},
        {-2.5, -3, -3},
        {2147483647.4, int(kIntMax), kIntMax},
        {2147483647.5, std::nullopt, kIntMax + 1},
        {-2147483648.4, int(kIntMin), kIntMin},
        {-2147483648.6, std::nullopt, kIntMin - 1},
        {1e300, std::nullopt, std::nullopt},
        {9223372036854775808.0, std::nullopt, std::nullopt},
        {-9223372036854775808.0, std::nullopt, std::numeric_limits<std::int64_t>::min()},
        {infinity, std::nullopt, std::nullopt},
        {-infinity, std::nullopt, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(roundedCast<int>(c.value), c.asInt);
        EXPECT_EQ(roundedCast<std::int64_t>(c.value), c.asInt64);
    }
    // -0.4 rounds to zero and fits an unsigned type; -0.6 rounds to -1 and does not.
    EXPECT_EQ(roundedCast<std::uint32_t>(-0.4), 0u);
    EXPECT_EQ(roundedCast<std::uint32_t>(-0.6), std::nullopt);
}

}  // namespace numeric_conversion_tests
