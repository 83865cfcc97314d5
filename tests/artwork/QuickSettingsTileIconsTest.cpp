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

class QuickSettingsTileIcons : public CatalogColoursTest {
protected:
    QuickSettingsTileIcons() : CatalogColoursTest({{"Orange", gfx::Color(1, 0.6, 0, 1)}}) {}
};

TEST(QuickSettingsTileViewType, RawValuesConvertBothWays) {
    EXPECT_EQ(quick_settings_tile_view_type::fromRaw(44), T::fileFormatHEIF);
    EXPECT_EQ(quick_settings_tile_view_type::fromRaw(5), T::shotCropIconSixteenByNine);
    EXPECT_EQ(quick_settings_tile_view_type::fromRaw(29), std::nullopt);
    EXPECT_EQ(quick_settings_tile_view_type::fromRaw(800), std::nullopt);
    EXPECT_EQ(quick_settings_tile_view_type::fromRaw(-1), std::nullopt);
    EXPECT_EQ(quick_settings_tile_view_type::rawValue(T::fileFormatPRORAW), 50);
    std::map<int, int> seen;
    for (T type : quick_settings_tile_view_type::allCases) {
        EXPECT_EQ(quick_settings_tile_view_type::fromRaw(quick_settings_tile_view_type::rawValue(type)), type);
        ++seen[quick_settings_tile_view_type::rawValue(type)];
    }
    EXPECT_EQ(seen.size(), 41u);  // unique raw values
    EXPECT_STREQ(quick_settings_tile_view_type::name(T::gridIconGoldenSimple), "gridIconGoldenSimple");
}

TEST_F(QuickSettingsTileIcons, EachKindDrawsItsRoutineWithTheTilesArguments) {
    using Routine = void (*)(bool, const gfx::Rect&, double);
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
        SCOPED_TRACE(quick_settings_tile_view_type::name(type));
        for (bool showLabel : {false, true}) {
            auto got = record([&] { drawQuickSettingsTileIcon(type, showLabel, frame, 8); });
            EXPECT_FALSE(got->operations().empty());
            expectSameDrawing(*got, *record([&] { routine(showLabel, frame, 8); }));
        }
    }
    for (T type : {T::none, T::shotCropIconSixteenByNine, T::shotCropIconFourByThree, T::shotCropIconOneByOne,
                   T::flashModeIconOff, T::flashModeIconOn, T::flashModeIconAuto, T::flashModeIconTorch,
                   T::cameraChoiceTele, T::cameraChoiceWide, T::cameraChoiceFront, T::cameraChoiceDual}) {
        SCOPED_TRACE(quick_settings_tile_view_type::name(type));
        EXPECT_TRUE(record([&] { drawQuickSettingsTileIcon(type, true, frame, 8); })->operations().empty());
    }
}

}  // namespace
}  // namespace quick_settings_tile_icons_tests
