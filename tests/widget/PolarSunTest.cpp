// The golden-hour widget where the sun does not both rise and set: in polar day the sky is a day
// sky with the sun above the horizon, highest at solar noon and low at solar midnight; in polar
// night it is a night sky with the sun below the horizon, deepest at solar midnight. The events
// that still happen show (the golden hour of a day whose sun dips below 6°, the civil dawn of a
// night whose sun comes within 6° of the horizon); those that do not keep their placeholders.
#include "tests/widget/support/ZoneLocaleTest.h"
#include "widget/ExtensionDefaults.h"
#include "widget/GoldenHourView.h"
#include "widget/PolarSun.h"
#include "widget/SolarPhase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace polar_sun_tests {
namespace {

using foundation::Date;
using widget::GoldenHourView;
using widget::PolarSun;

constexpr gfx::Size kMedium{364, 170};
constexpr gfx::Size kSmall{170, 170};
constexpr const char* kPlaceholder = GoldenHourView::kPlaceholderTime;

struct Place {
    const char* name;
    double latitude;
    double longitude;
};
constexpr Place kTromso{"Tromsø", 69.65, 18.96};
constexpr Place kLongyearbyen{"Longyearbyen", 78.22, 15.65};

// Solar noon and midnight at these longitudes, in UTC, near the solstices.
constexpr double kJune21 = 1750464000;     // 2025-06-21 00:00 UTC
constexpr double kDecember21 = 1766275200;  // 2025-12-21 00:00 UTC
Date utc(double day, int hour, int minute) { return Date(day + hour * 3600 + minute * 60); }

class PolarSunTest : public widget_tests::ZoneLocaleTest {
protected:
    PolarSunTest() : ZoneLocaleTest(foundation::TimeZone::named("Europe/Oslo"), "en_GB") {}

    static GoldenHourView build(const Place& place, Date now, gfx::Size size) {
        const auto phase = widget::SolarPhase::at(now, place.latitude, place.longitude);
        EXPECT_FALSE(phase) << "the sun rises and sets";
        const auto polar = PolarSun::at(now, place.latitude, place.longitude);
        EXPECT_TRUE(polar);
        return GoldenHourView::make(location::Location(place.latitude, place.longitude), place.name, true, size, now,
                                    phase, polar);
    }
};

// The sun's height is the sky's: the computation agrees with the sun's known noon and midnight
// heights at the solstices (90° − latitude ± 23.44°), to a few tenths of a degree.
TEST_F(PolarSunTest, TheSunsHeightIsThatOfTheSolsticeSky) {
    struct Case {
        const Place& place;
        Date moment;
        double expected;
    };
    const Case cases[] = {
        {kTromso, utc(kJune21, 10, 44), 90 - 69.65 + 23.44},
        {kTromso, utc(kJune21, 22, 44), 69.65 + 23.44 - 90},
        {kTromso, utc(kDecember21, 10, 44), 90 - 69.65 - 23.44},
        {kLongyearbyen, utc(kDecember21, 22, 57), 78.22 - 23.44 - 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place.name);
        EXPECT_NEAR(PolarSun::elevation(c.moment, c.place.latitude, c.place.longitude), c.expected, 0.5);
    }
}

TEST_F(PolarSunTest, PolarDayAndNightSayWhatTheSkyDoesWithTheEventsThatStillHappen) {
    struct Case {
        const char* name;
        const Place& place;
        Date moment;
        bool daytime;
        bool goldenHourShown;  // the evening golden hour by day, the civil dawn by night
    };
    const Case cases[] = {
        // Tromsø's midnight sun dips to 3°: its golden hour happens.
        {"Tromsø, midsummer noon", kTromso, utc(kJune21, 10, 44), true, true},
        {"Tromsø, midsummer midnight", kTromso, utc(kJune21, 22, 44), true, true},
        // Its winter sun comes within 3° of the horizon at noon: the civil dawn happens.
        {"Tromsø, midwinter noon", kTromso, utc(kDecember21, 10, 44), false, true},
        {"Tromsø, midwinter midnight", kTromso, utc(kDecember21, 22, 44), false, true},
        // Longyearbyen's sun stays above 11° in June and below −11° in December: nothing happens.
        {"Longyearbyen, midsummer midnight", kLongyearbyen, utc(kJune21, 22, 57), true, false},
        {"Longyearbyen, midwinter noon", kLongyearbyen, utc(kDecember21, 10, 57), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const gfx::Size size : {kMedium, kSmall}) {
            const auto view = build(c.place, c.moment, size);
            EXPECT_EQ(view.isDaytime, c.daytime);
            EXPECT_EQ(view.sunriseTime, kPlaceholder);
            EXPECT_EQ(view.sunsetTime, kPlaceholder);
            EXPECT_EQ(view.goldenHourTime != kPlaceholder, c.goldenHourShown) << view.goldenHourTime;
            EXPECT_EQ(view.goldenHour, "GOLDEN HOUR");
            // The store holds what shows, not an earlier day's times for the relevance to weigh.
            EXPECT_EQ(widget::ExtensionDefaults::sunriseTime(), view.sunriseTime);
            EXPECT_EQ(widget::ExtensionDefaults::sunsetTime(), view.sunsetTime);
            // By day the sun stands above the day arc's horizon (H − 60 small, H/2 + 48 medium), by
            // night below the night arc's (60 small, H/2 − 46 medium), never on it.
            const bool small = size.width == size.height;
            const double horizon = c.daytime ? (small ? size.height - 60 : size.height / 2 + 48)
                                             : (small ? 60 : size.height / 2 - 46);
            if (c.daytime) {
                EXPECT_LT(view.sunLocation.y, horizon - 1);
            } else {
                EXPECT_GT(view.sunLocation.y, horizon + 1);
            }
        }
    }
}

// At solar noon of polar day the sun is at the top of the day arc; at solar midnight of polar
// night at the bottom of the night arc; at the night's noon and the day's midnight it keeps close
// to the horizon, on the side the time of day gives.
TEST_F(PolarSunTest, TheSunsDrawnPositionFollowsItsHeight) {
    const auto top = build(kTromso, utc(kJune21, 10, 44), kMedium);
    EXPECT_NEAR(top.sunLocation.x, 182, 12);
    EXPECT_NEAR(top.sunLocation.y, 36, 2);
    const auto bottom = build(kTromso, utc(kDecember21, 22, 44), kMedium);
    EXPECT_NEAR(bottom.sunLocation.x, 182, 12);
    EXPECT_NEAR(bottom.sunLocation.y, 170.0 / 2 + 12 + 170.0 / 2 + 12 - 58, 2);
    // Tromsø's midnight sun stands a few degrees up: low over the horizon, near an end of the arc,
    // but the whole disc above the horizon (133), never drawn setting.
    const auto midnightSun = build(kTromso, utc(kJune21, 22, 14), kMedium);
    EXPECT_GT(midnightSun.sunLocation.x, 182 + 100);
    EXPECT_GT(midnightSun.sunLocation.y, 133 - 30);
    EXPECT_LE(midnightSun.sunLocation.y + GoldenHourView::sunSizes(kMedium).sunWidth / 2, 133 - 1);
    const auto afterMidnight = build(kTromso, utc(kJune21, 23, 14), kMedium);
    EXPECT_LT(afterMidnight.sunLocation.x, 182 - 100);
    // The winter noon sun lies just under the night arc's horizon, near an end.
    const auto winterNoon = build(kTromso, utc(kDecember21, 10, 14), kSmall);
    EXPECT_LT(winterNoon.sunLocation.x, 85 - 40);
    EXPECT_LT(winterNoon.sunLocation.y, 60 + 30);
    EXPECT_GE(winterNoon.sunLocation.y - GoldenHourView::sunSizes(kSmall).sunWidth / 2, 60 + 1);
}

}  // namespace
}  // namespace polar_sun_tests
