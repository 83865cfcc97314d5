/*
 * Holds an output's session and connections behind one mutex. The getters return copies or strong
 * references, which stay usable after the lock is released and after the list is replaced. The
 * session is held weakly, so an output does not keep it alive.
 */
#include "platform/capture/Output.h"

#include "platform/capture/Session.h"

namespace capture {

std::vector<std::shared_ptr<Connection>> Output::connections() const {
    std::lock_guard lock(outputMutex_);
    return connections_;
}

std::shared_ptr<Connection> Output::connection(MediaType mediaType) const {
    std::lock_guard lock(outputMutex_);
    for (const auto& connection : connections_)
        if (connection->mediaType() == mediaType) return connection;
    return nullptr;
}

std::shared_ptr<Session> Output::session() const {
    std::lock_guard lock(outputMutex_);
    // Null when no session was set or when it has since been destroyed.
    return session_.lock();
}

void Output::setSession(std::weak_ptr<Session> session) {
    std::lock_guard lock(outputMutex_);
    session_ = std::move(session);
}

void Output::setConnections(std::vector<std::shared_ptr<Connection>> connections) {
    std::lock_guard lock(outputMutex_);
    connections_ = std::move(connections);
}

}  // namespace capture
