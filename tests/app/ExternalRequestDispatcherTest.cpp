// The dispatcher uncovers the camera before the router acts: the quick-settings drawer closes and
// the request is routed at once; the camera roll and the settings sheet are dismissed and the
// request is routed when the dismissal completes.
#include "tests/app/support/RequestHarness.h"

#include "app/SuperViewController.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_screen/ShootingModeVC.h"
#include "camera_screen/ShutterButton.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "settings/SettingsNC.h"
#include "tests/support/MainViewControllerPeer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace external_request_dispatcher_tests {
namespace {

using ::testing::ElementsAre;

// Sends requests while a drawer, a camera roll or a settings sheet covers the camera, then reads
// the camera's recorded actions to see in which order uncovering and routing ran. Each open helper
// puts its cover in place and fills the camera's own reference to it, so a test starts from a
// camera that knows it is covered. After that, checks placed between send, turn and advance catch
// the steps halfway: what ran inside the call, what needed a loop turn and what needed time on the
// clock.
class DispatcherTest : public ::testing::Test {
public:
    void openDrawer() {
        auto drawer = std::make_shared<ShootingModeVC>();
        h.camera->addChild(drawer);
        h.camera->view()->addSubview(drawer->view());
        drawer->didMove(h.camera);
        // This slot is what the tests read to tell whether the drawer is still there, so it is
        // filled along with the child link and the subview.
        MainViewControllerPeer::shootingModeVC(*h.camera) = drawer;
    }
    std::shared_ptr<CameraRollVC> openCameraRoll() {
        auto roll = std::make_shared<CameraRollVC>();
        h.camera->present(roll, false);
        h.turn();
        h.camera->cameraRollVC = roll;
        // Marks the camera as busy, so a later true shows that closing the roll set the flag back.
        MainViewControllerPeer::volumeSnapPossible(*h.camera) = false;
        return roll;
    }
    std::shared_ptr<SettingsNC> openSettings() {
        auto sheet = std::make_shared<SettingsNC>();
        h.camera->present(sheet, false);
        // The turn lets the unanimated presentation settle before a test sends its request.
        h.turn();
        MainViewControllerPeer::settingsVC(*h.camera) = sheet;
        return sheet;
    }

    app_test::RequestHarness h;
};

TEST_F(DispatcherTest, WithNothingOverTheCameraTheRequestIsRoutedAtOnce) {
    h.send("orvela://");
    EXPECT_THAT(h.camera->actions, ElementsAre("route orvela://"));
    EXPECT_TRUE(h.rootTakesTouches());
}

TEST_F(DispatcherTest, AnOpenDrawerStartsClosingAndTheRequestIsRoutedInTheSameCall) {
    openDrawer();
    h.send("orvela://burst");
    // All four entries are present when send returns, with no turn in between. Burst accounts for
    // the last two, format 0 and then mode 0.
    EXPECT_THAT(h.camera->actions, ElementsAre("closeQuickSettings", "route orvela://burst", "fileFormat 0", "shootingMode 0"));
    // The drawer is gone once its closing has run.
    h.advance(1);
    EXPECT_FALSE(MainViewControllerPeer::shootingModeVC(*h.camera));
}

TEST_F(DispatcherTest, TheCameraRollIsDismissedAndTheRequestRoutedOnlyOnceItIsGone) {
    const auto roll = openCameraRoll();
    h.send("com.zulk.orvela.capturePhoto");
    // Stops 0.01 s short of the standard transition, where the roll is still presented and not
    // even closeCameraRoll has been recorded. The 0.02 s step below then lands 0.01 s past the
    // end.
    h.advance(ui::ViewController::standardTransitionDuration - 0.01);
    EXPECT_TRUE(h.camera->actions.empty());
    EXPECT_EQ(h.root->presentedViewController(), roll);

    h.advance(0.02);
    // Closing the camera roll marks the camera free, so the capture taken from there fires.
    EXPECT_THAT(h.camera->actions, ElementsAre("closeCameraRoll", "route com.zulk.orvela.capturePhoto", "capturePhoto"));
    EXPECT_FALSE(h.root->presentedViewController());
    EXPECT_FALSE(h.camera->cameraRollVC);
    EXPECT_TRUE(MainViewControllerPeer::volumeSnapPossible(*h.camera));
    EXPECT_TRUE(h.rootTakesTouches());
}

TEST_F(DispatcherTest, TheCameraRollClosesWithTheQuestionItPresents) {
    const auto roll = openCameraRoll();
    roll->present(std::make_shared<ui::ViewController>(), false);
    h.turn();
    // Makes sure the roll really is presenting something, or the test would only repeat the plain
    // dismissal.
    ASSERT_TRUE(roll->presentedViewController());
    h.send("orvela://");
    h.advance(1);
    // The roll itself goes, not only the alert over it, before the request is routed.
    EXPECT_THAT(h.camera->actions, ElementsAre("closeCameraRoll", "route orvela://"));
    EXPECT_FALSE(h.root->presentedViewController());
    EXPECT_FALSE(h.camera->cameraRollVC);
}

TEST_F(DispatcherTest, TheSettingsSheetClosesWithoutAnimationBetweenItsTwoHooks) {
    openSettings();
    h.send("orvela://showLastPhoto");
    // Only the first hook has run when send returns. The second hook, the routing and the opening
    // of the roll follow within one turn, and the clock need not move because nothing animates.
    EXPECT_THAT(h.camera->actions, ElementsAre("fullSettingsWillDismiss"));
    h.turn();
    EXPECT_THAT(h.camera->actions, ElementsAre("fullSettingsWillDismiss", "fullSettingsDidDismiss",
                                               "route orvela://showLastPhoto", "openCameraRoll animated"));
    EXPECT_FALSE(h.root->presentedViewController());
}

TEST_F(DispatcherTest, TheSettingsSheetClosesWithTheAlertItPresents) {
    const auto sheet = openSettings();
    sheet->present(std::make_shared<ui::ViewController>(), false);
    h.turn();
    ASSERT_TRUE(sheet->presentedViewController());
    h.send("orvela://showLastPhoto");
    h.turn();
    // The sheet itself goes, not only the alert over it, before the request is routed.
    EXPECT_THAT(h.camera->actions, ElementsAre("fullSettingsWillDismiss", "fullSettingsDidDismiss",
                                               "route orvela://showLastPhoto", "openCameraRoll animated"));
    EXPECT_FALSE(h.root->presentedViewController());
}

TEST_F(DispatcherTest, ARequestNotInTheTableStillUncoversTheCameraAndGivesTouchesBack) {
    const auto drawer = [](DispatcherTest& t) { t.openDrawer(); };
    const auto roll = [](DispatcherTest& t) { t.openCameraRoll(); };
    const auto sheet = [](DispatcherTest& t) { t.openSettings(); };
    // One harness serves all three passes, so each must leave the camera uncovered for the next.
    // The first entry spells out the pair type, which the other entries take on and which turns
    // the captureless lambdas into plain function pointers.
    for (const auto& [name, open] : {std::pair<const char*, void (*)(DispatcherTest&)>{"drawer", drawer},
                                     {"camera roll", roll},
                                     {"settings", sheet}}) {
        SCOPED_TRACE(name);
        h.camera->actions.clear();
        open(*this);
        h.send("orvela://");
        h.advance(1);
        EXPECT_FALSE(MainViewControllerPeer::shootingModeVC(*h.camera));
        EXPECT_FALSE(h.root->presentedViewController());
        // Only the last action is compared, because the closing steps recorded before it differ
        // from cover to cover.
        EXPECT_EQ(h.camera->actions.back(), "route orvela://");
        EXPECT_TRUE(h.rootTakesTouches());
    }
}

TEST_F(DispatcherTest, TheDrawerComesFirstWhenSeveralThingsCoverTheCamera) {
    const auto sheet = openSettings();
    openDrawer();
    h.send("orvela://");
    EXPECT_THAT(h.camera->actions, ElementsAre("closeQuickSettings", "route orvela://"));
    h.advance(1);
    // The sheet is still presented a full second later: the request took away the drawer alone and
    // was routed without waiting for the sheet.
    EXPECT_EQ(h.root->presentedViewController(), sheet);
}

}  // namespace
}  // namespace external_request_dispatcher_tests
