// The control strip of notched phones and what the exposure control screens ask of the camera
// controller besides the device operations: the strip for the open manual screen with its taps
// routed to that screen, the camera and the zoom they read, and the way to the ISO-and-duration
// screen.
#include "capture/MainViewController.h"

#include "camera_screen/ControlCenterButton.h"
#include "common/PreviewButtonType.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

// Does nothing on a phone without a notch or while the control centre's container does not exist.
// A strip from an earlier call is removed first, so calling this again for another screen replaces
// the strip. Without a camera the strip still appears, but no state is pushed to it.
void MainViewController::showControlStrip(ActivePreviewViewController screen, bool animated) {
    if (!isNotchedPhone || !controlCenterContainerView) return;
    removeControlStrip();
    const auto root = view();
    // The strip's bottom edge meets the container's top edge: a container starting at y = 700
    // gives a strip from 644 to 700, across the full width.
    const gfx::Rect frame{0, controlCenterContainerView->frame().minY() - 56, root->bounds().width(), 56};
    auto strip = std::make_shared<ControlStripView>(screen, animated, frame);
    strip->delegate = std::dynamic_pointer_cast<ControlStripViewDelegate>(shared_from_this());
    addChild(strip);
    const auto stripView = strip->view();
    stripView->setAccessibilityLabel("Control Strip");
    // Inserted below the container, so the control centre is drawn over the strip wherever the two
    // overlap.
    root->insertSubviewBelow(stripView, controlCenterContainerView);
    strip->didMove(sharedThis());
    controlStripView = strip;
    if (const auto device = videoDevice) {
        switch (screen) {
            // defaultVC stands for the exposure screen here, as in controlStripButtonPressed, and
            // its strip also needs the current ISO and the duration in seconds.
            case ActivePreviewViewController::defaultVC:
                strip->updateButtonStates(device->exposureMode());
                strip->updateISOLabel(device->ISO());
                strip->updateDurationLabel(device->exposureDuration().seconds());
                break;
            case ActivePreviewViewController::exposureVC:
                strip->updateButtonStates(device->exposureMode());
                break;
            case ActivePreviewViewController::focusVC: strip->updateButtonStates(device->focusMode()); break;
            case ActivePreviewViewController::whiteBalanceVC:
                strip->updateButtonStates(device->whiteBalanceMode());
                break;
            default: break;
        }
    }
}

// A raw value that names no button type is dropped. The tap is routed by activePreviewVC, not by
// the screen the strip was built for, so the two must change together; a tap whose screen is null
// is ignored.
void MainViewController::controlStripButtonPressed(int rawValue) {
    const auto type = preview_button_type::fromRaw(rawValue);
    if (!type) return;
    switch (activePreviewVC) {
        case ActivePreviewViewController::defaultVC:
            if (exposureScreenVC) exposureScreenVC->previewScreenButtonPressed(*type);
            break;
        case ActivePreviewViewController::focusVC:
            if (focusScreenVC) focusScreenVC->previewScreenButtonPressed(*type);
            break;
        // exposureVC means the ISO-and-duration screen, not exposureScreenVC.
        case ActivePreviewViewController::exposureVC:
            if (isoDurationScreenVC) isoDurationScreenVC->previewScreenButtonPressed(*type);
            break;
        case ActivePreviewViewController::whiteBalanceVC:
            if (whiteBalanceScreenVC) whiteBalanceScreenVC->previewScreenButtonPressed(*type);
            break;
        default: break;
    }
}

// Null while another screen is active, even if the ISO-and-duration screen still exists.
std::shared_ptr<IsoDurationScreenVC> MainViewController::activeIsoDurationScreen() {
    return activePreviewVC == ActivePreviewViewController::exposureVC ? isoDurationScreenVC : nullptr;
}

std::shared_ptr<capture::Device> MainViewController::currentVideoDevice() { return videoDevice; }

// showControlStrip does not set this when it returns early, so callers must allow for null.
std::shared_ptr<ControlStripView> MainViewController::manualControlStrip() { return controlStripView; }

void MainViewController::exposureScreenOpenIsoDurationScreen() {
    if (!exposureButton) return;
    // Selected before the press is handled, so the handler already finds the button in its
    // selected state.
    exposureButton->select(true);
    controlCenterButtonPressed(exposureButton);
}

// Without a camera the factor is 1, meaning no magnification.
double MainViewController::exposureScreenZoomFactor() { return videoDevice ? videoDevice->videoZoomFactor() : 1; }
