#pragma once
// The list of every settings key, for what walks them all (the key table's own checks, a lookup
// by a key's text). It stays out of common/SettingsKey.h, which most of the code includes: the
// tuple of some seventy keys of different types, and the entries made from it, cost every
// file that sees them a good part of a second to compile. The entries are made once, in
// common/SettingsKey.cpp.

#include "common/SettingsKey.h"

#include <array>
#include <string>
#include <string_view>
#include <tuple>

// One key of the table whatever its type, with its default as text ("" for none), for the
// lists that walk every key.
struct SettingsKeyEntry {
    std::string_view key;
    SettingsValueType type;
    std::string defaultValue;
    std::string_view whenAbsent;
};

namespace settings_key {

// Every key of common/SettingsKey.h, each with its own type.
inline constexpr std::tuple allKeys{
    cameraChoice, depthModeCameraChoice, shootingModeNumber, frontShootingModeNumber, fileFormatBackCamera,
    fileFormatFrontCamera, fileFormatUltraWideCamera, fileFormatShootingMode0, fileFormatShootingMode1,
    fileFormatShootingMode2, fileFormatShootingMode3, fileFormatShootingMode4,
    fileFormatShootingMode5, fileFormatShootingMode6, fileFormatShootingMode7, fileFormatShootingMode8,
    maxResolutionEnabled, photoQualityPriority, flashMode, copyright, shotCount, deviceID, nativeZoomFactor,
    hapticFeedback, maxScreenBrightness, tapToFocus, focusTracking, standardPresets, maxImageProcessing, rawJPEG,
    showDepthPreview, portraitEffectsMatte, screenBrightnessInitial, isHEIFAvailable, isRAWAvailable, isPEMDevice,
    isDualCameraDevice, settingIsDualCameraDevice, isProRAWAvailable, ultraResolutionCapable,
    secondTelephotoAvailable, histogramVisible, histogramVisibleWB, highlightShadowAlertVisible,
    focusPeakingViewVisible, focusLockedModeNumber, whiteBalancePresetNumber, isISOAuto, isDurationAuto,
    focusLockedMode, gridNumber, levelNumber, geoLocationOn, quickSettingsVisited, focusScreenVisited,
    exposureScreenVisited, isoScreenVisited, wbScreenVisited, defaultScreenVisited, jpegHiWarning, heifHiWarning,
    rawPlusWarning, rawOnlyWarning, dualCameraWarningTimeStamp, tipShownMagnifier, tipShownHistogram,
    tipShown2SecTimer, firstAppLaunchTimeStamp, externalRequestForLaunch, externalRequestWhenActive,
    isLivePhotoAvailable, isDepthAvailable, lastKnownLatitude, lastKnownLongitude, sunriseTime, sunsetTime,
};

// Every key as an entry, in the list's order.
extern const std::array<SettingsKeyEntry, std::tuple_size_v<decltype(allKeys)>> all;

// The entry of a key string, or null for a string that is no key of the store.
const SettingsKeyEntry* find(std::string_view key);

}  // namespace settings_key
