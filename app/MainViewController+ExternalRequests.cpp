// The entry of every external request: it uncovers the camera before the router acts. A request
// closes the quick-settings drawer, the camera roll or the settings sheet, whichever covers the
// camera, and reaches the router at once (the drawer, or nothing covering the camera) or when the
// dismissal completes (the camera roll, the settings sheet). A context menu open over any of them
// is closed first, as a tap beside it would, and the request handled once it has gone.
#include "capture/MainViewController.h"

#include "camera_roll/CameraRollVC.h"
#include "camera_screen/QuickSettingsDrawer.h"
#include "camera_screen/ShootingModeVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/ContextMenuViewController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "settings/SettingsNC.h"

namespace main_view_controller_external_requests {
// How soon a request that waits for the screen to settle looks again: a frame.
constexpr double kRetry = 1.0 / 60;
}  // namespace main_view_controller_external_requests

void MainViewController::handleExternalRequest(const std::string& request) {
    const auto self = weakSelf().lock();
    // A menu on top would take the presentation the request may make (the camera roll), and
    // the request would be lost.
    const auto window = view()->window();
    const auto root = window ? window->rootViewController() : nullptr;
    if (const auto menu = std::dynamic_pointer_cast<ui::ContextMenuViewController>(root ? root->topmostPresentedViewController() : nullptr)) {
        if (const auto interaction = menu->interaction())
            interaction->dismissMenu();
        else
            menu->dismiss(false);
        dispatch::Queue::main()->after(main_view_controller_external_requests::kRetry, [self, request] { self->handleExternalRequest(request); });
        return;
    }
    if (shootingModeVC && quickSettingsDrawer_->quickSettingsAnimator) {
        // The drawer is still moving (its opening takes no close until it ends): the request
        // waits for it, so that the drawer does not stay open under what the request shows.
        dispatch::Queue::main()->after(main_view_controller_external_requests::kRetry, [self, request] { self->handleExternalRequest(request); });
        return;
    }
    if (shootingModeVC) {
        // The drawer's closing animation runs on while the router acts.
        closeQuickSettings();
        performExternalRequest(request);
    } else if (const auto roll = cameraRollVC) {
        // Asked of its presenter, so that the roll goes with whatever it presents (the delete
        // question, a share sheet), not only that.
        const auto presenter = roll->presentingViewController();
        (presenter ? presenter : std::static_pointer_cast<ui::ViewController>(roll))->dismiss(true, [self, request] {
            self->closeCameraRoll([self, request] { self->performExternalRequest(request); });
        });
    } else if (const auto sheet = settingsVC.lock()) {
        fullSettingsWillDismiss();
        // The sheet goes with whatever it presents (an alert, a share sheet), not only the top one.
        const auto presenter = sheet->presentingViewController();
        (presenter ? presenter : std::static_pointer_cast<ui::ViewController>(sheet))->dismiss(false, [self, request] {
            self->fullSettingsDidDismiss();
            self->performExternalRequest(request);
        });
    } else {
        performExternalRequest(request);
    }
    // ---- White-balance screen: an open gray card closes after any request ----
    if (const auto screen = whiteBalanceScreenVC) screen->closeGrayCard();
}
