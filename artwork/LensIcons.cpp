/*
 * Paints the lens-choice icons: a camera circled by two arrows, zoom numbers inside one to three
 * rings, and a framed figure. For a number icon the value becomes a string ending in "×",
 * makeZoomText turns that into styled text with a rectangle, and the rings are painted before the
 * text. Context, colours and text are all obtained before the first stroke, so when one is missing
 * the icon is absent, not half drawn. Ring sizes are fixed points about the frame's centre, while
 * the camera and the arrowheads are fractions that grow with the frame. The list at the end hands
 * the icons to the sheet, with both states where a routine has them.
 */
#include "artwork/IconText.h"
#include "artwork/LensIcons.h"

#include "artwork/ColorMixing.h"
#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "artwork/OutlineShapes.h"
#include "artwork/OutlineTable.h"
#include "common/TelephotoPower.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Path.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

namespace lens_icons {

using artwork::ZoomText;
using artwork::ZoomTextStyle;
using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

// A name that requireFont cannot resolve makes makeZoomText return nothing, and the icon then
// stays blank.
constexpr const char* kSemiBold = "SofiaSans-Regular_SemiBold";
constexpr const char* kMedium = "SofiaSans-Regular_Medium";
constexpr const char* kRegular = "SofiaSans-Regular";
constexpr const char* kCondensedSemiBold = "SofiaSansSemiCondensed-Regular_SemiBold";

// The text styles, by icon and by the length of the number.
constexpr ZoomTextStyle kZoomFactorStyle{kSemiBold, 16, -1.6, kMedium, 20, -0.8, {}, 7, 40};
// For numbers of more than one character. The kern between characters is looser than in the style
// above, −0.8 against −1.6, and the last digit gets −1.6 of its own to draw the "×" in.
constexpr ZoomTextStyle kTeleLongerStyle{kSemiBold, 16, -0.8, kMedium, 20, -0.8, -1.6, 7, 40};
constexpr ZoomTextStyle kUltraWideHighlightedStyle{kSemiBold, 16, -1.0, kMedium, 20, -0.8, -1.8, 7, 40};
constexpr ZoomTextStyle kUltraWideStyle{kSemiBold, 15, -1.0, kMedium, 20, -0.85, -1.8, 8.5, 40};
// Equal to kUltraWideStyle value for value, but a separate constant: a change to one leaves the
// other's icon as it is.
constexpr ZoomTextStyle kTripleStyle{kSemiBold, 15, -1.0, kMedium, 20, -0.85, -1.8, 8.5, 40};
constexpr ZoomTextStyle kDualOneStyle{kMedium, 15, -2.3, kRegular, 19, -0.9, {}, 7, 20};
// The condensed face and smaller sizes serve longer numbers, which must fit inside the dual icon's
// inner ring, 34 across.
constexpr ZoomTextStyle kDualLongerStyle{kCondensedSemiBold, 14, -0.8, kMedium, 18, -0.9, -2.2, 7, 20};

constexpr const char* kTimes = "\u00D7";

// The named colours of the ring icons.
struct LensColours {
    Color orange, grey, white;
};

// All three colours or nothing: an icon that needs only "Orange" in its highlighted state still
// draws nothing when "Grey" or "White" is missing.
std::optional<LensColours> lensColours() {
    const auto orange = artwork::assetColor("Orange");
    const auto grey = artwork::assetColor("Grey");
    const auto white = artwork::assetColor("White");
    if (!orange || !grey || !white) return std::nullopt;
    return LensColours{*orange, *grey, *white};
}

// The highlighted orange keeps the alpha of the asset, while the plain white has its alpha
// replaced by 0.8.
Color textColour(const LensColours& colours, bool highlighted) {
    return highlighted ? colours.orange : colours.white.withAlphaComponent(0.8);
}

// A ring in the state's look: highlighted, stroked 1 wide in "Orange"; otherwise filled with
// "Grey" at 10 % (unless unfilled) and stroked 1.5 wide with "Grey" at 50 %.
void paintRing(Context& ctx, const Rect& frame, double diameter, bool highlighted,
               const LensColours& colours, bool filled = true) {
    // The highlighted branch returns before the fill, so `filled` has no effect on a highlighted
    // ring.
    Path ring = Path::oval(artwork::ringBox(frame, diameter));
    if (highlighted) {
        ring.lineWidth = 1;
        artwork::strokeIn(ctx, ring, colours.orange);
        return;
    }
    // The fill goes down first so that the stroke lies over its edge.
    if (filled) artwork::fillIn(ctx, ring, colours.grey.withAlphaComponent(0.1));
    ring.lineWidth = 1.5;
    artwork::strokeIn(ctx, ring, colours.grey.withAlphaComponent(0.5));
}

void paintText(Context& ctx, const ZoomText& text) { ctx.drawText(text.string, text.rect); }

// Measured through an attributed string, so the result is in the units of the attribute ranges it
// is used for. A byte count would not do: "×" is two bytes in UTF-8 but one UTF-16 unit.
std::size_t utf16Length(std::string_view text) { return gfx::AttributedString(text).length(); }

// The text of a number with its "×", with the suffix on the character after the number.
std::optional<ZoomText> numberText(const std::string& number, const ZoomTextStyle& one,
                                   const ZoomTextStyle& longer, const Color& colour,
                                   const Rect& frame) {
    // The style follows the count of visible characters, the suffix position the count of UTF-16
    // units. For "2" that gives the style `one` and the "×" at index 1; for "2.5" it gives
    // `longer` and index 3.
    const ZoomTextStyle& style = artwork::isOneCharacter(number) ? one : longer;
    return artwork::makeZoomText(number + kTimes, style, colour, utf16Length(number), frame);
}

// The text of a whole string whose last character is the "×".
std::optional<ZoomText> suffixedText(const std::string& text, const ZoomTextStyle& style,
                                     const Color& colour, const Rect& frame) {
    // For "0.5×" the length is 4 and the suffix index 3. An empty text uses index 0, because 0 − 1
    // would wrap round to a huge unsigned value.
    const std::size_t length = utf16Length(text);
    return artwork::makeZoomText(text, style, colour, length == 0 ? 0 : length - 1, frame);
}

// --- The generic camera change ------------------------------------------------------------------

// The camera body, in fractions of the body group: a rectangle with corners of radius 2.5 and a
// raised step on its top edge that rises in smooth curves to a flat top (x 19 to 45, y 24 to 41,
// the step from 25 to 39 with its top at y 21 between 29 and 35, at 64 points).
constexpr OutlineRow kCameraBody[] = {
    {M, 0.26136, 0.31818},
    {L, 0.34091, 0.31818},
    {C, 0.43182, 0.25000, 0.38636, 0.31818, 0.38636, 0.25000},
    {L, 0.56818, 0.25000},
    {C, 0.65909, 0.31818, 0.61364, 0.25000, 0.61364, 0.31818},
    {L, 0.73864, 0.31818},
    {C, 0.79545, 0.37500, 0.77002, 0.31818, 0.79545, 0.34362},
    {L, 0.79545, 0.64773},
    {C, 0.73864, 0.70455, 0.79545, 0.67911, 0.77002, 0.70455},
    {L, 0.26136, 0.70455},
    {C, 0.20455, 0.64773, 0.22998, 0.70455, 0.20455, 0.67911},
    {L, 0.20455, 0.37500},
    {C, 0.26136, 0.31818, 0.20455, 0.34362, 0.22998, 0.31818},
    {Z},
};

// The upper arrowhead, in fractions of the arrows group: an L of two arms 1.5 thick with rounded
// free ends, its corner at (48.5, 22) pointing down and to the right, the upright arm reaching up
// to y 16.5 and the level arm left to x 43 (at 64 points). The lower arrowhead is this one turned
// half a turn about the group's centre.
constexpr OutlineRow kArrowhead[] = {
    {M, 0.91772, 0.24684},
    {L, 0.79747, 0.24684},
    {C, 0.77848, 0.22785, 0.78698, 0.24684, 0.77848, 0.23833},
    {C, 0.79747, 0.20886, 0.77848, 0.21736, 0.78698, 0.20886},
    {L, 0.87975, 0.20886},
    {L, 0.87975, 0.12658},
    {C, 0.89873, 0.10759, 0.87975, 0.11610, 0.88825, 0.10759},
    {C, 0.91772, 0.12658, 0.90922, 0.10759, 0.91772, 0.11610},
    {Z},
};

// In points, not a fraction: the shafts keep this thickness at every frame size.
constexpr double kShaftWidth = 1.5;

// The arrows group: origin minX + floor(0.19141·W + 0.25) + 0.25 and size floor(0.80859·W − 0.25)
// − floor(0.19141·W + 0.25) + 0.5, likewise on y ((12.25, 12.25, 39.5, 39.5) at 64 points).
Rect arrowsGroup(const Rect& frame) {
    auto axis = [](double min, double extent, double* origin, double* size) {
        // Rounding is done on the distance from the frame's edge, before `min` is added, so a
        // frame with a fractional origin carries that fraction into the group.
        const double near = std::floor(0.19141 * extent + 0.25);
        *origin = min + near + 0.25;
        *size = std::floor(0.80859 * extent - 0.25) - near + 0.5;
    };
    double x = 0, y = 0, w = 0, h = 0;
    axis(frame.minX(), frame.width(), &x, &w);
    axis(frame.minY(), frame.height(), &y, &h);
    return {x, y, w, h};
}

// An arrow's shaft: the band 1.5 wide inside the group's circle, clockwise on screen from
// startDegrees to endDegrees (from the x axis towards y), with round ends.
Path arrowShaft(const Rect& group, double startDegrees, double endDegrees) {
    const gfx::Point c = group.center();
    const double rx = group.width() / 2, ry = group.height() / 2;
    // Each cap is a half circle centred in the middle of the band. With a group 39.5 wide the
    // outer radius is 19.75, the inner 18.25 and the cap centre lies at 19, so a cap of radius
    // 0.75 just meets both edges.
    const double cap = kShaftWidth / 2;
    auto capCentre = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return gfx::Point{c.x + (rx - cap) * std::cos(a), c.y + (ry - cap) * std::sin(a)};
    };
    // The four arcs form one closed loop, and each must begin where the one before ended: along
    // the outer edge to endDegrees, round the end cap to the inner edge, back along the inner edge
    // to startDegrees, and round the start cap to the outer edge. Swapping two of them or their
    // angles would make the outline cross itself.
    artwork::OutlineRows rows;
    artwork::addArc(rows, c, rx, ry, startDegrees, endDegrees, true);
    artwork::addArc(rows, capCentre(endDegrees), cap, cap, endDegrees, endDegrees + 180, false);
    artwork::addArc(rows, c, rx - kShaftWidth, ry - kShaftWidth, endDegrees, startDegrees, false);
    artwork::addArc(rows, capCentre(startDegrees), cap, cap, startDegrees + 180, startDegrees + 360,
                    false);
    rows.push_back({Z});
    // The rows already hold positions in points, so they are mapped through kPointUnits; the
    // arrowhead tables hold fractions and are mapped through the group.
    return artwork::outlinePath(artwork::kPointUnits, rows);
}

// Clips to the shaft and lays the fading gradient across its box, solid at `from`.
void paintShaft(Context& ctx, const Path& shaft, const gfx::Gradient& fade, bool solidOnRight) {
    const Rect box = shaft.bounds();
    const gfx::Point right{box.maxX(), box.midY()}, left{box.minX(), box.midY()};
    // The clip must end with this shaft, or it would also cut away the arrowhead and the other
    // arrow painted next.
    ctx.saveGState();
    ctx.clipToPath(shaft);
    // The gradient's first colour is the solid one, so swapping the two end points turns the fade
    // round without a second gradient.
    ctx.drawLinearGradient(fade, solidOnRight ? right : left, solidOnRight ? left : right, 0);
    ctx.restoreGState();
}

// A half turn about (0.5, 0.5) takes a fraction (x, y) to (1 − x, 1 − y): the corner at (0.91772,
// 0.24684) lands at (0.08228, 0.75316). The turn is made in fractions, before the rows are scaled
// to the group.
Path turnedArrowhead(const Rect& group) {
    artwork::OutlineRows rows(std::begin(kArrowhead), std::end(kArrowhead));
    return artwork::outlinePath(group, artwork::turnedHalf(rows, 0.5, 0.5));
}

// --- Dual faces -------------------------------------------------------------------------------

void drawDualIcon(const Rect& frame, const char* routine, const std::string& number,
                  bool oneCharacterStyle) {
    // The public routine passes its own name down, so beginIcon is given that name and not this
    // helper's.
    const auto ctx = artwork::beginIcon(routine, frame);
    if (!ctx) return;
    const auto colours = lensColours();
    if (!colours) return;
    const Color white = colours->white.withAlphaComponent(0.8);
    // The fixed style is for a number known to be one character long; otherwise numberText chooses
    // by length. For "1" both branches give the same text.
    const auto text = oneCharacterStyle
                          ? artwork::makeZoomText(number + kTimes, kDualOneStyle, white,
                                                  utf16Length(number), frame)
                          : numberText(number, kDualOneStyle, kDualLongerStyle, white, frame);
    if (!text) return;
    ctx->setShouldSmoothFonts(true);
    // Both discs are filled with grey at 10 %, so inside the smaller ring the two layers add up to
    // about 19 % (1 − 0.9 · 0.9). No lens inset is applied to these icons.
    paintRing(*ctx, frame, 42, false, *colours);
    paintRing(*ctx, frame, 34, false, *colours);
    paintText(*ctx, *text);
}

}  // namespace lens_icons

namespace artwork {

// Passes its arguments to mixed in another order: there the fraction comes last.
gfx::Color blended(const gfx::Color& color, double fraction, const gfx::Color& with) {
    return mixed(color, with, fraction);
}

std::string zoomNumberText(double value) { return foundation::NumberFormatter().string(value); }

// Counts graphemes, not bytes or code units, so a character built from several code points still
// counts as one. An empty text is not one character and takes the longer style.
bool isOneCharacter(std::string_view text) { return foundation::Graphemes::count(text) == 1; }

// Builds the string in layers: one base style over the whole text, then the suffix character's own
// font and baseline, then an optional kern on the character before it. Without a suffix index only
// the base style is applied. The index must name an existing character of `text`, because a range
// of length 1 is set there.
std::optional<artwork::ZoomText> makeZoomText(std::string_view text,
                                              const artwork::ZoomTextStyle& style,
                                     const gfx::Color& colour,
                                     std::optional<std::size_t> suffixIndex,
                                     const gfx::Rect& frame) {
    const auto font = requireFont(style.font, style.size);
    if (!font) return std::nullopt;
    std::optional<gfx::Font> suffixFont;
    // The suffix font is required only when there is a suffix to set, and its absence then fails
    // the whole text, so the number never appears with its "×" in the wrong font.
    if (suffixIndex) {
        suffixFont = requireFont(style.suffixFont, style.suffixSize);
        if (!suffixFont) return std::nullopt;
    }

    const gfx::TextAttributes base = artwork::centredTextAttributes(*font, colour, style.kern);
    gfx::AttributedString string(text, base);
    if (suffixIndex) {
        // Only the fields that differ from the base style are set here.
        gfx::TextAttributes suffix;
        suffix.font = *suffixFont;
        suffix.baselineOffset = style.suffixBaseline;
        string.addAttributes(suffix, {*suffixIndex, 1});
        // Kern acts on the gap after a character, so closing up the "×" means changing the digit
        // before it: in "0.5×" the suffix is at 3 and the kern goes on the "5" at 2. The test for
        // 0 keeps the unsigned index from wrapping when nothing comes before the suffix.
        if (style.digitKern && *suffixIndex > 0) {
            gfx::TextAttributes digit;
            digit.kern = style.digitKern;
            string.addAttributes(digit, {*suffixIndex - 1, 1});
        }
    }
    // Centres one line of the number's font, the suffix font not counting, and then lifts it by
    // half of style.k. With a frame 64 high, a line height of 20 and k 7, y is (64 − 20 − 7) / 2 =
    // 18.5.
    const double y = (frame.height() - font->lineHeight() - style.k) / 2;
    return artwork::ZoomText{std::move(string), {0, y, frame.width(), style.h}};
}

// Centred on the frame and not snapped: diameter 36 in a 64-point frame at the origin runs from 14
// to 50 on both axes.
gfx::Rect ringBox(const gfx::Rect& frame, double diameter) {
    return {frame.midX() - diameter / 2, frame.midY() - diameter / 2, diameter, diameter};
}

}  // namespace artwork

// Paints from back to front: the body, the details on it, then the two arrows. It looks up no
// named colours or fonts itself, so only a missing context stops it.
void drawControlCenterCameraChangeIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const gfx::Color light = artwork::controlCenterGreyBlue();
    const gfx::Color dark = artwork::shadowTone(light, 0.4);
    // The same colour at alpha 0, not a transparent black, so the shaft fades out without
    // darkening on the way. The half-blended stop at 0.6 holds the colour longer near the
    // arrowhead.
    const gfx::Color clear = light.withAlphaComponent(0);
    const gfx::Gradient fade({light, artwork::blended(light, 0.5, clear), clear}, {0, 0.6, 1});

    artwork::applyLensInset(*ctx, frame);
    const gfx::Rect body = artwork::snappedBox(frame, 0.15625, 0.15625, 0.84375, 0.84375);
    const gfx::Rect arrows = lens_icons::arrowsGroup(frame);

    gfx::Path outline = artwork::outlinePath(body, lens_icons::kCameraBody);
    outline.usesEvenOddFillRule = true;
    artwork::fillIn(*ctx, outline, light);

    // The top bar: snapped left, top and right edges; its height from the floors of 0.28409 and
    // 0.25 of the group's height, plus half a point.
    const gfx::Rect barBox = artwork::snappedBox(body, 0.25, 0.25, 0.34091, 0.25);
    // The box above has no height of its own and supplies only the origin and width. With a body
    // 44 high this gives floor(12.49996) − floor(11.5) + 0.5 = 12 − 11 + 0.5 = 1.5, so the corner
    // radius of 0.75 rounds the bar's ends fully.
    const double barHeight =
        std::floor(0.28409 * body.height()) - std::floor(0.25 * body.height() + 0.5) + 0.5;
    artwork::fillIn(*ctx, gfx::Path::roundedRect({barBox.origin, {barBox.width(), barHeight}},
                                                 0.75),
                    light);

    // A small dot to the right of the lens, about 2 points across in a 44-point body.
    artwork::fillIn(*ctx, gfx::Path::oval(artwork::snappedBox(body, 0.68182, 0.38636, 0.72727,
        0.43182)),
                    dark);
    // The lens ring is made from two discs: this dark one, about 14 points across in a 44-point
    // body, and a light one of about 10 over it, which leaves a dark band 2 wide. The order
    // matters, as the larger disc would hide the smaller.
    artwork::fillIn(*ctx, gfx::Path::oval(artwork::snappedBox(body, 0.34091, 0.34091, 0.65909,
        0.65909)),
                    dark);
    artwork::fillIn(*ctx, gfx::Path::oval(artwork::snappedBox(body, 0.38636, 0.38636, 0.61364,
        0.61364)),
                    light);

    // From 9 o'clock over the top to 35° above 3 o'clock, solid at its right end; the lower arrow
    // is the upper one turned half a turn.
    lens_icons::paintShaft(*ctx, lens_icons::arrowShaft(arrows, 180, 325), fade, true);
    artwork::fillIn(*ctx, artwork::outlinePath(arrows, lens_icons::kArrowhead), light);
    // The angles are those of the upper shaft plus 180°, less a full turn: 180 and 325 become 0
    // and 145. The solid end moves to the left with the turn, to meet the turned arrowhead.
    lens_icons::paintShaft(*ctx, lens_icons::arrowShaft(arrows, 0, 145), fade, false);
    artwork::fillIn(*ctx, lens_icons::turnedArrowhead(arrows), light);
}

// The text must hold at least two characters, since the suffix style is set on index 1 whatever
// the text says. A longer number such as "2.5×" would get its "×" style on the point; the routines
// for such numbers work out the index instead.
void drawControlCenterZoomFactorIcon(const gfx::Rect& frame, bool isHighlighted,
                                     std::string_view text) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const auto colours = lens_icons::lensColours();
    if (!colours) return;
    // The style's "×" always goes to the second character, the sign of "1×" and "2×".
    const auto zoom = artwork::makeZoomText(text, lens_icons::kZoomFactorStyle,
                                            lens_icons::textColour(*colours,
                                                isHighlighted), 1, frame);
    if (!zoom) return;
    artwork::applyLensInset(*ctx, frame);
    ctx->setShouldSmoothFonts(true);
    lens_icons::paintRing(*ctx, frame, 36, isHighlighted, *colours);
    lens_icons::paintText(*ctx, *zoom);
}

// Goes through the general zoom routine, so beginIcon is given that routine's name and not this
// one's.
void drawControlCenterCameraChangeWideIcon(const gfx::Rect& frame, bool isHighlighted) {
    drawControlCenterZoomFactorIcon(frame, isHighlighted, "1\u00D7");
}

void drawControlCenterCameraChangeSecondTeleIcon(const gfx::Rect& frame, bool isHighlighted) {
    drawControlCenterZoomFactorIcon(frame, isHighlighted, "2\u00D7");
}

void drawControlCenterCameraChangeTeleIcon(const gfx::Rect& frame, bool isHighlighted) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const auto colours = lens_icons::lensColours();
    if (!colours) return;
    // The power is read at each draw, so the number follows its current value. A one-character
    // power gets the same style as the fixed "1×" and "2×" icons, and a longer one the looser
    // style.
    const auto zoom = lens_icons::numberText(artwork::zoomNumberText(telephotoPower()),
                                             lens_icons::kZoomFactorStyle,
                                 lens_icons::kTeleLongerStyle, lens_icons::textColour(*colours,
                                     isHighlighted), frame);
    if (!zoom) return;
    artwork::applyLensInset(*ctx, frame);
    ctx->setShouldSmoothFonts(true);
    lens_icons::paintRing(*ctx, frame, 36, isHighlighted, *colours);
    lens_icons::paintText(*ctx, *zoom);
}

void drawControlCenterCameraChangeUltraWideIcon(const gfx::Rect& frame, bool isHighlighted) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const auto colours = lens_icons::lensColours();
    if (!colours) return;
    // The state changes the type as well as the colour: the highlighted number is set at 16 and
    // the plain one at 15, with a different baseline and k for each.
    const auto zoom = lens_icons::suffixedText(artwork::zoomNumberText(0.5) + lens_icons::kTimes,
                                   isHighlighted ? lens_icons::kUltraWideHighlightedStyle : lens_icons::kUltraWideStyle,
                                   lens_icons::textColour(*colours, isHighlighted), frame);
    if (!zoom) return;
    artwork::applyLensInset(*ctx, frame);
    ctx->setShouldSmoothFonts(true);
    lens_icons::paintRing(*ctx, frame, 36, isHighlighted, *colours);
    lens_icons::paintText(*ctx, *zoom);
}

void drawControlCenterCameraChangeTripleIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const auto colours = lens_icons::lensColours();
    if (!colours) return;
    const auto zoom = lens_icons::suffixedText(artwork::zoomNumberText(0.5) + lens_icons::kTimes,
                                               lens_icons::kTripleStyle,
                                   lens_icons::textColour(*colours, false), frame);
    if (!zoom) return;
    artwork::applyLensInset(*ctx, frame);
    ctx->setShouldSmoothFonts(true);
    // Only the innermost ring is filled, so the grey does not build up behind the number as it
    // would with three filled discs.
    lens_icons::paintRing(*ctx, frame, 50, false, *colours, false);
    lens_icons::paintRing(*ctx, frame, 42, false, *colours, false);
    lens_icons::paintRing(*ctx, frame, 34, false, *colours);
    lens_icons::paintText(*ctx, *zoom);
}

void drawControlCenterCameraChangeDualIcon(const gfx::Rect& frame) {
    lens_icons::drawDualIcon(frame, __func__, artwork::zoomNumberText(telephotoPower()), false);
}

void drawControlCenterCameraChangeDualWideIcon(const gfx::Rect& frame) {
    // The wide lens is always "1", so this icon does not depend on the telephoto power.
    lens_icons::drawDualIcon(frame, __func__, "1", true);
}

void drawControlCenterCameraChangeFrontIcon(const gfx::Rect& frame, bool isHighlighted) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const auto colours = lens_icons::lensColours();
    if (!colours) return;
    // The highlight recolours only the figure; the grey square round it looks the same in both
    // states.
    const gfx::Color figure = isHighlighted ? colours->orange : colours->white.withAlphaComponent(0.7);
    const double mx = frame.midX(), my = frame.midY();

    artwork::applyLensInset(*ctx, frame);
    // Head and shoulders, placed from the frame's centre: in a 64-point frame at the origin the
    // head spans 25 to 39 across and 21 to 35 down, and the shoulders 20 to 44 across and 39 to 47
    // down. Only the upper corners of the shoulders are rounded.
    artwork::fillIn(*ctx, gfx::Path::oval({mx - 7, my - 11, 14, 14}), figure);
    artwork::fillIn(*ctx,
                    gfx::Path::roundedRect({mx - 12, my + 7, 24, 8},
                                      gfx::RectCorner::topLeft | gfx::RectCorner::topRight, {4, 4}),
                    figure);
    // Painted last, so its faint fill also lies over the figure.
    artwork::fillThenStroke(*ctx, gfx::Path::roundedRect({mx - 16, my - 16, 32, 32}, 7),
                            colours->grey.withAlphaComponent(0.1), 1.5,
                            colours->grey.withAlphaComponent(0.4));
}

namespace artwork {

std::vector<IconEntry> lensIcons() {
    const gfx::Size size{64, 64};
    // Makes two entries from one routine, the highlighted state first and marked in its name so
    // that the two stay distinct. The lambdas copy the routine pointer, so the entries remain
    // valid after this function returns.
    auto both = [&](const char* name, void (*routine)(const gfx::Rect&, bool)) {
        return std::vector<IconEntry>{
            {std::string(name) + " highlighted", size, [routine](const gfx::Rect& f) { routine(f,
                true); }},
            {name, size, [routine](const gfx::Rect& f) { routine(f, false); }},
        };
    };
    std::vector<IconEntry> icons{
        {"drawControlCenterCameraChangeIcon", size, drawControlCenterCameraChangeIcon}};
    // Only routines with a highlighted state go through `both`; the camera and the dual and triple
    // icons take just a frame and are added singly. The general zoom routine needs a text and
    // appears through its wide and second-tele callers. The result holds 1 + 5 · 2 + 3 = 14
    // entries.
    for (auto&& list : {both("drawControlCenterCameraChangeWideIcon", drawControlCenterCameraChangeWideIcon),
                        both("drawControlCenterCameraChangeTeleIcon", drawControlCenterCameraChangeTeleIcon),
                        both("drawControlCenterCameraChangeUltraWideIcon",
                             drawControlCenterCameraChangeUltraWideIcon),
                        both("drawControlCenterCameraChangeSecondTeleIcon",
                             drawControlCenterCameraChangeSecondTeleIcon),
                        both("drawControlCenterCameraChangeFrontIcon", drawControlCenterCameraChangeFrontIcon)})
        icons.insert(icons.end(), list.begin(), list.end());
    icons.push_back({"drawControlCenterCameraChangeDualIcon", size, drawControlCenterCameraChangeDualIcon});
    icons.push_back(
        {"drawControlCenterCameraChangeDualWideIcon", size, drawControlCenterCameraChangeDualWideIcon});
    icons.push_back({"drawControlCenterCameraChangeTripleIcon", size, drawControlCenterCameraChangeTripleIcon});
    return icons;
}

}  // namespace artwork
