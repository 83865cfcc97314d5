// The camera-denied screen: its layout with and without texts, and its button's way to the
// application's settings page.
#include "onboarding/CameraPermissionsDeniedVC.h"

#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "artwork/SettingsIconView.h"

#include <gtest/gtest.h>

namespace camera_permissions_denied_vc_tests {
namespace {

using dispatch::Clock;

// Checks the camera-denied screen by laying it out for real inside a window and reading back
// frames, label settings, the opened URLs and the feedback log. The fixture builds a fresh window
// and root controller before each test, and every test passes its screen to `show` before reading
// anything from it. Three tests compare positions and sizes in a 390 by 520 view, with ordinary,
// overlong and absent texts. The last one fires the button's action and looks at what the shared
// application and the shared feedback log recorded, so both need clearing beforehand.
class CameraPermissionsDeniedVCTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application is shared by the whole process, and the settings test compares its full
        // list of opened URLs, so an entry left by an earlier test would fail it.
        ui::Application::resetShared();
        window = ui::Window::make(gfx::Rect{0, 0, 390, 844});
        root = ui::ViewController::make();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }

    // Follows the order of view controller containment: the parent takes the child, the view gets
    // its frame and joins the hierarchy, then the child hears that the move is done. The closing
    // layout pass matters because the tests read frames straight afterwards.
    void show(const std::shared_ptr<CameraPermissionsDeniedVC>& screen) {
        root->addChild(screen);
        screen->view()->setFrame({0, 49, 390, 520});
        root->view()->addSubview(screen->view());
        screen->didMove(root);
        Clock::advance(0);
        window->layoutIfNeeded();
    }

    // GoogleTest makes a new fixture object for each test, so screens added to this root never
    // pile up across tests.
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
};

TEST_F(CameraPermissionsDeniedVCTest, IconTextsAndButtonStandInAColumn) {
    const auto screen = std::make_shared<CameraPermissionsDeniedVC>(
        "Camera Access Denied", "Orvela requires access to camera in order to take photos.", "PRIVACY SETTINGS");
    show(screen);
    EXPECT_EQ(screen->cameraIcon()->iconType, SettingsIconViewIconType::permissionsCamera);
    const auto icon = screen->cameraIcon()->frame(), title = screen->titleLabel()->frame(),
               message = screen->messageLabel()->frame(), button = screen->systemPermissionButton()->frame();
    // The icon is centred across the view: (390 - 48) / 2 = 171. The 140 counts from the top of
    // the screen's own view, which itself starts 49 down in the root.
    EXPECT_EQ(icon, (gfx::Rect{171, 140, 48, 48}));
    // Each gap is measured from the previous frame's bottom edge, so these checks hold whatever
    // height the font gives the texts.
    EXPECT_DOUBLE_EQ(title.minY(), icon.maxY() + 24);
    EXPECT_DOUBLE_EQ(message.minY(), title.maxY() + 24);
    EXPECT_DOUBLE_EQ(button.minY(), message.maxY() + 30);
    EXPECT_LE(message.width(), 304);
    EXPECT_GT(message.height(), title.height()) << "the message wraps";
    // The button is its title and 12 points on every side.
    const auto label = screen->systemPermissionButton()->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(button.width(), label.width() + 24);
    EXPECT_DOUBLE_EQ(button.height(), label.height() + 24);
    const auto& layer = *screen->systemPermissionButton()->layer();
    EXPECT_EQ(layer.cornerCurve(), layers::CornerCurve::continuous);
    EXPECT_DOUBLE_EQ(layer.cornerRadius(), 10);
    EXPECT_DOUBLE_EQ(layer.borderWidth(), 1);
    EXPECT_EQ(screen->view()->maximumContentSizeCategory(), ui::ContentSizeCategory::extraExtraExtraLarge);
}

// Long texts: the title keeps to one line within 304 points by shrinking, to no less than half its
// size; the message wraps within 304; the button never grows past 300. Text sizes are held between
// small and extra-extra-extra-large.
TEST_F(CameraPermissionsDeniedVCTest, LongTextsKeepToTheirWidthsAndTheTitleToOneLine) {
    const auto plain = std::make_shared<CameraPermissionsDeniedVC>("Camera Access Denied", "Short.", "PRIVACY SETTINGS");
    show(plain);
    // A short title's height serves as the measure of one line, which avoids writing a
    // font-dependent number into the test.
    const double oneLine = plain->titleLabel()->frame().height();

    const std::string longTitle = "Camera Access Denied For This Application On This Device Until Changed";
    const std::string longMessage =
        "Orvela requires access to camera in order to take photos, and it cannot show the preview, take photos or "
        "record anything until the access is given again in the settings of the device.";
    const auto screen = std::make_shared<CameraPermissionsDeniedVC>(
        longTitle, longMessage, "PRIVACY SETTINGS FOR THE CAMERA OF THIS DEVICE AND ITS PHOTOS");
    show(screen);
    const auto title = screen->titleLabel()->frame(), message = screen->messageLabel()->frame(),
               button = screen->systemPermissionButton()->frame();
    EXPECT_LE(title.width(), 304);
    EXPECT_DOUBLE_EQ(title.height(), oneLine) << "the title stays on one line";
    EXPECT_EQ(screen->titleLabel()->numberOfLines(), 1);
    EXPECT_TRUE(screen->titleLabel()->adjustsFontSizeToFitWidth());
    EXPECT_DOUBLE_EQ(screen->titleLabel()->minimumScaleFactor(), 0.5);
    EXPECT_LE(message.width(), 304);
    // The title's line height is only a yardstick here: the message must stand taller than three
    // such lines.
    EXPECT_GT(message.height(), 3 * oneLine) << "the message takes the lines it needs";
    EXPECT_LE(button.width(), 300);
    // Half of the 390 wide view is 195, so a button held to its widest must still be centred
    // there.
    EXPECT_DOUBLE_EQ(screen->view()->frame().width() / 2, button.midX());
    EXPECT_EQ(screen->view()->minimumContentSizeCategory(), ui::ContentSizeCategory::small);
    EXPECT_EQ(screen->view()->maximumContentSizeCategory(), ui::ContentSizeCategory::extraExtraExtraLarge);
}

TEST_F(CameraPermissionsDeniedVCTest, WithoutTextsTheLabelsStillHoldTheLayout) {
    const auto screen = std::make_shared<CameraPermissionsDeniedVC>();
    show(screen);
    EXPECT_EQ(screen->titleLabel()->superview(), screen->view());
    EXPECT_EQ(screen->messageLabel()->superview(), screen->view());
    // Even if both labels have no height, the three gaps add up to 78: with the icon ending at
    // 188, as in the first test, the button starts at 266 or lower.
    EXPECT_GE(screen->systemPermissionButton()->frame().minY(), screen->cameraIcon()->frame().maxY() + 24 + 24 + 30);
}

TEST_F(CameraPermissionsDeniedVCTest, TheButtonOpensTheApplicationsSettingsPage) {
    const auto screen = std::make_shared<CameraPermissionsDeniedVC>("Camera Access Denied", "", "PRIVACY SETTINGS");
    show(screen);
    // Cleared after the screen is shown, so that the first entry read below comes from the press
    // and not from showing it.
    ui::FeedbackLog::shared().clear();
    screen->systemPermissionButton()->sendActions(ui::ControlEvent::touchUpInside);
    Clock::advance(0);
    // Comparing the whole list also proves that one press opens the page exactly once.
    EXPECT_EQ(ui::Application::shared()->openedURLs(), std::vector<std::string>{ui::Application::openSettingsURLString});
    EXPECT_EQ(ui::FeedbackLog::shared().descriptions().front(), "impact medium");
}

}  // namespace
}  // namespace camera_permissions_denied_vc_tests
