// A walk of every screen a user can reach, on each device upright and sideways, by script on the
// virtual clock: the first launch's permissions screen; the camera screen in each shooting mode;
// the flash popup and the quick-settings drawer; the ISO and duration, focus, white-balance (with
// its presets and gray card) and exposure screens; the focus and camera-roll menus with the
// question a delete asks; the camera profiles; the self-timer's countdown; the grid, level,
// histograms, clipping and peaking; the settings sheet with its pages and alerts; and the camera
// roll on photos of five formats: the photo page, the metadata viewer, the grid and the albums
// (the sheet and the albums in the dark appearance too).
// Each screen's dump and snapshot are kept: the test checks that every screen was reached and
// that none of its labelled controls is cut off by the window, not what it looks like.
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/e2e/support/ViewFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace screen_walk_run_tests {
namespace {

using Frame = e2e::ViewFrame;

// Whether a line of the dump holds `part` and does not say that its view is hidden.
bool showsLine(const std::string& dump, const std::string& part) {
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos && line.find(" hidden") == std::string::npos) return true;
    return false;
}

std::string lineStarting(const std::string& dump, const std::string& prefix) {
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return line;
    return "";
}

// The labelled views that can be seen (neither they nor a view above them hidden or transparent)
// and lie more than half outside the window; views in a scrolling list or a picker are left out,
// as their rows go out of sight by design.
std::vector<std::string> cutOff(const std::string& dump) {
    static const std::regex viewLine(R"(^view( +)(\S+)(?: \[[^\]]*\])? \((-?[\d.e+-]+), (-?[\d.e+-]+), (-?[\d.e+-]+), (-?[\d.e+-]+)\)(.*)$)");
    static const std::regex transparent(R"( alpha 0(\s|$))");
    struct Open {
        std::size_t depth;
        bool unseen, scrolls;
    };
    std::vector<Open> above;
    std::vector<std::string> found;
    double windowWidth = -1, windowHeight = -1;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, viewLine)) continue;
        const std::size_t depth = m[1].length();
        const std::string kind = m[2], rest = m[7];
        const double x = std::stod(m[3]), y = std::stod(m[4]), w = std::stod(m[5]), h = std::stod(m[6]);
        while (!above.empty() && above.back().depth >= depth) above.pop_back();
        bool unseen = rest.find(" hidden") != std::string::npos || std::regex_search(rest, transparent);
        bool scrolls = false;
        for (const char* list : {"ScrollView", "TableView", "CollectionView", "PickerView"})
            scrolls = scrolls || kind.find(list) != std::string::npos;
        for (const auto& each : above) unseen = unseen || each.unseen, scrolls = scrolls || each.scrolls;
        above.push_back({depth, unseen, scrolls});
        if (windowWidth < 0) {
            windowWidth = w, windowHeight = h;
            continue;
        }
        if (unseen || scrolls || rest.find(" label \"") == std::string::npos || w <= 0 || h <= 0) continue;
        const double inX = std::max(0.0, std::min(x + w, windowWidth) - std::max(x, 0.0));
        const double inY = std::max(0.0, std::min(y + h, windowHeight) - std::max(y, 0.0));
        if (inX * inY < 0.5 * w * h) found.push_back(line);
    }
    return found;
}

struct Format {
    const char* type;
    const char* extension;
};

constexpr std::array<Format, 5> kFormats = {{
    {"public.heic", "heic"},
    {"public.jpeg", "jpg"},
    {"public.png", "png"},
    {"public.tiff", "tiff"},
    {"com.adobe.raw-image", "dng"},
}};

// A small photo of the format with a gradient of its own, so that each cell and page differs.
fs::path writePhoto(const fs::path& folder, std::size_t index) {
    const auto& format = kFormats[index];
    const bool raw = std::string(format.extension) == "dng";
    auto pixels = imaging::PixelBuffer::make(480, 360, raw ? imaging::PixelFormat::bayer16 : imaging::PixelFormat::bgra8);
    for (int y = 0; y < pixels->height(); ++y) {
        std::uint8_t* row = pixels->row(y);
        for (int x = 0; x < pixels->width(); ++x) {
            if (raw) {
                reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(8000 + x * 80 + y * 40);
                continue;
            }
            row[4 * x] = static_cast<std::uint8_t>(index * 50);
            row[4 * x + 1] = static_cast<std::uint8_t>(y * 255 / 360);
            row[4 * x + 2] = static_cast<std::uint8_t>(x * 255 / 480);
            row[4 * x + 3] = 255;
        }
    }
    auto destination = imaging::ImageDestination::createWithData(format.type).valueOr(nullptr);
    EXPECT_TRUE(destination && destination->addImage(imaging::Image::make(pixels), {})) << format.extension;
    EXPECT_TRUE(destination && destination->finalize()) << format.extension;
    const auto path = folder / ("photo-" + std::to_string(index) + "." + format.extension);
    if (destination) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(destination->data().data()), static_cast<std::streamsize>(destination->data().size()));
    }
    return path;
}

constexpr const char* kStill = "wait-until still 120\n";
// The four manual screens' first-use guides counted as seen, and the aids each drawn by a setting.
constexpr const char* kAids = "--setting QuickSettingsGridNumber=1 --setting QuickSettingsLevelNumber=1 --setting HistogramVisible=1 "
                              "--setting HistogramVisibleWB=1 --setting HighlightShadowAlertVisible=true "
                              "--setting FocusPeakingViewVisible=true";

// A screen of the walk and what a line of its dump shows, not hidden, once it is reached.
struct Screen {
    std::string name;
    std::string shows;
};

// One device held one way: the runs of the walk, each in a home of its own, with its screens'
// dumps and snapshots in one folder.
class Walk {
public:
    Walk(std::string device, std::string orientation, fs::path folder, std::string imports)
        : device_(std::move(device)), orientation_(std::move(orientation)), folder_(std::move(folder)), imports_(std::move(imports)) {
        fs::create_directories(folder_);
    }

    std::string tag() const { return device_ + " " + orientation_; }
    const std::vector<Screen>& screens() const { return screens_; }
    std::string file(const std::string& name) const { return (folder_ / name).string(); }
    std::string dump(const std::string& name) const { return e2e::readFile(file(name + ".txt")); }

    // Turns the device, then waits for the interface to follow.
    std::string turn() const { return "orient " + orientation_ + "\n" + kStill; }
    // Waits for the screen to settle (unless it is caught moving), then dumps and snapshots it;
    // `shows` is what its dump holds.
    std::string shoot(const std::string& name, const std::string& shows, bool settled = true) {
        screens_.push_back({name, shows});
        return std::string(settled ? kStill : "") + "dump " + file(name + ".txt") + "\nsnapshot " + file(name + ".png") + "\n";
    }

    // Runs the script in a fresh home; every line of it must succeed.
    void run(const std::string& name, const std::string& script, const std::string& options = "") const {
        const fs::path home = folder_ / ("home-" + name);
        fs::create_directories(home);
        const auto scriptFile = folder_ / (name + ".txt");
        std::ofstream(scriptFile) << script;
        const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                            std::string(e2e::kGuidesSeen) + " --headless --virtual-clock --device " + device_ +
                                                " --home " + home.string() + " --photos-answer granted" + imports_ + " " + options +
                                                " --script " + scriptFile.string(),
                                            home);
        EXPECT_EQ(result.status, 0) << tag() << " " << name << ": " << result.errors;
        EXPECT_EQ(result.errors, "") << tag() << " " << name;
    }

private:
    std::string device_, orientation_;
    fs::path folder_;
    std::string imports_;
    std::vector<Screen> screens_;
};

// Walks every screen on the device held one way, in six runs: one to find where the unlabelled
// buttons are, then the first launch, the camera screen and its controls, the aids, the settings
// and the camera roll.
void walkEveryScreen(Walk& walk, const std::string& device) {
    walk.run("probe", "wait-until camera-ready 120\n" + walk.turn() + "dump " + walk.file("probe-camera.txt") + "\nkey cmd+w\n" + kStill +
                          "dump " + walk.file("probe-white-balance.txt") +
                          "\nkey cmd+l\nwait-until idle 60\nkey cmd+l\nwait-until presented CameraRollVC 120\n" + kStill + "dump " +
                          walk.file("probe-roll.txt") + "\n");
    const auto camera = walk.dump("probe-camera");
    const auto whiteBalance = walk.dump("probe-white-balance");
    const auto buttons = Frame::allOf(camera, "ControlCenterButton ");
    const auto roll = Frame::allOf(camera, "CameraRollButton ");
    const auto window = Frame::allOf(camera, "ui::Window ");
    const auto panel = Frame::allOf(walk.dump("probe-roll"), "[ExifViewVC]");
    ASSERT_EQ(buttons.size(), 5u) << walk.tag() << "\n" << camera;
    ASSERT_FALSE(roll.empty() || window.empty() || panel.empty()) << walk.tag();
    // The control centre's buttons by what they do: flash, focus, quick settings, exposure, white
    // balance (the tablet's column holds them in another order).
    const std::array<std::size_t, 5> order = device == "tablet" ? std::array<std::size_t, 5>{2, 3, 4, 0, 1}
                                                                 : std::array<std::size_t, 5>{0, 1, 2, 3, 4};
    const Frame flash = buttons[order[0]], focus = buttons[order[1]], quickSettings = buttons[order[2]], wb = buttons[order[4]];
    const double width = window.front().w, height = window.front().h;
    // Without a control strip the white-balance screen's buttons carry no label: the preset button
    // first, the gray card's eighth.
    std::string presets = "tap-shown whiteBalancePresetsButton2\n", grayCard = "tap-shown whiteBalanceManualButton\n";
    if (whiteBalance.find("whiteBalancePresetsButton2") == std::string::npos) {
        const auto screenButtons = Frame::allOf(whiteBalance, "PreviewScreenButton ");
        ASSERT_GE(screenButtons.size(), 8u) << walk.tag() << "\n" << whiteBalance;
        presets = "tap " + screenButtons[0].middle() + "\n";
        grayCard = "tap " + screenButtons[7].middle() + "\n";
    }
    std::ostringstream cornerTap;
    cornerTap << "tap 5 " << height / 2 << "\n" << kStill;
    const std::string corner = cornerTap.str();
    const auto drag = [](double x0, double y0, double x1, double y1) {
        std::ostringstream out;
        out << "drag " << x0 << ' ' << y0 << ' ' << x1 << ' ' << y1 << " 0.5\n" << kStill;
        return out.str();
    };

    std::vector<std::function<void()>> runs;
    // The first launch asks for the camera.
    runs.push_back([&walk, script = "wait-until presented PermissionsVC 120\n" + walk.turn() + walk.shoot("onboarding", "> PermissionsVC")] {
        walk.run("onboarding", script, "--camera-access notDetermined");
    });

    // The camera screen (the library asked for first, so that the camera-roll button shows the
    // newest photo), its modes, the control centre, the manual screens, the menus, the profiles and
    // the countdown.
    std::string s = "wait-until camera-ready 120\nkey cmd+l\nwait-until idle 60\n" + walk.turn() + walk.shoot("camera", "[ExposureScreenVC]");
    for (const auto& [mode, request] : {std::pair{"burst", "open orvela://burst"}, std::pair{"live-photo", "open orvela://livePhoto"},
                                        std::pair{"depth", "open orvela://depth"},
                                        std::pair{"dual-photo", "activity com.zulk.orvela.dualPhotoMode"},
                                        std::pair{"timer", "open orvela://timer10"}, std::pair{"single", "open orvela://singleShot"}}) {
        s += std::string(request) + "\nwait-until camera-ready 120\n" + walk.shoot(std::string("mode-") + mode, "[MainViewController]");
        // The dual camera's warning, once, where there is one.
        if (std::string(mode) == "depth" && device != "phone-classic") s += "tap-shown CONTINUE\n" + std::string(kStill);
    }
    s += "tap " + flash.middle() + "\n" + walk.shoot("flash-popup", "[ControlCenterPopup]") + corner;
    s += "tap " + quickSettings.middle() + "\n" + walk.shoot("quick-settings", "[ShootingModeVC]") + "tap-shown Close Quick Settings\n" + kStill;
    s += "key cmd+i\n" + walk.shoot("iso-duration", "[IsoDurationScreenVC]");
    s += "key cmd+f\n" + walk.shoot("focus", "[FocusScreenVC]");
    s += "key cmd+w\n" + walk.shoot("white-balance", "[WhiteBalanceScreenVC]") + presets +
         walk.shoot("white-balance-presets", "white-balance locked temperature");
    s += grayCard + "wait-until shown Position Neutral Color Below 120\n" + walk.shoot("gray-card", "[ManualWBScreenVC]") + "tap-shown Cancel\n" + kStill;
    s += "tap " + wb.middle() + "\n" + kStill + walk.shoot("exposure", "[ExposureScreenVC]");
    s += "hold " + focus.middle() + " 0.8\nwait-until shown FOCUS 120\n" + walk.shoot("menu-focus", "> ui::ContextMenuViewController") + corner;
    s += "hold " + roll.front().middle() + " 0.8\n" + walk.shoot("menu-camera-roll", "> ui::ContextMenuViewController") +
         "tap-shown Delete\nwait-until presented AlertController 120\n" + walk.shoot("question-delete", "button \"Don't Allow\"") +
         "tap-shown Don't Allow\n" + kStill;
    s += "hold-shown Camera Choice Button 1\n" + walk.shoot("camera-profiles", "[CameraProfilePC]") + "tap-shown Close\n" + kStill;
    // Three seconds into the countdown. A request that changes the mode gives touches back a second
    // after it (the fixed wait); the countdown's label then reads 7.
    s += "open orvela://timer10\nwait-until camera-ready 120\n" + std::string(kStill) + "wait 1\ntap-shown Shutter Button\nwait 3\n" +
         "wait-until shown 7 1\n" + walk.shoot("self-timer", "label \"7\"", false);
    runs.push_back([&walk, s] { walk.run("camera", s); });

    // The aids: grid, level, histogram and clipping over the exposure screen, peaking over the
    // focus screen, the white balance's histogram.
    s = "wait-until camera-ready 120\n" + walk.turn() + walk.shoot("aids-exposure", "[ExposureScreenVC]") + "key cmd+f\n" +
        walk.shoot("aids-focus", "[FocusScreenVC]") + "key cmd+w\n" + walk.shoot("aids-white-balance", "[WhiteBalanceScreenVC]");
    runs.push_back([&walk, s] { walk.run("aids", s, kAids); });

    // The settings sheet, its alerts and pages: those at its end first, then those a little way up
    // (sideways the sheet shows only a few rows).
    const std::string back = std::string("tap-shown \u2039 Settings\n") + kStill;
    s = "wait-until camera-ready 120\n" + walk.turn() + "tap " + quickSettings.middle() + "\n" + kStill +
        "tap-shown Settings\nwait-until presented SettingsNC 120\n" + walk.shoot("settings", "> SettingsNC") + "appearance dark\n" +
        walk.shoot("settings-dark", "> SettingsNC") + "appearance light\n" + kStill;
    s += "tap-shown Quick Guides\nwait-until presented app::AlertVC 120\n" + walk.shoot("alert-quick-guides", "> SettingsNC > app::AlertVC") +
         "tap-shown CANCEL\n" + kStill;
    for (int i = 0; i < 5; ++i) s += drag(width / 2, height * 0.8, width / 2, height * 0.2);
    s += walk.shoot("settings-end", "label \"About Orvela\"");
    s += "tap-shown About Orvela\n" + walk.shoot("settings-about", "[AboutOrvelaTC]") + back;
    s += "tap-shown Contact Us\nwait-until presented ui::AlertController 120\n" +
         walk.shoot("alert-contact-us", "> SettingsNC > ui::AlertController") + "tap-shown OK\n" + kStill;
    for (int i = 0; i < 2; ++i) s += drag(width / 2, height * 0.45, width / 2, height * 0.45 + 150);
    s += "tap-shown Siri Shortcuts\n" + walk.shoot("settings-siri-shortcuts", "[SiriShortcutsVC]") + back;
    s += "tap-shown Camera Specifications\n" + walk.shoot("settings-camera-specifications", "[DeviceInfoVC]") + back;
    runs.push_back([&walk, s] { walk.run("settings", s); });

    // The camera roll: the photo page of the newest photo, the metadata viewer dragged up from the
    // panel, the grid and the albums.
    const double panelMiddle = panel.front().x + panel.front().w / 2;
    s = "wait-until camera-ready 120\n" + walk.turn() + "key cmd+l\nwait-until idle 60\nkey cmd+l\nwait-until presented CameraRollVC 120\n" +
        walk.shoot("photo-page", "[CameraRollPhotoVC]") + drag(panelMiddle, panel.front().y + 20, panelMiddle, height * 0.2) +
        walk.shoot("metadata", "[ExifViewVC]") + drag(panelMiddle, height * 0.25, panelMiddle, height * 0.95) +
        "tap-shown \u2039 All Photos\n" + walk.shoot("grid", "CameraRollGCell ") + "tap-shown \u2039 Albums\n" +
        walk.shoot("albums", "[CameraRollAlbumListCG]") + "appearance dark\n" + walk.shoot("albums-dark", "[CameraRollAlbumListCG]");
    runs.push_back([&walk, s] { walk.run("roll", s); });
    e2e::runSideBySide(runs, 2);
}

// Every screen was reached, shows what it should, is drawn whole at the screen's size and keeps
// its labelled controls inside the window. The snapshots are kept for looking.
void checkScreens(const Walk& walk, const std::string& name) {
    for (const auto& screen : walk.screens()) {
        SCOPED_TRACE(walk.tag() + " " + screen.name);
        const auto dump = walk.dump(screen.name);
        ASSERT_FALSE(dump.empty()) << "not reached";
        EXPECT_TRUE(showsLine(dump, screen.shows)) << "does not show " << screen.shows << "\n" << dump;
        const auto window = Frame::allOf(dump, "ui::Window ");
        ASSERT_FALSE(window.empty());
        const auto picture = gfx::Bitmap::readPNG(walk.file(screen.name + ".png"));
        ASSERT_TRUE(picture) << picture.error();
        EXPECT_EQ(picture->pixelWidth() * window.front().h, picture->pixelHeight() * window.front().w) << "a snapshot of another shape";
        for (const auto& line : cutOff(dump)) ADD_FAILURE() << "cut off by the window: " << line;
        e2e::keepForLooking(walk.file(screen.name + ".png"), "walk-" + name + "-" + screen.name + ".png");
    }
}

class ScreenWalkRunTest : public ::testing::TestWithParam<const char*> {};

}  // namespace

// Upright and sideways, the device shows every screen, the permissions screen standing upright
// either way and every other screen turned with the device.
TEST_P(ScreenWalkRunTest, EveryScreenIsReachedUprightAndSideways) {
    const std::string device = GetParam();
    e2e::TempHome home;
    std::string imports;
    for (std::size_t i = 0; i < kFormats.size(); ++i) {
        const auto photo = writePhoto(home.path, i);
        imports += " --import " + photo.string();
        // Kept beside the snapshots, so that the same walk can be taken on another build.
        e2e::keepForLooking(photo, "walk-" + photo.filename().string());
    }
    std::vector<Walk> walks;
    walks.emplace_back(device, "portrait", home.path / "portrait", imports);
    walks.emplace_back(device, "landscape-left", home.path / "landscape", imports);
    e2e::runSideBySide({[&] { walkEveryScreen(walks[0], device); }, [&] { walkEveryScreen(walks[1], device); }}, 2);
    for (auto& walk : walks) {
        const bool sideways = &walk == &walks[1];
        checkScreens(walk, device + (sideways ? "-landscape" : "-portrait"));
        for (const auto& screen : walk.screens()) {
            const auto orientation = lineStarting(walk.dump(screen.name), "orientation ");
            EXPECT_EQ(orientation, "orientation " + std::string(sideways && screen.name != "onboarding" ? "landscape-left" : "portrait"))
                << walk.tag() << " " << screen.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreenWalkRunTest, ::testing::Values("phone-notched", "phone-classic", "tablet"),
                         [](const ::testing::TestParamInfo<const char*>& device) {
                             std::string name = device.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

}  // namespace screen_walk_run_tests
