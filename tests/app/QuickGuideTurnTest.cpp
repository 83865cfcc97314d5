// A quick guide on a tablet turned while it is open, under the application's root controller as on
// the device: in step 2 the overlay, its page, its buttons and the lines to the controls stand as in
// the same guide opened in the new orientation, the buttons inside the screen and under the finger,
// and turning back brings the portrait layout back.
#include "app/SuperViewController.h"
#include "capture/MainViewController.h"
#include "onboarding/OnboardingPageContentVC.h"
#include "onboarding/OnboardingPageLayout.h"
#include "onboarding/OnboardingViewController.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/MediaType.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/app/support/LaunchedCameraShell.h"
#include "tests/support/MainViewControllerPeer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace quick_guide_turn_tests {
namespace {

using Orientation = ui::InterfaceOrientation;

struct Guide {
    const char* name;
    const char* visitedKey;
    // The control-centre button that opens the screen (none: the screen shown at launch).
    std::shared_ptr<ControlCenterButton> MainViewController::* button;
};

const Guide kGuides[] = {
    {"focus", "focusScreenVisited", MainViewControllerPeer::focusButtonField},
    {"exposure", "exposureScreenVisited", nullptr},
    {"ISO and duration", "isoScreenVisited", &MainViewController::exposureButton},
    {"white balance", "wbScreenVisited", MainViewControllerPeer::whiteBalanceButtonField},
};

// What a guide in step 2 shows, in window points: the overlay's parts, where the page puts the
// controls and its captions, and the lines as drawn.
struct Layout {
    gfx::Rect overlay, container, page, prev, close, next, highlight;
    OnboardingPageLayout::TargetFrames targets;
    OnboardingPageLayout::Captions captions;
    std::vector<gfx::Rect> lines;
};

gfx::Rect inWindow(const std::shared_ptr<ui::View>& view) { return view->convertRectTo(view->bounds(), nullptr); }

void expectSame(const Layout& turned, const Layout& opened) {
    EXPECT_EQ(turned.overlay, opened.overlay);
    EXPECT_EQ(turned.container, opened.container);
    EXPECT_EQ(turned.page, opened.page);
    EXPECT_EQ(turned.prev, opened.prev);
    EXPECT_EQ(turned.close, opened.close);
    EXPECT_EQ(turned.next, opened.next);
    EXPECT_EQ(turned.highlight, opened.highlight);
    EXPECT_EQ(turned.targets.buttonFrame1, opened.targets.buttonFrame1);
    EXPECT_EQ(turned.targets.buttonFrame2, opened.targets.buttonFrame2);
    EXPECT_EQ(turned.targets.buttonFrame3, opened.targets.buttonFrame3);
    EXPECT_EQ(turned.targets.buttonFrame4, opened.targets.buttonFrame4);
    EXPECT_EQ(turned.targets.bottomButton, opened.targets.bottomButton);
    EXPECT_EQ(turned.captions.sub1, opened.captions.sub1);
    EXPECT_EQ(turned.captions.sub2, opened.captions.sub2);
    EXPECT_EQ(turned.captions.sub3, opened.captions.sub3);
    EXPECT_EQ(turned.captions.sub4, opened.captions.sub4);
    EXPECT_EQ(turned.lines, opened.lines) << "the lines as drawn";
}

class QuickGuideTurnTest : public ::testing::Test {
protected:
    void TearDown() override { close(); }

    void close() {
        if (camera) MainViewControllerPeer::sessionQueue(*camera)->wait();
        overlay.reset();
        window.reset();
        root.reset();
        camera.reset();
        ui::Application::resetShared();
        capture::Device::resetAll();
        capture::Authorization::reset();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
    }

    // The camera on the tablet held in `orientation`, with only this guide unseen; the guide opened
    // and moved to step 2 with every caption and line in.
    void openAtStepTwo(const Guide& guide, Orientation orientation) {
        for (const auto& each : kGuides) defaults::UserDefaults::standard()->set(foundation::Value(true), each.visitedKey);
        defaults::UserDefaults::standard()->removeObject(guide.visitedKey);
        auto shell = test_support::LaunchedCameraShell::launch("tablet", orientation);
        camera = shell.camera;
        root = shell.root;
        window = shell.window;
        dispatch::Clock::advance(0.6);
        if (guide.button) {
            camera->controlCenterButtonPressed(camera.get()->*guide.button);
            dispatch::Clock::advance(0.6);
        }
        overlay = MainViewControllerPeer::onboardingVC(*camera);
        ASSERT_TRUE(overlay);
        dispatch::Clock::advance(3);
        overlay->nextButtonPressed();
        for (int i = 0; i < 12; ++i) dispatch::Clock::advance(0.5);
        ASSERT_TRUE(page());
    }

    // The device turned with the guide open, and the turn and the fade back over.
    void turn(Orientation orientation, bool animated) {
        ASSERT_TRUE(ui::Application::shared()->setInterfaceOrientation(orientation, animated));
        for (int i = 0; i < 4; ++i) dispatch::Clock::advance(0.25);
        window->layoutIfNeeded();
    }

    std::shared_ptr<OnboardingPageContentVC> page() const {
        for (const auto& child : overlay->children())
            if (const auto each = std::dynamic_pointer_cast<OnboardingPageContentVC>(child)) return each;
        return nullptr;
    }

    // Previous, close and next, in this order.
    std::vector<std::shared_ptr<ui::Button>> buttons() const {
        std::vector<std::shared_ptr<ui::Button>> found;
        for (const auto& sub : overlay->view()->subviews())
            if (const auto button = std::dynamic_pointer_cast<ui::Button>(sub)) found.push_back(button);
        return found;
    }

    Layout layout() const {
        Layout shown;
        const auto guide = overlay->view();
        const auto content = page();
        const auto three = buttons();
        shown.overlay = inWindow(guide);
        shown.container = inWindow(guide->subviews().front());
        shown.page = inWindow(content->view());
        if (three.size() == 3) {
            shown.prev = inWindow(three[0]);
            shown.close = inWindow(three[1]);
            shown.next = inWindow(three[2]);
        }
        for (const auto& sub : guide->subviews())
            if (std::dynamic_pointer_cast<ui::ImageView>(sub)) shown.highlight = inWindow(sub);
        shown.targets = content->targetFrames();
        shown.captions = content->captions();
        for (const auto& layer : content->view()->layer()->sublayers())
            if (const auto line = std::dynamic_pointer_cast<layers::ShapeLayer>(layer); line && !line->isHidden())
                shown.lines.push_back(line->path().bounds());
        return shown;
    }

    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<app::SuperViewController> root;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<OnboardingViewController> overlay;
};

TEST_F(QuickGuideTurnTest, OnATabletATurnedGuideStandsAsOneOpenedInTheNewOrientation) {
    struct Turn {
        const char* name;
        Orientation to;
        bool animated;
    };
    // Each from portrait, and back to portrait after it.
    const Turn turns[] = {
        {"to landscape left", Orientation::landscapeLeft, true},
        {"to landscape right at once", Orientation::landscapeRight, false},
    };
    for (const Guide& guide : kGuides) {
        SCOPED_TRACE(std::string("the ") + guide.name + " guide");
        std::vector<Layout> opened;
        for (const Turn& t : turns) {
            openAtStepTwo(guide, t.to);
            if (HasFatalFailure()) return;
            opened.push_back(layout());
            close();
        }

        openAtStepTwo(guide, Orientation::portrait);
        if (HasFatalFailure()) return;
        const Layout portrait = layout();
        for (std::size_t i = 0; i < std::size(turns); ++i) {
            const Turn& t = turns[i];
            SCOPED_TRACE(t.name);
            turn(t.to, t.animated);
            expectSame(layout(), opened[i]);
            EXPECT_DOUBLE_EQ(overlay->view()->alpha(), 1) << "the guide shows again after the turn";
            // The buttons lie inside the turned screen and take the finger.
            const auto screen = window->bounds();
            EXPECT_GT(screen.width(), screen.height());
            for (const auto& button : buttons()) {
                const auto frame = inWindow(button);
                EXPECT_EQ(screen.intersection(frame), frame) << frame << " outside " << screen;
                EXPECT_EQ(window->hitTest({frame.midX(), frame.midY()}), button);
            }

            turn(Orientation::portrait, t.animated);
            SCOPED_TRACE("and back to portrait");
            expectSame(layout(), portrait);
        }
        close();
    }
}

}  // namespace
}  // namespace quick_guide_turn_tests
