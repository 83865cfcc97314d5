#include "artwork/WhiteBalanceLightSourceIcons.h"

#include "artwork/IconGeometry.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <utility>

using gfx::Color;
using gfx::Context;
using gfx::Path;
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

// A stroke from its inner to its outer point and back, closed, so a round join rounds both ends.
struct Bar {
    double ax, ay, bx, by;
};

void appendBar(Path& path, const Rect& r, const Bar& b) {
    path.moveTo(artwork::freePoint(r, b.ax, b.ay));
    path.lineTo(artwork::freePoint(r, b.bx, b.by));
    path.lineTo(artwork::freePoint(r, b.ax, b.ay));
    path.closePath();
}

void fillIn(Context& ctx, const Path& path, const Color& c) {
    ctx.setFillColor(c);
    ctx.fillPath(path);
}

void strokeIn(Context& ctx, const Path& path, const Color& c) {
    ctx.setStrokeColor(c);
    ctx.strokePath(path);
}

// The box between fractions of r whose left and right edges are half-point edges and whose top
// and bottom edges are snapped.
Rect halfPointAcrossSnappedDown(const Rect& r, double a, double b, double c, double d) {
    const double left = artwork::halfPointEdge(r.minX(), r.width(), a);
    const double right = artwork::halfPointEdge(r.minX(), r.width(), c);
    const double top = artwork::snappedEdge(r.minY(), r.height(), b);
    const double bottom = artwork::snappedEdge(r.minY(), r.height(), d);
    return {left, top, right - left, bottom - top};
}

// Where a light-source icon takes the vertical offset of its pre-transform from.
enum class OffsetY { fromWidth, fromHeight };

// Looks up the context and "Orange"; when both exist, scales the context by 0.9 and then moves
// it by 0.05 of the frame, and returns them. Otherwise nothing is drawn or changed.
struct Canvas {
    std::shared_ptr<Context> ctx;
    Color orange;
};

std::optional<Canvas> beginLightSourceIcon(const Rect& frame, OffsetY offsetY) {
    auto ctx = artwork::iconContext();
    if (!ctx) return std::nullopt;
    const std::optional<Color> orange = artwork::assetColor("Orange");
    if (!orange) return std::nullopt;
    ctx->scaleCTM(0.9, 0.9);
    ctx->translateCTM(0.05 * frame.width(),
                      0.05 * (offsetY == OffsetY::fromHeight ? frame.height() : frame.width()));
    return Canvas{std::move(ctx), *orange};
}

// --- Tungsten ---------------------------------------------------------------------------------

// The glass, clockwise from the neck's top-right corner. Its round part is the ellipse about
// (0.5, 0.6875) with radii 0.5 and 0.3125; the filament is a notch from the neck's top edge: a
// slot down to a crossbar with round ends (each end four 45° arcs).
constexpr auto kBulbGlass = std::to_array<Step>({
    {Seg::move, 0.7, 0.25},
    {Seg::line, 0.7, 0.40102},                                               // neck, right
    {Seg::curve, 1, 0.6875, 0.88224, 0.45072, 1, 0.56323},                   // right shoulder
    {Seg::curve, 0.5, 1, 1, 0.86009, 0.77614, 1},                            // bottom
    {Seg::curve, 0, 0.6875, 0.22386, 1, 0, 0.86009},
    {Seg::curve, 0.22843, 0.42507, 0, 0.58147, 0.08599, 0.48265},            // left shoulder
    {Seg::curve, 0.29999, 0.401, 0.25121, 0.41586, 0.27513, 0.40778},
    {Seg::line, 0.3, 0.25},                                                  // neck, left
    {Seg::line, 0.43333, 0.25},                                              // into the slot
    {Seg::line, 0.43333, 0.64583},
    {Seg::line, 0.36667, 0.64583},                                           // crossbar, left end
    {Seg::curve, 0.31953, 0.65803, 0.34899, 0.64583, 0.33203, 0.65022},
    {Seg::curve, 0.30000, 0.68750, 0.30702, 0.66585, 0.30000, 0.67645},
    {Seg::curve, 0.31953, 0.71697, 0.30000, 0.69855, 0.30702, 0.70915},
    {Seg::curve, 0.36667, 0.72917, 0.33203, 0.72478, 0.34899, 0.72917},
    {Seg::line, 0.63333, 0.72917},                                           // crossbar, right end
    {Seg::curve, 0.68047, 0.71697, 0.65101, 0.72917, 0.66797, 0.72478},
    {Seg::curve, 0.70000, 0.68750, 0.69298, 0.70915, 0.70000, 0.69855},
    {Seg::curve, 0.68047, 0.65803, 0.70000, 0.67645, 0.69298, 0.66585},
    {Seg::curve, 0.63333, 0.64583, 0.66797, 0.65022, 0.65101, 0.64583},
    {Seg::line, 0.56667, 0.64583},
    {Seg::line, 0.56667, 0.25},                                              // out of the slot
    {Seg::close},
});

void drawTungsten(const Rect& frame) {
    const auto canvas = beginLightSourceIcon(frame, OffsetY::fromHeight);
    if (!canvas) return;
    Context& ctx = *canvas->ctx;
    const Rect g = [&] {
        const double left = artwork::halfPointEdge(frame.minX(), frame.width(), 0.3125);
        const double right = artwork::halfPointEdge(frame.minX(), frame.width(), 0.6875);
        const double top = artwork::snappedEdge(frame.minY(), frame.height(), 0.2);
        const double bottom = artwork::snappedEdge(frame.minY(), frame.height(), 0.8);
        return Rect{left, top, right - left, bottom - top};
    }();

    Path base = Path::roundedRect(halfPointAcrossSnappedDown(g, 0.3, 0, 0.7, 0.16667),
                                  gfx::topLeft | gfx::topRight, {2, 2});
    base.closePath();
    fillIn(ctx, base, canvas->orange);

    Path glass;
    appendSteps(glass, g, kBulbGlass);
    fillIn(ctx, glass, canvas->orange);
}

// --- Fluorescent ------------------------------------------------------------------------------

// A crossbar with two legs, each leg turning back on itself at its foot.
constexpr auto kTube = std::to_array<Step>({
    {Seg::move, 0.25, 0.3913},
    {Seg::line, 0.75, 0.3913},
    {Seg::line, 0.75, 1},
    {Seg::line, 0.75, 0.3913},
    {Seg::line, 0.25, 0.3913},
    {Seg::line, 0.25, 1},
    {Seg::line, 0.25, 0.3913},
    {Seg::close},
});

void drawFluorescent(const Rect& frame) {
    const auto canvas = beginLightSourceIcon(frame, OffsetY::fromWidth);
    if (!canvas) return;
    Context& ctx = *canvas->ctx;
    const Rect g = artwork::snappedBox(frame, 0.375, 0.2, 0.625, 0.775);

    Path base = Path::roundedRect(artwork::snappedBox(g, 0.2, 0, 0.8, 0.17391),
                                  gfx::topLeft | gfx::topRight, {2, 2});
    base.closePath();
    fillIn(ctx, base, canvas->orange);

    fillIn(ctx, Path::roundedRect(artwork::snappedBox(g, 0, 0.17391, 1, 0.26087), 1), canvas->orange);

    Path tube;
    appendSteps(tube, g, kTube);
    tube.lineWidth = 2;
    tube.lineJoinStyle = gfx::LineJoin::round;
    strokeIn(ctx, tube, canvas->orange);
}

// --- Daylight ---------------------------------------------------------------------------------

constexpr auto kRays = std::to_array<Bar>({
    {0.5, 0.08333, 0.5, 0},              // top
    {0.79463, 0.20537, 0.85355, 0.14645},
    {0.91667, 0.5, 1, 0.5},              // right
    {0.79463, 0.79463, 0.85355, 0.85355},
    {0.5, 0.91667, 0.5, 1},              // bottom
    {0.20537, 0.79463, 0.14645, 0.85355},
    {0.08333, 0.5, 0, 0.5},              // left
    {0.20537, 0.20537, 0.14645, 0.14645},
});

void drawDaylight(const Rect& frame) {
    const auto canvas = beginLightSourceIcon(frame, OffsetY::fromWidth);
    if (!canvas) return;
    Context& ctx = *canvas->ctx;
    const Rect g = artwork::snappedBox(frame, 0.225, 0.225, 0.775, 0.775);

    Path disc = Path::oval(artwork::snappedBox(g, 0.27273, 0.27273, 0.72727, 0.72727));
    fillIn(ctx, disc, canvas->orange);
    disc.lineWidth = 1;
    strokeIn(ctx, disc, canvas->orange);

    Path rays;
    for (const Bar& ray : kRays) appendBar(rays, g, ray);
    rays.lineWidth = 2;
    rays.lineJoinStyle = gfx::LineJoin::round;
    strokeIn(ctx, rays, canvas->orange);
}

// --- Cloudy -----------------------------------------------------------------------------------

void drawCloudy(const Rect& frame) {
    const auto canvas = beginLightSourceIcon(frame, OffsetY::fromWidth);
    if (!canvas) return;
    Context& ctx = *canvas->ctx;
    const Rect& f = frame;
    using artwork::halfPointEdge;
    using artwork::snappedEdge;

    // Flat bottom: snapped left, right and top edges, a half-point bottom edge.
    const double baseLeft = snappedEdge(f.minX(), f.width(), 0.3);
    const double baseRight = snappedEdge(f.minX(), f.width(), 0.675);
    const double baseTop = snappedEdge(f.minY(), f.height(), 0.6);
    const double baseBottom = halfPointEdge(f.minY(), f.height(), 0.7125);
    fillIn(ctx, Path::rect({baseLeft, baseTop, baseRight - baseLeft, baseBottom - baseTop}), canvas->orange);

    // Main puff: snapped across, half-point down.
    const double mainLeft = snappedEdge(f.minX(), f.width(), 0.3);
    const double mainRight = snappedEdge(f.minX(), f.width(), 0.7);
    const double mainTop = halfPointEdge(f.minY(), f.height(), 0.2875);
    const double mainBottom = halfPointEdge(f.minY(), f.height(), 0.6875);
    fillIn(ctx, Path::oval({mainLeft, mainTop, mainRight - mainLeft, mainBottom - mainTop}), canvas->orange);

    // Side puffs: half-point edges all round.
    auto halfPointBox = [&](double a, double b, double c, double d) {
        const double left = halfPointEdge(f.minX(), f.width(), a);
        const double top = halfPointEdge(f.minY(), f.height(), b);
        return Rect{left, top, halfPointEdge(f.minX(), f.width(), c) - left,
                    halfPointEdge(f.minY(), f.height(), d) - top};
    };
    fillIn(ctx, Path::oval(halfPointBox(0.5375, 0.4375, 0.8125, 0.7125)), canvas->orange);
    fillIn(ctx, Path::oval(halfPointBox(0.1875, 0.4875, 0.4125, 0.7125)), canvas->orange);
}

// --- Shade ------------------------------------------------------------------------------------

// Roof and walls, two open subpaths; the fill closes each along the eaves.
constexpr auto kHouse = std::to_array<Step>({
    {Seg::move, 0, 0.47368},                  // roof
    {Seg::line, 0.33333, 0},
    {Seg::line, 0.66667, 0.47368},
    {Seg::move, 0.11111, 0.47368},            // walls, with the doorway
    {Seg::line, 0.11111, 0.31579},
    {Seg::line, 0.11111, 0.94737},
    {Seg::line, 0.2037, 0.94737},
    {Seg::line, 0.2037, 0.52632},
    {Seg::line, 0.46296, 0.52632},
    {Seg::line, 0.46296, 0.94737},
    {Seg::line, 0.55556, 0.94737},
    {Seg::line, 0.55556, 0.31579},
    {Seg::line, 0.55556, 0.47368},
});

// Left and right edges (half-point) of the two squares under the doorway's sides.
struct Across {
    double left, right;
};
constexpr auto kFootSquares = std::to_array<Across>({{0.16667, 0.24074}, {0.42593, 0.5}});

constexpr auto kShadowStrokes = std::to_array<Bar>({
    {1, 0.94737, 0.75926, 0.60526},
    {0.81481, 0.94737, 0.7037, 0.78947},
});

void drawShade(const Rect& frame) {
    const auto canvas = beginLightSourceIcon(frame, OffsetY::fromWidth);
    if (!canvas) return;
    Context& ctx = *canvas->ctx;
    const Rect g = artwork::snappedBox(frame, 0.2, 0.275, 0.875, 0.75);

    Path house;
    appendSteps(house, g, kHouse);
    fillIn(ctx, house, canvas->orange);
    house.lineWidth = 2;
    house.lineCapStyle = gfx::LineCap::round;
    house.lineJoinStyle = gfx::LineJoin::round;
    strokeIn(ctx, house, canvas->orange);

    for (const Across& square : kFootSquares) {
        fillIn(ctx, Path::rect(halfPointAcrossSnappedDown(g, square.left, 0.89474, square.right, 1)),
               canvas->orange);
    }

    for (const Bar& stroke : kShadowStrokes) {
        Path path;
        appendBar(path, g, stroke);
        path.lineWidth = 2;
        path.lineJoinStyle = gfx::LineJoin::round;
        strokeIn(ctx, path, canvas->orange);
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
