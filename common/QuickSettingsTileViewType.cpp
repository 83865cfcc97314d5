/*
 * Converts a tile case to its raw value or its text, and a raw value back to a case. Both searches
 * walk allCases from the front: fromRaw() compares raw values, and name() uses the position it
 * finds to index a second table of strings. A new case has to be entered in both tables at the
 * same position, or the two conversions disagree.
 */
#include "common/QuickSettingsTileViewType.h"

namespace quick_settings_tile_view_type {

using T = QuickSettingsTileViewType;

// Position and raw value differ: fileFormatHEIF sits at index 5 with raw value 44, while raw value
// 5 belongs to shotCropIconSixteenByNine at index 10.
const std::array<QuickSettingsTileViewType, 41> allCases = {
    T::none, T::fileFormatJPG, T::fileFormatRAW, T::fileFormatRAWPLUS, T::fileFormatTIFF,
    T::fileFormatHEIF, T::fileFormatPNG, T::fileFormatJPGHI, T::fileFormatHEIFHI,
    T::fileFormatPRORAW, T::shotCropIconSixteenByNine, T::shotCropIconFourByThree,
    T::shotCropIconOneByOne, T::geoLocationOn, T::geoLocationOff, T::shotModeIconBurst,
    T::shotModeIconSingle, T::shotModeLivePhoto, T::shotModeTimerIconThreeSeconds,
    T::shotModeTimerIconFiveSeconds, T::shotModeTimerIconTenSeconds,
    T::shotModeTimerIconThirtySeconds, T::shotModeBracket, T::gridIconOff, T::gridIconThirds,
    T::gridIconGoldenSimple, T::gridIconQuadrant, T::gridIconSquare, T::levelIconOff,
    T::levelIconStandard, T::levelIconPitch, T::flashModeIconOff, T::flashModeIconOn,
    T::flashModeIconAuto, T::flashModeIconTorch, T::cameraChoiceTele, T::cameraChoiceWide,
    T::cameraChoiceFront, T::cameraChoiceDual, T::shotModeDualPhoto, T::shotModeDepth,
};

namespace {
// Must stay in the order of allCases, since name() uses an index found there without checking it
// against this table.
constexpr const char* kNames[] = {
    "none", "fileFormatJPG", "fileFormatRAW", "fileFormatRAWPLUS", "fileFormatTIFF",
    "fileFormatHEIF", "fileFormatPNG", "fileFormatJPGHI", "fileFormatHEIFHI", "fileFormatPRORAW",
    "shotCropIconSixteenByNine", "shotCropIconFourByThree", "shotCropIconOneByOne", "geoLocationOn",
    "geoLocationOff", "shotModeIconBurst", "shotModeIconSingle", "shotModeLivePhoto",
    "shotModeTimerIconThreeSeconds", "shotModeTimerIconFiveSeconds", "shotModeTimerIconTenSeconds",
    "shotModeTimerIconThirtySeconds", "shotModeBracket", "gridIconOff", "gridIconThirds",
    "gridIconGoldenSimple", "gridIconQuadrant", "gridIconSquare", "levelIconOff",
    "levelIconStandard", "levelIconPitch", "flashModeIconOff", "flashModeIconOn",
    "flashModeIconAuto", "flashModeIconTorch", "cameraChoiceTele", "cameraChoiceWide",
    "cameraChoiceFront", "cameraChoiceDual", "shotModeDualPhoto", "shotModeDepth",
};
}  // namespace

int rawValue(QuickSettingsTileViewType type) { return static_cast<int>(type); }

std::optional<QuickSettingsTileViewType> fromRaw(int raw) {
    // Checking against the list keeps an integer that names no case, such as 29, from being cast
    // into an invalid tile type.
    for (QuickSettingsTileViewType type : allCases)
        if (rawValue(type) == raw) return type;
    return std::nullopt;
}

const char* name(QuickSettingsTileViewType type) {
    for (std::size_t i = 0; i < allCases.size(); ++i)
        if (allCases[i] == type) return kNames[i];
    // A value outside the list gives an empty string, not null and not "none", so the result can
    // always be read as text.
    return "";
}

}  // namespace quick_settings_tile_view_type
