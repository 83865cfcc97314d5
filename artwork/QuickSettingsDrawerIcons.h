#pragma once
// Icons of the quick-settings drawer's buttons: the cog wheel (settings), the cross (close) and
// the question mark (captions on and off). Strip and preview twins draw the same picture in
// white; the owners pass the 40 x 40 icon box and a line width of 2.
//
// Each routine scales the current context by 0.9, then translates it by 0.05 of the frame's
// width on both axes, and leaves that transform and its white fill and stroke in force.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawControlStripSettingsIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonSettingsIcon(const gfx::Rect& frame, double lineWidth);

void drawControlStripCloseIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonCloseIcon(const gfx::Rect& frame, double lineWidth);

void drawControlStripQuestionMarkIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonQuestionMarkIcon(const gfx::Rect& frame, double lineWidth);

namespace artwork {

// The cross of the close icon, also the gray-card screen's cancel icon: two bars joining the
// opposite corners of the frame's 0.35 to 0.65 band (snapped edges), each stroked from corner to
// corner and back with round joins, in the given colour and line width. Draws into ctx under the
// transform already in force.
void strokeCross(gfx::Context& ctx, const gfx::Rect& frame, double lineWidth, const gfx::Color& color);

// Every routine of this family as the icon sheet draws it (40 x 40 box, line width 2).
std::vector<IconEntry> quickSettingsDrawerIcons();

}  // namespace artwork
