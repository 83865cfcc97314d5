#pragma once
// Focus icons of the manual-control buttons, in the control-strip set and the preview set:
// focus near (a flower), focus far (two peaks), the focus magnifier (a ring with a squared
// lower-right corner around a plus sign) and focus peaking (an eye in a rounded frame).
//
// Each routine draws into the current context, within frame (the owner's 40 × 40 icon box),
// after translating by 7 % of the frame and scaling by 0.86; that transform is left in force.
// A routine with no current context, or whose asset colour is missing, draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

// Focus near. The strip routine translates x by 7 % of the frame's height and y by 7 % of its
// width; the preview routine by 7 % of the width on both axes.
void drawControlStripFocusNearIcon(const gfx::Rect& frame);
void drawPreviewButtonFocusNearIcon(const gfx::Rect& frame);

// Focus far, translated as focus near.
void drawControlStripFocusFarIcon(const gfx::Rect& frame);
void drawPreviewButtonFocusFarIcon(const gfx::Rect& frame);

// Focus magnifier: the ring is stroked secondLineWidth wide, the plus sign's bars lineWidth wide.
void drawControlStripFocusMagnifierIcon(const gfx::Rect& frame, double lineWidth,
                                        double secondLineWidth);
void drawPreviewButtonFocusMagnifierIcon(const gfx::Rect& frame, double lineWidth,
                                         double secondLineWidth);

// Focus peaking: the same picture in both sets, in "Cyan" tones with a white outline.
void drawControlStripFocusPeakingIcon(const gfx::Rect& frame);
void drawPreviewButtonFocusPeakingIcon(const gfx::Rect& frame);

namespace artwork {

// Every routine above, with the frame and line widths its owners give it.
std::vector<IconEntry> focusIcons();

}  // namespace artwork
