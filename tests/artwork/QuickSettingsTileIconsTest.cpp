/*
 * Checks the tile types of the quick settings and the drawing that is picked for each. The first
 * two tests pin the numbers behind the types: conversion both ways, rejection of unknown numbers,
 * and a full table of values in case order. The last test records what the dispatcher draws for a
 * type and compares it with a recording of the routine expected for that type, called directly
 * with the same arguments. Types that have no routine must leave the recording empty. Between
 * them, the two lists of that test cover the 41 types of the table, 29 drawn and 12 blank.
 */
#include "artwork/QuickSettingsFileFormatTiles.h"
#include "artwork/QuickSettingsGeoGridLevelTiles.h"
#include "artwork/QuickSettingsShootingModeTiles.h"
#include "artwork/QuickSettingsTileIcons.h"

#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"

#include <gtest/gtest.h>

#include <map>

namespace quick_settings_tile_icons_tests {
namespace {

using namespace icon_test;
using T = QuickSettingsTileViewType;

// Fixture for the drawing test only; the number tests use plain TEST because they look up no
// colours.
class QuickSettingsTileIcons : public CatalogColoursTest {
protected:
    // Hands the base class one catalogue entry, an opaque "Orange", for the icons to be recorded
    // with.
    QuickSettingsTileIcons() : CatalogColoursTest({{"Orange", gfx::Color(1, 0.6, 0, 1)}}) {}
};

TEST(QuickSettingsTileViewType, RawValuesConvertBothWays) {
    EXPECT_EQ(quick_settings_tile_view_type::fromRaw(44), T::fileFormatHEIF);
    EXPECT_EQ(quick_settings_tile_view_type::fromRaw(5), T::shotCropIconSixteenByNine);
    // The values 0 to 28 are all taken, so 29 is the first number past that run; 800 lies above
    // the highest value, 156, and -1 below the lowest.
    EXPECT_EQ(quick_settings_tile_view_type::fromRaw(29), std::nullopt);
    EXPECT_EQ(quick_settings_tile_view_type::fromRaw(800), std::nullopt);
    EXPECT_EQ(quick_settings_tile_view_type::fromRaw(-1), std::nullopt);
    EXPECT_EQ(quick_settings_tile_view_type::rawValue(T::fileFormatPRORAW), 50);
    // Counts how often each number occurs. Two cases sharing a number would fall on one key and
    // leave the map smaller than the list of cases.
    std::map<int, int> seen;
    for (T type : quick_settings_tile_view_type::allCases) {
        EXPECT_EQ(quick_settings_tile_view_type::fromRaw(quick_settings_tile_view_type::rawValue(type)), type);
        ++seen[quick_settings_tile_view_type::rawValue(type)];
    }
    EXPECT_EQ(seen.size(), 41u);  // unique raw values
    // Compares the characters, not the pointers, so it does not matter where the name is stored.
    EXPECT_STREQ(quick_settings_tile_view_type::name(T::gridIconGoldenSimple), "gridIconGoldenSimple");
}

// The numbers do not follow the case order: every case keeps its own, in declaration order.
TEST(QuickSettingsTileViewType, EveryCaseHasItsFixedRawValueInOrder) {
    // A new case needs a row here at its place in the declaration, and the count of 41 in the test
    // above has to grow with it.
    const std::pair<T, int> table[] = {
        {T::none, 0},
        {T::fileFormatJPG, 1},
        {T::fileFormatRAW, 2},
        {T::fileFormatRAWPLUS, 3},
        {T::fileFormatTIFF, 4},
        {T::fileFormatHEIF, 44},
        {T::fileFormatPNG, 45},
        {T::fileFormatJPGHI, 48},
        {T::fileFormatHEIFHI, 49},
        {T::fileFormatPRORAW, 50},
        {T::shotCropIconSixteenByNine, 5},
        {T::shotCropIconFourByThree, 6},
        {T::shotCropIconOneByOne, 7},
        {T::geoLocationOn, 70},
        {T::geoLocationOff, 71},
        {T::shotModeIconBurst, 8},
        {T::shotModeIconSingle, 9},
        {T::shotModeLivePhoto, 90},
        {T::shotModeTimerIconThreeSeconds, 10},
        {T::shotModeTimerIconFiveSeconds, 11},
        {T::shotModeTimerIconTenSeconds, 12},
        {T::shotModeTimerIconThirtySeconds, 120},
        {T::shotModeBracket, 121},
        {T::gridIconOff, 13},
        {T::gridIconThirds, 14},
        {T::gridIconGoldenSimple, 15},
        {T::gridIconQuadrant, 155},
        {T::gridIconSquare, 156},
        {T::levelIconOff, 16},
        {T::levelIconStandard, 17},
        {T::levelIconPitch, 18},
        {T::flashModeIconOff, 19},
        {T::flashModeIconOn, 20},
        {T::flashModeIconAuto, 21},
        {T::flashModeIconTorch, 22},
        {T::cameraChoiceTele, 23},
        {T::cameraChoiceWide, 24},
        {T::cameraChoiceFront, 25},
        {T::cameraChoiceDual, 26},
        {T::shotModeDualPhoto, 27},
        {T::shotModeDepth, 28},
    };
    // Has to stop the test on a mismatch: the loop below indexes allCases by the table's length
    // and would read past the end of a shorter list.
    ASSERT_EQ(std::size(table), quick_settings_tile_view_type::allCases.size());
    for (std::size_t i = 0; i < std::size(table); ++i) {
        // Position and number are checked apart. Index 5, for example, must be fileFormatHEIF with
        // the value 44, while the value 5 belongs to the case at index 10.
        EXPECT_EQ(quick_settings_tile_view_type::allCases[i], table[i].first) << i;
        EXPECT_EQ(quick_settings_tile_view_type::rawValue(table[i].first), table[i].second) << i;
    }
}

TEST_F(QuickSettingsTileIcons, EachKindDrawsItsRoutineWithTheTilesArguments) {
    using Routine = void (*)(bool, const gfx::Rect&, double);
    // RAW and RAWPLUS share one routine, so the tile type alone does not tell which of the two was
    // drawn.
    const std::pair<T, Routine> cases[] = {
        {T::fileFormatJPG, drawQuickSettingsFileFormatJPGIcon},
        {T::fileFormatRAW, drawQuickSettingsFileFormatRAWIcon},
        {T::fileFormatRAWPLUS, drawQuickSettingsFileFormatRAWIcon},
        {T::fileFormatTIFF, drawQuickSettingsFileFormatTIFFIcon},
        {T::fileFormatHEIF, drawQuickSettingsFileFormatHEIFIcon},
        {T::fileFormatPNG, drawQuickSettingsFileFormatPNGIcon},
        {T::fileFormatJPGHI, drawQuickSettingsFileFormatJPGHIIcon},
        {T::fileFormatHEIFHI, drawQuickSettingsFileFormatHEIFHIIcon},
        {T::fileFormatPRORAW, drawQuickSettingsFileFormatPRORAWIcon},
        {T::geoLocationOn, drawQuickSettingsGeoLocationOnIcon},
        {T::geoLocationOff, drawQuickSettingsGeoLocationOffIcon},
        {T::shotModeIconBurst, drawQuickSettingsShotModeBurstIcon},
        {T::shotModeIconSingle, drawQuickSettingsShotModeSingleIcon},
        {T::shotModeLivePhoto, drawQuickSettingsShotModeLivePhotoIcon},
        {T::shotModeTimerIconThreeSeconds, drawQuickSettingsShotModeTimerThreeSecondsIcon},
        {T::shotModeTimerIconFiveSeconds, drawQuickSettingsShotModeTimerFiveSecondsIcon},
        {T::shotModeTimerIconTenSeconds, drawQuickSettingsShotModeTimerTenSecondsIcon},
        {T::shotModeTimerIconThirtySeconds, drawQuickSettingsShotModeTimerThirtySecondsIcon},
        {T::shotModeBracket, drawQuickSettingsShotModeBracketIcon},
        {T::gridIconOff, drawQuickSettingsGridOffIcon},
        {T::gridIconThirds, drawQuickSettingsGridThirdsIcon},
        {T::gridIconGoldenSimple, drawQuickSettingsGridGoldenSimpleIcon},
        {T::gridIconQuadrant, drawQuickSettingsGridQuadrantIcon},
        {T::gridIconSquare, drawQuickSettingsGridSquareIcon},
        {T::levelIconOff, drawQuickSettingsLevelOffIcon},
        {T::levelIconStandard, drawQuickSettingsLevelStandardIcon},
        {T::levelIconPitch, drawQuickSettingsLevelPitchIcon},
        {T::shotModeDualPhoto, drawQuickSettingsShotModeDualPhotoIcon},
        {T::shotModeDepth, drawQuickSettingsShotModeDepthIcon},
    };
    const gfx::Rect frame{0, 0, 56, 56};
    for (const auto& [type, routine] : cases) {
        // Names the type in any failure message, since the same expectations run for every row.
        SCOPED_TRACE(quick_settings_tile_view_type::name(type));
        // Both label settings are compared, so a dispatcher that passed on a fixed value would
        // fail wherever the label changes the drawing.
        for (bool showLabel : {false, true}) {
            auto got = record([&] { drawQuickSettingsTileIcon(type, showLabel, frame, 8); });
            // Two empty recordings would match each other, so the comparison below proves
            // something only once this one is known to hold operations.
            EXPECT_FALSE(got->operations().empty());
            expectSameDrawing(*got, *record([&] { routine(showLabel, frame, 8); }));
        }
    }
    // The remaining types, which the dispatcher must accept without drawing. Giving one of them an
    // icon means moving it to the table above.
    for (T type : {T::none, T::shotCropIconSixteenByNine, T::shotCropIconFourByThree, T::shotCropIconOneByOne,
                   T::flashModeIconOff, T::flashModeIconOn, T::flashModeIconAuto, T::flashModeIconTorch,
                   T::cameraChoiceTele, T::cameraChoiceWide, T::cameraChoiceFront, T::cameraChoiceDual}) {
        SCOPED_TRACE(quick_settings_tile_view_type::name(type));
        EXPECT_TRUE(record([&] { drawQuickSettingsTileIcon(type, true, frame, 8); })->operations().empty());
    }
}

}  // namespace
}  // namespace quick_settings_tile_icons_tests
