// The first launch and the guides run by script on the device host: the permissions screen with
// the animated icon, the answers and CONTINUE, the denied screen and its settings button, the
// focus screen's quick guide step by step, and the quick-timer tip once the drawer has closed.
// Read from the host's dumps and snapshots, which are kept for looking.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/e2e/support/ViewFrame.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace onboarding_run_tests {
namespace {

using e2e::keepForLooking;
using e2e::TempHome;

e2e::ProcessResult runOrvela(const TempHome& home, const std::string& script, const std::string& more) {
    const auto file = home.write("script.txt", script);
    return e2e::runProgram(ORVELA_EXECUTABLE,
                           "--headless --device phone-notched --home " + home.path.string() + " --script " +
                               file.string() + " " + more,
                           home.path);
}

// One `dump` of the host, read by line.
class Dump {
public:
    explicit Dump(const fs::path& file) : text_(e2e::readFile(file)) {}
    const std::string& text() const { return text_; }
    std::string line(const std::string& prefix) const {
        std::istringstream in(text_);
        for (std::string each; std::getline(in, each);)
            if (each.rfind(prefix + " ", 0) == 0) return each.substr(prefix.size() + 1);
        return "";
    }
    // The first view line naming the class or the controller.
    std::optional<std::string> view(const std::string& name) const {
        std::istringstream in(text_);
        for (std::string each; std::getline(in, each);)
            if (each.rfind("view ", 0) == 0 &&
                (each.find(" " + name + " ") != std::string::npos || each.find("[" + name + "]") != std::string::npos))
                return each;
        return std::nullopt;
    }
    bool has(const std::string& fragment) const { return text_.find(fragment) != std::string::npos; }

private:
    std::string text_;
};

// Whether the picture shows a saturated colour inside a region (in points, 3 pixels a point).
bool showsColour(const gfx::Bitmap& image, int x0, int y0, int x1, int y1) {
    for (int y = y0 * 3; y < y1 * 3; y += 2)
        for (int x = x0 * 3; x < x1 * 3; x += 2) {
            const auto p = image.pixel(x, y);
            const int high = std::max({p.r, p.g, p.b}), low = std::min({p.r, p.g, p.b});
            if (high - low > 120) return true;
        }
    return false;
}

// The rows lie 72 points apart round the middle 80 points below the screen's; CONTINUE sits above
// the bottom margin.
const std::string kAnswerAll = "tap 195 430\nwait-until still 120\ntap 195 502\nwait-until still 120\ntap 195 574\nwait-until still 120\n";

TEST(OnboardingRun, FirstLaunchShowsTheAnimatedIconAndAnsweringLeadsToTheLivePreview) {
    TempHome home;
    const auto file = [&](const std::string& name) { return (home.path / name).string(); };
    const auto result = runOrvela(home,
                                  "wait-until presented PermissionsVC 120\nwait-until still 120\nsnapshot " + file("asking.png") + "\ndump " +
                                      file("asking.txt") + "\n" + kAnswerAll + "snapshot " + file("answered.png") + "\ndump " +
                                      file("answered.txt") + "\ntap 195 770\nwait-until presented AlertVC 120\nwait-until still 120\n"
                                      "tap 195 548\nwait-until presented SuperViewController 120\nwait-until camera-ready 120\ndump " +
                                      file("live.txt") + "\n",
                                  "--camera-access notDetermined");
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(file("asking.png"), "onboarding-permissions.png");
    keepForLooking(file("answered.png"), "onboarding-permissions-answered.png");

    const Dump asking(file("asking.txt"));
    EXPECT_EQ(asking.line("controllers"), "app::SuperViewController > PermissionsVC");
    const auto icon = asking.view("IconView");
    ASSERT_TRUE(icon) << asking.text();
    EXPECT_NE(icon->find("(131, 202, 128, 128)"), std::string::npos) << *icon;
    // The icon has played: its coloured bars show; CONTINUE is not there yet.
    const auto asked = gfx::Bitmap::readPNG(file("asking.png"));
    ASSERT_TRUE(asked);
    EXPECT_TRUE(showsColour(*asked, 131, 202, 259, 330));
    EXPECT_TRUE(std::regex_search(asking.text(), std::regex("PermissionsButton \\([0-9.]+, 746, [0-9.]+, 48\\) alpha 0\n")))
        << asking.text();

    const Dump answered(file("answered.txt"));
    EXPECT_EQ(answered.line("feedback"),
              "impact medium, prepare impact, impact medium, prepare impact, impact medium, prepare impact");
    EXPECT_TRUE(std::regex_search(answered.text(), std::regex("PermissionsButton \\([0-9.]+, 746, [0-9.]+, 48\\)\n")))
        << answered.text();

    // CONTINUE, then NOT NOW on the guides' prompt: the camera with the first launch's full date.
    const Dump live(file("live.txt"));
    EXPECT_EQ(live.line("controllers"), "app::SuperViewController");
    EXPECT_TRUE(live.view("PreviewView"));
    EXPECT_TRUE(std::regex_search(live.line("settings"),
                                  std::regex("\"FistAppLaunchTimeStamp\":\"\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}[-+]\\d{2}:\\d{2}\"")))
        << live.line("settings");
}

TEST(OnboardingRun, WithTheCameraRefusedTheDeniedScreenOpensTheSettingsPage) {
    TempHome home;
    const auto file = [&](const std::string& name) { return (home.path / name).string(); };
    const auto result = runOrvela(home,
                                  "wait-until presented PermissionsVC 120\nwait-until still 120\n" + kAnswerAll +
                                      "tap 195 770\nwait-until shown Camera Access Denied 120\nwait-until presented SuperViewController 120\n"
                                      "wait-until still 120\nsnapshot " + file("denied.png") +
                                      "\ndump " + file("denied.txt") + "\ntap 195 402\nwait-until still 120\ndump " +
                                      file("pressed.txt") + "\n",
                                  "--camera-access notDetermined --camera-answer denied");
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(file("denied.png"), "onboarding-denied.png");

    const Dump denied(file("denied.txt"));
    EXPECT_EQ(denied.line("controllers"), "app::SuperViewController");
    EXPECT_TRUE(denied.view("CameraPermissionsDeniedVC")) << denied.text();
    // The icon, the title on one line, the message on two and the button under them.
    EXPECT_TRUE(denied.has("SettingsIconView (171, 189, 48, 48)")) << denied.text();
    // (The texts' sizes follow the fonts; their order and places are checked by the screen's own
    // tests.)
    EXPECT_TRUE(std::regex_search(denied.text(), std::regex("SettingsIconView[^\n]*\n[^\n]*ui::Label \\([0-9.]+, 261, ")))
        << denied.text();
    EXPECT_TRUE(denied.view("ui::Button")) << denied.text();
    EXPECT_EQ(denied.line("opened"), "");

    const Dump pressed(file("pressed.txt"));
    EXPECT_EQ(pressed.line("opened"), "app-settings:");
    EXPECT_EQ(pressed.line("feedback"), "impact medium, prepare impact");
}

TEST(OnboardingRun, TheFocusGuideMarksItsButtonStepsByTapsAndGivesTheControlsBack) {
    TempHome home;
    const auto file = [&](const std::string& name) { return (home.path / name).string(); };
    // The focus button is the second of the row; next stands under the lens picker, close under
    // the shutter's centre. The guide moves on by timers of its own (its entry after 0.8 s, its
    // buttons after 1.2 s, each step's drawing up to 2 s later, the fade 0.2 s after close): the
    // fixed waits are those timers' time, and the screen is then still.
    const auto result = runOrvela(home,
                                  "wait-until camera-ready 120\ntap 123 669\nwait 3\nsnapshot " + file("step1.png") + "\ndump " +
                                      file("step1.txt") + "\nkey cmd+e\nwait-until still 120\ndump " + file("asked.txt") +
                                      "\ntap 321 760\nwait 5\nsnapshot " + file("step2.png") +
                                      "\ndump " + file("step2.txt") + "\ntap 321 760\nwait 3\nsnapshot " +
                                      file("step3.png") + "\ndump " + file("step3.txt") +
                                      "\ntap 195 760\nwait 0.3\nwait-until still 120\nsnapshot " + file("after.png") + "\ndump " +
                                      file("after.txt") + "\ntap 123 669\nwait-until still 120\ntap 123 669\nwait-until still 120\ndump " +
                                      file("again.txt") + "\n",
                                  "--setting exposureScreenVisited=true");
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const char* step : {"step1", "step2", "step3", "after"})
        keepForLooking(file(std::string(step) + ".png"), std::string("onboarding-focus-guide-") + step + ".png");

    const Dump step1(file("step1.txt"));
    const auto overlay = step1.view("OnboardingViewController");
    ASSERT_TRUE(overlay) << step1.text();
    // The mark lies on the focus button; the controls under the guide are dimmed.
    EXPECT_TRUE(step1.has("ui::ImageView (91, 637, 64, 64) no-touches")) << step1.text();
    EXPECT_TRUE(step1.has("ShutterButton (151, 716.625, 88, 88) label \"Shutter Button\" alpha 0")) << step1.text();
    EXPECT_TRUE(step1.view("OnboardingPageContentVC"));
    EXPECT_NE(step1.line("feedback").find("notification warning"), std::string::npos);
    EXPECT_NE(step1.line("settings").find("\"focusScreenVisited\":true"), std::string::npos);

    // Another screen asked for while the guide is up (the exposure screen's key command): the
    // guide and its screen stay.
    const Dump asked(file("asked.txt"));
    EXPECT_TRUE(asked.view("OnboardingViewController"));
    EXPECT_TRUE(asked.view("FocusScreenVC"));
    EXPECT_FALSE(asked.view("IsoDurationScreenVC"));

    // Each step came with a tap of next: a light tick each.
    EXPECT_EQ(Dump(file("step2.txt")).line("feedback"), "impact light, prepare impact");
    EXPECT_EQ(Dump(file("step3.txt")).line("feedback"), "impact light, prepare impact");
    const auto second = gfx::Bitmap::readPNG(file("step2.png"));
    const auto third = gfx::Bitmap::readPNG(file("step3.png"));
    // Step 2 draws orange lines down to the controls; step 3 a line to the marked button.
    ASSERT_TRUE(second && third);
    EXPECT_TRUE(showsColour(*second, 0, 300, 390, 560));
    EXPECT_TRUE(showsColour(*third, 0, 250, 390, 560));

    // Closed: no guide, no blur, the controls back at full strength and taking touches.
    const Dump after(file("after.txt"));
    EXPECT_FALSE(after.view("OnboardingViewController")) << after.text();
    EXPECT_TRUE(after.has("ShutterButton (151, 716.625, 88, 88) label \"Shutter Button\"\n")) << after.text();
    EXPECT_TRUE(after.has("CameraRollButton (23.75, 727.625, 66, 66) label \"Camera Roll Button\"\n")) << after.text();
    // The guide comes once: the focus screen opens again without it.
    EXPECT_FALSE(Dump(file("again.txt")).view("OnboardingViewController"));
}

// The ISO-and-duration guide on both phones: in step 2 the lines of the ISO and the Duration
// captions come down onto the ISO and the duration toggles, one line over each, and no other line
// crosses the row just above them. The toggles lie under the preview on the classic phone and in
// the control strip on the notched one.
TEST(OnboardingRun, TheIsoGuidesLinesComeDownOntoTheTogglesTheirCaptionsName) {
    struct Case {
        const char* phone;
        const char *exposure, *next;  // where to tap: the exposure button, the guide's next
        const char* kind;             // the toggles' class in the dump
        std::size_t iso, duration;    // which of the views of that class, in the dump's order
    };
    const Case cases[] = {
        {"phone-classic", "279 596", "345 682", "PreviewScreenButton", 0, 1},
        {"phone-notched", "267 669", "321 760", "ControlStripButton", 2, 4},
    };
    const auto orange = [](const gfx::RGBA8& p) { return p.r > 200 && p.g > 100 && p.g < 200 && p.b < 90; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone);
        TempHome home;
        const auto file = [&](const std::string& name) { return (home.path / name).string(); };
        const auto script = home.write("script.txt", std::string("wait-until camera-ready 120\nwait-until still 120\ntap ") +
                                                        c.exposure + "\nwait 3\ntap " + c.next +
                                                        "\nwait 6\nwait-until still 120\nsnapshot " + file("step2.png") +
                                                        "\ndump " + file("step2.txt") + "\n");
        const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                            std::string("--headless --device ") + c.phone + " --home " + home.path.string() +
                                                " --script " + script.string() +
                                                " --setting exposureScreenVisited=true --setting focusScreenVisited=true"
                                                " --setting wbScreenVisited=true",
                                            home.path);
        ASSERT_EQ(result.status, 0) << result.errors;
        keepForLooking(file("step2.png"), std::string("onboarding-iso-guide-") + c.phone + ".png");
        const Dump dump(file("step2.txt"));
        ASSERT_TRUE(dump.view("OnboardingPageContentVC")) << dump.text();
        EXPECT_TRUE(dump.has("label \"Duration\"")) << dump.text();

        // The toggles' frames, in window points, from the dump's lines "view ... KIND (x, y, w, h)".
        std::vector<gfx::Rect> frames;
        const std::regex frame(std::string(" ") + c.kind + R"( \(([-\d.]+), ([-\d.]+), ([-\d.]+), ([-\d.]+)\))");
        std::istringstream lines(dump.text());
        for (std::string each; std::getline(lines, each);)
            if (std::smatch m; each.rfind("view ", 0) == 0 && std::regex_search(each, m, frame))
                frames.emplace_back(std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]));
        ASSERT_GT(frames.size(), std::max(c.iso, c.duration)) << dump.text();
        const gfx::Rect iso = frames[c.iso], duration = frames[c.duration];
        ASSERT_EQ(iso.minY(), duration.minY());

        // The orange runs of the pixel row 20 points above the toggles, as their middles in points.
        const auto image = gfx::Bitmap::readPNG(file("step2.png"));
        ASSERT_TRUE(image);
        const int y = static_cast<int>((iso.minY() - 20) * 3);
        std::vector<double> runs;
        for (int x = 0; x < image->pixelWidth();) {
            if (!orange(image->pixel(x, y))) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image->pixelWidth() && orange(image->pixel(x, y))) ++x;
            runs.push_back((start + x - 1) / 2.0 / 3);
        }
        ASSERT_EQ(runs.size(), 2u) << "orange lines across the row";
        EXPECT_TRUE(runs[0] >= iso.minX() && runs[0] <= iso.maxX())
            << "the ISO line comes down at x " << runs[0] << ", the toggle spans " << iso.minX() << " to " << iso.maxX();
        EXPECT_TRUE(runs[1] >= duration.minX() && runs[1] <= duration.maxX())
            << "the Duration line comes down at x " << runs[1] << ", the toggle spans " << duration.minX() << " to "
            << duration.maxX();
    }
}

// The guide as a dump shows it: the overlay's view line and the lines below it.
std::vector<std::string> overlayTree(const Dump& dump) {
    std::vector<std::string> tree;
    std::istringstream in(dump.text());
    std::size_t depth = 0;
    for (std::string each; std::getline(in, each);) {
        const std::size_t indent = each.find_first_not_of(' ', each.find(' '));
        if (tree.empty()) {
            if (each.rfind("view ", 0) == 0 && each.find("[OnboardingViewController]") != std::string::npos) {
                depth = indent;
                tree.push_back(each);
            }
            continue;
        }
        if (indent <= depth) break;
        tree.push_back(each);
    }
    return tree;
}

// The focus guide on the tablet, turned to landscape in step 2, stands as the guide opened in
// landscape: the same page, captions and buttons, the lines on the same pixels, and the buttons in
// the screen, where a tap on next moves to step 3 and a tap on close ends the guide.
TEST(OnboardingRun, OnATabletAGuideTurnedToLandscapeStandsAsOneOpenedThere) {
    TempHome home, landscapeHome;
    const auto file = [&](const std::string& name) { return (home.path / name).string(); };
    const auto landscapeFile = [&](const std::string& name) { return (landscapeHome.path / name).string(); };
    // In portrait the focus button stands at 967 605 and next at 596 1296; in landscape at 1309 434,
    // next at 767 954 and close at 683 954. The fixed waits are the guide's own timers (its buttons
    // after 1.2 s, the captions of step 2 a second apart).
    const std::string turned = "wait-until camera-ready 120\ntap 967 605\nwait 3\ntap 596 1296\nwait 6\n"
                               "orient landscape-left\nwait-until still 120\nsnapshot " + file("turned.png") +
                               "\ndump " + file("turned.txt") + "\ntap 767 954\nwait 3\ndump " + file("step3.txt") +
                               "\ntap 683 954\nwait 0.3\nwait-until still 120\ndump " + file("closed.txt") + "\n";
    const std::string opened = "wait-until camera-ready 120\norient landscape-left\nwait-until still 120\n"
                               "tap 1309 434\nwait 3\ntap 767 954\nwait 6\nwait-until still 120\nsnapshot " +
                               landscapeFile("opened.png") + "\ndump " + landscapeFile("opened.txt") + "\n";
    // Every guide but the focus screen's counts as seen.
    const auto run = [](const TempHome& where, const std::string& script) {
        return e2e::runProgram(ORVELA_EXECUTABLE,
                               "--headless --device tablet --camera-access granted --home " + where.path.string() +
                                   " --setting exposureScreenVisited=true --setting isoScreenVisited=true"
                                   " --setting wbScreenVisited=true --script " + where.write("script.txt", script).string(),
                               where.path);
    };
    e2e::ProcessResult results[2];
    e2e::runSideBySide({[&] { results[0] = run(home, turned); }, [&] { results[1] = run(landscapeHome, opened); }});
    for (const auto& result : results) ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(file("turned.png"), "onboarding-tablet-guide-turned.png");
    keepForLooking(landscapeFile("opened.png"), "onboarding-tablet-guide-opened-in-landscape.png");

    const Dump turnedDump(file("turned.txt")), openedDump(landscapeFile("opened.txt"));
    EXPECT_NE(turnedDump.line("orientation").find("landscape-left"), std::string::npos) << turnedDump.text();
    const auto tree = overlayTree(turnedDump);
    ASSERT_FALSE(tree.empty()) << turnedDump.text();
    EXPECT_EQ(tree, overlayTree(openedDump));
    const auto buttons = e2e::ViewFrame::allOf(turnedDump.text(), "OnboardingButton");
    ASSERT_EQ(buttons.size(), 3u) << turnedDump.text();
    for (const auto& button : buttons) {
        EXPECT_GE(button.x, 0);
        EXPECT_GE(button.y, 0);
        EXPECT_LE(button.right(), 1366);
        EXPECT_LE(button.bottom(), 1024);
    }

    // The orange lines lie on the same pixels (2 pixels a point), give or take one.
    const auto orange = [](const gfx::RGBA8& p) { return p.r > 200 && p.g > 100 && p.g < 200 && p.b < 90; };
    const auto turnedShot = gfx::Bitmap::readPNG(file("turned.png"));
    const auto openedShot = gfx::Bitmap::readPNG(landscapeFile("opened.png"));
    ASSERT_TRUE(turnedShot && openedShot);
    ASSERT_EQ(turnedShot->pixelWidth(), 2732);
    ASSERT_EQ(openedShot->pixelWidth(), 2732);
    const auto near = [&](const gfx::Bitmap& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < image.pixelWidth() && py < image.pixelHeight() && orange(image.pixel(px, py)))
                    return true;
            }
        return false;
    };
    int lit = 0, missed = 0;
    for (const auto& [shot, other] : {std::pair{&*turnedShot, &*openedShot}, std::pair{&*openedShot, &*turnedShot}})
        for (int y = 0; y < shot->pixelHeight(); ++y)
            for (int x = 0; x < shot->pixelWidth(); ++x)
                if (orange(shot->pixel(x, y))) {
                    ++lit;
                    if (!near(*other, x, y)) ++missed;
                }
    EXPECT_GT(lit, 4000) << "the lines are drawn";
    EXPECT_LT(missed, lit / 50) << "orange pixels of one picture with none near them in the other";

    // Next takes the tap (a light tick; in step 3 next is gone), and close ends the guide.
    const auto nextButton = [](const Dump& dump) {
        std::istringstream in(dump.text());
        std::string next;
        for (std::string each; std::getline(in, each);)
            if (each.find("OnboardingButton") != std::string::npos) next = each;
        return next;
    };
    EXPECT_EQ(nextButton(turnedDump).find("alpha"), std::string::npos) << turnedDump.text();
    const Dump step3(file("step3.txt"));
    EXPECT_EQ(step3.line("feedback"), "impact light, prepare impact");
    EXPECT_NE(nextButton(step3).find("alpha 0"), std::string::npos) << step3.text();
    const Dump closed(file("closed.txt"));
    EXPECT_FALSE(closed.view("OnboardingViewController")) << closed.text();
}

// The quick-timer tip tells of the long press, so the long press itself does not bring it: it
// comes once the quick-settings drawer has closed, and only the first time.
TEST(OnboardingRun, TheQuickTimerTipComesOnceWhenTheDrawerClosesNotFromALongPressOnTheShutter) {
    TempHome home;
    const auto file = [&](const std::string& name) { return (home.path / name).string(); };
    const std::string openAndClose = "tap 195 669\nwait-until still 120\ntap 195 597\n";
    const auto result = runOrvela(home,
                                  "wait-until camera-ready 120\ndrag 195 760 195 760 1\nwait-until still 120\ndump " +
                                      file("held.txt") + "\n" + openAndClose +
                                      "wait-until presented TipPopoverViewController 120\nwait-until still 120\nsnapshot " +
                                      file("tip.png") + "\ndump " + file("tip.txt") +
                                      "\ntap 195 300\nwait-until presented SuperViewController 120\nwait-until still 120\n" +
                                      openAndClose + "wait-until still 120\ndump " + file("again.txt") + "\n",
                                  "--setting exposureScreenVisited=true --setting FistAppLaunchTimeStamp=2020-01-01T00:00:00+00:00");
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(file("tip.png"), "onboarding-quick-timer-tip.png");
    const Dump held(file("held.txt"));
    EXPECT_EQ(held.line("controllers"), "app::SuperViewController") << held.text();
    EXPECT_EQ(held.line("settings").find("TipShown2SecTimer"), std::string::npos);
    const Dump tip(file("tip.txt"));
    EXPECT_EQ(tip.line("controllers"), "app::SuperViewController > ui::TipPopoverViewController") << tip.text();
    EXPECT_NE(tip.line("settings").find("\"TipShown2SecTimer\":true"), std::string::npos);
    EXPECT_EQ(Dump(file("again.txt")).line("controllers"), "app::SuperViewController");
}

}  // namespace
}  // namespace onboarding_run_tests
