// The home-screen golden-hour widget's configuration by system version, and its entry view drawn
// from the placeholder entry.
#include "platform/device/DeviceProfile.h"
#include "platform/widgets/Renderer.h"
#include "widget/GoldenHourWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace golden_hour_widget_tests {
namespace {

using widgets::WidgetFamily;

// Checks what the golden-hour widget offers the system and that its entry view can be drawn
// without a running host. Each test first puts a system version into the shared device profile,
// then asks the widget for its body, because the configuration is decided from that profile when
// the body is built. The second test carries on from the configuration to a placeholder entry, its
// view, the laid-out items and finally a bitmap. The profile is shared by the whole process, so it
// is reset after each test.
class GoldenHourWidgetTest : public ::testing::Test {
protected:
    void TearDown() override { device::DeviceProfile::resetCurrent(); }

    static void useSystem(int major) {
        // The current profile is copied and only the version changed, so the other fields keep
        // their values and the object that was current is not modified.
        auto profile = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::current());
        profile->systemVersion = {major, 0};
        device::DeviceProfile::setCurrent(profile);
    }
};

TEST_F(GoldenHourWidgetTest, FamiliesAndMarginsFollowTheSystemVersion) {
    struct Case {
        int system;
        std::vector<WidgetFamily> families;
        bool marginsDisabled;
    };
    const Case cases[] = {
        {14, {WidgetFamily::systemMedium}, false},
        {15, {WidgetFamily::systemMedium, WidgetFamily::systemSmall}, false},
        {17, {WidgetFamily::systemMedium, WidgetFamily::systemSmall}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        useSystem(c.system);
        const widgets::WidgetConfiguration configuration = widget::GoldenHourWidget().body();
        EXPECT_EQ(configuration.kind(), "Golden_Hour_Widget");
        EXPECT_EQ(configuration.displayName(), "Golden Hour");
        EXPECT_EQ(configuration.description(), "View sun event times and sun position for the current location.");
        EXPECT_EQ(configuration.supportedFamilies(), c.families);
        EXPECT_EQ(configuration.areContentMarginsDisabled(), c.marginsDisabled);
    }
}

TEST_F(GoldenHourWidgetTest, ThePlaceholderDrawsTheSamplePlaceInEachFamily) {
    useSystem(17);
    const widgets::WidgetConfiguration configuration = widget::GoldenHourWidget().body();
    for (const gfx::Size size : {gfx::Size{338, 158}, gfx::Size{158, 158}}) {
        widgets::TimelineProviderContext context;
        // Equal sides stand for the small family, so 158 by 158 is small and 338 by 158 is medium;
        // the same test picks the picture's file name below.
        context.family = size.width == size.height ? WidgetFamily::systemSmall : WidgetFamily::systemMedium;
        context.displaySize = size;
        widgets::Environment env;
        env.widgetFamily = context.family;
        // The renderer takes its version from this environment, not from the profile set by
        // useSystem, so both have to say 17.
        env.systemVersion = {17, 0};
        const widgets::View view = configuration.placeholder(context).makeView();
        const auto items = widgets::Renderer::layout(view, size, env);
        const bool named = std::any_of(items.begin(), items.end(), [](const widgets::RenderedItem& item) {
            return item.kind == widgets::RenderedItem::Kind::text && item.description == "Current Location";
        });
        EXPECT_TRUE(named);
        // For a person to look at.
        const gfx::Bitmap image = widgets::Renderer::render(view, size, 2, env);
        EXPECT_TRUE(image.writePNG(std::string(ORVELA_TEST_OUTPUT_DIR) + "/golden-hour-placeholder-" +
                                   (size.width == size.height ? "small" : "medium") + ".png"));
    }
}

}  // namespace
}  // namespace golden_hour_widget_tests
