// Runs the orvela executable as a person or a script would: the icon sheets, a scripted run on
// each device profile, a bad line in a script, and a window under a virtual X server.
#include "host/IconSheet.h"
#include "platform/device/DeviceProfile.h"
#include "platform/gfx/Bitmap.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TempHome {
    fs::path path;
    TempHome() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() / ("orvela-e2e-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempHome() { fs::remove_all(path); }

    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return path / name;
    }
};

struct Result {
    int status = -1;
    std::string errors;
};

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs orvela with the arguments, standard input from /dev/null; `environment` goes before the
// command (e.g. "DISPLAY=:5").
Result run(const std::string& args, const fs::path& folder, const std::string& environment = "") {
    const auto errors = folder / "stderr.txt";
    const std::string command = environment + " " + std::string(ORVELA_EXECUTABLE) + " " + args +
                                " </dev/null >/dev/null 2>" + errors.string();
    const int raw = std::system(command.c_str());
    Result result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.errors = readFile(errors);
    return result;
}

void keepForLooking(const fs::path& file, const std::string& name) {
    const fs::path folder = fs::path(ORVELA_TEST_OUTPUT_DIR) / "e2e";
    fs::create_directories(folder);
    fs::copy_file(file, folder / name, fs::copy_options::overwrite_existing);
}

// A virtual X server on a free display, for as long as the object lives.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

bool hasXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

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
        ASSERT_TRUE(image.has_value()) << file;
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
    for (const auto& name : device::DeviceProfile::availableNames()) {
        SCOPED_TRACE(name);
        TempHome home;
        const auto profile = device::DeviceProfile::load(name);
        const auto shot = home.path / "screen.png";
        const auto script = home.write("script.txt", "# the first screen\nwait 0.5\nsnapshot " + shot.string() + "\n");
        const auto result = run("--headless --device " + name + " --home " + home.path.string() + " --script " +
                                    script.string(),
                                home.path);
        EXPECT_EQ(result.status, 0) << result.errors;
        auto image = gfx::Bitmap::readPNG(shot);
        ASSERT_TRUE(image.has_value()) << result.errors;
        EXPECT_EQ(image->pixelWidth(), static_cast<int>(profile.screenPixelSize().width));
        EXPECT_EQ(image->pixelHeight(), static_cast<int>(profile.screenPixelSize().height));
        // Settings and library live under the home folder given.
        EXPECT_TRUE(fs::is_directory(home.path / "config"));
        EXPECT_TRUE(fs::is_directory(home.path / "data"));
        keepForLooking(shot, "screen-" + name + ".png");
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

TEST(OrvelaRun, WindowUnderAVirtualDisplayTakesScriptedTouches) {
    if (!hasXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    TempHome home;
    const auto shot = home.path / "window.png";
    const auto profile = device::DeviceProfile::load("phone-notched");
    const double middleX = profile.screenSize.width / 2;
    const double middleY = profile.screenSize.height / 2;
    const auto script = home.write("script.txt", "wait 0.3\ntap " + std::to_string(middleX) + " " +
                                                     std::to_string(middleY) + "\nwait 0.2\nsnapshot " +
                                                     shot.string() + "\nquit\n");
    const auto result = run("--window --trace-touches --home " + home.path.string() + " --script " + script.string(),
                            home.path, "DISPLAY=" + x.display());
    EXPECT_EQ(result.status, 0) << result.errors;
    // One line per touch, naming the view that the touch landed on.
    const auto trace = result.errors.find("touch " + std::to_string(static_cast<int>(middleX)));
    ASSERT_NE(trace, std::string::npos) << result.errors;
    const auto line = result.errors.substr(trace, result.errors.find('\n', trace) - trace);
    EXPECT_EQ(line.find("no view"), std::string::npos) << line;
    EXPECT_TRUE(fs::exists(shot));
}
