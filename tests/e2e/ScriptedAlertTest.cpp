// The shared alert driven by a script through the device host: a test program (a blue screen whose
// controller presents the alert on Command-A) is run headless; the script shows the alert by the
// key command, snapshots it, taps its button and snapshots again. Pixels of the three snapshots
// tell whether the alert is on screen.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace scripted_alert_tests {
namespace {

// What a probed pixel shows: the fixture's blue screen, the alert's nearly black cover, or the
// dark orange fill of the alert's button.
enum class Shows { screen, cover, button };

const char* name(Shows shows) {
    switch (shows) {
    case Shows::screen: return "the blue screen";
    case Shows::cover: return "the alert's cover";
    case Shows::button: return "the alert's button";
    }
    return "?";
}

bool looksLike(Shows shows, const gfx::RGBA8& pixel) {
    switch (shows) {
    case Shows::screen: return pixel.b > 170 && pixel.r < 90 && pixel.g > 90 && pixel.g < 140;
    case Shows::cover: return pixel.r < 40 && pixel.g < 40 && pixel.b < 45;
    case Shows::button: return pixel.r > 35 && pixel.r < 90 && pixel.g > pixel.b + 15 && pixel.r > pixel.g;
    }
    return false;
}

std::string describe(const gfx::RGBA8& pixel) {
    return "rgb(" + std::to_string(pixel.r) + ", " + std::to_string(pixel.g) + ", " + std::to_string(pixel.b) + ")";
}

}  // namespace

TEST(ScriptedAlert, ShownByAKeyCommandAndDismissedByATapOnItsButton) {
    e2e::TempHome home;
    // The notched phone is 390 x 844 points. The alert's body is centred on the screen, and its
    // button, 40 points high, starts 32 points below the body's one line: 62 points below the
    // middle is inside the button for any body up to 60 points high.
    const std::string button = "195 484";
    const auto before = home.path / "before.png";
    const auto shown = home.path / "shown.png";
    const auto dismissed = home.path / "dismissed.png";
    const auto script = home.write("script.txt", "wait-until presented AlertFixtureController 120\n"
                                                 "snapshot " + before.string() + "\n"
                                                 "key cmd+a\n"
                                                 "wait-until presented AlertVC 120\n"
                                                 "wait-until still 120\n"
                                                 "snapshot " + shown.string() + "\n"
                                                 "tap " + button + "\n"
                                                 "wait-until presented AlertFixtureController 120\n"
                                                 "wait-until still 120\n"
                                                 "snapshot " + dismissed.string() + "\n");
    const auto result = e2e::runProgram(ORVELA_ALERT_FIXTURE,
                                        "--headless --trace-touches --device phone-notched --home " +
                                            home.path.string() + " --script " + script.string(),
                                        home.path);
    EXPECT_EQ(result.status, 0) << result.errors;
    // The tap landed on the alert's button, whose closure ran.
    EXPECT_NE(result.errors.find("touch " + button + ": app::AlertButton\n"), std::string::npos) << result.errors;
    EXPECT_EQ(result.output, "pressed OK\n");

    // Probes in points: a spot far above the alert, and the button's fill left of its title.
    const gfx::Point empty{40, 120};
    const gfx::Point buttonFill{135, 484};
    const struct {
        fs::path file;
        Shows atEmpty;
        Shows atButton;
    } snapshots[] = {
        {before, Shows::screen, Shows::screen},
        {shown, Shows::cover, Shows::button},
        {dismissed, Shows::screen, Shows::screen},
    };
    for (const auto& snapshot : snapshots) {
        SCOPED_TRACE(snapshot.file.filename().string());
        auto image = gfx::Bitmap::readPNG(snapshot.file, 3);
        ASSERT_TRUE(image) << result.errors;
        e2e::keepForLooking(snapshot.file, "scripted-alert-" + snapshot.file.filename().string());
        ASSERT_EQ(image->pixelWidth(), 390 * 3);
        const std::pair<gfx::Point, Shows> probes[] = {{empty, snapshot.atEmpty}, {buttonFill, snapshot.atButton}};
        for (const auto& [point, expected] : probes) {
            const auto pixel = image->pixelAtPoint(point);
            EXPECT_TRUE(looksLike(expected, pixel)) << "at " << point.x << " " << point.y << ": " << describe(pixel)
                                                    << ", expected " << name(expected);
        }
    }
}
}  // namespace scripted_alert_tests
