// The camera screen's hooks that the external requests, the notch badges and the capture core
// reach, in the least form that keeps their callers whole until the camera screen, the camera roll
// and the settings bring their own: the control-centre buttons switch the manual screen over the
// preview, the quick-settings drawer is a plain panel over the camera that comes and goes at once
// and holds the settings button, and the pulse and the tap-focus mark animate.
#include "capture/MainViewController.h"

#include "camera_roll/CameraRollVC.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ShootingModeVC.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/Color.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transform3D.h"
#include "artwork/ControlCenterLineIcons.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

#include <algorithm>

namespace {

// The manual screen's controller that a case of the active screen names, or null.
std::shared_ptr<ui::ViewController> screenController(MainViewController& camera, ActivePreviewViewController screen) {
    switch (screen) {
        case ActivePreviewViewController::defaultVC: return camera.exposureScreenVC;
        case ActivePreviewViewController::exposureVC: return camera.isoDurationScreenVC;
        case ActivePreviewViewController::focusVC: return camera.focusScreenVC;
        case ActivePreviewViewController::whiteBalanceVC: return camera.whiteBalanceScreenVC;
        default: return nullptr;
    }
}

// Takes the active manual screen off the preview and lets it go.
void closeManualScreen(MainViewController& camera) {
    if (const auto screen = screenController(camera, camera.activePreviewVC)) {
        screen->willMove(nullptr);
        if (const auto view = screen->viewIfLoaded()) view->removeFromSuperview();
        screen->removeFromParent();
    }
    camera.exposureScreenVC.reset();
    camera.isoDurationScreenVC.reset();
    camera.focusScreenVC.reset();
    camera.whiteBalanceScreenVC.reset();
}

// Puts a new screen of the case over the preview and makes it the active one.
void openManualScreen(MainViewController& camera, ActivePreviewViewController screen) {
    std::shared_ptr<ui::ViewController> controller;
    switch (screen) {
        case ActivePreviewViewController::defaultVC:
            controller = camera.exposureScreenVC = std::make_shared<ExposureScreenVC>(camera.isNotchedPhone, false);
            break;
        case ActivePreviewViewController::exposureVC:
            controller = camera.isoDurationScreenVC = std::make_shared<IsoDurationScreenVC>(camera.isNotchedPhone);
            break;
        case ActivePreviewViewController::focusVC:
            controller = camera.focusScreenVC = std::make_shared<FocusScreenVC>(camera.isNotchedPhone);
            break;
        case ActivePreviewViewController::whiteBalanceVC:
            controller = camera.whiteBalanceScreenVC = std::make_shared<WhiteBalanceScreenVC>(camera.isNotchedPhone);
            break;
        default: return;
    }
    camera.addChild(controller);
    const auto view = controller->view();
    view->setFrame(camera.previewContainerView->bounds());
    camera.previewContainerView->addSubview(view);
    controller->didMove(std::dynamic_pointer_cast<ui::ViewController>(camera.shared_from_this()));
    camera.activePreviewVC = screen;
    // Notched phones: the strip carries the new screen's buttons.
    camera.showControlStrip(screen, true);
}

// The drawer's settings button, top right of the safe area: it opens the settings sheet.
void addDrawerSettingsButton(MainViewController& camera, ui::View& drawerView) {
    const auto button = ui::Button::make(ui::ButtonType::custom);
    const double scale = ui::Screen::main()->scale();
    button->setImage(ui::Image::withBitmap(
        gfx::renderImage({44, 44}, scale, false, [] { drawControlCenterFullSettingsIcon({-22, -22, 88, 88}); })));
    button->setBackgroundColor(gfx::Color::black().withAlphaComponent(0.5));
    button->layer()->setCornerRadius(22);
    const auto bounds = drawerView.bounds();
    const auto safe = drawerView.safeAreaInsets();
    button->setFrame({bounds.size.width - safe.right - 60, safe.top + 8, 44, 44});
    std::weak_ptr<MainViewController> weak = camera.weakSelf();
    button->addTarget([weak](ui::Control&) {
        if (const auto self = weak.lock()) self->presentFullSettings();
    }, ui::ControlEvent::touchUpInside);
    drawerView.addSubview(button);
}

}  // namespace

void MainViewController::controlCenterButtonPressed(const std::shared_ptr<ControlCenterButton>& button) {
    // Quick guides: no other screen opens while a guide explains the current one.
    if (onboardingVC) return;
    ActivePreviewViewController target;
    if (button == focusButton) {
        target = ActivePreviewViewController::focusVC;
    } else if (button == exposureButton) {
        target = ActivePreviewViewController::exposureVC;
    } else if (button == whiteBalanceButton) {
        target = ActivePreviewViewController::whiteBalanceVC;
    } else {
        return;
    }
    // A second press on the button of the open screen goes back to the exposure-bias screen.
    const bool ownScreenOpen = activePreviewVC == target;
    for (const auto& each : {focusButton, exposureButton, whiteBalanceButton}) {
        if (each == button && !ownScreenOpen) {
            each->select(true);
        } else {
            each->deselect(true);
        }
    }
    if (activePreviewVC == ActivePreviewViewController::none ||
        activePreviewVC == ActivePreviewViewController::cameraPermissionsDenied)
        return;

    if (controlStripView) controlStripView->animateButtonsOut();
    closeManualScreen(*this);
    const auto next = ownScreenOpen ? ActivePreviewViewController::defaultVC : target;
    std::weak_ptr<MainViewController> weak = weakSelf();
    dispatch::Queue::main()->after(0.2, [weak, next] {
        if (const auto self = weak.lock()) openManualScreen(*self, next);
    });
    cancelSubjectTracking();
}

void MainViewController::openQuickSettings() {
    if (shootingModeVC) return;
    foundation::logMessage(foundation::LogLevel::Info, "openQuickSettings");
    const auto drawer = std::make_shared<ShootingModeVC>();
    addChild(drawer);
    const auto drawerView = drawer->view();
    drawerView->setFrame(view()->bounds());
    view()->addSubview(drawerView);
    drawer->didMove(sharedThis());
    shootingModeVC = drawer;
    addDrawerSettingsButton(*this, *drawerView);
}

void MainViewController::closeQuickSettings() {
    const auto drawer = shootingModeVC;
    if (!drawer) return;
    drawer->willMove(nullptr);
    if (const auto drawerView = drawer->viewIfLoaded()) drawerView->removeFromSuperview();
    drawer->removeFromParent();
    shootingModeVC.reset();
    // Quick-timer tip: offered once the drawer has closed.
    showQuickTimerTip();
}

void MainViewController::showPulseAnimation(const std::shared_ptr<ui::View>& target, gfx::Point point) {
    if (!target) return;
    const auto size = target->bounds().size;
    const auto pulse = std::make_shared<layers::Layer>();
    pulse->setBounds({0, 0, size.width, size.height});
    pulse->setPosition(point);
    pulse->setBackgroundColor(gfx::Color::named("White").value_or(gfx::Color::white()));
    pulse->setCornerRadius(std::min(size.width, size.height) / 4);
    pulse->setOpacity(0);
    view()->layer()->addSublayer(pulse);

    const auto scale = layers::BasicAnimation::make("transform.scale");
    scale->fromValue = 0.8;
    scale->toValue = 1.3;
    const auto fade = layers::BasicAnimation::make("opacity");
    fade->fromValue = 0.6;
    fade->toValue = 0.0;
    const auto group = layers::AnimationGroup::make();
    group->animations = {scale, fade};
    group->duration = 0.5;
    group->timingFunction = layers::MediaTimingFunction::easeOut();
    // The layer goes when its pulse is over, finished or not.
    setAnimationDelegate(*group, "PulseAnimation", pulse);
    pulse->add(group, "PulseAnimation");
}
