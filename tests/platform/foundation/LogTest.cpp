/*
 * Checks the logging functions along two routes: through an installed sink, and to stderr when
 * there is none. The sink, the threshold and the set of once-only keys are process-wide, so the
 * tests save or reset them and put them back. The fixture records each line as "level: text" under
 * a mutex, which lets the threaded test log through the same sink. The stderr tests do without the
 * fixture, because its sink would take the messages.
 */
#include "platform/foundation/DebugLog.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace log_tests {

using foundation::LogLevel;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keys used by an earlier test would otherwise make logOnce stay silent here.
        foundation::resetLogOnceKeys();
        // Installing a sink returns the one it replaces, which is kept for TearDown. The lambda
        // holds a pointer to this fixture, so it must not stay installed after the test ends.
        previous_ = foundation::setLogSink([this](LogLevel level, const std::string& text) {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::string(foundation::logLevelName(level)) + ": " + text);
        });
    }
    void TearDown() override { foundation::setLogSink(previous_); }

    // Returns a copy made under the lock, so a test can compare it without holding the mutex.
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    foundation::LogSink previous_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST_F(LogTest, SinkReceivesMessagesAndOnceMeansOncePerKey) {
    foundation::logMessage(LogLevel::Info, "session started");
    // The return value tells whether the line was logged. With no level given it goes out as a
    // warning, as the expected list shows, and the repeat with the same key adds nothing.
    EXPECT_TRUE(foundation::logOnce("missing-colour:Grey", "no colour named Grey"));
    EXPECT_FALSE(foundation::logOnce("missing-colour:Grey", "no colour named Grey"));
    EXPECT_TRUE(foundation::logOnce("missing-colour:White", "no colour named White", LogLevel::Error));
    EXPECT_EQ(lines(), (std::vector<std::string>{"info: session started", "warning: no colour named Grey",
                                                 "error: no colour named White"}));
}

TEST_F(LogTest, LogOnceHoldsAcrossThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) {
                foundation::logOnce("shared", "printed once");
                foundation::logMessage(LogLevel::Debug, "line");
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const auto all = lines();
    EXPECT_EQ(std::count(all.begin(), all.end(), "warning: printed once"), 1);
    // Eight threads log 100 debug lines each, plus the single shared warning: 8 * 100 + 1 = 801. A
    // lost line or a second warning would change the total.
    EXPECT_EQ(all.size(), 801u);
}

TEST(LogStderrTest, WritesToStderrWithoutASink) {
    ::testing::internal::CaptureStderr();
    foundation::logMessage(LogLevel::Warning, "moved aside a corrupt file");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[orvela warning] moved aside a corrupt file\n");
}

TEST(LogStderrTest, StderrShowsWhatIsWrongUnlessVerboseWhileASinkHearsEverything) {
    // Kept so that the threshold can be put back at the end for later tests.
    const auto threshold = foundation::logThreshold();
    foundation::setLogThreshold(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    // Debug and info lie below the Warning threshold, so only the error reaches stderr.
    foundation::logDebug("picker2ValueChanged : ", 5);
    foundation::logMessage(LogLevel::Info, "sessionDidStop");
    foundation::logMessage(LogLevel::Error, "could not save");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[orvela error] could not save\n");

    foundation::setLogThreshold(LogLevel::Debug);
    ::testing::internal::CaptureStderr();
    // The arguments are joined into one text, with the number written as digits right after the
    // string's own trailing space.
    foundation::logDebug("Split Screen Check ", 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[orvela debug] Split Screen Check 2\n");

    // Raised again so that the debug line below would be dropped on stderr; its arrival in the
    // sink shows that the threshold does not filter sinks.
    foundation::setLogThreshold(LogLevel::Warning);
    std::vector<std::string> heard;
    const auto previous = foundation::setLogSink([&](LogLevel level, const std::string& text) {
        heard.push_back(std::string(foundation::logLevelName(level)) + ": " + text);
    });
    foundation::logDebug("setupViews");
    // The sink writes to a local vector by reference, so it has to be taken out before that vector
    // goes away.
    foundation::setLogSink(previous);
    foundation::setLogThreshold(threshold);
    EXPECT_EQ(heard, std::vector<std::string>{"debug: setupViews"});
}

}  // namespace

}  // namespace log_tests
