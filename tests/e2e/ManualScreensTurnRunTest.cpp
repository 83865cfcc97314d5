// The exposure screens with the phone held sideways, on the default notched phone: the screen over
// the preview turns upright and fills the preview, a tap meters where the finger is (the tap mark
// shows there, not at the point turned the other way), the bias ruler and the ISO ruler still drag,
// and the control strip's buttons turn. Also the tablet held sideways. The snapshots are kept for
// looking.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/e2e/support/ViewFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>

namespace manual_screens_turn_run_tests {
namespace {

using Frame = e2e::ViewFrame;

class Dump {
public:
    explicit Dump(const std::string& path) : text_(e2e::readFile(path)) {}
    bool has(const std::string& part) const { return text_.find(part) != std::string::npos; }
    // The text after a line's first word.
    std::string line(const std::string& prefix) const {
        std::istringstream in(text_);
        for (std::string each; std::getline(in, each);)
            if (each.rfind(prefix + " ", 0) == 0) return each.substr(prefix.size() + 1);
        return "";
    }
    // A value of the camera line ("bias", "iso", "exposure", ...).
    std::string camera(const std::string& key) const {
        std::istringstream words(line("camera"));
        std::string word, previous;
        while (words >> word) {
            if (previous == key) return word;
            previous = word;
        }
        return "";
    }
    double number(const std::string& key) const { return std::stod(camera(key)); }
    // The window frame of the first view whose line holds `part`.
    std::optional<Frame> frameOf(const std::string& part) const {
        std::istringstream in(text_);
        for (std::string each; std::getline(in, each);) {
            if (each.rfind("view ", 0) != 0 || each.find(part) == std::string::npos) continue;
            if (const auto f = Frame::of(each)) return f;
        }
        return std::nullopt;
    }

private:
    std::string text_;
};

// The share of orange pixels on a ring of radii 42 to 50 points around a point of the window (the
// snapshot at 3 pixels a point): the tap mark.
double orangeRingShare(const gfx::Bitmap& shot, double cx, double cy) {
    int orange = 0, all = 0;
    for (int a = 0; a < 360; a += 3)
        for (double r = 42; r <= 50; r += 1) {
            const double rad = a * std::numbers::pi / 180;
            const auto p = shot.pixel(static_cast<int>(std::lround((cx + r * std::cos(rad)) * 3)),
                                      static_cast<int>(std::lround((cy + r * std::sin(rad)) * 3)));
            orange += (p.r > 180 && p.g > 90 && p.g < 200 && p.b < 110) ? 1 : 0;
            ++all;
        }
    return double(orange) / all;
}

std::string point(double x, double y) { return std::to_string(x) + " " + std::to_string(y); }

class ManualScreensTurnRunTest : public e2e::OrvelaScriptTest {
protected:
    Dump dump(const std::string& name) const { return Dump(at(name)); }
    void look(const std::string& name, const std::string& kept) const { e2e::keepForLooking(at(name), kept); }
    static void expectNoRefusedWrites(const Dump& d) { EXPECT_NE(d.line("camera").find("refused []"), std::string::npos) << d.line("camera"); }
};

constexpr const char* kStart = "wait-until camera-ready 30\nwait-until still 120\n";

TEST_F(ManualScreensTurnRunTest, TheExposureScreenTurnsMetersUnderTheFingerAndStillDrags) {
    // Sideways first, to read where the turned screen lies in the window.
    const auto first = run("turned", std::string(kStart) + "orient landscape-left\nwait-until still 120\ndump " + at("turned.txt") +
                                         "\nsnapshot " + at("turned.png") + "\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    look("turned.png", "turn-exposure-landscape-left.png");
    const auto turned = dump("turned.txt");
    EXPECT_EQ(turned.line("orientation"), "landscape-left");
    const auto screen = turned.frameOf("[ExposureScreenVC]");
    ASSERT_TRUE(screen);
    // The window is landscape and the screen over the preview lies across it, inside it.
    EXPECT_GT(screen->w, screen->h);
    EXPECT_GE(screen->x, -0.5);
    EXPECT_LE(screen->x + screen->w, 844.5);
    EXPECT_GE(screen->y, -0.5);
    EXPECT_LE(screen->y + screen->h, 390.5);
    // The offset bar runs across the top of the screen as the user holds the phone.
    const auto bar = turned.frameOf("label \"Exposure Offset Bar\"");
    ASSERT_TRUE(bar);
    EXPECT_GT(bar->w, bar->h);
    EXPECT_NEAR(bar->midX(), screen->midX(), 1);
    EXPECT_LT(bar->y, screen->y + 20);

    // A tap right of the middle and high: the mark comes where the finger was, not at the point
    // turned half round the preview.
    const double tx = screen->x + screen->w * 0.72, ty = screen->y + screen->h * 0.3;
    const double mx = 2 * screen->midX() - tx, my = 2 * screen->midY() - ty;
    const auto second = run("tapped", std::string(kStart) + "orient landscape-left\nwait-until still 120\ntap " + point(tx, ty) +
                                          "\nwait-until still 120\nsnapshot " + at("tapped.png") + "\ndump " + at("tapped.txt") +
                                          // The bias ruler, dragged 100 points down the turned screen.
                                          "\nwait-until still 120\ndrag " + point(screen->x + 200, screen->y + 120) + " " + point(screen->x + 200, screen->y + 220) +
                                          " 2\nwait-until still 120\ndump " + at("dragged.txt") + "\nsnapshot " + at("dragged.png") + "\n");
    ASSERT_EQ(second.status, 0) << second.errors;
    look("tapped.png", "turn-exposure-tapped.png");
    look("dragged.png", "turn-exposure-dragged.png");
    const auto shot = gfx::Bitmap::readPNG(at("tapped.png"));
    ASSERT_TRUE(shot);
    EXPECT_GT(orangeRingShare(*shot, tx, ty), 0.04) << "the mark at the finger";
    EXPECT_LT(orangeRingShare(*shot, mx, my), 0.01) << "no mark at the point turned round";
    // The camera exposed once for the point and holds.
    const auto tapped = dump("tapped.txt");
    EXPECT_NE(tapped.camera("exposure"), "continuous");
    expectNoRefusedWrites(tapped);

    // 90 points of a 580-point ruler over ±8 EV (the pan begins 10 points in), as in portrait.
    const auto dragged = dump("dragged.txt");
    EXPECT_NEAR(dragged.number("bias"), 90.0 / 580 * 16, 0.15);
    EXPECT_TRUE(dragged.has("layer \"+\""));
    expectNoRefusedWrites(dragged);
}

TEST_F(ManualScreensTurnRunTest, TheIsoScreenTurnsMetersUnderTheFingerAndItsRulerDrags) {
    const auto first = run("iso", std::string(kStart) + "orient landscape-left\nwait-until still 120\nkey cmd+i\nwait-until shown ISO Ruler 10\nwait-until still 120\n"
                                                        "wait-until idle 30\ndump " + at("iso.txt") + "\nsnapshot " + at("iso.png") + "\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    look("iso.png", "turn-iso-landscape-left.png");
    const auto shown = dump("iso.txt");
    const auto screen = shown.frameOf("[IsoDurationScreenVC]");
    ASSERT_TRUE(screen);
    EXPECT_GT(screen->w, screen->h);
    // Both rulers stand upright at the screen's left and right edges, inside the window.
    const auto isoRuler = shown.frameOf("label \"ISO Ruler\"");
    const auto durationRuler = shown.frameOf("label \"Duration Ruler\"");
    ASSERT_TRUE(isoRuler && durationRuler);
    EXPECT_GT(isoRuler->h, isoRuler->w);
    EXPECT_LT(isoRuler->x, screen->x + 30);
    EXPECT_GT(durationRuler->x, screen->x + screen->w - 30);
    for (const auto& ruler : {*isoRuler, *durationRuler}) {
        EXPECT_GE(ruler.y, -0.5);
        EXPECT_LE(ruler.y + ruler.h, 390.5);
    }

    const double tx = screen->x + screen->w * 0.7, ty = screen->y + screen->h * 0.3;
    const double mx = 2 * screen->midX() - tx, my = 2 * screen->midY() - ty;
    const auto second = run("isoTapped", std::string(kStart) + "orient landscape-left\nwait-until still 120\nkey cmd+i\nwait-until shown ISO Ruler 10\nwait-until still 120\n"
                                                              "wait-until idle 30\ntap " + point(tx, ty) +
                                             "\nwait-until still 120\nsnapshot " + at("isoTapped.png") + "\nwait-until still 120\n"
                                             // Metered at the tapped point of the room.
                                             "wait-until settled 120\ndump " + at("before.txt") + "\n"
                                             // Down the ISO ruler: a higher ISO, the camera's exposure custom.
                                             "drag " + point(screen->x + 100, screen->y + 120) + " " + point(screen->x + 100, screen->y + 220) +
                                             " 2\nwait-until still 120\ndump " + at("raised.txt") + "\nsnapshot " + at("raised.png") + "\n");
    ASSERT_EQ(second.status, 0) << second.errors;
    look("isoTapped.png", "turn-iso-tapped.png");
    look("raised.png", "turn-iso-dragged.png");
    const auto shot = gfx::Bitmap::readPNG(at("isoTapped.png"));
    ASSERT_TRUE(shot);
    EXPECT_GT(orangeRingShare(*shot, tx, ty), 0.04) << "the mark at the finger";
    EXPECT_LT(orangeRingShare(*shot, mx, my), 0.01) << "no mark at the point turned round";
    const auto before = dump("before.txt");
    const auto raised = dump("raised.txt");
    EXPECT_EQ(raised.camera("exposure"), "custom");
    EXPECT_GT(raised.number("iso"), before.number("iso"));
    expectNoRefusedWrites(raised);
}

TEST_F(ManualScreensTurnRunTest, TheControlStripTurnsWithThePhone) {
    const auto result = run("strip", std::string(kStart) + "dump " + at("portrait.txt") + "\norient landscape-right\nwait-until still 120\n"
                                                           "snapshot " + at("strip.png") + "\ndump " + at("strip.txt") + "\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    look("strip.png", "turn-strip-landscape-right.png");
    const auto portrait = dump("portrait.txt");
    const auto turned = dump("strip.txt");
    EXPECT_EQ(turned.line("orientation"), "landscape-right");
    // The strip stays where it was on the camera screen (it is part of the portrait camera
    // screen); its buttons turn about their centres (the snapshot shows them upright).
    const auto before = portrait.frameOf("[ControlStripView]");
    const auto after = turned.frameOf("[ControlStripView]");
    ASSERT_TRUE(before && after);
    EXPECT_NEAR(after->w, before->h, 0.5);
    EXPECT_NEAR(after->h, before->w, 0.5);
}

TEST_F(ManualScreensTurnRunTest, TheTabletHeldSideways) {
    const auto result = run("tablet", std::string(kStart) + "orient landscape-left\nwait-until still 120\nsnapshot " + at("tablet.png") +
                                          "\ndump " + at("tablet.txt") + "\nkey cmd+i\nwait-until shown ISO Ruler 10\nwait-until still 120\n"
                                          "snapshot " + at("tabletIso.png") + "\ndump " + at("tabletIso.txt") + "\n",
                            "--device tablet");
    ASSERT_EQ(result.status, 0) << result.errors;
    look("tablet.png", "turn-tablet-exposure.png");
    look("tabletIso.png", "turn-tablet-iso.png");
    for (const auto& [file, name] : {std::pair{"tablet.txt", "[ExposureScreenVC]"}, std::pair{"tabletIso.txt", "[IsoDurationScreenVC]"}}) {
        SCOPED_TRACE(file);
        const auto d = dump(file);
        EXPECT_EQ(d.line("orientation"), "landscape-left");
        const auto screen = d.frameOf(name);
        ASSERT_TRUE(screen);
        EXPECT_GT(screen->w, 0);
    }
}

}  // namespace
}  // namespace manual_screens_turn_run_tests
