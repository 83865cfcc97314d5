/*
 * Keeps one process-wide record of the scripted watch and of what has reached it, behind one mutex
 * that each accessor takes for itself. The paired, installed and reachable flags stay empty until
 * a setter writes them, and reading an empty one falls back to the current device profile.
 * Messages from the watch go through sendMessage to the default session, and a reply comes back
 * through a wrapper that records it here before the caller's handler runs. The getters return
 * copies, so a list already handed out doesn't change when more arrives.
 */
#include "platform/watch/WatchPeer.h"

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/watch/Session.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace watch {

namespace watch_peer {

struct PeerState {
    // Not recursive, so code that holds it must not call another accessor or record function.
    std::mutex mutex;
    std::optional<bool> paired;
    std::optional<bool> installed;
    std::optional<bool> reachable;
    std::vector<foundation::ValueDictionary> messages;
    std::vector<foundation::ValueDictionary> replies;
    std::optional<foundation::ValueDictionary> applicationContext;
};

PeerState& peer() {
    static PeerState state;
    return state;
}

bool profilePairsWatch() {
    const auto profile = device::DeviceProfile::current();
    return profile && profile->isWatchPaired;
}

// Copies the flag under the lock and asks the profile only after releasing it, so the mutex isn't
// held while device profile code runs. With no current profile, an unset flag reads as false.
bool readFlag(std::optional<bool> PeerState::*flag) {
    std::optional<bool> value;
    {
        auto& state = peer();
        std::lock_guard lock(state.mutex);
        value = state.*flag;
    }
    return value ? *value : profilePairsWatch();
}

void writeFlag(std::optional<bool> PeerState::*flag, bool value) {
    auto& state = peer();
    std::lock_guard lock(state.mutex);
    state.*flag = value;
}

}  // namespace watch_peer

bool WatchPeer::isPaired() { return watch_peer::readFlag(&watch_peer::PeerState::paired); }
void WatchPeer::setPaired(bool paired) { watch_peer::writeFlag(&watch_peer::PeerState::paired, paired); }
bool WatchPeer::isWatchAppInstalled() { return watch_peer::readFlag(&watch_peer::PeerState::installed); }
void WatchPeer::setWatchAppInstalled(bool installed) { watch_peer::writeFlag(&watch_peer::PeerState::installed,
    installed); }
bool WatchPeer::isReachable() { return watch_peer::readFlag(&watch_peer::PeerState::reachable); }
void WatchPeer::setReachable(bool reachable) { watch_peer::writeFlag(&watch_peer::PeerState::reachable, reachable); }

foundation::Result<void> WatchPeer::sendMessage(const foundation::ValueDictionary& message, ReplyHandler replyHandler) {
    const auto session = Session::existingDefaultSession();
    if (!session) return foundation::fail("The phone has no watch session.");
    // Stays empty when the caller passed no handler, so the session can tell a message that waits
    // for a reply from one that doesn't.
    ReplyHandler recorded;
    if (replyHandler) {
        // On the heap because copying a std::function copies its captures: the copies must share
        // one flag, or each could answer once.
        auto answered = std::make_shared<std::atomic<bool>>(false);
        recorded = [answered, replyHandler = std::move(replyHandler)](const foundation::ValueDictionary& reply) {
            // exchange returns the old value, so when two threads answer together exactly one sees
            // false and goes on.
            if (answered->exchange(true)) {
                foundation::logMessage(foundation::LogLevel::Warning,
                                       "watch: a message was answered twice; the second reply is dropped");
                return;
            }
            // recordReply releases the mutex before the handler runs, so the handler may call
            // receivedReplies or reset without deadlocking.
            recordReply(reply);
            replyHandler(reply);
        };
    }
    return session->receiveFromWatch(message, std::move(recorded));
}

std::vector<foundation::ValueDictionary> WatchPeer::receivedMessages() {
    auto& state = watch_peer::peer();
    std::lock_guard lock(state.mutex);
    return state.messages;
}

std::vector<foundation::ValueDictionary> WatchPeer::receivedReplies() {
    auto& state = watch_peer::peer();
    std::lock_guard lock(state.mutex);
    return state.replies;
}

std::optional<foundation::ValueDictionary> WatchPeer::receivedApplicationContext() {
    auto& state = watch_peer::peer();
    std::lock_guard lock(state.mutex);
    return state.applicationContext;
}

// Handlers still waiting for an answer aren't tracked here, so a reply given after a reset is
// still recorded.
void WatchPeer::reset() {
    auto& state = watch_peer::peer();
    std::lock_guard lock(state.mutex);
    state.paired.reset();
    state.installed.reset();
    state.reachable.reset();
    state.messages.clear();
    state.replies.clear();
    state.applicationContext.reset();
}

void WatchPeer::recordMessage(const foundation::ValueDictionary& message) {
    auto& state = watch_peer::peer();
    std::lock_guard lock(state.mutex);
    state.messages.push_back(message);
}

void WatchPeer::recordReply(const foundation::ValueDictionary& reply) {
    auto& state = watch_peer::peer();
    std::lock_guard lock(state.mutex);
    state.replies.push_back(reply);
}

void WatchPeer::recordApplicationContext(const foundation::ValueDictionary& context) {
    auto& state = watch_peer::peer();
    std::lock_guard lock(state.mutex);
    state.applicationContext = context;
}

}  // namespace watch
