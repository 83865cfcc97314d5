// The camera screen's key commands: the seven it offers, the request each sends, and the reset
// that follows the manual screen shown.
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"

#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace key_commands_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;

// A camera that records the requests it is asked to route.
class RecordingCamera : public MainViewController {
public:
    std::vector<std::string> handled;
    // The override doesn't call the base, so a request is noted and goes no further: no screen
    // opens and activePreviewVC stays as a test set it. Requests are kept in order of arrival, and
    // repeats are kept too.
    void handleExternalRequest(const std::string& request) override { handled.push_back(request); }
};

class KeyCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        camera = std::make_shared<RecordingCamera>();
        window = testing_support::startCamera(camera);
    }
    // Released from the outside in: the window first, then the camera, then the harness they were
    // started under. The devices are reset last, once the fixture holds nothing that was built on
    // them.
    void TearDown() override {
        window.reset();
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<RecordingCamera> camera;
    std::shared_ptr<ui::Window> window;
};

TEST_F(KeyCommandsTest, SevenCommandsEachSendTheirRequest) {
    // The reset command's request depends on the screen shown, so the screen is fixed first. With
    // defaultVC, "r" sends the resetExposure request that the table expects.
    camera->activePreviewVC = ActivePreviewViewController::defaultVC;
    const struct {
        const char* input;
        unsigned modifiers;
        const char* title;
        const char* request;
    } expected[] = {
        {"f", ui::keyModifierCommand, "Focus Screen", "FocusScreen"},
        {"e", ui::keyModifierCommand, "Exposure Screen", "ExposureScreen"},
        {"i", ui::keyModifierCommand, "ISO and Duration Screen", "IsoDurationScreen"},
        {"w", ui::keyModifierCommand, "White Balance Screen", "WhiteBalanceScreen"},
        {"r", ui::keyModifierCommand, "Reset Current Screen", "com.zulk.orvela.resetExposure"},
        {"l", ui::keyModifierCommand, "Show Last Photo", "orvela://showLastPhoto"},
        {" ", ui::keyModifierNone, "Capture Photo", "orvela://capturePhoto"},
    };
    const auto commands = camera->keyCommands();
    // This has to stop the test on a mismatch, because the loop uses one index for both lists. It
    // also makes the order of the commands part of what is checked.
    ASSERT_EQ(commands.size(), std::size(expected));
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const auto& command = *commands[i];
        const auto& want = expected[i];
        SCOPED_TRACE(want.title);
        EXPECT_EQ(command.input(), want.input);
        EXPECT_EQ(command.modifierFlags(), want.modifiers);
        EXPECT_EQ(command.title(), want.title);
        EXPECT_EQ(command.discoverabilityTitle(), want.title);
        EXPECT_EQ(command.state(), ui::MenuElementState::off);

        // From the keyboard, through the window.
        camera->handled.clear();
        EXPECT_TRUE(window->sendKeyCommand(want.input, want.modifiers));
        // Comparing the whole list proves that one key press sends exactly one request. A second
        // or repeated request would fail here as well.
        EXPECT_EQ(camera->handled, std::vector<std::string>{want.request});
    }
    // Every read makes new commands.
    EXPECT_NE(camera->keyCommands().front(), commands.front());
    // A letter without Command is not a command.
    EXPECT_FALSE(window->sendKeyCommand("f", ui::keyModifierNone));
}

TEST_F(KeyCommandsTest, TheResetFollowsTheScreenShown) {
    using Screen = ActivePreviewViewController;
    const struct {
        Screen screen;
        std::vector<std::string> sent;
    } cases[] = {
        {Screen::focusVC, {"com.zulk.orvela.resetFocus"}},
        {Screen::defaultVC, {"com.zulk.orvela.resetExposure"}},
        {Screen::exposureVC, {"com.zulk.orvela.resetExposure"}},
        {Screen::whiteBalanceVC, {"com.zulk.orvela.resetWhiteBalance"}},
        {Screen::none, {}},
        {Screen::cameraPermissionsDenied, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        camera->activePreviewVC = c.screen;
        camera->handled.clear();
        // The result isn't checked, since only what was sent matters. For none and
        // cameraPermissionsDenied the expected list is empty: the key must send nothing at all.
        window->sendKeyCommand("r", ui::keyModifierCommand);
        EXPECT_EQ(camera->handled, c.sent);
    }
}

TEST_F(KeyCommandsTest, ACommandWithAnotherInputSendsNothing) {
    // Near misses of real inputs: "F" shows that case counts, "ff" that the whole input must
    // match, and "" that an empty input matches nothing.
    for (const char* input : {"x", "", "ff", "F"}) {
        SCOPED_TRACE(input);
        const auto stray = ui::KeyCommand::make("Stray", input, ui::keyModifierCommand, {});
        // Handed straight to the camera, because the window would have to find a matching command
        // first.
        camera->performCommand(*stray);
    }
    // The list isn't cleared between inputs, so this one check covers all four.
    EXPECT_TRUE(camera->handled.empty());
}

}  // namespace
}  // namespace key_commands_tests
