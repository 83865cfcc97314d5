// The golden-hour widget's layouts, sun path and sky: where the texts, the location line and the
// message go in each family by day and night, the sun path's ellipse and its gap round the sun,
// and pictures of every family, light and dark, for a person to look at.
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "tests/widget/support/ZoneLocaleTest.h"
#include "platform/widgets/Renderer.h"
#include "widget/BackgroundWidgetView.h"
#include "widget/GoldenHourEntry.h"
#include "widget/GoldenHourView.h"
#include "widget/GoldenHourWidgetView.h"
#include "widget/SunPathView.h"
#include "tests/support/Succeeded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace golden_hour_layouts_tests {
namespace {

using widget::GoldenHourView;
using widget::SolarPhase;
using widgets::RenderedItem;

constexpr gfx::Size kMedium{364, 170};
constexpr gfx::Size kSmall{170, 170};
// 2025-06-10 00:00:00 UTC.
constexpr double kDay = 1749513600;

foundation::Date at(double hours) { return foundation::Date(kDay + hours * 3600); }

SolarPhase phase(bool day, double progress) {
    SolarPhase p;
    p.isDaytime = day;
    p.sunrise = day ? at(6.2) : at(30.2);
    p.sunset = at(20.1);
    p.goldenHour = at(19.3);
    p.civilSunrise = at(29.5);
    p.progress = progress;
    return p;
}

class GoldenHourLayoutsTest : public widget_tests::ZoneLocaleTest {
protected:
    static widgets::Environment environment(gfx::Size size) {
        widgets::Environment env;
        env.widgetFamily =
            size.width == size.height ? widgets::WidgetFamily::systemSmall : widgets::WidgetFamily::systemMedium;
        env.systemVersion = {17, 0};
        return env;
    }

    static GoldenHourView model(gfx::Size size, bool day, bool located = true, bool permitted = true,
                                std::string place = "Cupertino, CA") {
        std::optional<location::Location> where;
        if (located) where = location::Location(37.3, -122.0);
        return GoldenHourView::make(where, std::move(place), permitted, size, at(12), phase(day, 0.5));
    }

    static std::vector<RenderedItem> layout(const GoldenHourView& view) {
        return widgets::Renderer::layout(widgets::View(view), view.displaySize, environment(view.displaySize));
    }

    static const RenderedItem& find(const std::vector<RenderedItem>& items, RenderedItem::Kind kind,
                                    const std::string& description) {
        const auto it = std::find_if(items.begin(), items.end(), [&](const RenderedItem& item) {
            return item.kind == kind && item.description == description;
        });
        if (it == items.end()) {
            ADD_FAILURE() << "nothing drawn as " << description;
            static const RenderedItem none;
            return none;
        }
        return *it;
    }
    static const RenderedItem& text(const std::vector<RenderedItem>& items, const std::string& shown) {
        return find(items, RenderedItem::Kind::text, shown);
    }
    static const RenderedItem& icon(const std::vector<RenderedItem>& items) {
        return find(items, RenderedItem::Kind::image, "symbol:location.fill");
    }
    static bool drawsSunPath(const std::vector<RenderedItem>& items) {
        return std::any_of(items.begin(), items.end(), [](const RenderedItem& item) {
            return item.kind == RenderedItem::Kind::shape && item.description == "Path";
        });
    }
};

void expectCentre(const RenderedItem& item, double x, double y) {
    EXPECT_NEAR(item.frame.midX(), x, 0.5) << item.description;
    EXPECT_NEAR(item.frame.midY(), y, 0.5) << item.description;
}

TEST_F(GoldenHourLayoutsTest, MediumTextsSitAlongTheHorizonByDayAndAlongTheTopAtNight) {
    struct Case {
        bool day;
        double timesY;
        double captionY;
        double labelY;
        double lineY;
    };
    const double h = kMedium.height;
    const Case cases[] = {{true, h - 24, h - 44, 20, h / 2 - 2}, {false, 22, 46, h - 20, h / 2 + 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day ? "day" : "night");
        const GoldenHourView view = model(kMedium, c.day);
        const auto items = layout(view);
        expectCentre(text(items, view.sunriseTime), 48, c.timesY);
        expectCentre(text(items, view.sunsetTime), kMedium.width - 48, c.timesY);
        expectCentre(text(items, view.goldenHourTime), kMedium.width / 2, c.timesY);
        expectCentre(text(items, "GOLDEN HOUR"), kMedium.width / 2, c.captionY);
        expectCentre(text(items, "@" + view.lastUpdatedString), 48, c.labelY);

        // The location line: icon above the name by day, below it at night, the pair centred.
        const RenderedItem& symbol = icon(items);
        const RenderedItem& name = text(items, "Cupertino, CA");
        const double top = std::min(symbol.frame.minY(), name.frame.minY());
        const double bottom = std::max(symbol.frame.maxY(), name.frame.maxY());
        EXPECT_NEAR((top + bottom) / 2, c.lineY, 0.5);
        EXPECT_EQ(symbol.frame.midY() < name.frame.midY(), c.day);
        EXPECT_LE(name.frame.width(), kMedium.width - 160);
        EXPECT_TRUE(drawsSunPath(items));
    }
}

TEST_F(GoldenHourLayoutsTest, SmallTextsStackInsideTheirBands) {
    const double w = kSmall.width;
    const double h = kSmall.height;
    {
        SCOPED_TRACE("day");
        const GoldenHourView view = model(kSmall, true);
        const auto items = layout(view);
        const RenderedItem& sunrise = text(items, view.sunriseTime);
        const RenderedItem& sunset = text(items, view.sunsetTime);
        // The row at the top of the band from H - 56 to H - 4, spread to its ends (W - 16 wide).
        EXPECT_NEAR(sunrise.frame.minY(), h - 56, 0.5);
        EXPECT_NEAR(sunrise.frame.minX(), 8, 0.5);
        EXPECT_NEAR(sunset.frame.maxX(), w - 8, 0.5);
        // The golden-hour column ends at H - 62, its time under the caption.
        const RenderedItem& time = text(items, view.goldenHourTime);
        EXPECT_NEAR(time.frame.maxY(), h - 62, 0.5);
        EXPECT_LT(text(items, "GOLDEN HOUR").frame.midY(), time.frame.midY());
        // The location line ends 13 points above the bottom edge.
        EXPECT_NEAR(std::max(icon(items).frame.maxY(), text(items, "Cupertino, CA").frame.maxY()), h - 13, 0.5);
    }
    {
        SCOPED_TRACE("night");
        const GoldenHourView view = model(kSmall, false);
        const auto items = layout(view);
        EXPECT_NEAR(text(items, view.sunriseTime).frame.maxY(), 56, 0.5);
        const RenderedItem& time = text(items, view.goldenHourTime);
        EXPECT_NEAR(time.frame.minY(), 62, 0.5);
        EXPECT_GT(text(items, "GOLDEN HOUR").frame.midY(), time.frame.midY());
        EXPECT_NEAR(std::min(icon(items).frame.minY(), text(items, "Cupertino, CA").frame.minY()), 13, 0.5);
    }
}

TEST_F(GoldenHourLayoutsTest, WithoutPlaceOrPermissionTheMessageTakesTheCentreAndTheSunPathIsLeftOut) {
    struct Case {
        const char* name;
        gfx::Size size;
        bool day;
        bool located;
        bool permitted;
        double fontSize;
    };
    const Case cases[] = {
        {"medium day, no permission", kMedium, true, false, false, 10},
        {"small day, no place", kSmall, true, false, true, 10},
        // The provider gives no place without permission; the layout still decides on both.
        {"medium night, no permission", kMedium, false, true, false, 11},
        {"small night, no permission", kSmall, false, true, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GoldenHourView view = model(c.size, c.day, c.located, c.permitted, "Location Permission Needed");
        const auto items = layout(view);
        const RenderedItem& message = text(items, "Location Permission Needed");
        expectCentre(message, c.size.width / 2, c.size.height / 2);
        EXPECT_EQ(message.lineCount, 1);
        EXPECT_LE(message.fontSize, c.fontSize);
        EXPECT_GE(message.fontSize, c.fontSize * 0.4);
        EXPECT_EQ(drawsSunPath(items), c.located);
        EXPECT_EQ(std::count_if(items.begin(), items.end(),
                                [](const RenderedItem& item) { return item.description == "symbol:location.fill"; }),
                  0);
    }
}

TEST_F(GoldenHourLayoutsTest, LongPlaceNamesWrapToTwoLinesAndAreCutInTheMiddle) {
    const std::string longName =
        "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch by the Menai Strait, the longest "
        "name of any town on the islands, spelled out in full for the visitors, Isle of Anglesey";
    const auto items = layout(model(kMedium, true, true, true, longName));
    const auto it = std::find_if(items.begin(), items.end(), [](const RenderedItem& item) {
        return item.kind == RenderedItem::Kind::text && item.description.find("Llanfair") == 0;
    });
    ASSERT_NE(it, items.end());
    EXPECT_EQ(it->lineCount, 2);
    const auto ellipsis = it->description.find("…");
    ASSERT_NE(ellipsis, std::string::npos) << it->description;
    EXPECT_GT(ellipsis, 0u);
    EXPECT_EQ(it->description.substr(it->description.size() - 8), "Anglesey");
}

TEST_F(GoldenHourLayoutsTest, SunSizesFollowTheWidgetHeight) {
    struct Case {
        gfx::Size size;
        double sun;
        double mask;
    };
    const Case cases[] = {
        {{170, 170}, 14, 28}, {{158, 158}, 14, 28}, {{364, 169}, 28, 48}, {{364, 168}, 24, 42}, {{364, 158}, 24, 42},
        {{364, 155}, 24, 42}, {{364, 154}, 20, 36}, {{364, 148}, 20, 36}, {{364, 147}, 16, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height);
        const auto sizes = GoldenHourView::sunSizes(c.size);
        EXPECT_EQ(sizes.sunWidth, c.sun);
        EXPECT_EQ(sizes.sunMaskWidth, c.mask);
    }
}

TEST_F(GoldenHourLayoutsTest, ThePathEllipsesMeetTheHorizons) {
    struct Case {
        const char* name;
        gfx::Size size;
        bool day;
        gfx::Rect expected;
    };
    const Case cases[] = {
        // Top at y = 36, ends on the horizon y = 133 at x = 48 and 316.
        {"medium day", kMedium, true, {48, 36, 268, 194}},
        {"medium night", kMedium, false, {48, -58, 268, 194}},
        // Centred at (85, 60) with radii 65 and 90: the lower half reaches y = 150.
        {"small night", kSmall, false, {20, -30, 130, 180}},
        {"small day", kSmall, true, {20, 20, 130, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gfx::Rect rect = widget::SunPathView::pathRect(c.size, c.day, c.size.width == c.size.height);
        EXPECT_EQ(rect.origin, c.expected.origin);
        EXPECT_EQ(rect.size, c.expected.size);
    }
}

// The drawn arc stops short of the sun on both sides and goes on beyond the gap.
TEST_F(GoldenHourLayoutsTest, ThePathLeavesAGapRoundTheSun) {
    const widget::SunPathView path{{182, 36}, true, 28, 48, false};
    widgets::Environment env;
    const gfx::Bitmap image = widgets::Renderer::render(widgets::View(path), kMedium, 2, env);
    // On the arc, inside the 24-point gap but clear of the sun's disc and most of its glow.
    const auto ellipseY = [](double x) {
        const double u = (x - 182) / 134;
        return 133 - 97 * std::sqrt(std::max(0.0, 1 - u * u));
    };
    for (const double x : {182.0 - 22.5, 182.0 + 22.5}) {
        EXPECT_LT(image.pixelAtPoint({x, ellipseY(x)}).a, 16) << x;
    }
    // Just beyond the gap the arc goes on.
    for (const double x : {182.0 - 30, 182.0 + 30, 100.0, 260.0}) {
        EXPECT_GT(image.pixelAtPoint({x, ellipseY(x)}).a, 60) << x;
    }
    // The sun itself.
    EXPECT_GT(image.pixelAtPoint({182, 36}).a, 200);
}

TEST_F(GoldenHourLayoutsTest, OtherRenderingModesDrawOnlyTheHorizonHairline) {
    widget::BackgroundWidgetView sky;
    sky.sunLocationUnitPoint = {0.5, 0.2};
    sky.isDaytime = true;
    widgets::Environment env;
    env.widgetRenderingMode = widgets::WidgetRenderingMode::vibrant;
    const auto items = widgets::Renderer::layout(widgets::View(sky), kMedium, env);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].frame.width(), kMedium.width - 16, 1e-9);
    EXPECT_NEAR(items[0].frame.height(), 0.5, 1e-9);
    EXPECT_NEAR(items[0].frame.minY(), kMedium.height - 36 - 0.25, 1e-9);
    env.widgetRenderingMode = widgets::WidgetRenderingMode::fullColor;
    EXPECT_EQ(widgets::Renderer::layout(widgets::View(sky), kMedium, env).size(), 4u);
}

// The sun's path shows only on its side of the horizon: a render with the path against the same
// widget without it differs on the arc above the day horizon (below the night one) and not beyond.
TEST_F(GoldenHourLayoutsTest, TheSunPathShowsOnlyOnItsSideOfTheHorizon) {
    struct Case {
        const char* name;
        gfx::Size size;
        bool day;
        double shownY, hiddenY;
    };
    const Case cases[] = {
        {"medium day", kMedium, true, 100, 160},
        {"medium night", kMedium, false, 60, 6},
        {"small day", kSmall, true, 80, 140},
        {"small night", kSmall, false, 100, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GoldenHourView located = model(c.size, c.day);
        GoldenHourView bare = located;
        bare.location.reset();
        const auto env = environment(c.size);
        const auto with = widgets::Renderer::render(widgets::View(located), c.size, 2, env);
        const auto without = widgets::Renderer::render(widgets::View(bare), c.size, 2, env);
        const gfx::Rect rect = widget::SunPathView::pathRect(c.size, c.day, c.size.width == c.size.height);
        const auto onArc = [&](double y) {
            const double v = (y - rect.midY()) / (rect.height() / 2);
            return gfx::Point{rect.midX() - rect.width() / 2 * std::sqrt(1 - v * v), y};
        };
        const auto difference = [&](gfx::Point p) {
            const auto a = with.pixelAtPoint(p), b = without.pixelAtPoint(p);
            return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b));
        };
        EXPECT_GT(difference(onArc(c.shownY)), 40) << "the arc at y = " << c.shownY;
        EXPECT_LE(difference(onArc(c.hiddenY)), 3) << "beyond the horizon at y = " << c.hiddenY;
    }
}

// On systems before the newer sky the layouts draw their own and set no kerning; the small ones
// keep the times' row 54 points high and the golden-hour column H - 60, and leave some texts in the
// environment's text colour: at night the sunrise (black in a light scheme) where a current system
// draws it white.
TEST_F(GoldenHourLayoutsTest, OlderSystemsDrawTheirOwnSkyWithoutKerningAndLeaveSomeTextsUncoloured) {
    const double h = kSmall.height;
    for (const bool day : {true, false}) {
        SCOPED_TRACE(day ? "day" : "night");
        const GoldenHourView view = model(kSmall, day);
        auto older = environment(kSmall);
        older.systemVersion = {15, 0};
        const auto before = widgets::Renderer::layout(widgets::View(view), kSmall, older);
        const auto now = layout(view);
        // The row's band is 54 high, centred where the 52-point band is; the column 4 points taller.
        const RenderedItem& sunrise = text(before, view.sunriseTime);
        const RenderedItem& time = text(before, view.goldenHourTime);
        if (day) {
            EXPECT_NEAR(sunrise.frame.minY(), h - 57, 0.5);
            EXPECT_NEAR(time.frame.maxY(), h - 60, 0.5);
        } else {
            EXPECT_NEAR(sunrise.frame.maxY(), 57, 0.5);
            EXPECT_NEAR(time.frame.minY(), 60, 0.5);
        }
        // Without kerning the same text runs wider.
        EXPECT_GT(sunrise.frame.width(), text(now, view.sunriseTime).frame.width() + 1);
        // The four layers of the older sky in place of the newer one.
        const auto rectangles = std::count_if(before.begin(), before.end(), [](const RenderedItem& item) {
            return item.kind == RenderedItem::Kind::shape && item.description == "Rectangle";
        });
        EXPECT_EQ(rectangles, 4);
    }
    // The night's sunrise in a light scheme: black glyphs before, white ones now.
    const GoldenHourView night = model(kSmall, false);
    auto older = environment(kSmall);
    older.systemVersion = {15, 0};
    older.colorScheme = widgets::ColorScheme::light;
    auto current = older;
    current.systemVersion = {17, 0};
    const auto frame = text(layout(night), night.sunriseTime).frame;
    const auto brightest = [&](const widgets::Environment& env) {
        const auto image = widgets::Renderer::render(widgets::View(night), kSmall, 2, env);
        int most = 0;
        for (double y = frame.minY(); y < frame.maxY(); y += 0.5)
            for (double x = frame.minX(); x < frame.maxX(); x += 0.5) {
                const auto p = image.pixelAtPoint({x, y});
                most = std::max(most, std::min({int(p.r), int(p.g), int(p.b)}));
            }
        return most;
    };
    EXPECT_GT(brightest(current), 200);
    EXPECT_LT(brightest(older), 120);
}

// With permission and a place whose name was not found, the location line shows its icon alone;
// the night's message is drawn red.
TEST_F(GoldenHourLayoutsTest, ANamelessPlaceShowsTheIconAloneAndTheNightMessageIsRed) {
    const auto items = layout(model(kMedium, true, true, true, ""));
    const RenderedItem& symbol = icon(items);
    EXPECT_NEAR(symbol.frame.midX(), kMedium.width / 2, 0.5);
    EXPECT_FALSE(std::any_of(items.begin(), items.end(), [](const RenderedItem& item) {
        return item.kind == RenderedItem::Kind::text && item.lineCount > 0 && item.description.empty() && item.frame.width() > 0.5;
    }));

    const GoldenHourView night = model(kMedium, false, true, false, "Location Permission Needed");
    const auto message = text(layout(night), "Location Permission Needed").frame;
    const auto image = widgets::Renderer::render(widgets::View(night), kMedium, 2, environment(kMedium));
    int red = 0;
    for (double y = message.minY(); y < message.maxY(); y += 0.5)
        for (double x = message.minX(); x < message.maxX(); x += 0.5) {
            const auto p = image.pixelAtPoint({x, y});
            red += int(p.r) > int(p.g) + 80 && int(p.r) > int(p.b) + 60 ? 1 : 0;
        }
    EXPECT_GT(red, 20);
}

// The hairline of the other rendering modes lies on each shape's horizon, by day and by night, as
// wide as the widget less 16 (medium) or 8 (small) points.
TEST_F(GoldenHourLayoutsTest, TheHairlineLiesOnEachHorizon) {
    struct Case {
        gfx::Size size;
        bool day;
        double width, y;
    };
    const Case cases[] = {
        {kMedium, true, 364 - 16, 170 - 36}, {kMedium, false, 364 - 16, 36},
        {kSmall, true, 170 - 8, 170 - 60},   {kSmall, false, 170 - 8, 60},
    };
    for (const auto mode : {widgets::WidgetRenderingMode::accented, widgets::WidgetRenderingMode::vibrant}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.size.width << (c.day ? " day" : " night"));
            widget::BackgroundWidgetView sky;
            sky.isDaytime = c.day;
            sky.isSmallSizeWidget = c.size.width == c.size.height;
            widgets::Environment env;
            env.widgetRenderingMode = mode;
            const auto items = widgets::Renderer::layout(widgets::View(sky), c.size, env);
            ASSERT_EQ(items.size(), 1u);
            EXPECT_NEAR(items[0].frame.width(), c.width, 1e-9);
            EXPECT_NEAR(items[0].frame.midX(), c.size.width / 2, 1e-9);
            EXPECT_NEAR(items[0].frame.midY(), c.y, 1e-9);
        }
    }
}

// The sky's layers read off its pixels: the band along the horizon (10 % black at its top edge by
// day fading out by its middle; 20 % black at its bottom edge at night, clear from its middle up),
// and the glow round the sun, which ends sooner in the small widget (190 by day and 160 at night,
// against 200 in the medium one).
TEST_F(GoldenHourLayoutsTest, TheSkysBandAndGlowFollowTheShape) {
    const auto render = [](gfx::Size size, bool day, widgets::UnitPoint sun) {
        widget::BackgroundWidgetView sky;
        sky.sunLocationUnitPoint = sun;
        sky.isDaytime = day;
        sky.isSmallSizeWidget = size.width == size.height;
        widgets::Environment env;
        env.widgetRenderingMode = widgets::WidgetRenderingMode::fullColor;
        return widgets::Renderer::render(widgets::View(sky), size, 1, env);
    };
    const auto sum = [](gfx::RGBA8 p) { return int(p.r) + int(p.g) + int(p.b); };
    // The band: the row just inside its dark edge against the row just outside the band, and the
    // band's clear half against the sky next to it.
    struct Band {
        gfx::Size size;
        bool day;
        double edgeInside, edgeOutside, clearInside, clearOutside;
    };
    const Band bands[] = {
        {kMedium, true, 170 - 35.5, 170 - 36.5, 169.5, 169.5},  // the clear half is the band's lower half
        {kSmall, true, 170 - 59.5, 170 - 60.5, 169.5, 169.5},
        {kMedium, false, 35.5, 36.5, 0.5, 0.5},
        {kSmall, false, 59.5, 60.5, 0.5, 0.5},
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(testing::Message() << b.size.width << (b.day ? " day" : " night") << " band");
        // The sun far off in a corner, so its glow hardly changes across the rows compared.
        const auto image = render(b.size, b.day, {1, b.day ? 0.0 : 1.0});
        const double x = 4.5;
        const int inside = sum(image.pixelAtPoint({x, b.day ? b.edgeInside : b.edgeInside - 1}));
        const int outside = sum(image.pixelAtPoint({x, b.day ? b.edgeOutside : b.edgeOutside}));
        if (b.day) {
            // 10 % black at the band's top edge.
            EXPECT_LT(inside, outside * 0.95) << inside << " against " << outside;
        } else {
            // At night the band is darkest at its bottom edge (the horizon line) and clear above.
            const int bottom = sum(image.pixelAtPoint({x, b.edgeInside}));
            const int middle = sum(image.pixelAtPoint({x, b.edgeInside / 2 - 2}));
            const int top = sum(image.pixelAtPoint({x, 0.5}));
            EXPECT_LT(bottom, outside * 0.9) << bottom << " against " << outside;
            // The sky itself darkens evenly downwards: the band's upper half adds nothing to it.
            const double middleY = b.edgeInside / 2 - 2;
            const double sky = top + (outside - top) * (middleY - 0.5) / (b.edgeOutside - 0.5);
            EXPECT_NEAR(middle, sky, 3) << "clear from the band's middle up";
        }
    }
    // The glow, with the sun in the same corner in points: the small widget's ends sooner.
    struct Glow {
        bool day;
        gfx::Point probe;
    };
    for (const Glow& g : {Glow{true, {150.5, 100.5}}, Glow{false, {60.5, 90.5}}}) {
        SCOPED_TRACE(g.day ? "day glow" : "night glow");
        const auto small = render(kSmall, g.day, {0, 0});
        const auto medium = render(kMedium, g.day, {0, 0});
        const auto s = small.pixelAtPoint(g.probe), m = medium.pixelAtPoint(g.probe);
        if (g.day) {
            EXPECT_GE(int(m.r), int(s.r) + 2) << "orange reaches further in the medium widget";
        } else {
            EXPECT_GE(sum(m), sum(s) + 12) << "white reaches further in the medium widget";
        }
        // Near the sun the glow shows: warmer by day, lighter at night, than far from it.
        const auto nearSun = medium.pixelAtPoint({20.5, 20.5}), far = medium.pixelAtPoint({300.5, 100.5});
        if (g.day)
            EXPECT_GT(int(nearSun.r) - int(nearSun.b), int(far.r) - int(far.b) + 40);
        else
            EXPECT_GT(sum(nearSun), sum(far) + 30);
    }
}

// The path's colours: by day faint white over the top and orange towards the horizon; by night the
// warm yellow near the horizon at the top and half-white lower down. The sun is an orange disc that
// glows beyond its edge, and a sun whose gap lies wholly outside the widget leaves the arc whole.
TEST_F(GoldenHourLayoutsTest, ThePathIsColouredTowardsTheHorizonAndTheSunGlows) {
    widgets::Environment env;
    const auto ellipsePoint = [](gfx::Rect r, double y, bool left) {
        const double a = r.width() / 2, b = r.height() / 2, cx = r.midX(), cy = r.midY();
        const double dx = a * std::sqrt(std::max(0.0, 1 - ((y - cy) / b) * ((y - cy) / b)));
        return gfx::Point{left ? cx - dx : cx + dx, y};
    };
    const auto warm = [](gfx::RGBA8 p) { return p.a > 150 && p.r > 200 && int(p.r) - int(p.b) > 100; };
    const auto faintWhite = [](gfx::RGBA8 p, int alpha) {
        return std::abs(int(p.a) - alpha) < 30 && p.r > 230 && p.g > 230 && p.b > 230;
    };
    {
        // Medium by day, the sun at the top: faint white high up, orange below 80 % of the height.
        const widget::SunPathView path{{182, 36}, true, 28, 48, false};
        const auto image = widgets::Renderer::render(widgets::View(path), kMedium, 2, env);
        const auto rect = widget::SunPathView::pathRect(kMedium, true, false);
        EXPECT_TRUE(faintWhite(image.pixelAtPoint(ellipsePoint(rect, 60, true)), 102));
        const auto low = image.pixelAtPoint(ellipsePoint(rect, 150, true));
        EXPECT_TRUE(warm(low)) << int(low.r) << "," << int(low.g) << "," << int(low.b) << "," << int(low.a);
        // The sun's disc, and its glow just beyond it, inside the gap where no arc is drawn.
        const auto disc = image.pixelAtPoint({182, 36});
        EXPECT_TRUE(warm(disc));
        const auto glow = image.pixelAtPoint({182, 36 - 14 - 3});
        EXPECT_GT(glow.a, 10) << "the glow beyond the disc";
        EXPECT_GT(int(glow.r), int(glow.b));
    }
    {
        // Small at night: the yellow near the top, half white down the lower half.
        const widget::SunPathView path{{85, 150}, false, 14, 28, true};
        const auto image = widgets::Renderer::render(widgets::View(path), kSmall, 2, env);
        const auto rect = widget::SunPathView::pathRect(kSmall, false, true);
        const auto high = image.pixelAtPoint(ellipsePoint(rect, 40, true));
        EXPECT_TRUE(warm(high) && high.g > 150) << int(high.r) << "," << int(high.g) << "," << int(high.b);
        EXPECT_TRUE(faintWhite(image.pixelAtPoint(ellipsePoint(rect, 120, true)), 128));
    }
    {
        // The gap wholly outside: the top of the arc is drawn where a sun would have cut it.
        const widget::SunPathView path{{-100, -100}, true, 28, 48, false};
        const auto image = widgets::Renderer::render(widgets::View(path), kMedium, 2, env);
        EXPECT_GT(image.pixelAtPoint({182, 36}).a, 60);
        // A line 4 points wide: across the top of the arc, 8 pixels at twice the scale.
        int across = 0;
        for (double y = 26; y < 46; y += 0.5) across += image.pixelAtPoint({182, y}).a > 40 ? 1 : 0;
        EXPECT_NEAR(across, 8, 1);
    }
}

// Pictures of every family by day and night, light and dark, with and without permission, on a
// current system and on one before the newer sky, for a person to look at.
TEST_F(GoldenHourLayoutsTest, RendersEveryFamilyAndState) {
    const std::filesystem::path folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "golden-hour";
    std::filesystem::create_directories(folder);
    for (const gfx::Size size : {kMedium, kSmall}) {
        for (const bool day : {true, false}) {
            for (const bool permitted : {true, false}) {
                if (!permitted && !day) continue;  // without a place it is always day
                for (const auto scheme : {widgets::ColorScheme::light, widgets::ColorScheme::dark}) {
                    for (const int system : {17, 15}) {
                        const GoldenHourView view = model(size, day, permitted, permitted,
                                                          permitted ? "Cupertino, CA" : "Location Permission Needed");
                        widgets::Environment env = environment(size);
                        env.colorScheme = scheme;
                        env.systemVersion = {system, 0};
                        const std::string name = std::string(size.width == size.height ? "small" : "medium") +
                                                 (day ? "-day" : "-night") + (permitted ? "" : "-denied") +
                                                 (scheme == widgets::ColorScheme::dark ? "-dark" : "-light") + "-ios" +
                                                 std::to_string(system) + ".png";
                        std::string error;
                        EXPECT_TRUE(
                            test_support::succeeded(widgets::Renderer::renderPNG(widgets::View(view), size, 2, env, folder / name), error))
                            << name << ": " << error;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace golden_hour_layouts_tests
