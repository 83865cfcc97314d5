// The camera roll walked by touch as a new user would, screen by screen: the grid with its badges
// when the pager returns to it, the metadata panel after a grid tap, labels in collection cells
// found where they are shown, the menus' previews and holds, the video player's ways out, a photo
// without a location fix, and the depth editor's strip.
#include "camera_roll/CameraRollGBadge.h"
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PropertyKeys.h"
#include "tests/e2e/support/PictureDistance.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace camera_roll_walk_run_tests {
namespace {

std::string lineOf(const std::string& dump, const std::string& what) {
    std::istringstream text(dump);
    for (std::string line; std::getline(text, line);) {
        if (line.find(what) != std::string::npos) return line;
    }
    return {};
}

// The line before the one holding `what` (a view's line above its text line).
std::string lineBefore(const std::string& dump, const std::string& what) {
    std::istringstream text(dump);
    std::string previous;
    for (std::string line; std::getline(text, line);) {
        if (line.find(what) != std::string::npos) return previous;
        previous = line;
    }
    return {};
}

std::vector<fs::path> originals(const fs::path& home, const std::string& extension) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(home / "data")) {
        if (entry.path().extension() == extension) found.push_back(entry.path());
    }
    return found;
}

// A photo the camera took, again at a small size: its type and its metadata over a gradient of its
// own (decoding a copy at the camera's size to import it is most of a grid walk's time).
fs::path smallCopy(const fs::path& photo, const fs::path& folder) {
    const auto source = imaging::ImageSource::createWithFile(photo).valueOr(nullptr);
    std::optional<foundation::ValueDictionary> properties;
    if (source) {
        if (auto read = source->properties(0)) properties = std::move(*read);
    }
    EXPECT_TRUE(properties) << photo;
    // An eighth of the picture's stored size, so that it stands as the camera's photo does.
    const auto side = [&](const char* key) {
        const auto* value = properties ? properties->find(key) : nullptr;
        return std::max<std::int64_t>(8, value ? value->intValue().value_or(0) : 0) / 8;
    };
    auto pixels = imaging::PixelBuffer::make(static_cast<int>(side(imaging::property::pixelWidth)),
                                             static_cast<int>(side(imaging::property::pixelHeight)), imaging::PixelFormat::bgra8);
    for (int y = 0; y < pixels->height(); ++y) {
        std::uint8_t* row = pixels->row(y);
        for (int x = 0; x < pixels->width(); ++x) {
            row[4 * x] = static_cast<std::uint8_t>(x * 255 / pixels->width());
            row[4 * x + 1] = static_cast<std::uint8_t>(y * 255 / pixels->height());
            row[4 * x + 2] = 140;
            row[4 * x + 3] = 255;
        }
    }
    const auto destination = source ? imaging::ImageDestination::createWithData(source->type()).valueOr(nullptr) : nullptr;
    EXPECT_TRUE(destination && properties && destination->addImage(imaging::Image::make(pixels), *properties)) << photo;
    EXPECT_TRUE(destination && destination->finalize()) << photo;
    const auto path = folder / ("small-" + photo.filename().string());
    if (destination) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(destination->data().data()), static_cast<std::streamsize>(destination->data().size()));
    }
    return path;
}

class CameraRollWalkRunTest : public e2e::OrvelaScriptTest {
protected:
    // One photo taken in each format (0 JPEG, 6 HEIF), one run each.
    void capture(std::initializer_list<int> formats, const std::string& options = "") {
        for (const int format : formats) {
            const auto result = run("capture" + std::to_string(format),
                                    "wait-until camera-ready 120\nbutton capture-secondary\nwait-until idle 120\n"
                                    "wait-until library-count >= 1 120\nquit\n",
                                    "--setting FileFormatNumberBackCamera=" + std::to_string(format) +
                                        " --setting SettingsShootingModeNumber=1" + options);
            ASSERT_EQ(result.status, 0) << result.errors;
        }
    }
    static constexpr const char* kOpenRoll = "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\n";
};

}  // namespace

// The roll opens on the pager; back in the grid (scrolled to the newest row) every full cell wears
// its badge at once, not only after a scroll; a tap on a cell then shows the collapsed metadata
// panel over the bottom of the screen.
TEST_F(CameraRollWalkRunTest, GridShowsBadgesWhenThePagerReturnsAndTheTappedPhotoItsPanel) {
    capture({0, 6});
    const auto jpeg = originals(home.path, ".jpg"), heif = originals(home.path, ".heic");
    ASSERT_EQ(jpeg.size(), 1u);
    ASSERT_EQ(heif.size(), 1u);
    // Eight rows: more than the screen holds, so the grid opens scrolled to the newest.
    const auto smallJpeg = smallCopy(jpeg[0], home.path), smallHeif = smallCopy(heif[0], home.path);
    std::string imports;
    for (int i = 0; i < 11; ++i) imports += " --import " + smallJpeg.string() + " --import " + smallHeif.string();
    const auto walked = run("walk",
                            std::string(kOpenRoll) + "tap 50 69\nwait-until still 120\ndump " + at("grid.txt") + "\nsnapshot " +
                                at("grid.png") + "\ntap 195 600\nwait-until still 120\ndump " + at("pager.txt") + "\nsnapshot " +
                                at("pager.png") + "\nquit\n",
                            imports);
    ASSERT_EQ(walked.status, 0) << walked.errors;
    e2e::keepForLooking(at("grid.png"), "camera-roll-walk-grid.png");
    e2e::keepForLooking(at("pager.png"), "camera-roll-walk-panel.png");

    const auto shot = gfx::Bitmap::readPNG(at("grid.png"));
    ASSERT_TRUE(shot);
    const double scale = shot->pixelWidth() / 390.0;
    const auto jpegBadge = camera_roll_badge::picture(CameraRollGBadge::jpeg, scale);
    const auto heicBadge = camera_roll_badge::picture(CameraRollGBadge::heic, scale);
    // Every cell whose badge corner is below the bar shows the JPEG or the HEIF badge.
    const auto grid = e2e::readFile(at("grid.txt"));
    std::istringstream text(grid);
    int cells = 0;
    for (std::string line; std::getline(text, line);) {
        const auto at = line.find("CameraRollGCell (");
        if (at == std::string::npos) continue;
        double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + at, "CameraRollGCell (%lf, %lf", &x, &y), 2) << line;
        if (y < 92 || y > 844 - 28) continue;
        ++cells;
        const int px = static_cast<int>(std::lround(x * scale)), py = static_cast<int>(std::lround(y * scale));
        const double d = std::min(e2e::pictureDistance(*shot, px, py, jpegBadge), e2e::pictureDistance(*shot, px, py, heicBadge));
        EXPECT_LT(d, 8) << "no badge on the cell at " << x << ", " << y;
    }
    EXPECT_GE(cells, 12) << grid;

    // The panel's strip at the bottom, with its date and badge.
    const auto pager = e2e::readFile(at("pager.txt"));
    EXPECT_NE(lineOf(pager, "[ExifViewVC]").find("(0, 704, 390, 160)"), std::string::npos) << lineOf(pager, "[ExifViewVC]");
}

// The dump gives the frames of views inside collection cells in the window, and tap-shown on an
// album's name in the list opens that album.
TEST_F(CameraRollWalkRunTest, LabelsInCellsAreFoundWhereTheyAreShown) {
    capture({0});
    const auto walked = run("albums",
                            std::string(kOpenRoll) + "tap 50 69\nwait-until still 120\ntap 50 69\nwait-until shown Favorites 120\n"
                                "wait-until still 120\ndump " + at("albums.txt") +
                                "\ntap-shown Favorites\nwait-until still 120\ndump " + at("favorites.txt") + "\nquit\n");
    ASSERT_EQ(walked.status, 0) << walked.errors;
    // The name label of the Favorites cell: below the title bar, not at the cell's own origin.
    const auto albums = e2e::readFile(at("albums.txt"));
    const auto label = lineBefore(albums, "label \"Favorites\"");
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(label.c_str() + label.find('('), "(%lf, %lf", &x, &y), 2) << label;
    EXPECT_GT(y, 100) << label;
    // The tap opened the album, not the one at the cell's own origin: its grid, empty.
    const auto favorites = e2e::readFile(at("favorites.txt"));
    EXPECT_NE(lineOf(favorites, "[CameraRollGC]"), "") << favorites;
    EXPECT_NE(lineOf(favorites, "label \"No Photos or Videos\""), "") << favorites;
}

// A long press on the camera-roll button lifts the newest photo over its menu; a tap on that
// preview opens the roll on the photo.
TEST_F(CameraRollWalkRunTest, TapOnTheCameraRollButtonsPreviewOpensTheRoll) {
    capture({0});
    const auto walked = run("preview", "wait-until camera-ready 120\nhold 57 761 1\nwait-until still 120\ndump " + at("menu.txt") +
                                           "\ntap 195 200\nwait-until presented CameraRollVC 30\nwait-until still 120\ndump " +
                                           at("roll.txt") + "\nquit\n");
    ASSERT_EQ(walked.status, 0) << walked.errors;
    // The preview is the lifted pager, under the tap.
    const auto menu = e2e::readFile(at("menu.txt"));
    EXPECT_NE(lineOf(menu, "controllers ").find("ContextMenuViewController"), std::string::npos) << menu;
    const auto preview = lineOf(menu, "[CameraRollPhotoPC]");
    double x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(preview.c_str() + preview.find('('), "(%lf, %lf, %lf, %lf", &x, &y, &w, &h), 4) << preview;
    EXPECT_TRUE(x < 195 && 195 < x + w && y < 200 && 200 < y + h) << preview;
    const auto roll = e2e::readFile(at("roll.txt"));
    EXPECT_NE(lineOf(roll, "controllers ").find("CameraRollVC"), std::string::npos) << lineOf(roll, "controllers ");
    EXPECT_NE(lineOf(roll, "[CameraRollPhotoVC]"), "") << roll;
    EXPECT_NE(lineOf(roll, "CameraRollButton").find("alpha 0"), std::string::npos) << lineOf(roll, "CameraRollButton");
}

// A long press on a grid photo opens its menu and nothing else: after a choice the grid is still
// on top, no pager behind the menu.
TEST_F(CameraRollWalkRunTest, LongPressOnAGridPhotoOpensOnlyItsMenu) {
    capture({0});
    const auto walked = run("hold", std::string(kOpenRoll) + "tap 50 69\nwait-until still 120\nhold 65 160 1\nwait-until still 120\ndump " +
                                        at("menu.txt") + "\ntap-shown Favorite\nwait-until still 120\ndump " + at("after.txt") +
                                        "\nquit\n");
    ASSERT_EQ(walked.status, 0) << walked.errors;
    const auto menu = e2e::readFile(at("menu.txt"));
    EXPECT_NE(lineOf(menu, "controllers ").find("ContextMenuViewController"), std::string::npos) << lineOf(menu, "controllers ");
    // Only the lifted preview is a pager; none was pushed under the menu.
    std::istringstream text(menu);
    int pagers = 0;
    for (std::string line; std::getline(text, line);) pagers += line.find("[CameraRollPhotoPC]") != std::string::npos;
    EXPECT_EQ(pagers, 1) << menu;
    const auto after = e2e::readFile(at("after.txt"));
    EXPECT_EQ(lineOf(after, "[CameraRollPhotoPC]"), "") << after;
    EXPECT_NE(lineOf(after, "[CameraRollGC]"), "") << after;
}

// A drag down that starts on the collapsed metadata panel, or at the very top of the screen,
// leaves the roll open; the same quick flick started over the photo closes it.
TEST_F(CameraRollWalkRunTest, AFlickStartedOnThePanelOrAtTheTopLeavesTheRollOpen) {
    capture({0});
    const auto walked = run("flicks", std::string(kOpenRoll) + "snapshot " + at("panel.png") +
                                          "\ndrag 195 790 195 843 0.03\nwait-until still 120\ndump " + at("panel.txt") +
                                          "\ndrag 195 20 195 500 0.2\nwait-until still 120\ndump " + at("top.txt") +
                                          "\ndrag 195 500 195 553 0.03\nwait-until still 120\ndump " + at("photo.txt") + "\nquit\n");
    ASSERT_EQ(walked.status, 0) << walked.errors;
    e2e::keepForLooking(at("panel.png"), "camera-roll-collapsed-panel.png");
    for (const auto* dump : {"panel.txt", "top.txt"}) {
        EXPECT_NE(lineOf(e2e::readFile(at(dump)), "controllers ").find("CameraRollVC"), std::string::npos) << dump;
    }
    EXPECT_EQ(lineOf(e2e::readFile(at("photo.txt")), "controllers ").find("CameraRollVC"), std::string::npos)
        << "the same flick over the photo closes the roll";
}

// A video, once playing, can be left every way a person would try: the Escape key, a drag down,
// the close button. A short drag springs back and leaves it playing.
TEST_F(CameraRollWalkRunTest, ThePlayingVideoClosesByKeyDragAndCloseButton) {
    const fs::path clip = home.path / "clip.mp4";
    const auto made = e2e::runProgram("ffmpeg", "-v error -y -f lavfi -i testsrc=size=640x480:rate=30 -t 7 -preset ultrafast -pix_fmt yuv420p " + clip.string(),
                                      home.path);
    ASSERT_EQ(made.status, 0) << made.errors;
    const auto imported = run("import", "wait-until camera-ready 120\nquit\n", "--import " + clip.string());
    ASSERT_EQ(imported.status, 0) << imported.errors;
    const std::string play = "tap 195 422\nwait-until presented ui::PlayerViewController 30\nwait-until still 30\n";
    const std::string back = "wait-until presented CameraRollVC 30\nwait-until still 30\n";
    // The second launch may greet with a tip first: the first Command-L goes to it.
    const auto walked = run("video", "wait-until camera-ready 120\nkey cmd+l\nwait-until still 120\nkey cmd+l\n"
                                     "wait-until presented CameraRollVC 120\nwait-until still 120\n" + play + "dump " + at("playing.txt") + "\nkey escape\n" + back +
                                         play + "drag 195 300 195 360 0.3\nwait-until still 30\ndump " + at("short.txt") +
                                         "\ndrag 195 300 195 700 0.3\n" + back + play + "tap-shown Close\n" + back + "dump " +
                                         at("closed.txt") + "\nquit\n");
    ASSERT_EQ(walked.status, 0) << walked.errors;
    const auto playing = e2e::readFile(at("playing.txt"));
    EXPECT_NE(lineOf(playing, "controllers ").find("ui::PlayerViewController"), std::string::npos);
    EXPECT_NE(lineOf(playing, "label \"Close\""), "") << playing;
    EXPECT_NE(lineOf(e2e::readFile(at("short.txt")), "controllers ").find("ui::PlayerViewController"), std::string::npos);
    const auto closed = e2e::readFile(at("closed.txt"));
    EXPECT_EQ(lineOf(closed, "PlayerViewController"), "") << closed;
    EXPECT_NE(lineOf(closed, "[CameraRollPhotoVC]"), "") << "back on the video's page";
}

// A photo taken before any location fix carries no GPS block, and its metadata has no map card;
// one taken with a fix has both.
TEST_F(CameraRollWalkRunTest, APhotoWithoutAFixHasNoGpsBlockAndNoMapCard) {
    const std::string panel = std::string(kOpenRoll) + "drag 195 790 195 300 0.3\nwait-until still 120\n"
                                                       "drag 195 700 195 200 0.3\nwait-until still 120\ndump ";
    for (const bool located : {false, true}) {
        const std::string name = located ? "located" : "unlocated";
        // Each case in a fresh library.
        fs::remove_all(home.path / "data");
        fs::remove_all(home.path / "config");
        capture({0}, located ? " --location 48.85,2.35" : "");
        const auto jpeg = originals(home.path, ".jpg");
        ASSERT_EQ(jpeg.size(), 1u);
        const auto tags = e2e::runProgram("exiftool", "-s -GPS:all " + jpeg[0].string(), home.path);
        EXPECT_EQ(tags.output.find("GPSVersionID") != std::string::npos, located) << name << "\n" << tags.output;
        EXPECT_EQ(tags.output.find("GPSLatitude") != std::string::npos, located) << name << "\n" << tags.output;
        const auto shown = run("panel", panel + at("panel.txt") + "\nquit\n");
        ASSERT_EQ(shown.status, 0) << shown.errors;
        EXPECT_EQ(lineOf(e2e::readFile(at("panel.txt")), "GpsMapCell") != "", located) << name;
    }
}

// The depth editor's f-numbers run between its close and save buttons, none drawn under either.
TEST_F(CameraRollWalkRunTest, TheDepthEditorsRowsStayBetweenItsButtons) {
    const auto taken = run("depth",
                           "wait-until camera-ready 120\nopen orvela://depth\nwait-until still 120\nwait-until camera-ready 120\n"
                           "wait-until idle 120\nbutton capture-secondary\nwait-until still 120\nwait-until library-count >= 1 300\n"
                           "wait-until idle 120\nquit\n",
                           // JPEG, kept for depth mode: the editor's rows are the subject, and a JPEG
                           // depth photo is far quicker to save than the HEIF the request chooses.
                           "--setting CameraChoice=builtInDualWideCamera --setting fileFormatShootingMode7=0");
    ASSERT_EQ(taken.status, 0) << taken.errors;
    const auto walked = run("editor", std::string(kOpenRoll) + "tap 264 738\nwait-until still 120\ndump " + at("editor.txt") +
                                          "\nsnapshot " + at("editor.png") + "\nquit\n");
    ASSERT_EQ(walked.status, 0) << walked.errors;
    e2e::keepForLooking(at("editor.png"), "camera-roll-walk-depth-editor.png");
    const auto editor = e2e::readFile(at("editor.txt"));
    const auto frameOf = [&](const std::string& line) {
        std::array<double, 4> f{};
        EXPECT_EQ(std::sscanf(line.c_str() + line.find('('), "(%lf, %lf, %lf, %lf", &f[0], &f[1], &f[2], &f[3]), 4) << line;
        return f;
    };
    // The editor's picker: the line after the editor's own.
    const auto picker = frameOf(lineOf(editor.substr(editor.find("DepthEditorView")), "ui::PickerView"));
    const auto save = frameOf(lineOf(editor, "label \"Save\""));
    const auto close = frameOf(lineOf(editor, "label \"Close Depth Editor\""));
    EXPECT_GE(picker[0], close[0] + close[2]) << editor;
    EXPECT_LE(picker[0] + picker[2], save[0]) << editor;
}

// A photo whose file names no camera but carries a user comment shows the comment in the summary.
TEST_F(CameraRollWalkRunTest, TheSummaryFallsBackOnTheUserComment) {
    capture({0});
    const auto jpeg = originals(home.path, ".jpg");
    ASSERT_EQ(jpeg.size(), 1u);
    const fs::path commented = home.path / "commented.jpg";
    fs::copy_file(jpeg[0], commented);
    const auto tagged = e2e::runProgram("exiftool", "-q -overwrite_original -Make= -Model= -LensModel= -LensMake= "
                                                    "\"-UserComment=Taken on the rig\" " + commented.string(), home.path);
    ASSERT_EQ(tagged.status, 0) << tagged.errors;
    const auto imported = run("import", "wait-until camera-ready 120\nwait-until idle 60\nquit\n", "--import " + commented.string());
    ASSERT_EQ(imported.status, 0) << imported.errors;
    const auto shown = run("summary", std::string(kOpenRoll) + "drag 195 790 195 300 0.3\nwait-until still 120\n"
                                                               "wait-until shown Taken on the rig 60\nquit\n");
    EXPECT_EQ(shown.status, 0) << shown.errors;
}

// A stored photo whose file was damaged after it was taken: its page says it cannot be shown, its
// grid cell shows a glyph in place of a grey square, and its panel and delete still work on it.
TEST_F(CameraRollWalkRunTest, APhotoThatNoLongerDecodesSaysSoAndCanStillBeDeleted) {
    capture({0, 6});
    const auto heif = originals(home.path, ".heic");
    ASSERT_EQ(heif.size(), 1u);
    {
        std::ofstream damaged(heif[0], std::ios::binary | std::ios::trunc);
        damaged << "not a picture any more";
    }
    // The grid's picture kept at the save goes too: nothing of the photo is left to show.
    fs::remove_all(home.path / "data" / "photos" / "thumbnails");
    const std::string unavailable = "This photo cannot be shown.";
    const auto walked = run("damaged", "wait-until camera-ready 120\nwait-until still 120\ndump " + at("camera.txt") + "\nsnapshot " +
                                           at("camera.png") + "\n" + kOpenRoll + "wait-until shown " + unavailable + " 60\ndump " + at("page.txt") +
                                           "\nsnapshot " + at("page.png") + "\ndrag 195 790 195 300 0.3\nwait-until still 120\ndump " +
                                           at("panel.txt") + "\ndrag 195 300 195 790 0.3\nwait-until still 120\n"
                                           "tap 50 69\nwait-until still 120\ndump " + at("grid.txt") + "\nsnapshot " + at("grid.png") +
                                           "\ntap-shown " + unavailable + "\nwait-until shown Delete Photo 120\nwait-until still 120\n"
                                           "tap-shown Delete Photo\nwait-until presented AlertController 120\ntap-shown Delete\n"
                                           "wait-until library-count == 1 120\nwait-until idle 120\nquit\n");
    ASSERT_EQ(walked.status, 0) << walked.errors;
    e2e::keepForLooking(at("camera.png"), "camera-roll-walk-damaged-button.png");
    e2e::keepForLooking(at("page.png"), "camera-roll-walk-damaged-page.png");
    e2e::keepForLooking(at("grid.png"), "camera-roll-walk-damaged-grid.png");
    // The camera-roll button shows the glyph's dark strokes where it would show the newest photo.
    const auto camera = e2e::readFile(at("camera.txt"));
    const auto button = lineOf(camera, "CameraRollButton (");
    double x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(button.c_str() + button.find("CameraRollButton ("), "CameraRollButton (%lf, %lf, %lf, %lf", &x, &y, &w, &h), 4)
        << camera;
    const auto shot = gfx::Bitmap::readPNG(at("camera.png"));
    ASSERT_TRUE(shot);
    const double scale = shot->pixelWidth() / 390.0;
    int dark = 0;
    for (int py = static_cast<int>((y + h / 4) * scale); py < static_cast<int>((y + 3 * h / 4) * scale); ++py)
        for (int px = static_cast<int>((x + w / 4) * scale); px < static_cast<int>((x + 3 * w / 4) * scale); ++px) {
            const auto pixel = shot->pixel(px, py);
            if (pixel.r < 140 && pixel.g < 140 && pixel.b < 140) ++dark;
        }
    EXPECT_GT(dark, 10) << button;
    const auto page = e2e::readFile(at("page.txt"));
    EXPECT_NE(lineOf(page, unavailable), "") << page;
    const auto panel = e2e::readFile(at("panel.txt"));
    EXPECT_NE(lineOf(panel, "bytes\""), "") << panel;
    const auto grid = e2e::readFile(at("grid.txt"));
    EXPECT_NE(lineOf(grid, unavailable), "") << grid;
}
}  // namespace camera_roll_walk_run_tests
