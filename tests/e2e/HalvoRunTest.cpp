// Runs the halvo executable as the system would: the widgets each device profile offers, the
// launcher rendered to a picture, the URL behind a tap, timelines and bad command lines.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using e2e::keepForLooking;
using e2e::TempHome;

e2e::ProcessResult halvo(const std::string& args, const TempHome& home) {
    return e2e::runProgram(HALVO_EXECUTABLE, "--home " + home.path.string() + " " + args, home.path);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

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
    ASSERT_TRUE(image.has_value());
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
