// The manual screens' histogram feed (off, running, paused: a paused timer is kept and only a
// kept one restarts, at the device's period) on the virtual clock, the period by device, and the
// clipping preview: its renderer over the preview, the plain preview stopped and back, another
// filter's renderer left alone, and the frame rate put back without breaking a drag's lock; and
// the white-balance screen's unsupported-camera alert, which needs the running camera too.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "common/AlertVC.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Connection.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/Error.h"
#include "platform/foundation/Log.h"
#include "platform/capture/MediaType.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Timer.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/HistogramDisplay.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"
#include "platform/capture/MediaTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace histogram_feeds_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

// One screen's show, restart, and whether its show takes the caller's interval.
struct Feed {
    // Goes into SCOPED_TRACE, so a failed expectation inside a loop tells which screen's feed it
    // came from.
    const char* name;
    // The arguments are the controller, visible or not, and the wanted interval in seconds; the
    // exposure entry drops the interval because its setter has no such parameter.
    std::function<void(MainViewController&, bool, double)> show;
    std::function<void(MainViewController&)> restart;
    // Decides the period expected after a show: true means the caller's interval, false the
    // device's default. With 0.7 asked on a phone whose default is 0.3, the exposure feed must run
    // at 0.3 and the other two at 0.7.
    bool takesInterval;
};

// The order matters: the tick test pairs entry i with displays[i], so exposure, ISO and duration,
// and white balance must stay at 0, 1 and 2. The table is built on the first call and shared by
// the tests.
const std::vector<Feed>& feeds() {
    static const std::vector<Feed> all = {
        {"exposure", [](MainViewController& c, bool v, double) { c.setExposureHistogramVisible(v); },
         [](MainViewController& c) { c.startExposureHistogramTimer(); }, false},
        {"ISO and duration", [](MainViewController& c, bool v, double i) { c.setIsoDurationHistogramVisible(v, i); },
         [](MainViewController& c) { c.startIsoDurationHistogramTimer(); }, true},
        {"white balance", [](MainViewController& c, bool v, double i) { c.setWhiteBalanceHistogramVisible(v, i); },
         [](MainViewController& c) { c.startWhiteBalanceHistogramTimer(); }, true},
    };
    return all;
}

class HistogramFeedsTest : public ::testing::Test {
protected:
    // The authorization state outlives a test, so it is reset before the harness shows its screen;
    // the controller is fetched once that screen is up.
    void SetUp() override {
        capture::Authorization::reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        harness->show();
        camera = harness->controller();
    }
    void TearDown() override {
        if (camera) {
            // The three feeds share one histogramUpdateTimer field, so a single hide through the
            // exposure setter serves whichever screen ran last. Waiting for the session queue lets
            // work already queued finish before the controller is let go.
            camera->setExposureHistogramVisible(false);
            MainViewControllerPeer::sessionQueue(*camera)->wait();
        }
        camera.reset();
        harness.reset();
        // Devices are kept outside the fixture, so they are put back last, after the controller
        // and harness that used them have been released.
        capture::Device::resetAll();
    }

    std::unique_ptr<CameraScreenHarness> harness;
    // A test may put its own controller here, as the tick test does; TearDown then hides and
    // drains that one, while the harness is released separately.
    std::shared_ptr<MainViewController> camera;
};

TEST_F(HistogramFeedsTest, ShowingRunsOneTimerAPauseKeepsItAndOnlyAKeptTimerRestartsAtTheDefaultPeriod) {
    const double period = defaultHistogramTimerDuration();
    // Chosen to differ from both device periods, 0.3 and 0.5, so an interval that was passed on
    // cannot be mistaken for the default.
    const double shownInterval = 0.7;
    for (const auto& feed : feeds()) {
        SCOPED_TRACE(feed.name);
        // Shown twice: one running timer, the first one stopped.
        feed.show(*camera, true, shownInterval);
        // Held by copy: the second show replaces the field, and the old timer must stay alive to
        // be asked whether it was stopped. Keeping it alive also means the new timer cannot reuse
        // its address and look equal.
        const auto first = MainViewControllerPeer::histogramFeeds(*camera).histogramUpdateTimer;
        feed.show(*camera, true, shownInterval);
        const auto running = MainViewControllerPeer::histogramFeeds(*camera).histogramUpdateTimer;
        ASSERT_TRUE(first && running);
        EXPECT_NE(first, running);
        EXPECT_FALSE(first->isValid());
        EXPECT_TRUE(running->isValid());
        EXPECT_TRUE(running->repeats());
        EXPECT_TRUE(MainViewControllerPeer::histogramFeeds(*camera).isHistogramVisible);
        EXPECT_DOUBLE_EQ(running->timeInterval(), feed.takesInterval ? shownInterval : period);
        // It keeps its cadence on the clock.
        const double due = running->fireDate();
        // Two periods plus a small margin, so rounding cannot leave the second firing just ahead
        // of the clock. At 0.7 the clock moves 1.41: the timer fires at 0.7 and 1.4, and the next
        // date is 2.1, which is the first due date plus 1.4.
        dispatch::Clock::advance(running->timeInterval() * 2 + 0.01);
        EXPECT_DOUBLE_EQ(running->fireDate(), due + running->timeInterval() * 2);

        // A restart of a running feed leaves it alone.
        feed.restart(*camera);
        EXPECT_EQ(MainViewControllerPeer::histogramFeeds(*camera).histogramUpdateTimer, running);

        // Paused (as the settings or camera roll do): the timer is kept; the restart makes a
        // new one at the device's period, whatever the screen had asked for.
        running->invalidate();
        // The invalidated timer is still in the field, and that is what separates a paused feed
        // from a hidden one, whose field is null. A restart acts on the first and ignores the
        // second.
        feed.restart(*camera);
        const auto resumed = MainViewControllerPeer::histogramFeeds(*camera).histogramUpdateTimer;
        ASSERT_TRUE(resumed);
        EXPECT_NE(resumed, running);
        EXPECT_TRUE(resumed->isValid());
        // The screen's own interval is not remembered across a pause: a feed shown at 0.7 comes
        // back at 0.3 on this phone.
        EXPECT_DOUBLE_EQ(resumed->timeInterval(), period);

        // Hidden: off, and a restart does not bring it back.
        feed.show(*camera, false, shownInterval);
        EXPECT_FALSE(MainViewControllerPeer::histogramFeeds(*camera).isHistogramVisible);
        EXPECT_EQ(MainViewControllerPeer::histogramFeeds(*camera).histogramUpdateTimer, nullptr);
        EXPECT_FALSE(resumed->isValid());
        // With the field null there is nothing to restart from, so a late resume, such as one
        // arriving after the histogram was turned off, must not start a timer.
        feed.restart(*camera);
        EXPECT_EQ(MainViewControllerPeer::histogramFeeds(*camera).histogramUpdateTimer, nullptr);
    }
}

TEST_F(HistogramFeedsTest, TheWhiteBalanceHistogramKeepsItsFeedThroughAKindSwitchAndTheGrayCard) {
    const auto screen = std::make_shared<WhiteBalanceScreenVC>(false);
    screen->setDelegate(camera);
    // The usual containment order: the child is added, its view placed in the hierarchy, then
    // didMove tells it the move is done. The clock step after it lets timed work from the
    // appearance finish.
    camera->addChild(screen);
    camera->view()->addSubview(screen->view());
    screen->didMove(camera);
    dispatch::Clock::advance(1);
    screen->previewScreenButtonPressed(PreviewButtonType::whiteBalanceHistogramButton);
    dispatch::Clock::advance(1);
    // A reference, so later reads see whichever timer the controller holds at that moment; the
    // timers to compare with are copied out separately.
    const auto& feeds = MainViewControllerPeer::histogramFeeds(*camera);
    ASSERT_TRUE(screen->isHistogramVisible());
    ASSERT_TRUE(feeds.histogramUpdateTimer && feeds.histogramUpdateTimer->isValid());

    // The display switching its kind holds the feed, then starts it again at the device's period.
    const auto before = feeds.histogramUpdateTimer;
    // The screen reaches the controller through the delegate set above. A pause stops the timer
    // but leaves the feed marked visible, which is the state a resume needs.
    screen->pauseHistogramTimer();
    EXPECT_TRUE(feeds.isHistogramVisible);
    EXPECT_FALSE(before->isValid());
    screen->resumeHistogramTimer();
    ASSERT_TRUE(feeds.histogramUpdateTimer);
    EXPECT_TRUE(feeds.histogramUpdateTimer->isValid()) << "the curves would stand still after a switch";
    EXPECT_DOUBLE_EQ(feeds.histogramUpdateTimer->timeInterval(), defaultHistogramTimerDuration());

    // The gray card holds it too, with the histogram hidden but still on; closing brings it back.
    const auto running = feeds.histogramUpdateTimer;
    // Opening the gray card stops the timer and hides the histogram view, yet isHistogramVisible
    // stays true: the user's choice to have a histogram survives while the card covers it.
    screen->previewScreenButtonPressed(PreviewButtonType::whiteBalanceManualButton);
    dispatch::Clock::advance(1);
    EXPECT_TRUE(feeds.isHistogramVisible);
    EXPECT_FALSE(running->isValid());
    EXPECT_TRUE(screen->histogramView()->isHidden());
    // Cancelling is the way out tried here; it has to show the view again as well as start a valid
    // timer, since either one alone would leave a missing or frozen histogram.
    screen->manualWBScreenDidCancel();
    dispatch::Clock::advance(1);
    ASSERT_TRUE(feeds.histogramUpdateTimer);
    EXPECT_TRUE(feeds.histogramUpdateTimer->isValid());
    EXPECT_FALSE(screen->histogramView()->isHidden());
    // The screen is taken down by hand in the reverse of how it was added: prepared first, told it
    // is leaving, then its view and finally the child itself removed, with the controller still
    // alive.
    screen->prepareForRemoval(false);
    dispatch::Clock::advance(1);
    screen->willMove(nullptr);
    screen->view()->removeFromSuperview();
    screen->removeFromParent();
}

TEST_F(HistogramFeedsTest, EachTickHandsItsOwnScreensDisplayTheLatestFrame) {
    // Makes a blank square image. The checks compare pointers, not pixels, so the side merely
    // makes one frame differ from the next.
    const auto frame = [](int side) {
        return imaging::Image::make(std::make_shared<imaging::PixelBuffer>(side, side, imaging::PixelFormat::bgra8));
    };
    // A controller off screen: no camera frames arrive but the ones set here.
    camera = std::make_shared<MainViewController>();
    // The screens are put straight into the controller's fields without being presented, which is
    // enough for a tick to find the display it must feed.
    MainViewControllerPeer::exposureScreenVC(*camera) = std::make_shared<ExposureScreenVC>(true, false);
    camera->isoDurationScreenVC = std::make_shared<IsoDurationScreenVC>();
    MainViewControllerPeer::whiteBalanceScreenVC(*camera) = std::make_shared<WhiteBalanceScreenVC>();
    // In the same order as feeds(), so displays[i] belongs to the screen that feed i drives.
    const std::shared_ptr<HistogramDisplay> displays[] = {std::make_shared<HistogramDisplay>(),
                                                          std::make_shared<HistogramDisplay>(),
                                                          std::make_shared<HistogramDisplay>()};
    MainViewControllerPeer::exposureScreenVC(*camera)->setHistogramView(displays[0]);
    camera->isoDurationScreenVC->setHistogramView(displays[1]);
    MainViewControllerPeer::whiteBalanceScreenVC(*camera)->setHistogramView(displays[2]);
    for (std::size_t i = 0; i < feeds().size(); ++i) {
        const auto& feed = feeds()[i];
        SCOPED_TRACE(feed.name);
        // Clears what an earlier round left, so a picture found below must have come from the feed
        // under test.
        for (const auto& display : displays) display->setImageRef(nullptr);
        const auto first = frame(8);
        // The frame is a shared_ptr that can be written and read on different threads, so it goes
        // in through the atomic free functions; a plain assignment would race with a reader.
        std::atomic_store(&MainViewControllerPeer::frameDelivery(*camera).cameraBufferImage, first);
        feed.show(*camera, true, 0.5);
        // The first picture at once, and only to this screen's display.
        EXPECT_EQ(displays[i]->imageRef(), first);
        for (std::size_t j = 0; j < 3; ++j) {
            if (j != i) {
                EXPECT_EQ(displays[j]->imageRef(), nullptr);
            }
        }

        const auto next = frame(4);
        std::atomic_store(&MainViewControllerPeer::frameDelivery(*camera).cameraBufferImage, next);
        // Half a period must change nothing, which shows that the new frame arrives by the tick
        // and not when it is stored. The second half adds 0.001 to pass the due time: at 0.5 the
        // clock goes to 0.25, then to 0.501.
        dispatch::Clock::advance(MainViewControllerPeer::histogramFeeds(*camera).histogramUpdateTimer->timeInterval() / 2);
        EXPECT_EQ(displays[i]->imageRef(), first);
        dispatch::Clock::advance(MainViewControllerPeer::histogramFeeds(*camera).histogramUpdateTimer->timeInterval() / 2 + 0.001);
        EXPECT_EQ(displays[i]->imageRef(), next);
        // No frame: the curves clear.
        std::atomic_store(&MainViewControllerPeer::frameDelivery(*camera).cameraBufferImage, std::shared_ptr<imaging::Image>());
        // One more full period reaches the next tick: at 0.5 the clock moves from 0.501 to 1.001,
        // past the firing at 1.0. The tick must hand over the null frame, not keep the last
        // picture.
        dispatch::Clock::advance(MainViewControllerPeer::histogramFeeds(*camera).histogramUpdateTimer->timeInterval());
        EXPECT_EQ(displays[i]->imageRef(), nullptr);
        feed.show(*camera, false, 0.5);
    }
    // A screen without its display: the tick does nothing, and the timer runs on.
    MainViewControllerPeer::exposureScreenVC(*camera)->setHistogramView(nullptr);
    // Showing hands over a first picture at once, so the missing display is met both here and on
    // the ticks that follow. One second covers three ticks at 0.3.
    camera->setExposureHistogramVisible(true);
    dispatch::Clock::advance(1);
    EXPECT_TRUE(MainViewControllerPeer::histogramFeeds(*camera).histogramUpdateTimer->isValid());
}

TEST(HistogramTimerDurationTest, ThePeriodFollowsTheDevice) {
    // An empty tweak means the profile is used as loaded; the period is in seconds.
    struct Case {
        const char* profile;
        std::function<void(device::DeviceProfile&)> tweak;
        double period;
    };
    // Sets the tablet's shorter side and holds its largest inset at 20, below the 24 that would
    // give the faster period by itself, so the outcome rests on the screen size.
    const auto tabletWithout = [](double shorterSide) {
        return [shorterSide](device::DeviceProfile& p) {
            p.screenSize = {shorterSide, 1180};
            for (auto& insets : p.safeAreaInsetsByOrientation) insets = {20, 0, 20, 0};
        };
    };
    // The largest inset is the one that counts, on whichever side it lies.
    const auto largestInset = [](double inset, double shorterSide = 0) {
        // Puts the varied inset on the last side, with 20 on two others, in each orientation. A
        // shorterSide of 0 keeps the profile's own screen size.
        return [inset, shorterSide](device::DeviceProfile& p) {
            if (shorterSide > 0) p.screenSize = {shorterSide, 1180};
            for (auto& insets : p.safeAreaInsetsByOrientation) insets = {20, 0, 20, inset};
        };
    };
    // The pairs sit on either side of the limits: on the phone 38 gives 0.3 and 37.5 gives 0.5; on
    // a tablet 820 wide 24 gives 0.3 and 23.5 gives 0.5. With small insets a width of 834 gives
    // 0.3 while both 820 and 1024 give 0.5, so a larger screen is not enough.
    const Case cases[] = {
        {"phone-notched", {}, 0.3},
        {"phone-classic", {}, 0.5},
        {"phone-notched", largestInset(38), 0.3},
        {"phone-notched", largestInset(37.5), 0.5},
        {"tablet", {}, 0.3},
        {"tablet", tabletWithout(834), 0.3},
        {"tablet", tabletWithout(820), 0.5},
        {"tablet", tabletWithout(1024), 0.5},
        {"tablet", largestInset(24, 820), 0.3},
        {"tablet", largestInset(23.5, 820), 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        capture::Authorization::reset();
        // A fresh harness for each row, because the period is read from the current device's
        // screen and insets. It is destroyed at the end of the round, hence the wait on the
        // session queue before that.
        CameraScreenHarness harness(loadProfile(c.profile, c.tweak));
        harness.show();
        EXPECT_DOUBLE_EQ(defaultHistogramTimerDuration(), c.period);
        MainViewControllerPeer::sessionQueue(*harness.controller())->wait();
    }
    capture::Device::resetAll();
}

// The clipping preview needs the running camera and its preview connection.
class ClippingPreviewTest : public ::testing::Test {
protected:
    // Video access is granted up front, so starting the camera does not depend on an answer to a
    // permission request.
    void SetUp() override {
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
    }
    // Called by the test instead of from SetUp, so a test can alter the profile before any device
    // is made from it. It returns void because the ASSERT macros need that.
    void start(const std::function<void(device::DeviceProfile&)>& tweak = {}) {
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched", tweak));
        camera = std::make_shared<MainViewController>();
        window = startCamera(camera);
        ASSERT_TRUE(camera->videoDevice);
        ASSERT_TRUE(connection());
    }
    void TearDown() override {
        if (camera) MainViewControllerPeer::sessionQueue(*camera)->wait();
        window.reset();
        camera.reset();
        harness.reset();
        capture::Authorization::reset();
        capture::Device::resetAll();
    }
    std::shared_ptr<capture::Connection> connection() const { return camera->previewView->videoPreviewLayer()->connection(); }
    // A view that is not among the subviews gives the subview count, one past the last index.
    std::size_t indexOf(const std::shared_ptr<ui::View>& view) const {
        const auto& subviews = camera->view()->subviews();
        return std::find(subviews.begin(), subviews.end(), view) - subviews.begin();
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<ui::Window> window;
};

TEST_F(ClippingPreviewTest, OnPutsOneClippingRendererOverThePreviewAndOffBringsThePlainPreviewBack) {
    start();
    // Both screens drive the same renderer field, so the second round also shows that the first
    // one left nothing behind.
    for (const bool isoScreen : {false, true}) {
        SCOPED_TRACE(isoScreen ? "ISO and duration" : "exposure");
        const auto on = [&](bool value) {
            isoScreen ? camera->setIsoDurationHighlightShadowPreview(value) : camera->setExposureHighlightShadowPreview(value);
        };
        on(true);
        // The copy keeps the renderer alive after the preview is turned off, so its view can still
        // be asked whether it left the hierarchy.
        const auto renderer = MainViewControllerPeer::metalObject(*camera);
        ASSERT_TRUE(renderer);
        EXPECT_EQ(renderer->filterType, 2);
        EXPECT_FALSE(renderer->isMagnifier);
        EXPECT_FALSE(renderer->isMirrored);
        EXPECT_EQ(renderer->metalView->frame(), camera->previewView->frame());
        // Directly above the preview, with the same frame: it covers the plain picture but stays
        // below whatever lies over the preview.
        EXPECT_EQ(indexOf(renderer->metalView), indexOf(camera->previewView) + 1);
        // The plain preview's connection is switched off while the renderer draws in its place,
        // and has to be switched on again with the off call or the preview would stay still.
        EXPECT_FALSE(connection()->isEnabled());

        // On again: the same renderer.
        on(true);
        EXPECT_EQ(MainViewControllerPeer::metalObject(*camera), renderer);

        on(false);
        EXPECT_EQ(MainViewControllerPeer::metalObject(*camera), nullptr);
        EXPECT_EQ(renderer->metalView->superview(), nullptr);
        EXPECT_TRUE(connection()->isEnabled());
    }
}

TEST_F(ClippingPreviewTest, AnotherFiltersRendererIsLeftToTheExposureScreenAndReplacedByTheIsoScreen) {
    start();
    auto depth = std::make_shared<MetalObject>(MainViewControllerPeer::colorspace(*camera), MetalObject::depthBlurFilter, false, false,
                                               camera->previewView->frame());
    // The view and the field are both set, to stand for a depth blur renderer that is already
    // running when a clipping preview is asked for.
    camera->view()->insertSubviewAbove(depth->metalView, camera->previewView);
    MainViewControllerPeer::metalObject(*camera) = depth;

    camera->setExposureHighlightShadowPreview(true);
    EXPECT_EQ(MainViewControllerPeer::metalObject(*camera), depth);
    // Off drops only a clipping renderer.
    camera->setExposureHighlightShadowPreview(false);
    EXPECT_EQ(MainViewControllerPeer::metalObject(*camera), depth);
    EXPECT_NE(depth->metalView->superview(), nullptr);

    // The ISO screen takes over where the exposure screen gave way: the field gets a clipping
    // renderer, and the old view must leave the hierarchy too, since replacing the field alone
    // would not remove it.
    camera->setIsoDurationHighlightShadowPreview(true);
    ASSERT_TRUE(MainViewControllerPeer::metalObject(*camera));
    EXPECT_EQ(MainViewControllerPeer::metalObject(*camera)->filterType, 2);
    // The earlier renderer's view does not linger over the preview.
    EXPECT_EQ(depth->metalView->superview(), nullptr);
}

TEST_F(ClippingPreviewTest, TheFrontCameraIsNotMirroredTwice) {
    start();
    // Only the controller's device is swapped, without reconfiguring the session; that is enough
    // to ask for a renderer while the front camera is current.
    camera->videoDevice = capture::Device::deviceWithUniqueID("front-wide");
    ASSERT_TRUE(camera->videoDevice);
    camera->setExposureHighlightShadowPreview(true);
    ASSERT_TRUE(MainViewControllerPeer::metalObject(*camera));
    // The video-data connection hands over the front camera's frames mirrored already.
    EXPECT_FALSE(MainViewControllerPeer::metalObject(*camera)->isMirrored);
}

TEST_F(ClippingPreviewTest, OffPutsTheFrameRateBackInsideADragWithoutReleasingItsLock) {
    start();
    const auto device = camera->videoDevice;
    // The shortest frame duration of the active format's first range, which means its highest
    // frame rate; turning the preview off is expected to return to it.
    const auto fastest = device->activeFormat()->videoSupportedFrameRateRanges().front().minFrameDuration();
    camera->setExposureHighlightShadowPreview(true);
    // Work queued by turning the preview on must be done first, or it could overwrite the 15
    // frames a second set next.
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setActiveVideoMinFrameDuration(capture::MediaTime(1, 15)));
    device->unlockForConfiguration();
    // Forgets the lock and unlock made by the test itself, so the counts at the end cover just the
    // drag.
    device->clearConfigurationCalls();

    // The drag holds one lock from here to exposureScreenUnlockDevice. Turning the preview off in
    // the middle must use that lock: releasing it would leave the next bias, 1.0, to be written
    // without one.
    camera->exposureScreenLockDevice();
    camera->setExposureTargetBiasWhileLocked(0.5f);
    camera->setExposureHighlightShadowPreview(false);
    camera->setExposureTargetBiasWhileLocked(1.0f);
    camera->exposureScreenUnlockDevice();
    MainViewControllerPeer::sessionQueue(*camera)->wait();

    EXPECT_EQ(device->activeVideoMinFrameDuration(), fastest);
    EXPECT_EQ(device->exposureTargetBias(), 1.0f);
    const auto calls = device->configurationCalls();
    // A single pair, with the unlock last, shows that restoring the frame rate neither took a
    // second lock nor ended the drag's early.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "lock"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "unlock"), 1);
    EXPECT_EQ(calls.back(), "unlock");
    // The streamed message is evaluated when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();
}

TEST_F(ClippingPreviewTest, AFormatWithoutFrameRatesKeepsItsFrameRate) {
    // The ranges are emptied before the camera starts, so the active format has no shortest
    // duration to go back to.
    start([](device::DeviceProfile& p) {
        for (auto& cam : p.cameras)
            for (auto& format : cam.formats) format.videoSupportedFrameRateRanges.clear();
    });
    const auto device = camera->videoDevice;
    const auto before = device->activeVideoMinFrameDuration();
    device->clearConfigurationCalls();
    camera->setExposureHighlightShadowPreview(true);
    camera->setExposureHighlightShadowPreview(false);
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    EXPECT_EQ(device->activeVideoMinFrameDuration(), before);
    // With no rate to restore, the device must not even be locked, on or off; the calls made while
    // the camera started were cleared beforehand.
    EXPECT_TRUE(device->configurationCalls().empty());
}

// When the camera cannot be locked to put the frame rate back, the console says so with a full
// stop and the frame rate stays as it was; the plain preview comes back all the same.
TEST_F(ClippingPreviewTest, AFailedLockWhileRestoringTheFrameRateIsToldAndChangesNothing) {
    start();
    const auto device = camera->videoDevice;
    const capture::Error error(capture::ErrorCode::deviceLockedForConfigurationByAnotherProcess);
    // Three ways to the same restore step, each with its own setter, so the message and the
    // outcome must match for all of them.
    const struct {
        const char* name;
        std::function<void(MainViewController&, bool)> set;
    } cases[] = {
        {"exposure clipping", [](MainViewController& c, bool on) { c.setExposureHighlightShadowPreview(on); }},
        {"ISO clipping", [](MainViewController& c, bool on) { c.setIsoDurationHighlightShadowPreview(on); }},
        {"full-screen peaking", [](MainViewController& c, bool on) { c.setFocusPeakingPreview(on); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*camera, true);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        // The test's own lock has to succeed, which is why the failure is set later and cleared
        // before the next round. The 15 frames a second make an unwanted restore visible.
        ASSERT_TRUE(device->lockForConfiguration());
        ASSERT_TRUE(device->setActiveVideoMinFrameDuration(capture::MediaTime(1, 15)));
        device->unlockForConfiguration();
        std::vector<std::string> errors;
        // Printed lines and logged ones alike.
        const auto previous = foundation::setLogSink([&errors](foundation::LogLevel, const std::string& text) {
            if (text.starts_with("Could not lock")) errors.push_back(text);
        });
        // The failure covers the off call and the wait after it, because the restore may run on
        // the session queue; clearing it before the wait could let that lock succeed.
        device->setLockFailure(error);
        c.set(*camera, false);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        device->setLockFailure(std::nullopt);
        // The sink writes into errors, which lives for one round, so the previous sink must be
        // back before the round ends.
        foundation::setLogSink(previous);
        // Comparing the whole list checks the count as well as the text: one message, not one from
        // the caller and another from the queue.
        EXPECT_EQ(errors, std::vector<std::string>{"Could not lock device for configuration: " + error.description() + "."});
        EXPECT_EQ(device->activeVideoMinFrameDuration(), capture::MediaTime(1, 15));
        EXPECT_EQ(MainViewControllerPeer::metalObject(*camera), nullptr);
        EXPECT_TRUE(connection()->isEnabled());
    }
}

using UnsupportedCameraAlertTest = ClippingPreviewTest;

TEST_F(UnsupportedCameraAlertTest, TheWhiteBalanceAlertOffersTheWideCameraEvenFromTheFront) {
    start();
    // Session work and clock-driven work can set each other going, so the two are drained in turn;
    // three rounds move the virtual clock 1.5 seconds.
    const auto settle = [this] {
        for (int round = 0; round < 3; ++round) {
            MainViewControllerPeer::sessionQueue(*camera)->wait();
            dispatch::Clock::advance(0.5);
        }
    };
    camera->changeCamera(capture::Device::deviceWithUniqueID("front-wide"), capture::DevicePosition::front, 1.0);
    settle();
    ASSERT_EQ(camera->videoDevice->uniqueID(), "front-wide");

    camera->showCustomWhiteBalanceUnsupportedAlert("Current camera mode does not support manual white balance.");
    dispatch::Clock::advance(1);
    // The cast gives null when nothing is presented or when it is some other controller, so the
    // assertion covers both.
    const auto alert = std::dynamic_pointer_cast<app::AlertVC>(camera->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->button1()->title(), std::optional<std::string>("SWITCH TO WIDE-ANGLE CAMERA"));
    EXPECT_FALSE(alert->button2()->isHidden());
    EXPECT_EQ(alert->button2()->title(), std::optional<std::string>("CONTINUE"));
    // Calling an empty std::function throws, so the handler is checked first. It is called
    // directly instead of through a tap, and the test then dismisses the alert itself.
    ASSERT_TRUE(alert->didPressButton1);
    alert->didPressButton1();
    alert->dismiss(false);
    settle();
    // The switch has to change position as well as lens: from front-wide it ends on the back
    // camera, not on the wide camera of the side in use.
    EXPECT_EQ(camera->videoDevice->uniqueID(), "back-wide");
    EXPECT_EQ(camera->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace histogram_feeds_tests
