#include "artwork/ControlCenterButtonIcons.h"

#include "artwork/ControlCenterLineIcons.h"
#include "artwork/ControlCenterModeIcons.h"
#include "artwork/FlashModeIcons.h"
#include "artwork/IconPreconditions.h"
#include "artwork/LensIcons.h"
#include "artwork/QuickSettingsBadgeIcons.h"
#include "artwork/SmallLensIcons.h"

namespace {

using T = ControlCenterButtonType;

// Whether the value names a kind; a value that does not is logged once.
bool isKnown(const char* hook, ControlCenterButtonType type) {
    if (control_center_button_type::fromRaw(control_center_button_type::rawValue(type))) return true;
    artwork::reportUnknownIconNumber(hook, control_center_button_type::rawValue(type));
    return false;
}

// The flash glyphs, which both the button and the popup's picker draw; false for other kinds.
bool drawFlashModeIcon(ControlCenterButtonType type, const gfx::Rect& frame) {
    switch (type) {
    case T::flashModeButtonOff: drawControlCenterFlashModeOffIcon(frame); return true;
    case T::flashModeButtonOn: drawControlCenterFlashModeOnIcon(frame); return true;
    case T::flashModeButtonAutoOff: drawControlCenterFlashModeAutoOffIcon(frame); return true;
    case T::flashModeButtonAutoOn: drawControlCenterFlashModeAutoOnIcon(frame); return true;
    case T::flashModeButtonTorch: drawControlCenterFlashModeTorchIcon(frame); return true;
    default: return false;
    }
}

}  // namespace

void drawControlCenterButtonIcon(ControlCenterButtonType type, const gfx::Rect& frame,
                                 bool isHighlighted) {
    if (!isKnown(__func__, type)) return;
    switch (type) {
    case T::none:
    case T::shutterButton:
    case T::quickSettingsLivePhotoActive:
    case T::quickSettingsDepth:
    case T::quickSettingsDepthActive:
    case T::maxResolution12:
    case T::maxResolution48: return;
    case T::cameraRollButton: drawControlCenterCameraRollIcon(frame); return;
    case T::cameraChangeButton: drawControlCenterCameraChangeIcon(frame); return;
    case T::cameraChangeButtonWide: drawControlCenterCameraChangeWideIcon(frame, isHighlighted); return;
    case T::cameraChangeButtonTele: drawControlCenterCameraChangeTeleIcon(frame, isHighlighted); return;
    case T::cameraChangeButtonFront: drawControlCenterCameraChangeFrontIcon(frame, isHighlighted); return;
    case T::cameraChangeButtonDual: drawControlCenterCameraChangeDualIcon(frame); return;
    case T::cameraChangeButtonUltraWide:
        drawControlCenterCameraChangeUltraWideIcon(frame, isHighlighted);
        return;
    case T::cameraChangeButtonDualWide: drawControlCenterCameraChangeDualWideIcon(frame); return;
    case T::cameraChangeButtonTriple: drawControlCenterCameraChangeTripleIcon(frame); return;
    case T::cameraChangeButtonSecondTele:
        drawControlCenterCameraChangeSecondTeleIcon(frame, isHighlighted);
        return;
    case T::cameraChangeButtonWideSmall:
        drawControlCenterCameraChangeWideSmallIcon(frame, isHighlighted);
        return;
    case T::cameraChangeButtonTeleSmall:
        drawControlCenterCameraChangeTeleSmallIcon(frame, isHighlighted);
        return;
    case T::cameraChangeButtonUltraWideSmall:
        drawControlCenterCameraChangeUltraWideSmallIcon(frame, isHighlighted);
        return;
    case T::cameraChangeButtonDualSmall:
        drawControlCenterCameraChangeDualSmallIcon(frame, isHighlighted);
        return;
    case T::cameraChangeButtonDualWideSmall:
        drawControlCenterCameraChangeDualWideSmallIcon(frame, isHighlighted);
        return;
    case T::cameraChangeButtonSecondTeleSmall:
        drawControlCenterCameraChangeSecondTeleSmallIcon(frame, isHighlighted);
        return;
    case T::flashModeButtonOff:
    case T::flashModeButtonOn:
    case T::flashModeButtonAutoOff:
    case T::flashModeButtonAutoOn:
    case T::flashModeButtonTorch: drawFlashModeIcon(type, frame); return;
    case T::focusButtonAuto: drawControlCenterFocusAutoIcon(frame); return;
    case T::focusButtonLocked: drawControlCenterFocusLockedIcon(frame); return;
    case T::exposureButtonAuto: drawControlCenterExposureAutoIcon(frame); return;
    // The custom exposure shows the locked picture.
    case T::exposureButtonLocked:
    case T::exposureButtonCustom: drawControlCenterExposureLockedIcon(frame); return;
    case T::whiteBalanceButtonAuto: drawControlCenterWhiteBalanceAutoIcon(frame); return;
    case T::whiteBalanceButtonLocked: drawControlCenterWhiteBalanceLockedIcon(frame); return;
    // ProRAW shows the plain grabber; Live Photo the ProRAW+ badge.
    case T::quickSettings:
    case T::quickSettingsProRAW: drawControlCenterQuickSettingsIcon(frame); return;
    case T::quickSettingsJPEGHI: drawControlCenterQuickSettingsJPEGHIIcon(frame); return;
    case T::quickSettingsTIFF: drawControlCenterQuickSettingsTIFFIcon(frame); return;
    case T::quickSettingsPNG: drawControlCenterQuickSettingsPNGIcon(frame); return;
    case T::quickSettingsJPEG: drawControlCenterQuickSettingsJPEGIcon(frame); return;
    case T::quickSettingsRAW: drawControlCenterQuickSettingsRAWIcon(frame); return;
    case T::quickSettingsRAWPLUS: drawControlCenterQuickSettingsRAWPLUSIcon(frame); return;
    case T::quickSettingsHEIF: drawControlCenterQuickSettingsHEIFIcon(frame); return;
    case T::quickSettingsHEIFHI: drawControlCenterQuickSettingsHEIFHIIcon(frame); return;
    case T::quickSettingsProRAWplus:
    case T::quickSettingsLivePhoto: drawControlCenterQuickSettingsProRAWplusIcon(frame); return;
    case T::quickSettingsClose: drawControlCenterQuickSettingsCloseIcon(frame); return;
    case T::fullSettings: drawControlCenterFullSettingsIcon(frame); return;
    case T::questionMark: drawControlCenterQuestionMarkIcon(frame); return;
    }
}

void drawMainPickerViewIcon(ControlCenterButtonType type, const gfx::Rect& frame) {
    if (!isKnown(__func__, type)) return;
    if (drawFlashModeIcon(type, frame)) return;
    switch (type) {
    case T::cameraChangeButton: drawControlCenterCameraChangeIcon(frame); return;
    case T::cameraChangeButtonWide: drawControlCenterCameraChangeWideIcon(frame, false); return;
    case T::cameraChangeButtonTele: drawControlCenterCameraChangeTeleIcon(frame, false); return;
    case T::cameraChangeButtonFront: drawControlCenterCameraChangeFrontIcon(frame, false); return;
    case T::cameraChangeButtonUltraWide: drawControlCenterCameraChangeUltraWideIcon(frame, false); return;
    case T::cameraChangeButtonSecondTele: drawControlCenterCameraChangeSecondTeleIcon(frame, false); return;
    case T::maxResolution12: drawControlCenterMaxResolution12Icon(frame); return;
    case T::maxResolution48: drawControlCenterMaxResolution48Icon(frame); return;
    default: return;
    }
}

void drawCameraPickerViewIcon(ControlCenterButtonType type, const gfx::Rect& frame) {
    if (!isKnown(__func__, type)) return;
    switch (type) {
    case T::cameraChangeButton: drawControlCenterCameraChangeIcon(frame); return;
    case T::cameraChangeButtonFront: drawControlCenterCameraChangeFrontIcon(frame, false); return;
    case T::cameraChangeButtonTriple: drawControlCenterCameraChangeTripleIcon(frame); return;
    case T::cameraChangeButtonWideSmall: drawControlCenterCameraChangeWideIcon(frame, false); return;
    case T::cameraChangeButtonTeleSmall: drawControlCenterCameraChangeTeleIcon(frame, false); return;
    case T::cameraChangeButtonUltraWideSmall:
        drawControlCenterCameraChangeUltraWideIcon(frame, false);
        return;
    case T::cameraChangeButtonSecondTeleSmall:
        drawControlCenterCameraChangeSecondTeleIcon(frame, false);
        return;
    case T::cameraChangeButtonDualSmall: drawControlCenterCameraChangeDualSmallIcon(frame, false); return;
    case T::cameraChangeButtonDualWideSmall:
        drawControlCenterCameraChangeDualWideSmallIcon(frame, false);
        return;
    default: return;
    }
}
