// The exposure control screens used by touch on the default notched phone: the bias ruler dragged,
// reset by a long press, turned by the watch crown and the preview pinched; the ISO and duration
// rulers dragged with the other value following, the photo taken with what the dump shows and the
// automatic button; a camera without custom exposure explaining itself; the control strip in its
// four layouts with the histogram remembered. Every run's dumps show the camera with no refused
// writes, and the snapshots are kept for looking.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/InkContrast.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/e2e/support/ViewFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace exposure_screens_run_tests {
namespace {

// One dump: its lines, the camera line's values and the texts of the views.
class Dump {
public:
    explicit Dump(const std::string& path) : text_(e2e::readFile(path)) {
        std::istringstream in(text_);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("camera ", 0) != 0) continue;
            camera_ = line;
            std::istringstream words(line);
            std::string word, previous;
            while (words >> word) {
                values_[previous] = word;
                previous = word;
            }
        }
    }
    const std::string& camera() const { return camera_; }
    const std::string& text() const { return text_; }
    std::string value(const std::string& key) const {
        const auto found = values_.find(key);
        return found == values_.end() ? "" : found->second;
    }
    double number(const std::string& key) const { return std::stod(value(key)); }
    bool has(const std::string& part) const { return text_.find(part) != std::string::npos; }
    std::string line(const std::string& prefix) const {
        std::istringstream in(text_);
        for (std::string each; std::getline(in, each);)
            if (each.rfind(prefix + " ", 0) == 0) return each.substr(prefix.size() + 1);
        return "";
    }
    // The centre of the first view whose line holds `part`.
    std::optional<std::pair<double, double>> centerOf(const std::string& part) const {
        std::istringstream in(text_);
        for (std::string each; std::getline(in, each);) {
            if (each.rfind("view ", 0) != 0 || each.find(part) == std::string::npos) continue;
            double x, y, w, h;
            const auto open = each.find(" (");
            if (open != std::string::npos && std::sscanf(each.c_str() + open, " (%lf, %lf, %lf, %lf)", &x, &y, &w, &h) == 4)
                return std::pair{x + w / 2, y + h / 2};
        }
        return std::nullopt;
    }

private:
    std::string text_;
    std::string camera_;
    std::map<std::string, std::string> values_;
};

class ExposureScreensRunTest : public e2e::OrvelaScriptTest {
protected:
    Dump dump(const std::string& name) const { return Dump(at(name)); }
    void look(const std::string& name, const std::string& kept) const { e2e::keepForLooking(at(name), kept); }
    static void expectNoRefusedWrites(const Dump& d) { EXPECT_NE(d.camera().find("refused []"), std::string::npos) << d.camera(); }
};

TEST_F(ExposureScreensRunTest, BiasRulerDragLongPressCrownAndPinch) {
    const auto result = run("bias", "wait-until camera-ready 120\nwait-until still 120\ndump " + at("start.txt") + "\n"
                                    // 100 points down the ruler over two seconds (slow: no flick).
                                    "drag 200 300 200 400 2\nwait-until still 120\ndump " + at("dragged.txt") + "\nsnapshot " + at("dragged.png") +
                                    "\nhold 200 300 1.2\nwait-until still 120\ndump " + at("reset.txt") +
                                    "\nwatch {\"crownRotated\": 0.1}\nwait-until still 120\ndump " + at("crown.txt") +
                                    "\npinch 200 300 2 1\nwait-until still 120\ndump " + at("pinched.txt") + "\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    look("dragged.png", "exposure-bias-dragged.png");

    // At no bias the ruler is away; a drag brings it in.
    const auto start = dump("start.txt");
    EXPECT_TRUE(start.has("\"Exposure Bias Ruler\" hidden"));
    // The pan begins 10 points in: 90 points of a 580-point ruler over ±8 EV is +2.48 EV.
    const auto dragged = dump("dragged.txt");
    EXPECT_TRUE(dragged.has("\"Exposure Bias Ruler\"") && !dragged.has("\"Exposure Bias Ruler\" hidden"));
    EXPECT_NEAR(dragged.number("bias"), 90.0 / 580 * 16, 0.1);
    EXPECT_TRUE(dragged.has("layer \"+\""));
    EXPECT_TRUE(dragged.has("layer \"2.5\""));
    EXPECT_TRUE(dragged.has("layer \"ev\""));
    expectNoRefusedWrites(dragged);

    const auto reset = dump("reset.txt");
    EXPECT_EQ(reset.value("bias"), "0");
    EXPECT_EQ(reset.value("exposure"), "continuous");
    EXPECT_NE(reset.line("feedback").find("notification success"), std::string::npos);
    EXPECT_EQ(reset.line("activity"), "com.zulk.orvela.resetExposure \"Reset Exposure\"");
    EXPECT_TRUE(reset.has("layer \"0.0\""));
    expectNoRefusedWrites(reset);

    // A crown step of 0.1 moves the ruler 14 points up: −0.4 EV.
    const auto crown = dump("crown.txt");
    EXPECT_NEAR(crown.number("bias"), -14.0 / 580 * 16, 0.1);
    EXPECT_TRUE(crown.has("layer \"-\""));
    expectNoRefusedWrites(crown);

    const auto pinched = dump("pinched.txt");
    EXPECT_GT(pinched.number("zoom"), 1.5);
    expectNoRefusedWrites(pinched);
}

// The strip's ISO read-out follows the camera in use: a camera whose ISO holds still after the
// switch sends no report of a change, and must not be left showing the former camera's value.
TEST_F(ExposureScreensRunTest, AfterACameraSwitchTheStripReadsTheNewCamerasIso) {
    // The read-outs are compared with the camera once its automatic exposure has come to rest: a
    // dump taken while it still moves may catch a value whose report is on its way to the screen.
    const std::string settle = "wait-until settled 120\nwait-until still 120\n";
    const auto result = run("switch", settle + "open orvela://selfieCamera\n" + settle + "open orvela://selectNextBackCamera\n" + settle +
                                          "dump " + at("ultra-wide.txt") + "\nopen orvela://selectNextBackCamera\n" + settle + "dump " +
                                          at("wide.txt") + "\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto shownIso = [](const Dump& d) { return "layer \"" + std::to_string(std::lround(d.number("iso"))) + "\"\ntext         layer \"iso\""; };
    const auto ultraWide = dump("ultra-wide.txt");
    const auto wide = dump("wide.txt");
    ASSERT_NE(ultraWide.value("camera"), wide.value("camera"));
    ASSERT_NE(std::lround(ultraWide.number("iso")), std::lround(wide.number("iso")));
    EXPECT_TRUE(ultraWide.has(shownIso(ultraWide))) << ultraWide.camera();
    EXPECT_TRUE(wide.has(shownIso(wide))) << wide.camera();
}

// On the ISO and duration screen, a ruler the camera moves (automatic exposure on a new camera)
// carries its value label with it.
TEST_F(ExposureScreensRunTest, AfterACameraSwitchTheIsoScreenReadsTheNewCamerasDuration) {
    // As above: compared once the automatic exposure is at rest.
    const std::string settle = "wait-until settled 120\nwait-until still 120\n";
    const auto result = run("telephoto", settle + "key cmd+i\nwait-until shown ISO Ruler 120\n" + settle + "dump " + at("wide.txt") +
                                             "\nopen orvela://switchToTelephotoCamera\n" + settle + "dump " + at("telephoto.txt") + "\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto wide = dump("wide.txt");
    const auto telephoto = dump("telephoto.txt");
    ASSERT_EQ(telephoto.value("camera"), "back-telephoto");
    const auto shownDuration = [](const Dump& d) { return "layer \"1/" + std::to_string(std::lround(1 / d.number("duration"))) + "\""; };
    ASSERT_NE(shownDuration(wide), shownDuration(telephoto));
    EXPECT_TRUE(wide.has(shownDuration(wide))) << wide.camera();
    EXPECT_TRUE(telephoto.has(shownDuration(telephoto))) << telephoto.camera();
    EXPECT_TRUE(telephoto.has("layer \"" + std::to_string(std::lround(telephoto.number("iso"))) + "\"")) << telephoto.camera();
}

TEST_F(ExposureScreensRunTest, IsoAndDurationRulersHoldTheExposureAndReachThePhoto) {
    const auto result = run("iso", "wait-until camera-ready 120\nwait-until still 120\nkey cmd+i\nwait-until shown ISO Ruler 120\nwait-until still 120\ndump " +
                                       at("start.txt") +
                                       // Down the ISO ruler (ISO up), then back up part of the way (ISO down).
                                       "\ndrag 100 300 100 400 2\nwait-until still 120\ndump " + at("raised.txt") +
                                       "\ndrag 100 400 100 350 1\nwait-until still 120\ndump " + at("lowered.txt") + "\nsnapshot " + at("iso.png") +
                                       // Down the duration ruler: a longer duration.
                                       "\ndrag 300 300 300 380 2\nwait-until still 120\ndump " + at("duration.txt") + "\nsnapshot " + at("duration.png") +
                                       "\nbutton volume-up\nwait-until library-count >= 1 120\nwait-until idle 120\ndump " + at("saved.txt") +
                                       "\n",
                                   "--setting FileFormatNumberBackCamera=0");
    ASSERT_EQ(result.status, 0) << result.errors;
    look("iso.png", "exposure-iso-dragged.png");
    look("duration.png", "exposure-duration-dragged.png");

    const auto start = dump("start.txt");
    const auto raised = dump("raised.txt");
    const auto lowered = dump("lowered.txt");
    EXPECT_EQ(start.value("exposure"), "continuous");
    EXPECT_EQ(raised.value("exposure"), "custom");
    EXPECT_GT(raised.number("iso"), start.number("iso"));
    EXPECT_LT(lowered.number("iso"), raised.number("iso"));
    // The duration follows: ISO × duration stays within 2 %.
    const double exposure = start.number("iso") * start.number("duration");
    for (const auto* d : {&raised, &lowered}) {
        EXPECT_NEAR(d->number("iso") * d->number("duration") / exposure, 1.0, 0.02) << d->camera();
        expectNoRefusedWrites(*d);
    }

    // The duration ruler sets the duration; the ISO, now manual, holds.
    const auto duration = dump("duration.txt");
    EXPECT_GT(duration.number("duration"), lowered.number("duration"));
    EXPECT_NEAR(duration.number("iso"), lowered.number("iso"), 0.01);
    expectNoRefusedWrites(duration);

    // The photo carries what the dump shows.
    fs::path photo;
    for (const auto& entry : fs::recursive_directory_iterator(home.path))
        if (entry.path().extension() == ".jpg") photo = entry.path();
    ASSERT_FALSE(photo.empty());
    const auto tags = e2e::runProgram("exiftool", "-S -n -ExposureTime -ISO " + photo.string(), home.path);
    double exposureTime = 0, iso = 0;
    std::istringstream lines(tags.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("ExposureTime: ", 0) == 0) exposureTime = std::stod(line.substr(14));
        if (line.rfind("ISO: ", 0) == 0) iso = std::stod(line.substr(5));
    }
    const auto saved = dump("saved.txt");
    EXPECT_NEAR(exposureTime, saved.number("duration"), saved.number("duration") * 0.001) << tags.output;
    EXPECT_NEAR(iso, std::round(saved.number("iso")), 1) << tags.output;

    // The strip's centre button (the first of its buttons, a lock while the exposure is custom)
    // returns to continuous auto exposure.
    const auto autoButton = saved.centerOf("ControlStripButton");
    EXPECT_TRUE(saved.has("ControlStripButton (175, 577, 40, 40) label \"expososureLockButton\""));
    ASSERT_TRUE(autoButton);
    const auto back = run("auto", "wait-until camera-ready 120\nwait-until still 120\nkey cmd+i\nwait-until shown ISO Ruler 120\nwait-until still 120\n"
                                  "drag 100 300 100 400 2\nwait-until still 120\ndump " + at("manual.txt") + "\ntap " +
                                      std::to_string(autoButton->first) + " " + std::to_string(autoButton->second) +
                                      "\nwait-until still 120\ndump " + at("auto.txt") + "\n");
    ASSERT_EQ(back.status, 0) << back.errors;
    EXPECT_EQ(dump("manual.txt").value("exposure"), "custom");
    EXPECT_EQ(dump("auto.txt").value("exposure"), "continuous");
    expectNoRefusedWrites(dump("auto.txt"));
}

TEST_F(ExposureScreensRunTest, ACameraWithoutCustomExposureExplainsAndChangesNothing) {
    // The dual-photo mode runs on the triple camera, which takes no custom exposure. Its own notice
    // (shown once in twelve hours) is answered first, in the same run and once it has come in: a
    // tap that finds no notice lands on the preview, which then exposes for that point.
    const auto drag = run("refused", "wait-until camera-ready 120\nactivity com.zulk.orvela.dualPhotoMode\nwait-until camera-ready 120\n"
                                     "wait-until presented AlertVC 120\ndump " + at("notice.txt") + "\ntap-shown CONTINUE\n"
                                     "wait-until presented SuperViewController 120\nkey cmd+i\nwait-until shown ISO Ruler 120\nwait-until still 120\ndump " +
                                         at("before.txt") + "\ndrag 100 300 100 400 2\nwait-until presented AlertVC 120\nwait-until idle 120\ndump " +
                                         at("after.txt") + "\nsnapshot " + at("refused.png") + "\n");
    ASSERT_EQ(drag.status, 0) << drag.errors;
    EXPECT_TRUE(dump("notice.txt").has("Dual Camera mode does not support certain manual controls or capturing RAW photos."));
    look("refused.png", "exposure-iso-unsupported.png");
    const auto before = dump("before.txt");
    const auto after = dump("after.txt");
    EXPECT_EQ(before.value("back-triple").empty(), false);
    EXPECT_TRUE(after.has("Current camera mode does not support manual ISO or manual exposure duration."));
    EXPECT_NE(after.line("controllers").find("AlertVC"), std::string::npos);
    EXPECT_EQ(after.value("exposure"), before.value("exposure"));
    EXPECT_EQ(after.value("iso"), before.value("iso"));
    EXPECT_EQ(after.value("duration"), before.value("duration"));
    expectNoRefusedWrites(after);
}

TEST_F(ExposureScreensRunTest, ControlStripInItsFourLayoutsAndTheHistogramRemembered) {
    const auto result = run("strip", "wait-until camera-ready 120\nwait-until still 120\ndump " + at("exposure.txt") + "\nkey cmd+f\nwait-until shown focusNearButton 120\nwait-until still 120\ndump " +
                                         at("focus.txt") + "\nsnapshot " + at("focus.png") + "\nkey cmd+w\nwait-until shown whiteBalanceManualButton 120\nwait-until still 120\ndump " +
                                         at("wb.txt") + "\nsnapshot " + at("wb.png") + "\nkey cmd+i\nwait-until shown durationButton 120\nwait-until still 120\ndump " +
                                         at("iso.txt") + "\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    look("focus.png", "strip-focus.png");
    look("wb.png", "strip-white-balance.png");
    const std::pair<const char*, std::vector<const char*>> layouts[] = {
        {"exposure.txt", {"exposureAutoButton", "highlightShadowButton", "expososureHistogramButton", "isoDurationButton"}},
        {"focus.txt", {"exposureAutoButton", "focusNearButton", "focusFarButton", "focusPeakingButton", "focusMagnifierButton"}},
        {"wb.txt", {"exposureAutoButton", "whiteBalanceManualButton", "whiteBalanceHistogramButton", "whiteBalancePresetsButton2"}},
        {"iso.txt", {"isoButton", "durationButton", "exposureAutoButton"}},
    };
    for (const auto& [file, buttons] : layouts) {
        SCOPED_TRACE(file);
        const auto d = dump(file);
        EXPECT_TRUE(d.has("label \"Control Strip\""));
        for (const auto* button : buttons) EXPECT_TRUE(d.has("ControlStripButton (") && d.has(std::string("label \"") + button + "\"")) << button;
    }

    // The histogram button shows the histogram; it stays across the ISO screen and back, and a
    // second tap takes it away.
    const auto strip = dump("exposure.txt");
    const auto histogram = strip.centerOf("label \"expososureHistogramButton\"");
    ASSERT_TRUE(histogram);
    const std::string tap = "tap " + std::to_string(histogram->first) + " " + std::to_string(histogram->second) + "\n";
    // The control centre's exposure button, pressed again on its own screen, goes back to the
    // exposure-bias screen.
    const auto exposureButton = strip.centerOf("ControlCenterButton (235,");
    ASSERT_TRUE(exposureButton);
    const std::string back = "tap " + std::to_string(exposureButton->first) + " " + std::to_string(exposureButton->second) + "\n";
    const auto toggled = run("histogram", "wait-until camera-ready 120\nwait-until still 120\n" + tap + "wait-until still 120\ndump " + at("shown.txt") + "\nsnapshot " +
                                              at("histogram.png") + "\nkey cmd+i\nwait-until shown durationButton 120\nwait-until still 120\ndump " + at("iso-histogram.txt") + "\n" + back +
                                              "wait-until shown expososureHistogramButton 120\nwait-until still 120\ndump " + at("again.txt") + "\n" + tap +
                                              "wait-until still 120\ndump " + at("hidden.txt") + "\n");
    ASSERT_EQ(toggled.status, 0) << toggled.errors;
    look("histogram.png", "exposure-histogram.png");
    EXPECT_TRUE(dump("shown.txt").has("label \"Histogram\""));
    EXPECT_NE(dump("shown.txt").line("settings").find("HistogramVisible"), std::string::npos);
    EXPECT_TRUE(dump("iso-histogram.txt").has("label \"Histogram\""));
    EXPECT_TRUE(dump("again.txt").has("label \"Histogram\""));
    EXPECT_FALSE(dump("hidden.txt").has("label \"Histogram\""));
    expectNoRefusedWrites(dump("hidden.txt"));
}

TEST_F(ExposureScreensRunTest, TheRulersOnTheOtherProfiles) {
    // Each profile in a home of its own, side by side.
    const std::vector<std::string> devices = {"phone-classic", "tablet"};
    // The ISO and duration screen's own buttons: the two toggles 72 points wide, wide enough for
    // the padlock beside the value's picture, the all-auto button square between or beside them.
    const std::vector<std::vector<std::string>> buttons = {
        {"(107, 508, 72, 40)", "(235, 508, 72, 40)", "(187, 508, 40, 40)"},
        {"(20, 1306, 72, 40)", "(772, 1306, 72, 40)", "(112, 1306, 40, 40)"},
    };
    e2e::runAtOnce(devices.size(), 2, [&](std::size_t i) {
        const std::string& device = devices[i];
        SCOPED_TRACE(device);
        const e2e::TempHome own;
        const auto at = [&](const std::string& name) { return (own.path / name).string(); };
        const auto result = e2e::runScript(own, "profile-" + device, "wait-until camera-ready 120\nwait-until still 120\ndrag 200 300 200 400 2\nwait-until still 120\ndump " +
                                                         at(device + "-bias.txt") + "\nsnapshot " + at(device + "-bias.png") +
                                                         "\nkey cmd+i\nwait-until shown ISO Ruler 120\nwait-until still 120\ndrag 100 300 100 400 2\nwait-until still 120\ndump " +
                                                         at(device + "-iso.txt") + "\nsnapshot " + at(device + "-iso.png") + "\n",
                                "--device " + device);
        ASSERT_EQ(result.status, 0) << result.errors;
        e2e::keepForLooking(at(device + "-bias.png"), "exposure-bias-" + device + ".png");
        e2e::keepForLooking(at(device + "-iso.png"), "exposure-iso-" + device + ".png");
        const Dump bias(at(device + "-bias.txt"));
        EXPECT_GT(bias.number("bias"), 1.0);
        EXPECT_FALSE(bias.has("label \"Control Strip\""));
        const Dump iso(at(device + "-iso.txt"));
        EXPECT_EQ(iso.value("exposure"), "custom");
        for (const auto& frame : buttons[i]) EXPECT_TRUE(iso.has("PreviewScreenButton " + frame + "\n")) << frame;
        expectNoRefusedWrites(bias);
        expectNoRefusedWrites(iso);
    });
}

TEST_F(ExposureScreensRunTest, TheLargerTextSizeKeepsTheReadOuts) {
    const auto result = run("text-size", "wait-until camera-ready 120\nwait-until still 120\ndrag 200 300 200 400 2\nwait-until still 120\ndump " + at("big.txt") +
                                             "\nsnapshot " + at("big.png") + "\n",
                            "--text-size accessibilityLarge");
    ASSERT_EQ(result.status, 0) << result.errors;
    look("big.png", "exposure-bias-accessibility-text.png");
    const auto big = dump("big.txt");
    EXPECT_TRUE(big.has("layer \"+\"") && big.has("layer \"2.5\"") && big.has("layer \"ev\""));
    EXPECT_TRUE(big.has("layer \"iso\"") && big.has("layer \"sec\""));
    expectNoRefusedWrites(big);
}

// Where the ISO read-out of the classic phone's ISO-and-duration button puts its ink: the rows (in
// points from the button's top) of the value's band and of the unit's band below it.
struct ReadOutBands {
    double valueTop = -1, valueBottom = -1, unitTop = -1, unitBottom = -1;
};

ReadOutBands isoReadOutBands(const gfx::Bitmap& shot, const e2e::ViewFrame& button) {
    const double scale = shot.pixelWidth() / 414.0;
    // The ISO column (the button's left half inside its margins) on the button's dark face: a row
    // holds ink where a pixel is much lighter than the face.
    const int x0 = static_cast<int>(std::lround((button.x + 14) * scale));
    const int x1 = static_cast<int>(std::lround((button.x + 60) * scale));
    const int y0 = static_cast<int>(std::lround(button.y * scale));
    std::vector<bool> ink;
    for (int y = y0; y < static_cast<int>(std::lround(button.bottom() * scale)); ++y) {
        bool found = false;
        for (int x = x0; x < x1 && !found; ++x) {
            const auto p = shot.pixel(x, y);
            found = std::min({p.r, p.g, p.b}) > 120;
        }
        ink.push_back(found);
    }
    // The first band is the value, the second the unit.
    ReadOutBands bands;
    double* edges[] = {&bands.valueTop, &bands.valueBottom, &bands.unitTop, &bands.unitBottom};
    int edge = 0;
    bool inside = false;
    for (std::size_t row = 0; row < ink.size() && edge < 4; ++row) {
        if (ink[row] == inside) continue;
        inside = ink[row];
        *edges[edge++] = (inside ? row : row - 1) / scale;
    }
    return bands;
}

TEST_F(ExposureScreensRunTest, TheClassicPhonesReadOutsMakeRoomForLargerText) {
    // The ISO-and-duration button just below and just above the text size where its values grow:
    // above it the values rise a point and the units drop one, so the larger values keep clear of
    // the units below them.
    const std::string sizes[] = {"extraLarge", "extraExtraLarge"};
    ReadOutBands bands[2];
    e2e::runAtOnce(2, 2, [&](std::size_t i) {
        SCOPED_TRACE(sizes[i]);
        const e2e::TempHome own;
        const auto file = [&](const std::string& name) { return (own.path / name).string(); };
        const auto result = e2e::runScript(own, "read-outs", "wait-until camera-ready 120\nwait-until still 120\ndump " + file("d.txt") +
                                                                 "\nsnapshot " + file("x.png") + "\n",
                                           "--device phone-classic --text-size " + sizes[i]);
        ASSERT_EQ(result.status, 0) << result.errors;
        e2e::keepForLooking(file("x.png"), "exposure-read-outs-" + sizes[i] + ".png");
        const auto text = e2e::readFile(file("d.txt"));
        std::optional<e2e::ViewFrame> button;
        for (const auto& frame : e2e::ViewFrame::allOf(text, "PreviewScreenButton"))
            if (frame.w == 140 && frame.h == 40) button = frame;
        ASSERT_TRUE(button) << text;
        const auto shot = gfx::Bitmap::readPNG(file("x.png"));
        ASSERT_TRUE(shot);
        bands[i] = isoReadOutBands(*shot, *button);
        EXPECT_GT(bands[i].unitBottom, bands[i].unitTop) << "no unit under the value";
        // Both read-outs stay inside the button.
        EXPECT_GT(bands[i].valueTop, 0);
        EXPECT_LT(bands[i].unitBottom, 40);
    });
    const auto& normal = bands[0];
    const auto& larger = bands[1];
    // The larger value grows down from a point higher, and the unit moves down out of its way: the
    // clear rows between them stay as they were (without the moves they lose two points).
    EXPECT_LE(larger.valueTop, normal.valueTop + 0.5);
    EXPECT_GT(larger.valueBottom - larger.valueTop, normal.valueBottom - normal.valueTop + 1);
    EXPECT_NEAR(larger.unitTop - larger.valueBottom, normal.unitTop - normal.valueBottom, 0.7);
}

}  // namespace

namespace {

// The share of pixels in a ring of radii 30 to 37 points around a point (in points of the default
// phone, snapshot pixels at 3 per point) that are orange: a bracket point's circle.
double orangeRingShare(const gfx::Bitmap& shot, double cx, double cy) {
    int orange = 0, all = 0;
    for (int a = 0; a < 360; a += 3)
        for (double r = 30; r <= 37; r += 1) {
            const double rad = a * std::numbers::pi / 180;
            const int x = static_cast<int>(std::lround((cx + r * std::cos(rad)) * 3));
            const int y = static_cast<int>(std::lround((cy + r * std::sin(rad)) * 3));
            const auto p = shot.pixel(x, y);
            orange += (p.r > 200 && p.g > 90 && p.g < 190 && p.b < 80) ? 1 : 0;
            ++all;
        }
    return double(orange) / all;
}


}  // namespace

TEST_F(ExposureScreensRunTest, ABracketTapPlacesThreeMeteringPoints) {
    // In the exposure bracket the first tap places the bracket's three metering points around it.
    const auto result = run("bracket", "wait-until camera-ready 120\nwait-until still 120\ntap 200 300\nwait-until still 120\nsnapshot " +
                                           at("points.png") + "\ndump " + at("points.txt") + "\n",
                            "--setting SettingsShootingModeNumber=5");
    ASSERT_EQ(result.status, 0) << result.errors;
    look("points.png", "exposure-bracket-points.png");
    const auto shot = gfx::Bitmap::readPNG(at("points.png"));
    ASSERT_TRUE(shot);
    // The tap's point (solid, it meters first), then 60 points to either side and 60 up (dashed).
    EXPECT_GT(orangeRingShare(*shot, 200, 300), 0.2);
    for (const auto& [x, y] : {std::pair{140.0, 240.0}, std::pair{260.0, 240.0}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_GT(orangeRingShare(*shot, x, y), 0.08);
    }
    EXPECT_LT(orangeRingShare(*shot, 200, 450), 0.05) << "no point elsewhere";
    expectNoRefusedWrites(dump("points.txt"));
}
// On a notched phone the control strip carries the open screen's buttons: what a screen restores
// as it appears marks the strip's buttons, at launch and each time a screen opens (the strip is
// there before the screen comes in). The clipping preview left on lights its button at launch;
// the ISO screen opened at full auto shows open locks, not "A"; peaking left on lights its button.
TEST_F(ExposureScreensRunTest, TheStripShowsWhatAScreenRestoresAsItAppears) {
    const auto result = run("strip", "wait-until camera-ready 120\nwait-until still 120\nsnapshot " + at("launch.png") + "\ndump " +
                                         at("launch.txt") + "\nkey cmd+i\nwait-until shown ISO Ruler 120\nwait-until still 120\ndump " +
                                         at("iso.txt") + "\nkey cmd+f\nwait-until still 120\nsnapshot " + at("focus.png") + "\ndump " +
                                         at("focus.txt") + "\n",
                            "--device phone-notched --setting HighlightShadowAlertVisible=true --setting FocusPeakingViewVisible=true");
    ASSERT_EQ(result.status, 0) << result.errors;
    // A lit strip button: the highlight's orange tint fills its corners, round its glyph.
    const auto lit = [&](const std::string& shotName, const std::string& dumpName, const std::string& kind) {
        const auto shot = gfx::Bitmap::readPNG(at(shotName));
        std::optional<e2e::ViewFrame> button;
        std::istringstream in(e2e::readFile(at(dumpName)));
        for (std::string each; std::getline(in, each);)
            if (each.find("ControlStripButton (") != std::string::npos && each.find("\"" + kind + "\"") != std::string::npos)
                button = e2e::ViewFrame::of(each);
        if (!shot || !button) return false;
        const double scale = shot->pixelWidth() / 390.0;
        const auto p = shot->pixel(static_cast<int>((button->x + 4) * scale), static_cast<int>((button->y + 4) * scale));
        return p.r > 40 && p.r > p.b + 25;
    };
    EXPECT_TRUE(lit("launch.png", "launch.txt", "highlightShadowButton"));
    EXPECT_FALSE(lit("launch.png", "launch.txt", "expososureHistogramButton"));
    const auto iso = dump("iso.txt");
    EXPECT_TRUE(iso.has("ControlStripButton") && iso.has("\"unlockButton\"")) << iso.camera();
    EXPECT_TRUE(lit("focus.png", "focus.txt", "focusPeakingButton"));
}
}  // namespace exposure_screens_run_tests

namespace exposure_screens_run_tests {
namespace {

// The share of the preview's pixels (a band of the window, in points) that the clipping preview
// paints pure red: the scene's lamp and window burn out at the metered exposure.
double clippedRedShare(const gfx::Bitmap& shot, double scale, double top, double width, double height) {
    int red = 0, all = 0;
    for (int y = static_cast<int>(top * scale); y < static_cast<int>((top + height) * scale); y += 3)
        for (int x = 0; x < static_cast<int>(width * scale); x += 3) {
            const auto p = shot.pixel(x, y);
            red += (p.r > 230 && p.g < 40 && p.b < 40) ? 1 : 0;
            ++all;
        }
    return all ? double(red) / all : 0;
}

// A camera switch closes the clipping preview on the exposure screen and on the ISO-and-duration
// screen that brought it back, and puts out the button that shows it: a single tap on the button
// brings clipping back on the new camera. On the notched phone the button sits on the control
// strip, elsewhere on the exposure screen.
TEST_F(ExposureScreensRunTest, ACameraSwitchClosesTheClippingPreviewAndPutsItsButtonOut) {
    struct Case {
        const char* device;
        double width;             // the window's width in points
        const char* away;         // the switch from the wide camera
        std::string button;       // the clipping button's line in the dump
        e2e::ViewFrame frame;     // and its frame
        double previewTop, previewHeight;
        // The control centre's exposure button, which goes back from the ISO-and-duration screen.
        e2e::ViewFrame exposureButton;
    };
    const std::vector<Case> cases = {
        {"phone-notched", 390, "orvela://switchToUltraWideCamera", "ControlStripButton (290, 577, 40, 40) label \"highlightShadowButton\"",
         {290, 577, 40, 40}, 49, 520, {235, 637, 64, 64}},
        {"phone-classic", 414, "orvela://selfieCamera", "PreviewScreenButton (370, 460, 40, 40)", {370, 460, 40, 40}, 0, 552,
         {247, 564, 64, 64}},
    };
    e2e::runAtOnce(cases.size(), 2, [&](std::size_t i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.device);
        const e2e::TempHome own;
        const auto at = [&](const std::string& name) { return (own.path / name).string(); };
        const std::string settle = "wait-until camera-ready 120\nwait-until still 120\n";
        const std::string tap = "tap " + c.frame.middle() + "\n";
        const auto shoot = [&](const std::string& name) { return settle + "snapshot " + at(name + ".png") + "\ndump " + at(name + ".txt") + "\n"; };
        const auto result = e2e::runScript(own, "clipping", settle + tap + shoot("on") +
                                                                "open " + c.away + "\n" + shoot("away") + tap + shoot("again") +
                                                                "key cmd+i\nwait-until shown ISO Ruler 120\n" + shoot("iso") +
                                                                "open orvela://switchToBackCamera\n" + shoot("iso-back") +
                                                                "tap " + c.exposureButton.middle() + "\nwait-until shown Default Screen 120\n" + shoot("exposure") + tap +
                                                                shoot("last"),
                                           std::string("--device ") + c.device);
        ASSERT_EQ(result.status, 0) << result.errors;
        for (const char* name : {"on", "away", "iso", "iso-back", "last"})
            e2e::keepForLooking(at(std::string(name) + ".png"), std::string("clipping-switch-") + c.device + "-" + name + ".png");

        struct Step {
            const char* name;
            bool clipping;  // shown in the preview
            bool lit;       // the button lit; none on the ISO-and-duration screen
            bool buttonThere;
        };
        const Step steps[] = {
            {"on", true, true, true},     {"away", false, false, true},  {"again", true, true, true},
            {"iso", true, false, false},  {"iso-back", false, false, false},
            {"exposure", false, false, true}, {"last", true, true, true},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            const auto shot = gfx::Bitmap::readPNG(at(std::string(step.name) + ".png"));
            ASSERT_TRUE(shot);
            const Dump d(at(std::string(step.name) + ".txt"));
            const double scale = shot->pixelWidth() / c.width;
            const double red = clippedRedShare(*shot, scale, c.previewTop, c.width, c.previewHeight);
            if (step.clipping) {
                EXPECT_GT(red, 0.01);
            } else {
                EXPECT_LT(red, 0.001);
            }
            expectNoRefusedWrites(d);
            if (!step.buttonThere) continue;
            ASSERT_TRUE(d.has(c.button)) << "the clipping button moved";
            // A lit button: the highlight's orange fills its edge beside the glyph.
            const auto p = shot->pixel(static_cast<int>((c.frame.x + 3) * scale), static_cast<int>(c.frame.midY() * scale));
            EXPECT_EQ(p.r > 40 && p.r > p.b + 25, step.lit) << int(p.r) << "," << int(p.g) << "," << int(p.b);
            // The switch forgets the preview; only the button's tap brings it back.
            EXPECT_EQ(d.line("settings").find("HighlightShadowAlertVisible") != std::string::npos, step.lit);
        }
    });
}

// Off the notched phone, the screens say what a camera in custom exposure does, in texts that
// read: the bias screen's ISO-and-duration button, lit orange, reads out at 4.5:1 or more (its
// ink against the button's face, measured on the snapshot's pixels); and the ISO screen, back on a
// camera left custom while another one exposed automatically, shows both values held (orange
// padlocks), not open ones.
TEST_F(ExposureScreensRunTest, TheReadOutsOfACustomExposureReadAndTellWhatTheCameraHolds) {
    const struct {
        const char* device;
        const char* exposureButton;
        double scale;  // snapshot pixels a point
    } cases[] = {{"phone-classic", "279 596", 3}, {"tablet", "967 761", 2}};
    e2e::runAtOnce(std::size(cases), 2, [&](std::size_t i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.device);
        const e2e::TempHome own;
        const auto file = [&](const std::string& name) { return (own.path / name).string(); };
        const std::string settle = "wait-until camera-ready 120\nwait-until still 120\n";
        const auto result = e2e::runScript(own, "custom", settle + "key cmd+i\nwait-until shown ISO Ruler 120\nwait-until still 120\n"
                                                                   "drag 100 300 100 400 2\nwait-until still 120\n"
                                                                   "open orvela://selfieCamera\n" + settle + "open orvela://switchToBackCamera\n" +
                                                                   settle + "dump " + file("iso.txt") + "\nsnapshot " + file("iso.png") +
                                                                   // Back to the bias screen, by the lit exposure button.
                                                                   "\nwait 1\ntap " + c.exposureButton + "\nwait-until still 120\ndump " +
                                                                   file("bias.txt") + "\nsnapshot " + file("bias.png") + "\n",
                                           "--device " + std::string(c.device));
        ASSERT_EQ(result.status, 0) << result.errors;
        e2e::keepForLooking(file("iso.png"), std::string("exposure-custom-again-") + c.device + ".png");
        e2e::keepForLooking(file("bias.png"), std::string("exposure-custom-read-out-") + c.device + ".png");

        const Dump iso(file("iso.txt"));
        ASSERT_EQ(iso.value("camera"), "back-wide");
        ASSERT_EQ(iso.value("exposure"), "custom");
        const auto isoShot = gfx::Bitmap::readPNG(file("iso.png"), c.scale);
        ASSERT_TRUE(isoShot);
        const double isoScale = c.scale;
        // The two toggles (72 by 40 points) each show an orange padlock: the value is held.
        std::vector<e2e::ViewFrame> toggles;
        for (const auto& frame : e2e::ViewFrame::allOf(iso.text(), "PreviewScreenButton"))
            if (frame.w == 72 && frame.h == 40) toggles.push_back(frame);
        ASSERT_EQ(toggles.size(), 2u) << iso.text();
        for (const auto& toggle : toggles) {
            int orange = 0;
            for (int y = static_cast<int>(toggle.y * isoScale); y < static_cast<int>(toggle.bottom() * isoScale); ++y)
                for (int x = static_cast<int>(toggle.x * isoScale); x < static_cast<int>(toggle.right() * isoScale); ++x) {
                    const auto p = isoShot->pixel(x, y);
                    orange += (p.r > 200 && p.g > 90 && p.g < 190 && p.b < 80) ? 1 : 0;
                }
            EXPECT_GT(orange, 100 * isoScale * isoScale / 9) << "no held padlock on the toggle at " << toggle.middle();
        }

        const Dump bias(file("bias.txt"));
        ASSERT_EQ(bias.value("exposure"), "custom");
        std::optional<e2e::ViewFrame> button;
        for (const auto& frame : e2e::ViewFrame::allOf(bias.text(), "PreviewScreenButton"))
            if (frame.w == 140 && frame.h == 40) button = frame;
        ASSERT_TRUE(button) << bias.text();
        const auto biasShot = gfx::Bitmap::readPNG(file("bias.png"), c.scale);
        ASSERT_TRUE(biasShot);
        // The ISO value and its unit in the left half, the duration and its unit in the right
        // half, each clear of the divider and of the rounded corners.
        const struct {
            const char* what;
            double x, y, w, h;
        } boxes[] = {{"ISO value", 10, 3, 54, 16}, {"ISO unit", 10, 20, 54, 14}, {"duration value", 76, 3, 54, 16}, {"duration unit", 76, 20, 54, 14}};
        for (const auto& box : boxes) {
            const auto measured = e2e::inkContrast(*biasShot, {button->x + box.x, button->y + box.y, box.w, box.h});
            std::printf("%s %s: %s\n", c.device, box.what, e2e::describe(measured).c_str());
            EXPECT_GE(measured.ratio, 4.5) << box.what << ": " << e2e::describe(measured);
        }
    });
}

}  // namespace
}  // namespace exposure_screens_run_tests
