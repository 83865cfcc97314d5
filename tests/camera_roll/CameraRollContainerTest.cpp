// The camera roll's container: when a drag let go closes the roll, how the photo follows the
// finger, where the closing flight lands for each way the interface is turned, and the pager's
// outside-editor button brought up to date when the application comes back.
#include "camera_roll/CameraRollAlbumListCG.h"
#include "camera_roll/CameraRollGC.h"
#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_roll/CameraRollVCDelegate.h"
#include "camera_roll/CamerRollCloseButton.h"
#include "camera_roll/ExifButton.h"
#include "camera_roll/ExifViewVC.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/layers/Layer.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "tests/support/GreyJpeg.h"
#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include <memory>
#include <thread>

namespace camera_roll_container_tests {

namespace {

class CameraRollContainerTest : public test_support::PhotoLibraryTest {
protected:
    // Lets the library's queue and the main queue run until `condition` holds: the library answers
    // a change on a thread of its own, however busy the machine is.
    bool settleUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            library->performChangesAndWait([] {});
            dispatch::RunLoop::main().runDue();
            std::this_thread::yield();
        }
        return true;
    }

    void SetUp() override {
        PhotoLibraryTest::SetUp();
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
        ui::Screen::reset();
    }
    void TearDown() override {
        window.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
        PhotoLibraryTest::TearDown();
    }
    std::shared_ptr<CameraRollVC> showRoll() {
        auto roll = std::make_shared<CameraRollVC>();
        window = ui::Window::make();
        window->setRootViewController(roll);
        window->makeKeyAndVisible();
        dispatch::Clock::advance(0);
        return roll;
    }
    void savePhoto() {
        const auto error = library->performChangesAndWait([&] {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, test_support::greyJpeg(64), {});
        });
        ASSERT_FALSE(error) << error->what();
    }
    // A drag down the photo from (195, 400) by 120 pt, let go fast or after the finger rested;
    // answers how far down the photo is 0.08 s into its flight to the camera-roll button.
    double flightAfterRelease(bool flick) {
        const auto roll = showRoll();
        roll->setCameraRollButton({30, 740, 50, 50}, 12);
        dispatch::Clock::advance(2);
        const auto page = roll->topPage();
        EXPECT_TRUE(page);
        if (!page) return 0;
        auto touch = window->touchBegan({195, 400});
        for (int y = 410; y <= 500; y += 10) {
            dispatch::Clock::advance(0.02);
            window->touchMoved({195, static_cast<double>(y)}, touch);
        }
        dispatch::Clock::advance(flick ? 0.01 : 0.02);
        window->touchMoved({195, 520}, touch);
        if (!flick) dispatch::Clock::advance(0.5);  // the finger rests before lifting
        const double released = page->view()->center().y;
        window->touchEnded({195, 520}, touch);
        // A frame at a time, as the screen shows it.
        for (int frame = 0; frame < 4; ++frame) dispatch::Clock::advance(0.02);
        return page->view()->layer()->presentation()->position().y - released;
    }
    std::shared_ptr<ui::Window> window;
};

}  // namespace

TEST(CameraRollDragRelease, AFlickClosesByItsDirectionAndASlowerReleaseByHowFarItCame) {
    struct Case {
        const char* name;
        double progress;
        gfx::Point velocity;
        bool closes;
    };
    const Case cases[] = {
        {"slow, exactly at the distance limit", 0.1, {0, 100}, false},
        {"slow, just past the limit", 0.11, {0, 100}, true},
        {"slow and moving up, past the limit", 0.3, {0, -900}, true},
        {"fast upward flick far down", 0.5, {0, -1250}, false},
        {"fast downward flick near the top", 0.02, {0, 1250}, true},
        {"fast only with the sideways part, downward", 0.02, {800, 900}, true},
        {"fast only with the sideways part, upward", 0.5, {1000, -700}, false},
        {"fast but wholly sideways goes by distance", 0.05, {1500, 0}, false},
        {"speed of exactly the limit goes by distance", 0.05, {0, 1200}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CameraRollVC::releaseCloses(c.progress, c.velocity), c.closes) << c.name;
    }
}

TEST(CameraRollDragFollow, ThePhotoFollowsWithResistanceThatDiffersUpAndDown) {
    const gfx::Point start{195, 422};
    struct Case {
        gfx::Point translation, moved;
    };
    const Case cases[] = {
        {{30, 100}, {15.19, 69.18}},     // down and a little right
        {{-30, 100}, {-15.19, 69.18}},   // down and a little left
        {{0, -100}, {0, -63.10}},        // up, with its own exponent
        {{0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        const auto centre = CameraRollVC::followedCentre(start, c.translation);
        EXPECT_NEAR(centre.x - start.x, c.moved.x, 0.01) << c.translation.x << " " << c.translation.y;
        EXPECT_NEAR(centre.y - start.y, c.moved.y, 0.01) << c.translation.x << " " << c.translation.y;
    }
}

TEST_F(CameraRollContainerTest, TheFlightLandsOnTheButtonForEveryWayTheInterfaceIsTurned) {
    const auto roll = showRoll();
    const gfx::Rect button{30, 740, 50, 40};  // centre (55, 760)
    roll->setCameraRollButton(button, 10);
    struct Case {
        ui::InterfaceOrientation orientation;
        // From the roll view's size W x H and the button's centre (mx, my).
        gfx::Point (*target)(double W, double H, double mx, double my);
    };
    const Case cases[] = {
        {ui::InterfaceOrientation::portrait, [](double, double, double mx, double my) { return gfx::Point{mx, my}; }},
        {ui::InterfaceOrientation::portraitUpsideDown,
         [](double W, double H, double mx, double my) { return gfx::Point{W - mx, H - my}; }},
        {ui::InterfaceOrientation::landscapeRight, [](double, double H, double mx, double my) { return gfx::Point{my, H - mx}; }},
        {ui::InterfaceOrientation::landscapeLeft, [](double W, double, double mx, double my) { return gfx::Point{W - my, mx}; }},
    };
    for (const auto& c : cases) {
        window->setInterfaceOrientation(c.orientation);
        dispatch::Clock::advance(1);
        const auto size = roll->view()->bounds().size;
        const auto expected = c.target(size.width, size.height, 55, 760);
        const auto target = roll->cameraRollButtonTarget();
        EXPECT_DOUBLE_EQ(target.x, expected.x) << static_cast<int>(c.orientation);
        EXPECT_DOUBLE_EQ(target.y, expected.y) << static_cast<int>(c.orientation);
    }
}

// Let go after a quick flick, the photo carries the finger's speed into its flight: it is further
// on its way to the button a moment later than when the finger rested before lifting.
TEST_F(CameraRollContainerTest, AFlickCarriesItsSpeedIntoTheFlightToTheButton) {
    savePhoto();
    const double rested = flightAfterRelease(false);
    window.reset();
    const double flicked = flightAfterRelease(true);
    EXPECT_GT(rested, 0) << "the photo sets off towards the button, below";
    EXPECT_GT(flicked, rested + 10);
}

// Opened from the camera, the roll stacks the album list, the photo grid and, on top, a pager that
// knows it came from the camera and is no peek, with the camera's safe-area insets.
TEST_F(CameraRollContainerTest, ItOpensOnAPagerFromTheCameraOverTheGridAndTheAlbumList) {
    savePhoto();
    const auto roll = std::make_shared<CameraRollVC>();
    const ui::EdgeInsets insets{47, 0, 34, 0};
    roll->setSafeAreaEdgeInsets(insets);
    window = ui::Window::make();
    window->setRootViewController(roll);
    window->makeKeyAndVisible();
    dispatch::Clock::advance(0);
    const auto stack = roll->viewControllers();
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<CameraRollAlbumListCG>(stack[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<CameraRollGC>(stack[1]));
    const auto pager = std::dynamic_pointer_cast<CameraRollPhotoPC>(stack[2]);
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->assetNumber(), 0);
    EXPECT_TRUE(pager->isInitiatedFromCamera());
    EXPECT_FALSE(pager->isPeeking());
    EXPECT_EQ(pager->safeAreaEdgeInsets(), insets);
}

// The camera controller behind the roll, writing down what the roll asks of it.
class RecordingOwner : public CameraRollVCDelegate {
public:
    std::shared_ptr<CameraRollVC> currentCameraRoll() const override { return roll; }
    void closeCameraRoll(std::function<void()> completion) override {
        calls.push_back(std::string("close") + (roll && roll->presentingViewController() ? " while shown" : ""));
        if (completion) completion();
    }
    void shrinkCameraView() override { calls.push_back("shrink"); }
    void restoreCameraView() override {}
    void setCameraPaused(bool pause, bool keepsPreview, bool keepsSession) override {
        calls.push_back("paused " + std::to_string(pause) + std::to_string(keepsPreview) + std::to_string(keepsSession));
    }
    void showCameraRollButton() override { calls.push_back("button"); }
    void finishInteractiveCameraRollClose() override {
        calls.push_back(std::string("finish") + (roll && roll->presentingViewController() ? " while shown" : ""));
    }
    std::shared_ptr<CameraRollVC> roll;
    std::vector<std::string> calls;
};

// What the roll asks of the camera that opened it: a drag carried through shrinks the camera view
// as it begins, resumes the camera keeping the preview, shows the camera-roll button again and,
// once the roll is gone without animation, lets the camera finish; the close button plays a light
// tap and hands the camera the close only after the animated dismissal.
TEST_F(CameraRollContainerTest, TheRollTellsTheCameraOfADragCarriedThroughAndOfItsCloseButton) {
    savePhoto();
    for (const bool byDrag : {true, false}) {
        SCOPED_TRACE(byDrag ? "drag" : "close button");
        const auto host = std::make_shared<ui::ViewController>();
        window = ui::Window::make();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        const auto owner = std::make_shared<RecordingOwner>();
        owner->roll = std::make_shared<CameraRollVC>();
        owner->roll->setDelegate2(owner);
        owner->roll->setCameraRollButton({30, 740, 50, 50}, 12);
        host->present(owner->roll, false);
        ASSERT_TRUE(settleUntil([&] { return owner->roll->topPage() != nullptr; }));
        dispatch::Clock::advance(2);
        ASSERT_EQ(host->presentedViewController(), owner->roll);
        ui::FeedbackLog::shared().clear();
        if (byDrag) {
            auto touch = window->touchBegan({195, 400});
            for (int y = 420; y <= 640; y += 20) {
                dispatch::Clock::advance(0.02);
                window->touchMoved({195, static_cast<double>(y)}, touch);
            }
            EXPECT_EQ(owner->calls, std::vector<std::string>{"shrink"});
            window->touchEnded({195, 640}, touch);
            dispatch::Clock::advance(3);
            EXPECT_EQ(owner->calls, (std::vector<std::string>{"shrink", "paused 010", "button", "finish"}));
        } else {
            // Back on the grid the close button shows again (the pager's own pop brings it back).
            owner->roll->popViewController(false);
            dispatch::Clock::advance(1);
            const auto& button = owner->roll->closeButton();
            button->setHidden(false);
            button->setAlpha(1);
            owner->roll->view()->layoutIfNeeded();
            const auto centre = button->convertPointTo(button->bounds().center(), window.get());
            const auto touch = window->touchBegan(centre);
            window->touchEnded(centre, touch);
            EXPECT_TRUE(owner->calls.empty()) << "nothing before the roll has gone";
            dispatch::Clock::advance(2);
            EXPECT_EQ(owner->calls, std::vector<std::string>{"close"});
            const auto felt = ui::FeedbackLog::shared().descriptions();
            EXPECT_EQ(std::count(felt.begin(), felt.end(), "impact light"), 1);
        }
        EXPECT_EQ(host->presentedViewController(), nullptr);
        window.reset();
    }
}

// The editor installed while the application was away: coming back brings its button up on the
// pager's panel.
TEST_F(CameraRollContainerTest, ComingBackShowsThePagersEditorButtonOnceTheEditorIsThere) {
    const auto roll = showRoll();
    const auto pager = roll->topPager();
    ASSERT_TRUE(pager);
    const auto& button = pager->exifView()->darkrooomButton();
    button->setHidden(true);
    roll->updateExternalEditorButton();
    EXPECT_TRUE(button->isHidden()) << "no editor on the device";
    ui::Application::shared()->registerInstalledScheme(ExifViewVC::rederezoScheme);
    roll->updateExternalEditorButton();
    EXPECT_FALSE(button->isHidden());
}

// Deleting from the pager holds the roll's turning from the press until a second after the next
// photo shows, while the deleted photo's page shrinks to 0.4 and fades out.
TEST_F(CameraRollContainerTest, DeletingHoldsTheTurnUntilASecondAfterTheNextPhotoShows) {
    for (int i = 0; i < 3; ++i) savePhoto();
    const auto roll = showRoll();
    dispatch::Clock::advance(1);
    const auto pager = roll->topPager();
    ASSERT_TRUE(pager);
    const auto deleted = pager->firstPage();
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(roll->shouldAutorotate());
    pager->deleteCurrentAsset();
    EXPECT_FALSE(roll->shouldAutorotate()) << "no turn while the photo is deleted";
    settleUntil([&] { return pager->firstPage() != deleted; });
    ASSERT_NE(pager->firstPage(), deleted) << "the next photo shows";
    const auto scroll = deleted->photoScrollView();
    EXPECT_DOUBLE_EQ(scroll->transform().a, 0.4);
    EXPECT_DOUBLE_EQ(scroll->transform().d, 0.4);
    EXPECT_DOUBLE_EQ(scroll->alpha(), 0);
    dispatch::Clock::advance(0.9);
    EXPECT_FALSE(roll->shouldAutorotate());
    dispatch::Clock::advance(0.2);
    EXPECT_TRUE(roll->shouldAutorotate()) << "a second after the next photo shows";
}

// A deletion the user refuses leaves the pages as they were and lets the roll turn again at once.
TEST_F(CameraRollContainerTest, ARefusedDeletionLeavesThePageAndLetsTheRollTurnAgain) {
    for (int i = 0; i < 2; ++i) savePhoto();
    photos::Library::setDeletionConfirmation([](std::size_t, std::function<void(bool)> answer) { answer(false); });
    const auto roll = showRoll();
    dispatch::Clock::advance(1);
    const auto pager = roll->topPager();
    ASSERT_TRUE(pager);
    const auto shown = pager->firstPage();
    pager->deleteCurrentAsset();
    EXPECT_FALSE(roll->shouldAutorotate());
    settleUntil([&] { return roll->shouldAutorotate(); });
    photos::Library::setDeletionConfirmation(nullptr);
    EXPECT_TRUE(roll->shouldAutorotate()) << "the failure gives the turn back";
    EXPECT_EQ(pager->firstPage(), shown);
    EXPECT_EQ(library->fetchAssets().count(), 2u);
    EXPECT_DOUBLE_EQ(shown->photoScrollView()->alpha(), 1);
}

// The close button acts only when the finger lifts over it; the status bar hides whenever the
// navigation bar does; and a roll that has gone lets go of its controllers and its button.
TEST_F(CameraRollContainerTest, TheCloseButtonActsOnlyWhenLetGoOverItAndTheClosedRollLetsGoOfItsStack) {
    savePhoto();
    const auto host = std::make_shared<ui::ViewController>();
    window = ui::Window::make();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    dispatch::Clock::advance(0);
    const auto roll = std::make_shared<CameraRollVC>();
    host->present(roll, false);
    dispatch::Clock::advance(2);
    ASSERT_EQ(roll->viewControllers().size(), 3u);
    const auto button = roll->closeButton();
    button->setHidden(false);
    int presses = 0;
    button->setDidPressCloseButton([&presses] { ++presses; });
    const gfx::Point centre{18 + 28, 844 - 18 - 28};

    auto touch = window->touchBegan(centre);
    dispatch::Clock::advance(0.3);
    EXPECT_DOUBLE_EQ(button->transform().a, 0.9) << "pressed, the button gives a little";
    window->touchMoved({centre.x + 150, centre.y - 200}, touch);
    window->touchEnded({centre.x + 150, centre.y - 200}, touch);
    dispatch::Clock::advance(0.3);
    EXPECT_EQ(presses, 0) << "slid off before lifting";
    EXPECT_DOUBLE_EQ(button->transform().a, 1);
    touch = window->touchBegan(centre);
    window->touchEnded(centre, touch);
    dispatch::Clock::advance(0.3);
    EXPECT_EQ(presses, 1);

    roll->setHideStatusBar(false);
    EXPECT_FALSE(roll->prefersStatusBarHidden());
    roll->setNavigationBarHidden(true, false);
    EXPECT_TRUE(roll->prefersStatusBarHidden()) << "no status bar without the navigation bar";
    roll->setNavigationBarHidden(false, false);

    roll->dismiss(false);
    dispatch::Clock::advance(1);
    EXPECT_TRUE(roll->viewControllers().empty());
    EXPECT_FALSE(button->superview());
}

}  // namespace camera_roll_container_tests

namespace camera_roll_container_tests {

// While a drag pulls the photo down towards the camera, the pages hold still; a drag let go short
// springs the photo back and lets the pages scroll again.
TEST_F(CameraRollContainerTest, ThePagesHoldStillWhileADragPullsThePhotoDownAndScrollAgainAfter) {
    for (int i = 0; i < 2; ++i) savePhoto();
    const auto roll = showRoll();
    roll->setCameraRollButton({30, 740, 50, 50}, 12);
    dispatch::Clock::advance(2);
    const auto pager = roll->topPager();
    ASSERT_TRUE(pager);
    const auto pages = pager->pageScrollView();
    ASSERT_TRUE(pages->isScrollEnabled());
    const auto panelPan = pager->exifView()->panGestureRecognizer();
    const bool panelPanBefore = panelPan->isEnabled();
    const auto page = roll->topPage();
    ASSERT_TRUE(page);
    const double before = page->view()->center().y;
    auto touch = window->touchBegan({195, 400});
    for (int y = 410; y <= 440; y += 10) {
        dispatch::Clock::advance(0.02);
        window->touchMoved({195, static_cast<double>(y)}, touch);
    }
    ASSERT_GT(page->view()->center().y, before + 10) << "the photo follows the finger";
    EXPECT_FALSE(pages->isScrollEnabled()) << "while the drag runs";
    EXPECT_FALSE(panelPan->isEnabled()) << "the metadata panel cannot be pulled while the photo is";
    dispatch::Clock::advance(0.5);  // the finger rests: a slow release that came only a little way
    window->touchEnded({195, 440}, touch);
    dispatch::Clock::advance(2);
    EXPECT_EQ(roll->topPager(), pager) << "the roll stays open";
    EXPECT_TRUE(pages->isScrollEnabled()) << "after the photo springs back";
    EXPECT_TRUE(panelPan->isEnabled()) << "the metadata panel can be pulled again";
    EXPECT_TRUE(panelPanBefore);
}

}  // namespace camera_roll_container_tests
