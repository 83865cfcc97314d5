// The filtered preview in the running application: the depth preview of the depth shooting mode
// (asked for by the home-screen quick action, its dual-camera notice confirmed) on a phone with a
// dual camera blurs the room behind the near ball and keeps the ball sharp, against the same
// launch with the depth preview switched off in the settings; full-screen focus peaking, switched
// on by the focus screen's button or brought back by the remembered setting, colours the sharp
// edges cyan; the clipping preview, switched on by the exposure-bias screen's button and kept by
// the ISO-and-duration screen, paints the blown-out window red. The snapshots are kept under the
// test output folder (e2e/preview-*.png).
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace preview_filters_run_tests {
namespace {

using e2e::keepForLooking;
using e2e::TempHome;

struct Run {
    gfx::Bitmap picture;
    gfx::Rect preview;  // the plain preview's frame in the window
    bool rendererShown = false;
};

// A depth-mode launch, snapshot and dump once the preview has settled; nothing when the run failed.
std::optional<Run> depthModeRun(const std::string& moreSettings, const std::string& keptName,
                                bool tripToBackground = true) {
    const TempHome home;
    const auto picture = home.path / "preview.png";
    const auto dump = home.path / "dump.txt";
    // The notice of the dual camera's limits is confirmed by its button. A trip to the background
    // and back ends with the preview blur fading out, after which the depth preview shows whatever
    // the order of the launch's session start and depth set-up was.
    const std::string trip =
        tripToBackground ? "state background\nwait-until still 120\nstate active\nwait-until camera-ready 120\n" : "";
    const auto script = home.write("script.txt", "wait-until camera-ready 120\nwait-until presented AlertVC 120\nwait-until still 120\n"
                                                 "tap 195 506\nwait-until presented SuperViewController 120\n"
                                                 "wait-until camera-ready 120\nwait-until still 120\n" +
                                                     trip + "wait-until still 120\nsnapshot " +
                                                     picture.string() + "\ndump " + dump.string() + "\n");
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                        "--setting exposureScreenVisited=true --setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true --headless --device phone-notched --camera-access granted --home " +
                                            home.path.string() + " --script " + script.string() +
                                            " --quick-action com.zulk.orvela.depthMode " + moreSettings,
                                        home.path);
    EXPECT_EQ(result.status, 0) << result.errors;
    if (!fs::exists(picture)) return std::nullopt;
    keepForLooking(picture, keptName);
    auto bitmap = gfx::Bitmap::readPNG(picture, 3.0);
    if (!bitmap) return std::nullopt;
    Run run{std::move(*bitmap), {}, false};
    // "view       PreviewView (0, 0, 390, 520)", then the renderer's view of the same frame, which
    // takes no touches ("... no-touches", "hidden" while hidden).
    const std::string text = e2e::readFile(dump);
    const std::regex previewLine(R"(view +PreviewView \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\)(?: label "[^"]*")?\n(view +ui::View \(([-0-9., ]+)\)( [a-z -]*)?)?)");
    std::smatch match;
    if (!std::regex_search(text, match, previewLine)) return std::nullopt;
    run.preview = {std::stod(match[1]), std::stod(match[2]), std::stod(match[3]), std::stod(match[4])};
    run.rendererShown = match[5].matched && match[7].str().find("hidden") == std::string::npos &&
                        match[7].str().find("no-touches") != std::string::npos &&
                        match[6].str() == match[1].str() + ", " + match[2].str() + ", " + match[3].str() + ", " + match[4].str();
    return run;
}

// How busy a square of the picture is: the mean difference of the green between neighbours.
double detail(const gfx::Bitmap& picture, gfx::Point centre, double side) {
    const int scale = 3;
    const int x0 = static_cast<int>((centre.x - side / 2) * scale), y0 = static_cast<int>((centre.y - side / 2) * scale);
    const int n = static_cast<int>(side * scale);
    double sum = 0;
    for (int y = y0; y < y0 + n; ++y)
        for (int x = x0; x < x0 + n; ++x)
            sum += std::abs(picture.pixel(x + 1, y).g - picture.pixel(x, y).g) +
                   std::abs(picture.pixel(x, y + 1).g - picture.pixel(x, y).g);
    return sum / (n * n);
}

TEST(PreviewFiltersRun, TheDepthPreviewBlursWhatLiesBehindTheNearBall) {
    std::optional<preview_filters_run_tests::Run> blurred, plain;
    e2e::runSideBySide({[&] { blurred = depthModeRun("", "preview-depth-blur.png"); },
                        [&] { plain = depthModeRun("--setting settingShowDepthPreview=false", "preview-depth-off.png"); }});
    ASSERT_TRUE(blurred && plain);
    EXPECT_TRUE(blurred->rendererShown);
    EXPECT_FALSE(plain->rendererShown);
    ASSERT_EQ(blurred->preview, plain->preview);
    const gfx::Rect preview = blurred->preview;

    // Places in the simulated room, as fractions of the preview.
    struct Place {
        const char* name;
        double x, y;
        bool far;
    };
    const Place places[] = {
        {"the star chart on the far wall", 0.5, 0.497, true},
        {"the colour chart on the wall", 0.29, 0.33, true},
        {"the window frame", 0.75, 0.156, true},
        {"the near ball", 0.2, 0.8, false},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        const gfx::Point centre{preview.origin.x + p.x * preview.size.width, preview.origin.y + p.y * preview.size.height};
        const double before = detail(plain->picture, centre, 30);
        const double after = detail(blurred->picture, centre, 30);
        if (p.far) {
            EXPECT_LT(after, before * 0.5) << before << " -> " << after;
        } else {
            EXPECT_GT(after, before * 0.7) << before << " -> " << after;
        }
    }
    // The controls below the preview are untouched.
    EXPECT_EQ(blurred->picture.pixelAtPoint({195, 760}), plain->picture.pixelAtPoint({195, 760}));
}

// The launch's session start may take the preview blur away before the depth preview is set up:
// the depth preview shows all the same, without a trip to the background and back.
TEST(PreviewFiltersRun, TheDepthPreviewShowsRightAfterTheQuickActionLaunch) {
    const auto run = depthModeRun("", "preview-depth-launch.png", false);
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->rendererShown);
}

// ---- The aids of the manual screens -----------------------------------------------------------

// On the phone without a notch the preview fills the window's top 414 x 552 points; the screens'
// aid button lies 4 points in from the preview's right edge, 48 points above the bottom corner.
constexpr const char* kAidButtonTap = "tap 390 480\n";
const gfx::Rect kClassicPreview{0, 0, 414, 552};

struct ScreenRun {
    gfx::Bitmap picture;
    std::string dump;
};

// A launch on the phone without a notch that runs the script's steps, then snapshots and dumps.
std::optional<ScreenRun> classicRun(const std::string& steps, const std::string& options, const std::string& keptName) {
    const TempHome home;
    const auto picture = home.path / "screen.png";
    const auto dump = home.path / "dump.txt";
    // The colours compared between runs are those of the settled exposure, focus and white
    // balance: the steps begin once the camera has settled (a slow build still shows the first,
    // bright and blurred frames at camera-ready). The snapshot waits until the camera is ready
    // again: a filtered preview switched on by the steps shows the frozen plain preview until its
    // first frame is drawn.
    const auto script = home.write("script.txt", "wait-until settled 120\nwait-until still 120\n" + steps +
                                                     "wait-until camera-ready 120\nwait-until still 120\nsnapshot " + picture.string() +
                                                     "\ndump " + dump.string() + "\n");
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                        "--setting exposureScreenVisited=true --setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true --headless --device phone-classic --camera-access granted --home " +
                                            home.path.string() + " --script " + script.string() + " " + options,
                                        home.path);
    EXPECT_EQ(result.status, 0) << result.errors;
    if (!fs::exists(picture)) return std::nullopt;
    keepForLooking(picture, keptName);
    auto bitmap = gfx::Bitmap::readPNG(picture, 3.0);
    if (!bitmap) return std::nullopt;
    return ScreenRun{std::move(*bitmap), e2e::readFile(dump)};
}

struct Colour {
    double r = 0, g = 0, b = 0;
    // How far the green and blue stand above the red.
    double cyan() const { return (g + b) / 2 - r; }
};

// The mean colour of a square of the preview, its centre given as fractions of the preview.
Colour meanColour(const gfx::Bitmap& picture, double fx, double fy, double side = 24) {
    const int scale = 3;
    const double cx = kClassicPreview.origin.x + fx * kClassicPreview.size.width;
    const double cy = kClassicPreview.origin.y + fy * kClassicPreview.size.height;
    const int x0 = static_cast<int>((cx - side / 2) * scale), y0 = static_cast<int>((cy - side / 2) * scale);
    const int n = static_cast<int>(side * scale);
    Colour sum;
    for (int y = y0; y < y0 + n; ++y)
        for (int x = x0; x < x0 + n; ++x) {
            const auto p = picture.pixel(x, y);
            sum.r += p.r;
            sum.g += p.g;
            sum.b += p.b;
        }
    const double count = static_cast<double>(n) * n;
    return {sum.r / count, sum.g / count, sum.b / count};
}

bool remembers(const std::string& dump, const std::string& key) {
    return dump.find("\"" + key + "\":true") != std::string::npos;
}

TEST(PreviewFiltersRun, FullScreenPeakingColoursTheSharpEdgesCyan) {
    std::optional<ScreenRun> plain, tapped, remembered;
    e2e::runSideBySide({[&] { plain = classicRun("key cmd+f\nwait-until still 120\n", "", "preview-peaking-off.png"); },
                        [&] {
                            tapped = classicRun(std::string("key cmd+f\nwait-until still 120\n") + kAidButtonTap, "",
                                                "preview-peaking-button.png");
                        },
                        [&] {
                            remembered = classicRun("key cmd+f\nwait-until still 120\n", "--setting FocusPeakingViewVisible=true",
                                                    "preview-peaking-remembered.png");
                        }});
    ASSERT_TRUE(plain && tapped && remembered);
    EXPECT_FALSE(remembers(plain->dump, "FocusPeakingViewVisible"));
    EXPECT_TRUE(remembers(tapped->dump, "FocusPeakingViewVisible"));

    // The star chart's spokes and the barcode's bars are sharp edges of the focused wall.
    struct Place {
        const char* name;
        double x, y;
    };
    const Place edges[] = {{"the star chart", 0.5, 0.5}, {"the barcode", 0.5, 0.62}, {"the colour chart", 0.245, 0.29}};
    for (const auto* run : {&*tapped, &*remembered}) {
        for (const Place& p : edges) {
            SCOPED_TRACE(p.name);
            const double before = meanColour(plain->picture, p.x, p.y).cyan();
            const double after = meanColour(run->picture, p.x, p.y).cyan();
            EXPECT_GT(after, before + 40) << before << " -> " << after;
        }
    }
    // The controls below the preview are untouched.
    EXPECT_EQ(tapped->picture.pixelAtPoint({207, 690}), plain->picture.pixelAtPoint({207, 690}));
}

// Pixels of a square of the preview (its centre as fractions of the preview) whose green and blue
// both stand well above their red: the peaking's marks.
int cyanPixels(const gfx::Bitmap& picture, double fx, double fy, double side = 24) {
    const int scale = 3;
    const double cx = kClassicPreview.origin.x + fx * kClassicPreview.size.width;
    const double cy = kClassicPreview.origin.y + fy * kClassicPreview.size.height;
    const int x0 = static_cast<int>((cx - side / 2) * scale), y0 = static_cast<int>((cy - side / 2) * scale);
    const int n = static_cast<int>(side * scale);
    int count = 0;
    for (int y = y0; y < y0 + n; ++y)
        for (int x = x0; x < x0 + n; ++x) {
            const auto p = picture.pixel(x, y);
            if (p.g > p.r + 80 && p.b > p.r + 80) ++count;
        }
    return count;
}

TEST(PreviewFiltersRun, PeakingAtTheHighestIsoMarksTheEdgesAndNotTheGrain) {
    // The ISO ruler dragged down twice, to the wide camera's highest ISO (the grain at its
    // strongest), then the focus screen, with and without its peaking.
    const std::string steps = "key cmd+i\nwait-until shown ISO Ruler 120\nwait-until still 120\n"
                              "drag 100 120 100 540 2\nwait-until still 120\ndrag 100 120 100 540 2\nwait-until still 120\n"
                              "key cmd+f\nwait-until still 120\n";
    std::optional<ScreenRun> plain, peaking;
    e2e::runSideBySide({[&] { plain = classicRun(steps, "", "preview-peaking-highest-iso-off.png"); },
                        [&] { peaking = classicRun(steps + kAidButtonTap, "", "preview-peaking-highest-iso.png"); }});
    ASSERT_TRUE(plain && peaking);
    for (const auto* run : {&*plain, &*peaking}) {
        const std::smatch iso = [&] {
            std::smatch m;
            std::regex_search(run->dump, m, std::regex(R"(exposure custom iso ([0-9.]+))"));
            return m;
        }();
        ASSERT_FALSE(iso.empty()) << run->dump.substr(0, 400);
        EXPECT_EQ(std::stod(iso[1]), 2208);  // the highest ISO of the format in use
    }
    EXPECT_TRUE(remembers(peaking->dump, "FocusPeakingViewVisible"));

    // The plain wall above and below the charts: no marks for its grain. The grain of whichever
    // frame was shown moves a square's mean colour by up to about 5 between two runs, marks or
    // none, so the mean only has to stay within twice that.
    struct Place {
        const char* name;
        double x, y;
    };
    for (const Place& p : {Place{"the wall between the lamp and the window", 0.45, 0.12}, Place{"the wall below the colour chart", 0.2, 0.68}}) {
        SCOPED_TRACE(p.name);
        EXPECT_LE(cyanPixels(peaking->picture, p.x, p.y), cyanPixels(plain->picture, p.x, p.y) + 20);
        EXPECT_NEAR(meanColour(peaking->picture, p.x, p.y).cyan(), meanColour(plain->picture, p.x, p.y).cyan(), 10);
    }
    // The star chart's spokes are marked all the same, and the barcode's clearest bars.
    struct Edge {
        const char* name;
        double x, y;
        double cyanRise;
        int marks;
    };
    for (const Edge& e : {Edge{"the star chart", 0.5, 0.5, 30, 300}, Edge{"the barcode", 0.5, 0.62, 5, 100}}) {
        SCOPED_TRACE(e.name);
        EXPECT_GT(meanColour(peaking->picture, e.x, e.y).cyan(), meanColour(plain->picture, e.x, e.y).cyan() + e.cyanRise);
        EXPECT_GT(cyanPixels(peaking->picture, e.x, e.y), e.marks) << cyanPixels(plain->picture, e.x, e.y);
    }
}

TEST(PreviewFiltersRun, TheClippingPreviewPaintsTheBlownOutWindowRed) {
    std::optional<ScreenRun> plain, tapped, isoScreen, offAgain;
    e2e::runSideBySide({[&] { plain = classicRun("", "", "preview-clipping-off.png"); },
                        [&] { tapped = classicRun(kAidButtonTap, "", "preview-clipping-button.png"); },
                        // Switched on, then the ISO-and-duration screen opened: it keeps the preview on.
                        [&] {
                            isoScreen = classicRun(std::string(kAidButtonTap) + "wait-until still 120\nkey cmd+e\nwait-until still 120\n",
                                                   "", "preview-clipping-iso-screen.png");
                        },
                        // Switched on and off again.
                        [&] {
                            offAgain = classicRun(std::string(kAidButtonTap) + "wait-until still 120\n" + kAidButtonTap, "",
                                                  "preview-clipping-off-again.png");
                        }});
    ASSERT_TRUE(plain && tapped && isoScreen && offAgain);
    EXPECT_TRUE(remembers(tapped->dump, "HighlightShadowAlertVisible"));
    EXPECT_TRUE(remembers(isoScreen->dump, "HighlightShadowAlertVisible"));
    EXPECT_NE(isoScreen->dump.find("[IsoDurationScreenVC]"), std::string::npos);
    EXPECT_FALSE(remembers(offAgain->dump, "HighlightShadowAlertVisible"));

    // A pane of the window behind the room is blown out: near white in the plain preview.
    const Colour pane = meanColour(plain->picture, 0.908, 0.156);
    EXPECT_GT(std::min({pane.r, pane.g, pane.b}), 200);
    for (const auto* run : {&*tapped, &*isoScreen}) {
        const Colour marked = meanColour(run->picture, 0.908, 0.156);
        EXPECT_GT(marked.r, 220);
        EXPECT_LT(std::max(marked.g, marked.b), 60);
        // The grey wall in the middle of the exposure keeps its colour.
        const Colour wall = meanColour(run->picture, 0.5, 0.2);
        const Colour plainWall = meanColour(plain->picture, 0.5, 0.2);
        EXPECT_NEAR(wall.r, plainWall.r, 25);
        EXPECT_NEAR(wall.b, plainWall.b, 25);
    }
    const Colour paneAgain = meanColour(offAgain->picture, 0.908, 0.156);
    EXPECT_GT(std::min({paneAgain.r, paneAgain.g, paneAgain.b}), 200);
}

}  // namespace
}  // namespace preview_filters_run_tests
