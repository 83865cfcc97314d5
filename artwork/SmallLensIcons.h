#pragma once
// The small lens faces of the control centre: a lens circle about the frame's centre with the
// lens's zoom factor inside, "Orange" when highlighted (the factor then followed by "×").
//
// The four single-lens faces (wide, tele, ultra-wide, second tele) are compact glyphs drawn in
// the caller's coordinates without a transform: a 30-point circle 0.5 wide (highlighted, stroked
// in "Orange" and then filled with "Orange" at 10 %; otherwise stroked in "Grey") and a line of
// text in a box 20 points high. The dual and dual-wide faces take the lens icons' 0.86 inset
// (left in force) and always write the number with "×": a 36-point "Orange" circle when
// highlighted, a "Grey" double ring of 38 and 30 points otherwise, with the text in "White" at
// 80 %. Every routine leaves font smoothing on.
//
// A routine without a current context, with a frame without room, or whose colour or font is
// missing draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <string_view>
#include <vector>

// The shared compact glyph: highlighted, text in the medium face with the given kern, its last
// character the "×"; otherwise shortText in the semibold face without kern.
void drawControlCenterSmallZoomFactorIcon(const gfx::Rect& frame, bool isHighlighted,
                                          std::string_view text, std::string_view shortText,
                                          double kerning);
// The compact glyph with "1×" / "1", kern −2.
void drawControlCenterCameraChangeWideSmallIcon(const gfx::Rect& frame, bool isHighlighted);
// The compact glyph with "2×" / "2", kern −2.2.
void drawControlCenterCameraChangeSecondTeleSmallIcon(const gfx::Rect& frame, bool isHighlighted);
// The telephoto camera's zoom factor in a compact glyph.
void drawControlCenterCameraChangeTeleSmallIcon(const gfx::Rect& frame, bool isHighlighted);
// 0.5 in a compact glyph.
void drawControlCenterCameraChangeUltraWideSmallIcon(const gfx::Rect& frame, bool isHighlighted);
// The telephoto zoom factor in the dual face.
void drawControlCenterCameraChangeDualSmallIcon(const gfx::Rect& frame, bool isHighlighted);
// "1×" in the dual face.
void drawControlCenterCameraChangeDualWideSmallIcon(const gfx::Rect& frame, bool isHighlighted);

namespace artwork {

// Every routine above in the 64 x 64 frame, in both states.
std::vector<IconEntry> smallLensIcons();

}  // namespace artwork
