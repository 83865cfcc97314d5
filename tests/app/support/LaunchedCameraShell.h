#pragma once
// The camera under the application's root controller in a window, launched on a simulated device
// held in a given orientation, with camera access granted and the session started: what the tests
// of turns over the whole shell start from.

#include "app/SuperViewController.h"
#include "capture/MainViewController.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/MediaType.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/MainViewControllerPeer.h"

#include <algorithm>
#include <memory>
#include <string>

namespace test_support {

struct LaunchedCameraShell {
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<app::SuperViewController> root;
    std::shared_ptr<ui::Window> window;

    // Settings a test needs must be written before the launch.
    static LaunchedCameraShell launch(const std::string& profile, ui::InterfaceOrientation orientation) {
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
        ui::Application::resetShared();
        ui::Screen::reset();
        auto device = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(profile));
        // The turns' tests look at where the views stand, not at the preview's pixels: the preview
        // is made no larger than a phone's. A tablet's frames have some five times as many pixels,
        // too many to keep finished, so each of its thirty frames a second is made anew.
        device->previewLongSide = std::min(device->previewLongSide, 640);
        ui::Screen::configure(device);
        capture::Device::resetAll();
        ui::Application::shared()->setInterfaceOrientation(orientation, false);
        LaunchedCameraShell shell;
        shell.camera = std::make_shared<MainViewController>();
        shell.root = std::make_shared<app::SuperViewController>(shell.camera);
        shell.window = ui::Window::make(ui::Screen::main()->bounds());
        shell.window->setRootViewController(shell.root);
        shell.window->makeKeyAndVisible();
        shell.window->layoutIfNeededForDisplay();
        ui::Application::shared()->launch();
        for (int round = 0; round < 2; ++round) {
            MainViewControllerPeer::sessionQueue(*shell.camera)->wait();
            dispatch::Clock::advance(0);
        }
        return shell;
    }
};

}  // namespace test_support
