#include "artwork/QuickGuideButtons.h"

#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "artwork/OutlineShapes.h"
#include "artwork/OutlineTable.h"
#include "common/CurrentDevice.h"
#include "platform/gfx/Path.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace quick_guide_buttons {

using artwork::OutlineRows;
using namespace artwork::outline_steps;

const gfx::Color kTranslucentWhite(1.0, 1.0, 1.0, 0.5);
const gfx::Color kGuideYellow(1.0, 0.733, 0.133, 1.0);

// Translates by a tenth of the frame's width on both axes, then scales by 0.8.
void inset(gfx::Context& ctx, const gfx::Rect& frame) {
    artwork::translateThenScale(ctx, 0.1 * frame.width(), 0.1 * frame.width(), 0.8);
}

void strokeNavigation(gfx::Context& ctx, gfx::Path path) {
    path.lineWidth = 3;
    path.lineJoinStyle = gfx::LineJoin::round;
    ctx.setStrokeColor(kTranslucentWhite);
    ctx.strokePath(path);
}

void drawChevron(const char* routine, const gfx::Rect& frame, gfx::Point p1, gfx::Point tip, gfx::Point p3) {
    auto ctx = artwork::requireContext(routine);
    if (!ctx || !artwork::requireFrame(frame, routine)) return;
    inset(*ctx, frame);
    OutlineRows rows;
    artwork::addClosedPolyline(rows, {p1, tip, p3, tip, p1});
    strokeNavigation(*ctx, artwork::outlinePath(frame, rows));
}

// The dark square of a control picture, then the inset; returns the glyph's layout square.
gfx::Rect beginControl(gfx::Context& ctx, const gfx::Rect& frame) {
    gfx::Path square = gfx::Path::rect(frame);
    square.usesEvenOddFillRule = true;
    ctx.setFillColor(artwork::shadowTone(kGuideYellow, 0.2));
    ctx.fillPath(square);
    inset(ctx, frame);
    return artwork::snappedBox(frame, 0.25, 0.25, 0.75, 0.75);
}

// A rounded square with continuous corners, sides at lo and hi, straight parts from a to b,
// clockwise from the top edge's start.
OutlineRows continuousSquare(double lo, double hi, double a, double b) {
    OutlineRows rows{{M, a, lo}, {L, b, lo}};
    artwork::addContinuousCorner(rows, {b, lo}, {hi, a}, true);
    rows.push_back({L, hi, b});
    artwork::addContinuousCorner(rows, {hi, b}, {b, hi}, false);
    rows.push_back({L, a, hi});
    artwork::addContinuousCorner(rows, {a, hi}, {lo, b}, true);
    rows.push_back({L, lo, a});
    artwork::addContinuousCorner(rows, {lo, a}, {a, lo}, false);
    rows.push_back({Z});
    return rows;
}

// The iris opening: six blade sides. Past the end of each side the outline runs a short stub
// back along the next side's direction, parallel to it, then turns in a half-round tip onto the
// next side's line and runs along it: each tip is the rounded end of a slot between two blades.
struct Side {
    gfx::Point from, to;
};
constexpr Side kIrisSides[] = {
    {{0.1767, 0.51589}, {0.30501, 0.73412}},
    {{0.26595, 0.79656}, {0.5853, 0.79656}},
    {{0.66719, 0.7814}, {0.79673, 0.56107}},
    {{0.82324, 0.48384}, {0.69501, 0.26588}},
    {{0.73405, 0.20344}, {0.4147, 0.20344}},
    {{0.33281, 0.2186}, {0.20325, 0.43881}},
};
// How far the tip after each side reaches: the coordinate of its outermost point along x or y.
// A tip with no reach of its own turns straight onto the next side's start.
struct TipReach {
    bool alongX;
    double reach;
};
constexpr std::optional<TipReach> kIrisTipReach[] = {
    std::nullopt, TipReach{false, 0.89513}, TipReach{true, 0.87005},
    std::nullopt, TipReach{false, 0.10487}, TipReach{true, 0.12997},
};

void addIrisOpening(OutlineRows& rows) {
    rows.push_back({M, kIrisSides[0].from.x, kIrisSides[0].from.y});
    for (std::size_t i = 0; i < 6; ++i) {
        const Side& side = kIrisSides[i];
        const Side& next = kIrisSides[(i + 1) % 6];
        rows.push_back({L, side.to.x, side.to.y});
        const double dx = next.to.x - next.from.x, dy = next.to.y - next.from.y;
        const double length = std::hypot(dx, dy);
        const gfx::Point d{dx / length, dy / length}, n{-d.y, d.x};
        // The tip's width: how far the side's end lies from the next side's line.
        const double across = (side.to.x - next.from.x) * n.x + (side.to.y - next.from.y) * n.y;
        const double radius = std::fabs(across) / 2;
        const double k = 4.0 / 3.0 * radius;
        // The half-round after a stub that runs back `back` from the side's end.
        const auto tipAfter = [&](double back) {
            const gfx::Point stub{side.to.x - back * d.x, side.to.y - back * d.y};
            const gfx::Point end{stub.x - across * n.x, stub.y - across * n.y};
            return std::array<gfx::Point, 4>{stub, {stub.x - k * d.x, stub.y - k * d.y}, {end.x - k * d.x, end.y - k * d.y}, end};
        };
        // How far the stub runs back: to the next side's start, or until the half-round's
        // outermost point lies at the tip's reach (the tip moves along the next side's line with
        // the stub's length).
        double back = (side.to.x - next.from.x) * d.x + (side.to.y - next.from.y) * d.y;
        if (const auto& tip = kIrisTipReach[i]) {
            const auto start = tipAfter(0);
            gfx::Path round;
            round.moveTo(start[0]);
            round.curveTo(start[3], start[1], start[2]);
            const gfx::Rect box = round.bounds();
            const double outermost = tip->alongX ? (tip->reach > 0.5 ? box.maxX() : box.minX())
                                                 : (tip->reach > 0.5 ? box.maxY() : box.minY());
            back = (outermost - tip->reach) / (tip->alongX ? d.x : d.y);
        }
        const auto [stub, control1, control2, end] = tipAfter(back);
        rows.push_back({L, stub.x, stub.y});
        rows.push_back({C, end.x, end.y, control1.x, control1.y, control2.x, control2.y});
    }
    rows.push_back({Z});
}

// A thermometer or its mercury: a stem between the two sides with a top cap whose flat part runs
// from flatLeft to flatRight at top, meeting a bulb about (0.5, 0.75) of the radius.
OutlineRows thermometer(double left, double right, double flatLeft, double flatRight, double top,
                        double bulbRadius) {
    const double capRadiusX = right - flatRight, capRadiusY = capRadiusX + (flatRight - flatLeft) / 2;
    const double capCentreY = top + capRadiusY;
    const double meet = 0.75 - std::sqrt(bulbRadius * bulbRadius - (right - 0.5) * (right - 0.5));
    const double meetAngle = std::atan2(meet - 0.75, right - 0.5) * 180 / std::numbers::pi;
    OutlineRows rows{{M, flatLeft, top}, {L, flatRight, top}};
    artwork::addArc(rows, {flatRight, capCentreY}, capRadiusX, capRadiusY, -90, 0, false);
    rows.push_back({L, right, meet});
    artwork::addArc(rows, {0.5, 0.75}, bulbRadius, bulbRadius, meetAngle, 180 - meetAngle, false);
    rows.push_back({L, left, capCentreY});
    artwork::addArc(rows, {flatLeft, capCentreY}, capRadiusX, capRadiusY, 180, 270, false);
    rows.push_back({Z});
    return rows;
}

}  // namespace quick_guide_buttons

void drawOnboardingPrevButtonIcon(const gfx::Rect& frame) {
    quick_guide_buttons::drawChevron("drawOnboardingPrevButtonIcon", frame, {0.54688, 0.67188},
                                     {0.39062, 0.5}, {0.54688, 0.32812});
}

void drawOnboardingNextButtonIcon(const gfx::Rect& frame) {
    quick_guide_buttons::drawChevron("drawOnboardingNextButtonIcon", frame, {0.45312, 0.67188},
                                     {0.60938, 0.5}, {0.45312, 0.32812});
}

void drawOnboardingCloseButtonIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawOnboardingCloseButtonIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawOnboardingCloseButtonIcon")) return;
    quick_guide_buttons::inset(*ctx, frame);
    const gfx::Rect l = artwork::snappedBox(frame, 0.375, 0.375, 0.625, 0.625);
    gfx::Path cross;
    artwork::appendBar(cross, l, {1, 1, 0, 0});
    artwork::appendBar(cross, l, {0, 1, 1, 0});
    quick_guide_buttons::strokeNavigation(*ctx, cross);
}

void drawOnboardingQuickSettingsButton(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawOnboardingQuickSettingsButton");
    if (!ctx || !artwork::requireFrame(frame, "drawOnboardingQuickSettingsButton")) return;
    const std::optional<gfx::Color> orange = artwork::assetColor("Orange");
    if (!orange) return;
    gfx::Path square = gfx::Path::rect(frame);
    square.usesEvenOddFillRule = true;
    ctx->setFillColor(artwork::shadowTone(*orange, 0.2));
    ctx->fillPath(square);
    gfx::Path bar;
    if (!app::isPhone()) {
        const double k = frame.height() / 64;
        artwork::translateThenScale(*ctx, frame.width() * (1 - k) / 2, frame.height() * (1 - k) / 2, k);
        bar = gfx::Path::roundedRect({frame.midX() - 1.1, 18, 2.2, 26}, 1.1);
    } else {
        const double s = frame.width() / 64;
        ctx->scaleCTM(s, s);
        bar = gfx::Path::roundedRect({18, 30.9, 28, 2.2}, 1.1);
    }
    ctx->setFillColor(*orange);
    ctx->fillPath(bar);
}

void drawOnboardingFocusButton(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawOnboardingFocusButton");
    if (!ctx || !artwork::requireFrame(frame, "drawOnboardingFocusButton")) return;
    const gfx::Rect s = quick_guide_buttons::beginControl(*ctx, frame);
    gfx::Path outline = artwork::outlinePath(s, quick_guide_buttons::continuousSquare(0.03125,
        0.96875, 0.27161, 0.72839));
    outline.lineWidth = 2;
    ctx->setStrokeColor(quick_guide_buttons::kGuideYellow);
    ctx->strokePath(outline);
    ctx->setFillColor(quick_guide_buttons::kGuideYellow);
    ctx->fillPath(artwork::outlinePath(s, quick_guide_buttons::continuousSquare(0.375, 0.625,
        0.45512, 0.54488)));
}

void drawOnboardingExposureButton(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawOnboardingExposureButton");
    if (!ctx || !artwork::requireFrame(frame, "drawOnboardingExposureButton")) return;
    const gfx::Rect s = quick_guide_buttons::beginControl(*ctx, frame);
    gfx::Path ring = gfx::Path::oval(s);
    ring.lineWidth = 2;
    ctx->setStrokeColor(quick_guide_buttons::kGuideYellow);
    ctx->strokePath(ring);
    artwork::OutlineRows iris;
    artwork::addQuarterLoop(iris, {0.5, 0.90625}, {0.09375, 0.5}, {0.5, 0.09375}, {0.90625, 0.5});
    quick_guide_buttons::addIrisOpening(iris);
    gfx::Path blades = artwork::outlinePath(s, iris);
    blades.usesEvenOddFillRule = true;
    ctx->setFillColor(quick_guide_buttons::kGuideYellow);
    ctx->fillPath(blades);
}

void drawOnboardingWhiteBalanceButton(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawOnboardingWhiteBalanceButton");
    if (!ctx || !artwork::requireFrame(frame, "drawOnboardingWhiteBalanceButton")) return;
    const gfx::Rect s = quick_guide_buttons::beginControl(*ctx, frame);
    gfx::Path outline = artwork::outlinePath(s, quick_guide_buttons::thermometer(0.375, 0.625,
        0.49375, 0.50625, 0, 0.25));
    outline.lineWidth = 2;
    outline.lineJoinStyle = gfx::LineJoin::round;
    ctx->setStrokeColor(quick_guide_buttons::kGuideYellow);
    ctx->strokePath(outline);
    ctx->setFillColor(quick_guide_buttons::kGuideYellow);
    ctx->fillPath(artwork::outlinePath(s, quick_guide_buttons::thermometer(0.46875, 0.53125,
        0.49844, 0.50156, 0.09375, 0.15625)));
    ctx->fillPath(gfx::Path::roundedRect(artwork::snappedBox(s, 0.71875, 0.09375, 0.78125, 0.40625), 1));
}

void drawOnboardingHighlightButton(int screenNumber, const gfx::Rect& frame) {
    switch (screenNumber) {
        case 1: drawOnboardingFocusButton(frame); break;
        case 0:
        case 2: drawOnboardingQuickSettingsButton(frame); break;
        case 3: drawOnboardingExposureButton(frame); break;
        case 4: drawOnboardingWhiteBalanceButton(frame); break;
        default:
            if (!app::isPhone())
                drawOnboardingQuickSettingsButton(frame);
            break;
    }
}

namespace artwork {

std::vector<IconEntry> quickGuideButtons() {
    return {
        {"OnboardingPrevButton", {64, 64}, drawOnboardingPrevButtonIcon},
        {"OnboardingCloseButton", {64, 64}, drawOnboardingCloseButtonIcon},
        {"OnboardingNextButton", {64, 64}, drawOnboardingNextButtonIcon},
        {"OnboardingQuickSettingsButton", {64, 64}, drawOnboardingQuickSettingsButton},
        {"OnboardingFocusButton", {60, 60}, drawOnboardingFocusButton},
        {"OnboardingExposureButton", {60, 60}, drawOnboardingExposureButton},
        {"OnboardingWhiteBalanceButton", {60, 60}, drawOnboardingWhiteBalanceButton},
    };
}

}  // namespace artwork
