// The control centre by touch on the default phone: the flash popup with the torch and its level,
// the quick-settings drawer (self-timer, file format, grid, kept across a relaunch), the manual
// screens swapped by their buttons, the quick-settings reset by a long press, and the camera
// profiles from the lens picker's long press, closed by their button or by a drag down; on the
// tablet, the open drawer turned to landscape against one opened there. Effects
// are read from the host's dumps (settings, the camera's torch, haptics, donations, views), the
// saved files and the snapshots.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/e2e/support/ViewFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace control_centre_run_tests {
namespace {

using e2e::keepForLooking;

// Places on the default phone (points), from its dumps.
constexpr const char* kFlashButton = "51 669";
constexpr const char* kFocusButton = "123 669";
constexpr const char* kQuickSettingsButton = "195 669";
constexpr const char* kExposureButton = "267 669";
constexpr const char* kWhiteBalanceButton = "339 669";
constexpr const char* kShutter = "195 760";
constexpr const char* kCameraRoll = "57 761";
constexpr const char* kLensPicker = "321 760";
constexpr const char* kDrawerClose = "195 597";
constexpr const char* kPagerClose = "358 516";

class ControlCentreRun : public e2e::OrvelaScriptTest {
protected:
    std::string dump(const std::string& name) const { return e2e::readFile(home.path / name); }
    // The text after "KEY" in a dump's line that starts with it.
    static std::string line(const std::string& text, const std::string& prefix) {
        std::istringstream in(text);
        for (std::string each; std::getline(in, each);)
            if (each.rfind(prefix + " ", 0) == 0) return each.substr(prefix.size() + 1);
        return "";
    }
    static std::string setting(const std::string& text, const std::string& key) {
        const auto settings = line(text, "settings");
        const auto at = settings.find("\"" + key + "\":");
        if (at == std::string::npos) return "";
        const auto start = at + key.size() + 3;
        return settings.substr(start, settings.find_first_of(",}", start) - start);
    }
    std::vector<fs::path> savedFiles() const {
        std::vector<fs::path> files;
        const auto root = home.path / "data" / "photos" / "originals";
        if (!fs::exists(root)) return files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file()) files.push_back(entry.path());
        return files;
    }
    std::string tap(const char* where) const { return std::string("tap ") + where + "\n"; }
};

}  // namespace

TEST_F(ControlCentreRun, TheFlashPopupTurnsTheTorchOnAtAChosenLevelAndTheFlashOffAgain) {
    const std::string script = "wait-until camera-ready 120\n" + tap(kFlashButton) + "wait-until still 120\n"
                               "dump " + at("popup.txt") + "\nsnapshot " + at("popup.png") + "\n"
                               // The torch is the last row: drag the wheel up to it.
                               "drag 78 700 78 560 0.5\nwait-until still 120\ndump " + at("torch.txt") + "\nsnapshot " + at("torch.png") + "\n"
                               // A row of the level wheel below the middle: a brighter level.
                               "tap 132 701\nwait-until still 120\n"
                               // A tap outside the panel closes it and leaves the torch burning.
                               "tap 300 200\nwait-until still 120\ndump " + at("outside.txt") + "\n" +
                               tap(kFlashButton) + "wait-until still 120\ndump " + at("reopened.txt") + "\n"
                               // Back to the flash off row, three rows up, on the left of the mode wheel (the
                               // level wheel lies over its right part).
                               "drag 40 620 40 820 0.5\nwait-until still 120\ndump " + at("off.txt") + "\nsnapshot " + at("off.png") + "\n";
    const auto result = run("flash", script);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");

    const auto popup = dump("popup.txt");
    EXPECT_NE(popup.find("[ControlCenterPopup]"), std::string::npos);
    EXPECT_NE(popup.find("FlashPickerView"), std::string::npos) << "the camera has a torch: its level wheel is there";

    const auto torch = dump("torch.txt");
    EXPECT_NE(line(torch, "camera").find("torch 0.5"), std::string::npos) << line(torch, "camera");

    const auto outside = dump("outside.txt");
    EXPECT_EQ(outside.find("[ControlCenterPopup]"), std::string::npos) << "the tap outside closed the popup";
    EXPECT_NE(line(outside, "camera").find("torch 0.6"), std::string::npos) << line(outside, "camera");

    // Opened again while the torch burns, the popup shows the torch row and reads the level back.
    const auto reopened = dump("reopened.txt");
    EXPECT_NE(reopened.find("[ControlCenterPopup]"), std::string::npos);
    EXPECT_NE(line(reopened, "camera").find("torch 0.6"), std::string::npos) << line(reopened, "camera");

    const auto off = dump("off.txt");
    EXPECT_NE(line(off, "camera").find("torch 0 "), std::string::npos) << line(off, "camera");
    EXPECT_EQ(setting(off, "FlashMode"), "0");
    EXPECT_EQ(off.find("[ControlCenterPopup]"), std::string::npos);
    keepForLooking(home.path / "popup.png", "control-centre-flash-popup.png");
    keepForLooking(home.path / "torch.png", "control-centre-torch-levels.png");
}

TEST_F(ControlCentreRun, TheTenSecondTimerChosenInTheDrawerCountsDownAndTakesOnePhoto) {
    const std::string script = "wait-until camera-ready 120\n" + tap(kQuickSettingsButton) + "wait-until still 120\n"
                               // Single shot is in the middle; the 10 s timer is two rows up.
                               "tap 195 661\nwait-until still 120\ntap 195 661\nwait-until still 120\n"
                               "snapshot " + at("drawer.png") + "\ndump " + at("drawer.txt") + "\n" +
                               // The new mode reconfigures the session: the shutter is tapped once
                               // that is done.
                               tap(kDrawerClose) + "wait-until still 120\nwait-until camera-ready 120\ndump " + at("closed.txt") + "\n" + tap(kShutter) +
                               // The fixed waits are the timer's own ten seconds: a look part way, one before the end.
                               "wait 3\nsnapshot " + at("counting.png") + "\ndump " + at("counting.txt") + "\n"
                               "wait 5\ndump " + at("before.txt") + "\n"
                               "wait-until library-count >= 1 120\nwait-until idle 120\ndump " + at("after.txt") + "\n";
    const auto result = run("timer", script, "--photos-answer granted");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_NE(dump("drawer.txt").find("[ShootingModeVC]"), std::string::npos);
    EXPECT_EQ(setting(dump("drawer.txt"), "SettingsShootingModeNumber"), "3");
    const auto closed = dump("closed.txt");
    EXPECT_EQ(closed.find("[ShootingModeVC]"), std::string::npos) << "the drawer is torn down once closed";
    EXPECT_EQ(line(dump("before.txt"), "photos"), "no access") << "nothing is saved before the ten seconds";
    EXPECT_EQ(line(dump("after.txt"), "photos"), "1");
    EXPECT_EQ(savedFiles().size(), 1u);
    keepForLooking(home.path / "drawer.png", "control-centre-drawer.png");
    keepForLooking(home.path / "counting.png", "control-centre-timer-counting.png");
}

// A request from outside that arrives while the drawer is still opening waits for it to open, then
// closes it as it would an open one: the camera it comes back to has no drawer left up.
TEST_F(ControlCentreRun, ARequestWhileTheDrawerOpensClosesItBeforeTheCameraRollComesUp) {
    const std::string seed = std::string(ORVELA_RESOURCE_DIR) + "/images/Icon Image@3x.png";
    // The first press of the camera-roll button settles the photo access; the request comes on
    // the heels of the quick-settings tap, with no wait between.
    const std::string script = "wait-until camera-ready 120\n" + tap(kCameraRoll) + "wait-until still 120\n" + tap(kQuickSettingsButton) +
                               "open orvela://showLastPhoto\nwait-until presented CameraRollVC 120\nwait-until still 120\ndump " + at("roll.txt") +
                               "\ntap-shown Close Camera Roll\nwait-until camera-ready 120\nwait-until still 120\ndump " + at("back.txt") + "\n";
    const auto result = run("request", script, "--photos-answer granted --import '" + seed + "'");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(dump("roll.txt").find("[ShootingModeVC]"), std::string::npos);
    EXPECT_EQ(dump("back.txt").find("[ShootingModeVC]"), std::string::npos);
    EXPECT_EQ(line(dump("back.txt"), "controllers"), "app::SuperViewController");
}

TEST_F(ControlCentreRun, FormatAndGridChosenInTheDrawerShapeThePhotoAndTheScreenAndAreKept) {
    const std::string script = "wait-until camera-ready 120\n" + tap(kQuickSettingsButton) + "wait-until still 120\n"
                               // HEIF is in the middle: JPG HIGH (with its notice) and JPG above it.
                               "tap 117 661\nwait-until presented AlertVC 120\ntap 195 516\n"
                               "wait-until presented SuperViewController 120\ntap 117 661\nwait-until still 120\n"
                               // The grid of thirds is one row down.
                               "tap 273 773\nwait-until still 120\n" + tap(kDrawerClose) + "wait-until still 120\n" + tap(kShutter) +
                               "wait-until library-count >= 1 120\nwait-until idle 120\n"
                               "dump " + at("first.txt") + "\nsnapshot " + at("first.png") + "\n";
    const auto first = run("choose", script, "--photos-answer granted");
    ASSERT_EQ(first.status, 0) << first.errors;
    const auto files = savedFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.front().extension(), ".jpg");
    EXPECT_EQ(setting(dump("first.txt"), "FileFormatNumberBackCamera"), "0");
    EXPECT_EQ(setting(dump("first.txt"), "QuickSettingsGridNumber"), "1");

    const auto again = run("relaunch", "wait-until camera-ready 120\nsnapshot " + at("relaunch.png") + "\n" +
                                           tap(kQuickSettingsButton) + "wait-until still 120\nsnapshot " + at("relaunch-drawer.png") +
                                           "\ndump " + at("relaunch.txt") + "\n");
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(setting(dump("relaunch.txt"), "FileFormatNumberBackCamera"), "0");
    EXPECT_EQ(setting(dump("relaunch.txt"), "QuickSettingsGridNumber"), "1");
    keepForLooking(home.path / "relaunch.png", "control-centre-relaunch-grid.png");
    keepForLooking(home.path / "relaunch-drawer.png", "control-centre-relaunch-drawer.png");
}

// A choice made from outside ends what belonged to the former one: the self-timer's countdown
// (which would otherwise take a single shot under the burst badge) and the JPG HI notice (which
// would otherwise stay over a camera set to HEIF).
TEST_F(ControlCentreRun, ARequestForBurstEndsARunningCountdownWithoutAPhoto) {
    // The fixed waits are the router's timer (touches come back a second after a request) and the
    // countdown's own time.
    const std::string script = "wait-until camera-ready 120\nwait-until still 120\nwait 1\n" + tap(kShutter) +
                               "wait 2\nopen orvela://burst\nwait-until still 120\ndump " + at("request.txt") +
                               "\nwait 10\nwait-until idle 120\ndump " + at("after.txt") + "\nwait 1\n" + tap(kShutter) +
                               "wait-until library-count >= 1 120\nwait-until idle 120\ndump " + at("burst.txt") + "\n";
    const auto result = run("countdown", script, "--photos-answer granted --open orvela://timer10");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto request = dump("request.txt");
    EXPECT_EQ(setting(request, "SettingsShootingModeNumber"), "0");
    EXPECT_EQ(request.find("[ShootingModeVC]"), std::string::npos);
    // The countdown's label (its seconds) is gone at once.
    EXPECT_FALSE(std::regex_search(request, std::regex("label \"([1-9]|10)\"\n"))) << request;
    const auto after = dump("after.txt");
    EXPECT_EQ(setting(after, "settingShotCount"), "") << "no photo from the ended countdown";
    EXPECT_NE(line(after, "photos"), "1");
    // The shutter takes the new mode's photos.
    EXPECT_GE(savedFiles().size(), 1u);
}

TEST_F(ControlCentreRun, TheJpgHiNoticeClosesWhenARequestChoosesAnotherFormat) {
    const std::string script = "wait-until camera-ready 120\n" + tap(kQuickSettingsButton) + "wait-until still 120\n"
                               // HEIF is in the middle: JPG HIGH (with its notice) is one row up.
                               "tap 117 661\nwait-until presented AlertVC 120\ndump " + at("notice.txt") +
                               "\nopen orvela://livePhoto\nwait-until still 120\ndump " + at("live.txt") + "\n";
    const auto result = run("notice", script);
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto notice = dump("notice.txt");
    ASSERT_EQ(setting(notice, "FileFormatNumberBackCamera"), "1");
    ASSERT_EQ(line(notice, "controllers"), "app::SuperViewController > app::AlertVC");
    const auto live = dump("live.txt");
    EXPECT_EQ(setting(live, "FileFormatNumberBackCamera"), "6");
    EXPECT_EQ(line(live, "controllers"), "app::SuperViewController");
}

TEST_F(ControlCentreRun, TheManualButtonsSwapTheScreensAndALongPressResetsTheQuickSettings) {
    const std::string script = "wait-until camera-ready 120\n" + tap(kFocusButton) + "wait-until still 120\ndump " + at("focus.txt") + "\n" +
                               tap(kExposureButton) + "wait-until still 120\ndump " + at("iso.txt") + "\n" + tap(kWhiteBalanceButton) +
                               "wait-until still 120\ndump " + at("wb.txt") + "\n" + tap(kWhiteBalanceButton) + "wait-until still 120\ndump " +
                               at("back.txt") + "\nhold " + kQuickSettingsButton + " 1\nwait-until still 120\ndump " + at("reset.txt") + "\n";
    const auto result = run("screens", script,
                            "--setting QuickSettingsGridNumber=2 --setting QuickSettingsLevelNumber=1 "
                            "--setting SettingsShootingModeNumber=3 --setting FileFormatNumberBackCamera=1");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(dump("focus.txt").find("[FocusScreenVC]"), std::string::npos);
    EXPECT_NE(dump("iso.txt").find("[IsoDurationScreenVC]"), std::string::npos);
    EXPECT_NE(dump("wb.txt").find("[WhiteBalanceScreenVC]"), std::string::npos);
    EXPECT_NE(dump("back.txt").find("[ExposureScreenVC]"), std::string::npos) << "the open screen's button goes back";
    EXPECT_NE(dump("focus.txt").find("[ControlStripView]"), std::string::npos) << "a notched phone shows the strip";

    const auto reset = dump("reset.txt");
    EXPECT_NE(line(reset, "feedback").find("notification success"), std::string::npos) << line(reset, "feedback");
    EXPECT_EQ(setting(reset, "QuickSettingsGridNumber"), "0");
    EXPECT_EQ(setting(reset, "QuickSettingsLevelNumber"), "0");
    EXPECT_EQ(setting(reset, "SettingsShootingModeNumber"), "1");
    EXPECT_EQ(setting(reset, "FileFormatNumberBackCamera"), "6") << "the camera encodes HEIF";
    EXPECT_EQ(setting(reset, "QuickSettingsGeoLocationOn"), "1");
}

TEST_F(ControlCentreRun, TheLensPickersLongPressOpensTheCameraProfilesAndTheVolumeButtonStillCaptures) {
    const std::string script = std::string("wait-until camera-ready 120\nhold ") + kLensPicker + " 1\nwait-until still 120\n"
                               "dump " + at("open.txt") + "\nsnapshot " + at("open.png") + "\n"
                               "drag 300 650 60 650 0.3\nwait-until still 120\ndump " + at("swiped.txt") +
                               "\nsnapshot " + at("swiped.png") + "\n" + tap(kPagerClose) + "wait-until still 120\ndump " +
                               at("closed.txt") + "\nsnapshot " + at("closed.png") +
                               "\nbutton volume-up\nwait-until library-count >= 1 120\nwait-until idle 120\ndump " +
                               at("captured.txt") + "\n";
    const auto result = run("profiles", script, "--photos-answer granted");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const auto open = dump("open.txt");
    EXPECT_NE(open.find("[CameraProfilePC]"), std::string::npos);
    EXPECT_NE(open.find("WIDE ANGLE CAMERA"), std::string::npos) << "the pager opens on the lens in use";
    EXPECT_NE(line(open, "donated").find("showCameraProfiles"), std::string::npos);
    // The preview rose above the panel.
    EXPECT_NE(open.find("PreviewView (0, 0,"), std::string::npos) << open.substr(0, 3000);

    const auto swiped = dump("swiped.txt");
    EXPECT_NE(swiped.find("TELEPHOTO CAMERA"), std::string::npos);
    EXPECT_NE(line(swiped, "camera").find("zoom 2"), std::string::npos) << line(swiped, "camera");

    const auto closed = dump("closed.txt");
    EXPECT_EQ(closed.find("[ControlCenterPopup]"), std::string::npos);
    EXPECT_NE(closed.find("PreviewView (0, 49,"), std::string::npos) << "the preview is back in its place";
    EXPECT_EQ(line(dump("captured.txt"), "photos"), "1");
    keepForLooking(home.path / "open.png", "control-centre-camera-profiles.png");
    keepForLooking(home.path / "swiped.png", "control-centre-camera-profiles-swiped.png");
}

// The camera profiles close by a drag down on the panel, across the pages: a short slow drag
// springs back, a sideways one turns the page, and a longer slow one takes the panel away.
TEST_F(ControlCentreRun, ADragDownOnTheCameraProfilesClosesThemAndAShortOneSpringsBack) {
    const std::string script = std::string("wait-until camera-ready 120\nhold ") + kLensPicker + " 1\nwait-until still 120\n"
                               // 100 points: 80 of travel, short of the 108 that close the 360-point panel.
                               "drag 195 560 195 660 1\nwait-until still 120\ndump " + at("short.txt") + "\n"
                               "drag 300 650 60 650 0.3\nwait-until still 120\ndump " + at("swiped.txt") + "\n"
                               "drag 195 520 195 770 1\nwait-until still 120\ndump " + at("closed.txt") +
                               "\nsnapshot " + at("closed.png") + "\n";
    const auto result = run("profiles-drag", script);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const auto shortDrag = dump("short.txt");
    EXPECT_NE(shortDrag.find("[ControlCenterPopup]"), std::string::npos);
    EXPECT_NE(shortDrag.find("VisualEffectView (0, 484, 390, 360)"), std::string::npos) << "back in its place";
    EXPECT_NE(shortDrag.find("WIDE ANGLE CAMERA"), std::string::npos);

    const auto swiped = dump("swiped.txt");
    EXPECT_NE(swiped.find("[ControlCenterPopup]"), std::string::npos);
    EXPECT_NE(swiped.find("TELEPHOTO CAMERA"), std::string::npos) << "the sideways drag turned the page";

    const auto closed = dump("closed.txt");
    EXPECT_EQ(closed.find("[ControlCenterPopup]"), std::string::npos);
    EXPECT_EQ(closed.find("[CameraProfilePC]"), std::string::npos);
    EXPECT_NE(closed.find("PreviewView (0, 49,"), std::string::npos) << "the preview is back in its place";
    keepForLooking(home.path / "closed.png", "control-centre-camera-profiles-dragged-away.png");
}

// A drag up from the quick-settings button opens the drawer: caught mid-way the control centre has
// risen with the panel (the shutter and the lens picker inside it, laid out as before), and let go
// past half-way it springs on to open.
TEST_F(ControlCentreRun, ADragUpFromTheQuickSettingsButtonLiftsTheControlCentreAndOpensTheDrawer) {
    const std::string script = "wait-until camera-ready 60\ndump " + at("rest.txt") + "\n"
                               // 60 % of the way: 0.6 of the control centre's height is the whole way.
                               "drag " + kQuickSettingsButton + " 195 597 0.5\nsnapshot " + at("midway.png") + "\n"
                               "wait-until still 120\ndump " + at("open.txt") + "\nsnapshot " + at("open.png") + "\n" +
                               tap(kDrawerClose) + "wait-until still 120\ndump " + at("closed.txt") + "\nsnapshot " + at("closed.png") + "\n";
    const auto result = run("drag-open", script);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const auto open = dump("open.txt");
    EXPECT_NE(open.find("[ShootingModeVC]"), std::string::npos) << "the let-go drag finished opening";
    const auto closed = dump("closed.txt");
    EXPECT_EQ(closed.find("[ShootingModeVC]"), std::string::npos);
    // Every view of the control centre is back where it stood before the drawer opened.
    for (const char* kind : {"ShutterButton", "CameraPicker", "CameraRollButton"}) {
        const auto rest = dump("rest.txt");
        const auto before = rest.find(kind), back = closed.find(kind);
        ASSERT_NE(before, std::string::npos) << kind;
        ASSERT_NE(back, std::string::npos) << kind;
        EXPECT_EQ(rest.substr(before, rest.find('\n', before) - before), closed.substr(back, closed.find('\n', back) - back));
    }
    keepForLooking(home.path / "midway.png", "control-centre-drawer-drag-midway.png");
    keepForLooking(home.path / "open.png", "control-centre-drawer-drag-open.png");
}

// Turned to landscape with the flash popup open, its rows turn with the interface; with the drawer
// open, its tiles do.
TEST_F(ControlCentreRun, TheFlashPopupAndTheDrawerTurnWithTheInterface) {
    const std::string script = "wait-until camera-ready 60\n" + tap(kFlashButton) + "wait-until still 120\n"
                               "orient landscape-left\nwait-until still 120\ndump " + at("popup.txt") + "\nsnapshot " + at("popup.png") + "\n"
                               "orient portrait\nwait-until still 120\ntap 300 200\nwait-until still 120\n" + tap(kQuickSettingsButton) + "wait-until still 120\n"
                               "orient landscape-left\nwait-until still 120\ndump " + at("drawer.txt") + "\nsnapshot " + at("drawer.png") + "\n"
                               "orient portrait\nwait-until still 120\nsnapshot " + at("back.png") + "\n";
    const auto result = run("orient", script);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_NE(dump("popup.txt").find("[ControlCenterPopup]"), std::string::npos);
    EXPECT_EQ(line(dump("popup.txt"), "orientation"), "landscape-left");
    EXPECT_NE(dump("drawer.txt").find("[ShootingModeVC]"), std::string::npos);
    EXPECT_EQ(line(dump("drawer.txt"), "orientation"), "landscape-left");
    keepForLooking(home.path / "popup.png", "control-centre-flash-popup-landscape-left.png");
    keepForLooking(home.path / "drawer.png", "control-centre-drawer-landscape-left.png");
    keepForLooking(home.path / "back.png", "control-centre-drawer-portrait-again.png");
}

// The tablet's drawer opened in portrait and turned to landscape looks as one opened in landscape:
// its panel in the middle of the control centre and its close, settings and caption buttons
// upright beside it, on the same frames and the same pixels.
TEST_F(ControlCentreRun, ATabletsDrawerTurnedToLandscapeLooksAsOneOpenedThere) {
    // The quick-settings button in each orientation, from the tablet's dumps.
    const auto result = run("turned",
                            "wait-until camera-ready 120\nwait-until still 120\ntap 889 683\nwait-until still 120\n"
                            "orient landscape-left\nwait-until still 120\ndump " + at("turned.txt") + "\nsnapshot " + at("turned.png") + "\n",
                            "--device tablet");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto direct = run("opened",
                            "wait-until camera-ready 120\norient landscape-left\nwait-until still 120\ntap 1231 512\n"
                            "wait-until still 120\ndump " + at("opened.txt") + "\nsnapshot " + at("opened.png") + "\n",
                            "--device tablet");
    ASSERT_EQ(direct.status, 0) << direct.errors;
    keepForLooking(home.path / "turned.png", "control-centre-tablet-drawer-turned.png");
    keepForLooking(home.path / "opened.png", "control-centre-tablet-drawer-opened-landscape.png");

    std::vector<e2e::ViewFrame> shown;  // where the opened drawer shows them
    for (const char* part : {"[ShootingModeVC]", "label \"Close Quick Settings\"", "label \"Settings\"", "label \"Show Labels\""}) {
        SCOPED_TRACE(part);
        const auto turned = e2e::ViewFrame::allOf(dump("turned.txt"), part);
        const auto opened = e2e::ViewFrame::allOf(dump("opened.txt"), part);
        ASSERT_EQ(turned.size(), 1u);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_NEAR(turned[0].x, opened[0].x, 0.5);
        EXPECT_NEAR(turned[0].y, opened[0].y, 0.5);
        EXPECT_NEAR(turned[0].w, opened[0].w, 0.5);
        EXPECT_NEAR(turned[0].h, opened[0].h, 0.5);
        shown.push_back(opened[0]);
    }

    // Within those frames, the orange of the caption button and the captions, and the white of
    // the glyphs, lie on the same pixels (2 pixels a point), give or take one.
    const auto turnedShot = gfx::Bitmap::readPNG(home.path / "turned.png");
    const auto openedShot = gfx::Bitmap::readPNG(home.path / "opened.png");
    ASSERT_TRUE(turnedShot && openedShot);
    ASSERT_EQ(turnedShot->pixelWidth(), openedShot->pixelWidth());
    const auto mark = [](const gfx::RGBA8& p) {
        const bool orange = p.r > 200 && p.g > 100 && p.g < 200 && p.b < 90;
        const bool white = std::min({p.r, p.g, p.b}) > 225;
        return orange || white;
    };
    const auto near = [&](const gfx::Bitmap& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < image.pixelWidth() && py < image.pixelHeight() && mark(image.pixel(px, py)))
                    return true;
            }
        return false;
    };
    for (const auto& frame : shown) {
        SCOPED_TRACE(frame.middle());
        int lit = 0, missed = 0;
        for (const auto& [shot, other] : {std::pair{&*turnedShot, &*openedShot}, std::pair{&*openedShot, &*turnedShot}})
            for (int y = static_cast<int>(frame.y * 2); y < static_cast<int>(frame.bottom() * 2); ++y)
                for (int x = static_cast<int>(frame.x * 2); x < static_cast<int>(frame.right() * 2); ++x)
                    if (mark(shot->pixel(x, y))) {
                        ++lit;
                        if (!near(*other, x, y)) ++missed;
                    }
        EXPECT_GT(lit, 40) << "the glyphs are drawn";
        EXPECT_LT(missed, lit / 20) << missed << " of " << lit << " marked pixels with none near them in the other picture";
    }
}
}  // namespace control_centre_run_tests
