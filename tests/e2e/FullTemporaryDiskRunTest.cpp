// A full temporary folder on a real file system (a small tmpfs in a mount namespace of its own,
// filled to the last byte) while the library has room: a TIFF press and a RAW+ press. Each alert
// says in plain words that the storage is full and what was kept, every alert is shown in turn,
// nothing is left half-written in the temporary folder, and the library matches its files.
#include "tests/e2e/support/LibraryCheck.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace full_temporary_disk_run_tests {
namespace {

struct Press {
    const char* name;
    int fileFormat;
    // The alert's words.
    std::string alert;
    // The photos in the library after the press, and their files.
    std::size_t assets;
    std::size_t files;
};

// The files under an asset's folders of the library.
std::vector<std::string> originals(const fs::path& data) {
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(data / "photos" / "originals", ignored))
        if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    return files;
}

TEST(FullTemporaryDiskRunTest, AFullTemporaryFolderIsToldInPlainWordsAndLeavesNothingHalfWritten) {
    e2e::TempHome home;
    const fs::path out = home.path;
    const fs::path tmp = out / "tmp";
    fs::create_directories(tmp);
    const std::vector<Press> presses = {
        {"tiff", 2, "The TIFF photo could not be saved: the device's storage is full.", 0, 0},
        {"raw", 5,
         "The RAW file (DNG) could not be saved: the device's storage is full. The processed photo is saved without it.",
         1, 1},
    };
    std::string script =
        "set -u\n"
        "mount -t tmpfs -o size=1m tmpfs " + tmp.string() + " || exit 77\n" +
        "dd if=/dev/zero of=" + (tmp / "filler").string() + " bs=4k >/dev/null 2>&1\n";
    for (const auto& press : presses) {
        const std::string name = press.name;
        // The press, each alert looked at and closed, then the screen once all is done.
        std::ofstream(out / (name + ".txt"))
            << "wait-until camera-ready 120\nbutton capture-secondary\n"
            << "wait-until presented AlertController 120\nwait-until still 120\n"
            << "dump " << (out / (name + "-alert.txt")).string() << "\nsnapshot " << (out / (name + "-alert.png")).string()
            << "\ntap-shown OK\nwait-until idle 120\nwait-until still 120\n"
            << "dump " << (out / (name + "-end.txt")).string() << "\n";
        script += "TMPDIR=" + tmp.string() + " " + ORVELA_EXECUTABLE + " " + e2e::kGuidesSeen + " --headless --home " +
                  (out / "home").string() + " --camera-access granted --setting FileFormatNumberBackCamera=" +
                  std::to_string(press.fileFormat) + " --setting SettingsShootingModeNumber=1 --script " +
                  (out / (name + ".txt")).string() + " </dev/null >" + (out / (name + "-out.txt")).string() + " 2>" +
                  (out / (name + "-errors.txt")).string() + "; echo $? >" + (out / (name + "-status")).string() + "\n";
        // The library as the press left it.
        script += "cp -a " + (out / "home" / "data").string() + " " + (out / (name + "-data")).string() + "\n";
    }
    script += "ls -A " + tmp.string() + " >" + (out / "tmp-listing.txt").string() + "\n";
    std::ofstream(out / "full.sh") << script;
    const auto run = e2e::runProgram("unshare", "--map-root-user --mount sh " + (out / "full.sh").string(), out);
    if (run.status == 77 || (run.status != 0 && run.errors.find("unshare") != std::string::npos)) {
        GTEST_SKIP() << "no tmpfs of its own can be made here: " << run.errors;
    }
    ASSERT_EQ(run.status, 0) << run.errors;
    // Nothing half-written left behind in the temporary folder.
    EXPECT_EQ(e2e::readFile(out / "tmp-listing.txt"), "filler\n");
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        const std::string name = press.name;
        const std::string errors = e2e::readFile(out / (name + "-errors.txt"));
        EXPECT_EQ(e2e::readFile(out / (name + "-status")), "0\n") << errors;
        EXPECT_EQ(errors.find("already presents another"), std::string::npos) << errors;
        const std::string alert = e2e::readFile(out / (name + "-alert.txt"));
        EXPECT_NE(alert.find("\"" + press.alert + "\""), std::string::npos) << alert;
        const std::string end = e2e::readFile(out / (name + "-end.txt"));
        EXPECT_EQ(end.find("AlertController"), std::string::npos) << "no second alert: " << end;
        const auto check = e2e::checkLibrary(out / (name + "-data"));
        EXPECT_EQ(check.assets, press.assets);
        EXPECT_EQ(check.assetIdentifiers, check.folders) << "every asset has its folder, and no folder is left over";
        EXPECT_TRUE(check.unreadable.empty()) << ::testing::PrintToString(check.unreadable);
        const auto files = originals(out / (name + "-data"));
        EXPECT_EQ(files.size(), press.files) << ::testing::PrintToString(files);
        e2e::keepForLooking(out / (name + "-alert.png"), "full-temporary-disk-" + name + ".png");
    }
}

}  // namespace
}  // namespace full_temporary_disk_run_tests
