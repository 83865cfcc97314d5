/*
 * Maps a tile kind to the free function that draws its picture and forwards the caller's caption
 * flag, frame and label font size to it unchanged. The choice and the drawing are kept apart: a
 * switch only stores a function pointer, and one call at the end uses it. No state is kept between
 * calls, so the result depends on the arguments and on whatever the chosen routine reads itself.
 */
#include "artwork/QuickSettingsTileIcons.h"

#include "artwork/QuickSettingsFileFormatTiles.h"
#include "artwork/QuickSettingsGeoGridLevelTiles.h"
#include "artwork/QuickSettingsShootingModeTiles.h"

// A kind without a picture is a silent no-op and is not reported, so a caller cannot tell it from
// a drawn tile.
void drawQuickSettingsTileIcon(QuickSettingsTileViewType type, bool showLabel, const gfx::Rect& frame,
                               double labelFontSize) {
    using T = QuickSettingsTileViewType;
    // Starts null so that a kind that selects nothing, or a value outside the enumerators, reaches
    // the check at the end without a call. A routine must have exactly this signature to be
    // assignable here.
    void (*routine)(bool, const gfx::Rect&, double) = nullptr;
    switch (type) {
        case T::fileFormatJPG: routine = drawQuickSettingsFileFormatJPGIcon; break;
        // Both raw kinds share one picture: fileFormatRAWPLUS falls through to the same
        // assignment, so a change to that routine shows on both tiles.
        case T::fileFormatRAW:
        case T::fileFormatRAWPLUS: routine = drawQuickSettingsFileFormatRAWIcon; break;
        case T::fileFormatTIFF: routine = drawQuickSettingsFileFormatTIFFIcon; break;
        case T::fileFormatHEIF: routine = drawQuickSettingsFileFormatHEIFIcon; break;
        case T::fileFormatPNG: routine = drawQuickSettingsFileFormatPNGIcon; break;
        case T::fileFormatJPGHI: routine = drawQuickSettingsFileFormatJPGHIIcon; break;
        case T::fileFormatHEIFHI: routine = drawQuickSettingsFileFormatHEIFHIIcon; break;
        case T::fileFormatPRORAW: routine = drawQuickSettingsFileFormatPRORAWIcon; break;
        case T::geoLocationOn: routine = drawQuickSettingsGeoLocationOnIcon; break;
        case T::geoLocationOff: routine = drawQuickSettingsGeoLocationOffIcon; break;
        case T::shotModeIconBurst: routine = drawQuickSettingsShotModeBurstIcon; break;
        case T::shotModeIconSingle: routine = drawQuickSettingsShotModeSingleIcon; break;
        case T::shotModeLivePhoto: routine = drawQuickSettingsShotModeLivePhotoIcon; break;
        // The kind and the routine say three seconds, but the picture is the two-second quick
        // timer.
        case T::shotModeTimerIconThreeSeconds: routine = drawQuickSettingsShotModeTimerThreeSecondsIcon; break;
        case T::shotModeTimerIconFiveSeconds: routine = drawQuickSettingsShotModeTimerFiveSecondsIcon; break;
        case T::shotModeTimerIconTenSeconds: routine = drawQuickSettingsShotModeTimerTenSecondsIcon; break;
        case T::shotModeTimerIconThirtySeconds: routine = drawQuickSettingsShotModeTimerThirtySecondsIcon; break;
        case T::shotModeBracket: routine = drawQuickSettingsShotModeBracketIcon; break;
        case T::gridIconOff: routine = drawQuickSettingsGridOffIcon; break;
        case T::gridIconThirds: routine = drawQuickSettingsGridThirdsIcon; break;
        case T::gridIconGoldenSimple: routine = drawQuickSettingsGridGoldenSimpleIcon; break;
        case T::gridIconQuadrant: routine = drawQuickSettingsGridQuadrantIcon; break;
        case T::gridIconSquare: routine = drawQuickSettingsGridSquareIcon; break;
        case T::levelIconOff: routine = drawQuickSettingsLevelOffIcon; break;
        case T::levelIconStandard: routine = drawQuickSettingsLevelStandardIcon; break;
        case T::levelIconPitch: routine = drawQuickSettingsLevelPitchIcon; break;
        case T::shotModeDualPhoto: routine = drawQuickSettingsShotModeDualPhotoIcon; break;
        case T::shotModeDepth: routine = drawQuickSettingsShotModeDepthIcon; break;
        // These kinds are listed rather than left to a default label, so a compiler that warns
        // about unhandled enumerators can point out a kind added later.
        case T::none:
        case T::shotCropIconSixteenByNine:
        case T::shotCropIconFourByThree:
        case T::shotCropIconOneByOne:
        case T::flashModeIconOff:
        case T::flashModeIconOn:
        case T::flashModeIconAuto:
        case T::flashModeIconTorch:
        case T::cameraChoiceTele:
        case T::cameraChoiceWide:
        case T::cameraChoiceFront:
        case T::cameraChoiceDual: break;
    }
    if (routine) routine(showLabel, frame, labelFontSize);
}
