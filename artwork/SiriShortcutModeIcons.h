#pragma once
// The voice-shortcut page's status and capture-mode icons: a plus in "Tint" (no shortcut yet), a
// checkmark in "Orange" on a disc of Orange's shade at brightness 0.3 (shortcut added); a
// photograph with a standing person, a sun and a mountain peak (single shot), the same photograph
// split in two halves (dual photo), a cube seen corner-on (depth) and an outlined flower of eight
// petals (show last photo), in "Grey" and dark Grey (Grey blended halfway toward black); and two
// white toggle switches whose knobs are holes (the privacy settings, also rendered by the page
// into a 32 x 32 image for its navigation bar).
//
// Boxes are snapped or half-point sub-frames of the frame; every other point is a fraction of its
// box. A routine without a current context, with a frame without room or without its colour draws
// nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawSettingsSiriPrivacySettingsIcon(const gfx::Rect& frame);
void drawSettingsSiriAddIcon(const gfx::Rect& frame);
void drawSettingsSiriCheckmarkIcon(const gfx::Rect& frame);
void drawSettingsSiriSingleShotIcon(const gfx::Rect& frame);
void drawSettingsSiriDepthModeIcon(const gfx::Rect& frame);
void drawSettingsSiriDualPhotoModeIcon(const gfx::Rect& frame);
void drawSettingsSiriShowLastPhotoIcon(const gfx::Rect& frame);

namespace artwork {

// The seven routines in the page's 32 x 32 frame.
std::vector<IconEntry> siriShortcutModeIcons();

}  // namespace artwork
