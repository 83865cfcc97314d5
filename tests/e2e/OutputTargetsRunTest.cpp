// Where a run is told to write a file (halvo's --out, a script's snapshot and dump), only a new
// regular file takes the name: a device, a folder or a symbolic link there is refused with an
// error that names it, and left exactly as it was; what a link leads to is never written.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace output_targets_run_tests {
namespace {

using e2e::TempHome;

// What stands at a path, links not followed: a file's bytes, a link's target, a folder's
// entries, a device's numbers.
std::string entryAt(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "<none>";
    std::error_code ignored;
    switch (info.st_mode & S_IFMT) {
    case S_IFREG: return "file " + e2e::readFile(path);
    case S_IFLNK: return "link " + fs::read_symlink(path, ignored).string();
    case S_IFDIR: {
        std::string names = "folder";
        for (const auto& entry : fs::directory_iterator(path)) names += " " + entry.path().filename().string();
        return names;
    }
    case S_IFIFO: return "pipe";
    case S_IFCHR: return "device " + std::to_string(major(info.st_rdev)) + "," + std::to_string(minor(info.st_rdev));
    default: return "other";
    }
}

struct Target {
    const char* name;
    // Part of the refusal's text.
    const char* refusal;
};

// The targets, made in `folder`: a device node where the system lets the test make one (a null
// device of its own, harmless to write), a pipe, a folder and links. Returns those made.
std::vector<Target> makeTargets(const fs::path& folder) {
    fs::create_directories(folder / "folder.png");
    std::vector<Target> made;
    if (::mknod((folder / "device.png").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        made.push_back({"device.png", "not a regular file"});
    }
    EXPECT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    made.push_back({"pipe.png", "not a regular file"});
    {
        std::FILE* keep = std::fopen((folder / "folder.png" / "keep.txt").c_str(), "w");
        std::fputs("kept", keep);
        std::fclose(keep);
        std::FILE* outside = std::fopen((folder / "elsewhere.txt").c_str(), "w");
        std::fputs("not to be written", outside);
        std::fclose(outside);
    }
    made.push_back({"folder.png", "it is a folder"});
    fs::create_symlink(folder / "elsewhere.txt", folder / "link.png");
    made.push_back({"link.png", "it is a symbolic link"});
    fs::create_symlink(folder / "folder.png", folder / "link-to-folder.png");
    made.push_back({"link-to-folder.png", "it is a symbolic link"});
    fs::create_symlink(folder / "nowhere.png", folder / "link-to-nothing.png");
    made.push_back({"link-to-nothing.png", "it is a symbolic link"});
    return made;
}

}  // namespace

TEST(OutputTargetsRun, HalvoRefusesWhatIsNotARegularFile) {
    TempHome home;
    const fs::path folder = home.path / "targets";
    const auto targets = makeTargets(folder);
    for (const auto& target : targets) {
        SCOPED_TRACE(target.name);
        const fs::path path = folder / target.name;
        const std::string before = entryAt(path);
        const auto result = e2e::runProgram(HALVO_EXECUTABLE, "--home " + home.path.string() +
                                                                  " render Golden_Hour_Widget --out " + path.string(),
                                            home.path);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.errors.find("cannot write " + path.string() + ": "), std::string::npos) << result.errors;
        EXPECT_NE(result.errors.find(target.refusal), std::string::npos) << result.errors;
        EXPECT_EQ(entryAt(path), before);
    }
    EXPECT_EQ(entryAt(folder / "elsewhere.txt"), "file not to be written");
    EXPECT_EQ(entryAt(folder / "nowhere.png"), "<none>");

    // A free name and a regular file are written, the file replaced whole.
    for (const char* name : {"new.png", "elsewhere.txt"}) {
        const auto result = e2e::runProgram(HALVO_EXECUTABLE, "--home " + home.path.string() +
                                                                  " render Golden_Hour_Widget --out " + (folder / name).string(),
                                            home.path);
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_TRUE(gfx::Bitmap::readPNG(folder / name, 3)) << name;
    }
}

TEST(OutputTargetsRun, SnapshotAndDumpRefuseWhatIsNotARegularFile) {
    TempHome home;
    const fs::path folder = home.path / "targets";
    const auto targets = makeTargets(folder);
    std::vector<std::string> before;
    std::string script = "wait-until camera-ready 120\n";
    for (const auto& target : targets) {
        before.push_back(entryAt(folder / target.name));
        script += "snapshot " + (folder / target.name).string() + "\n";
        script += "dump " + (folder / target.name).string() + "\n";
    }
    // The run goes on past each refusal: a free name still takes its picture and its dump.
    script += "snapshot " + (folder / "screen.png").string() + "\ndump " + (folder / "dump.txt").string() + "\nquit\n";
    const auto result = e2e::runScript(home, "targets", script);
    // Refused lines end the run as failed.
    EXPECT_EQ(result.status, 1) << result.errors;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(targets[i].name);
        const fs::path path = folder / targets[i].name;
        for (const char* command : {"snapshot", "dump"}) {
            const auto at = result.errors.find(std::string(command) + ": cannot write " + path.string() + ": ");
            ASSERT_NE(at, std::string::npos) << command << "\n" << result.errors;
            const auto line = result.errors.substr(at, result.errors.find('\n', at) - at);
            EXPECT_NE(line.find(targets[i].refusal), std::string::npos) << line;
        }
        EXPECT_EQ(entryAt(path), before[i]);
    }
    EXPECT_EQ(entryAt(folder / "elsewhere.txt"), "file not to be written");
    EXPECT_EQ(entryAt(folder / "nowhere.png"), "<none>");
    EXPECT_TRUE(gfx::Bitmap::readPNG(folder / "screen.png", 3));
    EXPECT_NE(e2e::readFile(folder / "dump.txt").find("controllers "), std::string::npos);
}

}  // namespace output_targets_run_tests
