#pragma once
// Puts the camera controller on the screen of a device profile: a full-screen window, shown, with
// the controller as its root, laid out. Profiles can be varied (safe area, screen size, system
// version, the wide camera's largest still) to reach the edges of the layout rules.

#include "capture/MainViewController.h"
#include "platform/device/DeviceProfile.h"
#include "platform/gfx/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class View;
class Window;
}  // namespace ui

namespace testing_support {

// A named profile from resources/devices, changed by `tweak` before it becomes current.
std::shared_ptr<device::DeviceProfile> loadProfile(const std::string& name,
                                                   const std::function<void(device::DeviceProfile&)>& tweak = {});
// The named profile with its preview no larger than a phone's (640 pixels along its long side),
// for cases that check where things stand and not the preview's pixels: a tablet's full-size
// preview frames are too large to keep their finished noise, so each would be rendered anew at
// every frame of the virtual clock for nothing.
std::shared_ptr<device::DeviceProfile> layoutProfile(const std::string& name);

class CameraScreenHarness {
public:
    // Makes the profile current (screen, device traits, cameras) with a fresh application.
    explicit CameraScreenHarness(std::shared_ptr<device::DeviceProfile> profile);
    ~CameraScreenHarness();
    CameraScreenHarness(const CameraScreenHarness&) = delete;
    CameraScreenHarness& operator=(const CameraScreenHarness&) = delete;

    // Shows the window with a new camera controller as its root and lays it out.
    void show();
    // Builds a new camera controller's view tree at the screen's size and lays it out, outside
    // any window, so nothing of its appearance (start-up, rotation handling) has run yet.
    void buildWithoutAppearing();

    const std::shared_ptr<MainViewController>& controller() const { return controller_; }
    const std::shared_ptr<ui::Window>& window() const { return window_; }
    // A view's frame in the controller's root view.
    gfx::Rect frameOf(const std::shared_ptr<ui::View>& view) const;
    // The window at its screen's scale, written to ORVELA_TEST_OUTPUT_DIR/<name>.png.
    void writeSnapshot(const std::string& name) const;

private:
    std::shared_ptr<MainViewController> controller_;
    std::shared_ptr<ui::Window> window_;
};

}  // namespace testing_support
