#pragma once
// What a watch session tells its delegate. Every call arrives on the session's own queue, never
// on the main queue.

#include "platform/foundation/ValueDictionary.h"
#include "platform/watch/ActivationState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace watch {

class Session;

// Answers a message that waits for a reply. Call it at most once, from any thread.
using ReplyHandler = std::function<void(const foundation::ValueDictionary& reply)>;

class SessionDelegate {
public:
    virtual ~SessionDelegate() = default;

    // Activation ended in `state`; `error` says why when the session could not activate.
    virtual void sessionActivationDidCompleteWith(const std::shared_ptr<Session>& session, ActivationState state,
                                                  const std::optional<std::string>& error) = 0;
    // The session stops taking messages before it switches to another watch, and has done so.
    virtual void sessionDidBecomeInactive(const std::shared_ptr<Session>& session) = 0;
    virtual void sessionDidDeactivate(const std::shared_ptr<Session>& session) = 0;

    // A message from the watch app that expects no reply.
    virtual void sessionDidReceiveMessage(const std::shared_ptr<Session>& session,
                                          const foundation::ValueDictionary& message) {}
    // A message from the watch app that waits for one reply.
    virtual void sessionDidReceiveMessage(const std::shared_ptr<Session>& session,
                                          const foundation::ValueDictionary& message, ReplyHandler replyHandler) {}

protected:
    SessionDelegate() = default;
    SessionDelegate(const SessionDelegate&) = default;
    SessionDelegate& operator=(const SessionDelegate&) = default;
};

}  // namespace watch
