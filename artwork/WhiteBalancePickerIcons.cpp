/*
 * Draws the dial, eyedropper, check mark and cross from constant tables of outline points, and
 * lists the drawing routines for the icon sheet. A public routine only picks the colour set and
 * the placement or line width; the shared drawing functions fetch the current context, change its
 * transform, turn tables into paths against a rectangle, then fill or stroke them. The transform
 * has to come before the painting. Since it is not undone, a caller that draws on in the same
 * context must save and restore the graphics state around the call, or the transforms accumulate.
 */
#include "artwork/WhiteBalancePickerIcons.h"

#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "artwork/QuickSettingsDrawerIcons.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <array>
#include <cmath>
#include <optional>

namespace white_balance_picker_icons {

using artwork::fillIn;
using artwork::strokeIn;
using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

using artwork::OutlineRow;
using namespace artwork::outline_steps;

// Translate by `offset`, then scale by `scale`: a point p lands at offset + scale·p.
struct TranslateThenScale {
    // In the frame's units, not a fraction; callers multiply by the frame's size first. Scaling is
    // about the context's origin: in a 40 x 40 frame at zero, offset (2.8, 3.6) and scale 0.86
    // take the ring's top from (20, 8) to (20, 10.48).
    Point offset;
    double scale;
};

void applyPlace(Context& ctx, TranslateThenScale place) {
    artwork::translateThenScale(ctx, place.offset.x, place.offset.y, place.scale);
}

// --- Presets dial -----------------------------------------------------------------------------
// Every point is a free fraction of the frame.

// The open ring: 270° of the ellipse about (0.5, 0.52071), from its lower-right end up over the
// top and down to its lower-left end; four 11.25° segments on each side, two quarters over the top.
constexpr auto kDialRing = std::to_array<OutlineRow>({
    {M, 0.72981, 0.74749},
    {C, 0.77023, 0.69889, 0.74486, 0.73263, 0.75840, 0.71635},
    {C, 0.80026, 0.64344, 0.78205, 0.68142, 0.79211, 0.66285},
    {C, 0.81876, 0.58328, 0.80841, 0.62403, 0.81460, 0.60388},
    {C, 0.82500, 0.52071, 0.82291, 0.56267, 0.82500, 0.54172},
    {C, 0.50000, 0.20000, 0.82500, 0.34359, 0.67949, 0.20000},
    {C, 0.17500, 0.52071, 0.32051, 0.20000, 0.17500, 0.34359},
    {C, 0.18124, 0.58328, 0.17500, 0.54172, 0.17709, 0.56267},
    {C, 0.19974, 0.64344, 0.18540, 0.60388, 0.19159, 0.62403},
    {C, 0.22977, 0.69889, 0.20789, 0.66285, 0.21795, 0.68142},
    {C, 0.27019, 0.74749, 0.24160, 0.71635, 0.25514, 0.73263},
});

// The indicator slot, wound counter-clockwise so that it stays open in the clockwise disc.
constexpr auto kDialSlot = std::to_array<OutlineRow>({
    {M, 0.50156, 0.375},
    {L, 0.49844, 0.375},
    {C, 0.46875, 0.40469, 0.48204, 0.375, 0.46875, 0.38829},
    {L, 0.46875, 0.49531},
    {C, 0.49844, 0.525, 0.46875, 0.51171, 0.48204, 0.525},
    {L, 0.50156, 0.525},
    {C, 0.53125, 0.49531, 0.51796, 0.525, 0.53125, 0.51171},
    {L, 0.53125, 0.40469},
    {C, 0.50156, 0.375, 0.53125, 0.38829, 0.51796, 0.375},
    {Z},
});

// The disc: radius 0.2 about (0.5, 0.525), clockwise from its rightmost point.
constexpr auto kDialDisc = std::to_array<OutlineRow>({
    {M, 0.7, 0.525},
    {C, 0.50000, 0.72500, 0.70000, 0.63546, 0.61046, 0.72500},
    {C, 0.30000, 0.52500, 0.38954, 0.72500, 0.30000, 0.63546},
    {C, 0.43776, 0.33487, 0.30000, 0.43852, 0.35557, 0.36178},
    {C, 0.50000, 0.32500, 0.45785, 0.32829, 0.47887, 0.32500},
    {C, 0.70000, 0.52500, 0.61046, 0.32500, 0.70000, 0.41454},
    {Z},
});

// Both dial sizes and both colour sets come through here: `strip` selects the canvas, `place` the
// size and position. Without a canvas nothing is drawn and no transform is applied.
void drawPresetsDial(const Rect& frame, bool strip, TranslateThenScale place) {
    const auto canvas = artwork::IconCanvas::forIconSet(strip);
    if (!canvas) return;
    Context& ctx = *canvas->ctx;
    applyPlace(ctx, place);

    // The ring is an open path, so it is stroked, and its round caps finish the two lower ends.
    // The width 2 does not grow with the frame, unlike the outline's points.
    Path ring = artwork::outlinePath(frame, kDialRing);
    ring.lineWidth = 2;
    ring.lineCapStyle = gfx::LineCap::round;
    strokeIn(ctx, ring, canvas->color);

    // Slot and disc must share one path and one fill. Their opposite windings cancel to zero
    // inside the slot, which leaves it unpainted; filled separately, the disc would cover it in
    // the same colour.
    Path knob = artwork::outlinePath(frame, kDialSlot);
    artwork::appendOutline(knob, frame, kDialDisc);
    fillIn(ctx, knob, canvas->color);
}

// --- Eyedropper -------------------------------------------------------------------------------
// A group of fixed size whose position follows the frame.

constexpr double kDropperWidth = 19.66;
constexpr double kDropperHeight = 19.65;

// Fractions of the eyedropper's own rectangle, not of the frame. A curve row gives its end point
// first, then the two control points. Controls may lie outside 0 to 1 while the curve does not:
// the last one peaks at 0.25 · 0.02981 − 0.75 · 0.00994, about 0, just at the top edge.
constexpr auto kDropperBulb = std::to_array<OutlineRow>({
    {M, 0.93424, 0.02981},
    {L, 0.9702, 0.06579},
    {C, 0.9702, 0.20973, 1.00993, 0.10554, 1.00993, 0.16998},
    {L, 0.82634, 0.35367},
    {L, 0.6465, 0.17375},
    {L, 0.79037, 0.02981},
    {C, 0.93424, 0.02981, 0.8301, -0.00994, 0.89451, -0.00994},
    {Z},
});

// The edge from (0.57457, 0.10178) to (0.89827, 0.42563) lies on the same line as the bulb's lower
// edge (x − y is about 0.4727 on both), so the two shapes meet without a gap. Moving one table
// alone would separate or overlap them.
constexpr auto kDropperCollar = std::to_array<OutlineRow>({
    {M, 0.46666, 0.20973},
    {C, 0.46666, 0.13776, 0.4468, 0.18986, 0.4468, 0.15764},
    {L, 0.50263, 0.10178},
    {C, 0.57457, 0.10178, 0.52249, 0.0819, 0.5547, 0.0819},
    {L, 0.89827, 0.42563},
    {C, 0.89827, 0.4976, 0.91813, 0.44551, 0.91813, 0.47773},
    {L, 0.8623, 0.53359},
    {C, 0.79037, 0.53359, 0.84244, 0.55346, 0.81023, 0.55346},
    {L, 0.46666, 0.20973},
    {Z},
});

// The tube, in points from its own origin (drawn against the unit rectangle).
constexpr auto kDropperTube = std::to_array<OutlineRow>({
    {M, 7.78, 0},
    {L, 0, 7.78},
    {C, 0, 10.61, -0.75, 8.65, -0.71, 9.9},
    {C, 2.83, 10.61, 0.71, 11.31, 2, 11.35},
    {L, 10.61, 2.83},
});

void drawEyedropper(const Rect& frame, bool strip, TranslateThenScale place) {
    const auto canvas = artwork::IconCanvas::forIconSet(strip);
    if (!canvas) return;
    Context& ctx = *canvas->ctx;
    const Color& color = canvas->color;
    // The floor moves the group in whole points as the frame grows, so its fractional offsets of
    // 0.46 and 0.5 stay the same. A 40 x 40 frame at zero gives 9 + 0.46 and 10 + 0.5, so the
    // origin is (9.46, 10.5). In a frame smaller than the group the floor goes negative and the
    // group overhangs at the left and top.
    const Rect g{frame.minX() + std::floor((frame.width() - kDropperWidth) * 0.46495 + 0.04) + 0.46,
                 frame.minY() + std::floor((frame.height() - kDropperHeight) * 0.51599) + 0.5,
                 kDropperWidth, kDropperHeight};
    // The rectangle above is worked out in unscaled coordinates, so the whole-point steps hold
    // before this scaling, not after it.
    applyPlace(ctx, place);

    // Stroking in the fill's colour fattens the bulb by half a point all round.
    artwork::fillThenStroke(ctx, artwork::outlinePath(g, kDropperBulb), color, 1, color);
    fillIn(ctx, artwork::outlinePath(g, kDropperCollar), color);

    // The tube's table is in points from its own origin, so it needs a translation of its own.
    // Saving and restoring keeps that move from reaching the caller, who is left with the
    // placement alone.
    ctx.saveGState();
    ctx.translateCTM(g.minX() + 0.0278 * g.width(), g.minY() + 0.43256 * g.height());
    Path tube = artwork::outlinePath(artwork::kPointUnits, kDropperTube);
    // The tube is open at both ends; square caps lengthen each by 1, half the line width.
    tube.lineCapStyle = gfx::LineCap::square;
    artwork::strokeRoundJoined(ctx, tube, 2, color);
    ctx.restoreGState();
}

// --- Check mark and cross ---------------------------------------------------------------------

// Scale by 0.9, then move by (0.1 W, 0.05 H) in the scaled space.
void applyGrayCardTransform(Context& ctx, const Rect& frame) {
    // The move is itself scaled, so it amounts to 0.09 W and 0.045 H. In a 40 x 40 frame the check
    // mark's corner goes from (17.5, 26) to (19.35, 25.2).
    artwork::scaleThenTranslate(ctx, 0.9, 0.1 * frame.width(), 0.05 * frame.height());
}

// Two closed there-and-back arms meeting at (0.4375, 0.65).
constexpr auto kCheckMark = std::to_array<OutlineRow>({
    {M, 0.2625, 0.475},
    {L, 0.4375, 0.65},
    {L, 0.2625, 0.475},
    {Z},
    {M, 0.7375, 0.35},
    {L, 0.4375, 0.65},
    {L, 0.7375, 0.35},
    {Z},
});

void drawCheckMark(const Rect& frame, double lineWidth) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    applyGrayCardTransform(*ctx, frame);
    // Each arm is a closed path without area, so its tips are joins rather than caps, and the
    // round join is what rounds them.
    artwork::strokeRoundJoined(*ctx, artwork::outlinePath(frame, kCheckMark), lineWidth,
                               Color::white());
}

// Uses the same transform as the check mark, so the two keep the same shift within equal frames.
void drawCancelCross(const Rect& frame, double lineWidth) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    applyGrayCardTransform(*ctx, frame);
    artwork::strokeCross(*ctx, frame, lineWidth, Color::white());
}

}  // namespace white_balance_picker_icons

// Scale 0.86 leaves 0.14 of the width free, and 0.07 on the left centres it; 0.09 sets the dial
// 0.02 of the height below centre.
void drawControlStripWhiteBalancePresetsIcon(const gfx::Rect& frame) {
    white_balance_picker_icons::drawPresetsDial(frame, true, {{0.07 * frame.width(),
        0.09 * frame.height()}, 0.86});
}

// All of the free 0.14 goes to the left here, so the dial sits 0.07 of the width right of centre.
void drawPreviewButtonWhiteBalancePresetsIcon(const gfx::Rect& frame) {
    white_balance_picker_icons::drawPresetsDial(frame, false, {{0.14 * frame.width(),
        0.09 * frame.height()}, 0.86});
}

// Both offsets come from the width, so in a frame that is not square the vertical one does not
// follow the height.
void drawControlStripWhiteBalancePresets2Icon(const gfx::Rect& frame) {
    white_balance_picker_icons::drawPresetsDial(frame, true, {{0.1 * frame.width(),
        0.11 * frame.width()}, 0.8});
}

void drawPreviewButtonWhiteBalancePresets2Icon(const gfx::Rect& frame) {
    white_balance_picker_icons::drawPresetsDial(frame, false, {{0.1 * frame.width(),
        0.1 * frame.width()}, 0.8});
}

void drawControlStripWhiteBalanceManualIcon(const gfx::Rect& frame) {
    white_balance_picker_icons::drawEyedropper(frame, true, {{0.07 * frame.width(),
        0.05 * frame.height()}, 0.86});
}

void drawPreviewButtonWhiteBalanceManualIcon(const gfx::Rect& frame) {
    white_balance_picker_icons::drawEyedropper(frame, false, {{0.07 * frame.width(),
        0.07 * frame.width()}, 0.86});
}

void drawControlStripManualWhiteBalanceSetIcon(const gfx::Rect& frame, double lineWidth) {
    white_balance_picker_icons::drawCheckMark(frame, lineWidth);
}

void drawPreviewButtonManualWhiteBalanceSetIcon(const gfx::Rect& frame, double lineWidth) {
    white_balance_picker_icons::drawCheckMark(frame, lineWidth);
}

void drawControlStripManualWhiteBalanceCancelIcon(const gfx::Rect& frame, double lineWidth) {
    white_balance_picker_icons::drawCancelCross(frame, lineWidth);
}

void drawPreviewButtonManualWhiteBalanceCancelIcon(const gfx::Rect& frame, double lineWidth) {
    white_balance_picker_icons::drawCancelCross(frame, lineWidth);
}

namespace artwork {

// Entries are called with a frame alone, so the routines that also take a line width are wrapped
// with a fixed one.
std::vector<IconEntry> whiteBalancePickerIcons() {
    const gfx::Size box{40, 40};
    return {
        {"drawControlStripWhiteBalancePresetsIcon", box, drawControlStripWhiteBalancePresetsIcon},
        {"drawPreviewButtonWhiteBalancePresetsIcon", box, drawPreviewButtonWhiteBalancePresetsIcon},
        {"drawControlStripWhiteBalancePresets2Icon", box, drawControlStripWhiteBalancePresets2Icon},
        {"drawPreviewButtonWhiteBalancePresets2Icon", box, drawPreviewButtonWhiteBalancePresets2Icon},
        {"drawControlStripWhiteBalanceManualIcon", box, drawControlStripWhiteBalanceManualIcon},
        {"drawPreviewButtonWhiteBalanceManualIcon", box, drawPreviewButtonWhiteBalanceManualIcon},
        {"drawControlStripManualWhiteBalanceSetIcon", box,
         withLineWidth(drawControlStripManualWhiteBalanceSetIcon, 2)},
        {"drawPreviewButtonManualWhiteBalanceSetIcon", box,
         withLineWidth(drawPreviewButtonManualWhiteBalanceSetIcon, 2)},
        {"drawControlStripManualWhiteBalanceCancelIcon", box,
         withLineWidth(drawControlStripManualWhiteBalanceCancelIcon, 2)},
        {"drawPreviewButtonManualWhiteBalanceCancelIcon", box,
         withLineWidth(drawPreviewButtonManualWhiteBalanceCancelIcon, 2)},
    };
}

}  // namespace artwork
