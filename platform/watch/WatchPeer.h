#pragma once
// The companion watch app at the other end of the default watch session, as tests and the device
// host script it: whether a watch is paired, whether the app is installed and reachable, the
// messages it sends (with or without waiting for a reply), and a record of everything the phone
// sent it. Thread-safe.

#include "platform/foundation/Result.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/watch/SessionDelegate.h"

#include <optional>
#include <string>
#include <vector>

namespace watch {

class WatchPeer {
public:
    // Until set, a watch is paired, its app installed and reachable exactly when the current
    // device profile pairs a watch.
    static bool isPaired();
    static void setPaired(bool paired);
    static bool isWatchAppInstalled();
    static void setWatchAppInstalled(bool installed);
    static bool isReachable();
    static void setReachable(bool reachable);

    // The watch app sends a message to the phone's default session. With a reply handler the
    // message waits for a reply, which is recorded and then handed to the handler on the thread
    // that replied. Fails, with the reason, when the phone cannot take it (no session yet, not
    // activated, no delegate, the watch not reachable).
    static foundation::Result<void> sendMessage(const foundation::ValueDictionary& message,
                                                ReplyHandler replyHandler = {});

    // What reached the watch app, oldest first: messages the phone sent, replies it gave, and the
    // application context it published last.
    static std::vector<foundation::ValueDictionary> receivedMessages();
    static std::vector<foundation::ValueDictionary> receivedReplies();
    static std::optional<foundation::ValueDictionary> receivedApplicationContext();

    // Forgets the scripted state and everything received.
    static void reset();

private:
    friend class Session;
    static void recordMessage(const foundation::ValueDictionary& message);
    static void recordReply(const foundation::ValueDictionary& reply);
    static void recordApplicationContext(const foundation::ValueDictionary& context);
};

}  // namespace watch
