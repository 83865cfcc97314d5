/*
 * Paints three two-tone settings icons from constant outline tables whose points are fractions of
 * a box. Each draw routine first asks beginOrangeTwoToneIcon for a context and two colours and
 * stops if it gets none. It then derives sub-boxes from the frame, lets outlinePath scale the
 * tables into them, and fills and strokes the results. Painting runs from back to front, so the
 * order of calls decides what stays visible, and the depth cube comes last wherever it appears.
 * The page and cube painters take context and colours as arguments, so they can be called from
 * elsewhere without that start step.
 */
#include "artwork/SettingsDepthIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconShades.h"
#include "artwork/OutlineTable.h"
#include "artwork/OutlineTransforms.h"
#include "platform/gfx/Path.h"

#include <array>
#include <memory>
#include <optional>

namespace settings_depth_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

// --- Folded page --------------------------------------------------------------------------------

// The flap: along its lower edge to the rounded inner corner, up its inner side and back along
// the fold.
constexpr auto kFlap = std::to_array<OutlineRow>({
    {M, 1, 0.32},
    {L, 0.72541, 0.32},
    {C, 0.62786, 0.31438, 0.69279, 0.32, 0.65985, 0.31899},
    {C, 0.56388, 0.26948, 0.59866, 0.31017, 0.56972, 0.29051},
    {C, 0.55556, 0.19771, 0.55734, 0.24594, 0.55556, 0.22172},
    {L, 0.55556, 0},
    {L, 1, 0.32},
    {Z},
});

// Runs out and back over the same line, so it encloses no area and shows only when stroked. In the
// 18 x 25 page box it goes from (18, 8) to (10, 0), a 45° diagonal between two corners of the page
// outline.
constexpr auto kFold = std::to_array<OutlineRow>({
    {M, 1, 0.32}, {L, 0.55556, 0}, {L, 1, 0.32}, {Z},
});

// The page, from the foot of its left edge clockwise. Each rounded corner is two curves joined by
// a short straight piece at 45°, reaching 0.3397 of the width and 0.24459 of the height along its
// edges (6.11 points both ways in the 18 x 25 box of a 32-point frame).
constexpr auto kPageOutline = std::to_array<OutlineRow>({
    {M, 0, 0.75541},
    {L, 0, 0.24459},
    {C, 0.09172, 0.08071, 0, 0.15898, 0.05096, 0.11007},
    {L, 0.1121, 0.06604},
    {C, 0.3397, 0, 0.15287, 0.03669, 0.22081, 0},
    {L, 0.55556, 0},
    {L, 0.55556, 0.19771},
    {C, 0.56388, 0.26948, 0.55556, 0.22172, 0.55734, 0.24594},
    {C, 0.62786, 0.31438, 0.56972, 0.29051, 0.59866, 0.31017},
    {C, 0.72541, 0.32, 0.65985, 0.31899, 0.69279, 0.32},
    {L, 1, 0.32},
    {L, 1, 0.75541},
    {C, 0.90828, 0.91929, 1, 0.84102, 0.94904, 0.88993},
    {L, 0.8879, 0.93396},
    {C, 0.6603, 1, 0.84713, 0.96331, 0.77919, 1},
    {L, 0.3397, 1},
    {C, 0.1121, 0.93396, 0.22081, 1, 0.15287, 0.96331},
    {L, 0.09172, 0.91929},
    {C, 0, 0.75541, 0.05096, 0.88993, 0, 0.84102},
    {Z},
});

// --- Depth cube ---------------------------------------------------------------------------------

constexpr auto kHexagon = std::to_array<OutlineRow>({
    {M, 0.5, 0},
    {L, 0.93301, 0.25},
    {L, 0.93301, 0.75},
    {L, 0.5, 1},
    {L, 0.06699, 0.75},
    {L, 0.06699, 0.25},
    {Z},
});

// From the centre out to the upper right, the bottom and the upper left corner, back each time.
constexpr auto kCubeEdges = std::to_array<OutlineRow>({
    {M, 0.5, 0.5},
    {L, 0.92308, 0.26923},
    {L, 0.5, 0.5},
    {L, 0.5, 0.96154},
    {L, 0.5, 0.5},
    {L, 0.07692, 0.26923},
    {L, 0.5, 0.5},
    {Z},
});

// --- Arrows -------------------------------------------------------------------------------------

// The top right arrow: its head, an L-shaped corner mark out and back, and its shaft out and back.
constexpr auto kArrowHead = std::to_array<OutlineRow>({
    {M, 0.75, 0.02273},
    {L, 0.95455, 0.02273},
    {C, 0.97727, 0.04545, 0.9671, 0.02273, 0.97727, 0.0329},
    {L, 0.97727, 0.25},
    {L, 0.97727, 0.04545},
    {C, 0.95455, 0.02273, 0.97727, 0.0329, 0.9671, 0.02273},
    {L, 0.75, 0.02273},
    {Z},
});
// In the 22-point box of a 32-point frame the shaft runs from (16.5, 5.5) to (21, 1), ending just
// inside the rounded corner of the head, whose arms lie half a point in from the box edge.
constexpr auto kArrowShaft = std::to_array<OutlineRow>({
    {M, 0.75, 0.25}, {L, 0.95455, 0.04545}, {L, 0.75, 0.25}, {Z},
});

// --- Head and shoulders -------------------------------------------------------------------------

// Open: up the left side, over the shoulders and down the right side; the fill closes it along
// the bottom.
constexpr auto kShoulders = std::to_array<OutlineRow>({
    {M, 0.19048, 0.97619},
    {L, 0.19048, 0.85},
    {C, 0.27801, 0.72499, 0.19048, 0.79407, 0.22547, 0.74412},
    {C, 0.40618, 0.71429, 0.31186, 0.71429, 0.3433, 0.71429},
    {L, 0.51835, 0.71429},
    {C, 0.7165, 0.72364, 0.6567, 0.71429, 0.68814, 0.71429},
    {L, 0.72199, 0.72499},
    {C, 0.80952, 0.85, 0.77453, 0.74412, 0.80952, 0.79407},
    {L, 0.80952, 0.97619},
});

// Takes the path by value, so setting its width and join leaves the caller's path unchanged.
void strokeOutline(Context& ctx, Path path, double lineWidth, gfx::LineJoin join, const Color& color) {
    path.lineWidth = lineWidth;
    path.lineJoinStyle = join;
    artwork::strokeIn(ctx, path, color);
}

}  // namespace settings_depth_icons

namespace artwork {

gfx::Rect foldedPageBox(const gfx::Rect& frame) {
    return halfPointBox(frame, 0.17188, 0.10938, 0.73438, 0.89062);
}

void paintFoldedPage(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& flap,
                     const gfx::Color& outline) {
    const gfx::Rect p = foldedPageBox(frame);
    fillIn(ctx, outlinePath(p, settings_depth_icons::kFlap), flap);
    settings_depth_icons::strokeOutline(ctx, outlinePath(p, settings_depth_icons::kFold), 1,
                                        gfx::LineJoin::miter, flap);
    // Stroked last so that the outline colour lies over the flap's inner sides and over both ends
    // of the fold line.
    settings_depth_icons::strokeOutline(ctx, outlinePath(p, settings_depth_icons::kPageOutline), 1,
                                        gfx::LineJoin::round, outline);
}

gfx::Rect depthCubeBox(const gfx::Rect& frame) { return snappedBox(frame, 0.53125, 0.5, 0.9375,
    0.90625); }

void paintDepthCube(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& line,
                    const gfx::Color& dark) {
    const gfx::Rect c = depthCubeBox(frame);
    gfx::Path hexagon = outlinePath(c, settings_depth_icons::kHexagon);
    // fillThenStroke is given only a width, so the join has to be set on the path beforehand.
    hexagon.lineJoinStyle = gfx::LineJoin::round;
    // Half of the 4-point stroke falls outside the hexagon, so the dark reaches 2 points past it.
    // The 1-point rim drawn next takes up half a point of that, leaving a dark margin of 1.5
    // points that separates the cube from the picture behind.
    fillThenStroke(ctx, hexagon, dark, 4, dark);
    settings_depth_icons::strokeOutline(ctx, outlinePath(c, settings_depth_icons::kHexagon), 1,
                                        gfx::LineJoin::round, line);
    // The edges stop short of the hexagon's corners: the lower one ends at 0.96154 * 13 = 12.5,
    // half a point above the corner at 13, where it meets the inner half of the rim.
    settings_depth_icons::strokeOutline(ctx, outlinePath(c, settings_depth_icons::kCubeEdges), 1,
                                        gfx::LineJoin::miter, line);
}

}  // namespace artwork

void drawSettingsDepthMapSaveIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginOrangeTwoToneIcon(__func__, frame);
    // start is dereferenced below, so this test has to come first.
    if (!start) return;
    artwork::paintFoldedPage(*start->ctx, frame, start->shade, start->color);
    // The colour order is reversed from the call above: the page takes the shade first, the cube
    // the bright line first. Both are plain Colors, so a swap would still compile.
    artwork::paintDepthCube(*start->ctx, frame, start->color, start->shade);
}

void drawSettingsMaximumBokehIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginOrangeTwoToneIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect b = artwork::snappedBox(frame, 0.15625, 0.15625, 0.84375, 0.84375);
    // In the 22-point box the disc spans 6 to 16, a circle 10 points across around the centre.
    artwork::fillThenStroke(ctx, gfx::Path::oval(artwork::snappedBox(b, 0.27273, 0.27273, 0.72727,
        0.72727)), start->shade,
                            1, start->color);
    // Top right, bottom right, bottom left, top left.
    const std::pair<bool, bool> mirrors[] = {{false, false}, {false, true}, {true, true}, {true, false}};
    for (const auto& [acrossX, acrossY] : mirrors) {
        // Mirrors the fractions about the middle of the unit square, before they are scaled into
        // b. With {false, true} the shaft's tip (0.95455, 0.04545) becomes (0.95455, 0.95455), the
        // bottom right arrow.
        const gfx::AffineTransform mirror = artwork::mirrorAboutCentre(acrossX, acrossY);
        for (const auto& part : {artwork::transformedOutline(settings_depth_icons::kArrowHead,
            mirror),
                                 artwork::transformedOutline(settings_depth_icons::kArrowShaft,
                                     mirror)})
            artwork::strokeRoundJoined(ctx, artwork::outlinePath(b, part), 1, start->color);
    }
}

void drawSettingsPortraitEffectsMapIcon(const gfx::Rect& frame, double lineWidth) {
    const auto start = artwork::beginOrangeTwoToneIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect f = artwork::halfPointBox(frame, 0.07812, 0.17188, 0.73438, 0.82812);
    // The head's outline stays 1 point wide whatever lineWidth is.
    artwork::fillThenStroke(ctx, gfx::Path::oval(artwork::halfPointBox(f, 0.30952, 0.16667, 0.69048,
        0.54762)), start->shade,
                            1, start->color);
    // The table is open, so the fill closes along the bottom but the stroke leaves that side bare.
    // At 32 points f is 21 high and the shoulders end at 0.97619 * 21 = 20.5, exactly where a
    // 1-point frame line centred on 21 begins.
    artwork::fillThenStroke(ctx, artwork::outlinePath(f, settings_depth_icons::kShoulders),
                            start->shade, lineWidth, start->color);
    settings_depth_icons::strokeOutline(ctx, gfx::Path::roundedRect(f, 5), lineWidth,
                                        gfx::LineJoin::miter, start->color);
    // Placed from the whole frame, not from f, so the cube sits where it does in the depth map
    // icon and hangs over the rounded frame's lower right corner.
    artwork::paintDepthCube(ctx, frame, start->color, start->shade);
}

namespace artwork {

// Each string repeats the name of the routine beside it, the same name the routine passes on
// through __func__, so renaming one means changing both. withLineWidth fixes the portrait
// routine's second argument, leaving it callable with a frame alone like the other two.
std::vector<IconEntry> settingsDepthIcons() {
    const gfx::Size size{32, 32};
    return {
        {"drawSettingsDepthMapSaveIcon", size, drawSettingsDepthMapSaveIcon},
        {"drawSettingsMaximumBokehIcon", size, drawSettingsMaximumBokehIcon},
        {"drawSettingsPortraitEffectsMapIcon", size, withLineWidth(drawSettingsPortraitEffectsMapIcon, 1)},
    };
}

}  // namespace artwork
