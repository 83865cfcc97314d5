/*
 * Checks that drawSettingsIcon sends each listed kind to the right drawing routine, with the right
 * line width. A table pairs a kind with the direct call expected for it; both are recorded in the
 * same frame and the two recordings compared, so no geometry is spelled out here. A second pass
 * starts from raw integers, converts them with fromRaw and looks up the expected routine in the
 * same table.
 */
#include "artwork/SettingsIcons.h"

#include "artwork/DeviceInfoCameraIcons.h"
#include "artwork/DeviceInfoDetailIcons.h"
#include "artwork/DeviceInfoExposureIcons.h"
#include "artwork/PermissionIcons.h"
#include "artwork/SettingsDepthIcons.h"
#include "artwork/SettingsSupportIcons.h"
#include "artwork/SiriScreenShortcutIcons.h"
#include "artwork/SiriShortcutCameraIcons.h"
#include "artwork/SiriShortcutModeIcons.h"
#include "artwork/SocialNetworkIcons.h"
#include "tests/artwork/support/IconRecording.h"

#include <gtest/gtest.h>

#include <map>

namespace settings_icon_dispatch_tests {
namespace {

using namespace icon_test;
using gfx::Rect;
using T = SettingsIconViewIconType;

// The kinds of the depth, support, camera-specification, permission, social and voice-shortcut
// icons, each with the call its view makes: the permission icons with a line width of 2, the
// other line-width routines with 1.
TEST(SettingsIconDispatch, EachKindDrawsItsRoutineWithItsViewsLineWidth) {
    // Plain functions and lambdas both convert to FrameRoutine; a lambda is used where the routine
    // takes a line width, to fix that second argument. A kind listed twice would keep only one of
    // its rows, without any error. These 43 rows, the 17 in SettingsIconsTest.cpp and the two
    // kinds expected to draw nothing there add up to the 62 that test expects in allCases, so a
    // new kind needs a row in one of the tables.
    const std::map<T, FrameRoutine> table{
        {T::whatsNew, drawSettingsWhatsNewIcon},
        {T::userManual, [](const Rect& f) { drawSettingsUserManualIcon(f, 1); }},
        {T::darkMode, drawSettingsDarkModeIcon},
        {T::maxResolution48, drawSettingsMaxResolution48Icon},
        {T::depthMapSave, drawSettingsDepthMapSaveIcon},
        {T::maximumBokeh, drawSettingsMaximumBokehIcon},
        {T::portraitEffectsMap, [](const Rect& f) { drawSettingsPortraitEffectsMapIcon(f, 1); }},
        {T::support, drawSettingsSupportIcon},
        {T::deviceInfoWidAngleCamera, drawSettingsDeviceInfoWidAngleCameraIcon},
        {T::deviceInfoTelephotoCamera, drawSettingsDeviceInfoTelephotoCameraIcon},
        {T::deviceInfoFrontCamera, [](const Rect& f) { drawSettingsDeviceInfoFrontCameraIcon(f, 1); }},
        {T::deviceInfoExposure, drawSettingsDeviceInfoExposureIcon},
        {T::deviceInfoISO, drawSettingsDeviceInfoISOIcon},
        {T::deviceInfoDuration, drawSettingsDeviceInfoDurationIcon},
        {T::deviceInfoWhiteBalance, drawSettingsDeviceInfoWhiteBalanceIcon},
        {T::deviceInfoFocus, drawSettingsDeviceInfoFocusIcon},
        {T::deviceInfoFlash, drawSettingsDeviceInfoFlashIcon},
        {T::deviceInfoFlashTorch, drawSettingsDeviceInfoFlashTorchIcon},
        {T::permissionsCamera, [](const Rect& f) { drawSettingsPermissionsCameraIcon(f, 2); }},
        {T::permissionsPhotos, [](const Rect& f) { drawSettingsPermissionsPhotosIcon(f, 2); }},
        {T::permissionsLocation, [](const Rect& f) { drawSettingsPermissionsLocationIcon(f, 2); }},
        {T::facebook, drawSettingsFacebookIcon},
        {T::instagram, drawSettingsInstagramIcon},
        {T::twitter, drawSettingsTwitterIcon},
        {T::youtube, drawSettingsYoutubeIcon},
        {T::siri, drawSettingsSiriIcon},
        {T::siriPrivacySettings, drawSettingsSiriPrivacySettingsIcon},
        {T::siriAdd, drawSettingsSiriAddIcon},
        {T::siriCheckmark, drawSettingsSiriCheckmarkIcon},
        {T::siriCapturePhoto, drawSettingsSiriCapturePhotoIcon},
        {T::siriSingleShot, drawSettingsSiriSingleShotIcon},
        {T::siriDepthMode, drawSettingsSiriDepthModeIcon},
        {T::siriDualPhotoMode, drawSettingsSiriDualPhotoModeIcon},
        {T::siriShowLastPhoto, drawSettingsSiriShowLastPhotoIcon},
        {T::siriResetFocus, drawSettingsSiriResetFocusIcon},
        {T::siriResetExposure, drawSettingsSiriResetExposureIcon},
        {T::siriResetWhiteBalance, drawSettingsSiriResetWhiteBalanceIcon},
        {T::siriResetCurrentCamera, drawSettingsSiriResetCurrentCameraIcon},
        {T::siriSelfieCamera, drawSettingsSiriSelfieCameraIcon},
        {T::siriBackCamera, drawSettingsSiriBackCameraIcon},
        {T::sirifocusScreen, drawSettingsSirifocusScreenIcon},
        {T::siriExposureScreen, drawSettingsSiriExposureScreenIcon},
        {T::siriWhiteBalanceScreen, drawSettingsSiriWhiteBalanceScreenIcon},
    };
    // Both recordings of a pair must use this one frame, since the routines derive their shapes
    // from it.
    const Rect frame{0, 0, 32, 32};
    for (const auto& [type, routine] : table) {
        SCOPED_TRACE(settings_icon_view_icon_type::name(type));
        // The init-capture copies type into icon because a lambda cannot capture a structured
        // binding before C++20.
        const auto drawn = record([&, icon = type] { drawSettingsIcon(icon, frame); });
        // Two empty recordings would compare equal, so a kind that drew nothing could pass if its
        // routine drew nothing either. Being an ASSERT, a failure ends the whole test: later kinds
        // and the raw values below go unchecked.
        ASSERT_FALSE(drawn->operations().empty());
        expectSameDrawing(*drawn, *record(routine, frame));
    }
    // Rows store their icon by raw value: 21 is the portrait matte, 26 the 48-megapixel badge,
    // 60 the camera permission.
    for (const auto& [raw, routine] : {std::pair<int, FrameRoutine>{21, table.at(T::portraitEffectsMap)},
                                       std::pair<int, FrameRoutine>{26, table.at(T::maxResolution48)},
                                       std::pair<int, FrameRoutine>{60, table.at(T::permissionsCamera)}}) {
        // For 21 this gives portraitEffectsMap, whose expected routine is the table's lambda with
        // line width 1; for 60, permissionsCamera with width 2.
        const auto type = settings_icon_view_icon_type::fromRaw(raw);
        // Must stay ahead of the dereference below, as fromRaw gives an empty result for a number
        // that names no kind.
        ASSERT_TRUE(type) << raw;
        expectSameDrawing(*record([&] { drawSettingsIcon(*type, frame); }), *record(routine, frame));
    }
}

}  // namespace
}  // namespace settings_icon_dispatch_tests
