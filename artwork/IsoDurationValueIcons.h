#pragma once
// The ISO and duration value icons: the ISO dot ramp and the duration dial, each as a
// control-strip routine and a preview-button routine, and the two pictures themselves, which
// the auto and lock icons draw again in group rectangles of their own.

#include "artwork/IconCanvas.h"
#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

#include <optional>
#include <vector>

// The ISO dot ramp in the 0.2-0.8 band of `frame`, outline stroked `lineWidth` wide.
void drawControlStripIsoIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonIsoIcon(const gfx::Rect& frame, double lineWidth);

// The duration dial in the 0.2-0.8 band of `frame`, ring and hand stroked `lineWidth` wide.
void drawControlStripDurationIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonDurationIcon(const gfx::Rect& frame, double lineWidth);

namespace artwork {

// The line colour of the ISO and duration pictures in the preview set: a light blue-grey.
gfx::Color isoDurationPreviewLineColor();

// The line colour of the pictures in the control-strip set (strip true: "GreyBright", nothing
// when the catalogue lacks it) or in the preview set; and the current context with that colour,
// looked up only once there is a context (nothing when either is missing).
std::optional<gfx::Color> isoDurationLineColor(bool strip);
std::optional<IconCanvas> isoDurationCanvas(bool strip);

// A rounded-square outline holding a staircase of ten dots whose columns fade from right to
// left (the colour, then its alpha replaced by 0.8, 0.6 and 0.4).
void drawIsoDotRamp(const gfx::Rect& group, double lineWidth, const gfx::Color& color);

// A ring with a faint arc (alpha 0.2) over its right half, a filled hub and a hand pointing
// straight down.
void drawDurationDial(const gfx::Rect& group, double lineWidth, const gfx::Color& color);

// The quantity an ISO and duration auto or lock icon shows beside its padlock.
enum class IsoDurationQuantity { iso, duration };

// A padlock drawn in a group rectangle in one colour (the open or the side padlock).
using PadlockPicture = void (*)(const gfx::Rect& group, const gfx::Color& color);

// The layout of the auto and lock icons: scales ctx by 0.9 and then moves it by 0.05 of the
// frame's width and height, and draws two groups side by side, each a third of the frame wide and
// 0.6 of it high (snapped boxes): for ISO the padlock left of the dot ramp, for duration the dial
// left of the padlock. The picture is drawn in line, `lineWidth` wide; the padlock in
// padlockColor.
void drawPadlockBesideValue(gfx::Context& ctx, const gfx::Rect& frame,
                            IsoDurationQuantity quantity, double lineWidth,
                            const gfx::Color& line, PadlockPicture padlock,
                            const gfx::Color& padlockColor);

// Every routine of this family, in the 40 x 40 box with line width 2.
std::vector<IconEntry> isoDurationValueIcons();

}  // namespace artwork
