/*
 * Builds the shapes of four stroked icons and paints them in one shared colour. Each drawing
 * routine asks beginIcon for the context, returns at once on null, and otherwise derives its
 * geometry from the frame. The flower comes from one petal turned about the centre, computed once
 * and kept; the other icons compute a small group rectangle on each call and hand it to a shared
 * painter. The table at the end lists the routines for use by name and size.
 */
#include "artwork/ControlCenterLineIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "artwork/PanelButtonShapes.h"
#include "artwork/ToothedRim.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace control_center_line_icons {

using gfx::Path;
using gfx::Point;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double rounded(double v) { return std::floor(v + 0.5); }
// Rounds like rounded() except at an exact half, which goes down.
double roundedDown(double v) { return std::floor(v - 0.5) + 1; }

// The upright petal in fractions of the frame: a capsule 8/64 wide from 12/64 to 28/64 down, its
// ends half circles of radius 4/64, each tip a zero-length segment between its two arcs.
std::vector<OutlineRow> uprightPetal() {
    // k is the usual control-point distance for drawing a quarter circle as one cubic curve, about
    // 0.5523 of the radius, so here about 0.0345.
    const double r = 4.0 / 64, k = r * 4.0 / 3.0 * (std::numbers::sqrt2 - 1);
    const double left = 0.5 - r, right = 0.5 + r;
    const double top = 12.0 / 64, bottom = 28.0 / 64;
    // The straight sides run between the centres of the two end caps, from 16/64 to 24/64.
    const double upper = top + r, lower = bottom - r;
    return {
        {M, right, upper},
        {L, right, lower},
        {C, 0.5, bottom, right, lower + k, 0.5 + k, bottom},
        {L, 0.5, bottom},
        {C, left, lower, 0.5 - k, bottom, left, lower + k},
        {L, left, upper},
        {C, 0.5, top, left, upper - k, 0.5 - k, top},
        {L, 0.5, top},
        {C, right, upper, 0.5 + k, top, right, upper - k},
        {Z},
    };
}

// The eight petals at 45° steps, clockwise on screen from the upright one.
const std::vector<OutlineRow>& flowerOutline() {
    // Built on the first call only; later calls share the same rows, so the returned reference
    // stays valid between drawings.
    static const std::vector<OutlineRow> rows = [] {
        std::vector<OutlineRow> out;
        const std::vector<OutlineRow> petal = uprightPetal();
        for (int j = 0; j < 8; ++j) {
            const double a = j * std::numbers::pi / 4;
            // Turns a point about the frame's centre; with y pointing down, a positive angle goes
            // clockwise. For j = 2 the upright tip (0.5, 0.1875) lands at (0.8125, 0.5), the tip
            // of the right-hand petal.
            auto turn = [&](double x, double y) {
                const double dx = x - 0.5, dy = y - 0.5;
                return Point{0.5 + dx * std::cos(a) - dy * std::sin(a),
                             0.5 + dx * std::sin(a) + dy * std::cos(a)};
            };
            // The petal's own M and Z rows are copied too, so each petal is a separate closed
            // outline and no line joins it to the next. Neighbouring petals overlap near the
            // centre, where their strokes cross.
            for (const OutlineRow& row : petal) {
                const Point e = turn(row.x, row.y), c1 = turn(row.c1x, row.c1y),
                            c2 = turn(row.c2x, row.c2y);
                out.push_back({row.step, e.x, e.y, c1.x, c1.y, c2.x, c2.y});
            }
        }
        return out;
    }();
    return rows;
}

}  // namespace control_center_line_icons

namespace artwork {

gfx::Rect closeCrossGroup(const gfx::Rect& frame) {
    return snappedBox(frame, 0.40625, 0.40625, 0.59375, 0.59375);
}

gfx::Rect fullSettingsGroup(const gfx::Rect& frame) {
    const double w = frame.width(), h = frame.height();
    // The edges are rounded before the frame's origin is added, so a fractional origin stays in
    // the result. At a width of 48 the left edge is 14.25, rounded to 14, and the right edge
    // 33.75, rounded to 34: 20 wide.
    const double left = control_center_line_icons::rounded(w * 0.29688), top = control_center_line_icons::roundedDown(h * 0.29687);
    return {frame.minX() + left, frame.minY() + top,
            control_center_line_icons::rounded(w * 0.70313) - left,
            control_center_line_icons::rounded(h * 0.70312) - top};
}

gfx::Rect questionMarkGroup(const gfx::Rect& frame) {
    const double w = frame.width(), h = frame.height();
    // At 64 points left is 28 and top 23. The added halves put the left, right and top edges
    // midway between whole units (28.5, 36.5, 23.5), while the half taken off the height brings
    // the bottom edge back to a whole one, 41.
    const double left = std::floor(w * 0.44531), top = std::floor(h * 0.36719);
    return {frame.minX() + left + 0.5, frame.minY() + top + 0.5, std::floor(w * 0.57031) - left,
            control_center_line_icons::rounded(h * 0.64062) - top - 0.5};
}

}  // namespace artwork

void drawControlCenterCameraRollIcon(const gfx::Rect& frame) {
    // __func__ has to be taken here, in the routine itself, because failures are logged once per
    // routine name.
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    gfx::Path flower = artwork::outlinePath(frame, control_center_line_icons::flowerOutline());
    flower.lineWidth = 1.5;
    artwork::strokeIn(*ctx, flower, artwork::controlCenterGreyBlue());
}

void drawControlCenterQuickSettingsCloseIcon(const gfx::Rect& frame) {
    if (const auto ctx = artwork::beginIcon(__func__, frame))
        artwork::strokeCrossIn(*ctx, artwork::closeCrossGroup(frame), 2, artwork::controlCenterGreyBlue());
}

void drawControlCenterFullSettingsIcon(const gfx::Rect& frame) {
    if (const auto ctx = artwork::beginIcon(__func__, frame))
        artwork::paintCogWheel(*ctx, artwork::fullSettingsGroup(frame), artwork::centredCircleOutline(0.34615), 2,
                               artwork::controlCenterGreyBlue());
}

void drawControlCenterQuestionMarkIcon(const gfx::Rect& frame) {
    if (const auto ctx = artwork::beginIcon(__func__, frame))
        artwork::paintQuestionMark(*ctx, artwork::questionMarkGroup(frame), 2, artwork::controlCenterGreyBlue());
}

namespace artwork {

// The names are written out by hand and must be kept equal to the functions they stand beside.
std::vector<IconEntry> controlCenterLineIcons() {
    const gfx::Size size{64, 64};
    return {
        {"drawControlCenterCameraRollIcon", size, drawControlCenterCameraRollIcon},
        {"drawControlCenterQuickSettingsCloseIcon", size, drawControlCenterQuickSettingsCloseIcon},
        {"drawControlCenterFullSettingsIcon", size, drawControlCenterFullSettingsIcon},
        {"drawControlCenterQuestionMarkIcon", size, drawControlCenterQuestionMarkIcon},
    };
}

}  // namespace artwork
