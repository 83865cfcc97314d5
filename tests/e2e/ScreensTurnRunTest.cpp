// Screens that follow a turn, on the notched phone and on the tablet: the camera screen, the
// camera-profile pager, and the camera roll's photo pager with its metadata panel, its grid and its
// album list, each opened sideways, then turned while open and back. The geometry comes from the
// dumps (window coordinates); the snapshots are kept for looking.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/e2e/support/ViewFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace screens_turn_run_tests {
namespace {

using Frame = e2e::ViewFrame;

std::optional<Frame> frameOf(const std::string& dump, const std::string& part) {
    const auto all = Frame::allOf(dump, part);
    return all.empty() ? std::nullopt : std::optional<Frame>(all.front());
}

// The left edges of the cells, in hundredths of a point: one per column.
std::set<long> columns(const std::vector<Frame>& cells) {
    std::set<long> lefts;
    for (const auto& cell : cells) lefts.insert(std::lround(cell.x * 100));
    return lefts;
}

std::set<long> hundredths(std::initializer_list<double> values) {
    std::set<long> out;
    for (const double v : values) out.insert(std::lround(v * 100));
    return out;
}

constexpr const char* kStill = "wait-until still 120\n";
// The first Command-L asks for the library (granted), the second opens the roll on the newest photo.
constexpr const char* kOpenRoll = "key cmd+l\nwait-until idle 60\nkey cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\n";

class ScreensTurnRunTest : public e2e::OrvelaScriptTest {
protected:
    // Small photos to import, enough for the grid to scroll on both devices.
    std::string imports(int count) const {
        std::string options;
        for (int i = 0; i < count; ++i) {
            gfx::Bitmap picture(48, 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 48; ++x)
                    picture.setPixel(x, y, {static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 4),
                                            static_cast<std::uint8_t>(i * 10), 255});
            const auto file = at("photo" + std::to_string(i) + ".png");
            EXPECT_TRUE(picture.writePNG(file));
            options += " --import " + file;
        }
        return options;
    }
    // Settles, then dumps and snapshots as NAME.txt and NAME.png.
    std::string shoot(const std::string& name) const {
        return std::string(kStill) + "dump " + at(name + ".txt") + "\nsnapshot " + at(name + ".png") + "\n";
    }
    std::string dumped(const std::string& name) const { return e2e::readFile(at(name + ".txt")); }
    void look(const std::string& device, const std::vector<std::string>& names) const {
        for (const auto& name : names) e2e::keepForLooking(at(name + ".png"), "turn-" + device + "-" + name + ".png");
    }
};

}  // namespace

// The pager's panel rests on the bottom edge of the turned screen (20 points of it below the edge,
// as in portrait), the grid takes five columns sideways and three upright with nothing cut off at
// the right, and the album list, opened sideways or turned while open, spreads three columns
// evenly sideways and two upright.
TEST_F(ScreensTurnRunTest, ThePhonesCameraRollLaysOutForEveryTurn) {
    const std::string script = std::string("wait-until camera-ready 120\norient landscape-left\n") + shoot("camera") + kOpenRoll +
                               shoot("pager-landscape") + "orient portrait\n" + shoot("pager-portrait") +
                               // Back to the grid, upright, then turned and back.
                               "tap 50 69\n" + kStill + "orient landscape-left\n" + shoot("grid-landscape") + "orient portrait\n" +
                               shoot("grid-portrait") +
                               // Sideways again, back to the album list: it opens sideways, then turns.
                               "orient landscape-left\n" + kStill + "tap-shown \u2039 Albums\nwait-until shown Favorites 120\n" + shoot("albums-landscape") +
                               "orient portrait\n" + shoot("albums-portrait") + "orient landscape-right\n" + shoot("albums-landscape-right");
    const auto result = run("roll", script, "--device phone-notched" + imports(24));
    ASSERT_EQ(result.status, 0) << result.errors;
    look("phone", {"camera", "pager-landscape", "pager-portrait", "grid-landscape", "grid-portrait", "albums-landscape",
                   "albums-portrait", "albums-landscape-right"});

    // The panel: collapsed, 375 wide beside the left inset sideways, the full width upright.
    for (const auto& [name, width, height, panelWidth] : {std::tuple{"pager-landscape", 844.0, 390.0, 375.0},
                                                          std::tuple{"pager-portrait", 390.0, 844.0, 390.0}}) {
        const auto dump = dumped(name);
        const auto pager = frameOf(dump, "[CameraRollPhotoPC]");
        const auto panel = frameOf(dump, "[ExifViewVC]");
        ASSERT_TRUE(pager && panel) << name << "\n" << dump;
        EXPECT_DOUBLE_EQ(pager->w, width) << name;
        EXPECT_DOUBLE_EQ(panel->w, panelWidth) << name;
        EXPECT_DOUBLE_EQ(panel->bottom(), height + 20) << name << ": the panel rests on the screen's bottom edge";
        EXPECT_GE(panel->x, 0) << name;
        EXPECT_LE(panel->right(), width) << name;
    }

    // The grid: square cells of W / 5 - 0.8 sideways and W / 3 - 1 upright, all inside the
    // screen, the footer as wide as the screen.
    for (const auto& [name, width, side] : {std::tuple{"grid-landscape", 844.0, 844.0 / 5 - 0.8},
                                            std::tuple{"grid-portrait", 390.0, 390.0 / 3 - 1}}) {
        const auto dump = dumped(name);
        const auto cells = Frame::allOf(dump, "CameraRollGCell ");
        ASSERT_FALSE(cells.empty()) << name << "\n" << dump;
        for (const auto& cell : cells) {
            EXPECT_NEAR(cell.w, side, 0.01) << name;
            EXPECT_LE(cell.right(), width + 0.01) << name << ": a cell cut off at the right";
        }
        EXPECT_EQ(columns(cells).size(), width > 400 ? 5u : 3u) << name;
    }
    // The newest photos stay in view: sideways the last, short row (24 photos in rows of five)
    // reaches into the screen; upright the grid is at its end, the footer under the last row.
    const auto landscapeCells = Frame::allOf(dumped("grid-landscape"), "CameraRollGCell ");
    double lastRow = 0;
    for (const auto& cell : landscapeCells) lastRow = std::max(lastRow, cell.y);
    int inLastRow = 0;
    for (const auto& cell : landscapeCells) inLastRow += cell.y == lastRow ? 1 : 0;
    EXPECT_EQ(inLastRow, 4);
    EXPECT_LT(lastRow, 390);
    const auto footer = frameOf(dumped("grid-portrait"), "CameraRollGFooter");
    ASSERT_TRUE(footer) << dumped("grid-portrait");
    EXPECT_DOUBLE_EQ(footer->w, 390);
    EXPECT_LE(footer->bottom(), 844);

    // The album list: 165-point posters (s + 64 high), three columns sideways with (W - 3 s) / 4
    // at each side and between, two upright at 20-point insets.
    const auto threeColumns = hundredths({87.25, 339.5, 591.75});
    for (const auto& [name, expected] : {std::pair{"albums-landscape", threeColumns}, std::pair{"albums-portrait", hundredths({20, 205})},
                                         std::pair{"albums-landscape-right", threeColumns}}) {
        const auto cells = Frame::allOf(dumped(name), "CameraRollAlbumListCCell");
        ASSERT_FALSE(cells.empty()) << name;
        EXPECT_EQ(columns(cells), expected) << name;
        for (const auto& cell : cells) {
            EXPECT_DOUBLE_EQ(cell.w, 165) << name;
            EXPECT_DOUBLE_EQ(cell.h, 229) << name;
        }
    }
}

// On the tablet the panel floats above the bottom margin in either orientation, the grid takes
// seven columns sideways and five upright, and the album list turned while open takes four columns
// of 276.5 sideways and three of 272 upright.
TEST_F(ScreensTurnRunTest, TheTabletsCameraRollLaysOutForEveryTurn) {
    const std::string script = std::string("wait-until camera-ready 120\norient landscape-left\n") + shoot("camera") + kOpenRoll +
                               shoot("pager-landscape") + "orient portrait\n" + shoot("pager-portrait") +
                               "tap 50 46\n" + kStill + "orient landscape-left\n" + shoot("grid-landscape") + "orient portrait\n" +
                               shoot("grid-portrait") + "tap 50 46\nwait-until shown Favorites 120\n" + shoot("albums-portrait") +
                               "orient landscape-left\n" + shoot("albums-landscape") + "orient portrait\n" + shoot("albums-portrait-again");
    const auto result = run("roll", script, "--device tablet" + imports(24));
    ASSERT_EQ(result.status, 0) << result.errors;
    look("tablet", {"camera", "pager-landscape", "pager-portrait", "grid-landscape", "grid-portrait", "albums-portrait",
                    "albums-landscape", "albums-portrait-again"});

    for (const auto& [name, height] : {std::pair{"pager-landscape", 1024.0}, std::pair{"pager-portrait", 1366.0}}) {
        const auto panel = frameOf(dumped(name), "[ExifViewVC]");
        ASSERT_TRUE(panel) << name;
        EXPECT_DOUBLE_EQ(panel->w, 392) << name;
        EXPECT_DOUBLE_EQ(panel->h, 110) << name;
        EXPECT_DOUBLE_EQ(panel->bottom(), height - 20) << name << ": the panel floats above the bottom margin";
    }
    for (const auto& [name, width, count] : {std::tuple{"grid-landscape", 1366.0, 7u}, std::tuple{"grid-portrait", 1024.0, 5u}}) {
        const auto cells = Frame::allOf(dumped(name), "CameraRollGCell ");
        ASSERT_FALSE(cells.empty()) << name;
        EXPECT_EQ(columns(cells).size(), count) << name;
        for (const auto& cell : cells) EXPECT_LE(cell.right(), width + 0.01) << name;
    }
    const auto threeOf272 = hundredths({52, 376, 700});
    for (const auto& [name, side, expected] : {std::tuple{"albums-portrait", 272.0, threeOf272},
                                               std::tuple{"albums-landscape", 276.5, hundredths({52, 380.5, 709, 1037.5})},
                                               std::tuple{"albums-portrait-again", 272.0, threeOf272}}) {
        const auto cells = Frame::allOf(dumped(name), "CameraRollAlbumListCCell");
        ASSERT_FALSE(cells.empty()) << name;
        EXPECT_EQ(columns(cells), expected) << name;
        for (const auto& cell : cells) EXPECT_DOUBLE_EQ(cell.w, side) << name;
    }
}

// The camera-profile pager on the phone reads upright whichever way the phone is held: opened
// sideways (the left way round and the right), and turned while open. Its close button is at its
// top right as the user sees it, and its sides are swapped sideways.
TEST_F(ScreensTurnRunTest, ThePhonesCameraProfilePagerReadsUprightOpenedSidewaysAndTurned) {
    // The lens picker, held: (321, 760) of the portrait camera screen, turned with it.
    const std::string script = std::string("wait-until camera-ready 120\norient landscape-left\n") + kStill + "hold 84 321 1\n" +
                               shoot("profiles-landscape") + "orient portrait\n" + shoot("profiles-portrait") +
                               "orient landscape-right\n" + shoot("profiles-landscape-right") + "orient portrait\n" + kStill +
                               "tap 358 516\n" + shoot("camera-back") + "orient landscape-right\n" + kStill + "hold 760 69 1\n" +
                               shoot("profiles-opened-right");
    const auto result = run("profiles", script, "--device phone-notched");
    ASSERT_EQ(result.status, 0) << result.errors;
    look("phone", {"profiles-landscape", "profiles-portrait", "profiles-landscape-right", "camera-back", "profiles-opened-right"});

    for (const auto& [name, x, y, w, h] : {std::tuple{"profiles-landscape", 0.0, 0.0, 360.0, 390.0},
                                           std::tuple{"profiles-portrait", 0.0, 484.0, 390.0, 360.0},
                                           std::tuple{"profiles-landscape-right", 484.0, 0.0, 360.0, 390.0},
                                           std::tuple{"profiles-opened-right", 484.0, 0.0, 360.0, 390.0}}) {
        const auto dump = dumped(name);
        const auto pager = frameOf(dump, "[CameraProfilePC]");
        const auto close = frameOf(dump, "label \"Close\"");
        ASSERT_TRUE(pager && close) << name << "\n" << dump;
        EXPECT_DOUBLE_EQ(pager->x, x) << name;
        EXPECT_DOUBLE_EQ(pager->y, y) << name;
        EXPECT_DOUBLE_EQ(pager->w, w) << name;
        EXPECT_DOUBLE_EQ(pager->h, h) << name;
        // 8 points in from the top right corner: upright, not upside down.
        EXPECT_DOUBLE_EQ(close->right(), pager->right() - 8) << name;
        EXPECT_DOUBLE_EQ(close->y, pager->y + 8) << name;
    }
}

// On the tablet the camera-information panel turns the pager with it: the pager keeps its own
// upright 400 by 340 points, its close button at its top right, opened sideways and turned.
TEST_F(ScreensTurnRunTest, TheTabletsCameraProfilePagerStaysUprightOpenedSidewaysAndTurned) {
    const std::string script = std::string("wait-until camera-ready 120\norient landscape-left\n") + kStill + "hold 1306 80 1\n" +
                               shoot("profiles-landscape") + "orient portrait\n" + shoot("profiles-portrait") +
                               "orient landscape-left\n" + shoot("profiles-landscape-again");
    const auto result = run("profiles", script, "--device tablet");
    ASSERT_EQ(result.status, 0) << result.errors;
    look("tablet", {"profiles-landscape", "profiles-portrait", "profiles-landscape-again"});
    for (const auto* name : {"profiles-landscape", "profiles-portrait", "profiles-landscape-again"}) {
        const auto dump = dumped(name);
        const auto pager = frameOf(dump, "[CameraProfilePC]");
        const auto close = frameOf(dump, "label \"Close\"");
        ASSERT_TRUE(pager && close) << name << "\n" << dump;
        EXPECT_DOUBLE_EQ(pager->w, 400) << name;
        EXPECT_DOUBLE_EQ(pager->h, 340) << name;
        EXPECT_DOUBLE_EQ(close->right(), pager->right() - 8) << name;
        EXPECT_DOUBLE_EQ(close->y, pager->y + 8) << name;
    }
}
// The classic phone's settings sheet, opened upright and turned sideways, takes the side margins
// of a sheet opened sideways (its window's safe area does not change on that turn); turned back,
// it loses them again.
TEST_F(ScreensTurnRunTest, TheClassicPhonesSettingsTurnedSidewaysTakeTheMarginsOfOnesOpenedSideways) {
    // The quick-settings button (upright, then where it stands sideways), then the drawer's
    // settings button.
    const auto openSettings = [](const char* quickSettings) {
        return std::string("tap ") + quickSettings + "\n" + kStill + "tap-shown Settings\n" + kStill;
    };
    const auto turned = run("turned", std::string("wait-until camera-ready 120\n") + kStill + openSettings("207 596") + shoot("upright") +
                                          "orient landscape-left\n" + shoot("turned") + "orient portrait\n" + shoot("back"),
                            "--device phone-classic");
    ASSERT_EQ(turned.status, 0) << turned.errors;
    const auto opened = run("opened", std::string("wait-until camera-ready 120\norient landscape-left\n") + kStill + openSettings("140 207") +
                                          shoot("opened"),
                            "--device phone-classic");
    ASSERT_EQ(opened.status, 0) << opened.errors;
    look("classic", {"turned", "opened"});
    const auto icon = [this](const std::string& name) { return frameOf(dumped(name), "SettingsIconView"); };
    for (const auto* name : {"upright", "turned", "back", "opened"}) ASSERT_TRUE(icon(name)) << name << "\n" << dumped(name);
    EXPECT_GT(icon("opened")->x, icon("upright")->x + 50);
    EXPECT_DOUBLE_EQ(icon("turned")->x, icon("opened")->x);
    EXPECT_DOUBLE_EQ(icon("back")->x, icon("upright")->x);
}

}  // namespace screens_turn_run_tests
