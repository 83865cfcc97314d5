// A first launch with the device held sideways, by script on the notched phone and the tablet in
// each landscape orientation: the permissions screen and the guides' prompt stand upright in
// portrait, and once they are answered the interface turns to the device, so the photo taken next
// shows the room upright (its JPEG decoded by our own decoder and turned by the orientation tag
// exiftool reads: the lit wall above, the floor below, wider than high).
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"
#include "tests/e2e/support/ExifTool.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace first_launch_turned_run_tests {
namespace {

struct Launch {
    std::string device;
    std::string orientation;  // as the host's orient command names it
};

std::string nameOf(const Launch& launch) { return launch.device + "-" + launch.orientation; }

// The line of a dump that starts with the word, without it.
std::string dumpLine(const std::string& dump, const std::string& word) {
    const auto at = dump.find("\n" + word + " ");
    if (at == std::string::npos) return {};
    const auto start = at + word.size() + 2;
    return dump.substr(start, dump.find('\n', start) - start);
}

// The JPEG photos saved in a library's data folder: its originals, not the grid's pictures kept
// beside them.
std::vector<fs::path> jpegsUnder(const fs::path& dataFolder) {
    std::vector<fs::path> found;
    const fs::path folder = dataFolder / "photos" / "originals";
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".jpg" || extension == ".jpeg")) found.push_back(entry.path());
    }
    return found;
}

// A picture as shown: its size, and the mean luma of its top fifth less that of its bottom fifth.
struct Shown {
    int width = 0, height = 0;
    double topOverBottom = 0;
};

std::optional<Shown> shownUpright(const fs::path& file, int orientation) {
    const std::string read = e2e::readFile(file);
    const auto source = imaging::ImageSource::create(foundation::Bytes(read.begin(), read.end())).valueOr(nullptr);
    if (!source) return std::nullopt;
    const auto image = source->image(0).valueOr(nullptr);
    const auto turn = imaging::orientationFromRaw(static_cast<std::uint32_t>(orientation));
    if (!image || !turn) return std::nullopt;
    const auto upright = imaging::orientedUpright(image->sharedPixelBuffer(), *turn);
    if (!upright) return std::nullopt;
    const auto bgra = upright->format() == imaging::PixelFormat::bgra8 ? upright : imaging::convertedToBGRA8(*upright);
    Shown shown{bgra->width(), bgra->height()};
    const int band = std::max(1, shown.height / 5);
    double top = 0, bottom = 0;
    int count = 0;
    for (int y = 0; y < band; y += 4)
        for (int x = 0; x < shown.width; x += 4) {
            const auto luma = [&](int row) {
                const std::uint8_t* p = bgra->row(row) + x * 4;
                return 0.2126 * p[2] + 0.7152 * p[1] + 0.0722 * p[0];
            };
            top += luma(y);
            bottom += luma(shown.height - 1 - y);
            ++count;
        }
    shown.topOverBottom = count ? (top - bottom) / count : 0;
    return shown;
}

class FirstLaunchTurnedRun : public ::testing::Test {
protected:
    e2e::TempHome scratch;
};

TEST_F(FirstLaunchTurnedRun, AFirstLaunchHeldSidewaysTakesAnUprightPhoto) {
    if (std::system("command -v exiftool >/dev/null 2>&1") != 0) GTEST_SKIP() << "exiftool is not installed";
    std::vector<Launch> launches;
    for (const std::string device : {"phone-notched", "tablet"})
        for (const std::string orientation : {"landscape-left", "landscape-right"}) launches.push_back({device, orientation});

    std::vector<e2e::ProcessResult> results(launches.size());
    e2e::runAtOnce(launches.size(), 2, [&](std::size_t i) {
        const Launch& launch = launches[i];
        const fs::path folder = scratch.path / nameOf(launch);
        fs::create_directories(folder);
        const auto at = [&](const std::string& name) { return (folder / name).string(); };
        // Held sideways from the start; the permissions screen is already up when the device is
        // turned, so only the answers and the prompt stand between it and the camera.
        const std::string script =
            "orient " + launch.orientation +
            "\nwait-until presented PermissionsVC 120\nwait-until still 120\nsnapshot " + at("permissions.png") +
            "\ntap-shown Camera Access to Take Photos\nwait-until still 120\ntap-shown Photos Access to Save Photos\n"
            "wait-until still 120\ntap-shown Location Access to Tag Photos\nwait-until still 120\ntap-shown CONTINUE\n"
            "wait-until presented AlertVC 120\nwait-until still 120\nsnapshot " + at("prompt.png") + "\ndump " + at("prompt.txt") +
            "\ntap-shown NOT NOW\nwait-until presented SuperViewController 120\nwait-until camera-ready 120\nwait-until still 120\n"
            "snapshot " + at("camera.png") + "\ndump " + at("camera.txt") +
            "\nbutton volume-up\nwait-until library-count >= 1 300\nwait-until idle 120\nquit\n";
        const auto file = folder / "script.txt";
        std::ofstream(file) << script;
        results[i] = e2e::runProgram(ORVELA_EXECUTABLE,
                                     "--headless --device " + launch.device + " --home " + at("home") +
                                         " --camera-access notDetermined --camera-answer granted --photos-answer granted"
                                         " --location-answer denied --setting FileFormatNumberBackCamera=0 --script " + file.string(),
                                     folder);
    });

    std::vector<fs::path> photos;
    for (const Launch& launch : launches) {
        const auto found = jpegsUnder(scratch.path / nameOf(launch) / "home" / "data");
        if (found.size() == 1) photos.push_back(found.front());
    }
    const auto tags = e2e::exiftoolTags(photos, "-Orientation");

    for (std::size_t i = 0; i < launches.size(); ++i) {
        const Launch& launch = launches[i];
        const std::string name = nameOf(launch);
        SCOPED_TRACE(name);
        const fs::path folder = scratch.path / name;
        ASSERT_EQ(results[i].status, 0) << results[i].errors;
        for (const char* picture : {"permissions", "prompt", "camera"})
            e2e::keepForLooking(folder / (std::string(picture) + ".png"), "first-launch-turned-" + name + "-" + picture + ".png");
        EXPECT_EQ(dumpLine(e2e::readFile(folder / "camera.txt"), "orientation"), launch.orientation)
            << "the interface follows the device once the first launch's screens have gone";

        const auto found = jpegsUnder(folder / "home" / "data");
        ASSERT_EQ(found.size(), 1u);
        int orientation = 1;
        if (const auto read = tags.find(found.front()); read != tags.end() && read->second.count("Orientation"))
            orientation = std::atoi(read->second.at("Orientation").c_str());
        const auto shown = shownUpright(found.front(), orientation);
        ASSERT_TRUE(shown);
        EXPECT_GT(shown->width, shown->height) << "a landscape photo, orientation tag " << orientation;
        EXPECT_GT(shown->topOverBottom, 5) << "the wall above is lighter than the floor below, orientation tag " << orientation;
    }
}

}  // namespace
}  // namespace first_launch_turned_run_tests
