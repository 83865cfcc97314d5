#pragma once
// The kind of a quick-settings tile: the choice a tile of the quick-settings pickers draws.
// Raw values are fixed and do not follow the declaration order; code stores, compares and
// switches on the case, and converts only through fromRaw() and rawValue().

#include <array>
#include <optional>

enum class QuickSettingsTileViewType : int {
    none = 0,
    fileFormatJPG = 1,
    fileFormatRAW = 2,
    fileFormatRAWPLUS = 3,
    fileFormatTIFF = 4,
    fileFormatHEIF = 44,
    fileFormatPNG = 45,
    fileFormatJPGHI = 48,
    fileFormatHEIFHI = 49,
    fileFormatPRORAW = 50,
    shotCropIconSixteenByNine = 5,
    shotCropIconFourByThree = 6,
    shotCropIconOneByOne = 7,
    geoLocationOn = 70,
    geoLocationOff = 71,
    shotModeIconBurst = 8,
    shotModeIconSingle = 9,
    shotModeLivePhoto = 90,
    shotModeTimerIconThreeSeconds = 10,
    shotModeTimerIconFiveSeconds = 11,
    shotModeTimerIconTenSeconds = 12,
    shotModeTimerIconThirtySeconds = 120,
    shotModeBracket = 121,
    gridIconOff = 13,
    gridIconThirds = 14,
    gridIconGoldenSimple = 15,
    gridIconQuadrant = 155,
    gridIconSquare = 156,
    levelIconOff = 16,
    levelIconStandard = 17,
    levelIconPitch = 18,
    flashModeIconOff = 19,
    flashModeIconOn = 20,
    flashModeIconAuto = 21,
    flashModeIconTorch = 22,
    cameraChoiceTele = 23,
    cameraChoiceWide = 24,
    cameraChoiceFront = 25,
    cameraChoiceDual = 26,
    shotModeDualPhoto = 27,
    shotModeDepth = 28,
};

namespace quick_settings_tile_view_type {

// Every case in declaration order.
extern const std::array<QuickSettingsTileViewType, 41> allCases;

int rawValue(QuickSettingsTileViewType type);
// The case with that raw value, or nothing for a value that names no case.
std::optional<QuickSettingsTileViewType> fromRaw(int raw);
// The case's name as declared.
const char* name(QuickSettingsTileViewType type);

}  // namespace quick_settings_tile_view_type
