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
#include "platform/capture/MediaTime.h"
#include "platform/gfx/AffineTransform.h"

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
    for (const auto& action : menu->displayedActions()) out.push_back(action->title() + (action->state() == ui::Action::State::on ? " *" : ""));
    return out;
}

class CameraContextMenusTest : public ::testing::Test {
protected:
    void start(const char* profile) {
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
        harness = std::make_unique<CameraScreenHarness>(loadProfile(profile));
        controller = std::make_shared<MainViewController>();
        window = startCamera(controller);
    }
    void TearDown() override {
        window.reset();
        controller.reset();
        harness.reset();
        capture::Authorization::reset();
        capture::Device::resetAll();
    }

    std::shared_ptr<ui::ContextMenuConfiguration> configurationFor(const std::shared_ptr<ui::View>& button) {
        interaction = ui::ContextMenuInteraction::make(controller);
        interaction->addTo(button);
        return controller->contextMenuConfiguration(*interaction, {});
    }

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
    controller->activePreviewVC = ActivePreviewViewController::exposureVC;
    EXPECT_TRUE(configurationFor(MainViewControllerPeer::focusButton(*controller)));
    EXPECT_FALSE(configurationFor(controller->exposureButton));
    controller->activePreviewVC = ActivePreviewViewController::whiteBalanceVC;
    EXPECT_FALSE(configurationFor(MainViewControllerPeer::whiteBalanceButton(*controller)));
    EXPECT_FALSE(configurationFor(MainViewControllerPeer::flashModeButton(*controller)));
}

TEST_F(CameraContextMenusTest, BiasResetAndMarkedExposure) {
    start("phone-notched");
    controller->activePreviewVC = ActivePreviewViewController::focusVC;
    EXPECT_EQ(rows(controller->exposureContextMenu()), (std::vector<std::string>{"Auto Exposure *", "Lock Exposure"}));
    onDevice([](capture::Device& d) { d.setExposureTargetBias(0.7f); });
    EXPECT_EQ(rows(controller->exposureContextMenu()), (std::vector<std::string>{"Reset Bias", "Auto Exposure *", "Lock Exposure"}));
    // The exposure screen open: its own bias control, no reset here.
    controller->activePreviewVC = ActivePreviewViewController::defaultVC;
    EXPECT_EQ(rows(controller->exposureContextMenu()).size(), 2u);
    controller->activePreviewVC = ActivePreviewViewController::focusVC;
    onDevice([](capture::Device& d) { d.setExposureModeCustom(capture::MediaTime::fromSeconds(0.01), 400); });
    EXPECT_EQ(rows(controller->exposureContextMenu()), (std::vector<std::string>{"Auto Exposure", "Lock Exposure *"}));
}

TEST_F(CameraContextMenusTest, WhiteBalancePresetMarkedByTheDevicesTemperature) {
    start("phone-notched");
    EXPECT_EQ(rows(controller->whiteBalanceContextMenu()),
              (std::vector<std::string>{"Shade", "Cloudy", "Daylight", "Fluorescent", "Tungsten", "Auto White Balance *", "Lock White Balance"}));
    onDevice([](capture::Device& d) { d.setWhiteBalanceModeLocked(d.deviceWhiteBalanceGains({5200, 0})); });
    EXPECT_EQ(rows(controller->whiteBalanceContextMenu()),
              (std::vector<std::string>{"Shade", "Cloudy", "Daylight *", "Fluorescent", "Tungsten", "Auto White Balance", "Lock White Balance *"}));
    // Between two presets: only the lock.
    onDevice([](capture::Device& d) { d.setWhiteBalanceModeLocked(d.deviceWhiteBalanceGains({4600, 0})); });
    const auto between = rows(controller->whiteBalanceContextMenu());
    EXPECT_EQ(std::count_if(between.begin(), between.end(), [](const std::string& row) { return row.ends_with(" *"); }), 1);
    EXPECT_EQ(between.back(), "Lock White Balance *");
}

TEST_F(CameraContextMenusTest, LiftedButtonTurnsAQuarterOnATablet) {
    start("tablet");
    const auto configuration = configurationFor(MainViewControllerPeer::focusButton(*controller));
    ASSERT_TRUE(configuration);
    const auto preview = controller->previewForHighlightingMenu(*interaction, *configuration);
    ASSERT_TRUE(preview && preview->target);
    const auto expected = gfx::AffineTransform::rotation(std::numbers::pi / 2);
    EXPECT_NEAR(preview->target->transform.a, expected.a, 1e-9);
    EXPECT_NEAR(preview->target->transform.b, expected.b, 1e-9);
    EXPECT_EQ(preview->target->container.lock(), controller->controlCenterView);
    EXPECT_TRUE(preview->parameters.visiblePath && preview->parameters.shadowPath);
}

}  // namespace
}  // namespace camera_context_menus_tests
