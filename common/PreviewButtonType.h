#pragma once
// The kind of a manual-control button. Raw values are fixed (stored and converted from
// integers); the declaration order is the case index that the buttons store in one byte.

#include <array>
#include <cstdint>
#include <optional>

enum class PreviewButtonType : int {
    none = 0,
    autoLockHorizontal = 100,
    autoLockVertical = 101,
    focusNearButton = 1,
    focusNormalButton = 2,
    focusFarButton = 3,
    focusAutoButton = 4,
    focusLockButton = 5,
    focusMagnifierButton = 6,
    expososureDurationButton = 8,
    expososureIsoButton = 9,
    exposureAutoButton = 10,
    expososureLockButton = 11,
    expososureHistogramButton = 12,
    isoDurationButton = 161,
    isoAutoButton = 13,
    isoLockButton = 14,
    durationAutoButton = 15,
    durationLockButton = 16,
    durationLockOpenButton = 160,
    isoButton = 162,
    durationButton = 163,
    unlockButton = 164,
    whiteBalancePresetsButton = 170,
    whiteBalancePresetsButton2 = 171,
    whiteBalanceTungstenButton = 17,
    whiteBalanceFlourescentButton = 18,
    whiteBalanceDaylightButton = 19,
    whiteBalanceCloudyButton = 20,
    whiteBalanceShadeButton = 21,
    whiteBalanceAutoButton = 22,
    whiteBalanceLockButton = 23,
    whiteBalanceManualButton = 24,
    whiteBalanceHistogramButton = 25,
    manualWhiteBalanceSetButton = 26,
    manualWhiteBalanceCancelButton = 27,
    focusPeakingButton = 38,
    highlightShadowButton = 39,
    settingsButton = 40,
    closeButton = 41,
    questionMarkButton = 42,
};

namespace preview_button_type {

// Every case in declaration order; a case's position here is its case index.
extern const std::array<PreviewButtonType, 41> allCases;

int rawValue(PreviewButtonType type);
// The case with that raw value, or nothing for a value that names no case.
std::optional<PreviewButtonType> fromRaw(int raw);
// Case index (0...40) and back; an index out of range gives nothing.
std::uint8_t caseIndex(PreviewButtonType type);
std::optional<PreviewButtonType> fromCaseIndex(int index);
// The case's name as declared.
const char* name(PreviewButtonType type);

}  // namespace preview_button_type
