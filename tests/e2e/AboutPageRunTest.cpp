// The About page as a person finds it: opened from the settings sheet's About row, its icon and
// version over the description, the team below; a long press on a team entry flips its name into
// the row. Light and dark, each kept for looking at.
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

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

TEST(AboutPageRunTest, TheAboutRowOpensThePageAndALongPressFlipsATeamName) {
    for (const std::string appearance : {"light", "dark"}) {
        SCOPED_TRACE(appearance);
        TempHome home;
        const auto at = [&](const std::string& name) { return (home.path / name).string(); };
        // The drawer's settings button opens the sheet; the About row is the last one.
        const auto opened = home.write(
            "open.txt", "wait-until camera-ready 60\ntap 48 23\nwait 0.5\ntap 352 77\nwait-until presented SettingsNC 30\nwait 1\n"
                        "drag 200 700 200 150 0.5\nwait 1\ndrag 200 700 200 150 0.5\nwait 1\nwait-until shown About Orvela 10\n"
                        "dump " + at("sheet.txt") + "\nquit\n");
        const std::string arguments = std::string(kGuidesSeen) + " --headless --appearance " + appearance + " --home " +
                                      (home.path / "home").string();
        auto result = e2e::runProgram(ORVELA_EXECUTABLE, arguments + " --script " + opened.string(), home.path);
        ASSERT_EQ(result.status, 0) << result.errors;
        const auto row = viewShowing(e2e::readFile(at("sheet.txt")), "label \"About Orvela\"");
        ASSERT_FALSE(row.empty()) << e2e::readFile(at("sheet.txt"));
        const int rowY = static_cast<int>(centreY(row));

        const std::string toPage = "wait-until camera-ready 60\ntap 48 23\nwait 0.5\ntap 352 77\nwait-until presented SettingsNC 30\n"
                                   "wait 1\ndrag 200 700 200 150 0.5\nwait 1\ndrag 200 700 200 150 0.5\nwait 1\n"
                                   "wait-until shown About Orvela 10\ntap 150 " + std::to_string(rowY) +
                                   "\nwait-until shown DEVELOPMENT 10\nwait 2\nsnapshot " + at("about.png") + "\ndump " +
                                   at("about.txt") + "\ndrag 200 700 200 200 0.5\nwait-until shown DEVELOPMENT TEAM 10\nwait 1\n"
                                   "snapshot " + at("team.png") + "\ndump " + at("team.txt") + "\n";
        const auto script = home.write("about.txt", toPage + "quit\n");
        result = e2e::runProgram(ORVELA_EXECUTABLE, arguments + " --script " + script.string(), home.path);
        ASSERT_EQ(result.status, 0) << result.errors;
        keepForLooking(at("about.png"), "settings-about-" + appearance + ".png");
        keepForLooking(at("team.png"), "settings-about-team-" + appearance + ".png");
        const auto about = e2e::readFile(at("about.txt"));
        EXPECT_NE(about.find("label \"Version 0.1.0\""), std::string::npos) << about;
        EXPECT_NE(about.find("label \"DEVELOPMENT\""), std::string::npos) << about;
        EXPECT_NE(about.find("IconView (131, 165, 128, 128)"), std::string::npos) << "64 points below the content's top\n" << about;
        const auto team = e2e::readFile(at("team.txt"));
        EXPECT_NE(team.find("label \"UI/UX\""), std::string::npos) << team;
        EXPECT_NE(team.find("label \"Code/UX\""), std::string::npos) << team;
        if (appearance == "dark") continue;

        // A long press on the first team entry flips its name into the row, with a light tap;
        // a second long press on it changes nothing more.
        const auto entry = lineWith(team, "SettingsTeamCell");
        ASSERT_FALSE(entry.empty()) << team;
        const int entryY = static_cast<int>(centreY(entry));
        const auto flip = home.write("flip.txt", toPage + "hold 150 " + std::to_string(entryY) + " 1\nwait 1\nsnapshot " +
                                                     at("flipped.png") + "\ndump " + at("flipped.txt") + "\nhold 150 " +
                                                     std::to_string(entryY) + " 1\nwait 1\ndump " + at("again.txt") + "\nquit\n");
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
}

}  // namespace
