/*
 * Grows the photo page out of the camera-roll button when the roll is presented and shrinks it
 * back onto the button when the roll is dismissed. The delegate call that hands out the animator
 * first notes the direction in the camera's cameraRollPresenting flag, which animateTransition
 * then reads to choose between present and dismiss. Present hides the button and dismiss shows it
 * again, so the two must stay paired. When no page is on top, dismiss slides the roll's content
 * down instead. Both directions finish through completeTransition, normally from the completion of
 * their spring.
 */
#include "camera_screen/CameraRollTransition.h"

#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_screen/CameraRollButton.h"
#include "capture/MainViewController.h"
#include "common/OrientationMapping.h"
#include "platform/gfx/Color.h"
#include "platform/ui/ContextTransitioning.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"
#include "platform/gfx/AffineTransform.h"

namespace camera_roll_transition {

// Picks the spring call for both directions: system 17 and later take the one described by a
// bounce, earlier systems the one described by a damping ratio.
bool modernSprings() { return ui::Device::current()->isSystemVersionAtLeast(17); }

}  // namespace camera_roll_transition

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> CameraRollTransition::animationControllerForPresented(
    const std::shared_ptr<ui::ViewController>&, const std::shared_ptr<ui::ViewController>&,
    const std::shared_ptr<ui::ViewController>&) {
    const auto camera = camera_.lock();
    if (!camera) return nullptr;
    // One animator object serves both directions, so this flag is all that tells animateTransition
    // which way to go; it has to be set before the animator is returned.
    camera->cameraRollPresenting = true;
    return camera->cameraRollTransition;
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> CameraRollTransition::animationControllerForDismissed(
    const std::shared_ptr<ui::ViewController>&) {
    const auto camera = camera_.lock();
    if (!camera) return nullptr;
    // Without this reset the dismissal would run the presenting animation again.
    camera->cameraRollPresenting = false;
    return camera->cameraRollTransition;
}

// The button's centre is in its superview's coordinates, so the conversion to the camera's view
// starts there; a button without a superview gives its centre unconverted. The result is then
// mapped for the interface orientation, with portrait assumed while the view has no window. A
// camera already gone gives the zero point.
gfx::Point CameraRollTransition::buttonCentre() const {
    const auto camera = camera_.lock();
    if (!camera) return {};
    const auto button = camera->cameraRollButton;
    const auto view = camera->view();
    const auto superview = button->superview();
    const auto p = superview ? superview->convertPointTo(button->center(), view.get()) : button->center();
    const auto window = view->window();
    return orientation_mapping::pointForInterfaceOrientation(
        p, view->bounds().size, window ? window->interfaceOrientation() : ui::InterfaceOrientation::portrait);
}

void CameraRollTransition::animateTransition(const std::shared_ptr<ui::ContextTransitioning>& context) {
    const auto camera = camera_.lock();
    if (!camera) {
        // The transition must be completed even when there is nothing to animate, or it would stay
        // open.
        context->completeTransition(true);
        return;
    }
    if (camera->cameraRollPresenting) {
        present(context);
    } else {
        dismiss(context);
    }
}

void CameraRollTransition::present(const std::shared_ptr<ui::ContextTransitioning>& context) {
    const auto camera = camera_.lock();
    const auto container = context->containerView();
    const auto from = context->viewController(ui::TransitionContextKey::from);
    const auto roll = std::dynamic_pointer_cast<CameraRollVC>(context->viewController(ui::TransitionContextKey::to));
    if (!container || !roll) {
        context->completeTransition(true);
        return;
    }
    const auto rollView = roll->view();
    rollView->setFrame(container->bounds());
    container->addSubview(rollView);
    // Layout is forced at full size before the page is scaled and moved, so the start state below
    // is applied to views already in their final places.
    rollView->layoutIfNeeded();
    const auto pager = roll->topPager();
    const auto page = roll->topPage();
    const auto fromView = from ? from->view() : camera->view();
    const auto button = camera->cameraRollButton;
    if (pager && page) {
        const double h = button->bounds().size.height;
        const double H = fromView->bounds().size.height;
        // The page starts as tall as the button: a button of 48 in a view of 844 gives a scale of
        // about 0.057. A view without height keeps the scale at 1 and avoids the division by zero.
        const double s = H > 0 ? h / H : 1;
        page->view()->setTransform(pager->view()->transform().scaled(s, s));
        // These start values are set outside an animation block and so apply at once; the blocks
        // below animate away from them.
        pager->view()->setBackgroundColor(gfx::Color::fromWhite(0, 0));
        pager->setExifViewOffscreen(true, false);
        page->view()->setCenter(buttonCentre());
    }
    // The page stands in for the button from here on; the button stays invisible until dismiss
    // sets its alpha back to 1.
    button->setAlpha(0);
    const auto centre = fromView->center();
    const auto animations = [page, pager, roll, centre, camera] {
        if (page) {
            page->view()->setCenter(centre);
            page->view()->setTransform(gfx::AffineTransform::identity());
        }
        roll->setHideStatusBar(false);
        // An expanded EXIF view is left as it is; otherwise it comes back in along with the
        // growing page.
        if (pager && !pager->isExifExpanded()) pager->setExifViewOffscreen(false, false);
        camera->setCameraViewScale(0.95);
    };
    // The flag saying whether the animation ran to its end is ignored, because an interrupted
    // spring must close the transition too.
    const auto completion = [context](bool) { context->completeTransition(true); };
    if (camera_roll_transition::modernSprings()) {
        ui::View::animateSpring(0.4, 0.2, 0, 0,
                                ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
                                animations, completion);
    } else {
        ui::View::animate(0.4, 0, 0.8, 0, ui::ViewAnimationOptions::curveEaseInOut, animations, completion);
    }
    if (pager) {
        const auto pagerView = pager->view();
        // The background fades in separately: it waits 0.1 s and lasts 0.3 s, ending with the 0.4
        // s spring, so the camera stays visible behind the page at the start.
        ui::View::animate(0.3, 0.1, ui::ViewAnimationOptions::curveEaseIn, [pagerView] {
            pagerView->setBackgroundColor(gfx::Color::named("Background"));
        });
    }
}

// Needs a live camera, which animateTransition has checked and holds during the call.
void CameraRollTransition::dismiss(const std::shared_ptr<ui::ContextTransitioning>& context) {
    const auto camera = camera_.lock();
    // The camera resumes before the roll is looked up, so the early exit below also leaves it
    // unpaused.
    camera->setCameraPaused(false, true, false);
    camera->setCameraViewScale(0.95);
    const auto roll = std::dynamic_pointer_cast<CameraRollVC>(context->viewController(ui::TransitionContextKey::from));
    if (!roll) {
        context->completeTransition(true);
        return;
    }
    const auto button = camera->cameraRollButton;
    const auto rollView = roll->view();
    const auto page = roll->topPage();
    const auto pager = roll->topPager();
    if (pager && page) {
        // The zoom is undone first, so that the mask and its scale are worked out for the unzoomed
        // page.
        page->setZoomScale(1);
        const double radius = button->layer()->cornerRadius();
        page->prepareMaskView(radius);
        const double D = page->maskScale(button->bounds());
        ui::View::animate(0.2, [roll, pager] {
            roll->setNeedsStatusBarAppearanceUpdate();
            roll->setNavigationBarHidden(true, true);
            pager->setExifViewOffscreen(true, true);
        });
        const auto target = buttonCentre();
        const auto animations = [page, pager, D, radius, target, camera] {
            page->view()->setTransform(gfx::AffineTransform::scaling(D, D));
            if (page->maskView()) {
                page->maskView()->setBounds(page->squareCropRect());
                // The mask shrinks with the page by D, so its radius is enlarged by the same
                // factor: a button radius of 8 and a D of 0.2 give 40, which shows as 8 at the
                // end. A D of 0 takes the radius undivided.
                page->maskView()->layer()->setCornerRadius(D > 0 ? radius / D : radius);
            }
            pager->view()->setBackgroundColor(gfx::Color::clear());
            page->view()->setCenter(target);
            camera->setCameraViewScale(1);
        };
        // The roll's view has gone whatever the spring reported, so the dismissal has happened.
        const auto completion = [context, button, rollView, roll](bool) {
            // The button reappears in the same step that removes the page lying over it, so the
            // thumbnail does not blink; the transition is completed last, once the roll is
            // detached.
            button->setAlpha(1);
            rollView->removeFromSuperview();
            roll->removeFromParent();
            context->completeTransition(true);
        };
        if (camera_roll_transition::modernSprings()) {
            ui::View::animateSpring(0.4, 0.2, 1.0, 0,
                                    ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
                                    animations, completion);
        } else {
            ui::View::animate(0.4, 0, 0.8, 1.0, ui::ViewAnimationOptions::curveEaseIn, animations, completion);
        }
        return;
    }
    // The grid or the album list: it slides down out of the way.
    button->setAlpha(1);
    // Nothing lands on the button in this case, which is why it is visible from the start; the
    // bars go in a quick 0.2 s animation beside the longer slide.
    ui::View::animate(0.2, [roll] {
        roll->setNeedsStatusBarAppearanceUpdate();
        roll->setNavigationBarHidden(true, true);
        roll->setToolbarHidden(true, true);
    });
    const auto top = roll->topViewController();
    const auto topView = top ? top->view() : nullptr;
    const auto close = roll->closeButton();
    const auto animations = [topView, close, camera] {
        if (topView) {
            // Moving down by its own height takes the view just past its old bottom edge, whatever
            // the screen size.
            topView->setTransform(gfx::AffineTransform::translation(0, topView->bounds().size.height));
            topView->setBackgroundColor(gfx::Color::clear());
        }
        close->setTransform(gfx::AffineTransform::translation(0, 100));
        camera->setCameraViewScale(1);
    };
    const auto completion = [context, rollView, roll](bool) {
        rollView->removeFromSuperview();
        roll->removeFromParent();
        context->completeTransition(true);
    };
    if (camera_roll_transition::modernSprings()) {
        // No bounce, and a start against the way down: the grid lifts a touch before it drops.
        ui::View::animateSpring(0.4, -1, -1, 0, ui::ViewAnimationOptions::beginFromCurrentState, animations, completion);
    } else {
        // A damping of 1 lets the slide stop without overshoot. It lasts 0.5 s, longer than the
        // 0.4 s transitionDuration reports; the completion is what ends the transition.
        ui::View::animate(0.5, 0, 1.0, 0, ui::ViewAnimationOptions::curveEaseIn, animations, completion);
    }
}
