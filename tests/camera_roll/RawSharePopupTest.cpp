// The two-button popup of a RAW share: where its buttons sit, and which of its three ends a touch
// brings about (a press of either button, a touch outside both), or none when a press is aborted.
#include "camera_roll/RawSharePopup.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "tests/support/AnimationFacts.h"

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

// What the popup is made of and how it comes and goes. Each title fills its button, centred, in
// the bold face at 16 pt in white; the view takes one finger and each button takes its touches
// alone. Presented (half a second reported), the screen dims to black at 0.8 and the buttons drop
// from 40 pt up at 90 % on a 0.5 s spring of damping 0.7, the second a tenth of the way later,
// their titles fading in and their blur coming. Dismissed, in 0.2 s easing in, the dim lifts, the
// second button rises 18 pt shrinking to 90 % without its blur and its title fades, the first a
// fifth of the way later.
TEST_F(RawSharePopupTest, ItsTitlesAndTouchesAndHowItComesAndGoes) {
    auto popup = std::make_shared<RawSharePopup>("JPEG", "DNG");
    EXPECT_DOUBLE_EQ(popup->transitionDuration(nullptr), 0.5);
    popup->setTransitioningDelegate(popup);
    popup->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    host->present(popup, true);
    dispatch::Clock::advance(0);
    const auto view = popup->viewIfLoaded();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_FALSE(view->isMultipleTouchEnabled());
    std::shared_ptr<ui::VisualEffectView> buttons[2];
    std::shared_ptr<ui::Label> labels[2];
    const char* titles[2] = {"JPEG", "DNG"};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = std::dynamic_pointer_cast<ui::VisualEffectView>(view->subviews()[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(buttons[i]);
        EXPECT_TRUE(buttons[i]->isExclusiveTouch());
        ASSERT_EQ(buttons[i]->contentView()->subviews().size(), 1u);
        labels[i] = std::dynamic_pointer_cast<ui::Label>(buttons[i]->contentView()->subviews().front());
        ASSERT_TRUE(labels[i]);
        EXPECT_EQ(labels[i]->text(), titles[i]);
        EXPECT_EQ(labels[i]->frame(), (gfx::Rect{0, 0, 96, 48}));
        EXPECT_EQ(labels[i]->textAlignment(), ui::TextAlignment::center);
        EXPECT_EQ(labels[i]->font().name(), "SofiaSansSemiCondensed-Regular_Bold");
        EXPECT_DOUBLE_EQ(labels[i]->font().pointSize(), 16);
        EXPECT_EQ(labels[i]->textColor(), gfx::Color::fromWhite(1, 1));
    }

    // Coming: from where it starts, to where it ends.
    const auto lifted = [](double dy) { return gfx::AffineTransform::translation(0, dy).concatenating(gfx::AffineTransform::scaling(0.9, 0.9)); };
    EXPECT_NEAR(lifted(-40).ty, -36, 1e-9) << "36 pt above its place";
    EXPECT_LT(view->layer()->presentation()->backgroundColor().value_or(gfx::Color::clear()).alpha(), 0.05);
    EXPECT_EQ(view->backgroundColor(), gfx::Color::fromWhite(0, 0.8));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->layer()->presentation()->affineTransform(), lifted(-40));
        EXPECT_TRUE(buttons[i]->transform().isIdentity());
        EXPECT_DOUBLE_EQ(labels[i]->layer()->presentation()->opacity(), 0);
        EXPECT_DOUBLE_EQ(labels[i]->alpha(), 1);
        EXPECT_TRUE(buttons[i]->effect()) << "the blur comes with the button";
        const auto drop = test_support::AnimationFacts::of(buttons[i]->layer(), "transform");
        EXPECT_EQ(drop.curve, "spring");
        EXPECT_NEAR(drop.dampingRatio.value_or(0), 0.7, 1e-6);
        EXPECT_NEAR(drop.duration + drop.delay, 0.5, 1e-6);
        EXPECT_NEAR(drop.delay, i == 0 ? 0 : 0.05, 1e-6);
    }
    dispatch::Clock::advance(1);

    // Going.
    const auto b1 = buttons[0]->convertPointTo(buttons[0]->bounds().center(), nullptr);
    const auto touch = window->touchBegan({b1.x - 200, b1.y + 400});
    dispatch::Clock::advance(0);
    const auto lift = test_support::AnimationFacts::of(view->layer(), "backgroundColor");
    EXPECT_TRUE(lift.present && lift.duration == 0.2 && lift.curve == "easeIn") << lift.duration << " " << lift.curve;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->transform(), lifted(-20));
        EXPECT_NEAR(buttons[i]->transform().ty, -18, 1e-9);
        EXPECT_FALSE(buttons[i]->effect());
        EXPECT_DOUBLE_EQ(labels[i]->alpha(), 0);
        const auto rise = test_support::AnimationFacts::of(buttons[i]->layer(), "transform");
        EXPECT_EQ(rise.curve, "easeIn");
        EXPECT_NEAR(rise.delay, i == 0 ? 0.04 : 0, 1e-6) << "the second leaves first";
    }
    window->touchEnded({b1.x - 200, b1.y + 400}, touch);
    dispatch::Clock::advance(1);
    EXPECT_FALSE(view->superview());
    EXPECT_FALSE(host->presentedViewController());
}

// A touch down on a button lights it (white at 0.3 over 0.2 s) with a light tap; leaving it puts
// the light out over 0.2 s; a release on the lit button puts it out at once as the popup goes.
TEST_F(RawSharePopupTest, APressLightsItsButtonWithATapAndLeavingPutsItOut) {
    auto popup = present();
    const auto view = popup->viewIfLoaded();
    const auto first = view->subviews().at(0), second = view->subviews().at(1);
    const auto b1 = centreOf(*popup, 1), b2 = centreOf(*popup, 2);

    ui::FeedbackLog::shared().clear();
    auto touch = window->touchBegan(b1);
    EXPECT_EQ(ui::FeedbackLog::shared().descriptions(), (std::vector<std::string>{"impact light", "prepare impact"}));
    EXPECT_EQ(first->backgroundColor(), gfx::Color::fromWhite(1, 0.3));
    const auto light = test_support::AnimationFacts::of(first->layer(), "backgroundColor");
    EXPECT_TRUE(light.present);
    EXPECT_NEAR(light.duration, 0.2, 1e-9);
    EXPECT_FALSE(second->backgroundColor() && second->backgroundColor()->alpha() > 0);
    dispatch::Clock::advance(1);
    window->touchMoved({b1.x - 150, b1.y + 300}, touch);
    EXPECT_EQ(first->backgroundColor(), gfx::Color::fromWhite(1, 0));
    EXPECT_NEAR(test_support::AnimationFacts::of(first->layer(), "backgroundColor").duration, 0.2, 1e-9);
    window->touchEnded({b1.x - 150, b1.y + 300}, touch);
    dispatch::Clock::advance(1);

    ui::FeedbackLog::shared().clear();
    touch = window->touchBegan(b2);
    EXPECT_EQ(ui::FeedbackLog::shared().descriptions(), (std::vector<std::string>{"impact light", "prepare impact"}));
    dispatch::Clock::advance(1);
    EXPECT_EQ(second->backgroundColor(), gfx::Color::fromWhite(1, 0.3));
    window->touchEnded(b2, touch);
    EXPECT_EQ(second->backgroundColor(), gfx::Color::fromWhite(1, 0));
    EXPECT_EQ(second->layer()->presentation()->backgroundColor().value_or(gfx::Color::white()).alpha(), 0);
    dispatch::Clock::advance(1);
    EXPECT_EQ(ends, "2");
}

}  // namespace raw_share_popup_tests
