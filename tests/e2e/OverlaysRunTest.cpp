// The overlays over the live preview as the running application shows them: each composition grid
// chosen in the settings, and the dual-photo frames of the dual-photo mode. Each run's snapshot is
// compared with one without overlays: the lines brighten the picture where the grid puts them and
// nowhere else. The pictures are kept for looking at.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace overlays_run_tests {
namespace {

using e2e::keepForLooking;
using e2e::TempHome;

constexpr double kScale = 3;  // the notched phone's pixels per point

struct Launch {
    std::optional<gfx::Bitmap> picture;
    std::optional<gfx::Rect> container;  // the preview's overlay container in the window
    std::string errors;
};

// Starts the camera with the settings, waits for the preview with its metering settled (the plain
// run is compared with the others) and for the overlays' animations to end (or, given `seconds`,
// that long: a timer's time), then takes a snapshot and a dump.
Launch runWith(const std::string& name, const std::string& settings, const std::string& seconds = "") {
    TempHome home;
    const auto shot = (home.path / (name + ".png")).string();
    const auto dump = (home.path / (name + ".txt")).string();
    const auto script = home.write("script.txt", "wait-until settled 120\n" + (seconds.empty() ? "wait-until still 120" : "wait " + seconds) + "\nsnapshot " + shot + "\ndump " + dump + "\n");
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                        "--setting exposureScreenVisited=true --setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true --headless --device phone-notched --home " + home.path.string() + " --script " +
                                            script.string() + " " + settings,
                                        home.path);
    Launch run;
    run.errors = result.errors;
    if (result.status != 0) return run;
    run.picture = gfx::Bitmap::readPNG(shot).optional();
    // The exposure-bias screen covers the overlay container exactly.
    std::istringstream lines(e2e::readFile(dump));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("view ", 0) != 0 || line.find("[ExposureScreenVC]") == std::string::npos) continue;
        double x, y, w, h;
        const auto open = line.find(" (");
        if (open != std::string::npos && std::sscanf(line.c_str() + open, " (%lf, %lf, %lf, %lf)", &x, &y, &w, &h) == 4)
            run.container = gfx::Rect{x, y, w, h};
        break;
    }
    keepForLooking(shot, "overlays-" + name + ".png");
    return run;
}

double luma(const gfx::RGBA8& p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b; }

// How far `picture` differs from `plain` along a segment (in window points): the mean absolute luma
// difference of the pixels under it. A line lightens a dark picture and its thin dark edges darken
// a light one.
double change(const gfx::Bitmap& picture, const gfx::Bitmap& plain, gfx::Point from, gfx::Point to) {
    const double length = std::hypot(to.x - from.x, to.y - from.y) * kScale;
    const int steps = std::max(1, static_cast<int>(length));
    double sum = 0;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int x = static_cast<int>(std::lround((from.x + (to.x - from.x) * t) * kScale - 0.5));
        const int y = static_cast<int>(std::lround((from.y + (to.y - from.y) * t) * kScale - 0.5));
        sum += std::abs(luma(picture.pixel(x, y)) - luma(plain.pixel(x, y)));
    }
    return sum / (steps + 1);
}

// Where a vertical line at x and a horizontal one at y are looked at: stretches of the container
// over the floor, the left wall and the door (clear of the white card and the light wall, where a
// half-white line hardly shows), away from the places where lines cross.
struct Segment {
    gfx::Point from, to;
};
Segment vertical(const gfx::Rect& c, double x) { return {{c.minX() + x, c.minY() + c.height() * 0.75}, {c.minX() + x, c.minY() + c.height() * 0.85}}; }
Segment horizontal(const gfx::Rect& c, double y) {
    // The upper half over the colour chart's side of the wall, the lower half over the dark door.
    const double from = y < c.height() / 2 ? 0.05 : 0.72, to = y < c.height() / 2 ? 0.25 : 0.95;
    return {{c.minX() + c.width() * from, c.minY() + y}, {c.minX() + c.width() * to, c.minY() + y}};
}

// The picture is the same from run to run but for a little metering: a line changes it clearly
// more than the picture beside it changes; where no line is, it hardly changes.
constexpr double kShown = 3;
constexpr double kAbsent = 3;

}  // namespace

TEST(OverlaysRun, EachGridShowsItsLinesOverThePreview) {
    struct Case {
        int kind;
        const char* name;
        std::vector<double> verticals;    // x of the lines' middles, in the container
        std::vector<double> horizontals;  // y of the lines' middles
        std::vector<double> noVerticals;  // where no vertical line may be
    };
    // The launches, the plain one first, are independent of each other: they run side by side.
    const std::vector<std::pair<int, std::string>> grids = {{0, "off"}, {1, "thirds"}, {2, "golden"}, {3, "quadrant"}, {4, "square"}};
    std::vector<Launch> launches(grids.size());
    e2e::runAtOnce(grids.size(), 3, [&](std::size_t i) {
        launches[i] = runWith("grid-" + grids[i].second, "--setting QuickSettingsGridNumber=" + std::to_string(grids[i].first));
    });
    const Launch& plain = launches[0];
    ASSERT_TRUE(plain.picture && plain.container) << plain.errors;
    const gfx::Rect c = *plain.container;
    const double w = c.width(), h = c.height();
    const std::vector<Case> cases = {
        {1, "thirds", {w / 3, 2 * w / 3}, {h / 3, 2 * h / 3}, {3 * w / 8}},
        {2, "golden", {3 * w / 8, 5 * w / 8}, {3 * h / 8, 5 * h / 8}, {w / 3}},
        {3, "quadrant", {w / 2}, {h / 2}, {w / 3, 2 * w / 3}},
        {4, "square", {}, {(h - w) / 2 + 0.25, (h + w) / 2 + 0.25}, {w / 3, w / 2, 2 * w / 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Launch& run = launches[static_cast<std::size_t>(k.kind)];
        ASSERT_TRUE(run.picture && run.container) << run.errors;
        EXPECT_EQ(*run.container, c);
        const gfx::Bitmap& picture = *run.picture;
        for (const double x : k.verticals) {
            SCOPED_TRACE("vertical at " + std::to_string(x));
            const Segment line = vertical(c, x), beside = vertical(c, x + 6);
            const double off = change(picture, *plain.picture, beside.from, beside.to);
            EXPECT_GT(change(picture, *plain.picture, line.from, line.to), off + kShown);
            EXPECT_LT(off, kAbsent);
        }
        for (const double y : k.horizontals) {
            SCOPED_TRACE("horizontal at " + std::to_string(y));
            const Segment line = horizontal(c, y), beside = horizontal(c, y + 6);
            const double off = change(picture, *plain.picture, beside.from, beside.to);
            EXPECT_GT(change(picture, *plain.picture, line.from, line.to), off + kShown);
            EXPECT_LT(off, kAbsent);
        }
        for (const double x : k.noVerticals) {
            SCOPED_TRACE("no vertical at " + std::to_string(x));
            const Segment line = vertical(c, x);
            EXPECT_LT(change(picture, *plain.picture, line.from, line.to), kAbsent);
        }
    }
}

TEST(OverlaysRun, TheDualPhotoModeFramesTheCentreHalfAndQuarter) {
    // The frames flash orange from two to four seconds after they appear (before the camera is
    // ready): the snapshots are taken after that.
    Launch plain, dual;
    e2e::runSideBySide({[&] { plain = runWith("dual-off", "--setting QuickSettingsGridNumber=0", "4.5"); },
                        [&] {
                            dual = runWith("dual-photo",
                                           "--setting QuickSettingsGridNumber=0 --setting SettingsShootingModeNumber=8", "4.5");
                        }});
    ASSERT_TRUE(plain.picture && plain.container) << plain.errors;
    ASSERT_TRUE(dual.picture && dual.container) << dual.errors;
    const gfx::Rect c = *dual.container;
    const double w = c.width(), h = c.height();
    // The left edges of the two frames (0.5 points wide), down their straight middle part; the
    // camera has a back triple camera, so the inner frame shows too.
    for (const double x : {w / 4 + 0.25, 3 * w / 8 + 0.25}) {
        SCOPED_TRACE(x);
        const gfx::Point from{c.minX() + x, c.minY() + h * 0.45}, to{c.minX() + x, c.minY() + h * 0.55};
        EXPECT_GT(change(*dual.picture, *plain.picture, from, to), kShown);
    }
    const gfx::Point from{c.minX() + w * 0.3, c.minY() + h * 0.45}, to{c.minX() + w * 0.3, c.minY() + h * 0.55};
    EXPECT_LT(change(*dual.picture, *plain.picture, from, to), kAbsent);
}
}  // namespace overlays_run_tests
