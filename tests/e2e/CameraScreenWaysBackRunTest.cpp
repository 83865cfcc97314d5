// Every way onto and off the camera screen, by touch, on the notched and the classic phone: the
// quick-settings drawer, the settings sheet (its close button and a drag down), the flash popup,
// the camera-profile pages, the camera roll, each manual screen, each quick guide and tip, the
// first launch's permissions and guides prompt, backgrounding and returning, a turn of the device.
// After each, the camera screen's view tree (views, alphas, touch flags, labels) is what it was
// before. Also the 48 MP switch of the settings sheet, which applies when the sheet closes.
#include "platform/foundation/Value.h"
#include "platform/imaging/ImageSource.h"
#include "tests/e2e/support/CameraScreenTree.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace camera_screen_ways_back_run_tests {
namespace {

using e2e::CameraScreenTree;
using e2e::TempHome;

constexpr const char* kStill = "wait-until still 120\n";

// Where things are on a phone, in window points (from its dumps).
struct Phone {
    const char* name;
    const char *flash, *focus, *quickSettings, *exposure, *whiteBalance;
    const char *shutter, *lensPicker, *cameraRoll;
    const char *drawerClose, *drawerSettings, *sheetClose, *sheetDragDown;
    const char *profilesClose, *cameraRollClose, *histogram;
    std::vector<const char*> permissionRows;
    const char *permissionsContinue, *guidesNotNow;
    bool tips;  // the system offers tips
};

const Phone kNotched{"phone-notched", "51 669", "123 669", "195 669", "267 669", "339 669",
                     "195 760", "321 760", "57 760",
                     "195 597", "39 597", "360 79", "200 70 200 700",
                     "358 516", "39 792", "358 597",
                     {"195 430", "195 502", "195 574"}, "195 770", "195 548", true};
const Phone kClassic{"phone-classic", "63 596", "135 596", "207 596", "279 596", "351 596",
                     "207 682", "345 682", "57 682",
                     "207 528", "41 528", "384 52", "200 45 200 700",
                     "382 376", "39 719", "390 432",
                     {"207 376", "207 448", "207 520"}, "207 696", "207 494", false};

std::string tap(const char* where) { return std::string("tap ") + where + "\n" + kStill; }

// One way off the camera screen and back, as script lines.
struct Way {
    std::string name;
    std::string steps;
};

std::vector<Way> drawerAndSettings(const Phone& p) {
    std::vector<Way> ways = {
        {"the drawer", tap(p.quickSettings) + tap(p.drawerClose)},
        {"the settings sheet closed by its button",
         tap(p.quickSettings) + "tap " + p.drawerSettings + "\nwait-until presented SettingsNC 120\n" + kStill + tap(p.sheetClose)},
        {"the settings sheet dragged down",
         tap(p.quickSettings) + "tap " + p.drawerSettings + "\nwait-until presented SettingsNC 120\n" + kStill + "drag " +
             p.sheetDragDown + " 0.3\nwait-until presented SuperViewController 120\n" + kStill},
    };
    if (p.tips) ways.insert(ways.begin() + 1, {"the drawer opened by the notch badge", tap("48 23") + tap(p.drawerClose)});
    return ways;
}

std::vector<Way> popupsAndPages(const Phone& p) {
    return {
        {"the flash popup", tap(p.flash) + tap("300 200")},
        {"the camera-profile pages", std::string("hold ") + p.lensPicker + " 1\n" + kStill + tap(p.profilesClose)},
        {"the camera roll", "tap " + std::string(p.cameraRoll) + "\nwait-until presented CameraRollVC 120\n" + kStill + "tap " +
                                p.cameraRollClose + "\nwait-until presented SuperViewController 120\n" + kStill},
    };
}

std::vector<Way> screensAndStates(const Phone& p) {
    return {
        {"the focus screen", tap(p.focus) + tap(p.focus)},
        {"the ISO and duration screen", tap(p.exposure) + tap(p.exposure)},
        {"the white-balance screen", tap(p.whiteBalance) + tap(p.whiteBalance)},
        {"the background", std::string("state background\n") + kStill + "state active\n" + kStill},
        {"a turn of the device", std::string("orient landscape-left\n") + kStill + "orient portrait\n" + kStill},
    };
}

// A guide's three steps: next, next, close (the overlay's buttons sit on the lens picker and the
// shutter).
std::string throughGuide(const Phone& p) { return tap(p.lensPicker) + tap(p.lensPicker) + tap(p.shutter); }

class CameraScreenWaysBack : public ::testing::Test {
protected:
    // Runs orvela on the phone with the script, its settings and library in the folder `data` of
    // the home (its output beside it, in `data`-output); the dumps it names are files of the home.
    void run(const Phone& phone, const std::string& script, const std::string& options, const std::string& data = "home") {
        const auto file = home.write(data + ".txt", script);
        const auto output = home.path / (data + "-output");
        fs::create_directories(output);
        const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                            "--headless --device " + std::string(phone.name) + " --home " +
                                                (home.path / data).string() + " --script " + file.string() + " " + options,
                                            output);
        ASSERT_EQ(result.status, 0) << result.errors;
    }
    std::string dumpLine(const std::string& name) const { return "dump " + (home.path / name).string() + "\n"; }
    std::string tree(const std::string& name) const { return CameraScreenTree::fromDump(e2e::readFile(home.path / name)); }

    // Goes each way in one run, looking at the tree before the first and after each.
    void walk(const Phone& phone, const std::vector<Way>& ways, const std::string& options, const std::string& first = "") {
        std::string script = "wait-until camera-ready 120\n" + first + kStill + dumpLine("before.txt");
        for (std::size_t i = 0; i < ways.size(); ++i) script += ways[i].steps + dumpLine("after" + std::to_string(i) + ".txt");
        run(phone, script, std::string(e2e::kGuidesSeen) + " " + options);
        if (HasFatalFailure()) return;
        const auto before = tree("before.txt");
        ASSERT_NE(before, "");
        for (std::size_t i = 0; i < ways.size(); ++i)
            EXPECT_EQ(CameraScreenTree::differences(before, tree("after" + std::to_string(i) + ".txt")), "")
                << "back from " << ways[i].name;
    }
    // The tree of the camera screen as a plain launch on the phone leaves it (with settings of its
    // own).
    std::string plainTree(const Phone& phone) {
        run(phone, std::string("wait-until camera-ready 120\n") + kStill + dumpLine("plain.txt"), e2e::kGuidesSeen, "plain");
        return tree("plain.txt");
    }
    // The plain tree, from a launch of its own that runs beside `walk` (they are independent).
    std::string plainTreeBeside(const Phone& phone, const std::function<void()>& walk) {
        std::string plain;
        e2e::runSideBySide({[&] { plain = plainTree(phone); }, walk});
        return plain;
    }

    TempHome home;
};

TEST_F(CameraScreenWaysBack, TheDrawerAndTheSettingsSheetOnTheNotchedPhone) { walk(kNotched, drawerAndSettings(kNotched), ""); }
TEST_F(CameraScreenWaysBack, TheDrawerAndTheSettingsSheetOnTheClassicPhone) { walk(kClassic, drawerAndSettings(kClassic), ""); }

// The photos these walks take only have to be there (or be of a size): JPEG, far quicker to save
// than the default HEIF.
constexpr const char* kJpeg = "--setting FileFormatNumberBackCamera=0";

// The camera roll opens on the newest photo: one is taken first.
TEST_F(CameraScreenWaysBack, PopupsAndPagesOnTheNotchedPhone) {
    walk(kNotched, popupsAndPages(kNotched), std::string("--photos-answer granted ") + kJpeg,
         tap(kNotched.shutter) + "wait-until library-count >= 1 120\nwait-until idle 120\n");
}
TEST_F(CameraScreenWaysBack, PopupsAndPagesOnTheClassicPhone) {
    walk(kClassic, popupsAndPages(kClassic), std::string("--photos-answer granted ") + kJpeg,
         tap(kClassic.shutter) + "wait-until library-count >= 1 120\nwait-until idle 120\n");
}

TEST_F(CameraScreenWaysBack, ManualScreensBackgroundAndTurnOnTheNotchedPhone) { walk(kNotched, screensAndStates(kNotched), ""); }
TEST_F(CameraScreenWaysBack, ManualScreensBackgroundAndTurnOnTheClassicPhone) { walk(kClassic, screensAndStates(kClassic), ""); }

// The tips come more than two days after the first launch, on systems that have them.
TEST_F(CameraScreenWaysBack, TheTipsOnTheNotchedPhone) {
    const Phone& p = kNotched;
    walk(p,
         {{"the quick-timer tip", tap(p.quickSettings) + "tap " + p.drawerClose +
                                      "\nwait-until presented TipPopoverViewController 120\n" + kStill + tap("300 300")},
          {"the histogram tip", "tap " + std::string(p.histogram) + "\nwait-until presented TipPopoverViewController 120\n" +
                                    kStill + tap("300 400") + tap(p.histogram)}},
         "--setting FistAppLaunchTimeStamp=2020-01-01T00:00:00+00:00");
}

class CameraScreenGuides : public CameraScreenWaysBack {
protected:
    // Each manual screen's quick guide, gone through and closed: the exposure screen's at launch
    // (against a plain launch), then the others as their screens open for the first time.
    void walkGuides(const Phone& p) {
        const std::vector<std::pair<const char*, const char*>> screens = {
            {"focus", p.focus}, {"ISO and duration", p.exposure}, {"white balance", p.whiteBalance}};
        std::string script = std::string("wait-until camera-ready 120\n") + kStill + dumpLine("shown.txt") + throughGuide(p) +
                             dumpLine("exposure.txt");
        for (std::size_t i = 0; i < screens.size(); ++i)
            script += tap(screens[i].second) + dumpLine("shown" + std::to_string(i) + ".txt") + throughGuide(p) +
                      tap(screens[i].second) + dumpLine("guide" + std::to_string(i) + ".txt");
        const auto plain = plainTreeBeside(p, [&] { run(p, script, ""); });
        if (HasFatalFailure()) return;
        ASSERT_NE(plain, "");
        for (const std::string shown : {"shown.txt", "shown0.txt", "shown1.txt", "shown2.txt"})
            EXPECT_NE(e2e::readFile(home.path / shown).find("[OnboardingViewController]"), std::string::npos) << "a guide in " << shown;
        EXPECT_EQ(CameraScreenTree::differences(plain, tree("exposure.txt")), "") << "after the exposure screen's guide";
        for (std::size_t i = 0; i < screens.size(); ++i)
            EXPECT_EQ(CameraScreenTree::differences(plain, tree("guide" + std::to_string(i) + ".txt")), "")
                << "after the " << screens[i].first << " screen's guide";
    }
    // The first launch: the permissions screen answered, then NOT NOW to the guides' prompt.
    void walkFirstLaunch(const Phone& p) {
        std::string script = std::string("wait-until presented PermissionsVC 120\n") + kStill;
        for (const char* row : p.permissionRows) script += tap(row);
        script += "tap " + std::string(p.permissionsContinue) + "\nwait-until presented AlertVC 120\n" + kStill + "tap " +
                  p.guidesNotNow + "\nwait-until presented SuperViewController 120\nwait-until camera-ready 120\n" + kStill +
                  dumpLine("first.txt");
        const auto plain = plainTreeBeside(p, [&] { run(p, script, "--camera-access notDetermined"); });
        if (HasFatalFailure()) return;
        ASSERT_NE(plain, "");
        EXPECT_EQ(CameraScreenTree::differences(plain, tree("first.txt")), "") << "after NOT NOW to the guides";
    }
};

TEST_F(CameraScreenGuides, EachQuickGuideOnTheNotchedPhone) { walkGuides(kNotched); }
TEST_F(CameraScreenGuides, EachQuickGuideOnTheClassicPhone) { walkGuides(kClassic); }
TEST_F(CameraScreenGuides, TheFirstLaunchOnTheNotchedPhone) { walkFirstLaunch(kNotched); }
TEST_F(CameraScreenGuides, TheFirstLaunchOnTheClassicPhone) { walkFirstLaunch(kClassic); }

// The 48 MP switch turned on in the sheet: the indicator shows once the sheet has closed and the
// next photo has the largest size, in the same run.
TEST_F(CameraScreenWaysBack, TheMaximumResolutionSwitchAppliesWhenTheSheetCloses) {
    const Phone& p = kNotched;
    const std::string script = std::string("wait-until camera-ready 120\n") + kStill + dumpLine("before.txt") +
                               tap(p.quickSettings) + "tap " + p.drawerSettings + "\nwait-until presented SettingsNC 120\n" +
                               kStill + tap("308 736") + tap(p.sheetClose) + dumpLine("after.txt") + "tap " + p.shutter +
                               "\nwait-until library-count >= 1 300\nwait-until idle 300\n";
    run(p, script, std::string(e2e::kGuidesSeen) + " --photos-answer granted " + kJpeg);
    if (HasFatalFailure()) return;
    const auto before = tree("before.txt"), after = tree("after.txt");
    EXPECT_NE(before.find("layer     \"Maximum Resolution Indicator\" opacity 0\n"), std::string::npos) << before;
    EXPECT_NE(after.find("layer     \"Maximum Resolution Indicator\"\n"), std::string::npos) << after;
    EXPECT_NE(e2e::readFile(home.path / "after.txt").find("\"maxResolutionEnabled\":true"), std::string::npos);

    fs::path photo;
    for (const auto& entry : fs::recursive_directory_iterator(home.path / "home" / "data" / "photos" / "originals"))
        if (entry.is_regular_file()) photo = entry.path();
    ASSERT_FALSE(photo.empty());
    const auto source = imaging::ImageSource::createWithFile(photo).valueOr(nullptr);
    ASSERT_TRUE(source);
    const auto properties = source->properties(0);
    ASSERT_TRUE(properties);
    const auto width = properties->find("PixelWidth"), height = properties->find("PixelHeight");
    ASSERT_TRUE(width && height);
    EXPECT_EQ(width->intValue().value_or(0) * height->intValue().value_or(0), 6048 * 8064) << "a 48 MP photo";
}

}  // namespace
}  // namespace camera_screen_ways_back_run_tests
