/*
 * Steps a camera controller through its start without sleeping: waiting on a queue lets its work
 * finish, and advancing the virtual clock runs what is due on the main queue. The callers' thread
 * drives both.
 */
#include "tests/support/MainViewControllerPeer.h"
#include "CameraStartup.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/imaging/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace testing_support {

void drainCameraQueues(MainViewController& controller) {
    for (int round = 0; round < 2; ++round) {
        // The second round catches session work that the first round's main-queue step queued.
        MainViewControllerPeer::sessionQueue(controller)->wait();
        dispatch::Clock::advance(0);
    }
}

std::shared_ptr<imaging::Image> runUntilAStillIsKept(MainViewController& controller) {
    constexpr double kFrame = 1.0 / 30;
    for (int frame = 0;; ++frame) {
        MainViewControllerPeer::bufferFrameQueue(controller)->wait();
        if (auto still = controller.latestCameraBufferImage()) return still;
        // Checked after the look and before the advance: 60 advances of 1/30 s make two seconds,
        // and the 61st look is the last.
        if (frame == 60) return nullptr;
        MainViewControllerPeer::sessionQueue(controller)->wait();
        dispatch::Clock::advance(kFrame);
    }
}

std::shared_ptr<ui::Window> startCamera(const std::shared_ptr<MainViewController>& controller) {
    auto window = ui::Window::make(ui::Screen::main()->bounds());
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    window->layoutIfNeededForDisplay();
    drainCameraQueues(*controller);
    return window;
}

}  // namespace testing_support
