// The quick-guide overlay on its own over a phone's camera screen: its three steps moved by next
// and previous, which buttons come back after which wait on each screen, what the camera screen is
// asked to do at each move, the mark of the exposure screen shown only in the last step, the
// close, and the text-size range by system version.
#include "onboarding/OnboardingPageContentVC.h"
#include "onboarding/OnboardingViewController.h"
#include "onboarding/OnboardingViewControllerDelegate.h"

#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quick_guide_overlay_tests {
namespace {

using dispatch::Clock;

struct Host : OnboardingViewControllerDelegate {
    std::vector<std::string> calls;
    void dimControlsForOnboarding() override { calls.push_back("dim"); }
    void hideScreenButtonsForOnboarding(int screen) override { calls.push_back("hide " + std::to_string(screen)); }
    void showScreenButtonsForOnboarding(int screen, bool isFinal) override {
        calls.push_back("show " + std::to_string(screen) + (isFinal ? " final" : ""));
    }
    void restoreControlsAfterOnboarding() override { calls.push_back("restore"); }
    void removeOnboarding() override { calls.push_back("remove"); }
};

class QuickGuideOverlayTest : public ::testing::Test {
protected:
    void TearDown() override {
        overlay.reset();
        window.reset();
        device::DeviceProfile::resetCurrent();
    }
    void useSystem(int system, const char* device = "phone-notched") {
        auto profile = *device::DeviceProfile::load(device);
        profile.systemVersion = device::SystemVersion(system);
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
    }
    // The overlay over a phone's camera screen for the screen, as the camera controller adds it.
    void open(int screen, bool pad = false) { open(screen, pad, {91, 637, 64, 64}, {163, 637, 64, 64}, {235, 637, 64, 64}, {307, 637, 64, 64}); }
    // The same with the capture-screen buttons' frames given: focus, exposure, white balance and
    // quick settings.
    void open(int screen, bool pad, gfx::Rect focus, gfx::Rect exposure, gfx::Rect whiteBalance, gfx::Rect quickSettings) {
        window = pad ? ui::Window::make() : ui::Window::make(gfx::Rect{0, 0, 390, 844});
        root = ui::ViewController::make();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        host = std::make_shared<Host>();
        // On a tablet the camera controller passes no frames or centres.
        overlay = pad ? std::make_shared<OnboardingViewController>(screen, false, 14, gfx::Rect{}, gfx::Rect{}, gfx::Rect{},
                                                                   gfx::Rect{}, gfx::Point{}, gfx::Point{}, gfx::Point{})
                      : std::make_shared<OnboardingViewController>(screen, true, 14, focus, exposure, whiteBalance,
                                                                   quickSettings, gfx::Point{57, 760},
                                                                   gfx::Point{195, 760}, gfx::Point{333, 760});
        overlay->setDelegate(host);
        root->addChild(overlay);
        overlay->view()->setFrame(root->view()->bounds());
        root->view()->addSubview(overlay->view());
        overlay->didMove(root);
        Clock::advance(0.5);  // the mark fades in, then the page of step 1 comes
    }
    // The overlay's views: container, mark, previous, close, next, then the rotate message.
    std::shared_ptr<ui::Button> button(int index) const {
        return std::dynamic_pointer_cast<ui::Button>(overlay->view()->subviews().at(1 + index));
    }
    std::shared_ptr<ui::Button> prev() const { return button(1); }
    std::shared_ptr<ui::Button> close() const { return button(2); }
    std::shared_ptr<ui::Button> next() const { return button(3); }
    std::shared_ptr<ui::ImageView> mark() const {
        return std::dynamic_pointer_cast<ui::ImageView>(overlay->view()->subviews().at(1));
    }
    // Enabled and at full strength, or disabled (dimmed or gone).
    static std::string state(const ui::Button& b) {
        return std::string(b.isEnabled() ? "on" : "off") + " " + std::to_string(b.alpha()).substr(0, 3);
    }
    std::vector<std::string> states() const { return {state(*prev()), state(*close()), state(*next())}; }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<Host> host;
    std::shared_ptr<OnboardingViewController> overlay;
};

using States = std::vector<std::string>;

// Next and previous on each screen: every move turns the three buttons off at once and brings back
// those of the new step after that step's wait (step 2: 2.7 s on the default and the ISO screens,
// 5.3 s on white balance, 4 s otherwise; coming back to it, 4 s on the default screen); going back
// to step 1 brings back only next. Previous in step 1 and next in step 3 only tick.
TEST_F(QuickGuideOverlayTest, EachStepBringsBackItsButtonsAfterItsWait) {
    useSystem(18);
    struct Case {
        int screen;
        double forward;  // step 2's wait coming from step 1
        double back;     // and coming back from step 3
    };
    for (const auto& c : {Case{0, 2.7, 4.0}, Case{1, 4.0, 4.0}, Case{2, 4.0, 4.0}, Case{3, 2.7, 2.7}, Case{4, 5.3, 5.3}}) {
        SCOPED_TRACE("screen " + std::to_string(c.screen));
        open(c.screen);
        EXPECT_EQ(host->calls, (std::vector<std::string>{"dim", "hide " + std::to_string(c.screen)}));
        Clock::advance(1.25);
        EXPECT_EQ(states(), (States{"off 0.0", "on 1.0", "on 1.0"})) << "step 1: next and close after 1.2 s";
        ui::FeedbackLog::shared().clear();
        overlay->prevButtonPressed();
        EXPECT_EQ(states(), (States{"off 0.0", "on 1.0", "on 1.0"})) << "previous in step 1";
        ASSERT_FALSE(ui::FeedbackLog::shared().descriptions().empty());
        EXPECT_EQ(ui::FeedbackLog::shared().descriptions().front(), "impact light");

        host->calls.clear();
        overlay->nextButtonPressed();
        EXPECT_EQ(states(), (States{"off 0.2", "off 0.2", "off 0.2"}));
        EXPECT_EQ(host->calls, std::vector<std::string>{"show " + std::to_string(c.screen)});
        Clock::advance(c.forward - 0.05);
        EXPECT_FALSE(next()->isEnabled()) << "before step 2's wait";
        Clock::advance(0.3);
        EXPECT_EQ(states(), (States{"on 1.0", "on 1.0", "on 1.0"}));

        host->calls.clear();
        overlay->nextButtonPressed();
        EXPECT_EQ(host->calls, std::vector<std::string>{"hide " + std::to_string(c.screen)});
        Clock::advance(2.05);
        EXPECT_EQ(states(), (States{"on 1.0", "on 1.0", "off 0.0"})) << "step 3: next gone";
        EXPECT_EQ(mark()->alpha(), 1) << "the mark shows in step 3";
        overlay->nextButtonPressed();
        EXPECT_EQ(states(), (States{"on 1.0", "on 1.0", "off 0.0"})) << "next in step 3";

        host->calls.clear();
        overlay->prevButtonPressed();
        EXPECT_EQ(states(), (States{"off 0.2", "off 0.2", "off 0.2"})) << "next dimmed at once";
        EXPECT_EQ(host->calls, std::vector<std::string>{"show " + std::to_string(c.screen)});
        Clock::advance(0.3);
        EXPECT_EQ(mark()->alpha(), c.screen == 2 ? 0 : 1) << "the exposure screen's mark only in step 3";
        Clock::advance(c.back - 0.35);
        EXPECT_FALSE(next()->isEnabled()) << "before step 2's wait, coming back";
        Clock::advance(0.3);
        EXPECT_EQ(states(), (States{"on 1.0", "on 1.0", "on 1.0"}));

        host->calls.clear();
        overlay->prevButtonPressed();
        EXPECT_EQ(host->calls, std::vector<std::string>{"hide " + std::to_string(c.screen)});
        Clock::advance(1.45);
        EXPECT_FALSE(next()->isEnabled());
        Clock::advance(0.3);
        EXPECT_EQ(states(), (States{"off 0.0", "off 0.2", "on 1.0"})) << "back in step 1: next only";
        overlay.reset();
        window.reset();
    }
}

// On a phone: the mark over the focus button in its picture, the three buttons round, washed and
// bordered at the camera's shutter height, the page's container 4:3 under the notch, and the
// rotate message waiting, hidden, in the container's middle.
TEST_F(QuickGuideOverlayTest, OnAPhoneTheOverlayStandsOverTheCameraScreen) {
    useSystem(18);
    open(1);
    const auto bounds = overlay->view()->bounds();
    const auto& views = overlay->view()->subviews();
    ASSERT_EQ(views.size(), 6u);
    const auto container = views[0];
    double m = 0;
    const auto safe = window->safeAreaInsets();
    m = std::max({safe.top, safe.left, safe.bottom, safe.right});
    EXPECT_EQ(container->frame(), (gfx::Rect{0, m >= 38 ? m + 2 : 0, bounds.width(), bounds.width() * 4 / 3}));
    const auto highlight = mark();
    EXPECT_EQ(highlight->frame(), (gfx::Rect{91, 637, 64, 64}));
    EXPECT_TRUE(highlight->image());
    EXPECT_TRUE(highlight->clipsToBounds());
    EXPECT_EQ(highlight->layer()->cornerRadius(), 14);
    EXPECT_EQ(highlight->layer()->cornerCurve(), layers::CornerCurve::continuous);
    EXPECT_EQ(highlight->layer()->borderWidth(), 1);
    EXPECT_EQ(highlight->layer()->borderColor(), gfx::Color::named("Orange")->withAlphaComponent(0.04));
    const gfx::Point centres[] = {{57, 760}, {195, 760}, {333, 760}};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const auto b = button(i);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->center(), centres[i - 1]);
        EXPECT_EQ(b->bounds().size, (gfx::Size{64, 64})) << "the focus button's size";
        EXPECT_EQ(b->layer()->cornerRadius(), 16);
        EXPECT_EQ(b->layer()->cornerCurve(), layers::CornerCurve::continuous);
        EXPECT_EQ(b->backgroundColor(), gfx::Color::fromWhite(1, 0.1));
        EXPECT_EQ(b->layer()->borderColor(), gfx::Color::fromWhite(1, 0.03));
        EXPECT_TRUE(b->image());
    }
    const auto message = views[5];
    EXPECT_TRUE(message->isHidden());
    EXPECT_EQ(message->bounds().size, (gfx::Size{bounds.width() - 104, 196}));
    EXPECT_EQ(message->center(), container->center());
}

// The pictures are drawn at the size they are shown: the three buttons at 64 x 64; the mark on a
// phone at the size of the capture-screen button it stands over (the quick-settings picture at
// 64 x 64 whatever that button's size), and none for a screen without one; on a tablet always at
// 60 x 60.
TEST_F(QuickGuideOverlayTest, ThePicturesAreDrawnAtTheSizeTheyAreShown) {
    useSystem(18);
    struct Case {
        int screen;
        std::optional<gfx::Size> mark;
    };
    const Case phone[] = {{1, gfx::Size{64, 60}}, {2, gfx::Size{64, 64}}, {0, gfx::Size{64, 64}},
                          {3, gfx::Size{62, 64}}, {4, gfx::Size{60, 66}}, {7, std::nullopt}};
    for (const Case& c : phone) {
        SCOPED_TRACE(c.screen);
        open(c.screen, false, {91, 637, 64, 60}, {163, 637, 62, 64}, {235, 637, 60, 66}, {307, 637, 50, 40});
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(button(i)->image());
            EXPECT_EQ(button(i)->image()->size(), (gfx::Size{64, 64}));
        }
        const auto image = mark()->image();
        EXPECT_EQ(image != nullptr, c.mark.has_value());
        if (image && c.mark) { EXPECT_EQ(image->size(), *c.mark); }
        overlay.reset();
        window.reset();
    }
    useSystem(18, "tablet");
    for (int screen : {1, 2, 3, 4, 0, 7}) {
        SCOPED_TRACE(screen);
        open(screen, true);
        ASSERT_TRUE(mark()->image());
        EXPECT_EQ(mark()->image()->size(), (gfx::Size{60, 60}));
        overlay.reset();
        window.reset();
    }
}

// On a tablet: close in the middle 40 points above the bottom, previous and next 20 points to its
// sides, the mark beside the panel at the screen's own place, the buttons washed a little more.
TEST_F(QuickGuideOverlayTest, OnATabletTheButtonsStandUnderTheMiddleAndTheMarkBesideThePanel) {
    useSystem(18, "tablet");
    struct Case {
        int screen;
        double x, y;  // the mark's right edge from the view's right, its centre from the view's middle
    };
    for (const auto& c : {Case{1, -27, -78}, Case{2, -105, 0}, Case{3, -27, 78}, Case{4, -27, 145}}) {
        SCOPED_TRACE(c.screen);
        open(c.screen, true);
        const auto bounds = overlay->view()->bounds();
        EXPECT_EQ(close()->frame(), (gfx::Rect{bounds.midX() - 30, bounds.maxY() - 100, 60, 60}));
        EXPECT_EQ(next()->frame(), (gfx::Rect{bounds.midX() + 50, bounds.maxY() - 100, 68, 60}));
        EXPECT_EQ(prev()->frame(), (gfx::Rect{bounds.midX() - 118, bounds.maxY() - 100, 68, 60}));
        EXPECT_EQ(mark()->bounds().size, (gfx::Size{60, 60}));
        EXPECT_EQ(mark()->center(), (gfx::Point{bounds.maxX() + c.x - 30, bounds.midY() + c.y}));
        for (const auto& b : {prev(), close(), next()}) {
            EXPECT_EQ(b->backgroundColor(), gfx::Color::fromWhite(1, 0.2));
            EXPECT_EQ(b->layer()->cornerRadius(), 14);
        }
        EXPECT_EQ(mark()->layer()->cornerRadius(), 14);
        EXPECT_EQ(overlay->view()->subviews().size(), 5u) << "no rotate message on a tablet";
        overlay.reset();
        window.reset();
    }
}

// A button sinks to 90 % under the finger in 0.2 s and comes back in 0.3 s when lifted, or in
// 0.1 s when the touch is cancelled.
TEST_F(QuickGuideOverlayTest, AButtonSinksUnderTheFingerAndComesBack) {
    useSystem(18);
    open(1);
    Clock::advance(1.25);
    const auto b = close();
    const auto scale = [&] { return b->layer()->presentation()->transform().m11; };
    for (const auto& [phase, back] : {std::pair{ui::TouchPhase::ended, 0.3}, std::pair{ui::TouchPhase::cancelled, 0.1}}) {
        SCOPED_TRACE(back);
        const auto touch = ui::Touch::make(b->center());
        b->touchesBegan({touch}, ui::Event({touch}, Clock::now()));
        Clock::advance(0.21);
        EXPECT_NEAR(scale(), 0.9, 1e-9);
        touch->update(b->center(), phase);
        if (phase == ui::TouchPhase::ended) b->touchesEnded({touch}, ui::Event({touch}, Clock::now()));
        else b->touchesCancelled({touch}, ui::Event({touch}, Clock::now()));
        Clock::advance(back - 0.05);
        EXPECT_LT(scale(), 1 - 1e-6) << "on its way back";
        Clock::advance(0.06);
        EXPECT_NEAR(scale(), 1, 1e-9);
    }
}

// On the exposure screen the mark stays out of sight until step 3.
TEST_F(QuickGuideOverlayTest, TheExposureScreensMarkWaitsForTheLastStep) {
    useSystem(18);
    open(2);
    Clock::advance(1.25);
    EXPECT_EQ(mark()->alpha(), 0);
    overlay->nextButtonPressed();
    Clock::advance(4.1);
    EXPECT_EQ(mark()->alpha(), 0);
    overlay->nextButtonPressed();
    Clock::advance(0.3);
    EXPECT_EQ(mark()->alpha(), 1);
}

// Close fades everything out 0.2 s on, then brings the screen's buttons back for good, restores the
// controls inside one animation and has the overlay removed at its end; the page goes.
TEST_F(QuickGuideOverlayTest, CloseFadesOutAndHandsTheScreenBack) {
    useSystem(18);
    open(1);
    Clock::advance(1.25);
    host->calls.clear();
    overlay->closeButtonPressed();
    EXPECT_EQ(states(), (States{"off 0.0", "off 1.0", "off 1.0"})) << "off, their strength unchanged";
    Clock::advance(0.6);
    EXPECT_EQ(mark()->alpha(), 0);
    EXPECT_EQ(close()->alpha(), 0);
    Clock::advance(0.4);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"show 1 final", "restore", "remove"}));
    for (const auto& child : overlay->children()) EXPECT_FALSE(std::dynamic_pointer_cast<OnboardingPageContentVC>(child));
}

// From version 15 the overlay's text stays between small and extra-extra-large; before, the
// reader's size holds.
TEST_F(QuickGuideOverlayTest, TheTextSizeIsHeldInItsRangeFromVersion15) {
    for (const auto& [system, limited] : {std::pair{14, false}, std::pair{15, true}}) {
        SCOPED_TRACE(system);
        useSystem(system);
        open(1);
        const auto view = overlay->view();
        EXPECT_EQ(view->minimumContentSizeCategory().has_value(), limited);
        EXPECT_EQ(view->maximumContentSizeCategory().has_value(), limited);
        if (limited) {
            EXPECT_EQ(*view->minimumContentSizeCategory(), ui::ContentSizeCategory::small);
            EXPECT_EQ(*view->maximumContentSizeCategory(), ui::ContentSizeCategory::extraExtraLarge);
        }
        overlay.reset();
        window.reset();
    }
}

}  // namespace
// Coming back from the last step, the next button turns in again drawn as it was at first: the
// same 64-point picture of its routine, pixel for pixel.
TEST_F(QuickGuideOverlayTest, ComingBackFromTheLastStepNextIsDrawnAsAtFirst) {
    useSystem(18);
    open(1);
    Clock::advance(1.25);
    ASSERT_TRUE(next()->image());
    const gfx::Bitmap first = next()->image()->bitmap();
    overlay->nextButtonPressed();
    Clock::advance(4.5);
    overlay->nextButtonPressed();
    Clock::advance(2.1);
    const auto inTheLastStep = next()->image();
    overlay->prevButtonPressed();
    Clock::advance(4.5);
    ASSERT_TRUE(next()->image());
    EXPECT_NE(next()->image(), inTheLastStep) << "a picture drawn anew as it turns in";
    const gfx::Bitmap& again = next()->image()->bitmap();
    ASSERT_EQ(again.size(), first.size());
    ASSERT_EQ(again.pixelWidth(), first.pixelWidth());
    EXPECT_EQ(std::memcmp(again.data(), first.data(), std::size_t(first.stride()) * first.pixelHeight()), 0);
}

}  // namespace quick_guide_overlay_tests
