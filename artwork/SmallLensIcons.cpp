/*
 * Draws the small lens faces, a circle with a zoom factor inside, and lists them for the icon
 * sheet. The single-lens faces run through drawCompactGlyph, which asks a callback for the text
 * once the state's colour is known; the dual faces run through drawDualFace. Both helpers gather
 * context, colours and text first and return when one is lacking, so drawing starts only with
 * everything at hand. The texts come from makeZoomText, which is told where the "×" begins so that
 * it can be styled apart from the number.
 */
#include "artwork/SmallLensIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconGeometry.h"
#include "artwork/LensIcons.h"
#include "common/TelephotoPower.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <optional>
#include <string>

namespace small_lens_icons {

using artwork::ZoomText;
using artwork::ZoomTextStyle;
using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

constexpr const char* kRegular = "SofiaSans-Regular";
constexpr const char* kMedium = "SofiaSans-Regular_Medium";
constexpr const char* kSemiBold = "SofiaSans-Regular_SemiBold";
constexpr const char* kBold = "SofiaSans-Regular_Bold";
constexpr const char* kCondensedSemiBold = "SofiaSansSemiCondensed-Regular_SemiBold";

constexpr const char* kTimes = "\u00D7";

// The compact glyphs' styles. A text without "×" has no suffix font.
constexpr ZoomTextStyle kShortStyle{kSemiBold, 15, {}, "", 0, 0, {}, 0, 20};
constexpr ZoomTextStyle kTeleOneHighlighted{kMedium, 15, -2.3, kRegular, 19, -0.9, {}, 7, 20};
// A number of more than one character takes the condensed face and a size one point smaller, so
// that it needs less width in the same 30-point circle.
constexpr ZoomTextStyle kTeleLongerHighlighted{kCondensedSemiBold, 14, -0.8, kMedium, 18, -0.9, -2.2, 7, 20};
constexpr ZoomTextStyle kTeleOne{kSemiBold, 15, -1.0, "", 0, 0, {}, 0, 20};
constexpr ZoomTextStyle kTeleLonger{kBold, 14, -0.8, "", 0, 0, {}, 0, 20};
constexpr ZoomTextStyle kUltraWideHighlighted{kCondensedSemiBold, 13, -0.5, kRegular, 19, -1.2, -2.0, 10.8, 20};
constexpr ZoomTextStyle kUltraWide{kBold, 13, -0.5, "", 0, 0, {}, 0, 20};
// The dual faces' styles, in both states.
constexpr ZoomTextStyle kDualOne{kSemiBold, 16, -1.6, kMedium, 20, -0.8, {}, 7, 40};
constexpr ZoomTextStyle kDualLonger{kSemiBold, 16, -0.8, kMedium, 20, -0.8, -1.6, 7, 40};

// The "×" is one UTF-16 unit but two bytes in UTF-8, so "1×" has length 2 here while its size() is
// 3. A suffix position taken from size() would miss the sign.
std::size_t utf16Length(std::string_view text) { return gfx::AttributedString(text).length(); }

// A compact glyph's text: highlighted, the text ends in "×"; otherwise no suffix.
std::optional<ZoomText> compactText(std::string_view text, const ZoomTextStyle& style,
                                    const Color& colour, bool highlighted, const Rect& frame) {
    std::optional<std::size_t> suffix;
    if (highlighted) {
        const std::size_t length = utf16Length(text);
        // The suffix starts at the last unit: "2×" has length 2, so it starts at 1. The length is
        // unsigned, so without the test an empty text would wrap round to a huge position; with
        // it, such a text has no suffix.
        if (length > 0) suffix = length - 1;
    }
    return artwork::makeZoomText(text, style, colour, suffix, frame);
}

// Draws a compact glyph: the 30-point circle 0.5 wide, then the text. The text is made by
// `text` from the state's colour, before anything is drawn.
template <typename MakeText>
void drawCompactGlyph(const char* routine, const Rect& frame, bool highlighted, MakeText text) {
    const auto ctx = artwork::beginIcon(routine, frame);
    if (!ctx) return;
    const auto colour = artwork::assetColor(highlighted ? "Orange" : "Grey");
    if (!colour) return;
    const std::optional<ZoomText> zoom = text(*colour);
    if (!zoom) return;

    // There is no early return from here on: a missing colour or font has already ended the
    // routine, before smoothing is switched on.
    ctx->setShouldSmoothFonts(true);
    Path circle = Path::oval(artwork::ringBox(frame, 30));
    circle.lineWidth = 0.5;
    artwork::strokeIn(*ctx, circle, *colour);
    // The faint fill comes after the stroke and covers its inner half.
    if (highlighted) artwork::fillIn(*ctx, circle, colour->withAlphaComponent(0.1));
    ctx->drawText(zoom->string, zoom->rect);
}

// Draws a dual face with the number and its "×"; the one-character style unless the number is
// longer (the dual-wide face always passes "1").
void drawDualFace(const char* routine, const Rect& frame, bool highlighted,
                  const std::string& number) {
    const auto ctx = artwork::beginIcon(routine, frame);
    if (!ctx) return;
    // Just the current state's colours are looked up, so a missing "White" does not stop the
    // highlighted face. The other state needs both of its colours.
    std::optional<Color> orange, grey, white;
    if (highlighted) {
        if (!(orange = artwork::assetColor("Orange"))) return;
    } else if (!(grey = artwork::assetColor("Grey")) || !(white = artwork::assetColor("White"))) {
        return;
    }
    const Color textColour = highlighted ? *orange : white->withAlphaComponent(0.8);
    const ZoomTextStyle& style = artwork::isOneCharacter(number) ? kDualOne : kDualLonger;
    // The number's own length is the position of the "×" appended to it: "1" has length 1, so in
    // "1×" the suffix starts at 1. The style, too, is chosen from the number without the sign.
    const auto zoom =
        artwork::makeZoomText(number + kTimes, style, textColour, utf16Length(number), frame);
    if (!zoom) return;

    // The inset waits until after the last early return, so a face given up for want of a font
    // does not reach it. It comes before the circles and the text, so that it acts on both alike.
    artwork::applyLensInset(*ctx, frame);
    ctx->setShouldSmoothFonts(true);
    if (highlighted) {
        Path circle = Path::oval(artwork::ringBox(frame, 36));
        circle.lineWidth = 1;
        artwork::strokeIn(*ctx, circle, *orange);
    } else {
        // A stroke straddles its path: with radii 19 and 15 and a width of 1.5, the rings cover
        // 18.25 to 19.75 and 14.25 to 15.75, which leaves a gap of 2.5 points between them,
        // measured before the inset.
        Path outer = Path::oval(artwork::ringBox(frame, 38));
        outer.lineWidth = 1.5;
        artwork::strokeIn(*ctx, outer, grey->withAlphaComponent(0.5));
        artwork::fillThenStroke(*ctx, Path::oval(artwork::ringBox(frame, 30)),
                                grey->withAlphaComponent(0.1), 1.5, grey->withAlphaComponent(0.5));
    }
    ctx->drawText(zoom->string, zoom->rect);
}

}  // namespace small_lens_icons

void drawControlCenterSmallZoomFactorIcon(const gfx::Rect& frame, bool isHighlighted,
                                          std::string_view text, std::string_view shortText,
                                          double kerning) {
    small_lens_icons::drawCompactGlyph(__func__, frame, isHighlighted,
                                       [&](const gfx::Color& colour) {
        // shortText has its own fixed style, so `text` and `kerning` have no effect in this state.
        if (!isHighlighted) return small_lens_icons::compactText(shortText,
            small_lens_icons::kShortStyle, colour, false, frame);
        // Equal to kTeleOneHighlighted but for the kern, which comes from the caller. A change to
        // the common values has to be made in both places to keep the faces alike.
        const artwork::ZoomTextStyle style{small_lens_icons::kMedium, 15, kerning,
                                           small_lens_icons::kRegular, 19, -0.9, {}, 7, 20};
        return small_lens_icons::compactText(text, style, colour, true, frame);
    });
}

void drawControlCenterCameraChangeWideSmallIcon(const gfx::Rect& frame, bool isHighlighted) {
    drawControlCenterSmallZoomFactorIcon(frame, isHighlighted, "1\u00D7", "1", -2);
}

void drawControlCenterCameraChangeSecondTeleSmallIcon(const gfx::Rect& frame, bool isHighlighted) {
    drawControlCenterSmallZoomFactorIcon(frame, isHighlighted, "2\u00D7", "2", -2.2);
}

void drawControlCenterCameraChangeTeleSmallIcon(const gfx::Rect& frame, bool isHighlighted) {
    const std::string number = artwork::zoomNumberText(telephotoPower());
    // Decided on the number without its sign, so that both states agree: "2" takes the
    // one-character styles, "2.5" the longer ones.
    const bool one = artwork::isOneCharacter(number);
    small_lens_icons::drawCompactGlyph(__func__, frame, isHighlighted,
                                       [&](const gfx::Color& colour) {
        if (!isHighlighted) return small_lens_icons::compactText(number,
            one ? small_lens_icons::kTeleOne : small_lens_icons::kTeleLonger, colour, false, frame);
        return small_lens_icons::compactText(number + small_lens_icons::kTimes,
                                             one ? small_lens_icons::kTeleOneHighlighted : small_lens_icons::kTeleLongerHighlighted,
                           colour, true, frame);
    });
}

void drawControlCenterCameraChangeUltraWideSmallIcon(const gfx::Rect& frame, bool isHighlighted) {
    const std::string number = artwork::zoomNumberText(0.5);
    small_lens_icons::drawCompactGlyph(__func__, frame, isHighlighted,
                                       [&](const gfx::Color& colour) {
        if (!isHighlighted) return small_lens_icons::compactText(number,
            small_lens_icons::kUltraWide, colour, false, frame);
        return small_lens_icons::compactText(number + small_lens_icons::kTimes,
                                             small_lens_icons::kUltraWideHighlighted, colour, true,
                                             frame);
    });
}

void drawControlCenterCameraChangeDualSmallIcon(const gfx::Rect& frame, bool isHighlighted) {
    small_lens_icons::drawDualFace(__func__, frame, isHighlighted,
                                   artwork::zoomNumberText(telephotoPower()));
}

void drawControlCenterCameraChangeDualWideSmallIcon(const gfx::Rect& frame, bool isHighlighted) {
    small_lens_icons::drawDualFace(__func__, frame, isHighlighted, "1");
}

namespace artwork {

std::vector<IconEntry> smallLensIcons() {
    const gfx::Size size{64, 64};
    using Routine = void (*)(const gfx::Rect&, bool);
    // The shared glyph also takes texts and a kern, so it does not fit Routine; the sheet shows it
    // through the wide and second tele faces.
    const std::pair<const char*, Routine> routines[] = {
        {"drawControlCenterCameraChangeWideSmallIcon", drawControlCenterCameraChangeWideSmallIcon},
        {"drawControlCenterCameraChangeTeleSmallIcon", drawControlCenterCameraChangeTeleSmallIcon},
        {"drawControlCenterCameraChangeUltraWideSmallIcon",
         drawControlCenterCameraChangeUltraWideSmallIcon},
        {"drawControlCenterCameraChangeSecondTeleSmallIcon",
         drawControlCenterCameraChangeSecondTeleSmallIcon},
        {"drawControlCenterCameraChangeDualSmallIcon", drawControlCenterCameraChangeDualSmallIcon},
        {"drawControlCenterCameraChangeDualWideSmallIcon",
         drawControlCenterCameraChangeDualWideSmallIcon},
    };
    std::vector<IconEntry> icons;
    for (const auto& [name, routine] : routines) {
        // Each routine yields two entries, the highlighted one first, 12 in all. The lambda copies
        // the function pointer, so the entry does not depend on the local array once this call
        // ends.
        icons.push_back({std::string(name) + " highlighted", size,
                         [draw = routine](const gfx::Rect& f) { draw(f, true); }});
        icons.push_back({name, size, [draw = routine](const gfx::Rect& f) { draw(f,
            false); }});
    }
    return icons;
}

}  // namespace artwork
