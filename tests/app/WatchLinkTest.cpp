// The camera's link to the companion watch, against the scripted watch: the ready context, the
// answers to the watch's questions, captures when the camera is free, and crown turns that reach
// the open manual screen or come back as "crownDidHitEdge".
#include "camera_screen/FileFormatModel.h"
#include "tests/support/MainViewControllerPeer.h"
#include "camera_screen/ShootingModeModel.h"
#include "tests/app/support/RequestHarness.h"

#include "app/SuperViewController.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_screen/ControlCenterPopup.h"
#include "camera_screen/ShootingModeVC.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/BiasRulerBar.h"
#include "manual_screens/DurationRulerBar.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusRulerBar.h"
#include "manual_screens/TemperatureRulerBar.h"
#include "platform/layers/Layer.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "onboarding/OnboardingViewController.h"
#include "platform/device/PairedWatch.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/View.h"
#include "platform/watch/Session.h"
#include "platform/watch/WatchPeer.h"
#include "settings/SettingsNC.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace watch_link_tests {
namespace {

using foundation::Value;
using foundation::ValueDictionary;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using watch::WatchPeer;

// The whole message expected from the phone; an extra entry would make the comparison fail.
const ValueDictionary kEdge{{"crownDidHitEdge", true}};

// The session, the scripted watch and the paired device are process-wide, so a test that skipped
// this would start with another test's context and messages.
void resetWatch() {
    watch::Session::resetDefaultSession();
    WatchPeer::reset();
    device::PairedWatch::reset();
}

// Wires the harness's camera to a fresh session and plays the watch's side through WatchPeer.
// Messages travel over the session's queue, so a test has to settle() before it reads what came
// back; ask() and crownHitEdge() do that themselves.
class WatchLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetWatch();
        session = watch::Session::defaultSession();
        // The delegate has to be set before activate(), or the camera would miss the news of the
        // activation and publish no context.
        session->setDelegate(h.camera);
        // The camera sends through its own reference to the session, which is separate from being
        // its delegate.
        MainViewControllerPeer::watchSession(*h.camera) = session;
        session->activate();
        // Activation finishes on the session's queue; without the wait a test could read the
        // context before it is published.
        session->queue()->wait();
    }
    void TearDown() override { resetWatch(); }

    // The watch asks and waits for the answer; the replies to this message.
    std::vector<ValueDictionary> ask(const ValueDictionary& message) {
        // Held by a shared pointer because the reply handler may outlive this call. A list, not a
        // single value, lets a test tell no reply and a double reply from exactly one.
        auto shared = std::make_shared<std::vector<ValueDictionary>>();
        EXPECT_TRUE(WatchPeer::sendMessage(message, [shared](const ValueDictionary& reply) { shared->push_back(reply); }));
        settle();
        return *shared;
    }
    // One crown turn; whether the phone sent "crownDidHitEdge" back.
    bool crownHitEdge(const Value& turn) {
        // Received messages pile up over a test, so the answer is judged by what was added since
        // this point, and the helper can be called repeatedly.
        const auto before = WatchPeer::receivedMessages().size();
        // Sent without a reply handler: an edge comes back as a message of its own, not as a
        // reply.
        EXPECT_TRUE(WatchPeer::sendMessage({{"crownRotated", turn}}));
        settle();
        const auto messages = WatchPeer::receivedMessages();
        EXPECT_LE(messages.size(), before + 1);
        // The size is checked first, so back() is reached only when there is at least one message.
        return messages.size() == before + 1 && messages.back() == kEdge;
    }
    // The queue is drained on both sides of h.turn(): first so that the message is delivered, then
    // so that what the camera sent in answer during the turn has gone out too.
    void settle() {
        session->queue()->wait();
        h.turn();
        session->queue()->wait();
    }
    // A manual screen whose view is in the camera view, shown or hidden.
    template <class Screen, class... Arguments>
    std::shared_ptr<Screen> screen(bool hidden, Arguments... arguments) {
        auto made = std::make_shared<Screen>(arguments...);
        h.camera->view()->addSubview(made->view());
        made->view()->setHidden(hidden);
        return made;
    }

    app_test::RequestHarness h;
    std::shared_ptr<watch::Session> session;
};

// ---- Ready ------------------------------------------------------------------------------------

TEST_F(WatchLinkTest, ActivationTellsTheWatchThatTheCameraIsReady) {
    // Nothing is sent in the test itself; the activation in SetUp is enough to publish this.
    EXPECT_EQ(WatchPeer::receivedApplicationContext(), (ValueDictionary{{"iPhoneAppReady", true}}));
}

// The platform's word that the session went inactive or was deactivated (the user switching
// watches) changes nothing: nothing goes out, the published context stays, the link still answers.
TEST_F(WatchLinkTest, ASessionGoingInactiveOrDeactivatedLeavesTheLinkAsItIs) {
    const auto context = WatchPeer::receivedApplicationContext();
    // The callbacks are run on the session's queue, and sync returns only after both have
    // finished.
    session->queue()->sync([&] {
        h.camera->sessionDidBecomeInactive(session);
        h.camera->sessionDidDeactivate(session);
    });
    settle();
    EXPECT_THAT(WatchPeer::receivedMessages(), IsEmpty());
    EXPECT_EQ(WatchPeer::receivedApplicationContext(), context);
    EXPECT_EQ(MainViewControllerPeer::watchSession(*h.camera), session);
    EXPECT_THAT(ask({{"isiPhoneAppReady", true}}), ElementsAre(ValueDictionary{{"isiPhoneAppReady", true}}));
}

TEST_F(WatchLinkTest, WithoutTheWatchAppActivationPublishesNothing) {
    // Drops the session that SetUp activated with its published context. The watch app is then
    // marked as missing after the reset and before the new activation, so that the activation
    // already finds it missing.
    resetWatch();
    WatchPeer::setWatchAppInstalled(false);
    session = watch::Session::defaultSession();
    session->setDelegate(h.camera);
    MainViewControllerPeer::watchSession(*h.camera) = session;
    session->activate();
    session->queue()->wait();
    // The activation itself succeeds, so the absent context comes from the missing watch app and
    // not from a failed session.
    EXPECT_EQ(session->activationState(), watch::ActivationState::activated);
    EXPECT_FALSE(WatchPeer::receivedApplicationContext());
    // Asking for the context directly publishes nothing either, so the check does not belong to
    // the activation alone.
    h.camera->sendWatchApplicationContext();
    EXPECT_FALSE(WatchPeer::receivedApplicationContext());
}

// The watch hears "not ready" when the camera goes to the background or ends and "ready" when it
// comes back to the foreground; without the watch app it hears nothing.
TEST_F(WatchLinkTest, TheApplicationsStatesReachTheWatchAsReadyOrNot) {
    const struct {
        const char* name;
        // A pointer to a member function, so that one loop can call the three hooks in turn.
        void (MainViewController::*hook)();
        bool ready;
    } cases[] = {
        {"background", &MainViewController::applicationDidEnterBackground, false},
        {"foreground", &MainViewController::applicationWillEnterForeground, true},
        {"terminate", &MainViewController::applicationWillTerminate, false},
    };
    for (const bool installed : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (installed ? " with the watch app" : " without the watch app"));
            // Clears the context of the previous round, which could otherwise pass for this
            // round's. The installed flag is set after it for the same reason as in the test
            // above.
            WatchPeer::reset();
            WatchPeer::setWatchAppInstalled(installed);
            ((*h.camera).*c.hook)();
            settle();
            if (installed)
                EXPECT_EQ(WatchPeer::receivedApplicationContext(), (ValueDictionary{{"iPhoneAppReady", c.ready}}));
            else
                EXPECT_FALSE(WatchPeer::receivedApplicationContext());
        }
    }
}

TEST_F(WatchLinkTest, TheReadyQuestionIsAlwaysAnsweredYesAndTakesPrecedenceOverACapture) {
    // The camera is free to shoot, so the empty list of actions at the end shows that the question
    // won and not that a capture was refused.
    MainViewControllerPeer::volumeSnapPossible(*h.camera) = true;
    // The question carries false and is still answered true: the entry has to be a boolean, but
    // its value does not matter.
    EXPECT_THAT(ask({{"isiPhoneAppReady", false}}), ElementsAre(ValueDictionary{{"isiPhoneAppReady", true}}));
    EXPECT_THAT(ask({{"isiPhoneAppReady", true}, {"com.zulk.orvela.capturePhoto", true}}),
                ElementsAre(ValueDictionary{{"isiPhoneAppReady", true}}));
    // Neither entry usable: no reply at all.
    EXPECT_THAT(ask({{"isiPhoneAppReady", "yes"}}), IsEmpty());
    // The number 1 does not count as a boolean, so this is not a capture request and gets no
    // refusal either.
    EXPECT_THAT(ask({{"com.zulk.orvela.capturePhoto", 1}}), IsEmpty());
    EXPECT_THAT(ask({{"somethingElse", true}}), IsEmpty());
    EXPECT_THAT(h.camera->actions, IsEmpty());
}

// ---- Capture ---------------------------------------------------------------------------------------

TEST_F(WatchLinkTest, ACaptureIsTakenOnlyWhenTheCameraIsFree) {
    struct Case {
        const char* what;
        // Puts one obstacle in the camera's way; the loop takes it away again after the question.
        std::function<void(MainViewController&)> cover;
    };
    // Keeps the settings sheet alive while the question is asked. It lives outside the lambda
    // because the camera's own reference does not keep the sheet: releasing this one is enough to
    // free the camera.
    std::shared_ptr<SettingsNC> liveSheet;
    const std::vector<Case> cases = {
        {"camera busy", [](MainViewController& c) { MainViewControllerPeer::volumeSnapPossible(c) = false; }},
        {"camera roll", [](MainViewController& c) { c.cameraRollVC = std::make_shared<CameraRollVC>(); }},
        {"drawer", [](MainViewController& c) { MainViewControllerPeer::shootingModeVC(c) = std::make_shared<ShootingModeVC>(); }},
        {"settings", [&](MainViewController& c) {
             liveSheet = std::make_shared<SettingsNC>();
             MainViewControllerPeer::settingsVC(c) = liveSheet;
         }},
        {"quick guides", [](MainViewController& c) { MainViewControllerPeer::onboardingVC(c) = std::make_shared<OnboardingViewController>(); }},
        {"popup", [](MainViewController& c) { MainViewControllerPeer::controlCenterPopup(c) = std::make_shared<ControlCenterPopup>(std::vector<ControlCenterButtonType>{}, 0, 1, false, gfx::Point{}, 60.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew in each round, since the busy case turns it off and would otherwise be the real
        // reason for the refusals after it.
        MainViewControllerPeer::volumeSnapPossible(*h.camera) = true;
        c.cover(*h.camera);
        // A refused capture is still answered, with false, unlike a malformed request, which gets
        // no reply.
        EXPECT_THAT(ask({{"com.zulk.orvela.capturePhoto", true}}), ElementsAre(ValueDictionary{{"captureSucessfull", false}}));
        // Every cover is removed, whichever was set, so that each refusal has a single cause.
        h.camera->cameraRollVC.reset();
        MainViewControllerPeer::shootingModeVC(*h.camera).reset();
        liveSheet.reset();
        MainViewControllerPeer::onboardingVC(*h.camera).reset();
        MainViewControllerPeer::controlCenterPopup(*h.camera).reset();
    }
    EXPECT_THAT(h.camera->actions, IsEmpty());

    // Free (a settings sheet that has gone counts as gone): the reply, then the shutter.
    MainViewControllerPeer::volumeSnapPossible(*h.camera) = true;
    // With the five-second timer the shutter leaves a distinct entry in the recorded actions,
    // which shows that the capture took the normal shutter path.
    h.camera->shootingModeModel().set(ShootingMode::timer5, false);
    // The request carries false and the picture is taken all the same; as with the ready question,
    // the value is not looked at.
    EXPECT_THAT(ask({{"com.zulk.orvela.capturePhoto", false}}), ElementsAre(ValueDictionary{{"captureSucessfull", true}}));
    EXPECT_THAT(h.camera->actions, ElementsAre("startSelfTimer 5"));
}

// ---- Crown -----------------------------------------------------------------------------------------

TEST_F(WatchLinkTest, ACrownTurnReachesTheOpenScreenOrComesBackAsAnEdge) {
    using Active = ActivePreviewViewController;
    struct Case {
        const char* what;
        // Picks which screen the camera should hand the turn to; the screen must also exist and be
        // shown.
        Active active;
        // Left empty where the case needs neither a device nor a screen.
        std::function<void(MainViewController&)> arrange;
        // True when the turn finds no usable screen and has to come back to the watch.
        bool edge;
    };
    const std::vector<Case> cases = {
        {"no screen", Active::none, {}, true},
        {"camera denied", Active::cameraPermissionsDenied, {}, true},
        {"exposure screen shown", Active::defaultVC,
         [this](MainViewController& c) { MainViewControllerPeer::exposureScreenVC(c) = screen<ExposureScreenVC>(false, true, false); }, false},
        {"exposure screen hidden", Active::defaultVC,
         [this](MainViewController& c) { MainViewControllerPeer::exposureScreenVC(c) = screen<ExposureScreenVC>(true, true, false); }, true},
        {"exposure screen missing", Active::defaultVC, {}, true},
        {"ISO screen, custom exposure", Active::exposureVC,
         [this](MainViewController& c) {
             h.useDevice("back-wide");
             c.isoDurationScreenVC = screen<IsoDurationScreenVC>(false);
         },
         false},
        {"ISO screen, virtual camera without custom exposure", Active::exposureVC,
         [this](MainViewController& c) {
             // The screen is shown just as in the case before; the device alone makes the
             // difference.
             h.useDevice("back-triple");
             c.isoDurationScreenVC = screen<IsoDurationScreenVC>(false);
         },
         true},
        {"ISO screen, no camera", Active::exposureVC,
         [this](MainViewController& c) { c.isoDurationScreenVC = screen<IsoDurationScreenVC>(false); }, true},
        {"focus screen", Active::focusVC,
         [this](MainViewController& c) {
             h.useDevice("back-wide");
             c.focusScreenVC = screen<FocusScreenVC>(false);
         },
         false},
        {"focus screen hidden", Active::focusVC,
         [this](MainViewController& c) {
             // The same device as in the case that works, so being hidden is the sole reason for
             // the edge.
             h.useDevice("back-wide");
             c.focusScreenVC = screen<FocusScreenVC>(true);
         },
         true},
        {"focus screen on a virtual camera", Active::focusVC,
         [this](MainViewController& c) {
             h.useDevice("back-triple");
             c.focusScreenVC = screen<FocusScreenVC>(false);
         },
         true},
        {"white balance on a virtual camera", Active::whiteBalanceVC,
         [this](MainViewController& c) {
             h.useDevice("back-dual-wide");
             MainViewControllerPeer::whiteBalanceScreenVC(c) = screen<WhiteBalanceScreenVC>(false);
         },
         true},
        {"white balance", Active::whiteBalanceVC,
         [this](MainViewController& c) {
             h.useDevice("back-wide");
             MainViewControllerPeer::whiteBalanceScreenVC(c) = screen<WhiteBalanceScreenVC>(false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the previous case's device and screens, so that a case with no arrangement
        // really has none. The no-camera case depends on this.
        h.camera->videoDevice.reset();
        MainViewControllerPeer::exposureScreenVC(*h.camera).reset();
        h.camera->isoDurationScreenVC.reset();
        h.camera->focusScreenVC.reset();
        MainViewControllerPeer::whiteBalanceScreenVC(*h.camera).reset();
        h.camera->activePreviewVC = c.active;
        // Calling an empty std::function throws, hence the check.
        if (c.arrange) c.arrange(*h.camera);
        // Gives the rulers their resting positions first; otherwise a first layout during the turn
        // could look like movement.
        h.camera->view()->layoutIfNeeded();
        // The ruler the turn moves: the bias, lens-position, duration or temperature ruler.
        const auto ruler = [&]() -> std::optional<double> {
            switch (c.active) {
                case Active::defaultVC:
                    if (const auto s = MainViewControllerPeer::exposureScreenVC(*h.camera)) return s->adjusterView()->layer()->position().y;
                    break;
                case Active::focusVC:
                    if (const auto s = h.camera->focusScreenVC) return s->adjusterView()->layer()->position().y;
                    break;
                case Active::exposureVC:
                    // The second ruler of this screen, the duration one, is the one that the crown
                    // moves.
                    if (const auto s = h.camera->isoDurationScreenVC) return s->adjusterView2()->layer()->position().y;
                    break;
                case Active::whiteBalanceVC:
                    if (const auto s = MainViewControllerPeer::whiteBalanceScreenVC(*h.camera)) return s->adjusterView()->layer()->position().y;
                    break;
                default: break;
            }
            // Two empty optionals compare equal, so the cases without a screen pass the unchanged
            // check below.
            return std::nullopt;
        };
        const auto before = ruler();
        EXPECT_EQ(crownHitEdge(Value(0.25)), c.edge);
        // Gives an animated or delayed change time to show before the ruler is read again, also
        // where none is expected.
        h.advance(0.5);
        if (c.edge) {
            EXPECT_EQ(ruler(), before) << "the screen is left alone";
        } else {
            // An expected move needs a screen to measure; a missing one stops the test here.
            ASSERT_TRUE(before);
            EXPECT_NE(ruler(), before) << "the turn moved the screen's ruler";
        }
    }
}

TEST_F(WatchLinkTest, MessagesWithoutACrownNumberAreIgnored) {
    // With no screen open, a valid number would come back as an edge, as the first crown case
    // shows. Silence therefore means that the message was dropped before a screen was looked for.
    h.camera->activePreviewVC = ActivePreviewViewController::none;
    EXPECT_FALSE(crownHitEdge(Value("0.25")));
    // A boolean is not taken as a number, so true is not read as a turn of 1.
    EXPECT_FALSE(crownHitEdge(Value(true)));
    ASSERT_TRUE(WatchPeer::sendMessage({{"somethingElse", 1}}));
    settle();
    EXPECT_THAT(WatchPeer::receivedMessages(), IsEmpty());
}

TEST_F(WatchLinkTest, WithoutAWatchSessionNothingIsSent) {
    // Clears only the camera's reference; the fixture's session stays active, so a message sent by
    // another way would still arrive and be seen.
    MainViewControllerPeer::watchSession(*h.camera).reset();
    // Both calls have to return quietly when the camera has no session.
    h.camera->sendCrownDidHitEdge();
    h.camera->sendWatchApplicationContext();
    EXPECT_THAT(WatchPeer::receivedMessages(), IsEmpty());
}

}  // namespace
}  // namespace watch_link_tests
