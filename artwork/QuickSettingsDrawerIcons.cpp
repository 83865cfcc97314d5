#include "artwork/QuickSettingsDrawerIcons.h"

#include "artwork/IconGeometry.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Point;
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

// A stroke that runs from a to b and back, closed: with a round join both of its ends show round.
struct Bar {
    double ax, ay, bx, by;
};

void appendBars(Path& path, const Rect& r, std::span<const Bar> bars) {
    for (const Bar& b : bars) {
        path.moveTo(artwork::freePoint(r, b.ax, b.ay));
        path.lineTo(artwork::freePoint(r, b.bx, b.by));
        path.lineTo(artwork::freePoint(r, b.ax, b.ay));
        path.closePath();
    }
}

void fillIn(Context& ctx, const Path& path, const Color& c) {
    ctx.setFillColor(c);
    ctx.fillPath(path);
}

void strokeIn(Context& ctx, const Path& path, const Color& c) {
    ctx.setStrokeColor(c);
    ctx.strokePath(path);
}

// Every drawer icon: scale by 0.9, then move by 0.05 of the frame's width on both axes.
void applyDrawerTransform(Context& ctx, const Rect& frame) {
    ctx.scaleCTM(0.9, 0.9);
    ctx.translateCTM(0.05 * frame.width(), 0.05 * frame.width());
}

const Color kWhite{1, 1, 1, 1};

// --- Cog wheel --------------------------------------------------------------------------------

constexpr auto kSpokes = std::to_array<Bar>({
    {0.25, 0.25, 0.34615, 0.34615},
    {0.75, 0.25, 0.65385, 0.34615},
    {0.65385, 0.65385, 0.75, 0.75},
    {0.34615, 0.65385, 0.25, 0.75},
});

// One tooth period of the rim, from the right-hand end of the top tooth's tip, counter-clockwise.
constexpr Point kRimStart{0.51539, 0.0068};
constexpr auto kRimPeriod = std::to_array<Step>({
    {Seg::curve, 0.48461, 0.0068, 0.51059, -0.00227, 0.48941, -0.00227},   // tip
    {Seg::curve, 0.46297, 0.10579, 0.47587, 0.0233, 0.47483, 0.08798},     // left flank
    {Seg::curve, 0.41341, 0.11364, 0.45369, 0.11971, 0.42653, 0.12401},    // valley
    {Seg::curve, 0.36223, 0.02618, 0.39661, 0.10037, 0.37564, 0.03917},    // next tooth's flank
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
const std::vector<Step>& rimOutline() {
    static const std::vector<Step> steps = [] {
        std::vector<Step> out;
        out.reserve(kTeeth * kRimPeriod.size() + 2);
        out.push_back({Seg::move, kRimStart.x, kRimStart.y});
        for (int k = 0; k < kTeeth; ++k) {
            const double degrees = 18.0 * k;
            for (const Step& s : kRimPeriod) {
                const Point e = turned(s.x, s.y, degrees);
                const Point c1 = turned(s.c1x, s.c1y, degrees);
                const Point c2 = turned(s.c2x, s.c2y, degrees);
                out.push_back({Seg::curve, e.x, e.y, c1.x, c1.y, c2.x, c2.y});
            }
        }
        out.push_back({Seg::close});
        return out;
    }();
    return steps;
}

// The hole inside the rim: a circle of radius 0.34615, clockwise from its top.
constexpr auto kRimHole = std::to_array<Step>({
    {Seg::move, 0.5, 0.15385},
    {Seg::curve, 0.84615, 0.5, 0.69105, 0.15385, 0.84615, 0.30895},
    {Seg::curve, 0.5, 0.84615, 0.84615, 0.69105, 0.69105, 0.84615},
    {Seg::curve, 0.15385, 0.5, 0.30895, 0.84615, 0.15385, 0.69105},
    {Seg::curve, 0.5, 0.15385, 0.15385, 0.30895, 0.30895, 0.15385},
    {Seg::close},
});

void drawCogWheel(const Rect& frame, double lineWidth) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    const Color color = kWhite;
    const Rect g = artwork::snappedBox(frame, 0.175, 0.175, 0.825, 0.825);
    applyDrawerTransform(*ctx, frame);

    Path spokes;
    appendBars(spokes, g, kSpokes);
    spokes.lineWidth = 1.5;
    strokeIn(*ctx, spokes, color);

    Path body;
    appendSteps(body, g, rimOutline());
    appendSteps(body, g, kRimHole);
    body.usesEvenOddFillRule = true;
    fillIn(*ctx, body, color);

    Path hub = Path::oval(artwork::snappedBox(g, 0.30769, 0.30769, 0.69231, 0.69231));
    hub.lineWidth = lineWidth;
    strokeIn(*ctx, hub, color);

    fillIn(*ctx, Path::oval(artwork::snappedBox(g, 0.46154, 0.46154, 0.53846, 0.53846)), color);
}

// --- Cross ------------------------------------------------------------------------------------

void drawDrawerCross(const Rect& frame, double lineWidth) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    const Color color = kWhite;
    applyDrawerTransform(*ctx, frame);
    artwork::strokeCross(*ctx, frame, lineWidth, color);
}

// --- Question mark ----------------------------------------------------------------------------

constexpr auto kHook = std::to_array<Step>({
    {Seg::move, 0, 0.22041},
    {Seg::curve, 0.5, 0, 0, 0.07347, 0.25, 0},
    {Seg::curve, 1, 0.22041, 0.75, 0, 1, 0.07347},
    {Seg::curve, 0.65, 0.41633, 1, 0.31837, 0.8, 0.3618},
    {Seg::curve, 0.45, 0.63673, 0.5, 0.47086, 0.45, 0.53878},
    {Seg::line, 0.45, 0.68571},
});

void drawQuestionMark(const Rect& frame, double lineWidth) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    const Color color = kWhite;
    const double left = artwork::halfPointEdge(frame.minX(), frame.width(), 0.4125);
    const double right = artwork::halfPointEdge(frame.minX(), frame.width(), 0.6125);
    const double top = artwork::halfPointEdge(frame.minY(), frame.height(), 0.2875);
    const double bottom = artwork::snappedEdge(frame.minY(), frame.height(), 0.725);
    const Rect g{left, top, right - left, bottom - top};
    applyDrawerTransform(*ctx, frame);

    Path hook;
    appendSteps(hook, g, kHook);
    hook.lineWidth = lineWidth;
    hook.lineCapStyle = gfx::LineCap::round;
    strokeIn(*ctx, hook, color);

    const double dotLeft = artwork::snappedEdge(g.minX(), g.width(), 0.25);
    const double dotRight = artwork::snappedEdge(g.minX(), g.width(), 0.625);
    const double dotTop = artwork::halfPointEdge(g.minY(), g.height(), 0.82857);
    const double dotBottom = artwork::halfPointEdge(g.minY(), g.height(), 1);
    fillIn(*ctx, Path::oval({dotLeft, dotTop, dotRight - dotLeft, dotBottom - dotTop}), color);
}

}  // namespace

namespace artwork {

void strokeCross(Context& ctx, const Rect& frame, double lineWidth, const Color& color) {
    static constexpr auto kBars = std::to_array<Bar>({{0, 0, 1, 1}, {1, 0, 0, 1}});
    const Rect g = snappedBox(frame, 0.35, 0.35, 0.65, 0.65);
    for (const Bar& bar : kBars) {
        Path path;
        appendBars(path, g, std::span<const Bar>(&bar, 1));
        path.lineWidth = lineWidth;
        path.lineJoinStyle = gfx::LineJoin::round;
        ctx.setStrokeColor(color);
        ctx.strokePath(path);
    }
}

std::vector<IconEntry> quickSettingsDrawerIcons() {
    const gfx::Size box{40, 40};
    auto withWidth2 = [](void (*routine)(const Rect&, double)) {
        return [routine](const Rect& frame) { routine(frame, 2); };
    };
    return {
        {"drawControlStripSettingsIcon", box, withWidth2(drawControlStripSettingsIcon)},
        {"drawPreviewButtonSettingsIcon", box, withWidth2(drawPreviewButtonSettingsIcon)},
        {"drawControlStripCloseIcon", box, withWidth2(drawControlStripCloseIcon)},
        {"drawPreviewButtonCloseIcon", box, withWidth2(drawPreviewButtonCloseIcon)},
        {"drawControlStripQuestionMarkIcon", box, withWidth2(drawControlStripQuestionMarkIcon)},
        {"drawPreviewButtonQuestionMarkIcon", box, withWidth2(drawPreviewButtonQuestionMarkIcon)},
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
