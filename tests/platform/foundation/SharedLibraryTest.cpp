/*
 * Checks loading a shared library at run time and finding functions in it, with problems reported
 * as warnings instead of errors thrown at the caller. The fixture captures warnings from SetUp
 * until a test asks for them or TearDown runs. One test uses a library that does not exist, the
 * other the system maths library, and both count lines to show that a repeated failure is logged
 * once.
 */
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedLibrary.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <thread>
#include <vector>

namespace shared_library_tests {

namespace {

// Each case collects the warnings it logs.
class SharedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Once-only keys outlive a test, so a warning already given in one could be missing from
        // the next.
        foundation::resetLogOnceKeys();
        testsupport::LogCapture::begin(foundation::LogLevel::Warning);
    }
    void TearDown() override {
        // Ends the capture only if the test did not, so that each begin is matched by one end.
        if (!ended_) testsupport::LogCapture::end();
    }
    // The lines logged so far; the collecting ends.
    std::string logged() {
        ended_ = true;
        return testsupport::LogCapture::end();
    }

private:
    bool ended_ = false;
};

using Cosine = double (*)(double);

TEST_F(SharedLibraryTest, AMissingLibraryFailsEveryCallAndIsReportedOnce) {
    const foundation::SharedLibrary library("liborvela-not-installed.so.7", "Movies unavailable");
    // Threads asking at once open it once.
    std::vector<std::thread> threads;
    // Filled with a non-null address, so finding nullptr everywhere proves that each thread stored
    // its answer.
    std::vector<void*> handles(8, &handles);
    // Each thread writes its own element and takes the index by value, so no lock is needed.
    for (std::size_t i = 0; i < handles.size(); ++i) threads.emplace_back([&, i] { handles[i] = library.handle(); });
    for (auto& thread : threads) thread.join();
    for (void* handle : handles) EXPECT_EQ(handle, nullptr);
    // The empty function pointer gives find the type to return; it matches no real function, so
    // nothing is excluded.
    EXPECT_EQ(library.find("cos", Cosine{}), nullptr);
    EXPECT_NE(library.problem().find("liborvela-not-installed.so.7"), std::string::npos) << library.problem();
    // The whole log is this one line, although eight threads and a lookup all ran into the missing
    // library.
    EXPECT_EQ(logged(), "Movies unavailable: " + library.problem() + "\n");
}

TEST_F(SharedLibraryTest, AFunctionIsFoundInTheLibraryAndAMissingOneOrTheForwarderItselfIsNot) {
    const foundation::SharedLibrary library("libm.so.6", "Maths unavailable");
    ASSERT_NE(library.handle(), nullptr);
    EXPECT_EQ(library.problem(), "");
    const Cosine cosine = library.find("cos", Cosine{});
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);

    EXPECT_EQ(library.find("orvela_no_such_function", Cosine{}), nullptr);
    // Asked twice on purpose, so that the single-line check below covers a repeated miss.
    EXPECT_EQ(library.find("orvela_no_such_function", Cosine{}), nullptr);
    const std::string lines = logged();
    EXPECT_EQ(lines.rfind("Maths unavailable: ", 0), 0u) << lines;
    EXPECT_NE(lines.find("orvela_no_such_function"), std::string::npos) << lines;
    // The first newline is also the last character, which means there is exactly one line.
    EXPECT_EQ(lines.find('\n'), lines.size() - 1) << "one line: " << lines;

    // A lookup that would hand a forwarder back to itself finds nothing.
    const auto same = reinterpret_cast<Cosine>(dlsym(library.handle(), "cos"));
    // This lookup succeeded above with an empty pointer. Passing the function's own address makes
    // it return null, which keeps a wrapper of the same name from calling itself forever.
    EXPECT_EQ(library.find("cos", same), nullptr);
}

}  // namespace

}  // namespace shared_library_tests
