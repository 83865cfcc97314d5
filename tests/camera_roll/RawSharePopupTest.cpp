// The two-button popup of a RAW share: where its buttons sit, and which of its three ends a touch
// brings about (a press of either button, a touch outside both), or none when a press is aborted.
#include "camera_roll/RawSharePopup.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace raw_share_popup_tests {
namespace {

class RawSharePopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
        ui::Screen::reset();
        host = std::make_shared<ui::ViewController>();
        window = ui::Window::make();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        dispatch::Clock::advance(0);
    }
    void TearDown() override {
        window.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
    }
    // A popup presented as the pager presents it; its ends counted in `ends`.
    std::shared_ptr<RawSharePopup> present() {
        ends.clear();
        auto popup = std::make_shared<RawSharePopup>("JPEG", "DNG");
        popup->setTransitioningDelegate(popup);
        popup->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
        popup->setDidPressButton1([this] { ends += "1"; });
        popup->setDidPressButton2([this] { ends += "2"; });
        popup->setDidDismiss([this] { ends += "x"; });
        host->present(popup, true);
        dispatch::Clock::advance(1);
        window->layoutIfNeeded();
        return popup;
    }
    // The centre of a button in the window: the first or second subview of the popup's view.
    gfx::Point centreOf(const RawSharePopup& popup, int button) const {
        const auto& v = popup.viewIfLoaded()->subviews().at(static_cast<std::size_t>(button - 1));
        const auto f = v->frame();
        return popup.viewIfLoaded()->convertPointTo({f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2}, nullptr);
    }
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<ui::Window> window;
    std::string ends;
};

}  // namespace

TEST_F(RawSharePopupTest, ButtonsSitUnderTheTopRightMarginsOneAboveTheOther) {
    const auto popup = present();
    const auto view = popup->viewIfLoaded();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->subviews().size(), 2u);
    const auto margins = view->layoutMargins();
    const double trailing = view->bounds().size.width - margins.right;
    const auto first = view->subviews()[0]->frame();
    const auto second = view->subviews()[1]->frame();
    EXPECT_EQ(first, (gfx::Rect{trailing - 50 - 48, margins.top + 90 - 24, 96, 48}));
    EXPECT_EQ(second, (gfx::Rect{trailing - 50 - 48, margins.top + 158 - 24, 96, 48}));
}

TEST_F(RawSharePopupTest, OnlyAPressReleasedOnItsOwnButtonOrATouchOutsideEndsThePopup) {
    // Down on the first, out and back in, released there: an aborted press, nothing runs.
    auto popup = present();
    auto b1 = centreOf(*popup, 1), b2 = centreOf(*popup, 2);
    auto touch = window->touchBegan(b1);
    window->touchMoved({b1.x - 150, b1.y + 300}, touch);
    window->touchMoved(b1, touch);
    window->touchEnded(b1, touch);
    dispatch::Clock::advance(1);
    EXPECT_EQ(ends, "");
    EXPECT_EQ(host->presentedViewController(), popup);
    // Down on the first, released on the second: nothing.
    touch = window->touchBegan(b1);
    window->touchEnded(b2, touch);
    dispatch::Clock::advance(1);
    EXPECT_EQ(ends, "");
    EXPECT_EQ(host->presentedViewController(), popup);
    // Down and up on the second: its closure once, and the popup goes.
    touch = window->touchBegan(b2);
    window->touchEnded(b2, touch);
    dispatch::Clock::advance(1);
    EXPECT_EQ(ends, "2");
    EXPECT_FALSE(host->presentedViewController());

    // A touch outside both: only the dismissal's closure.
    popup = present();
    b1 = centreOf(*popup, 1);
    touch = window->touchBegan({b1.x - 200, b1.y + 400});
    dispatch::Clock::advance(1);
    window->touchEnded({b1.x - 200, b1.y + 400}, touch);
    dispatch::Clock::advance(1);
    EXPECT_EQ(ends, "x");
    EXPECT_FALSE(host->presentedViewController());
}

}  // namespace raw_share_popup_tests
