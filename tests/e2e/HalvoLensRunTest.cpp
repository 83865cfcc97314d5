// The lens widgets and the camera-types widget hand the camera application its own requests: the
// URL that `halvo url` reports for a tap on the widget, given to `orvela --open`, switches the
// camera. The application starts on another camera; its dump tells the camera chosen afterwards.
#include "common/ExternalRequestTable.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <regex>
#include <string>

namespace halvo_lens_run_tests {
namespace {

using e2e::TempHome;

// The widget extension's executable of this build: beside the camera application's.
std::string halvoExecutable() {
#ifdef HALVO_EXECUTABLE
    return HALVO_EXECUTABLE;
#else
    return (std::filesystem::path(ORVELA_EXECUTABLE).parent_path() / "halvo" / "halvo").string();
#endif
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// The camera the application keeps as its back-camera choice, as its dump's settings show it.
std::string cameraChoice(const std::string& dump) {
    std::smatch match;
    static const std::regex pattern("\"CameraChoice\":\"([^\"]*)\"");
    return std::regex_search(dump, match, pattern) ? match[1].str() : "";
}

TEST(HalvoLensRunTest, ATapOnAWidgetSwitchesTheApplicationsCamera) {
    const std::string halvo = halvoExecutable();
    if (!std::filesystem::exists(halvo)) GTEST_SKIP() << "halvo is not built: " << halvo;
    struct Case {
        const char* kind;
        const char* family;
        const char* point;
        const char* url;
        const char* startCamera;
        const char* expectedCamera;
    };
    const Case cases[] = {
        {"Ultra_Wide_Angle_Camera_Widget", "accessoryCircular", "36 36", "orvela://switchToUltraWideCamera",
         "builtInTelephotoCamera", "builtInUltraWideCamera"},
        {"Wide_Angle_Camera_Widget", "accessoryRectangular", "150 10", "orvela://switchToBackCamera",
         "builtInTelephotoCamera", "builtInWideAngleCamera"},
        {"Telephoto_Camera_Widget", "accessoryRectangular", "20 36", "orvela://switchToTelephotoCamera",
         "builtInUltraWideCamera", "builtInTelephotoCamera"},
        // The camera-types widget's third tile on the notched phone is the telephoto.
        {"Camera_Type_Widget", "systemMedium", "280 80", "orvela://switchToTelephotoCamera", "builtInWideAngleCamera",
         "builtInTelephotoCamera"},
    };
    // Each widget in a home of its own, side by side.
    e2e::runAtOnce(std::size(cases), 3, [&](std::size_t i) {
        const auto& c = cases[i];
        TempHome home;
        const auto tap = e2e::runProgram(halvo,
                                         "--device phone-notched --home " + home.path.string() + " url " + c.kind +
                                             " --family " + c.family + " " + c.point,
                                         home.path);
        ASSERT_EQ(tap.status, 0) << c.kind << ": " << tap.errors;
        const std::string url = trimmed(tap.output);
        EXPECT_EQ(url, c.url) << c.kind;
        // A request of the application's own table.
        EXPECT_TRUE(app::ExternalRequestTable::lookup(url).has_value()) << url;

        const auto dump = home.path / "dump.txt";
        const auto script = home.write("script.txt", "wait-until camera-ready 120\nwait-until still 120\ndump " + dump.string() + "\n");
        const auto run =
            e2e::runProgram(ORVELA_EXECUTABLE,
                            "--setting exposureScreenVisited=true --setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true --headless --device phone-notched --home " + home.path.string() + " --script " +
                                script.string() + " --setting CameraChoice=" + c.startCamera + " --open " + url,
                            home.path);
        ASSERT_EQ(run.status, 0) << c.kind << ": " << run.errors;
        EXPECT_EQ(cameraChoice(e2e::readFile(dump)), c.expectedCamera) << c.kind << " opened " << url;
    });
}

}  // namespace
}  // namespace halvo_lens_run_tests
