/*
 * Paints a cog wheel, a cross and a question mark into a group rectangle in one colour. Their
 * shapes are kept as fractions of the group, so the marks scale with it, while the line widths are
 * absolute and do not. Each routine builds its paths afresh and keeps nothing between calls; what
 * matters is the order of painting within the cog wheel.
 */
#include "artwork/PanelButtonShapes.h"

#include "artwork/EdgeBox.h"
#include "artwork/IconGeometry.h"
#include "artwork/ToothedRim.h"
#include "platform/gfx/Path.h"

#include <array>

namespace artwork {

namespace panel_button_shapes {

using namespace outline_steps;

// The spokes, from the group's corners in towards the hub.
constexpr auto kSpokes = std::to_array<OutlineBar>({
    {0.25, 0.25, 0.34615, 0.34615},
    {0.75, 0.25, 0.65385, 0.34615},
    {0.65385, 0.65385, 0.75, 0.75},
    {0.34615, 0.65385, 0.25, 0.75},
});

// The question mark's hook, open, in fractions of its group.
constexpr OutlineRow kHook[] = {
    {M, 0, 0.22041},
    {C, 0.5, 0, 0, 0.07347, 0.25, 0},
    {C, 1, 0.22041, 0.75, 0, 1, 0.07347},
    {C, 0.65, 0.41633, 1, 0.31837, 0.8, 0.3618},
    {C, 0.45, 0.63673, 0.5, 0.47086, 0.45, 0.53878},
    {L, 0.45, 0.68571},
};

// The hook's stem stops at 0.68571 of the height, which leaves a gap above the dot.
constexpr EdgeBox kQuestionMarkDot{0.25, 0.82857, 0.625, 1, EdgeKind::snapped, EdgeKind::halfPoint,
                                   EdgeKind::snapped, EdgeKind::halfPoint};

}  // namespace panel_button_shapes

void paintCogWheel(gfx::Context& ctx, const gfx::Rect& group, std::span<const OutlineRow> hole,
                   double hubLineWidth, const gfx::Color& color) {
    // The spokes first, so that the wheel and the hub ring cover their ends.
    gfx::Path spokes;
    for (const OutlineBar& spoke : panel_button_shapes::kSpokes) appendBar(spokes, group, spoke);
    spokes.lineWidth = 1.5;
    strokeIn(ctx, spokes, color);

    gfx::Path wheel = outlinePath(group, toothedRimOutline());
    // Rim and hole must share one path: under the even-odd rule a point in the hole lies inside
    // two outlines and stays unfilled. This works whichever way the hole's rows run, and an empty
    // hole leaves the wheel solid.
    appendOutline(wheel, group, hole);
    wheel.usesEvenOddFillRule = true;
    fillIn(ctx, wheel, color);

    gfx::Path hub = gfx::Path::oval(snappedBox(group, 0.30769, 0.30769, 0.69231, 0.69231));
    hub.lineWidth = hubLineWidth;
    strokeIn(ctx, hub, color);
    fillIn(ctx, gfx::Path::oval(snappedBox(group, 0.46154, 0.46154, 0.53846, 0.53846)), color);
}

void strokeCrossIn(gfx::Context& ctx, const gfx::Rect& group, double lineWidth, const gfx::Color& color) {
    static constexpr auto kBars = std::to_array<OutlineBar>({{0, 0, 1, 1}, {1, 0, 0, 1}});
    for (const OutlineBar& bar : kBars) {
        gfx::Path path;
        // The diagonals run corner to corner, so their round ends reach half a line width past the
        // group's corners, 1 point at a width of 2.
        appendBar(path, group, bar);
        strokeRoundJoined(ctx, path, lineWidth, color);
    }
}

void paintQuestionMark(gfx::Context& ctx, const gfx::Rect& group, double lineWidth, const gfx::Color& color) {
    gfx::Path hook = outlinePath(group, panel_button_shapes::kHook);
    hook.lineWidth = lineWidth;
    // The hook is an open line with no way back, so its round ends must come from the cap, not
    // from a join as in the cross.
    hook.lineCapStyle = gfx::LineCap::round;
    strokeIn(ctx, hook, color);
    fillIn(ctx, gfx::Path::oval(panel_button_shapes::kQuestionMarkDot.in(group)), color);
}

}  // namespace artwork
