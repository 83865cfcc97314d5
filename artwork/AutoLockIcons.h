#pragma once
// The auto and lock pictures of the manual-control buttons: the Auto letter, the closed padlock
// and the open padlock, each as a control-strip routine and a preview-button routine.
//
// Each routine draws into the current context within `frame` (the 40 x 40 icon box its owner
// centres in its bounds) and leaves its translation, scale and colours in force.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"

#include <vector>

// Auto letter: a stroked capital A, "GreyBright" in the strip and white in the preview set.
void drawControlStripAutoIcon(const gfx::Rect& frame);
void drawPreviewButtonAutoIcon(const gfx::Rect& frame);

// Padlock: a closed padlock in "Orange" in both sets.
void drawControlStripLockIcon(const gfx::Rect& frame);
void drawPreviewButtonLockIcon(const gfx::Rect& frame);

// Open padlock: a padlock whose shackle is cut open on the right, "GreyBright" / white.
void drawControlStripUnlockIcon(const gfx::Rect& frame);
void drawPreviewButtonUnlockIcon(const gfx::Rect& frame);

namespace artwork {

// A padlock's body: the box with its corners rounded by 2.25. Its shackle: the box with its
// corners rounded by 4, set to be stroked 2 wide.
gfx::Path padlockBody(const gfx::Rect& box);
gfx::Path padlockShackle(const gfx::Rect& box);

// The open padlock in a group rectangle, every shape in `color`: the body, then the shackle in a
// transparency layer from which the gap on its right leg is erased, so the body stays whole.
// Draws into the current context under the transform in force; saves and restores around the
// layer only.
void drawOpenPadlock(const gfx::Rect& group, const gfx::Color& color);

// The gap cut from a shackle's right leg, as fractions of its group: snapped edges across, on
// half points down (the top edge a half-point edge, the height floor(H·bottom) − floor(H·top)).
struct ShackleGap {
    double left, top, right, bottom;
};

// Strokes the shackle in color in a transparency layer of its own and erases the gap from it
// there, so that what was painted before (the body, and whatever lies beneath the icon) stays
// whole. Saves and restores around the layer only.
void strokeShackleWithGap(gfx::Context& ctx, const gfx::Path& shackle, const gfx::Rect& gapGroup,
                          const ShackleGap& gap, const gfx::Color& color);

// The same body and shackle with no gap: the closed padlock set beside a value picture.
void drawSidePadlock(const gfx::Rect& group, const gfx::Color& color);

// Every routine of this family, in the 40 x 40 box its callers use, with the Auto letter and
// padlock drawn together as the auto/lock buttons show them.
std::vector<IconEntry> autoLockIcons();

}  // namespace artwork
