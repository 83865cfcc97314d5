// A burst held across a switch of lens: the shutter is held in burst mode on the settled wide
// camera until a few photos are saved, the ultra-wide camera is asked for from outside, and the
// finger stays down a while longer. The burst ends at the switch: every photo it saved comes from
// the camera it started on, settled, so that each, decoded, is as bright, as warm and as sharp as
// the first, at the same ISO. (A frame of the new camera taken as it starts shows its unmetered
// exposure: about one and a third stops brighter, warm and out of focus.) Each photo is kept,
// small, to be looked at.
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelOperations.h"
#include "tests/e2e/support/ExifTool.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace burst_lens_switch_run_tests {
namespace {

// What a photo shows, measured on every fourth pixel both ways.
struct Look {
    double luma = 0;       // mean, 0 to 255
    double redOverBlue = 0;  // of the means: above 1 is warm
    double sharpness = 0;  // mean absolute step of luma between neighbouring samples
};

std::optional<Look> lookAt(const fs::path& file, const fs::path& keepAs, const std::string& name) {
    const std::string read = e2e::readFile(file);
    const auto source = imaging::ImageSource::create(foundation::Bytes(read.begin(), read.end())).valueOr(nullptr);
    const auto image = source ? source->image(0).valueOr(nullptr) : nullptr;
    if (!image) return std::nullopt;
    const auto bgra = imaging::convertedToBGRA8(image->pixelBuffer());
    if (!bgra) return std::nullopt;
    constexpr int kStep = 4;
    const int width = bgra->width() / kStep, height = bgra->height() / kStep;
    if (width < 2 || height < 2) return std::nullopt;
    double red = 0, blue = 0, luma = 0, steps = 0;
    std::vector<double> row(std::size_t(width), 0);
    gfx::Bitmap small(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = bgra->row(y * kStep);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = line + x * kStep * 4;
            const double l = 0.2126 * p[2] + 0.7152 * p[1] + 0.0722 * p[0];
            red += p[2], blue += p[0], luma += l;
            if (x > 0) steps += std::fabs(l - row[std::size_t(x - 1)]);
            row[std::size_t(x)] = l;
            small.setPixel(x, y, {p[2], p[1], p[0], 255});
        }
    }
    const double samples = double(width) * height;
    if (small.writePNG(keepAs)) e2e::keepForLooking(keepAs, name);
    return Look{luma / samples, blue > 0 ? red / blue : 0, steps / (double(width - 1) * height)};
}

}  // namespace

TEST(BurstLensSwitchRun, ABurstHeldThroughASwitchOfLensSavesOnlySettledPhotosOfItsOwnCamera) {
    if (std::system("command -v exiftool >/dev/null 2>&1") != 0) GTEST_SKIP() << "exiftool is not installed";
    e2e::TempHome home;
    // The shutter of the notched phone held in portrait; the fixed waits are the finger held on
    // after the switch (long enough for several photos of the new camera, were the burst to go on;
    // nothing else can be waited for while a burst is under way) and the shot in flight at the
    // release coming off the camera.
    const auto result = e2e::runScript(
        home, "burst",
        "wait-until settled 120\ndump " + (home.path / "before.txt").string() +
            "\npress 195 761\nwait-until library-count >= 3 300\nopen orvela://switchToUltraWideCamera\n"
            "wait 3\nrelease 195 761\nwait 4\nwait-until idle 300\ndump " +
            (home.path / "after.txt").string() + "\nquit\n",
        "--photos-access authorized --setting SettingsShootingModeNumber=0 --setting FileFormatNumberBackCamera=0 "
        "--setting fileFormatShootingMode5=0");
    ASSERT_EQ(result.status, 0) << result.errors;
    ASSERT_NE(e2e::readFile(home.path / "before.txt").find("ShutterButton (151, 716.625, 88, 88)"), std::string::npos)
        << "the shutter is not where the script presses";
    // The switch took place.
    EXPECT_NE(e2e::readFile(home.path / "after.txt").find("builtInUltraWideCamera"), std::string::npos);

    std::vector<fs::path> photos;
    for (const auto& entry : fs::recursive_directory_iterator(home.path / "data"))
        if (entry.path().extension() == ".jpg") photos.push_back(entry.path());
    ASSERT_GE(photos.size(), 3u);
    // In the order they were taken.
    const auto tags = e2e::exiftoolTags(photos, "-ISO -FocalLength -SubSecDateTimeOriginal");
    const auto taken = [&](const fs::path& photo) {
        const auto& read = tags.at(photo);
        return read.count("SubSecDateTimeOriginal") ? read.at("SubSecDateTimeOriginal") : std::string();
    };
    for (const auto& photo : photos) ASSERT_TRUE(tags.count(photo) && !taken(photo).empty()) << photo;
    std::sort(photos.begin(), photos.end(), [&](const fs::path& a, const fs::path& b) { return taken(a) < taken(b); });

    std::vector<Look> looks;
    std::vector<double> isos, focalLengths;
    for (std::size_t i = 0; i < photos.size(); ++i) {
        const auto look = lookAt(photos[i], home.path / ("photo-" + std::to_string(i) + ".png"),
                                 "burst-lens-switch-" + std::to_string(i) + ".png");
        ASSERT_TRUE(look) << photos[i];
        looks.push_back(*look);
        const auto& read = tags.at(photos[i]);
        ASSERT_TRUE(read.count("ISO") && read.count("FocalLength")) << photos[i];
        isos.push_back(std::atof(read.at("ISO").c_str()));
        focalLengths.push_back(std::atof(read.at("FocalLength").c_str()));
        std::printf("photo %zu: ISO %.0f, focal length %.2f mm, luma %.1f, red/blue %.3f, sharpness %.2f\n", i, isos.back(),
                    focalLengths.back(), look->luma, look->redOverBlue, look->sharpness);
    }
    // Compared with the first photo, which the settled camera took.
    const Look& first = looks[0];
    for (std::size_t i = 0; i < photos.size(); ++i) {
        SCOPED_TRACE("photo " + std::to_string(i));
        EXPECT_EQ(focalLengths[i], focalLengths[0]) << "a photo of another lens";
        EXPECT_NEAR(isos[i] / isos[0], 1.0, 0.25);
        EXPECT_NEAR(looks[i].luma / first.luma, 1.0, 0.1);
        EXPECT_NEAR(looks[i].redOverBlue / first.redOverBlue, 1.0, 0.08);
        EXPECT_GT(looks[i].sharpness / first.sharpness, 0.75);
    }
}

}  // namespace burst_lens_switch_run_tests
