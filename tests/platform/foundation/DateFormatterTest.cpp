#include "platform/foundation/DateFormatter.h"

#include <gtest/gtest.h>

namespace date_formatter_tests {

using foundation::Date;
using foundation::DateFormatter;
using foundation::Locale;
using foundation::TimeZone;
using Style = foundation::DateFormatter::Style;

namespace {

// 2024-03-05 14:07:09 UTC, a Tuesday.
const Date kTuesday(1709647629);
const std::string kNarrowNoBreakSpace = "\u202F";

DateFormatter formatter(const char* locale, const char* zone, Style date, Style time) {
    DateFormatter f;
    f.setLocale(Locale(locale));
    f.setTimeZone(*TimeZone::named(zone));
    f.setDateStyle(date);
    f.setTimeStyle(time);
    return f;
}

class DateFormatterTest : public ::testing::Test {
protected:
    void TearDown() override { Date::setClockSource({}); }
};

struct StyleCase {
    const char* locale;
    const char* zone;
    Style date;
    Style time;
    std::string expected;
};

TEST_F(DateFormatterTest, StylesByLocaleAndZone) {
    const std::string at = kNarrowNoBreakSpace;
    const StyleCase cases[] = {
        {"en_US", "UTC", Style::Short, Style::None, "3/5/24"},
        {"en_US", "UTC", Style::Medium, Style::None, "Mar 5, 2024"},
        {"en_US", "UTC", Style::Long, Style::None, "March 5, 2024"},
        {"en_US", "UTC", Style::None, Style::Short, "2:07" + at + "PM"},
        {"en_US", "UTC", Style::None, Style::Medium, "2:07:09" + at + "PM"},
        {"en_US", "UTC", Style::Short, Style::Short, "3/5/24, 2:07" + at + "PM"},
        {"en_US", "America/Los_Angeles", Style::Short, Style::Short, "3/5/24, 6:07" + at + "AM"},
        {"en_US", "Asia/Tokyo", Style::Medium, Style::Short, "Mar 5, 2024, 11:07" + at + "PM"},
        {"de_DE", "UTC", Style::Short, Style::Short, "05.03.24, 14:07"},
        {"de_DE", "Europe/Berlin", Style::Medium, Style::Medium, "05.03.2024, 15:07:09"},
        {"de_DE", "UTC", Style::Long, Style::None, "5. März 2024"},
        {"fr_FR", "UTC", Style::Short, Style::Short, "05/03/2024 14:07"},
        {"fr_FR", "Europe/Paris", Style::Medium, Style::None, "5 mars 2024"},
        {"en_US", "UTC", Style::None, Style::None, ""},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.zone);
        EXPECT_EQ(formatter(c.locale, c.zone, c.date, c.time).string(kTuesday), c.expected);
    }
}

TEST_F(DateFormatterTest, FixedFormatsFormatAndParse) {
    DateFormatter stamp;
    stamp.setTimeZone(TimeZone::utc());
    stamp.setDateFormat("yyyy:MM:dd");
    EXPECT_EQ(stamp.string(kTuesday), "2024:03:05");
    EXPECT_EQ(stamp.string(Date(-1)), "1969:12:31");

    // Reading the EXIF form: a two-letter year pattern still reads a four-digit year in full.
    DateFormatter exif;
    exif.setLocale(Locale("en_US"));
    exif.setTimeZone(*TimeZone::named("Europe/Berlin"));
    exif.setDateFormat("yy:MM:dd HH:mm:ss");
    EXPECT_EQ(exif.date("2024:03:05 15:07:09"), kTuesday);
    EXPECT_EQ(exif.date("1999:12:31 23:59:59"), Date(946681199));
    EXPECT_EQ(exif.string(kTuesday), "24:03:05 15:07:09");

    // Text that does not match, wholly, reads as nothing.
    for (const char* bad : {"", "2024:03:05", "2024:03:05 15:07:09 trailing", "garbage",
                            "2024:13:45 99:99:99"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(exif.date(bad));
    }

    // A style replaces a fixed format.
    exif.setDateStyle(Style::Short);
    EXPECT_EQ(exif.dateFormat(), "");
    EXPECT_EQ(exif.string(kTuesday), "3/5/24");
}

TEST_F(DateFormatterTest, RelativeDatesNameTheDayAgainstTheClock) {
    // "Now" is the next day at 00:30 in Berlin, so the test date (15:07 there) was yesterday.
    Date::setClockSource([] { return 1709681400.0; });  // 2024-03-05 23:30 UTC
    DateFormatter english = formatter("en_US", "Europe/Berlin", Style::Short, Style::None);
    english.setDoesRelativeDateFormatting(true);
    EXPECT_EQ(english.string(kTuesday), "Yesterday");
    EXPECT_EQ(english.string(Date(1709681400)), "Today");
    EXPECT_EQ(english.string(Date(1709681400 + 86400)), "Tomorrow");
    // Two days back has no word in English: the date is written out.
    EXPECT_EQ(english.string(kTuesday.addingTimeInterval(-86400)), "3/4/24");

    // In UTC the same instant is still the same day.
    DateFormatter utc = formatter("en_US", "UTC", Style::Medium, Style::Short);
    utc.setDoesRelativeDateFormatting(true);
    const std::string today = utc.string(kTuesday);
    EXPECT_EQ(today.rfind("Today", 0), 0u) << today;
    EXPECT_NE(today.find("2:07"), std::string::npos) << today;

    DateFormatter german = formatter("de_DE", "Europe/Berlin", Style::Medium, Style::Short);
    german.setDoesRelativeDateFormatting(true);
    EXPECT_EQ(german.string(kTuesday), "Gestern, 15:07");
    EXPECT_EQ(german.string(kTuesday.addingTimeInterval(-86400)), "Vorgestern, 15:07");
    EXPECT_EQ(german.string(kTuesday.addingTimeInterval(-3 * 86400)), "02.03.2024, 15:07");

    // Relative formatting leaves fixed formats alone.
    DateFormatter fixed;
    fixed.setTimeZone(TimeZone::utc());
    fixed.setDateFormat("yyyy-MM-dd");
    fixed.setDoesRelativeDateFormatting(true);
    EXPECT_EQ(fixed.string(kTuesday), "2024-03-05");
}

TEST_F(DateFormatterTest, TimeZonesAndCurrentSettings) {
    EXPECT_TRUE(TimeZone::named("UTC"));
    EXPECT_TRUE(TimeZone::named("Europe/Berlin"));
    EXPECT_FALSE(TimeZone::named("Mars/Olympus_Mons"));
    EXPECT_FALSE(TimeZone::named(""));

    TimeZone::setCurrent(*TimeZone::named("Asia/Tokyo"));
    Locale::setCurrent(Locale("de_DE"));
    DateFormatter current;
    current.setDateStyle(Style::Short);
    current.setTimeStyle(Style::Short);
    EXPECT_EQ(current.string(kTuesday), "05.03.24, 23:07");
    TimeZone::setCurrent(std::nullopt);
    Locale::setCurrent(std::nullopt);
}

}  // namespace

}  // namespace date_formatter_tests

namespace date_formatter_tests {
namespace {

// A clock read beyond the dates a four-digit year holds comes back as the nearer end of that
// span, never as a date in another century (nanoseconds since 1970 overflow past 2262: a clock at
// the year 10000 read through them gave 1817); a clock within it reads as it is.
TEST(DateBounds, AClockFarOutReadsAsTheNearerEndOfTheSpan) {
    const struct {
        const char* what;
        long long seconds;
        long nanoseconds;
        double read;
    } cases[] = {
        {"now-ish, with its fraction", 1709647629, 500000000, 1709647629.5},
        {"the year 2262 and past it", 9300000000LL, 0, 9300000000.0},
        {"the year 10000", 253402300800LL, 0, Date::kLatestSeconds},
        {"the year 292277026596", 9223372036854775807LL, 999999999, Date::kLatestSeconds},
        {"before the year 1000", -62135596900LL, 0, Date::kEarliestSeconds},
        {"the span's last second", 253402214399LL, 0, Date::kLatestSeconds},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Date::boundedSeconds(c.seconds, c.nanoseconds), c.read) << c.what;
    EXPECT_EQ(Date(Date::kLatestSeconds).description(), "9999-12-30 23:59:59 +0000");
    EXPECT_EQ(Date(Date::kEarliestSeconds).description(), "1000-01-02 00:00:00 +0000");
    // The system clock itself reads within the span, close to the library's own reading.
    const double system = Date::systemSeconds();
    EXPECT_GT(system, 1.6e9);
    EXPECT_LE(system, Date::kLatestSeconds);
}

}  // namespace
}  // namespace date_formatter_tests
