// What the end-to-end tests share: a scratch folder per test, running a program of the build the
// way a shell would, keeping its pictures for looking at, and a virtual X server.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>

namespace e2e {

// A fresh folder named after the running test, one of its own for each object, removed with the
// object.
struct TempHome {
    std::filesystem::path path;
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    // Writes `text` to a file of the folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& text) const;
};

struct ProcessResult {
    // The exit status; -1 when the program did not exit normally.
    int status = -1;
    std::string output;
    std::string errors;
};

std::string readFile(const std::filesystem::path& path);

// The lines of a text (a dump, a log), without their line ends.
std::vector<std::string> lines(const std::string& text);

// Runs `program` with the arguments, standard input from /dev/null, its output and errors
// collected in files of `folder`; `environment` goes before the command (e.g. "DISPLAY=:5").
ProcessResult runProgram(const std::string& program, const std::string& args, const std::filesystem::path& folder,
                         const std::string& environment = "");

// Calls run(i) for every i below count, at most atOnce at a time on threads of their own: each
// starts as soon as one before it has returned (a long run does not hold the others back). Returns
// once every call has returned. A call's failed assertions are the test's; it reports what it
// found rather than stopping the test.
void runAtOnce(std::size_t count, std::size_t atOnce, const std::function<void(std::size_t)>& run);

// Makes every call, side by side as runAtOnce does: for launches that do not depend on each other.
void runSideBySide(const std::vector<std::function<void()>>& calls, std::size_t atOnce = 3);

// Copies a picture to the test output folder (e2e/<name>) to be looked at.
void keepForLooking(const std::filesystem::path& file, const std::string& name);

// The settings that count the manual screens' first-use guides as seen, so that none covers the
// camera screen of a run.
inline constexpr const char* kGuidesSeen = "--setting exposureScreenVisited=true --setting isoScreenVisited=true "
                                           "--setting focusScreenVisited=true --setting wbScreenVisited=true";

// Runs orvela headless on the script (written as NAME.txt into the home), in the home, with camera
// access, the guides seen and the extra options; its output goes to files of the home.
ProcessResult runScript(const TempHome& home, const std::string& name, const std::string& script,
                        const std::string& options = "");

// A test that runs orvela headless on scripts, all in one home, with camera access and the guides
// seen.
class OrvelaScriptTest : public ::testing::Test {
protected:
    // Writes the script as NAME.txt into the home and runs it, with the extra options.
    ProcessResult run(const std::string& name, const std::string& script, const std::string& options = "");
    // A file of the home.
    std::string at(const std::string& name) const { return (home.path / name).string(); }

    TempHome home;
};

// A virtual X server on a free display, for as long as the object lives.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

bool hasXvfb();

}  // namespace e2e
