// Texts and badges readable in the light and the dark appearance, measured on the pixels of a
// scripted run on the notched phone: the focus button's context menu, the camera roll's album
// list and the metadata panel's flash badge. Each text's contrast against what lies behind it
// (its ink's luminance against its box's most common colour) is 4.5:1 or more. The manual
// screens' unit captions over the camera's picture stand apart from it. Each run starts light and
// turns the system's appearance dark and back on every screen it looks at, as a user may while
// the application runs: what is shown is drawn again in the new appearance. The pictures are kept
// for looking at.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/InkContrast.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace appearance_contrast_run_tests {
namespace {

using e2e::lines;

std::optional<e2e::PointBox> frameOf(const std::string& line) {
    const auto open = line.find(" (");
    e2e::PointBox box;
    if (open == std::string::npos ||
        std::sscanf(line.c_str() + open, " (%lf, %lf, %lf, %lf)", &box.x, &box.y, &box.width, &box.height) != 4)
        return std::nullopt;
    return box;
}

// The frame of the label that shows the text: the view line just above its text line.
std::optional<e2e::PointBox> labelFrame(const std::string& dump, const std::string& text) {
    const auto all = lines(dump);
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (all[i].rfind("text ", 0) != 0 || all[i].find("label \"" + text + "\"") == std::string::npos) continue;
        if (all[i - 1].find("ui::Label (") != std::string::npos) return frameOf(all[i - 1]);
    }
    return std::nullopt;
}

// The frame of the first view of the class.
std::optional<e2e::PointBox> viewFrame(const std::string& dump, const std::string& className) {
    for (const auto& line : lines(dump))
        if (line.rfind("view ", 0) == 0 && line.find(" " + className + " (") != std::string::npos) return frameOf(line);
    return std::nullopt;
}

// The flash badge: 36 x 18 points, centred at (w / 2, 132) of the summary card.
std::optional<e2e::PointBox> flashBadge(const std::string& dump) {
    const auto card = viewFrame(dump, "ExifSummaryCell");
    if (!card) return std::nullopt;
    return e2e::PointBox{card->x + card->width / 2 - 18, card->y + 132 - 9, 36, 18};
}

const std::vector<std::string> kAppearances = {"light", "dark"};

// The screen as it is, in the light appearance and then in the dark one, each in `at` +
// appearance + "-" + screen (.png and .txt); the appearance is light again afterwards.
std::string lookInBoth(const std::string& at, const std::string& screen) {
    std::string out;
    for (const auto& appearance : kAppearances) {
        out += "appearance " + appearance + "\nwait-until still 120\nsnapshot " + at + appearance + "-" + screen +
               ".png\ndump " + at + appearance + "-" + screen + ".txt\n";
    }
    return out + "appearance light\nwait-until still 120\n";
}

// The focus menu, a photo taken with the flash on, its metadata panel, then the album list.
std::string script(const std::string& at) {
    return "wait-until camera-ready 120\nhold 123 669 0.8\nwait-until shown FOCUS 120\nwait-until still 120\n" +
           lookInBoth(at, "menu") +
           "tap 5 200\nwait-until still 120\ntap-shown Shutter Button\nwait-until library-count >= 1 120\nwait-until idle 120\nwait-until still 120\n"
           "key cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\n"
           "drag 120 730 120 150 0.4\nwait-until still 120\nwait-until shown Back Camera 120\nwait-until idle 120\nwait-until still 120\n" +
           lookInBoth(at, "panel") +
           "tap 50 69\nwait-until still 120\ntap 50 69\nwait-until shown Favorites 120\nwait-until still 120\n" +
           lookInBoth(at, "albums") + "quit\n";
}

struct Measured {
    std::string screen, what;
    std::optional<e2e::PointBox> box;
};

using AppearanceContrastRunTest = e2e::OrvelaScriptTest;

}  // namespace

TEST_F(AppearanceContrastRunTest, MenusAlbumsAndTheFlashBadgeReadInBothAppearances) {
    const e2e::TempHome own;
    const std::string base = (own.path / "shot").string() + "-";
    const auto result = e2e::runScript(own, "screens", script(base),
                                       "--appearance light --photos-answer granted --setting FlashMode=1 "
                                       "--setting SettingsShootingModeNumber=1");
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const auto& appearance : kAppearances) {
        const std::string at = base + appearance + "-";
        for (const auto* screen : {"menu", "panel", "albums"})
            e2e::keepForLooking(at + screen + ".png", std::string("contrast-") + screen + "-" + appearance + ".png");

        const auto menu = e2e::readFile(at + "menu.txt");
        const auto panel = e2e::readFile(at + "panel.txt");
        const auto albums = e2e::readFile(at + "albums.txt");
        const std::vector<Measured> table = {
            {"menu", "Scene", labelFrame(menu, "Scene")},
            {"menu", "Macro", labelFrame(menu, "Macro")},
            {"menu", "Autofocus", labelFrame(menu, "Autofocus")},
            {"menu", "Lock Focus", labelFrame(menu, "Lock Focus")},
            {"panel", "flash badge", flashBadge(panel)},
            {"albums", "Albums", labelFrame(albums, "Albums")},
            {"albums", "All Photos", labelFrame(albums, "All Photos")},
            {"albums", "Favorites", labelFrame(albums, "Favorites")},
        };
        for (const auto& each : table) {
            SCOPED_TRACE(appearance + " " + each.screen + ": " + each.what);
            ASSERT_TRUE(each.box) << "not in the dump";
            const auto shot = gfx::Bitmap::readPNG(at + each.screen + ".png", 3.0);
            ASSERT_TRUE(shot);
            const auto contrast = e2e::inkContrast(*shot, *each.box);
            EXPECT_GE(contrast.ratio, 4.5) << e2e::describe(contrast);
        }
    }
}

// The unit captions under the exposure bias, the ISO and the temperature, over the wall of the
// camera's scene (a mid grey). In a box around a caption its fill is the most common colour; the
// soft dark edge around the letters keeps them apart from the grey: 3:1 or more between the two,
// where the caption had 1.3 to 2:1 against the wall. A caption's box, in points on the notched
// phone: its 14-point line below the value, right of the ruler.
TEST_F(AppearanceContrastRunTest, TheManualScreensCaptionsStandApartFromThePicture) {
    const e2e::TempHome own;
    const std::string base = (own.path / "shot").string() + "-";
    const auto result = e2e::runScript(own, "captions",
                                       // The bias ruler, away at no bias, brought in by a short slow drag.
                                       "wait-until camera-ready 120\nwait-until settled 120\nwait-until still 120\n"
                                       "drag 200 300 200 340 1.5\nwait-until still 120\n" +
                                           lookInBoth(base, "ev") + "key cmd+i\nwait-until still 120\n" +
                                           lookInBoth(base, "iso") + "key cmd+w\nwait-until still 120\n" +
                                           lookInBoth(base, "kelvin") + "quit\n",
                                       "--appearance light");
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const auto& appearance : kAppearances) {
        const std::string at = base + appearance + "-";
        const struct {
            const char* caption;
            e2e::PointBox box;
        } captions[] = {{"ev", {24, 318, 30, 14}}, {"iso", {24, 318, 30, 14}}, {"kelvin", {20, 318, 40, 14}}};
        for (const auto& each : captions) {
            SCOPED_TRACE(appearance + " " + each.caption);
            const std::string shot = at + each.caption + ".png";
            e2e::keepForLooking(shot, std::string("contrast-caption-") + each.caption + "-" + appearance + ".png");
            const auto picture = gfx::Bitmap::readPNG(shot, 3.0);
            ASSERT_TRUE(picture);
            const auto contrast = e2e::inkContrast(*picture, each.box);
            EXPECT_GE(contrast.ratio, 3.0) << e2e::describe(contrast);
        }
    }
}

// The focus screen's quick guide over the blurred, dimmed preview: its first step's title and
// caption, and the rotate message that takes the page's place while the phone lies on its side.
// The preview of the camera's scene is light; the white texts had 1.6 to 1.8:1 against it while
// the black wash lay under the blur, where it did not show. Large text wants 3:1, and the texts here have more.
// Then, with Reduce Transparency turned on, the ISO screen's guide: no blur, but a flat light tint
// under both black washes, the same grey (about 37) wherever no text or control lies, and its
// texts as readable.
TEST_F(AppearanceContrastRunTest, TheQuickGuidesTextsReadOverTheDimmedPreview) {
    const e2e::TempHome own;
    const std::string base = (own.path / "shot").string() + "-";
    const auto script = own.write("guide.txt", "wait-until camera-ready 120\nwait-until still 120\ntap 123 669\nwait 3\n" +
                                                   lookInBoth(base, "guide") + "orient landscape-left\nwait 1\nwait-until still 120\n" +
                                                   lookInBoth(base, "rotate") + "orient portrait\nwait-until still 120\n"
                                                   "tap 195 760\nwait 0.3\nwait-until still 120\n"
                                                   "reduce-transparency on\nkey cmd+i\nwait 3\n" +
                                                   lookInBoth(base, "reduced") + "quit\n");
    // Only the focus screen's guide and the ISO screen's are still to come.
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                        "--headless --device phone-notched --camera-access granted --appearance light"
                                        " --setting exposureScreenVisited=true --setting wbScreenVisited=true --home " +
                                            own.path.string() + " --script " + script.string(),
                                        own.path);
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const auto& appearance : kAppearances) {
        const std::string at = base + appearance + "-";
        for (const auto* screen : {"guide", "rotate", "reduced"})
            e2e::keepForLooking(at + screen + ".png", std::string("contrast-quick-guide-") + screen + "-" + appearance + ".png");

        const auto guide = e2e::readFile(at + "guide.txt");
        const auto rotate = e2e::readFile(at + "rotate.txt");
        const auto reduced = e2e::readFile(at + "reduced.txt");
        const std::vector<Measured> table = {
            {"guide", "title", labelFrame(guide, "Focus")},
            {"guide", "caption", labelFrame(guide, "Swipe up or down to move the focus from near to far.")},
            {"rotate", "rotate message",
             labelFrame(rotate, "Please rotate the device to portrait orientation to view Quick Guides.")},
            {"reduced", "title", labelFrame(reduced, "ISO and Duration")},
            {"reduced", "caption", labelFrame(reduced, "Swipe the left side for ISO and the right side for the shutter duration.")},
        };
        for (const auto& each : table) {
            SCOPED_TRACE(appearance + " " + each.screen + ": " + each.what);
            ASSERT_TRUE(each.box) << "not in the dump";
            const auto shot = gfx::Bitmap::readPNG(at + each.screen + ".png", 3.0);
            ASSERT_TRUE(shot);
            const auto contrast = e2e::inkContrast(*shot, *each.box);
            EXPECT_GE(contrast.ratio, 3.0) << e2e::describe(contrast);
        }

        // The light tint (0.97) under washes of 0.7 and 0.5: 0.97 x 0.3 x 0.5 of white.
        SCOPED_TRACE(appearance + " reduced transparency");
        const auto shot = gfx::Bitmap::readPNG(at + "reduced.png", 3.0);
        ASSERT_TRUE(shot);
        for (const gfx::Point point : {gfx::Point{100, 120}, gfx::Point{290, 120}, gfx::Point{195, 260}, gfx::Point{195, 480}}) {
            const auto pixel = shot->pixelAtPoint(point);
            EXPECT_NEAR(pixel.r, 37, 2) << point.x << ", " << point.y;
            EXPECT_EQ(pixel.r, pixel.g);
            EXPECT_EQ(pixel.g, pixel.b);
        }
    }
}

}  // namespace appearance_contrast_run_tests
