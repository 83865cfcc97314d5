/*
 * Runs the phone's end of the watch link over one lazily made session. Outgoing messages and
 * contexts are checked against the activation state and WatchPeer, then recorded there; incoming
 * ones pass the same checks and are queued for the delegate. One mutex guards the default session
 * pointer, and another guards each session's delegate, state and context. Neither is held while a
 * delegate or handler runs, so those may call back into the session. Set a delegate before
 * activating, because activate() does nothing but log without one.
 */
#include "platform/watch/Session.h"

#include "platform/device/DeviceProfile.h"
#include "platform/device/PairedWatch.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/watch/WatchPeer.h"

#include <utility>

namespace watch {

namespace session {

struct DefaultSession {
    std::mutex mutex;
    std::shared_ptr<Session> session;
};

// The function-local static is built on first use, and the language makes that safe across
// threads.
DefaultSession& defaultState() {
    static DefaultSession state;
    return state;
}

// A reading, such as a crown turn, carries numbers only; the watch app sends it and goes on.
// Anything else (a question, a command) waits for the phone's reply.
bool isReading(const foundation::ValueDictionary& message) {
    // Without this check an empty message would pass the loop and count as a reading.
    if (message.empty()) return false;
    for (const auto& entry : message) {
        if (!entry.second.doubleValue()) return false;
    }
    return true;
}

// A `watch MESSAGE` line of the device host: sent by the scripted watch app, the reply logged.
void receiveFromPairedWatch(const foundation::ValueDictionary& message) {
    // Left empty for a reading, which later selects the delegate call without a reply.
    ReplyHandler logReply;
    if (!isReading(message)) {
        logReply = [](const foundation::ValueDictionary& reply) {
            foundation::logMessage(foundation::LogLevel::Info, "watch: reply " + foundation::Value(reply).description());
        };
    }
    if (const auto sent = WatchPeer::sendMessage(message, std::move(logReply)); !sent) {
        foundation::logMessage(foundation::LogLevel::Info, "watch: the message did not reach the phone: " + sent.error());
    }
}

}  // namespace session

bool Session::isSupported() {
    const auto profile = device::DeviceProfile::current();
    return profile && profile->idiom == device::Idiom::phone;
}

std::shared_ptr<Session> Session::defaultSession() {
    auto& state = session::defaultState();
    std::lock_guard lock(state.mutex);
    if (!state.session) {
        // Creation and registration happen under one lock, so concurrent first calls share one
        // session and one receiver. Key is private, which keeps other code from constructing
        // sessions.
        state.session = std::make_shared<Session>(Key{});
        state.session->pairedWatchReceiver_ = device::PairedWatch::addReceiver(&session::receiveFromPairedWatch);
    }
    return state.session;
}

// Unlike defaultSession(), asking here neither makes a session nor registers a receiver.
std::shared_ptr<Session> Session::existingDefaultSession() {
    auto& state = session::defaultState();
    std::lock_guard lock(state.mutex);
    return state.session;
}

void Session::resetDefaultSession() {
    std::shared_ptr<Session> released;
    {
        auto& state = session::defaultState();
        std::lock_guard lock(state.mutex);
        // The pointer is moved out under the lock, but the receiver is removed and the reference
        // dropped after it is released, so neither happens with the mutex held.
        released = std::move(state.session);
    }
    if (released) device::PairedWatch::removeReceiver(released->pairedWatchReceiver_);
}

Session::Session(Key) : queue_(dispatch::Queue::serial("watch session queue")) {}

Session::~Session() = default;

std::shared_ptr<SessionDelegate> Session::delegate() const {
    std::lock_guard lock(mutex_);
    // The returned pointer keeps the delegate alive while the caller uses it; it is null once the
    // delegate is gone.
    return delegate_.lock();
}

void Session::setDelegate(const std::shared_ptr<SessionDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

void Session::activate() {
    if (!delegate()) {
        foundation::logMessage(foundation::LogLevel::Warning, "watch: a session activates only once it has a delegate");
        return;
    }
    const bool supported = isSupported();
    // The block holds the session alive until it has run. activate() does not wait for it, so the
    // state may still read notActivated just after the call returns.
    queue_->async([self = shared_from_this(), supported] {
        const auto state = supported ? ActivationState::activated : ActivationState::notActivated;
        std::optional<std::string> error;
        if (!supported) error = "Watch sessions are not supported on this device.";
        {
            // The lock ends before the delegate is called: the mutex is not recursive, and a
            // delegate asking for activationState() would otherwise deadlock.
            std::lock_guard lock(self->mutex_);
            self->state_ = state;
        }
        if (const auto delegate = self->delegate()) delegate->sessionActivationDidCompleteWith(self, state, error);
    });
}

ActivationState Session::activationState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

// Each of these three answers includes the one before, so a reachable watch is also paired and has
// the app installed.
bool Session::isPaired() const { return activationState() == ActivationState::activated && WatchPeer::isPaired(); }

bool Session::isWatchAppInstalled() const { return isPaired() && WatchPeer::isWatchAppInstalled(); }

bool Session::isReachable() const { return isWatchAppInstalled() && WatchPeer::isReachable(); }

// The checks run in the order of the link's stages, so the first missing stage is the one
// reported.
std::optional<std::string> Session::whyUnreachable() const {
    if (activationState() != ActivationState::activated) return "The watch session is not activated.";
    if (!WatchPeer::isPaired()) return "No watch is paired.";
    if (!WatchPeer::isWatchAppInstalled()) return "The watch app is not installed.";
    if (!WatchPeer::isReachable()) return "The watch app is not reachable.";
    return std::nullopt;
}

void Session::sendMessage(const foundation::ValueDictionary& message, ReplyHandler replyHandler,
                          ErrorHandler errorHandler) {
    auto why = whyUnreachable();
    if (!why) {
        // The message is recorded even when a reply handler then turns the outcome into an error.
        // An error therefore does not prove that the message did not go.
        WatchPeer::recordMessage(message);
        if (replyHandler) why = "The watch app sent no reply.";
    }
    // Without an error handler a failure passes silently.
    if (why && errorHandler) {
        queue_->async([errorHandler = std::move(errorHandler), why = *why] { errorHandler(why); });
    }
}

// Reachability is not required here, unlike in sendMessage(). A refused update leaves the previous
// context in place.
foundation::Result<void> Session::updateApplicationContext(const foundation::ValueDictionary& context) {
    std::optional<std::string> why;
    if (activationState() != ActivationState::activated) {
        why = "The watch session is not activated.";
    } else if (!WatchPeer::isPaired()) {
        why = "No watch is paired.";
    } else if (!WatchPeer::isWatchAppInstalled()) {
        why = "The watch app is not installed.";
    }
    if (why) return foundation::fail(*why);
    {
        std::lock_guard lock(mutex_);
        applicationContext_ = context;
    }
    WatchPeer::recordApplicationContext(context);
    return {};
}

foundation::ValueDictionary Session::applicationContext() const {
    std::lock_guard lock(mutex_);
    return applicationContext_;
}

foundation::Result<void> Session::receiveFromWatch(const foundation::ValueDictionary& message,
                                                   ReplyHandler replyHandler) {
    std::optional<std::string> why = whyUnreachable();
    std::weak_ptr<SessionDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        // The delegate is fixed when the message arrives: one set afterwards does not get this
        // message.
        delegate = delegate_;
    }
    if (!why && delegate.expired()) why = "The phone's watch session has no delegate.";
    if (why) return foundation::fail(*why);
    // Success means the message was queued. If the delegate goes away before the block runs, the
    // message is dropped and the reply handler is not called.
    queue_->async([self = shared_from_this(), delegate, message, replyHandler = std::move(replyHandler)] {
        const auto receiver = delegate.lock();
        if (!receiver) return;
        if (replyHandler) {
            receiver->sessionDidReceiveMessage(self, message, replyHandler);
        } else {
            receiver->sessionDidReceiveMessage(self, message);
        }
    });
    return {};
}

}  // namespace watch
