// The camera roll by script on the default phone: three photos taken in JPEG, HEIF and RAW+;
// the roll opened from the camera (Command-L, as the camera-roll button opens it) on the newest
// photo (the camera-roll button tapped); the grid of all photos with its three cells and format badges; the album list with its
// smart albums and counts; a photo imported into a user album showing there; a drag down that
// closes the roll into the button, after which the live preview is sharp again.
#include "camera_roll/CameraRollGBadge.h"
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/PictureDistance.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace camera_roll_run_tests {
namespace {

using e2e::TempHome;

std::vector<std::string> lines(const fs::path& dump) {
    std::vector<std::string> all;
    std::istringstream text(e2e::readFile(dump));
    for (std::string line; std::getline(text, line);) all.push_back(line);
    return all;
}

int countOf(const std::vector<std::string>& dump, const std::string& what) {
    return static_cast<int>(std::count_if(dump.begin(), dump.end(),
                                          [&](const std::string& line) { return line.find(what) != std::string::npos; }));
}

std::string lineOf(const std::vector<std::string>& dump, const std::string& what) {
    for (const auto& line : dump) {
        if (line.find(what) != std::string::npos) return line;
    }
    return {};
}

// The count label under an album's name label in the dump (the next label's text line).
std::string countUnder(const std::vector<std::string>& dump, const std::string& album) {
    const auto isLabelText = [](const std::string& line) {
        return line.rfind("text ", 0) == 0 && line.find("label \"") != std::string::npos;
    };
    for (std::size_t i = 0; i < dump.size(); ++i) {
        if (!isLabelText(dump[i]) || dump[i].find("label \"" + album + "\"") == std::string::npos) continue;
        for (std::size_t j = i + 1; j < dump.size(); ++j) {
            if (!isLabelText(dump[j])) continue;
            const auto open = dump[j].find('"');
            return dump[j].substr(open + 1, dump[j].rfind('"') - open - 1);
        }
        return {};
    }
    return {};
}

// How sharp a region is: the mean absolute luma step between horizontal neighbours.
double sharpness(const gfx::Bitmap& picture, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    const auto luma = [](const gfx::RGBA8& p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b; };
    for (int y = y0; y < y1; y += 3) {
        for (int x = x0; x + 1 < x1; ++x) {
            sum += std::abs(luma(picture.pixel(x + 1, y)) - luma(picture.pixel(x, y)));
            ++n;
        }
    }
    return n ? sum / n : 0;
}

using CameraRollRunTest = e2e::OrvelaScriptTest;

TEST_F(CameraRollRunTest, OpensOnTheNewestPhotoShowsGridAndAlbumsAndClosesByDrag) {
    // Three photos, one run each: JPEG, HEIF and RAW+ (RAW with a processed HEIF).
    for (const int format : {0, 6, 5}) {
        const auto result = run("capture" + std::to_string(format), "wait-until camera-ready 120\nbutton capture-secondary\nwait-until library-count >= 1 120\nwait-until idle 120\nquit\n",
                                "--setting FileFormatNumberBackCamera=" + std::to_string(format) +
                                    " --setting SettingsShootingModeNumber=1");
        ASSERT_EQ(result.status, 0) << result.errors;
    }

    // Opened from the camera on the pager; back to the grid; back to the album list.
    const auto opened = run("open",
                            "wait-until camera-ready 120\nsnapshot " + at("camera.png") +
                                "\ntap 57 761\nwait-until presented CameraRollVC 120\nwait-until still 120\ndump " + at("pager.txt") +
                                "\nsnapshot " + at("pager.png") + "\ntap 50 69\nwait-until still 120\ndump " + at("grid.txt") +
                                "\nsnapshot " + at("grid.png") + "\ntap 50 69\nwait-until shown Favorites 120\nwait-until still 120\ndump " + at("albums.txt") +
                                "\nsnapshot " + at("albums.png") + "\nquit\n");
    ASSERT_EQ(opened.status, 0) << opened.errors;
    for (const auto* shot : {"camera.png", "pager.png", "grid.png", "albums.png"}) {
        e2e::keepForLooking(at(shot), std::string("camera-roll-") + shot);
    }
    const auto pager = lines(at("pager.txt"));
    EXPECT_EQ(lineOf(pager, "photos "), "photos 3");
    EXPECT_NE(lineOf(pager, "controllers ").find("CameraRollVC"), std::string::npos);
    EXPECT_EQ(countOf(pager, "[CameraRollPhotoPC]"), 1);
    EXPECT_NE(lineOf(pager, "CameraRollButton").find("alpha 0"), std::string::npos) << "the photo stands in for the button";

    const auto grid = lines(at("grid.txt"));
    EXPECT_EQ(countOf(grid, "CameraRollGCell"), 3);
    EXPECT_EQ(countOf(grid, "[CameraRollPhotoPC]"), 0);
    EXPECT_EQ(countOf(grid, "\"All Photos\""), 2) << "the grid's title (its large form hidden)";
    // The three cells of a 390 pt phone, one row, below the bar.
    EXPECT_EQ(countOf(grid, "CameraRollGCell (0, 92, 129, 129)"), 1);
    EXPECT_EQ(countOf(grid, "CameraRollGCell (260, 92, 129, 129)"), 1);

    // The badges in the cells' top-left corners, oldest to newest: JPEG, HEIC, RAW (the RAW+).
    const auto gridShot = gfx::Bitmap::readPNG(at("grid.png"));
    ASSERT_TRUE(gridShot);
    const double scale = gridShot->pixelWidth() / 390.0;
    const CameraRollGBadge expected[] = {CameraRollGBadge::jpeg, CameraRollGBadge::heic, CameraRollGBadge::raw};
    for (int cell = 0; cell < 3; ++cell) {
        const int x0 = static_cast<int>(std::lround(130 * cell * scale));
        const int y0 = static_cast<int>(std::lround(92 * scale));
        std::string distances;
        CameraRollGBadge nearest = CameraRollGBadge::none;
        double best = 1e9;
        for (const auto badge : expected) {
            const double d = e2e::pictureDistance(*gridShot, x0, y0, camera_roll_badge::picture(badge, scale));
            distances += " " + std::to_string(d);
            if (d < best) best = d, nearest = badge;
        }
        EXPECT_EQ(nearest, expected[cell]) << "cell " << cell << ":" << distances;
        EXPECT_LT(best, 8) << "cell " << cell << ":" << distances;
    }

    const auto albums = lines(at("albums.txt"));
    EXPECT_EQ(countUnder(albums, "All Photos"), "3") << e2e::readFile(at("albums.txt"));
    EXPECT_EQ(countUnder(albums, "Favorites"), "0");
    EXPECT_EQ(countUnder(albums, "Videos"), "0");
    EXPECT_NE(lineOf(albums, "CamerRollCloseButton").find("(18, 770, 56, 56)"), std::string::npos);
    EXPECT_EQ(lineOf(albums, "CamerRollCloseButton").find("hidden"), std::string::npos);

    // A photo imported into "Trips"; the roll opened and closed by a drag; opened again and the
    // list scrolled to the user's albums.
    fs::path source;
    for (const auto& entry : fs::recursive_directory_iterator(home.path / "data")) {
        if (entry.path().extension() == ".jpg") source = entry.path();
    }
    ASSERT_FALSE(source.empty());
    fs::copy_file(source, home.path / "import.jpg");
    const auto closed = run("close",
                            "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\n"
                                "drag 195 400 195 760 0.3\nwait-until still 120\nwait-until presented SuperViewController 120\nwait-until still 120\ndump " + at("closed.txt") +
                                "\nsnapshot " + at("closed.png") + "\nkey cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\n"
                                "tap 50 69\nwait-until still 120\ntap 50 69\nwait-until shown Favorites 120\nwait-until still 120\n"
                                "drag 195 700 195 150 0.5\nwait-until still 120\ndrag 195 700 195 150 0.5\nwait-until still 120\ndrag 195 700 195 150 0.5\nwait-until still 120\n"
                                "wait-until shown Trips 120\nwait-until idle 120\ndump " +
                                at("trips.txt") + "\nsnapshot " + at("trips.png") + "\nquit\n",
                            "--import " + (home.path / "import.jpg").string() + ":album=Trips");
    ASSERT_EQ(closed.status, 0) << closed.errors;
    e2e::keepForLooking(at("closed.png"), "camera-roll-closed.png");
    e2e::keepForLooking(at("trips.png"), "camera-roll-trips.png");
    const auto afterClose = lines(at("closed.txt"));
    EXPECT_EQ(lineOf(afterClose, "photos "), "photos 4");
    EXPECT_EQ(lineOf(afterClose, "controllers ").find("CameraRollVC"), std::string::npos);
    EXPECT_EQ(lineOf(afterClose, "CameraRollButton").find("alpha"), std::string::npos) << "the button shows again";
    // The live preview is as sharp as before the roll opened (the blur went with the roll).
    const auto before = gfx::Bitmap::readPNG(at("camera.png"));
    const auto after = gfx::Bitmap::readPNG(at("closed.png"));
    ASSERT_TRUE(before && after);
    const int w = before->pixelWidth(), h = before->pixelHeight();
    const double sharpBefore = sharpness(*before, w / 8, h / 5, 7 * w / 8, h / 2);
    const double sharpAfter = sharpness(*after, w / 8, h / 5, 7 * w / 8, h / 2);
    EXPECT_GT(sharpAfter, 0.7 * sharpBefore) << sharpBefore << " before, " << sharpAfter << " after";

    const auto trips = lines(at("trips.txt"));
    EXPECT_EQ(countUnder(trips, "Trips"), "1") << e2e::readFile(at("trips.txt"));
    EXPECT_EQ(countUnder(trips, "All Photos"), "");  // scrolled away
}

// The grid's close button draws its camera in the label colour of the roll's appearance: dark on
// the light disc, light on the dark one, so that it reads in both, and follows the system's
// appearance when it turns dark while the roll is open. The photo that opens the roll is a JPEG,
// quicker to save than the default HEIF.
TEST_F(CameraRollRunTest, TheCloseButtonsCameraReadsInLightAndDark) {
    const auto result = run("close",
                            "wait-until camera-ready 120\nbutton capture-secondary\nwait-until library-count >= 1 120\nwait-until idle 120\n"
                            "key cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\n"
                            "tap 50 69\nwait-until still 120\nsnapshot " + at("close-light.png") +
                                "\nappearance dark\nwait-until still 120\nsnapshot " + at("close-dark.png") + "\nquit\n",
                            "--appearance light --setting SettingsShootingModeNumber=1 --setting FileFormatNumberBackCamera=0");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto luma = [](const gfx::RGBA8& p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b; };
    for (const std::string appearance : {"light", "dark"}) {
        SCOPED_TRACE(appearance);
        const auto shot = at("close-" + appearance + ".png");
        e2e::keepForLooking(shot, "camera-roll-close-" + appearance + ".png");
        const auto picture = gfx::Bitmap::readPNG(shot);
        ASSERT_TRUE(picture);
        const double scale = picture->pixelWidth() / 390.0;
        const auto pixelAt = [&](double x, double y) {
            return picture->pixel(static_cast<int>(std::lround(x * scale)), static_cast<int>(std::lround(y * scale)));
        };
        // The button is (18, 770, 56, 56); its 32-point glyph is centred in it. A point of the
        // camera's body left of the lens, and a point of the disc left of the camera.
        const double body = luma(pixelAt(36, 802));
        const double disc = luma(pixelAt(26, 798));
        if (appearance == "light") {
            EXPECT_LT(body, disc - 40) << "a dark camera on the light disc: body " << body << ", disc " << disc;
        } else {
            EXPECT_GT(body, disc + 40) << "a light camera on the dark disc: body " << body << ", disc " << disc;
        }
    }
}

TEST_F(CameraRollRunTest, ABurstAndADepthPhotoShowInTheBurstsAndPortraitAlbums) {
    // A burst (the shutter held until two are saved), a photo in depth mode and one single shot:
    // the album list counts the burst's photos, and only them, in "Bursts", and the depth photo
    // alone in "Portrait". (The shot in flight at the release is saved before the run ends.) The
    // albums go by the kind of shot, not its file: JPEG, far quicker to save than the default HEIF.
    auto result = run("burst", "wait-until camera-ready 120\npress 195 761\nwait-until library-count >= 2 300\nrelease 195 761\n"
                               "wait-until idle 120\nquit\n",
                      "--setting SettingsShootingModeNumber=0 --setting FileFormatNumberBackCamera=0");
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const int mode : {7, 1}) {
        result = run("capture" + std::to_string(mode),
                     "wait-until camera-ready 120\nbutton capture-secondary\nwait-until library-count >= 1 120\nwait-until idle 120\nquit\n",
                     "--setting SettingsShootingModeNumber=" + std::to_string(mode) + " --setting FileFormatNumberBackCamera=0");
        ASSERT_EQ(result.status, 0) << result.errors;
    }
    const auto opened = run("albums", "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\nwait-until still 120\n"
                                      "tap 50 69\nwait-until still 120\ntap 50 69\nwait-until shown Favorites 120\nwait-until still 120\ndump " +
                                          at("albums.txt") + "\ndrag 200 700 200 200 2\nwait-until still 120\nwait-until shown Bursts 120\n"
                                          "wait-until idle 120\ndump " + at("smart.txt") + "\nsnapshot " + at("smart.png") + "\nquit\n");
    ASSERT_EQ(opened.status, 0) << opened.errors;
    e2e::keepForLooking(at("smart.png"), "camera-roll-smart-albums.png");
    const int all = std::stoi("0" + countUnder(lines(at("albums.txt")), "All Photos"));
    ASSERT_GE(all, 4) << e2e::readFile(at("albums.txt"));
    const auto smart = lines(at("smart.txt"));
    EXPECT_EQ(countUnder(smart, "Bursts"), std::to_string(all - 2)) << e2e::readFile(at("smart.txt"));
    EXPECT_EQ(countUnder(smart, "Portrait"), "1");
}

}  // namespace
}  // namespace camera_roll_run_tests
