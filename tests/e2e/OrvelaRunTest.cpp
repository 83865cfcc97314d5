// Runs the orvela executable as a person or a script would: the icon sheets, a scripted run on
// each device profile, a bad line in a script, and a window under a virtual X server that a
// scripted tap on the shutter reaches.
#include "host/IconSheet.h"
#include "platform/device/DeviceProfile.h"
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace orvela_run_tests {
namespace {

using e2e::hasXvfb;
using e2e::keepForLooking;
using e2e::TempHome;
using e2e::VirtualDisplay;

// What a window's run needs beside its display. Under the address sanitizer, the software GL
// driver that the X client library loads at run time is kept loaded to the end: it is unloaded
// when the display closes, with blocks its own statics still point to, and the leak checker (which
// runs at exit, when those statics are gone) reports them, on a stack it can no longer name, so no
// suppression can match it.
std::string windowEnvironment(const std::string& display) {
    std::string environment = "DISPLAY=" + display;
#if defined(__SANITIZE_ADDRESS__)
    const fs::path driver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
    if (fs::exists(driver)) {
        const char* options = std::getenv("ASAN_OPTIONS");
        environment += " LD_PRELOAD=" + driver.string() + " ASAN_OPTIONS=" +
                       (options && *options ? std::string(options) + ":" : std::string()) +
                       "verify_asan_link_order=0";
    }
#endif
    return environment;
}

e2e::ProcessResult run(const std::string& args, const fs::path& folder, const std::string& environment = "") {
    // The manual screens' quick guides are taken as seen: these runs are about other things.
    return e2e::runProgram(ORVELA_EXECUTABLE,
                           "--setting exposureScreenVisited=true --setting isoScreenVisited=true "
                           "--setting focusScreenVisited=true --setting wbScreenVisited=true " + args,
                           folder, environment);
}

}  // namespace

TEST(OrvelaRun, WritesOneReadableSheetPerIconFamily) {
    TempHome home;
    const auto sheets = home.path / "icon-sheets";
    ASSERT_EQ(run("--icon-sheets " + sheets.string(), home.path).status, 0);
    const auto families = IconSheet::families();
    for (const auto& family : families) {
        const auto file = sheets / (family.name + ".png");
        ASSERT_TRUE(fs::exists(file)) << file;
        auto image = gfx::Bitmap::readPNG(file);
        ASSERT_TRUE(image) << file;
        // Three scales of every icon side by side: the sheet is wider than the three cells.
        const auto& first = family.icons.front();
        EXPECT_GT(image->pixelWidth(), first.designSize.width * 6) << family.name;
        EXPECT_GT(image->pixelHeight(), first.designSize.height * 3 * family.icons.size());
    }
}

TEST(OrvelaRun, RejectsAnUnknownArgumentWithoutWritingAnything) {
    TempHome home;
    const auto result = run("--bogus --home " + home.path.string() + " --icon-sheets " +
                                (home.path / "icon-sheets").string(),
                            home.path);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors.rfind("orvela: unknown argument \"--bogus\"\nusage: orvela", 0), 0u) << result.errors;
    EXPECT_FALSE(fs::exists(home.path / "icon-sheets"));
    EXPECT_FALSE(fs::exists(home.path / "config"));
}

TEST(OrvelaRun, ScriptedSnapshotOfEveryDeviceProfile) {
    // One run per profile, each in its own home, side by side.
    const auto names = device::DeviceProfile::availableNames();
    e2e::runAtOnce(names.size(), 3, [&](std::size_t i) {
        const auto& name = names[i];
        SCOPED_TRACE(name);
        TempHome home;
        const auto profile = *device::DeviceProfile::load(name);
        const auto shot = home.path / "screen.png";
        const auto script = home.write("script.txt", "# the first screen, once the blur over the starting camera has faded\nwait-until camera-ready 120\nwait-until still 120\nsnapshot " + shot.string() + "\n");
        const auto result = run("--headless --device " + name + " --home " + home.path.string() + " --script " +
                                    script.string(),
                                home.path);
        EXPECT_EQ(result.status, 0) << result.errors;
        auto image = gfx::Bitmap::readPNG(shot);
        ASSERT_TRUE(image) << result.errors;
        EXPECT_EQ(image->pixelWidth(), static_cast<int>(profile.screenPixelSize().width));
        EXPECT_EQ(image->pixelHeight(), static_cast<int>(profile.screenPixelSize().height));
        // Settings and library live under the home folder given.
        EXPECT_TRUE(fs::is_directory(home.path / "config"));
        EXPECT_TRUE(fs::is_directory(home.path / "data"));
        keepForLooking(shot, "screen-" + name + ".png");
    });
}

TEST(OrvelaRun, ARunIsQuietUnlessAskedToBeVerbose) {
    TempHome home;
    const auto script = home.write("script.txt", "wait-until camera-ready 120\nstate background\nstate active\n"
                                                 "wait-until camera-ready 120\n");
    const std::string arguments = "--headless --home " + home.path.string() + " --script " + script.string();
    const auto quiet = run(arguments, home.path);
    EXPECT_EQ(quiet.status, 0) << quiet.errors;
    EXPECT_EQ(quiet.output, "");
    EXPECT_EQ(quiet.errors, "");
    // The option and the environment variable each bring the application's own lines back, on
    // stderr, as log lines.
    for (const auto& [extra, environment] : {std::pair<std::string, std::string>{" --verbose", ""},
                                             {"", "ORVELA_VERBOSE=1"}}) {
        SCOPED_TRACE(extra + environment);
        const auto verbose = run(arguments + extra, home.path, environment);
        EXPECT_EQ(verbose.status, 0) << verbose.errors;
        EXPECT_EQ(verbose.output, "");
        for (const char* line : {"[orvela debug] setupViews\n", "[orvela debug] applicationDidBecomeActive\n",
                                 "[orvela debug] viewDidAppear\n", "[orvela debug] applicationWillEnterForeground\n"})
            EXPECT_NE(verbose.errors.find(line), std::string::npos) << line << verbose.errors;
    }
}

TEST(OrvelaRun, ABadLineIsReportedAndTheScriptGoesOn) {
    TempHome home;
    const auto shot = home.path / "after.png";
    const auto script = home.write("script.txt", "tap 10\nbutton volume-up\nsnapshot " + shot.string() + "\n");
    const auto result = run("--headless --home " + home.path.string() + " --script " + script.string(), home.path);
    // The run went to the end, but reports that a line failed.
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("line 1: tap: expected X Y, got 1 argument\n"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("line 2"), std::string::npos) << result.errors;
    EXPECT_TRUE(fs::exists(shot));
}

TEST(OrvelaRun, WindowUnderAVirtualDisplayTakesAScriptedTapOnTheShutter) {
    if (!hasXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    TempHome home;
    const auto shot = home.path / "window.png";
    // The shutter's centre on the notched phone in portrait: the middle of the screen's width, 84
    // points above its bottom edge (an 88-point disc; a few points off still land on it).
    const std::string shutter = "195 760";
    const auto script =
        home.write("script.txt", "wait-until camera-ready 120\ntap " + shutter + "\nwait-until still 120\nsnapshot " + shot.string() + "\nquit\n");
    const auto result = run("--window --trace-touches --device phone-notched --home " + home.path.string() +
                                " --script " + script.string(),
                            home.path, windowEnvironment(x.display()));
    EXPECT_EQ(result.status, 0) << result.errors;
    // One line per touch, naming the class of the view that the touch landed on.
    EXPECT_NE(result.errors.find("touch " + shutter + ": ShutterButton\n"), std::string::npos) << result.errors;
    ASSERT_TRUE(fs::exists(shot));
    keepForLooking(shot, "window-after-shutter-tap.png");
}
// The window draws again only what changed: on a still screen (the camera refused: no preview
// runs), nothing at all from one look to the next.
TEST(OrvelaRun, AStillScreenInAWindowDrawsNothing) {
    if (!hasXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    TempHome home;
    const auto first = home.path / "first.txt", second = home.path / "second.txt";
    const auto shot = home.path / "still.png";
    // The wait between the two looks is the stretch of time that stays still.
    const auto script = home.write("script.txt", "wait-until still 120\ndump " + first.string() + "\nwait 1\ndump " +
                                                     second.string() + "\nsnapshot " + shot.string() + "\nquit\n");
    const auto result = run("--window --camera-access denied --device phone-notched --home " + home.path.string() +
                                " --script " + script.string(),
                            home.path, windowEnvironment(x.display()));
    EXPECT_EQ(result.status, 0) << result.errors;
    const auto drawn = [](const fs::path& dump) {
        std::ifstream in(dump);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("window drawn ", 0) == 0) return line;
        return std::string();
    };
    const std::string before = drawn(first), after = drawn(second);
    EXPECT_NE(before, "");
    EXPECT_NE(before, "window drawn 0 areas 0 pixels");
    EXPECT_EQ(after, before);
    keepForLooking(shot, "window-still-screen.png");
}

// A device whose clock stands in the year 10001 (faked for the process) saves its photo dated
// the last second a four-digit year can say in any zone, not a date wrapped into another century,
// nor one its clock ran on to after the launch (the virtual clock moves five seconds on first).
TEST(OrvelaRun, AClockFarAheadDatesThePhotoAtTheLastDateItCanWrite) {
    if (std::system("command -v faketime >/dev/null 2>&1") != 0) GTEST_SKIP() << "faketime is not installed";
    if (std::system("command -v exiftool >/dev/null 2>&1") != 0) GTEST_SKIP() << "exiftool is not installed";
    const e2e::TempHome home;
    const auto script = home.write("s.txt", "wait-until camera-ready 120\nwait 5\nbutton volume-up\nwait-until library-count >= 1 120\n"
                                            "wait-until idle 120\nquit\n");
    const auto run = e2e::runProgram("faketime", "-f +2912500d " + std::string(ORVELA_EXECUTABLE) +
                                                     " --headless --virtual-clock --camera-access granted --photos-answer granted --setting FileFormatNumberBackCamera=0 "
                                                     "--home " + home.path.string() + " --script " + script.string(),
                                     home.path, "TZ=UTC");
    ASSERT_EQ(run.status, 0) << run.errors;
    fs::path photo;
    for (const auto& entry : fs::recursive_directory_iterator(home.path / "data" / "photos" / "originals"))
        if (entry.path().extension() == ".jpg") photo = entry.path();
    ASSERT_FALSE(photo.empty());
    const auto tags = e2e::runProgram("exiftool", "-s -s -s -DateTimeOriginal '" + photo.string() + "'", home.path);
    std::printf("year 10001 clock: DateTimeOriginal %s", tags.output.c_str());
    EXPECT_EQ(tags.output.substr(0, 19), "9999:12:30 23:59:59") << tags.output;
}

// SIGTERM ends a run as `quit` does even while the script waits for a condition that will not come:
// the wait is given up at once, not at its deadline, and counts as no failure.
TEST(OrvelaRun, SigtermEndsAWaitUntilAtOnce) {
    e2e::TempHome home;
    const auto started = home.path / "started.txt";
    const auto script = home.write("wait.txt", "wait-until camera-ready 120\ndump " + started.string() +
                                                   "\nwait-until library-count >= 99 1500\n");
    const std::string command = std::string("exec ") + ORVELA_EXECUTABLE + " --headless --camera-access granted --home " +
                                (home.path / "home").string() + " --script " + script.string() + " </dev/null >" +
                                (home.path / "out.txt").string() + " 2>" + (home.path / "err.txt").string();
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    // Bounds on the real clock, far beyond what either step takes, so that a fault fails the test
    // rather than hanging it.
    const auto waitFor = [](const std::function<bool()>& condition, std::chrono::seconds bound) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    };
    int status = 0;
    const bool begun = waitFor([&] { return fs::exists(started); }, std::chrono::seconds(300));
    EXPECT_TRUE(begun) << "the camera did not come up";
    ::kill(pid, SIGTERM);
    const bool ended = waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(120));
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "the run went on waiting after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << e2e::readFile(home.path / "err.txt");
    EXPECT_EQ(e2e::readFile(home.path / "err.txt").find("not met"), std::string::npos);
}

}  // namespace orvela_run_tests
