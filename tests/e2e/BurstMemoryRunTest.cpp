// The memory a HEIF burst leaves behind: the resident size of orvela before the first press and
// once every photo of the burst is saved and the queues are idle. The encoders, the still-sized
// working memory and the heaps' free pages go back to the system at the end of a burst, so the
// process ends near where it began, however many photos the burst took. On the way, the photos
// waiting hold a bounded amount: the encoders' budget of pixels, the encoder at work and the few
// photos rendered ahead, whatever the number of presses. Twenty presses here; the count can be
// raised (ORVELA_MEMORY_PRESSES) for a longer run by hand.
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace burst_memory_run_tests {
namespace {

// A field of /proc/PID/status in kB; nothing when the process is gone.
std::optional<long> statusKB(int pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return std::nullopt;
}

// Waits until the file exists (a dump the script writes once the lines before it are done).
bool waitForFile(const fs::path& file, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The number of photos a dump counts.
int photosIn(const fs::path& dump) {
    std::istringstream lines(e2e::readFile(dump));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("photos ", 0) == 0) return std::atoi(line.c_str() + 7);
    return -1;
}

}  // namespace

TEST(BurstMemoryRun, TwentyHeifPressesPeakWithinTheBudgetAndEndWithinTwentyMegabytesOfTheStart) {
    int presses = 20;
    if (const char* asked = std::getenv("ORVELA_MEMORY_PRESSES"); asked && std::atoi(asked) > 0) presses = std::atoi(asked);
    e2e::TempHome home;
    const auto pidFile = home.path / "pid";
    std::ostringstream command;
    command << "echo $$ >" << pidFile << "; exec " << ORVELA_EXECUTABLE << " --headless --home " << (home.path / "home")
            << " --camera-access granted --setting SettingsShootingModeNumber=0 --setting FileFormatNumberBackCamera=6 "
            << e2e::kGuidesSeen << " >" << (home.path / "stdout.txt") << " 2>" << (home.path / "stderr.txt");
    FILE* input = ::popen(command.str().c_str(), "w");
    ASSERT_NE(input, nullptr);
    const auto send = [input](const std::string& lines) {
        std::fputs(lines.c_str(), input);
        std::fflush(input);
    };

    // Before the first press: the camera running, nothing queued.
    const auto before = home.path / "before.txt";
    send("wait-until camera-ready 120\nwait-until idle 120\ndump " + before.string() + "\n");
    const bool started = waitForFile(before, std::chrono::seconds(180));
    const int pid = std::atoi(e2e::readFile(pidFile).c_str());
    const auto residentBefore = statusKB(pid, "VmRSS");

    // The burst, and the photos saved.
    const auto after = home.path / "after.txt";
    std::string burst;
    for (int i = 0; i < presses; ++i) burst += "button capture-secondary\n";
    send(burst + "wait-until library-count >= " + std::to_string(presses) + " 900\nwait-until idle 900\ndump " +
         after.string() + "\n");
    const bool saved = started && waitForFile(after, std::chrono::seconds(1200));
    const auto residentAfter = statusKB(pid, "VmRSS");
    const auto peak = statusKB(pid, "VmHWM");

    send("quit\n");
    const int raw = ::pclose(input);
    ASSERT_TRUE(started && saved) << e2e::readFile(home.path / "stderr.txt");
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << e2e::readFile(home.path / "stderr.txt");
    EXPECT_EQ(photosIn(after), presses);
    ASSERT_TRUE(residentBefore && residentAfter);
    const long grownKB = *residentAfter - *residentBefore;
    std::printf("resident before the first press %ld MB, after %d photos saved %ld MB (%+ld MB), peak %ld MB\n",
                *residentBefore / 1024, presses, *residentAfter / 1024, grownKB / 1024, peak.value_or(0) / 1024);
    EXPECT_LE(grownKB, 20 * 1024) << "before " << *residentBefore << " kB, after " << *residentAfter << " kB";
    // About 640 MB on two cores: the process at rest, 200 MB of photos waiting for the encoder, the
    // encoder's working memory and two photos rendered ahead. Photos rendered for every press at
    // once would pass a gigabyte by the twentieth.
    EXPECT_LE(peak.value_or(0), 800 * 1024);
}
}  // namespace burst_memory_run_tests
