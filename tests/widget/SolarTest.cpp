// The sun-event calculator and the phase of the sun around a moment.
//
// Reference times for the almanac tables were computed for this test with the solar position
// equations published by NOAA's Global Monitoring Laboratory (Meeus's low-precision sun, refraction
// and solar disc giving a zenith of 90.833°), for the local calendar date. They agree with the
// published sunrise and sunset tables for these places to the minute.
#include "widget/Solar.h"
#include "widget/SolarPhase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace solar_tests {

using foundation::Date;
using widget::Solar;
using widget::SolarPhase;

namespace {

// "2024-06-21 12:48:13" or "2024-06-21 12:48", UTC.
Date utc(const char* text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const int read = std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    EXPECT_GE(read, 5) << text;
    const std::chrono::sys_days days{std::chrono::year(year) / month / day};
    return Date(static_cast<double>(days.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second);
}

std::string text(const std::optional<Date>& date) { return date ? date->description() : "none"; }

// The UTC offset in hours of each place of the tables, for readable local times.
Date local(const char* text, double utcOffsetHours) { return utc(text).addingTimeInterval(-utcOffsetHours * 3600); }

TEST(SolarTest, MeetsTheWorkedExamplesToTheSecond) {
    struct Case {
        const char* date;
        double latitude, longitude;
        const char* sunrise;
        const char* sunset;
        const char* goldenHour;    // nullptr: not checked
        const char* civilSunrise;  // nullptr: not checked
        const char* civilSunset;   // nullptr: not checked
    };
    const Case cases[] = {
        // West of Greenwich the sunset, before 12 UT, moves to the next UTC day.
        {"2024-06-21 12:00:00", 37.2, -122.0, "2024-06-21 12:48:13", "2024-06-22 03:31:41", "2024-06-22 02:52:53",
         "2024-06-21 12:17:13", "2024-06-22 04:02:41"},
        // East of it the sunrise, after 12 UT, moves to the UTC day before.
        {"2024-12-01 03:00:00", 35.68, 139.69, "2024-11-30 21:32:42", "2024-12-01 07:27:55", nullptr, nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const auto solar = Solar::make(utc(c.date), c.latitude, c.longitude);
        ASSERT_TRUE(solar);
        EXPECT_EQ(text(solar->sunrise()), text(utc(c.sunrise)));
        EXPECT_EQ(text(solar->sunset()), text(utc(c.sunset)));
        if (c.goldenHour) {
            EXPECT_EQ(text(solar->goldenHour()), text(utc(c.goldenHour)));
        }
        if (c.civilSunrise) {
            EXPECT_EQ(text(solar->civilSunrise()), text(utc(c.civilSunrise)));
        }
        if (c.civilSunset) {
            EXPECT_EQ(text(solar->civilSunset()), text(utc(c.civilSunset)));
        }
        // Whole seconds: the fraction of the last second is cut.
        EXPECT_EQ(std::fmod(solar->sunrise()->timeIntervalSince1970(), 1.0), 0.0);
    }
}

TEST(SolarTest, AgreesWithTheAlmanacWithinTwoMinutes) {
    struct Case {
        const char* place;
        double latitude, longitude, utcOffset;
        const char* localNoon;  // the moment computed: noon of the local date
        const char* sunrise;    // UTC
        const char* sunset;     // UTC
    };
    const Case cases[] = {
        {"Greenwich, March equinox", 51.4769, -0.0005, 0, "2024-03-20 12:00", "2024-03-20 06:01:46", "2024-03-20 18:13:49"},
        {"Greenwich, June solstice", 51.4769, -0.0005, 0, "2024-06-20 12:00", "2024-06-20 03:42:38", "2024-06-20 20:20:47"},
        {"Greenwich, September equinox", 51.4769, -0.0005, 0, "2024-09-22 12:00", "2024-09-22 05:46:45", "2024-09-22 17:57:23"},
        {"Greenwich, December solstice", 51.4769, -0.0005, 0, "2024-12-21 12:00", "2024-12-21 08:03:20", "2024-12-21 15:53:18"},
        {"New York, March equinox", 40.7128, -74.0060, -4, "2024-03-20 12:00", "2024-03-20 10:58:29", "2024-03-20 23:08:42"},
        {"New York, June solstice", 40.7128, -74.0060, -4, "2024-06-20 12:00", "2024-06-20 09:24:54", "2024-06-21 00:30:39"},
        {"New York, September equinox", 40.7128, -74.0060, -4, "2024-09-22 12:00", "2024-09-22 10:44:06", "2024-09-22 22:52:15"},
        {"New York, December solstice", 40.7128, -74.0060, -5, "2024-12-21 12:00", "2024-12-21 12:16:49", "2024-12-21 21:32:04"},
        {"Sydney, March equinox", -33.8688, 151.2093, 11, "2024-03-20 12:00", "2024-03-19 19:58:19", "2024-03-20 08:06:17"},
        {"Sydney, June solstice", -33.8688, 151.2093, 10, "2024-06-20 12:00", "2024-06-19 20:59:49", "2024-06-20 06:53:43"},
        {"Sydney, September equinox", -33.8688, 151.2093, 10, "2024-09-22 12:00", "2024-09-21 19:44:41", "2024-09-22 07:51:35"},
        {"Sydney, December solstice", -33.8688, 151.2093, 11, "2024-12-21 12:00", "2024-12-20 18:40:52", "2024-12-21 09:05:40"},
        {"Tokyo, March equinox", 35.6895, 139.6917, 9, "2024-03-20 12:00", "2024-03-19 20:44:54", "2024-03-20 08:52:56"},
        {"Tokyo, June solstice", 35.6895, 139.6917, 9, "2024-06-20 12:00", "2024-06-19 19:25:30", "2024-06-20 10:00:13"},
        {"Tokyo, September equinox", 35.6895, 139.6917, 9, "2024-09-22 12:00", "2024-09-21 20:29:10", "2024-09-22 08:38:08"},
        {"Tokyo, December solstice", 35.6895, 139.6917, 9, "2024-12-21 12:00", "2024-12-20 21:47:08", "2024-12-21 07:31:34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const auto solar = Solar::make(local(c.localNoon, c.utcOffset), c.latitude, c.longitude);
        ASSERT_TRUE(solar);
        ASSERT_TRUE(solar->sunrise() && solar->sunset());
        EXPECT_NEAR(solar->sunrise()->timeIntervalSince(utc(c.sunrise)), 0, 120) << text(solar->sunrise());
        EXPECT_NEAR(solar->sunset()->timeIntervalSince(utc(c.sunset)), 0, 120) << text(solar->sunset());
        // At local noon the sun is up, and the twilights and the golden hour fall in their order
        // (near midsummer in London the sun never gets 18° below the horizon: no astronomical
        // twilight that day).
        EXPECT_TRUE(solar->isDaytime());
        EXPECT_FALSE(solar->isNighttime());
        const std::optional<Date> order[] = {solar->astronomicalSunrise(), solar->nauticalSunrise(),
                                             solar->civilSunrise(),        solar->sunrise(),
                                             solar->goldenHour(),          solar->sunset(),
                                             solar->civilSunset(),         solar->nauticalSunset(),
                                             solar->astronomicalSunset()};
        std::optional<Date> last;
        for (const auto& event : order) {
            if (!event) continue;
            if (last) {
                EXPECT_LT(*last, *event) << text(event);
            }
            last = event;
        }
        EXPECT_TRUE(solar->civilSunrise() && solar->goldenHour() && solar->civilSunset());
    }
}

TEST(SolarTest, OnlyEastOrWestOfGreenwichMovesAnEventToTheNeighbouringDay) {
    // Northern Norway's first sunrises after the polar night come after 12 UT. At longitude 0 the
    // sunrise stays on its UTC day; a step east moves it to the day before, as at Tokyo.
    struct Case {
        double longitude;
        const char* day;  // the sunrise's UTC date
    };
    const Case cases[] = {{0, "2024-01-06"}, {0.01, "2024-01-05"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        const auto solar = Solar::make(utc("2024-01-06 12:00:00"), 68.30, c.longitude);
        ASSERT_TRUE(solar && solar->sunrise());
        EXPECT_EQ(solar->sunrise()->description().substr(0, 10), c.day);
        EXPECT_EQ(solar->sunrise()->description().substr(11, 2), "12");
    }
}

TEST(SolarTest, AcceptsCoordinatesUpToTheirBoundsOnly) {
    const Date date = utc("2024-06-21 12:00:00");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double latitude, longitude;
        bool accepted;
    };
    const Case cases[] = {
        {90, 0, true},      {-90, 0, true},     {0, 180, true},      {0, -180, true},   {90.0001, 0, false},
        {-90.0001, 0, false}, {0, 180.0001, false}, {0, -180.0001, false}, {nan, 0, false}, {0, nan, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.latitude) + ", " + std::to_string(c.longitude));
        const auto solar = Solar::make(date, c.latitude, c.longitude);
        EXPECT_EQ(solar.has_value(), c.accepted);
        if (solar) {
            EXPECT_EQ(solar->latitude(), c.latitude);
            EXPECT_EQ(solar->longitude(), c.longitude);
            EXPECT_EQ(solar->date(), date);
        }
    }
}

TEST(SolarTest, PolarDayAndNightHaveNoEventsForTheZenithsTheSunDoesNotCross) {
    // Svalbard at midsummer: the sun never sets, so nothing is crossed; not daytime although the sun
    // is up all day, as the events are missing.
    const auto midsummer = Solar::make(utc("2024-06-21 12:00:00"), 78.2, 15.6);
    ASSERT_TRUE(midsummer);
    for (const auto* event : {&midsummer->sunrise(), &midsummer->sunset(), &midsummer->goldenHour(),
                              &midsummer->civilSunrise(), &midsummer->civilSunset(), &midsummer->nauticalSunrise(),
                              &midsummer->nauticalSunset(), &midsummer->astronomicalSunrise(),
                              &midsummer->astronomicalSunset()}) {
        EXPECT_FALSE(*event) << text(*event);
    }
    EXPECT_FALSE(midsummer->isDaytime());
    EXPECT_TRUE(midsummer->isNighttime());

    // Tromsø at midwinter: no sunrise, but the sun comes within 6° of the horizon at noon, so the
    // civil twilight (and the darker ones) happen. Each event stands on its own.
    const auto midwinter = Solar::make(utc("2024-12-21 11:00:00"), 69.6492, 18.9553);
    ASSERT_TRUE(midwinter);
    EXPECT_FALSE(midwinter->sunrise());
    EXPECT_FALSE(midwinter->sunset());
    EXPECT_FALSE(midwinter->goldenHour());
    EXPECT_TRUE(midwinter->civilSunrise());
    EXPECT_TRUE(midwinter->civilSunset());
    EXPECT_TRUE(midwinter->astronomicalSunrise());
    EXPECT_TRUE(midwinter->isNighttime());
}

TEST(SolarTest, ComputesTheUtcDayOfTheDate) {
    // One second either side of midnight UTC: the events of two different days.
    const auto before = Solar::make(utc("2024-06-20 23:59:59"), 51.4769, -0.0005);
    const auto after = Solar::make(utc("2024-06-21 00:00:01"), 51.4769, -0.0005);
    ASSERT_TRUE(before && after && before->sunrise() && after->sunrise());
    EXPECT_EQ(before->sunrise()->description().substr(0, 10), "2024-06-20");
    EXPECT_EQ(after->sunrise()->description().substr(0, 10), "2024-06-21");
    // Just after midnight is before that day's sunrise.
    EXPECT_FALSE(after->isDaytime());
}

// The phase of the sun: day or night at the moment, with the sunrise and sunset around it, in
// every time zone. Expected times are the almanac's (within two minutes).
TEST(SolarPhaseTest, BracketsTheMomentWithTheSunriseAndSunsetAroundIt) {
    struct Case {
        const char* what;
        double latitude, longitude, utcOffset;
        const char* localTime;
        bool isDaytime;
        const char* sunrise;  // UTC
        const char* sunset;   // UTC
    };
    const Case cases[] = {
        // UTC+10: the local morning is the evening of the UTC day before.
        {"Brisbane, early morning after sunrise", -27.4698, 153.0251, 10, "2024-12-21 06:00", true,
         "2024-12-20 18:49", "2024-12-21 08:42"},
        {"Brisbane, before sunrise", -27.4698, 153.0251, 10, "2024-12-21 04:30", false, "2024-12-20 18:49",
         "2024-12-20 08:41"},
        {"Brisbane, evening", -27.4698, 153.0251, 10, "2024-12-21 20:00", false, "2024-12-21 18:50",
         "2024-12-21 08:42"},
        {"Brisbane, before midnight", -27.4698, 153.0251, 10, "2024-12-21 23:30", false, "2024-12-21 18:50",
         "2024-12-21 08:42"},
        // UTC-8: the local evening is the morning of the UTC day after.
        {"Los Angeles, morning before sunrise", 34.0522, -118.2437, -8, "2024-12-21 05:00", false,
         "2024-12-21 14:54", "2024-12-21 00:47"},
        {"Los Angeles, morning", 34.0522, -118.2437, -8, "2024-12-21 07:30", true, "2024-12-21 14:54",
         "2024-12-22 00:47"},
        {"Los Angeles, late afternoon", 34.0522, -118.2437, -8, "2024-12-21 16:30", true, "2024-12-21 14:54",
         "2024-12-22 00:47"},
        {"Los Angeles, evening", 34.0522, -118.2437, -8, "2024-12-21 20:00", false, "2024-12-22 14:55",
         "2024-12-22 00:47"},
        {"Honolulu, late afternoon", 21.3069, -157.8583, -10, "2024-12-21 17:00", true, "2024-12-21 17:04",
         "2024-12-22 03:55"},
        // A sunset after midnight.
        {"Reykjavik, before midnight", 64.1466, -21.9426, 0, "2024-06-21 23:50", true, "2024-06-21 02:55",
         "2024-06-22 00:03"},
        {"Reykjavik, after the sunset after midnight", 64.1466, -21.9426, 0, "2024-06-22 01:00", false,
         "2024-06-22 02:55", "2024-06-22 00:03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Date moment = local(c.localTime, c.utcOffset);
        const auto phase = SolarPhase::at(moment, c.latitude, c.longitude);
        ASSERT_TRUE(phase);
        EXPECT_EQ(phase->isDaytime, c.isDaytime);
        EXPECT_NEAR(phase->sunrise.timeIntervalSince(utc(c.sunrise)), 0, 120) << phase->sunrise.description();
        EXPECT_NEAR(phase->sunset.timeIntervalSince(utc(c.sunset)), 0, 120) << phase->sunset.description();
        // The pair surrounds the moment, and the progress is the share of the day or night gone by.
        const Date start = c.isDaytime ? phase->sunrise : phase->sunset;
        const Date end = c.isDaytime ? phase->sunset : phase->sunrise;
        EXPECT_LE(start, moment);
        EXPECT_LT(moment, end);
        EXPECT_NEAR(phase->progress, moment.timeIntervalSince(start) / end.timeIntervalSince(start), 1e-9);
        if (c.isDaytime) {
            ASSERT_TRUE(phase->goldenHour);
            EXPECT_LT(*phase->goldenHour, phase->sunset);
            EXPECT_GT(*phase->goldenHour, phase->sunset.addingTimeInterval(-2 * 3600));
            EXPECT_FALSE(phase->civilSunrise);
        } else if (c.latitude < 60) {
            ASSERT_TRUE(phase->civilSunrise);
            EXPECT_LT(*phase->civilSunrise, phase->sunrise);
            EXPECT_GT(*phase->civilSunrise, phase->sunrise.addingTimeInterval(-3600));
            EXPECT_FALSE(phase->goldenHour);
        }
    }
}

TEST(SolarPhaseTest, RunsFromZeroAtSunriseAndAtSunsetWithoutJumps) {
    // Walk through two days in Los Angeles minute by minute: the phase flips only at the events,
    // the progress grows steadily within a day or a night, and starts again at 0 at each flip.
    const double latitude = 34.0522, longitude = -118.2437;
    std::optional<SolarPhase> previous;
    int flips = 0;
    for (Date moment = utc("2024-12-21 00:00"); moment < utc("2024-12-23 00:00"); moment = moment.addingTimeInterval(60)) {
        const auto phase = SolarPhase::at(moment, latitude, longitude);
        ASSERT_TRUE(phase) << moment.description();
        ASSERT_GE(phase->progress, 0);
        ASSERT_LT(phase->progress, 1);
        if (previous && previous->isDaytime != phase->isDaytime) {
            ++flips;
            EXPECT_LT(phase->progress, 60.0 / (8 * 3600)) << moment.description();
            EXPECT_GT(previous->progress, 1 - 60.0 / (8 * 3600)) << moment.description();
        } else if (previous) {
            EXPECT_GT(phase->progress, previous->progress) << moment.description();
        }
        previous = phase;
    }
    EXPECT_EQ(flips, 4);
}

TEST(SolarPhaseTest, AMomentEqualToAnEventBelongsToWhatTheEventStarts) {
    const double latitude = 35.6895, longitude = 139.6917;
    const auto solar = Solar::make(utc("2024-12-21 03:00"), latitude, longitude);
    ASSERT_TRUE(solar && solar->sunrise() && solar->sunset());

    const auto atSunrise = SolarPhase::at(*solar->sunrise(), latitude, longitude);
    ASSERT_TRUE(atSunrise);
    EXPECT_TRUE(atSunrise->isDaytime);
    EXPECT_EQ(atSunrise->sunrise, *solar->sunrise());
    EXPECT_EQ(atSunrise->progress, 0);

    const auto atSunset = SolarPhase::at(*solar->sunset(), latitude, longitude);
    ASSERT_TRUE(atSunset);
    EXPECT_FALSE(atSunset->isDaytime);
    EXPECT_EQ(atSunset->sunset, *solar->sunset());
    EXPECT_EQ(atSunset->progress, 0);
}

TEST(SolarPhaseTest, HasNoPhaseWhereTheSunDoesNotRiseAndSet) {
    struct Case {
        const char* what;
        const char* date;
        double latitude, longitude;
    };
    const Case cases[] = {
        {"polar day", "2024-06-21 12:00", 78.2, 15.6},
        {"polar night", "2024-12-21 12:00", 69.6492, 18.9553},
        {"out of range", "2024-06-21 12:00", 91, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(SolarPhase::at(utc(c.date), c.latitude, c.longitude));
    }
}

}  // namespace
}  // namespace solar_tests
