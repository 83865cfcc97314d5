#pragma once
// Where the host's commands come from: the lines of a script file, or of a file descriptor
// (standard input) read on a thread of its own as they arrive, so that the main run loop goes
// on while nobody types. Lines are numbered from 1; a line longer than kMaxLineLength is cut
// there (the rest of it is dropped) and reported as too long.

#include "platform/foundation/Result.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace host {

class CommandChannel {
public:
    static constexpr std::size_t kMaxLineLength = 1 << 20;

    struct Line {
        int number = 0;
        std::string text;
        // Set for a line that was cut: it must not be run.
        bool tooLong = false;
    };

    // The whole file, read now. A failure with a message when it cannot be read.
    static foundation::Result<std::unique_ptr<CommandChannel>> fromFile(const std::filesystem::path& path);
    // Lines given in code (tests).
    static std::unique_ptr<CommandChannel> fromLines(const std::vector<std::string>& lines);
    // Lines read from the descriptor on a thread until it ends; the descriptor stays open.
    static std::unique_ptr<CommandChannel> fromDescriptor(int fd);

    ~CommandChannel();
    CommandChannel(const CommandChannel&) = delete;
    CommandChannel& operator=(const CommandChannel&) = delete;

    // The next line when one has arrived; nothing otherwise.
    std::optional<Line> next();
    // Whether every line has been taken and no more will come.
    bool ended() const;
    // Waits up to `seconds` of real time for a line or the end.
    void waitForInput(double seconds);

private:
    CommandChannel() = default;
    void push(std::string text, bool tooLong);
    void finish();
    void readLoop(int fd);

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Line> lines_;
    int count_ = 0;
    bool finished_ = false;
    bool stopping_ = false;
    std::thread reader_;
};

}  // namespace host
