// Shutter durations as the screens and the strip write them.
#include "manual_screens/ControlStripView.h"
#include "manual_screens/DurationText.h"
#include "manual_screens/ExposureScreenVC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace duration_text_tests {
namespace {

// Holds the duration texts to fixed expectations: a table of seconds goes through both the shared
// formatter and the strip's own function, which must agree, then the thousands letter, the decimal
// separator and the empty text for unusable input are checked.
TEST(DurationTextTest, FractionsWholeSecondsAndThousands) {
    // The texts follow the inverse: 0.09 gives 11.1 and loses its decimal, 1/1250 gives 1.25
    // thousand and reads 1/1k, while 0.96 gives 1.04 yet must read 1.0, not 1/1.0.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{1.0 / 60, "1/60"},   {1.0 / 125, "1/125"}, {0.09, "1/11"},       {0.1, "1/10.0"},    {0.25, "1/4.0"},
                 {0.5, "1/2.0"},      {1.0 / 3, "1/3.0"},   {0.9, "1/1.1"},       {1.0 / 1000, "1/1k"}, {1.0 / 1250, "1/1k"},
                 {1.0 / 8000, "1/8k"}, {1.0 / 128000, "1/128k"}, {0.96, "1.0"},   {1, "1.0"},         {2, "2.0"},
                 {30, "30.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DurationText::format(c.seconds, "k"), c.text);
        EXPECT_EQ(ControlStripView::formattedDuration(c.seconds), c.text);
    }
    // The exposure screen writes thousands with a capital.
    EXPECT_EQ(DurationText::format(1.0 / 8000, "K"), "1/8K");
}

TEST(DurationTextTest, TheLocaleSeparatorAndDurationsThatAreNotPositive) {
    EXPECT_EQ(DurationText::format(0.5, "k", ","), "1/2,0");
    EXPECT_EQ(DurationText::format(2, "k", ","), "2,0");
    // A thousands fraction has no decimals to replace.
    EXPECT_EQ(DurationText::format(1.0 / 4000, "k", ","), "1/4k");
    // Positive infinity is greater than zero, so a check of the sign alone would not turn all five
    // values away.
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(DurationText::format(bad, "k"), "");
        EXPECT_EQ(ExposureScreenVC::formattedDuration(bad), "");
    }
}

}  // namespace
}  // namespace duration_text_tests
