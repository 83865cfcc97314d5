// The camera application run by script on the device host, the way a person or the system would
// drive it: the first launch before camera access is decided, every request string of the request
// table and every key command with the effect each must have, requests parked while the
// application is not active, and the blur over the preview in the background. Effects are read
// from the host's dumps (views, settings, haptics), its output and its snapshots.
#include "common/ExternalRequestTable.h"
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace camera_requests_run_tests {
namespace {

using e2e::keepForLooking;
using e2e::TempHome;

e2e::ProcessResult runOrvela(const TempHome& home, const std::string& script, const std::string& more = "") {
    const auto file = home.write("script.txt", script);
    return e2e::runProgram(ORVELA_EXECUTABLE,
                           "--setting exposureScreenVisited=true --setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true --headless --device phone-notched --home " + home.path.string() + " --script " +
                               file.string() + (more.empty() ? "" : " " + more),
                           home.path);
}

// One `dump` of the host: the run state, the settings, the haptics since the dump before, the
// presented controllers and the views.
class Dump {
public:
    explicit Dump(const fs::path& file) : text_(e2e::readFile(file)) {}

    bool exists() const { return !text_.empty(); }
    const std::string& text() const { return text_; }

    std::string line(const std::string& prefix) const {
        std::istringstream in(text_);
        for (std::string each; std::getline(in, each);)
            if (each.rfind(prefix + " ", 0) == 0) return each.substr(prefix.size() + 1);
        return "";
    }
    std::string state() const { return line("state"); }
    std::string feedback() const { return line("feedback"); }
    std::string controllers() const { return line("controllers"); }
    // The photos in the library, or -1 without access.
    int photos() const {
        const auto count = line("photos");
        return !count.empty() && std::isdigit(static_cast<unsigned char>(count[0])) ? std::stoi(count) : -1;
    }
    // A setting as written in JSON ("0", "\"orvela://burst\""), or nothing.
    std::optional<std::string> setting(const std::string& key) const {
        const std::regex pattern("\"" + key + "\":(\"[^\"]*\"|[-0-9.eE]+|true|false)");
        std::smatch match;
        const auto settings = line("settings");
        if (!std::regex_search(settings, match, pattern)) return std::nullopt;
        return match[1].str();
    }
    // The first view line naming the class (or the controller) and its frame in the window.
    std::optional<std::string> view(const std::string& name) const {
        std::istringstream in(text_);
        for (std::string each; std::getline(in, each);) {
            if (each.rfind("view ", 0) != 0) continue;
            if (each.find(" " + name + " ") != std::string::npos || each.find("[" + name + "]") != std::string::npos)
                return each;
        }
        return std::nullopt;
    }
    std::optional<gfx::Rect> frame(const std::string& name) const {
        const auto found = view(name);
        if (!found) return std::nullopt;
        double x, y, w, h;
        const auto open = found->find(" (");
        if (open == std::string::npos ||
            std::sscanf(found->c_str() + open, " (%lf, %lf, %lf, %lf)", &x, &y, &w, &h) != 4)
            return std::nullopt;
        return gfx::Rect{x, y, w, h};
    }
    // The root view takes touches (an external request gave them back).
    bool rootTakesTouches() const {
        const auto root = view("app::SuperViewController");
        return root && root->find("no-touches") == std::string::npos;
    }

private:
    std::string text_;
};

// The mean over a region of the window (in points) of a pixel measure.
double meanOver(const gfx::Bitmap& image, const gfx::Rect& region, double scale,
                const std::function<double(int x, int y)>& measure) {
    const int x0 = static_cast<int>(region.minX() * scale) + 2, x1 = static_cast<int>(region.maxX() * scale) - 2;
    const int y0 = static_cast<int>(region.minY() * scale) + 2, y1 = static_cast<int>(region.maxY() * scale) - 2;
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            sum += measure(x, y);
            ++count;
        }
    return count ? sum / count : 0;
}

double luma(const gfx::RGBA8& p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b; }

// How much detail a region shows: the mean difference of neighbouring pixels' luma.
double detail(const gfx::Bitmap& image, const gfx::Rect& region, double scale) {
    return meanOver(image, region, scale, [&](int x, int y) {
        return std::abs(luma(image.pixel(x, y)) - luma(image.pixel(x + 1, y))) +
               std::abs(luma(image.pixel(x, y)) - luma(image.pixel(x, y + 1)));
    });
}

// How far apart two pictures of the same size are over a region: the mean luma difference.
double difference(const gfx::Bitmap& a, const gfx::Bitmap& b, const gfx::Rect& region, double scale) {
    return meanOver(a, region, scale, [&](int x, int y) { return std::abs(luma(a.pixel(x, y)) - luma(b.pixel(x, y))); });
}

constexpr double kScale = 3;  // The notched phone's pixels per point.
// Mean luma differences of the preview between two snapshots: another camera's picture, and the
// same camera's next frame (noise and a little metering).
constexpr double kOtherCamera = 12;
constexpr double kSameCamera = 6;

}  // namespace

// ---- The first launch ---------------------------------------------------------------------------

TEST(CameraRequestsRun, FirstLaunchAsksForAccessThenShowsTheLivePreview) {
    TempHome home;
    const auto shot = [&](const std::string& name) { return (home.path / (name + ".png")).string(); };
    const auto dump = [&](const std::string& name) { return (home.path / (name + ".txt")).string(); };
    // The rows are 64 points high, 8 apart, their middle 80 points below the screen's; CONTINUE
    // sits above the bottom margin; the prompt's NOT NOW is the lower of its two buttons.
    const auto result = runOrvela(home,
                                  "wait-until presented PermissionsVC 120\nwait-until still 120\nsnapshot " + shot("asking") + "\ndump " + dump("asking") +
                                      "\ntap 195 574\nwait-until still 120\ntap 195 502\nwait-until still 120\ntap 195 430\nwait-until still 120\n"
                                      "snapshot " + shot("answered") + "\ndump " + dump("answered") +
                                      "\ntap 195 770\nwait-until presented AlertVC 120\nwait-until still 120\ndump " + dump("prompt") +
                                      "\ntap 195 548\nwait-until presented SuperViewController 120\n"
                                      "wait-until camera-ready 120\nwait-until still 120\nsnapshot " + shot("live") + "\ndump " + dump("live") + "\n",
                                  "--camera-access notDetermined");
    ASSERT_EQ(result.status, 0) << result.errors;

    // Asking: the permissions screen over the camera, CONTINUE not yet there.
    const Dump asking(dump("asking"));
    EXPECT_EQ(asking.controllers(), "app::SuperViewController > PermissionsVC");
    // CONTINUE (as wide as its title) sits above the bottom margin, out of sight.
    const std::regex hiddenContinue("PermissionsButton \\([0-9.]+, 746, [0-9.]+, 48\\) alpha 0\n");
    EXPECT_TRUE(std::regex_search(asking.text(), hiddenContinue)) << asking.text();
    // Each row asked once; CONTINUE came in.
    const Dump answered(dump("answered"));
    EXPECT_EQ(answered.feedback(),
              "impact medium, prepare impact, impact medium, prepare impact, impact medium, prepare impact");
    EXPECT_TRUE(std::regex_search(answered.text(), std::regex("PermissionsButton \\([0-9.]+, 746, [0-9.]+, 48\\)\n")))
        << answered.text();

    // Granted: once the screen has gone the quick-guide prompt follows; NOT NOW closes it.
    const Dump prompt(dump("prompt"));
    EXPECT_EQ(prompt.controllers(), "app::SuperViewController > app::AlertVC");
    EXPECT_NE(prompt.feedback().find("notification success"), std::string::npos) << prompt.feedback();
    // The camera's frames show.
    const Dump live(dump("live"));
    EXPECT_EQ(live.controllers(), "app::SuperViewController");
    const auto preview = live.frame("PreviewView");
    ASSERT_TRUE(preview.has_value()) << live.text();
    const auto before = gfx::Bitmap::readPNG(shot("asking"));
    const auto after = gfx::Bitmap::readPNG(shot("live"));
    ASSERT_TRUE(before && after);
    // Above the icon the permissions screen is plain; the live scene has detail there.
    const gfx::Rect upper{preview->minX(), preview->minY(), preview->width(), preview->height() * 0.2};
    EXPECT_LT(detail(*before, upper, kScale), 0.2);
    EXPECT_GT(detail(*after, upper, kScale), 1);
    keepForLooking(shot("asking"), "first-launch-asking.png");
    keepForLooking(shot("answered"), "first-launch-answered.png");
    keepForLooking(shot("live"), "first-launch-live-preview.png");
}

// ---- Every request string and key command --------------------------------------------------------

TEST(CameraRequestsRun, EveryRequestAndKeyCommandHasItsEffect) {
    // How a request reaches the application.
    enum class Via { url, activity, quickAction, key };
    struct Step {
        Via via;
        std::string request;  // the string, or the key for Via::key
        std::function<void(const Dump& dump, const Dump& before)> check;
        // Camera switches: whether the preview shows another camera than before the step.
        std::optional<bool> otherCamera = std::nullopt;
        // Script lines run after the step has settled, before its dump.
        std::string then = "";
    };

    const auto mode = [](int number) {
        return [number](const Dump& d, const Dump&) {
            EXPECT_EQ(d.setting("SettingsShootingModeNumber"), std::to_string(number));
            EXPECT_EQ(d.feedback().find("warning"), std::string::npos) << d.feedback();
        };
    };
    const auto warningOnly = [](const Dump& d, const Dump& before) {
        EXPECT_NE(d.feedback().find("notification warning"), std::string::npos) << d.feedback();
        EXPECT_EQ(d.setting("SettingsShootingModeNumber"), before.setting("SettingsShootingModeNumber"));
    };
    const auto screen = [](const std::string& controller) {
        return [controller](const Dump& d, const Dump&) {
            EXPECT_TRUE(d.view(controller).has_value()) << controller << "\n" << d.text();
        };
    };
    const auto sameScreen = [](const std::string& controller) {
        return [controller](const Dump& d, const Dump&) {
            EXPECT_TRUE(d.view(controller).has_value()) << controller;
            EXPECT_NE(d.feedback().find("notification warning"), std::string::npos) << d.feedback();
        };
    };
    const auto success = [](const Dump& d, const Dump&) {
        EXPECT_NE(d.feedback().find("notification success"), std::string::npos) << d.feedback();
    };
    const auto nothing = [](const Dump& d, const Dump& before) {
        EXPECT_EQ(d.feedback(), "");
        EXPECT_EQ(d.line("settings"), before.line("settings"));
    };
    // The camera roll's opening is only recorded (in the output) for now.
    const auto lastPhoto = [](const Dump& d, const Dump& before) {
        EXPECT_EQ(d.line("settings"), before.line("settings"));
    };
    // A capture is saved seconds after the press (a 12-megapixel picture is rendered and encoded),
    // so each step only must not lose photos; the run's last dump counts one per shutter step.
    const auto shutter = [](const Dump& d, const Dump& before) {
        EXPECT_GE(std::max(d.photos(), 0), std::max(before.photos(), 0));
    };
    const auto camera = [](const Dump& d, const Dump&) {
        EXPECT_EQ(d.feedback().find("warning"), std::string::npos) << d.feedback();
    };

    // Every string of the table, in an order whose each step has a visible effect from the one
    // before, then the key commands.
    const std::vector<Step> steps = {
        {Via::url, "orvela://burst", mode(0)},
        {Via::activity, "com.zulk.orvela.singleShotMode", mode(1)},
        {Via::url, "orvela://timer10", mode(3)},
        {Via::url, "orvela://singleShot", mode(1)},
        {Via::url, "orvela://livePhoto", mode(6)},
        {Via::quickAction, "com.zulk.orvela.depthMode", mode(7)},
        {Via::url, "orvela://depth", warningOnly},
        // Dual photo takes a camera of two lenses, whose warning is dismissed.
        {Via::activity, "com.zulk.orvela.dualPhotoMode", mode(8), std::nullopt,
         "tap 195 506\nwait-until presented SuperViewController 120\nwait-until still 120\n"},
        {Via::url, "orvela://singleShot", mode(1)},
        {Via::activity, "com.zulk.orvela.focusScreen", screen("FocusScreenVC")},
        {Via::quickAction, "com.zulk.orvela.exposureScreen", screen("IsoDurationScreenVC")},
        {Via::activity, "com.zulk.orvela.isoDurationScreen", sameScreen("IsoDurationScreenVC")},
        {Via::quickAction, "com.zulk.orvela.whiteBalanceScreen", screen("WhiteBalanceScreenVC")},
        {Via::activity, "com.zulk.orvela.resetFocus", success},
        {Via::quickAction, "com.zulk.orvela.resetExposure", success},
        {Via::activity, "com.zulk.orvela.resetWhiteBalance", success},
        {Via::quickAction, "com.zulk.orvela.resetCurrentCamera", success},
        {Via::url, "orvela://showLastPhoto", lastPhoto},
        {Via::activity, "com.zulk.orvela.showLastPhoto", lastPhoto},
        {Via::url, "orvela://capturePhoto", shutter},
        {Via::quickAction, "com.zulk.orvela.capturePhoto", shutter},
        {Via::url, "orvela://switchToUltraWideCamera", camera, true},
        {Via::activity, "com.zulk.orvela.switchToUltraWideCamera", camera, false},
        {Via::url, "orvela://switchToTelephotoCamera", camera, true},
        {Via::quickAction, "com.zulk.orvela.switchToTelephotoCamera", camera, false},
        {Via::activity, "com.zulk.orvela.switchToBackCamera", camera, true},
        {Via::url, "orvela://switchToBackCamera", camera, false},
        {Via::url, "orvela://selfieCamera", camera, true},
        {Via::activity, "com.zulk.orvela.switchToSelfieCamera", camera, false},
        {Via::url, "orvela://switchToBackCamera", camera, true},
        {Via::url, "orvela://selectNextBackCamera", camera, true},
        {Via::quickAction, "com.zulk.orvela.selectNextBackCamera", camera, true},
        {Via::url, "orvela://showCameraProfiles", nothing},
        {Via::activity, "com.zulk.orvela.showCameraProfiles", nothing},
        {Via::url, "orvela://", nothing},
        {Via::key, "cmd+f", screen("FocusScreenVC")},
        {Via::key, "cmd+r", success},
        {Via::key, "cmd+e", screen("IsoDurationScreenVC")},
        {Via::key, "cmd+i", sameScreen("IsoDurationScreenVC")},
        {Via::key, "cmd+r", success},
        {Via::key, "cmd+w", screen("WhiteBalanceScreenVC")},
        {Via::key, "cmd+r", success},
        {Via::key, "cmd+l", lastPhoto},
        {Via::key, "space", shutter},
    };

    // The script covers every string of the table.
    for (const auto& [request, entry] : app::ExternalRequestTable::entries()) {
        bool sent = false;
        for (const auto& step : steps) sent = sent || step.request == request;
        const bool byKey = request == "FocusScreen" || request == "ExposureScreen" || request == "IsoDurationScreen" ||
                           request == "WhiteBalanceScreen";
        EXPECT_TRUE(sent || byKey) << request << " is not sent";
    }

    const auto shutterSteps =
        std::count_if(steps.begin(), steps.end(), [](const auto& step) { return step.request.find("apture") != std::string::npos || step.request == "space"; });
    TempHome home;
    // Each step settles: the work it queued is done and its animations have run. The router gives
    // touches back up to a second after a request, on a timer: the fixed wait is that second.
    const std::string settle = "wait-until still 120\nwait 1\nwait-until still 120\n";
    std::string script = "wait-until camera-ready 120\nwait-until still 120\ndump " + (home.path / "dump-0.txt").string() + "\n";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        switch (step.via) {
        case Via::url: script += "open " + step.request + "\n"; break;
        case Via::activity: script += "activity " + step.request + "\n"; break;
        case Via::quickAction: script += "quick-action " + step.request + "\n"; break;
        case Via::key: script += "key " + step.request + "\n"; break;
        }
        script += settle + step.then;
        script += "dump " + (home.path / ("dump-" + std::to_string(i + 1) + ".txt")).string() + "\n";
        // Camera switches are seen in the preview, against the picture before. The picture is taken
        // once the camera has settled: a camera just switched to shows its first frames unfocused
        // and its exposure still on the way, and a slow build can still show them after a second.
        if (step.otherCamera || (i + 1 < steps.size() && steps[i + 1].otherCamera))
            script += "wait-until settled 120\nwait-until still 120\nsnapshot " +
                      (home.path / ("shot-" + std::to_string(i + 1) + ".png")).string() + "\n";
    }
    script += "wait-until library-count >= " + std::to_string(shutterSteps + 1) + " 120\nwait-until idle 120\ndump " +
              (home.path / "dump-last.txt").string() + "\n";
    // JPG keeps each shutter step short: a 12-megapixel HEIF takes seconds to encode.
    // Verbose: the camera roll's opening is read from the log lines.
    // One photo in the library before the run: the last-photo requests open the camera roll over
    // it, and the next request closes the roll before it acts.
    const std::string seed = std::string(ORVELA_RESOURCE_DIR) + "/images/Icon Image@3x.png";
    const auto result = runOrvela(home, script, "--verbose --setting FileFormatNumberBackCamera=0 --import '" + seed + "'");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(Dump(home.path / "dump-last.txt").photos(), static_cast<int>(shutterSteps) + 1) << "a shutter step saved no photo";

    Dump before(home.path / "dump-0.txt");
    ASSERT_TRUE(before.exists());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        SCOPED_TRACE(std::to_string(i + 1) + ": " + step.request);
        const Dump dump(home.path / ("dump-" + std::to_string(i + 1) + ".txt"));
        ASSERT_TRUE(dump.exists());
        EXPECT_EQ(dump.state(), "active");
        // Whatever the request, touches are back by now.
        EXPECT_TRUE(dump.rootTakesTouches()) << dump.view("app::SuperViewController").value_or("no root view");
        step.check(dump, before);
        if (step.otherCamera) {
            const auto shot = gfx::Bitmap::readPNG(home.path / ("shot-" + std::to_string(i + 1) + ".png"));
            const auto previous = gfx::Bitmap::readPNG(home.path / ("shot-" + std::to_string(i) + ".png"));
            const auto preview = dump.frame("PreviewView");
            ASSERT_TRUE(shot && previous && preview);
            const double change = difference(*shot, *previous, *preview, kScale);
            std::printf("step %zu %s: preview changed by %.2f\n", i + 1, step.request.c_str(), change);
            if (*step.otherCamera) {
                EXPECT_GT(change, kOtherCamera);
            } else {
                EXPECT_LT(change, kSameCamera);
            }
        }
        before = dump;
    }
    // Each request for the last photo opened the camera roll.
    std::size_t opened = 0;
    for (auto at = result.errors.find("openCameraRoll animated true stopsSession false"); at != std::string::npos;
         at = result.errors.find("openCameraRoll animated true stopsSession false", at + 1))
        ++opened;
    EXPECT_EQ(opened, 3u) << result.errors;

    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].otherCamera)
            keepForLooking(home.path / ("shot-" + std::to_string(i + 1) + ".png"),
                           "requests-" + std::to_string(i + 1) + ".png");
    keepForLooking(home.path / "stdout.txt", "requests-stdout.txt");
    keepForLooking(home.path / "stderr.txt", "requests-stderr.txt");
}

// ---- Requests around the launch and while not active -----------------------------------------------

TEST(CameraRequestsRun, TheLaunchRequestIsRoutedOnceTheCameraRunsAndWarmRequestsFollow) {
    TempHome home;
    const auto launched = home.path / "launched.txt";
    const auto warm = home.path / "warm.txt";
    // The fixed waits are the router's timer, which gives touches back a second after a request.
    const auto result = runOrvela(home,
                                  "wait-until camera-ready 120\nwait-until still 120\nwait 1\ndump " + launched.string() +
                                      "\nopen orvela://timer10\nwait-until still 120\nwait 1\ndump " + warm.string() + "\n",
                                  "--open orvela://burst");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Dump first(launched);
    EXPECT_EQ(first.setting("SettingsShootingModeNumber"), "0");
    EXPECT_FALSE(first.setting("externalRequestStringForLaunch").has_value());
    EXPECT_TRUE(first.rootTakesTouches());
    // The camera launched by a request is laid out as one launched from the home screen: on the
    // notched phone the preview stands below the sensor housing.
    TempHome plainHome;
    const auto plain = plainHome.path / "plain.txt";
    ASSERT_EQ(runOrvela(plainHome, "wait-until camera-ready 120\nwait-until still 120\ndump " + plain.string() + "\n").status, 0);
    ASSERT_TRUE(Dump(plain).frame("PreviewView"));
    EXPECT_GT(Dump(plain).frame("PreviewView")->origin.y, 0);
    EXPECT_EQ(first.frame("PreviewView"), Dump(plain).frame("PreviewView"));
    // The launch request was let go when it was routed: the first warm request is routed too.
    const Dump second(warm);
    EXPECT_EQ(second.setting("SettingsShootingModeNumber"), "3");
    EXPECT_TRUE(second.rootTakesTouches());
}

TEST(CameraRequestsRun, WithoutCameraAccessALaunchRequestStaysParkedAndTheDeniedScreenTakesTouches) {
    // The launch request waits for a running session, which never comes without camera access:
    // the denied screen's button and the camera roll must still be pressable.
    for (const std::string launch : {"--open orvela://burst", "--quick-action com.zulk.orvela.focusScreen"}) {
        SCOPED_TRACE(launch);
        TempHome home;
        const auto denied = home.path / "denied.txt";
        const auto result = runOrvela(home,
                                      "wait-until idle 120\nwait-until still 120\ntap-shown PRIVACY SETTINGS\n"
                                      "wait-until idle 120\ndump " + denied.string() + "\n",
                                      launch + " --camera-access denied");
        ASSERT_EQ(result.status, 0) << result.errors;
        const Dump dump(denied);
        EXPECT_TRUE(dump.rootTakesTouches()) << dump.text();
        EXPECT_EQ(dump.line("opened-urls"), "app-settings:");
        // Still parked, for a launch that has the camera.
        EXPECT_TRUE(dump.setting("externalRequestStringForLaunch").has_value());
    }
}

TEST(CameraRequestsRun, RequestsWhileNotActiveWaitAndTheLatestIsReplayed) {
    const struct {
        const char* state;
        std::vector<std::string> requests;
        const char* mode;
    } cases[] = {
        {"background", {"open orvela://burst", "open orvela://timer10"}, "3"},
        {"inactive", {"activity com.zulk.orvela.singleShotMode", "open orvela://burst"}, "0"},
    };
    // Each state in a home of its own, side by side.
    e2e::runAtOnce(std::size(cases), 2, [&](std::size_t i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.state);
        TempHome home;
        const auto parked = home.path / "parked.txt";
        const auto replayed = home.path / "replayed.txt";
        std::string script = "wait-until camera-ready 120\nstate " + std::string(c.state) + "\n";
        for (const auto& request : c.requests) script += request + "\nwait-until still 120\n";
        script += "wait-until still 120\ndump " + parked.string() +
                  // The fixed wait is the router's timer, which gives touches back a second after the
                  // replayed request.
                  "\nstate active\nwait-until camera-ready 120\nwait-until still 120\nwait 1\nwait-until still 120\ndump " +
                  replayed.string() + "\n";
        const auto result = runOrvela(home, script);
        ASSERT_EQ(result.status, 0) << result.errors;

        const Dump waiting(parked);
        EXPECT_EQ(waiting.state(), c.state);
        // Only the latest waits; nothing was performed, and touches stay off until the replay.
        const auto last = c.requests.back().substr(c.requests.back().find(' ') + 1);
        EXPECT_EQ(waiting.setting("externalRequestStringWhenActive"), "\"" + last + "\"");
        EXPECT_FALSE(waiting.setting("SettingsShootingModeNumber").has_value());
        EXPECT_FALSE(waiting.rootTakesTouches());

        const Dump done(replayed);
        EXPECT_EQ(done.state(), "active");
        EXPECT_EQ(done.setting("SettingsShootingModeNumber"), c.mode);
        EXPECT_FALSE(done.setting("externalRequestStringWhenActive").has_value());
        EXPECT_TRUE(done.rootTakesTouches());
    });
}

// ---- The blur over the preview --------------------------------------------------------------------
// The blur fades in over 0.2 s once the session has stopped, so the background is pictured a moment later.
// The sharp pictures are taken once the camera has settled: at camera-ready the exposure may still be
// on its way from the start's (on the sanitizer's build, past a fixed half second).

TEST(CameraRequestsRun, TheBackgroundBlursThePreviewAndTheForegroundClearsIt) {
    TempHome home;
    const auto active = home.path / "active.png";
    const auto background = home.path / "background.png";
    const auto again = home.path / "again.png";
    const auto layout = home.path / "layout.txt";
    // The sharp pictures wait until the camera has settled: at camera-ready the exposure is still
    // coming down from the start's.
    const auto result = runOrvela(home, "wait-until settled 120\nwait-until still 120\nsnapshot " + active.string() + "\ndump " +
                                            layout.string() + "\nstate background\nwait-until still 120\nsnapshot " +
                                            background.string() + "\nstate active\nwait-until settled 120\nwait-until still 120\nsnapshot " +
                                            again.string() + "\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto preview = Dump(layout).frame("PreviewView");
    ASSERT_TRUE(preview.has_value());
    const auto sharp = gfx::Bitmap::readPNG(active);
    const auto blurred = gfx::Bitmap::readPNG(background);
    const auto cleared = gfx::Bitmap::readPNG(again);
    ASSERT_TRUE(sharp && blurred && cleared);
    const double sharpDetail = detail(*sharp, *preview, kScale);
    std::printf("detail of the preview: active %.2f, background %.2f, active again %.2f\n", sharpDetail,
                detail(*blurred, *preview, kScale), detail(*cleared, *preview, kScale));
    EXPECT_LT(detail(*blurred, *preview, kScale), sharpDetail / 2);
    EXPECT_GT(detail(*cleared, *preview, kScale), sharpDetail * 0.7);
    // The same scene shows through the blur.
    EXPECT_LT(difference(*sharp, *cleared, *preview, kScale), kSameCamera);
    keepForLooking(active, "blur-active.png");
    keepForLooking(background, "blur-background.png");
    keepForLooking(again, "blur-active-again.png");
}
}  // namespace camera_requests_run_tests
