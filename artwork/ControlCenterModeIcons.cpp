#include "artwork/ControlCenterModeIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineShapes.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace control_center_mode_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;
using artwork::OutlineRows;

constexpr double kLineWidth = 1.5;

// The two colours of a form: strokes (and the scale mark) and fills.
struct ModeColours {
    Color stroke, fill;
};

// --- Focus frame ----------------------------------------------------------------------------------

// The outline's top-right corner in fractions of the group, from the top side (which ends at
// 0.72839) to the right side (which starts at 0.27161); its corner point is (0.96875, 0.03125).
constexpr Point kOutlineCornerPoint{0.96875, 0.03125};
constexpr Point kOutlineCornerStart{0.72839, 0.03125};
constexpr OutlineRow kOutlineCorner[] = {
    {C, 0.87283, 0.05629, 0.81197, 0.03125, 0.84227, 0.03995},
    {C, 0.94371, 0.12717, 0.90338, 0.07263, 0.92736, 0.09662},
    {C, 0.96875, 0.27161, 0.96005, 0.15773, 0.96875, 0.18803},
};

// A square with smooth corners between lo and hi on both axes of the group, whose corners are
// the outline's corner scaled by `scale` about its corner point; clockwise from the top side's
// left end. The other corners are the top-right one turned about the square's centre.
Path smoothSquare(const Rect& group, double lo, double hi, double scale) {
    const double centre = (lo + hi) / 2;
    // A point of the top-right corner, moved to this square's corner and turned `quarters` times
    // clockwise about its centre.
    auto place = [&](double x, double y, int quarters) {
        Point p{hi + (x - kOutlineCornerPoint.x) * scale, lo + (y - kOutlineCornerPoint.y) * scale};
        for (int i = 0; i < quarters; ++i) p = {2 * centre - p.y, p.x};
        return p;
    };
    OutlineRows rows;
    // The top side's left end, where the top-left corner (the top-right one turned three times)
    // ends.
    const OutlineRow& cornerEnd = kOutlineCorner[2];
    const Point start = place(cornerEnd.x, cornerEnd.y, 3);
    rows.push_back({M, start.x, start.y});
    for (int quarter = 0; quarter < 4; ++quarter) {
        const Point sideEnd = place(kOutlineCornerStart.x, kOutlineCornerStart.y, quarter);
        rows.push_back({L, sideEnd.x, sideEnd.y});
        for (const OutlineRow& c : kOutlineCorner) {
            const Point e = place(c.x, c.y, quarter), c1 = place(c.c1x, c.c1y, quarter),
                        c2 = place(c.c2x, c.c2y, quarter);
            rows.push_back({C, e.x, e.y, c1.x, c1.y, c2.x, c2.y});
        }
    }
    rows.push_back({Z});
    return artwork::outlinePath(group, rows);
}

void paintFocusFrame(Context& ctx, const Rect& group, const ModeColours& colours) {
    Path outline = smoothSquare(group, 0.03125, 0.96875, 1);
    outline.lineWidth = kLineWidth;
    artwork::strokeIn(ctx, outline, colours.stroke);
    artwork::fillIn(ctx, smoothSquare(group, 0.375, 0.625, 1.0 / 3), colours.fill);
}

// --- Aperture -------------------------------------------------------------------------------------

// The disc: radius 13/32 of the group about its centre, four quarter arcs from the lowest point
// through the leftmost, highest and rightmost points.
constexpr OutlineRow kDisc[] = {
    {M, 0.5, 0.90625},
    {C, 0.09375, 0.5, 0.27563, 0.90625, 0.09375, 0.72437},
    {C, 0.5, 0.09375, 0.09375, 0.27563, 0.27563, 0.09375},
    {C, 0.90625, 0.5, 0.72437, 0.09375, 0.90625, 0.27563},
    {C, 0.5, 0.90625, 0.90625, 0.72437, 0.72437, 0.90625},
    {Z},
};

// The iris: a regular hexagonal opening with level top and bottom edges at 0.20344 and 0.79656
// (its apothem 0.29656), each edge running on past the corner where it ends (clockwise on
// screen) as a slot between the edge's line and a parallel line kSlotWidth further in, closed by
// a semicircular cap centred kCapReach along the edge from the centre's foot. The caps of the top
// and bottom edges span (0.73406, 0.26588 to 0.20344) and (0.26594, 0.73412 to 0.79656).
constexpr double kApothem = 0.29656;
constexpr double kSlotWidth = 0.06244;
constexpr double kCapReach = 0.23406;

// The iris outline, counter-clockwise on screen: out along each slot's inner line, round its
// cap, and back along the edge's line to where the next slot's inner line meets it. 12 straight
// segments and 6 caps; turning it half a turn gives it back.
OutlineRows irisRows() {
    const Point c{0.5, 0.5};
    const double capRadius = kSlotWidth / 2;
    // Each edge's outward normal n and its clockwise direction of travel t (n turned a quarter
    // clockwise on screen); its slot lies beyond its clockwise end, along +t.
    struct Edge {
        Point n, t;
    };
    Edge edges[6];
    for (int i = 0; i < 6; ++i) {
        // Counter-clockwise on screen from the top edge: top, upper left, lower left, bottom,
        // lower right, upper right.
        const double a = (-90.0 - 60.0 * i) * std::numbers::pi / 180;
        const Point n{std::cos(a), std::sin(a)};
        edges[i] = {n, {-n.y, n.x}};
    }
    auto onLine = [&](const Edge& e, double offset, double along) {
        return Point{c.x + offset * e.n.x + along * e.t.x, c.y + offset * e.n.y + along * e.t.y};
    };
    // Where edge e's line at `offset` crosses edge f's line at `fOffset`.
    auto crossing = [&](const Edge& e, double offset, const Edge& f, double fOffset) {
        // p = c + offset·n_e + s·t_e with n_f·(p − c) = fOffset.
        const double s = (fOffset - offset * (e.n.x * f.n.x + e.n.y * f.n.y)) /
                         (e.t.x * f.n.x + e.t.y * f.n.y);
        return onLine(e, offset, s);
    };

    OutlineRows rows;
    for (int i = 0; i < 6; ++i) {
        // Edge i's slot starts where its inner line meets the outer line of the edge before it
        // (counter-clockwise), which is where the previous round ended.
        const Edge& e = edges[i];
        const Edge& next = edges[(i + 1) % 6];
        if (i == 0) {
            const Point start = crossing(e, kApothem - kSlotWidth, edges[5], kApothem);
            rows.push_back({M, start.x, start.y});
        }
        const Point inner = onLine(e, kApothem - kSlotWidth, kCapReach);
        const Point outer = onLine(e, kApothem, kCapReach);
        const double k = 4.0 / 3.0 * capRadius;
        rows.push_back({L, inner.x, inner.y});
        rows.push_back({C, outer.x, outer.y, inner.x + k * e.t.x, inner.y + k * e.t.y,
                        outer.x + k * e.t.x, outer.y + k * e.t.y});
        // Back along the edge's own line to the next slot's inner line.
        const Point back = crossing(e, kApothem, next, kApothem - kSlotWidth);
        rows.push_back({L, back.x, back.y});
    }
    rows.push_back({Z});
    return rows;
}

void paintAperture(Context& ctx, const Rect& group, const ModeColours& colours) {
    Path ring = Path::oval(group);
    ring.lineWidth = kLineWidth;
    artwork::strokeIn(ctx, ring, colours.stroke);

    static const OutlineRows iris = irisRows();
    Path blades = artwork::outlinePath(group, kDisc);
    artwork::appendOutline(blades, group, iris);
    blades.usesEvenOddFillRule = true;
    artwork::fillIn(ctx, blades, colours.fill);
}

// --- Thermometer ----------------------------------------------------------------------------------

// The outline: a tube a quarter of the group wide rising from a bulb of radius 0.25 about
// (0.5, 0.75) to a domed top whose level part spans 0.49375 to 0.50625 on the group's top edge;
// just below the top the sides bend in to (0.38436, 0.07659) and (0.61564, 0.07659).
OutlineRows thermometerRows() {
    OutlineRows rows{
        {M, 0.61564, 0.07659},
        {C, 0.625, 0.125, 0.62171, 0.09223, 0.625, 0.10853},
        {L, 0.625, 0.53349},
    };
    // Round the bulb from where the right side meets it (60° above the horizontal) to the left,
    // with on-curve points at its rightmost, lowest and leftmost points.
    artwork::addArc(rows, {0.5, 0.75}, 0.25, 0.25, -60, 0, false);
    artwork::addArc(rows, {0.5, 0.75}, 0.25, 0.25, 0, 240, false);
    rows.insert(rows.end(), {
        {L, 0.375, 0.125},
        {C, 0.38436, 0.07659, 0.375, 0.10853, 0.37829, 0.09223},
        {C, 0.49375, 0, 0.40626, 0.02531, 0.44531, 0},
        {L, 0.50625, 0},
        {C, 0.61564, 0.07659, 0.55469, 0, 0.59374, 0.02531},
        {Z},
    });
    return rows;
}

// The mercury: a column 2/32 of the group wide with a domed top level from 0.49844 to 0.50156 at
// 0.09375, opening at 0.59691 into a bulb of radius 5/32 about (0.5, 0.75).
OutlineRows mercuryRows() {
    OutlineRows rows{
        {M, 0.49844, 0.09375},
        {L, 0.50156, 0.09375},
        {C, 0.53125, 0.12344, 0.51796, 0.09375, 0.53125, 0.10704},
        {L, 0.53125, 0.59691},
    };
    const double side = std::acos(0.03125 / 0.15625) * 180 / std::numbers::pi;
    artwork::addArc(rows, {0.5, 0.75}, 0.15625, 0.15625, -side, 0, false);
    artwork::addArc(rows, {0.5, 0.75}, 0.15625, 0.15625, 0, 180 + side, false);
    rows.insert(rows.end(), {
        {L, 0.46875, 0.12344},
        {C, 0.49844, 0.09375, 0.46875, 0.10704, 0.48204, 0.09375},
        {Z},
    });
    return rows;
}

void paintThermometer(Context& ctx, const Rect& group, const ModeColours& colours) {
    static const OutlineRows outline = thermometerRows();
    static const OutlineRows mercury = mercuryRows();
    Path tube = artwork::outlinePath(group, outline);
    tube.lineWidth = kLineWidth;
    tube.lineJoinStyle = gfx::LineJoin::round;
    artwork::strokeIn(ctx, tube, colours.stroke);
    artwork::fillIn(ctx, artwork::outlinePath(group, mercury), colours.fill);
    // The scale mark: snapped to whole units, right of the tube's upper half.
    artwork::fillIn(ctx,
                    Path::roundedRect(artwork::snappedBox(group, 0.71875, 0.09375, 0.78125, 0.40625), 1),
                    colours.stroke);
}

// --- Routines ----------------------------------------------------------------------------------

using Paint = void (*)(Context&, const Rect&, const ModeColours&);

void drawModeIcon(const char* routine, const Rect& frame, bool locked, Paint paint) {
    const auto ctx = artwork::beginIcon(routine, frame);
    if (!ctx) return;
    ModeColours colours{Color::white(), artwork::controlCenterGreyBlue()};
    if (locked) {
        const auto orange = artwork::assetColor("Orange");
        if (!orange) return;
        colours = {*orange, *orange};
    }
    artwork::applyGlyphInset(*ctx, frame);
    paint(*ctx, artwork::glyphGroup(frame), colours);
}

}  // namespace control_center_mode_icons

void drawControlCenterFocusAutoIcon(const gfx::Rect& frame) {
    control_center_mode_icons::drawModeIcon(__func__, frame, false,
                                            control_center_mode_icons::paintFocusFrame);
}

void drawControlCenterFocusLockedIcon(const gfx::Rect& frame) {
    control_center_mode_icons::drawModeIcon(__func__, frame, true,
                                            control_center_mode_icons::paintFocusFrame);
}

void drawControlCenterExposureAutoIcon(const gfx::Rect& frame) {
    control_center_mode_icons::drawModeIcon(__func__, frame, false,
                                            control_center_mode_icons::paintAperture);
}

void drawControlCenterExposureLockedIcon(const gfx::Rect& frame) {
    control_center_mode_icons::drawModeIcon(__func__, frame, true,
                                            control_center_mode_icons::paintAperture);
}

void drawControlCenterWhiteBalanceAutoIcon(const gfx::Rect& frame) {
    control_center_mode_icons::drawModeIcon(__func__, frame, false,
                                            control_center_mode_icons::paintThermometer);
}

void drawControlCenterWhiteBalanceLockedIcon(const gfx::Rect& frame) {
    control_center_mode_icons::drawModeIcon(__func__, frame, true,
                                            control_center_mode_icons::paintThermometer);
}

namespace artwork {

std::vector<IconEntry> controlCenterModeIcons() {
    const gfx::Size size{64, 64};
    return {
        {"drawControlCenterFocusAutoIcon", size, drawControlCenterFocusAutoIcon},
        {"drawControlCenterFocusLockedIcon", size, drawControlCenterFocusLockedIcon},
        {"drawControlCenterExposureAutoIcon", size, drawControlCenterExposureAutoIcon},
        {"drawControlCenterExposureLockedIcon", size, drawControlCenterExposureLockedIcon},
        {"drawControlCenterWhiteBalanceAutoIcon", size, drawControlCenterWhiteBalanceAutoIcon},
        {"drawControlCenterWhiteBalanceLockedIcon", size, drawControlCenterWhiteBalanceLockedIcon},
    };
}

}  // namespace artwork
