#pragma once
// The lens icons of the camera screen: the picture of the camera (or camera group) a lens button
// stands for, drawn by the control-centre button, the lens pickers, the camera-profile pages and
// the camera alerts (the last two into 64 x 64 image contexts).
//
// The ring icons and the front camera place fixed point sizes about the frame's centre (designed
// for 64 x 64, not scaled with the frame); the generic camera-change icon scales with the frame
// through snapped group rectangles. Every icon but Dual and DualWide first translates the
// caller's context by 7 % of the frame's width (on both axes) and scales it by 0.86, and leaves
// that in force, as it leaves font smoothing on: callers draw one icon per drawing pass.
//
// States: highlighted, a ring is stroked 1 point wide in "Orange" and the text is "Orange";
// otherwise (and always for the routines without the flag) a ring is filled with "Grey" at 10 %
// and stroked 1.5 wide with "Grey" at 50 %, and the text is "White" at 80 %. The zoom numbers
// are formatted as decimals of the user's current locale and followed by "×".
//
// A routine without a current context, with a frame without room, or whose colour or font is
// missing draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The generic camera change: a camera body inside two clockwise arrows, in the fixed grey-blue.
void drawControlCenterCameraChangeIcon(const gfx::Rect& frame);
// The zoom-factor glyph with "1×" and "2×".
void drawControlCenterCameraChangeWideIcon(const gfx::Rect& frame, bool isHighlighted);
void drawControlCenterCameraChangeSecondTeleIcon(const gfx::Rect& frame, bool isHighlighted);
// One 36-point ring with the text; the text's second character takes the larger "×" style.
void drawControlCenterZoomFactorIcon(const gfx::Rect& frame, bool isHighlighted,
                                     std::string_view text);
// One ring with the telephoto camera's zoom factor.
void drawControlCenterCameraChangeTeleIcon(const gfx::Rect& frame, bool isHighlighted);
// One ring with 0.5×.
void drawControlCenterCameraChangeUltraWideIcon(const gfx::Rect& frame, bool isHighlighted);
// Head and shoulders in a rounded square.
void drawControlCenterCameraChangeFrontIcon(const gfx::Rect& frame, bool isHighlighted);
// Two rings with the telephoto zoom factor, without the inset.
void drawControlCenterCameraChangeDualIcon(const gfx::Rect& frame);
// Two rings with 1×, without the inset.
void drawControlCenterCameraChangeDualWideIcon(const gfx::Rect& frame);
// Three rings with 0.5×.
void drawControlCenterCameraChangeTripleIcon(const gfx::Rect& frame);

namespace artwork {

// The colour fraction of the way from color to with: every component, alpha included, is
// color × (1 − fraction) + with × fraction (a colour without RGB components counts as opaque
// white).
gfx::Color blended(const gfx::Color& color, double fraction, const gfx::Color& with);

// The zoom number as the lens icons write it: a decimal of the user's current locale (0.5 reads
// 0.5 or 0,5, whole numbers without fraction digits).
std::string zoomNumberText(double value);
// Whether the number's text is one character (one grapheme) long, which picks its text style.
bool isOneCharacter(std::string_view text);

// One text style of the lens icons: the main font and kern over the whole text, the font and
// baseline offset of the "×", the kern of the character before it (in place of the main kern),
// and the k and h of the text rectangle.
struct ZoomTextStyle {
    const char* font;
    double size;
    std::optional<double> kern;
    const char* suffixFont;
    double suffixSize;
    double suffixBaseline;
    std::optional<double> digitKern;
    double k;
    double h;
};

// A lens icon's text laid out for drawing: the string and the rectangle x 0, y (frame height −
// the main font's line height − k) / 2, frame width by h, in the context's current coordinates
// (the frame's origin is not added).
struct ZoomText {
    gfx::AttributedString string;
    gfx::Rect rect;
};

// The text in the style and colour, centred; the character at suffixIndex (a UTF-16 index) takes
// the "×" attributes and the one before it the digit kern. Without a suffix index only the main
// attributes are set (and the "×" font is not needed). Nothing when a font is missing.
std::optional<ZoomText> makeZoomText(std::string_view text, const ZoomTextStyle& style,
                                     const gfx::Color& colour,
                                     std::optional<std::size_t> suffixIndex,
                                     const gfx::Rect& frame);

// The ring of diameter d about the frame's centre.
gfx::Rect ringBox(const gfx::Rect& frame, double diameter);

// Every routine above in the 64 x 64 frame, in both states where it takes one.
std::vector<IconEntry> lensIcons();

}  // namespace artwork
