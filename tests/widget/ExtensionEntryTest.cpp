// The extension's entry: the bundle chosen by system version and back cameras, the bundles' widget
// lists, and the widget background helper before and after system version 17.
#include "platform/capture/Device.h"
#include "platform/gfx/Bitmap.h"
#include "platform/widgets/Renderer.h"
#include "platform/widgets/Views.h"
#include "platform/widgets/WidgetHost.h"
#include "support/LensProfiles.h"
#include "widget/ExtensionMain.h"
#include "widget/WidgetBackground.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace extension_entry_tests {
namespace {

const std::string ultra = "builtInUltraWideCamera";
const std::string wide = "builtInWideAngleCamera";
const std::string tele = "builtInTelephotoCamera";

// Makes a device of that version with these back cameras (and a front camera) current.
void useDevice(device::SystemVersion version, const std::vector<std::string>& backTypes) {
    // The cameras are installed before the version is changed, because the profile copied below is
    // whichever one is current at that point.
    std::vector<device::CameraProfile> cameras;
    for (const auto& type : backTypes) cameras.push_back(lens_profiles::back(type, 1.8, {{60}}));
    // The front camera is added even when backTypes is empty, so the "no back camera" case still
    // runs on a device that has a camera, and that camera must not count towards the bundle.
    cameras.push_back(lens_profiles::front(2.2, {{70}}));
    lens_profiles::useCameras(std::move(cameras));
    // Works on a copy, so the profile object already installed is left unmodified and only the
    // version differs in its replacement.
    auto profile = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::current());
    profile->systemVersion = version;
    device::DeviceProfile::setCurrent(profile);
    capture::Device::resetAll();
}

// The kinds the entry hands to the widget host.
std::vector<std::string> offeredKinds() {
    std::vector<std::string> kinds;
    // The runner stands in for the host: it records the kinds in the order they are handed over
    // and returns 0, the value expected back from main.
    widgets::WidgetHost::setBundleRunner([&kinds](std::vector<widgets::WidgetConfiguration> list) {
        for (const auto& w : list) kinds.push_back(w.kind());
        return 0;
    });
    EXPECT_EQ(widget::main(), 0);
    // The runner holds a reference to the local kinds, so it has to be removed before this
    // function returns. EXPECT_EQ above doesn't stop the function, so this line is reached even
    // when that check fails.
    widgets::WidgetHost::setBundleRunner(nullptr);
    return kinds;
}

class ExtensionEntryTest : public lens_profiles::Fixture {
protected:
    void TearDown() override {
        // This override replaces the base version, so the base has to be called explicitly.
        capture::Device::resetAll();
        lens_profiles::Fixture::TearDown();
    }
};

const std::vector<std::string> kHome = {"Golden_Hour_Widget", "Exif_Widget", "Camera_Type_Widget"};

// Builds the full list expected from version 16 on: the home three, then the lens widgets, then
// two fixed kinds. One lens gives 3 + 1 + 2 = 6 kinds. The vectors are compared element by
// element, so order matters.
std::vector<std::string> with(std::vector<std::string> lenses) {
    std::vector<std::string> all = kHome;
    for (auto& l : lenses) all.push_back(l);
    all.push_back("Golden_Houor_Widget2");
    all.push_back("Orvela_Widget");
    return all;
}

}  // namespace

TEST_F(ExtensionEntryTest, ChoosesTheBundleBySystemVersionAndBackCameras) {
    struct Case {
        std::string name;
        device::SystemVersion version;
        std::vector<std::string> backCameras;  // in the profile's order
        int bundle;
        std::vector<std::string> kinds;
    };
    // Each bundle's lens widgets are fixed, not built from the cameras found: {tele, ultra}
    // selects bundle 3, whose list still names the wide-angle widget.
    const std::vector<Case> cases = {
        {"below 16: the home-screen three, cameras not examined", {15, 8, 2}, {ultra, wide, tele}, 5, kHome},
        {"16 with no back camera", {16}, {}, 1, with({"Wide_Angle_Camera_Widget"})},
        {"16 with one back camera", {16}, {wide}, 1, with({"Wide_Angle_Camera_Widget"})},
        {"two cameras, the last not the telephoto", {16, 4}, {ultra, wide}, 2,
         with({"Ultra_Wide_Angle_Camera_Widget", "Wide_Angle_Camera_Widget"})},
        {"two cameras, the last the telephoto", {17}, {wide, tele}, 3,
         with({"Wide_Angle_Camera_Widget", "Telephoto_Camera_Widget"})},
        {"ultra-wide and telephoto: the discovery lists the telephoto last", {17}, {tele, ultra}, 3,
         with({"Wide_Angle_Camera_Widget", "Telephoto_Camera_Widget"})},
        {"all three", {18, 2}, {tele, wide, ultra}, 4,
         with({"Ultra_Wide_Angle_Camera_Widget", "Wide_Angle_Camera_Widget", "Telephoto_Camera_Widget"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useDevice(c.version, c.backCameras);
        // Below 16 an empty list is passed instead of running the discovery, so the expected 5
        // must come from the version alone.
        const auto found = c.version.isAtLeast(16) ? widget::discoverBackCameras() : std::vector<capture::DeviceType>{};
        EXPECT_EQ(widget::widgetBundleNumber(c.version, found), c.bundle);
        EXPECT_EQ(offeredKinds(), c.kinds);
    }
}

TEST_F(ExtensionEntryTest, BundleNumberComparesTheLastDeviceTypeOnly) {
    using capture::DeviceType;
    // The telephoto comes first here, yet 2 is expected: having one isn't enough, it has to be
    // last.
    const std::vector<DeviceType> twoEndingWide{DeviceType::builtInTelephotoCamera(), DeviceType::builtInWideAngleCamera()};
    const std::vector<DeviceType> twoEndingTele{DeviceType::builtInUltraWideCamera(), DeviceType::builtInTelephotoCamera()};
    EXPECT_EQ(widget::widgetBundleNumber({16}, twoEndingWide), 2);
    EXPECT_EQ(widget::widgetBundleNumber({16}, twoEndingTele), 3);
    // The same list that gives 3 on version 16 gives 5 here, so the version is decided before the
    // cameras.
    EXPECT_EQ(widget::widgetBundleNumber({15, 9}, twoEndingTele), 5);
    // Parentheses make four copies of one type. A count other than two or three falls back to
    // bundle 1, as with no camera or one.
    const std::vector<DeviceType> four(4, DeviceType::builtInWideAngleCamera());
    EXPECT_EQ(widget::widgetBundleNumber({16}, four), 1);
}

TEST_F(ExtensionEntryTest, WidgetBackgroundIsAPlainBackgroundBefore17AndTheContainerBackgroundFrom17) {
    // A 10 × 10 view in a 40 × 40 canvas, with a red widget background.
    const widgets::View view = widget::widgetBackground(widgets::View().frame(10, 10), widgets::Color(1, 0, 0));
    struct Case {
        std::string name;
        device::SystemVersion version;
        widgets::WidgetRenderingMode mode;
        bool centreRed, cornerRed;
    };
    const Case cases[] = {
        {"16: behind the view only", {16}, widgets::WidgetRenderingMode::fullColor, true, false},
        {"17: the whole container", {17}, widgets::WidgetRenderingMode::fullColor, true, true},
        {"17 accented: no container background", {17}, widgets::WidgetRenderingMode::accented, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        widgets::Environment env;
        env.systemVersion = c.version;
        env.widgetRenderingMode = c.mode;
        // At scale 1 a pixel is a point. The centred 10-point view covers 15 to 25 on both axes,
        // so (20, 20) lies inside it and (2, 2) only in the container.
        const gfx::Bitmap image = widgets::Renderer::render(view, {40, 40}, 1, env);
        (void)image.writePNG(std::string(ORVELA_TEST_OUTPUT_DIR) + "/widget-background-" + c.version.description() + "-" +
                       std::string(widgets::renderingModeName(c.mode)) + ".png");
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(image.pixel(20, 20) == (gfx::RGBA8{255, 0, 0, 255}), c.centreRed);
        EXPECT_EQ(image.pixel(2, 2) == (gfx::RGBA8{255, 0, 0, 255}), c.cornerRed);
        // Before 17 the colour is one of the view's own layers; from 17 on the view adds none.
        std::size_t colours = 0;
        for (const auto& item : widgets::Renderer::layout(view, {40, 40}, env)) {
            if (item.kind == widgets::RenderedItem::Kind::color) ++colours;
        }
        // The accented case also expects 0, so this count depends on the version and not on the
        // rendering mode.
        EXPECT_EQ(colours, c.version.isAtLeast(17) ? 0u : 1u);
    }
}
}  // namespace extension_entry_tests
