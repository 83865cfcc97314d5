// The photo pager by script on the default phone: three photos (JPEG, HEIF, RAW with HEIF); the
// roll opened from the camera on the newest photo with the "Show Last Photo" activity; a swipe to
// the photo before and back, each page showing its picture; a double tap that zooms to twice,
// and a pinch on to five times, the largest zoom; the metadata panel dragged open.
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace photo_pager_run_tests {
namespace {

using e2e::TempHome;

std::string lineOf(const std::string& dump, const std::string& what) {
    std::istringstream text(dump);
    for (std::string line; std::getline(text, line);) {
        if (line.find(what) != std::string::npos) return line;
    }
    return {};
}

// The page's image view: the line after the page's scroll view.
std::string pageImageLine(const std::string& dump) {
    std::istringstream text(dump);
    bool inPage = false;
    for (std::string line; std::getline(text, line);) {
        if (line.find("[CameraRollPhotoVC]") != std::string::npos) inPage = true;
        if (inPage && line.find("ui::ImageView") != std::string::npos) return line;
    }
    return {};
}

// The order in which pages appeared, from the log.
std::vector<std::string> appearances(const std::string& log) {
    std::vector<std::string> pages;
    std::istringstream text(log);
    for (std::string line; std::getline(text, line);) {
        const auto at = line.find("viewDidAppear ");
        if (at != std::string::npos && line.size() > at + 14) pages.push_back(line.substr(at + 14));
    }
    return pages;
}

using PhotoPagerRunTest = e2e::OrvelaScriptTest;

}  // namespace

TEST_F(PhotoPagerRunTest, PagesBetweenPhotosAndZoomsByDoubleTapAndPinch) {
    for (const int format : {0, 6, 5}) {
        const auto result = run("capture" + std::to_string(format), "wait-until camera-ready 120\nbutton capture-secondary\nwait-until still 120\nquit\n",
                                "--setting FileFormatNumberBackCamera=" + std::to_string(format) +
                                    " --setting SettingsShootingModeNumber=1");
        ASSERT_EQ(result.status, 0) << result.errors;
    }
    const std::string settle = "wait-until still 120\nwait-until shown Photo 120\n";
    const auto paged = run("pager",
                           "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\n" + settle +
                               "dump " + at("newest.txt") + "\nsnapshot " + at("newest.png") +
                               // To the photo before, then back.
                               "\ndrag 60 420 360 420 0.25\n" + settle + "dump " + at("before.txt") + "\nsnapshot " + at("before.png") +
                               "\ndrag 330 420 30 420 0.25\n" + settle + "dump " + at("back.txt") +
                               // A double tap zooms to twice; a pinch goes on to the largest zoom.
                               "\ntap 195 420\ntap 195 420\nwait-until still 120\ndump " + at("double.txt") + "\nsnapshot " + at("double.png") +
                               "\npinch 195 420 3 0.5\nwait-until still 120\ndump " + at("pinch.txt") + "\nsnapshot " + at("pinch.png") +
                               "\ntap 195 420\ntap 195 420\nwait-until still 120\ndump " + at("unzoomed.txt") +
                               // The metadata panel dragged up from its strip.
                               "\ndrag 195 790 195 300 0.3\nwait-until still 120\ndump " + at("panel.txt") + "\nsnapshot " + at("panel.png") + "\nquit\n",
                           "--verbose");
    ASSERT_EQ(paged.status, 0) << paged.errors;
    for (const auto* shot : {"newest.png", "before.png", "double.png", "pinch.png", "panel.png"}) {
        e2e::keepForLooking(at(shot), std::string("photo-pager-") + shot);
    }
    // The newest photo (index 2 of 3), the one before it, and the newest again.
    const auto pages = appearances(paged.errors);
    ASSERT_GE(pages.size(), 3u) << paged.errors;
    EXPECT_EQ(std::vector<std::string>(pages.begin(), pages.begin() + 3), (std::vector<std::string>{"2", "1", "2"}));
    const auto newest = e2e::readFile(at("newest.txt"));
    EXPECT_NE(lineOf(newest, "activity ").find("com.zulk.orvela.showLastPhoto \"Show Last Photo\""), std::string::npos) << newest;
    for (const auto* dump : {"newest.txt", "before.txt", "back.txt"}) {
        const auto text = e2e::readFile(at(dump));
        EXPECT_NE(pageImageLine(text).find("(0, 0, 390, 844)"), std::string::npos) << dump << "\n" << text;
        EXPECT_NE(pageImageLine(text).find("Photo"), std::string::npos) << dump << ": the picture shows";
    }
    // Zoomed about the tap at the middle: the picture twice the screen, then five times.
    EXPECT_NE(pageImageLine(e2e::readFile(at("double.txt"))).find("(-195, -418, 780, 1688)"), std::string::npos)
        << pageImageLine(e2e::readFile(at("double.txt")));
    EXPECT_NE(pageImageLine(e2e::readFile(at("pinch.txt"))).find(", 1950, 4220)"), std::string::npos)
        << pageImageLine(e2e::readFile(at("pinch.txt")));
    EXPECT_NE(pageImageLine(e2e::readFile(at("unzoomed.txt"))).find("(0, 0, 390, 844)"), std::string::npos)
        << pageImageLine(e2e::readFile(at("unzoomed.txt")));
    // The panel: a strip at the bottom, then the tall sheet (70 % of the screen, 20 below the edge).
    EXPECT_NE(lineOf(newest, "[ExifViewVC]").find("(0, 704, 390, 160)"), std::string::npos) << lineOf(newest, "[ExifViewVC]");
    const auto panel = e2e::readFile(at("panel.txt"));
    EXPECT_NE(lineOf(panel, "[ExifViewVC]").find("(0, 253.2, 390, 610.8)"), std::string::npos) << lineOf(panel, "[ExifViewVC]");
}
}  // namespace photo_pager_run_tests
