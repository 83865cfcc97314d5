// The camera roll's grid follows a deletion that another process makes: two orvela processes on
// one home, the first showing the grid of three photos, the second deleting the newest photo from
// its own pager (the device's alert answered "Delete"). The first one's grid then shows two cells,
// changed by one batch update that removed the last item, not by a reload.
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace camera_roll_outside_change_run_tests {
namespace {

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string lineStarting(const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(start, 0) == 0) return line;
    }
    return {};
}

using CameraRollOutsideChangeRunTest = e2e::OrvelaScriptTest;

TEST_F(CameraRollOutsideChangeRunTest, ADeletionByAnotherProcessRemovesTheGridCellInOneBatchUpdate) {
    // One photo taken, two more imported from copies of it: three photos.
    const auto taken = run("capture", "wait-until camera-ready 120\nbutton capture-secondary\nwait-until library-count >= 1 120\nwait-until idle 120\nquit\n",
                           "--setting FileFormatNumberBackCamera=0 --setting SettingsShootingModeNumber=1");
    ASSERT_EQ(taken.status, 0) << taken.errors;
    fs::path source;
    for (const auto& entry : fs::recursive_directory_iterator(home.path / "data")) {
        if (entry.path().extension() == ".jpg") source = entry.path();
    }
    ASSERT_FALSE(source.empty());
    fs::copy_file(source, home.path / "second.jpg");
    fs::copy_file(source, home.path / "third.jpg");

    // The first process: the roll opened, back to the grid; it waits for the library to lose a
    // photo, lets its look at the index come round on the clock (the fixed wait: the library looks
    // for outside changes once a second, on a timer), and dumps the grid again once it is still.
    const std::string before = at("before.txt");
    e2e::ProcessResult shower;
    std::atomic<bool> showerDone{false};
    std::thread first([&] {
        shower = run("grid",
                     "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\n"
                     "tap 50 69\nwait-until still 120\nsnapshot " + at("before.png") + "\ndump " + before +
                         "\nwait-until library-count == 2 300\nwait 1\nwait-until still 120\ndump " +
                         at("after.txt") + "\nsnapshot " + at("after.png") + "\nquit\n",
                     "--verbose --import " + (home.path / "second.jpg").string() + " --import " + (home.path / "third.jpg").string());
        showerDone = true;
    });
    // The second process starts once the first one shows its grid (it has written the dump).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!fs::exists(before) && !showerDone && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    e2e::ProcessResult deleter;
    if (fs::exists(before)) {
        const auto folder = home.path / "second";
        fs::create_directories(folder);
        const auto script = home.write("delete.txt",
                                       "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\n"
                                       "wait-until shown Photo 120\ntap-shown Delete Photo\nwait-until presented AlertController 120\n"
                                       "tap-shown Delete\nwait-until library-count == 2 120\nwait-until idle 120\nquit\n");
        deleter = e2e::runProgram(ORVELA_EXECUTABLE,
                                  std::string(e2e::kGuidesSeen) + " --headless --home " + home.path.string() +
                                      " --camera-access granted --script " + script.string(),
                                  folder);
    }
    first.join();
    ASSERT_TRUE(fs::exists(before)) << shower.errors;
    ASSERT_EQ(deleter.status, 0) << deleter.errors;
    ASSERT_EQ(shower.status, 0) << shower.errors;
    e2e::keepForLooking(at("before.png"), "camera-roll-outside-before.png");
    e2e::keepForLooking(at("after.png"), "camera-roll-outside-after.png");

    const auto gridBefore = e2e::readFile(before);
    const auto gridAfter = e2e::readFile(at("after.txt"));
    EXPECT_EQ(lineStarting(gridBefore, "photos "), "photos 3");
    EXPECT_EQ(countOf(gridBefore, "CameraRollGCell"), 3) << gridBefore;
    EXPECT_EQ(lineStarting(gridAfter, "photos "), "photos 2");
    EXPECT_EQ(countOf(gridAfter, "CameraRollGCell"), 2) << gridAfter;
    EXPECT_EQ(countOf(gridAfter, "CameraRollGCell (0, 92, 129, 129)"), 1);
    EXPECT_EQ(countOf(gridAfter, "CameraRollGCell (130, 92, 129, 129)"), 1);
    EXPECT_EQ(countOf(gridAfter, "[CameraRollGC]"), 1) << "still the grid";
    // Heard from the index, applied as one batch update that removed the newest (last) item.
    EXPECT_EQ(countOf(shower.errors, "another process changed the library: 0 inserted, 1 removed, 0 changed"), 1) << shower.errors;
    EXPECT_EQ(countOf(shower.errors, "grid: a library change in one batch update: 1 removed, 0 inserted, 0 changed, 0 moved"), 1)
        << shower.errors;
    EXPECT_EQ(countOf(shower.errors, "reloads the grid"), 0);
}

}  // namespace
}  // namespace camera_roll_outside_change_run_tests
