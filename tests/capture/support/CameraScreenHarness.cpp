/*
 * Builds the controller's view tree in one of two ways for layout tests: inside a visible window,
 * or detached with its root sized by hand. The constructor sets process-wide state first (stored
 * defaults, the shared application, the current screen), because both ways read the screen's
 * bounds; the destructor takes the application and screen down again. Frames and snapshots are
 * read from whichever tree was built last.
 */
#include "CameraScreenHarness.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace testing_support {

std::shared_ptr<device::DeviceProfile> loadProfile(const std::string& name,
                                                   const std::function<void(device::DeviceProfile&)>& tweak) {
    // Works on a copy, so a tweak leaves the object that load() returned as it was.
    auto profile = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(name));
    if (tweak) tweak(*profile);
    return profile;
}

std::shared_ptr<device::DeviceProfile> layoutProfile(const std::string& name) {
    return loadProfile(name, [](device::DeviceProfile& profile) {
        // The cap only lowers: a long side of 1024 becomes 640, while 480 stays 480.
        profile.previewLongSide = std::min(profile.previewLongSide, 640);
    });
}

CameraScreenHarness::CameraScreenHarness(std::shared_ptr<device::DeviceProfile> profile) {
    // The manual screens' quick guides are taken as seen: these tests are about other things.
    for (const char* key : {"exposureScreenVisited", "isoScreenVisited", "focusScreenVisited", "wbScreenVisited"})
        defaults::UserDefaults::standard()->set(foundation::Value(true), key);
    ui::Application::resetShared();
    ui::Screen::reset();
    ui::Screen::configure(std::move(profile));
}

CameraScreenHarness::~CameraScreenHarness() {
    // The window lets go of its root before the controller's own reference is dropped, and both go
    // while the application and screen still exist.
    window_.reset();
    controller_.reset();
    ui::Application::resetShared();
    ui::Screen::configure(nullptr);
    ui::Screen::reset();
}

void CameraScreenHarness::show() {
    controller_ = std::make_shared<MainViewController>();
    window_ = ui::Window::make(ui::Screen::main()->bounds());
    window_->setRootViewController(controller_);
    window_->makeKeyAndVisible();
    window_->layoutIfNeededForDisplay();
}

void CameraScreenHarness::buildWithoutAppearing() {
    controller_ = std::make_shared<MainViewController>();
    const auto root = controller_->view();
    // With no window to size the root, it gets the screen's bounds here, before layout uses them.
    root->setFrame(ui::Screen::main()->bounds());
    root->layoutIfNeeded();
}

gfx::Rect CameraScreenHarness::frameOf(const std::shared_ptr<ui::View>& view) const {
    if (!view) throw std::invalid_argument("no view");
    // Needs show() or buildWithoutAppearing() first, since controller_ is null until then.
    const auto root = controller_->viewIfLoaded();
    return view->convertRectTo(view->bounds(), root.get());
}

void CameraScreenHarness::writeSnapshot(const std::string& name) const {
    const std::filesystem::path folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "camera-screen";
    std::filesystem::create_directories(folder);
    // Needs show(): buildWithoutAppearing() leaves window_ unset.
    if (const auto written = window_->snapshot().writePNG(folder / (name + ".png")); !written)
        throw std::runtime_error("cannot write the snapshot: " + written.error());
}

}  // namespace testing_support
