#pragma once
// The illustrations of the quick guides: the rotate-device pictures (an upright phone with a
// notch, or a tablet with a home button, between two curved arrows that fade from the guide
// yellow towards their tails) and the gesture pictures (a touch mark in the asset colour "Blue"
// with fading arrows left, right, up and down, with arrows up and down, or alone).
//
// The phone and the gesture pictures are proportional to the frame (points at fractions of
// snapped layout rectangles); the arrows of the rotate pictures and the whole tablet are drawn at
// fixed point coordinates about the frame's centre, turned a quarter turn clockwise. lineWidth
// strokes only the two rings of the touch mark. Without a current context, "Blue" or room in the
// frame a picture draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawOnboardingRotatePhoneIllustration(const gfx::Rect& frame);
void drawOnboardingRotatePadIllustration(const gfx::Rect& frame);
void drawOnboardingPage4SwipeGestureIllustration(const gfx::Rect& frame, double lineWidth);
void drawOnboardingSwipeGestureIllustration(const gfx::Rect& frame, double lineWidth);
void drawOnboardingPressGestureIllustration(const gfx::Rect& frame, double lineWidth);

// The rotate picture of the device's interface idiom: the phone on a phone, the tablet on any
// other idiom.
void drawOnboardingRotateIllustration(const gfx::Rect& frame);

// The swipe picture of a guide page: with four arrows on page 4, with two on every other page.
void drawOnboardingSwipeGestureIllustrationForPage(int pageNumber, const gfx::Rect& frame,
                                                   double lineWidth);

namespace artwork {

// The rotate pictures at 96 x 96 and the gesture pictures at 160 x 160 with line width 2.
std::vector<IconEntry> quickGuideIllustrations();

}  // namespace artwork
