// The camera-types widget as drawn: tiles and the URL behind each, the icons' zoom labels, the
// names in capitals, the colours of the light and dark schemes, its configuration and timeline.
// Pictures of the widget on the shipped phones go to the test output folder to be looked at.
#include "platform/gfx/Bitmap.h"
#include "platform/widgets/Renderer.h"
#include "platform/widgets/WidgetHost.h"
#include "widget/CameraIconView.h"
#include "widget/CameraTypesTimelineProvider.h"
#include "widget/CameraTypesView.h"
#include "widget/CameraTypesWidget.h"
#include "widget/LensViewLayout.h"
#include "tests/widget/support/LensProfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace camera_types_widget_tests {
namespace {

using lens_profiles::back;
using lens_profiles::front;
using lens_profiles::useCameras;
using lens_profiles::useProfile;
using widgets::WidgetFamily;
using Texts = std::vector<std::string>;
namespace type = device::deviceType;

constexpr gfx::Size kMedium{338, 158};

widgets::Environment environment(widgets::ColorScheme scheme = widgets::ColorScheme::light) {
    widgets::Environment env;
    env.widgetFamily = WidgetFamily::systemMedium;
    env.colorScheme = scheme;
    return env;
}

std::vector<widgets::RenderedItem> layout(gfx::Size size = kMedium) {
    return widgets::Renderer::layout(widget::CameraTypesView(size), size, environment());
}

Texts texts(const std::vector<widgets::RenderedItem>& items) {
    Texts result;
    for (const auto& item : items)
        if (item.kind == widgets::RenderedItem::Kind::text) result.push_back(item.description);
    return result;
}

class CameraTypesWidgetTest : public lens_profiles::Fixture {};

TEST_F(CameraTypesWidgetTest, EachTileOpensItsCamera) {
    struct Case {
        const char* profile;
        Texts urls;
    };
    const Case cases[] = {
        {"phone-notched",
         {"orvela://switchToUltraWideCamera", "orvela://switchToBackCamera", "orvela://switchToTelephotoCamera"}},
        {"phone-classic", {"orvela://switchToBackCamera", "orvela://selfieCamera"}},
        {"tablet", {"orvela://switchToUltraWideCamera", "orvela://switchToBackCamera"}},
    };
    for (const auto& c : cases) {
        useProfile(c.profile);
        const widgets::View view = widget::CameraTypesView(kMedium);
        // The tiles share the width inside an 8-point margin, 8 points apart.
        const double count = static_cast<double>(c.urls.size());
        const double tileWidth = (kMedium.width - 16 - 8 * (count - 1)) / count;
        for (std::size_t i = 0; i < c.urls.size(); ++i) {
            const double left = 8 + static_cast<double>(i) * (tileWidth + 8);
            for (const gfx::Point point :
                 {gfx::Point{left + tileWidth / 2, kMedium.height / 2}, gfx::Point{left + 4, 12},
                  gfx::Point{left + tileWidth - 4, kMedium.height - 12}})
                EXPECT_EQ(widgets::Renderer::urlAt(view, kMedium, environment(), point), c.urls[i])
                    << c.profile << " tile " << i << " at " << point.x << "," << point.y;
        }
        // The margin round the tiles opens nothing.
        EXPECT_EQ(widgets::Renderer::urlAt(view, kMedium, environment(), {3, 3}), std::nullopt) << c.profile;
    }
}

TEST_F(CameraTypesWidgetTest, TilesShowNamesInCapitalsAndTheSpecifications) {
    useLocale("en_US");
    useProfile("phone-classic");
    const auto shown = texts(layout());
    const Texts expected = {"WIDE ANGLE", "CAMERA", "f/1.8", "12.2 mp", "SELFIE", "CAMERA", "f/2.2"};
    ASSERT_GE(shown.size(), expected.size() + 1);
    // The wide icon's label comes first; the selfie icon has none.
    EXPECT_EQ(shown[0], "1\u00D7");
    EXPECT_EQ(Texts(shown.begin() + 1, shown.begin() + 8), expected);

    useProfile("phone-notched");
    const auto notched = texts(layout());
    const Texts ultraWide = {"0.5\u00D7", "ULTRA WIDE", "CAMERA", "13 mm", "f/2.2"};
    ASSERT_GE(notched.size(), ultraWide.size());
    EXPECT_EQ(Texts(notched.begin(), notched.begin() + 5), ultraWide);
}

// Down the first tile: the icon below the vertical padding, the title, the subtitle and the
// divider, spaced by the vertical padding that the display height chooses; the single-camera
// layout doubles the padding under the icon and the divider, holds the title to 13 points and
// draws the divider 4 points narrower.
TEST_F(CameraTypesWidgetTest, TheTileStackIsSpacedByTheVerticalPadding) {
    struct Case {
        const char* profile;
        double height;
        double vp;
        bool single;
    };
    const Case cases[] = {
        {"phone-classic", 150, 2, true},  {"phone-classic", 160, 3, true},  {"phone-classic", 170, 4, true},
        {"phone-notched", 150, 2, false}, {"phone-notched", 160, 3, false}, {"phone-notched", 170, 4, false},
    };
    useLocale("en_US");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + std::to_string(c.height));
        useProfile(c.profile);
        const gfx::Size size{338, c.height};
        std::optional<gfx::Rect> icon, divider;
        std::vector<gfx::Rect> lines;
        for (const auto& item : layout(size)) {
            if (item.frame.minX() > 120 && item.kind != widgets::RenderedItem::Kind::shape) continue;  // first tile
            if (item.kind == widgets::RenderedItem::Kind::shape && item.frame.height() == 1) {
                if (!divider) divider = item.frame;
            } else if (item.kind == widgets::RenderedItem::Kind::shape && item.frame.width() == 30) {
                if (!icon) icon = item.frame;
            } else if (item.kind == widgets::RenderedItem::Kind::text) {
                lines.push_back(item.frame);
            }
        }
        ASSERT_TRUE(icon && divider);
        ASSERT_GE(lines.size(), 4u);  // the icon's label, the title, the subtitle, a specification
        const gfx::Rect& title = lines[1];
        const gfx::Rect& subtitle = lines[2];
        EXPECT_NEAR(icon->minY(), 8 + c.vp + 8, 1e-3);
        EXPECT_NEAR(title.minY(), icon->maxY() + (c.single ? 2 * c.vp : c.vp), 1e-2);
        EXPECT_NEAR(subtitle.minY(), c.single ? title.minY() + 13 : title.maxY(), 1e-2);
        EXPECT_NEAR(divider->minY(), subtitle.maxY() + c.vp + c.vp, 1e-2);
        EXPECT_EQ(divider->width(), c.single ? 334 : 338);
        EXPECT_GE(lines[3].minY(), divider->maxY() + (c.single ? 2 * c.vp : c.vp) - 1e-2);
    }
}

TEST_F(CameraTypesWidgetTest, IconLabelsFollowTheZoomFactorAndLocale) {
    struct Case {
        const char* locale;
        double telephotoFieldOfView;
        int code;
        const char* label;
        double fontSize;
    };
    const Case cases[] = {
        {"en_US", 20, 1, "3\u00D7", 12},   {"en_US", 30, 1, "2.5\u00D7", 10}, {"de_DE", 30, 1, "2,5\u00D7", 10},
        {"en_US", 10, 1, "5\u00D7", 12},   {"en_US", 30, 0, "1\u00D7", 12},   {"de_DE", 30, 0, "1\u00D7", 12},
        {"en_US", 30, 2, "0.5\u00D7", 10}, {"de_DE", 30, 2, "0,5\u00D7", 10},
    };
    for (const auto& c : cases) {
        useLocale(c.locale);
        useCameras({back(type::wideAngle, 1.8, {{70}}), back(type::telephoto, 2.8, {{c.telephotoFieldOfView}})});
        const auto items = widgets::Renderer::layout(widget::CameraIconView(c.code), {30, 30}, environment());
        std::vector<widgets::RenderedItem> labels;
        for (const auto& item : items)
            if (item.kind == widgets::RenderedItem::Kind::text) labels.push_back(item);
        ASSERT_EQ(labels.size(), 1u) << c.label;
        EXPECT_EQ(labels[0].description, c.label);
        EXPECT_DOUBLE_EQ(labels[0].fontSize, c.fontSize) << c.label;
    }
    // Without a telephoto lens the telephoto icon alone reads 1×.
    useLocale("en_US");
    useCameras({back(type::wideAngle, 1.8, {{70}})});
    EXPECT_EQ(widget::CameraIconView(1).telephotoString, "1");
    // The front camera's icon has no label.
    EXPECT_EQ(texts(widgets::Renderer::layout(widget::CameraIconView(3), {30, 30}, environment())), Texts{});
}

// Each label is tightened by its own kerning: the wide lens's by 1 point, the telephoto's by 0.8
// and the ultra-wide's by 0.5. Its width is that of the same text set alone with that kerning, and
// plainly not that of the text set with either of the others.
TEST_F(CameraTypesWidgetTest, IconLabelsAreKernedByTheirLens) {
    struct Case {
        int code;
        double kerning;
    };
    const Case cases[] = {{0, -1}, {1, -0.8}, {2, -0.5}};
    useLocale("en_US");
    useCameras({back(type::wideAngle, 1.8, {{70}}), back(type::telephoto, 2.8, {{30}})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto items = widgets::Renderer::layout(widget::CameraIconView(c.code), {30, 30}, environment());
        std::optional<widgets::RenderedItem> label;
        for (const auto& item : items)
            if (item.kind == widgets::RenderedItem::Kind::text) label = item;
        ASSERT_TRUE(label);
        const auto alone = [&](double kerning) {
            const auto set = widgets::Renderer::layout(
                widgets::Text(label->description)
                    .font(widgets::Font::custom(widget::kSemiCondensedBold, label->fontSize))
                    .kerning(kerning),
                {100, 30}, environment());
            for (const auto& item : set)
                if (item.kind == widgets::RenderedItem::Kind::text) return item.frame.width();
            return -1.0;
        };
        EXPECT_NEAR(label->frame.width(), alone(c.kerning), 0.01);
        for (const double other : {0.0, -1.0, -0.8, -0.5}) {
            if (other == c.kerning) continue;
            EXPECT_GT(std::abs(label->frame.width() - alone(other)), 0.1) << other;
        }
    }
}

// The icons drawn ten times over, read at points of their 30-point square: a grey ring at (2, 2)
// round an orange disc at (3.5, 3.5) for the back cameras; for the front camera a grey rounded
// frame 28 across, an orange head 12 across at (15, 12), and the top of the shoulders, from y 22
// down to the mask's edge at 27.5, 20 wide.
TEST_F(CameraTypesWidgetTest, IconsDrawTheLensMarkAndTheHeadAndShoulders) {
    enum class Ink { clear, orange, grey };
    struct Probe {
        double x, y;
        Ink ink;
    };
    struct Case {
        int code;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {0,
         {{15, 1, Ink::clear}, {15, 2, Ink::grey}, {28, 15, Ink::grey}, {15, 3, Ink::clear}, {15, 4.5, Ink::orange},
          {5, 15, Ink::orange}}},
        {3,
         {{15, 0.2, Ink::clear}, {15, 1, Ink::grey}, {1, 15, Ink::grey}, {15, 2, Ink::clear}, {15, 5.5, Ink::clear},
          {15, 12, Ink::orange}, {10, 12, Ink::orange}, {15, 20, Ink::clear}, {15, 24, Ink::orange},
          {6, 24, Ink::orange}, {4, 24, Ink::clear}, {15, 28, Ink::clear}, {15, 29, Ink::grey}}},
    };
    useProfile("phone-notched");
    for (const auto& c : cases) {
        const gfx::Bitmap icon = widgets::Renderer::render(widget::CameraIconView(c.code), {30, 30}, 10, environment());
        (void)icon.writePNG(std::string(ORVELA_TEST_OUTPUT_DIR) + "/camera-icon-" + std::to_string(c.code) + ".png");
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
            const gfx::RGBA8 px = icon.pixelAtPoint({p.x, p.y});
            switch (p.ink) {
            case Ink::clear: EXPECT_LT(px.a, 20); break;
            case Ink::orange:  // #FF9500
                EXPECT_EQ(px.a, 255);
                EXPECT_NEAR(px.r, 255, 3);
                EXPECT_NEAR(px.g, 149, 3);
                EXPECT_NEAR(px.b, 0, 3);
                break;
            case Ink::grey:
                EXPECT_GT(px.a, 200);
                EXPECT_NEAR(px.r, px.g, 3);
                EXPECT_NEAR(px.g, px.b, 6);
                EXPECT_GT(px.r, 100);
                EXPECT_LT(px.r, 180);
                break;
            }
        }
    }
}

// The widget's backdrop shows in the margin, the tiles' colour at the bottom of each tile.
TEST_F(CameraTypesWidgetTest, LightAndDarkColours) {
    struct Case {
        widgets::ColorScheme scheme;
        int background;  // grey level of the margin
        int tileRed;     // red level at the bottom of a tile
    };
    // Light: white 0.5 behind black at 0.5. Dark: white 0.12 behind grey #8E8E93 at 0.14.
    const Case cases[] = {{widgets::ColorScheme::light, 128, 64}, {widgets::ColorScheme::dark, 31, 46}};
    useProfile("phone-notched");
    for (const auto& c : cases) {
        const auto picture =
            widgets::Renderer::render(widget::CameraTypesView(kMedium), kMedium, 1, environment(c.scheme));
        const auto margin = picture.pixel(3, 80);
        EXPECT_NEAR(margin.r, c.background, 2);
        EXPECT_NEAR(margin.g, c.background, 2);
        const double tileWidth = (kMedium.width - 32) / 3;
        const auto tile = picture.pixel(static_cast<int>(8 + tileWidth / 2), static_cast<int>(kMedium.height - 12));
        EXPECT_NEAR(tile.r, c.tileRed, 2);
    }
}

// Each divider is as wide as the widget; the tile's clip cuts it back, so nothing of it shows in the
// gaps between the tiles.
TEST_F(CameraTypesWidgetTest, DividersStayInsideTheirTiles) {
    useProfile("phone-notched");
    const widgets::View view = widget::CameraTypesView(kMedium);
    std::optional<gfx::Rect> divider;
    for (const auto& item : widgets::Renderer::layout(view, kMedium, environment()))
        if (item.kind == widgets::RenderedItem::Kind::shape && item.frame.height() == 1) divider = item.frame;
    ASSERT_TRUE(divider);
    const auto picture = widgets::Renderer::render(view, kMedium, 1, environment());
    const int y = static_cast<int>(divider->minY());
    const double tileWidth = (kMedium.width - 32) / 3;
    // In the first gap, in the margin, and inside the first tile.
    EXPECT_NEAR(picture.pixel(static_cast<int>(8 + tileWidth + 4), y).r, 128, 2);
    EXPECT_NEAR(picture.pixel(3, y).r, 128, 2);
    EXPECT_GT(picture.pixel(static_cast<int>(8 + tileWidth / 2), y).r,
              picture.pixel(static_cast<int>(8 + tileWidth / 2), y + 3).r);
}

TEST_F(CameraTypesWidgetTest, ConfigurationOnEverySystem) {
    struct Case {
        const char* profile;
        bool marginsDisabled;
    };
    const Case cases[] = {{"phone-classic", false}, {"tablet", true}, {"phone-notched", true}};
    for (const auto& c : cases) {
        useProfile(c.profile);
        const auto configuration = widget::CameraTypesWidget().body();
        EXPECT_EQ(configuration.kind(), "Camera_Type_Widget") << c.profile;
        EXPECT_EQ(configuration.displayName(), "Cameras");
        EXPECT_EQ(configuration.description(), "View hardware specifications for available cameras.");
        EXPECT_EQ(configuration.supportedFamilies(), std::vector<WidgetFamily>{WidgetFamily::systemMedium});
        EXPECT_EQ(configuration.areContentMarginsDisabled(), c.marginsDisabled) << c.profile;
    }
}

TEST_F(CameraTypesWidgetTest, TwoDayTimeline) {
    widgets::TimelineProviderContext context;
    context.family = WidgetFamily::systemMedium;
    context.displaySize = kMedium;
    widget::CameraTypesTimelineProvider provider;
    const auto now = foundation::Date::now();
    EXPECT_EQ(provider.placeholder(context).date, now);
    bool came = false;
    provider.getTimeline(context, [&](widgets::Timeline<widget::CameraTypesEntry> timeline) {
        came = true;
        ASSERT_EQ(timeline.entries.size(), 2u);
        EXPECT_EQ(timeline.entries[0].date, now);
        EXPECT_EQ(timeline.entries[0].displaySize, kMedium);
        EXPECT_NEAR(timeline.entries[1].date.timeIntervalSince(now), 86400, 3600);
        EXPECT_EQ(timeline.policy, widgets::TimelineReloadPolicy::never());
    });
    EXPECT_TRUE(came);
}

TEST_F(CameraTypesWidgetTest, PicturesForLooking) {
    const auto folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "widget" / "camera-types";
    std::filesystem::create_directories(folder);
    useLocale("en_US");
    for (const char* profile : {"phone-notched", "phone-classic", "tablet"}) {
        useProfile(profile);
        widgets::WidgetHost host({widget::CameraTypesWidget().body()},
                                 widgets::WidgetHost::Options::from(*device::DeviceProfile::current()));
        const auto entry = host.snapshot("Camera_Type_Widget", WidgetFamily::systemMedium);
        ASSERT_TRUE(entry) << entry.error();
        for (const auto scheme : {widgets::ColorScheme::light, widgets::ColorScheme::dark}) {
            widgets::WidgetRenderOptions options;
            options.colorScheme = scheme;
            const auto name = std::string(profile) + "-systemMedium" +
                              (scheme == widgets::ColorScheme::dark ? "-dark" : "-light") + ".png";
            EXPECT_TRUE(host.render("Camera_Type_Widget", WidgetFamily::systemMedium, *entry, options)
                            ->writePNG((folder / name).string()))
                << name;
        }
    }
}

}  // namespace
}  // namespace camera_types_widget_tests
