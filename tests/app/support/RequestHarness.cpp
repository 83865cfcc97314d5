/*
 * Puts a recording camera on screen for one test and takes it down again. The constructor resets
 * the process-wide application, screen, devices and haptics log, then builds the window and
 * launches; the destructor drains pending work before releasing the views and resetting most of
 * that state. In between, tests send requests, move the virtual clock and read the results. Since
 * the state is shared, two harnesses must not be alive at once.
 */
#include "tests/app/support/RequestHarness.h"

#include "platform/defaults/UserDefaults.h"
#include "app/SuperViewController.h"
#include "platform/capture/Device.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/MainViewControllerPeer.h"

#include <stdexcept>

namespace app_test {

RequestHarness::RequestHarness(const std::string& profileName) {
    // The manual screens' quick guides are taken as seen: these tests are about other things.
    for (const char* key : {"exposureScreenVisited", "isoScreenVisited", "focusScreenVisited", "wbScreenVisited"})
        defaults::UserDefaults::standard()->set(foundation::Value(true), key);
    ui::Application::resetShared();
    ui::Screen::reset();
    // The devices are reset and the window is sized only after this, so both follow the new
    // profile.
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(profileName)));
    capture::Device::resetAll();
    ui::FeedbackLog::shared().clear();

    application = ui::Application::shared();
    camera = ActionRecordingCamera::make();
    root = std::make_shared<app::SuperViewController>(camera);
    window = ui::Window::make(ui::Screen::main()->bounds());
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    window->layoutIfNeededForDisplay();
    application->launch();
    // Runs what the launch queued for the present moment, so a test starts with that work done.
    dispatch::Clock::advance(0);
}

RequestHarness::~RequestHarness() {
    // Whatever the requests left scheduled runs before the camera goes, on the session queue as
    // well: a block still running there would read the screen while it is being torn down.
    dispatch::Clock::advance(5);
    // Waiting on the session queue may leave work for the main queue and the other way round, so
    // the two are drained in turn. A test may already have let go of the camera, which the
    // condition allows for.
    for (int round = 0; round < 3 && camera; ++round) {
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(0);
    }
    // Released by hand because members are otherwise destroyed after the destructor's body, when
    // the screen would already be unconfigured.
    window.reset();
    root.reset();
    camera.reset();
    ui::Application::resetShared();
    capture::Device::resetAll();
    ui::Screen::configure(nullptr);
    ui::Screen::reset();
}

void RequestHarness::send(const std::string& request) {
    // With touches off beforehand, a later true from rootTakesTouches() means that something
    // switched them back on.
    root->view()->setUserInteractionEnabled(false);
    camera->handleExternalRequest(request);
}

void RequestHarness::route(const std::string& request) {
    root->view()->setUserInteractionEnabled(false);
    camera->performExternalRequest(request);
}

bool RequestHarness::rootTakesTouches() const { return root->view()->isUserInteractionEnabled(); }

bool RequestHarness::cameraViewTakesTouches() const { return camera->view()->isUserInteractionEnabled(); }

std::vector<std::string> RequestHarness::haptics() const {
    std::vector<std::string> played;
    for (const auto& event : ui::FeedbackLog::shared().events()) {
        if (event.kind != ui::FeedbackEvent::Kind::prepare) played.push_back(event.description());
    }
    return played;
}

std::shared_ptr<capture::Device> RequestHarness::useDevice(const std::string& uniqueID) {
    auto device = capture::Device::deviceWithUniqueID(uniqueID);
    // An unknown identifier fails here, before the current device is replaced by null. The device
    // is then set directly, not through changeCamera, which would only record the call.
    if (!device) throw std::invalid_argument("the profile has no camera " + uniqueID);
    camera->videoDevice = device;
    return device;
}

void RequestHarness::turn() { dispatch::Clock::advance(0); }

void RequestHarness::advance(double seconds) { dispatch::Clock::advance(seconds); }

}  // namespace app_test
