// Entry point shared by every test program.
//
// Each test starts from a clean slate:
// - time is virtual: nothing waits for the wall clock, and Clock::advance() runs what falls due.
//   The clock stands at Clock::kVirtualStart with nothing scheduled, so no timer or delayed block
//   of one test can fire in the next;
// - the settings store lives in an empty temporary folder of the test's own, so no test reads or
//   writes the user's settings or another test's. The folders are removed when the program ends.
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace test_main {

class FreshState : public ::testing::EmptyTestEventListener {
public:
    explicit FreshState(std::filesystem::path root) : root_(std::move(root)) {}

    void OnTestStart(const ::testing::TestInfo&) override {
        dispatch::Clock::useVirtualTime();
        defaults::UserDefaults::setStorageFolder(root_ / ("test-" + std::to_string(++count_)));
    }

private:
    std::filesystem::path root_;
    int count_ = 0;
};

std::filesystem::path makeTemporaryRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvela-tests-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("cannot make a temporary folder for the tests");
        std::exit(EXIT_FAILURE);
    }
    return pattern;
}

}  // namespace test_main

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    dispatch::Clock::useVirtualTime();
    const std::filesystem::path root = test_main::makeTemporaryRoot();
    defaults::UserDefaults::setStorageFolder(root / "outside-tests");
    // The listener list takes ownership.
    ::testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<test_main::FreshState>(root).release());
    const int result = RUN_ALL_TESTS();
    defaults::UserDefaults::setStorageFolder({});
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return result;
}
