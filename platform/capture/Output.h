#pragma once
// Something a capture session delivers to. An output belongs to at most one session at a time;
// the session makes its connections when it has an input of the output's media.

#include "platform/capture/Connection.h"
#include "platform/capture/MediaType.h"

#include <memory>
#include <mutex>
#include <vector>

namespace capture {

class Session;

class Output : public std::enable_shared_from_this<Output> {
public:
    virtual ~Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // The media this output takes (video for video data and photo outputs).
    virtual MediaType mediaType() const { return MediaType::video; }

    std::vector<std::shared_ptr<Connection>> connections() const;
    // The first connection of the media type, or null.
    std::shared_ptr<Connection> connection(MediaType mediaType) const;

    // For the session.
    std::shared_ptr<Session> session() const;
    void setSession(std::weak_ptr<Session> session);
    void setConnections(std::vector<std::shared_ptr<Connection>> connections);

protected:
    Output() = default;

private:
    mutable std::mutex outputMutex_;
    std::weak_ptr<Session> session_;
    std::vector<std::shared_ptr<Connection>> connections_;
};

}  // namespace capture
