// The white-balance screen and the turning interface. The camera controller's view stays
// physically portrait, so the screen over its preview turns the other way to stand upright for the
// user: a quarter turn in landscape with its sides swapped, a half turn upside down. The gray-card
// screen over it follows its bounds.
#include "manual_screens/WhiteBalanceScreenVC.h"

#include "common/OrientationMapping.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/Application.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <utility>

ui::InterfaceOrientation WhiteBalanceScreenVC::sceneOrientation() {
    const auto app = ui::Application::shared();
    const auto windows = app ? app->windows() : std::vector<std::shared_ptr<ui::Window>>{};
    if (windows.empty() || !windows.front()) return ui::InterfaceOrientation::unknown;
    return windows.front()->interfaceOrientation();
}

std::optional<double> WhiteBalanceScreenVC::counterRotationAngle(ui::InterfaceOrientation orientation) {
    return orientation_mapping::screenAngle(orientation);
}

void WhiteBalanceScreenVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    const auto root = view();
    orientation_mapping::turnInPlace(*root, sceneOrientation());
}

// The camera controller turns the screen alongside a rotation and frames it to the preview's
// bounds; a frame leaves a turned view's sides as they were, so a quarter-turned screen that came
// out portrait-shaped over its portrait preview takes the swapped sides back.
void WhiteBalanceScreenVC::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    const auto root = viewIfLoaded();
    const auto container = root ? root->superview() : nullptr;
    if (!container || !orientation_mapping::isQuarterTurn(root->transform())) return;
    const auto size = root->bounds().size;
    if (size.width == size.height || !(size == container->bounds().size)) return;
    root->setBounds({0, 0, size.height, size.width});
}

void WhiteBalanceScreenVC::viewWillTransition(gfx::Size size,
                                              const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::ViewController::viewWillTransition(size, coordinator);
    const auto root = viewIfLoaded();
    if (!root) return;
    root->setUserInteractionEnabled(false);
    allowScrollEdgeFeedback = false;
    if (!coordinator) {
        finishTransition();
        return;
    }
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    // A quarter turn swaps the screen's sides; a half turn keeps them.
    const bool quarter = orientation_mapping::isQuarterTurn(coordinator->targetTransform());
    coordinator->animate(
        [weakSelf, quarter](ui::TransitionCoordinator&) {
            const auto screen = weakSelf.lock();
            if (!screen) return;
            const auto b = screen->view()->bounds();
            if (screen->isHistogramVisible && screen->histogramView) {
                auto centre = screen->histogramView->center();
                centre.x = (quarter ? b.size.height : b.size.width) / 2;
                screen->histogramView->setCenter(centre);
            }
            screen->view()->setNeedsLayout();
        },
        [weakSelf](ui::TransitionCoordinator&) {
            if (const auto screen = weakSelf.lock()) screen->finishTransition();
        });
    if (!coordinator->isAnimated()) root->layoutIfNeeded();
}

void WhiteBalanceScreenVC::finishTransition() {
    if (!isInWindow()) return;
    const auto root = view();
    root->setNeedsLayout();
    root->layoutIfNeeded();
    if (histogramView) {
        auto centre = histogramView->center();
        centre.x = root->bounds().size.width / 2;
        histogramView->setCenter(centre);
    }
    root->setUserInteractionEnabled(true);
    allowScrollEdgeFeedback = true;
}
