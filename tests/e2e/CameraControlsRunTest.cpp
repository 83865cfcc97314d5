// The camera screen's controls used by touch, as a new user would: the shutter by tap, hold and long
// press and in the self-timer mode, the camera-roll button, the lens wheel, the notch badges and the
// volume buttons, on the three device profiles. Effects are read from the host's dumps (photos,
// settings, haptics, donated activities, views), its log and its snapshots.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace camera_controls_run_tests {
namespace {

using e2e::keepForLooking;
using e2e::TempHome;

// Runs a script on a device; `dump NAME` and `snapshot NAME` lines name files of the home folder.
e2e::ProcessResult run(const fs::path& folder, const std::string& device, const std::string& script,
                       const std::string& more = "") {
    fs::create_directories(folder);
    std::string expanded;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        for (const char* verb : {"dump ", "snapshot "}) {
            if (line.rfind(verb, 0) == 0) line = verb + (folder / line.substr(std::string(verb).size())).string();
        }
        expanded += line + "\n";
    }
    const auto file = folder / "script.txt";
    {
        std::ofstream out(file);
        out << expanded;
    }
    return e2e::runProgram(ORVELA_EXECUTABLE,
                           "--setting exposureScreenVisited=true --setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true --verbose --headless --device " + device + " --home " + folder.string() +
                               " --camera-access granted --setting FileFormatNumberBackCamera=0 --script " +
                               file.string() + (more.empty() ? "" : " " + more),
                           folder);
}

class Dump {
public:
    Dump(const fs::path& folder, const std::string& name) : text_(e2e::readFile(folder / name)) {}
    const std::string& text() const { return text_; }
    std::string line(const std::string& prefix) const {
        std::istringstream in(text_);
        for (std::string each; std::getline(in, each);)
            if (each.rfind(prefix + " ", 0) == 0 || each == prefix) return each.size() > prefix.size() ? each.substr(prefix.size() + 1) : "";
        return "";
    }
    int photos() const {
        const auto count = line("photos");
        // The library is asked for access at the first save: none before it.
        if (count == "no access") return 0;
        return !count.empty() && std::isdigit(static_cast<unsigned char>(count[0])) ? std::stoi(count) : -1;
    }
    bool has(const std::string& part) const { return text_.find(part) != std::string::npos; }
    // The first view line holding `part`, or "" when none does.
    std::string viewLine(const std::string& part) const {
        std::istringstream in(text_);
        for (std::string each; std::getline(in, each);)
            if (each.rfind("view ", 0) == 0 && each.find(part) != std::string::npos) return each;
        return "";
    }
    // The frame in the window of the first view line holding `part`.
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
};

std::string at(const std::pair<double, double>& point) {
    std::ostringstream out;
    out << point.first << " " << point.second;
    return out.str();
}

// How much detail a square of the window (in points) shows: the mean difference of neighbouring
// pixels' luma.
double detail(const gfx::Bitmap& image, double x, double y, double side, double scale) {
    double sum = 0;
    int count = 0;
    const auto luma = [&](int px, int py) {
        const auto p = image.pixel(px, py);
        return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
    };
    for (int py = static_cast<int>((y + 4) * scale); py < static_cast<int>((y + side - 4) * scale); py += 2)
        for (int px = static_cast<int>((x + 4) * scale); px < static_cast<int>((x + side - 4) * scale); px += 2) {
            sum += std::abs(luma(px, py) - luma(px + 1, py)) + std::abs(luma(px, py) - luma(px, py + 1));
            ++count;
        }
    return count ? sum / count : 0;
}

// The first dump of a run gives the controls' places on that device.
struct Places {
    std::pair<double, double> shutter, cameraRoll, picker;
};

Places placesOn(const TempHome& home, const std::string& device) {
    const auto folder = home.path / ("places-" + device);
    const auto result = run(folder, device, "wait-until camera-ready 120\ndump places.txt\n");
    EXPECT_EQ(result.status, 0) << result.errors;
    const Dump dump(folder, "places.txt");
    const auto shutter = dump.centerOf("ShutterButton");
    const auto roll = dump.centerOf("CameraRollButton");
    const auto picker = dump.centerOf("ui::PickerView");
    EXPECT_TRUE(shutter && roll && picker) << dump.text();
    return {shutter.value_or(std::pair{0.0, 0.0}), roll.value_or(std::pair{0.0, 0.0}),
            picker.value_or(std::pair{0.0, 0.0})};
}

// The dark ink of a square of the window (in points) around a centre, as a grid of cells a
// point wide: true where the cell's middle pixel is dark.
std::vector<std::vector<bool>> inkAround(const gfx::Bitmap& image, std::pair<double, double> centre, int side,
                                         double scale) {
    std::vector<std::vector<bool>> ink(side, std::vector<bool>(side, false));
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            const int px = static_cast<int>((centre.first - side / 2.0 + column + 0.5) * scale);
            const int py = static_cast<int>((centre.second - side / 2.0 + row + 0.5) * scale);
            const auto p = image.pixel(px, py);
            ink[row][column] = 0.299 * p.r + 0.587 * p.g + 0.114 * p.b < 80;
        }
    return ink;
}

// How alike two ink grids are once the second is turned by `quarters` quarter turns clockwise:
// the share of inked cells in either that are inked in both.
double likeness(const std::vector<std::vector<bool>>& a, const std::vector<std::vector<bool>>& b, int quarters) {
    const int n = static_cast<int>(a.size());
    int both = 0, either = 0;
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            int r = row, c = column;
            for (int q = 0; q < quarters; ++q) {
                const int turned = r;
                r = n - 1 - c;
                c = turned;
            }
            const bool x = a[row][column], y = b[r][c];
            both += x && y;
            either += x || y;
        }
    return either ? static_cast<double>(both) / either : 0;
}

}  // namespace

TEST(CameraControlsRun, ATapOnTheShutterSavesOnePhotoAndTheCameraRollButtonShowsIt) {
    TempHome home;
    for (const std::string device : {"phone-notched", "phone-classic", "tablet"}) {
        SCOPED_TRACE(device);
        const auto places = placesOn(home, device);
        const auto folder = home.path / device;
        const auto result = run(folder, device,
                                "wait-until camera-ready 120\ndump before.txt\ntap " + at(places.shutter) +
                                    "\nwait-until library-count >= 1 120\nwait-until idle 120\ndump after.txt\nsnapshot after.png\ntap " +
                                    at(places.cameraRoll) + "\nwait-until idle 120\n");
        ASSERT_EQ(result.status, 0) << result.errors;
        const Dump before(folder, "before.txt");
        const Dump after(folder, "after.txt");
        EXPECT_TRUE(before.has("label \"Shutter Button\"")) << before.text();
        EXPECT_EQ(before.photos(), 0);
        EXPECT_EQ(after.photos(), 1) << after.text();
        // The thumbnail of the photo fills the button.
        const auto image = gfx::Bitmap::readPNG((folder / "after.png").string());
        ASSERT_TRUE(image);
        const auto roll = after.centerOf("CameraRollButton");
        const auto window = after.centerOf("ui::Window");
        ASSERT_TRUE(roll && window);
        const double scale = image->pixelWidth() / (window->first * 2);
        EXPECT_GT(detail(*image, roll->first - 25, roll->second - 25, 50, scale), 1.0);
        // The button's tap asks the controller for the camera roll.
        EXPECT_NE((result.output + result.errors).find("openCameraRoll animated true stopsSession true"), std::string::npos);
        keepForLooking(folder / "after.png", "controls-shutter-tap-" + device + ".png");
    }
}

TEST(CameraControlsRun, ALongPressThenReleaseCountsTwoSecondsDownAndThenCaptures) {
    TempHome home;
    const auto places = placesOn(home, "phone-notched");
    const auto folder = home.path / "run";
    // The fixed waits are the countdown's own time: looks part way through it and half a second
    // before its end. The snapshot comes after the late look: on a loaded machine drawing it can
    // take long enough to carry the late look past the end of the countdown.
    const auto result = run(folder, "phone-notched",
                            "wait-until camera-ready 120\nhold " + at(places.shutter) +
                                " 0.8\nwait 0.3\ndump counting.txt\nwait 1.2\ndump late.txt\nsnapshot counting.png\n"
                                "wait-until library-count >= 1 120\nwait-until idle 120\ndump done.txt\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Dump counting(folder, "counting.txt");
    EXPECT_NE(counting.line("feedback").find("notification success"), std::string::npos) << counting.line("feedback");
    EXPECT_EQ(counting.photos(), 0);
    EXPECT_TRUE(counting.has("ui::Label")) << counting.text();
    // Nothing yet 1.5 s after the release; the photo once the ring has drained.
    EXPECT_EQ(Dump(folder, "late.txt").photos(), 0);
    EXPECT_EQ(Dump(folder, "done.txt").photos(), 1);
    keepForLooking(folder / "counting.png", "controls-long-press-countdown.png");
}

TEST(CameraControlsRun, InSelfTimerModeTheLabelRunsFiveSecondsBeforeTheCapture) {
    TempHome home;
    const auto places = placesOn(home, "phone-notched");
    const auto folder = home.path / "run";
    const auto result = run(folder, "phone-notched",
                            "wait-until camera-ready 120\ntap " + at(places.shutter) +
                                // The fixed waits are the timer's own time: looks before its five seconds end.
                                // The snapshot comes after the late look: on a loaded machine writing it can
                                // take long enough to carry the look past the five seconds.
                                "\nwait 1.2\ndump counting.txt\nwait 1.8\ndump late.txt\nsnapshot counting.png\n"
                                "wait-until library-count >= 1 120\nwait-until idle 120\ndump done.txt\n",
                            "--setting SettingsShootingModeNumber=2");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Dump counting(folder, "counting.txt");
    EXPECT_TRUE(counting.has("ui::Label")) << counting.text();
    EXPECT_EQ(counting.photos(), 0);
    EXPECT_EQ(Dump(folder, "late.txt").photos(), 0);
    EXPECT_EQ(Dump(folder, "done.txt").photos(), 1);
    keepForLooking(folder / "counting.png", "controls-self-timer-countdown.png");
}

TEST(CameraControlsRun, WithoutANotchTheExposureScreensButtonsRestThroughACountdown) {
    // The phone without a notch carries the exposure screen's buttons on the screen itself; its
    // ISO and duration read-out, tapped under a ten-second countdown, leaves the screen as it is,
    // and after the capture every button is as before and the read-out opens its screen. The fixed
    // wait is a part of the countdown's own time.
    TempHome home;
    const auto places = placesOn(home, "phone-classic");
    const auto folder = home.path / "run";
    const auto readOut = [](const Dump& dump) {
        std::istringstream in(dump.text());
        for (std::string each; std::getline(in, each);)
            if (each.find("PreviewScreenButton (") != std::string::npos && each.find(", 140, 40)") != std::string::npos) {
                double x, y, w, h;
                if (std::sscanf(each.c_str() + each.find(" ("), " (%lf, %lf, %lf, %lf)", &x, &y, &w, &h) == 4)
                    return std::string(std::to_string(x + w / 2) + " " + std::to_string(y + h / 2));
            }
        return std::string();
    };
    const auto buttons = [](const Dump& dump) {
        std::string lines;
        std::istringstream in(dump.text());
        for (std::string each; std::getline(in, each);)
            if (each.find("PreviewScreenButton") != std::string::npos) lines += each + "\n";
        return lines;
    };
    const auto point = readOut(Dump(home.path / "places-phone-classic", "places.txt"));
    ASSERT_FALSE(point.empty());
    const auto result = run(folder, "phone-classic",
                            "wait-until camera-ready 120\nwait-until still 120\ndump before.txt\ntap " + at(places.shutter) +
                                "\nwait 0.5\ndump resting.txt\ntap " + point + "\nwait 0.5\ndump tapped.txt\nsnapshot tapped.png\n"
                                "wait-until library-count >= 1 120\nwait-until still 120\ndump after.txt\ntap " + point +
                                "\nwait-until shown Exposure Screen 30\n",
                            "--setting SettingsShootingModeNumber=3");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Dump before(folder, "before.txt");
    const Dump resting(folder, "resting.txt");
    const Dump tapped(folder, "tapped.txt");
    ASSERT_TRUE(resting.has("[ExposureScreenVC]")) << resting.text();
    EXPECT_EQ(tapped.photos(), 0) << "the countdown was over before the look";
    EXPECT_TRUE(tapped.has("[ExposureScreenVC]")) << tapped.text();
    EXPECT_FALSE(tapped.has("[IsoDurationScreenVC]")) << tapped.text();
    // The read-out's holder and the screen's three other buttons (lock, clipping alert, histogram)
    // are dimmed and take no touches.
    std::istringstream in(resting.text());
    int dimmed = 0;
    for (std::string each; std::getline(in, each);)
        if (each.find("alpha 0.2 no-touches") != std::string::npos &&
            (each.find("PreviewScreenButton") != std::string::npos || each.find("(137, 508, 140, 40)") != std::string::npos))
            ++dimmed;
    EXPECT_EQ(dimmed, 4) << resting.text();
    EXPECT_EQ(buttons(Dump(folder, "after.txt")), buttons(before));
    keepForLooking(folder / "tapped.png", "controls-classic-countdown-exposure-screen.png");
}

TEST(CameraControlsRun, TheCountdownReadsUprightHoweverTheInterfaceIsTurned) {
    // The countdown's digits in a turned interface are the portrait run's digits, not turned: the
    // label turns against the camera view as the controls do. A volume press starts the 30-second
    // countdown wherever the shutter lies; the fixed wait is the countdown's own time.
    TempHome home;
    const auto digits = [&](const std::string& orientation) {
        const auto folder = home.path / orientation;
        const std::string turn = orientation == "portrait" ? "" : "orient " + orientation + "\nwait-until still 120\n";
        const auto result = run(folder, "phone-notched",
                                "wait-until camera-ready 120\n" + turn + "dump places.txt\nbutton volume-up\n"
                                "wait 1.5\nsnapshot counting.png\n",
                                "--setting SettingsShootingModeNumber=4");
        EXPECT_EQ(result.status, 0) << result.errors;
        const Dump places(folder, "places.txt");
        const auto centre = places.centerOf("PreviewView");
        const auto image = gfx::Bitmap::readPNG(folder / "counting.png");
        EXPECT_TRUE(centre && image) << places.text();
        keepForLooking(folder / "counting.png", "controls-countdown-" + orientation + ".png");
        return centre && image ? inkAround(*image, *centre, 100, 3) : std::vector<std::vector<bool>>{};
    };
    const auto upright = digits("portrait");
    ASSERT_FALSE(upright.empty());
    for (const std::string orientation : {"landscape-left", "landscape-right"}) {
        SCOPED_TRACE(orientation);
        const auto turned = digits(orientation);
        ASSERT_FALSE(turned.empty());
        const double straight = likeness(upright, turned, 0);
        EXPECT_GT(straight, 0.5);
        for (int quarters = 1; quarters < 4; ++quarters) EXPECT_GT(straight, likeness(upright, turned, quarters) + 0.2);
    }
}

TEST(CameraControlsRun, OpeningTheSettingsSheetDuringACountdownEndsItWithoutACapture) {
    // The sheet stops the camera's session; a countdown running under it ends then, rather than
    // in a capture the stopped camera refuses. Turned, the shutter and the notch badge that opens
    // the drawer are both free of the drawer; the fixed waits are the drawer's slide and then the
    // rest of the five-second countdown.
    TempHome home;
    const auto folder = home.path / "run";
    const auto result = run(folder, "phone-notched",
                            "wait-until camera-ready 120\norient landscape-left\nwait-until still 120\ndump turned.txt\n"
                            "tap 83.375 195\ntap 820.5 342\nwait 0.6\ntap 247 39\nwait-until presented SettingsNC 120\n"
                            "wait 6\nwait-until idle 120\ndump sheet.txt\n",
                            "--setting SettingsShootingModeNumber=2");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Dump turned(folder, "turned.txt");
    ASSERT_TRUE(turned.has("ShutterButton (39.375, 151, 88, 88)")) << turned.text();
    const Dump sheet(folder, "sheet.txt");
    EXPECT_EQ(sheet.line("controllers"), "app::SuperViewController > SettingsNC");
    EXPECT_EQ(result.errors.find("refused the settings"), std::string::npos) << result.errors;
    EXPECT_EQ(sheet.line("settings").find("settingShotCount"), std::string::npos) << sheet.line("settings");
}

TEST(CameraControlsRun, HoldingTheShutterInBurstModeKeepsTakingPhotosUntilReleased) {
    // Each shot follows the one before once it has been processed, for as long as the finger stays
    // (here until two are saved, however long the machine takes); the last one in flight at the
    // release is saved, and nothing more. (The shot in flight may wait on the camera's exposure
    // timer, which no queue shows as busy: the clock moves on before the counts are read; the
    // fixed waits are that time, and then the time in which nothing more may be saved.)
    TempHome home;
    const auto places = placesOn(home, "phone-classic");
    const auto folder = home.path / "run";
    const auto result = run(folder, "phone-classic",
                            "wait-until camera-ready 120\npress " + at(places.shutter) + "\nwait-until library-count >= 2 300\nrelease " +
                                at(places.shutter) + "\nwait 4\nwait-until idle 120\ndump released.txt\nwait 4\nwait-until idle 120\ndump later.txt\n",
                            "--setting SettingsShootingModeNumber=0");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Dump released(folder, "released.txt");
    const Dump later(folder, "later.txt");
    EXPECT_GE(released.photos(), 2) << released.text();
    EXPECT_EQ(later.photos(), released.photos());
}

namespace {

// Whether a saved file is whole: a JPEG from its start marker to its end marker; a HEIF a chain of
// boxes from its file-type box that ends exactly at the file's end.
bool isWholeFile(const std::string& bytes, const std::string& extension) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (extension == ".jpg")
        return bytes.size() > 4 && byte(0) == 0xFF && byte(1) == 0xD8 && byte(bytes.size() - 2) == 0xFF &&
               byte(bytes.size() - 1) == 0xD9;
    if (bytes.size() < 8 || bytes.compare(4, 4, "ftyp") != 0) return false;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        std::uint64_t size = (std::uint64_t(byte(at)) << 24) | (std::uint64_t(byte(at + 1)) << 16) |
                             (std::uint64_t(byte(at + 2)) << 8) | byte(at + 3);
        if (size == 0) return true;  // the last box runs to the end
        if (size == 1) {
            if (at + 16 > bytes.size()) return false;
            size = 0;
            for (std::size_t i = 8; i < 16; ++i) size = (size << 8) | byte(at + i);
        }
        if (size < 8 || size > bytes.size() - at) return false;
        at += size;
    }
    return at == bytes.size();
}

}  // namespace

TEST(CameraControlsRun, AShutterHeldInBurstModeSavesEveryPhotoItTookWhole) {
    // The shutter held in JPEG and in HEIF until three are saved (how fast is the burst
    // benchmark's to say; a loaded machine takes longer): a photo after each one processed, each
    // file whole, and every shot counted is in the library. The fixed wait lets the shot in flight
    // at the release come off the camera's exposure timer.
    const struct {
        const char* format;
        const char* extension;
    } cases[] = {{"0", ".jpg"}, {"6", ".heic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        TempHome home;
        const auto places = placesOn(home, "phone-notched");
        const auto folder = home.path / "run";
        const auto result = run(folder, "phone-notched",
                                "wait-until camera-ready 120\npress " + at(places.shutter) +
                                    "\nwait-until library-count >= 3 300\nrelease " + at(places.shutter) +
                                    "\nwait 4\nwait-until idle 300\ndump held.txt\n",
                                std::string("--setting SettingsShootingModeNumber=0 --setting FileFormatNumberBackCamera=") +
                                    c.format + " --setting fileFormatShootingMode5=" + c.format);
        ASSERT_EQ(result.status, 0) << result.errors;
        const Dump held(folder, "held.txt");
        EXPECT_GE(held.photos(), 3) << held.text();
        const std::string settings = held.line("settings"), key = "\"settingShotCount\":";
        const auto count = settings.find(key);
        ASSERT_NE(count, std::string::npos) << settings;
        EXPECT_EQ(std::atoi(settings.c_str() + count + key.size()), held.photos()) << settings;
        int whole = 0, files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(home.path)) {
            const auto extension = entry.path().extension();
            if (extension != ".jpg" && extension != ".heic") continue;
            ++files;
            const bool isWhole = extension == c.extension && isWholeFile(e2e::readFile(entry.path()), c.extension);
            EXPECT_TRUE(isWhole) << entry.path();
            whole += isWhole;
        }
        EXPECT_EQ(files, held.photos());
        EXPECT_EQ(whole, held.photos());
    }
}

TEST(CameraControlsRun, DraggingTheLensWheelSwitchesToTheNextCameraAndDonatesIt) {
    // The wheel's next row: the ultra-wide camera, but the front one on the classic phone, which
    // has no other back camera.
    const struct {
        std::string device;
        std::string camera;
        std::string action;
        std::string title;
    } cases[] = {{"phone-notched", "builtInUltraWideCamera", "switchToUltraWideCamera", "Switch to Ultra Wide Camera"},
                 {"phone-classic", "builtInWideAngleCamera", "switchToSelfieCamera", "Switch to Selfie Camera"},
                 {"tablet", "builtInUltraWideCamera", "switchToUltraWideCamera", "Switch to Ultra Wide Camera"}};
    // The wheel settles on its row (an animation) before it asks for the camera, and the camera's
    // switch keeps the screen from touches until the new session runs: the press waits for both.
    TempHome home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const auto places = placesOn(home, c.device);
        const auto folder = home.path / c.device;
        const auto& p = places.picker;
        std::ostringstream drag;
        drag << "drag " << p.first << " " << p.second << " " << p.first << " " << p.second - 44 << " 1\n";
        const auto result = run(folder, c.device,
                                "wait-until camera-ready 120\n" + drag.str() +
                                    "wait-until still 120\nwait-until camera-ready 120\nwait-until still 120\ndump switched.txt\nsnapshot switched.png\n"
                                    "press " + at(p) + "\nwait-until shown Close 120\nrelease " + at(p) +
                                    "\nwait-until still 120\ndump pressed.txt\n");
        ASSERT_EQ(result.status, 0) << result.errors;
        const Dump switched(folder, "switched.txt");
        EXPECT_NE(switched.line("settings").find("\"CameraChoice\":\"" + c.camera + "\""), std::string::npos)
            << switched.line("settings");
        EXPECT_EQ(switched.line("activity"), "com.zulk.orvela." + c.action + " \"" + c.title + "\"");
        EXPECT_NE(switched.line("donated").find("com.zulk.orvela." + c.action), std::string::npos);
        EXPECT_TRUE(switched.has("label \"Camera Choice Button\""));
        // A long press on the standard list opens the camera profiles, which donate their own
        // activity once they have risen, and switches nothing. The finger stays down until the
        // profiles' close button shows: a slow build takes longer than a fixed hold to see the press.
        const Dump pressed(folder, "pressed.txt");
        EXPECT_EQ(pressed.line("settings").find("\"CameraChoice\":\"" + c.camera + "\"") != std::string::npos,
                  switched.line("settings").find("\"CameraChoice\":\"" + c.camera + "\"") != std::string::npos);
        EXPECT_EQ(pressed.line("activity"), "com.zulk.orvela.showCameraProfiles \"Camera Profiles\"");
        keepForLooking(folder / "switched.png", "controls-lens-wheel-" + c.device + ".png");
    }
}

TEST(CameraControlsRun, TheNotchBadgesOpenTheQuickSettingsAndShowTheModeAndFormat) {
    TempHome home;
    const auto folder = home.path / "left";
    const auto result = run(folder, "phone-notched",
                            "wait-until camera-ready 120\ndump start.txt\nsnapshot start.png\ntap 48 24\nwait-until still 120\ndump left.txt\n",
                            "--setting SettingsShootingModeNumber=6");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Dump start(folder, "start.txt");
    EXPECT_TRUE(start.has("label \"File Format Button\"") && start.has("label \"Shooting Mode Button\"")) << start.text();
    EXPECT_FALSE(start.has("ShootingModeVC"));
    const Dump left(folder, "left.txt");
    EXPECT_NE(left.line("feedback").find("impact soft"), std::string::npos) << left.line("feedback");
    EXPECT_TRUE(left.has("ShootingModeVC")) << left.text();

    const auto other = home.path / "right";
    const auto right = run(other, "phone-notched", "wait-until camera-ready 120\ntap 342 24\nwait-until still 120\ndump right.txt\n");
    ASSERT_EQ(right.status, 0) << right.errors;
    EXPECT_TRUE(Dump(other, "right.txt").has("ShootingModeVC"));
    keepForLooking(folder / "start.png", "controls-notch-badges.png");
}

// Where the system offers the capture buttons' interaction (the notched phone), volume up is its
// shutter and volume down its other action, the next back camera; without it (the classic phone)
// both volume buttons take a photo.
TEST(CameraControlsRun, EveryControlOfTheCameraScreenIsNamedForAScreenReader) {
    // The notch badges are the notched phone's alone; the other controls are on every device.
    const struct {
        const char* viewClass;
        const char* label;
        bool notchOnly;
    } controls[] = {
        {"ControlCenterButton", "Focus Button", false},
        {"ControlCenterButton", "Quick Settings Button", false},
        {"ControlCenterButton", "Exposure Button", false},
        {"ControlCenterButton", "Flash Button", false},
        {"ControlCenterButton", "White Balance Button", false},
        {"CameraRollButton", "Camera Roll Button", false},
        {"CameraPicker", "Camera Choice Button", false},
        {"ShutterButton", "Shutter Button", false},
        {"PreviewView", "Camera Preview", false},
        {"[ExposureScreenVC]", "Default Screen", false},
        {"NotchButton", "File Format Button", true},
        {"NotchButton", "Shooting Mode Button", true},
    };
    TempHome home;
    for (const std::string device : {"phone-notched", "phone-classic", "tablet"}) {
        SCOPED_TRACE(device);
        const auto folder = home.path / device;
        const auto result = run(folder, device, "wait-until camera-ready 120\nwait-until still 120\ndump camera.txt\nsnapshot camera.png\n");
        ASSERT_EQ(result.status, 0) << result.errors;
        const Dump dump(folder, "camera.txt");
        for (const auto& c : controls) {
            SCOPED_TRACE(c.label);
            const auto line = dump.viewLine("label \"" + std::string(c.label) + "\"");
            if (c.notchOnly && device != "phone-notched") {
                EXPECT_EQ(line, "");
                continue;
            }
            EXPECT_NE(line.find(c.viewClass), std::string::npos) << (line.empty() ? dump.text() : line);
        }
        keepForLooking(folder / "camera.png", "controls-labelled-" + device + ".png");
    }
}

TEST(CameraControlsRun, TheVolumeButtonsTakeAPhotoOrSelectTheNextBackCamera) {
    TempHome home;
    const struct {
        const char* device;
        int photosAfterVolumeDown;
        const char* zoomAfterVolumeDown;
    } cases[] = {{"phone-notched", 1, "zoom 2 "}, {"phone-classic", 2, "zoom 1 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const auto folder = home.path / c.device;
        const auto result =
            run(folder, c.device, "wait-until camera-ready 120\nbutton volume-up\nwait-until library-count >= 1 120\nwait-until idle 120\ndump up.txt\n"
                "button volume-down\nwait-until library-count >= " + std::to_string(c.photosAfterVolumeDown) +
                " 120\nwait-until camera-ready 120\nwait-until idle 120\ndump down.txt\n");
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(Dump(folder, "up.txt").photos(), 1);
        const Dump down(folder, "down.txt");
        EXPECT_EQ(down.photos(), c.photosAfterVolumeDown);
        EXPECT_NE(down.line("camera").find(c.zoomAfterVolumeDown), std::string::npos) << down.line("camera");
    }
}
}  // namespace camera_controls_run_tests
