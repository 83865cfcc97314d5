// The launcher widget: its mark (geometry and white pixels), the two-day timeline of its provider,
// its configuration, and the view's URL, accent and run-time availability.
#include "platform/dispatch/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/RecordingContext.h"
#include "platform/widgets/Renderer.h"
#include "platform/widgets/WidgetHost.h"
#include "support/LensProfiles.h"
#include "widget/LauncherWidgetIcon.h"
#include "widget/OrvelaTimelineProvider.h"
#include "widget/OrvelaWidget.h"
#include "widget/OrvelaWidgetView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace launcher_widget_tests {
namespace {

using Op = gfx::RecordingContext::Op;

// Follows the launcher widget from its drawn mark to what a host shows. The drawing code runs once
// against a recording context, which gives exact shapes, and once into a 320-point image, which
// gives blended pixels. The timeline provider is called directly under a virtual clock, while the
// configuration and the view are tried under device profiles and through a widget host. Profile,
// time zone and clock are shared state, so a test sets them before it builds the widget or calls
// the provider.
class LauncherWidgetTest : public lens_profiles::Fixture {
protected:
    void TearDown() override {
        // The timeline test replaces the process-wide time zone. Clearing it here keeps Berlin
        // from leaking into later tests, and the base class still has to run its own clean-up
        // afterwards.
        foundation::TimeZone::setCurrent(std::nullopt);
        lens_profiles::Fixture::TearDown();
    }
};

// Compares by origin and size with a small tolerance, since bounds computed from curves need not
// match whole numbers exactly.
void expectRect(const gfx::Rect& actual, const gfx::Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-6);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

}  // namespace

// The recorder keeps operations in drawing order, so the indices below also fix that order: the
// disc before the bars, the bars from left to right, the track before the arc.
TEST_F(LauncherWidgetTest, MarkGeometry) {
    auto recording = std::make_shared<gfx::RecordingContext>();
    widget::drawLauncherWidgetIcon(*recording);

    const auto fills = recording->operations(Op::fill);
    // A fatal check, because the lines below index up to fills[3] and a shorter list would be read
    // past its end.
    ASSERT_EQ(fills.size(), 4u);  // disc and three bars
    expectRect(fills[0].path.bounds(), {2, 2, 316, 316});
    EXPECT_NEAR(fills[0].fillColor.alpha(), 0.15, 1e-9);
    // With a width of 27 the bars are centred on 107, 160 and 214 (93.5 + 13.5 = 107). The pixel
    // test and the left-bar probe in the host test use these centres.
    const double lefts[] = {93.5, 146.5, 200.5};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // 27 points wide, 133 high, from 93.5 down.
        expectRect(fills[1 + i].path.bounds(), {lefts[i], 93.5, 27, 133});
        EXPECT_EQ(fills[1 + i].fillColor, gfx::Color::white());
    }

    const auto strokes = recording->operations(Op::stroke);
    ASSERT_EQ(strokes.size(), 2u);
    expectRect(strokes[0].path.bounds(), {20, 20, 280, 280});  // the track
    EXPECT_NEAR(strokes[0].strokeColor.alpha(), 0.3, 1e-9);
    // The path's bounds leave the line width out: the centre line has a radius of 140, and 8
    // points of stroke lie on either side of it, so the ring covers radii 132 to 148.
    EXPECT_EQ(strokes[0].lineWidth, 16);
    // The arc: the left half of the track, from the bottom over the left to the top, round caps.
    expectRect(strokes[1].path.bounds(), {20, 20, 140, 280});
    EXPECT_EQ(strokes[1].path.lineCapStyle, gfx::LineCap::round);
    EXPECT_EQ(strokes[1].strokeColor, gfx::Color::white());
    // The bounds are the same for an arc drawn either way round, so the first and the last point
    // are checked to fix its direction: y 300 is the bottom, y 20 the top.
    EXPECT_NEAR(strokes[1].path.elements().front().points[0].y, 300, 1e-6);
    EXPECT_NEAR(strokes[1].path.currentPoint().y, 20, 1e-6);
}

TEST_F(LauncherWidgetTest, MarkPixelsAreWhiteInTheImageItself) {
    lens_profiles::useProfile("phone-notched");
    const gfx::Bitmap image = widget::renderLauncherIconImage();
    ASSERT_EQ(image.size(), (gfx::Size{320, 320}));
    (void)image.writePNG(std::string(ORVELA_TEST_OUTPUT_DIR) + "/launcher-icon.png");
    struct Probe {
        gfx::Point point;
        int alpha;  // expected alpha of a white pixel (0 to 255), ±3
    };
    // A translucent layer gives its opacity times 255: the disc alone is 0.15 × 255 ≈ 38. Track
    // over disc is 0.3 + 0.15 × 0.7 = 0.405, about 103, which the tolerance of 3 accepts against
    // 102.
    const Probe probes[] = {
        {{107, 160}, 255},  // middle of the left bar
        {{160, 100}, 255},  // top of the middle bar
        {{214, 220}, 255},  // bottom of the right bar
        {{20, 160}, 255},   // the arc on the left
        {{133, 160}, 38},   // between bars: the disc only
        {{300, 160}, 102},  // the track on the right over the disc: 0.3 + 0.15 × 0.7
        {{1, 160}, 0},      // outside the disc
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.point.x) + "," + std::to_string(p.point.y));
        const gfx::RGBA8 px = image.pixelAtPoint(p.point);
        EXPECT_NEAR(px.a, p.alpha, 3);
        // A fully transparent pixel has no meaningful colour, so it is checked for alpha alone.
        if (p.alpha > 0) {
            // No channel can exceed 255, so the sum reaches 765 only when all three are full. This
            // holds for the translucent pixels too, which means their colour is not darkened by
            // the alpha.
            EXPECT_EQ(px.r + px.g + px.b, 3 * 255);
        }
    }
}

// The second entry has to be found by calendar arithmetic. At 18:00 UTC it is 19:00 in Berlin,
// still on winter time; 19:00 the next day is summer time and equals 17:00 UTC, 23 hours later.
// Adding 24 hours would land on 20:00 local time.
TEST_F(LauncherWidgetTest, ProviderGivesNowAndATwoDayTimelineNeverReloaded) {
    foundation::TimeZone::setCurrent(foundation::TimeZone::named("Europe/Berlin"));
    // The evening before the clocks go forward: the next day is 23 hours away.
    dispatch::Clock::useVirtualTime(1743271200);  // 2025-03-29T18:00:00Z
    widget::OrvelaTimelineProvider provider;
    widgets::TimelineProviderContext context;
    context.displaySize = {72, 72};

    const widget::OrvelaEntry placeholder = provider.placeholder(context);
    EXPECT_EQ(placeholder.date.timeIntervalSince1970(), 1743271200);
    EXPECT_EQ(placeholder.displaySize, (gfx::Size{72, 72}));

    // Starts out empty so that the check after the call proves the callback ran, and ran before
    // getSnapshot returned.
    std::optional<widget::OrvelaEntry> snapshot;
    provider.getSnapshot(context, [&](widget::OrvelaEntry e) { snapshot = e; });
    ASSERT_TRUE(snapshot);  // at once
    // Exact equality works because both calls read the same virtual time.
    EXPECT_EQ(snapshot->date, placeholder.date);

    std::optional<widgets::Timeline<widget::OrvelaEntry>> timeline;
    provider.getTimeline(context, [&](widgets::Timeline<widget::OrvelaEntry> t) { timeline = t; });
    ASSERT_TRUE(timeline);
    // Fatal, since both entries are indexed below.
    ASSERT_EQ(timeline->entries.size(), 2u);
    EXPECT_EQ(timeline->entries[0].date.timeIntervalSince1970(), 1743271200);
    EXPECT_EQ(timeline->entries[1].date.timeIntervalSince1970(), 1743271200 + 23 * 3600);
    EXPECT_EQ(timeline->entries[1].displaySize, (gfx::Size{72, 72}));
    EXPECT_EQ(timeline->policy, widgets::TimelineReloadPolicy::never());
}

// The body depends on the system version of the current profile, so each profile is set before a
// fresh widget is asked for its body. Below 16 the result is an empty configuration.
TEST_F(LauncherWidgetTest, ConfigurationFrom16OnCircularOnly) {
    lens_profiles::useProfile("phone-notched");
    const widgets::WidgetConfiguration c = widget::OrvelaWidget().body();
    EXPECT_EQ(c.kind(), "Orvela_Widget");
    EXPECT_EQ(c.supportedFamilies(), std::vector<widgets::WidgetFamily>{widgets::WidgetFamily::accessoryCircular});
    EXPECT_EQ(c.displayName(), "Orvela");
    EXPECT_EQ(c.description(), "Open Orvela from your Lock Screen.");

    lens_profiles::useProfile("phone-classic");  // 15.8
    EXPECT_TRUE(widget::OrvelaWidget().body().isEmpty());
}

TEST_F(LauncherWidgetTest, ViewOpensTheApplicationAndIsAccentable) {
    // Has to come before the host is made: body() reads this profile, and an older system would
    // hand the host an empty configuration.
    lens_profiles::useProfile("phone-notched");
    widgets::WidgetHost host({widget::OrvelaWidget().body()},
                             widgets::WidgetHost::Options::from(*device::DeviceProfile::current()));
    const auto family = widgets::WidgetFamily::accessoryCircular;
    const auto current = host.currentEntry("Orvela_Widget", family);
    ASSERT_TRUE(current) << current.error();
    const widgets::AnyEntry& entry = *current;
    // The centre, a point near the left edge, and one just inside the circle at the upper right,
    // about 35.4 points from the centre with a radius of 36.
    for (gfx::Point p : {gfx::Point{36, 36}, gfx::Point{2, 36}, gfx::Point{60, 10}}) {
        // A failed lookup and a view without a URL both become an empty optional here, so either
        // one fails the comparison instead of being dereferenced.
        EXPECT_EQ(host.url("Orvela_Widget", family, entry, p).valueOr(std::nullopt), "orvela://");
    }

    // Full colour: white bars; accented: the whole mark takes the accent colour.
    widgets::WidgetRenderOptions options;
    options.scale = 2;
    options.renderingMode = widgets::WidgetRenderingMode::fullColor;
    const gfx::Bitmap full = *host.render("Orvela_Widget", family, entry, options);
    options.renderingMode = widgets::WidgetRenderingMode::accented;
    const gfx::Bitmap accented = *host.render("Orvela_Widget", family, entry, options);
    (void)full.writePNG(std::string(ORVELA_TEST_OUTPUT_DIR) + "/launcher-widget.png");
    (void)accented.writePNG(std::string(ORVELA_TEST_OUTPUT_DIR) + "/launcher-widget-accented.png");
    // Scales the left bar's centre from the 320-point mark to the 72-point widget: 72 × 107 / 320
    // ≈ 24.1.
    const gfx::Point bar{72 * 107.0 / 320, 36};  // the left bar
    EXPECT_EQ(full.pixelAtPoint(bar), (gfx::RGBA8{255, 255, 255, 255}));
    const gfx::RGBA8 tinted = accented.pixelAtPoint(bar);
    // The expected tint is taken from a default environment instead of being written out, so the
    // test keeps up with a change of the default accent colour.
    const gfx::Color accent = widgets::Environment().accentColor.resolved(widgets::ColorScheme::light);
    EXPECT_NEAR(tinted.b, accent.blue() * 255, 2);
    EXPECT_NEAR(tinted.r, accent.red() * 255, 2);
    EXPECT_EQ(tinted.a, 255);

    // Below 16 the reader shows nothing (only the clear backgrounds around it remain).
    auto images = [](const widgets::Environment& env) {
        std::vector<widgets::RenderedItem> found;
        for (const auto& item : widgets::Renderer::layout(widgets::View(widget::OrvelaWidgetView{{}}), {72, 72}, env)) {
            if (item.kind == widgets::RenderedItem::Kind::image) found.push_back(item);
        }
        return found;
    };
    widgets::Environment old;
    // Only the environment changes here. The current profile is still the notched phone, so it is
    // the environment's version that hides the image when the view is laid out.
    old.systemVersion = {15, 8};
    EXPECT_TRUE(images(old).empty());
    const auto shown = images(widgets::Environment());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].accentable);
    // The image fills the full 72 by 72 points offered to the view, with no inset.
    EXPECT_EQ(shown[0].frame, (gfx::Rect{0, 0, 72, 72}));
}
}  // namespace launcher_widget_tests
