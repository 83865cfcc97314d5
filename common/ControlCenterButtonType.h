#pragma once
// The kind of a camera-screen button: the control-centre buttons, the lens choices and the
// rows of the control-centre popup. Raw values are fixed (stored and built from numbers: 800 plus
// a file-format number for the quick-settings kinds); the declaration order is the case order.

#include "common/FileFormat.h"

#include <array>
#include <optional>

enum class ControlCenterButtonType : int {
    none = 0,
    shutterButton = 1,
    cameraRollButton = 2,
    cameraChangeButton = 3,
    cameraChangeButtonWide = 31,
    cameraChangeButtonTele = 32,
    cameraChangeButtonFront = 33,
    cameraChangeButtonDual = 34,
    cameraChangeButtonUltraWide = 35,
    cameraChangeButtonDualWide = 36,
    cameraChangeButtonTriple = 37,
    cameraChangeButtonSecondTele = 38,
    cameraChangeButtonWideSmall = 301,
    cameraChangeButtonTeleSmall = 302,
    cameraChangeButtonUltraWideSmall = 303,
    cameraChangeButtonDualSmall = 304,
    cameraChangeButtonDualWideSmall = 305,
    cameraChangeButtonSecondTeleSmall = 306,
    flashModeButtonOff = 40,
    flashModeButtonOn = 41,
    flashModeButtonAutoOff = 42,
    flashModeButtonAutoOn = 43,
    flashModeButtonTorch = 44,
    focusButtonAuto = 5,
    focusButtonLocked = 51,
    exposureButtonAuto = 6,
    exposureButtonLocked = 61,
    exposureButtonCustom = 62,
    whiteBalanceButtonAuto = 7,
    whiteBalanceButtonLocked = 71,
    quickSettings = 800,
    quickSettingsJPEGHI = 801,
    quickSettingsTIFF = 802,
    quickSettingsPNG = 803,
    quickSettingsJPEG = 8000,
    quickSettingsRAW = 804,
    quickSettingsRAWPLUS = 805,
    quickSettingsHEIF = 806,
    quickSettingsHEIFHI = 807,
    quickSettingsProRAW = 808,
    quickSettingsProRAWplus = 809,
    quickSettingsLivePhoto = 810,
    quickSettingsLivePhotoActive = 811,
    quickSettingsDepth = 812,
    quickSettingsDepthActive = 813,
    quickSettingsClose = 81,
    fullSettings = 82,
    questionMark = 83,
    maxResolution12 = 850,
    maxResolution48 = 851,
};

namespace control_center_button_type {

// Every case in declaration order.
extern const std::array<ControlCenterButtonType, 50> allCases;

int rawValue(ControlCenterButtonType type);
// The case with that raw value, or nothing for a value that names no case.
std::optional<ControlCenterButtonType> fromRaw(int raw);
// The case's name as declared.
const char* name(ControlCenterButtonType type);

// The badge of a file format: its number above `quickSettings` (800 JPG ... 809 ProRAW+), as the
// notch badge shows it.
ControlCenterButtonType formatBadge(FileFormat format);
inline int formatBadgeNumber(FileFormat format) { return rawValue(formatBadge(format)); }
// The quick-settings button's icon for a file format: the plain icon for HEIF, and for JPG where
// the output does not write HEVC; the JPEG badge for JPG beside HEVC; else the format's badge.
ControlCenterButtonType quickSettingsIcon(FileFormat format, bool offersHEVC);

}  // namespace control_center_button_type
