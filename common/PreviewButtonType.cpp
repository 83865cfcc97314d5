/*
 * Converts a button case between its raw value, its position in the case list and its text. The
 * lookups work on allCases, and name() goes through caseIndex() into a parallel table of strings.
 * The two tables therefore depend on each other: a case added to the enum needs an entry at the
 * same position in both.
 */
#include "common/PreviewButtonType.h"

namespace preview_button_type {

using T = PreviewButtonType;

// Moving an entry changes which case an already stored index byte stands for. A list shorter than
// 41 still compiles, its tail filled with none.
const std::array<PreviewButtonType, 41> allCases = {
    T::none, T::autoLockHorizontal, T::autoLockVertical, T::focusNearButton, T::focusNormalButton,
    T::focusFarButton, T::focusAutoButton, T::focusLockButton, T::focusMagnifierButton,
    T::expososureDurationButton, T::expososureIsoButton, T::exposureAutoButton,
    T::expososureLockButton, T::expososureHistogramButton, T::isoDurationButton, T::isoAutoButton,
    T::isoLockButton, T::durationAutoButton, T::durationLockButton, T::durationLockOpenButton,
    T::isoButton, T::durationButton, T::unlockButton, T::whiteBalancePresetsButton,
    T::whiteBalancePresetsButton2, T::whiteBalanceTungstenButton, T::whiteBalanceFlourescentButton,
    T::whiteBalanceDaylightButton, T::whiteBalanceCloudyButton, T::whiteBalanceShadeButton,
    T::whiteBalanceAutoButton, T::whiteBalanceLockButton, T::whiteBalanceManualButton,
    T::whiteBalanceHistogramButton, T::manualWhiteBalanceSetButton,
    T::manualWhiteBalanceCancelButton, T::focusPeakingButton, T::highlightShadowButton,
    T::settingsButton, T::closeButton, T::questionMarkButton,
};

namespace {
// Follows allCases entry for entry. The size is not declared, so a missing string would not stop
// the build but would shift every later name.
constexpr const char* kNames[] = {
    "none", "autoLockHorizontal", "autoLockVertical", "focusNearButton", "focusNormalButton",
    "focusFarButton", "focusAutoButton", "focusLockButton", "focusMagnifierButton",
    "expososureDurationButton", "expososureIsoButton", "exposureAutoButton",
    "expososureLockButton", "expososureHistogramButton", "isoDurationButton", "isoAutoButton",
    "isoLockButton", "durationAutoButton", "durationLockButton", "durationLockOpenButton",
    "isoButton", "durationButton", "unlockButton", "whiteBalancePresetsButton",
    "whiteBalancePresetsButton2", "whiteBalanceTungstenButton", "whiteBalanceFlourescentButton",
    "whiteBalanceDaylightButton", "whiteBalanceCloudyButton", "whiteBalanceShadeButton",
    "whiteBalanceAutoButton", "whiteBalanceLockButton", "whiteBalanceManualButton",
    "whiteBalanceHistogramButton", "manualWhiteBalanceSetButton",
    "manualWhiteBalanceCancelButton", "focusPeakingButton", "highlightShadowButton",
    "settingsButton", "closeButton", "questionMarkButton",
};
}  // namespace

int rawValue(PreviewButtonType type) { return static_cast<int>(type); }

std::optional<PreviewButtonType> fromRaw(int raw) {
    // Raw values have gaps, so a scan decides: 161 gives isoDurationButton, found at index 14,
    // while 7 matches no entry.
    for (auto t : allCases)
        if (rawValue(t) == raw) return t;
    return std::nullopt;
}

std::uint8_t caseIndex(PreviewButtonType type) {
    for (std::size_t i = 0; i < allCases.size(); ++i)
        if (allCases[i] == type) return static_cast<std::uint8_t>(i);
    // A value outside the list shares index 0 with none, so name() also gives "none" for it.
    return 0;
}

std::optional<PreviewButtonType> fromCaseIndex(int index) {
    // The sign is tested before the cast to an unsigned type, where -1 would become a huge index.
    // 40 gives questionMarkButton, 41 nothing.
    if (index < 0 || index >= static_cast<int>(allCases.size())) return std::nullopt;
    return allCases[static_cast<std::size_t>(index)];
}

const char* name(PreviewButtonType type) { return kNames[caseIndex(type)]; }

}  // namespace preview_button_type
