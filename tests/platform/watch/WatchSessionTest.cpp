// The watch session against the scripted watch: activation, what the phone can send as the
// watch's state changes, messages from the watch with and without a reply, and the device host's
// watch lines.
#include "platform/watch/Session.h"

#include "platform/device/DeviceProfile.h"
#include "platform/device/PairedWatch.h"
#include "platform/dispatch/Queue.h"
#include "platform/watch/WatchPeer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace watch_session_tests {
namespace {

using foundation::Value;
using foundation::ValueDictionary;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using watch::ActivationState;
using watch::Session;
using watch::WatchPeer;

// Records every delegate call, and whether it came on the session's queue. Answers messages that
// wait for a reply with `answer`, twice when asked to.
class RecordingDelegate : public watch::SessionDelegate {
public:
    // The queue is kept so that each call can be checked against the one it is expected on.
    explicit RecordingDelegate(std::shared_ptr<dispatch::Queue> queue) : queue_(std::move(queue)) {}

    void sessionActivationDidCompleteWith(const std::shared_ptr<Session>&, ActivationState state,
                                          const std::optional<std::string>& error) override {
        // The state is noted by its number: the tests expect 2 for an activated session and 0 for
        // one that is not. Only the presence of an error is noted, not its text.
        note("activation " + std::to_string(static_cast<int>(state)) + (error ? " error" : ""));
    }
    void sessionDidBecomeInactive(const std::shared_ptr<Session>&) override { note("inactive"); }
    void sessionDidDeactivate(const std::shared_ptr<Session>&) override { note("deactivated"); }
    void sessionDidReceiveMessage(const std::shared_ptr<Session>&, const ValueDictionary& message) override {
        note("message " + Value(message).description());
    }
    void sessionDidReceiveMessage(const std::shared_ptr<Session>&, const ValueDictionary& message,
                                  watch::ReplyHandler reply) override {
        note("message with reply " + Value(message).description());
        reply(answer);
        // The second reply has different content, so it would stand out if it were passed on or
        // recorded.
        if (replyTwice) reply(ValueDictionary{{"again", true}});
    }

    // The list is copied under the lock because the session's queue may add to it while the test
    // thread reads.
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    bool allOnSessionQueue() const {
        std::lock_guard lock(mutex_);
        return allOnQueue_;
    }

    // The delegate reads this field and the next without the lock, so a test should set them
    // before it sends the message they are meant for.
    ValueDictionary answer{{"answer", 42}};
    bool replyTwice = false;

private:
    void note(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        // One call off the queue turns the flag false for good. It starts true, so it says nothing
        // unless the test also checks that calls arrived.
        allOnQueue_ = allOnQueue_ && queue_->isCurrent();
    }

    std::shared_ptr<dispatch::Queue> queue_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    bool allOnQueue_ = true;
};

class WatchSessionTest : public ::testing::Test {
protected:
    // Cleaning on both sides keeps a test from seeing state left by an earlier one and from
    // leaving its own behind.
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    // The session, the scripted watch and the device profile are shared by the whole process.
    // Tests that loop over cases call this again for each case, since `SetUp` runs only once per
    // test.
    static void clean() {
        Session::resetDefaultSession();
        WatchPeer::reset();
        device::PairedWatch::reset();
        device::DeviceProfile::resetCurrent();
    }

    // The default session with a recording delegate, activated and settled.
    std::shared_ptr<Session> activatedSession() {
        session = Session::defaultSession();
        // The session comes first because the delegate needs its queue, and the delegate is set
        // before `activate` because a session without one stays inactive.
        delegate = std::make_shared<RecordingDelegate>(session->queue());
        session->setDelegate(delegate);
        session->activate();
        // Activation reports on the queue, so waiting here means the outcome has been noted before
        // a test looks at it.
        session->queue()->wait();
        return session;
    }

    std::shared_ptr<Session> session;
    // The fixture's pointer keeps the delegate alive. Once it is reset the session counts as
    // having no delegate, which the refusal test relies on.
    std::shared_ptr<RecordingDelegate> delegate;
};

// ---- Activation ---------------------------------------------------------------------------------

TEST_F(WatchSessionTest, ActivationReportsOnTheSessionQueueAndFailsWhereWatchesAreUnsupported) {
    struct Case {
        const char* profile;
        bool supported;
        const char* call;
    };
    for (const Case& c : {Case{"phone-notched", true, "activation 2"}, Case{"tablet", false, "activation 0 error"}}) {
        SCOPED_TRACE(c.profile);
        clean();
        // The profile is put in place before the session is created and activated, so both steps
        // see the device under test.
        device::DeviceProfile::setCurrent(
            std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(c.profile)));
        EXPECT_EQ(Session::isSupported(), c.supported);
        activatedSession();
        // Exactly one call is expected, so a failed activation is also reported through the
        // delegate and not just by the state.
        EXPECT_THAT(delegate->calls(), ElementsAre(c.call));
        EXPECT_TRUE(delegate->allOnSessionQueue());
        EXPECT_EQ(session->activationState(), c.supported ? ActivationState::activated : ActivationState::notActivated);
    }
}

TEST_F(WatchSessionTest, ASessionWithoutADelegateDoesNotActivate) {
    session = Session::defaultSession();
    session->activate();
    session->queue()->wait();
    EXPECT_EQ(session->activationState(), ActivationState::notActivated);
    // Pairing reads as false before activation, even though other tests reach a freshly reset
    // watch without pairing it first.
    EXPECT_FALSE(session->isPaired());
    EXPECT_EQ(Session::defaultSession(), session);
}

// ---- What the phone can send as the watch's state changes ---------------------------------------

TEST_F(WatchSessionTest, WhatThePhoneCanSendFollowsTheWatchState) {
    struct Case {
        bool paired, installed, reachable;
        bool canSend, canPublish;
        const char* sendError;
    };
    // Each row after the first takes away one condition. Sending needs the watch paired, its app
    // installed and the app reachable, while publishing a context needs only the first two, so the
    // second row can publish although it cannot send.
    const Case cases[] = {
        {true, true, true, true, true, ""},
        {true, true, false, false, true, "The watch app is not reachable."},
        {true, false, true, false, false, "The watch app is not installed."},
        {false, true, true, false, false, "No watch is paired."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paired << c.installed << c.reachable);
        clean();
        WatchPeer::setPaired(c.paired);
        WatchPeer::setWatchAppInstalled(c.installed);
        WatchPeer::setReachable(c.reachable);
        activatedSession();
        EXPECT_EQ(session->isPaired(), c.paired);
        // An installed app counts only on a paired watch, so the last row reads false here
        // although the script says installed.
        EXPECT_EQ(session->isWatchAppInstalled(), c.paired && c.installed);
        // Being reachable also depends on the other two conditions, so the last two rows read
        // false although the script says reachable.
        EXPECT_EQ(session->isReachable(), c.canSend);

        std::vector<std::string> errors;
        // The empty second argument means no reply is wanted, so a message that gets through
        // causes no error even though the watch app does not answer.
        session->sendMessage({{"crownDidHitEdge", true}}, {}, [&](const std::string& error) { errors.push_back(error); });
        // The error handler writes to a local of this loop, so the queue is drained before the
        // list is read or goes out of scope.
        session->queue()->wait();
        if (c.canSend) {
            EXPECT_THAT(errors, IsEmpty());
            EXPECT_THAT(WatchPeer::receivedMessages(), ElementsAre(ValueDictionary{{"crownDidHitEdge", true}}));
        } else {
            EXPECT_THAT(errors, ElementsAre(c.sendError));
            EXPECT_THAT(WatchPeer::receivedMessages(), IsEmpty());
        }

        const auto published = session->updateApplicationContext({{"iPhoneAppReady", true}});
        EXPECT_EQ(published.ok(), c.canPublish) << (published ? "" : published.error());
        if (c.canPublish) {
            // The extra brackets keep the comma inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(WatchPeer::receivedApplicationContext(), (ValueDictionary{{"iPhoneAppReady", true}}));
            EXPECT_EQ(session->applicationContext(), (ValueDictionary{{"iPhoneAppReady", true}}));
        } else {
            EXPECT_FALSE(WatchPeer::receivedApplicationContext());
        }
    }
}

TEST_F(WatchSessionTest, BeforeActivationNothingGoesAndANewContextReplacesTheOld) {
    session = Session::defaultSession();
    // Here the refusal comes back as the return value, with no delegate or queue involved.
    const auto published = session->updateApplicationContext({{"iPhoneAppReady", true}});
    ASSERT_FALSE(published);
    EXPECT_EQ(published.error(), "The watch session is not activated.");

    activatedSession();
    ASSERT_TRUE(session->updateApplicationContext({{"iPhoneAppReady", true}}));
    ASSERT_TRUE(session->updateApplicationContext({{"iPhoneAppReady", false}}));
    // The watch holds just the latest context, not a list of them as it does for messages.
    EXPECT_EQ(WatchPeer::receivedApplicationContext(), (ValueDictionary{{"iPhoneAppReady", false}}));
}

TEST_F(WatchSessionTest, TheScriptedWatchAppNeverRepliesToThePhone) {
    activatedSession();
    std::vector<std::string> errors;
    bool replied = false;
    // Unlike the sends above, this one passes a reply handler, so the missing answer becomes an
    // error.
    session->sendMessage(
        {{"question", true}}, [&](const ValueDictionary&) { replied = true; },
        [&](const std::string& error) { errors.push_back(error); });
    session->queue()->wait();
    EXPECT_FALSE(replied);
    EXPECT_THAT(errors, ElementsAre("The watch app sent no reply."));
    // The message did arrive: the error is about the reply and not about delivery.
    EXPECT_THAT(WatchPeer::receivedMessages(), ElementsAre(ValueDictionary{{"question", true}}));
}

// ---- Messages from the watch ------------------------------------------------------------------------

TEST_F(WatchSessionTest, MessagesFromTheWatchReachTheEntryOfTheirKindAndRepliesAreRecordedOnce) {
    activatedSession();
    delegate->replyTwice = true;
    std::vector<ValueDictionary> replies;
    ASSERT_TRUE(WatchPeer::sendMessage({{"crownRotated", 0.5}}));
    // Passing a reply handler is what selects the delegate entry that takes a reply. The message
    // before it has none and goes to the plain entry.
    ASSERT_TRUE(WatchPeer::sendMessage({{"isiPhoneAppReady", true}},
                                       [&](const ValueDictionary& reply) { replies.push_back(reply); }));
    session->queue()->wait();

    EXPECT_THAT(delegate->calls(), ElementsAre("activation 2", "message {\"crownRotated\": 0.5}",
                                               "message with reply {\"isiPhoneAppReady\": true}"));
    EXPECT_TRUE(delegate->allOnSessionQueue());
    // The delegate answered twice, but only the first answer reaches the sender and the watch's
    // record.
    EXPECT_THAT(replies, ElementsAre(ValueDictionary{{"answer", 42}}));
    EXPECT_THAT(WatchPeer::receivedReplies(), ElementsAre(ValueDictionary{{"answer", 42}}));
}

TEST_F(WatchSessionTest, AMessageFromTheWatchIsRefusedWhenThePhoneCannotTakeIt) {
    // The helper turns the outcome into text, so each step below can be compared with the exact
    // reason for the refusal.
    const auto refusal = [] {
        const auto sent = WatchPeer::sendMessage({{"crownRotated", 0.5}});
        return sent ? std::string("sent") : sent.error();
    };
    // Nothing has asked for the default session since the clean-up, so there is none yet to
    // deliver to.
    EXPECT_EQ(refusal(), "The phone has no watch session.");

    session = Session::defaultSession();
    EXPECT_EQ(refusal(), "The watch session is not activated.");

    activatedSession();
    WatchPeer::setReachable(false);
    EXPECT_EQ(refusal(), "The watch app is not reachable.");

    WatchPeer::setReachable(true);
    delegate.reset();
    EXPECT_EQ(refusal(), "The phone's watch session has no delegate.");
}

TEST_F(WatchSessionTest, HostLinesSendReadingsWithoutReplyAndEverythingElseWaitingForOne) {
    activatedSession();
    // The return value is 1 while the default session is there to take the line and 0 at the end
    // of the test, once that session has been reset.
    EXPECT_EQ(device::PairedWatch::send({{"crownRotated", -0.125}}), 1u);
    EXPECT_EQ(device::PairedWatch::send({{"com.zulk.orvela.capturePhoto", true}}), 1u);
    EXPECT_EQ(device::PairedWatch::send({{"count", 2}, {"label", "two"}}), 1u);
    session->queue()->wait();

    EXPECT_THAT(delegate->calls(),
                ElementsAre("activation 2", "message {\"crownRotated\": -0.125}",
                            "message with reply {\"com.zulk.orvela.capturePhoto\": true}",
                            "message with reply {\"count\": 2, \"label\": \"two\"}"));
    // Three lines were sent, but the crown reading went without a reply, so only the other two
    // were answered.
    EXPECT_EQ(WatchPeer::receivedReplies().size(), 2u);

    // A fresh default session takes over the host's lines; the old one hears nothing more.
    Session::resetDefaultSession();
    // The fixture still holds the old session and its delegate here, so staying alive is not
    // enough to keep receiving the host's lines.
    EXPECT_EQ(device::PairedWatch::send({{"crownRotated", 1.0}}), 0u);
}

}  // namespace
}  // namespace watch_session_tests
