/*
 * Draws the quick guide's pictures in two families: a device with two curved arrows that tell the
 * user to turn it, and a touch mark with or without swipe arrows. The rotate painter places the
 * phone by fractions of the frame, then moves the origin to the frame's centre and turns the axes
 * for the arrows and the tablet, which are given in points. The gesture painter lays out a box in
 * the frame and places arrows and circles by fractions of that box. Both check context and frame
 * before drawing and undo the transform, clips and shadow they set. The public routines only
 * supply the tables or choose by device or page number.
 */
#include "artwork/QuickGuideIllustrations.h"

#include "artwork/ColorMixing.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "artwork/OutlineShapes.h"
#include "artwork/OutlineTable.h"
#include "common/CurrentDevice.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Path.h"

#include <numbers>
#include <span>

namespace quick_guide_illustrations {

using artwork::OutlineRow;
using artwork::OutlineRows;
using artwork::kPointUnits;
using namespace artwork::outline_steps;

const gfx::Color kGuideYellow(1.0, 0.733, 0.133, 1.0);
// Half transparent, so whatever lies under a screen shows through it.
const gfx::Color kScreenGrey(0.565, 0.596, 0.627, 0.5);

// --- The phone ------------------------------------------------------------------------------

// A corner through a given point: two curves from a to b, leaving a along firstAlongX's axis and
// arriving at b along the other, passing through the point at (u, v) of the corner's extent.
void addCornerThrough(OutlineRows& rows, gfx::Point a, gfx::Point b, bool firstAlongX, double u, double v) {
    // Signed extents along the leaving axis and across it, so the same code serves corners that
    // run left or up; u is measured along the leaving axis whichever that is.
    const double du = firstAlongX ? b.x - a.x : b.y - a.y;
    const double dv = firstAlongX ? b.y - a.y : b.x - a.x;
    auto at = [&](double pu, double pv) {
        return firstAlongX ? gfx::Point{a.x + pu * du, a.y + pv * dv} : gfx::Point{a.x + pv * dv, a.y + pu * du};
    };
    // The tangent at the point runs (0.41, 0.91) of the corner's extent.
    const gfx::Point m = at(u, v), c1 = at(u * 0.5, 0), c2 = at(u - 0.3 * 0.41, v - 0.3 * 0.91);
    // A row holds its end point first and then the two controls. The first control stays on the
    // leaving axis (v is 0), so the curve continues the straight edge before it without a kink.
    rows.push_back({C, m.x, m.y, c1.x, c1.y, c2.x, c2.y});
    // c3 lies on the line through c2 and m, on the other side of m, so the two curves share a
    // tangent there. c4 has the full u extent, which makes the arrival at b run along the other
    // axis. With v = 0.50593, c4 sits at 0.50593 + 0.49407 * 0.7 = 0.85178 of the way.
    const gfx::Point c3 = at(u + 0.2 * 0.41, v + 0.2 * 0.91), c4 = at(1, v + (1 - v) * 0.7), end = at(1, 1);
    rows.push_back({C, end.x, end.y, c3.x, c3.y, c4.x, c4.y});
}

// Where the body's top corners pass, as fractions of the corner's extent: (0.98185, 0.03373) and
// its mirror image (0.01815, 0.03373) of the layout rectangle.
constexpr double kCornerU = 0.8752, kCornerV = 0.50593;

// The top-left corner of the body, from the left side up to the top edge: the top-right corner
// mirrored about the phone's centre line and run backwards, so that it passes (0.01815, 0.03373).
void addTopLeftCorner(OutlineRows& rows) {
    // The outline must already stand at (0, 0.06667), the mirror image of the right corner's end.
    OutlineRows right;
    addCornerThrough(right, {0.85455, 0}, {1, 0.06667}, true, kCornerU, kCornerV);
    const OutlineRow& first = right[0];   // from the top edge to the point through which it passes
    const OutlineRow& second = right[1];  // from that point down to the side
    // Running a curve backwards swaps its controls, and its end becomes the former start: the
    // second curve comes first here and ends at the mirrored middle point, with c2 ahead of c1.
    rows.push_back({C, 1 - first.x, first.y, 1 - second.c2x, second.c2y, 1 - second.c1x, second.c1y});
    // 0.14545 is 1 - 0.85455, the mirrored start of the right corner.
    rows.push_back({C, 0.14545, 0, 1 - first.c2x, first.c2y, 1 - first.c1x, first.c1y});
}

// The outer outline of the phone's body in its layout rectangle, clockwise.
OutlineRows phoneOuter() {
    OutlineRows rows{{M, 0.14545, 0}, {L, 0.85457, 0}};
    addCornerThrough(rows, {0.85457, 0}, {1, 0.06667}, true, kCornerU, kCornerV);
    rows.push_back({L, 1, 0.93018});
    // In these calls the flag is true where the outline comes in along a horizontal edge and false
    // where it comes in along a vertical one.
    artwork::addContinuousCorner(rows, {1, 0.93018}, {0.868, 1}, false);
    rows.push_back({L, 0.132, 1});
    artwork::addContinuousCorner(rows, {0.132, 1}, {0, 0.93018}, true);
    rows.push_back({L, 0, 0.06667});
    // Ends at (0.14545, 0), where the outline began, so closing it adds no visible edge.
    addTopLeftCorner(rows);
    rows.push_back({Z});
    return rows;
}

// The screen with its notch, clockwise.
OutlineRows phoneScreen() {
    // The top edge is broken by the notch: it leaves y = 0.02222 at x = 0.23182, runs level at
    // 0.05561 between 0.30909 and 0.69091, and returns at 0.76818, symmetrical about x = 0.5.
    OutlineRows rows{
        {M, 0.14545, 0.02222},
        {L, 0.23182, 0.02222},
        {C, 0.25909, 0.03556, 0.24545, 0.02222, 0.25227, 0.02889},
        {C, 0.30909, 0.05561, 0.26818, 0.04444, 0.28409, 0.05561},
        {L, 0.69091, 0.05561},
        {C, 0.74091, 0.03556, 0.71591, 0.05561, 0.73182, 0.04444},
        {C, 0.76818, 0.02222, 0.74773, 0.02889, 0.75455, 0.02222},
        {L, 0.85455, 0.02222},
    };
    artwork::addContinuousCorner(rows, {0.85455, 0.02222}, {0.95455, 0.06667}, true);
    rows.push_back({L, 0.95455, 0.93019});
    artwork::addContinuousCorner(rows, {0.95455, 0.93019}, {0.868, 0.97778}, false);
    rows.push_back({L, 0.132, 0.97778});
    artwork::addContinuousCorner(rows, {0.132, 0.97778}, {0.04545, 0.93019}, true);
    rows.push_back({L, 0.04545, 0.06667});
    artwork::addContinuousCorner(rows, {0.04545, 0.06667}, {0.14545, 0.02222}, false);
    rows.push_back({Z});
    return rows;
}

// --- The rotate arrows -------------------------------------------------------------------------

// Arrow 1's shaft in the turned space, in points about the frame's centre; arrow 2 is it negated.
constexpr OutlineRow kShaft[] = {
    {M, -23.33, -37.33},
    {C, 23.33, -37.33, -10.45, -50.22, 10.45, -50.22},
    {C, 23.33, -35.92, 23.73, -36.94, 23.73, -36.31},
    {C, 21.92, -35.92, 22.94, -35.53, 22.31, -35.53},
    {C, -21.92, -35.92, 9.81, -48.03, -9.81, -48.03},
    {C, -23.33, -35.92, -22.31, -35.53, -22.94, -35.53},
    {C, -23.33, -37.33, -23.73, -36.31, -23.73, -36.94},
    {Z},
};

// Expects the origin at the frame's centre and the quarter turn in force. The sign is 1 or -1 and
// multiplies each coordinate, which is a half turn about the centre. With sign 1 the head's corner
// (24, -35) lands 35 to the right of the centre and 24 below it.
void drawRotateArrow(gfx::Context& ctx, const gfx::Gradient& gradient, double sign) {
    OutlineRows shaft(std::begin(kShaft), std::end(kShaft));
    if (sign < 0) shaft = artwork::turnedHalf(shaft, 0, 0);
    ctx.saveGState();
    // The shaft is a closed band used as a clip, because the gradient needs an area to show
    // through. Without the restore below, the clip would also cut the head and the second arrow.
    ctx.clipToPath(artwork::outlinePath(kPointUnits, shaft));
    // Starts at the head's end, where the yellow is opaque, and fades out towards the tail.
    ctx.drawLinearGradient(gradient, {sign * 23.63, sign * -41.31}, {sign * -23.63, sign * -41.31}, 0);
    ctx.restoreGState();
    gfx::Path head;
    // Two legs of 8 points that meet at the shaft's end; the path stays open, so no third side is
    // stroked.
    head.moveTo({sign * 24, sign * -43});
    head.lineTo({sign * 24, sign * -35});
    head.lineTo({sign * 16, sign * -35});
    head.lineWidth = 2;
    head.lineCapStyle = gfx::LineCap::round;
    head.lineJoinStyle = gfx::LineJoin::round;
    ctx.setStrokeColor(kGuideYellow);
    ctx.strokePath(head);
}

gfx::Gradient rotateGradient() {
    const gfx::Color y75 = kGuideYellow.withAlphaComponent(0.75), y50 = kGuideYellow.withAlphaComponent(0.5);
    // Colours and positions pair up by index, so both lists must keep the same length. The mixed
    // colour at 0.37 lies about midway between its neighbours at 0.25 and 0.5.
    return gfx::Gradient({kGuideYellow, y75, artwork::mixed(y75, y50, 0.5), y50, kGuideYellow.withAlphaComponent(0)},
                         {0, 0.25, 0.37, 0.5, 1.0});
}

// Draws the device (phone or tablet) and the two arrows.
void drawRotate(const char* routine, const gfx::Rect& frame, bool pad) {
    auto ctx = artwork::requireContext(routine);
    if (!ctx || !artwork::requireFrame(frame, routine)) return;
    const gfx::Color white(1, 1, 1, 1);
    const gfx::Gradient gradient = rotateGradient();
    if (!pad) {
        // In a 96 x 96 frame this is about 26 to 70 across and 3 to 93 down, a phone of 44 x 90.
        const gfx::Rect l = artwork::snappedBox(frame, 0.27083, 0.03125, 0.72917, 0.96875);
        const gfx::Path screen = artwork::outlinePath(l, phoneScreen());
        gfx::Path body = artwork::outlinePath(l, phoneOuter());
        // The screen runs against the body's direction, so its winding cancels the body's and
        // leaves a hole. Otherwise the translucent grey below would lie on white instead of on the
        // background.
        body.append(screen.reversed());
        ctx->setFillColor(white);
        ctx->fillPath(body);
        ctx->setFillColor(kScreenGrey);
        ctx->fillPath(screen);
    }
    // The phone is already drawn, since its layout is in frame coordinates. The translation must
    // precede the rotation, so that the turn is about the frame's centre and not about the origin.
    ctx->saveGState();
    ctx->translateCTM(frame.minX() + 0.5 * frame.width(), frame.minY() + 0.5 * frame.height());
    ctx->rotateCTM(std::numbers::pi / 2);
    if (pad) {
        // Given lying down; the quarter turn stands it up, 61 wide and 87 high. These are points,
        // so unlike the phone it does not grow with the frame.
        gfx::Path body = gfx::Path::roundedRect({-43.5, -30.5, 87, 61}, 3);
        body.lineWidth = 1;
        ctx->setStrokeColor(white);
        ctx->strokePath(body);
        ctx->setFillColor(kScreenGrey);
        ctx->fillPath(gfx::Path::roundedRect({-36, -28, 72, 56}, 1));
        // After the turn this circle is centred 39.5 points below the middle, in the margin under
        // the screen.
        ctx->fillPath(gfx::Path::oval({37.5, -2, 4, 4}));
    }
    drawRotateArrow(*ctx, gradient, 1);
    drawRotateArrow(*ctx, gradient, -1);
    ctx->restoreGState();
}

// --- The gesture pictures ----------------------------------------------------------------------

struct Arrow {
    // Fractions of the layout box. Both x values come before both y values, unlike the corner
    // order that freeBox is given.
    double shaftX1, shaftX2, shaftY1, shaftY2;
    gfx::Point p1, tip, p3;
    // The gradient's direction: from the shaft's outer end towards the centre.
    enum class Way { left, right, up, down } way;
};

// The layout box is 152 points square in a 160-point frame, so the left shaft runs from 2 to 32
// across, 2 thick, and its head is 8 deep and 16 high.
constexpr Arrow kPage4Arrows[] = {
    {0.01316, 0.21053, 0.49342, 0.50658, {0.05263, 0.44737}, {0, 0.5}, {0.05263, 0.55263}, Arrow::Way::left},
    {0.78947, 0.98684, 0.49342, 0.50658, {0.94737, 0.44737}, {1, 0.5}, {0.94737, 0.55263}, Arrow::Way::right},
    {0.49342, 0.50658, 0.01316, 0.21053, {0.44737, 0.05263}, {0.5, 0}, {0.55263, 0.05263}, Arrow::Way::up},
    {0.49342, 0.50658, 0.78947, 0.98684, {0.44737, 0.94737}, {0.5, 1}, {0.55263, 0.94737}, Arrow::Way::down},
};

// The fractions across differ from the table above because this layout is only 64 points wide at
// 160: 0.375 to 0.625 gives the same 16-point head, 0.48438 to 0.51562 the same 2-point shaft.
constexpr Arrow kSwipeArrows[] = {
    {0.48438, 0.51562, 0.01316, 0.21053, {0.375, 0.05263}, {0.5, 0}, {0.625, 0.05263}, Arrow::Way::up},
    {0.48438, 0.51562, 0.78947, 0.98684, {0.375, 0.94737}, {0.5, 1}, {0.625, 0.94737}, Arrow::Way::down},
};

// Fractions of the layout box, not of the frame. In a 160 x 160 frame each of the three pictures'
// marks comes to diameters of 64, 48 and 24, though their fractions differ.
struct TouchMark {
    artwork::BoxFractions ring, disc, dot;
};

void drawArrow(gfx::Context& ctx, const gfx::Rect& l, const Arrow& a, const gfx::Gradient& gradient,
               const gfx::Color& blue) {
    const gfx::Rect shaft = artwork::freeBox(l, a.shaftX1, a.shaftY1, a.shaftX2, a.shaftY2);
    const bool level = a.way == Arrow::Way::left || a.way == Arrow::Way::right;
    const double half = (level ? shaft.height() : shaft.width()) / 2;
    // A negative inset lengthens the shaft by half its thickness at each end, which makes room for
    // round ends of that radius: a shaft from 2 to 32, 2 thick, becomes a capsule from 1 to 33.
    const gfx::Rect capsule = level ? shaft.insetBy(-half, 0) : shaft.insetBy(0, -half);
    gfx::Path clip = gfx::Path::rect(shaft);
    clip.append(gfx::Path::roundedRect(capsule, half));
    // Measured with the round ends included, so the gradient spans them too; with no extension
    // options, it need not colour anything beyond its two end points.
    const gfx::Rect box = clip.bounds();
    gfx::Point start, end;
    switch (a.way) {
        case Arrow::Way::left: start = {box.minX(), box.midY()}, end = {box.maxX(), box.midY()}; break;
        case Arrow::Way::right: start = {box.maxX(), box.midY()}, end = {box.minX(), box.midY()}; break;
        case Arrow::Way::up: start = {box.midX(), box.minY()}, end = {box.midX(), box.maxY()}; break;
        case Arrow::Way::down: start = {box.midX(), box.maxY()}, end = {box.midX(), box.minY()}; break;
    }
    // Confines the clip to the shaft; the head lies partly outside it.
    ctx.saveGState();
    ctx.clipToPath(clip);
    ctx.drawLinearGradient(gradient, start, end, 0);
    ctx.restoreGState();
    OutlineRows rows;
    // Goes out along both barbs and back again, so the closing segment has no length. Closing p1,
    // tip and p3 directly would stroke the base of a triangle.
    artwork::addClosedPolyline(rows, {a.p1, a.tip, a.p3, a.tip, a.p1});
    gfx::Path head = artwork::outlinePath(l, rows);
    head.lineWidth = 2;
    head.lineJoinStyle = gfx::LineJoin::round;
    ctx.setStrokeColor(blue);
    ctx.strokePath(head);
}

// The layout is in fractions of the frame, while arrows and mark are in fractions of the layout
// box. An empty span of arrows draws the touch mark alone.
void drawGesture(const char* routine, const gfx::Rect& frame, double lineWidth, const artwork::BoxFractions& layout,
                 std::span<const Arrow> arrows, const TouchMark& mark) {
    auto ctx = artwork::requireContext(routine);
    if (!ctx || !artwork::requireFrame(frame, routine)) return;
    const std::optional<gfx::Color> blue = artwork::assetColor("Blue");
    if (!blue) return;
    const gfx::Color blue75 = blue->withAlphaComponent(0.75), blue50 = blue->withAlphaComponent(0.5);
    const gfx::Color faint = blue->withAlphaComponent(0.2);
    const gfx::Shadow shadow{{0, 0}, 2, gfx::Color::black().withAlphaComponent(0.2)};
    const gfx::Rect l = artwork::snappedBox(frame, layout);
    if (!arrows.empty()) {
        const gfx::Gradient gradient({*blue, artwork::mixed(*blue, blue75, 0.5), blue75, artwork::mixed(blue75, blue50, 0.5),
                                      blue50, blue->withAlphaComponent(0)},
                                     {0, 0.13, 0.25, 0.37, 0.5, 1.0});
        // Drawn before the mark, so the circles lie on top wherever they meet.
        for (const Arrow& arrow : arrows) drawArrow(*ctx, l, arrow, gradient, *blue);
    }
    gfx::Path ring = gfx::Path::oval(artwork::snappedBox(l, mark.ring));
    ring.lineWidth = lineWidth;
    ctx->setStrokeColor(faint);
    ctx->strokePath(ring);
    gfx::Path disc = gfx::Path::oval(artwork::snappedBox(l, mark.disc));
    ctx->setFillColor(faint);
    ctx->fillPath(disc);
    // The same circle is stroked after its fill, so the blue line covers the edge of the faint
    // disc.
    disc.lineWidth = lineWidth;
    ctx->setStrokeColor(*blue);
    ctx->strokePath(disc);
    // Keeps the shadow to the dot; it would otherwise stay in force for whatever the caller draws
    // next.
    ctx->saveGState();
    ctx->setShadow(shadow.offset, shadow.blur, shadow.color);
    ctx->setFillColor(*blue);
    ctx->fillPath(gfx::Path::oval(artwork::snappedBox(l, mark.dot)));
    ctx->restoreGState();
}

}  // namespace quick_guide_illustrations

void drawOnboardingRotatePhoneIllustration(const gfx::Rect& frame) {
    quick_guide_illustrations::drawRotate("drawOnboardingRotatePhoneIllustration", frame, false);
}

void drawOnboardingRotatePadIllustration(const gfx::Rect& frame) {
    quick_guide_illustrations::drawRotate("drawOnboardingRotatePadIllustration", frame, true);
}

void drawOnboardingPage4SwipeGestureIllustration(const gfx::Rect& frame, double lineWidth) {
    quick_guide_illustrations::drawGesture("drawOnboardingPage4SwipeGestureIllustration", frame,
                                           lineWidth, {0.025, 0.025, 0.975, 0.975},
                quick_guide_illustrations::kPage4Arrows,
                {{0.28947, 0.28947, 0.71053, 0.71053}, {0.34211, 0.34211, 0.65789, 0.65789},
                 {0.42105, 0.42105, 0.57895, 0.57895}});
}

void drawOnboardingSwipeGestureIllustration(const gfx::Rect& frame, double lineWidth) {
    quick_guide_illustrations::drawGesture("drawOnboardingSwipeGestureIllustration", frame,
                                           lineWidth, {0.3, 0.025, 0.7, 0.975},
                                           quick_guide_illustrations::kSwipeArrows,
                {{0, 0.28947, 1, 0.71053}, {0.125, 0.34211, 0.875, 0.65789}, {0.3125, 0.42105, 0.6875, 0.57895}});
}

// The layout is only the middle 0.4 of the frame, which the ring fills from edge to edge.
void drawOnboardingPressGestureIllustration(const gfx::Rect& frame, double lineWidth) {
    quick_guide_illustrations::drawGesture("drawOnboardingPressGestureIllustration", frame,
                                           lineWidth, {0.3, 0.3, 0.7, 0.7}, {},
                {{0, 0, 1, 1}, {0.125, 0.125, 0.875, 0.875}, {0.3125, 0.3125, 0.6875, 0.6875}});
}

void drawOnboardingRotateIllustration(const gfx::Rect& frame) {
    if (app::isPhone())
        drawOnboardingRotatePhoneIllustration(frame);
    else
        drawOnboardingRotatePadIllustration(frame);
}

// Page 4 shows arrows in four directions; any other number, zero and negatives included, gets the
// vertical pair.
void drawOnboardingSwipeGestureIllustrationForPage(int pageNumber, const gfx::Rect& frame, double lineWidth) {
    if (pageNumber == 4)
        drawOnboardingPage4SwipeGestureIllustration(frame, lineWidth);
    else
        drawOnboardingSwipeGestureIllustration(frame, lineWidth);
}

namespace artwork {

// Lists both device variants whatever the current device, and binds line width 2 to the gesture
// routines, which take it as a second argument.
std::vector<IconEntry> quickGuideIllustrations() {
    return {
        {"OnboardingRotatePhone", {96, 96}, drawOnboardingRotatePhoneIllustration},
        {"OnboardingRotatePad", {96, 96}, drawOnboardingRotatePadIllustration},
        {"OnboardingPage4SwipeGesture", {160, 160}, withLineWidth(drawOnboardingPage4SwipeGestureIllustration, 2)},
        {"OnboardingSwipeGesture", {160, 160}, withLineWidth(drawOnboardingSwipeGestureIllustration, 2)},
        {"OnboardingPressGesture", {160, 160}, withLineWidth(drawOnboardingPressGestureIllustration, 2)},
    };
}

}  // namespace artwork
