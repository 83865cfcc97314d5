/*
 * Checks which drawing routine each of three owners picks for a control kind: the control-centre
 * button, the main picker and the lens picker. Each owner has a table from kind to routine, and a
 * shared helper walks through the declared kinds, records what the owner draws and compares it
 * with a recording of the routine in the table. A kind without a row has to draw nothing, so the
 * tables state what is left out as well as what is drawn. The shapes themselves are not examined
 * here, just the choice of routine and the highlight state passed to it.
 */
#include "artwork/ControlCenterButtonIcons.h"

#include "artwork/ControlCenterLineIcons.h"
#include "artwork/ControlCenterModeIcons.h"
#include "artwork/FlashModeIcons.h"
#include "artwork/LensIcons.h"
#include "artwork/QuickSettingsBadgeIcons.h"
#include "artwork/SmallLensIcons.h"
#include "tests/artwork/support/IconRecording.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace control_center_button_icons_tests {
namespace {

using namespace icon_test;
using gfx::Rect;
using T = ControlCenterButtonType;

// One frame serves both the owner and the routine it is compared with; with different frames the
// two recordings would not match.
const Rect kFrame{0, 0, 64, 64};

// A routine as an owner calls it, in a highlight state.
FrameRoutine lit(void (*routine)(const Rect&, bool), bool highlighted) {
    // Binds the highlight state so that a routine with two parameters fits a table of routines
    // that take just a frame. Both values are captured by copy, since the returned function
    // outlives this call.
    return [routine, highlighted](const Rect& f) { routine(f, highlighted); };
}

// The control-centre button's table: the routine of every kind that has one, with the button's
// highlight state passed where the routine takes one.
std::map<T, FrameRoutine> buttonTable(bool highlighted) {
    // Several kinds share a routine on purpose: the custom exposure kind draws the locked icon,
    // the ProRAW kind draws the plain quick settings icon, and the Live Photo kind draws the
    // ProRAWplus icon. The large dual, dual-wide and triple lenses take no highlight state, while
    // the small dual and dual-wide ones do. The two maximum-resolution kinds have no row, so the
    // button must draw nothing for them.
    return {
        {T::cameraRollButton, drawControlCenterCameraRollIcon},
        {T::cameraChangeButton, drawControlCenterCameraChangeIcon},
        {T::cameraChangeButtonWide, lit(drawControlCenterCameraChangeWideIcon, highlighted)},
        {T::cameraChangeButtonTele, lit(drawControlCenterCameraChangeTeleIcon, highlighted)},
        {T::cameraChangeButtonFront, lit(drawControlCenterCameraChangeFrontIcon, highlighted)},
        {T::cameraChangeButtonDual, drawControlCenterCameraChangeDualIcon},
        {T::cameraChangeButtonUltraWide, lit(drawControlCenterCameraChangeUltraWideIcon, highlighted)},
        {T::cameraChangeButtonDualWide, drawControlCenterCameraChangeDualWideIcon},
        {T::cameraChangeButtonTriple, drawControlCenterCameraChangeTripleIcon},
        {T::cameraChangeButtonSecondTele, lit(drawControlCenterCameraChangeSecondTeleIcon, highlighted)},
        {T::cameraChangeButtonWideSmall, lit(drawControlCenterCameraChangeWideSmallIcon, highlighted)},
        {T::cameraChangeButtonTeleSmall, lit(drawControlCenterCameraChangeTeleSmallIcon, highlighted)},
        {T::cameraChangeButtonUltraWideSmall, lit(drawControlCenterCameraChangeUltraWideSmallIcon, highlighted)},
        {T::cameraChangeButtonDualSmall, lit(drawControlCenterCameraChangeDualSmallIcon, highlighted)},
        {T::cameraChangeButtonDualWideSmall, lit(drawControlCenterCameraChangeDualWideSmallIcon, highlighted)},
        {T::cameraChangeButtonSecondTeleSmall, lit(drawControlCenterCameraChangeSecondTeleSmallIcon, highlighted)},
        {T::flashModeButtonOff, drawControlCenterFlashModeOffIcon},
        {T::flashModeButtonOn, drawControlCenterFlashModeOnIcon},
        {T::flashModeButtonAutoOff, drawControlCenterFlashModeAutoOffIcon},
        {T::flashModeButtonAutoOn, drawControlCenterFlashModeAutoOnIcon},
        {T::flashModeButtonTorch, drawControlCenterFlashModeTorchIcon},
        {T::focusButtonAuto, drawControlCenterFocusAutoIcon},
        {T::focusButtonLocked, drawControlCenterFocusLockedIcon},
        {T::exposureButtonAuto, drawControlCenterExposureAutoIcon},
        {T::exposureButtonLocked, drawControlCenterExposureLockedIcon},
        {T::exposureButtonCustom, drawControlCenterExposureLockedIcon},
        {T::whiteBalanceButtonAuto, drawControlCenterWhiteBalanceAutoIcon},
        {T::whiteBalanceButtonLocked, drawControlCenterWhiteBalanceLockedIcon},
        {T::quickSettings, drawControlCenterQuickSettingsIcon},
        {T::quickSettingsJPEGHI, drawControlCenterQuickSettingsJPEGHIIcon},
        {T::quickSettingsTIFF, drawControlCenterQuickSettingsTIFFIcon},
        {T::quickSettingsPNG, drawControlCenterQuickSettingsPNGIcon},
        {T::quickSettingsJPEG, drawControlCenterQuickSettingsJPEGIcon},
        {T::quickSettingsRAW, drawControlCenterQuickSettingsRAWIcon},
        {T::quickSettingsRAWPLUS, drawControlCenterQuickSettingsRAWPLUSIcon},
        {T::quickSettingsHEIF, drawControlCenterQuickSettingsHEIFIcon},
        {T::quickSettingsHEIFHI, drawControlCenterQuickSettingsHEIFHIIcon},
        {T::quickSettingsProRAW, drawControlCenterQuickSettingsIcon},
        {T::quickSettingsProRAWplus, drawControlCenterQuickSettingsProRAWplusIcon},
        {T::quickSettingsLivePhoto, drawControlCenterQuickSettingsProRAWplusIcon},
        {T::quickSettingsClose, drawControlCenterQuickSettingsCloseIcon},
        {T::fullSettings, drawControlCenterFullSettingsIcon},
        {T::questionMark, drawControlCenterQuestionMarkIcon},
    };
}

// Every kind is drawn by its row of the table, and the kinds outside it draw nothing.
void expectOwner(const std::function<void(T, const Rect&)>& hook, const std::map<T, FrameRoutine>& table) {
    // Walks through the declared kinds and not through the table, so a kind that an owner draws
    // without having a row is caught as well. A newly declared kind is expected to draw nothing
    // until it gets a row.
    for (const T type : control_center_button_type::allCases) {
        SCOPED_TRACE(control_center_button_type::name(type));
        const auto drawn = record([&] { hook(type, kFrame); });
        const auto row = table.find(type);
        // No row means that an empty recording is the right result. There is no routine to compare
        // with, so the loop moves on to the next kind.
        if (row == table.end()) {
            EXPECT_TRUE(drawn->operations().empty());
            continue;
        }
        // Two empty recordings would match each other, so a routine that drew nothing would pass
        // the comparison below. A failure here leaves this helper at once, and the remaining kinds
        // go unchecked in that run.
        ASSERT_FALSE(drawn->operations().empty());
        expectSameDrawing(*drawn, *record(row->second, kFrame));
    }
}

TEST(ControlCenterButtonIcons, ButtonDrawsTheRoutineOfItsKind) {
    // The same flag goes to the button and to its table. If the button passed on a fixed state,
    // one of the two passes would fail for a routine whose drawing depends on it.
    for (const bool highlighted : {true, false}) {
        SCOPED_TRACE(highlighted);
        expectOwner([&](T type, const Rect& f) { drawControlCenterButtonIcon(type, f, highlighted); },
                    buttonTable(highlighted));
    }
}

TEST(ControlCenterButtonIcons, PopupPickerRowsDrawLensesPlainFlashAndResolutions) {
    // The picker's hook has no highlight parameter, so the lens rows are compared in their plain
    // state. The dual, dual-wide and triple lenses and the small lens kinds have no row and must
    // draw nothing, and the maximum-resolution kinds, absent from the button's table, do have one.
    const std::map<T, FrameRoutine> table{
        {T::cameraChangeButton, drawControlCenterCameraChangeIcon},
        {T::cameraChangeButtonWide, lit(drawControlCenterCameraChangeWideIcon, false)},
        {T::cameraChangeButtonTele, lit(drawControlCenterCameraChangeTeleIcon, false)},
        {T::cameraChangeButtonFront, lit(drawControlCenterCameraChangeFrontIcon, false)},
        {T::cameraChangeButtonUltraWide, lit(drawControlCenterCameraChangeUltraWideIcon, false)},
        {T::cameraChangeButtonSecondTele, lit(drawControlCenterCameraChangeSecondTeleIcon, false)},
        {T::flashModeButtonOff, drawControlCenterFlashModeOffIcon},
        {T::flashModeButtonOn, drawControlCenterFlashModeOnIcon},
        {T::flashModeButtonAutoOff, drawControlCenterFlashModeAutoOffIcon},
        {T::flashModeButtonAutoOn, drawControlCenterFlashModeAutoOnIcon},
        {T::flashModeButtonTorch, drawControlCenterFlashModeTorchIcon},
        {T::maxResolution12, drawControlCenterMaxResolution12Icon},
        {T::maxResolution48, drawControlCenterMaxResolution48Icon},
    };
    expectOwner(drawMainPickerViewIcon, table);
}

TEST(ControlCenterButtonIcons, LensPickerRowsDrawTheLargeLensesForTheSmallKinds) {
    // The small wide, tele, ultra-wide and second tele kinds map to the routines of the large
    // lenses, so the wide small kind has to match the large wide icon. The small dual and
    // dual-wide kinds keep their small routines. The large wide kind and its like have no row
    // here, which is the reverse of the main picker: a caller must pass this owner the small
    // kinds.
    const std::map<T, FrameRoutine> table{
        {T::cameraChangeButton, drawControlCenterCameraChangeIcon},
        {T::cameraChangeButtonFront, lit(drawControlCenterCameraChangeFrontIcon, false)},
        {T::cameraChangeButtonTriple, drawControlCenterCameraChangeTripleIcon},
        {T::cameraChangeButtonWideSmall, lit(drawControlCenterCameraChangeWideIcon, false)},
        {T::cameraChangeButtonTeleSmall, lit(drawControlCenterCameraChangeTeleIcon, false)},
        {T::cameraChangeButtonUltraWideSmall, lit(drawControlCenterCameraChangeUltraWideIcon, false)},
        {T::cameraChangeButtonSecondTeleSmall, lit(drawControlCenterCameraChangeSecondTeleIcon, false)},
        {T::cameraChangeButtonDualSmall, lit(drawControlCenterCameraChangeDualSmallIcon, false)},
        {T::cameraChangeButtonDualWideSmall, lit(drawControlCenterCameraChangeDualWideSmallIcon, false)},
    };
    expectOwner(drawCameraPickerViewIcon, table);
}

TEST(ControlCenterButtonIcons, ValuesThatNameNoKindDrawNothing) {
    // The helper above walks through declared kinds and cannot reach such numbers, so they are
    // tried separately. They include a negative value and several positive ones of different
    // sizes.
    for (const int raw : {-1, 4, 39, 999, 8001}) {
        // The cast does not check that the number belongs to a declared kind, so the value reaches
        // the owner unchanged and the owner has to ignore it.
        const T value = static_cast<T>(raw);
        // Each owner gets a recording of its own, so a stray operation can be traced to the owner
        // that drew it, and the streamed number tells which value caused it.
        EXPECT_TRUE(record([&] { drawControlCenterButtonIcon(value, kFrame, true); })->operations().empty()) << raw;
        EXPECT_TRUE(record([&] { drawMainPickerViewIcon(value, kFrame); })->operations().empty()) << raw;
        EXPECT_TRUE(record([&] { drawCameraPickerViewIcon(value, kFrame); })->operations().empty()) << raw;
    }
}

}  // namespace
}  // namespace control_center_button_icons_tests
