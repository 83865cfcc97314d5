// The stored file-format and shooting-mode numbers as typed values: every number reads as a format
// (JPG for those that name none), and only the sensor's own RAW formats count as Bayer RAW.
#include "common/FileFormat.h"
#include "common/ShootingMode.h"

#include <gtest/gtest.h>

TEST(FileFormat, EveryStoredNumberReadsAsAFormat) {
    const struct {
        long long number;
        FileFormat format;
        bool bayerRaw;
    } cases[] = {
        {0, FileFormat::jpg, false},     {1, FileFormat::jpgHigh, false},   {2, FileFormat::tiff, false},
        {3, FileFormat::png, false},     {4, FileFormat::raw, true},        {5, FileFormat::rawPlus, true},
        {6, FileFormat::heif, false},    {7, FileFormat::heifHigh, false},  {8, FileFormat::proRaw, false},
        {9, FileFormat::proRawPlus, false},
        // Numbers that name no format.
        {-1, FileFormat::jpg, false},    {10, FileFormat::jpg, false},      {1LL << 40, FileFormat::jpg, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(file_format::fromNumber(c.number), c.format);
        EXPECT_EQ(file_format::isBayerRaw(file_format::fromNumber(c.number)), c.bayerRaw);
    }
    for (int number = 0; number <= 9; ++number) EXPECT_EQ(file_format::rawValue(file_format::fromNumber(number)), number);
}

TEST(ShootingMode, NumbersZeroToEightAreTheModes) {
    EXPECT_EQ(shooting_mode::fromNumber(0), ShootingMode::burst);
    EXPECT_EQ(shooting_mode::fromNumber(1), ShootingMode::singleShot);
    EXPECT_EQ(shooting_mode::fromNumber(8), ShootingMode::dualPhoto);
    for (int number = 0; number <= 8; ++number) EXPECT_EQ(shooting_mode::rawValue(*shooting_mode::fromNumber(number)), number);
    EXPECT_FALSE(shooting_mode::fromNumber(-1).has_value());
    EXPECT_FALSE(shooting_mode::fromNumber(9).has_value());
    EXPECT_TRUE(shooting_mode::isTimer(ShootingMode::timer5) && shooting_mode::isTimer(ShootingMode::timer30));
    EXPECT_FALSE(shooting_mode::isTimer(ShootingMode::singleShot) || shooting_mode::isTimer(ShootingMode::bracket));
}
