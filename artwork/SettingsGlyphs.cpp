#include "artwork/SettingsGlyphs.h"

#include "artwork/EllipseArcs.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Path.h"

#include <array>

namespace settings_glyphs {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

// --- Aperture -----------------------------------------------------------------------------------

// The disc, clockwise on screen from its bottom point.
constexpr artwork::EllipseArcs kApertureDisc{0.5, 0.5, 0.40476, 0.40476, artwork::AxisPoint::bottom,
                                             true};

// The opening: a hexagon with its top and bottom sides 0.28243 from the centre and its slanted
// sides at 60°, whose left and right corners lie at (0.1921, 0.51513) and (0.8079, 0.48487).
// Going round clockwise from the left corner, every side runs on past the corner where it ends as
// a slit 0.05946 wide (between the side's own line and a parallel one nearer the centre) that ends
// in a round tip; the slit's inner edge then meets the next side. The bottom slit runs left to
// 0.27709, the top one right to 0.72291; the figure is point-symmetric about the centre. Sixteen
// straight pieces: the slanted sides break at their corners, the top and bottom run on unbroken.
constexpr auto kApertureOpening = std::to_array<OutlineRow>({
    {M, 0.1921, 0.51513},
    {L, 0.15, 0.44221},
    {C, 0.20149, 0.41248, 0.13018, 0.40788, 0.18167, 0.37815},
    {L, 0.22643, 0.45567},
    {L, 0.3639, 0.21757},
    {L, 0.3969, 0.16041},
    {C, 0.44839, 0.19014, 0.41672, 0.12608, 0.46821, 0.15581},
    {L, 0.43255, 0.21757},
    {L, 0.72291, 0.21757},
    {C, 0.72291, 0.27703, 0.76255, 0.21757, 0.76255, 0.27703},
    {L, 0.6879, 0.27703},
    {L, 0.8079, 0.48487},
    {L, 0.85, 0.55779},
    {C, 0.79851, 0.58752, 0.86982, 0.59212, 0.81833, 0.62185},
    {L, 0.77357, 0.54433},
    {L, 0.6361, 0.78243},
    {L, 0.6031, 0.83959},
    {C, 0.55161, 0.80986, 0.58328, 0.87392, 0.53179, 0.84419},
    {L, 0.56745, 0.78243},
    {L, 0.27709, 0.78243},
    {C, 0.27709, 0.72297, 0.23745, 0.78243, 0.23745, 0.72297},
    {L, 0.3121, 0.72297},
    {Z},
});

// --- Thermometer --------------------------------------------------------------------------------

// From the foot of the tube's left side round the bulb (a half ellipse about (0.5, 0.75)), up the
// right side and over the round top.
constexpr auto kThermometer = std::to_array<OutlineRow>({
    {M, 0.25, 0.53345},
    {C, 0, 0.75, 0.10055, 0.57668, 0, 0.65747},
    {C, 0.5, 1, 0, 0.88807, 0.22386, 1},
    {C, 1, 0.75, 0.77614, 1, 1, 0.88807},
    {C, 0.75, 0.53345, 1, 0.65747, 0.89945, 0.57668},
    {L, 0.75, 0.125},
    {C, 0.5, 0, 0.75, 0.05596, 0.63807, 0},
    {C, 0.25, 0.125, 0.36193, 0, 0.25, 0.05596},
    {Z},
});

constexpr auto kColumn = std::to_array<OutlineRow>({
    {M, 0.5, 0.75}, {L, 0.5, 0.15001}, {L, 0.5, 0.75}, {Z},
});

}  // namespace settings_glyphs

namespace artwork {

void paintAperture(gfx::Context& ctx, const gfx::Rect& box, const gfx::Color& ring,
                   const gfx::Color& fill) {
    gfx::Path rim = gfx::Path::oval(snappedBox(box, 0, 0, 1, 1));
    rim.lineWidth = 1;
    strokeIn(ctx, rim, ring);
    gfx::Path disc = settings_glyphs::kApertureDisc.in(box);
    appendOutline(disc, box, settings_glyphs::kApertureOpening);
    disc.usesEvenOddFillRule = true;
    fillIn(ctx, disc, fill);
}

void paintThermometer(gfx::Context& ctx, const gfx::Rect& box, const gfx::Color& outline,
                      const gfx::Color& grey) {
    strokeRoundJoined(ctx, outlinePath(box, settings_glyphs::kThermometer), 1, outline);
    gfx::Path column = outlinePath(box, settings_glyphs::kColumn);
    column.lineWidth = 1;
    strokeIn(ctx, column, grey);
    fillIn(ctx, gfx::Path::oval(snappedBox(box, 0.2, 0.60001, 0.8, 0.9)), grey);
    fillIn(ctx, gfx::Path::roundedRect(snappedBox(box, 0.9, 0.15001, 1, 0.45001), 0.5), grey);
}

void paintFocusSquare(gfx::Context& ctx, const gfx::Rect& box, const gfx::Color& line,
                      const gfx::Color& centre,
                      bool outlineCentre) {
    gfx::Path square = gfx::Path::roundedRect(snappedBox(box, 0, 0, 1, 1), 4);
    square.lineWidth = 1;
    strokeIn(ctx, square, line);
    const gfx::Path middle = gfx::Path::roundedRect(halfPointBox(box, 0.34211, 0.34211, 0.65789,
        0.65789), 1);
    if (outlineCentre)
        fillThenStroke(ctx, middle, centre, 1, centre);
    else
        fillIn(ctx, middle, centre);
}

}  // namespace artwork
