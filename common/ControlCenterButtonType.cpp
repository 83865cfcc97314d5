/*
 * Converts button kinds to and from their raw numbers and names, and picks the kind that stands
 * for a file format. Two parallel tables carry the lookups: one lists the kinds, the other their
 * names at the same positions. The format functions build on each other, with the settings icon
 * handling its own exceptions first and leaving the rest to the badge choice.
 */
#include "common/ControlCenterButtonType.h"

namespace control_center_button_type {

using T = ControlCenterButtonType;

// A new kind must be added here and at the same position in kNames. One missing from this list is
// not found by fromRaw and has no name.
const std::array<ControlCenterButtonType, 50> allCases = {
    T::none,
    T::shutterButton,
    T::cameraRollButton,
    T::cameraChangeButton,
    T::cameraChangeButtonWide,
    T::cameraChangeButtonTele,
    T::cameraChangeButtonFront,
    T::cameraChangeButtonDual,
    T::cameraChangeButtonUltraWide,
    T::cameraChangeButtonDualWide,
    T::cameraChangeButtonTriple,
    T::cameraChangeButtonSecondTele,
    T::cameraChangeButtonWideSmall,
    T::cameraChangeButtonTeleSmall,
    T::cameraChangeButtonUltraWideSmall,
    T::cameraChangeButtonDualSmall,
    T::cameraChangeButtonDualWideSmall,
    T::cameraChangeButtonSecondTeleSmall,
    T::flashModeButtonOff,
    T::flashModeButtonOn,
    T::flashModeButtonAutoOff,
    T::flashModeButtonAutoOn,
    T::flashModeButtonTorch,
    T::focusButtonAuto,
    T::focusButtonLocked,
    T::exposureButtonAuto,
    T::exposureButtonLocked,
    T::exposureButtonCustom,
    T::whiteBalanceButtonAuto,
    T::whiteBalanceButtonLocked,
    T::quickSettings,
    T::quickSettingsJPEGHI,
    T::quickSettingsTIFF,
    T::quickSettingsPNG,
    T::quickSettingsJPEG,
    T::quickSettingsRAW,
    T::quickSettingsRAWPLUS,
    T::quickSettingsHEIF,
    T::quickSettingsHEIFHI,
    T::quickSettingsProRAW,
    T::quickSettingsProRAWplus,
    T::quickSettingsLivePhoto,
    T::quickSettingsLivePhotoActive,
    T::quickSettingsDepth,
    T::quickSettingsDepthActive,
    T::quickSettingsClose,
    T::fullSettings,
    T::questionMark,
    T::maxResolution12,
    T::maxResolution48,
};

namespace {
// Read by position in allCases, not by raw value: the raw values have gaps, so
// cameraChangeButtonWide is 31 but sits at index 4.
constexpr const char* kNames[] = {
    "none",
    "shutterButton",
    "cameraRollButton",
    "cameraChangeButton",
    "cameraChangeButtonWide",
    "cameraChangeButtonTele",
    "cameraChangeButtonFront",
    "cameraChangeButtonDual",
    "cameraChangeButtonUltraWide",
    "cameraChangeButtonDualWide",
    "cameraChangeButtonTriple",
    "cameraChangeButtonSecondTele",
    "cameraChangeButtonWideSmall",
    "cameraChangeButtonTeleSmall",
    "cameraChangeButtonUltraWideSmall",
    "cameraChangeButtonDualSmall",
    "cameraChangeButtonDualWideSmall",
    "cameraChangeButtonSecondTeleSmall",
    "flashModeButtonOff",
    "flashModeButtonOn",
    "flashModeButtonAutoOff",
    "flashModeButtonAutoOn",
    "flashModeButtonTorch",
    "focusButtonAuto",
    "focusButtonLocked",
    "exposureButtonAuto",
    "exposureButtonLocked",
    "exposureButtonCustom",
    "whiteBalanceButtonAuto",
    "whiteBalanceButtonLocked",
    "quickSettings",
    "quickSettingsJPEGHI",
    "quickSettingsTIFF",
    "quickSettingsPNG",
    "quickSettingsJPEG",
    "quickSettingsRAW",
    "quickSettingsRAWPLUS",
    "quickSettingsHEIF",
    "quickSettingsHEIFHI",
    "quickSettingsProRAW",
    "quickSettingsProRAWplus",
    "quickSettingsLivePhoto",
    "quickSettingsLivePhotoActive",
    "quickSettingsDepth",
    "quickSettingsDepthActive",
    "quickSettingsClose",
    "fullSettings",
    "questionMark",
    "maxResolution12",
    "maxResolution48",
};
// Stops the build when the number of names changes, but two names in swapped order would still
// pass.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == 50);
}  // namespace

int rawValue(ControlCenterButtonType type) { return static_cast<int>(type); }

// Searches the list instead of casting, so a number between the cases is turned away: 8000 gives
// quickSettingsJPEG, while 45 gives nothing.
std::optional<ControlCenterButtonType> fromRaw(int raw) {
    for (auto t : allCases)
        if (rawValue(t) == raw) return t;
    return std::nullopt;
}

const char* name(ControlCenterButtonType type) {
    for (std::size_t i = 0; i < allCases.size(); ++i)
        if (allCases[i] == type) return kNames[i];
    // Reached only by a value cast from a number that is no case; callers get an empty string,
    // never a null pointer.
    return "";
}

ControlCenterButtonType formatBadge(FileFormat format) {
    using Badge = ControlCenterButtonType;
    // There is no default label, so values outside the listed formats fall through to the sum
    // below. That result may be no declared kind: a format number of 20 gives 820, which fromRaw
    // would reject.
    switch (format) {
        case FileFormat::jpg: return Badge::quickSettings;
        case FileFormat::jpgHigh: return Badge::quickSettingsJPEGHI;
        case FileFormat::tiff: return Badge::quickSettingsTIFF;
        case FileFormat::png: return Badge::quickSettingsPNG;
        case FileFormat::raw: return Badge::quickSettingsRAW;
        case FileFormat::rawPlus: return Badge::quickSettingsRAWPLUS;
        case FileFormat::heif: return Badge::quickSettingsHEIF;
        case FileFormat::heifHigh: return Badge::quickSettingsHEIFHI;
        case FileFormat::proRaw: return Badge::quickSettingsProRAW;
        case FileFormat::proRawPlus: return Badge::quickSettingsProRAWplus;
    }
    // A number cast to a format that is none.
    return static_cast<Badge>(rawValue(Badge::quickSettings) + file_format::rawValue(format));
}

// HEIF has to be caught before the call to formatBadge, which would give 806 instead of the plain
// 800. JPG gives 8000 when offersHEVC is true; otherwise it passes through to formatBadge and
// comes out as 800.
ControlCenterButtonType quickSettingsIcon(FileFormat format, bool offersHEVC) {
    if (format == FileFormat::heif) return ControlCenterButtonType::quickSettings;
    if (format == FileFormat::jpg && offersHEVC) return ControlCenterButtonType::quickSettingsJPEG;
    return formatBadge(format);
}

}  // namespace control_center_button_type
