#pragma once
// The phone's side of the link to a companion watch app: one session per process, activated once,
// that sends messages and publishes an application context to the watch app and hands the watch
// app's messages to its delegate.
//
// The watch at the other end is the scripted WatchPeer: tests drive it directly, and the device
// host's `watch MESSAGE` lines reach it through device::PairedWatch. Delegate calls, replies to
// the phone's messages and error handlers all run on the session's own serial queue. Thread-safe.

#include "platform/foundation/Result.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/watch/ActivationState.h"
#include "platform/watch/SessionDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace dispatch {
class Queue;
}

namespace watch {

class Session : public std::enable_shared_from_this<Session> {
    struct Key {};

public:
    using ErrorHandler = std::function<void(const std::string& error)>;

    // Whether this device can link to a watch at all: phones can, tablets cannot.
    static bool isSupported();
    // The process's session, made on first use; from then on it hears the paired watch.
    static std::shared_ptr<Session> defaultSession();
    // Lets the default session go (tests); the next defaultSession() makes a fresh one.
    static void resetDefaultSession();

    explicit Session(Key);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Held weakly.
    std::shared_ptr<SessionDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<SessionDelegate>& delegate);

    // Activates the session and tells the delegate, on the session's queue, how activation ended:
    // activated, or not activated with the reason on a device without watch support. Without a
    // delegate the session refuses to activate and logs why.
    void activate();
    ActivationState activationState() const;

    // What the session knows of the watch, all false until it is activated: a watch is paired,
    // the watch app is installed on it, the watch app can take messages now.
    bool isPaired() const;
    bool isWatchAppInstalled() const;
    bool isReachable() const;

    // Sends a message to the watch app. When it cannot go (not activated, no watch, no watch app,
    // not reachable) the error handler hears why. The scripted watch app never replies, so a
    // message sent with a reply handler ends in the error handler too. Either handler may be
    // empty.
    void sendMessage(const foundation::ValueDictionary& message, ReplyHandler replyHandler,
                     ErrorHandler errorHandler);

    // Publishes the latest state for the watch app, replacing the one before. Fails, with the
    // reason, unless the session is activated and the watch app is installed.
    foundation::Result<void> updateApplicationContext(const foundation::ValueDictionary& context);
    // The context last published.
    foundation::ValueDictionary applicationContext() const;

    // The queue of the delegate calls and the handlers.
    const std::shared_ptr<dispatch::Queue>& queue() const { return queue_; }

private:
    friend class WatchPeer;

    // A message from the watch app, for the delegate on the session's queue. Fails, with the
    // reason, when the session cannot take it.
    foundation::Result<void> receiveFromWatch(const foundation::ValueDictionary& message, ReplyHandler replyHandler);
    // The default session if one has been made.
    static std::shared_ptr<Session> existingDefaultSession();
    // Why nothing can go to the watch app now, or nothing when it can.
    std::optional<std::string> whyUnreachable() const;

    std::shared_ptr<dispatch::Queue> queue_;
    std::uint64_t pairedWatchReceiver_ = 0;
    mutable std::mutex mutex_;
    std::weak_ptr<SessionDelegate> delegate_;
    ActivationState state_ = ActivationState::notActivated;
    foundation::ValueDictionary applicationContext_;
};

}  // namespace watch
