/*
 * Paints small quick-settings pictures into the current context: format badges of one or two
 * lines, a plain bar, and a short resolution text. The public routines with a fixed word pass it,
 * or a constant table, to a shared painter. A painter checks its context, colours and any named
 * font first and returns early if one is missing. The badge painters then enter one scaled design
 * space and lay down background shapes before words. That transform stays in force, so a caller
 * with more to draw must save and restore the context's state around the call.
 */
#include "artwork/IconText.h"
#include "artwork/QuickSettingsBadgeIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/FontFeatures.h"
#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "common/CurrentDevice.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Path.h"

#include <optional>

namespace quick_settings_badge_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

// "Orange" and its dark shade, for the badges.
struct BadgeColours {
    Color orange, dark;
};

// A missing asset gives no value at all, so a painter that gets a result can use both colours
// unchecked. The dark shade is derived from the orange, so it follows when the asset changes.
std::optional<BadgeColours> badgeColours() {
    const auto orange = artwork::assetColor("Orange");
    if (!orange) return std::nullopt;
    return BadgeColours{*orange, artwork::shadowTone(*orange, 0.2)};
}

// Scale by W/64 − 0.05, then translate by 5 % of the frame in the scaled space: a design point
// (x, y) lands at s·(x + 0.05·W, y + 0.05·H) from the context's origin.
void applyBadgeSpace(Context& ctx, const Rect& frame) {
    // For a 64-wide frame s is 0.95 and the shift 3.2 units, so design x 15 lands at 0.95 · 18.2 =
    // 17.29. The scale depends on the width alone and reaches zero at a width of 3.2.
    const double s = frame.width() / 64 - 0.05;
    ctx.scaleCTM(s, s);
    ctx.translateCTM(0.05 * frame.width(), 0.05 * frame.height());
}

gfx::Font badgeFont(double size, gfx::FontWeight weight) {
    return artwork::withRoundedAlternates(gfx::Font::systemFont(size, weight));
}

// The attributes centre the word in whatever rectangle it is drawn in, which is why the painters
// pass rectangles whose middle is x 32, the middle of the badge.
gfx::AttributedString badgeWord(std::string_view text, const gfx::Font& font, const Color& colour) {
    return gfx::AttributedString(text, artwork::centredTextAttributes(font, colour));
}

// The two-line badges: which word sits on the dark band and where.
struct TwoLineBadge {
    // Handed to beginIcon. It is kept in the table because __func__ inside the shared painter
    // would give the same name for all three badges.
    const char* routine;
    double bandY;
    // Only the corners on the badge's outer edge are rounded; the edge that meets the orange strip
    // stays straight.
    unsigned bandCorners;
    const char* formatWord;  // orange on the dark band, across the full width
    double formatTop;
    const char* secondWord;  // dark on the orange strip
    double secondTop;
};

// The band runs from y 19 to 34 in a body from 18 to 44, leaving a 1-unit rim above and a 10-unit
// strip below for the second word.
constexpr TwoLineBadge kJPEGHigh{"drawControlCenterQuickSettingsJPEGHIIcon", 19,
                                 gfx::RectCorner::topLeft | gfx::RectCorner::topRight, "JPG", 19.2,
                                 "HIGH", 33.2};
constexpr TwoLineBadge kHEIFHigh{"drawControlCenterQuickSettingsHEIFHIIcon", 19,
                                 gfx::RectCorner::topLeft | gfx::RectCorner::topRight, "HEIF", 19.2,
                                 "HIGH", 33.2};
// Here the band is at the bottom, from y 28 to 43, with the strip from 18 to 28 above it. So
// formatWord is the lower word, although it comes first in the table.
constexpr TwoLineBadge kProRAW{"drawControlCenterQuickSettingsProRAWplusIcon", 28,
                               gfx::RectCorner::bottomLeft | gfx::RectCorner::bottomRight, "RAW",
                               28.5, "PRO", 18};

void drawTwoLineBadge(const Rect& frame, const TwoLineBadge& badge) {
    const auto ctx = artwork::beginIcon(badge.routine, frame);
    if (!ctx) return;
    // Fetched before the transform is applied, so that a missing colour does not leave the badge
    // scale on the caller's context.
    const auto colours = badgeColours();
    if (!colours) return;
    applyBadgeSpace(*ctx, frame);

    // The body spans x 15 to 49 and the band 16 to 48, so one unit of orange shows on each side.
    // The band's radius of 4 is the body's 5 less that unit, which keeps the rim even round the
    // corners. Filled in the other order, the body would hide the band.
    artwork::fillIn(*ctx, Path::roundedRect({15, 18, 34, 26}, 5), colours->orange);
    artwork::fillIn(*ctx, Path::roundedRect({16, badge.bandY, 32, 15}, badge.bandCorners, {4, 4}),
                    colours->dark);

    ctx->setShouldSmoothFonts(true);
    ctx->drawText(badgeWord(badge.formatWord, badgeFont(12, gfx::FontWeight::regular), colours->orange),
                  {0, badge.formatTop, 64, 20});
    ctx->drawText(badgeWord(badge.secondWord, badgeFont(9, gfx::FontWeight::bold), colours->dark),
                  {16, badge.secondTop, 32, 12});
}

}  // namespace quick_settings_badge_icons

// Body width and font size are fixed, so the text has to be about as short as the four letters of
// the longest word used below.
void drawControlCenterFormatBadgeIcon(const gfx::Rect& frame, std::string_view text) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const auto colours = quick_settings_badge_icons::badgeColours();
    if (!colours) return;
    quick_settings_badge_icons::applyBadgeSpace(*ctx, frame);

    // Stroked and then filled: the fill covers the rim's inner half, leaving 1 unit outside.
    gfx::Path outline = gfx::Path::roundedRect({15.5, 24, 33, 16}, 4);
    outline.lineWidth = 2;
    artwork::strokeIn(*ctx, outline, colours->orange);
    artwork::fillIn(*ctx, outline, colours->dark);

    ctx->setShouldSmoothFonts(true);
    gfx::AttributedString word = quick_settings_badge_icons::badgeWord(text,
        quick_settings_badge_icons::badgeFont(12, gfx::FontWeight::regular), colours->orange);
    gfx::TextAttributes stroke;
    // The outline has the letters' own orange, so it blends with them. Its range is measured by
    // word.length(), the string's own count, not by the bytes of text.
    stroke.strokeColor = colours->orange;
    stroke.strokeWidth = -0.6;
    word.addAttributes(stroke, {0, word.length()});
    ctx->drawText(word, {0, 24.7, 64, 20});
}

void drawControlCenterQuickSettingsTIFFIcon(const gfx::Rect& frame) {
    drawControlCenterFormatBadgeIcon(frame, "TIFF");
}

void drawControlCenterQuickSettingsPNGIcon(const gfx::Rect& frame) {
    drawControlCenterFormatBadgeIcon(frame, "PNG");
}

void drawControlCenterQuickSettingsJPEGIcon(const gfx::Rect& frame) {
    drawControlCenterFormatBadgeIcon(frame, "JPG");
}

void drawControlCenterQuickSettingsRAWIcon(const gfx::Rect& frame) {
    drawControlCenterFormatBadgeIcon(frame, "RAW");
}

void drawControlCenterQuickSettingsRAWPLUSIcon(const gfx::Rect& frame) {
    drawControlCenterFormatBadgeIcon(frame, "RAW");
}

void drawControlCenterQuickSettingsHEIFIcon(const gfx::Rect& frame) {
    drawControlCenterFormatBadgeIcon(frame, "HEIF");
}

void drawControlCenterQuickSettingsJPEGHIIcon(const gfx::Rect& frame) { quick_settings_badge_icons::drawTwoLineBadge(frame, quick_settings_badge_icons::kJPEGHigh); }

void drawControlCenterQuickSettingsHEIFHIIcon(const gfx::Rect& frame) { quick_settings_badge_icons::drawTwoLineBadge(frame, quick_settings_badge_icons::kHEIFHigh); }

void drawControlCenterQuickSettingsProRAWplusIcon(const gfx::Rect& frame) {
    quick_settings_badge_icons::drawTwoLineBadge(frame, quick_settings_badge_icons::kProRAW);
}

void drawControlCenterQuickSettingsIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Grey");
    if (!canvas) return;
    if (app::isPhone()) {
        // A level bar 28 units long about the design point (32, 32).
        canvas->ctx->scaleCTM(frame.width() / 64, frame.width() / 64);
        // The radius is half the bar's thickness of 2.2, which makes the ends fully round.
        artwork::fillIn(*canvas->ctx, gfx::Path::roundedRect({18, 30.9, 28, 2.2}, 1.1),
                        canvas->color.withAlphaComponent(0.5));
        return;
    }
    // An upright bar from y 18 to 44, at the frame's midX taken as a coordinate of the scaled
    // space.
    const double h = frame.height();
    // The shift makes up for scaling about the origin, so the middle of a frame at x 0 stays put.
    // In a 32 x 32 frame k is 0.25, the shift 8 and the scale 0.5, and midX 16 lands at 8 + 8 =
    // 16. At 64 x 64 there is no shift and no scaling.
    const double k = (1 - h / 64) / 2;
    artwork::translateThenScale(*canvas->ctx, frame.width() * k, h * k, h / 64);
    artwork::fillIn(*canvas->ctx, gfx::Path::roundedRect({frame.midX() - 1.1, 18, 2.2, 26}, 1.1),
                    canvas->color);
}

void drawControlCenterMaxResolutionIcon(const gfx::Rect& frame, std::string_view text) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "White");
    if (!canvas) return;
    const auto face = artwork::requireFont("SofiaSansSemiCondensed-Regular_SemiBold", 16);
    if (!face) return;
    const gfx::Font font = artwork::withSmallCaps(*face);

    canvas->ctx->setShouldSmoothFonts(true);
    // The top is worked out for a single line: a line height of 20 in a 64-high frame would give
    // 22. The height is read from the small-capitals font because that is the one drawn.
    canvas->ctx->drawText(gfx::AttributedString(text, artwork::centredTextAttributes(font, canvas->color, 0.0)),
                          {0, (frame.height() - font.lineHeight()) / 2, frame.width(), 20});
}

void drawControlCenterMaxResolution12Icon(const gfx::Rect& frame) {
    // The no-break space keeps number and unit on one line, as the vertical centring expects.
    drawControlCenterMaxResolutionIcon(frame, "12\u00A0mp");
}

void drawControlCenterMaxResolution48Icon(const gfx::Rect& frame) {
    drawControlCenterMaxResolutionIcon(frame, "48\u00A0mp");
}

namespace artwork {

std::vector<IconEntry> quickSettingsBadgeIcons() {
    // An entry's routine takes only the frame, so the painters with a text parameter appear
    // through their fixed wrappers.
    const gfx::Size size{64, 64};
    return {
        {"drawControlCenterQuickSettingsTIFFIcon", size, drawControlCenterQuickSettingsTIFFIcon},
        {"drawControlCenterQuickSettingsPNGIcon", size, drawControlCenterQuickSettingsPNGIcon},
        {"drawControlCenterQuickSettingsJPEGIcon", size, drawControlCenterQuickSettingsJPEGIcon},
        {"drawControlCenterQuickSettingsRAWIcon", size, drawControlCenterQuickSettingsRAWIcon},
        {"drawControlCenterQuickSettingsRAWPLUSIcon", size, drawControlCenterQuickSettingsRAWPLUSIcon},
        {"drawControlCenterQuickSettingsHEIFIcon", size, drawControlCenterQuickSettingsHEIFIcon},
        {"drawControlCenterQuickSettingsJPEGHIIcon", size, drawControlCenterQuickSettingsJPEGHIIcon},
        {"drawControlCenterQuickSettingsHEIFHIIcon", size, drawControlCenterQuickSettingsHEIFHIIcon},
        {"drawControlCenterQuickSettingsProRAWplusIcon", size,
         drawControlCenterQuickSettingsProRAWplusIcon},
        {"drawControlCenterQuickSettingsIcon", size, drawControlCenterQuickSettingsIcon},
        {"drawControlCenterMaxResolution12Icon", size, drawControlCenterMaxResolution12Icon},
        {"drawControlCenterMaxResolution48Icon", size, drawControlCenterMaxResolution48Icon},
    };
}

}  // namespace artwork
