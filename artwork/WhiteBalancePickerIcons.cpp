#include "artwork/WhiteBalancePickerIcons.h"

#include "artwork/IconGeometry.h"
#include "artwork/QuickSettingsDrawerIcons.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

namespace {

// One step of an outline, its points given as fractions of a rectangle.
enum class Seg { move, line, curve, close };
struct Step {
    Seg seg;
    double x = 0, y = 0;             // end point
    double c1x = 0, c1y = 0;         // first control point (curves)
    double c2x = 0, c2y = 0;         // second control point (curves)
};

void appendSteps(Path& path, const Rect& r, std::span<const Step> steps) {
    using artwork::freePoint;
    for (const Step& s : steps) {
        switch (s.seg) {
        case Seg::move: path.moveTo(freePoint(r, s.x, s.y)); break;
        case Seg::line: path.lineTo(freePoint(r, s.x, s.y)); break;
        case Seg::curve:
            path.curveTo(freePoint(r, s.x, s.y), freePoint(r, s.c1x, s.c1y), freePoint(r, s.c2x, s.c2y));
            break;
        case Seg::close: path.closePath(); break;
        }
    }
}

void fillIn(Context& ctx, const Path& path, const Color& c) {
    ctx.setFillColor(c);
    ctx.fillPath(path);
}

void strokeIn(Context& ctx, const Path& path, const Color& c) {
    ctx.setStrokeColor(c);
    ctx.strokePath(path);
}

const Color kWhite{1, 1, 1, 1};

// Translate by `offset`, then scale by `scale`: a point p lands at offset + scale·p.
struct TranslateThenScale {
    Point offset;
    double scale;
};

// --- Presets dial -----------------------------------------------------------------------------
// Every point is a free fraction of the frame.

// The open ring: 270° of the ellipse about (0.5, 0.52071), from its lower-right end up over the
// top and down to its lower-left end; four 11.25° segments on each side, two quarters over the top.
constexpr auto kDialRing = std::to_array<Step>({
    {Seg::move, 0.72981, 0.74749},
    {Seg::curve, 0.77023, 0.69889, 0.74486, 0.73263, 0.75840, 0.71635},
    {Seg::curve, 0.80026, 0.64344, 0.78205, 0.68142, 0.79211, 0.66285},
    {Seg::curve, 0.81876, 0.58328, 0.80841, 0.62403, 0.81460, 0.60388},
    {Seg::curve, 0.82500, 0.52071, 0.82291, 0.56267, 0.82500, 0.54172},
    {Seg::curve, 0.50000, 0.20000, 0.82500, 0.34359, 0.67949, 0.20000},
    {Seg::curve, 0.17500, 0.52071, 0.32051, 0.20000, 0.17500, 0.34359},
    {Seg::curve, 0.18124, 0.58328, 0.17500, 0.54172, 0.17709, 0.56267},
    {Seg::curve, 0.19974, 0.64344, 0.18540, 0.60388, 0.19159, 0.62403},
    {Seg::curve, 0.22977, 0.69889, 0.20789, 0.66285, 0.21795, 0.68142},
    {Seg::curve, 0.27019, 0.74749, 0.24160, 0.71635, 0.25514, 0.73263},
});

// The indicator slot, wound counter-clockwise so that it stays open in the clockwise disc.
constexpr auto kDialSlot = std::to_array<Step>({
    {Seg::move, 0.50156, 0.375},
    {Seg::line, 0.49844, 0.375},
    {Seg::curve, 0.46875, 0.40469, 0.48204, 0.375, 0.46875, 0.38829},
    {Seg::line, 0.46875, 0.49531},
    {Seg::curve, 0.49844, 0.525, 0.46875, 0.51171, 0.48204, 0.525},
    {Seg::line, 0.50156, 0.525},
    {Seg::curve, 0.53125, 0.49531, 0.51796, 0.525, 0.53125, 0.51171},
    {Seg::line, 0.53125, 0.40469},
    {Seg::curve, 0.50156, 0.375, 0.53125, 0.38829, 0.51796, 0.375},
    {Seg::close},
});

// The disc: radius 0.2 about (0.5, 0.525), clockwise from its rightmost point.
constexpr auto kDialDisc = std::to_array<Step>({
    {Seg::move, 0.7, 0.525},
    {Seg::curve, 0.50000, 0.72500, 0.70000, 0.63546, 0.61046, 0.72500},
    {Seg::curve, 0.30000, 0.52500, 0.38954, 0.72500, 0.30000, 0.63546},
    {Seg::curve, 0.43776, 0.33487, 0.30000, 0.43852, 0.35557, 0.36178},
    {Seg::curve, 0.50000, 0.32500, 0.45785, 0.32829, 0.47887, 0.32500},
    {Seg::curve, 0.70000, 0.52500, 0.61046, 0.32500, 0.70000, 0.41454},
    {Seg::close},
});

void drawPresetsDial(const Rect& frame, const std::optional<Color>& color, TranslateThenScale place) {
    const auto ctx = artwork::iconContext();
    if (!ctx || !color) return;
    ctx->translateCTM(place.offset.x, place.offset.y);
    ctx->scaleCTM(place.scale, place.scale);

    Path ring;
    appendSteps(ring, frame, kDialRing);
    ring.lineWidth = 2;
    ring.lineCapStyle = gfx::LineCap::round;
    strokeIn(*ctx, ring, *color);

    Path knob;
    appendSteps(knob, frame, kDialSlot);
    appendSteps(knob, frame, kDialDisc);
    fillIn(*ctx, knob, *color);
}

// --- Eyedropper -------------------------------------------------------------------------------
// A group of fixed size whose position follows the frame.

constexpr double kDropperWidth = 19.66;
constexpr double kDropperHeight = 19.65;

constexpr auto kDropperBulb = std::to_array<Step>({
    {Seg::move, 0.93424, 0.02981},
    {Seg::line, 0.9702, 0.06579},
    {Seg::curve, 0.9702, 0.20973, 1.00993, 0.10554, 1.00993, 0.16998},
    {Seg::line, 0.82634, 0.35367},
    {Seg::line, 0.6465, 0.17375},
    {Seg::line, 0.79037, 0.02981},
    {Seg::curve, 0.93424, 0.02981, 0.8301, -0.00994, 0.89451, -0.00994},
    {Seg::close},
});

constexpr auto kDropperCollar = std::to_array<Step>({
    {Seg::move, 0.46666, 0.20973},
    {Seg::curve, 0.46666, 0.13776, 0.4468, 0.18986, 0.4468, 0.15764},
    {Seg::line, 0.50263, 0.10178},
    {Seg::curve, 0.57457, 0.10178, 0.52249, 0.0819, 0.5547, 0.0819},
    {Seg::line, 0.89827, 0.42563},
    {Seg::curve, 0.89827, 0.4976, 0.91813, 0.44551, 0.91813, 0.47773},
    {Seg::line, 0.8623, 0.53359},
    {Seg::curve, 0.79037, 0.53359, 0.84244, 0.55346, 0.81023, 0.55346},
    {Seg::line, 0.46666, 0.20973},
    {Seg::close},
});

// The tube, in points from its own origin (drawn against the unit rectangle).
constexpr auto kDropperTube = std::to_array<Step>({
    {Seg::move, 7.78, 0},
    {Seg::line, 0, 7.78},
    {Seg::curve, 0, 10.61, -0.75, 8.65, -0.71, 9.9},
    {Seg::curve, 2.83, 10.61, 0.71, 11.31, 2, 11.35},
    {Seg::line, 10.61, 2.83},
});

void drawEyedropper(const Rect& frame, const std::optional<Color>& color, TranslateThenScale place) {
    const auto ctx = artwork::iconContext();
    if (!ctx || !color) return;
    const Rect g{frame.minX() + std::floor((frame.width() - kDropperWidth) * 0.46495 + 0.04) + 0.46,
                 frame.minY() + std::floor((frame.height() - kDropperHeight) * 0.51599) + 0.5,
                 kDropperWidth, kDropperHeight};
    ctx->translateCTM(place.offset.x, place.offset.y);
    ctx->scaleCTM(place.scale, place.scale);

    Path bulb;
    appendSteps(bulb, g, kDropperBulb);
    fillIn(*ctx, bulb, *color);
    bulb.lineWidth = 1;
    strokeIn(*ctx, bulb, *color);

    Path collar;
    appendSteps(collar, g, kDropperCollar);
    fillIn(*ctx, collar, *color);

    ctx->saveGState();
    ctx->translateCTM(g.minX() + 0.0278 * g.width(), g.minY() + 0.43256 * g.height());
    Path tube;
    appendSteps(tube, Rect{0, 0, 1, 1}, kDropperTube);
    tube.lineWidth = 2;
    tube.lineCapStyle = gfx::LineCap::square;
    tube.lineJoinStyle = gfx::LineJoin::round;
    strokeIn(*ctx, tube, *color);
    ctx->restoreGState();
}

// --- Check mark and cross ---------------------------------------------------------------------

// Scale by 0.9, then move by (0.1 W, 0.05 H) in the scaled space.
void applyGrayCardTransform(Context& ctx, const Rect& frame) {
    ctx.scaleCTM(0.9, 0.9);
    ctx.translateCTM(0.1 * frame.width(), 0.05 * frame.height());
}

// Two closed there-and-back arms meeting at (0.4375, 0.65).
constexpr auto kCheckMark = std::to_array<Step>({
    {Seg::move, 0.2625, 0.475},
    {Seg::line, 0.4375, 0.65},
    {Seg::line, 0.2625, 0.475},
    {Seg::close},
    {Seg::move, 0.7375, 0.35},
    {Seg::line, 0.4375, 0.65},
    {Seg::line, 0.7375, 0.35},
    {Seg::close},
});

void drawCheckMark(const Rect& frame, double lineWidth) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    const Color color = kWhite;
    applyGrayCardTransform(*ctx, frame);
    Path check;
    appendSteps(check, frame, kCheckMark);
    check.lineWidth = lineWidth;
    check.lineJoinStyle = gfx::LineJoin::round;
    strokeIn(*ctx, check, color);
}

void drawCancelCross(const Rect& frame, double lineWidth) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    const Color color = kWhite;
    applyGrayCardTransform(*ctx, frame);
    artwork::strokeCross(*ctx, frame, lineWidth, color);
}

}  // namespace

void drawControlStripWhiteBalancePresetsIcon(const Rect& frame) {
    drawPresetsDial(frame, artwork::assetColor("GreyBright"),
                    {{0.07 * frame.width(), 0.09 * frame.height()}, 0.86});
}

void drawPreviewButtonWhiteBalancePresetsIcon(const Rect& frame) {
    drawPresetsDial(frame, kWhite, {{0.14 * frame.width(), 0.09 * frame.height()}, 0.86});
}

void drawControlStripWhiteBalancePresets2Icon(const Rect& frame) {
    drawPresetsDial(frame, artwork::assetColor("GreyBright"),
                    {{0.1 * frame.width(), 0.11 * frame.width()}, 0.8});
}

void drawPreviewButtonWhiteBalancePresets2Icon(const Rect& frame) {
    drawPresetsDial(frame, kWhite, {{0.1 * frame.width(), 0.1 * frame.width()}, 0.8});
}

void drawControlStripWhiteBalanceManualIcon(const Rect& frame) {
    drawEyedropper(frame, artwork::assetColor("GreyBright"),
                   {{0.07 * frame.width(), 0.05 * frame.height()}, 0.86});
}

void drawPreviewButtonWhiteBalanceManualIcon(const Rect& frame) {
    drawEyedropper(frame, kWhite, {{0.07 * frame.width(), 0.07 * frame.width()}, 0.86});
}

void drawControlStripManualWhiteBalanceSetIcon(const Rect& frame, double lineWidth) {
    drawCheckMark(frame, lineWidth);
}

void drawPreviewButtonManualWhiteBalanceSetIcon(const Rect& frame, double lineWidth) {
    drawCheckMark(frame, lineWidth);
}

void drawControlStripManualWhiteBalanceCancelIcon(const Rect& frame, double lineWidth) {
    drawCancelCross(frame, lineWidth);
}

void drawPreviewButtonManualWhiteBalanceCancelIcon(const Rect& frame, double lineWidth) {
    drawCancelCross(frame, lineWidth);
}

namespace artwork {

std::vector<IconEntry> whiteBalancePickerIcons() {
    const gfx::Size box{40, 40};
    auto withWidth2 = [](void (*routine)(const Rect&, double)) {
        return [routine](const Rect& frame) { routine(frame, 2); };
    };
    return {
        {"drawControlStripWhiteBalancePresetsIcon", box, drawControlStripWhiteBalancePresetsIcon},
        {"drawPreviewButtonWhiteBalancePresetsIcon", box, drawPreviewButtonWhiteBalancePresetsIcon},
        {"drawControlStripWhiteBalancePresets2Icon", box, drawControlStripWhiteBalancePresets2Icon},
        {"drawPreviewButtonWhiteBalancePresets2Icon", box, drawPreviewButtonWhiteBalancePresets2Icon},
        {"drawControlStripWhiteBalanceManualIcon", box, drawControlStripWhiteBalanceManualIcon},
        {"drawPreviewButtonWhiteBalanceManualIcon", box, drawPreviewButtonWhiteBalanceManualIcon},
        {"drawControlStripManualWhiteBalanceSetIcon", box, withWidth2(drawControlStripManualWhiteBalanceSetIcon)},
        {"drawPreviewButtonManualWhiteBalanceSetIcon", box, withWidth2(drawPreviewButtonManualWhiteBalanceSetIcon)},
        {"drawControlStripManualWhiteBalanceCancelIcon", box,
         withWidth2(drawControlStripManualWhiteBalanceCancelIcon)},
        {"drawPreviewButtonManualWhiteBalanceCancelIcon", box,
         withWidth2(drawPreviewButtonManualWhiteBalanceCancelIcon)},
    };
}

}  // namespace artwork
