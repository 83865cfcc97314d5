// The lock-screen golden-hour views: the times and the sun's place they compute from the phase of
// the sun, what each family shows, and pictures of every family in light and dark.
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/widgets/Renderer.h"
#include "platform/widgets/Views.h"
#include "tests/widget/support/ZoneLocaleTest.h"
#include "widget/GoldenHourView2.h"
#include "widget/GoldenHourWidgetView2.h"
#include "tests/support/Succeeded.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace golden_hour_view2_tests {
namespace {

using foundation::Date;
using location::Location;
using widget::GoldenHourView2;
using widget::SolarPhase;
using widgets::WidgetFamily;

// 2024-12-20 20:00 UTC: 06:00 on 21 December in Brisbane (UTC+10), an hour after sunrise.
constexpr double kBrisbaneMorning = 1734724800;
// 2024-12-21 10:00 UTC: 20:00 in Brisbane, an hour after sunset.
constexpr double kBrisbaneEvening = 1734775200;
const Location kBrisbane(-27.4698, 153.0251);

class GoldenHourView2Test : public widget_tests::ZoneLocaleTest {
protected:
    GoldenHourView2Test() : ZoneLocaleTest(foundation::TimeZone::named("Australia/Brisbane"), "en_GB") {}

    static widgets::Environment environment(WidgetFamily family, widgets::ColorScheme scheme = widgets::ColorScheme::dark) {
        widgets::Environment env;
        env.widgetFamily = family;
        env.colorScheme = scheme;
        env.widgetRenderingMode = widgets::WidgetRenderingMode::vibrant;
        env.systemVersion = {17, 0};
        return env;
    }
    static gfx::Size size(WidgetFamily family) {
        switch (family) {
        case WidgetFamily::accessoryCircular: return {76, 76};
        case WidgetFamily::accessoryRectangular: return {172, 76};
        default: return {257, 26};
        }
    }
    static std::vector<std::string> texts(const widgets::View& view, WidgetFamily family) {
        std::vector<std::string> shown;
        for (const auto& item : widgets::Renderer::layout(view, size(family), environment(family))) {
            if (item.kind == widgets::RenderedItem::Kind::text) shown.push_back(item.description);
        }
        return shown;
    }
    static std::optional<widgets::RenderedItem> textItem(const widgets::View& view, WidgetFamily family,
                                                          const std::string& text) {
        for (const auto& item : widgets::Renderer::layout(view, size(family), environment(family))) {
            if (item.kind == widgets::RenderedItem::Kind::text && item.description == text) return item;
        }
        return std::nullopt;
    }

    static SolarPhase phase(bool day, double progress) {
        SolarPhase p;
        p.isDaytime = day;
        p.progress = progress;
        p.sunrise = Date(kBrisbaneMorning - 3600);
        p.sunset = Date(kBrisbaneMorning + 11 * 3600);
        return p;
    }
};

TEST_F(GoldenHourView2Test, TheSunGoesRoundItsCircleClockwiseWithoutJumps) {
    // The rectangular family's circle: 68 points across (a 76-point widget less 8), path radius 24.
    struct Case {
        const char* when;
        bool day;
        double progress;
        double angle;      // degrees on the circle, 0 the left end of the horizon
        gfx::Point sun;    // in the rectangular family's sun view
    };
    const double r = 34;
    const double a45 = 24 * std::numbers::sqrt2 / 2;
    const Case cases[] = {
        {"sunrise", true, 0, 0, {r - 24, r}},
        {"half-way through the day", true, 0.5, 90, {r, r - 24}},
        {"just before sunset", true, 1, 180, {r + 24, r}},
        {"sunset", false, 0, 180, {r + 24, r}},
        {"an hour after sunset in a 12-hour night", false, 1.0 / 12, 195, {r + 24 * std::cos(std::numbers::pi / 12), r + 24 * std::sin(std::numbers::pi / 12)}},
        {"a quarter into the night", false, 0.25, 225, {r + a45, r + a45}},
        {"midnight of a 12-hour night", false, 0.5, 270, {r, r + 24}},
        {"three quarters into the night", false, 0.75, 315, {r - a45, r + a45}},
        {"just before sunrise", false, 1, 360, {r - 24, r}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const GoldenHourView2 view = GoldenHourView2::make(kBrisbane, true, phase(c.day, c.progress));
        EXPECT_NEAR(GoldenHourView2::angleDegrees(phase(c.day, c.progress)), c.angle, 1e-9);
        ASSERT_TRUE(view.sunAngle);
        EXPECT_NEAR(*view.sunAngle, (c.angle + 180) * std::numbers::pi / 180, 1e-12);
        const gfx::Point sun = GoldenHourView2::sunLocation({r, r}, {r, r}, *view.sunAngle);
        EXPECT_NEAR(sun.x, c.sun.x, 1e-9);
        EXPECT_NEAR(sun.y, c.sun.y, 1e-9);
    }
}

TEST_F(GoldenHourView2Test, ShowsTheTimesOfTheDayOrNightAroundNow) {
    struct Case {
        const char* when;
        double now;
        bool isDaytime;
        const char* sunrise;
        const char* sunset;
        const char* goldenHour;  // by night the civil dawn
    };
    // Almanac: sunrise 04:49 and sunset 18:42 on 21 December, 04:50 on the 22nd.
    const Case cases[] = {
        {"morning, before the UTC day's sunrise", kBrisbaneMorning, true, "04:49", "18:42", "18:08"},
        {"evening", kBrisbaneEvening, false, "04:50", "18:42", "04:23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        dispatch::Clock::useVirtualTime(c.now);
        const GoldenHourView2 view(kBrisbane, true);
        EXPECT_EQ(view.isDaytime, c.isDaytime);
        EXPECT_EQ(view.sunriseTime, c.sunrise);
        EXPECT_EQ(view.sunsetTime, c.sunset);
        EXPECT_EQ(view.goldenHourTime, c.goldenHour);
        EXPECT_EQ(view.goldenHourLabel, "GOLDEN HOUR");
        const widgets::View shown = widget::GoldenHourWidgetView2{{Date(c.now), kBrisbane, true}};
        EXPECT_EQ(texts(shown, WidgetFamily::accessoryRectangular),
                  (std::vector<std::string>{std::string(c.sunrise) + " – " + c.sunset, "GOLDEN HOUR", c.goldenHour}));
        EXPECT_EQ(texts(shown, WidgetFamily::accessoryInline), (std::vector<std::string>{c.goldenHour}));
        // The circular family shows the upper half of the circle with the time below it by day,
        // the lower half with the time above it by night.
        const auto time = textItem(shown, WidgetFamily::accessoryCircular, c.goldenHour);
        ASSERT_TRUE(time);
        EXPECT_EQ(time->frame.midY() > 38, c.isDaytime) << time->frame.midY();
        // Centred on the disc, with the sun's path and the horizon within it (the time's side
        // insets reach past the circle and must not push the picture aside).
        EXPECT_NEAR(time->frame.midX(), 38, 0.5);
        const auto circular = size(WidgetFamily::accessoryCircular);
        for (const auto& item : widgets::Renderer::layout(shown, circular, environment(WidgetFamily::accessoryCircular))) {
            if (item.kind != widgets::RenderedItem::Kind::shape) continue;
            EXPECT_NEAR(item.frame.midX(), 38, 0.5) << item.description;
            EXPECT_LE(item.frame.maxX(), circular.width + 0.5) << item.description;
        }
    }
}

// Where the sun stays up or down all day, the times that do not happen show placeholders, and the
// sun stands on its side of the horizon by its height: near the top at Svalbard's midsummer noon,
// near the bottom at its midwinter midnight, and whole above the horizon at Tromsø's midsummer
// midnight, where the golden hour still happens.
TEST_F(GoldenHourView2Test, WithoutSunriseOrSunsetShowsPlaceholdersAndTheSunByItsHeight) {
    dispatch::Clock::useVirtualTime(1718971200);  // 2024-06-21 12:00 UTC: midsummer in Svalbard
    const GoldenHourView2 view(Location(78.2, 15.6), true);
    EXPECT_EQ(view.sunriseTime, "--:--");
    EXPECT_EQ(view.sunsetTime, "--:--");
    EXPECT_EQ(view.goldenHourTime, "--:--");
    EXPECT_EQ(view.isDaytime, true);
    ASSERT_TRUE(view.sunAngle);
    EXPECT_NEAR(*view.sunAngle, 1.5 * std::numbers::pi, 0.3);

    dispatch::Clock::useVirtualTime(1734818400);  // 2024-12-21 22:00 UTC: midwinter midnight in Svalbard
    const GoldenHourView2 night(Location(78.2, 15.6), true);
    EXPECT_EQ(night.isDaytime, false);
    ASSERT_TRUE(night.sunAngle);
    EXPECT_NEAR(*night.sunAngle, 2.5 * std::numbers::pi, 0.3);

    dispatch::Clock::useVirtualTime(1719008040);  // 2024-06-21 22:14 UTC: Tromsø's midnight sun
    const GoldenHourView2 midnightSun(Location(69.65, 18.96), true);
    EXPECT_EQ(midnightSun.isDaytime, true);
    EXPECT_NE(midnightSun.goldenHourTime, "--:--");
    ASSERT_TRUE(midnightSun.sunAngle);
    EXPECT_GT(*midnightSun.sunAngle, std::numbers::pi * (1 + 10.0 / 180));
    EXPECT_LT(*midnightSun.sunAngle, std::numbers::pi * (2 - 10.0 / 180));

    // A day on which the sun never climbs 6° high: no golden hour, the rest as usual.
    // Reykjavík at midwinter noon (2024-12-21 13:30 UTC): the sun climbs to about 2.4°.
    dispatch::Clock::useVirtualTime(1734787800);
    const GoldenHourView2 winter(Location(64.1466, -21.9426), true);
    EXPECT_EQ(winter.isDaytime, true);
    EXPECT_NE(winter.sunriseTime, "--:--");
    EXPECT_EQ(winter.goldenHourTime, "--:--");
}

TEST_F(GoldenHourView2Test, MessagesTakeThePlaceOfTheTimes) {
    struct Case {
        const char* what;
        std::optional<Location> location;
        std::optional<bool> permission;
        const char* message;
    };
    const Case cases[] = {
        {"no permission", kBrisbane, false, "Location Permission Needed"},
        {"permission unknown", kBrisbane, std::nullopt, "Location Permission Needed"},
        {"no permission and no place", std::nullopt, false, "Location Permission Needed"},
        {"no place", std::nullopt, true, "Location Not Available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const widgets::View view = GoldenHourView2(c.location, c.permission);
        for (WidgetFamily family : {WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular,
                                    WidgetFamily::accessoryInline}) {
            EXPECT_EQ(texts(view, family), (std::vector<std::string>{c.message})) << widgets::widgetFamilyName(family);
        }
    }
}

// On an accented lock screen the "GOLDEN HOUR" label of the rectangular family and the messages
// take the accent; the times do not.
TEST_F(GoldenHourView2Test, TheAccentFallsOnTheLabelAndTheMessages) {
    struct Case {
        const char* what;
        std::optional<Location> location;
        bool permission;
        WidgetFamily family;
        std::vector<std::string> accented;
    };
    const Case cases[] = {
        {"rectangular", kBrisbane, true, WidgetFamily::accessoryRectangular, {"GOLDEN HOUR"}},
        {"circular", kBrisbane, true, WidgetFamily::accessoryCircular, {}},
        {"inline", kBrisbane, true, WidgetFamily::accessoryInline, {}},
        {"no permission", kBrisbane, false, WidgetFamily::accessoryRectangular, {"Location Permission Needed"}},
        {"no place", std::nullopt, true, WidgetFamily::accessoryCircular, {"Location Not Available"}},
    };
    dispatch::Clock::useVirtualTime(kBrisbaneMorning);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> accented;
        for (const auto& item : widgets::Renderer::layout(GoldenHourView2(c.location, c.permission), size(c.family),
                                                          environment(c.family))) {
            if (item.kind != widgets::RenderedItem::Kind::text) continue;
            if (item.accentable) accented.push_back(item.description);
            if (item.description.starts_with("Location")) {
                // A message: centred within side insets of 6, on at most three lines.
                EXPECT_NEAR(item.frame.midX(), size(c.family).width / 2, 0.5);
                EXPECT_GE(item.frame.minX(), 6 - 1e-6);
                EXPECT_GE(item.lineCount, 1);
                EXPECT_LE(item.lineCount, 3);
            }
        }
        EXPECT_EQ(accented, c.accented);
    }
}

TEST_F(GoldenHourView2Test, DrawsNothingBeforeSystem16) {
    dispatch::Clock::useVirtualTime(kBrisbaneMorning);
    widgets::Environment env = environment(WidgetFamily::accessoryRectangular);
    env.systemVersion = {15, 0};
    for (const auto& item : widgets::Renderer::layout(GoldenHourView2(kBrisbane, true), {172, 76}, env)) {
        // Only the clear widget background remains.
        EXPECT_EQ(item.kind, widgets::RenderedItem::Kind::color) << item.description;
    }
}

// Pictures of every family, by day and by night, light and dark, to look at: in full colour on a
// wallpaper-like backdrop (in the vibrant mode the picture is white on transparent).
TEST_F(GoldenHourView2Test, RendersEveryFamily) {
    const std::string folder = ORVELA_TEST_OUTPUT_DIR;
    for (const auto& [moment, name] : {std::pair{kBrisbaneMorning + 5 * 3600, "day"}, std::pair{kBrisbaneEvening, "night"}}) {
        dispatch::Clock::useVirtualTime(moment);
        const widgets::View view = widgets::ZStack(
            {widgets::Color(0.25, 0.35, 0.55), widget::GoldenHourWidgetView2{{Date(moment), kBrisbane, true}}});
        for (WidgetFamily family : {WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular,
                                    WidgetFamily::accessoryInline}) {
            for (auto scheme : {widgets::ColorScheme::light, widgets::ColorScheme::dark}) {
                const std::string file = folder + "/golden-hour-lock-" + std::string(widgets::widgetFamilyName(family)) +
                                         "-" + name + (scheme == widgets::ColorScheme::dark ? "-dark" : "") + ".png";
                std::string error;
                widgets::Environment env = environment(family, scheme);
                env.widgetRenderingMode = widgets::WidgetRenderingMode::fullColor;
                EXPECT_TRUE(test_support::succeeded(widgets::Renderer::renderPNG(view, size(family), 3, env, file), error))
                    << error;
            }
        }
    }
}

}  // namespace
}  // namespace golden_hour_view2_tests
