// The camera screen's long-press menus as the device stands when they open: which button gets a
// menu, the bias reset only when there is a bias to reset and the exposure screen is closed, the
// marked exposure and white-balance choices, and the lifted button turned a quarter on a tablet.
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"

#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/ContextMenuConfiguration.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/TargetedPreview.h"
#include "platform/ui/Window.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Action.h"
#include "platform/capture/MediaTime.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "artwork/ContextMenuIcons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>
#include "tests/support/MainViewControllerPeer.h"

namespace camera_context_menus_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

// The rows as shown, each with a star when marked.
std::vector<std::string> rows(const std::shared_ptr<ui::Menu>& menu) {
    std::vector<std::string> out;
    // Title and mark go into one string, so comparing the vector checks order, presence and marks
    // at once: an "Auto Exposure" action that is on becomes "Auto Exposure *". Actions of an
    // inline group come out as ordinary rows.
    for (const auto& action : menu->displayedActions()) out.push_back(action->title() + (action->state() == ui::Action::State::on ? " *" : ""));
    return out;
}

// Tests call start() themselves because the device profile differs between them. Before it has
// run, controller is null and the helpers below cannot be used.
class CameraContextMenusTest : public ::testing::Test {
protected:
    void start(const char* profile) {
        capture::Authorization::reset();
        // The authorization is static state, so it is granted before the controller starts up.
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
        harness = std::make_unique<CameraScreenHarness>(loadProfile(profile));
        controller = std::make_shared<MainViewController>();
        window = startCamera(controller);
    }
    void TearDown() override {
        window.reset();
        controller.reset();
        harness.reset();
        // Both resets clear process-wide state. Without them a bias of 0.7 or a locked white
        // balance set through onDevice() could reach the next test.
        capture::Authorization::reset();
        capture::Device::resetAll();
    }

    // Asks the controller directly for the menu of a long press on the button, with no touch
    // simulated. A null result means that the button has no menu at this moment.
    std::shared_ptr<ui::ContextMenuConfiguration> configurationFor(const std::shared_ptr<ui::View>& button) {
        // Kept in the fixture because the preview request in the tablet test needs the same
        // interaction; another call replaces it.
        interaction = ui::ContextMenuInteraction::make(controller);
        // The controller is handed the interaction but not the button, so attaching it first is
        // what lets the controller tell which button is meant.
        interaction->addTo(button);
        return controller->contextMenuConfiguration(*interaction, {});
    }

    // Changes the camera inside a configuration lock, then steps the clock by zero. The controller
    // must already have a camera. A failed assertion leaves this helper but not the calling test,
    // which goes on with the device unchanged.
    void onDevice(const std::function<void(capture::Device&)>& state) {
        auto& device = *controller->videoDevice;
        ASSERT_TRUE(device.lockForConfiguration());
        state(device);
        device.unlockForConfiguration();
        dispatch::Clock::advance(0);
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> controller;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ContextMenuInteraction> interaction;
};

TEST_F(CameraContextMenusTest, EachManualButtonHasItsMenuUnlessItsScreenIsOpen) {
    start("phone-notched");
    controller->activePreviewVC = ActivePreviewViewController::focusVC;
    EXPECT_FALSE(configurationFor(MainViewControllerPeer::focusButton(*controller)));
    EXPECT_TRUE(configurationFor(controller->exposureButton));
    EXPECT_TRUE(configurationFor(MainViewControllerPeer::whiteBalanceButton(*controller)));
    // This value withholds the exposure button's menu. The Reset Bias row depends on a different
    // one, defaultVC, as the bias test below shows.
    controller->activePreviewVC = ActivePreviewViewController::exposureVC;
    EXPECT_TRUE(configurationFor(MainViewControllerPeer::focusButton(*controller)));
    EXPECT_FALSE(configurationFor(controller->exposureButton));
    controller->activePreviewVC = ActivePreviewViewController::whiteBalanceVC;
    EXPECT_FALSE(configurationFor(MainViewControllerPeer::whiteBalanceButton(*controller)));
    EXPECT_FALSE(configurationFor(MainViewControllerPeer::flashModeButton(*controller)));
}

// Each menu carries its title; its extra choices, where offered, stand first as an untitled group
// shown inline, before the automatic and the lock actions.
TEST_F(CameraContextMenusTest, EachMenuIsTitledAndItsExtraChoicesAreAnInlineGroup) {
    start("phone-notched");
    // With defaultVC active the exposure menu would leave out Reset Bias, its one extra. The focus
    // menu can still be built under focusVC because the refusal comes from
    // contextMenuConfiguration(), not from focusContextMenu().
    controller->activePreviewVC = ActivePreviewViewController::focusVC;
    onDevice([](capture::Device& d) { d.setExposureTargetBias(0.7f); });
    const struct {
        std::shared_ptr<ui::Menu> menu;
        const char* title;
        std::size_t extras;
    } menus[] = {
        {controller->focusContextMenu(), "FOCUS", 2},
        {controller->exposureContextMenu(), "EXPOSURE", 1},
        {controller->whiteBalanceContextMenu(), "WHITE BALANCE", 5},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.title);
        ASSERT_TRUE(m.menu);
        EXPECT_EQ(m.menu->title(), m.title);
        // The group counts as one child however many choices it holds: white balance has three
        // children here, yet shows 5 + 2 = 7 rows.
        ASSERT_EQ(m.menu->children().size(), 3u);
        const auto group = std::dynamic_pointer_cast<ui::Menu>(m.menu->children().front());
        ASSERT_TRUE(group);
        EXPECT_EQ(group->title(), "");
        EXPECT_TRUE(group->options().displayInline);
        EXPECT_EQ(group->children().size(), m.extras);
    }
}

TEST_F(CameraContextMenusTest, BiasResetAndMarkedExposure) {
    start("phone-notched");
    controller->activePreviewVC = ActivePreviewViewController::focusVC;
    EXPECT_EQ(rows(controller->exposureContextMenu()), (std::vector<std::string>{"Auto Exposure *", "Lock Exposure"}));
    onDevice([](capture::Device& d) { d.setExposureTargetBias(0.7f); });
    EXPECT_EQ(rows(controller->exposureContextMenu()), (std::vector<std::string>{"Reset Bias", "Auto Exposure *", "Lock Exposure"}));
    // The exposure screen open: its own bias control, no reset here.
    controller->activePreviewVC = ActivePreviewViewController::defaultVC;
    // The bias is still 0.7 here, so the drop from three rows to two comes from the active screen
    // alone.
    EXPECT_EQ(rows(controller->exposureContextMenu()).size(), 2u);
    // Leaving defaultVC rules out the active screen as the reason for the missing reset below:
    // under a custom exposure the expected menu has none, although 0.7 was the last bias set.
    controller->activePreviewVC = ActivePreviewViewController::focusVC;
    onDevice([](capture::Device& d) { d.setExposureModeCustom(capture::MediaTime::fromSeconds(0.01), 400); });
    EXPECT_EQ(rows(controller->exposureContextMenu()), (std::vector<std::string>{"Auto Exposure", "Lock Exposure *"}));
}

// Each action shows its icon rendered on its own into a transparent square at the screen's scale:
// 40 points, 48 for the bias reset; the automatic mode's picture is a template, the others are
// shown as drawn.
TEST_F(CameraContextMenusTest, EachActionShowsItsIconRenderedAtItsSize) {
    start("phone-notched");
    controller->activePreviewVC = ActivePreviewViewController::focusVC;
    onDevice([](capture::Device& d) { d.setExposureTargetBias(0.7f); });
    const double scale = ui::Screen::main()->scale();
    // Draws the icon again with its own routine and compares it pixel by pixel with the action's
    // image. A failed assertion leaves just this lambda, so the remaining icons are still checked.
    auto expectIcon = [&](const std::shared_ptr<ui::Menu>& menu, const std::string& title,
                          void (*routine)(const gfx::Rect&), double side, bool isTemplate) {
        SCOPED_TRACE(title);
        std::shared_ptr<ui::Image> image;
        // The image stays null both when no row has the title and when the row has no icon, so the
        // assertion after the loop covers the two cases.
        for (const auto& action : menu->displayedActions())
            if (action->title() == title) image = action->image();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), (gfx::Size{side, side}));
        EXPECT_EQ(image->renderingMode(), isTemplate ? ui::ImageRenderingMode::alwaysTemplate : ui::ImageRenderingMode::automatic);
        // The reference uses the expected size and the screen's scale, so the pixel counts can be
        // compared: at a scale of 3, a side of 40 points makes 120 pixels.
        const gfx::Bitmap drawn = gfx::renderImage({side, side}, scale, false, [&] { routine({0, 0, side, side}); });
        const gfx::Bitmap& shown = image->bitmap();
        ASSERT_EQ(shown.pixelWidth(), drawn.pixelWidth());
        ASSERT_EQ(shown.pixelHeight(), drawn.pixelHeight());
        // Differences are counted and reported once instead of pixel by pixel. Two blank bitmaps
        // would not differ either, so the second count demands at least one inked pixel.
        int differing = 0, inked = 0;
        for (int y = 0; y < drawn.pixelHeight(); ++y)
            for (int x = 0; x < drawn.pixelWidth(); ++x) {
                differing += !(shown.pixel(x, y) == drawn.pixel(x, y));
                inked += drawn.pixel(x, y).a > 0;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 0);
        EXPECT_EQ(shown.pixel(0, 0).a, 0);  // not opaque
    };
    const auto exposure = controller->exposureContextMenu();
    expectIcon(exposure, "Reset Bias", drawContextMenuResetBiasIcon, 48, false);
    expectIcon(exposure, "Auto Exposure", drawContextMenuAutoIcon, 40, true);
    expectIcon(exposure, "Lock Exposure", drawContextMenuLockIcon, 40, false);
    const auto whiteBalance = controller->whiteBalanceContextMenu();
    expectIcon(whiteBalance, "Shade", drawContextMenuShadeIcon, 40, false);
    expectIcon(whiteBalance, "Cloudy", drawContextMenuCloudyIcon, 40, false);
    expectIcon(whiteBalance, "Daylight", drawContextMenuDaylightIcon, 40, false);
    expectIcon(whiteBalance, "Fluorescent", drawContextMenuFluorescentIcon, 40, false);
    expectIcon(whiteBalance, "Tungsten", drawContextMenuTungstenIcon, 40, false);
    expectIcon(whiteBalance, "Auto White Balance", drawContextMenuAutoIcon, 40, true);
    expectIcon(whiteBalance, "Lock White Balance", drawContextMenuLockIcon, 40, false);
    const auto focus = controller->focusContextMenu();
    expectIcon(focus, "Scene", drawContextMenuSceneIcon, 40, false);
    expectIcon(focus, "Macro", drawContextMenuMacroIcon, 40, false);
    expectIcon(focus, "Autofocus", drawContextMenuAutoIcon, 40, true);
    expectIcon(focus, "Lock Focus", drawContextMenuLockIcon, 40, false);
}

TEST_F(CameraContextMenusTest, WhiteBalancePresetMarkedByTheDevicesTemperature) {
    start("phone-notched");
    EXPECT_EQ(rows(controller->whiteBalanceContextMenu()),
              (std::vector<std::string>{"Shade", "Cloudy", "Daylight", "Fluorescent", "Tungsten", "Auto White Balance *", "Lock White Balance"}));
    // The lock is set straight on the device, with gains worked out from 5200 K and a tint of 0.
    // No menu choice was made, so the star on Daylight has to come from the camera's own gains.
    onDevice([](capture::Device& d) { d.setWhiteBalanceModeLocked(d.deviceWhiteBalanceGains({5200, 0})); });
    EXPECT_EQ(rows(controller->whiteBalanceContextMenu()),
              (std::vector<std::string>{"Shade", "Cloudy", "Daylight *", "Fluorescent", "Tungsten", "Auto White Balance", "Lock White Balance *"}));
    // Between two presets: only the lock.
    onDevice([](capture::Device& d) { d.setWhiteBalanceModeLocked(d.deviceWhiteBalanceGains({4600, 0})); });
    const auto between = rows(controller->whiteBalanceContextMenu());
    // One star in total, together with the star on the last row, means that no preset is marked.
    EXPECT_EQ(std::count_if(between.begin(), between.end(), [](const std::string& row) { return row.ends_with(" *"); }), 1);
    EXPECT_EQ(between.back(), "Lock White Balance *");
}

// The focus and white-balance choices as a user walks through them: each action ticks, records
// its choice in the settings store and moves the camera, and the menu opened again marks what the
// camera does then. "Lock Focus" leaves the recorded end alone.
TEST_F(CameraContextMenusTest, EachChoiceIsRecordedAndMarkedWhenTheMenuOpensAgain) {
    start("phone-notched");
    // Waits for the session queue before stepping the clock, so that work the action put there is
    // done when the next menu is built.
    const auto settle = [&] {
        MainViewControllerPeer::sessionQueue(*controller)->wait();
        dispatch::Clock::advance(0);
    };
    const auto choose = [&](const std::shared_ptr<ui::Menu>& menu, const std::string& title) {
        for (const auto& action : menu->displayedActions())
            if (action->title() == title) {
                // Cleared just before the action runs, so a "selection" entry found afterwards
                // comes from this choice and not from an earlier one.
                ui::FeedbackLog::shared().clear();
                action->perform();
                EXPECT_THAT(ui::FeedbackLog::shared().descriptions(), ::testing::Contains("selection")) << title;
                settle();
                return;
            }
        ADD_FAILURE() << "no " << title;
    };
    struct Step {
        const char* choice;
        // No value means that the key must hold no number after the step, which differs from a
        // stored 0.
        std::optional<std::int64_t> stored;
        std::vector<std::string> rows;
    };
    // The order matters, as each step starts from the state the one before left. Lock Focus after
    // Macro keeps the stored 1 and with it Macro's mark; after Autofocus, which clears the stored
    // value, the same choice marks the lock alone.
    const Step focusSteps[] = {
        {"Macro", 1, {"Scene", "Macro *", "Autofocus", "Lock Focus *"}},
        {"Lock Focus", 1, {"Scene", "Macro *", "Autofocus", "Lock Focus *"}},
        {"Scene", 2, {"Scene *", "Macro", "Autofocus", "Lock Focus *"}},
        {"Autofocus", std::nullopt, {"Scene", "Macro", "Autofocus *", "Lock Focus"}},
        {"Lock Focus", std::nullopt, {"Scene", "Macro", "Autofocus", "Lock Focus *"}},
    };
    EXPECT_EQ(rows(controller->focusContextMenu()), (std::vector<std::string>{"Scene", "Macro", "Autofocus *", "Lock Focus"}));
    for (const auto& step : focusSteps) {
        SCOPED_TRACE(step.choice);
        choose(controller->focusContextMenu(), step.choice);
        EXPECT_EQ(controller->settings->intValue("FocusLockedModeNumber"), step.stored);
        EXPECT_EQ(rows(controller->focusContextMenu()), step.rows);
    }
    // A recorded end that is not a number marks neither end.
    controller->settings->set(foundation::Value(std::string("near")), "FocusLockedModeNumber");
    // The string gives no number to match against an end, while the lock stays marked because the
    // camera is still locked from the last step.
    EXPECT_EQ(rows(controller->focusContextMenu()), (std::vector<std::string>{"Scene", "Macro", "Autofocus", "Lock Focus *"}));
    // The lens travels to the chosen end.
    choose(controller->focusContextMenu(), "Macro");
    // choose() advances the clock by zero, so the lens needs this extra second to arrive. Macro is
    // lens position 0.0 and Scene is 1.0.
    dispatch::Clock::advance(1.0);
    EXPECT_FLOAT_EQ(controller->videoDevice->lensPosition(), 0.0f);
    choose(controller->focusContextMenu(), "Scene");
    dispatch::Clock::advance(1.0);
    EXPECT_FLOAT_EQ(controller->videoDevice->lensPosition(), 1.0f);

    // The ends carry their distance: infinity, and the back camera's 150 mm as 15 cm.
    const auto shown = controller->focusContextMenu()->displayedActions();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0]->subtitle(), std::optional<std::string>("\u221E"));
    // The space before the unit is a no-break space, so an ordinary one in the subtitle would fail
    // the comparison.
    EXPECT_EQ(shown[1]->subtitle(), std::optional<std::string>("15\u00A0cm"));

    // The stored numbers run against the menu's order: Shade, the top preset, is 4 and Tungsten,
    // the bottom one, is 0.
    const struct {
        const char* choice;
        std::optional<std::int64_t> stored;
        const char* marked;
    } whiteBalanceSteps[] = {{"Daylight", 2, "Daylight"}, {"Shade", 4, "Shade"}, {"Tungsten", 0, "Tungsten"},
                             {"Cloudy", 3, "Cloudy"}, {"Fluorescent", 1, "Fluorescent"},
                             {"Auto White Balance", std::nullopt, "Auto White Balance"}};
    for (const auto& step : whiteBalanceSteps) {
        SCOPED_TRACE(step.choice);
        choose(controller->whiteBalanceContextMenu(), step.choice);
        EXPECT_EQ(controller->settings->intValue("WhiteBalancePresetNumber"), step.stored);
        std::vector<std::string> marked;
        // Keeps the starred rows and cuts off the two characters that rows() appended: of the 10
        // in "Daylight *" the first 8 remain.
        for (const auto& row : rows(controller->whiteBalanceContextMenu()))
            if (row.ends_with(" *")) marked.push_back(row.substr(0, row.size() - 2));
        // Asks whether a number is expected, not whether it is nonzero, so Tungsten's 0 takes this
        // branch too. Choosing a preset also locks the white balance, hence the second mark.
        if (step.stored) {
            EXPECT_EQ(marked, (std::vector<std::string>{step.marked, "Lock White Balance"}));
        } else {
            EXPECT_EQ(marked, (std::vector<std::string>{step.marked}));
        }
    }
}

// A camera that cannot hold a lens position offers neither end.
TEST_F(CameraContextMenusTest, AVirtualCameraOffersOnlyAutofocusAndTheLock) {
    start("phone-notched");
    controller->videoDevice = capture::Device::deviceWithUniqueID("back-triple");
    ASSERT_TRUE(controller->videoDevice);
    EXPECT_EQ(rows(controller->focusContextMenu()), (std::vector<std::string>{"Autofocus *", "Lock Focus"}));
}

TEST_F(CameraContextMenusTest, LiftedButtonTurnsAQuarterOnATablet) {
    start("tablet");
    const auto configuration = configurationFor(MainViewControllerPeer::focusButton(*controller));
    ASSERT_TRUE(configuration);
    // Uses the interaction that configurationFor() stored, so it has to come after that call.
    const auto preview = controller->previewForHighlightingMenu(*interaction, *configuration);
    ASSERT_TRUE(preview && preview->target);
    // A rotation by π/2 has a = cos, about 6e-17, and b = sin = 1, so the coefficients are
    // compared within 1e-9. A quarter turn the other way would give b = -1 and fail.
    const auto expected = gfx::AffineTransform::rotation(std::numbers::pi / 2);
    EXPECT_NEAR(preview->target->transform.a, expected.a, 1e-9);
    EXPECT_NEAR(preview->target->transform.b, expected.b, 1e-9);
    EXPECT_EQ(preview->target->container.lock(), controller->controlCenterView);
    EXPECT_TRUE(preview->parameters.visiblePath && preview->parameters.shadowPath);
}

}  // namespace
}  // namespace camera_context_menus_tests
