// The metadata widget end to end: the camera takes a photo by script into the library under
// --home, then the widget extension, run as its own program on the same home, shows that photo
// (its pixels, its exposure values, the place when the camera knew its position), and a tap on it
// gives the address that opens the camera roll.
#include "common/ExternalRequestTable.h"
#include "platform/device/DeviceStorage.h"
#include "platform/gfx/Bitmap.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace halvo_exif_run_tests {
namespace {

// Far more than a capture needs, as the runs share the machine.
constexpr double kSaveWait = 90;

std::size_t savedFiles(const fs::path& home) {
    std::error_code error;
    const auto originals = home / "data" / "photos" / "originals";
    if (!fs::exists(originals, error)) return 0;
    std::size_t count = 0;
    for (auto entry = fs::recursive_directory_iterator(originals, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (entry->is_regular_file(error)) ++count;
    }
    return count;
}

// Runs the camera on `home` until one photo is saved: the shutter press once the camera screen is
// set up (and, with a location, once the first position fix has reached the application) and its
// focus, auto exposure and white balance have settled (the photo's top edge, under the date, must not be
// blown out), then quit once the save is done. The exit status.
int takePhoto(const fs::path& folder, const fs::path& home, const std::string& location) {
    fs::create_directories(folder);
    std::string arguments = "--setting exposureScreenVisited=true --setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true --headless --home " + home.string() + " --camera-access granted";
    // JPEG: the widget shows whatever the newest photo is, and it is far quicker to save than HEIF.
    arguments += " --setting FileFormatNumberBackCamera=0";
    if (!location.empty()) arguments += " --location " + location;
    const auto script = folder / "script.txt";
    std::ofstream(script) << "wait-until camera-ready 120\n" << (location.empty() ? "" : "wait-until located 120\n")
                          << "wait-until settled 120\nbutton capture-secondary\n"
                             "wait-until library-count >= 1 " << kSaveWait << "\nwait-until idle 120\nquit\n";
    return e2e::runProgram(ORVELA_EXECUTABLE, arguments + " --script " + script.string(), folder).status;
}

e2e::ProcessResult halvo(const fs::path& home, const std::string& arguments, const fs::path& folder) {
    return e2e::runProgram(HALVO_EXECUTABLE, "--home " + home.string() + " " + arguments, folder);
}

// How many white pixels (text) a region of the render holds, in widget points. The bars' shades
// darken the photo below them, so only the bars' white texts are that bright there.
int whitePixels(const gfx::Bitmap& image, double scale, gfx::Rect region) {
    int count = 0;
    for (int y = static_cast<int>(region.minY() * scale); y < static_cast<int>(region.maxY() * scale); ++y) {
        for (int x = static_cast<int>(region.minX() * scale); x < static_cast<int>(region.maxX() * scale); ++x) {
            const auto p = image.pixel(x, y);
            if (p.r > 240 && p.g > 240 && p.b > 240) ++count;
        }
    }
    return count;
}

// The newest photo of the home's library as the widget should show it: filling `pixels`.
std::optional<gfx::Bitmap> newestPhoto(const fs::path& home, gfx::Size pixels) {
    device::DeviceStorage::setDataFolder(home / "data");
    const auto library = photos::Library::openForReading();
    photos::FetchOptions options;
    options.sortDescriptors.push_back({"creationDate", true});
    const auto newest = library->fetchAssets(options).lastObject();
    std::optional<gfx::Bitmap> image;
    if (newest) {
        photos::ImageManager(library).requestImage(*newest, pixels, photos::ContentMode::aspectFill,
                                                   [&](std::optional<gfx::Bitmap> b) { image = std::move(b); });
    }
    device::DeviceStorage::setDataFolder({});
    return image;
}

// The mean difference per channel between two pictures over the middle of the widget (clear of
// the bars' shades and the rounded corners).
double middleDifference(const gfx::Bitmap& rendered, const gfx::Bitmap& photo) {
    double sum = 0;
    int count = 0;
    const int w = rendered.pixelWidth();
    const int h = rendered.pixelHeight();
    for (int y = h * 3 / 10; y < h * 7 / 10; y += 3) {
        for (int x = w * 2 / 10; x < w * 8 / 10; x += 3) {
            if (x >= photo.pixelWidth() || y >= photo.pixelHeight()) continue;
            const auto a = rendered.pixel(x, y);
            const auto b = photo.pixel(x, y);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            count += 3;
        }
    }
    return count ? sum / count : 255;
}

struct Medium {
    double width = 0;
    double height = 0;
    double scale = 0;
};

// "FILE 338x158 @3x"
Medium sizeOf(const std::string& output) {
    Medium m;
    std::smatch match;
    if (std::regex_search(output, match, std::regex(R"((\d+(?:\.\d+)?)x(\d+(?:\.\d+)?) @(\d+(?:\.\d+)?)x)"))) {
        m.width = std::stod(match[1]);
        m.height = std::stod(match[2]);
        m.scale = std::stod(match[3]);
    }
    return m;
}

}  // namespace

TEST(HalvoExifRunTest, TheWidgetShowsTheCamerasNewestPhoto) {
    e2e::TempHome scratch;
    const fs::path placed = scratch.path / "placed";
    const fs::path unplaced = scratch.path / "unplaced";
    // Two cameras side by side: one that knows where it is, one that does not.
    auto withPlace = std::async(std::launch::async, [&] {
        return takePhoto(placed / "orvela", placed / "home", "48.8584,2.2945,35");
    });
    auto withoutPlace = std::async(std::launch::async, [&] { return takePhoto(unplaced / "orvela", unplaced / "home", ""); });
    ASSERT_EQ(withPlace.get(), 0) << e2e::readFile(placed / "orvela" / "stderr.txt");
    ASSERT_EQ(withoutPlace.get(), 0) << e2e::readFile(unplaced / "orvela" / "stderr.txt");
    ASSERT_GE(savedFiles(placed / "home"), 1u);
    ASSERT_GE(savedFiles(unplaced / "home"), 1u);

    for (const auto& [folder, knowsPlace] : {std::pair{placed, true}, std::pair{unplaced, false}}) {
        SCOPED_TRACE(folder.filename().string());
        const fs::path home = folder / "home";
        const fs::path png = folder / "exif-medium.png";
        const auto render = halvo(home, "render Exif_Widget --family systemMedium --out " + png.string(), folder);
        ASSERT_EQ(render.status, 0) << render.errors;
        e2e::keepForLooking(png, "halvo-exif-" + folder.filename().string() + ".png");

        // The photo's own pixels fill the widget.
        const Medium size = sizeOf(render.output);
        ASSERT_GT(size.scale, 0) << render.output;
        const auto rendered = gfx::Bitmap::readPNG(png);
        ASSERT_TRUE(rendered);
        const auto photo = newestPhoto(home, {size.width * size.scale, size.height * size.scale});
        ASSERT_TRUE(photo);
        EXPECT_LT(middleDifference(*rendered, *photo), 12);

        // The exposure values along the bottom edge, the file type at its right end, and the date
        // and place along the top edge only when the camera knew where it was.
        const double w = size.width;
        const double h = size.height;
        EXPECT_GT(whitePixels(*rendered, size.scale, {16, h - 32, w / 2 - 16, 24}), 200);
        EXPECT_GT(whitePixels(*rendered, size.scale, {w - 64, h - 32, 48, 24}), 50);
        const int topText = whitePixels(*rendered, size.scale, {16, 8, w - 64, 24});
        if (knowsPlace) {
            EXPECT_GT(topText, 200);
        } else {
            EXPECT_EQ(topText, 0);
        }

        // A tap anywhere opens the camera roll on the newest photo.
        for (const auto& point : {std::string("10 10"), std::string("169 79"), std::string("330 150")}) {
            const auto url = halvo(home, "url Exif_Widget --family systemMedium " + point, folder);
            ASSERT_EQ(url.status, 0) << url.errors;
            const std::string address = url.output.substr(0, url.output.find('\n'));
            EXPECT_EQ(address, "orvela://showLastPhoto") << point;
            const auto request = app::ExternalRequestTable::lookup(address);
            ASSERT_TRUE(request) << address;
            EXPECT_EQ(request->action, app::ExternalRequestAction::lastPhoto);
        }
    }
}

TEST(HalvoExifRunTest, WithoutALibraryTheTimelineSaysSoAndAsksAgainInAnHour) {
    e2e::TempHome home;
    const auto timeline = halvo(home.path, "--now 2026-06-21T12:00:00Z timeline Exif_Widget --family systemLarge",
                                home.path);
    ASSERT_EQ(timeline.status, 0) << timeline.errors;
    EXPECT_NE(timeline.output.find("policy after 2026-06-21T13:00:00Z"), std::string::npos) << timeline.output;

    const fs::path png = home.path / "exif-large-denied.png";
    const auto render = halvo(home.path, "render Exif_Widget --family systemLarge --dark --out " + png.string(),
                              home.path);
    ASSERT_EQ(render.status, 0) << render.errors;
    e2e::keepForLooking(png, "halvo-exif-no-library-dark.png");
    // The red access-denied text along the bottom edge.
    const auto image = gfx::Bitmap::readPNG(png);
    ASSERT_TRUE(image);
    const Medium size = sizeOf(render.output);
    int red = 0;
    for (int x = 0; x < image->pixelWidth(); ++x) {
        const auto p = image->pixel(x, static_cast<int>((size.height - 20) * size.scale));
        if (p.r > 200 && p.g < 110 && p.b < 110) ++red;
    }
    EXPECT_GT(red, 20);
}
}  // namespace halvo_exif_run_tests
