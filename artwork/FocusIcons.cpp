#include "artwork/FocusIcons.h"

#include "artwork/EdgeBox.h"
#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"

namespace focus_icons {

using artwork::OutlineRow;
using Step = artwork::OutlineStep;

constexpr double kScale = 0.86;

// Focus near, left leaf (fractions of the frame): a pointed leaf between its outer tip
// (0.26875, 0.50625) and its inner tip (0.44375, 0.68125). Each edge is close to a quarter
// circle, so the leaf fills the box between its tips; the upper edge is the lower one turned
// half a turn about the leaf's centre. The right leaf is this one mirrored.
constexpr OutlineRow kLeftLeaf[] = {
    {Step::move, 0.36186, 0.65815},
    {Step::curve, 0.42731, 0.67906, 0.38202, 0.66944, 0.4044, 0.67605},
    {Step::curve, 0.44375, 0.68125, 0.43279, 0.67978, 0.43823, 0.68103},
    {Step::curve, 0.35064, 0.52935, 0.44125, 0.61787, 0.40599, 0.56034},
    {Step::curve, 0.28519, 0.50844, 0.33048, 0.51806, 0.3081, 0.51145},
    {Step::curve, 0.26875, 0.50625, 0.27971, 0.50772, 0.27427, 0.50647},
    {Step::curve, 0.36186, 0.65815, 0.27125, 0.56963, 0.30651, 0.62716},
    {Step::close},
};

// Focus far, large peak (fractions of the group rectangle): flat base, rounded lower left
// corner and summit, and a cut right edge that turns back down to the base. The rounding
// control points lie on the flanks' tangents.
constexpr OutlineRow kLargePeak[] = {
    {Step::move, 0.40617, 1},
    {Step::line, 0.03852, 1},
    {Step::curve, 0.00591, 0.915, 0.00831, 1, -0.0101, 0.95201},
    {Step::line, 0.39048, 0.02611},
    {Step::curve, 0.45576, 0.02626, 0.40557, -0.00877, 0.44074, -0.00869},
    {Step::line, 0.62882, 0.42904},
    {Step::line, 0.64152, 0.45667},
    {Step::line, 0.6287, 0.4879},
    {Step::line, 0.41719, 0.97401},
    {Step::line, 0.40617, 1},
    {Step::close},
};

// Focus far, small peak: a rounded summit, a rounded lower right corner (the large peak's lower
// left corner mirrored), and a pointed left foot where its left flank meets the base.
constexpr OutlineRow kSmallPeak[] = {
    {Step::move, 0.73659, 0.47056},
    {Step::curve, 0.80181, 0.47056, 0.75166, 0.43574, 0.78674, 0.43574},
    {Step::line, 0.99409, 0.915},
    {Step::curve, 0.96148, 1, 1.0101, 0.95201, 0.99169, 1},
    {Step::line, 0.57691, 1},
    {Step::curve, 0.50769, 1, 0.55384, 1, 0.53076, 1},
    {Step::curve, 0.5443, 0.915, 0.51989, 0.97167, 0.5321, 0.94333},
    {Step::line, 0.73659, 0.47056},
    {Step::close},
};

// Focus magnifier ring (fractions of the frame): the outer outline, a circle of radius 0.25
// whose lower-right quarter is a square corner with a small rounding, and the inner circle of
// radius 0.225. Filled with the even-odd rule, only the band between them shows.
constexpr OutlineRow kMagnifierRing[] = {
    {Step::move, 0.75, 0.5},
    {Step::line, 0.75, 0.72512},
    {Step::curve, 0.72511, 0.75, 0.75, 0.73886, 0.73861, 0.75},
    {Step::line, 0.5, 0.75},
    {Step::curve, 0.25, 0.5, 0.36193, 0.75, 0.25, 0.63807},
    {Step::curve, 0.5, 0.25, 0.25, 0.36193, 0.36193, 0.25},
    {Step::curve, 0.75, 0.5, 0.63807, 0.25, 0.75, 0.36193},
    {Step::close},
    {Step::move, 0.5, 0.725},
    {Step::curve, 0.725, 0.5, 0.62426, 0.725, 0.725, 0.62426},
    {Step::curve, 0.5, 0.275, 0.725, 0.37574, 0.62426, 0.275},
    {Step::curve, 0.275, 0.5, 0.37574, 0.275, 0.275, 0.37574},
    {Step::curve, 0.5, 0.725, 0.275, 0.62426, 0.37574, 0.725},
    {Step::close},
};

// The plus sign's bars, each out and back so that round joins give it round ends.
constexpr OutlineRow kMagnifierHorizontalBar[] = {
    {Step::move, 0.3875, 0.5},
    {Step::line, 0.6125, 0.5},
    {Step::line, 0.3875, 0.5},
    {Step::close},
};
constexpr OutlineRow kMagnifierVerticalBar[] = {
    {Step::move, 0.5, 0.3875},
    {Step::line, 0.5, 0.6125},
    {Step::line, 0.5, 0.3875},
    {Step::close},
};

// Focus peaking eye (fractions of the group rectangle), pointed at both sides.
constexpr OutlineRow kPeakingEye[] = {
    {Step::move, 0.5, 0.18182},
    {Step::curve, 0, 0.5, 0.18966, 0.18182, 0, 0.5},
    {Step::curve, 0.5, 0.81818, 0, 0.5, 0.18966, 0.81818},
    {Step::curve, 1, 0.5, 0.81029, 0.81818, 1, 0.5},
    {Step::curve, 0.5, 0.18182, 1, 0.5, 0.81029, 0.18182},
    {Step::close},
};

// Focus near, the bloom between the leaves: snapped sides, top and bottom on three-quarter points.
constexpr artwork::EdgeBox kBloom{0.4, 0.26875, 0.6, 0.46875,
                                  artwork::EdgeKind::snapped, artwork::EdgeKind::threeQuarter,
                                  artwork::EdgeKind::snapped, artwork::EdgeKind::threeQuarter};

// The strip routines' translation of focus near and focus far: x from the height, y from the width.
gfx::Point stripTranslation(const gfx::Rect& frame) {
    return {0.07 * frame.height(), 0.07 * frame.width()};
}
gfx::Point widthTranslation(const gfx::Rect& frame) {
    return {0.07 * frame.width(), 0.07 * frame.width()};
}

void paintFocusNear(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& line,
                    gfx::Point translation) {
    artwork::translateThenScale(ctx, translation.x, translation.y, kScale);

    artwork::fillThenStroke(ctx, artwork::outlinePath(frame, kLeftLeaf), line, 1.5, line);
    artwork::fillThenStroke(ctx, artwork::outlinePath(frame, kLeftLeaf, true), line, 1.5, line);

    artwork::fillThenStroke(ctx, gfx::Path::oval(kBloom.in(frame)), line, 1.5, line);
}

void paintFocusFar(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& line,
                   gfx::Point translation) {
    const gfx::Rect group = artwork::snappedBox(frame, 0.17496, 0.25, 0.82504, 0.7);
    artwork::translateThenScale(ctx, translation.x, translation.y, kScale);

    artwork::fillIn(ctx, artwork::outlinePath(group, kLargePeak), line);
    artwork::fillIn(ctx, artwork::outlinePath(group, kSmallPeak), line);
}

void paintFocusMagnifier(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& line,
                         double lineWidth, double secondLineWidth) {
    artwork::translateThenScale(ctx, 0.07 * frame.width(), 0.07 * frame.width(), kScale);

    gfx::Path ring = artwork::outlinePath(frame, kMagnifierRing);
    ring.usesEvenOddFillRule = true;
    artwork::fillThenStroke(ctx, ring, line, secondLineWidth, line);

    artwork::strokeRoundJoined(ctx, artwork::outlinePath(frame, kMagnifierHorizontalBar), lineWidth,
                               line);
    artwork::strokeRoundJoined(ctx, artwork::outlinePath(frame, kMagnifierVerticalBar), lineWidth,
                               line);
}

void drawFocusPeaking(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::withAssetColor("Cyan");
    if (!canvas) return;
    gfx::Context& ctx = *canvas->ctx;
    const gfx::Color& cyan = canvas->color;
    const gfx::Color outline = gfx::Color::white();
    const gfx::Color dark = artwork::shadowTone(cyan, 0.6);
    const gfx::Color deep = artwork::shadowTone(cyan, 0.2);

    const gfx::Rect group = artwork::snappedBox(frame, 0.2, 0.225, 0.8, 0.775);
    artwork::translateThenScale(ctx, 0.07 * frame.width(), 0.07 * frame.width(), kScale);

    gfx::Path border =
        gfx::Path::roundedRect(artwork::snappedBox(group, 0.04167, 0, 0.95833, 1), 5);
    border.lineWidth = 2;
    artwork::strokeIn(ctx, border, dark);

    gfx::Path eye = artwork::outlinePath(group, kPeakingEye);
    artwork::fillIn(ctx, eye, deep);
    artwork::strokeRoundJoined(ctx, eye, 2, outline);

    artwork::fillIn(ctx, gfx::Path::oval(artwork::snappedBox(group, 0.25, 0.22727, 0.75, 0.77273)),
                    cyan);
    artwork::fillIn(
        ctx, gfx::Path::oval(artwork::snappedBox(group, 0.33333, 0.31818, 0.66667, 0.68182)), dark);
}

}  // namespace focus_icons

// The strip set paints in "GreyBright", the preview set in white.
void drawControlStripFocusNearIcon(const gfx::Rect& frame) {
    if (const auto canvas = artwork::IconCanvas::forIconSet(true))
        focus_icons::paintFocusNear(*canvas->ctx, frame, canvas->color,
                                    focus_icons::stripTranslation(frame));
}

void drawPreviewButtonFocusNearIcon(const gfx::Rect& frame) {
    if (const auto canvas = artwork::IconCanvas::forIconSet(false))
        focus_icons::paintFocusNear(*canvas->ctx, frame, canvas->color,
                                    focus_icons::widthTranslation(frame));
}

void drawControlStripFocusFarIcon(const gfx::Rect& frame) {
    if (const auto canvas = artwork::IconCanvas::forIconSet(true))
        focus_icons::paintFocusFar(*canvas->ctx, frame, canvas->color,
                                   focus_icons::stripTranslation(frame));
}

void drawPreviewButtonFocusFarIcon(const gfx::Rect& frame) {
    if (const auto canvas = artwork::IconCanvas::forIconSet(false))
        focus_icons::paintFocusFar(*canvas->ctx, frame, canvas->color,
                                   focus_icons::widthTranslation(frame));
}

void drawControlStripFocusMagnifierIcon(const gfx::Rect& frame, double lineWidth,
                                        double secondLineWidth) {
    if (const auto canvas = artwork::IconCanvas::forIconSet(true))
        focus_icons::paintFocusMagnifier(*canvas->ctx, frame, canvas->color, lineWidth,
                                         secondLineWidth);
}

void drawPreviewButtonFocusMagnifierIcon(const gfx::Rect& frame, double lineWidth,
                                         double secondLineWidth) {
    if (const auto canvas = artwork::IconCanvas::forIconSet(false))
        focus_icons::paintFocusMagnifier(*canvas->ctx, frame, canvas->color, lineWidth,
                                         secondLineWidth);
}

void drawControlStripFocusPeakingIcon(const gfx::Rect& frame) { focus_icons::drawFocusPeaking(frame); }

void drawPreviewButtonFocusPeakingIcon(const gfx::Rect& frame) { focus_icons::drawFocusPeaking(frame); }

namespace artwork {

std::vector<IconEntry> focusIcons() {
    const gfx::Size box{40, 40};
    return {
        {"drawControlStripFocusNearIcon", box, drawControlStripFocusNearIcon},
        {"drawPreviewButtonFocusNearIcon", box, drawPreviewButtonFocusNearIcon},
        {"drawControlStripFocusFarIcon", box, drawControlStripFocusFarIcon},
        {"drawPreviewButtonFocusFarIcon", box, drawPreviewButtonFocusFarIcon},
        {"drawControlStripFocusMagnifierIcon", box,
         [](const gfx::Rect& frame) { drawControlStripFocusMagnifierIcon(frame, 2, 1); }},
        {"drawPreviewButtonFocusMagnifierIcon", box,
         [](const gfx::Rect& frame) { drawPreviewButtonFocusMagnifierIcon(frame, 2, 1); }},
        {"drawControlStripFocusPeakingIcon", box, drawControlStripFocusPeakingIcon},
        {"drawPreviewButtonFocusPeakingIcon", box, drawPreviewButtonFocusPeakingIcon},
    };
}

}  // namespace artwork
