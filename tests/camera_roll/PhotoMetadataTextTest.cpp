// The short metadata texts of the photo page: exposure times (with the locale's separator, and
// nothing for a time that is not above 0), video lengths and resolution classes.
#include "camera_roll/PhotoMetadataText.h"

#include <gtest/gtest.h>

#include <limits>

TEST(PhotoMetadataText, ExposureTimes) {
    const std::string nb = "\u00A0";
    struct Case {
        double seconds;
        const char* separator;
        std::string text;
    };
    const Case cases[] = {
        {1.0 / 250, ".", "1/250" + nb + "sec"},  {0.5, ".", "1/2.0" + nb + "sec"},
        {1.0 / 8000, ".", "1/8K" + nb + "sec"},  {2, ".", "2.00" + nb + "sec"},
        {0.5, ",", "1/2,0" + nb + "sec"},        {0, ".", ""},
        {-0.01, ".", ""},                         {std::numeric_limits<double>::infinity(), ".", ""},
        {std::numeric_limits<double>::quiet_NaN(), ".", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(formatExposureTime(c.seconds, c.separator), c.text) << c.seconds;
}

TEST(PhotoMetadataText, DurationsAndResolutionClasses) {
    EXPECT_EQ(formatDuration(59.6), "00:60");
    EXPECT_EQ(formatDuration(3725), "01:02:05");
    EXPECT_EQ(formatDuration(3), "00:03");
    EXPECT_EQ(formatDuration(-1), "");
    EXPECT_EQ(resolutionClass(3840, 2160), "4K");
    EXPECT_EQ(resolutionClass(7680, 4320), "8K");
    EXPECT_EQ(resolutionClass(1920, 1080), "1080p");
    EXPECT_EQ(resolutionClass(1280, 720), "720p");
    EXPECT_EQ(resolutionClass(640, 480), "SD");
    // Each class from its first pixel count on.
    EXPECT_EQ(resolutionClass(2560, 1440), "2K");
    EXPECT_EQ(resolutionClass(2560, 1439), "1080p");
    EXPECT_EQ(resolutionClass(7680, 4319), "4K");
    EXPECT_EQ(resolutionClass(3840, 2159), "2K");
    EXPECT_EQ(resolutionClass(1920, 1079), "720p");
    EXPECT_EQ(resolutionClass(1280, 719), "SD");
    EXPECT_EQ(resolutionClass(0, 480), "");
    // A product past 32 bits still classes right.
    EXPECT_EQ(resolutionClass(65536, 65536), "8K");
}
