#pragma once
// The button pictures of the quick-guide overlay: the previous and next chevrons and the close
// cross in translucent white, and the highlight pictures of the capture-screen controls a guide
// explains, each on a square darkened from its colour: the quick-settings handle bar in
// "Orange", and the focus square, the exposure iris and the white-balance thermometer in the
// guide yellow (1, 0.733, 0.133).
//
// All but the quick-settings picture draw their glyph in 80 % of the frame: they translate by a
// tenth of the frame's width on both axes and scale by 0.8, leaving that transform in force, while
// their points stay fractions of the unscaled frame (a frame taller than wide is inset by a tenth
// of its width on both axes). Line widths (3 for the navigation strokes, 2 for the glyphs) are in
// that inset space. The quick-settings picture scales a 64-point canvas to the frame, with a
// vertical bar on a tablet and a horizontal one on a phone. Without a current context, "Orange"
// or room in the frame a picture draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawOnboardingPrevButtonIcon(const gfx::Rect& frame);
void drawOnboardingCloseButtonIcon(const gfx::Rect& frame);
void drawOnboardingNextButtonIcon(const gfx::Rect& frame);
void drawOnboardingQuickSettingsButton(const gfx::Rect& frame);
void drawOnboardingFocusButton(const gfx::Rect& frame);
void drawOnboardingExposureButton(const gfx::Rect& frame);
void drawOnboardingWhiteBalanceButton(const gfx::Rect& frame);

// The highlight picture of a guide's screen number: 1 focus, 2 and 0 quick settings, 3 exposure,
// 4 white balance. Any other number draws the quick-settings picture on a tablet and nothing on
// a phone.
void drawOnboardingHighlightButton(int screenNumber, const gfx::Rect& frame);

namespace artwork {

// The navigation pictures at 64 x 64, the quick-settings picture at 64 x 64 (phone) and the
// control pictures at 60 x 60 (tablet).
std::vector<IconEntry> quickGuideButtons();

}  // namespace artwork
