// Lines reaching the host through a descriptor (standard input) as they are written, and from a
// script file.
#include "host/CommandChannel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace command_channel_tests {

using host::CommandChannel;

namespace {

// Takes lines until the channel ends, waiting for the reader thread (real time: the reader
// is a real thread, whatever the clock says).
std::vector<CommandChannel::Line> drain(CommandChannel& channel) {
    std::vector<CommandChannel::Line> lines;
    for (int i = 0; i < 500 && !channel.ended(); ++i) {
        while (auto line = channel.next()) lines.push_back(*line);
        if (!channel.ended()) channel.waitForInput(0.02);
    }
    while (auto line = channel.next()) lines.push_back(*line);
    return lines;
}

void writeAll(int fd, const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

}  // namespace

TEST(CommandChannel, ReadsLinesAsTheyArriveUntilTheWriterCloses) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    auto channel = CommandChannel::fromDescriptor(fds[0]);
    writeAll(fds[1], "tap 1 2\nwa");
    // A line is handed over only once it is complete.
    std::optional<CommandChannel::Line> first;
    for (int i = 0; i < 500 && !first; ++i) {
        channel->waitForInput(0.02);
        first = channel->next();
    }
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(first->text, "tap 1 2");
    EXPECT_FALSE(channel->next().has_value());
    EXPECT_FALSE(channel->ended());

    // A line too long is cut and marked; the next one is whole again. The last line needs no
    // line end.
    writeAll(fds[1], "it 1\n" + std::string(CommandChannel::kMaxLineLength + 10, 'x') + "\nquit");
    ::close(fds[1]);
    const auto rest = drain(*channel);
    ::close(fds[0]);
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_EQ(rest[0].text, "wait 1");
    EXPECT_EQ(rest[0].number, 2);
    EXPECT_TRUE(rest[1].tooLong);
    EXPECT_EQ(rest[1].text.size(), CommandChannel::kMaxLineLength);
    EXPECT_EQ(rest[2].text, "quit");
    EXPECT_EQ(rest[2].number, 4);
    EXPECT_FALSE(rest[2].tooLong);
    EXPECT_TRUE(channel->ended());
}

TEST(CommandChannel, StopsReadingWhenTheHostIsDoneBeforeTheInputEnds) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        auto channel = CommandChannel::fromDescriptor(fds[0]);
        writeAll(fds[1], "quit\n");
        // The channel goes while the writer still holds its end open: no hang.
    }
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(CommandChannel, ScriptFilesAreReadWholeAndNumbered) {
    const auto path = std::filesystem::temp_directory_path() / ("orvela-channel-" + std::to_string(::getpid()));
    std::ofstream(path) << "# start\r\n\r\ntap 1 2\r\nquit";
    auto channel = CommandChannel::fromFile(path);
    ASSERT_TRUE(channel) << channel.error();
    const auto lines = drain(**channel);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].number, 3);
    EXPECT_EQ(lines[2].text, "tap 1 2\r");
    EXPECT_EQ(lines[3].text, "quit");
    std::filesystem::remove(path);

    const auto missing = CommandChannel::fromFile(path);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "cannot read the script " + path.string());
    EXPECT_FALSE(CommandChannel::fromFile(std::filesystem::temp_directory_path()));
}

}  // namespace command_channel_tests
