/*
 * Draws the shooting-mode marks; the two dispatchers near the end turn a ShootingMode or
 * FileFormat into the routine that paints it. A mark checks the context and the frame, resolves
 * its shapes as fractions of an icon square inside the frame and paints from back to front. Some
 * marks first shrink the context with reduce. Nothing here undoes that transform, so a caller that
 * goes on painting in the same context has to save and restore it around the call.
 */
#include "artwork/NotchShootingModeIcons.h"

#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "artwork/LivePhotoNotchIcon.h"
#include "artwork/NotchFileFormatBadges.h"
#include "artwork/OutlineShapes.h"
#include "artwork/OutlineTable.h"
#include "artwork/ShootingModeMarks.h"
#include "platform/gfx/Path.h"

namespace notch_shooting_mode_icons {

using artwork::OutlineRow;
using artwork::OutlineRows;
using namespace artwork::outline_steps;

const gfx::Color kLightGrey(0.69, 0.722, 0.753, 1);
const gfx::Color kDarkGrey(0.322, 0.337, 0.353, 1);

using artwork::closedPolylinePath;
using artwork::fillIn;
using artwork::outAndBackPath;
using artwork::snappedRoundedRect;

// Every line of the marks is 2 wide.
void strokeIn(gfx::Context& ctx, gfx::Path path, const gfx::Color& color,
              gfx::LineJoin join = gfx::LineJoin::miter, gfx::LineCap cap = gfx::LineCap::butt) {
    // The width is in user space: in a mark reduced by 0.9 the line comes out 1.8 wide.
    artwork::strokeStyled(ctx, std::move(path), color, 2, join, cap);
}

// A 64 x 64 frame at the origin gives 10 to 54 on both axes, a square of 44 points. Many fractions
// below are whole points on it: 0.15909 is 7 of 44 and 0.22727 is 10.
gfx::Rect iconSquare(const gfx::Rect& frame) {
    return artwork::snappedBox(frame, 0.15625, 0.15625, 0.84375, 0.84375);
}

// Shrinks the drawing to s about the frame's middle: scale, then translate in the scaled space.
void reduce(gfx::Context& ctx, const gfx::Rect& frame, double s) {
    // With s 0.9 and a width of 64 the shift is 3.2 in scaled units, so x lands at 0.9x + 2.88.
    // Repeated calls would compound, so a mark calls this once, before its first paint.
    artwork::scaleThenTranslate(ctx, s, (1 - s) / 2 * frame.width(), (1 - s) / 2 * frame.height());
}

// The corners are not snapped, so small circles keep their exact size: 0.71591 to 0.80682 is 4
// points of 44.
gfx::Path circleIn(const gfx::Rect& square, double x1, double y1, double x2, double y2) {
    return gfx::Path::oval(artwork::freeBox(square, x1, y1, x2, y2));
}

// The person of the single-shot and dual-photo marks, a standing figure with its arms at its
// sides, as fractions of the icon square.
struct Person {
    // The inner edge of an arm is also the x where the shoulder line ends, so moving it changes
    // both.
    double armOuterLeft, armOuterRight, armInnerLeft, armInnerRight;
    double shoulderY, cornerStartY;
    gfx::Point leftControl1, leftControl2, rightControl1, rightControl2;
    // armCapY places the two control points of the curve that ends the arm, not its lowest point.
    // A cubic gets three quarters of the way there: from 0.52273 with controls at 0.55303 it
    // bottoms out near 0.54545, half the arm's width down, which makes the end half-round.
    // footCapY works the same way.
    double armpitY, armEndY, armCapY;
    double leftLegOuter, leftLegInner, rightLegInner, rightLegOuter;
    double crotchY, footY, footCapY;
    double headLeft, headTop, headRight, headBottom;
};

// Symmetric about x 0.28409, head included, so an x changed on one side needs its mirror on the
// other. In a 44-point square the arm edges fall on 7, 9, 16 and 18.
constexpr Person kSinglePerson{0.15909, 0.40909, 0.20455, 0.36364,
                               0.34091, 0.38636,
                               {0.15909, 0.36126}, {0.17944, 0.34091}, {0.38874, 0.34091}, {0.40909, 0.36126},
                               0.40909, 0.52273, 0.55303,
                               0.22727, 0.27273, 0.29545, 0.34091,
                               0.54545, 0.75, 0.7803,
                               0.23864, 0.22727, 0.32955, 0.31818};

constexpr Person kDualPerson{0.18182, 0.38636, 0.21901, 0.34917,
                             0.36364, 0.40431,
                             {0.18182, 0.38184}, {0.19847, 0.36364}, {0.36971, 0.36364}, {0.38636, 0.38184},
                             0.42464, 0.52632, 0.55343,
                             0.2376, 0.27479, 0.29339, 0.33058,
                             0.54665, 0.7183, 0.74541,
                             0.24432, 0.26136, 0.32386, 0.34091};

// Walks the silhouette clockwise as one closed contour, starting at the lower end of the left
// arm's inner edge. The closing step draws the last stretch, the inside of that arm. A C row lists
// the end point first and the two control points after it.
OutlineRows personOutline(const Person& p) {
    return {
        {M, p.armInnerLeft, p.armEndY},
        {C, p.armOuterLeft, p.armEndY, p.armInnerLeft, p.armCapY, p.armOuterLeft, p.armCapY},
        {L, p.armOuterLeft, p.cornerStartY},
        {C, p.armInnerLeft, p.shoulderY, p.leftControl1.x, p.leftControl1.y, p.leftControl2.x, p.leftControl2.y},
        {L, p.armInnerRight, p.shoulderY},
        {C, p.armOuterRight, p.cornerStartY, p.rightControl1.x, p.rightControl1.y, p.rightControl2.x,
         p.rightControl2.y},
        {L, p.armOuterRight, p.armEndY},
        {C, p.armInnerRight, p.armEndY, p.armOuterRight, p.armCapY, p.armInnerRight, p.armCapY},
        {L, p.armInnerRight, p.armpitY},
        {L, p.rightLegOuter, p.armpitY},
        {L, p.rightLegOuter, p.footY},
        {C, p.rightLegInner, p.footY, p.rightLegOuter, p.footCapY, p.rightLegInner, p.footCapY},
        {L, p.rightLegInner, p.crotchY},
        {L, p.leftLegInner, p.crotchY},
        {L, p.leftLegInner, p.footY},
        {C, p.leftLegOuter, p.footY, p.leftLegInner, p.footCapY, p.leftLegOuter, p.footCapY},
        {L, p.leftLegOuter, p.armpitY},
        {L, p.armInnerLeft, p.armpitY},
        {Z},
    };
}

// Head and body are separate fills with a gap between them: for the single person the head ends at
// 0.31818 and the shoulders start at 0.34091, 1 point of 44.
void fillPerson(gfx::Context& ctx, const gfx::Rect& square, const Person& p) {
    fillIn(ctx, circleIn(square, p.headLeft, p.headTop, p.headRight, p.headBottom), kLightGrey);
    fillIn(ctx, artwork::outlinePath(square, personOutline(p)), kLightGrey);
}

// The left frame half of the dual photo; the right half is it turned about the centre. The
// corners leave the straight parts at x 0.30087 on the arms and y 0.40839 and 0.59161 on the
// upright, on both edges.
constexpr artwork::BracketBand kHalfFrame{0.06818, 0.15909, 0.84091, 0.10795, 0.2017, 0.7983,
                                          0.38636, 0.30087, 0.40839, 0.59161};

}  // namespace notch_shooting_mode_icons

// A runner with two echoes of the rear arm, back and rear leg. They repeat the same line at steps
// of 0.13636 to the left, 6 points of 44, and the farther one is painted first and fainter.
void drawNotchBurstIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawNotchBurstIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawNotchBurstIcon")) return;
    const gfx::Rect sq = notch_shooting_mode_icons::iconSquare(frame);
    notch_shooting_mode_icons::strokeIn(*ctx, artwork::outAndBackPath(sq, {{0.27273, 0.43182},
        {0.36364, 0.34091}, {0.43182, 0.40909}, {0.15909, 0.68182}}),
             notch_shooting_mode_icons::kDarkGrey.withAlphaComponent(0.4), gfx::LineJoin::round);
    notch_shooting_mode_icons::strokeIn(*ctx, artwork::outAndBackPath(sq, {{0.40909, 0.43182}, {0.5,
        0.34091}, {0.56818, 0.40909}, {0.29545, 0.68182}}),
             notch_shooting_mode_icons::kDarkGrey, gfx::LineJoin::round);
    const gfx::Point rearHand{0.54545, 0.43182}, elbow{0.63636, 0.34091}, shoulder{0.70455, 0.40909};
    const gfx::Point arm{0.70455, 0.52273}, frontHand{0.81818, 0.52273}, hip{0.59091, 0.52273};
    const gfx::Point rearFoot{0.43182, 0.68182}, knee{0.70455, 0.61364}, frontFoot{0.59091, 0.65909};
    // One closed line draws the whole body, running out along a limb and returning over the same
    // points. Having no open ends, it gets its round hands and feet from the round join, not from
    // a cap.
    notch_shooting_mode_icons::strokeIn(*ctx,
             artwork::closedPolylinePath(sq, {rearHand, elbow, shoulder, arm, frontHand, arm,
                                              shoulder, hip, rearFoot, hip, knee,
                                     frontFoot, knee, hip, shoulder, elbow, rearHand}),
             notch_shooting_mode_icons::kLightGrey, gfx::LineJoin::round);
    artwork::fillIn(*ctx, notch_shooting_mode_icons::circleIn(sq, 0.71591, 0.28409, 0.80682, 0.375),
                    notch_shooting_mode_icons::kLightGrey);
}

void drawNotchSingleIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawNotchSingleIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawNotchSingleIcon")) return;
    notch_shooting_mode_icons::reduce(*ctx, frame, 0.9);
    const gfx::Rect sq = notch_shooting_mode_icons::iconSquare(frame);
    artwork::fillIn(*ctx, notch_shooting_mode_icons::circleIn(sq, 0.63068, 0.26705, 0.82386,
        0.46023), notch_shooting_mode_icons::kDarkGrey);
    const gfx::Point a{0.61364, 0.68182}, b{0.15909, 0.68182}, peak{0.72727, 0.56818}, c{0.84091, 0.68182};
    // a is the branch point: the line goes left to b and back, then over the peak to c and back,
    // so a single closed path covers both parts.
    notch_shooting_mode_icons::strokeIn(*ctx, artwork::closedPolylinePath(sq, {a, b, a, peak, c,
        peak, a}), notch_shooting_mode_icons::kDarkGrey, gfx::LineJoin::round);
    // The person goes last because the line painted before it runs left to x 0.15909 and crosses
    // the legs.
    notch_shooting_mode_icons::fillPerson(*ctx, sq, notch_shooting_mode_icons::kSinglePerson);
}

void drawNotchTimerIcon(std::string_view seconds, const gfx::Rect& frame) {
    using namespace artwork::outline_steps;
    auto ctx = artwork::requireContext("drawNotchTimerIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawNotchTimerIcon")) return;
    const auto font = artwork::requireFont("SofiaSans-Regular_SemiBold", 14);
    if (!font) return;
    const gfx::Rect sq = notch_shooting_mode_icons::iconSquare(frame);
    // A tick at 12 o'clock, then an arc of radius 0.29545 clockwise through 3, 6 and 9 o'clock. It
    // stops at 0.29108 on both axes, which is 0.5 − 0.29545 × 0.70711, so the last eighth of the
    // circle stays open.
    const artwork::OutlineRows rows{
        {M, 0.5, 0.29545},
        {L, 0.5, 0.20455},
        {C, 0.79545, 0.5, 0.66318, 0.20455, 0.79545, 0.33682},
        {C, 0.5, 0.79545, 0.79545, 0.66318, 0.66318, 0.79545},
        {C, 0.20455, 0.5, 0.33682, 0.79545, 0.20455, 0.66318},
        {C, 0.29108, 0.29108, 0.20455, 0.42164, 0.23567, 0.34649},
    };
    const double h = frame.height();
    artwork::paintTimerMark(
        *ctx, artwork::outlinePath(sq, rows), notch_shooting_mode_icons::kDarkGrey,
        {seconds, *font, std::nullopt, notch_shooting_mode_icons::kLightGrey, {0,
            (h - font->lineHeight()) * 0.5, frame.width(), h}});
}

void drawNotchTimerFiveSecondsIcon(const gfx::Rect& frame) { drawNotchTimerIcon("5", frame); }

void drawNotchTimerTenSecondsIcon(const gfx::Rect& frame) { drawNotchTimerIcon("10", frame); }

void drawNotchTimerThirtySecondsIcon(const gfx::Rect& frame) { drawNotchTimerIcon("30", frame); }

void drawNotchBracketIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawNotchBracketIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawNotchBracketIcon")) return;
    notch_shooting_mode_icons::reduce(*ctx, frame, 0.95);
    artwork::paintBracketFrames(*ctx, notch_shooting_mode_icons::iconSquare(frame),
                                {notch_shooting_mode_icons::kDarkGrey.withAlphaComponent(0.4),
                                 notch_shooting_mode_icons::kLightGrey,
                                 notch_shooting_mode_icons::kDarkGrey,
                                 notch_shooting_mode_icons::kLightGrey});
}

// A cube seen corner-on: three dark edges meet at the back corner, three light ones at the front
// corner, and a hexagon surrounds them. Later strokes cover earlier ones, so the order decides
// which corner looks nearer.
void drawNotchDepthIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawNotchDepthIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawNotchDepthIcon")) return;
    notch_shooting_mode_icons::reduce(*ctx, frame, 0.9);
    const gfx::Rect sq = notch_shooting_mode_icons::iconSquare(frame);
    const gfx::Point back{0.5, 0.49811}, top{0.5, 0.1875};
    notch_shooting_mode_icons::strokeIn(*ctx,
             artwork::closedPolylinePath(sq, {back, {0.77273, 0.65341}, back, top, back, top, back,
                                              {0.22727, 0.65341}, back}),
             notch_shooting_mode_icons::kDarkGrey, gfx::LineJoin::round);
    const gfx::Point front{0.5, 0.50189}, bottom{0.5, 0.8125};
    notch_shooting_mode_icons::strokeIn(*ctx,
             artwork::closedPolylinePath(
                 sq, {front, {0.77273, 0.34659}, front, bottom, front, bottom, front, {0.22727, 0.34659}, front}),
             notch_shooting_mode_icons::kLightGrey, gfx::LineJoin::round);
    // The spokes end about 0.75 point inside the corners of the hexagon (at the top, 0.1875
    // against 0.17045 of 44 points). The outline reaches 1 point inward, so painting it last
    // covers their ends.
    notch_shooting_mode_icons::strokeIn(*ctx,
             artwork::closedPolylinePath(sq, {{0.5, 0.17045}, {0.78539, 0.33523}, {0.78539,
                 0.66477}, {0.5, 0.82955},
                                     {0.21461, 0.66477}, {0.21461, 0.33523}}),
             notch_shooting_mode_icons::kLightGrey, gfx::LineJoin::round);
}

void drawNotchDualPhotoIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawNotchDualPhotoIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawNotchDualPhotoIcon")) return;
    notch_shooting_mode_icons::reduce(*ctx, frame, 0.9);
    const gfx::Rect sq = notch_shooting_mode_icons::iconSquare(frame);
    artwork::OutlineRows left;
    artwork::addBracketBand(left, notch_shooting_mode_icons::kHalfFrame);
    artwork::fillIn(*ctx, artwork::outlinePath(sq, left), notch_shooting_mode_icons::kDarkGrey);
    // Turning about 0.5, 0.5 sends x, y to 1 − x, 1 − y, so an x of 0.06818 becomes 0.93182, and a
    // change to the left half carries over to the right.
    artwork::fillIn(*ctx, artwork::outlinePath(sq, artwork::turnedHalf(left, 0.5, 0.5)),
                    notch_shooting_mode_icons::kLightGrey);
    artwork::fillIn(*ctx, artwork::snappedRoundedRect(sq, 0.47727, 0.13636, 0.52273, 0.86364, 1),
                    notch_shooting_mode_icons::kLightGrey);
    artwork::fillIn(*ctx, notch_shooting_mode_icons::circleIn(sq, 0.63068, 0.27273, 0.82386,
        0.46591), notch_shooting_mode_icons::kDarkGrey);
    notch_shooting_mode_icons::strokeIn(*ctx, artwork::outAndBackPath(sq, {{0.63636, 0.68182},
        {0.72727, 0.59091}, {0.81818, 0.68182}}), notch_shooting_mode_icons::kDarkGrey,
             gfx::LineJoin::round);
    notch_shooting_mode_icons::fillPerson(*ctx, sq, notch_shooting_mode_icons::kDualPerson);
}

// With no default case, the compiler can warn when a new mode is not handled here; a value that
// matches no case ends at the report below the switch.
void drawNotchShootingModeIcon(ShootingMode mode, const gfx::Rect& bounds) {
    switch (mode) {
        case ShootingMode::burst: drawNotchBurstIcon(bounds); return;
        case ShootingMode::singleShot: drawNotchSingleIcon(bounds); return;
        case ShootingMode::timer5: drawNotchTimerFiveSecondsIcon(bounds); return;
        case ShootingMode::timer10: drawNotchTimerTenSecondsIcon(bounds); return;
        case ShootingMode::timer30: drawNotchTimerThirtySecondsIcon(bounds); return;
        case ShootingMode::bracket: drawNotchBracketIcon(bounds); return;
        case ShootingMode::livePhoto: drawNotchLivePhotoIcon(bounds); return;
        case ShootingMode::depth: drawNotchDepthIcon(bounds); return;
        case ShootingMode::dualPhoto: drawNotchDualPhotoIcon(bounds); return;
    }
    artwork::reportUnknownIconNumber("drawNotchShootingModeIcon", shooting_mode::rawValue(mode));
}

// Takes no frame because the badges use fixed points of a 64 x 64 space, so the caller has to set
// up the context for that size.
void drawNotchFileFormatIcon(FileFormat format) {
    switch (format) {
        case FileFormat::jpg: drawNotchFileFormatJPGIcon(); return;
        case FileFormat::jpgHigh: drawNotchFileFormatJPGHIIcon(); return;
        case FileFormat::tiff: drawNotchFileFormatTIFFIcon(); return;
        case FileFormat::png: drawNotchFileFormatPNGIcon(); return;
        // A plus format shares the badge of its base format, here and for ProRAW below.
        case FileFormat::raw:
        case FileFormat::rawPlus: drawNotchFileFormatRAWIcon(); return;
        case FileFormat::heif: drawNotchFileFormatHEIFIcon(); return;
        case FileFormat::heifHigh: drawNotchFileFormatHEIFHIIcon(); return;
        case FileFormat::proRaw:
        case FileFormat::proRawPlus: drawNotchFileFormatPRORAWIcon(); return;
    }
    artwork::reportUnknownIconNumber("drawNotchFileFormatIcon", file_format::rawValue(format));
}

namespace artwork {

// Live Photo has a case in the dispatcher but no entry in this list. The routines already take a
// frame, so they go in without a wrapper.
std::vector<IconEntry> notchShootingModeIcons() {
    const gfx::Size size{64, 64};
    return {
        {"NotchBurst", size, drawNotchBurstIcon},
        {"NotchSingle", size, drawNotchSingleIcon},
        {"NotchTimerFiveSeconds", size, drawNotchTimerFiveSecondsIcon},
        {"NotchTimerTenSeconds", size, drawNotchTimerTenSecondsIcon},
        {"NotchTimerThirtySeconds", size, drawNotchTimerThirtySecondsIcon},
        {"NotchBracket", size, drawNotchBracketIcon},
        {"NotchDepth", size, drawNotchDepthIcon},
        {"NotchDualPhoto", size, drawNotchDualPhotoIcon},
    };
}

}  // namespace artwork
