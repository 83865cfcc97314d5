// Increase Contrast turned on and off while the camera runs, on the notched phone and the tablet,
// in the light and the dark appearance. With the quadrant grid showing, each run takes a snapshot
// before, with the setting on and after it is off again:
// - the grid's lines are drawn stronger (nearly opaque white) with the setting on and as before
//   once it is off, while the picture beside them stays as it was;
// - on the tablet the control centre's panel (dark grey, 80 % opaque) becomes 99 % opaque: its
//   pixels over the bright window behind it follow that alpha exactly.
// The pictures are kept for looking at.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace increase_contrast_run_tests {
namespace {

using e2e::lines;

const char* const kShots[] = {"normal", "high", "back"};

struct ContrastRun {
    std::vector<gfx::Bitmap> pictures;  // normal, high, back
    std::optional<gfx::Rect> container;  // where the grid lies: the exposure screen over the preview
    std::optional<gfx::Rect> panel;      // the tablet's control centre
    double scale = 0;                    // pixels per point
    std::string errors;
};

std::optional<gfx::Rect> frameAfter(const std::string& line, std::string::size_type from) {
    const auto open = line.find(" (", from);
    double x, y, w, h;
    if (open == std::string::npos || std::sscanf(line.c_str() + open, " (%lf, %lf, %lf, %lf)", &x, &y, &w, &h) != 4)
        return std::nullopt;
    return gfx::Rect{x, y, w, h};
}

ContrastRun runOn(const std::string& device, const std::string& appearance) {
    const e2e::TempHome home;
    const std::string at = (home.path / "shot-").string();
    std::string script = "wait-until settled 120\nwait-until still 120\n";
    for (const char* shot : kShots) {
        if (std::string(shot) == "high") script += "increase-contrast on\nwait-until still 120\n";
        if (std::string(shot) == "back") script += "increase-contrast off\nwait-until still 120\n";
        script += "snapshot " + at + shot + ".png\n";
    }
    script += "dump " + at + "dump.txt\nquit\n";
    const auto result = e2e::runScript(home, "contrast", script,
                                       "--virtual-clock --device " + device + " --appearance " + appearance +
                                           " --setting QuickSettingsGridNumber=3");
    ContrastRun run;
    run.errors = result.errors;
    if (result.status != 0) return run;
    for (const char* shot : kShots) {
        auto picture = gfx::Bitmap::readPNG(at + shot + ".png");
        if (!picture) return run;
        run.pictures.push_back(std::move(*picture));
        e2e::keepForLooking(at + shot + ".png", "contrast-" + device + "-" + appearance + "-" + shot + ".png");
    }
    for (const auto& line : lines(e2e::readFile(at + "dump.txt"))) {
        if (line.rfind("view ", 0) != 0) continue;
        if (const auto p = line.find(" ui::Window ("); p != std::string::npos && run.scale == 0) {
            if (const auto window = frameAfter(line, p); window && window->width() > 0)
                run.scale = run.pictures[0].pixelWidth() / window->width();
        }
        if (const auto p = line.find("[ExposureScreenVC]"); p != std::string::npos && !run.container)
            run.container = frameAfter(line, p);
        // The control centre: the tallest blur (buttons have small ones of their own).
        if (const auto p = line.find(" ui::VisualEffectView ("); p != std::string::npos) {
            const auto frame = frameAfter(line, p);
            if (frame && (!run.panel || frame->height() > run.panel->height())) run.panel = frame;
        }
    }
    return run;
}

double luma(const gfx::RGBA8& p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b; }

// Down the rows from y0 to y1 (points), the largest change of luma from `before` to `after`
// between x0 and x1 (points), the mean over the rows: where a vertical line lies there and
// changes, its change. k: pixels per point.
double changeAcross(const gfx::Bitmap& after, const gfx::Bitmap& before, double k, double x0, double x1, double y0,
                    double y1) {
    double sum = 0;
    int rows = 0;
    for (int y = static_cast<int>(y0 * k); y < static_cast<int>(y1 * k); ++y, ++rows) {
        double most = 0;
        for (int x = static_cast<int>(x0 * k); x <= static_cast<int>(x1 * k); ++x) {
            const double change = luma(after.pixel(x, y)) - luma(before.pixel(x, y));
            if (std::abs(change) > std::abs(most)) most = change;
        }
        sum += most;
    }
    return rows ? sum / rows : 0;
}

}  // namespace

TEST(IncreaseContrastRun, TheGridAndTheTabletsControlCentreFollowTheSettingWhileTheCameraRuns) {
    struct Case {
        std::string device, appearance;
    };
    const std::vector<Case> cases = {
        {"phone-notched", "light"}, {"phone-notched", "dark"}, {"tablet", "light"}, {"tablet", "dark"}};
    std::vector<ContrastRun> runs(cases.size());
    e2e::runAtOnce(cases.size(), 2, [&](std::size_t i) { runs[i] = runOn(cases[i].device, cases[i].appearance); });

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const ContrastRun& run = runs[i];
        SCOPED_TRACE(c.device + ", " + c.appearance);
        ASSERT_EQ(run.pictures.size(), 3u) << run.errors;
        ASSERT_TRUE(run.container);
        const gfx::Bitmap& normal = run.pictures[0];
        const gfx::Bitmap& high = run.pictures[1];
        const gfx::Bitmap& back = run.pictures[2];

        // The quadrant grid's vertical line at the container's middle, down the floor at the
        // bottom, and a stretch of floor beside it.
        const gfx::Rect g = *run.container;
        const double y0 = g.minY() + g.height() * 0.78, y1 = g.minY() + g.height() * 0.86;
        ASSERT_GT(run.scale, 0);
        const double k = run.scale;
        const auto line = [&](const gfx::Bitmap& a, const gfx::Bitmap& b) {
            return changeAcross(a, b, k, g.midX() - 3, g.midX() + 3, y0, y1);
        };
        const auto beside = [&](const gfx::Bitmap& a, const gfx::Bitmap& b) {
            return changeAcross(a, b, k, g.midX() + 8, g.midX() + 14, y0, y1);
        };
        // White at half strength over the floor, then nearly opaque: the line brightens clearly...
        EXPECT_GT(line(high, normal), 15);
        // ...and is as it was once the setting is off; the floor beside it never changes.
        EXPECT_NEAR(line(back, normal), 0, 2);
        EXPECT_NEAR(beside(high, normal), 0, 2);

        if (c.device != "tablet") continue;
        // The panel's colour is white 0.08 over the blurred picture: P = 20.4 a + (1 - a) E. The
        // picture behind (E) is read from the normal shot (a = 0.8), which gives what the high
        // one (a = 0.99) must show, pixel by pixel, over the bright window at the panel's top.
        ASSERT_TRUE(run.panel);
        const double ink = 0.08 * 255;
        double worst = 0, sumHigh = 0, sumBehind = 0;
        int count = 0;
        for (double y = 200; y < 280; y += 4) {
            for (double x = run.panel->minX() + 10; x < run.panel->minX() + 50; x += 4) {
                const int px = static_cast<int>(x * k), py = static_cast<int>(y * k);
                const gfx::RGBA8 n = normal.pixel(px, py), h = high.pixel(px, py), b = back.pixel(px, py);
                for (const auto& [nc, hc, bc] : {std::tuple{n.r, h.r, b.r}, std::tuple{n.g, h.g, b.g}, std::tuple{n.b, h.b, b.b}}) {
                    const double behind = (nc - 0.8 * ink) / 0.2;
                    const double expected = 0.99 * ink + 0.01 * behind;
                    worst = std::max({worst, std::abs(hc - expected), std::abs(double(bc) - double(nc))});
                    sumHigh += hc;
                    sumBehind += behind;
                    ++count;
                }
            }
        }
        ASSERT_GT(count, 0);
        // The picture behind is bright there, so the two alphas differ plainly.
        EXPECT_GT(sumBehind / count, 120);
        EXPECT_LT(sumHigh / count, ink + 3);
        EXPECT_LT(worst, 2.5);
    }
}

}  // namespace increase_contrast_run_tests
