// The focus magnifier and full-screen focus peaking: the magnifier's size, place and enlarged
// content, coming back where it was left, its teardown, and the one renderer that the two aids
// (and the frame-rate restore after peaking) share.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/FocusScreenVC.h"
#include "camera_screen/PreviewScreenButton.h"
#include "common/PreviewButtonType.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/FrameRateRange.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/layers/LayerRenderer.h"
#include "platform/layers/Layer.h"
#include "platform/layers/SpringAnimation.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Animation.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Screen.h"
#include "platform/capture/Authorization.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/TipPopoverViewController.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace focus_magnifier_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;

// Puts a camera screen that never appears in a window in front of each test, with the "back-wide"
// camera and a focus screen set by hand, so the magnifier and peaking calls can be made directly.
// Time moves only when a test advances the clock, which lets it look at the state before, during
// and after an animation.
class FocusMagnifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        harness->buildWithoutAppearing();
        camera = harness->controller();
        device = capture::Device::deviceWithUniqueID("back-wide");
        ASSERT_TRUE(device);
        // The session queue chooses its own camera first; the test's goes in after it, on this thread.
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        camera->videoDevice = device;
        // The focus screen has not been opened here, so one is supplied: the tests read from its
        // magnifier button whether the controller blocks and frees it.
        camera->focusScreenVC = std::make_shared<FocusScreenVC>();
        dispatch::Clock::advance(0);
    }
    // Queued session work and delayed steps are run out while the controller still exists. The
    // controller goes before the harness that built it, and the devices are reset last, so the
    // next test does not inherit this one's frame durations or settings.
    void TearDown() override {
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(1);
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
    }

    // The middle of the container in its own coordinates, the same space as the magnifier's
    // center, since the container is its superview. The origin is added so the result also holds
    // for bounds that do not start at zero: origin 0 and width 390 give x = 195.
    gfx::Point containerCentre() const {
        const auto b = camera->previewContainerView->bounds();
        return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<capture::Device> device;
};

// Follows one opening through its stages: the state right after the call with the clock standing
// still, the state once the growth is over, the content after a move, and finally the refusal of a
// second user of the renderer.
TEST_F(FocusMagnifierTest, OpensCentredShowingThePictureUnderItFourTimesLarger) {
    camera->showMagnifier();
    const auto magnifier = MainViewControllerPeer::magnifier(*camera).magnifierView;
    ASSERT_TRUE(magnifier);
    ASSERT_TRUE(MainViewControllerPeer::metalObject(*camera));
    EXPECT_TRUE(MainViewControllerPeer::metalObject(*camera)->isMagnifier);
    EXPECT_EQ(MainViewControllerPeer::metalObject(*camera)->filterType, MetalObject::focusPeakingFilter);
    EXPECT_TRUE(MainViewControllerPeer::isMagnifierUp(*camera));

    const auto viewSize = camera->view()->bounds().size;
    // The side follows the shorter edge of the whole view, not of the container: a view 390 points
    // wide and taller than that gives 0.414 * 390 = 161.46 points.
    const double side = 0.414 * std::min(viewSize.width, viewSize.height);
    EXPECT_NEAR(magnifier->bounds().size.width, side, 1e-9);
    EXPECT_NEAR(magnifier->bounds().size.height, side, 1e-9);
    EXPECT_DOUBLE_EQ(magnifier->layer()->cornerRadius(), 40);
    // Nothing has been closed on this fresh controller, so there is no remembered place and the
    // magnifier opens in the exact middle.
    EXPECT_EQ(magnifier->center(), containerCentre());
    EXPECT_EQ(magnifier->superview(), camera->previewContainerView);
    // Gestures, and the focus screen's button, only once the appear animation is over.
    EXPECT_TRUE(magnifier->gestureRecognizers().empty());
    EXPECT_FALSE(camera->focusScreenVC->magnifierButton()->isUserInteractionEnabled());
    dispatch::Clock::advance(1);
    EXPECT_EQ(magnifier->gestureRecognizers().size(), 3u);
    EXPECT_TRUE(camera->focusScreenVC->magnifierButton()->isUserInteractionEnabled());
    EXPECT_TRUE(magnifier->isUserInteractionEnabled());

    // Moved off the centre: the container point under the magnifier's centre is shown at its
    // centre, and a container step of 1 point is 4 points inside.
    magnifier->setCenter({120, 300});
    // The centre was set directly rather than by a drag, so the content is laid out by hand for
    // the new place before its coordinates are read.
    camera->layoutMagnifierContent();
    const auto& content = MainViewControllerPeer::metalObject(*camera)->metalView;
    // The content view uses the container's coordinates, so a container point can be handed to it
    // unchanged. With a side of 161.46, the point (120, 300) must come out at (80.73, 80.73)
    // inside the magnifier.
    const auto middle = content->convertPointTo({120, 300}, magnifier.get());
    EXPECT_NEAR(middle.x, side / 2, 1e-6);
    EXPECT_NEAR(middle.y, side / 2, 1e-6);
    // One point further right in the container must land four points further right inside: 84.73
    // instead of 80.73 in the same example. This measures the enlargement through the real view
    // conversion rather than from a scale property.
    const auto step = content->convertPointTo({121, 300}, magnifier.get());
    EXPECT_NEAR(step.x - middle.x, 4, 1e-6);

    // A frame of the simulated scene through the magnifier, to look at.
    const auto frame = capture::SceneSimulator::shared().render(device->frameSettings(), 480, 640,
                                                                capture::VideoOrientation::portrait, false, 1);
    // The frame is handed over as a delivered camera frame would be, and advancing by zero runs
    // what is already due without moving time. The layer tree is then drawn at two pixels per
    // point; only the writing of the picture is checked, not its contents.
    MainViewControllerPeer::metalObject(*camera)->update(imaging::Image::make(frame));
    dispatch::Clock::advance(0);
    const auto picture = layers::LayerRenderer::renderToBitmap(camera->view()->layer(), 2);
    EXPECT_TRUE(picture.writePNG(std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "focus-magnifier.png"));

    // The renderer is taken: neither a second magnifier nor full-screen peaking.
    const auto renderer = MainViewControllerPeer::metalObject(*camera);
    // Both calls must be turned away while the magnifier holds the renderer. The pointers are
    // compared with the earlier ones, so tearing down and building an equal magnifier or renderer
    // would fail too.
    camera->showMagnifier();
    camera->setFocusPeakingPreview(true);
    EXPECT_EQ(MainViewControllerPeer::magnifier(*camera).magnifierView, magnifier);
    EXPECT_EQ(MainViewControllerPeer::metalObject(*camera), renderer);
}

// The frames the aids draw come mirrored from the front camera already (as the preview shows
// them), so neither the magnifier's renderer nor full-screen peaking's mirrors them again: the
// picture is turned once on the front camera and never on the back.
TEST_F(FocusMagnifierTest, TheFrontCamerasPictureIsMirroredOnceAsThePreviewShowsIt) {
    // The second value of each pair serves as the expected result as well: whether the connection
    // mirrors, and whether the final picture is turned.
    for (const auto& [id, front] : {std::pair{"front-wide", true}, std::pair{"back-wide", false}}) {
        SCOPED_TRACE(id);
        const auto chosen = capture::Device::deviceWithUniqueID(id);
        camera->changeCamera(chosen, chosen->position(), 1.0);
        // Each round lets the session queue finish and then runs what it left for the clock, so a
        // switch that passes work between the two more than once is complete before the checks.
        for (int round = 0; round < 3; ++round) {
            MainViewControllerPeer::sessionQueue(*camera)->wait();
            dispatch::Clock::advance(0.5);
        }
        ASSERT_EQ(camera->videoDevice, chosen);
        const auto connection = MainViewControllerPeer::videoDataOutput(*camera)->connection(capture::MediaType::video);
        ASSERT_TRUE(connection);
        EXPECT_EQ(connection->isVideoMirrored(), front);

        camera->showMagnifier();
        ASSERT_TRUE(MainViewControllerPeer::metalObject(*camera));
        // The inequality acts as an exclusive or: two mirrorings would cancel out. On the front
        // camera the connection mirrors, so the renderer must not (true != false is true); on the
        // back neither may (false != false is false).
        EXPECT_EQ(connection->isVideoMirrored() != MainViewControllerPeer::metalObject(*camera)->isMirrored, front);
        // The magnifier has to give up the renderer before full-screen peaking can take it, since
        // a request made while it is held is refused.
        camera->removeMagnifierIfPresent();
        dispatch::Clock::advance(1);

        camera->setFocusPeakingPreview(true);
        ASSERT_TRUE(MainViewControllerPeer::metalObject(*camera));
        EXPECT_EQ(connection->isVideoMirrored() != MainViewControllerPeer::metalObject(*camera)->isMirrored, front);
        camera->setFocusPeakingPreview(false);
        // Turning peaking off leaves the frame-rate restore to the session queue; it is finished
        // before the next pass switches the camera.
        MainViewControllerPeer::sessionQueue(*camera)->wait();
    }
}

TEST_F(FocusMagnifierTest, ClosingRemembersWhereItWasAndWhetherToComeBack) {
    // animated picks hideMagnifier over removeMagnifierIfPresent, and keepClosed is passed only to
    // the former. hideMagnifier(true) ends with the flag false and hideMagnifier(false) with true,
    // while removal leaves the false that the case started with.
    struct Case {
        const char* name;
        bool animated;
        bool keepClosed;
        bool shouldShowAfter;
    };
    const Case cases[] = {
        {"button", true, true, false},
        {"screen closed", true, false, true},
        {"settings sheet", false, false, false},
    };
    // Well away from the middle, so a place that was remembered cannot be mistaken for the default
    // one.
    const gfx::Point corner{60, 80};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from false, because the "screen closed" case ends with true. A true at
        // the end therefore comes from the case's own calls.
        MainViewControllerPeer::magnifier(*camera).magnifierShouldShow = false;
        camera->showMagnifier();
        dispatch::Clock::advance(1);
        ASSERT_TRUE(MainViewControllerPeer::magnifier(*camera).magnifierView);
        MainViewControllerPeer::magnifier(*camera).magnifierView->setCenter(corner);
        if (c.animated) {
            camera->hideMagnifier(c.keepClosed);
            // Closing counts from the moment it is asked for: the magnifier is no longer up
            // although its view stays until the shrinking ends. Code that needs the view gone has
            // to wait for the view itself, not for this answer.
            EXPECT_FALSE(MainViewControllerPeer::isMagnifierUp(*camera));
            EXPECT_TRUE(MainViewControllerPeer::magnifier(*camera).magnifierView);  // still shrinking
            // Its button waits for the magnifier to be gone.
            EXPECT_FALSE(camera->focusScreenVC->magnifierButton()->isUserInteractionEnabled());
            dispatch::Clock::advance(0.5);
            EXPECT_TRUE(camera->focusScreenVC->magnifierButton()->isUserInteractionEnabled());
        } else {
            camera->removeMagnifierIfPresent();
        }
        // Both ways of closing end in the same state: view, shadow and renderer are all released.
        // The renderer matters most, because the reopening below would be refused while it was
        // still held.
        EXPECT_FALSE(MainViewControllerPeer::isMagnifierUp(*camera));
        EXPECT_FALSE(MainViewControllerPeer::magnifier(*camera).magnifierView);
        EXPECT_FALSE(MainViewControllerPeer::metalObject(*camera));
        EXPECT_FALSE(MainViewControllerPeer::magnifier(*camera).magnifierShadow);
        EXPECT_EQ(MainViewControllerPeer::magnifier(*camera).magnifierShouldShow, c.shouldShowAfter);
        EXPECT_EQ(MainViewControllerPeer::magnifier(*camera).magnifierCenterLocation, corner);

        // The centre is read without advancing the clock, so the magnifier must open at the
        // remembered place and not travel there. It is then removed at once to free the renderer
        // for the next case.
        camera->showMagnifier();
        ASSERT_TRUE(MainViewControllerPeer::magnifier(*camera).magnifierView);
        EXPECT_EQ(MainViewControllerPeer::magnifier(*camera).magnifierView->center(), corner);
        camera->removeMagnifierIfPresent();
    }
}

// The magnifier's button is lit while the magnifier shows and unlit when it goes, by the button or
// at once: the strip's button on the notched phone, the focus screen's own on the classic one.
TEST(MagnifierButtonTest, IsHighlightedWhileTheMagnifierShows) {
    // notched does more than describe the profile: it sets the controller's flag, is passed to the
    // focus screen, and decides which of the two buttons is examined.
    struct Phone {
        const char* profile;
        bool notched;
    };
    for (const Phone& phone : {Phone{"phone-notched", true}, Phone{"phone-classic", false}}) {
        SCOPED_TRACE(phone.profile);
        auto harness = std::make_unique<CameraScreenHarness>(loadProfile(phone.profile));
        harness->buildWithoutAppearing();
        const auto camera = harness->controller();
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        camera->videoDevice = capture::Device::deviceWithUniqueID("back-wide");
        // Built outside a window, the screen cannot tell a notch from its safe area.
        camera->isNotchedPhone = phone.notched;
        camera->focusScreenVC = std::make_shared<FocusScreenVC>(phone.notched);
        // This focus screen is not presented, so nothing else would load its view before its
        // button is looked up.
        camera->focusScreenVC->loadViewIfNeeded();
        dispatch::Clock::advance(0);
        if (phone.notched) camera->showControlStrip(ActivePreviewViewController::focusVC, false);
        // Lit: its flag, and its background orange once the 0.2 s change is over.
        const auto orange = [](const std::optional<gfx::Color>& colour) {
            // Orange is judged by range, not by one exact colour: strong red, little blue and some
            // opacity, with green left open. (1, 0.6, 0, 1) passes, white fails on its blue, and a
            // missing or fully clear colour does not count.
            double r = 0, g = 0, b = 0, a = 0;
            return colour && colour->getRed(&r, &g, &b, &a) && a > 0 && r > 0.9 && b < 0.2;
        };
        // Gives the highlight flag and the colour as a pair, looking the button up again on each
        // call so that a replaced button is not read through an old pointer. A missing button
        // reads as unlit, so it is the checks for a lit one that prove the button is there.
        const auto lit = [&]() -> std::pair<bool, bool> {
            if (phone.notched) {
                const auto button = camera->controlStripView->button(PreviewButtonType::focusMagnifierButton);
                if (!button) return {false, false};
                return {button->isHighlighted, orange(button->backgroundColor())};
            }
            const auto button = camera->focusScreenVC->magnifierButton();
            if (!button) return {false, false};
            return {button->isHighlighted, orange(button->layer()->backgroundColor())};
        };
        ASSERT_EQ(lit(), std::make_pair(false, false));
        camera->showMagnifier();
        // A full second covers both the growth and the 0.2 s colour change, so the flag and the
        // background can be expected to agree.
        dispatch::Clock::advance(1);
        EXPECT_EQ(lit(), std::make_pair(true, true)) << "shown";
        camera->hideMagnifier(true);
        dispatch::Clock::advance(1);
        EXPECT_EQ(lit(), std::make_pair(false, false)) << "closed by its button";
        camera->showMagnifier();
        dispatch::Clock::advance(1);
        EXPECT_EQ(lit().first, true);
        camera->removeMagnifierIfPresent();
        dispatch::Clock::advance(1);
        EXPECT_EQ(lit(), std::make_pair(false, false)) << "removed at once";
        // The session queue is emptied before the devices it works on are reset for the next
        // phone.
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        capture::Device::resetAll();
    }
}

// Slows the camera down, switches peaking on and off, and expects the device back at the format's
// fastest rate, not at the rate it had just before peaking.
TEST_F(FocusMagnifierTest, FullScreenPeakingReplacesThePreviewAndRestoresTheFrameRate) {
    const auto format = device->activeFormat();
    ASSERT_TRUE(format && !format->videoSupportedFrameRateRanges().empty());
    // The shortest frame duration belongs to the highest rate: in a range from 1 to 60 frames a
    // second it is 1/60 s, and the longest is 1 s. The two must differ here, or the restore would
    // have nothing to change.
    const auto& range = format->videoSupportedFrameRateRanges().front();
    const auto expected = range.minFrameDuration();
    // Something else ran the camera slower meanwhile.
    ASSERT_NE(range.maxFrameDuration(), expected);
    // Frame durations are written between lock and unlock. The lock is released before peaking
    // starts, so the controller can take it for its own change.
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setActiveVideoMinFrameDuration(range.maxFrameDuration()));
    device->unlockForConfiguration();

    camera->setFocusPeakingPreview(true);
    // This shared pointer keeps the renderer alive after the controller lets go of it, so its
    // layer can still be checked for having left the preview.
    const auto renderer = MainViewControllerPeer::metalObject(*camera);
    ASSERT_TRUE(renderer);
    EXPECT_FALSE(renderer->isMagnifier);
    EXPECT_EQ(renderer->metalView->layer()->superlayer(), camera->previewView->layer());
    // The magnifier cannot take the renderer meanwhile.
    camera->showMagnifier();
    EXPECT_FALSE(MainViewControllerPeer::magnifier(*camera).magnifierView);

    camera->setFocusPeakingPreview(false);
    // The frame duration is restored on the session queue, so reading it before the queue is done
    // could still show the slow value.
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    EXPECT_FALSE(MainViewControllerPeer::metalObject(*camera));
    EXPECT_EQ(renderer->metalView->layer()->superlayer(), nullptr);
    EXPECT_EQ(device->activeVideoMinFrameDuration(), expected);
    EXPECT_FALSE(device->isLockedForConfiguration());
    // The restore must have written under the lock and released it, with no write turned down.
    // gtest evaluates the streamed text only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();
}

// The magnifier's look: a dark rounded square with continuous corners and a hairline border, over
// a soft shadow with corners of its own that fades in just after the magnifier starts to grow.
TEST_F(FocusMagnifierTest, IsADarkRoundedSquareOverASoftShadow) {
    // Everything here is read before the clock moves, while the shadow's fade is still attached
    // and its start can be measured from the present moment.
    camera->showMagnifier();
    const auto magnifier = MainViewControllerPeer::magnifier(*camera).magnifierView;
    const auto shadow = MainViewControllerPeer::magnifier(*camera).magnifierShadow;
    ASSERT_TRUE(magnifier);
    ASSERT_TRUE(shadow);
    const double side = magnifier->bounds().size.width;
    const auto& m = *magnifier->layer();
    EXPECT_EQ(m.cornerCurve(), layers::CornerCurve::continuous);
    EXPECT_DOUBLE_EQ(m.cornerRadius(), 40);
    EXPECT_EQ(magnifier->backgroundColor(), std::optional<gfx::Color>(gfx::Color::fromWhite(0, 0.8)));
    EXPECT_TRUE(magnifier->clipsToBounds());
    EXPECT_EQ(m.borderColor(), std::optional<gfx::Color>(gfx::Color::fromWhite(1, 0.2)));
    // A hairline is one device pixel: on a screen of scale 3 that is a third of a point.
    EXPECT_DOUBLE_EQ(m.borderWidth(), 1.0 / ui::Screen::main()->scale());

    EXPECT_EQ(shadow->cornerCurve(), layers::CornerCurve::continuous);
    EXPECT_DOUBLE_EQ(shadow->cornerRadius(), 44);
    EXPECT_EQ(shadow->backgroundColor(), std::nullopt);
    // The path reaches 2 points beyond the magnifier on each side: a side of 160 gives a square of
    // 164 starting at (-2, -2). Its corner radius of 42 grows by the same 2 points from the
    // magnifier's 40, and differs from the 44 of the layer itself.
    EXPECT_EQ(shadow->shadowPath(), std::optional<gfx::Path>(gfx::Path::roundedRect({-2, -2, side + 4, side + 4}, 42)));
    EXPECT_EQ(shadow->shadowColor(), std::optional<gfx::Color>(gfx::Color::fromWhite(0, 1)));
    EXPECT_DOUBLE_EQ(shadow->shadowRadius(), 2);
    EXPECT_EQ(shadow->shadowOffset(), (gfx::Size{0, 0}));
    EXPECT_DOUBLE_EQ(shadow->shadowOpacity(), 0.2);
    // shadowOpacity is the strength of the shadow once visible, while the layer's own opacity of 0
    // keeps it hidden until the fade begins.
    EXPECT_DOUBLE_EQ(shadow->opacity(), 0);
    // Just below the magnifier in the container.
    const auto& layers = camera->previewContainerView->layer()->sublayers();
    // Sublayers are ordered from back to front, so the entry right after the shadow must be the
    // magnifier. The two assertions keep the iterator from being dereferenced at the end of the
    // list.
    const auto at = std::find(layers.begin(), layers.end(), shadow);
    ASSERT_NE(at, layers.end());
    ASSERT_NE(at + 1, layers.end());
    EXPECT_EQ(*(at + 1), magnifier->layer());
    const auto fade = std::dynamic_pointer_cast<const layers::BasicAnimation>(shadow->animationForKey("opacity"));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->fromValue.doubleValue(), std::optional<double>(0));
    EXPECT_EQ(fade->toValue.doubleValue(), std::optional<double>(1));
    EXPECT_DOUBLE_EQ(fade->duration, 0.2);
    // The fade waits 0.18 s and lasts 0.2 s, so the shadow is complete 0.38 s after opening.
    EXPECT_NEAR(fade->beginTime - layers::currentMediaTime(), 0.18, 1e-6);
    // The layer's own opacity stays 0, so the finished animation has to remain attached: removing
    // it would make the shadow vanish again.
    EXPECT_FALSE(fade->isRemovedOnCompletion);
}

// The magnifier under a finger, on a camera shown in its window.
class MagnifierGestureTest : public ::testing::Test {
protected:
    // Access is granted before the controller is made, so that starting it leads to the live
    // camera and not to the permissions screen. The magnifier is already up and fully grown when a
    // test body begins.
    void SetUp() override {
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        camera = std::make_shared<MainViewController>();
        window = testing_support::startCamera(camera);
        // The first-use tip has been seen: nothing lies over the magnifier.
        defaults::UserDefaults::standard()->set(foundation::Value(true), "TipShownMagnifier");
        camera->showMagnifier();
        dispatch::Clock::advance(1);
        ASSERT_TRUE(MainViewControllerPeer::magnifier(*camera).magnifierView);
        // Haptics from the opening are dropped, so each test counts from zero.
        ui::FeedbackLog::shared().clear();
    }
    void TearDown() override {
        // The window goes first because it holds the controller it shows; only then does releasing
        // this pointer let the controller go.
        window.reset();
        camera.reset();
        harness.reset();
        capture::Authorization::reset();
        capture::Device::resetAll();
    }

    // The magnifier's centre in the window.
    gfx::Point centreInWindow() const {
        // Touches are given in window coordinates, while the magnifier's center is in the
        // container's, so the middle of its bounds is converted; a null target stands for the
        // window. It is worked out afresh on each call because drags move the magnifier.
        const auto& m = MainViewControllerPeer::magnifier(*camera).magnifierView;
        const auto b = m->bounds();
        return m->convertPointTo({b.size.width / 2, b.size.height / 2}, nullptr);
    }

    // A one-finger drag by (dx, dy) in `steps` moves of 1/60 s each.
    void drag(gfx::Point from, double dx, double dy, int steps) {
        // The number of steps sets the speed, because the clock advances 1/60 s before each move:
        // 60 points in 60 steps is 60 points a second, while 150 points in 3 steps is 3000. The
        // finger lifts at the last position with no further time passing, so a flick is not slowed
        // by a pause at its end.
        const auto touch = window->touchBegan(from);
        for (int i = 1; i <= steps; ++i) {
            dispatch::Clock::advance(1.0 / 60);
            window->touchMoved({from.x + dx * i / steps, from.y + dy * i / steps}, touch);
        }
        window->touchEnded({from.x + dx, from.y + dy}, touch);
    }

    // Counts impact events of value 3 since the log was last cleared. The count runs on through a
    // test, so later checks expect the total so far and not the number since the previous check.
    int softHaptics() const {
        int count = 0;
        for (const auto& e : ui::FeedbackLog::shared().events())
            if (e.kind == ui::FeedbackEvent::Kind::impact && e.value == 3) ++count;
        return count;
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<ui::Window> window;
};

// The same drag helper is used at two speeds, so only the speed at release decides between staying
// put and gliding on.
TEST_F(MagnifierGestureTest, ASlowDragDropsItWhereReleasedAndAFlickGlidesToTheEdge) {
    const gfx::Point start = MainViewControllerPeer::magnifier(*camera).magnifierView->center();
    // 60 points in a second: no glide.
    drag(centreInWindow(), 60, 0, 60);
    dispatch::Clock::advance(1);
    EXPECT_NEAR(MainViewControllerPeer::magnifier(*camera).magnifierView->center().x, start.x + 60, 1.0);
    EXPECT_NEAR(MainViewControllerPeer::magnifier(*camera).magnifierView->center().y, start.y, 1.0);
    EXPECT_EQ(softHaptics(), 0);

    // A fast flick to the left glides on and stops at the container's edge with a soft haptic.
    drag(centreInWindow(), -150, 0, 3);
    dispatch::Clock::advance(1);
    // It is the magnifier's centre that stops at the container's edge, so half of the square may
    // hang over it. In a container 390 wide the centre would go from 195 to 255 by the slow drag,
    // back to 105 by the flick itself, and on to 0 by gliding.
    EXPECT_NEAR(MainViewControllerPeer::magnifier(*camera).magnifierView->center().x, camera->previewContainerView->bounds().origin.x, 1.0);
    EXPECT_EQ(softHaptics(), 1);
    // The content follows the centre.
    const auto& content = MainViewControllerPeer::metalObject(*camera)->metalView;
    const auto shown = content->convertPointTo(MainViewControllerPeer::magnifier(*camera).magnifierView->center(), MainViewControllerPeer::magnifier(*camera).magnifierView.get());
    EXPECT_NEAR(shown.x, MainViewControllerPeer::magnifier(*camera).magnifierView->bounds().size.width / 2, 1e-6);
}

TEST_F(MagnifierGestureTest, TapsInsideSwitchPeakingAndOutsideDoNothing) {
    // The renderer is fetched once, so the taps have to switch this same object and not replace
    // it.
    const auto renderer = MainViewControllerPeer::metalObject(*camera);
    const auto centre = centreInWindow();
    const double side = MainViewControllerPeer::magnifier(*camera).magnifierView->bounds().size.width;
    struct Step {
        gfx::Point at;
        bool peakingAfter;
    };
    // The corner of the square lies outside its inscribed oval.
    const Step steps[] = {{centre, false}, {{centre.x - side / 2 + 3, centre.y - side / 2 + 3}, false}, {centre, true}};
    // Peaking starts switched on, so the first tap turns it off, the corner tap changes nothing
    // and the last turns it on again. With a side of 160 the corner point is 77 points left of and
    // above the centre, about 109 away and so beyond the oval's radius of 80, though still inside
    // the square.
    for (const Step& step : steps) {
        window->touchBegan(step.at);
        dispatch::Clock::advance(0.05);
        window->touchEnded(step.at);
        dispatch::Clock::advance(0.6);
        // The controller's flag and the renderer's must change together: one is the remembered
        // choice, the other is what gets drawn.
        EXPECT_EQ(MainViewControllerPeer::magnifier(*camera).magnifierShowFilter, step.peakingAfter);
        EXPECT_EQ(renderer->showFilter(), step.peakingAfter);
    }
    // Only the two taps that switched something give a haptic; the one in the corner is silent.
    EXPECT_EQ(softHaptics(), 2);
}

// A camera switch while the magnifier is up takes it away for good: reopening the focus screen
// does not bring it back.
TEST_F(MagnifierGestureTest, ACameraSwitchClosesItForGood) {
    // The magnifier was opened during set-up, before this focus screen existed, so the new screen
    // is told about it. Otherwise its flag would be false from the start and the last check would
    // prove nothing.
    camera->focusScreenVC = std::make_shared<FocusScreenVC>();
    camera->focusScreenVC->setIsMagnifierPresent(true);
    camera->activePreviewVC = ActivePreviewViewController::focusVC;
    camera->changeCamera(capture::Device::deviceWithUniqueID("front-wide"), capture::DevicePosition::front, 1.0);
    for (int round = 0; round < 3; ++round) {
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(0.5);
    }
    ASSERT_EQ(camera->videoDevice->uniqueID(), "front-wide");
    const auto& m = MainViewControllerPeer::magnifier(*camera);
    EXPECT_FALSE(MainViewControllerPeer::isMagnifierUp(*camera));
    // This flag decides whether the magnifier returns with the focus screen, so a switch has to
    // leave it false, as hideMagnifier(true) does.
    EXPECT_FALSE(m.magnifierShouldShow);
    EXPECT_EQ(m.magnifierView, nullptr);
    EXPECT_FALSE(camera->focusScreenVC->isMagnifierPresent());
}

// A tap inside flashes the border, white as peaking goes off and cyan as it comes back on, and it
// rests at a faint white; a press inside lifts the shadow and releasing lays it down again.
TEST_F(MagnifierGestureTest, TapsFlashTheBorderAndAPressLiftsTheShadow) {
    // A reference and not a copy, so the view and shadow read below are the current ones.
    const auto& m = MainViewControllerPeer::magnifier(*camera);
    const auto centre = centreInWindow();
    // The order of the colours matters: peaking is on at first, so the first tap turns it off with
    // a white flash and the second turns it on with a cyan one.
    for (const gfx::Color& from : {gfx::Color(1, 1, 1, 1), gfx::Color(0, 1, 1, 1)}) {
        window->touchBegan(centre);
        dispatch::Clock::advance(0.05);
        window->touchEnded(centre);
        // The flash is looked up right after the release, with no time passing in between, while
        // it is certainly still attached.
        const auto flash = std::dynamic_pointer_cast<const layers::BasicAnimation>(
            m.magnifierView->layer()->animationForKey("borderColor"));
        ASSERT_TRUE(flash);
        EXPECT_EQ(flash->fromValue.colorValue(), std::optional<gfx::Color>(from));
        EXPECT_EQ(flash->toValue.colorValue(), std::optional<gfx::Color>(gfx::Color::fromWhite(1, 0.1)));
        EXPECT_DOUBLE_EQ(flash->duration, 0.5);
        // Staying attached is what lets the border rest at the faint white of 0.1, instead of
        // falling back to the layer's own colour.
        EXPECT_FALSE(flash->isRemovedOnCompletion);
        dispatch::Clock::advance(0.6);
    }

    const auto touch = window->touchBegan(centre);
    dispatch::Clock::advance(0.05);
    auto lift = std::dynamic_pointer_cast<const layers::BasicAnimation>(m.magnifierShadow->animationForKey("shadowRadius"));
    ASSERT_TRUE(lift);
    EXPECT_EQ(lift->fromValue.doubleValue(), std::optional<double>(2));
    EXPECT_EQ(lift->toValue.doubleValue(), std::optional<double>(8));
    EXPECT_DOUBLE_EQ(lift->duration, 0.2);
    window->touchEnded(centre, touch);
    dispatch::Clock::advance(0.05);
    // The animation has to be fetched again: the release puts a new one under the same key, and
    // the old pointer would still describe the lift from 2 to 8.
    lift = std::dynamic_pointer_cast<const layers::BasicAnimation>(m.magnifierShadow->animationForKey("shadowRadius"));
    ASSERT_TRUE(lift);
    EXPECT_EQ(lift->fromValue.doubleValue(), std::optional<double>(8));
    EXPECT_EQ(lift->toValue.doubleValue(), std::optional<double>(2));
    dispatch::Clock::advance(1);
}

// A grey frame with a step from `left` to `right` grey at its middle column.
gfx::Bitmap stepFrame(std::uint8_t left, std::uint8_t right) {
    // Columns 0 to 19 are `left` and 20 to 39 are `right`, so column 20 is the first one past the
    // step. Equal values give a flat frame.
    gfx::Bitmap frame(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::uint8_t v = x < 20 ? left : right;
            frame.setPixel(x, y, {v, v, v, 255});
        }
    return frame;
}

// The first magnifier on system version 17 or later brings a tip pointing at it, once; earlier
// versions show none. A tap anywhere closes the tip.
TEST(MagnifierTipTest, ExplainsTheGesturesOnceFromVersionSeventeen) {
    struct Case {
        const char* profile;
        bool tip;
    };
    for (const Case c : {Case{"phone-notched", true}, Case{"phone-classic", false}}) {
        SCOPED_TRACE(c.profile);
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video,
                                                       capture::AuthorizationStatus::authorized);
        // The stored flag outlives a single magnifier and other tests set it, so each phone starts
        // with it removed.
        defaults::UserDefaults::standard()->removeObject("TipShownMagnifier");
        CameraScreenHarness harness(loadProfile(c.profile));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = testing_support::startCamera(camera);
        // The second opening is there to show that the tip does not come again, with the same
        // controller and the same stored flag.
        for (int opening = 1; opening <= 2; ++opening) {
            camera->showMagnifier();
            dispatch::Clock::advance(1);
            ASSERT_TRUE(MainViewControllerPeer::magnifier(*camera).magnifierView);
            // The cast gives null both when nothing is presented and when something of another
            // kind is, so either counts as no tip.
            const auto tip = std::dynamic_pointer_cast<ui::TipPopoverViewController>(camera->presentedViewController());
            EXPECT_EQ(bool(tip), c.tip && opening == 1) << "opening " << opening;
            if (tip) {
                EXPECT_EQ(tip->sourceView(), MainViewControllerPeer::magnifier(*camera).magnifierView);
                EXPECT_EQ(tip->titleLabel->text(), "Focus Peaking Magnifier");
                EXPECT_EQ(tip->messageLabel->text(),
                          "Drag the magnifier anywhere on the screen.\n\nTap inside to toggle focus peaking.");
                ASSERT_TRUE(tip->imageView);
                // The panel lies beside the magnifier, not over it.
                const auto panel = tip->panelView->convertRectTo(tip->panelView->bounds(), nullptr);
                const auto magnifier = MainViewControllerPeer::magnifier(*camera).magnifierView->convertRectTo(MainViewControllerPeer::magnifier(*camera).magnifierView->bounds(), nullptr);
                // Both rectangles are in window coordinates. The panel has to begin at or below
                // the magnifier's lower edge, or end at or above its upper one: for a magnifier
                // from y = 300 to 460, a panel may start at 460 or end at 300.
                EXPECT_TRUE(panel.origin.y >= magnifier.origin.y + magnifier.size.height ||
                            panel.origin.y + panel.size.height <= magnifier.origin.y);
                dispatch::Clock::advance(1);
                std::filesystem::create_directories(ORVELA_TEST_OUTPUT_DIR);
                (void)window->snapshot(2).writePNG(std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "magnifier-tip.png");
                const auto touch = window->touchBegan({20, 20});
                window->touchEnded({20, 20}, touch);
                dispatch::Clock::advance(1);
                EXPECT_EQ(camera->presentedViewController(), nullptr);
            }
            // Showing the tip is what stores the flag. On the phone without tips it stays unset
            // after both openings.
            EXPECT_EQ(defaults::UserDefaults::standard()->object("TipShownMagnifier").has_value(), c.tip);
            // The magnifier must be closed and its shrinking finished, or the second opening would
            // be refused for want of the renderer.
            camera->hideMagnifier(false);
            dispatch::Clock::advance(1);
        }
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        capture::Device::resetAll();
    }
    capture::Authorization::reset();
}

// The tip goes with the magnifier, whether it shrinks away (a camera switch, the focus screen
// closing) or goes at once; a presentation of another kind stays.
TEST(MagnifierTipTest, GoesWithTheMagnifier) {
    capture::Authorization::reset();
    capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = testing_support::startCamera(camera);
    // Opens the magnifier with the stored flag removed, so a tip is due each time and not just the
    // first, and returns the tip, or null if none came up.
    const auto tipUp = [&]() -> std::shared_ptr<ui::TipPopoverViewController> {
        defaults::UserDefaults::standard()->removeObject("TipShownMagnifier");
        camera->showMagnifier();
        dispatch::Clock::advance(1);
        return std::dynamic_pointer_cast<ui::TipPopoverViewController>(camera->presentedViewController());
    };
    const struct {
        const char* name;
        std::function<void()> putAway;
    } ways[] = {
        {"shrunk away for good", [&] { camera->hideMagnifier(true); }},
        {"shrunk away to come back", [&] { camera->hideMagnifier(false); }},
        {"removed at once", [&] { camera->removeMagnifierIfPresent(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Without a tip on screen first, finding nothing presented afterwards would prove nothing.
        ASSERT_TRUE(tipUp());
        way.putAway();
        dispatch::Clock::advance(1);
        EXPECT_FALSE(MainViewControllerPeer::magnifier(*camera).magnifierView);
        EXPECT_EQ(camera->presentedViewController(), nullptr);
    }
    // A presentation that is not the magnifier's tip stays.
    defaults::UserDefaults::standard()->set(foundation::Value(true), "TipShownMagnifier");
    // This presentation has the same class as the magnifier's own tip, so the controller cannot
    // tell them apart by type alone. The stored flag is set beforehand, so the magnifier brings no
    // tip and leaves the place free for this one.
    const auto other = std::make_shared<ui::TipPopoverViewController>(nullptr, camera->view(), [] {});
    camera->showMagnifier();
    dispatch::Clock::advance(1);
    camera->present(other, false);
    dispatch::Clock::advance(1);
    camera->hideMagnifier(true);
    dispatch::Clock::advance(1);
    EXPECT_EQ(camera->presentedViewController(), other);
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    capture::Device::resetAll();
    capture::Authorization::reset();
}

TEST(FocusPeakingTest, SharpEdgesGlowCyanAndFlatAreasStayAsTheyAre) {
    // gain is the strength handed to the filter. The same faint step of 2 grey levels is tried at
    // both gains, so only the gain can account for the different outcome.
    struct Case {
        const char* name;
        std::uint8_t left, right;
        double gain;
        bool glows;
    };
    const Case cases[] = {
        {"flat grey", 128, 128, MetalObject::kFullScreenPeakingGain, false},
        {"hard edge, magnifier", 40, 200, MetalObject::kMagnifierPeakingGain, true},
        {"hard edge, full screen", 40, 200, MetalObject::kFullScreenPeakingGain, true},
        // A faint step shows only at the full screen's stronger gain.
        {"faint edge, magnifier", 120, 122, MetalObject::kMagnifierPeakingGain, false},
        {"faint edge, full screen", 120, 122, MetalObject::kFullScreenPeakingGain, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frame = stepFrame(c.left, c.right);
        const auto out = MetalObject::focusPeaking(frame, c.gain);
        // Column 20 is the first one right of the step and row 10 lies clear of the top and bottom
        // edges, so the sample sits on the edge being tested.
        const auto edge = out.pixel(20, 10), before = frame.pixel(20, 10);
        // The cyan is added to green and blue only, so red keeps its value even where the edge
        // glows.
        EXPECT_EQ(edge.r, before.r);
        if (c.glows) {
            // The limits leave a gap between a glow and none: for the faint edge at 122, a glow
            // must exceed 142 and its absence must stay below 138. The 8-bit values are widened to
            // int before the addition, so nothing wraps.
            EXPECT_GT(edge.g, before.g + 20);
            EXPECT_GT(edge.b, before.b + 20);
        } else {
            EXPECT_LT(edge.g, before.g + 16);
        }
        // Away from the step nothing changes.
        EXPECT_EQ(out.pixel(5, 10).g, frame.pixel(5, 10).g);
        EXPECT_EQ(out.pixel(35, 10).b, frame.pixel(35, 10).b);
    }
}

// The magnifier grows in on a spring: from version seventeen one of a perceptual duration of
// 0.4 s with a little bounce that runs until it settles; before, a 0.4 s spring of damping 0.7
// that starts at rest.
TEST(MagnifierAppearTest, TheGrowingSpringFollowsTheSystemVersion) {
    // dampingRatio is relative to critical damping, where 1 would not overshoot: both values let
    // the magnifier swing slightly past its size. lastsPastItsDuration tells a spring that runs
    // until it settles from one cut off at 0.4 s.
    struct Case {
        const char* profile;
        double dampingRatio;
        bool lastsPastItsDuration;
        double initialVelocity;
    };
    for (const Case c : {Case{"phone-notched", 0.8, true, 0.2}, Case{"phone-classic", 0.7, false, 0}}) {
        SCOPED_TRACE(c.profile);
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video,
                                                       capture::AuthorizationStatus::authorized);
        CameraScreenHarness harness(loadProfile(c.profile));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = testing_support::startCamera(camera);
        camera->showMagnifier();
        const auto magnifier = MainViewControllerPeer::magnifier(*camera).magnifierView;
        ASSERT_TRUE(magnifier);
        const auto spring =
            std::dynamic_pointer_cast<const layers::SpringAnimation>(magnifier->layer()->animationForKey("transform"));
        ASSERT_TRUE(spring) << "the growth is not a spring";
        // The ratio is damping / (2 * sqrt(stiffness * mass)), so the check does not depend on how
        // the three are scaled: mass 1, stiffness 100 and damping 16 give 16 / 20 = 0.8.
        EXPECT_NEAR(spring->damping / (2 * std::sqrt(spring->stiffness * spring->mass)), c.dampingRatio, 1e-9);
        // The small margin keeps a duration of 0.4 with a rounding error from counting as longer.
        EXPECT_EQ(spring->duration > 0.4 + 1e-9, c.lastsPastItsDuration) << spring->duration;
        if (!c.lastsPastItsDuration) {
            EXPECT_DOUBLE_EQ(spring->duration, 0.4);
        }
        EXPECT_DOUBLE_EQ(spring->initialVelocity, c.initialVelocity);
        // Two seconds rather than the usual one give the spring that outlasts 0.4 s ample time to
        // settle before the magnifier is closed.
        dispatch::Clock::advance(2);
        camera->hideMagnifier(true);
        dispatch::Clock::advance(1);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        capture::Device::resetAll();
    }
    capture::Authorization::reset();
}

}  // namespace
}  // namespace focus_magnifier_tests
