#include "artwork/WhiteBalanceLightSourceIcons.h"

#include "artwork/EdgeBox.h"
#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <array>
#include <optional>

using artwork::appendBar;
using artwork::fillIn;
using artwork::strokeIn;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

namespace {

using Bar = artwork::OutlineBar;
using artwork::OutlineRow;
using namespace artwork::outline_steps;

constexpr artwork::EdgeKind S = artwork::EdgeKind::snapped, H = artwork::EdgeKind::halfPoint;

// Where a light-source icon takes the vertical offset of its pre-transform from.
enum class OffsetY { fromWidth, fromHeight };

// The context and "Orange" when both exist, the context scaled by 0.9 and then moved by 0.05 of
// the frame; otherwise nothing, and nothing is drawn or changed.
std::optional<artwork::IconCanvas> beginLightSourceIcon(const Rect& frame, OffsetY offsetY) {
    auto canvas = artwork::IconCanvas::withAssetColor("Orange");
    if (canvas)
        artwork::scaleThenTranslate(
            *canvas->ctx, 0.9, 0.05 * frame.width(),
            0.05 * (offsetY == OffsetY::fromHeight ? frame.height() : frame.width()));
    return canvas;
}

// --- Tungsten ---------------------------------------------------------------------------------

// The glass, clockwise from the neck's top-right corner. Its round part is the ellipse about
// (0.5, 0.6875) with radii 0.5 and 0.3125; the filament is a notch from the neck's top edge: a
// slot down to a crossbar with round ends (each end four 45° arcs).
constexpr auto kBulbGlass = std::to_array<OutlineRow>({
    {M, 0.7, 0.25},
    {L, 0.7, 0.40102},                                          // neck, right
    {C, 1, 0.6875, 0.88224, 0.45072, 1, 0.56323},               // right shoulder
    {C, 0.5, 1, 1, 0.86009, 0.77614, 1},                        // bottom
    {C, 0, 0.6875, 0.22386, 1, 0, 0.86009},
    {C, 0.22843, 0.42507, 0, 0.58147, 0.08599, 0.48265},        // left shoulder
    {C, 0.29999, 0.401, 0.25121, 0.41586, 0.27513, 0.40778},
    {L, 0.3, 0.25},                                             // neck, left
    {L, 0.43333, 0.25},                                         // into the slot
    {L, 0.43333, 0.64583},
    {L, 0.36667, 0.64583},                                      // crossbar, left end
    {C, 0.31953, 0.65803, 0.34899, 0.64583, 0.33203, 0.65022},
    {C, 0.30000, 0.68750, 0.30702, 0.66585, 0.30000, 0.67645},
    {C, 0.31953, 0.71697, 0.30000, 0.69855, 0.30702, 0.70915},
    {C, 0.36667, 0.72917, 0.33203, 0.72478, 0.34899, 0.72917},
    {L, 0.63333, 0.72917},                                      // crossbar, right end
    {C, 0.68047, 0.71697, 0.65101, 0.72917, 0.66797, 0.72478},
    {C, 0.70000, 0.68750, 0.69298, 0.70915, 0.70000, 0.69855},
    {C, 0.68047, 0.65803, 0.70000, 0.67645, 0.69298, 0.66585},
    {C, 0.63333, 0.64583, 0.66797, 0.65022, 0.65101, 0.64583},
    {L, 0.56667, 0.64583},
    {L, 0.56667, 0.25},                                         // out of the slot
    {Z},
});

// The group and the base in it: half-point sides, snapped top and bottom.
constexpr artwork::EdgeBox kBulbGroup{0.3125, 0.2, 0.6875, 0.8, H, S, H, S};
constexpr artwork::EdgeBox kBulbBase{0.3, 0, 0.7, 0.16667, H, S, H, S};

// A lamp's base: the box with its top corners rounded, closed once more.
Path lampBase(const Rect& box) {
    Path base = Path::roundedRect(box, gfx::topLeft | gfx::topRight, {2, 2});
    base.closePath();
    return base;
}

void drawTungsten(const Rect& frame) {
    const auto canvas = beginLightSourceIcon(frame, OffsetY::fromHeight);
    if (!canvas) return;
    Context& ctx = *canvas->ctx;
    const Rect g = kBulbGroup.in(frame);

    fillIn(ctx, lampBase(kBulbBase.in(g)), canvas->color);
    fillIn(ctx, artwork::outlinePath(g, kBulbGlass), canvas->color);
}

// --- Fluorescent ------------------------------------------------------------------------------

// A crossbar with two legs, each leg turning back on itself at its foot.
constexpr auto kTube = std::to_array<OutlineRow>({
    {M, 0.25, 0.3913},
    {L, 0.75, 0.3913},
    {L, 0.75, 1},
    {L, 0.75, 0.3913},
    {L, 0.25, 0.3913},
    {L, 0.25, 1},
    {L, 0.25, 0.3913},
    {Z},
});

void drawFluorescent(const Rect& frame) {
    const auto canvas = beginLightSourceIcon(frame, OffsetY::fromWidth);
    if (!canvas) return;
    Context& ctx = *canvas->ctx;
    const Rect g = artwork::snappedBox(frame, 0.375, 0.2, 0.625, 0.775);

    fillIn(ctx, lampBase(artwork::snappedBox(g, 0.2, 0, 0.8, 0.17391)), canvas->color);
    fillIn(ctx, Path::roundedRect(artwork::snappedBox(g, 0, 0.17391, 1, 0.26087), 1),
           canvas->color);

    artwork::strokeRoundJoined(ctx, artwork::outlinePath(g, kTube), 2, canvas->color);
}

// --- Daylight ---------------------------------------------------------------------------------

constexpr auto kRays = std::to_array<Bar>({
    {0.5, 0.08333, 0.5, 0},                // top
    {0.79463, 0.20537, 0.85355, 0.14645},
    {0.91667, 0.5, 1, 0.5},                // right
    {0.79463, 0.79463, 0.85355, 0.85355},
    {0.5, 0.91667, 0.5, 1},                // bottom
    {0.20537, 0.79463, 0.14645, 0.85355},
    {0.08333, 0.5, 0, 0.5},                // left
    {0.20537, 0.20537, 0.14645, 0.14645},
});

void drawDaylight(const Rect& frame) {
    const auto canvas = beginLightSourceIcon(frame, OffsetY::fromWidth);
    if (!canvas) return;
    Context& ctx = *canvas->ctx;
    const Rect g = artwork::snappedBox(frame, 0.225, 0.225, 0.775, 0.775);

    const Rect disc = artwork::snappedBox(g, 0.27273, 0.27273, 0.72727, 0.72727);
    artwork::fillThenStroke(ctx, Path::oval(disc), canvas->color, 1, canvas->color);

    Path rays;
    for (const Bar& ray : kRays) appendBar(rays, g, ray);
    artwork::strokeRoundJoined(ctx, rays, 2, canvas->color);
}

// --- Cloudy -----------------------------------------------------------------------------------

// The flat bottom: snapped left, right and top edges, a half-point bottom edge. The main puff:
// snapped across, half-point down. The side puffs: half-point edges all round.
constexpr artwork::EdgeBox kCloudBase{0.3, 0.6, 0.675, 0.7125, S, S, S, H};
constexpr artwork::EdgeBox kMainPuff{0.3, 0.2875, 0.7, 0.6875, S, H, S, H};
constexpr artwork::EdgeBox kSidePuffs[] = {{0.5375, 0.4375, 0.8125, 0.7125, H, H, H, H},
                                           {0.1875, 0.4875, 0.4125, 0.7125, H, H, H, H}};

void drawCloudy(const Rect& frame) {
    const auto canvas = beginLightSourceIcon(frame, OffsetY::fromWidth);
    if (!canvas) return;
    Context& ctx = *canvas->ctx;

    fillIn(ctx, Path::rect(kCloudBase.in(frame)), canvas->color);
    fillIn(ctx, Path::oval(kMainPuff.in(frame)), canvas->color);
    for (const artwork::EdgeBox& puff : kSidePuffs)
        fillIn(ctx, Path::oval(puff.in(frame)), canvas->color);
}

// --- Shade ------------------------------------------------------------------------------------

// Roof and walls, two open subpaths; the fill closes each along the eaves.
constexpr auto kHouse = std::to_array<OutlineRow>({
    {M, 0, 0.47368},        // roof
    {L, 0.33333, 0},
    {L, 0.66667, 0.47368},
    {M, 0.11111, 0.47368},  // walls, with the doorway
    {L, 0.11111, 0.31579},
    {L, 0.11111, 0.94737},
    {L, 0.2037, 0.94737},
    {L, 0.2037, 0.52632},
    {L, 0.46296, 0.52632},
    {L, 0.46296, 0.94737},
    {L, 0.55556, 0.94737},
    {L, 0.55556, 0.31579},
    {L, 0.55556, 0.47368},
});

// The two squares under the doorway's sides: half-point sides, snapped top and bottom.
constexpr artwork::EdgeBox kFootSquares[] = {{0.16667, 0.89474, 0.24074, 1, H, S, H, S},
                                             {0.42593, 0.89474, 0.5, 1, H, S, H, S}};

constexpr auto kShadowStrokes = std::to_array<Bar>({
    {1, 0.94737, 0.75926, 0.60526},
    {0.81481, 0.94737, 0.7037, 0.78947},
});

void drawShade(const Rect& frame) {
    const auto canvas = beginLightSourceIcon(frame, OffsetY::fromWidth);
    if (!canvas) return;
    Context& ctx = *canvas->ctx;
    const Rect g = artwork::snappedBox(frame, 0.2, 0.275, 0.875, 0.75);

    Path house = artwork::outlinePath(g, kHouse);
    fillIn(ctx, house, canvas->color);
    house.lineWidth = 2;
    house.lineCapStyle = gfx::LineCap::round;
    house.lineJoinStyle = gfx::LineJoin::round;
    strokeIn(ctx, house, canvas->color);

    for (const artwork::EdgeBox& square : kFootSquares)
        fillIn(ctx, Path::rect(square.in(g)), canvas->color);

    for (const Bar& stroke : kShadowStrokes) {
        Path path;
        appendBar(path, g, stroke);
        artwork::strokeRoundJoined(ctx, path, 2, canvas->color);
    }
}

}  // namespace

// Strip and preview twins draw the same picture in "Orange".
void drawControlStripWhiteBalanceTungstenIcon(const Rect& frame) { drawTungsten(frame); }
void drawPreviewButtonWhiteBalanceTungstenIcon(const Rect& frame) { drawTungsten(frame); }
void drawControlStripWhiteBalanceFlourescentIcon(const Rect& frame) { drawFluorescent(frame); }
void drawPreviewButtonWhiteBalanceFlourescentIcon(const Rect& frame) { drawFluorescent(frame); }
void drawControlStripWhiteBalanceDaylightIcon(const Rect& frame) { drawDaylight(frame); }
void drawPreviewButtonWhiteBalanceDaylightIcon(const Rect& frame) { drawDaylight(frame); }
void drawControlStripWhiteBalanceCloudyIcon(const Rect& frame) { drawCloudy(frame); }
void drawPreviewButtonWhiteBalanceCloudyIcon(const Rect& frame) { drawCloudy(frame); }
void drawControlStripWhiteBalanceShadeIcon(const Rect& frame) { drawShade(frame); }
void drawPreviewButtonWhiteBalanceShadeIcon(const Rect& frame) { drawShade(frame); }

namespace artwork {

std::vector<IconEntry> whiteBalanceLightSourceIcons() {
    const gfx::Size box{40, 40};
    return {
        {"drawControlStripWhiteBalanceTungstenIcon", box, drawControlStripWhiteBalanceTungstenIcon},
        {"drawPreviewButtonWhiteBalanceTungstenIcon", box, drawPreviewButtonWhiteBalanceTungstenIcon},
        {"drawControlStripWhiteBalanceFlourescentIcon", box, drawControlStripWhiteBalanceFlourescentIcon},
        {"drawPreviewButtonWhiteBalanceFlourescentIcon", box, drawPreviewButtonWhiteBalanceFlourescentIcon},
        {"drawControlStripWhiteBalanceDaylightIcon", box, drawControlStripWhiteBalanceDaylightIcon},
        {"drawPreviewButtonWhiteBalanceDaylightIcon", box, drawPreviewButtonWhiteBalanceDaylightIcon},
        {"drawControlStripWhiteBalanceCloudyIcon", box, drawControlStripWhiteBalanceCloudyIcon},
        {"drawPreviewButtonWhiteBalanceCloudyIcon", box, drawPreviewButtonWhiteBalanceCloudyIcon},
        {"drawControlStripWhiteBalanceShadeIcon", box, drawControlStripWhiteBalanceShadeIcon},
        {"drawPreviewButtonWhiteBalanceShadeIcon", box, drawPreviewButtonWhiteBalanceShadeIcon},
    };
}

}  // namespace artwork
