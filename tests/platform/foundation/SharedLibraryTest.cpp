#include "platform/foundation/Log.h"
#include "platform/foundation/SharedLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace shared_library_tests {

namespace {

class SharedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::resetLogOnceKeys();
        previous_ = foundation::setLogSink([this](foundation::LogLevel, const std::string& text) {
            std::lock_guard lock(mutex_);
            lines_.push_back(text);
        });
    }
    void TearDown() override { foundation::setLogSink(previous_); }

    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    foundation::LogSink previous_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

using Cosine = double (*)(double);

TEST_F(SharedLibraryTest, AMissingLibraryFailsEveryCallAndIsReportedOnce) {
    const foundation::SharedLibrary library("liborvela-not-installed.so.7", "Movies unavailable");
    // Threads asking at once open it once.
    std::vector<std::thread> threads;
    std::vector<void*> handles(8, &handles);
    for (std::size_t i = 0; i < handles.size(); ++i) threads.emplace_back([&, i] { handles[i] = library.handle(); });
    for (auto& thread : threads) thread.join();
    for (void* handle : handles) EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(library.find("cos", Cosine{}), nullptr);
    EXPECT_NE(library.problem().find("liborvela-not-installed.so.7"), std::string::npos) << library.problem();
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0], "Movies unavailable: " + library.problem());
}

TEST_F(SharedLibraryTest, AFunctionIsFoundInTheLibraryAndAMissingOneOrTheForwarderItselfIsNot) {
    const foundation::SharedLibrary library("libm.so.6", "Maths unavailable");
    ASSERT_NE(library.handle(), nullptr);
    EXPECT_EQ(library.problem(), "");
    const Cosine cosine = library.find("cos", Cosine{});
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);

    EXPECT_EQ(library.find("orvela_no_such_function", Cosine{}), nullptr);
    EXPECT_EQ(library.find("orvela_no_such_function", Cosine{}), nullptr);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].rfind("Maths unavailable: ", 0), 0u) << lines()[0];
    EXPECT_NE(lines()[0].find("orvela_no_such_function"), std::string::npos) << lines()[0];

    // A lookup that would hand a forwarder back to itself finds nothing.
    const auto same = reinterpret_cast<Cosine>(dlsym(library.handle(), "cos"));
    EXPECT_EQ(library.find("cos", same), nullptr);
}

}  // namespace

}  // namespace shared_library_tests
