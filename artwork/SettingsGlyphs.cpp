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

// The opening: a hexagon whose top and bottom sides lie 0.28243 and its slanted sides 0.27 from
// the centre. Going round clockwise, every side runs on past the corner where it ends as a slit
// 0.05946 wide (between the side's own line and a parallel one nearer the centre) that ends 0.0742
// beyond the corner in a round tip; the slit's inner edge then meets the next side. The bottom
// slit runs left to 0.27709, the top one right to 0.72291; the figure is point-symmetric about the
// centre and starts on the lower left side.
constexpr auto kApertureOpening = std::to_array<OutlineRow>({
    {M, 0.19697, 0.51513},
    {L, 0.15113, 0.43574},  // lower left side, on up to the left
    {C, 0.20262, 0.40601, 0.13131, 0.40141, 0.1828, 0.37168},
    {L, 0.22256, 0.44054},
    {L, 0.38839, 0.15331},  // upper left side, on up to the right
    {C, 0.43989, 0.18304, 0.40821, 0.11898, 0.45971, 0.14871},
    {L, 0.41995, 0.21757},
    {L, 0.72291, 0.21757},  // top, on to the right
    {C, 0.72291, 0.27703, 0.76255, 0.21757, 0.76255, 0.27703},
    {L, 0.68304, 0.27703},
    {L, 0.84887, 0.56426},  // upper right side, on down to the right
    {C, 0.79738, 0.59399, 0.86869, 0.59859, 0.8172, 0.62832},
    {L, 0.77744, 0.55946},
    {L, 0.61161, 0.84669},  // lower right side, on down to the left
    {C, 0.56011, 0.81696, 0.59179, 0.88102, 0.54029, 0.85129},
    {L, 0.58005, 0.78243},
    {L, 0.27709, 0.78243},  // bottom, on to the left
    {C, 0.27709, 0.72297, 0.23745, 0.78243, 0.23745, 0.72297},
    {L, 0.31696, 0.72297},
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
