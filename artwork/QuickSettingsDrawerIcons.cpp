#include "artwork/QuickSettingsDrawerIcons.h"

#include "artwork/EdgeBox.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

using artwork::appendBar;
using artwork::appendOutline;
using artwork::fillIn;
using artwork::strokeIn;
using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

namespace {

using Bar = artwork::OutlineBar;
using artwork::OutlineRow;
using Step = artwork::OutlineStep;

// Every drawer icon draws in white after scaling by 0.9 and then moving by 0.05 of the frame's
// width on both axes. The context, or null when there is none (and nothing is drawn).
std::shared_ptr<Context> beginDrawerIcon(const Rect& frame) {
    auto ctx = artwork::iconContext();
    if (ctx) artwork::scaleThenTranslate(*ctx, 0.9, 0.05 * frame.width(), 0.05 * frame.width());
    return ctx;
}

// --- Cog wheel --------------------------------------------------------------------------------

constexpr auto kSpokes = std::to_array<Bar>({
    {0.25, 0.25, 0.34615, 0.34615},
    {0.75, 0.25, 0.65385, 0.34615},
    {0.65385, 0.65385, 0.75, 0.75},
    {0.34615, 0.65385, 0.25, 0.75},
});

// One tooth period of the rim, from the right-hand end of the top tooth's tip, counter-clockwise.
constexpr Point kRimStart{0.51539, 0.0068};
constexpr auto kRimPeriod = std::to_array<OutlineRow>({
    {Step::curve, 0.48461, 0.0068, 0.51059, -0.00227, 0.48941, -0.00227},   // tip
    {Step::curve, 0.46297, 0.10579, 0.47587, 0.0233, 0.47483, 0.08798},     // left flank
    {Step::curve, 0.41341, 0.11364, 0.45369, 0.11971, 0.42653, 0.12401},    // valley
    {Step::curve, 0.36223, 0.02618, 0.39661, 0.10037, 0.37564, 0.03917},    // next tooth's flank
});
constexpr int kTeeth = 20;

// A fraction point turned about the centre of the unit square by `degrees`, counter-clockwise as
// seen on screen (y down), and kept to five decimals like every stored fraction.
Point turned(double x, double y, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double dx = x - 0.5, dy = y - 0.5;
    auto fiveDecimals = [](double v) { return std::round(v * 1e5) / 1e5; };
    return {fiveDecimals(0.5 + dx * std::cos(a) + dy * std::sin(a)),
            fiveDecimals(0.5 - dx * std::sin(a) + dy * std::cos(a))};
}

// The toothed outline: the first period and its 19 turned copies, closed.
const std::vector<OutlineRow>& rimOutline() {
    static const std::vector<OutlineRow> steps = [] {
        std::vector<OutlineRow> out;
        out.reserve(kTeeth * kRimPeriod.size() + 2);
        out.push_back({Step::move, kRimStart.x, kRimStart.y});
        for (int k = 0; k < kTeeth; ++k) {
            const double degrees = 18.0 * k;
            for (const OutlineRow& s : kRimPeriod) {
                const Point e = turned(s.x, s.y, degrees);
                const Point c1 = turned(s.c1x, s.c1y, degrees);
                const Point c2 = turned(s.c2x, s.c2y, degrees);
                out.push_back({Step::curve, e.x, e.y, c1.x, c1.y, c2.x, c2.y});
            }
        }
        out.push_back({Step::close});
        return out;
    }();
    return steps;
}

// The hole inside the rim: a circle of radius 0.34615, clockwise from its top.
constexpr auto kRimHole = std::to_array<OutlineRow>({
    {Step::move, 0.5, 0.15385},
    {Step::curve, 0.84615, 0.5, 0.69105, 0.15385, 0.84615, 0.30895},
    {Step::curve, 0.5, 0.84615, 0.84615, 0.69105, 0.69105, 0.84615},
    {Step::curve, 0.15385, 0.5, 0.30895, 0.84615, 0.15385, 0.69105},
    {Step::curve, 0.5, 0.15385, 0.15385, 0.30895, 0.30895, 0.15385},
    {Step::close},
});

void drawCogWheel(const Rect& frame, double lineWidth) {
    const auto ctx = beginDrawerIcon(frame);
    if (!ctx) return;
    const Color color = Color::white();
    const Rect g = artwork::snappedBox(frame, 0.175, 0.175, 0.825, 0.825);

    Path spokes;
    for (const Bar& spoke : kSpokes) appendBar(spokes, g, spoke);
    spokes.lineWidth = 1.5;
    strokeIn(*ctx, spokes, color);

    Path body;
    appendOutline(body, g, rimOutline());
    appendOutline(body, g, kRimHole);
    body.usesEvenOddFillRule = true;
    fillIn(*ctx, body, color);

    Path hub = Path::oval(artwork::snappedBox(g, 0.30769, 0.30769, 0.69231, 0.69231));
    hub.lineWidth = lineWidth;
    strokeIn(*ctx, hub, color);

    fillIn(*ctx, Path::oval(artwork::snappedBox(g, 0.46154, 0.46154, 0.53846, 0.53846)), color);
}

// --- Cross ------------------------------------------------------------------------------------

void drawDrawerCross(const Rect& frame, double lineWidth) {
    if (const auto ctx = beginDrawerIcon(frame))
        artwork::strokeCross(*ctx, frame, lineWidth, Color::white());
}

// --- Question mark ----------------------------------------------------------------------------

constexpr auto kHook = std::to_array<OutlineRow>({
    {Step::move, 0, 0.22041},
    {Step::curve, 0.5, 0, 0, 0.07347, 0.25, 0},
    {Step::curve, 1, 0.22041, 0.75, 0, 1, 0.07347},
    {Step::curve, 0.65, 0.41633, 1, 0.31837, 0.8, 0.3618},
    {Step::curve, 0.45, 0.63673, 0.5, 0.47086, 0.45, 0.53878},
    {Step::line, 0.45, 0.68571},
});

// The group: half-point left, right and top edges, a snapped bottom edge. The dot in it: snapped
// across, on half points down.
constexpr artwork::EdgeBox kQuestionMarkGroup{
    0.4125, 0.2875, 0.6125, 0.725,
    artwork::EdgeKind::halfPoint, artwork::EdgeKind::halfPoint,
    artwork::EdgeKind::halfPoint, artwork::EdgeKind::snapped};
constexpr artwork::EdgeBox kQuestionMarkDot{
    0.25, 0.82857, 0.625, 1,
    artwork::EdgeKind::snapped, artwork::EdgeKind::halfPoint,
    artwork::EdgeKind::snapped, artwork::EdgeKind::halfPoint};

void drawQuestionMark(const Rect& frame, double lineWidth) {
    const auto ctx = beginDrawerIcon(frame);
    if (!ctx) return;
    const Color color = Color::white();
    const Rect g = kQuestionMarkGroup.in(frame);

    Path hook;
    appendOutline(hook, g, kHook);
    hook.lineWidth = lineWidth;
    hook.lineCapStyle = gfx::LineCap::round;
    strokeIn(*ctx, hook, color);

    fillIn(*ctx, Path::oval(kQuestionMarkDot.in(g)), color);
}

}  // namespace

namespace artwork {

void strokeCross(Context& ctx, const Rect& frame, double lineWidth, const Color& color) {
    static constexpr auto kBars = std::to_array<Bar>({{0, 0, 1, 1}, {1, 0, 0, 1}});
    const Rect g = snappedBox(frame, 0.35, 0.35, 0.65, 0.65);
    for (const Bar& bar : kBars) {
        Path path;
        appendBar(path, g, bar);
        strokeRoundJoined(ctx, path, lineWidth, color);
    }
}

std::vector<IconEntry> quickSettingsDrawerIcons() {
    const gfx::Size box{40, 40};
    return {
        {"drawControlStripSettingsIcon", box, withLineWidth(drawControlStripSettingsIcon, 2)},
        {"drawPreviewButtonSettingsIcon", box, withLineWidth(drawPreviewButtonSettingsIcon, 2)},
        {"drawControlStripCloseIcon", box, withLineWidth(drawControlStripCloseIcon, 2)},
        {"drawPreviewButtonCloseIcon", box, withLineWidth(drawPreviewButtonCloseIcon, 2)},
        {"drawControlStripQuestionMarkIcon", box,
         withLineWidth(drawControlStripQuestionMarkIcon, 2)},
        {"drawPreviewButtonQuestionMarkIcon", box,
         withLineWidth(drawPreviewButtonQuestionMarkIcon, 2)},
    };
}

}  // namespace artwork

// Strip and preview twins draw the same picture in the same white.
void drawControlStripSettingsIcon(const Rect& frame, double lineWidth) { drawCogWheel(frame, lineWidth); }
void drawPreviewButtonSettingsIcon(const Rect& frame, double lineWidth) { drawCogWheel(frame, lineWidth); }
void drawControlStripCloseIcon(const Rect& frame, double lineWidth) { drawDrawerCross(frame, lineWidth); }
void drawPreviewButtonCloseIcon(const Rect& frame, double lineWidth) { drawDrawerCross(frame, lineWidth); }
void drawControlStripQuestionMarkIcon(const Rect& frame, double lineWidth) { drawQuestionMark(frame, lineWidth); }
void drawPreviewButtonQuestionMarkIcon(const Rect& frame, double lineWidth) { drawQuestionMark(frame, lineWidth); }
