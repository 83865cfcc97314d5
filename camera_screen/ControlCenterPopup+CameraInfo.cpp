// The lens popup's camera-information panel: a blurred panel carrying the camera profile pager.
// On a phone it rises from the bottom edge while the live preview moves up above it and the
// control centre fades; the pager's close button or a drag down closes it. On a tablet it slides
// in from the right and closes with the close button.
#include "camera_screen/ControlCenterPopup.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/SharedBlurEffects.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "settings/CameraProfilePC.h"
#include "settings/CameraProfileVC.h"
#include "platform/gfx/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace control_center_popup_camera_info {

// Asks for the view without loading it. The completions below use this to do nothing when the
// popup has left the screen while their animation ran.
bool inWindow(const ui::ViewController& controller) {
    const auto shown = controller.viewIfLoaded();
    return shown && shown->window();
}

}  // namespace control_center_popup_camera_info

// On a phone the panel fills the width at the bottom edge: a 390 by 844 view gives {0, 484, 390,
// 360}. On a tablet it is 400 by 340, centred vertically and 20 short of the right edge: a 1180 by
// 820 view gives {760, 240, 400, 340}.
gfx::Rect ControlCenterPopup::cameraInfoFrame(const gfx::Rect& viewBounds, bool phone) {
    const double width = viewBounds.size.width;
    if (!phone) return {width - 420, viewBounds.midY() - 170, 400, 340};
    // A width of exactly 400 still takes the lower panel.
    const double height = width > 400 ? 392 : 360;
    return {0, viewBounds.size.height - height, width, height};
}

// Spring timing wants its starting velocity as a share of the remaining distance per second: 600
// points a second with 200 to go is 3. The result is positive when the movement is towards the
// target. No distance, or a quotient that is not finite, counts as a start from rest.
double ControlCenterPopup::relativeVelocity(double velocity, double distance) {
    if (distance == 0 || !std::isfinite(velocity / distance)) return 0;
    return velocity / distance;
}

// Builds the blurred panel and puts it in the view, fills it with the pager and springs it in. The
// panel's frame is its resting place from the start; a transform alone moves it during the
// opening, so the drag code can later work with its centre.
void ControlCenterPopup::showCameraInfo() {
    ui::ImpactFeedbackGenerator impact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(impact);
    isCameraInfoVisible_ = true;
    isDualResVisible_ = false;
    const int count = static_cast<int>(buttonTypeArray_.size());
    // The pages run in the opposite order to the buttons: with four buttons, index 0 opens page 3
    // and index 3 opens page 0.
    const int firstPage = count - 1 - selectedButtonIndex_;

    const bool phone = app::isPhone();
    const auto root = view();
    const auto frame = cameraInfoFrame(root->bounds(), phone);
    cameraInfoBlurView_ = ui::VisualEffectView::make(app::darkBlurEffect());
    cameraInfoBlurView_->setInsetsLayoutMarginsFromSafeArea(false);
    cameraInfoBlurView_->setClipsToBounds(true);
    cameraInfoBlurView_->layer()->setCornerCurve(layers::CornerCurve::continuous);
    cameraInfoBlurView_->setFrame(frame);
    if (phone) {
        cameraInfoBlurView_->layer()->setCornerRadius(32);
        // The panel sits on the bottom edge of the screen, so just its two top corners are
        // rounded.
        cameraInfoBlurView_->layer()->setMaskedCorners(layers::minXMinYCorner | layers::maxXMinYCorner);
        cameraInfoBlurView_->layer()->setBorderWidth(0.5);
        cameraInfoBlurView_->layer()->setBorderColor(gfx::Color::fromWhite(1, 0.1));
    } else {
        cameraInfoBlurView_->layer()->setCornerRadius(20);
    }
    root->addSubview(cameraInfoBlurView_);

    const auto owner = delegate_.lock();
    if (!phone && owner) owner->setControlsShownBesideCameraInformation(false);

    const auto pager = CameraProfilePC::make(true, firstPage, frame, cameraProfilesDelegate_);
    if (!pager) {
        // No camera to describe: the panel closes again at once.
        isCameraInfoVisible_ = false;
        if (owner) owner->removeControlCenterPopup(false);
        return;
    }
    cameraInfoPC_ = pager;
    // The popup holds the pager and the pager holds this handler; a strong reference here would
    // keep both alive for good.
    std::weak_ptr<ControlCenterPopup> weak = sharedThis();
    pager->setDidPressCloseButton([weak] {
        if (const auto popup = weak.lock()) popup->closeCameraInfo();
    });
    addChild(pager);
    pager->didMove(sharedThis());
    const auto pagerView = pager->view();
    // The frame above is in the popup's coordinates, but this view lies inside the panel, so it
    // starts at the origin with the same size.
    pagerView->setFrame({0, 0, frame.size.width, frame.size.height});
    cameraInfoBlurView_->contentView()->addSubview(pagerView);

    if (owner) {
        // The current page gets the capabilities now; later changes reach it through
        // setCameraInfoRAWAvailability.
        const auto [raw, proRAW] = owner->rawCapabilities();
        if (const auto page = pager->currentPage()) page->setRAWAvailability(raw, proRAW);
    }

    const auto self = sharedThis();
    // The animation blocks hold the popup strongly, but the completion holds it weakly and checks
    // the window, because the popup may be closed before the spring ends.
    const auto completion = [weak](bool) {
        const auto popup = weak.lock();
        if (popup && control_center_popup_camera_info::inWindow(*popup)) popup->cameraInfoDidAppear();
    };
    if (phone) {
        // Shifted down by its own height, the panel starts just below the bottom edge and rises to
        // its frame as the transform returns to identity.
        cameraInfoBlurView_->setTransform(gfx::AffineTransform::translation(0, frame.size.height));
        ui::ViewAnimation::Parameters spring;
        if (ui::Device::current()->isSystemVersionAtLeast(17)) {
            spring.duration = 0.35;
            spring.springBounce = 0.2;
            spring.options = ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState;
        } else {
            spring.duration = 0.5;
            spring.springDampingRatio = 0.7;
        }
        ui::ViewAnimation::run(spring, [self] {
            self->cameraInfoBlurView_->setTransform(gfx::AffineTransform::identity());
            self->view()->setBackgroundColor(gfx::Color::fromWhite(0, 0));
            // Inside the same block as the panel, so the preview moves up on the same spring.
            self->raiseCameraPreview();
        }, completion);
    } else {
        // The panel starts one panel width, 400, to the right of its resting place.
        cameraInfoBlurView_->setTransform(gfx::AffineTransform::translation(400, 0));
        ui::ViewAnimation::Parameters spring;
        spring.duration = 0.5;
        spring.springDampingRatio = 0.7;
        spring.springInitialVelocity = 1.0;
        spring.options = ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState;
        ui::ViewAnimation::run(spring, [self, owner] {
            self->cameraInfoBlurView_->setTransform(gfx::AffineTransform::identity());
            if (owner) owner->layoutControlCenterBesideCameraInformation();
            self->view()->setBackgroundColor(gfx::Color::fromWhite(0, 0));
        }, completion);
    }
}

// Follows the opening spring, so a drag cannot pull the panel while it is still rising. The
// opening has raised the preview, and the flag is reset to match before the first drag reads it.
void ControlCenterPopup::cameraInfoDidAppear() {
    isCameraPreviewLowered_ = false;
    if (!cameraInfoBlurView_) return;
    cameraInfoPanGesture_ = std::make_shared<ui::PanGestureRecognizer>();
    cameraInfoPanGesture_->setMinimumNumberOfTouches(1);
    cameraInfoPanGesture_->setMaximumNumberOfTouches(1);
    // Once a drag is recognised, the pager's content loses the touch, so pulling the panel does
    // not also press something in it.
    cameraInfoPanGesture_->setCancelsTouchesInView(true);
    cameraInfoPanGesture_->setDelaysTouchesBegan(false);
    cameraInfoPanGesture_->setDelaysTouchesEnded(false);
    const auto self = sharedThis();
    cameraInfoPanGesture_->setDelegate(self);
    std::weak_ptr<ControlCenterPopup> weak = self;
    cameraInfoPanGesture_->addTarget([weak](ui::GestureRecognizer& recognizer) {
        // The cast holds because this action is added to a pan recogniser.
        if (const auto popup = weak.lock()) popup->handleCameraInfoPanGesture(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    cameraInfoBlurView_->addGestureRecognizer(cameraInfoPanGesture_);
    if (const auto owner = delegate_.lock()) owner->cameraInformationDidAppear();
}

// Touches are switched off first, so a second tap on the close button or a new drag cannot start
// another closing; they stay off, as the popup is removed at the end.
void ControlCenterPopup::closeCameraInfo() {
    view()->setUserInteractionEnabled(false);
    if (!cameraInfoBlurView_) return;
    const auto self = sharedThis();
    std::weak_ptr<ControlCenterPopup> weak = self;
    // Shared by both layouts. The visible flag is cleared before the owner is told to remove the
    // popup, so code run by the removal already finds the panel marked as closed.
    const auto finish = [weak] {
        const auto popup = weak.lock();
        if (!popup || !control_center_popup_camera_info::inWindow(*popup)) return;
        popup->isCameraInfoVisible_ = false;
        if (const auto owner = popup->delegate_.lock()) owner->removeControlCenterPopup(false);
    };
    const double height = cameraInfoBlurView_->frame().size.height;
    const double width = cameraInfoBlurView_->frame().size.width;
    if (app::isPhone()) {
        // The curve's first control point lies below zero, so the progress dips under its start:
        // the panel lifts slightly before it drops by its own height.
        const auto animator = std::make_shared<ui::PropertyAnimator>(0.4, layers::MediaTimingFunction(0.75, -0.35, 1.0, 1.0), [self, height] {
            auto centre = self->cameraInfoBlurView_->center();
            centre.y += height;
            self->cameraInfoBlurView_->setCenter(centre);
        });
        animator->addCompletion([finish](ui::ViewAnimatingPosition) { finish(); });
        animator->startAnimation();
        // The preview comes down alongside and is done after 0.3 s, before the panel's 0.4 s; the
        // panel's animator alone triggers the removal.
        ui::ViewAnimation::Parameters lower;
        lower.duration = 0.3;
        ui::ViewAnimation::run(lower, [self] { self->lowerCameraPreview(); }, {});
    } else {
        const auto owner = delegate_.lock();
        ui::ViewAnimation::Parameters slide;
        slide.duration = 0.3;
        slide.options = ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState;
        ui::ViewAnimation::run(slide, [self, width, owner] {
            auto centre = self->cameraInfoBlurView_->center();
            centre.x += width;
            self->cameraInfoBlurView_->setCenter(centre);
            // The controls hidden at the opening return in the same animation that slides the
            // panel out.
            if (owner) owner->setControlsShownBesideCameraInformation(true);
        }, [finish](bool) { finish(); });
    }
}

// Moves the panel with the finger, lets the preview follow in two steps, and at the end of the
// drag hands over to dismissCameraInfo or settleCameraInfo. Offsets are measured from the resting
// centre and not from the last event, so errors do not add up: an 844 high view with a 360 high
// panel rests at 844 - 180 = 664.
void ControlCenterPopup::handleCameraInfoPanGesture(ui::PanGestureRecognizer& gesture) {
    if (!cameraInfoBlurView_) return;
    const auto root = view();
    // The panel lags behind the finger: 100 points of drag move it 80.
    const double y = gesture.translation(root.get()).y * 0.8;
    const double panelHeight = cameraInfoBlurView_->frame().size.height;
    const double resting = root->bounds().size.height - panelHeight / 2;
    const auto velocity = gesture.velocity(root.get());
    const auto state = gesture.state();
    if (state == ui::GestureRecognizer::State::changed) {
        if (!std::isfinite(y)) return;
        auto centre = cameraInfoBlurView_->center();
        if (y < 0) {
            // Above its resting place the panel resists more the further it is pulled: 100 points
            // of finger give 80 here, and 80 to the power 0.6 is about 14 points of movement.
            centre.y = resting - std::pow(std::abs(y), 0.6);
            cameraInfoBlurView_->setCenter(centre);
            // The preview is not touched on this path; if it is still lowered when the drag ends,
            // settleCameraInfo raises it.
            return;
        }
        centre.y = resting + y;
        cameraInfoBlurView_->setCenter(centre);
        const auto self = sharedThis();
        ui::ViewAnimation::Parameters spring;
        spring.springDampingRatio = 0.9;
        spring.springInitialVelocity = 1.0;
        spring.options = ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState;
        // The preview switches at 40 points of panel movement, which is 50 of the finger, and just
        // when the drag is heading the matching way, so trembling around the mark does not flip it
        // back and forth. The flag changes as the animation starts, which keeps the following
        // events from starting it again.
        if (isCameraPreviewLowered_ && y < 40 && velocity.y < 0) {
            spring.duration = 0.3;
            ui::ViewAnimation::run(spring, [self] { self->raiseCameraPreview(); }, {});
            isCameraPreviewLowered_ = false;
        } else if (!isCameraPreviewLowered_ && y > 40 && velocity.y > 0) {
            spring.duration = 0.4;
            ui::ViewAnimation::run(spring, [self] { self->lowerCameraPreview(); }, {});
            isCameraPreviewLowered_ = true;
        }
        return;
    }
    // Past this point the drag is over; a cancelled one is decided like a finished one, so the
    // panel is not left halfway.
    if (state != ui::GestureRecognizer::State::ended && state != ui::GestureRecognizer::State::cancelled) return;
    const double speed = std::hypot(velocity.x, velocity.y);
    bool dismiss;
    // Above 800 points a second the vertical direction decides, so a short flick down closes the
    // panel and a flick up keeps it. A slower release goes by distance: a 360 high panel must have
    // moved more than 108 points, 135 of the finger.
    if (speed > 800 && velocity.y != 0) {
        dismiss = velocity.y > 0;
    } else {
        dismiss = cameraInfoBlurView_->center().y >= resting && y > 0.3 * panelHeight;
    }
    if (dismiss)
        dismissCameraInfo(resting, velocity.y);
    else
        settleCameraInfo(resting, velocity.y);
}

// Springs the panel back to its resting centre. From 700 to 664 the distance is -36, so an upward
// velocity of -360 becomes 10, positive because it already heads for the target. The limit of 1000
// either way tames a violent flick.
void ControlCenterPopup::settleCameraInfo(double restingCenterY, double velocity) {
    const double v = std::clamp(velocity, -1000.0, 1000.0);
    const double distance = restingCenterY - cameraInfoBlurView_->center().y;
    ui::SpringTimingParameters spring;
    spring.dampingRatio = 0.65;
    spring.initialVelocityY = relativeVelocity(v, distance);
    const auto self = sharedThis();
    const auto animator = std::make_shared<ui::PropertyAnimator>(0.8, spring, [self, restingCenterY] {
        auto centre = self->cameraInfoBlurView_->center();
        centre.y = restingCenterY;
        self->cameraInfoBlurView_->setCenter(centre);
    });
    std::weak_ptr<ControlCenterPopup> weak = self;
    animator->addCompletion([weak](ui::ViewAnimatingPosition) {
        const auto popup = weak.lock();
        if (!popup || !control_center_popup_camera_info::inWindow(*popup)) return;
        ui::SelectionFeedbackGenerator generator;
        app::hapticSelection(generator);
    });
    animator->startAnimation();
    // The drag may have lowered the preview past the 40-point mark; it goes up again with the
    // panel.
    if (isCameraPreviewLowered_) {
        ui::ViewAnimation::Parameters raise;
        raise.duration = 0.2;
        ui::ViewAnimation::run(raise, [self] { self->raiseCameraPreview(); }, {});
        isCameraPreviewLowered_ = false;
    }
}

void ControlCenterPopup::dismissCameraInfo(double restingCenterY, double velocity) {
    const double v = std::clamp(velocity, -2000.0, 2000.0);
    const double panelHeight = cameraInfoBlurView_->frame().size.height;
    // One panel height below the resting centre puts the panel's top on the bottom edge of the
    // view: 664 + 360 = 1024, less half of 360, is 844.
    const double target = panelHeight + restingCenterY;
    const double distance = target - cameraInfoBlurView_->center().y;
    ui::SpringTimingParameters spring;
    spring.dampingRatio = 0.8;
    spring.initialVelocityY = relativeVelocity(v, distance);
    const auto self = sharedThis();
    const auto animator = std::make_shared<ui::PropertyAnimator>(0.6, spring, [self, target] {
        auto centre = self->cameraInfoBlurView_->center();
        centre.y = target;
        self->cameraInfoBlurView_->setCenter(centre);
    });
    std::weak_ptr<ControlCenterPopup> weak = self;
    // The popup is removed once the spring has ended, not at release, so the panel is seen
    // leaving. Without a window the whole step is skipped, the haptic included.
    animator->addCompletion([weak](ui::ViewAnimatingPosition) {
        const auto popup = weak.lock();
        if (!popup || !control_center_popup_camera_info::inWindow(*popup)) return;
        ui::SelectionFeedbackGenerator generator;
        app::hapticSelection(generator);
        // On a tablet the opening hid the control centre and the manual screen: both come back.
        if (const auto owner = popup->delegate_.lock(); owner && !app::isPhone())
            owner->setControlsShownBesideCameraInformation(true);
        popup->isCameraInfoVisible_ = false;
        if (const auto owner = popup->delegate_.lock()) owner->removeControlCenterPopup(false);
    });
    animator->startAnimation();
    // A quick flick can end before the drag passed the mark that lowers the preview, so it is
    // lowered here if that has not happened yet.
    if (!isCameraPreviewLowered_) {
        ui::ViewAnimation::Parameters lower;
        lower.duration = 0.2;
        ui::ViewAnimation::run(lower, [self] { self->lowerCameraPreview(); }, {});
        isCameraPreviewLowered_ = true;
    }
}

// Leaves isCameraPreviewLowered_ alone; a caller that changes the preview during a drag keeps the
// flag in step itself. The calls here sit inside animation blocks, so what the owner changes is
// animated with the block's timing.
void ControlCenterPopup::raiseCameraPreview() {
    if (const auto owner = delegate_.lock()) owner->setPreviewRaisedForCameraInformation(true);
}

void ControlCenterPopup::lowerCameraPreview() {
    if (const auto owner = delegate_.lock()) owner->setPreviewRaisedForCameraInformation(false);
}

// Does nothing before the pager exists or while it has no page. The pager's first child is taken
// as the page shown, and one of another type is skipped.
void ControlCenterPopup::setCameraInfoRAWAvailability(bool rawAvailable, bool proRAWAvailable) {
    if (!cameraInfoPC_ || cameraInfoPC_->children().empty()) return;
    if (const auto page = std::dynamic_pointer_cast<CameraProfileVC>(cameraInfoPC_->children().front()))
        page->setRAWAvailability(rawAvailable, proRAWAvailable);
}

// Takes the panel apart. Pager and blurred panel are tested separately, so it also works when no
// pager could be made, and a second call finds nothing left to do.
void ControlCenterPopup::removeCameraInfo() {
    if (cameraInfoPC_) {
        if (const auto pager = std::dynamic_pointer_cast<CameraProfilePC>(cameraInfoPC_)) {
            // The callbacks are cut before the removal starts, so the pager cannot call back while
            // it is being taken down.
            pager->setDelegate(nullptr);
            pager->setDidPressCloseButton(nullptr);
        }
        // A child controller leaves in this order: it is told of the move, its view is taken out,
        // then it is detached. The view is asked for without loading it, so none is created just
        // to be removed.
        cameraInfoPC_->willMove(nullptr);
        if (const auto shown = cameraInfoPC_->viewIfLoaded()) shown->removeFromSuperview();
        cameraInfoPC_->removeFromParent();
        cameraInfoPC_.reset();
    }
    if (cameraInfoBlurView_) {
        cameraInfoBlurView_->removeFromSuperview();
        cameraInfoBlurView_.reset();
    }
}
