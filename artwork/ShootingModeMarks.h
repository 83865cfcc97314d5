#pragma once
// Pictures that the shooting-mode marks repeat across the notch badge, the shutter button's info
// layer and the quick-settings tiles, drawn under the transform already in force:
//  - the exposure bracket: three rounded frames 2 wide in a group laid out on a 44-unit design
//    square (snapped boxes of its fractions); the left and right frames are cut back to brackets
//    by a rounded square (radius 15) taken out of a transparency layer, then the middle frame is
//    stroked over them and its centre filled;
//  - the self-timer: the dial stroked 2 wide with round joins and caps, then the seconds centred in
//    a rectangle with smoothed glyphs;
//  - the Live Photo mark: an inner ring and a middle ring 2 wide, stroked, then a circle of 36 dots
//    one every 10°, filled.

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"

#include <optional>
#include <string_view>

namespace artwork {

struct BracketColours {
    gfx::Color left, right, middle, centre;
};

void paintBracketFrames(gfx::Context& ctx, const gfx::Rect& group, const BracketColours& colours);

struct TimerSeconds {
    std::string_view text;
    gfx::Font font;
    std::optional<double> kern;
    gfx::Color color;
    gfx::Rect rect;
};

void paintTimerMark(gfx::Context& ctx, const gfx::Path& dial, const gfx::Color& dialColour,
                    const TimerSeconds& seconds);

// The rings' boxes are the routine's own; the dots' diameter and the radius of their circle about
// the square's centre are fractions of the square. The first dot is at the top (then clockwise)
// or at the right (then clockwise on screen).
struct LivePhotoRings {
    gfx::Rect inner;
    double innerLineWidth;
    gfx::Rect middle;
    gfx::Color ringColour;
    double dotDiameter, dotRadius;
    bool firstDotAtTop;
    bool dotsEvenOdd;
    gfx::Color dotColour;
};

void paintLivePhotoRings(gfx::Context& ctx, const gfx::Rect& square, const LivePhotoRings& rings);

}  // namespace artwork
