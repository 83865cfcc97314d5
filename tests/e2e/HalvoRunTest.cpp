// Runs the halvo executable as the system would: the widgets each device profile offers, the
// launcher rendered to a picture, the URL behind a tap, timelines and bad command lines.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace halvo_run_tests {
namespace {

using e2e::keepForLooking;
using e2e::TempHome;

e2e::ProcessResult halvo(const std::string& args, const TempHome& home) {
    return e2e::runProgram(HALVO_EXECUTABLE, "--home " + home.path.string() + " " + args, home.path);
}

using e2e::lines;

}  // namespace

TEST(HalvoRun, ListsTheBundleOfEachDeviceProfile) {
    struct Case {
        std::string device;
        std::string bundle;
        std::vector<std::string> kinds;
    };
    const std::vector<Case> cases = {
        {"phone-notched", "WidgetBundle4",
         {"Golden_Hour_Widget", "Exif_Widget", "Camera_Type_Widget", "Ultra_Wide_Angle_Camera_Widget",
          "Wide_Angle_Camera_Widget", "Telephoto_Camera_Widget", "Golden_Houor_Widget2", "Orvela_Widget"}},
        {"phone-classic", "WidgetBundle5", {"Golden_Hour_Widget", "Exif_Widget", "Camera_Type_Widget"}},
        {"tablet", "WidgetBundle2",
         {"Golden_Hour_Widget", "Exif_Widget", "Camera_Type_Widget", "Ultra_Wide_Angle_Camera_Widget",
          "Wide_Angle_Camera_Widget", "Golden_Houor_Widget2", "Orvela_Widget"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        TempHome home;
        const auto result = halvo("--device " + c.device + " list", home);
        ASSERT_EQ(result.status, 0) << result.errors;
        const auto out = lines(result.output);
        ASSERT_EQ(out.size(), c.kinds.size() + 1) << result.output;
        EXPECT_EQ(out[0], "bundle " + c.bundle);
        for (std::size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(out[i + 1].substr(0, out[i + 1].find('\t')), c.kinds[i]);
    }
    TempHome home;
    EXPECT_NE(halvo("list", home).output.find("Orvela_Widget\taccessoryCircular\tOrvela"), std::string::npos);
}

TEST(HalvoRun, RendersTheLauncherAndFindsItsUrl) {
    TempHome home;
    const fs::path out = home.path / "launcher.png";
    const auto result = halvo("render Orvela_Widget --family accessoryCircular --rendering full --out " + out.string(), home);
    ASSERT_EQ(result.status, 0) << result.errors;
    auto image = gfx::Bitmap::readPNG(out, 3);
    ASSERT_TRUE(image);
    keepForLooking(out, "halvo-launcher.png");
    EXPECT_EQ(image->size(), (gfx::Size{72, 72}));                              // the circular family on a 390-point phone
    EXPECT_EQ(image->pixelAtPoint({24, 36}), (gfx::RGBA8{255, 255, 255, 255}));  // the left bar, white
    EXPECT_EQ(image->pixelAtPoint({1, 1}).a, 0);                                 // outside the circle

    for (const char* point : {"36 36", "5 36", "70 40"}) {
        SCOPED_TRACE(point);
        const auto url = halvo(std::string("url Orvela_Widget --family accessoryCircular ") + point, home);
        EXPECT_EQ(url.status, 0) << url.errors;
        EXPECT_EQ(url.output, "orvela://\n");
    }
}

TEST(HalvoRun, PrintsTheTimelineOnTheSimulatedClock) {
    TempHome home;
    const auto result = halvo("--now 2025-06-21T12:00:00Z timeline Orvela_Widget", home);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output,
              "generation 1\npolicy never\n"
              "entry 0 2025-06-21T12:00:00Z relevance none\n"
              "entry 1 2025-06-22T12:00:00Z relevance none\n"
              "next-reload none\n");
    const auto reloaded = halvo("--now 2025-06-21T12:00:00Z reload Orvela_Widget", home);
    ASSERT_EQ(reloaded.status, 0) << reloaded.errors;
    EXPECT_EQ(lines(reloaded.output).front(), "generation 2");
}

TEST(HalvoRun, ReportsBadRequests) {
    struct Case {
        std::string args;
        int status;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", 2, "halvo: no command"},
        {"frobnicate", 2, "halvo: unknown command \"frobnicate\""},
        {"--now yesterday list", 2, "halvo: --now: not an ISO 8601 date"},
        {"--now 2025-02-31T12:00:00Z list", 2, "halvo: --now: there is no day 31 in 2025-02 (it has 28 days)"},
        {"--now 2023-02-29 list", 2, "halvo: --now: there is no day 29 in 2023-02"},
        {"--now 2025-06-21T12:00:00+99:99 list", 2, "halvo: --now: the offset +99:99 is not a time zone's"},
        {"--now 2025-06-21T24:30:00Z list", 2, "halvo: --now: the time 24:30:00 is not a time of day"},
        {"render Orvela_Widget", 2, "halvo: render needs --out FILE.png"},
        {"timeline Orvela_Widget --family systemHuge", 2, "halvo: --family: unknown family"},
        {"timeline No_Such_Widget", 1, "halvo: No widget of kind \"No_Such_Widget\""},
        {"timeline Orvela_Widget --family systemSmall", 1, "halvo: The widget \"Orvela_Widget\" does not support"},
        {"--device phone-classic timeline Orvela_Widget", 1, "halvo: No widget of kind \"Orvela_Widget\""},
        {"url Orvela_Widget --entry 5 1 1", 1, "halvo: No entry 5"},
        {"url Orvela_Widget --entry 99999999999999999999 1 1", 2, "halvo: --entry: not an index"},
        {"--device no-such-phone list", 2, "halvo: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        TempHome home;
        const auto result = halvo(c.args, home);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.errors.rfind(c.error, 0), 0u) << result.errors;
        EXPECT_TRUE(result.output.empty()) << result.output;
    }
}

// A home that cannot be one (its parent folder missing, or a file) is refused by both executables
// alike, with the reason and a failing status, and nothing is made; a new home in a folder that
// exists is made, the folders in it the owner's alone.
TEST(HalvoRun, AHomeThatCannotBeOneIsRefusedAsOrvelaRefusesIt) {
    TempHome scratch;
    const auto script = scratch.write("empty.txt", "");
    const auto file = scratch.write("a-file", "not a folder");
    const auto missing = scratch.path / "missing" / "home";
    struct Case {
        std::filesystem::path home;
        std::string reason;
    };
    for (const auto& c : {Case{missing, "does not exist"}, Case{file, "it is not a folder"}}) {
        SCOPED_TRACE(c.home.string());
        const auto widget = e2e::runProgram(HALVO_EXECUTABLE, "--home " + c.home.string() + " list", scratch.path);
        EXPECT_NE(widget.status, 0);
        EXPECT_NE(widget.errors.find("halvo: --home " + c.home.string()), std::string::npos) << widget.errors;
        EXPECT_NE(widget.errors.find(c.reason), std::string::npos) << widget.errors;
        const auto app = e2e::runProgram(ORVELA_EXECUTABLE, "--headless --home " + c.home.string() + " --script " + script.string(),
                                         scratch.path);
        EXPECT_NE(app.status, 0);
        EXPECT_NE(app.errors.find("--home " + c.home.string()), std::string::npos) << app.errors;
        EXPECT_NE(app.errors.find(c.reason), std::string::npos) << app.errors;
    }
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

    const auto fresh = scratch.path / "fresh";
    ASSERT_EQ(e2e::runProgram(HALVO_EXECUTABLE, "--home " + fresh.string() + " list", scratch.path).status, 0);
    const auto app = scratch.path / "app";
    ASSERT_EQ(e2e::runProgram(ORVELA_EXECUTABLE, "--headless --home " + app.string() + " --script " + script.string(), scratch.path).status, 0);
    for (const auto& folder : {fresh / "halvo-config", app, app / "config", app / "data"}) {
        SCOPED_TRACE(folder.string());
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    }
}

namespace {

// What a golden-hour render shows, read off its pixels (in points): whether its sky is a day sky
// (blue) or a night sky (dark), and where the sun's disc lies, searched away from the orange texts.
struct SkyAndSun {
    bool blueSky = false;
    bool darkSky = false;
    int sunPixels = 0;
    gfx::Point sun;
};

SkyAndSun readSky(const gfx::Bitmap& image, double scale, bool daytime, bool small) {
    const double width = image.pixelWidth() / scale, height = image.pixelHeight() / scale;
    SkyAndSun seen;
    // A strip along the left edge, between the texts.
    double red = 0, blue = 0, luma = 0;
    int count = 0;
    for (double y = height * 0.4; y < height * 0.55; y += 1)
        for (double x = width * 0.01; x < width * 0.06; x += 1) {
            const auto p = image.pixelAtPoint({x, y});
            red += p.r;
            blue += p.b;
            luma += 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
            ++count;
        }
    seen.blueSky = blue / count > red / count + 20 && luma / count >= 90;
    seen.darkSky = luma / count < 90;
    // The sun is the orange disc; the golden-hour texts are orange too, so the search leaves out
    // the box they stand in, in the middle.
    const double textFrom = daytime ? (small ? height - 104 : height - 60) : (small ? 60 : 0);
    const double textTo = textFrom + (small ? 44 : 60);
    const double textHalfWidth = small ? 40 : 75;
    double sumX = 0, sumY = 0;
    for (int py = 0; py < image.pixelHeight(); ++py)
        for (int px = 0; px < image.pixelWidth(); ++px) {
            const double y = py / scale;
            if (y >= textFrom && y < textTo && std::abs(px / scale - width / 2) < textHalfWidth) continue;
            const auto p = image.pixel(px, py);
            if (p.r > 220 && p.g > 110 && p.g < 180 && p.b < 80 && p.a > 200) {
                sumX += px / scale;
                sumY += y;
                ++seen.sunPixels;
            }
        }
    if (seen.sunPixels > 0) seen.sun = {sumX / seen.sunPixels, sumY / seen.sunPixels};
    return seen;
}

}  // namespace

// Where the sun stays up all day (Tromsø at midsummer) the widget shows a day sky with the sun over
// the horizon, at the top at solar noon and low but whole at solar midnight; where it stays down
// (Tromsø at midwinter) a night sky with the sun under the horizon, deepest at solar midnight.
TEST(HalvoRun, TheGoldenHourWidgetAtThePolesShowsWhatTheSkyDoes) {
    TempHome home;
    struct Case {
        const char* name;
        const char* now;
        bool daytime;
        bool high;  // at the top of the day arc, or the bottom of the night arc
    };
    const Case cases[] = {
        {"polar-day-noon", "2025-06-21T10:44:00Z", true, true},
        {"polar-day-midnight", "2025-06-21T22:14:00Z", true, false},
        {"polar-night-noon", "2025-12-21T10:14:00Z", false, false},
        {"polar-night-midnight", "2025-12-21T22:44:00Z", false, true},
    };
    for (const Case& c : cases) {
        for (const char* family : {"systemMedium", "systemSmall"}) {
            SCOPED_TRACE(std::string(c.name) + " " + family);
            const bool small = std::string(family) == "systemSmall";
            const auto out = home.path / (std::string("golden-hour-") + c.name + "-" + family + ".png");
            const auto result =
                e2e::runProgram(HALVO_EXECUTABLE,
                                "--home " + home.path.string() + " --now " + c.now +
                                    " --location 69.65,18.96 render Golden_Hour_Widget --family " + family +
                                    " --out " + out.string(),
                                home.path, "TZ=Europe/Oslo");
            ASSERT_EQ(result.status, 0) << result.errors;
            const auto image = gfx::Bitmap::readPNG(out, 3);
            ASSERT_TRUE(image);
            keepForLooking(out, out.filename().string());
            const double height = image->pixelHeight() / 3.0;
            const auto seen = readSky(*image, 3, c.daytime, small);
            EXPECT_EQ(seen.blueSky, c.daytime);
            EXPECT_EQ(seen.darkSky, !c.daytime);
            ASSERT_GT(seen.sunPixels, 20) << "no sun";
            // The horizon of the day arc (bottom) or the night arc (top), which the whole disc
            // keeps to its side of.
            const double horizon = c.daytime ? (small ? height - 60 : height / 2 + 48) : (small ? 60 : height / 2 - 46);
            if (c.daytime) {
                EXPECT_LT(seen.sun.y, horizon - 5);
                if (c.high) { EXPECT_LT(seen.sun.y, height * 0.3); }
            } else {
                EXPECT_GT(seen.sun.y, horizon + 5);
                if (c.high) { EXPECT_GT(seen.sun.y, height * 0.6); }
            }
        }
    }
}
}  // namespace halvo_run_tests
