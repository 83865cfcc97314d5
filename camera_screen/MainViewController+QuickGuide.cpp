// The camera screen's side of the quick guides: the blurred preview and the dimmed controls behind
// the overlay, the manual screen's buttons that leave and come back page by page, and everything
// put back when the guide ends. Also the one-time quick-timer tip on the shutter.
#include "capture/MainViewController.h"
#include "camera_screen/QuickGuides.h"

#include "common/CurrentDevice.h"
#include "common/SharedBlurEffects.h"
#include "common/SettingsKey.h"
#include "artwork/QuickSettingsShootingModeTiles.h"
#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "onboarding/CustomTip.h"
#include "onboarding/FirstLaunchTimeStamp.h"
#include "onboarding/OnboardingViewController.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/Date.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TipPopoverViewController.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "preview/LevelOverlay.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"
#include "settings/SettingsNC.h"

namespace main_view_controller_quick_guide {

// The black wash over the blurred preview, and the further black wash laid on it when Reduce
// Transparency turns the blur into a plain light tint.
constexpr double kWashAlpha = 0.7;
constexpr double kReducedTransparencyWashAlpha = 0.5;

}  // namespace main_view_controller_quick_guide

// Any of these can be null, so callers test each entry before using it. Dimming and restoring
// share this list, so a layer added here is both hidden and brought back.
std::vector<std::shared_ptr<layers::Layer>> MainViewController::overlayLayers() const {
    return {gridOverlayShapeLayer, levelOverlay, dualPhotoOverlayShapeLayer};
}

bool MainViewController::canShowQuickGuide(int screenNumber) {
    // A second guide would replace the first and leave its overlay behind.
    if (onboardingVC) return false;
    // Guide 1 needs an active back camera, so it is refused while there is no device. The other
    // guides don't depend on the camera.
    if (screenNumber == 1) return videoDevice && videoDevice->position() == capture::DevicePosition::back;
    return true;
}

// Blocks touches on what lies underneath, fades in a blur over the preview and puts the guide's
// controller on top. It repeats the test for a guide already up, because callers may not have gone
// through canShowQuickGuide().
void MainViewController::showQuickGuide(int screenNumber) {
    if (onboardingVC || !previewView) return;
    const auto root = view();
    // settingsVC is held weakly and its view may not be loaded; testing viewIfLoaded() first
    // avoids loading the sheet's view just to block its touches.
    if (const auto sheet = settingsVC.lock(); sheet && sheet->viewIfLoaded()) sheet->view()->setUserInteractionEnabled(false);
    if (const auto screen = activePreviewScreenView()) screen->setUserInteractionEnabled(false);
    if (controlCenterContainerView) controlCenterContainerView->setUserInteractionEnabled(false);

    // The preview blurs behind the guide.
    if (!quickGuides_->onboardingBlurView) {
        // Created without an effect, so that the animation below has something to fade from. Frame
        // and corner radius copy the preview's, and clipping makes the rounded corners cut the
        // blur as well.
        quickGuides_->onboardingBlurView = std::make_shared<ui::VisualEffectView>(nullptr);
        quickGuides_->onboardingBlurView->setFrame(previewView->frame());
        quickGuides_->onboardingBlurView->setClipsToBounds(true);
        quickGuides_->onboardingBlurView->layer()->setCornerRadius(previewView->layer()->cornerRadius());
        // The blur has to lie above whatever draws the picture. That is the Metal view when it
        // sits directly in the root view, otherwise the preview view.
        const auto below = metalObject && metalObject->metalView && metalObject->metalView->superview() == root
                               ? metalObject->metalView
                               : std::static_pointer_cast<ui::View>(previewView);
        // A view can be inserted above another just when both share a parent. If the preview isn't
        // a direct child of the root view, the blur goes to the very back.
        if (below->superview() == root) {
            root->insertSubviewAbove(quickGuides_->onboardingBlurView, below);
        } else {
            root->insertSubview(quickGuides_->onboardingBlurView, 0);
        }
    }
    // The black wash dims the blurred picture under the guide's white texts. A visual-effect
    // view's own background lies under its effect: blurred in with the preview and lightened by
    // the light tint over it, it left the white texts too little contrast. The wash goes on the
    // content view, over the blur. With Reduce Transparency on, the blur is a flat light tint and
    // a second black wash (0.5) goes over the first, both in the one content view.
    const auto blur = quickGuides_->onboardingBlurView;
    const auto wash = blur->contentView();
    // Two washes on top of each other let through the product of what each lets through: 0.3 × 0.5
    // = 0.15, so a single wash of 0.85 looks the same as 0.7 with 0.5 over it.
    const double washAlpha = ui::Screen::main()->isReduceTransparencyEnabled()
                                 ? 1 - (1 - main_view_controller_quick_guide::kWashAlpha) *
                                           (1 - main_view_controller_quick_guide::kReducedTransparencyWashAlpha)
                                 : main_view_controller_quick_guide::kWashAlpha;
    ui::View::animate(0.2, 0, ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
                      [blur, wash, washAlpha] {
                          blur->setEffect(app::lightBlurEffect());
                          wash->setBackgroundColor(gfx::Color::fromWhite(0, washAlpha));
                      });

    const double radius = focusButton ? focusButton->layer()->cornerRadius() : 0;
    std::shared_ptr<OnboardingViewController> overlay;
    // On a phone the guide receives the real positions of the controls it points at. On other
    // devices, or before the focus button exists, it gets empty rectangles and points and is told
    // there is no notch.
    if (app::isPhone() && focusButton) {
        const auto frameInView = [&](const std::shared_ptr<ControlCenterButton>& button) -> gfx::Rect {
            // A frame is expressed in the superview's coordinates, so a button outside the
            // hierarchy can't be converted and yields an empty rectangle.
            if (!button || !button->superview()) return {};
            return button->superview()->convertRectTo(button->frame(), root.get());
        };
        const auto centreInView = [&](const std::shared_ptr<ui::View>& control) -> gfx::Point {
            if (!control || !control->superview()) return {};
            return control->superview()->convertPointTo(control->center(), root.get());
        };
        // The camera roll button and the picker keep their own x but take the shutter's y, so the
        // three points lie on one line. With the roll centred at (50, 702) and the shutter at
        // (195, 700), the guide gets (50, 700).
        const double shutterY = centreInView(shutterButton).y;
        overlay = std::make_shared<OnboardingViewController>(
            screenNumber, isNotchedPhone, radius, frameInView(focusButton), frameInView(exposureButton),
            frameInView(whiteBalanceButton), frameInView(quickSettingsButton),
            gfx::Point{centreInView(cameraRollButton).x, shutterY}, gfx::Point{centreInView(shutterButton).x, shutterY},
            gfx::Point{centreInView(cameraPicker).x, shutterY});
    } else {
        overlay = std::make_shared<OnboardingViewController>(screenNumber, false, radius, gfx::Rect{}, gfx::Rect{},
                                                             gfx::Rect{}, gfx::Rect{}, gfx::Point{}, gfx::Point{},
                                                             gfx::Point{});
    }
    // From here until removeOnboarding() clears it, this member is what makes further requests for
    // a guide fail.
    onboardingVC = overlay;
    overlay->setDelegate(weakSelf());
    addChild(overlay);
    overlay->view()->setFrame(root->bounds());
    // Placed just above the control centre, the guide covers it while views higher in the root
    // stay on top. If the control centre sits elsewhere, the guide goes in front of everything.
    if (controlCenterContainerView && controlCenterContainerView->superview() == root) {
        root->insertSubviewAbove(overlay->view(), controlCenterContainerView);
    } else {
        root->addSubview(overlay->view());
    }
    overlay->didMove(sharedThis());
}

// Works in two stages: the controls fade over 0.5 s, then the grid, level and dual-photo layers
// over 0.2 s. The blocks hold copies of the views and layers, not the controller. The control
// centre stays faintly visible at 0.1 while the shutter, picker and camera roll vanish.
// restoreControlsAfterOnboarding() is the counterpart.
void MainViewController::dimControlsForOnboarding() {
    if (onboardingVC && onboardingVC->viewIfLoaded()) onboardingVC->view()->setFrame(view()->bounds());
    const auto centre = controlCenterView;
    const std::vector<std::shared_ptr<ui::View>> hidden = {cameraRollButton, cameraPicker, shutterButton};
    const auto overlays = overlayLayers();
    ui::View::animate(
        0.5,
        [centre, hidden] {
            if (centre) centre->setAlpha(0.1);
            for (const auto& control : hidden)
                if (control) control->setAlpha(0);
        },
        [overlays](bool) {
            ui::View::animate(0.2, [overlays] {
                for (const auto& layer : overlays)
                    if (layer) layer->setOpacity(0);
            });
        });
}

// On phones with a notch the buttons sit in one strip, so the number is ignored. Elsewhere it
// picks the manual screen: 1 focus, 2 exposure, 3 ISO and duration, 4 white balance. A screen that
// hasn't been created is skipped.
void MainViewController::hideScreenButtonsForOnboarding(int screenNumber) {
    if (isNotchedPhone) {
        if (controlStripView) controlStripView->hideButtonsForOnboarding();
        return;
    }
    // A number that names no screen (the overlay's default page) leaves every screen as it is.
    switch (screenNumber) {
        case 1:
            if (focusScreenVC) focusScreenVC->hideButtonsForOnboarding();
            break;
        case 2:
            if (exposureScreenVC) exposureScreenVC->hideButtonsForOnboarding();
            break;
        case 3:
            if (isoDurationScreenVC) isoDurationScreenVC->hideButtonsForOnboarding();
            break;
        case 4:
            if (whiteBalanceScreenVC) whiteBalanceScreenVC->hideButtonsForOnboarding();
            break;
        default: break;
    }
}

// The numbering must match hideScreenButtonsForOnboarding(), or buttons hidden for one page would
// not come back. isFinal is passed on to the manual screens; the strip has no use for it.
void MainViewController::showScreenButtonsForOnboarding(int screenNumber, bool isFinal) {
    if (isNotchedPhone) {
        if (controlStripView) controlStripView->showButtonsForOnboarding();
        return;
    }
    switch (screenNumber) {
        case 1:
            if (focusScreenVC) focusScreenVC->showButtonsForOnboarding(isFinal);
            break;
        case 2:
            if (exposureScreenVC) exposureScreenVC->showButtonsForOnboarding(isFinal);
            break;
        case 3:
            if (isoDurationScreenVC) isoDurationScreenVC->showButtonsForOnboarding(isFinal);
            break;
        case 4:
            if (whiteBalanceScreenVC) whiteBalanceScreenVC->showButtonsForOnboarding(isFinal);
            break;
        default: break;
    }
}

// Sets full opacity directly and starts no animation of its own. It is harmless to repeat, since
// it writes fixed values and doesn't restore remembered ones.
void MainViewController::restoreControlsAfterOnboarding() {
    for (const auto& layer : overlayLayers())
        if (layer) layer->setOpacity(1);
    // The explicit element type converts the different button classes to their common view base,
    // so one loop can handle them all. Entries may be null.
    for (const auto& control : std::initializer_list<std::shared_ptr<ui::View>>{
             focusButton, exposureButton, whiteBalanceButton, cameraRollButton, cameraPicker, shutterButton,
             controlCenterView})
        if (control) control->setAlpha(1);
}

// Gives touches back first, then removes the guide at once while the blur fades behind it. The
// guide and the blur are tested separately, so a call with either of them missing still cleans up
// the other.
void MainViewController::removeOnboarding() {
    if (const auto screen = activePreviewScreenView()) screen->setUserInteractionEnabled(true);
    if (controlCenterContainerView) controlCenterContainerView->setUserInteractionEnabled(true);
    if (const auto overlay = onboardingVC) {
        // With the delegate cleared, the guide can't call back during its own teardown. The local
        // pointer keeps it alive until the member has been reset.
        overlay->setDelegate({});
        overlay->willMove(nullptr);
        if (const auto overlayView = overlay->viewIfLoaded()) overlayView->removeFromSuperview();
        overlay->setView(nullptr);
        overlay->removeFromParent();
        onboardingVC.reset();
    }
    if (const auto blur = quickGuides_->onboardingBlurView) {
        std::weak_ptr<MainViewController> weak = weakSelf();
        ui::View::animate(
            0.2, 0, ui::ViewAnimationOptions::beginFromCurrentState,
            [blur] {
                // Fading the effect and the wash together returns the preview smoothly; the
                // block's own reference keeps the blur view alive until the completion has removed
                // it.
                blur->setEffect(nullptr);
                blur->contentView()->setBackgroundColor(gfx::Color::clear());
            },
            [weak, blur](bool) {
                blur->removeFromSuperview();
                const auto self = weak.lock();
                // The field is cleared just when it still holds the view that has faded, so a
                // different blur view stored in the meantime is not lost.
                if (self && self->quickGuides_->onboardingBlurView == blur) self->quickGuides_->onboardingBlurView.reset();
            });
    }
}

// ---- The quick-timer tip ------------------------------------------------------------------------------

void MainViewController::showQuickTimerTip() {
    // Each condition here ends the call without marking the tip as shown, so it can be tried again
    // at a later call.
    if (!settings || !shutterButton || !ui::Device::current()->isSystemVersionAtLeast(17)) return;
    // The presence of the key is what counts; its value isn't read.
    if (settings_key::tipShown2SecTimer.isSet(*settings)) return;
    // Two days after the first launch; a moment stored without its date counts from now.
    const auto now = foundation::Date::now();
    if (!FirstLaunchTimeStamp::isMoreThanTwoDaysAgo(*settings, now)) return;
    // The shooting mode's own facts decide whether the tip suits it.
    if (!shooting_mode::facts(shootingModeNumber()).quickTimerTip) return;
    // Nothing else may be up over the camera.
    if (presentedViewController()) return;
    // Marked after the last check but before presenting, so a refused call doesn't use up the tip,
    // while a second call can't show it again.
    settings_key::tipShown2SecTimer.write(*settings, true);
    const double scale = ui::Screen::main()->scale();
    // Drawn at the screen's scale to stay sharp: 56 points at scale 3 give a bitmap 168 pixels
    // wide.
    const auto picture = ui::Image::withBitmap(gfx::renderImage({56, 56}, scale, false, [] {
        drawQuickSettingsShotModeTimerThreeSecondsIcon(false, {0, 0, 56, 56}, 8);
    }));
    const auto tip = std::make_shared<CustomTip>(
        resources::localizedString("Quick Timer", "Tip Title"),
        resources::localizedString("Press and hold for a quick 2 second timer.", "Tip Message"), picture);
    const auto popover = std::make_shared<ui::TipPopoverViewController>(tip, shutterButton, [] {});
    popover->view()->setTintColor(gfx::Color::named("Orange"));
    present(popover, true);
}

