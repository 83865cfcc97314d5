// The golden-hour content: the texts of the sun's times, what it leaves in the store, where the sun
// stands on its arc, and the day or night state at the place.
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "tests/widget/support/ZoneLocaleTest.h"
#include "widget/ExtensionDefaults.h"
#include "widget/GoldenHourView.h"
#include "widget/ShortTimeString.h"
#include "widget/SunPathView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

// The 12-hour times below carry the narrow no-break space the locale data puts before AM and PM.
namespace golden_hour_view_tests {
namespace {

using foundation::Date;
using widget::ExtensionDefaults;
using widget::GoldenHourView;
using widget::SolarPhase;

constexpr gfx::Size kMedium{364, 170};
constexpr gfx::Size kSmall{170, 170};

// 2025-06-10 00:00:00 UTC.
constexpr double kDay = 1749513600;
Date at(int hour, int minute, int second = 0) {
    return Date(kDay + hour * 3600 + minute * 60 + second);
}

class GoldenHourViewTest : public widget_tests::ZoneLocaleTest {
protected:
    static GoldenHourView build(gfx::Size size, Date now, const std::optional<SolarPhase>& phase,
                                bool withLocation = true) {
        std::optional<location::Location> place;
        if (withLocation) place = location::Location(51.5, -0.1);
        return GoldenHourView::make(place, "London", true, size, now, phase);
    }

    static SolarPhase day(double progress) {
        SolarPhase phase;
        phase.isDaytime = true;
        phase.sunrise = at(6, 12, 59);
        phase.sunset = at(20, 5, 30);
        phase.goldenHour = at(19, 20, 10);
        phase.civilSunrise = at(5, 30);
        phase.progress = progress;
        return phase;
    }

    static SolarPhase night(double progress) {
        SolarPhase phase;
        phase.isDaytime = false;
        phase.sunset = at(20, 5, 30);
        phase.sunrise = at(30, 13, 0);  // 06:13 the next morning
        phase.goldenHour = at(19, 20, 10);
        phase.civilSunrise = at(29, 31, 45);
        phase.progress = progress;
        return phase;
    }
};

TEST_F(GoldenHourViewTest, WithoutSunTimesTheTextsArePlaceholdersTheSunWaitsAtTheTopAndNothingIsStored) {
    struct Case {
        const char* name;
        gfx::Size size;
        bool withLocation;
        double expectedY;
    };
    const Case cases[] = {
        {"medium, no place", kMedium, false, 36},
        {"small, no place", kSmall, false, 60},
        // A place in polar day or night: the sun neither rises nor sets around the moment.
        {"medium, polar", kMedium, true, 36},
        {"small, polar", kSmall, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GoldenHourView view = build(c.size, at(9, 41), std::nullopt, c.withLocation);
        EXPECT_EQ(view.sunriseTime, "--:--");
        EXPECT_EQ(view.sunsetTime, "--:--");
        EXPECT_EQ(view.goldenHourTime, "--:--");
        EXPECT_EQ(view.lastUpdatedString, "9:41\u202FAM");
        EXPECT_TRUE(view.isDaytime);
        EXPECT_EQ(view.location.has_value(), c.withLocation);
        const double cx = c.size.width / 2;
        EXPECT_DOUBLE_EQ(view.sunLocation.x, cx + (cx - 48) * -1.8369701987210297e-16);
        EXPECT_DOUBLE_EQ(view.sunLocation.y, c.expectedY);
        EXPECT_NEAR(view.sunLocationUnitPoint.x, 0.5, 1e-12);
        EXPECT_DOUBLE_EQ(view.sunLocationUnitPoint.y, c.expectedY / c.size.height);
        EXPECT_FALSE(ExtensionDefaults::sunriseTime());
        EXPECT_FALSE(ExtensionDefaults::sunsetTime());
    }
}

TEST_F(GoldenHourViewTest, TheTextsShowWholeMinutesInTheUsersClockAndTheStoreKeepsTheSameStrings) {
    struct Case {
        const char* locale;
        bool isDaytime;
        const char* sunrise;
        const char* sunset;
        const char* goldenHour;
    };
    const Case cases[] = {
        // By day the evening's golden hour; by night the coming sunrise and the civil dawn before it.
        {"en_US", true, "6:12\u202FAM", "8:05\u202FPM", "7:20\u202FPM"},
        {"en_US", false, "6:13\u202FAM", "8:05\u202FPM", "5:31\u202FAM"},
        // A 24-hour locale: the next view stores the other form.
        {"de_DE", true, "06:12", "20:05", "19:20"},
        {"de_DE", false, "06:13", "20:05", "05:31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + (c.isDaytime ? " day" : " night"));
        foundation::Locale::setCurrent(foundation::Locale(c.locale));
        const GoldenHourView view =
            c.isDaytime ? build(kMedium, at(12, 0), day(0.4)) : build(kMedium, at(23, 0), night(0.3));
        EXPECT_EQ(view.isDaytime, c.isDaytime);
        EXPECT_EQ(view.sunriseTime, c.sunrise);
        EXPECT_EQ(view.sunsetTime, c.sunset);
        EXPECT_EQ(view.goldenHourTime, c.goldenHour);
        EXPECT_EQ(ExtensionDefaults::sunriseTime(), view.sunriseTime);
        EXPECT_EQ(ExtensionDefaults::sunsetTime(), view.sunsetTime);
        EXPECT_EQ(view.goldenHour, "GOLDEN HOUR");
    }
}

TEST_F(GoldenHourViewTest, AMissingGoldenHourOrCivilDawnShowsThePlaceholderAndKeepsTheOtherTimes) {
    SolarPhase noGoldenHour = day(0.2);
    noGoldenHour.goldenHour.reset();
    SolarPhase noDawn = night(0.2);
    noDawn.civilSunrise.reset();
    for (const SolarPhase& phase : {noGoldenHour, noDawn}) {
        const GoldenHourView view = build(kSmall, at(12, 0), phase);
        EXPECT_EQ(view.goldenHourTime, "--:--");
        EXPECT_NE(view.sunriseTime, "--:--");
        EXPECT_EQ(ExtensionDefaults::sunsetTime(), view.sunsetTime);
    }
}

TEST_F(GoldenHourViewTest, TheSunRunsLeftToRightOverTheDayArcAndRightToLeftUnderTheNightArc) {
    struct Case {
        const char* name;
        gfx::Size size;
        SolarPhase phase;
        gfx::Point expected;
    };
    const double h = kMedium.height;
    const Case cases[] = {
        {"medium sunrise", kMedium, day(0), {48, h / 2 + 48}},
        {"medium noon", kMedium, day(0.5), {182, 36}},
        {"medium sunset", kMedium, day(1), {316, h / 2 + 48}},
        {"medium nightfall", kMedium, night(0), {316, h / 2 - 46}},
        {"medium midnight", kMedium, night(0.5), {182, h - 34}},
        {"medium dawn", kMedium, night(1), {48, h / 2 - 46}},
        {"small sunrise", kSmall, day(0), {20, 110}},
        {"small noon", kSmall, day(0.5), {85, 20}},
        {"small sunset", kSmall, day(1), {150, 110}},
        {"small nightfall", kSmall, night(0), {150, 60}},
        {"small midnight", kSmall, night(0.5), {85, 150}},
        {"small dawn", kSmall, night(1), {20, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GoldenHourView view = build(c.size, at(12, 0), c.phase);
        EXPECT_NEAR(view.sunLocation.x, c.expected.x, 1e-9);
        EXPECT_NEAR(view.sunLocation.y, c.expected.y, 1e-9);
        EXPECT_NEAR(view.sunLocationUnitPoint.x, c.expected.x / c.size.width, 1e-12);
        EXPECT_NEAR(view.sunLocationUnitPoint.y, c.expected.y / c.size.height, 1e-12);
    }
}

// The sun must sit on the ellipse that the sun path draws, on its visible half, for every moment.
TEST_F(GoldenHourViewTest, TheSunAlwaysLiesOnTheVisibleHalfOfTheDrawnPath) {
    for (const gfx::Size size : {kMedium, kSmall, gfx::Size{329, 155}, gfx::Size{158, 158}}) {
        const bool small = size.width == size.height;
        for (const bool daytime : {true, false}) {
            const gfx::Rect rect = widget::SunPathView::pathRect(size, daytime, small);
            const gfx::Point centre = rect.center();
            for (int step = 0; step <= 10; ++step) {
                SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << (daytime ? " day " : " night ")
                                                << step);
                const SolarPhase phase = daytime ? day(step / 10.0) : night(step / 10.0);
                const gfx::Point sun = build(size, at(12, 0), phase).sunLocation;
                const double u = (sun.x - centre.x) / (rect.width() / 2);
                const double v = (sun.y - centre.y) / (rect.height() / 2);
                EXPECT_NEAR(u * u + v * v, 1.0, 1e-9);
                if (daytime) {
                    EXPECT_LE(sun.y, centre.y + 1e-9);
                } else {
                    EXPECT_GE(sun.y, centre.y - 1e-9);
                }
            }
        }
    }
}

// Through the calculator at real places and moments: the local evening and morning of places far
// from Greenwich fall on the other UTC day, yet show the night or day that is there.
TEST_F(GoldenHourViewTest, DayAndNightFollowThePlaceNotTheUtcDay) {
    struct Case {
        const char* name;
        double latitude;
        double longitude;
        const char* zone;
        double moment;  // UTC
        bool isDaytime;
        double minX = 0;  // where the sun must be at least, along the arc from left to right
    };
    const Case cases[] = {
        // 2025-06-10 10:30 UTC is 20:30 in Sydney (UTC+10), after the winter sunset.
        {"Sydney evening", -33.87, 151.21, "Australia/Sydney", kDay + 10.5 * 3600, false},
        // 2025-06-10 01:00 UTC is 11:00 in Sydney.
        {"Sydney morning", -33.87, 151.21, "Australia/Sydney", kDay + 1 * 3600, true},
        // 2025-06-10 14:00 UTC is 07:00 in San Francisco (UTC-7), after sunrise.
        {"San Francisco morning", 37.77, -122.42, "America/Los_Angeles", kDay + 14 * 3600, true},
        // 2025-06-10 06:00 UTC is 23:00 the evening before in San Francisco.
        {"San Francisco night", 37.77, -122.42, "America/Los_Angeles", kDay + 6 * 3600, false},
        // In Reykjavik (UTC+0) the sun sets after midnight in June: at 23:30 it is still day, the
        // sun low in the west, near the right end of its arc.
        {"Reykjavik before a sunset after midnight", 64.15, -21.94, "Atlantic/Reykjavik", kDay + 23.5 * 3600, true,
         kMedium.width - 48 - 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::TimeZone::setCurrent(foundation::TimeZone::named(c.zone));
        dispatch::Clock::useVirtualTime(c.moment);
        const GoldenHourView view(location::Location(c.latitude, c.longitude), "Here", true, kMedium);
        EXPECT_EQ(view.isDaytime, c.isDaytime);
        EXPECT_NE(view.sunriseTime, "--:--");
        EXPECT_NE(view.sunsetTime, "--:--");
        // The sun stands inside the widget, on the half of the arc that the layout shows.
        EXPECT_GE(view.sunLocation.x, std::max(48.0, c.minX) - 1e-9);
        EXPECT_LE(view.sunLocation.x, kMedium.width - 48 + 1e-9);
        if (c.isDaytime) {
            EXPECT_LE(view.sunLocation.y, kMedium.height / 2 + 48);
        } else {
            EXPECT_GE(view.sunLocation.y, kMedium.height / 2 - 46);
        }
    }
}

TEST_F(GoldenHourViewTest, TheFontsFollowTheWidgetShape) {
    struct Case {
        gfx::Size size;
        bool small;
        double main;
        double main5;
        const char* main5Name;
    };
    const Case cases[] = {
        {kSmall, true, 14, 9, "SofiaSans-Regular_Medium"},
        {kMedium, false, 15, 14, "SofiaSans-Regular_SemiBold"},
    };
    for (const Case& c : cases) {
        const GoldenHourView view = build(c.size, at(12, 0), std::nullopt);
        EXPECT_EQ(view.isSmallWidget, c.small);
        ASSERT_TRUE(view.mainFont && view.mainFont5);
        EXPECT_EQ(view.mainFont->platformFont().name(), "SofiaSans-Regular_Bold");
        EXPECT_DOUBLE_EQ(view.mainFont->pointSize(), c.main);
        EXPECT_EQ(view.mainFont5->platformFont().name(), c.main5Name);
        EXPECT_DOUBLE_EQ(view.mainFont5->pointSize(), c.main5);
    }
}

// Every one of the five fonts in both shapes: its face, its size before scaling, the text style it
// grows with (read at a larger text size, where the styles grow apart) and whether its digits are
// of one width.
TEST_F(GoldenHourViewTest, EachFontHasItsFaceSizeTextStyleAndDigits) {
    using widgets::TextStyle;
    struct Cell {
        const char* face;
        double size;
        TextStyle style;
        bool monospaced;
    };
    struct Case {
        gfx::Size size;
        Cell cells[5];
    };
    const char* bold = "SofiaSans-Regular_Bold";
    const char* medium = "SofiaSans-Regular_Medium";
    const Case cases[] = {
        {kMedium,
         {{bold, 15, TextStyle::body, true},
          {bold, 14, TextStyle::subheadline, true},
          {bold, 11, TextStyle::caption2, true},
          {medium, 10, TextStyle::footnote, true},
          {"SofiaSans-Regular_SemiBold", 14, TextStyle::subheadline, false}}},
        {kSmall,
         {{bold, 14, TextStyle::body, true},
          {bold, 11, TextStyle::subheadline, true},
          {bold, 12, TextStyle::caption2, true},
          {medium, 12, TextStyle::footnote, true},
          {medium, 9, TextStyle::footnote, true}}},
    };
    const auto before = widgets::FontMetrics::contentSizeCategory();
    widgets::FontMetrics::setContentSizeCategory(widgets::ContentSizeCategory::accessibilityLarge);
    const gfx::FontFeature tabularDigits{6, 0};
    for (const Case& c : cases) {
        const GoldenHourView view = build(c.size, at(12, 0), day(0.5));
        const std::optional<widgets::Font>* fonts[] = {&view.mainFont, &view.mainFont2, &view.mainFont3, &view.mainFont4,
                                                       &view.mainFont5};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::string(view.isSmallWidget ? "small" : "medium") + " mainFont" + (i ? std::to_string(i + 1) : ""));
            const Cell& cell = c.cells[i];
            ASSERT_TRUE(fonts[i]->has_value());
            const auto& font = (*fonts[i])->platformFont();
            EXPECT_EQ(font.name(), cell.face);
            EXPECT_NEAR(font.pointSize(), widgets::FontMetrics(cell.style).scaledValue(cell.size), 1e-9);
            const auto& features = font.features();
            EXPECT_EQ(std::find(features.begin(), features.end(), tabularDigits) != features.end(), cell.monospaced);
        }
    }
    // The styles do grow apart there, so a font scaled for another style would show.
    std::set<double> factors;
    for (const auto style : {TextStyle::body, TextStyle::subheadline, TextStyle::caption2, TextStyle::footnote})
        factors.insert(widgets::FontMetrics(style).scaleFactor());
    EXPECT_EQ(factors.size(), 4u);
    widgets::FontMetrics::setContentSizeCategory(before);
}

// The colours are those of every state: white sunrise and sunset, the named orange for the golden
// hour's time and caption.
TEST_F(GoldenHourViewTest, TheTimesAreWhiteAndTheGoldenHourOrangeInEveryState) {
    const auto orange = widgets::Color::named("Golden Hour Orange");
    for (const auto& view : {build(kMedium, at(12, 0), day(0.5)), build(kSmall, at(23, 0), night(0.3)),
                             build(kMedium, at(12, 0), std::nullopt, false)}) {
        EXPECT_EQ(view.sunriseTimeColor, widgets::Color::white());
        EXPECT_EQ(view.sunsetTimeColor, widgets::Color::white());
        EXPECT_EQ(view.goldenHourTimeColor, orange);
        EXPECT_EQ(view.goldenHourColor, orange);
    }
}

}  // namespace
}  // namespace golden_hour_view_tests
