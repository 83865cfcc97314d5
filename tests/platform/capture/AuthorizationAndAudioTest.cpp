// Camera and microphone authorisation as a run sets it, the audio session's output volume as
// the volume buttons and the volume slider move it, and device inputs refused without access.
#include "platform/capture/AudioSession.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/VolumeView.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>

namespace authorization_and_audio_tests {
namespace {

using namespace capture;

// Drives three pieces of process-wide state: the access status kept for each media type, the
// device inputs that depend on it, and the one shared audio session. Each test sets a status or a
// volume, then reads the result back through another route, such as an input that comes back null
// or a change handed to an observer. Because that state outlives a test, the fixture resets it
// both before and after, so neither an earlier test nor a later one sees leftovers.
class AuthorizationAndAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Authorization::reset();
        AudioSession::shared()->reset();
    }
    void TearDown() override {
        Authorization::reset();
        AudioSession::shared()->reset();
    }
};

TEST_F(AuthorizationAndAudioTest, StatusesAreSetPerRunAndAskedOnlyWhenUndetermined) {
    EXPECT_EQ(Authorization::authorizationStatus(MediaType::video), AuthorizationStatus::authorized);
    struct Case {
        const char* flag;
        AuthorizationStatus status;
    };
    for (const Case c : {Case{"granted", AuthorizationStatus::authorized}, Case{"denied", AuthorizationStatus::denied},
                         Case{"notDetermined", AuthorizationStatus::notDetermined},
                         Case{"restricted", AuthorizationStatus::restricted}}) {
        const auto parsed = authorization_status::fromName(c.flag);
        ASSERT_TRUE(parsed.has_value()) << c.flag;
        EXPECT_EQ(*parsed, c.status);
    }
    // An unknown name gives an empty optional, not a default status, so a mistyped flag can be
    // told apart from a real one.
    EXPECT_FALSE(authorization_status::fromName("yes").has_value());

    Authorization::setAuthorizationStatus(MediaType::video, AuthorizationStatus::notDetermined);
    // The answer has to be in place before the request below, which reads it in place of a
    // person's reply.
    Authorization::setRequestAccessAnswer(MediaType::video, false);
    std::atomic<int> answers{0};
    // Starts as true so that the false expected below can only have come from the handler.
    std::atomic<bool> granted{true};
    Authorization::requestAccess(MediaType::video, [&](bool g) {
        granted = g;
        ++answers;
    });
    // The handler captures locals by reference and is delivered through the global queue, so the
    // queue must run dry before they are read or go out of scope.
    dispatch::Queue::global()->wait();
    EXPECT_EQ(answers.load(), 1);
    EXPECT_FALSE(granted.load());
    // The answer is kept as the new status: false turned notDetermined into denied.
    EXPECT_EQ(Authorization::authorizationStatus(MediaType::video), AuthorizationStatus::denied);
    // Determined now: no second question, the same answer.
    Authorization::requestAccess(MediaType::video, [&](bool g) {
        granted = g;
        ++answers;
    });
    dispatch::Queue::global()->wait();
    // The count covers questions put to the user, not calls: two requests ran two handlers but
    // asked once.
    EXPECT_EQ(Authorization::requestCount(MediaType::video), 1);
    EXPECT_EQ(answers.load(), 2);
    // The microphone is separate.
    EXPECT_EQ(Authorization::authorizationStatus(MediaType::audio), AuthorizationStatus::authorized);
}

TEST_F(AuthorizationAndAudioTest, DeviceInputsNeedAccess) {
    const auto camera = Device::defaultDevice(MediaType::video);
    // Begins with a different code, so the check after the refusal proves that make wrote the
    // error.
    Error error(ErrorCode::unknown);
    EXPECT_NE(DeviceInput::make(camera, &error), nullptr);
    Authorization::setAuthorizationStatus(MediaType::video, AuthorizationStatus::denied);
    EXPECT_EQ(DeviceInput::make(camera, &error), nullptr);
    EXPECT_EQ(error.code(), static_cast<int>(ErrorCode::applicationIsNotAuthorizedToUseDevice));
    // The microphone follows its own access.
    EXPECT_NE(DeviceInput::make(Device::defaultDevice(MediaType::audio)), nullptr);
    Authorization::setAuthorizationStatus(MediaType::audio, AuthorizationStatus::restricted);
    EXPECT_EQ(DeviceInput::make(Device::defaultDevice(MediaType::audio)), nullptr);
    EXPECT_EQ(DeviceInput::make(nullptr, &error), nullptr);
}

TEST_F(AuthorizationAndAudioTest, VolumeButtonsAndTheSliderMoveTheObservedVolume) {
    const auto audio = AudioSession::shared();
    EXPECT_FALSE(audio->setCategory("loud", audio_session_mode::defaultMode, 0));
    EXPECT_TRUE(audio->setCategory(audio_session_category::ambient, audio_session_mode::defaultMode, 0));
    EXPECT_TRUE(audio->setActive(true));
    std::vector<std::pair<double, double>> changes;
    // Both options are needed, since the handler dereferences the old value as well as the new
    // one.
    auto observation = audio->observe("outputVolume", keyValueObservingNew | keyValueObservingOld,
                                      [&](const KeyValueChange& c) {
                                          changes.emplace_back(*c.oldValue->doubleValue(), *c.newValue->doubleValue());
                                      });
    audio->simulateVolumeButtonPress(true);
    // One press adds a sixteenth: 0.5 + 0.0625 = 0.5625.
    EXPECT_FLOAT_EQ(audio->outputVolume(), 0.5625f);
    const auto view = VolumeView::make();
    ASSERT_NE(view->slider(), nullptr);
    EXPECT_FLOAT_EQ(view->slider()->value(), 0.5625f);
    // The slider writes through to the session, so this gives the second change, 0.5625 to 0.5.
    view->slider()->setValue(0.5f, false);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_DOUBLE_EQ(changes[0].first, 0.5);
    EXPECT_DOUBLE_EQ(changes[0].second, 0.5625);
    EXPECT_DOUBLE_EQ(changes[1].second, 0.5);
    // At the top a press up changes nothing and is not reported.
    audio->setSystemOutputVolume(1.0f);
    audio->simulateVolumeButtonPress(true);
    // The third change is the system volume going from 0.5 to 1.0; the press after it adds none.
    EXPECT_EQ(changes.size(), 3u);

    int interruptions = 0;
    const auto token = foundation::NotificationCenter::defaultCenter()->addObserver(
        AudioSession::interruptionNotification, [&](const foundation::Notification& n) {
            const auto* type = n.userInfo().find(AudioSession::interruptionTypeKey);
            // A failed assertion here leaves only the handler, so the count checked below would
            // stay at 0.
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type->intValue(), 1);
            ++interruptions;
        });
    audio->simulateInterruption(AudioSessionInterruptionType::began);
    EXPECT_EQ(interruptions, 1);
    EXPECT_FALSE(audio->isActive());
    // The centre is shared and the handler refers to a local counter, so it must be removed before
    // the test returns.
    foundation::NotificationCenter::defaultCenter()->removeObserver(token);
}

}  // namespace
}  // namespace authorization_and_audio_tests
