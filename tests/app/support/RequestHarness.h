// The camera on screen for the external-request tests: a device profile made current, a launched
// (active) application, a window whose root controller embeds an ActionRecordingCamera with its
// real view tree, every camera of the profile back in its first state and the haptics log empty.
#pragma once

#include "tests/app/support/ActionRecordingCamera.h"

#include <memory>
#include <string>
#include <vector>

namespace app {
class SuperViewController;
}
namespace capture {
class Device;
}
namespace ui {
class Application;
class Window;
}  // namespace ui

namespace app_test {

class RequestHarness {
public:
    explicit RequestHarness(const std::string& profileName = "phone-notched");
    ~RequestHarness();
    RequestHarness(const RequestHarness&) = delete;
    RequestHarness& operator=(const RequestHarness&) = delete;

    // As an outside sender does: switches the root view's touches off, then hands the request to
    // the dispatcher / straight to the router.
    void send(const std::string& request);
    void route(const std::string& request);

    bool rootTakesTouches() const;
    bool cameraViewTakesTouches() const;
    // The haptics played so far ("notification warning", ...), preparations left out.
    std::vector<std::string> haptics() const;
    // The profile's camera with that unique identifier, made the camera's current device.
    std::shared_ptr<capture::Device> useDevice(const std::string& uniqueID);

    // Runs what the main queue holds now; moves the virtual clock on.
    static void turn();
    static void advance(double seconds);

    std::shared_ptr<ui::Application> application;
    std::shared_ptr<ActionRecordingCamera> camera;
    std::shared_ptr<app::SuperViewController> root;
    std::shared_ptr<ui::Window> window;
};

}  // namespace app_test
