// A photo taken in depth mode, seen from the camera roll's photo page: the depth-maps button steps
// through the depth map and the mattes the file carries, each with its caption, and back to the
// photo; the depth editor previews the depth effect and saves it as a new HEIF photo of the same
// date, on which the pager moves. A portrait photo with a matte and no depth map offers the matte
// views alone.
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/MatteType.h"
#include "platform/imaging/PixelBuffer.h"
#include "tests/e2e/support/ExifTool.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace depth_views_run_tests {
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

// Depth mode by its address, on the camera of two lenses that gives depth, and one photo.
const std::string kDepthShot =
    "wait-until camera-ready 120\nopen orvela://depth\nwait-until still 120\nwait-until camera-ready 120\nwait-until idle 120\n"
    "button capture-secondary\nwait-until still 120\nwait-until library-count >= 1 300\nwait-until idle 120\nquit\n";
// The roll opened on the newest photo, its panel collapsed with the basic card's buttons.
const std::string kOpenRoll =
    "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\n";
// The card's buttons on the default phone: depth maps, then the depth editor; the editor's save.
const std::string kDepthMaps = "tap 304 738\nwait-until still 120\n";
const std::string kDepthEditor = "tap 264 738\nwait-until still 120\n";
const std::string kSave = "tap 344 733\n";
// A tap on the f-number right of the middle turns the wheel one row towards the small apertures.
const std::string kSmallerAperture = "tap 259 732\nwait-until still 120\n";

// The mean difference between horizontal neighbours over the striped ball in front (pixels of a
// snapshot): the sharper the ball, the larger. The effect keeps the middle of the picture, the
// wall, in focus, so the ball is what the aperture blurs.
double ballDetail(const gfx::Bitmap& shot) {
    double sum = 0;
    int count = 0;
    for (int y = 545 * 3; y < 610 * 3; y += 3)
        for (int x = 40 * 3; x < 115 * 3; ++x) {
            const auto a = shot.pixel(x, y), b = shot.pixel(x + 1, y);
            sum += std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b));
            ++count;
        }
    return count ? sum / count : 0;
}

TEST_F(DepthViewsRunTest, DepthMapAndMattesThenPhotoAndTheDepthEffectSavedAsANewPhoto) {
    auto result = run("capture", kDepthShot, "--setting CameraChoice=builtInDualWideCamera");
    ASSERT_EQ(result.status, 0) << result.errors;
    ASSERT_EQ(heifFiles(home.path).size(), 1u);

    // Seven presses: the depth map, the portrait matte and the hair, skin, teeth and glasses
    // mattes, then (the file has no sky matte) the photo again.
    std::string steps = kOpenRoll + "dump " + at("buttons.txt") + "\nsnapshot " + at("photo.png") + "\n";
    for (int press = 1; press <= 7; ++press) steps += kDepthMaps + "snapshot " + at("press" + std::to_string(press) + ".png") + "\n";
    result = run("views", steps + "quit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string buttons = e2e::readFile(at("buttons.txt"));
    ASSERT_NE(buttons.find("ExifButton (284, 724, 40, 28) label \"Depth Maps\""), std::string::npos) << buttons;
    ASSERT_NE(buttons.find("ExifButton (246, 724, 36, 28) label \"Depth Editor\""), std::string::npos) << buttons;
    const auto photo = gfx::Bitmap::readPNG(at("photo.png"));
    ASSERT_TRUE(photo);
    EXPECT_GT(colouredShare(*photo), 0.1);
    for (int press = 1; press <= 7; ++press) {
        SCOPED_TRACE(press);
        const auto shot = gfx::Bitmap::readPNG(at("press" + std::to_string(press) + ".png"));
        ASSERT_TRUE(shot);
        if (press < 7)
            EXPECT_LT(colouredShare(*shot), 0.02) << "a depth map or matte is grey";
        else
            EXPECT_GT(colouredShare(*shot), 0.1) << "the round ends on the photo";
    }
    e2e::keepForLooking(at("press1.png"), "depth-views-depth-map.png");
    e2e::keepForLooking(at("press2.png"), "depth-views-portrait-matte.png");

    // The editor opens on f/2.8; eight rows on is f/16, whose preview blurs the near ball less.
    std::string toF16;
    for (int step = 0; step < 8; ++step) toF16 += kSmallerAperture;
    result = run("save", kOpenRoll + kDepthEditor + "snapshot " + at("preview.png") + "\n" + toF16 + "dump " +
                             at("editor.txt") + "\nsnapshot " + at("preview-f16.png") + "\n" + kSave +
                             "wait-until library-count >= 2 300\nwait-until still 120\nsnapshot " + at("saved.png") +
                             "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("preview.png"), "depth-views-effect-preview.png");
    e2e::keepForLooking(at("preview-f16.png"), "depth-views-effect-preview-f16.png");
    const auto wide = gfx::Bitmap::readPNG(at("preview.png"));
    const auto narrow = gfx::Bitmap::readPNG(at("preview-f16.png"));
    ASSERT_TRUE(wide && narrow);
    EXPECT_GT(ballDetail(*narrow), 2 * ballDetail(*wide)) << "f/16 blurs the ball less than f/2.8";
    const std::string editor = e2e::readFile(at("editor.txt"));
    EXPECT_NE(editor.find("\"f/16\""), std::string::npos) << editor;
    const auto files = heifFiles(home.path);
    ASSERT_EQ(files.size(), 2u) << "a HEIF photo makes a HEIF copy";
    e2e::keepForLooking(at("saved.png"), "depth-views-saved-copy.png");
    // Both files' date and orientation in one exiftool call (nothing read where it is missing).
    auto read = e2e::exiftoolTags({files[0], files[1]}, "-DateTimeOriginal -Orientation");
    if (!read.empty()) {
        const auto& original = read[files[0]];
        EXPECT_FALSE(original.empty());
        EXPECT_EQ(original, read[files[1]]) << "the copy keeps the photo's date and orientation";
    }
}

// A depth photo saved as JPEG (depth mode's first format) carries its depth map and mattes too:
// the roll offers the depth buttons, and the first press shows the grey depth map.
TEST_F(DepthViewsRunTest, AJpegDepthPhotoShowsItsDepthMap) {
    auto result = run("capture", kDepthShot, "--setting CameraChoice=builtInDualWideCamera --setting fileFormatShootingMode7=0");
    ASSERT_EQ(result.status, 0) << result.errors;
    ASSERT_TRUE(heifFiles(home.path).empty()) << "the photo is a JPEG";
    result = run("views", kOpenRoll + "dump " + at("buttons.txt") + "\n" + kDepthMaps + "snapshot " + at("press1.png") +
                              "\nquit\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string buttons = e2e::readFile(at("buttons.txt"));
    EXPECT_NE(buttons.find("label \"Depth Maps\""), std::string::npos) << buttons;
    EXPECT_NE(buttons.find("label \"Depth Editor\""), std::string::npos) << buttons;
    const auto shot = gfx::Bitmap::readPNG(at("press1.png"));
    ASSERT_TRUE(shot);
    EXPECT_LT(colouredShare(*shot), 0.02) << "the depth map is grey";
    e2e::keepForLooking(at("press1.png"), "depth-views-jpeg-depth-map.png");
}

// A portrait photo (600 x 800, in colour) with a portrait matte and no depth map: the basic card
// offers the depth-maps button, whose first press shows the grey matte and whose second, the file
// having no hair matte, brings the photo back.
TEST_F(DepthViewsRunTest, APortraitMatteWithoutDepthOffersTheMatteView) {
    auto picture = imaging::PixelBuffer::make(600, 800, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 600; ++x) {
            std::uint8_t* p = picture->row(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(40 + x / 4), p[1] = 90, p[2] = static_cast<std::uint8_t>(230 - y / 5), p[3] = 255;
        }
    auto matte = imaging::PixelBuffer::make(300, 400, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 300; ++x) {
            std::uint8_t* p = matte->row(y) + 4 * x;
            const bool subject = std::abs(x - 150) < 80 && y > 80;
            p[0] = p[1] = p[2] = subject ? 255 : 0, p[3] = 255;
        }
    auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
    ASSERT_TRUE(destination->addImage(imaging::Image::make(picture), {})) << destination->error();
    ASSERT_TRUE(destination->addMatte(imaging::MatteType::portraitEffects, matte)) << destination->error();
    ASSERT_TRUE(destination->finalize()) << destination->error();
    const auto file = home.path / "portrait.jpg";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(destination->data().data()), static_cast<std::streamsize>(destination->data().size()));

    const auto result = run("matte",
                            "wait-until camera-ready 120\nkey cmd+l\nwait-until idle 120\n" + kOpenRoll + "dump " +
                                at("buttons.txt") + "\nsnapshot " + at("photo.png") + "\n" + kDepthMaps + "dump " +
                                at("matte.txt") + "\nsnapshot " + at("matte.png") + "\n" + kDepthMaps + "snapshot " +
                                at("back.png") + "\nquit\n",
                            "--photos-answer granted --import " + file.string());
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("matte.png"), "depth-views-matte-without-depth.png");
    const std::string buttons = e2e::readFile(at("buttons.txt"));
    EXPECT_NE(buttons.find("ExifButton (284, 724, 40, 28) label \"Depth Maps\""), std::string::npos) << buttons;
    const auto photo = gfx::Bitmap::readPNG(at("photo.png"));
    const auto shown = gfx::Bitmap::readPNG(at("matte.png"));
    const auto back = gfx::Bitmap::readPNG(at("back.png"));
    ASSERT_TRUE(photo && shown && back);
    EXPECT_GT(colouredShare(*photo), 0.1);
    EXPECT_LT(colouredShare(*shown), 0.02) << "the matte is grey";
    EXPECT_GT(colouredShare(*back), 0.1) << "no hair matte: the photo comes back";
}

}  // namespace
}  // namespace depth_views_run_tests
