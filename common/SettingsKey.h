#pragma once
// The keys of the settings store: every key the system reads or writes, with the type of its
// value, the reader's fallback while it is absent, and what its absence means. Nothing registers
// defaults: a reader accepts a stored value only when it has the key's type and otherwise uses
// the fallback. Clearing a key removes it; presence flags are only ever stored as true.
//
// This header includes nothing of the system's own, so every folder can use it. Code names a key
// through its constant here (`settings_key::copyright.key`) rather than spelling the string.

#include <array>
#include <string_view>

enum class SettingsValueType { boolean, integer, number, string, unused };

struct SettingsKey {
    std::string_view key;
    SettingsValueType type;
    // The reader's fallback while the key is absent, as text ("" when there is none).
    std::string_view defaultValue;
    // What the absence of the key means.
    std::string_view whenAbsent;

    constexpr operator std::string_view() const { return key; }
};

namespace settings_key {

using T = SettingsValueType;

// ---- Capture and camera choice ----
inline constexpr SettingsKey cameraChoice{"CameraChoice", T::string, "", "the back wide-angle camera, else the front wide-angle camera"};
inline constexpr SettingsKey depthModeCameraChoice{"DepthModeCameraChoice", T::string, "AVCaptureDeviceTypeBuiltInDualCamera", "the dual camera for depth"};
inline constexpr SettingsKey shootingModeNumber{"SettingsShootingModeNumber", T::integer, "1", "single shot; values outside 0 to 8 count as absent"};
inline constexpr SettingsKey frontShootingModeNumber{"SettingsFrontShootingModeNumber", T::integer, "1", "single shot; values outside 0 to 8 count as absent"};
inline constexpr SettingsKey fileFormatBackCamera{"FileFormatNumberBackCamera", T::integer, "0", "JPG"};
inline constexpr SettingsKey fileFormatFrontCamera{"FileFormatNumberFrontCamera", T::integer, "0", "JPG"};
inline constexpr SettingsKey fileFormatUltraWideCamera{"FileFormatNumberUltraWideCamera", T::integer, "0", "JPG"};
// The quick-settings panel's format slots, one per shooting-mode row (0 bracket, 1 to 3 the
// timers, 4 single shot, 5 burst, 6 Live Photo, 7 depth, 8 dual photo).
inline constexpr SettingsKey fileFormatShootingMode0{"fileFormatShootingMode0", T::integer, "", "the default format"};
inline constexpr SettingsKey fileFormatShootingMode1{"fileFormatShootingMode1", T::integer, "", "the default format"};
inline constexpr SettingsKey fileFormatShootingMode2{"fileFormatShootingMode2", T::integer, "", "the default format"};
inline constexpr SettingsKey fileFormatShootingMode3{"fileFormatShootingMode3", T::integer, "", "the current format stays"};
inline constexpr SettingsKey fileFormatShootingMode4{"fileFormatShootingMode4", T::integer, "", "the current format stays"};
inline constexpr SettingsKey fileFormatShootingMode5{"fileFormatShootingMode5", T::integer, "", "the current format stays"};
inline constexpr SettingsKey fileFormatShootingMode6{"fileFormatShootingMode6", T::integer, "", "the current format stays"};
inline constexpr SettingsKey fileFormatShootingMode7{"fileFormatShootingMode7", T::integer, "", "the current format stays"};
inline constexpr SettingsKey fileFormatShootingMode8{"fileFormatShootingMode8", T::integer, "", "the current format stays"};
inline constexpr SettingsKey maxResolutionEnabled{"maxResolutionEnabled", T::boolean, "false", "48-megapixel capture off"};
inline constexpr SettingsKey photoQualityPriority{"PhotoQualityPriority", T::integer, "", "the photo output keeps its current maximum"};
inline constexpr SettingsKey flashMode{"FlashMode", T::integer, "", "auto flash"};
inline constexpr SettingsKey copyright{"settingCopyright", T::string, "", "no copyright tag"};
inline constexpr SettingsKey shotCount{"settingShotCount", T::integer, "0", "no photos taken"};
inline constexpr SettingsKey deviceID{"DeviceID", T::string, "", "no description on \"Max Image Processing\""};
inline constexpr SettingsKey nativeZoomFactor{"NativeZoomFactor", T::number, "", "the camera controller keeps the factor it computes"};

// ---- Settings switches ----
inline constexpr SettingsKey hapticFeedback{"settingHapticFeedback", T::boolean, "true", "haptics on; only a stored false silences them"};
inline constexpr SettingsKey maxScreenBrightness{"settingMaxScreenBrightness", T::boolean, "false", "the screen keeps its brightness"};
inline constexpr SettingsKey tapToFocus{"settingTapToFocus", T::boolean, "true", "the focus sound plays"};
inline constexpr SettingsKey focusTracking{"settingFocusTracking", T::boolean, "true", "a tap starts subject tracking"};
inline constexpr SettingsKey standardPresets{"settingStandardPresets", T::boolean, "false", "adjusters move freely"};
inline constexpr SettingsKey maxImageProcessing{"settingMaxImageProcessing", T::boolean, "true", "maximum image processing"};
inline constexpr SettingsKey rawJPEG{"settingRawJPEG", T::boolean, "true", "the closing sheet leaves the file format unchanged"};
inline constexpr SettingsKey showDepthPreview{"settingShowDepthPreview", T::boolean, "true", "the closing sheet changes nothing"};
inline constexpr SettingsKey portraitEffectsMatte{"settingPEM", T::boolean, "true", "the matte delivery is left unchanged"};
inline constexpr SettingsKey screenBrightnessInitial{"screenBrightnessInitial", T::number, "", "the brightness is left alone"};

// ---- Capabilities learned for the settings screens (presence flags) ----
inline constexpr SettingsKey isHEIFAvailable{"isHEIFavailable", T::boolean, "false", "no HEIF: the RAW row takes its JPEG title"};
inline constexpr SettingsKey isRAWAvailable{"isRAWavailable", T::boolean, "false", "no RAW row"};
inline constexpr SettingsKey isPEMDevice{"settingIsPEMDevice", T::boolean, "false", "no matte row"};
inline constexpr SettingsKey isDualCameraDevice{"isDualCameraDevice", T::boolean, "false", "no depth and dual-photo shortcuts"};
inline constexpr SettingsKey settingIsDualCameraDevice{"settingIsDualCameraDevice", T::boolean, "false", "no depth rows"};
inline constexpr SettingsKey isProRAWAvailable{"isProRAWavailable", T::boolean, "false", "ProRAW not yet seen"};
inline constexpr SettingsKey ultraResolutionCapable{"UltraResolutionCapable", T::boolean, "false", "no \"48 MP Capture\" row"};
inline constexpr SettingsKey secondTelephotoAvailable{"SecondTelephotoAvailable", T::boolean, "false", "no second telephoto"};

// ---- Screens and histograms ----
inline constexpr SettingsKey histogramVisible{"HistogramVisible", T::integer, "", "histogram hidden"};
inline constexpr SettingsKey histogramVisibleWB{"HistogramVisibleWB", T::integer, "", "histogram hidden"};
inline constexpr SettingsKey highlightShadowAlertVisible{"HighlightShadowAlertVisible", T::boolean, "false", "clipping aid off"};
inline constexpr SettingsKey focusPeakingViewVisible{"FocusPeakingViewVisible", T::boolean, "false", "focus peaking off"};
inline constexpr SettingsKey focusLockedModeNumber{"FocusLockedModeNumber", T::integer, "", "focus not locked to an end"};
inline constexpr SettingsKey whiteBalancePresetNumber{"WhiteBalancePresetNumber", T::integer, "", "no preset"};
inline constexpr SettingsKey isISOAuto{"isISOAuto", T::boolean, "true", "the ISO screen opens with automatic ISO"};
inline constexpr SettingsKey isDurationAuto{"isDurationAuto", T::boolean, "true", "the ISO screen opens with automatic duration"};
inline constexpr SettingsKey focusLockedMode{"focusLockedMode", T::unused, "", "only removed"};

// ---- Quick settings ----
inline constexpr SettingsKey gridNumber{"QuickSettingsGridNumber", T::integer, "0", "no grid"};
inline constexpr SettingsKey levelNumber{"QuickSettingsLevelNumber", T::integer, "0", "no level"};
inline constexpr SettingsKey geoLocationOn{"QuickSettingsGeoLocationOn", T::integer, "1", "geotagging on; on exactly when 1 is stored"};
inline constexpr SettingsKey quickSettingsVisited{"quickSettingsVisited", T::boolean, "false", "tile captions shown"};

// ---- Tips, quick guides and notices ----
inline constexpr SettingsKey focusScreenVisited{"focusScreenVisited", T::boolean, "false", "the quick guide opens on the next visit"};
inline constexpr SettingsKey exposureScreenVisited{"exposureScreenVisited", T::boolean, "false", "the quick guide opens on the next visit"};
inline constexpr SettingsKey isoScreenVisited{"isoScreenVisited", T::boolean, "false", "the quick guide opens on the next visit"};
inline constexpr SettingsKey wbScreenVisited{"wbScreenVisited", T::boolean, "false", "the quick guide opens on the next visit"};
inline constexpr SettingsKey defaultScreenVisited{"defaultScreenVisited", T::boolean, "", "nothing reads it"};
inline constexpr SettingsKey jpegHiWarning{"JpegHiWarning", T::boolean, "false", "the JPG HI notice shows"};
inline constexpr SettingsKey heifHiWarning{"HeifHiWarning", T::boolean, "false", "the HEIF HI notice shows"};
inline constexpr SettingsKey rawPlusWarning{"RawPlusWarning", T::unused, "", "only removed"};
inline constexpr SettingsKey rawOnlyWarning{"RawOnlyWarning", T::unused, "", "only removed"};
inline constexpr SettingsKey dualCameraWarningTimeStamp{"DualCameraWarningTimeStamp", T::string, "", "the dual-camera warning shows"};
inline constexpr SettingsKey tipShownMagnifier{"TipShownMagnifier", T::boolean, "false", "the tip shows"};
inline constexpr SettingsKey tipShownHistogram{"TipShownHistogram", T::boolean, "false", "the tip shows"};
inline constexpr SettingsKey tipShown2SecTimer{"TipShown2SecTimer", T::boolean, "false", "the tip shows"};
// A full date and time (the key's spelling is kept for stored files).
inline constexpr SettingsKey firstAppLaunchTimeStamp{"FistAppLaunchTimeStamp", T::string, "", "no first launch recorded"};

// ---- External requests ----
inline constexpr SettingsKey externalRequestForLaunch{"externalRequestStringForLaunch", T::string, "", "nothing to replay"};
inline constexpr SettingsKey externalRequestWhenActive{"externalRequestStringWhenActive", T::string, "", "nothing to replay"};

// ---- The application-group suite ----
inline constexpr std::string_view groupSuiteName = "group.zulk.orvela.defaults";
inline constexpr SettingsKey isLivePhotoAvailable{"isLivePhotoAvailable", T::boolean, "false", "Live Photo not recorded"};
inline constexpr SettingsKey isDepthAvailable{"isDepthAvailable", T::boolean, "false", "no dual camera recorded"};

// ---- The widget extension's own store ----
inline constexpr SettingsKey lastKnownLatitude{"lastKnownLatitude", T::number, "", "the default coordinates"};
inline constexpr SettingsKey lastKnownLongitude{"lastKnownLongitude", T::number, "", "the default coordinates"};
inline constexpr SettingsKey sunriseTime{"sunriseTime", T::string, "", "relevance 0"};
inline constexpr SettingsKey sunsetTime{"sunsetTime", T::string, "", "relevance 0"};

// Every key above.
inline constexpr std::array all{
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

// The format slots by slot number.
inline constexpr std::array fileFormatShootingModeSlots{
    fileFormatShootingMode0, fileFormatShootingMode1, fileFormatShootingMode2, fileFormatShootingMode3,
    fileFormatShootingMode4, fileFormatShootingMode5, fileFormatShootingMode6, fileFormatShootingMode7,
    fileFormatShootingMode8,
};

// The entry of a key string, or null for a string that is no key of the store.
constexpr const SettingsKey* find(std::string_view key) {
    for (const auto& each : all)
        if (each.key == key) return &each;
    return nullptr;
}

}  // namespace settings_key
