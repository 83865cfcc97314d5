// The stored geotagging switch holds from the first photo after a cold launch: a photo taken at
// once, with a position fix in hand and location access granted, carries a position exactly when
// the stored switch says so, as exiftool reads the saved file. Nothing has been to the background
// and the quick-settings drawer has not been opened.
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace geotagging_switch_run_tests {
namespace {

std::vector<fs::path> jpegsUnder(const fs::path& folder) {
    std::vector<fs::path> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".jpg") found.push_back(entry.path());
    return found;
}

}  // namespace

TEST(GeotaggingSwitchRun, APhotoTakenRightAfterALaunchFollowsTheStoredSwitch) {
    if (std::system("command -v exiftool >/dev/null 2>&1") != 0) GTEST_SKIP() << "exiftool is not installed";
    const struct {
        const char* name;
        const char* stored;  // the switch's stored value, none when empty
        bool tagged;
    } cases[] = {
        {"off", "0", false},
        {"another-number", "2", false},
        {"on", "1", true},
        {"never-set", "", true},
    };
    constexpr std::size_t kCases = sizeof cases / sizeof cases[0];
    e2e::TempHome scratch;
    std::vector<e2e::ProcessResult> results(kCases);
    e2e::runAtOnce(kCases, 3, [&](std::size_t i) {
        const fs::path folder = scratch.path / cases[i].name;
        fs::create_directories(folder);
        const std::string script =
            "wait-until camera-ready 120\nwait-until located 120\nbutton capture-secondary\n"
            "wait-until library-count >= 1 300\nwait-until idle 120\nquit\n";
        const fs::path scriptFile = folder / "script.txt";
        std::FILE* out = std::fopen(scriptFile.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs(script.c_str(), out);
        std::fclose(out);
        results[i] = e2e::runProgram(
            ORVELA_EXECUTABLE,
            std::string(e2e::kGuidesSeen) + " --headless --home " + (folder / "home").string() +
                " --camera-access granted --photos-access authorized --location 48.85,2.35"
                " --setting FileFormatNumberBackCamera=0 --setting SettingsShootingModeNumber=1" +
                (*cases[i].stored ? std::string(" --setting QuickSettingsGeoLocationOn=") + cases[i].stored : "") +
                " --script " + scriptFile.string(),
            folder);
    });
    for (std::size_t i = 0; i < kCases; ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(results[i].status, 0) << results[i].errors;
        const auto jpegs = jpegsUnder(scratch.path / cases[i].name / "home" / "data");
        ASSERT_EQ(jpegs.size(), 1u);
        // Every tag of the file's GPS block, as exiftool names it by group.
        const auto read = e2e::runProgram("exiftool", "-a -s -G1 -n -GPS:all " + jpegs[0].string(), scratch.path);
        ASSERT_EQ(read.status, 0) << read.errors;
        EXPECT_EQ(read.output.find("[GPS]") != std::string::npos, cases[i].tagged) << read.output;
        EXPECT_EQ(read.output.find("GPSLatitude ") != std::string::npos, cases[i].tagged) << read.output;
        EXPECT_EQ(read.output.find("GPSLongitude ") != std::string::npos, cases[i].tagged) << read.output;
        if (cases[i].tagged) {
            EXPECT_NE(read.output.find(": 48.85"), std::string::npos) << read.output;
        }
    }
}

}  // namespace geotagging_switch_run_tests
