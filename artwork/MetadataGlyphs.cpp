#include "artwork/MetadataGlyphs.h"

#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <iterator>
#include <optional>
#include <vector>

namespace metadata_glyphs {

// Outlines are kept as outline tables of fractions of the frame (of a 32 x 32 design; of
// 72 x 72 for the play glyph).
using artwork::OutlineRow;
using artwork::outlinePath;
using namespace artwork::outline_steps;

// Boxes between fractions of the frame: snapped, on half points, or free (the circles drawn
// through fractions).
using artwork::BoxFractions;
using artwork::freeBox;
using artwork::halfPointBox;
using artwork::snappedBox;

// A mark: a closed path from one end to the other and back, whose ends come out round under a
// round join.
gfx::Path mark(const gfx::Rect& f, double x0, double y0, double x1, double y1) {
    gfx::Path path;
    path.moveTo(artwork::freePoint(f, x0, y0));
    path.lineTo(artwork::freePoint(f, x1, y1));
    path.closePath();
    return path;
}

void strokeWith(gfx::Path& path, double lineWidth, gfx::LineJoin join) {
    path.lineWidth = lineWidth;
    path.lineJoinStyle = join;
    path.stroke();
}

void fillEvenOdd(gfx::Path& path) {
    path.usesEvenOddFillRule = true;
    path.fill();
}

// Looks up the context and "Orange" and, when both are there, shrinks the drawing to 90% and
// moves it by 0.05 of the frame's width on both axes (inside the scaled space), leaving that
// transform in force. Returns "Orange", set as the stroke colour, or nothing when the glyph
// cannot be drawn.
std::optional<gfx::Color> beginGlyph(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::withAssetColor("Orange");
    if (!canvas) return std::nullopt;
    artwork::scaleThenTranslate(*canvas->ctx, 0.9, 0.05 * frame.width(), 0.05 * frame.width());
    canvas->color.setStroke();
    return canvas->color;
}

// Aperture: the lens ring, and the iris disc (radius 0.3125 about the centre) with its opening.
// The opening is a hexagon, top and bottom sides at 0.27188 and 0.72812 and slanting sides 0.221
// from the centre, each side running on past one corner (clockwise) as a slot 0.048 wide that
// ends in a round cap about 0.296 from the centre; a half turn maps it onto itself.
constexpr BoxFractions kApertureRing{0.125, 0.125, 0.875, 0.875};
constexpr BoxFractions kIrisDisc{0.1875, 0.1875, 0.8125, 0.8125};
constexpr OutlineRow kIrisOpening[] = {
    {M, 0.43065, 0.27188},
    {L, 0.6813, 0.27188},
    {C, 0.70474, 0.29531, 0.69425, 0.27188, 0.70474, 0.28237},
    {C, 0.6813, 0.31875, 0.70474, 0.30826, 0.69425, 0.31875},
    {L, 0.65054, 0.31875},
    {L, 0.78591, 0.55322},
    {C, 0.77733, 0.58523, 0.79239, 0.56443, 0.78854, 0.57876},
    {C, 0.74532, 0.57665, 0.76612, 0.5917, 0.75179, 0.58786},
    {L, 0.72813, 0.54688},
    {L, 0.59687, 0.77422},
    {C, 0.56485, 0.78279, 0.5904, 0.78543, 0.57606, 0.78927},
    {C, 0.55628, 0.75078, 0.55364, 0.77632, 0.5498, 0.76199},
    {L, 0.56935, 0.72812},
    {L, 0.3187, 0.72812},
    {C, 0.29526, 0.70469, 0.30575, 0.72812, 0.29526, 0.71763},
    {C, 0.3187, 0.68125, 0.29526, 0.69174, 0.30575, 0.68125},
    {L, 0.34946, 0.68125},
    {L, 0.21409, 0.44678},
    {C, 0.22267, 0.41477, 0.20761, 0.43557, 0.21146, 0.42124},
    {C, 0.25468, 0.42335, 0.23388, 0.4083, 0.24821, 0.41214},
    {L, 0.27187, 0.45312},
    {L, 0.40313, 0.22578},
    {C, 0.43515, 0.21721, 0.4096, 0.21457, 0.42394, 0.21073},
    {C, 0.44372, 0.24922, 0.44636, 0.22368, 0.4502, 0.23801},
    {L, 0.43065, 0.27188},
    {Z},
};

// Duration: the stopwatch's dial and hub, and the right half of the ring of radius 0.28125 to
// 0.1875 about the centre, from 12 o'clock clockwise to 6 o'clock.
constexpr BoxFractions kDial{0.14062, 0.14062, 0.85938, 0.85938};
constexpr BoxFractions kHub{0.4375, 0.4375, 0.5625, 0.5625};
constexpr OutlineRow kSweptBand[] = {
    {M, 0.5, 0.21875},
    {C, 0.78125, 0.5, 0.65533, 0.21875, 0.78125, 0.34467},
    {C, 0.5, 0.78125, 0.78125, 0.65533, 0.65533, 0.78125},
    {L, 0.5, 0.6875},
    {C, 0.6875, 0.5, 0.60355, 0.6875, 0.6875, 0.60355},
    {C, 0.5, 0.3125, 0.6875, 0.39645, 0.60355, 0.3125},
    {Z},
};

// ISO: three columns of five dots of radius 0.03125, each column one path with its own alpha;
// the divider and the panel.
constexpr double kDotRadius = 0.03125;
constexpr double kDotRows[] = {0.25, 0.375, 0.5, 0.625, 0.75};
struct DotColumn {
    double x;
    double alpha;
};
constexpr DotColumn kDotColumns[] = {{0.5, 0.8}, {0.375, 0.6}, {0.25, 0.4}};
constexpr BoxFractions kPanel{0.14062, 0.14062, 0.85938, 0.85938};
constexpr double kPanelRadius = 4.5;

// Focal length: the faint wedge with its bulging end, the two arms out and back through the
// vertex, and the arc beyond them, out and back.
constexpr OutlineRow kFieldOfView[] = {
    {M, 0.29688, 0.5},
    {L, 0.67188, 0.21875},
    {C, 0.67188, 0.78125, 0.75521, 0.40625, 0.75521, 0.59375},
    {Z},
};
constexpr OutlineRow kAngleArms[] = {
    {M, 0.67188, 0.14062},
    {L, 0.20312, 0.5},
    {L, 0.67188, 0.85938},
    {L, 0.20312, 0.5},
    {Z},
};
constexpr OutlineRow kAngleArc[] = {
    {M, 0.73438, 0.20312},
    {C, 0.73438, 0.79688, 0.81771, 0.40104, 0.81771, 0.59896},
    {C, 0.73438, 0.20312, 0.81771, 0.59896, 0.81771, 0.40104},
    {Z},
};

// White balance: the thermometer's outline (tube with a half-round top, opening at 0.50946 into
// the bulb of radius 0.1875 about 0.5, 0.67188), then the mercury's disc and column.
constexpr OutlineRow kThermometer[] = {
    {M, 0.59375, 0.50946},
    {L, 0.59375, 0.23438},
    {C, 0.5, 0.14062, 0.59375, 0.1826, 0.55178, 0.14062},
    {C, 0.40625, 0.23438, 0.44822, 0.14062, 0.40625, 0.1826},
    {L, 0.40625, 0.50946},
    {C, 0.31889, 0.7204, 0.33276, 0.55193, 0.29692, 0.63843},
    {C, 0.5, 0.85938, 0.34085, 0.80238, 0.41514, 0.85938},
    {C, 0.68111, 0.7204, 0.58486, 0.85938, 0.65915, 0.80238},
    {C, 0.59375, 0.50946, 0.70308, 0.63843, 0.66724, 0.55193},
    {Z},
};

constexpr BoxFractions kMercuryDisc{0.375, 0.54688, 0.625, 0.79688};
constexpr BoxFractions kMercuryColumn{0.46875, 0.25, 0.53125, 0.6875};

// Flash: the six corners of the bolt.
constexpr OutlineRow kBolt[] = {
    {M, 0.39062, 0.51562},
    {L, 0.54688, 0.14062},
    {L, 0.48438, 0.48438},
    {L, 0.60938, 0.48438},
    {L, 0.45312, 0.85938},
    {L, 0.51562, 0.51562},
    {Z},
};

// Play: the disc 0.01389 inside the frame, and the triangle (left side at 0.33333, tip near
// 0.78 on the centre line, corners rounded by 1.8 of 72) cut out of it.
constexpr BoxFractions kPlayDisc{0.01389, 0.01389, 0.98611, 0.98611};
constexpr OutlineRow kPlayTriangle[] = {
    {M, 0.37182, 0.22621},
    {L, 0.76627, 0.47895},
    {C, 0.76627, 0.52105, 0.78162, 0.48879, 0.78162, 0.51121},
    {L, 0.37182, 0.77379},
    {C, 0.33333, 0.75274, 0.35518, 0.78445, 0.33333, 0.7725},
    {L, 0.33333, 0.24726},
    {C, 0.37182, 0.22621, 0.33333, 0.2275, 0.35518, 0.21555},
    {Z},
};

}  // namespace metadata_glyphs

void drawApertureIcon(const gfx::Rect& frame, double lineWidth) {
    const auto orange = metadata_glyphs::beginGlyph(frame);
    if (!orange) return;
    const gfx::Color iris = orange->withAlphaComponent(0.6);

    gfx::Path ring = gfx::Path::oval(artwork::snappedBox(frame, metadata_glyphs::kApertureRing));
    metadata_glyphs::strokeWith(ring, lineWidth, gfx::LineJoin::miter);

    gfx::Path disc = gfx::Path::oval(artwork::freeBox(frame, metadata_glyphs::kIrisDisc));
    artwork::appendOutline(disc, frame, metadata_glyphs::kIrisOpening);
    iris.setFill();
    metadata_glyphs::fillEvenOdd(disc);
}

void drawDurationIcon(const gfx::Rect& frame, double lineWidth, double secondLineWidth) {
    const auto orange = metadata_glyphs::beginGlyph(frame);
    if (!orange) return;
    const gfx::Color band = orange->withAlphaComponent(0.2);

    gfx::Path crown = metadata_glyphs::mark(frame, 0.5, 0.07812, 0.5, 0.125);
    metadata_glyphs::strokeWith(crown, lineWidth, gfx::LineJoin::round);
    gfx::Path stem = metadata_glyphs::mark(frame, 0.76562, 0.23438, 0.8125, 0.1875);
    metadata_glyphs::strokeWith(stem, lineWidth, gfx::LineJoin::round);
    gfx::Path cap = metadata_glyphs::mark(frame, 0.84375, 0.21875, 0.78125, 0.15625);
    metadata_glyphs::strokeWith(cap, lineWidth, gfx::LineJoin::round);

    gfx::Path dial = gfx::Path::oval(artwork::halfPointBox(frame, metadata_glyphs::kDial));
    metadata_glyphs::strokeWith(dial, lineWidth, gfx::LineJoin::miter);

    gfx::Path swept = artwork::outlinePath(frame, metadata_glyphs::kSweptBand);
    band.setFill();
    metadata_glyphs::fillEvenOdd(swept);

    gfx::Path hand = metadata_glyphs::mark(frame, 0.5, 0.5, 0.5, 0.76562);
    metadata_glyphs::strokeWith(hand, lineWidth, gfx::LineJoin::round);

    gfx::Path hub = gfx::Path::oval(artwork::snappedBox(frame, metadata_glyphs::kHub));
    orange->setFill();
    hub.fill();
    metadata_glyphs::strokeWith(hub, secondLineWidth, gfx::LineJoin::miter);
}

void drawIsoIcon(const gfx::Rect& frame, double lineWidth) {
    const auto orange = metadata_glyphs::beginGlyph(frame);
    if (!orange) return;

    std::vector<gfx::Color> shades;
    for (const metadata_glyphs::DotColumn& column : metadata_glyphs::kDotColumns)
        shades.push_back(orange->withAlphaComponent(column.alpha));

    for (std::size_t i = 0; i < std::size(metadata_glyphs::kDotColumns); ++i) {
        const metadata_glyphs::DotColumn& column = metadata_glyphs::kDotColumns[i];
        gfx::Path dots;
        for (double y : metadata_glyphs::kDotRows) {
            const artwork::BoxFractions dot{column.x - metadata_glyphs::kDotRadius,
                                            y - metadata_glyphs::kDotRadius,
                                            column.x + metadata_glyphs::kDotRadius,
                          y + metadata_glyphs::kDotRadius};
            dots.append(gfx::Path::oval(artwork::freeBox(frame, dot)));
        }
        shades[i].setFill();
        metadata_glyphs::fillEvenOdd(dots);
    }

    gfx::Path divider = metadata_glyphs::mark(frame, 0.60938, 0.15625, 0.60938, 0.84375);
    metadata_glyphs::strokeWith(divider, lineWidth, gfx::LineJoin::miter);

    gfx::Path panel = gfx::Path::roundedRect(artwork::halfPointBox(frame, metadata_glyphs::kPanel),
                                             metadata_glyphs::kPanelRadius);
    metadata_glyphs::strokeWith(panel, lineWidth, gfx::LineJoin::miter);
}

void drawFocalLengthIcon(const gfx::Rect& frame, double lineWidth) {
    const auto orange = metadata_glyphs::beginGlyph(frame);
    if (!orange) return;
    const gfx::Color wedge = orange->withAlphaComponent(0.2);

    gfx::Path field = artwork::outlinePath(frame, metadata_glyphs::kFieldOfView);
    wedge.setFill();
    metadata_glyphs::fillEvenOdd(field);

    gfx::Path arms = artwork::outlinePath(frame, metadata_glyphs::kAngleArms);
    metadata_glyphs::strokeWith(arms, lineWidth, gfx::LineJoin::round);

    gfx::Path arc = artwork::outlinePath(frame, metadata_glyphs::kAngleArc);
    metadata_glyphs::strokeWith(arc, lineWidth, gfx::LineJoin::round);
}

void drawWhiteBalanceIcon(const gfx::Rect& frame, double lineWidth) {
    const auto orange = metadata_glyphs::beginGlyph(frame);
    if (!orange) return;
    const gfx::Color mercuryColor = orange->withAlphaComponent(0.6);

    gfx::Path thermometer = artwork::outlinePath(frame, metadata_glyphs::kThermometer);
    metadata_glyphs::strokeWith(thermometer, lineWidth, gfx::LineJoin::round);

    gfx::Path tick = metadata_glyphs::mark(frame, 0.6875, 0.26562, 0.6875, 0.45312);
    metadata_glyphs::strokeWith(tick, lineWidth, gfx::LineJoin::round);

    // Disc and column wind the same way, so that the nonzero rule fills them as one shape.
    gfx::Path mercury = gfx::Path::oval(artwork::freeBox(frame, metadata_glyphs::kMercuryDisc));
    mercury.append(gfx::Path::rect(artwork::freeBox(frame, metadata_glyphs::kMercuryColumn)));
    mercuryColor.setFill();
    mercury.fill();
}

void drawFlashIcon(const gfx::Rect& frame, double lineWidth) {
    const auto orange = metadata_glyphs::beginGlyph(frame);
    if (!orange) return;

    gfx::Path bolt = artwork::outlinePath(frame, metadata_glyphs::kBolt);
    orange->setFill();
    bolt.fill();
    metadata_glyphs::strokeWith(bolt, lineWidth, gfx::LineJoin::round);
}

void drawVideoPlayButton(const gfx::Rect& frame) {
    const gfx::Color shade(0, 0, 0, 0.8);
    gfx::Path disc = gfx::Path::oval(artwork::freeBox(frame, metadata_glyphs::kPlayDisc));
    artwork::appendOutline(disc, frame, metadata_glyphs::kPlayTriangle);
    shade.setFill();
    metadata_glyphs::fillEvenOdd(disc);
}

namespace artwork {

std::vector<IconEntry> metadataGlyphIcons() {
    constexpr gfx::Size glyph{32, 32};
    return {
        {"drawApertureIcon", glyph, [](const gfx::Rect& f) { drawApertureIcon(f, 1.5); }},
        {"drawDurationIcon", glyph, [](const gfx::Rect& f) { drawDurationIcon(f, 1.5, 1.0); }},
        {"drawIsoIcon", glyph, [](const gfx::Rect& f) { drawIsoIcon(f, 1.5); }},
        {"drawFocalLengthIcon", glyph, [](const gfx::Rect& f) { drawFocalLengthIcon(f, 1.5); }},
        {"drawWhiteBalanceIcon", glyph, [](const gfx::Rect& f) { drawWhiteBalanceIcon(f, 1.5); }},
        {"drawFlashIcon", glyph, [](const gfx::Rect& f) { drawFlashIcon(f, 1.0); }},
        // The photo page draws into a 72-point image with the frame one point larger all round.
        {"drawVideoPlayButton", {72, 72},
         [](const gfx::Rect& f) {
             const double dx = f.width() / 72, dy = f.height() / 72;
             drawVideoPlayButton({f.minX() - dx, f.minY() - dy, f.width() + 2 * dx,
                                  f.height() + 2 * dy});
         }},
    };
}

}  // namespace artwork
