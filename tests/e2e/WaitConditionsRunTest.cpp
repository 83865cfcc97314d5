// The conditions scripts wait on, in runs of the application: the camera settles in depth mode,
// where the depth preview stands in for the plain one, and the album list is still only once its
// cells show their names and counts.
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace wait_conditions_run_tests {
namespace {

using WaitConditionsRunTest = e2e::OrvelaScriptTest;

using e2e::lines;

// The text of the label after an album's name label in a dump: its count.
std::string countUnder(const std::vector<std::string>& dump, const std::string& album) {
    for (std::size_t i = 0; i < dump.size(); ++i) {
        if (dump[i].rfind("text ", 0) != 0 || dump[i].find("label \"" + album + "\"") == std::string::npos) continue;
        for (std::size_t j = i + 1; j < dump.size(); ++j) {
            if (dump[j].rfind("text ", 0) != 0 || dump[j].find("label \"") == std::string::npos) continue;
            const auto open = dump[j].find('"');
            return dump[j].substr(open + 1, dump[j].rfind('"') - open - 1);
        }
    }
    return {};
}

}  // namespace

// The depth preview stops the plain preview and shows the frames itself: the camera is found
// settled through it, on the back dual camera (its notice left up) and on the front one.
TEST_F(WaitConditionsRunTest, TheCameraSettlesInDepthModeWhileTheDepthPreviewShows) {
    const auto result = run("depth",
                            "wait-until camera-ready 120\nactivity com.zulk.orvela.depthMode\nwait-until camera-ready 120\n"
                            "wait-until settled 120\nwait-until still 120\ndump " + at("depth.txt") + "\nsnapshot " + at("depth.png") +
                                "\nactivity com.zulk.orvela.switchToSelfieCamera\nwait-until camera-ready 120\nwait-until settled 120\nquit\n",
                            "--setting CameraChoice=builtInDualWideCamera");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors.find("wait-until settled"), std::string::npos) << result.errors;
    e2e::keepForLooking(at("depth.png"), "wait-conditions-depth.png");
    // The depth preview lies over the plain one, at its frame.
    const auto dump = lines(e2e::readFile(at("depth.txt")));
    bool over = false;
    for (std::size_t i = 0; i + 1 < dump.size(); ++i)
        if (dump[i].find("PreviewView (") != std::string::npos) {
            const auto frame = dump[i].substr(dump[i].find('('), dump[i].find(')') - dump[i].find('(') + 1);
            over = dump[i + 1].find("ui::View " + frame) != std::string::npos;
        }
    EXPECT_TRUE(over) << e2e::readFile(at("depth.txt"));
}

// `wait-until still` on the album list waits until its cells show their names and counts.
TEST_F(WaitConditionsRunTest, TheAlbumListIsStillOnceItsCellsShowTheirNamesAndCounts) {
    const auto made = run("capture", "wait-until camera-ready 120\nbutton capture-secondary\nwait-until library-count >= 1 120\n"
                                     "wait-until idle 120\nquit\n");
    ASSERT_EQ(made.status, 0) << made.errors;
    const auto result = run("albums",
                            "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\n"
                            "tap 50 69\nwait-until still 120\ntap 50 69\nwait-until still 120\ndump " + at("albums.txt") + "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto albums = lines(e2e::readFile(at("albums.txt")));
    EXPECT_EQ(countUnder(albums, "All Photos"), "1") << e2e::readFile(at("albums.txt"));
    EXPECT_EQ(countUnder(albums, "Favorites"), "0");
    EXPECT_EQ(countUnder(albums, "Videos"), "0");
}

}  // namespace wait_conditions_run_tests
