/*
 * Embeds the camera view once in loadView() and afterwards changes only its transform.
 * viewDidAppear() sets the rotation outright from the first window's orientation, while
 * viewWillTransition() turns the view relative to its current angle and then rounds the result to
 * a clean quarter turn. The home-indicator answer reads the same window orientation, so it is
 * requested again after each transition.
 */
#include "app/SuperViewController.h"

#include "capture/MainViewController.h"
#include "common/CurrentDevice.h"
#include "common/OrientationMapping.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/layers/AnimationValue.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace app {

namespace super_view_controller {

// The interface orientation of the application's first window; unknown without a window.
ui::InterfaceOrientation firstWindowOrientation() {
    const auto windows = ui::Application::shared()->windows();
    if (windows.empty()) return ui::InterfaceOrientation::unknown;
    return windows.front()->interfaceOrientation();
}

}  // namespace super_view_controller

SuperViewController::SuperViewController() : SuperViewController(std::make_shared<MainViewController>()) {}

// The controller is used without a check from loadView() on, so it must not be null.
SuperViewController::SuperViewController(std::shared_ptr<MainViewController> mainViewController)
    : mainViewController_(std::move(mainViewController)) {}

SuperViewController::~SuperViewController() = default;

double SuperViewController::counterRotationAngle(ui::InterfaceOrientation orientation) {
    return orientation_mapping::counterRotationAngle(orientation);
}

void SuperViewController::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    const gfx::Rect screen = ui::Screen::main()->bounds();
    root->setBounds(screen);

    addChild(mainViewController_);
    mainViewController_->didMove(sharedThis());

    const auto camera = mainViewController_->view();
    camera->setFrame(root->bounds());
    root->addSubview(camera);
    // Otherwise the frame set above would become constraints of its own and conflict with the four
    // below.
    camera->setTranslatesAutoresizingMaskIntoConstraints(false);

    // Portrait-shaped whatever the orientation at load: the short side across, the long side down.
    const double shortSide = std::min(screen.size.width, screen.size.height);
    const double longSide = std::max(screen.size.width, screen.size.height);
    // Activated after addSubview(), because constraints between two views need a common ancestor.
    // A screen of 844 by 390 gives a camera view 390 wide and 844 high, which fills the root view
    // only once it is turned by a quarter.
    ui::LayoutConstraint::activate({
        camera->widthAnchor().constraintEqualToConstant(shortSide),
        camera->heightAnchor().constraintEqualToConstant(longSide),
        camera->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        camera->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
    });

    root->setBackgroundColor(gfx::Color::fromWhite(0, 1));
}

void SuperViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    const double angle = counterRotationAngle(super_view_controller::firstWindowOrientation());
    // Starts from the root view's transform, not the camera view's own, so appearing again sets
    // the same angle instead of adding to it.
    mainViewController_->view()->setTransform(view()->transform().rotated(angle));
}

void SuperViewController::viewWillTransition(gfx::Size size,
                                             const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::ViewController::viewWillTransition(size, coordinator);
    if (!coordinator) return;
    // Both callbacks hold the controller weakly, so a pending transition does not keep it alive.
    const std::weak_ptr<SuperViewController> weakSelf =
        std::static_pointer_cast<SuperViewController>(sharedThis());
    coordinator->animate(
        [weakSelf](ui::TransitionCoordinator& context) {
            const auto self = weakSelf.lock();
            if (!self) return;
            const gfx::AffineTransform target = context.targetTransform();
            // The angle of the interface's own turn, to be subtracted from the camera view's. For
            // a quarter turn with a = 0 and b = 1 it is 1.5708; from a current angle of 0 the
            // layer goes to -1.5707, which cancels the turn.
            const double angle = std::atan2(target.b, target.a);
            const auto& layer = self->mainViewController_->view()->layer();
            const double current = layer->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
            // The small offset keeps a half turn from being animated the short way round.
            layer->setValueForKeyPath(layers::AnimationValue(current - angle + 0.0001), "transform.rotation.z");
        },
        [weakSelf](ui::TransitionCoordinator&) {
            const auto self = weakSelf.lock();
            if (!self) return;
            const auto camera = self->mainViewController_->view();
            // Rounding removes the 0.0001 offset, which would otherwise add up over successive
            // turns. After the turn to -1.5707, a is about 0.0001 and b about -1, and they become
            // 0 and -1. This suits only multiples of a quarter turn; the translation is left as it
            // was.
            gfx::AffineTransform squared = camera->transform();
            squared.a = std::round(squared.a);
            squared.b = std::round(squared.b);
            squared.c = std::round(squared.c);
            squared.d = std::round(squared.d);
            camera->setTransform(squared);
            self->setNeedsUpdateOfHomeIndicatorAutoHidden();
            self->setNeedsUpdateOfScreenEdgesDeferringSystemGestures();
        });
}

bool SuperViewController::prefersHomeIndicatorAutoHidden() const {
    const ui::InterfaceOrientation orientation = super_view_controller::firstWindowOrientation();
    // Without a window the orientation is unknown, which counts as not landscape and gives false.
    const bool landscape = orientation == ui::InterfaceOrientation::landscapeRight ||
                           orientation == ui::InterfaceOrientation::landscapeLeft;
    return landscape && app::isPhone();
}

}  // namespace app
