// A seeded random user over every screen the camera leads to, settings included: taps on what it
// finds, drags, holds, pinches, turns, keys, buttons and trips to the background. The run must
// end well, without a request the screens dropped (a presentation or a push refused because
// another is up or a transition runs), a grid update that did not add up, or a camera write
// refused for want of its lock; and the library must match its files afterwards.
#include "tests/e2e/support/LibraryCheck.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace monkey_run_tests {
namespace {

// The warnings of requests lost on the way, and of faults the run must not meet.
const std::vector<std::string> kDroppedRequests = {
    "already presents another",
    "is not in a window",
    "a transition is under way",
    "cannot push during a transition",
    "invalid batch update",
    "not locked for configuration",
    // A capture the camera refused, and a layout that could not hold.
    "refused the settings",
    "Unable to satisfy a required constraint",
};

// A seed, its number of steps, the device (the default one when empty) and whether the walk runs
// on the virtual clock, as the soak's walks do (the same seed then takes the same steps every time).
struct Walk {
    int seed;
    int steps;
    std::string device = {};
    bool virtualClock = false;
};

class MonkeyRun : public e2e::OrvelaScriptTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(MonkeyRun, NoRequestIsDroppedAndTheLibraryMatchesItsFiles) {
    const auto& [seed, steps, device, virtualClock] = GetParam();
    const auto result = run("monkey", "wait-until camera-ready 120\nmonkey " + std::to_string(seed) + " " + std::to_string(steps) +
                                          "\nwait-until idle 300\ndump " + at("end.txt") + "\n",
                            (device.empty() ? "" : "--device " + device) + (virtualClock ? " --virtual-clock" : ""));
    EXPECT_EQ(result.status, 0) << result.errors;
    for (const auto& warning : kDroppedRequests)
        EXPECT_EQ(result.errors.find(warning), std::string::npos) << warning << "\n" << result.errors;
    const auto check = e2e::checkLibrary(home.path / "data");
    EXPECT_EQ(check.assetIdentifiers, check.folders) << "every asset has its folder, and no folder is left over";
    EXPECT_TRUE(check.unreadable.empty()) << ::testing::PrintToString(check.unreadable);
}

// The third walk met the camera roll asked for by a request while the settings sheet was still
// coming in (the drawer closed for the request, so the sheet was not dismissed first). The fourth
// met a tap to focus during the focus ruler's glide, whose lock and unlock took the ruler's lock
// away, so that its lens positions were refused. The fifth, on the virtual clock, met a photo
// saved while the camera roll's grid, just opened, had not yet laid out: the grid's batch update
// counted the new photo twice. The sixth, on the tablet, tapped an album in the camera roll as a
// request was closing the roll: the album's grid began to slide in, and the roll, gone before it
// had arrived, could not empty its stack. The seventh, on the virtual clock, opened the settings
// sheet just after a request had switched to depth mode on the dual camera: the dual-camera
// warning, due half a second after the switch, was asked of the camera screen under the sheet.
// The eighth closed the settings sheet as it came in and tapped a row that asks a question as it
// went, and a request then took the sheet away: the question, put off until the sheet had gone,
// was asked of the sheet no longer shown. The ninth, on the virtual clock, opened the magnifier
// and then the camera roll as it grew: its first tip, asked for once it had grown, came over the
// roll. The tenth, on the tablet, pressed the roll's delete button twice as the roll came in: the
// second deletion's question was asked while the first's was up.
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun,
                         ::testing::Values(Walk{20261214, 250}, Walk{40, 250}, Walk{2, 100}, Walk{7, 70, "phone-classic"},
                                           Walk{2, 160, "", true}, Walk{102, 45, "tablet", true}, Walk{134, 127, "", true},
                                           Walk{138, 139, "", true}, Walk{35, 33, "phone-notched", true},
                                           Walk{40, 81, "tablet", true}));

}  // namespace
}  // namespace monkey_run_tests
