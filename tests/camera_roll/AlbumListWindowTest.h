#pragma once
// A test of the album list alone in a window of the notched phone, over a photo library of the
// test's own: the list is made once that library is the shared one, since it reads through it.

#include "camera_roll/CameraRollAlbumListCG.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "tests/support/PhotoLibraryTest.h"

#include <memory>

namespace test_support {

class AlbumListWindowTest : public PhotoLibraryTest {
protected:
    void SetUp() override {
        PhotoLibraryTest::SetUp();
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
        ui::Screen::reset();
        list = std::make_shared<CameraRollAlbumListCG>();
    }
    void TearDown() override {
        window.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
        PhotoLibraryTest::TearDown();
    }

    // The list as the root of a new key window, not yet laid out.
    void putInWindow() {
        window = ui::Window::make();
        window->setRootViewController(list);
        window->makeKeyAndVisible();
    }

    // The list at the root of a navigation controller in a new key window, laid out once.
    std::shared_ptr<ui::NavigationController> putInNavigation() {
        auto navigation = std::make_shared<ui::NavigationController>(list);
        window = ui::Window::make();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        return navigation;
    }

    std::shared_ptr<CameraRollAlbumListCG> list;
    std::shared_ptr<ui::Window> window;
};

}  // namespace test_support
