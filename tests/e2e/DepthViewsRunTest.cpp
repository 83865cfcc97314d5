// A photo taken with depth, seen from the camera roll's photo page: the depth-maps button shows
// the depth map with its caption and, the files carrying no mattes, the next press brings the
// photo back; the depth editor previews the depth effect and saves it as a new HEIF photo of the
// same date, on which the pager moves.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using DepthViewsRunTest = e2e::OrvelaScriptTest;

// The page's photo area on the default phone, in pixels of a snapshot (3 per point).
constexpr int kTop = 300 * 3, kBottom = 600 * 3, kLeft = 20 * 3, kRight = 370 * 3;

// The share of pixels of the photo area whose red, green and blue differ by more than 12: a
// depth map is grey, the photo is not.
double colouredShare(const gfx::Bitmap& shot) {
    int coloured = 0, all = 0;
    for (int y = kTop; y < kBottom; y += 6)
        for (int x = kLeft; x < kRight; x += 6) {
            const auto p = shot.pixel(x, y);
            const int spread = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
            coloured += spread > 12 ? 1 : 0;
            ++all;
        }
    return all ? double(coloured) / all : 0;
}

std::vector<fs::path> heifFiles(const fs::path& home) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(home / "data"))
        if (entry.path().extension() == ".heic") found.push_back(entry.path());
    return found;
}

std::string exiftool(const fs::path& file, const std::string& tag) {
    auto out = e2e::runProgram("exiftool", "-s3 -" + tag + " " + file.string(), file.parent_path());
    std::string value = out.output;
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

// The roll opened on the newest photo, its panel collapsed with the basic card's buttons.
const std::string kOpenRoll =
    "wait-until camera-ready 60\nkey cmd+l\nwait-until presented CameraRollVC 30\nwait 1\nwait-until idle 30\n";
// The card's buttons on the default phone: depth maps, then the depth editor; the editor's save.
const std::string kDepthMaps = "tap 304 738\nwait 1\nwait-until idle 30\n";
const std::string kDepthEditor = "tap 264 738\nwait 1\nwait-until idle 30\n";
const std::string kSave = "tap 344 733\n";

TEST_F(DepthViewsRunTest, DepthMapThenPhotoAndTheDepthEffectSavedAsANewPhoto) {
    auto result = run("capture",
                      "wait-until camera-ready 60\nwait 1\nbutton capture-secondary\nwait 1\n"
                      "wait-until library-count >= 1 300\nwait-until idle 120\nquit\n",
                      "--setting CameraChoice=builtInDualWideCamera --setting FileFormatNumberBackCamera=6 "
                      "--setting SettingsShootingModeNumber=7");
    ASSERT_EQ(result.status, 0) << result.errors;
    ASSERT_EQ(heifFiles(home.path).size(), 1u);

    result = run("views", kOpenRoll + "dump " + at("buttons.txt") + "\nsnapshot " + at("photo.png") + "\n" + kDepthMaps +
                              "snapshot " + at("depth.png") + "\n" + kDepthMaps + "snapshot " + at("back.png") + "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string buttons = e2e::readFile(at("buttons.txt"));
    ASSERT_NE(buttons.find("ExifButton (284, 724, 40, 28) label \"Depth Maps\""), std::string::npos) << buttons;
    ASSERT_NE(buttons.find("ExifButton (246, 724, 36, 28) label \"Depth Editor\""), std::string::npos) << buttons;
    const auto photo = gfx::Bitmap::readPNG(at("photo.png"));
    const auto depth = gfx::Bitmap::readPNG(at("depth.png"));
    const auto back = gfx::Bitmap::readPNG(at("back.png"));
    ASSERT_TRUE(photo && depth && back);
    EXPECT_GT(colouredShare(*photo), 0.3);
    EXPECT_LT(colouredShare(*depth), 0.02) << "the depth map is shown in grey";
    EXPECT_GT(colouredShare(*back), 0.3) << "without mattes, the second press brings the photo back";
    e2e::keepForLooking(at("depth.png"), "depth-views-depth-map.png");

    result = run("save", kOpenRoll + kDepthEditor + "snapshot " + at("preview.png") + "\n" + kSave +
                             "wait-until library-count >= 2 300\nwait 1\nwait-until idle 120\nsnapshot " + at("saved.png") +
                             "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("preview.png"), "depth-views-effect-preview.png");
    const auto files = heifFiles(home.path);
    ASSERT_EQ(files.size(), 2u) << "a HEIF photo makes a HEIF copy";
    e2e::keepForLooking(at("saved.png"), "depth-views-saved-copy.png");
    if (!e2e::runProgram("exiftool", "-ver", home.path).output.empty()) {
        EXPECT_EQ(exiftool(files[0], "DateTimeOriginal"), exiftool(files[1], "DateTimeOriginal"));
        EXPECT_EQ(exiftool(files[0], "Orientation"), exiftool(files[1], "Orientation"));
    }
}

}  // namespace
