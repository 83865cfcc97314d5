/*
 * Turns a script file, lines given in code, or a descriptor into one queue of numbered lines. The
 * file and in-code sources fill the queue and mark it finished before the caller gets the channel,
 * while the descriptor source starts a thread that pushes lines as they arrive. Both sides share
 * the queue and its flags under one mutex. A consumer alternates waitForInput() and next() until
 * ended() is true.
 */
#include "host/CommandChannel.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace host {

namespace command_channel {

// Splits text at line ends ("\n", with a "\r" before it dropped by the parser's trimming).
template <typename Push>
void splitLines(const std::string& text, Push push) {
    std::size_t start = 0;
    // "a\n\nb\n" gives "a", "" and "b": blank lines are pushed so numbers match the file, and a
    // final line end adds no extra line.
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::size_t length = end - start;
        if (length > CommandChannel::kMaxLineLength) {
            push(text.substr(start, CommandChannel::kMaxLineLength), true);
        } else {
            push(text.substr(start, length), false);
        }
        start = end + 1;
    }
}

}  // namespace command_channel

foundation::Result<std::unique_ptr<CommandChannel>> CommandChannel::fromFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    if (file) contents << file.rdbuf();
    std::error_code code;
    // An empty file passes, because inserting nothing sets the fail bit on `contents`, not on
    // `file`. Directories are tested separately since opening one can succeed on some platforms.
    if (!file || (file.fail() && !file.eof()) || std::filesystem::is_directory(path, code))
        return foundation::fail("cannot read the script " + path.string());
    std::unique_ptr<CommandChannel> channel(new CommandChannel());
    command_channel::splitLines(contents.str(), [&](std::string text,
                                                    bool tooLong) { channel->push(std::move(text),
                                                        tooLong); });
    channel->finish();
    return channel;
}

std::unique_ptr<CommandChannel> CommandChannel::fromLines(const std::vector<std::string>& lines) {
    std::unique_ptr<CommandChannel> channel(new CommandChannel());
    for (const auto& line : lines) channel->push(line, false);
    channel->finish();
    return channel;
}

std::unique_ptr<CommandChannel> CommandChannel::fromDescriptor(int fd) {
    std::unique_ptr<CommandChannel> channel(new CommandChannel());
    // The raw pointer stays valid when the unique_ptr moves, and the destructor joins the thread
    // before the members go.
    channel->reader_ = std::thread([raw = channel.get(), fd] { raw->readLoop(fd); });
    return channel;
}

CommandChannel::~CommandChannel() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Joined with the mutex released, since the reader needs it to see `stopping_` and to push;
    // holding it here would deadlock.
    if (reader_.joinable()) reader_.join();
}

void CommandChannel::push(std::string text, bool tooLong) {
    {
        std::lock_guard lock(mutex_);
        lines_.push_back({++count_, std::move(text), tooLong});
    }
    arrived_.notify_all();
}

void CommandChannel::finish() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    arrived_.notify_all();
}

void CommandChannel::readLoop(int fd) {
    std::string pending;
    bool discarding = false;  // inside a line that was already cut
    char buffer[4096];
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        // Wake now and then to see whether the host is done with the channel.
        pollfd entry{fd, POLLIN, 0};
        // The 100 ms timeout bounds how long an idle reader takes to notice `stopping_`, and so
        // how long the destructor waits.
        const int ready = ::poll(&entry, 1, 100);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (count <= 0) break;
        for (ssize_t i = 0; i < count; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                if (!discarding) push(std::move(pending), false);
                pending.clear();
                discarding = false;
            } else if (!discarding) {
                pending.push_back(c);
                // A line of exactly kMaxLineLength bytes is kept whole; one byte more cuts it. The
                // rest is skipped up to the line end, so the cut line takes one number.
                if (pending.size() > kMaxLineLength) {
                    pending.resize(kMaxLineLength);
                    push(std::move(pending), true);
                    pending.clear();
                    discarding = true;
                }
            }
        }
    }
    // A last line without a line end still counts, and is pushed before finish() so ended() cannot
    // turn true ahead of it.
    if (!pending.empty() && !discarding) push(std::move(pending), false);
    finish();
}

std::optional<CommandChannel::Line> CommandChannel::next() {
    std::lock_guard lock(mutex_);
    if (lines_.empty()) return std::nullopt;
    Line line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

bool CommandChannel::ended() const {
    std::lock_guard lock(mutex_);
    return finished_ && lines_.empty();
}

void CommandChannel::waitForInput(double seconds) {
    std::unique_lock lock(mutex_);
    // Returns at once if a line is already queued or the input has ended.
    arrived_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return finished_ || !lines_.empty(); });
}

}  // namespace host
