// The live aids in the running application: the exposure screen brings back the histogram it
// remembers ("HistogramVisible" 1: red, green and blue curves; 2: one white luminance curve),
// fed from the camera, and the level guide stored in quick settings ("QuickSettingsLevelNumber")
// sits over the centre of the preview, green while the simulated phone is held level. Against the
// same launch without either. A guide shown while the phone turns to landscape shows level there as
// one chosen in landscape does. The snapshots are kept under the test output folder
// (e2e/aids-*.png).
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <tuple>

namespace fs = std::filesystem;

namespace histogram_level_run_tests {
namespace {

using e2e::keepForLooking;
using e2e::TempHome;

constexpr int kScale = 3;

struct Run {
    gfx::Bitmap picture;
    std::optional<gfx::Rect> histogram;  // the display's frame in the window, when there is one
    gfx::Rect preview;
};

std::optional<gfx::Rect> frameOf(const std::string& dump, const std::string& viewClass) {
    const std::regex line("view +" + viewClass + R"( \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\))");
    std::smatch match;
    if (!std::regex_search(dump, match, line)) return std::nullopt;
    return gfx::Rect{std::stod(match[1]), std::stod(match[2]), std::stod(match[3]), std::stod(match[4])};
}

// The histogram draws its curves on a timer of its own, which follows the frames: the fixed wait
// lets its first ticks come round.
std::optional<Run> launch(const std::string& settings, const std::string& keptName) {
    const TempHome home;
    const auto picture = home.path / "aids.png";
    const auto dump = home.path / "dump.txt";
    const auto script = home.write("script.txt", "wait-until camera-ready 120\nwait 1.5\nwait-until still 120\nsnapshot " + picture.string() + "\ndump " + dump.string() + "\n");
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                        "--setting exposureScreenVisited=true --setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true --headless --device phone-notched --camera-access granted --home " +
                                            home.path.string() + " --script " + script.string() + " " + settings,
                                        home.path);
    EXPECT_EQ(result.status, 0) << result.errors;
    if (!fs::exists(picture)) return std::nullopt;
    keepForLooking(picture, keptName);
    auto bitmap = gfx::Bitmap::readPNG(picture, kScale);
    if (!bitmap) return std::nullopt;
    const std::string text = e2e::readFile(dump);
    const auto preview = frameOf(text, "PreviewView");
    if (!preview) return std::nullopt;
    return Run{std::move(*bitmap), frameOf(text, "HistogramDisplay"), *preview};
}

// Pixels of the area (in points) by what dominates them.
struct Tally {
    int red = 0, green = 0, blue = 0, white = 0;
};

Tally tally(const gfx::Bitmap& picture, const gfx::Rect& area) {
    Tally t;
    for (int y = static_cast<int>(area.minY() * kScale); y < static_cast<int>(area.maxY() * kScale); ++y)
        for (int x = static_cast<int>(area.minX() * kScale); x < static_cast<int>(area.maxX() * kScale); ++x) {
            const auto p = picture.pixel(x, y);
            const int r = p.r, g = p.g, b = p.b;
            if (r > g + 80 && r > b + 80) ++t.red;
            if (g > r + 80 && g > b + 60) ++t.green;
            if (b > r + 80 && b > g + 40) ++t.blue;
            if (std::min({r, g, b}) > 215 && std::max({r, g, b}) - std::min({r, g, b}) < 20) ++t.white;
        }
    return t;
}

TEST(HistogramLevelRun, TheRememberedHistogramAndTheStoredLevelShowOverThePreview) {
    // Three independent launches, side by side.
    std::optional<histogram_level_run_tests::Run> plain, colour, luminance;
    e2e::runSideBySide({[&] { plain = launch("", "aids-none.png"); },
                        [&] {
                            colour = launch("--setting HistogramVisible=1 --setting QuickSettingsLevelNumber=2",
                                            "aids-rgb-level.png");
                        },
                        [&] { luminance = launch("--setting HistogramVisible=2", "aids-luminance.png"); }});
    ASSERT_TRUE(plain && colour && luminance);
    EXPECT_FALSE(plain->histogram);
    ASSERT_TRUE(colour->histogram && luminance->histogram);
    // A phone's histogram: 220 x 48 points, centred, 20 points into the exposure screen.
    const gfx::Rect area = *colour->histogram;
    EXPECT_EQ(area.size, (gfx::Size{220, 48}));
    EXPECT_DOUBLE_EQ(area.midX(), colour->preview.midX());
    EXPECT_DOUBLE_EQ(area.minY(), colour->preview.minY() + 20);
    EXPECT_EQ(*luminance->histogram, area);

    const Tally none = tally(plain->picture, area);
    const Tally rgb = tally(colour->picture, area);
    const Tally luma = tally(luminance->picture, area);
    // The colour curves: lines and fills of all three colours where the room shows none.
    EXPECT_GT(rgb.red, none.red + 50) << rgb.red << " vs " << none.red;
    EXPECT_GT(rgb.green, none.green + 50) << rgb.green << " vs " << none.green;
    EXPECT_GT(rgb.blue, none.blue + 50) << rgb.blue << " vs " << none.blue;
    // The luminance curve: a white line and fill, and no colour curves.
    EXPECT_GT(luma.white, none.white + 200) << luma.white << " vs " << none.white;
    EXPECT_LT(luma.red + luma.blue, rgb.red + rgb.blue);

    // The level guide over the centre of the preview: the ring, the tilt mark and the pitch bar,
    // green, as the simulated phone is held upright and level.
    const gfx::Rect centre{colour->preview.midX() - 48, colour->preview.midY() - 48, 96, 96};
    const Tally level = tally(colour->picture, centre);
    const Tally without = tally(plain->picture, centre);
    EXPECT_GT(level.green, without.green + 300) << level.green << " vs " << without.green;
    // The vertical tick above the ring and the pitch bar on the horizontal tick are green.
    const auto tick = colour->picture.pixelAtPoint({centre.midX(), centre.minY() + 8});
    EXPECT_GT(tick.g, tick.r + 60);
    const auto bar = colour->picture.pixelAtPoint({centre.minX() + 8, centre.midY()});
    EXPECT_GT(bar.g, bar.r + 60);
}

// The phone turned to landscape with the guide showing, and held level that way: the mark turns
// green on the same pixels as that of a guide chosen in the drawer after the turn.
TEST(HistogramLevelRun, TheLevelGuideTurnedToLandscapeShowsLevelAsOneChosenThere) {
    const TempHome turnedHome, chosenHome;
    // The readings come every 0.1 s: the fixed wait lets the first one after the turn come round.
    const std::string settle = "wait-until still 120\nwait 0.5\nwait-until still 120\n";
    const auto snapshot = [](const TempHome& home) { return "snapshot " + (home.path / "level.png").string() + "\n"; };
    // The drawer's button, its LEVEL tile and its close button, in the turned screen's points.
    const std::string choose = "tap 175 195\nwait-until still 120\ntap 83 361\nwait-until still 120\ntap 247 195\n";
    e2e::runSideBySide(
        {[&] {
             const auto result = e2e::runScript(turnedHome, "turned",
                                                "wait-until camera-ready 120\nwait-until still 120\norient landscape-left\n" +
                                                    settle + snapshot(turnedHome),
                                                "--setting QuickSettingsLevelNumber=1");
             EXPECT_EQ(result.status, 0) << result.errors;
         },
         [&] {
             const auto result = e2e::runScript(chosenHome, "chosen",
                                                "wait-until camera-ready 120\norient landscape-left\nwait-until still 120\n" +
                                                    choose + settle + snapshot(chosenHome));
             EXPECT_EQ(result.status, 0) << result.errors;
         }});
    const auto turned = gfx::Bitmap::readPNG(turnedHome.path / "level.png");
    const auto chosen = gfx::Bitmap::readPNG(chosenHome.path / "level.png");
    ASSERT_TRUE(turned && chosen);
    keepForLooking(turnedHome.path / "level.png", "aids-level-turned-landscape.png");
    keepForLooking(chosenHome.path / "level.png", "aids-level-chosen-landscape.png");
    ASSERT_EQ(turned->pixelWidth(), chosen->pixelWidth());
    ASSERT_EQ(turned->pixelHeight(), chosen->pixelHeight());
    const auto green = [](const gfx::RGBA8& p) { return p.g > p.r + 80 && p.g > p.b + 60; };
    const auto greenNear = [&](const gfx::Bitmap& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < image.pixelWidth() && py < image.pixelHeight() && green(image.pixel(px, py)))
                    return true;
            }
        return false;
    };
    // The room shows a few green pixels of its own (the colour chart), the same in both.
    int turnedGreen = 0, chosenGreen = 0, missed = 0;
    for (const auto& [shot, other, count] : {std::tuple{&*turned, &*chosen, &turnedGreen}, std::tuple{&*chosen, &*turned, &chosenGreen}})
        for (int y = 0; y < shot->pixelHeight(); ++y)
            for (int x = 0; x < shot->pixelWidth(); ++x)
                if (green(shot->pixel(x, y))) {
                    ++*count;
                    if (!greenNear(*other, x, y)) ++missed;
                }
    EXPECT_GT(chosenGreen, 600) << "the guide chosen in landscape shows level";
    EXPECT_GT(turnedGreen, chosenGreen * 9 / 10) << turnedGreen << " vs " << chosenGreen;
    EXPECT_LT(missed, (turnedGreen + chosenGreen) / 50) << "green pixels of one picture with none near them in the other";
}

}  // namespace
}  // namespace histogram_level_run_tests
