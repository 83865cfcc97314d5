#include "artwork/ControlCenterLineIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "artwork/ToothedRim.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using gfx::Color;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

namespace {

using namespace artwork::outline_steps;
using artwork::OutlineRow;

double rounded(double v) { return std::floor(v + 0.5); }
// Rounds like rounded() except at an exact half, which goes down.
double roundedDown(double v) { return std::floor(v - 0.5) + 1; }

// The upright petal in fractions of the frame: a capsule 8/64 wide from 12/64 to 28/64 down, its
// ends half circles of radius 4/64, each tip a zero-length segment between its two arcs.
std::vector<OutlineRow> uprightPetal() {
    const double r = 4.0 / 64, k = r * 4.0 / 3.0 * (std::numbers::sqrt2 - 1);
    const double left = 0.5 - r, right = 0.5 + r;
    const double top = 12.0 / 64, bottom = 28.0 / 64;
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
    static const std::vector<OutlineRow> rows = [] {
        std::vector<OutlineRow> out;
        const std::vector<OutlineRow> petal = uprightPetal();
        for (int j = 0; j < 8; ++j) {
            const double a = j * std::numbers::pi / 4;
            auto turn = [&](double x, double y) {
                const double dx = x - 0.5, dy = y - 0.5;
                return Point{0.5 + dx * std::cos(a) - dy * std::sin(a),
                             0.5 + dx * std::sin(a) + dy * std::cos(a)};
            };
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

// The wheel's spokes on the diagonals, each out and back.
constexpr auto kSpokes = std::to_array<artwork::OutlineBar>({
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

}  // namespace

namespace artwork {

gfx::Rect closeCrossGroup(const gfx::Rect& frame) {
    return snappedBox(frame, 0.40625, 0.40625, 0.59375, 0.59375);
}

gfx::Rect fullSettingsGroup(const gfx::Rect& frame) {
    const double w = frame.width(), h = frame.height();
    const double left = rounded(w * 0.29688), top = roundedDown(h * 0.29687);
    return {frame.minX() + left, frame.minY() + top, rounded(w * 0.70313) - left,
            rounded(h * 0.70312) - top};
}

gfx::Rect questionMarkGroup(const gfx::Rect& frame) {
    const double w = frame.width(), h = frame.height();
    const double left = std::floor(w * 0.44531), top = std::floor(h * 0.36719);
    return {frame.minX() + left + 0.5, frame.minY() + top + 0.5, std::floor(w * 0.57031) - left,
            rounded(h * 0.64062) - top - 0.5};
}

}  // namespace artwork

void drawControlCenterCameraRollIcon(const Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    Path flower = artwork::outlinePath(frame, flowerOutline());
    flower.lineWidth = 1.5;
    artwork::strokeIn(*ctx, flower, artwork::controlCenterGreyBlue());
}

void drawControlCenterQuickSettingsCloseIcon(const Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const Color colour = artwork::controlCenterGreyBlue();
    const Rect g = artwork::closeCrossGroup(frame);
    for (const artwork::OutlineBar& bar : {artwork::OutlineBar{0, 0, 1, 1}, artwork::OutlineBar{1, 0, 0, 1}}) {
        Path path;
        artwork::appendBar(path, g, bar);
        artwork::strokeRoundJoined(*ctx, path, 2, colour);
    }
}

void drawControlCenterFullSettingsIcon(const Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const Color colour = artwork::controlCenterGreyBlue();
    const Rect g = artwork::fullSettingsGroup(frame);

    // The spokes first, so that the wheel and the hub ring cover their ends.
    Path spokes;
    for (const artwork::OutlineBar& spoke : kSpokes) artwork::appendBar(spokes, g, spoke);
    spokes.lineWidth = 1.5;
    artwork::strokeIn(*ctx, spokes, colour);

    Path wheel = artwork::outlinePath(g, artwork::toothedRimOutline());
    artwork::appendOutline(wheel, g, artwork::centredCircleOutline(0.34615));
    wheel.usesEvenOddFillRule = true;
    artwork::fillIn(*ctx, wheel, colour);

    Path hub = Path::oval(artwork::snappedBox(g, 0.30769, 0.30769, 0.69231, 0.69231));
    hub.lineWidth = 2;
    artwork::strokeIn(*ctx, hub, colour);
    artwork::fillIn(*ctx, Path::oval(artwork::snappedBox(g, 0.46154, 0.46154, 0.53846, 0.53846)),
                    colour);
}

void drawControlCenterQuestionMarkIcon(const Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const Color colour = artwork::controlCenterGreyBlue();
    const Rect g = artwork::questionMarkGroup(frame);

    Path hook = artwork::outlinePath(g, kHook);
    hook.lineWidth = 2;
    hook.lineCapStyle = gfx::LineCap::round;
    artwork::strokeIn(*ctx, hook, colour);

    // Snapped across; on a half point down, as high as the group's whole height allows.
    const double left = rounded(g.width() * 0.25), top = std::floor(g.height() * 0.82857);
    const Rect dot{g.minX() + left, g.minY() + top + 0.5, rounded(g.width() * 0.625) - left,
                   std::floor(g.height()) - top};
    artwork::fillIn(*ctx, Path::oval(dot), colour);
}

namespace artwork {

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
