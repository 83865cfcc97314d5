/*
 * Converts icon kinds to and from their stored numbers and to their names. Two tables of equal
 * length carry the work: allCases lists the kinds, and kNames holds the name of each at the same
 * index. Both fromRaw() and name() search allCases from the front, so a kind left out of it has
 * neither a number that converts back nor a name.
 */
#include "artwork/SettingsIconViewIconType.h"

namespace settings_icon_view_icon_type {

using T = SettingsIconViewIconType;

// An index here is a position, not a raw value: darkMode sits at index 4 but its raw value is 25.
// Were an entry dropped while the size stayed 62, the code would still compile and the last slot
// would become zero, which is none.
const std::array<SettingsIconViewIconType, 62> allCases = {
    T::none,
    T::maxScreenBrightness,
    T::whatsNew,
    T::userManual,
    T::darkMode,
    T::focusSignalIcon,
    T::adjustmentInertiaIcon,
    T::shakeToAutoResetIcon,
    T::copyrightIcon,
    T::viewTutorialIcon,
    T::privacySettingsIcon,
    T::rateOrvelaIcon,
    T::shareOrvelaIcon,
    T::contactUsIcon,
    T::websiteIcon,
    T::aboutOrvela,
    T::deviceInfo,
    T::hapticFeedback,
    T::focusTracking,
    T::keepDepthPhoto,
    T::fileCompression,
    T::maxResolution48,
    T::rawJPEG,
    T::depthMapSave,
    T::maximumBokeh,
    T::portraitEffectsMap,
    T::support,
    T::deviceInfoWidAngleCamera,
    T::deviceInfoTelephotoCamera,
    T::deviceInfoFrontCamera,
    T::deviceInfoExposure,
    T::deviceInfoISO,
    T::deviceInfoDuration,
    T::deviceInfoWhiteBalance,
    T::deviceInfoFocus,
    T::deviceInfoFlash,
    T::deviceInfoFlashTorch,
    T::permissionsCamera,
    T::permissionsPhotos,
    T::permissionsLocation,
    T::facebook,
    T::instagram,
    T::twitter,
    T::youtube,
    T::siri,
    T::siriPrivacySettings,
    T::siriAdd,
    T::siriCheckmark,
    T::siriCapturePhoto,
    T::siriSingleShot,
    T::siriDepthMode,
    T::siriDualPhotoMode,
    T::siriShowLastPhoto,
    T::siriResetFocus,
    T::siriResetExposure,
    T::siriResetWhiteBalance,
    T::siriResetCurrentCamera,
    T::siriSelfieCamera,
    T::siriBackCamera,
    T::sirifocusScreen,
    T::siriExposureScreen,
    T::siriWhiteBalanceScreen,
};

namespace {
// Must follow the order of allCases, since name() pairs the two by index.
constexpr const char* kNames[] = {
    "none",
    "maxScreenBrightness",
    "whatsNew",
    "userManual",
    "darkMode",
    "focusSignalIcon",
    "adjustmentInertiaIcon",
    "shakeToAutoResetIcon",
    "copyrightIcon",
    "viewTutorialIcon",
    "privacySettingsIcon",
    "rateOrvelaIcon",
    "shareOrvelaIcon",
    "contactUsIcon",
    "websiteIcon",
    "aboutOrvela",
    "deviceInfo",
    "hapticFeedback",
    "focusTracking",
    "keepDepthPhoto",
    "fileCompression",
    "maxResolution48",
    "rawJPEG",
    "depthMapSave",
    "maximumBokeh",
    "portraitEffectsMap",
    "support",
    "deviceInfoWidAngleCamera",
    "deviceInfoTelephotoCamera",
    "deviceInfoFrontCamera",
    "deviceInfoExposure",
    "deviceInfoISO",
    "deviceInfoDuration",
    "deviceInfoWhiteBalance",
    "deviceInfoFocus",
    "deviceInfoFlash",
    "deviceInfoFlashTorch",
    "permissionsCamera",
    "permissionsPhotos",
    "permissionsLocation",
    "facebook",
    "instagram",
    "twitter",
    "youtube",
    "siri",
    "siriPrivacySettings",
    "siriAdd",
    "siriCheckmark",
    "siriCapturePhoto",
    "siriSingleShot",
    "siriDepthMode",
    "siriDualPhotoMode",
    "siriShowLastPhoto",
    "siriResetFocus",
    "siriResetExposure",
    "siriResetWhiteBalance",
    "siriResetCurrentCamera",
    "siriSelfieCamera",
    "siriBackCamera",
    "sirifocusScreen",
    "siriExposureScreen",
    "siriWhiteBalanceScreen",
};
// Catches a missing or extra name, but not two names that have changed places.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == 62);
}  // namespace

int rawValue(SettingsIconViewIconType type) { return static_cast<int>(type); }

// Compares instead of casting, because an enum with a fixed int type can hold any int and a cast
// would let through numbers that name no kind. For example, 26 gives maxResolution48, while 27
// falls in the gap before 30 and gives nothing.
std::optional<SettingsIconViewIconType> fromRaw(int raw) {
    for (SettingsIconViewIconType type : allCases)
        if (rawValue(type) == raw) return type;
    return std::nullopt;
}

const char* name(SettingsIconViewIconType type) {
    for (std::size_t i = 0; i < allCases.size(); ++i)
        if (allCases[i] == type) return kNames[i];
    // Reached for a value cast from a number outside the table; callers get an empty string, never
    // a null pointer.
    return "";
}

}  // namespace settings_icon_view_icon_type
