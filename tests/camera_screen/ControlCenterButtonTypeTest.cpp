// The camera-screen button kinds are built from stored numbers: every raw value names one kind.
#include "common/ControlCenterButtonType.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <set>
#include <utility>

namespace control_center_button_type_tests {
namespace {

using T = ControlCenterButtonType;
namespace cc = control_center_button_type;

// Inserting into the set fails on a repeated number, which catches two kinds sharing a raw value,
// and fromRaw must lead back to the same kind. An empty result counts as a mismatch, because an
// empty optional never equals a kind.
TEST(ControlCenterButtonTypeTest, RawValuesAreDistinctAndRoundTrip) {
    std::set<int> raws;
    for (const auto type : cc::allCases) {
        EXPECT_TRUE(raws.insert(cc::rawValue(type)).second) << cc::name(type);
        EXPECT_EQ(cc::fromRaw(cc::rawValue(type)), type) << cc::name(type);
    }
    // Pins the number of kinds, so adding or removing one means changing this figure as well as
    // the table in the next test.
    EXPECT_EQ(raws.size(), 50u);
}

// Stored numbers name the kinds: every case keeps its raw value, in declaration order.
TEST(ControlCenterButtonTypeTest, EveryCaseHasItsFixedRawValueInOrder) {
    // The rows follow declaration order, not numeric order: 306 comes before 40, and 8000 sits
    // between 803 and 804. A new kind needs its row at the same position it has in allCases.
    const std::pair<T, int> table[] = {
        {T::none, 0},
        {T::shutterButton, 1},
        {T::cameraRollButton, 2},
        {T::cameraChangeButton, 3},
        {T::cameraChangeButtonWide, 31},
        {T::cameraChangeButtonTele, 32},
        {T::cameraChangeButtonFront, 33},
        {T::cameraChangeButtonDual, 34},
        {T::cameraChangeButtonUltraWide, 35},
        {T::cameraChangeButtonDualWide, 36},
        {T::cameraChangeButtonTriple, 37},
        {T::cameraChangeButtonSecondTele, 38},
        {T::cameraChangeButtonWideSmall, 301},
        {T::cameraChangeButtonTeleSmall, 302},
        {T::cameraChangeButtonUltraWideSmall, 303},
        {T::cameraChangeButtonDualSmall, 304},
        {T::cameraChangeButtonDualWideSmall, 305},
        {T::cameraChangeButtonSecondTeleSmall, 306},
        {T::flashModeButtonOff, 40},
        {T::flashModeButtonOn, 41},
        {T::flashModeButtonAutoOff, 42},
        {T::flashModeButtonAutoOn, 43},
        {T::flashModeButtonTorch, 44},
        {T::focusButtonAuto, 5},
        {T::focusButtonLocked, 51},
        {T::exposureButtonAuto, 6},
        {T::exposureButtonLocked, 61},
        {T::exposureButtonCustom, 62},
        {T::whiteBalanceButtonAuto, 7},
        {T::whiteBalanceButtonLocked, 71},
        {T::quickSettings, 800},
        {T::quickSettingsJPEGHI, 801},
        {T::quickSettingsTIFF, 802},
        {T::quickSettingsPNG, 803},
        {T::quickSettingsJPEG, 8000},
        {T::quickSettingsRAW, 804},
        {T::quickSettingsRAWPLUS, 805},
        {T::quickSettingsHEIF, 806},
        {T::quickSettingsHEIFHI, 807},
        {T::quickSettingsProRAW, 808},
        {T::quickSettingsProRAWplus, 809},
        {T::quickSettingsLivePhoto, 810},
        {T::quickSettingsLivePhotoActive, 811},
        {T::quickSettingsDepth, 812},
        {T::quickSettingsDepthActive, 813},
        {T::quickSettingsClose, 81},
        {T::fullSettings, 82},
        {T::questionMark, 83},
        {T::maxResolution12, 850},
        {T::maxResolution48, 851},
    };
    // Has to stop the test on a mismatch, because the loop indexes the table by positions in
    // allCases and would read past its end if the table were shorter.
    ASSERT_EQ(std::size(table), cc::allCases.size());
    for (std::size_t i = 0; i < cc::allCases.size(); ++i) {
        // The first check ties the position to the kind, the second the kind to its number. At
        // index 4, for example, both lists must hold cameraChangeButtonWide, with raw value 31.
        EXPECT_EQ(cc::allCases[i], table[i].first) << i;
        EXPECT_EQ(cc::rawValue(table[i].first), table[i].second) << cc::name(table[i].first);
    }
}

// Besides known numbers, tries ones that lie close to them but name no kind: 4 although 40 to 44
// exist, 39 after 38, 814 after 813, 8001 after 8000, and -800 as the negative of a valid 800.
// Each must give an empty result, not a nearby kind or none.
TEST(ControlCenterButtonTypeTest, FromRaw) {
    const std::pair<int, std::optional<T>> cases[] = {
        {800, T::quickSettings},     {801, T::quickSettingsJPEGHI},    {806, T::quickSettingsHEIF},
        {809, T::quickSettingsProRAWplus}, {8000, T::quickSettingsJPEG}, {810, T::quickSettingsLivePhoto},
        {42, T::flashModeButtonAutoOff}, {0, T::none},              {4, std::nullopt},
        {39, std::nullopt},          {814, std::nullopt},             {8001, std::nullopt},
        {-800, std::nullopt},
    };
    for (const auto& [raw, expected] : cases) EXPECT_EQ(cc::fromRaw(raw), expected) << raw;
}

}  // namespace
}  // namespace control_center_button_type_tests
