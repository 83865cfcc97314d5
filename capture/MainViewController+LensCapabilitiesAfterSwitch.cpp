// What the camera can do after a switch: the maximum-resolution badge, the RAW badges of an open
// camera-information page, and, for a camera made of several lenses, the warning that it limits
// the manual controls and RAW, at most once every twelve hours. Also the depth-blur preview that
// lies over the camera preview in depth mode.
#include "capture/MainViewController.h"

#include "common/AlertVC.h"
#include "common/SettingsKey.h"
#include "artwork/LensIcons.h"
#include "camera_screen/ControlCenterPopup.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"

#include <algorithm>
#include <memory>

namespace main_view_controller_lens_capabilities_after_switch {

// Twelve hours.
constexpr double kWarningInterval = 43200;
constexpr double kWarningDelay = 0.5;
constexpr double kIconSide = 64;

// Writes and reads the warning's time stamp: the date and the time of day to the minute, in the
// current time zone. The locale is fixed, so a stamp written before the user changes the
// language still reads.
foundation::DateFormatter timeStampFormatter() {
    foundation::DateFormatter formatter;
    formatter.setLocale(foundation::Locale("en_US_POSIX"));
    formatter.setTimeZone(foundation::TimeZone::current());
    formatter.setDateStyle(foundation::DateFormatter::Style::Medium);
    formatter.setTimeStyle(foundation::DateFormatter::Style::Short);
    return formatter;
}

// The icon of the warning: the camera in use.
void drawCameraIcon(const capture::Device& camera) {
    const gfx::Rect frame{0, 0, kIconSide, kIconSide};
    const auto& type = camera.deviceType();
    using T = capture::DeviceType;
    if (camera.position() == capture::DevicePosition::front)
        drawControlCenterCameraChangeFrontIcon(frame, true);
    else if (type == T::builtInUltraWideCamera())
        drawControlCenterCameraChangeUltraWideIcon(frame, true);
    else if (type == T::builtInDualCamera())
        drawControlCenterCameraChangeDualIcon(frame);
    else if (type == T::builtInDualWideCamera())
        drawControlCenterCameraChangeDualWideIcon(frame);
    else if (type == T::builtInTripleCamera())
        drawControlCenterCameraChangeTripleIcon(frame);
    else
        drawControlCenterCameraChangeIcon(frame);
}

}  // namespace main_view_controller_lens_capabilities_after_switch

void MainViewController::updateLensCapabilities() {
    updateMaxResIndicator(true);

    if (controlCenterPopup && controlCenterPopup->isCameraInfoVisible()) {
        // The RAW badges of the open camera-information page follow the camera; no warning
        // over that page.
        bool rawAvailable = false;
        bool proRAWAvailable = false;
        const auto raw = photoOutput->availableRawPhotoPixelFormatTypes();
        if (ui::Device::current()->isSystemVersionAtLeast(14, 3)) {
            rawAvailable = std::any_of(raw.begin(), raw.end(), capture::PhotoOutput::isBayerRAWPixelFormat) &&
                           nativeZoomFactor != 2.0;
            proRAWAvailable = photoOutput->isProRAWSupported();
        } else {
            rawAvailable = !raw.empty() && nativeZoomFactor != 2.0;
        }
        controlCenterPopup->setCameraInfoRAWAvailability(rawAvailable, proRAWAvailable);
        return;
    }

    if (videoDevice && videoDevice->isVirtualDevice()) {
        std::weak_ptr<MainViewController> weak = weakSelf();
        dispatch::Queue::main()->after(main_view_controller_lens_capabilities_after_switch::kWarningDelay, [weak] {
            if (const auto self = weak.lock()) self->showDualCameraWarningIfDue();
        });
    }
}

void MainViewController::showDualCameraWarningIfDue() {
    // A camera gone by now (a later switch swapping it) gets no warning, and no stamp that would
    // keep the next one away for twelve hours.
    if (!videoDevice) return;
    const auto formatter = main_view_controller_lens_capabilities_after_switch::timeStampFormatter();
    const auto currentStamp = formatter.string(foundation::Date::now());
    const auto stored = settings_key::dualCameraWarningTimeStamp.stored(*settings);
    if (!stored) {
        showDualCameraWarning();
        settings_key::dualCameraWarningTimeStamp.write(*settings, currentStamp);
        return;
    }
    // Both read back through the formatter, so both are cut to the minute. A stamp that does not
    // read keeps the warning away and stays as it is.
    const auto now = formatter.date(currentStamp);
    const auto last = formatter.date(*stored);
    if (!now || !last) return;
    if (now->timeIntervalSince(*last) > main_view_controller_lens_capabilities_after_switch::kWarningInterval) {
        showDualCameraWarning();
        settings_key::dualCameraWarningTimeStamp.write(*settings, currentStamp);
    }
}

void MainViewController::showDualCameraWarning() {
    const auto camera = videoDevice;
    if (!camera) return;
    auto icon = gfx::renderImage({main_view_controller_lens_capabilities_after_switch::kIconSide,
                                  main_view_controller_lens_capabilities_after_switch::kIconSide}, ui::Screen::main()->scale(), false,
                                 [&camera] { main_view_controller_lens_capabilities_after_switch::drawCameraIcon(*camera); });
    const auto alert = app::AlertVC::make(
        ui::Image::withBitmap(std::move(icon)), std::nullopt,
        resources::localizedString("Dual Camera mode does not support certain manual controls or capturing RAW photos.",
                                   "Alert message displayed when Dual Camera mode is selected."),
        resources::localizedString("CONTINUE",
                                   "Alert button title."), std::nullopt, main_view_controller_lens_capabilities_after_switch::kIconSide, 16);
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    alert->setTransitioningDelegate(alert);
    // Over the screen on top: the settings sheet or another alert may have come up since the
    // switch, and the warning must not be lost under it.
    topmostPresentedViewController()->present(alert, true);
}

// ---- Depth preview -----------------------------------------------------------------------------------

void MainViewController::setUpDepthPreview(bool hidden) {
    if (metalObject) return;
    if (!videoDevice || !colorspace) return;
    // The video-data connection mirrors the front camera's frames already.
    const bool mirrored = false;
    const auto renderer = std::make_shared<MetalObject>(colorspace, MetalObject::depthBlurFilter, false, mirrored,
                                                        previewView->frame());
    // The frame and depth queues read it.
    std::atomic_store(&metalObject, renderer);
    const auto& depthView = renderer->metalView;
    view()->insertSubviewAbove(depthView, previewView);
    // Hidden only under a preview blur, whose end shows it: without one (none was laid, or it has
    // gone already) nothing else would.
    const bool hides = hidden && previewBlurLayer;
    depthView->setHidden(hides);
    // The plain preview stops while the depth preview shows.
    if (const auto connection = previewView->videoPreviewLayer()->connection()) connection->setEnabled(hides);
    depthView->layer()->setCornerRadius(previewView->layer()->cornerRadius());
}

void MainViewController::removeDepthPreview() {
    if (const auto connection = previewView->videoPreviewLayer()->connection()) connection->setEnabled(true);
    if (!metalObject) return;
    metalObject->metalView->removeFromSuperview();
    std::atomic_store(&metalObject, std::shared_ptr<MetalObject>());
}
