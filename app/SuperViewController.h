// The window's root view controller. It creates the camera controller, holds it as its only child
// for the life of the process, and keeps the camera interface physically fixed while the interface
// rotates: the camera controller's view is a portrait-shaped box centred in the root view, turned
// against the interface orientation when the root view appears and along every size transition.
// It also answers the status-bar and home-indicator preferences of the whole application.
//
// The two blur effects that panels and cells throughout the application put behind them
// (common/SharedBlurEffects.h) come with this header.
#pragma once

#include "common/SharedBlurEffects.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/ViewController.h"

#include <memory>

class MainViewController;

namespace ui {
class TransitionCoordinator;
}

namespace app {

class SuperViewController : public ui::ViewController {
public:
    // Creates the camera controller at once, so that it exists before launching finishes.
    SuperViewController();
    // With a camera controller made elsewhere (tests hand in one that records its calls).
    explicit SuperViewController(std::shared_ptr<MainViewController> mainViewController);
    ~SuperViewController() override;

    // The camera controller; never replaced.
    const std::shared_ptr<MainViewController>& mainViewController() const { return mainViewController_; }

    // The turn, in radians, that keeps the camera view upright for an interface orientation.
    static double counterRotationAngle(ui::InterfaceOrientation orientation);

    // Builds a black root view of the main screen's size and embeds the camera controller's view,
    // portrait-shaped and centred.
    void loadView() override;
    // Turns the camera view against the current interface orientation.
    void viewDidAppear(bool animated) override;
    // Counter-rotates the camera view along the transition and squares its transform at the end.
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;

    bool prefersStatusBarHidden() const override { return true; }
    ui::StatusBarAnimation preferredStatusBarUpdateAnimation() const override {
        return ui::StatusBarAnimation::slide;
    }
    // Only on a phone in a landscape orientation.
    bool prefersHomeIndicatorAutoHidden() const override;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
        return ui::InterfaceOrientation::portrait;
    }

private:
    std::shared_ptr<MainViewController> mainViewController_;
};

}  // namespace app
