// Keeping the controls upright while the interface turns: phones counter-rotate the controls about
// their centres, tablets lay the control centre out again for the new orientation. And the colours
// that follow the display's traits.
#include "capture/MainViewController.h"
#include "capture/CameraScreenLayout.h"
#include "camera_screen/QuickSettingsDrawer.h"
#include "camera_screen/SelfTimer.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/PreviewScreenButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/MaxResIndicator.h"
#include "camera_screen/NotchButton.h"
#include "camera_screen/ShutterButton.h"
#include "common/CurrentDevice.h"
#include "common/OrientationMapping.h"
#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transform3D.h"
#include "platform/location/LocationManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "preview/LevelOverlay.h"
#include "platform/gfx/AffineTransform.h"

#include <cmath>

namespace main_view_controller_rotation {

// Keeps the controls upright through an interface turn and refreshes colours when the contrast
// changes. A size transition registers two blocks: the first works out one running angle and
// applies it alongside the system's animation, the second tidies up once the turn has ended.
// Phones give that angle to the buttons themselves, while tablets take a fixed angle for the
// buttons and move the control centre and drawer buttons by orientation. The running angle lives
// in the views' own transforms rather than in a field, so it has to be read before any of them is
// changed.
ui::InterfaceOrientation sceneOrientation() {
    const auto app = ui::Application::shared();
    const auto windows = app->windows();
    if (!windows.empty() && windows.front()) return windows.front()->interfaceOrientation();
    return app->interfaceOrientation();
}

// A constraint that has not been made yet is passed over, so the placing code can run before the
// control centre is laid out.
void setConstant(const std::shared_ptr<ui::LayoutConstraint>& constraint, double value) {
    if (constraint) constraint->setConstant(value);
}

// Reads the turn the view already carries from its layer. A missing view or an unreadable value
// counts as no turn, so the sum made from it starts at zero.
double zRotation(const std::shared_ptr<ui::View>& view) {
    if (!view) return 0;
    return view->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
}

}  // namespace main_view_controller_rotation

// Both blocks hold the controller weakly, so a transition that outlives it does nothing.
void MainViewController::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::ViewController::viewWillTransition(size, coordinator);
    std::weak_ptr<MainViewController> weak = weakSelf();
    coordinator->animate(
        [weak](ui::TransitionCoordinator& transition) {
            if (const auto self = weak.lock()) self->rotateControlsAlongside(transition.targetTransform());
        },
        [weak](ui::TransitionCoordinator&) {
            if (const auto self = weak.lock()) self->finishRotation();
        });
}

void MainViewController::rotateControlsAlongside(const gfx::AffineTransform& targetTransform) {
    // For a pure rotation a is the cosine and b the sine, so atan2 gives the signed angle: a = 0
    // and b = 1 is a quarter turn, π/2, and b = -1 is -π/2.
    const double transitionAngle = std::atan2(targetTransform.b, targetTransform.a);
    const bool phone = app::isPhone();
    const auto screenView = activePreviewScreenView();
    // Tablets turn by the screen over the preview; without one there, nothing has turned yet.
    const auto reference = phone ? std::static_pointer_cast<ui::View>(focusButton) : screenView;
    // The transition only tells how far this turn goes, so it is added to the turn already in
    // force: a reference at π/2 and a transition of -π/2 give 0. The reference is itself set to
    // theta below, which is what the next turn starts from; reading it later than here would count
    // this turn twice.
    const double theta = main_view_controller_rotation::zRotation(reference) + transitionAngle;

    if (screenView) {
        screenView->setTransform(gfx::AffineTransform::rotation(theta));
        // The frame is the box around the turned view, so it comes after the transform. With a
        // quarter turn in a 300 by 400 container, the view's own bounds become 400 by 300.
        screenView->setFrame(previewContainerView->bounds());
        screenView->layoutIfNeeded();
    }

    if (phone) {
        // The focus button has to stay in this list: it is the phone's reference for the running
        // angle.
        for (const auto& button : {flashModeButton, focusButton, exposureButton,
                                   whiteBalanceButton}) turnView(button, theta);
        turnView(shutterButton, theta);
        turnView(cameraRollButton, theta);
        turnView(leftNotchedIcon, theta);
        turnView(rightNotchedIcon, theta);
        // The open drawer's close, settings and caption buttons, turned like the others.
        for (const auto& stack : quickSettingsDrawer_->buttonStacks) turnView(stack, theta);
        if (cameraPicker) cameraPicker->setRotationAngle(theta);
        if (maxResIndicator) maxResIndicator->setTransform(layers::Transform3D::rotation(theta, 0, 0, 1));
    } else {
        const auto root = view();
        const auto orientation = main_view_controller_rotation::sceneOrientation();
        placeTabletControlCenter(orientation, cameraScreenLayout_->controlCenterMidOffsetIpad);
        placeTabletDrawerButtons(orientation);
        // Applies the new constraint constants while the animation block is still running, so the
        // control centre moves along with the turn instead of jumping at the next layout pass.
        root->layoutIfNeeded();
        // Tablet buttons take this angle as it stands, not the running sum. Theta still serves the
        // preview screen, the timer label and the level window on tablets.
        const double quarter = orientation_mapping::tabletControlsAngle();
        for (const auto& button : {flashModeButton, focusButton, exposureButton, whiteBalanceButton, quickSettingsButton})
            turnView(button, quarter);
        turnView(shutterButton, quarter);
        turnView(cameraRollButton, quarter);
        if (cameraPicker) cameraPicker->setRotationAngle(quarter);
    }

    if (selfTimer_->shootingModeTimerLabel) selfTimer_->shootingModeTimerLabel->setTransform(gfx::AffineTransform::rotation(theta));
    // The tilt that reads level turns with the interface: a guide shown through the turn confirms
    // level as one added after it does.
    if (levelOverlay) levelOverlay->setLevelWindow(theta);
}

void MainViewController::placeTabletDrawerButtons(ui::InterfaceOrientation orientation) {
    const auto places = QuickSettingsDrawer::tabletButtonPlaces(orientation, view()->bounds());
    // An orientation without places leaves the drawer buttons where they are.
    if (!places) return;
    const auto buttons = quickSettingsDrawer_->buttons();
    // The index pairs each button with its origin, so the drawer's button order and the order of
    // the places must agree. A missing button is skipped without shifting the others.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Each button stands alone in a stack view: the stack is what is placed and turned.
        const auto holder = buttons[i] ? buttons[i]->superview() : nullptr;
        if (!holder) continue;
        // The holder may still carry its previous rotation here. A square keeps the same box under
        // a quarter turn, so the origin holds either way; a holder that is not square would need
        // its turn undone first.
        holder->setFrame({places->origins[i].x, places->origins[i].y, 40, 40});
        holder->setTransform(gfx::AffineTransform::rotation(places->rotation));
    }
}

// Sets only constants and the strip's transform; the caller runs the layout. In both portrait
// cases the width constraint takes the view's height and the offset goes to x, in both landscape
// cases it takes the width and the offset goes to y.
void MainViewController::placeTabletControlCenter(ui::InterfaceOrientation orientation, double offset) {
    const auto bounds = view()->bounds();
    const double w = bounds.size.width;
    const double h = bounds.size.height;
    switch (orientation) {
        case ui::InterfaceOrientation::portrait:
            main_view_controller_rotation::setConstant(controlCenterWidthConstraint, h);
            // With a width of 1000 and an offset of 10 this is 500 - 86 - 10 = 404; the
            // upside-down case gives -404, the same distance on the other side.
            main_view_controller_rotation::setConstant(controlCenterMidXConstraint, w * 0.5 - 86 - offset);
            main_view_controller_rotation::setConstant(controlCenterMidYConstraint, 0);
            break;
        case ui::InterfaceOrientation::portraitUpsideDown:
            main_view_controller_rotation::setConstant(controlCenterWidthConstraint, h);
            main_view_controller_rotation::setConstant(controlCenterMidXConstraint, w * -0.5 + 86 + offset);
            main_view_controller_rotation::setConstant(controlCenterMidYConstraint, 0);
            break;
        case ui::InterfaceOrientation::landscapeRight:  // raw 3
            main_view_controller_rotation::setConstant(controlCenterWidthConstraint, w);
            main_view_controller_rotation::setConstant(controlCenterMidXConstraint, 0);
            main_view_controller_rotation::setConstant(controlCenterMidYConstraint, h * 0.5 - 86 - offset);
            break;
        case ui::InterfaceOrientation::landscapeLeft:  // raw 4
            main_view_controller_rotation::setConstant(controlCenterWidthConstraint, w);
            main_view_controller_rotation::setConstant(controlCenterMidXConstraint, 0);
            main_view_controller_rotation::setConstant(controlCenterMidYConstraint, h * -0.5 + 86 + offset);
            break;
        // Any other orientation keeps the last constants.
        default: break;
    }
    if (const auto strip = orientation_mapping::sideStripAngle(orientation)) turnView(controlCenterContainerView, *strip);
}

// Replaces the view's transform, so the angle is a total and not a step: calling it twice with the
// same angle changes nothing.
void MainViewController::turnView(const std::shared_ptr<ui::View>& view, double angle) {
    if (view) view->setTransform(gfx::AffineTransform::rotation(angle));
}

void MainViewController::finishRotation() {
    view()->setUserInteractionEnabled(true);
    removeTapFocusShape();
    if (gpsLocationManager) {
        gpsLocationManager->stopUpdatingHeading();
        gpsLocationManager->startUpdatingHeading();
    }
    const int raw = static_cast<int>(main_view_controller_rotation::sceneOrientation());
    // The cast relies on both enumerations numbering the four orientations alike, such as 3 for
    // landscape right. An unknown orientation, 0, falls outside the range and keeps the last good
    // value for stills.
    if (raw >= 1 && raw <= 4) stillImageOrientation = static_cast<capture::VideoOrientation>(raw);
}

void MainViewController::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    // The overlays' colours are looked up in the contrast in force, so they are looked up again
    // when it changes; any other change (a turn, the appearance, the text size) leaves them, and
    // leaves a level mark that shows green.
    const auto contrast = traitCollection().accessibilityContrast;
    // Without a previous collection there is nothing to compare with, so the colours are set.
    if (previous && previous->accessibilityContrast == contrast) return;
    gridOverlayShapeLayer->setFillColor(gfx::Color::named("Grid Color"));
    if (dualPhotoOverlayShapeLayer) dualPhotoOverlayShapeLayer->setFillColor(gfx::Color::named("Grid Color"));
    if (levelOverlay) levelOverlay->updateColors();
    if (app::isPad()) {
        // Anything but normal contrast gets the nearly opaque backing.
        const double alpha = contrast == ui::AccessibilityContrast::normal ? 0.8 : 0.99;
        controlCenterContainerView->contentView()->setBackgroundColor(gfx::Color::fromWhite(0.08, alpha));
    }
}
