#include "artwork/FormatBadges.h"

#include "artwork/BadgePlate.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <cstddef>
#include <optional>
#include <span>

namespace format_badges {

// ---------------------------------------------------------------------------------------------
// The badge alphabet.
//
// Each letter is a table of outline elements whose points are fractions of the frame: x from
// the letter's own left edge (a badge adds the letter's place), y from the frame's top. The
// letters stand on the cap line 0.32857 and the baseline 0.67857 (y 9.2 and 19.0 of the grid's
// 28-point height); the round letters G and J overshoot by 0.004 (to 0.32457 and 0.68257).
// Stems are 0.01768 wide (0.99 points of the 56-point width) and bars 0.03107 high (0.87).
//
// A letter's first outline runs clockwise on screen; the outlines of its counters follow it and
// run anticlockwise, so that the nonzero rule leaves them open.
//
// Every right-angled corner between two straight edges is rounded when the outline is built:
// a convex corner by 0.00250 across and 0.00500 down (0.14 points in the grid's frame), a
// concave one by 0.00100 and 0.00200 (0.056 points). Other corners stay sharp.

using artwork::OutlineRow;
using artwork::OutlineStep;
using namespace artwork::outline_steps;

// H: two stems joined by a crossbar at 0.48679 to 0.51786 (y 13.63 to 14.50); 0.11786 wide.
constexpr OutlineRow kLetterH[] = {
    {M, 0.00000, 0.32857},
    {L, 0.01768, 0.32857},
    {L, 0.01768, 0.48679},
    {L, 0.10018, 0.48679},
    {L, 0.10018, 0.32857},
    {L, 0.11786, 0.32857},
    {L, 0.11786, 0.67857},
    {L, 0.10018, 0.67857},
    {L, 0.10018, 0.51786},
    {L, 0.01768, 0.51786},
    {L, 0.01768, 0.67857},
    {L, 0.00000, 0.67857},
    {Z},
};

// E: stem with a top bar, a shorter middle bar and a bottom bar; 0.11250 wide.
constexpr OutlineRow kLetterE[] = {
    {M, 0.00000, 0.32857},
    {L, 0.11250, 0.32857},
    {L, 0.11250, 0.35964},
    {L, 0.01768, 0.35964},
    {L, 0.01768, 0.48679},
    {L, 0.10357, 0.48679},
    {L, 0.10357, 0.51786},
    {L, 0.01768, 0.51786},
    {L, 0.01768, 0.64750},
    {L, 0.11250, 0.64750},
    {L, 0.11250, 0.67857},
    {L, 0.00000, 0.67857},
    {Z},
};

// F: stem, a top bar across the full width and a middle arm at the E's height that ends 0.02750
// (1.54 points) short of it; 0.11286 wide.
constexpr OutlineRow kLetterF[] = {
    {M, 0.00000, 0.32857},
    {L, 0.11286, 0.32857},
    {L, 0.11286, 0.35964},
    {L, 0.01768, 0.35964},
    {L, 0.01768, 0.48679},
    {L, 0.08536, 0.48679},
    {L, 0.08536, 0.51786},
    {L, 0.01768, 0.51786},
    {L, 0.01768, 0.67857},
    {L, 0.00000, 0.67857},
    {Z},
};

// I: a single upright bar, one stem wide.
constexpr OutlineRow kLetterI[] = {
    {M, 0.00000, 0.32857},
    {L, 0.01768, 0.32857},
    {L, 0.01768, 0.67857},
    {L, 0.00000, 0.67857},
    {Z},
};

// T: a top bar 0.03143 (0.88 points) high over a centred stem; 0.12143 wide.
constexpr OutlineRow kLetterT[] = {
    {M, 0.00000, 0.32857},
    {L, 0.12143, 0.32857},
    {L, 0.12143, 0.36000},
    {L, 0.06956, 0.36000},
    {L, 0.06956, 0.67857},
    {L, 0.05188, 0.67857},
    {L, 0.05188, 0.36000},
    {L, 0.00000, 0.36000},
    {Z},
};

// P: stem and a bowl down to 0.52393; the counter of the bowl. 0.11607 wide.
constexpr OutlineRow kLetterP[] = {
    {M, 0.00000, 0.32857},
    {L, 0.06786, 0.32857},
    {C, 0.11607, 0.42625, 0.09449, 0.32857, 0.11607, 0.37230},
    {C, 0.06786, 0.52393, 0.11607, 0.48020, 0.09449, 0.52393},
    {L, 0.01768, 0.52393},
    {L, 0.01768, 0.67857},
    {L, 0.00000, 0.67857},
    {Z},
    // counter
    {M, 0.01768, 0.35964},
    {L, 0.01768, 0.49286},
    {L, 0.06786, 0.49286},
    {C, 0.10000, 0.42625, 0.08561, 0.49286, 0.10000, 0.46304},
    {C, 0.06786, 0.35964, 0.10000, 0.38946, 0.08561, 0.35964},
    {Z},
};

// R: the stem, a bowl down to 0.52036 and a straight leg from the bowl's underside to the
// baseline (foot 0.10089 to 0.11700); the counter of the bowl. 0.11700 wide.
constexpr OutlineRow kLetterR[] = {
    {M, 0.00000, 0.32857},
    {L, 0.06607, 0.32857},
    {C, 0.11518, 0.42447, 0.09319, 0.32857, 0.11518, 0.37150},
    {C, 0.08116, 0.51572, 0.11518, 0.46607, 0.10144, 0.50294},
    {L, 0.11700, 0.67857},
    {L, 0.10089, 0.67857},
    {L, 0.06607, 0.52036},
    {L, 0.01768, 0.52036},
    {L, 0.01768, 0.67857},
    {L, 0.00000, 0.67857},
    {Z},
    // counter
    {M, 0.01768, 0.35964},
    {L, 0.01768, 0.48929},
    {L, 0.06607, 0.48929},
    {C, 0.09732, 0.42447, 0.08333, 0.48929, 0.09732, 0.46027},
    {C, 0.06607, 0.35964, 0.09732, 0.38866, 0.08333, 0.35964},
    {Z},
};

// D: stem, top and bottom bars rounded into the upright right side; its counter. 0.11482 wide.
constexpr OutlineRow kLetterD[] = {
    {M, 0.00000, 0.32857},
    {L, 0.05714, 0.32857},
    {C, 0.11482, 0.44393, 0.08900, 0.32857, 0.11482, 0.38022},
    {L, 0.11482, 0.56321},
    {C, 0.05714, 0.67857, 0.11482, 0.62692, 0.08900, 0.67857},
    {L, 0.00000, 0.67857},
    {Z},
    // counter
    {M, 0.01768, 0.35964},
    {L, 0.01768, 0.64750},
    {L, 0.05714, 0.64750},
    {C, 0.09786, 0.56606, 0.07963, 0.64750, 0.09786, 0.61104},
    {L, 0.09786, 0.44108},
    {C, 0.05714, 0.35964, 0.09786, 0.39610, 0.07963, 0.35964},
    {Z},
};

// N: two stems and the diagonal between them, 0.02143 across; 0.12321 wide.
constexpr OutlineRow kLetterN[] = {
    {M, 0.00000, 0.32857},
    {L, 0.02143, 0.32857},
    {L, 0.10554, 0.61781},
    {L, 0.10554, 0.32857},
    {L, 0.12321, 0.32857},
    {L, 0.12321, 0.67857},
    {L, 0.10178, 0.67857},
    {L, 0.01768, 0.38937},
    {L, 0.01768, 0.67857},
    {L, 0.00000, 0.67857},
    {Z},
};

// A: a flat apex, two legs and a low bar at 72 to 80 per cent of the cap height; the triangular
// counter above the bar. 0.13393 wide.
constexpr OutlineRow kLetterA[] = {
    {M, 0.00000, 0.67857},
    {L, 0.05528, 0.32857},
    {L, 0.07865, 0.32857},
    {L, 0.13393, 0.67857},
    {L, 0.11548, 0.67857},
    {L, 0.10442, 0.60857},
    {L, 0.02951, 0.60857},
    {L, 0.01845, 0.67857},
    {Z},
    // counter
    {M, 0.06696, 0.37143},
    {L, 0.03393, 0.58057},
    {L, 0.10000, 0.58057},
    {Z},
};

// W: four strokes; its middle apex stops at 0.39286 (1.8 points below the cap line). 0.20643
// wide.
constexpr OutlineRow kLetterW[] = {
    {M, 0.00000, 0.32857},
    {L, 0.01839, 0.32857},
    {L, 0.06096, 0.61639},
    {L, 0.09402, 0.39286},
    {L, 0.11241, 0.39286},
    {L, 0.14547, 0.61639},
    {L, 0.18804, 0.32857},
    {L, 0.20643, 0.32857},
    {L, 0.15467, 0.67857},
    {L, 0.13627, 0.67857},
    {L, 0.10321, 0.45504},
    {L, 0.07016, 0.67857},
    {L, 0.05176, 0.67857},
    {Z},
};

// G: one outline from the foot of its right side round to the upper jaw, which ends at 0.44286,
// back inside, and out along the inward bar at 0.50107 to 0.53214. 0.11696 wide.
constexpr OutlineRow kLetterG[] = {
    {M, 0.11696, 0.55357},
    {C, 0.05848, 0.68257, 0.11696, 0.62481, 0.09078, 0.68257},
    {C, 0.00000, 0.50357, 0.02618, 0.68257, 0.00000, 0.60243},
    {C, 0.05848, 0.32457, 0.00000, 0.40471, 0.02618, 0.32457},
    {C, 0.11349, 0.44286, 0.08313, 0.32457, 0.10513, 0.37188},
    {L, 0.09563, 0.44286},
    {C, 0.05848, 0.35671, 0.08901, 0.39040, 0.07449, 0.35671},
    {C, 0.01768, 0.50357, 0.03595, 0.35671, 0.01768, 0.42246},
    {C, 0.05848, 0.65043, 0.01768, 0.58468, 0.03595, 0.65043},
    {C, 0.09928, 0.55357, 0.08101, 0.65043, 0.09928, 0.60706},
    {L, 0.09928, 0.53214},
    {L, 0.05982, 0.53214},
    {L, 0.05982, 0.50107},
    {L, 0.11696, 0.50107},
    {Z},
};

// J: a stem at the right whose hook curls to the lower left into a short upright tip with its
// flat top at 0.53571 (y 15.0). 0.11429 wide.
constexpr OutlineRow kLetterJ[] = {
    {M, 0.09661, 0.32857},
    {L, 0.11429, 0.32857},
    {L, 0.11429, 0.56786},
    {C, 0.05715, 0.68257, 0.11429, 0.63121, 0.08871, 0.68257},
    {C, 0.00000, 0.56786, 0.02558, 0.68257, 0.00000, 0.63121},
    {L, 0.00000, 0.53571},
    {L, 0.01768, 0.53571},
    {L, 0.01768, 0.56786},
    {C, 0.05715, 0.65043, 0.01768, 0.61346, 0.03535, 0.65043},
    {C, 0.09661, 0.56786, 0.07894, 0.65043, 0.09661, 0.61346},
    {Z},
};

// A letter in a word, at the fraction of the frame's width where its left edge lies.
struct Placed {
    std::span<const OutlineRow> letter;
    double left;
};

// The words. The letters of one badge repeat those of another only moved sideways: the HDR
// badge's H is the HEIF badge's H moved 0.02518 (1.41 points) and its R the RAW badge's R moved
// 0.34286 (19.2); the JPEG badge's E is the HEIF badge's moved 0.09107 (5.1); the second F of
// TIFF is the first moved 0.14200 (7.95).
constexpr Placed kWordRAW[] = {{kLetterR, 0.19196}, {kLetterA, 0.33929}, {kLetterW, 0.46786}};
constexpr Placed kWordHEIF[] = {
    {kLetterH, 0.19139}, {kLetterE, 0.35536}, {kLetterI, 0.50536}, {kLetterF, 0.57071}};
constexpr Placed kWordJPEG[] = {
    {kLetterJ, 0.13750}, {kLetterP, 0.29643}, {kLetterE, 0.44643}, {kLetterG, 0.59161}};
constexpr Placed kWordPNG[] = {{kLetterP, 0.21607}, {kLetterN, 0.36429}, {kLetterG, 0.52821}};
constexpr Placed kWordTIFF[] = {
    {kLetterT, 0.19286}, {kLetterI, 0.34821}, {kLetterF, 0.41375}, {kLetterF, 0.55575}};
constexpr Placed kWordHDR[] = {{kLetterH, 0.21657}, {kLetterD, 0.38071}, {kLetterR, 0.53482}};
constexpr Placed kWordGIF[] = {{kLetterG, 0.26657}, {kLetterI, 0.42500}, {kLetterF, 0.49021}};

// The background's snapped box.
constexpr artwork::BoxFractions kPlate{0.07143, 0.14286, 0.78571, 0.85714};

// A corner's rounding: how far its curve starts and ends from the corner, and how far from the
// corner its two control points lie, across and down.
struct Rounding {
    double x, y;
    double handleX, handleY;
};
constexpr Rounding kConvexCorner{0.00250, 0.00500, 0.00112, 0.00224};
constexpr Rounding kConcaveCorner{0.00100, 0.00200, 0.00045, 0.00090};

int signOf(double v) { return (v > 0) - (v < 0); }

// Adds one closed outline (a move, its lines and curves, no close) to path, rounding its
// right-angled corners. Node i is the end point of rows[i]; the segment that arrives at node 0
// is the closing line from the last node.
void addOutline(gfx::Path& path, const gfx::Rect& frame, double left,
                std::span<const OutlineRow> rows) {
    const std::size_t n = rows.size();
    auto at = [&](double x, double y) { return artwork::freePoint(frame, left + x, y); };

    struct Corner {
        gfx::Point entry, exit, handleIn, handleOut;
    };
    // The rounding of node i, when both of its segments are straight, one level and the other
    // upright.
    auto corner = [&](std::size_t i) -> std::optional<Corner> {
        const OutlineRow& prev = rows[(i + n - 1) % n];
        const OutlineRow& here = rows[i];
        const OutlineRow& next = rows[(i + 1) % n];
        if (here.step == OutlineStep::curve || next.step == OutlineStep::curve) return std::nullopt;
        const int inX = signOf(here.x - prev.x), inY = signOf(here.y - prev.y);
        const int outX = signOf(next.x - here.x), outY = signOf(next.y - here.y);
        const bool inLevel = inX != 0 && inY == 0, inUpright = inX == 0 && inY != 0;
        const bool outLevel = outX != 0 && outY == 0, outUpright = outX == 0 && outY != 0;
        if (!((inLevel && outUpright) || (inUpright && outLevel))) return std::nullopt;
        // With y down and the letter on the right of its outline, a clockwise turn is convex.
        const Rounding& r = inX * outY - inY * outX > 0 ? kConvexCorner : kConcaveCorner;
        return Corner{at(here.x - inX * r.x, here.y - inY * r.y),
                      at(here.x + outX * r.x, here.y + outY * r.y),
                      at(here.x - inX * r.handleX, here.y - inY * r.handleY),
                      at(here.x + outX * r.handleX, here.y + outY * r.handleY)};
    };

    const std::optional<Corner> first = corner(0);
    path.moveTo(first ? first->exit : at(rows[0].x, rows[0].y));
    for (std::size_t k = 1; k <= n; ++k) {
        const std::size_t i = k % n;
        const OutlineRow& row = rows[i];
        if (row.step == OutlineStep::curve) {
            path.curveTo(at(row.x, row.y), at(row.c1x, row.c1y), at(row.c2x, row.c2y));
        } else if (const std::optional<Corner> c = i == 0 ? first : corner(i)) {
            path.lineTo(c->entry);
            path.curveTo(c->exit, c->handleIn, c->handleOut);
        } else if (i != 0) {
            path.lineTo(at(row.x, row.y));
        }
    }
    path.closePath();
}

// Adds a letter's outlines, each table run from a move up to its close.
void addLetter(gfx::Path& path, const gfx::Rect& frame, const Placed& placed) {
    const std::span<const OutlineRow> rows = placed.letter;
    std::size_t start = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].step != OutlineStep::close) continue;
        addOutline(path, frame, placed.left, rows.subspan(start, i - start));
        start = i + 1;
    }
}

void drawBadge(const gfx::Rect& frame, double lineWidth, double cornerRadius,
               std::span<const Placed> word) {
    if (!artwork::paintBadgePlate(frame, kPlate, cornerRadius)) return;
    const gfx::Color foreground = artwork::badgeMarkColor();

    gfx::Path letters;
    for (const Placed& placed : word) addLetter(letters, frame, placed);
    foreground.setFill();
    letters.fill();
    letters.lineWidth = lineWidth;
    foreground.setStroke();
    letters.stroke();
}

}  // namespace format_badges

void drawFormatBadgeRAW(const gfx::Rect& frame, double lineWidth, double cornerRadius) {
    format_badges::drawBadge(frame, lineWidth, cornerRadius, format_badges::kWordRAW);
}

void drawFormatBadgeHEIC(const gfx::Rect& frame, double lineWidth, double cornerRadius) {
    format_badges::drawBadge(frame, lineWidth, cornerRadius, format_badges::kWordHEIF);
}

void drawFormatBadgeJPEG(const gfx::Rect& frame, double lineWidth, double cornerRadius) {
    format_badges::drawBadge(frame, lineWidth, cornerRadius, format_badges::kWordJPEG);
}

void drawFormatBadgePNG(const gfx::Rect& frame, double lineWidth, double cornerRadius) {
    format_badges::drawBadge(frame, lineWidth, cornerRadius, format_badges::kWordPNG);
}

void drawFormatBadgeTIFF(const gfx::Rect& frame, double lineWidth, double cornerRadius) {
    format_badges::drawBadge(frame, lineWidth, cornerRadius, format_badges::kWordTIFF);
}

void drawFormatBadgeHDR(const gfx::Rect& frame, double lineWidth, double cornerRadius) {
    format_badges::drawBadge(frame, lineWidth, cornerRadius, format_badges::kWordHDR);
}

void drawFormatBadgeGIF(const gfx::Rect& frame, double lineWidth, double cornerRadius) {
    format_badges::drawBadge(frame, lineWidth, cornerRadius, format_badges::kWordGIF);
}

namespace artwork {

std::vector<IconEntry> formatBadgeIcons() {
    // As the camera-roll grid draws them.
    const gfx::Size size{56, 28};
    return {
        {"FormatBadgeRAW", size, [](const gfx::Rect& f) { drawFormatBadgeRAW(f, 0.5, 5); }},
        {"FormatBadgeHEIC", size, [](const gfx::Rect& f) { drawFormatBadgeHEIC(f, 0.5, 5); }},
        {"FormatBadgeJPEG", size, [](const gfx::Rect& f) { drawFormatBadgeJPEG(f, 0.5, 5); }},
        {"FormatBadgePNG", size, [](const gfx::Rect& f) { drawFormatBadgePNG(f, 0.5, 5); }},
        {"FormatBadgeTIFF", size, [](const gfx::Rect& f) { drawFormatBadgeTIFF(f, 0.5, 5); }},
        {"FormatBadgeHDR", size, [](const gfx::Rect& f) { drawFormatBadgeHDR(f, 0.5, 5); }},
        {"FormatBadgeGIF", size, [](const gfx::Rect& f) { drawFormatBadgeGIF(f, 0.5, 5); }},
    };
}

}  // namespace artwork
