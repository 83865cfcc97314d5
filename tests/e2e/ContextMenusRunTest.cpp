// The long-press menus and sharing by script on the default phone (and the menus looked at on the
// other two devices): the FOCUS menu with its marked choice and "Macro" moving the lens; the
// camera-roll button's menu favouriting the newest photo and deleting it once the device's alert
// is answered; two RAW photos shared one after the other, each sending its own DNG and leaving no
// temporary file; a video whose copy cannot be made reported, with the camera taking touches after.
#include "tests/e2e/support/ProcessFixtures.h"

#include "platform/gfx/Bitmap.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "tests/e2e/support/ViewFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace context_menus_run_tests {
namespace {

using e2e::lines;

std::string lineStarting(const std::string& dump, const std::string& start) {
    for (const auto& line : lines(dump))
        if (line.rfind(start, 0) == 0) return line;
    return {};
}

// The lines of a menu row: from its button to the next button.
std::string rowOf(const std::string& dump, const std::string& title) {
    std::string row;
    bool in = false;
    for (const auto& line : lines(dump)) {
        const bool button = line.find("ui::Button") != std::string::npos;
        if (button && in) break;
        if (button && line.find("label \"" + title + "\"") != std::string::npos) in = true;
        if (in) row += line + "\n";
    }
    return row;
}

std::vector<fs::path> filesUnder(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) { return fs::last_write_time(a) < fs::last_write_time(b); });
    return found;
}

// A photo taken by a tap on the shutter (every device has one on screen).
constexpr const char* kCapture = "tap-shown Shutter Button\nwait-until still 120\n";
// Where a photo only has to be there, JPEG: far quicker to save than the default HEIF.
constexpr const char* kJpeg = "--setting FileFormatNumberBackCamera=0";
// The camera-roll button on the notched phone.
constexpr const char* kHoldRoll = "hold 56 760 0.8\nwait-until still 120\n";

using ContextMenusRunTest = e2e::OrvelaScriptTest;

}  // namespace

TEST_F(ContextMenusRunTest, FocusMenuMarksAutofocusAndMacroMovesTheLens) {
    const auto result = run("focus",
                            "wait-until camera-ready 120\nhold 123 669 0.8\nwait-until shown FOCUS 120\nwait-until still 120\ndump " + at("menu.txt") +
                                "\nsnapshot " + at("menu.png") + "\ntap-shown Macro\nwait-until still 120\nwait-until settled 120\nwait-until still 120\ndump " + at("macro.txt") +
                                "\nhold 123 669 0.8\nwait-until shown FOCUS 120\nwait-until still 120\ndump " + at("again.txt") + "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("menu.png"), "context-menu-focus.png");
    const auto menu = e2e::readFile(at("menu.txt"));
    EXPECT_EQ(lineStarting(menu, "controllers"), "controllers app::SuperViewController > ui::ContextMenuViewController");
    EXPECT_NE(menu.find("label \"FOCUS\""), std::string::npos) << menu;
    EXPECT_NE(rowOf(menu, "Scene").find("label \"\u221E\""), std::string::npos) << menu;
    // The back wide camera focuses no nearer than 150 mm.
    EXPECT_NE(rowOf(menu, "Macro").find("label \"15\u00A0cm\""), std::string::npos) << rowOf(menu, "Macro");
    EXPECT_NE(rowOf(menu, "Autofocus").find("label \"Selected\""), std::string::npos) << rowOf(menu, "Autofocus");
    EXPECT_EQ(rowOf(menu, "Lock Focus").find("label \"Selected\""), std::string::npos);
    EXPECT_FALSE(rowOf(menu, "Lock Focus").empty());
    // "Macro" locks the lens at its nearest position and remembers the choice.
    const auto macro = e2e::readFile(at("macro.txt"));
    EXPECT_EQ(lineStarting(macro, "controllers"), "controllers app::SuperViewController");
    EXPECT_NE(lineStarting(macro, "camera ").find("focus locked lens 0 "), std::string::npos) << lineStarting(macro, "camera ");
    EXPECT_NE(lineStarting(macro, "settings").find("\"FocusLockedModeNumber\":1"), std::string::npos) << lineStarting(macro, "settings");
    EXPECT_NE(lineStarting(macro, "feedback").find("selection"), std::string::npos) << lineStarting(macro, "feedback");
    const auto again = e2e::readFile(at("again.txt"));
    EXPECT_NE(rowOf(again, "Macro").find("label \"Selected\""), std::string::npos);
    EXPECT_NE(rowOf(again, "Lock Focus").find("label \"Selected\""), std::string::npos);
    EXPECT_EQ(rowOf(again, "Autofocus").find("label \"Selected\""), std::string::npos);
}

// A request from outside while a menu is open (a shortcut, a key command) closes the menu as a tap
// beside it would and is carried out, rather than lost under it.
TEST_F(ContextMenusRunTest, ARequestWhileAMenuIsOpenClosesItAndIsCarriedOut) {
    const auto result = run("request", std::string("wait-until camera-ready 120\n") + kCapture + "wait-until library-count == 1 120\n"
                                       "hold 123 669 0.8\nwait-until shown FOCUS 120\nwait-until still 120\nopen orvela://showLastPhoto\n"
                                       "wait-until presented CameraRollVC 120\nwait-until still 120\ndump " + at("roll.txt") + "\nquit\n",
                            kJpeg);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(lineStarting(e2e::readFile(at("roll.txt")), "controllers"), "controllers app::SuperViewController > CameraRollVC");
}

TEST_F(ContextMenusRunTest, MenusLookRightOnTheOtherDevices) {
    struct Case {
        const char* device;
        const char* focus;
        const char* roll;
    };
    // The control centre takes touches again once the photo is taken, which may wait on the
    // camera's exposure timer (no queue shows it): the hold waits for the photo. Each device runs
    // in a home of its own, side by side.
    const std::vector<Case> cases = {Case{"phone-classic", "135 596", "56 682"}, Case{"tablet", "967 605", "969 1311"}};
    e2e::runAtOnce(cases.size(), 2, [&](std::size_t i) {
        const Case& c = cases[i];
        const std::string device = c.device;
        const e2e::TempHome own;
        const auto at = [&](const std::string& name) { return (own.path / name).string(); };
        const auto result = e2e::runScript(own, "look-" + device,
                                std::string("wait-until camera-ready 120\n") + kCapture + "wait-until library-count >= 1 120\nhold " + c.focus + " 0.8\nwait-until shown FOCUS 120\nwait-until still 120\nsnapshot " +
                                    at(device + "-focus.png") + "\ndump " + at(device + "-focus.txt") + "\ntap 5 200\nwait-until still 120\nhold " + c.roll +
                                    " 0.8\nwait-until shown Share 120\nwait-until shown Photo 120\nwait-until still 120\nsnapshot " + at(device + "-roll.png") + "\ndump " + at(device + "-roll.txt") +
                                    "\nquit\n",
                                "--device " + device + " --photos-answer granted " + kJpeg);
        ASSERT_EQ(result.status, 0) << device << result.errors;
        e2e::keepForLooking(at(device + "-focus.png"), "context-menu-focus-" + device + ".png");
        e2e::keepForLooking(at(device + "-roll.png"), "context-menu-roll-" + device + ".png");
        EXPECT_NE(e2e::readFile(at(device + "-roll.txt")).find("[CameraRollPhotoPC]"), std::string::npos) << device;
    });
}

// The camera-roll button's menu previews the newest photo with the strip of its shot values along
// the bottom (focal length, aperture, ISO, exposure time, file type), which goes after 3 s.
TEST_F(ContextMenusRunTest, TheNewestPhotosPreviewShowsItsShotValuesForAMoment) {
    const auto result = run("peek", std::string("wait-until camera-ready 120\n") + kCapture + "wait-until library-count == 1 120\n"
                            "wait-until idle 120\n" + kHoldRoll + "wait-until shown HEIC 120\ndump " + at("peek.txt") +
                            "\nsnapshot " + at("peek.png") + "\nwait 3.6\nwait-until still 120\ndump " + at("later.txt") + "\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("peek.png"), "context-menu-roll-peek.png");
    const auto shown = lines(e2e::readFile(at("peek.txt")));
    const auto strip = std::find_if(shown.begin(), shown.end(),
                                    [](const std::string& line) { return line.find("PeekingEXIFSummary (") != std::string::npos; });
    ASSERT_NE(strip, shown.end()) << e2e::readFile(at("peek.txt"));
    std::vector<std::string> texts;
    for (auto line = strip + 1; line != shown.end() && texts.size() < 5; ++line)
        if (line->find("text ") != std::string::npos) texts.push_back(line->substr(line->find("label ")));
    // The ISO is what the camera metered.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[2].rfind("label \"iso\u00A0", 0), 0u) << texts[2];
    texts[2] = "iso";
    EXPECT_EQ(texts, (std::vector<std::string>{"label \"24\u00A0mm\"", "label \"f/1.78\"", "iso", "label \"1/60\u00A0sec\"",
                                               "label \"HEIC\""}));
    EXPECT_EQ(e2e::readFile(at("later.txt")).find("PeekingEXIFSummary"), std::string::npos) << "the strip after 3 s";
}

// A photo without Exif (a plain picture brought in from elsewhere) previews with no strip at all:
// its file type alone is no shot value. The same picture with an Exif block shows the strip.
TEST_F(ContextMenusRunTest, APhotoWithoutExifPreviewsWithoutTheStrip) {
    struct Case {
        const char* name;
        bool exif;
    };
    for (const auto& [name, exif] : {Case{"plain", false}, Case{"exif", true}}) {
        SCOPED_TRACE(name);
        auto pixels = imaging::PixelBuffer::make(600, 800, imaging::PixelFormat::bgra8);
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 600; ++x) {
                std::uint8_t* p = pixels->row(y) + 4 * x;
                p[0] = 40, p[1] = 170, p[2] = 60, p[3] = 255;
            }
        foundation::ValueDictionary properties;
        if (exif) {
            foundation::ValueDictionary block;
            block.set("FNumber", 2.8);
            properties.set("{Exif}", block);
        }
        auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
        ASSERT_TRUE(destination->addImage(imaging::Image::make(pixels), properties)) << destination->error();
        ASSERT_TRUE(destination->finalize()) << destination->error();
        const auto file = home.path / (std::string(name) + ".jpg");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(destination->data().data()), static_cast<std::streamsize>(destination->data().size()));
        const e2e::TempHome own;
        const auto in = [&](const std::string& what) { return (own.path / what).string(); };
        const auto result = e2e::runScript(own, name,
                                           // The first press asks for the library (the import does not).
                                           std::string("wait-until camera-ready 120\nkey cmd+l\nwait-until idle 120\nwait-until still 120\n") +
                                               kHoldRoll +
                                               "wait-until shown Share 120\nwait-until shown Photo 120\nwait-until still 120\n"
                                               "snapshot " + in("peek.png") + "\ndump " + in("peek.txt") + "\nquit\n",
                                           "--photos-answer granted --import " + file.string());
        ASSERT_EQ(result.status, 0) << result.errors;
        e2e::keepForLooking(in("peek.png"), std::string("context-menu-roll-peek-") + name + ".png");
        const auto dump = e2e::readFile(in("peek.txt"));
        EXPECT_EQ(dump.find("PeekingEXIFSummary (") != std::string::npos, exif) << dump;
        if (exif) {
            EXPECT_NE(dump.find("label \"f/2.8\""), std::string::npos) << dump;
            EXPECT_NE(dump.find("label \"JPEG\""), std::string::npos) << dump;
        }
        // The preview's bottom 44 points, where the strip lies: the photo's own green without it.
        const auto pages = e2e::ViewFrame::allOf(dump, "[CameraRollPhotoVC]");
        ASSERT_FALSE(pages.empty()) << dump;
        const auto& page = pages.front();
        const auto shot = gfx::Bitmap::readPNG(in("peek.png"));
        ASSERT_TRUE(shot);
        const double scale = shot->pixelWidth() / 390.0;
        int differing = 0, all = 0;
        for (double y = page.bottom() - 40; y < page.bottom() - 4; y += 2)
            for (double x = page.x + page.w * 0.2; x < page.x + page.w * 0.8; x += 2) {
                const auto p = shot->pixel(static_cast<int>(std::lround(x * scale)), static_cast<int>(std::lround(y * scale)));
                differing += std::abs(p.r - 60) + std::abs(p.g - 170) + std::abs(p.b - 40) > 45 ? 1 : 0;
                ++all;
            }
        ASSERT_GT(all, 0);
        if (exif)
            EXPECT_GT(double(differing) / all, 0.02) << "the strip's blur and texts";
        else
            EXPECT_LT(double(differing) / all, 0.005) << "the photo itself";
    }
}

TEST_F(ContextMenusRunTest, CameraRollMenuFavouritesThenDeletesTheNewestAfterTheAlert) {
    // The older photo a plain red picture, the newest one taken by the camera.
    const fs::path red = home.path / "red.jpg";
    const auto made = e2e::runProgram("ffmpeg", "-v error -f lavfi -i color=c=red:s=640x480 -frames:v 1 " + red.string(), home.path);
    ASSERT_EQ(made.status, 0) << made.errors;
    ASSERT_EQ(run("two", std::string("wait-until camera-ready 120\n") + kCapture + "wait-until library-count == 2 120\nquit\n",
                  "--import " + red.string() + " --setting FileFormatNumberBackCamera=0 --setting SettingsShootingModeNumber=1")
                  .status,
              0);
    const auto result = run(
        "menu", std::string("wait-until camera-ready 120\nwait-until library-count == 2 120\nwait-until still 120\nsnapshot ") + at("before.png") + "\n" + kHoldRoll +
                    "dump " + at("menu.txt") + "\nsnapshot " + at("menu.png") + "\ntap-shown Favorite\nwait-until still 120\n" + kHoldRoll +
                    "dump " + at("favourite.txt") + "\ntap 5 200\nwait-until still 120\n" + kHoldRoll +
                    // Refused first: nothing is deleted.
                    "tap-shown Delete\nwait-until presented AlertController 120\nsnapshot " + at("alert.png") +
                    "\ntap-shown Don't Allow\nwait-until still 120\ndump " + at("refused.txt") + "\n" + kHoldRoll +
                    // The fixed wait: the camera reloads the button's thumbnail a second after the deletion's
                    // completion, which comes on a queue of its own once the library has counted one photo
                    // (later still in a slow build): the wait begins once the queues are idle.
                    "tap-shown Delete\nwait-until presented AlertController 120\ntap-shown Delete\nwait-until library-count == 1 120\n"
                    "wait-until idle 120\nwait 1\nwait-until still 120\ndump " + at("deleted.txt") + "\nsnapshot " + at("after.png") + "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const auto* shot : {"before.png", "menu.png", "alert.png", "after.png"}) e2e::keepForLooking(at(shot), std::string("context-menu-roll-") + shot);
    const auto menu = e2e::readFile(at("menu.txt"));
    // Delete first, share last; no editor on this device.
    std::vector<std::string> rows;
    for (const auto& line : lines(menu))
        if (line.find("ui::Button") != std::string::npos && line.find("label \"") != std::string::npos) rows.push_back(line.substr(line.find("label \"")));
    EXPECT_EQ(rows, (std::vector<std::string>{"label \"Delete\"", "label \"Favorite\"", "label \"Share\""})) << menu;
    EXPECT_NE(menu.find("[CameraRollPhotoPC]"), std::string::npos);
    // Favourited: the next menu offers "Unfavorite".
    EXPECT_NE(e2e::readFile(at("favourite.txt")).find("label \"Unfavorite\""), std::string::npos);
    const auto refused = e2e::readFile(at("refused.txt"));
    EXPECT_EQ(lineStarting(refused, "photos"), "photos 2");
    EXPECT_EQ(lineStarting(refused, "controllers"), "controllers app::SuperViewController");
    const auto deleted = e2e::readFile(at("deleted.txt"));
    EXPECT_EQ(lineStarting(deleted, "photos"), "photos 1");
    EXPECT_NE(lineStarting(deleted, "feedback").find("notification warning"), std::string::npos) << lineStarting(deleted, "feedback");
    // The button's thumbnail: the camera's photo before, the red picture once it is the newest.
    const auto thumbnail = [&](const char* shot) {
        const auto image = gfx::Bitmap::readPNG(at(shot));
        return image ? image->pixel(static_cast<int>(57 * 3), static_cast<int>(761 * 3)) : gfx::RGBA8{};
    };
    const auto before = thumbnail("before.png");
    const auto after = thumbnail("after.png");
    EXPECT_FALSE(before.r > 200 && before.g < 60 && before.b < 60);
    EXPECT_TRUE(after.r > 200 && after.g < 60 && after.b < 60) << int(after.r) << " " << int(after.g) << " " << int(after.b);
}

// With the outside editor installed the menu has its fourth action, before "Share", and it hands
// the newest photo over by its identifier. The lifted preview has the photo's proportions, and a
// tap on it opens the camera roll on that photo with the button hidden behind it.
TEST_F(ContextMenusRunTest, WithTheEditorTheMenuHandsThePhotoOverAndThePreviewOpensTheRoll) {
    const auto result = run("editor", std::string("wait-until camera-ready 120\n") + kCapture +
                                          "wait-until library-count == 1 120\nwait-until idle 120\n" + kHoldRoll + "dump " + at("menu.txt") +
                                          "\nsnapshot " + at("menu.png") + "\ntap-shown Open in Rederezo\nwait-until still 120\ndump " +
                                          at("handed.txt") + "\n" + kHoldRoll + "dump " + at("again.txt") + "\n",
                            "--outside-editor --setting SettingsShootingModeNumber=1 " + std::string(kJpeg));
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("menu.png"), "context-menu-roll-editor.png");
    const auto menu = e2e::readFile(at("menu.txt"));
    std::vector<std::string> rows;
    for (const auto& line : lines(menu))
        if (line.find("ui::Button") != std::string::npos && line.find("label \"") != std::string::npos) rows.push_back(line.substr(line.find("label \"")));
    EXPECT_EQ(rows, (std::vector<std::string>{"label \"Delete\"", "label \"Favorite\"", "label \"Open in Rederezo\"", "label \"Share\""}))
        << menu;
    // A portrait photo, 3 wide by 4 high, lifts as a preview of those proportions.
    const auto previews = e2e::ViewFrame::allOf(menu, "[CameraRollPhotoPC]");
    ASSERT_FALSE(previews.empty()) << menu;
    EXPECT_NEAR(previews.front().h / previews.front().w, 4.0 / 3.0, 0.01);

    const auto handed = e2e::readFile(at("handed.txt"));
    const auto opened = lineStarting(handed, "opened-urls");
    EXPECT_EQ(opened.rfind("opened-urls rederezo://edit_asset?id=", 0), 0u) << opened;
    EXPECT_TRUE(opened.ends_with("&source=orvela")) << opened;
    EXPECT_NE(lineStarting(handed, "feedback").find("impact light"), std::string::npos) << lineStarting(handed, "feedback");

    // The second menu's preview, tapped in its middle.
    const auto again = e2e::ViewFrame::allOf(e2e::readFile(at("again.txt")), "[CameraRollPhotoPC]");
    ASSERT_FALSE(again.empty());
    std::ostringstream tap;
    tap << "tap " << again.front().x + again.front().w / 2 << " " << again.front().y + again.front().h / 2 << "\n";
    const auto opening = run("open", std::string("wait-until camera-ready 120\nwait-until library-count == 1 120\nwait-until idle 120\n") + kHoldRoll +
                                         tap.str() + "wait-until still 120\ndump " + at("roll.txt") + "\nsnapshot " + at("roll.png") + "\n");
    ASSERT_EQ(opening.status, 0) << opening.errors;
    e2e::keepForLooking(at("roll.png"), "context-menu-roll-opened.png");
    const auto roll = e2e::readFile(at("roll.txt"));
    EXPECT_EQ(lineStarting(roll, "controllers"), "controllers app::SuperViewController > CameraRollVC");
    EXPECT_NE(roll.find("[CameraRollPhotoPC]"), std::string::npos) << roll;
    const auto shown = lines(roll);
    const auto button = std::find_if(shown.begin(), shown.end(),
                                     [](const std::string& line) { return line.find("CameraRollButton (") != std::string::npos; });
    ASSERT_NE(button, shown.end()) << roll;
    EXPECT_EQ(button->size() > 8 ? button->substr(button->size() - 8) : *button, " alpha 0") << *button;
    // The path from the preview leaves the screen's idle timer as it was.
    EXPECT_EQ(lineStarting(roll, "idle-timer"), "idle-timer disabled");
}

TEST_F(ContextMenusRunTest, TwoRawSharesSendEachItsOwnDngAndLeaveNoTemporaryFile) {
    // A RAW+ photo takes seconds to reach the library, and a slow build longer: the menu is asked
    // for once the photo is there, and the finger stays down until the menu shows.
    const auto shareRaw = [](int photos) {
        return "wait-until library-count >= " + std::to_string(photos) +
               " 300\nwait-until idle 120\npress 56 760\nwait-until shown Share 120\nrelease 56 760\nwait-until still 120\n"
               "tap-shown Share\nwait-until presented AlertController 120\nwait-until still 120\ntap-shown RAW\n"
               "wait-until presented ActivityViewController 120\nwait-until still 120\n";
    };
    const auto result = run("raw", std::string("wait-until camera-ready 120\n") + kCapture + shareRaw(1) + "dump " + at("sheet1.txt") + "\nsnapshot " +
                                       at("sheet1.png") + "\ntap-shown Save to Files\nwait-until still 120\ndump " + at("after1.txt") + "\n" +
                                       kCapture + shareRaw(2) + "dump " + at("sheet2.txt") + "\ntap-shown Save to Files\nwait-until still 120\ndump " +
                                       at("after2.txt") + "\nquit\n",
                            "--setting FileFormatNumberBackCamera=5 --setting SettingsShootingModeNumber=1");
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("sheet1.png"), "context-menu-raw-share.png");
    // While a sheet is up its DNG waits in a folder of its own; once it closes nothing is left.
    EXPECT_NE(lineStarting(e2e::readFile(at("sheet1.txt")), "temporary").find("/RAW.DNG"), std::string::npos);
    EXPECT_NE(lineStarting(e2e::readFile(at("sheet2.txt")), "temporary").find("/RAW.DNG"), std::string::npos);
    EXPECT_EQ(lineStarting(e2e::readFile(at("after1.txt")), "temporary"), "temporary ");
    EXPECT_EQ(lineStarting(e2e::readFile(at("after2.txt")), "temporary"), "temporary ");
    EXPECT_EQ(lineStarting(e2e::readFile(at("after2.txt")), "controllers"), "controllers app::SuperViewController");
    // Each saved DNG is, byte for byte, the library's DNG of the photo shared: the older first.
    const auto library = filesUnder(home.path / "data" / "photos", ".dng");
    ASSERT_EQ(library.size(), 2u);
    const fs::path files = home.path / "data" / "Files";
    ASSERT_TRUE(fs::exists(files / "RAW.DNG"));
    ASSERT_TRUE(fs::exists(files / "RAW 2.DNG"));
    EXPECT_EQ(e2e::readFile(files / "RAW.DNG"), e2e::readFile(library[0]));
    EXPECT_EQ(e2e::readFile(files / "RAW 2.DNG"), e2e::readFile(library[1]));
    EXPECT_NE(e2e::readFile(library[0]), e2e::readFile(library[1]));
}

// On a tablet the RAW chooser of the newest photo stands beside the camera-roll button as a
// popover would, held upright and on its side, not across the bottom of the screen; its "Cancel"
// still gives the camera back.
TEST_F(ContextMenusRunTest, OnATabletTheRawChooserStandsBesideTheCameraRollButton) {
    const auto result = run("tablet-raw", std::string("wait-until camera-ready 120\n") + kCapture +
                                              "wait-until library-count >= 1 300\nwait-until idle 120\npress 969 1311\nwait-until shown Share 120\n"
                                              "release 969 1311\nwait-until still 120\ntap-shown Share\nwait-until presented AlertController 120\n"
                                              "wait-until still 120\nsnapshot " + at("portrait.png") + "\ndump " + at("portrait.txt") +
                                              "\norient landscape-left\nwait-until still 120\nsnapshot " + at("landscape.png") + "\ndump " +
                                              at("landscape.txt") + "\ntap-shown Cancel\nwait-until still 120\ndump " + at("after.txt") + "\nquit\n",
                            "--device tablet --photos-answer granted --setting FileFormatNumberBackCamera=5 --setting SettingsShootingModeNumber=1");
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const std::string turn : {"portrait", "landscape"}) {
        SCOPED_TRACE(turn);
        e2e::keepForLooking(at(turn + ".png"), "context-menu-raw-chooser-tablet-" + turn + ".png");
        const auto dump = e2e::readFile(at(turn + ".txt"));
        EXPECT_EQ(lineStarting(dump, "controllers"), "controllers app::SuperViewController > ui::AlertController");
        const auto windows = e2e::ViewFrame::allOf(dump, "ui::Window");
        const auto rolls = e2e::ViewFrame::allOf(dump, "CameraRollButton");
        // The chooser's panels: its actions, then "Cancel" apart under them.
        const auto sheet = dump.find("[ui::AlertController]");
        ASSERT_NE(sheet, std::string::npos) << dump;
        const auto panels = e2e::ViewFrame::allOf(dump.substr(sheet), "ui::VisualEffectView (");
        ASSERT_TRUE(!windows.empty() && !rolls.empty() && panels.size() >= 2) << dump;
        const auto& screen = windows.front();
        const auto& roll = rolls.front();
        const auto& actions = panels[0];
        const auto& cancel = panels[1];
        EXPECT_NEAR(actions.right(), roll.x - 12, 0.5);
        EXPECT_NEAR(cancel.x, actions.x, 0.5);
        EXPECT_NEAR(cancel.y, actions.bottom() + 8, 0.5);
        EXPECT_LT(actions.w, screen.w / 2);
        // Level with the button as far as the screen allows: the button's middle lies within it.
        EXPECT_LE(actions.y, roll.midY());
        EXPECT_GE(cancel.bottom(), roll.midY());
        EXPECT_LE(cancel.bottom(), screen.bottom());

        // In the picture: the sheet's light material beside the button, the dimmed screen between
        // them, and nothing of it in the middle of the bottom, where a phone's sheet would stand.
        const auto picture = gfx::Bitmap::readPNG(at(turn + ".png"), 2.0);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->pixelWidth(), static_cast<int>(screen.w * 2));
        // The mean luminance of a short row of points from x0 to x1, clear of any title's letters.
        const auto luminance = [&](double x0, double x1, double y) {
            double sum = 0;
            for (int i = 0; i <= 10; ++i) {
                const auto p = picture->pixelAtPoint({x0 + (x1 - x0) * i / 10, y});
                sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
            }
            return sum / 11;
        };
        const double y = cancel.y + 6;  // above the title, level with the button
        ASSERT_GT(y, roll.y);
        const double onSheet = luminance(cancel.x + 20, cancel.right() - 20, y);
        EXPECT_GT(onSheet, 180);
        EXPECT_LT(luminance(cancel.right() + 2, roll.x - 2, y), onSheet - 60) << "the gap between the sheet and the button";
        EXPECT_LT(luminance(screen.midX() - 60, screen.midX() + 60, y), onSheet - 60) << "the middle of the bottom";
    }
    EXPECT_EQ(lineStarting(e2e::readFile(at("after.txt")), "controllers"), "controllers app::SuperViewController");
}

TEST_F(ContextMenusRunTest, VideoWhoseCopyFailsIsReportedAndTheCameraStillTakesTouches) {
    const fs::path clip = home.path / "clip.mov";
    const auto made = e2e::runProgram("ffmpeg", "-v error -f lavfi -i testsrc=size=320x240:rate=10 -t 1 -pix_fmt yuv420p " + clip.string(), home.path);
    ASSERT_EQ(made.status, 0) << made.errors;
    ASSERT_EQ(run("import", "wait-until camera-ready 120\nquit\n", "--import " + clip.string()).status, 0);
    // The library's movie is gone from under it: the copy for sharing cannot be made.
    const auto movies = filesUnder(home.path / "data" / "photos", ".mov");
    ASSERT_EQ(movies.size(), 1u);
    fs::remove(movies[0]);
    // The first long press asks for photo access, as a tap on the button would; the second opens
    // the menu.
    const auto result = run("video", std::string("wait-until camera-ready 120\n") + kHoldRoll + "wait-until idle 120\n" + kHoldRoll +
                                         "tap-shown Share\nwait-until presented AlertController 120\nwait-until still 120\ndump " + at("error.txt") + "\nsnapshot " +
                                         at("error.png") + "\ntap-shown Close\nwait-until still 120\n" + kCapture + "wait-until library-count == 2 120\ndump " +
                                         at("after.txt") + "\nquit\n",
                            "--setting SettingsShootingModeNumber=1 " + std::string(kJpeg));
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("error.png"), "context-menu-video-error.png");
    const auto error = e2e::readFile(at("error.txt"));
    EXPECT_NE(error.find("label \"Error\""), std::string::npos) << error;
    EXPECT_NE(error.find("button \"Close\""), std::string::npos);
    EXPECT_EQ(lineStarting(error, "temporary"), "temporary ");
    // The shutter took the tap after the alert: a second item in the library.
    const auto after = e2e::readFile(at("after.txt"));
    EXPECT_EQ(lineStarting(after, "photos"), "photos 2");
}

// A photo kept as a RAW file alone (RAW, ProRAW) has no processed picture to choose instead: it
// is shared at once as its DNG, named so (".dng"), and saved to Files under that name, a file
// exiftool reads as a DNG.
TEST_F(ContextMenusRunTest, ARawOnlyPhotoIsSharedAndSavedAsADng) {
    const struct {
        const char* format;
        const char* number;
    } cases[] = {{"RAW", "4"}, {"ProRAW", "8"}};
    e2e::runAtOnce(std::size(cases), 2, [&](std::size_t i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.format);
        const e2e::TempHome own;
        const auto file = [&](const std::string& name) { return (own.path / name).string(); };
        const auto result = e2e::runScript(own, "raw-only",
                                           std::string("wait-until camera-ready 120\n") + kCapture + "wait-until library-count >= 1 300\nwait-until idle 120\n" +
                                               kHoldRoll + "tap-shown Share\nwait-until presented ActivityViewController 120\nwait-until still 120\ndump " +
                                               file("sheet.txt") + "\ntap-shown Save to Files\nwait-until still 120\nwait-until idle 120\nquit\n",
                                           std::string("--photos-answer granted --setting SettingsShootingModeNumber=1 --setting FileFormatNumberBackCamera=") + c.number);
        ASSERT_EQ(result.status, 0) << result.errors;
        const auto sheet = e2e::readFile(file("sheet.txt"));
        EXPECT_EQ(lineStarting(sheet, "controllers"), "controllers app::SuperViewController > ui::ActivityViewController") << "no chooser for one file";
        const fs::path saved = own.path / "data" / "Files" / "Shared Item.dng";
        ASSERT_TRUE(fs::exists(saved)) << sheet;
        EXPECT_FALSE(fs::exists(own.path / "data" / "Files" / "Shared Item.tiff"));
        const auto library = filesUnder(own.path / "data" / "photos", ".dng");
        ASSERT_EQ(library.size(), 1u);
        EXPECT_EQ(e2e::readFile(saved), e2e::readFile(library[0]));
        const auto tags = e2e::runProgram("exiftool", "-S -FileType -FileTypeExtension -DNGVersion '" + saved.string() + "'", own.path);
        std::printf("%s saved: %s", c.format, tags.output.c_str());
        EXPECT_NE(tags.output.find("FileType: DNG"), std::string::npos) << tags.output;
        EXPECT_NE(tags.output.find("FileTypeExtension: dng"), std::string::npos) << tags.output;
        EXPECT_NE(tags.output.find("DNGVersion: "), std::string::npos) << tags.output;
    });
}

// A photo whose file was replaced by what is no picture is not shared as a nameless item: the
// share ends in a plain error, nothing is saved, and the camera takes touches again.
TEST_F(ContextMenusRunTest, APhotoFileReplacedByGarbageIsNotShared) {
    ASSERT_EQ(run("take", std::string("wait-until camera-ready 120\n") + kCapture + "wait-until library-count >= 1 300\nwait-until idle 120\nquit\n",
                  "--photos-answer granted --setting SettingsShootingModeNumber=1 --setting FileFormatNumberBackCamera=0")
                  .status,
              0);
    const auto photos = filesUnder(home.path / "data" / "photos" / "originals", ".jpg");
    ASSERT_EQ(photos.size(), 1u);
    const auto size = fs::file_size(photos[0]);
    {
        std::ofstream garbage(photos[0], std::ios::binary | std::ios::trunc);
        for (std::uintmax_t i = 0; i < size; ++i) garbage.put(static_cast<char>((i * 7919 + 13) % 251));
    }
    const auto result = run("share", std::string("wait-until camera-ready 120\nwait-until idle 120\n") + kHoldRoll +
                                         "tap-shown Share\nwait-until presented AlertController 120\nwait-until still 120\ndump " + at("error.txt") +
                                         "\ntap-shown Close\nwait-until still 120\ndump " + at("after.txt") + "\nquit\n",
                            "--photos-answer granted");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto error = e2e::readFile(at("error.txt"));
    EXPECT_NE(error.find("label \"Error\""), std::string::npos) << error;
    EXPECT_NE(error.find("This photo cannot be shared: its file is damaged or is not a picture."), std::string::npos) << error;
    EXPECT_EQ(error.find("ActivityViewController"), std::string::npos);
    EXPECT_FALSE(fs::exists(home.path / "data" / "Files"));
    const auto after = e2e::readFile(at("after.txt"));
    EXPECT_EQ(lineStarting(after, "controllers"), "controllers app::SuperViewController");
    const auto camera = lineStarting(after, "view     ui::View [MainViewController]");
    ASSERT_FALSE(camera.empty()) << after;
    EXPECT_EQ(camera.find("no-touches"), std::string::npos) << camera;
}

TEST_F(ContextMenusRunTest, PagerSharesTheChosenDngThenDeletesUntilItPops) {
    // The second photo is taken once the first is saved, so that the files' times tell which is newer.
    ASSERT_EQ(run("capture", std::string("wait-until camera-ready 120\n") + kCapture + "wait-until library-count == 1 120\n" + kCapture +
                                 "wait-until library-count == 2 120\nquit\n",
                  "--setting FileFormatNumberBackCamera=5 --setting SettingsShootingModeNumber=1")
                  .status,
              0);
    const auto dngs = filesUnder(home.path / "data" / "photos", ".dng");
    ASSERT_EQ(dngs.size(), 2u);
    const auto olderDng = e2e::readFile(dngs[0]);
    const auto newestDng = e2e::readFile(dngs[1]);
    const std::string deleteShown = "tap-shown Delete Photo\nwait-until presented AlertController 120\ntap-shown Delete\nwait-until still 120\n";
    // The share button stands at the right of the navigation bar.
    const auto result = run("pager", "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\nwait-until shown Photo 120\n"
                                     "tap 360 69\nwait-until presented RawSharePopup 120\nwait-until still 120\nsnapshot " + at("popup.png") + "\ndump " + at("popup.txt") +
                                     "\ntap-shown DNG\nwait-until presented ActivityViewController 120\nwait-until still 120\ntap-shown Save to Files\nwait-until still 120\n"
                                     "wait-until idle 120\n" + deleteShown + "dump " + at("one.txt") + "\nsnapshot " + at("one.png") + "\n" + deleteShown +
                                     "wait-until still 120\ndump " + at("none.txt") + "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("popup.png"), "pager-raw-share-popup.png");
    e2e::keepForLooking(at("one.png"), "pager-after-delete.png");
    EXPECT_NE(e2e::readFile(at("popup.txt")).find("label \"HEIC\""), std::string::npos);
    // The newest photo's DNG was shared; the older photo is shown once it is deleted.
    const auto saved = e2e::readFile(home.path / "data" / "Files" / "RAW.DNG");
    EXPECT_TRUE(saved == newestDng);
    EXPECT_FALSE(saved == olderDng);
    const auto one = e2e::readFile(at("one.txt"));
    EXPECT_EQ(lineStarting(one, "photos"), "photos 1");
    EXPECT_EQ(lineStarting(one, "controllers"), "controllers app::SuperViewController > CameraRollVC");
    EXPECT_EQ(lineStarting(one, "temporary"), "temporary ");
    // The last photo gone: the pager is popped, the roll's grid below it shows.
    const auto none = e2e::readFile(at("none.txt"));
    EXPECT_EQ(lineStarting(none, "photos"), "photos 0");
    EXPECT_EQ(none.find("[CameraRollPhotoPC]"), std::string::npos) << none;
    EXPECT_NE(none.find("[CameraRollGC]"), std::string::npos);
}
}  // namespace context_menus_run_tests
