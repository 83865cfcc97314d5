// The three lens widgets: what each shows in the circular and rectangular families by lens and
// locale, which texts take the accent, the URL behind a tap, what a device without the lens shows,
// their configurations and their two-day timelines. Pictures of every family go to the test
// output folder to be looked at.
#include "platform/dispatch/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/widgets/Renderer.h"
#include "platform/widgets/WidgetHost.h"
#include "widget/TelephotoCameraTimelineProvider.h"
#include "widget/TelephotoCameraView.h"
#include "widget/TelephotoCameraWidget.h"
#include "widget/UltraWideAngleCameraTimelineProvider.h"
#include "widget/UltraWideAngleCameraView.h"
#include "widget/UltraWideAngleCameraWidget.h"
#include "widget/WideAngleCameraTimelineProvider.h"
#include "widget/WideAngleCameraView.h"
#include "widget/WideAngleCameraWidget.h"
#include "tests/widget/support/LensProfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lens_widgets_tests {
namespace {

using lens_profiles::back;
using lens_profiles::useCameras;
using lens_profiles::useProfile;
using widgets::WidgetFamily;
using Texts = std::vector<std::string>;
namespace type = device::deviceType;

// Builds the lens views under chosen cameras and locales, lays them out without a host, and
// compares the text items that come out. The helpers form one path: a lens gives a view, a family
// gives a size and an environment, and the renderer turns these into items that are filtered down
// to their texts. Because a view reads the lens while it is being built, the profile or camera
// list has to be set before each layout. Configurations, timelines and host-rendered pictures are
// tested separately, with one list of widgets serving both the configurations and the pictures.
enum class Lens { ultraWide, wide, telephoto };

// These names label failures and also become part of the classic phone's picture file names, so
// they have to differ from one another and suit a file name.
const char* lensName(Lens lens) {
    switch (lens) {
    case Lens::ultraWide:
        return "ultra-wide";
    case Lens::wide:
        return "wide";
    case Lens::telephoto:
        return "telephoto";
    }
    return "";
}

// The content view of a lens, built now (it reads the lens).
widgets::View contentView(Lens lens) {
    // The constructor gets 72 by 72 whatever the family. The family and the size to draw at reach
    // the view later, through the renderer.
    switch (lens) {
    case Lens::ultraWide:
        return widget::UltraWideAngleCameraView({72, 72});
    case Lens::wide:
        return widget::WideAngleCameraView({72, 72});
    case Lens::telephoto:
        return widget::TelephotoCameraView({72, 72});
    }
    // Reached only by a value outside the enumeration; it gives an empty view so that every path
    // returns something.
    return {};
}

// The default of 18 is above the limit of 16 from which the views draw, so only tests about older
// systems need to pass a version.
widgets::Environment environment(WidgetFamily family, int system = 18) {
    widgets::Environment env;
    env.widgetFamily = family;
    env.systemVersion = device::SystemVersion(system);
    return env;
}

// Everything other than the circular family is given the rectangular size, so a further family
// would need its own case here.
gfx::Size sizeOf(WidgetFamily family) {
    return family == WidgetFamily::accessoryCircular ? gfx::Size{72, 72} : gfx::Size{160, 72};
}

// A new view is built on each call, which lets a test switch profile, cameras or locale between
// two calls and see the change.
std::vector<widgets::RenderedItem> layout(Lens lens, WidgetFamily family, int system = 18) {
    return widgets::Renderer::layout(contentView(lens), sizeOf(family), environment(family, system));
}

// Keeps the order in which the renderer lists the items. Callers compare whole lists, so they
// check the order of the texts and the absence of extra ones as well as the wording.
Texts texts(const std::vector<widgets::RenderedItem>& items, bool accentableOnly = false) {
    Texts result;
    for (const auto& item : items)
        if (item.kind == widgets::RenderedItem::Kind::text && (!accentableOnly || item.accentable))
            result.push_back(item.description);
    return result;
}

class LensWidgetsTest : public lens_profiles::Fixture {};

TEST_F(LensWidgetsTest, TextsByLensFamilyAndLocale) {
    struct Case {
        const char* profile;
        const char* locale;
        Lens lens;
        Texts circular;
        Texts rectangular;
    };
    // The circular family leaves out the focal length; the rectangular one puts it between zoom
    // and aperture. The locale changes the decimal sign but not the space before "mm", which is a
    // no-break space in both languages.
    const Case cases[] = {
        {"phone-notched", "en_US", Lens::ultraWide, {"0.5\u00D7", "f/2.2"}, {"0.5\u00D7", "13\u00A0mm", "f/2.2"}},
        {"phone-notched", "en_US", Lens::wide, {"1\u00D7", "f/1.78"}, {"1\u00D7", "24\u00A0mm", "f/1.78"}},
        {"phone-notched", "en_US", Lens::telephoto, {"2.5\u00D7", "f/2.8"}, {"2.5\u00D7", "65\u00A0mm", "f/2.8"}},
        {"phone-notched", "de_DE", Lens::ultraWide, {"0,5\u00D7", "f/2,2"}, {"0,5\u00D7", "13\u00A0mm", "f/2,2"}},
        {"phone-notched", "de_DE", Lens::telephoto, {"2,5\u00D7", "f/2,8"}, {"2,5\u00D7", "65\u00A0mm", "f/2,8"}},
        {"phone-classic", "en_US", Lens::wide, {"1\u00D7", "f/1.8"}, {"1\u00D7", "26\u00A0mm", "f/1.8"}},
        {"tablet", "de_DE", Lens::wide, {"1\u00D7", "f/1,8"}, {"1\u00D7", "26\u00A0mm", "f/1,8"}},
    };
    for (const auto& c : cases) {
        // Both settings are global and have to be in place before layout builds the view.
        useProfile(c.profile);
        useLocale(c.locale);
        const std::string name = std::string(c.profile) + " " + c.locale + " " + lensName(c.lens);
        EXPECT_EQ(texts(layout(c.lens, WidgetFamily::accessoryCircular)), c.circular) << name;
        EXPECT_EQ(texts(layout(c.lens, WidgetFamily::accessoryRectangular)), c.rectangular) << name;
    }
}

// The three views differ only in these sizes: the circular zoom text's size and top inset, and the
// badge's font size in the rectangular layout.
TEST_F(LensWidgetsTest, PerLensSizesOfTheZoomTexts) {
    struct Case {
        Lens lens;
        double circularSize;
        double circularTopInset;
        double badgeSize;
    };
    const Case cases[] = {{Lens::ultraWide, 17, 9, 15}, {Lens::wide, 20, 8, 16}, {Lens::telephoto, 20, 8, 16}};
    useProfile("phone-notched");
    useLocale("en_US");
    // Finds the zoom text by its multiplication sign, which neither the focal length nor the
    // aperture contains.
    const auto zoomText = [](const std::vector<widgets::RenderedItem>& items) {
        for (const auto& item : items)
            if (item.kind == widgets::RenderedItem::Kind::text && item.description.find("\u00D7") != std::string::npos)
                return item;
        // A non-fatal failure is used because the fatal assertions return without a value, which
        // does not compile in a lambda that returns an item. The empty item then lets the
        // remaining cases run.
        ADD_FAILURE() << "no zoom text";
        return widgets::RenderedItem{};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(lensName(c.lens));
        const widgets::RenderedItem circular = zoomText(layout(c.lens, WidgetFamily::accessoryCircular));
        EXPECT_EQ(circular.fontSize, c.circularSize);
        // The zoom text takes the upper half of the 72-point circle with insets top t and bottom -8,
        // centred in it: its top lies at (36 - height + 8 + t) / 2.
        EXPECT_NEAR(2 * circular.frame.minY() - (36 - circular.frame.height() + 8), c.circularTopInset, 1e-6);
        EXPECT_EQ(zoomText(layout(c.lens, WidgetFamily::accessoryRectangular)).fontSize, c.badgeSize);
    }
}

TEST_F(LensWidgetsTest, TelephotoTextsFollowTheFieldOfView) {
    struct Case {
        double fieldOfView;
        const char* zoom;
        const char* focalLength;
    };
    // The 16.5 row matters most: there the zoom factor already belongs to the next band while the
    // focal length does not, so a view that derived one from the other would fail.
    const Case cases[] = {{15, "5\u00D7", "120\u00A0mm"},
                          {16.5, "3\u00D7", "120\u00A0mm"},
                          {17, "3\u00D7", "77\u00A0mm"},
                          {35, "2\u00D7", "52\u00A0mm"}};
    useLocale("en_US");
    for (const auto& c : cases) {
        // The aperture of 2 also takes the padding path, which is why the expected text is
        // "f/2.0".
        useCameras({back(type::wideAngle, 1.8, {{70}}), back(type::telephoto, 2, {{c.fieldOfView}})});
        EXPECT_EQ(texts(layout(Lens::telephoto, WidgetFamily::accessoryRectangular)),
                  (Texts{c.zoom, c.focalLength, "f/2.0"}))
            << c.fieldOfView;
    }
}

TEST_F(LensWidgetsTest, ALensTheDeviceLacksShowsNoText) {
    // The classic phone has neither an ultra-wide nor a telephoto lens.
    useProfile("phone-classic");
    for (const Lens lens : {Lens::ultraWide, Lens::telephoto}) {
        for (const auto family : {WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular}) {
            const auto items = layout(lens, family);
            // A missing lens removes the texts altogether, with no placeholder or zero in their
            // place.
            EXPECT_EQ(texts(items), Texts{}) << lensName(lens);
            EXPECT_FALSE(items.empty()) << "the backdrop and ring still draw";
        }
    }
    // A wide lens that lists no format has no focal length to tell.
    useLocale("en_US");
    // The focal length is dropped from the list while zoom and aperture stay. The telephoto text
    // function behaves differently and answers 52 mm when the field of view is missing.
    useCameras({back(type::wideAngle, 1.8, {})});
    EXPECT_EQ(texts(layout(Lens::wide, WidgetFamily::accessoryRectangular)), (Texts{"1\u00D7", "f/1.8"}));
}

// Which text is the main one depends on the family: the zoom in the circle, the focal length in
// the rectangle. The rectangular zoom badge therefore must not be accentable.
TEST_F(LensWidgetsTest, OnlyTheMainTextTakesTheAccent) {
    useProfile("phone-notched");
    useLocale("en_US");
    for (const Lens lens : {Lens::ultraWide, Lens::wide, Lens::telephoto}) {
        const auto circular = texts(layout(lens, WidgetFamily::accessoryCircular), true);
        const auto rectangular = texts(layout(lens, WidgetFamily::accessoryRectangular), true);
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(circular.size(), 1u) << lensName(lens);
        EXPECT_NE(circular[0].find("\u00D7"), std::string::npos) << "the zoom text: " << circular[0];
        ASSERT_EQ(rectangular.size(), 1u) << lensName(lens);
        EXPECT_NE(rectangular[0].find("mm"), std::string::npos) << "the focal length: " << rectangular[0];
    }
}

TEST_F(LensWidgetsTest, ATapAnywhereOpensTheLensRequest) {
    useProfile("phone-notched");
    const std::pair<Lens, const char*> cases[] = {{Lens::ultraWide, "orvela://switchToUltraWideCamera"},
                                                  {Lens::wide, "orvela://switchToBackCamera"},
                                                  {Lens::telephoto, "orvela://switchToTelephotoCamera"}};
    for (const auto& [lens, url] : cases) {
        for (const auto family : {WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular}) {
            const auto size = sizeOf(family);
            const auto view = contentView(lens);
            // Besides the centre, the points lie close to two opposite corners and near the left
            // edge. In the circular family (1, 1) is about 49.5 points from the centre, outside
            // the 36-point circle, so the whole square has to answer and not just the visible
            // disc.
            for (const gfx::Point point :
                 {gfx::Point{size.width / 2, size.height / 2}, gfx::Point{1, 1},
                  gfx::Point{size.width - 1, size.height - 1}, gfx::Point{10, size.height / 2}})
                EXPECT_EQ(widgets::Renderer::urlAt(view, size, environment(family), point), url)
                    << lensName(lens) << " at " << point.x << "," << point.y;
        }
    }
    // The lens does not have to be there for the tap to open the application on it.
    useProfile("phone-classic");
    EXPECT_EQ(widgets::Renderer::widgetURL(contentView(Lens::telephoto), {72, 72},
                                           environment(WidgetFamily::accessoryCircular)),
              "orvela://switchToTelephotoCamera");
}

// The profile is still the notched phone on system 18; only the environment says 15. The views
// therefore have to check the environment's version when they are laid out, separately from the
// check made by the configuration.
TEST_F(LensWidgetsTest, NothingShowsBelowSystemVersion16) {
    useProfile("phone-notched");
    EXPECT_EQ(texts(layout(Lens::wide, WidgetFamily::accessoryCircular, 15)), Texts{});
    EXPECT_EQ(texts(layout(Lens::wide, WidgetFamily::accessoryRectangular, 15)), Texts{});
}

// What one widget is expected to declare, together with a way to build it.
struct Configured {
    std::string kind;
    // A function and not a finished configuration, because the result depends on the profile that
    // is current when it is called. The configuration test calls it twice and expects a full and
    // then an empty one.
    std::function<widgets::WidgetConfiguration()> body;
    const char* displayName;
    const char* description;
};

std::vector<Configured> lensWidgets() {
    return {
        {"Ultra_Wide_Angle_Camera_Widget", [] { return widget::UltraWideAngleCameraWidget().body(); },
         "Ultra Wide Angle Camera", "View primary hardware specifications for Ultra Wide Angle Camera."},
        {"Wide_Angle_Camera_Widget", [] { return widget::WideAngleCameraWidget().body(); }, "Wide Angle Camera",
         "View primary hardware specifications for Wide Angle Camera."},
        {"Telephoto_Camera_Widget", [] { return widget::TelephotoCameraWidget().body(); }, "Telephoto Camera",
         "View primary hardware specifications for Telephoto Camera."},
    };
}

TEST_F(LensWidgetsTest, ConfigurationsFromSystemVersion16) {
    for (const auto& w : lensWidgets()) {
        // Set again for each widget, since the previous round ended on the classic phone.
        useProfile("phone-notched");  // system 18
        const auto configuration = w.body();
        EXPECT_EQ(configuration.kind(), w.kind);
        EXPECT_EQ(configuration.displayName(), w.displayName);
        EXPECT_EQ(configuration.description(), w.description);
        EXPECT_EQ(configuration.supportedFamilies(),
                  (std::vector<WidgetFamily>{WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular}));
        EXPECT_FALSE(configuration.areContentMarginsDisabled());
        useProfile("phone-classic");  // system 15
        // The body is built anew here; the configuration made above would still be the one for
        // system 18.
        EXPECT_TRUE(w.body().isEmpty()) << w.kind;
    }
    // The classic phone is still current at this point, so the kind can be read from the widget
    // even where its body is empty.
    EXPECT_EQ(widget::WideAngleCameraWidget().kind, "Wide_Angle_Camera_Widget");
}

// Placeholders and snapshots carry the time of the call; the timeline is today and the same time
// tomorrow, never reloaded, and tomorrow is a calendar day (23 hours across the spring change).
TEST_F(LensWidgetsTest, TwoDayTimelines) {
    useProfile("phone-notched");
    foundation::TimeZone::setCurrent(foundation::TimeZone::named("Europe/Berlin"));
    // 2025-03-29 12:00 in Berlin, the day before summer time begins.
    dispatch::Clock::useVirtualTime(1743246000.0);
    widgets::TimelineProviderContext context;
    context.family = WidgetFamily::accessoryRectangular;
    context.displaySize = {160, 72};
    // The parameters are generic so that one body serves three provider types, each with its own
    // entry type.
    const auto check = [&](auto provider, const char* name) {
        const auto now = foundation::Date::now();
        const auto placeholder = provider.placeholder(context);
        EXPECT_EQ(placeholder.date, now) << name;
        EXPECT_EQ(placeholder.displaySize, context.displaySize) << name;
        // The expectations inside the callback would pass unnoticed if it never ran. The flag
        // turns that into a failure, and also catches a callback that comes only after the call
        // has returned.
        bool snapshotCame = false;
        provider.getSnapshot(context, [&](auto entry) {
            snapshotCame = true;
            EXPECT_EQ(entry.date, now) << name;
            EXPECT_EQ(entry.displaySize, context.displaySize) << name;
        });
        EXPECT_TRUE(snapshotCame) << name << ": the snapshot comes before the call returns";
        bool timelineCame = false;
        provider.getTimeline(context, [&](auto timeline) {
            // Set before the fatal size check, which leaves only the callback; a wrong number of
            // entries is then not reported a second time as a missing timeline.
            timelineCame = true;
            ASSERT_EQ(timeline.entries.size(), 2u) << name;
            EXPECT_EQ(timeline.entries[0].date, now) << name;
            EXPECT_EQ(timeline.entries[1].date.timeIntervalSince(now), 23 * 3600.0) << name;
            EXPECT_EQ(timeline.entries[1].displaySize, context.displaySize) << name;
            EXPECT_EQ(timeline.policy, widgets::TimelineReloadPolicy::never()) << name;
        });
        EXPECT_TRUE(timelineCame) << name << ": the timeline comes before the call returns";
    };
    check(widget::UltraWideAngleCameraTimelineProvider(), "ultra-wide");
    check(widget::WideAngleCameraTimelineProvider(), "wide");
    check(widget::TelephotoCameraTimelineProvider(), "telephoto");
}

// Every lens widget in both families, light and dark, full colour and accented, on the notched
// phone as the host shows them; and the lens views on the classic phone's cameras.
TEST_F(LensWidgetsTest, PicturesForLooking) {
    const auto folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "widget" / "lenses";
    // Creates missing parent folders and accepts an existing one, so repeated runs write over the
    // earlier pictures.
    std::filesystem::create_directories(folder);
    useLocale("en_US");
    useProfile("phone-notched");
    std::vector<widgets::WidgetConfiguration> configurations;
    // The bodies have to be collected while the notched phone is current. Built after the switch
    // to the classic phone below, they would be empty and the host would have nothing to render.
    for (const auto& w : lensWidgets()) configurations.push_back(w.body());
    widgets::WidgetHost host(configurations, widgets::WidgetHost::Options::from(*device::DeviceProfile::current()));
    for (const auto& w : lensWidgets()) {
        for (const auto family : {WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular}) {
            // One entry serves the four pictures of a family, so they differ only in colour scheme
            // and rendering mode.
            const auto entry = host.snapshot(w.kind, family);
            // Fatal, because the entry is dereferenced for each picture below.
            ASSERT_TRUE(entry) << entry.error();
            for (const auto scheme : {widgets::ColorScheme::light, widgets::ColorScheme::dark}) {
                for (const auto mode :
                     {widgets::WidgetRenderingMode::fullColor, widgets::WidgetRenderingMode::accented}) {
                    widgets::WidgetRenderOptions options;
                    options.colorScheme = scheme;
                    options.renderingMode = mode;
                    const auto picture = *host.render(w.kind, family, *entry, options);
                    // Kind, family, scheme and mode all go into the name, so none of the 24
                    // pictures overwrites another. Full colour adds no suffix: a dark one ends in
                    // "-dark.png", its accented partner in "-dark-accented.png".
                    const auto name = "phone-notched-" + w.kind + "-" + std::string(widgets::widgetFamilyName(family)) +
                                      (scheme == widgets::ColorScheme::dark ? "-dark" : "-light") +
                                      (mode == widgets::WidgetRenderingMode::accented ? "-accented" : "") + ".png";
                    EXPECT_TRUE(picture.writePNG((folder / name).string())) << name;
                }
            }
        }
    }
    // The classic phone's system offers no lens widget; its cameras drawn on a newer system.
    useProfile("phone-classic");
    for (const Lens lens : {Lens::ultraWide, Lens::wide, Lens::telephoto}) {
        for (const auto family : {WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular}) {
            for (const auto scheme : {widgets::ColorScheme::light, widgets::ColorScheme::dark}) {
                // The environment defaults to system 18, so the views draw although the profile's
                // own system is 15. The cameras still come from the profile, so the ultra-wide and
                // telephoto pictures show no text.
                auto env = environment(family);
                env.colorScheme = scheme;
                const auto name = std::string("phone-classic-") + lensName(lens) + "-" +
                                  std::string(widgets::widgetFamilyName(family)) +
                                  (scheme == widgets::ColorScheme::dark ? "-dark" : "-light") + ".png";
                EXPECT_TRUE(widgets::Renderer::renderPNG(contentView(lens), sizeOf(family), 3, env, folder / name))
                    << name;
            }
        }
    }
}

}  // namespace
}  // namespace lens_widgets_tests
