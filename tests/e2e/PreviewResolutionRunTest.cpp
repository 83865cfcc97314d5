// The live preview on the tablet: its frames' long side follows the screen (1920 pixels rather
// than the phones' 640), so the picture on its large screen is as sharp as the scene. The same
// launch on a copy of the tablet's profile holding the former 640 pixels shows a softer preview.
// The snapshots are kept under the test output folder (e2e/preview-tablet-*.png).
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace preview_resolution_run_tests {
namespace {

using e2e::keepForLooking;
using e2e::TempHome;

constexpr double kTabletScale = 2.0;

// How busy the middle of the preview is: the mean difference of the green between neighbours
// over a square of `side` points around `centre`.
double detail(const gfx::Bitmap& picture, gfx::Point centre, double side) {
    const int x0 = static_cast<int>((centre.x - side / 2) * kTabletScale);
    const int y0 = static_cast<int>((centre.y - side / 2) * kTabletScale);
    const int n = static_cast<int>(side * kTabletScale);
    double sum = 0;
    for (int y = y0; y < y0 + n; ++y)
        for (int x = x0; x < x0 + n; ++x)
            sum += std::abs(picture.pixel(x + 1, y).g - picture.pixel(x, y).g) +
                   std::abs(picture.pixel(x, y + 1).g - picture.pixel(x, y).g);
    return sum / (2.0 * n * n);
}

// A launch on the device (a profile's name, or the text of a profile file), snapshot once the
// preview runs in focus; the detail of the preview's middle.
std::optional<double> previewDetail(std::string device, const std::string& profileText, const std::string& keptName) {
    const TempHome home;
    if (!profileText.empty()) device = home.write("profile.json", profileText).string();
    const auto picture = home.path / "preview.png";
    const auto dump = home.path / "dump.txt";
    const auto script = home.write("script.txt", "wait-until settled 120\nwait-until still 120\nsnapshot " + picture.string() + "\ndump " + dump.string() + "\n");
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                        "--setting exposureScreenVisited=true --setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true --headless --device " + device + " --camera-access granted --home " +
                                            home.path.string() + " --script " + script.string(),
                                        home.path);
    EXPECT_EQ(result.status, 0) << result.errors;
    if (!fs::exists(picture)) return std::nullopt;
    keepForLooking(picture, keptName);
    const auto bitmap = gfx::Bitmap::readPNG(picture, kTabletScale);
    if (!bitmap) return std::nullopt;
    // "view       PreviewView (x, y, width, height)"
    const std::regex previewLine(R"(view +PreviewView \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\))");
    const std::string text = e2e::readFile(dump);
    std::smatch match;
    if (!std::regex_search(text, match, previewLine)) return std::nullopt;
    const gfx::Rect preview{std::stod(match[1]), std::stod(match[2]), std::stod(match[3]), std::stod(match[4])};
    return detail(*bitmap, {preview.midX(), preview.midY()}, 300);
}

TEST(PreviewResolutionRun, TheTabletsPreviewIsSharperThanAPhoneSizedOne) {
    std::string profile = e2e::readFile(fs::path(ORVELA_RESOURCE_DIR) / "devices" / "tablet.json");
    const std::string key = "\"previewLongSide\": 1920";
    const auto at = profile.find(key);
    ASSERT_NE(at, std::string::npos) << "the tablet's profile names its preview size";
    profile.replace(at, key.size(), "\"previewLongSide\": 640");

    const auto sharp = previewDetail("tablet", "", "preview-tablet-1920.png");
    const auto soft = previewDetail("", profile, "preview-tablet-640.png");
    ASSERT_TRUE(sharp && soft);
    EXPECT_GT(*sharp, *soft * 1.2) << *sharp << " against " << *soft;
}

}  // namespace
}  // namespace preview_resolution_run_tests
