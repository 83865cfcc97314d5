// The settings sheet as a person uses it: opened from the quick-settings drawer (the notch badge
// opens the drawer, its settings button the sheet), its rows for the capabilities given, the RAW preview switch with its
// notice, the image-processing switch, the copyright text that the next photo carries, and the
// camera specifications exported as a PDF. The pictures are kept for looking at.
#include "tests/e2e/support/ProcessFixtures.h"

#include "platform/gfx/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace settings_run_tests {
namespace {

using e2e::keepForLooking;
using e2e::TempHome;

// The quick guides of the manual screens count as seen, so that none covers the camera screen.
constexpr const char* kGuidesSeen = "--setting exposureScreenVisited=true --setting isoScreenVisited=true "
                                    "--setting focusScreenVisited=true --setting wbScreenVisited=true";

// The notched phone's sheet, scrolled to its end: the rows' centres in window points.
// (the RAW row shows: the runs record RAW as available; the drawer, once opened, records the dual
// camera, so the depth-preview row shows too)
constexpr const char* kOpenAndScroll = "wait-until camera-ready 120\ntap 48 23\nwait-until still 120\ntap 39 597\nwait-until presented SettingsNC 120\n"
                                       "wait-until still 120\ndrag 200 700 200 300 0.5\nwait-until still 120\n";
constexpr const char* kRawSwitch = "308 449";
constexpr const char* kProcessingSwitch = "308 393";
constexpr const char* kCopyrightRow = "150 561";
constexpr const char* kCopyrightField = "200 660";
constexpr const char* kCloseButton = "360 79";

std::string line(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    for (std::string each; std::getline(lines, each);)
        if (each.rfind(prefix, 0) == 0) return each;
    return {};
}

std::string shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

bool waitFor(const std::function<bool()>& condition, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Runs the application with its commands on standard input: `steps` writes them (the first waits
// for the camera) and may wait for what they lead to, while the run goes on.
int runLive(const TempHome& home, const std::string& arguments, const std::string& environment,
            const std::function<void(FILE*)>& steps) {
    const auto out = home.path / "stdout.txt";
    const std::string command = environment + " " + ORVELA_EXECUTABLE + " " + kGuidesSeen + " --headless --home " +
                                (home.path / "home").string() + " " + arguments + " >" + out.string() + " 2>" + (home.path / "stderr.txt").string();
    FILE* input = ::popen(command.c_str(), "w");
    if (!input) return -1;
    steps(input);
    std::fputs("wait-until still 120\nquit\n", input);
    std::fflush(input);
    const int raw = ::pclose(input);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

void send(FILE* input, const std::string& text) {
    std::fputs(text.c_str(), input);
    std::fflush(input);
}

TEST(SettingsRunTest, TheSheetShowsItsRowsAndItsSwitchesTakeEffect) {
    TempHome home;
    const auto shot = [&](const char* name) { return (home.path / name).string(); };
    const auto script = home.write(
        "script.txt", std::string(kOpenAndScroll) + "snapshot " + shot("sheet.png") + "\ndump " + shot("sheet.txt") +
                          "\ntap " + kProcessingSwitch + "\nwait-until still 120\ntap " + kRawSwitch + "\nwait-until still 120\nsnapshot " +
                          shot("notice.png") + "\ndump " + shot("notice.txt") + "\n");
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                        std::string(kGuidesSeen) + " --headless --device phone-notched --home " + (home.path / "home").string() +
                                            " --script " + script.string() +
                                            // A fresh home: the RAW row is there at the first opening, from what
                                            // the camera offers.
                                            " --setting FileFormatNumberBackCamera=5"
                                            " --setting FileFormatNumberFrontCamera=5",
                                        home.path);
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(shot("sheet.png"), "settings-sheet.png");
    keepForLooking(shot("notice.png"), "settings-raw-notice.png");
    const auto sheet = e2e::readFile(shot("sheet.txt"));
    EXPECT_EQ(line(sheet, "controllers"), "controllers app::SuperViewController > SettingsNC");
    const auto notice = e2e::readFile(shot("notice.txt"));
    EXPECT_EQ(line(notice, "controllers"), "controllers app::SuperViewController > SettingsNC > app::AlertVC");
    const auto settings = line(notice, "settings");
    for (const char* stored : {"\"settingMaxImageProcessing\":false", "\"PhotoQualityPriority\":2", "\"settingRawJPEG\":false",
                               "\"FileFormatNumberBackCamera\":4", "\"FileFormatNumberFrontCamera\":4"})
        EXPECT_NE(settings.find(stored), std::string::npos) << stored << " in " << settings;
}

// A row tapped twice as the sheet slides in asks its question once: the first tap's question comes
// when the sheet has arrived, and the second tap, still during the slide, asks nothing more
// (it used to queue a second question that the first then refused).
TEST(SettingsRunTest, ARowTappedTwiceAsTheSheetComesInAsksOnce) {
    TempHome home;
    const auto dump = (home.path / "asked.txt").string();
    const auto script = home.write("script.txt", "wait-until camera-ready 120\ntap 48 23\nwait-until still 120\ntap 39 597\n"
                                                 "wait 0.1\ntap-shown Quick Guides\ntap-shown Quick Guides\n"
                                                 "wait-until still 120\ndump " + dump + "\n");
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                        std::string(kGuidesSeen) + " --headless --virtual-clock --device phone-notched --home " +
                                            (home.path / "home").string() + " --script " + script.string(),
                                        home.path);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors.find("already presents another"), std::string::npos) << result.errors;
    EXPECT_EQ(line(e2e::readFile(dump), "controllers"), "controllers app::SuperViewController > SettingsNC > app::AlertVC");
}

TEST(SettingsRunTest, TheCopyrightTypedInTheSheetTagsTheNextPhoto) {
    if (shell("command -v exiftool").empty()) GTEST_SKIP() << "exiftool is not installed";
    TempHome home;
    const auto originals = home.path / "home" / "data" / "photos" / "originals";
    const auto photo = [&]() -> fs::path {
        std::error_code error;
        if (!fs::exists(originals, error)) return {};
        for (const auto& entry : fs::recursive_directory_iterator(originals, error))
            if (entry.is_regular_file()) return entry.path();
        return {};
    };
    const int status = runLive(home, "--camera-access granted --setting FileFormatNumberBackCamera=0 --setting isRAWavailable=true", "", [&](FILE* input) {
        send(input, std::string(kOpenAndScroll) + "tap " + kCopyrightRow + "\nwait-until still 120\ntap " + kCopyrightField +
                        "\ntype Jane Doe\nkey return\nwait-until still 120\nsnapshot " + (home.path / "typed.png").string() +
                        "\ntap " + kCloseButton + "\nwait-until presented SuperViewController 120\nwait-until still 120\ndump " +
                        (home.path / "closed.txt").string() + "\n");
        // The camera starts again once the sheet has gone.
        send(input, "wait-until camera-ready 120\nbutton capture-secondary\nwait-until library-count >= 1 120\nwait-until idle 120\n");
    });
    ASSERT_EQ(status, 0) << e2e::readFile(home.path / "stderr.txt");
    keepForLooking(home.path / "typed.png", "settings-copyright.png");
    const auto file = photo();
    ASSERT_FALSE(file.empty());
    EXPECT_NE(line(e2e::readFile(home.path / "closed.txt"), "settings").find("\"settingCopyright\":\"Jane Doe\""),
              std::string::npos);
    EXPECT_EQ(shell("exiftool -s3 -Copyright '" + file.string() + "'"), "Jane Doe\n") << file;
}

// How many pixels of two pictures of one size, from a row down, differ by more than a trace in
// some channel: the sheet's blur passes on the camera's last frame, which differs a little from
// run to run, but a glyph or an edge moved differs by far more. Every pixel when the sizes differ.
long differingPixels(const gfx::Bitmap& a, const gfx::Bitmap& b, int fromRow) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
        return std::max(1L, static_cast<long>(a.pixelWidth()) * a.pixelHeight());
    long count = 0;
    for (int y = fromRow; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const auto p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 16) ++count;
        }
    return count;
}

// At an accessibility text size the sheet looks as it does at extra-extra-extra-large, the largest
// size it takes: the same rows, titles and bar, pixel for pixel; one size below it differs.
TEST(SettingsRunTest, TheSheetAtAnAccessibilityTextSizeLooksAsAtItsCap) {
    TempHome home;
    const char* sizes[] = {"accessibilityLarge", "extraExtraExtraLarge", "extraExtraLarge"};
    std::vector<std::function<void()>> runs;
    for (const std::string size : sizes) {
        runs.push_back([&home, size] {
            const auto shot = (home.path / (size + ".png")).string();
            const auto script = home.write(size + ".txt", "wait-until camera-ready 120\ntap 48 23\nwait-until still 120\ntap 39 597\n"
                                                          "wait-until presented SettingsNC 120\nwait-until still 120\nsnapshot " + shot + "\n");
            const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                                std::string(kGuidesSeen) + " --headless --device phone-notched --home " +
                                                    (home.path / size).string() + " --text-size " + size + " --script " + script.string(),
                                                home.path / size);
            EXPECT_EQ(result.status, 0) << size << ": " << result.errors;
        });
    }
    for (const std::string size : sizes) fs::create_directories(home.path / size);
    e2e::runSideBySide(runs);
    const auto picture = [&](const std::string& size) { return gfx::Bitmap::readPNG(home.path / (size + ".png")); };
    const auto accessibility = picture("accessibilityLarge"), cap = picture("extraExtraExtraLarge"), below = picture("extraExtraLarge");
    ASSERT_TRUE(accessibility && cap && below);
    keepForLooking(home.path / "accessibilityLarge.png", "settings-sheet-accessibility-large.png");
    keepForLooking(home.path / "extraExtraExtraLarge.png", "settings-sheet-extra-extra-extra-large.png");
    // The sheet, below the strip of the camera screen that its top leaves in sight (which may
    // still have taken another frame): from 60 points down, at three pixels a point.
    EXPECT_EQ(differingPixels(*accessibility, *cap, 180), 0);
    EXPECT_GT(differingPixels(*cap, *below, 180), 1000);
}

TEST(SettingsRunTest, TheCameraSpecificationsExportAPdf) {
    if (shell("command -v pdfinfo").empty()) GTEST_SKIP() << "poppler's pdfinfo is not installed";
    TempHome home;
    const auto temporary = home.path / "tmp";
    fs::create_directories(temporary);
    const auto copy = home.path / "specifications.pdf";
    const auto pdf = [&]() -> fs::path {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(temporary, error))
            if (entry.path().extension() == ".pdf") return entry.path();
        return {};
    };
    const int status = runLive(home, "", "TMPDIR=" + temporary.string(), [&](FILE* input) {
        send(input, std::string(kOpenAndScroll) + "tap-shown Camera Specifications\nwait-until still 120\nsnapshot " + (home.path / "specs.png").string() +
                        "\ntap " + kCloseButton + "\nwait-until presented ActivityViewController 120\nwait-until still 120\nsnapshot " +
                        (home.path / "share.png").string() + "\ndump " + (home.path / "share.txt").string() + "\n");
        // The file lives while the share sheet shows: it is whole once the sheet is there.
        if (waitFor([&] { return fs::exists(home.path / "share.txt") && !pdf().empty(); }, 120)) {
            std::error_code error;
            fs::copy_file(pdf(), copy, fs::copy_options::overwrite_existing, error);
        }
    });
    ASSERT_EQ(status, 0) << e2e::readFile(home.path / "stderr.txt");
    keepForLooking(home.path / "specs.png", "settings-specifications.png");
    keepForLooking(home.path / "share.png", "settings-specifications-share.png");
    EXPECT_EQ(line(e2e::readFile(home.path / "share.txt"), "controllers"),
              "controllers app::SuperViewController > SettingsNC > ui::ActivityViewController");
    ASSERT_TRUE(fs::exists(copy));
    const auto info = shell("pdfinfo '" + copy.string() + "'");
    EXPECT_NE(info.find("Title:           Camera Specifications"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Orvela"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       792 x 612 pts"), std::string::npos) << info;
    const auto text = shell("pdftotext -layout '" + copy.string() + "' -");
    // The device's marketing name heads the page, not its model identifier.
    for (const char* expected : {"iPhone 15 Pro", "Back Telephoto", "Front Wide Angle", "f/1.78", "15 cm - ∞", "32 - 6400", "Torch"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
}  // namespace settings_run_tests
