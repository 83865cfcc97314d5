#pragma once
// The kind of a settings icon: the picture a settings, camera-specification, voice-shortcut or
// permission row shows beside it. The settings table stores a row's icon as the raw value; raw
// values are fixed, do not follow the declaration order and leave gaps, and code converts only
// through fromRaw() and rawValue().

#include <array>
#include <optional>

enum class SettingsIconViewIconType : int {
    none = 0,
    maxScreenBrightness = 1,
    whatsNew = 23,
    userManual = 24,
    darkMode = 25,
    focusSignalIcon = 2,
    adjustmentInertiaIcon = 3,
    shakeToAutoResetIcon = 4,
    copyrightIcon = 5,
    viewTutorialIcon = 6,
    privacySettingsIcon = 7,
    rateOrvelaIcon = 8,
    shareOrvelaIcon = 9,
    contactUsIcon = 10,
    websiteIcon = 11,
    aboutOrvela = 12,
    deviceInfo = 13,
    hapticFeedback = 14,
    focusTracking = 15,
    keepDepthPhoto = 16,
    fileCompression = 17,
    maxResolution48 = 26,
    rawJPEG = 18,
    depthMapSave = 19,
    maximumBokeh = 20,
    portraitEffectsMap = 21,
    support = 22,
    deviceInfoWidAngleCamera = 30,
    deviceInfoTelephotoCamera = 31,
    deviceInfoFrontCamera = 32,
    deviceInfoExposure = 33,
    deviceInfoISO = 34,
    deviceInfoDuration = 35,
    deviceInfoWhiteBalance = 36,
    deviceInfoFocus = 37,
    deviceInfoFlash = 38,
    deviceInfoFlashTorch = 39,
    permissionsCamera = 60,
    permissionsPhotos = 61,
    permissionsLocation = 62,
    facebook = 70,
    instagram = 71,
    twitter = 72,
    youtube = 73,
    siri = 75,
    siriPrivacySettings = 80,
    siriAdd = 81,
    siriCheckmark = 82,
    siriCapturePhoto = 100,
    siriSingleShot = 101,
    siriDepthMode = 102,
    siriDualPhotoMode = 103,
    siriShowLastPhoto = 104,
    siriResetFocus = 105,
    siriResetExposure = 106,
    siriResetWhiteBalance = 107,
    siriResetCurrentCamera = 108,
    siriSelfieCamera = 109,
    siriBackCamera = 110,
    sirifocusScreen = 111,
    siriExposureScreen = 112,
    siriWhiteBalanceScreen = 113,
};

namespace settings_icon_view_icon_type {

// Every case in declaration order.
extern const std::array<SettingsIconViewIconType, 62> allCases;

int rawValue(SettingsIconViewIconType type);
// The case with that raw value, or nothing for a value that names no case.
std::optional<SettingsIconViewIconType> fromRaw(int raw);
// The case's name as declared.
const char* name(SettingsIconViewIconType type);

}  // namespace settings_icon_view_icon_type
