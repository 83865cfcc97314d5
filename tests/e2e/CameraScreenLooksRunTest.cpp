// How parts of the camera screen look, by script on the notched phone: the settings sheet's close
// button on the dark sheet, the flash wheel, a quick guide that a script waiting for a still
// screen finds drawn in, and the blurred still and the control centre's background strip made
// from the camera's frames on either camera. The pictures are kept for looking at.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/support/ColumnProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace camera_screen_looks_run_tests {
namespace {

using e2e::keepForLooking;
using test_support::columnProfile;
using test_support::correlation;

class CameraScreenLooks : public e2e::OrvelaScriptTest {
protected:
    std::string dump(const std::string& name) const { return e2e::readFile(home.path / name); }
};

// The brightest grey level inside a region of the picture (in points, 3 pixels a point).
int brightest(const gfx::Bitmap& image, int x0, int y0, int x1, int y1) {
    int most = 0;
    for (int y = y0 * 3; y < y1 * 3; ++y)
        for (int x = x0 * 3; x < x1 * 3; ++x) {
            const auto p = image.pixel(x, y);
            most = std::max(most, std::min({int(p.r), int(p.g), int(p.b)}));
        }
    return most;
}

// The pixels of a region (in points, 3 pixels a point) that are plainly orange: red high, green
// about 0.6 of it, blue low.
struct OrangeInk {
    int count = 0;
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;  // in points
};

OrangeInk orangeIn(const gfx::Bitmap& image, int x0, int y0, int x1, int y1) {
    OrangeInk ink;
    for (int y = y0 * 3; y < y1 * 3; ++y)
        for (int x = x0 * 3; x < x1 * 3; ++x) {
            const auto p = image.pixel(x, y);
            if (p.r < 150 || p.b > 60 || p.g < p.r * 0.45 || p.g > p.r * 0.75) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x / 3.0);
            ink.maxX = std::max(ink.maxX, (x + 1) / 3.0);
            ink.minY = std::min(ink.minY, y / 3.0);
            ink.maxY = std::max(ink.maxY, (y + 1) / 3.0);
        }
    return ink;
}

std::vector<double> reversed(std::vector<double> profile) {
    std::reverse(profile.begin(), profile.end());
    return profile;
}

// On the back and on the front camera, the scene runs left to right the same way in the live
// preview, in the blurred still that covers it once the application resigns active, and in the
// control centre's strip below it (the frame's lower half flipped top to bottom, seen through the
// panel's blur): each correlates with the live picture, not with its mirror image. The front
// camera's still was mirrored a second time, and the strip turned a half turn, swapping the
// scene's sides. The clock is virtual: the waits let two of the strip's five-second fades pass,
// so that it shows the camera in use.
TEST_F(CameraScreenLooks, TheBlurredStillAndTheControlCentresStripRunLeftToRightAsThePreview) {
    std::string script = "wait-until settled 120\n";
    for (const std::string camera : {"back", "front"}) {
        if (camera == "front") script += "open orvela://selfieCamera\nwait-until settled 120\n";
        script += "wait 11\nwait-until still 120\nsnapshot " + at(camera + "-live.png") + "\nstate inactive\n"
                  "wait-until still 120\nsnapshot " + at(camera + "-blurred.png") + "\nstate active\nwait-until still 120\n";
    }
    const auto result = run("sides", script, "--device phone-notched --virtual-clock --setting defaultScreenVisited=true");
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const std::string camera : {"back", "front"}) {
        SCOPED_TRACE(camera);
        keepForLooking(at(camera + "-live.png"), "preview-sides-" + camera + "-live.png");
        keepForLooking(at(camera + "-blurred.png"), "preview-sides-" + camera + "-blurred.png");
        const auto live = gfx::Bitmap::readPNG(at(camera + "-live.png"));
        const auto blurred = gfx::Bitmap::readPNG(at(camera + "-blurred.png"));
        ASSERT_TRUE(live && blurred);
        // The preview (points 47 to 567 at 3 pixels a point), inside its edges.
        const auto preview = columnProfile(*live, 180, 1650, 16);
        const auto still = columnProfile(*blurred, 180, 1650, 16);
        EXPECT_GT(correlation(still, preview), 0.4);
        EXPECT_GT(correlation(still, preview), correlation(still, reversed(preview)) + 0.3);
        // The strip: the panel's last rows, below its buttons, against the preview's lower half.
        const auto lowerHalf = columnProfile(*live, 1300, 1700, 8);
        const auto strip = columnProfile(*live, 2445, 2529, 8);
        EXPECT_GT(correlation(strip, lowerHalf), 0.6);
        EXPECT_GT(correlation(strip, lowerHalf), correlation(strip, reversed(lowerHalf)) + 0.5);
    }
}

// The "48" badge right of the file-format badge, in orange and centred in its 24-point square at
// (68, 12.5), shows while 48-megapixel capture is on and not when it is off; the flash dims it.
TEST_F(CameraScreenLooks, TheMaximumResolutionBadgeShowsWhileTheSwitchIsOn) {
    const std::string still = "wait-until camera-ready 120\nwait-until still 120\n";
    struct Run {
        const char* name;
        std::string options;
        std::string extra;  // what the script does before its picture
    };
    // The flash is off but where the run turns it on: an automatic flash about to fire dims the
    // badge as well, and whether it would fire depends on the light.
    const Run runs[] = {
        {"on", "--setting maxResolutionEnabled=true --setting FlashMode=0", ""},
        {"off", "--setting maxResolutionEnabled=false --setting FlashMode=0", ""},
        {"flash", "--setting maxResolutionEnabled=true --setting FlashMode=1", ""},
        {"turned", "--setting maxResolutionEnabled=true --setting FlashMode=0", "orient landscape-left\nwait-until still 120\n"},
    };
    std::map<std::string, OrangeInk> inks;
    for (const auto& r : runs) {
        const auto result = run(r.name, still + r.extra + "snapshot " + at(std::string(r.name) + ".png") + "\n",
                                "--device phone-notched " + r.options);
        ASSERT_EQ(result.status, 0) << r.name << ": " << result.errors;
        keepForLooking(at(std::string(r.name) + ".png"), std::string("max-resolution-badge-") + r.name + ".png");
        const auto picture = gfx::Bitmap::readPNG(at(std::string(r.name) + ".png"));
        ASSERT_TRUE(picture) << r.name;
        // The badge's square, upright at (68, 12.5); turned with the interface, right of the
        // file-format badge at the top right of the landscape screen.
        const bool turned = std::string(r.name) == "turned";
        inks[r.name] = turned ? orangeIn(*picture, 806, 68, 832, 94) : orangeIn(*picture, 68, 12, 92, 37);
    }
    const auto& on = inks["on"];
    ASSERT_GT(on.count, 60) << "the badge's text is drawn";
    // "48" in the 14-point face: about 13 points wide and 10 high, centred on the square's middle
    // (80, 24.5) within a point or so.
    EXPECT_NEAR((on.minX + on.maxX) / 2, 80, 1.5);
    EXPECT_NEAR((on.minY + on.maxY) / 2, 24.5, 1.5);
    EXPECT_GT(on.maxX - on.minX, 8);
    EXPECT_LT(on.maxX - on.minX, 18);
    EXPECT_EQ(inks["off"].count, 0) << "no badge with the switch off";
    EXPECT_EQ(inks["flash"].count, 0) << "dimmed to 0.3, the text is no longer full orange";
    const auto& turned = inks["turned"];
    EXPECT_GT(turned.count, 60) << "the badge turned with the interface";
    EXPECT_NEAR((turned.minX + turned.maxX) / 2, 819, 2);
}

// The close button (a camera glyph at the sheet's top right) is drawn in the dark sheet's label
// colour: light on the dark grey, where a black glyph could not be seen.
TEST_F(CameraScreenLooks, TheSettingsSheetsCloseButtonShowsOnTheDarkSheet) {
    const auto result = run("dark", "wait-until camera-ready 120\ntap 195 669\nwait-until still 120\ntap 39 597\n"
                                    "wait-until presented SettingsNC 120\nwait-until still 120\nsnapshot " + at("sheet.png") + "\n",
                            "--device phone-notched --appearance dark");
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(at("sheet.png"), "settings-sheet-dark.png");
    const auto sheet = gfx::Bitmap::readPNG(at("sheet.png"));
    ASSERT_TRUE(sheet);
    // The glyph's box (its 32-point picture in the 44-point button at 338, 57) against the sheet
    // beside it.
    EXPECT_GT(brightest(*sheet, 346, 65, 374, 93), 200) << "a light glyph";
    EXPECT_LT(brightest(*sheet, 300, 65, 330, 93), 120) << "on a dark sheet";
}

// The flash wheel: off, auto (the current row, in the band), on, and the torch as the last row,
// two rows below the band and turned away on the wheel until the wheel is turned to it.
TEST_F(CameraScreenLooks, TheFlashWheelShowsItsRowsAroundTheCurrentOne) {
    const auto result = run("flash", "wait-until camera-ready 120\ntap 51 669\nwait-until still 120\nsnapshot " + at("wheel.png") +
                                         "\ndump " + at("wheel.txt") + "\n",
                            "--device phone-notched");
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(at("wheel.png"), "flash-wheel.png");
    const auto wheel = dump("wheel.txt");
    EXPECT_NE(wheel.find("[ControlCenterPopup]"), std::string::npos);
    std::size_t rows = 0;
    for (auto at = wheel.find("MainPickerView ("); at != std::string::npos; at = wheel.find("MainPickerView (", at + 1)) ++rows;
    EXPECT_EQ(rows, 4u) << "off, auto, on and the torch";
}

// A guide draws itself in on timers of its own (its page after 0.8 s, its buttons after 1.2 s):
// a script that waits for a still screen finds it drawn in, its next button lit.
TEST_F(CameraScreenLooks, AWaitForAStillScreenWaitsForAQuickGuideToBeDrawnIn) {
    const auto file = home.write("guide.txt", "wait-until camera-ready 120\ntap 123 669\nwait-until still 120\nsnapshot " +
                                                  at("guide.png") + "\ndump " + at("guided.txt") + "\n");
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                        "--headless --device phone-notched --setting exposureScreenVisited=true --home " +
                                            home.path.string() + " --script " + file.string(),
                                        home.path);
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(at("guide.png"), "quick-guide-drawn-in.png");
    const auto guide = dump("guided.txt");
    ASSERT_NE(guide.find("[OnboardingViewController]"), std::string::npos);
    EXPECT_NE(guide.find("text               label \"Focus\"\n"), std::string::npos) << "the page is there";
    EXPECT_NE(guide.find("OnboardingButton (289.45, 728.625, 64, 64)\n"), std::string::npos) << "next is lit\n" << guide;
}

}  // namespace
}  // namespace camera_screen_looks_run_tests
