/*
 * Chooses which icon routine draws a button kind, with a separate table for each of three places:
 * the button itself, the main picker and the camera picker. Each entry point first turns away a
 * number that names no kind, then switches on the kind and hands the frame on unchanged. The same
 * kind can therefore get a different picture, or none, depending on the entry point, so a new kind
 * has to be considered in all three. No state is kept between calls.
 */
#include "artwork/ControlCenterButtonIcons.h"

#include "artwork/ControlCenterLineIcons.h"
#include "artwork/ControlCenterModeIcons.h"
#include "artwork/FlashModeIcons.h"
#include "artwork/IconPreconditions.h"
#include "artwork/LensIcons.h"
#include "artwork/QuickSettingsBadgeIcons.h"
#include "artwork/SmallLensIcons.h"

namespace control_center_button_icons {

using T = ControlCenterButtonType;

// Whether the value names a kind; a value that does not is logged once.
bool isKnown(const char* hook, ControlCenterButtonType type) {
    // An enum variable can hold a number that has no enumerator, for instance after a cast from an
    // integer, and such a value would match no case below. Converting to the raw number and back
    // finds this out, since the result of fromRaw then tests false.
    if (control_center_button_type::fromRaw(control_center_button_type::rawValue(type))) return true;
    // The hook is the caller's __func__, so the report names the entry point that received the
    // number, not this helper.
    artwork::reportUnknownIconNumber(hook, control_center_button_type::rawValue(type));
    return false;
}

// The flash glyphs, which both the button and the popup's picker draw; false for other kinds.
bool drawFlashModeIcon(ControlCenterButtonType type, const gfx::Rect& frame) {
    // The result says whether the kind was handled, not whether anything became visible. A new
    // flash kind needs a case here and also a label in the button's switch, which sends just the
    // kinds it lists to this helper.
    switch (type) {
    case T::flashModeButtonOff: drawControlCenterFlashModeOffIcon(frame); return true;
    case T::flashModeButtonOn: drawControlCenterFlashModeOnIcon(frame); return true;
    case T::flashModeButtonAutoOff: drawControlCenterFlashModeAutoOffIcon(frame); return true;
    case T::flashModeButtonAutoOn: drawControlCenterFlashModeAutoOnIcon(frame); return true;
    case T::flashModeButtonTorch: drawControlCenterFlashModeTorchIcon(frame); return true;
    default: return false;
    }
}

}  // namespace control_center_button_icons

// Draws the picture on the button itself. The highlight flag is passed on for the single-lens
// kinds, front included, and for the small lens kinds; the others, among them the full-size dual,
// dual-wide and triple kinds, are drawn without it.
void drawControlCenterButtonIcon(ControlCenterButtonType type, const gfx::Rect& frame,
                                 bool isHighlighted) {
    if (!control_center_button_icons::isKnown(__func__, type)) return;
    // With no default here, a compiler that warns about unhandled enumerators can point at a kind
    // added later; a default would let that kind draw nothing without notice.
    switch (type) {
    // These named kinds put no picture on the button. The two resolution kinds do have pictures,
    // but drawMainPickerViewIcon is the one that draws them.
    case control_center_button_icons::T::none:
    case control_center_button_icons::T::shutterButton:
    case control_center_button_icons::T::quickSettingsLivePhotoActive:
    case control_center_button_icons::T::quickSettingsDepth:
    case control_center_button_icons::T::quickSettingsDepthActive:
    case control_center_button_icons::T::maxResolution12:
    case control_center_button_icons::T::maxResolution48: return;
    case control_center_button_icons::T::cameraRollButton: drawControlCenterCameraRollIcon(frame); return;
    case control_center_button_icons::T::cameraChangeButton: drawControlCenterCameraChangeIcon(frame); return;
    case control_center_button_icons::T::cameraChangeButtonWide: drawControlCenterCameraChangeWideIcon(frame, isHighlighted); return;
    case control_center_button_icons::T::cameraChangeButtonTele: drawControlCenterCameraChangeTeleIcon(frame, isHighlighted); return;
    case control_center_button_icons::T::cameraChangeButtonFront: drawControlCenterCameraChangeFrontIcon(frame, isHighlighted); return;
    case control_center_button_icons::T::cameraChangeButtonDual: drawControlCenterCameraChangeDualIcon(frame); return;
    case control_center_button_icons::T::cameraChangeButtonUltraWide:
        drawControlCenterCameraChangeUltraWideIcon(frame, isHighlighted);
        return;
    case control_center_button_icons::T::cameraChangeButtonDualWide: drawControlCenterCameraChangeDualWideIcon(frame); return;
    case control_center_button_icons::T::cameraChangeButtonTriple: drawControlCenterCameraChangeTripleIcon(frame); return;
    case control_center_button_icons::T::cameraChangeButtonSecondTele:
        drawControlCenterCameraChangeSecondTeleIcon(frame, isHighlighted);
        return;
    case control_center_button_icons::T::cameraChangeButtonWideSmall:
        drawControlCenterCameraChangeWideSmallIcon(frame, isHighlighted);
        return;
    case control_center_button_icons::T::cameraChangeButtonTeleSmall:
        drawControlCenterCameraChangeTeleSmallIcon(frame, isHighlighted);
        return;
    case control_center_button_icons::T::cameraChangeButtonUltraWideSmall:
        drawControlCenterCameraChangeUltraWideSmallIcon(frame, isHighlighted);
        return;
    case control_center_button_icons::T::cameraChangeButtonDualSmall:
        drawControlCenterCameraChangeDualSmallIcon(frame, isHighlighted);
        return;
    case control_center_button_icons::T::cameraChangeButtonDualWideSmall:
        drawControlCenterCameraChangeDualWideSmallIcon(frame, isHighlighted);
        return;
    case control_center_button_icons::T::cameraChangeButtonSecondTeleSmall:
        drawControlCenterCameraChangeSecondTeleSmallIcon(frame, isHighlighted);
        return;
    case control_center_button_icons::T::flashModeButtonOff:
    case control_center_button_icons::T::flashModeButtonOn:
    case control_center_button_icons::T::flashModeButtonAutoOff:
    case control_center_button_icons::T::flashModeButtonAutoOn:
    // The helper's result can be ignored: these five labels are the same five cases it handles, so
    // it returns true here.
    case control_center_button_icons::T::flashModeButtonTorch: control_center_button_icons::drawFlashModeIcon(type, frame); return;
    case control_center_button_icons::T::focusButtonAuto: drawControlCenterFocusAutoIcon(frame); return;
    case control_center_button_icons::T::focusButtonLocked: drawControlCenterFocusLockedIcon(frame); return;
    case control_center_button_icons::T::exposureButtonAuto: drawControlCenterExposureAutoIcon(frame); return;
    // The custom exposure shows the locked picture.
    case control_center_button_icons::T::exposureButtonLocked:
    case control_center_button_icons::T::exposureButtonCustom: drawControlCenterExposureLockedIcon(frame); return;
    case control_center_button_icons::T::whiteBalanceButtonAuto: drawControlCenterWhiteBalanceAutoIcon(frame); return;
    case control_center_button_icons::T::whiteBalanceButtonLocked: drawControlCenterWhiteBalanceLockedIcon(frame); return;
    // ProRAW shows the plain grabber; Live Photo the ProRAW+ badge.
    case control_center_button_icons::T::quickSettings:
    case control_center_button_icons::T::quickSettingsProRAW: drawControlCenterQuickSettingsIcon(frame); return;
    case control_center_button_icons::T::quickSettingsJPEGHI: drawControlCenterQuickSettingsJPEGHIIcon(frame); return;
    case control_center_button_icons::T::quickSettingsTIFF: drawControlCenterQuickSettingsTIFFIcon(frame); return;
    case control_center_button_icons::T::quickSettingsPNG: drawControlCenterQuickSettingsPNGIcon(frame); return;
    case control_center_button_icons::T::quickSettingsJPEG: drawControlCenterQuickSettingsJPEGIcon(frame); return;
    case control_center_button_icons::T::quickSettingsRAW: drawControlCenterQuickSettingsRAWIcon(frame); return;
    case control_center_button_icons::T::quickSettingsRAWPLUS: drawControlCenterQuickSettingsRAWPLUSIcon(frame); return;
    case control_center_button_icons::T::quickSettingsHEIF: drawControlCenterQuickSettingsHEIFIcon(frame); return;
    case control_center_button_icons::T::quickSettingsHEIFHI: drawControlCenterQuickSettingsHEIFHIIcon(frame); return;
    case control_center_button_icons::T::quickSettingsProRAWplus:
    case control_center_button_icons::T::quickSettingsLivePhoto: drawControlCenterQuickSettingsProRAWplusIcon(frame); return;
    case control_center_button_icons::T::quickSettingsClose: drawControlCenterQuickSettingsCloseIcon(frame); return;
    case control_center_button_icons::T::fullSettings: drawControlCenterFullSettingsIcon(frame); return;
    case control_center_button_icons::T::questionMark: drawControlCenterQuestionMarkIcon(frame); return;
    }
}

// Draws an entry of the main picker. Flash, resolution and some full-size lens kinds have
// pictures; another known kind, such as cameraChangeButtonDual or cameraChangeButtonWideSmall,
// draws nothing and is not reported. Without a highlight parameter, lens pictures that take the
// flag get false.
void drawMainPickerViewIcon(ControlCenterButtonType type, const gfx::Rect& frame) {
    if (!control_center_button_icons::isKnown(__func__, type)) return;
    // Trying the flash kinds first lets the switch below leave them out: flashModeButtonTorch is
    // drawn and finished here, while cameraChangeButtonWide gets false and goes on to the switch.
    if (control_center_button_icons::drawFlashModeIcon(type, frame)) return;
    switch (type) {
    case control_center_button_icons::T::cameraChangeButton: drawControlCenterCameraChangeIcon(frame); return;
    case control_center_button_icons::T::cameraChangeButtonWide: drawControlCenterCameraChangeWideIcon(frame, false); return;
    case control_center_button_icons::T::cameraChangeButtonTele: drawControlCenterCameraChangeTeleIcon(frame, false); return;
    case control_center_button_icons::T::cameraChangeButtonFront: drawControlCenterCameraChangeFrontIcon(frame, false); return;
    case control_center_button_icons::T::cameraChangeButtonUltraWide: drawControlCenterCameraChangeUltraWideIcon(frame, false); return;
    case control_center_button_icons::T::cameraChangeButtonSecondTele: drawControlCenterCameraChangeSecondTeleIcon(frame, false); return;
    case control_center_button_icons::T::maxResolution12: drawControlCenterMaxResolution12Icon(frame); return;
    case control_center_button_icons::T::maxResolution48: drawControlCenterMaxResolution48Icon(frame); return;
    default: return;
    }
}

// Draws an entry of the camera picker, where the wide, tele, ultra-wide, second tele, dual and
// dual-wide lenses are recognised by their small kinds. Their full-size kinds fall to the default
// and draw nothing, so a caller must pass cameraChangeButtonWideSmall, not cameraChangeButtonWide,
// to get the wide lens.
void drawCameraPickerViewIcon(ControlCenterButtonType type, const gfx::Rect& frame) {
    if (!control_center_button_icons::isKnown(__func__, type)) return;
    switch (type) {
    case control_center_button_icons::T::cameraChangeButton: drawControlCenterCameraChangeIcon(frame); return;
    case control_center_button_icons::T::cameraChangeButtonFront: drawControlCenterCameraChangeFrontIcon(frame, false); return;
    case control_center_button_icons::T::cameraChangeButtonTriple: drawControlCenterCameraChangeTripleIcon(frame); return;
    // The four single-lens small kinds are drawn by the full-size routines:
    // cameraChangeButtonWideSmall here gives the same call as cameraChangeButtonWide in
    // drawMainPickerViewIcon.
    case control_center_button_icons::T::cameraChangeButtonWideSmall: drawControlCenterCameraChangeWideIcon(frame, false); return;
    case control_center_button_icons::T::cameraChangeButtonTeleSmall: drawControlCenterCameraChangeTeleIcon(frame, false); return;
    case control_center_button_icons::T::cameraChangeButtonUltraWideSmall:
        drawControlCenterCameraChangeUltraWideIcon(frame, false);
        return;
    case control_center_button_icons::T::cameraChangeButtonSecondTeleSmall:
        drawControlCenterCameraChangeSecondTeleIcon(frame, false);
        return;
    // Unlike the single lenses above, the two dual kinds keep the small routines that the button
    // uses, with the highlight off.
    case control_center_button_icons::T::cameraChangeButtonDualSmall: drawControlCenterCameraChangeDualSmallIcon(frame, false); return;
    case control_center_button_icons::T::cameraChangeButtonDualWideSmall:
        drawControlCenterCameraChangeDualWideSmallIcon(frame, false);
        return;
    default: return;
    }
}
