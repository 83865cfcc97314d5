// The focus screen and the turning interface. The camera controller's view stays physically
// portrait, so the screen over its preview turns the other way to stand upright for the user: a
// quarter turn in landscape with its sides swapped, a half turn upside down. A tap on the turned
// screen is turned back into the preview's portrait frame before it focuses.
#include "manual_screens/FocusScreenVC.h"

#include "common/OrientationMapping.h"
#include "manual_screens/FocusRulerBar.h"
#include "platform/capture/Device.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/Application.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <utility>

ui::InterfaceOrientation FocusScreenVC::sceneOrientation() {
    const auto app = ui::Application::shared();
    const auto windows = app ? app->windows() : std::vector<std::shared_ptr<ui::Window>>{};
    if (windows.empty() || !windows.front()) return ui::InterfaceOrientation::unknown;
    return windows.front()->interfaceOrientation();
}

std::optional<double> FocusScreenVC::counterRotationAngle(ui::InterfaceOrientation orientation) {
    return orientation_mapping::screenAngle(orientation);
}

gfx::Point FocusScreenVC::previewPoint(gfx::Point p, gfx::Size size, ui::InterfaceOrientation orientation) {
    return orientation_mapping::pointInPreview(p, size, orientation);
}

void FocusScreenVC::turnWithInterface() {
    const auto root = viewIfLoaded();
    if (!root) return;
    orientation_mapping::turnInPlace(*root, sceneOrientation());
}

void FocusScreenVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    turnWithInterface();
}

// The camera controller turns the screen alongside a rotation and frames it to the preview's
// bounds; a frame leaves a turned view's sides as they were, so a quarter-turned screen that came
// out portrait-shaped over its portrait preview takes the swapped sides back.
void FocusScreenVC::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    const auto root = viewIfLoaded();
    const auto container = root ? root->superview() : nullptr;
    if (!container || !orientation_mapping::isQuarterTurn(root->transform())) return;
    const auto size = root->bounds().size;
    if (size.width == size.height || !(size == container->bounds().size)) return;
    root->setBounds({0, 0, size.height, size.width});
}

void FocusScreenVC::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::ViewController::viewWillTransition(size, coordinator);
    const auto root = viewIfLoaded();
    if (!root) return;
    root->setUserInteractionEnabled(false);
    if (!coordinator) {
        root->setNeedsLayout();
        finishTransition();
        return;
    }
    const std::weak_ptr<FocusScreenVC> weakSelf = self();
    coordinator->animate(
        [weakSelf](ui::TransitionCoordinator&) {
            if (const auto screen = weakSelf.lock()) screen->view()->setNeedsLayout();
        },
        [weakSelf](ui::TransitionCoordinator&) {
            if (const auto screen = weakSelf.lock()) screen->finishTransition();
        });
    if (!coordinator->isAnimated()) root->layoutIfNeeded();
}

// After the turn: the ruler and the read-out are placed again for the lens, and touches return.
void FocusScreenVC::finishTransition() {
    if (!isInWindow()) return;
    const auto root = view();
    root->setNeedsLayout();
    root->layoutIfNeeded();
    if (const auto camera = delegate.lock()) {
        if (const auto device = camera->screensVideoDevice()) {
            const float lens = device->lensPosition();
            manualFocusDistance = lens;
            if (!listenToScroll) {
                adjusterView->setCenter({adjusterView->center().x, rulerCentre(lens, columnHeight())});
                updateLabels(lens, false);
            }
        }
    }
    adjusterContainerView->layoutIfNeeded();
    root->setUserInteractionEnabled(true);
}
