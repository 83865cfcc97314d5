#pragma once
// The keys of the settings store: every key the system reads or writes, with the type of its
// value, its one default, and what its absence means. Nothing registers defaults: a key reads the
// stored value only when it has the key's type and otherwise gives its default. Clearing a key
// removes it; presence flags are only ever stored as true.
//
// A key is read and written through itself (`settings_key::hapticFeedback.read(*settings)`), so
// the value's type and the default are the key's: a bool key takes no integer and gives no
// number, and no reader writes a fallback of its own. A key whose absence means something of its
// own has an optional type and reads as nothing while absent. Code never spells a key's text.
// The list of every key, for what walks them all, is common/SettingsKeyTable.h.

#include "platform/defaults/UserDefaults.h"
#include "platform/device/CameraProfile.h"
#include "platform/foundation/Value.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

enum class SettingsValueType { boolean, integer, number, string, unused };

// The value type of a key that is only ever removed (left by earlier versions).
struct RemovedOnly {
    constexpr bool operator==(const RemovedOnly&) const = default;
};

namespace settings_value {

// What the store holds for each value type of a key, and how it is read.
template <class V>
struct Traits;

template <>
struct Traits<bool> {
    using Default = bool;
    static constexpr SettingsValueType type = SettingsValueType::boolean;
    static std::optional<bool> stored(const defaults::UserDefaults& settings, std::string_view key) {
        return settings.boolValue(key);
    }
    template <class U>
    static constexpr bool accepts = std::same_as<U, bool>;
};

// An integer reads as absent when it lies outside the key's type, rather than wrapping round
// onto another choice.
template <std::integral I>
    requires(!std::same_as<I, bool>)
struct Traits<I> {
    using Default = I;
    static constexpr SettingsValueType type = SettingsValueType::integer;
    static std::optional<I> stored(const defaults::UserDefaults& settings, std::string_view key) {
        return settings.integerValue<I>(key);
    }
    template <class U>
    static constexpr bool accepts = std::integral<U> && !std::same_as<U, bool>;
};

template <>
struct Traits<double> {
    using Default = double;
    static constexpr SettingsValueType type = SettingsValueType::number;
    static std::optional<double> stored(const defaults::UserDefaults& settings, std::string_view key) {
        return settings.doubleValue(key);
    }
    template <class U>
    static constexpr bool accepts = std::floating_point<U>;
};

template <>
struct Traits<std::string> {
    using Default = std::string_view;
    static constexpr SettingsValueType type = SettingsValueType::string;
    static std::optional<std::string> stored(const defaults::UserDefaults& settings, std::string_view key) {
        return settings.stringValue(key);
    }
    template <class U>
    static constexpr bool accepts = std::convertible_to<U, std::string_view> && !std::same_as<U, std::nullptr_t>;
};

// A key whose absence has its own meaning: it reads as nothing while absent.
template <class V>
struct Traits<std::optional<V>> {
    using Default = std::nullopt_t;
    static constexpr SettingsValueType type = Traits<V>::type;
    static auto stored(const defaults::UserDefaults& settings, std::string_view key) { return Traits<V>::stored(settings, key); }
    template <class U>
    static constexpr bool accepts = Traits<V>::template accepts<U>;
};

template <>
struct Traits<RemovedOnly> {
    using Default = RemovedOnly;
    static constexpr SettingsValueType type = SettingsValueType::unused;
};

}  // namespace settings_value

template <class V>
struct SettingsKey {
    using Value = V;
    using Traits = settings_value::Traits<V>;

    // The key's text in the store.
    std::string_view key;
    // What the key reads as while absent (or holding a value of another type).
    typename Traits::Default defaultValue;
    // What the absence of the key means.
    std::string_view whenAbsent;

    // The stored value when it has the key's type, else the default.
    V read(const defaults::UserDefaults& settings) const
        requires(!std::same_as<V, RemovedOnly>)
    {
        if constexpr (std::is_same_v<typename Traits::Default, std::nullopt_t>) {
            return Traits::stored(settings, key);
        } else if (auto value = Traits::stored(settings, key)) {
            return V(std::move(*value));
        } else {
            return V(defaultValue);
        }
    }
    // The stored value when it has the key's type; nothing while absent, whatever the default.
    auto stored(const defaults::UserDefaults& settings) const
        requires(!std::same_as<V, RemovedOnly>)
    {
        return Traits::stored(settings, key);
    }
    // Whether anything is stored under the key, of whatever type (a presence flag is set).
    bool isSet(const defaults::UserDefaults& settings) const { return settings.object(key).has_value(); }

    template <class U>
        requires(Traits::template accepts<std::remove_cvref_t<U>>)
    void write(defaults::UserDefaults& settings, U&& value) const {
        if constexpr (std::convertible_to<U, std::string_view>)
            settings.set(foundation::Value(std::string_view(value)), key);
        else
            settings.set(foundation::Value(value), key);
    }
    void remove(defaults::UserDefaults& settings) const { settings.removeObject(key); }

    constexpr bool operator==(const SettingsKey& other) const { return key == other.key; }
};

namespace settings_key {

// ---- Capture and camera choice ----
inline constexpr SettingsKey<std::optional<std::string>> cameraChoice{"CameraChoice", std::nullopt, "the back wide-angle camera, else the front wide-angle camera"};
inline constexpr SettingsKey<std::string> depthModeCameraChoice{"DepthModeCameraChoice", device::deviceType::dual, "the dual camera for depth"};
inline constexpr SettingsKey<int> shootingModeNumber{"SettingsShootingModeNumber", 1, "single shot; values outside 0 to 8 count as absent"};
inline constexpr SettingsKey<int> frontShootingModeNumber{"SettingsFrontShootingModeNumber", 1, "single shot; values outside 0 to 8 count as absent"};
inline constexpr SettingsKey<int> fileFormatBackCamera{"FileFormatNumberBackCamera", 0, "JPG"};
inline constexpr SettingsKey<int> fileFormatFrontCamera{"FileFormatNumberFrontCamera", 0, "JPG"};
inline constexpr SettingsKey<int> fileFormatUltraWideCamera{"FileFormatNumberUltraWideCamera", 0, "JPG"};
// The quick-settings panel's format slots, one per shooting-mode row (0 bracket, 1 to 3 the
// timers, 4 single shot, 5 burst, 6 Live Photo, 7 depth, 8 dual photo).
inline constexpr SettingsKey<std::optional<std::int64_t>> fileFormatShootingMode0{"fileFormatShootingMode0", std::nullopt, "the default format"};
inline constexpr SettingsKey<std::optional<std::int64_t>> fileFormatShootingMode1{"fileFormatShootingMode1", std::nullopt, "the default format"};
inline constexpr SettingsKey<std::optional<std::int64_t>> fileFormatShootingMode2{"fileFormatShootingMode2", std::nullopt, "the default format"};
inline constexpr SettingsKey<std::optional<std::int64_t>> fileFormatShootingMode3{"fileFormatShootingMode3", std::nullopt, "the current format stays"};
inline constexpr SettingsKey<std::optional<std::int64_t>> fileFormatShootingMode4{"fileFormatShootingMode4", std::nullopt, "the current format stays"};
inline constexpr SettingsKey<std::optional<std::int64_t>> fileFormatShootingMode5{"fileFormatShootingMode5", std::nullopt, "the current format stays"};
inline constexpr SettingsKey<std::optional<std::int64_t>> fileFormatShootingMode6{"fileFormatShootingMode6", std::nullopt, "the current format stays"};
inline constexpr SettingsKey<std::optional<std::int64_t>> fileFormatShootingMode7{"fileFormatShootingMode7", std::nullopt, "the current format stays"};
inline constexpr SettingsKey<std::optional<std::int64_t>> fileFormatShootingMode8{"fileFormatShootingMode8", std::nullopt, "the current format stays"};
inline constexpr SettingsKey<bool> maxResolutionEnabled{"maxResolutionEnabled", false, "48-megapixel capture off"};
inline constexpr SettingsKey<std::optional<int>> photoQualityPriority{"PhotoQualityPriority", std::nullopt, "the photo output keeps its current maximum"};
inline constexpr SettingsKey<std::optional<int>> flashMode{"FlashMode", std::nullopt, "auto flash"};
inline constexpr SettingsKey<std::optional<std::string>> copyright{"settingCopyright", std::nullopt, "no copyright tag"};
inline constexpr SettingsKey<std::int64_t> shotCount{"settingShotCount", 0, "no photos taken"};
inline constexpr SettingsKey<std::optional<std::string>> deviceID{"DeviceID", std::nullopt, "no description on \"Max Image Processing\""};
inline constexpr SettingsKey<std::optional<double>> nativeZoomFactor{"NativeZoomFactor", std::nullopt, "the camera controller keeps the factor it computes"};

// ---- Settings switches ----
inline constexpr SettingsKey<bool> hapticFeedback{"settingHapticFeedback", true, "haptics on; only a stored false silences them"};
inline constexpr SettingsKey<bool> maxScreenBrightness{"settingMaxScreenBrightness", false, "the screen keeps its brightness"};
inline constexpr SettingsKey<bool> tapToFocus{"settingTapToFocus", true, "the focus sound plays"};
inline constexpr SettingsKey<bool> focusTracking{"settingFocusTracking", true, "a tap starts subject tracking"};
inline constexpr SettingsKey<bool> standardPresets{"settingStandardPresets", false, "adjusters move freely"};
inline constexpr SettingsKey<bool> maxImageProcessing{"settingMaxImageProcessing", true, "maximum image processing"};
inline constexpr SettingsKey<bool> rawJPEG{"settingRawJPEG", true, "the closing sheet leaves the file format unchanged"};
inline constexpr SettingsKey<bool> showDepthPreview{"settingShowDepthPreview", true, "the closing sheet changes nothing"};
inline constexpr SettingsKey<bool> portraitEffectsMatte{"settingPEM", true, "the matte delivery is left unchanged"};
inline constexpr SettingsKey<std::optional<double>> screenBrightnessInitial{"screenBrightnessInitial", std::nullopt, "the brightness is left alone"};

// ---- Capabilities learned for the settings screens (presence flags) ----
inline constexpr SettingsKey<bool> isHEIFAvailable{"isHEIFavailable", false, "no HEIF: the RAW row takes its JPEG title"};
inline constexpr SettingsKey<bool> isRAWAvailable{"isRAWavailable", false, "no RAW row"};
inline constexpr SettingsKey<bool> isPEMDevice{"settingIsPEMDevice", false, "no matte row"};
inline constexpr SettingsKey<bool> isDualCameraDevice{"isDualCameraDevice", false, "no depth and dual-photo shortcuts"};
inline constexpr SettingsKey<bool> settingIsDualCameraDevice{"settingIsDualCameraDevice", false, "no depth rows"};
inline constexpr SettingsKey<bool> isProRAWAvailable{"isProRAWavailable", false, "ProRAW not yet seen"};
inline constexpr SettingsKey<bool> ultraResolutionCapable{"UltraResolutionCapable", false, "no \"48 MP Capture\" row"};
inline constexpr SettingsKey<bool> secondTelephotoAvailable{"SecondTelephotoAvailable", false, "no second telephoto"};

// ---- Screens and histograms ----
inline constexpr SettingsKey<int> histogramVisible{"HistogramVisible", 1, "histogram hidden; while present, a value that is no integer shows kind 1"};
inline constexpr SettingsKey<int> histogramVisibleWB{"HistogramVisibleWB", 1, "histogram hidden; while present, a value that is no integer shows kind 1"};
inline constexpr SettingsKey<bool> highlightShadowAlertVisible{"HighlightShadowAlertVisible", false, "clipping aid off"};
inline constexpr SettingsKey<bool> focusPeakingViewVisible{"FocusPeakingViewVisible", false, "focus peaking off"};
inline constexpr SettingsKey<std::optional<std::int64_t>> focusLockedModeNumber{"FocusLockedModeNumber", std::nullopt, "focus not locked to an end"};
inline constexpr SettingsKey<std::optional<std::int64_t>> whiteBalancePresetNumber{"WhiteBalancePresetNumber", std::nullopt, "no preset"};
inline constexpr SettingsKey<bool> isISOAuto{"isISOAuto", true, "the ISO screen opens with automatic ISO"};
inline constexpr SettingsKey<bool> isDurationAuto{"isDurationAuto", true, "the ISO screen opens with automatic duration"};
inline constexpr SettingsKey<RemovedOnly> focusLockedMode{"focusLockedMode", {}, "only removed"};

// ---- Quick settings ----
inline constexpr SettingsKey<int> gridNumber{"QuickSettingsGridNumber", 0, "no grid"};
inline constexpr SettingsKey<int> levelNumber{"QuickSettingsLevelNumber", 0, "no level"};
inline constexpr SettingsKey<int> geoLocationOn{"QuickSettingsGeoLocationOn", 1, "geotagging on; on exactly when 1 is stored"};
inline constexpr SettingsKey<bool> quickSettingsVisited{"quickSettingsVisited", false, "tile captions shown"};

// ---- Tips, quick guides and notices ----
inline constexpr SettingsKey<bool> focusScreenVisited{"focusScreenVisited", false, "the quick guide opens on the next visit"};
inline constexpr SettingsKey<bool> exposureScreenVisited{"exposureScreenVisited", false, "the quick guide opens on the next visit"};
inline constexpr SettingsKey<bool> isoScreenVisited{"isoScreenVisited", false, "the quick guide opens on the next visit"};
inline constexpr SettingsKey<bool> wbScreenVisited{"wbScreenVisited", false, "the quick guide opens on the next visit"};
inline constexpr SettingsKey<bool> defaultScreenVisited{"defaultScreenVisited", false, "nothing reads it"};
inline constexpr SettingsKey<bool> jpegHiWarning{"JpegHiWarning", false, "the JPG HI notice shows"};
inline constexpr SettingsKey<bool> heifHiWarning{"HeifHiWarning", false, "the HEIF HI notice shows"};
inline constexpr SettingsKey<RemovedOnly> rawPlusWarning{"RawPlusWarning", {}, "only removed"};
inline constexpr SettingsKey<RemovedOnly> rawOnlyWarning{"RawOnlyWarning", {}, "only removed"};
inline constexpr SettingsKey<std::optional<std::string>> dualCameraWarningTimeStamp{"DualCameraWarningTimeStamp", std::nullopt, "the dual-camera warning shows"};
inline constexpr SettingsKey<bool> tipShownMagnifier{"TipShownMagnifier", false, "the tip shows"};
inline constexpr SettingsKey<bool> tipShownHistogram{"TipShownHistogram", false, "the tip shows"};
inline constexpr SettingsKey<bool> tipShown2SecTimer{"TipShown2SecTimer", false, "the tip shows"};
// A full date and time (the key's spelling is kept for stored files).
inline constexpr SettingsKey<std::optional<std::string>> firstAppLaunchTimeStamp{"FistAppLaunchTimeStamp", std::nullopt, "no first launch recorded"};

// ---- External requests ----
inline constexpr SettingsKey<std::optional<std::string>> externalRequestForLaunch{"externalRequestStringForLaunch", std::nullopt, "nothing to replay"};
inline constexpr SettingsKey<std::optional<std::string>> externalRequestWhenActive{"externalRequestStringWhenActive", std::nullopt, "nothing to replay"};

// ---- The application-group suite ----
inline constexpr std::string_view groupSuiteName = "group.zulk.orvela.defaults";
inline constexpr SettingsKey<bool> isLivePhotoAvailable{"isLivePhotoAvailable", false, "Live Photo not recorded"};
inline constexpr SettingsKey<bool> isDepthAvailable{"isDepthAvailable", false, "no dual camera recorded"};

// ---- The widget extension's own store ----
inline constexpr SettingsKey<std::optional<double>> lastKnownLatitude{"lastKnownLatitude", std::nullopt, "the default coordinates"};
inline constexpr SettingsKey<std::optional<double>> lastKnownLongitude{"lastKnownLongitude", std::nullopt, "the default coordinates"};
inline constexpr SettingsKey<std::optional<std::string>> sunriseTime{"sunriseTime", std::nullopt, "relevance 0"};
inline constexpr SettingsKey<std::optional<std::string>> sunsetTime{"sunsetTime", std::nullopt, "relevance 0"};

// The format slots by slot number.
inline constexpr std::array fileFormatShootingModeSlots{
    fileFormatShootingMode0, fileFormatShootingMode1, fileFormatShootingMode2, fileFormatShootingMode3,
    fileFormatShootingMode4, fileFormatShootingMode5, fileFormatShootingMode6, fileFormatShootingMode7,
    fileFormatShootingMode8,
};

}  // namespace settings_key
