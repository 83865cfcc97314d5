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
#include <cstring>
#include "platform/gfx/ImageContext.h"
#include "artwork/ButtonGlyphs.h"
#include "camera_roll/ExifButton.h"
#include "camera_roll/ExifViewVC.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Log.h"
#include "platform/layers/Layer.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "tests/support/AnimationFacts.h"
#include "tests/support/GreyJpeg.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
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
            (void)library->performChangesAndWait([] {});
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
    // A bare controller at the root of a new key window, to present over.
    std::shared_ptr<ui::ViewController> showHost() {
        auto host = std::make_shared<ui::ViewController>();
        window = ui::Window::make();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        return host;
    }
    void savePhoto() {
        const auto outcome = library->performChangesAndWait([&] {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, test_support::greyJpeg(64), {});
        });
        ASSERT_TRUE(outcome) << outcome.error();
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

// An owner with a roll of its own that reports to it, not yet presented.
std::shared_ptr<RecordingOwner> ownerWithRoll() {
    const auto owner = std::make_shared<RecordingOwner>();
    owner->roll = std::make_shared<CameraRollVC>();
    owner->roll->setDelegate2(owner);
    return owner;
}

// What the roll asks of the camera that opened it: a drag carried through shrinks the camera view
// as it begins, resumes the camera keeping the preview, shows the camera-roll button again and,
// once the roll is gone without animation, lets the camera finish; the close button plays a light
// tap and hands the camera the close only after the animated dismissal.
TEST_F(CameraRollContainerTest, TheRollTellsTheCameraOfADragCarriedThroughAndOfItsCloseButton) {
    savePhoto();
    for (const bool byDrag : {true, false}) {
        SCOPED_TRACE(byDrag ? "drag" : "close button");
        const auto host = showHost();
        const auto owner = ownerWithRoll();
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
    const auto shrink = test_support::AnimationFacts::of(scroll->layer(), "transform");
    EXPECT_TRUE(shrink.present && shrink.duration == 0.15) << shrink.duration;
    EXPECT_DOUBLE_EQ(test_support::AnimationFacts::of(scroll->layer(), "opacity").duration, 0.15);
    EXPECT_EQ(pager->assetCollectionCount(), 2u) << "one fewer";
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
    std::string lines;
    const auto previous = foundation::setLogSink([&lines](foundation::LogLevel, const std::string& text) { lines += text + "\n"; });
    pager->deleteCurrentAsset();
    EXPECT_FALSE(roll->shouldAutorotate());
    settleUntil([&] { return roll->shouldAutorotate(); });
    foundation::setLogSink(previous);
    EXPECT_NE(lines.find("can't remove asset: "), std::string::npos) << lines;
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
    // Its glyph: the close icon drawn into a 32-point picture in the button's own traits, on the
    // layer above its blur.
    {
        const auto glyph = button->contentView()->layer()->sublayers().back()->contents();
        ASSERT_TRUE(glyph);
        const ui::TraitCollection saved = ui::TraitCollection::current();
        ui::TraitCollection::setCurrent(button->traitCollection());
        const gfx::Bitmap want = gfx::renderImage({32, 32}, ui::Screen::main()->scale(), false, [] { drawCloseButtonIcon({0, 0, 32, 32}); });
        ui::TraitCollection::setCurrent(saved);
        ASSERT_EQ(glyph->pixelWidth(), want.pixelWidth());
        EXPECT_EQ(std::memcmp(glyph->data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()), 0);
    }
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

namespace camera_roll_container_tests {

// The roll's own answers: it is its own navigation delegate, its bar's buttons are in the label
// colour and its bars hide on a swipe, the system's back swipe has no delegate, the status bar
// slides in the standard style, the drag runs beside any other gesture, and it asks for the
// status bar to be read again after building its stack, each time it comes on screen and
// whenever it hides or shows the bar.
TEST_F(CameraRollContainerTest, ItsOwnAnswersAndWhenItAsksForTheStatusBarAgain) {
    savePhoto();
    const auto roll = std::make_shared<CameraRollVC>();
    roll->loadViewIfNeeded();
    EXPECT_EQ(roll->statusBarAppearanceUpdateCount(), 1) << "after building its stack";
    EXPECT_EQ(std::dynamic_pointer_cast<CameraRollVC>(roll->delegate()), roll) << "until the pager takes the role";
    window = ui::Window::make();
    window->setRootViewController(roll);
    window->makeKeyAndVisible();
    dispatch::Clock::advance(0);
    EXPECT_EQ(roll->statusBarAppearanceUpdateCount(), 2) << "on coming on screen";
    roll->setHideStatusBar(false);
    EXPECT_EQ(roll->statusBarAppearanceUpdateCount(), 3) << "on hiding or showing the bar";

    EXPECT_EQ(roll->navigationBar()->tintColor(), gfx::Color::label());
    EXPECT_TRUE(roll->hidesBarsOnSwipe);
    EXPECT_EQ(roll->preferredStatusBarUpdateAnimation(), ui::StatusBarAnimation::slide);
    EXPECT_EQ(roll->preferredStatusBarStyle(), ui::StatusBarStyle::standard);
    ui::PanGestureRecognizer pan;
    ui::TapGestureRecognizer tap;
    EXPECT_TRUE(roll->shouldRecognizeSimultaneouslyWith(pan, tap));
    EXPECT_TRUE(roll->shouldRecognizeSimultaneouslyWith(*roll->interactivePopGestureRecognizer(), pan));
}

// The close button's glyph layer: 32 pt square at the screen's scale, filled aspect-wise, clipped,
// half see-through, in the button's content view. A touch taken away from the button (the system
// cancels it) gives the press back without closing; a button with nothing to run does nothing.
TEST_F(CameraRollContainerTest, TheCloseButtonsGlyphLayerAndATouchTakenAway) {
    const auto button = std::make_shared<CamerRollCloseButton>();
    std::shared_ptr<layers::Layer> glyph;
    for (const auto& sublayer : button->contentView()->layer()->sublayers()) {
        if (sublayer->bounds().size == gfx::Size{32, 32}) glyph = sublayer;
    }
    ASSERT_TRUE(glyph);
    EXPECT_DOUBLE_EQ(glyph->opacity(), 0.5);
    EXPECT_TRUE(glyph->masksToBounds());
    EXPECT_EQ(glyph->contentsGravity(), layers::ContentsGravity::resizeAspectFill);
    EXPECT_DOUBLE_EQ(glyph->contentsScale(), ui::Screen::main()->scale());
    EXPECT_EQ(glyph->backgroundColor(), gfx::Color::clear());
    EXPECT_TRUE(glyph->contents());
    EXPECT_TRUE(button->clipsToBounds());

    const auto host = std::make_shared<ui::ViewController>();
    window = ui::Window::make();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    host->view()->addSubview(button);
    button->setFrame({100, 100, 56, 56});
    dispatch::Clock::advance(0);
    auto touch = window->touchBegan({128, 128});
    window->touchEnded({128, 128}, touch);
    dispatch::Clock::advance(0.3);
    EXPECT_DOUBLE_EQ(button->transform().a, 1) << "a press with nothing to run only gives way and back";

    int presses = 0;
    button->setDidPressCloseButton([&presses] { ++presses; });
    touch = window->touchBegan({128, 128});
    dispatch::Clock::advance(0.3);
    ASSERT_DOUBLE_EQ(button->transform().a, 0.9);
    ASSERT_NE(button->contentView()->backgroundColor(), gfx::Color::clear());
    window->touchCancelled(touch);
    dispatch::Clock::advance(0.3);
    EXPECT_DOUBLE_EQ(button->transform().a, 1);
    EXPECT_EQ(button->contentView()->backgroundColor().value_or(gfx::Color::clear()), gfx::Color::clear());
    EXPECT_EQ(presses, 0);
}

// A roll whose owner has gone: its close button plays its tap and closes nothing; on going away
// the roll says so on the console.
TEST_F(CameraRollContainerTest, WithoutItsOwnerTheCloseButtonOnlyTapsAndTheRollSaysWhenItGoes) {
    savePhoto();
    const auto host = std::make_shared<ui::ViewController>();
    window = ui::Window::make();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    auto roll = std::make_shared<CameraRollVC>();
    {
        auto gone = std::make_shared<RecordingOwner>();
        roll->setDelegate2(gone);
    }
    host->present(roll, false);
    dispatch::Clock::advance(1);
    roll->popViewController(false);
    dispatch::Clock::advance(1);
    const auto& button = roll->closeButton();
    button->setHidden(false);
    button->setAlpha(1);
    roll->view()->layoutIfNeeded();
    ui::FeedbackLog::shared().clear();
    const auto centre = button->convertPointTo(button->bounds().center(), window.get());
    const auto touch = window->touchBegan(centre);
    window->touchEnded(centre, touch);
    dispatch::Clock::advance(2);
    const auto felt = ui::FeedbackLog::shared().descriptions();
    EXPECT_EQ(std::count(felt.begin(), felt.end(), "impact light"), 1);
    EXPECT_EQ(host->presentedViewController(), roll) << "nobody to close it";
    roll->dismissCameraRoll();
    dispatch::Clock::advance(2);
    EXPECT_EQ(host->presentedViewController(), roll);

    host->dismiss(false);
    dispatch::Clock::advance(1);
    testsupport::LogCapture::begin();
    roll.reset();
    const auto lines = testsupport::LogCapture::end();
    EXPECT_NE(lines.find("Camera Roll VC DEINIT\n"), std::string::npos) << lines;
}

}  // namespace camera_roll_container_tests

namespace camera_roll_container_tests {

namespace {

// A gesture put into a state by hand, as a recogniser's action would see it.
struct HandPan : ui::PanGestureRecognizer {
    using ui::GestureRecognizer::setState;
};

std::shared_ptr<device::DeviceProfile> phoneOnSystem(int major) {
    auto profile = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched"));
    profile->systemVersion = device::SystemVersion(major, 0);
    return profile;
}

}  // namespace

// A drag down the photo, step by step: as it begins the photo is masked with the camera-roll
// button's corner radius and stops taking touches, the pager's background is set to fade over the
// drag's 0.5 s ease-out animator, the status bar hides, and in 0.2 s the navigation bar moves up by
// twice its height and the collapsed metadata panel leaves; each move writes its progress and
// moves and shrinks the photo by it. Let go short, the roll takes no touches until the photo has
// sprung back (its spring by the system version), then everything comes back.
TEST_F(CameraRollContainerTest, ADragsStepsAndTimingsAndTheSpringBackOnEachSystem) {
    savePhoto();
    struct Case {
        int system;
        double springRatio;
        std::optional<double> springPeriod;  // a spring given by duration and bounce
        double duration;                     // a spring given by duration and damping
    };
    const Case cases[] = {{17, 0.8, 0.3, 0}, {16, 0.7, std::nullopt, 0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        ui::Screen::configure(phoneOnSystem(c.system));
        ui::Screen::reset();
        const auto roll = showRoll();
        roll->setCameraRollButton({30, 740, 50, 50}, 12);
        dispatch::Clock::advance(2);
        roll->setHideStatusBar(false);
        const auto pager = roll->topPager();
        const auto page = roll->topPage();
        ASSERT_TRUE(pager && page);
        const auto bar = roll->navigationBar();
        const auto panel = pager->exifView()->view();
        const gfx::Point start = page->view()->center();
        const double H = roll->view()->bounds().size.height;

        testsupport::LogCapture::begin();
        auto touch = window->touchBegan({195, 400});
        dispatch::Clock::advance(0.02);
        window->touchMoved({195, 410}, touch);
        EXPECT_TRUE(roll->prefersStatusBarHidden());
        ASSERT_TRUE(page->maskView());
        EXPECT_DOUBLE_EQ(page->maskView()->layer()->cornerRadius(), 12);
        EXPECT_FALSE(page->view()->isUserInteractionEnabled());
        const auto fade = test_support::AnimationFacts::of(pager->view()->layer(), "backgroundColor");
        EXPECT_TRUE(fade.present && fade.duration == 0.5 && fade.curve == "easeOut") << fade.duration << " " << fade.curve;
        const auto barMove = test_support::AnimationFacts::of(bar->layer(), "transform");
        EXPECT_DOUBLE_EQ(barMove.duration, 0.2);
        EXPECT_DOUBLE_EQ(bar->transform().ty, -2 * bar->bounds().size.height);
        EXPECT_DOUBLE_EQ(test_support::AnimationFacts::of(panel->layer(), "transform").duration, 0.2);
        EXPECT_GT(panel->transform().ty, 0) << "the collapsed panel leaves downward";
        for (int y = 420; y <= 460; y += 10) {
            dispatch::Clock::advance(0.02);
            window->touchMoved({195, static_cast<double>(y)}, touch);
        }
        const auto lines = testsupport::LogCapture::end();
        const auto last = lines.rfind("progress ");
        ASSERT_NE(last, std::string::npos) << lines;
        const double p = std::stod(lines.substr(last + 9));
        EXPECT_GT(p, 0.04);
        EXPECT_NEAR(page->view()->transform().a, 1 - 0.25 * p, 1e-4);
        EXPECT_NEAR(page->view()->center().y - start.y, std::pow(p * H, 0.92), 0.05);

        testsupport::LogCapture::begin();
        dispatch::Clock::advance(0.5);  // the finger rests
        window->touchEnded({195, 460}, touch);
        EXPECT_FALSE(roll->view()->isUserInteractionEnabled()) << "while the release runs";
        const auto back = test_support::AnimationFacts::of(page->view()->layer(), "position");
        EXPECT_EQ(back.curve, "spring");
        EXPECT_NEAR(back.dampingRatio.value_or(0), c.springRatio, 1e-6);
        if (c.springPeriod) {
            EXPECT_NEAR(back.springPeriod.value_or(0), *c.springPeriod, 1e-6);
        } else {
            EXPECT_DOUBLE_EQ(back.duration, c.duration);
        }
        dispatch::Clock::advance(2);
        const auto after = testsupport::LogCapture::end();
        EXPECT_NE(after.find("Animation ended at start\n"), std::string::npos) << after;
        EXPECT_FALSE(roll->prefersStatusBarHidden());
        EXPECT_TRUE(bar->transform().isIdentity());
        EXPECT_TRUE(panel->transform().isIdentity());
        EXPECT_FALSE(page->maskView()) << "the mask goes";
        EXPECT_TRUE(page->view()->isUserInteractionEnabled());
        EXPECT_TRUE(roll->view()->isUserInteractionEnabled());
        window.reset();
    }
}

// Let go far enough, the photo flies to the button on a spring of mass 2, stiffness 1000 and
// damping 72 (a damping ratio of 72 / (2 sqrt(2000))) over what was left of the drag.
TEST_F(CameraRollContainerTest, TheFlightToTheButtonRunsOnItsSpringForWhatIsLeft) {
    savePhoto();
    const auto roll = showRoll();
    roll->setCameraRollButton({30, 740, 50, 50}, 12);
    dispatch::Clock::advance(2);
    const auto page = roll->topPage();
    ASSERT_TRUE(page);
    testsupport::LogCapture::begin();
    auto touch = window->touchBegan({195, 300});
    for (int y = 320; y <= 600; y += 20) {
        dispatch::Clock::advance(0.02);
        window->touchMoved({195, static_cast<double>(y)}, touch);
    }
    const auto lines = testsupport::LogCapture::end();
    const double p = std::stod(lines.substr(lines.rfind("progress ") + 9));
    dispatch::Clock::advance(0.5);
    window->touchEnded({195, 600}, touch);
    const auto flight = test_support::AnimationFacts::of(page->view()->layer(), "position");
    EXPECT_EQ(flight.curve, "spring");
    EXPECT_NEAR(flight.dampingRatio.value_or(0), 72 / (2 * std::sqrt(2000.0)), 1e-3);
    EXPECT_NEAR(flight.duration, 1 - p, 1e-6);
    dispatch::Clock::advance(3);
}

// Whether a drag may start, case by case: only a drag down the photo of a pager over something,
// unzoomed, with the panel collapsed, starting below the top 50 pt and off the panel, starts one
// (the camera view behind then shrinks).
TEST_F(CameraRollContainerTest, WhenADragDownMayStart) {
    savePhoto();
    using Setup = std::function<void(CameraRollVC&)>;
    using From = std::function<gfx::Point(CameraRollVC&)>;
    const From photo = [](CameraRollVC&) { return gfx::Point{195, 400}; };
    struct Case {
        const char* name;
        Setup setup;
        From from;
        gfx::Point by;
        bool starts;
    };
    const Case cases[] = {
        {"down the photo", {}, photo, {0, 120}, true},
        {"more sideways than down", {}, photo, {100, 60}, false},
        {"upward", {}, photo, {0, -120}, false},
        {"from within 50 pt of the top", {}, [](CameraRollVC&) { return gfx::Point{195, 45}; }, {0, 120}, false},
        {"from the metadata panel",
         {},
         [](CameraRollVC& roll) {
             const auto panel = roll.topPager()->exifView()->view();
             return panel->convertPointTo({panel->bounds().center().x, 10}, panel->window().get());
         },
         {0, 60},
         false},
        {"on a zoomed photo", [](CameraRollVC& roll) { roll.topPage()->setZoomScale(2); }, photo, {0, 120}, false},
        {"with the panel expanded",
         [](CameraRollVC& roll) {
             const auto pager = roll.topPager();
             pager->expandExifView(pager->computeExifExpandedFrame(), 0);
             dispatch::Clock::advance(2);
             ASSERT_TRUE(pager->isExifExpanded());
         },
         [](CameraRollVC&) { return gfx::Point{195, 150}; },
         {0, 120},
         false},
        {"with the pager alone on the stack",
         [](CameraRollVC& roll) {
             roll.setViewControllers({roll.topPager()}, false);
             dispatch::Clock::advance(1);
         },
         photo,
         {0, 120},
         false},
        {"with the grid on top",
         [](CameraRollVC& roll) {
             roll.popViewController(false);
             dispatch::Clock::advance(1);
         },
         photo,
         {0, 120},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto host = showHost();
        const auto owner = ownerWithRoll();
        host->present(owner->roll, false);
        ASSERT_TRUE(settleUntil([&] { return owner->roll->topPage() != nullptr; }));
        dispatch::Clock::advance(2);
        if (c.setup) c.setup(*owner->roll);
        const auto from = c.from(*owner->roll);
        auto touch = window->touchBegan(from);
        for (int step = 1; step <= 6; ++step) {
            dispatch::Clock::advance(0.02);
            window->touchMoved({from.x + c.by.x * step / 6, from.y + c.by.y * step / 6}, touch);
        }
        const bool started = std::find(owner->calls.begin(), owner->calls.end(), "shrink") != owner->calls.end();
        EXPECT_EQ(started, c.starts);
        dispatch::Clock::advance(0.5);
        window->touchEnded({from.x + c.by.x, from.y + c.by.y}, touch);
        dispatch::Clock::advance(3);
        owner->roll.reset();
        window.reset();
    }
    // Asked about a gesture of another, the roll never lets it start.
    const auto roll = showRoll();
    ui::PanGestureRecognizer other;
    EXPECT_FALSE(roll->gestureRecognizerShouldBegin(other));
}

// A move or a release that reaches the roll with no drag begun does nothing.
TEST_F(CameraRollContainerTest, AMoveOrReleaseWithoutADragBegunDoesNothing) {
    savePhoto();
    const auto roll = showRoll();
    dispatch::Clock::advance(2);
    const auto page = roll->topPage();
    ASSERT_TRUE(page);
    const auto centre = page->view()->center();
    const auto hand = std::make_shared<HandPan>();
    auto& pan = *hand;
    roll->view()->addGestureRecognizer(hand);
    pan.setTranslation({0, 200}, roll->view().get());
    testsupport::LogCapture::begin();
    for (const auto state : {ui::GestureRecognizer::State::changed, ui::GestureRecognizer::State::ended}) {
        pan.setState(state);
        roll->handlePanGesture(pan);
    }
    const auto lines = testsupport::LogCapture::end();
    EXPECT_EQ(lines.find("progress"), std::string::npos) << lines;
    EXPECT_EQ(page->view()->center(), centre);
    EXPECT_TRUE(roll->view()->isUserInteractionEnabled());
    roll->view()->removeGestureRecognizer(hand);
}

}  // namespace camera_roll_container_tests
