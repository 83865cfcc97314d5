// The settings sheet's pages as a person finds them, opened from their rows at the end of the
// sheet. The About page: its icon and version over the description, the team below; a long press
// on a team entry flips its name into the row (light and dark). The voice-shortcuts page: a
// shortcut added from its row keeps its checkmark after a relaunch, its activity takes a photo,
// and deleting it from the edit sheet turns the row back. The pictures are kept for looking at.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace settings_pages_run_tests {
namespace {

using e2e::keepForLooking;
using e2e::TempHome;

constexpr const char* kGuidesSeen = "--setting exposureScreenVisited=true --setting isoScreenVisited=true "
                                    "--setting focusScreenVisited=true --setting wbScreenVisited=true";

std::string lineWith(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    for (std::string each; std::getline(lines, each);)
        if (each.find(part) != std::string::npos) return each;
    return {};
}

// The view line of the view that shows a text (the text lines follow their view's line).
std::string viewShowing(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    std::string view;
    for (std::string each; std::getline(lines, each);) {
        if (each.rfind("view ", 0) == 0) view = each;
        if (each.rfind("text ", 0) == 0 && each.find(part) != std::string::npos) return view;
    }
    return {};
}

// The y of a view's centre from its dump line "(x, y, w, h)".
double centreY(const std::string& line) {
    const auto open = line.rfind('(');
    double x = 0, y = 0, w = 0, h = 0;
    if (open == std::string::npos || std::sscanf(line.c_str() + open, "(%lf, %lf, %lf, %lf)", &x, &y, &w, &h) != 4) return -1;
    return y + h / 2;
}

// The drawer's settings button opens the sheet, two drags take it to its last rows.
constexpr const char* kOpenSheetToItsEnd = "wait-until camera-ready 120\ntap 48 23\nwait-until still 120\ntap 39 597\n"
                                           "wait-until presented SettingsNC 120\nwait-until still 120\ndrag 200 700 200 150 0.5\nwait-until still 120\n"
                                           "drag 200 700 200 150 0.5\nwait-until still 120\n";

// The y of the centre of the sheet's row that shows `title`, once scrolled to the sheet's end.
int rowOfSheet(const TempHome& home, const std::string& arguments, const std::string& title) {
    const auto file = (home.path / "sheet.txt").string();
    const auto script = home.write("sheet-script.txt", std::string(kOpenSheetToItsEnd) + "wait-until shown " + title +
                                                           " 10\ndump " + file + "\nquit\n");
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE, arguments + " --script " + script.string(), home.path);
    EXPECT_EQ(result.status, 0) << result.errors;
    const auto row = viewShowing(e2e::readFile(file), "label \"" + title + "\"");
    EXPECT_FALSE(row.empty()) << e2e::readFile(file);
    return static_cast<int>(centreY(row));
}

TEST(SettingsPagesRunTest, TheAboutRowOpensThePageAndALongPressFlipsATeamName) {
    // Each page looked at light, then dark (the system's appearance turned while it shows), then
    // light again, in one launch.
    const std::vector<std::string> appearances = {"light", "dark"};
    TempHome home;
    const auto at = [&](const std::string& name) { return (home.path / name).string(); };
    const auto lookInBoth = [&](const std::string& page) {
        std::string out;
        for (const auto& appearance : appearances)
            out += "appearance " + appearance + "\nwait-until still 120\nsnapshot " + at(page + "-" + appearance + ".png") +
                   "\ndump " + at(page + "-" + appearance + ".txt") + "\n";
        return out + "appearance light\nwait-until still 120\n";
    };
    const std::string arguments = std::string(kGuidesSeen) + " --headless --appearance light --home " +
                                  (home.path / "home").string();
    const int rowY = rowOfSheet(home, arguments, "About Orvela");
    ASSERT_GT(rowY, 0);

    const std::string toPage = std::string(kOpenSheetToItsEnd) + "wait-until shown About Orvela 120\ntap 150 " + std::to_string(rowY) +
                               "\nwait-until shown DEVELOPMENT 120\nwait-until still 120\n";
    const std::string toTeam = "drag 200 700 200 200 0.5\nwait-until shown DEVELOPMENT TEAM 120\nwait-until still 120\n";
    const auto script = home.write("about.txt", toPage + lookInBoth("about") + toTeam + lookInBoth("team") + "quit\n");
    auto result = e2e::runProgram(ORVELA_EXECUTABLE, arguments + " --script " + script.string(), home.path);
    ASSERT_EQ(result.status, 0) << result.errors;
    std::string team;
    for (const auto& appearance : appearances) {
        SCOPED_TRACE(appearance);
        keepForLooking(at("about-" + appearance + ".png"), "settings-about-" + appearance + ".png");
        keepForLooking(at("team-" + appearance + ".png"), "settings-about-team-" + appearance + ".png");
        const auto about = e2e::readFile(at("about-" + appearance + ".txt"));
        EXPECT_NE(about.find("label \"Version 0.1.0\""), std::string::npos) << about;
        EXPECT_NE(about.find("label \"DEVELOPMENT\""), std::string::npos) << about;
        EXPECT_NE(about.find("IconView (131, 165, 128, 128)"), std::string::npos) << "64 points below the content's top\n" << about;
        team = e2e::readFile(at("team-" + appearance + ".txt"));
        EXPECT_NE(team.find("label \"UI/UX\""), std::string::npos) << team;
        EXPECT_NE(team.find("label \"Code/UX\""), std::string::npos) << team;
    }
    team = e2e::readFile(at("team-light.txt"));

    // A long press on the first team entry flips its name into the row, with a light tap;
    // a second long press on it changes nothing more.
    const auto entry = lineWith(team, "SettingsTeamCell");
    ASSERT_FALSE(entry.empty()) << team;
    const int entryY = static_cast<int>(centreY(entry));
    const auto flip = home.write("flip.txt", toPage + toTeam + "hold 150 " + std::to_string(entryY) + " 1\nwait-until still 120\nsnapshot " +
                                                 at("flipped.png") + "\ndump " + at("flipped.txt") + "\nhold 150 " +
                                                 std::to_string(entryY) + " 1\nwait-until still 120\ndump " + at("again.txt") + "\nquit\n");
    result = e2e::runProgram(ORVELA_EXECUTABLE, arguments + " --script " + flip.string(), home.path);
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(at("flipped.png"), "settings-about-flipped.png");
    const auto flipped = e2e::readFile(at("flipped.txt"));
    EXPECT_NE(lineWith(flipped, "feedback ").find("impact"), std::string::npos) << lineWith(flipped, "feedback ");
    // The name shows twice: in the title and, flipped in, in the row's own label.
    const auto count = [](const std::string& text, const std::string& part) {
        int n = 0;
        for (auto found = text.find(part); found != std::string::npos; found = text.find(part, found + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(team, "label \"Mira Lindqvist\""), 1);
    EXPECT_EQ(count(flipped, "label \"Mira Lindqvist\""), 2) << flipped;
    EXPECT_EQ(lineWith(e2e::readFile(at("again.txt")), "feedback "), "feedback ") << "the second press plays nothing";
}

TEST(SettingsPagesRunTest, AVoiceShortcutAddedFromItsRowStaysAndItsActivityTakesAPhoto) {
    TempHome home;
    const auto at = [&](const std::string& name) { return (home.path / name).string(); };
    const std::string arguments = std::string(kGuidesSeen) + " --headless --home " + (home.path / "home").string();
    const int rowY = rowOfSheet(home, arguments, "Siri Shortcuts");
    ASSERT_GT(rowY, 0);
    const std::string toPage = std::string(kOpenSheetToItsEnd) + "wait-until shown Siri Shortcuts 120\ntap 150 " +
                               std::to_string(rowY) + "\nwait-until shown Capture Photo 120\nwait-until still 120\n";

    // The page, its first row's add sheet, and Done.
    auto script = home.write("add.txt", toPage + "snapshot " + at("page.png") + "\ndump " + at("page.txt") +
                                            "\ntap 150 131\nwait-until presented AddVoiceShortcutViewController 120\nwait-until still 120\n"
                                            "snapshot " + at("sheet.png") + "\ndump " + at("sheet.txt") + "\ntap 330 85\n"
                                            "wait-until presented SettingsNC 120\nwait-until still 120\ndump " +
                                            at("added.txt") + "\nquit\n");
    auto result = e2e::runProgram(ORVELA_EXECUTABLE, arguments + " --script " + script.string(), home.path);
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(at("page.png"), "settings-voice-shortcuts.png");
    keepForLooking(at("sheet.png"), "settings-voice-shortcut-add.png");
    const auto page = e2e::readFile(at("page.txt"));
    // The privacy button at the right of the bar shows its switches in grey, readable on the
    // light bar (not in the white the picture is drawn in).
    const auto privacy = lineWith(page, "ui::Button (338, 57, 44, 44)");
    ASSERT_FALSE(privacy.empty()) << page;
    const auto shot = gfx::Bitmap::readPNG(at("page.png"));
    ASSERT_TRUE(shot);
    int grey = 0, white = 0;
    for (int y = 63 * 3; y < 95 * 3; ++y)
        for (int x = 344 * 3; x < 376 * 3; ++x) {
            const auto p = shot->pixel(x, y);
            if (std::abs(p.r - 0x8E) < 12 && std::abs(p.g - 0x8E) < 12 && std::abs(p.b - 0x93) < 12) ++grey;
            if (p.r > 250 && p.g > 250 && p.b > 250) ++white;
        }
    EXPECT_GT(grey, 300) << "grey pixels of the privacy button";
    EXPECT_LT(white, 30) << "white pixels of the privacy button";
    const auto captureRow = viewShowing(page, "label \"Capture Photo\"");
    EXPECT_NE(captureRow.find("(60, 101, 270, 60)"), std::string::npos) << "the first row below the bar: " << captureRow;
    EXPECT_EQ(lineWith(page, "label \"Added to Siri\""), "");
    EXPECT_NE(viewShowing(e2e::readFile(at("sheet.txt")), "button \"Done\"").find("(286, 65, 88, 40)"), std::string::npos);
    const auto added = e2e::readFile(at("added.txt"));
    EXPECT_NE(lineWith(added, "feedback ").find("notification success"), std::string::npos) << lineWith(added, "feedback ");
    EXPECT_NE(lineWith(added, "SettingsIconView (342, 115, 32, 32)").find("label \"Added to Siri\""), std::string::npos) << added;

    // After a relaunch the row still shows its checkmark; the activity the phrase sends takes a
    // photo; the edit sheet's Delete Shortcut turns the row back to a plus.
    script = home.write("again.txt", toPage + "dump " + at("relaunched.txt") + "\ntap 150 131\n"
                                         "wait-until presented EditVoiceShortcutViewController 120\nwait-until still 120\nsnapshot " +
                                         at("edit.png") + "\ndump " + at("edit.txt") +
                                         "\nactivity com.zulk.orvela.capturePhoto\nwait-until library-count >= 1 120\nquit\n");
    result = e2e::runProgram(ORVELA_EXECUTABLE, arguments + " --script " + script.string(), home.path);
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(at("edit.png"), "settings-voice-shortcut-edit.png");
    EXPECT_NE(lineWith(e2e::readFile(at("relaunched.txt")), "SettingsIconView (342, 115, 32, 32)").find("label \"Added to Siri\""),
              std::string::npos);
    const auto edit = e2e::readFile(at("edit.txt"));
    const auto deleteButton = viewShowing(edit, "button \"Delete Shortcut\"");
    ASSERT_FALSE(deleteButton.empty()) << edit;
    script = home.write("delete.txt", toPage + "tap 150 131\nwait-until presented EditVoiceShortcutViewController 120\nwait-until still 120\ntap 195 " +
                                          std::to_string(static_cast<int>(centreY(deleteButton))) +
                                          "\nwait-until presented SettingsNC 120\nwait-until still 120\ndump " + at("deleted.txt") + "\nquit\n");
    result = e2e::runProgram(ORVELA_EXECUTABLE, arguments + " --script " + script.string(), home.path);
    ASSERT_EQ(result.status, 0) << result.errors;
    const auto deleted = e2e::readFile(at("deleted.txt"));
    EXPECT_EQ(lineWith(deleted, "label \"Added to Siri\""), "") << deleted;
    EXPECT_NE(lineWith(deleted, "SettingsIconView (342, 115, 32, 32)").find("label \"Add to Siri\""), std::string::npos) << deleted;
}

TEST(SettingsPagesRunTest, TheSheetGoesByASwipeDownOnItsBarAndStaysWhenLetGoEarly) {
    TempHome home;
    const auto at = [&](const std::string& name) { return (home.path / name).string(); };
    const auto script = home.write(
        "swipe.txt", "wait-until camera-ready 120\ntap 48 23\nwait-until still 120\ntap 39 597\nwait-until presented SettingsNC 120\nwait-until still 120\n"
                     "drag 195 90 195 160 0.4\nwait-until still 120\ndump " + at("early.txt") + "\ndrag 195 90 195 700 0.4\n"
                     "wait-until presented SuperViewController 120\nwait-until still 120\nsnapshot " + at("swiped.png") + "\ndump " +
                     at("swiped.txt") + "\nquit\n");
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE, std::string(kGuidesSeen) + " --headless --verbose --home " +
                                                               (home.path / "home").string() + " --script " + script.string(),
                                        home.path);
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(at("swiped.png"), "settings-swiped-away.png");
    EXPECT_EQ(lineWith(e2e::readFile(at("early.txt")), "controllers "), "controllers app::SuperViewController > SettingsNC");
    EXPECT_EQ(lineWith(e2e::readFile(at("swiped.txt")), "controllers "), "controllers app::SuperViewController");
    // The camera screen heard each stage: the short drag sprang back, the long one went through.
    std::string stages;
    std::istringstream lines(result.errors);
    for (std::string each; std::getline(lines, each);)
        if (each.find("fullSettings") != std::string::npos) stages += each.substr(each.find("fullSettings")) + "\n";
    EXPECT_EQ(stages, "fullSettingsDismissalAnimationTasks\nfullSettingsDismissalCancelled\n"
                      "fullSettingsDismissalAnimationTasks\nfullSettingsWillDismiss\nfullSettingsDidDismiss\n");
}

TEST(SettingsPagesRunTest, ContactUsComposesTheFeedbackMailThatSendGoesOut) {
    TempHome home;
    const auto at = [&](const std::string& name) { return (home.path / name).string(); };
    const std::string arguments = std::string(kGuidesSeen) + " --headless --mail-account --home " + (home.path / "home").string();
    const int rowY = rowOfSheet(home, arguments, "Contact Us");
    ASSERT_GT(rowY, 0);
    const auto script = home.write("mail.txt", std::string(kOpenSheetToItsEnd) + "wait-until shown Contact Us 120\ntap 150 " +
                                                   std::to_string(rowY) + "\nwait-until presented MailComposeViewController 120\n"
                                                   "wait-until still 120\nsnapshot " + at("mail.png") + "\ndump " + at("mail.txt") +
                                                   "\ntap 334 75\nwait-until presented SettingsNC 120\nwait-until still 120\ndump " +
                                                   at("sent.txt") + "\nquit\n");
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE, arguments + " --script " + script.string(), home.path);
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(at("mail.png"), "settings-feedback-mail.png");
    const auto composed = e2e::readFile(at("mail.txt"));
    EXPECT_NE(composed.find("label \"To: hello@orvela.app\""), std::string::npos) << composed;
    EXPECT_NE(composed.find("label \"Subject: Orvela Feedback\""), std::string::npos);
    EXPECT_NE(viewShowing(composed, "button \"Send\"").find("(294, 55, 80, 40)"), std::string::npos);
    EXPECT_EQ(lineWith(e2e::readFile(at("sent.txt")), "mail-sent "), "mail-sent \"Orvela Feedback\" to hello@orvela.app");
}

}  // namespace
}  // namespace settings_pages_run_tests
