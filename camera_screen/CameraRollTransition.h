#pragma once
// The camera controller's zoom between the camera-roll button and the camera roll's photo
// page, in both directions; the camera roll's transitioning delegate.

#include "platform/gfx/Geometry.h"
#include "platform/ui/ViewControllerTransitioning.h"

#include <memory>

class MainViewController;

class CameraRollTransition : public ui::ViewControllerTransitioningDelegate,
                             public ui::ViewControllerAnimatedTransitioning {
public:
    explicit CameraRollTransition(std::weak_ptr<MainViewController> camera) : camera_(std::move(camera)) {}

    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresented(
        const std::shared_ptr<ui::ViewController>& presented, const std::shared_ptr<ui::ViewController>& presenting,
        const std::shared_ptr<ui::ViewController>& source) override;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissed(
        const std::shared_ptr<ui::ViewController>& dismissed) override;

    double transitionDuration(const std::shared_ptr<ui::ContextTransitioning>&) override { return 0.4; }
    void animateTransition(const std::shared_ptr<ui::ContextTransitioning>& context) override;

    // The button's centre in the camera's view, for the interface orientation.
    gfx::Point buttonCentre() const;

private:
    void present(const std::shared_ptr<ui::ContextTransitioning>& context);
    void dismiss(const std::shared_ptr<ui::ContextTransitioning>& context);

    std::weak_ptr<MainViewController> camera_;
};
