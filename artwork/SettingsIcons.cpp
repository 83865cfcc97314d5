/*
 * Chooses the drawing routine for an icon kind and calls it with the caller's frame. The kind is
 * first checked against the table of known kinds, so a stray number is reported instead of
 * silently falling through the switch. The routines find the current context themselves, which is
 * why none is passed on, and they leave their colours set in it, so a caller that draws more
 * afterwards saves and restores the graphics state around the call, as SettingsIconView does.
 */
#include "artwork/SettingsIcons.h"

#include "artwork/DeviceInfoCameraIcons.h"
#include "artwork/DeviceInfoDetailIcons.h"
#include "artwork/DeviceInfoExposureIcons.h"
#include "artwork/IconPreconditions.h"
#include "artwork/PermissionIcons.h"
#include "artwork/SettingsAboutIcons.h"
#include "artwork/SettingsDepthIcons.h"
#include "artwork/SettingsDocumentIcons.h"
#include "artwork/SettingsPreferenceIcons.h"
#include "artwork/SettingsSupportIcons.h"
#include "artwork/SiriScreenShortcutIcons.h"
#include "artwork/SiriShortcutCameraIcons.h"
#include "artwork/SiriShortcutModeIcons.h"
#include "artwork/SocialNetworkIcons.h"

// A new kind needs its entry in allCases and kNames as well as a case here: without the allCases
// entry it is reported as unknown and returns before the switch, even if its case exists.
void drawSettingsIcon(SettingsIconViewIconType type, const gfx::Rect& frame) {
    using T = SettingsIconViewIconType;
    const int raw = settings_icon_view_icon_type::rawValue(type);
    // The round trip through the raw value is a membership test. A kind cast from 40, say, matches
    // nothing in allCases and stops here.
    if (!settings_icon_view_icon_type::fromRaw(raw)) {
        artwork::reportUnknownIconNumber(__func__, raw);
        return;
    }
    // There is no default, so a compiler that checks switches over enums can warn when a new kind
    // has no case.
    switch (type) {
    // Sizes follow the frame but the line width does not: in a 64 x 64 frame at the origin the
    // sun's group runs from 10 to 54 (0.15625 and 0.84375 of 64), with lines still 1 wide.
    case T::maxScreenBrightness: drawSettingsMaxScreenBrightnessIcon(frame); return;
    // The bell has no group rectangle; its outlines are fractions of the frame itself, so its base
    // at 0.75 lies 48 down in a frame 64 high.
    case T::focusSignalIcon: drawSettingsFocusSignalIcon(frame); return;
    case T::adjustmentInertiaIcon: drawSettingsAdjustmentInertiaIcon(frame); return;
    case T::copyrightIcon: drawSettingsCopyrightIcon(frame); return;
    case T::viewTutorialIcon: drawSettingsViewTutorialIcon(frame); return;
    case T::privacySettingsIcon: drawSettingsPrivacySettingsIcon(frame); return;
    case T::rateOrvelaIcon: drawSettingsRateOrvelaIcon(frame); return;
    // Needs only "Tint", so it still appears when "Tint Dark" is missing, unlike the other
    // pictures from its source file.
    case T::shareOrvelaIcon: drawSettingsShareOrvelaIcon(frame); return;
    case T::contactUsIcon: drawSettingsContactUsIcon(frame); return;
    case T::websiteIcon: drawSettingsWebsiteIcon(frame); return;
    case T::aboutOrvela: drawSettingsAboutOrvelaIcon(frame); return;
    case T::deviceInfo: drawSettingsDeviceInfoIcon(frame); return;
    case T::hapticFeedback: drawSettingsHapticFeedbackIcon(frame); return;
    // The second argument is the line width, as it is for userManual, portraitEffectsMap and
    // deviceInfoFrontCamera, which also get 1.
    case T::focusTracking: drawSettingsFocusTrackingIcon(frame, 1); return;
    case T::keepDepthPhoto: drawSettingsKeepDepthPhotoIcon(frame); return;
    case T::fileCompression: drawSettingsFileCompressionIcon(frame); return;
    case T::rawJPEG: drawSettingsRawJPEGIcon(frame); return;
    case T::whatsNew: drawSettingsWhatsNewIcon(frame); return;
    case T::userManual: drawSettingsUserManualIcon(frame, 1); return;
    case T::darkMode: drawSettingsDarkModeIcon(frame); return;
    case T::maxResolution48: drawSettingsMaxResolution48Icon(frame); return;
    case T::depthMapSave: drawSettingsDepthMapSaveIcon(frame); return;
    case T::maximumBokeh: drawSettingsMaximumBokehIcon(frame); return;
    case T::portraitEffectsMap: drawSettingsPortraitEffectsMapIcon(frame, 1); return;
    case T::support: drawSettingsSupportIcon(frame); return;
    case T::deviceInfoWidAngleCamera: drawSettingsDeviceInfoWidAngleCameraIcon(frame); return;
    case T::deviceInfoTelephotoCamera: drawSettingsDeviceInfoTelephotoCameraIcon(frame); return;
    case T::deviceInfoFrontCamera: drawSettingsDeviceInfoFrontCameraIcon(frame, 1); return;
    case T::deviceInfoExposure: drawSettingsDeviceInfoExposureIcon(frame); return;
    case T::deviceInfoISO: drawSettingsDeviceInfoISOIcon(frame); return;
    case T::deviceInfoDuration: drawSettingsDeviceInfoDurationIcon(frame); return;
    case T::deviceInfoWhiteBalance: drawSettingsDeviceInfoWhiteBalanceIcon(frame); return;
    case T::deviceInfoFocus: drawSettingsDeviceInfoFocusIcon(frame); return;
    case T::deviceInfoFlash: drawSettingsDeviceInfoFlashIcon(frame); return;
    case T::deviceInfoFlashTorch: drawSettingsDeviceInfoFlashTorchIcon(frame); return;
    // The permission icons are drawn with a line width of 2.
    case T::permissionsCamera: drawSettingsPermissionsCameraIcon(frame, 2); return;
    case T::permissionsPhotos: drawSettingsPermissionsPhotosIcon(frame, 2); return;
    case T::permissionsLocation: drawSettingsPermissionsLocationIcon(frame, 2); return;
    case T::facebook: drawSettingsFacebookIcon(frame); return;
    case T::instagram: drawSettingsInstagramIcon(frame); return;
    case T::twitter: drawSettingsTwitterIcon(frame); return;
    case T::youtube: drawSettingsYoutubeIcon(frame); return;
    case T::siri: drawSettingsSiriIcon(frame); return;
    case T::siriPrivacySettings: drawSettingsSiriPrivacySettingsIcon(frame); return;
    case T::siriAdd: drawSettingsSiriAddIcon(frame); return;
    case T::siriCheckmark: drawSettingsSiriCheckmarkIcon(frame); return;
    case T::siriCapturePhoto: drawSettingsSiriCapturePhotoIcon(frame); return;
    case T::siriSingleShot: drawSettingsSiriSingleShotIcon(frame); return;
    case T::siriDepthMode: drawSettingsSiriDepthModeIcon(frame); return;
    case T::siriDualPhotoMode: drawSettingsSiriDualPhotoModeIcon(frame); return;
    case T::siriShowLastPhoto: drawSettingsSiriShowLastPhotoIcon(frame); return;
    case T::siriResetFocus: drawSettingsSiriResetFocusIcon(frame); return;
    case T::siriResetExposure: drawSettingsSiriResetExposureIcon(frame); return;
    case T::siriResetWhiteBalance: drawSettingsSiriResetWhiteBalanceIcon(frame); return;
    case T::siriResetCurrentCamera: drawSettingsSiriResetCurrentCameraIcon(frame); return;
    case T::siriSelfieCamera: drawSettingsSiriSelfieCameraIcon(frame); return;
    case T::siriBackCamera: drawSettingsSiriBackCameraIcon(frame); return;
    case T::sirifocusScreen: drawSettingsSirifocusScreenIcon(frame); return;
    case T::siriExposureScreen: drawSettingsSiriExposureScreenIcon(frame); return;
    case T::siriWhiteBalanceScreen: drawSettingsSiriWhiteBalanceScreenIcon(frame); return;
    // No picture.
    case T::none:
    // Both kinds are in allCases, so they pass the check above and end here without a report.
    case T::shakeToAutoResetIcon: return;
    }
}
