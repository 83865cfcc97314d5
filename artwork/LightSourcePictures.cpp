#include "artwork/LightSourcePictures.h"

#include "artwork/EdgeBox.h"
#include "artwork/IconGeometry.h"
#include "platform/gfx/Path.h"

#include <array>

namespace artwork {

namespace light_source_pictures {

using namespace outline_steps;

constexpr EdgeKind S = EdgeKind::snapped, H = EdgeKind::halfPoint;

// The bulb's group and its cap: half-point sides, snapped top and bottom.
constexpr EdgeBox kBulbGroup{0.3125, 0.2, 0.6875, 0.8, H, S, H, S};
constexpr EdgeBox kBulbCap{0.3, 0, 0.7, 0.16667, H, S, H, S};

// The tube: a crossbar with two legs, each leg out and back.
constexpr auto kTube = std::to_array<OutlineRow>({
    {M, 0.25, 0.3913}, {L, 0.75, 0.3913}, {L, 0.75, 1}, {L, 0.75, 0.3913},
    {L, 0.25, 0.3913}, {L, 0.25, 1},      {L, 0.25, 0.3913}, {Z},
});

// The sun's rays from their inner to their outer ends: top, upper right, right, lower right,
// bottom, lower left, left, upper left.
constexpr auto kRays = std::to_array<OutlineBar>({
    {0.5, 0.08333, 0.5, 0},
    {0.79463, 0.20537, 0.85355, 0.14645},
    {0.91667, 0.5, 1, 0.5},
    {0.79463, 0.79463, 0.85355, 0.85355},
    {0.5, 0.91667, 0.5, 1},
    {0.20537, 0.79463, 0.14645, 0.85355},
    {0.08333, 0.5, 0, 0.5},
    {0.20537, 0.20537, 0.14645, 0.14645},
});

// The cloud's flat base: snapped left, right and top edges, a half-point bottom edge. The top
// puff: snapped across, half-point down. The right and left puffs: half-point edges all round.
constexpr EdgeBox kCloudBase{0.3, 0.6, 0.675, 0.7125, S, S, S, H};
constexpr EdgeBox kPuffs[] = {{0.3, 0.2875, 0.7, 0.6875, S, H, S, H},
                              {0.5375, 0.4375, 0.8125, 0.7125, H, H, H, H},
                              {0.1875, 0.4875, 0.4125, 0.7125, H, H, H, H}};

// Roof and walls, two open subpaths; the fill closes each along its open side.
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

// The squares at the foot of the doorway's sides: half-point sides, snapped top and bottom.
constexpr EdgeBox kDoorFeet[] = {{0.16667, 0.89474, 0.24074, 1, H, S, H, S},
                                 {0.42593, 0.89474, 0.5, 1, H, S, H, S}};

constexpr auto kShadowStrokes = std::to_array<OutlineBar>({
    {1, 0.94737, 0.75926, 0.60526},
    {0.81481, 0.94737, 0.7037, 0.78947},
});

// A lamp's cap: the box with its top corners rounded 2 by 2.
gfx::Path lampCap(const gfx::Rect& box) {
    return gfx::Path::roundedRect(box, gfx::topLeft | gfx::topRight, {2, 2});
}

}  // namespace light_source_pictures

void paintBulbPicture(gfx::Context& ctx, const gfx::Rect& frame, std::span<const OutlineRow> glass,
                      const gfx::Color& color) {
    const gfx::Rect g = light_source_pictures::kBulbGroup.in(frame);
    fillIn(ctx, light_source_pictures::lampCap(light_source_pictures::kBulbCap.in(g)), color);
    fillIn(ctx, outlinePath(g, glass), color);
}

void paintTubePicture(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& color) {
    const gfx::Rect g = snappedBox(frame, 0.375, 0.2, 0.625, 0.775);
    fillIn(ctx, light_source_pictures::lampCap(snappedBox(g, 0.2, 0, 0.8, 0.17391)), color);
    fillIn(ctx, gfx::Path::roundedRect(snappedBox(g, 0, 0.17391, 1, 0.26087), 1), color);
    strokeRoundJoined(ctx, outlinePath(g, light_source_pictures::kTube), 2, color);
}

void paintSunPicture(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& color) {
    const gfx::Rect g = snappedBox(frame, 0.225, 0.225, 0.775, 0.775);
    fillThenStroke(ctx, gfx::Path::oval(snappedBox(g, 0.27273, 0.27273, 0.72727, 0.72727)), color, 1, color);
    gfx::Path rays;
    for (const OutlineBar& ray : light_source_pictures::kRays) appendBar(rays, g, ray);
    strokeRoundJoined(ctx, rays, 2, color);
}

void paintCloudPicture(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& color) {
    fillIn(ctx, gfx::Path::rect(light_source_pictures::kCloudBase.in(frame)), color);
    for (const EdgeBox& puff : light_source_pictures::kPuffs) fillIn(ctx,
        gfx::Path::oval(puff.in(frame)), color);
}

void paintShadePicture(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& color) {
    const gfx::Rect g = snappedBox(frame, 0.2, 0.275, 0.875, 0.75);
    gfx::Path house = outlinePath(g, light_source_pictures::kHouse);
    fillIn(ctx, house, color);
    house.lineWidth = 2;
    house.lineCapStyle = gfx::LineCap::round;
    house.lineJoinStyle = gfx::LineJoin::round;
    strokeIn(ctx, house, color);
    for (const EdgeBox& foot : light_source_pictures::kDoorFeet) fillIn(ctx,
        gfx::Path::rect(foot.in(g)), color);
    for (const OutlineBar& stroke : light_source_pictures::kShadowStrokes) {
        gfx::Path path;
        appendBar(path, g, stroke);
        strokeRoundJoined(ctx, path, 2, color);
    }
}

}  // namespace artwork
