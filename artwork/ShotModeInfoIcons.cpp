/*
 * Draws the shooting-mode marks in two greys, with drawShotModeInfoLayerIcon choosing the routine
 * for a mode. A routine checks the context, then the frame, derives a group rectangle from the
 * frame and lays its paths out in fractions of that group, so the picture scales while its stroke
 * widths do not. The fixed timers all pass through drawShotModeInfoTimerIcon, and the timer and
 * bracket leave the painting to the shared marks. Later paint covers earlier paint, so the order
 * of the calls is part of each picture.
 */
#include "artwork/ShotModeInfoIcons.h"

#include "artwork/FontFeatures.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "artwork/LivePhotoInfoIcon.h"
#include "artwork/OutlineShapes.h"
#include "artwork/OutlineTable.h"
#include "artwork/ShootingModeMarks.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Path.h"

#include <cmath>

namespace shot_mode_info_icons {

using artwork::OutlineRow;
using artwork::OutlineRows;
using namespace artwork::outline_steps;

// Both greys are opaque, and the bracket mark relies on it: its cut is filled with the right
// frame's colour, this one, and an alpha below 1 would leave traces of the side frames inside the
// square.
const gfx::Color kLightGrey(0.690, 0.722, 0.753, 1.0);
const gfx::Color kPaleGrey(0.929, 0.941, 0.949, 1.0);

double snap(double v) { return std::floor(v + 0.5); }

using artwork::closedPolylinePath;
using artwork::fillIn;
using artwork::outAndBackPath;
using artwork::snappedRoundedRect;
using artwork::strokeStyled;

// The burst's rear trail: a band with rounded ends along the rear arm and the body line.
constexpr OutlineRow kRearTrail[] = {
    {M, 0.00919, 0.91467},
    {C, 0.05101, 0.98462, -0.01868, 0.96131, 0.02313, 1.03125},
    {L, 0.47682, 0.27239},
    {C, 0.47682, 0.20244, 0.48837, 0.25307, 0.48837, 0.22175},
    {L, 0.3822, 0.04416},
    {C, 0.34038, 0.04416, 0.37065, 0.02485, 0.35193, 0.02485},
    {L, 0.2221, 0.24201},
    {C, 0.26392, 0.31195, 0.19422, 0.28864, 0.23604, 0.35859},
    {L, 0.35921, 0.15257},
    {L, 0.40919, 0.23692},
    {L, 0.00919, 0.91467},
    {Z},
};

// The dual photo's person.
constexpr OutlineRow kPerson[] = {
    {M, 0.20455, 0.52273},
    {C, 0.15909, 0.52273, 0.20455, 0.55303, 0.15909, 0.55303},
    {L, 0.15909, 0.38636},
    {C, 0.20455, 0.34091, 0.15909, 0.36126, 0.17944, 0.34091},
    {L, 0.36364, 0.34091},
    {C, 0.40909, 0.38636, 0.38874, 0.34091, 0.40909, 0.36126},
    {L, 0.40909, 0.52273},
    {C, 0.36364, 0.52273, 0.40909, 0.55303, 0.36364, 0.55303},
    {L, 0.36364, 0.40909},
    {L, 0.34091, 0.40909},
    {L, 0.34091, 0.75},
    {C, 0.29545, 0.75, 0.34091, 0.7803, 0.29545, 0.7803},
    {L, 0.29545, 0.54545},
    {L, 0.27273, 0.54545},
    {L, 0.27273, 0.75},
    {C, 0.22727, 0.75, 0.27273, 0.7803, 0.22727, 0.7803},
    {L, 0.22727, 0.40909},
    {L, 0.20455, 0.40909},
    {L, 0.20455, 0.52273},
    {Z},
};

// The left half of the dual photo's frame; the right half is it turned about the centre.
constexpr artwork::BracketBand kHalfFrame{0.04545, 0.13636, 0.86364, 0.09091, 0.18182, 0.81818,
                                          0.40909, 0.31138, 0.40229, 0.59771};

// The group of the timer, bracket and dual photo: every edge snapped, 0.225 to 0.775.
gfx::Rect centreGroup(const gfx::Rect& frame) {
    // The box takes the same fractions on both axes, so a square frame gives a square group, and a
    // frame that is not square stretches every outline laid out in it.
    return artwork::snappedBox(frame, 0.225, 0.225, 0.775, 0.775);
}

}  // namespace shot_mode_info_icons

// Paints from back to front: the fading rear trail, the pale front trail, the sprinter's limbs,
// then the head. All four are placed in one group, so moving an edge of the group moves the whole
// figure.
void drawShotModeInfoBurstIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawShotModeInfoBurstIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawShotModeInfoBurstIcon")) return;
    const double w = frame.width(), h = frame.height();
    // Picks the nearest position that ends in .73; the bottom edge does the same for .27. In an
    // 88-point frame at the origin, 0.22159 * 88 = 19.5 becomes 19.73 and 0.66591 * 88 = 58.6
    // becomes 58.27. With the top at 31 and the right at 66, the group is 46.27 wide and 27.27
    // high.
    const double left = frame.minX() + std::floor(0.22159 * w - 0.23) + 0.73;
    const double top = frame.minY() + shot_mode_info_icons::snap(0.35 * h);
    const double right = frame.minX() + shot_mode_info_icons::snap(0.75 * w);
    const double bottom = frame.minY() + std::floor(0.66591 * h + 0.23) + 0.27;
    const gfx::Rect group{left, top, right - left, bottom - top};
    const gfx::Gradient fading({shot_mode_info_icons::kPaleGrey.withAlphaComponent(1.0),
                                shot_mode_info_icons::kPaleGrey.withAlphaComponent(0.4)},
                               {0, 1});

    const gfx::Path trail = artwork::outlinePath(group, shot_mode_info_icons::kRearTrail);
    // The gradient has no outline of its own, so the trail serves as its clip. The state must be
    // restored before the strokes below, or they too would be cut to the trail.
    ctx->saveGState();
    ctx->clipToPath(trail);
    const gfx::Rect box = trail.bounds();
    // The ends come from the trail's own bounds rather than the group's, so the alpha runs from
    // 1.0 at the trail's top to 0.4 at its bottom.
    ctx->drawLinearGradient(fading, {box.midX(), box.minY()}, {box.midX(), box.maxY()}, 0);
    ctx->restoreGState();

    artwork::strokeStyled(
        *ctx, artwork::outAndBackPath(group, {{0.43226, 0.27698}, {0.55054, 0.07914}, {0.64516,
            0.23741}, {0.21935, 0.94965}}),
        shot_mode_info_icons::kPaleGrey, 2.5, gfx::LineJoin::round);
    // The joints are named in fractions of the group. The front hand at x = 1.0 sits on the
    // group's right edge, so its 2.5-wide stroke reaches beyond the group.
    const gfx::Point rearHand{0.6215, 0.27698}, elbow{0.73978, 0.07914}, shoulder{0.83441, 0.23741};
    const gfx::Point arm{0.83441, 0.51439}, frontHand{1.0, 0.51439}, hip{0.66882, 0.51439};
    const gfx::Point rearFoot{0.4086, 0.94965}, knee{0.83441, 0.71224}, frontFoot{0.6215, 0.91008};
    // One closed path walks each limb out and back: from the hip to the rear foot and back, then
    // over the knee to the front foot and back. It ends where it began, so closing it adds no line
    // across the figure. A new joint has to be entered on both the way out and the way back.
    artwork::strokeStyled(*ctx,
                 artwork::closedPolylinePath(group, {rearHand, elbow, shoulder, arm, frontHand, arm,
                                                     shoulder, hip, rearFoot,
                                            hip, knee, frontFoot, knee, hip, shoulder, elbow, rearHand}),
                 shot_mode_info_icons::kLightGrey, 2.5, gfx::LineJoin::round);

    const double gw = group.width(), gh = group.height();
    // These offsets end in .27 and the group's left edge in .73, so their sums are whole. At 88
    // points the head runs from 19.73 + 39.27 = 59 to 19.73 + 45.27 = 65, 6 wide, and its height
    // is 0.19784 * 27.27 = 5.4, rounded to 5.
    const double headLeft = std::floor(0.85806 * gw + 0.23) + 0.27;
    const double headRight = std::floor(0.97634 * gw + 0.23) + 0.27;
    artwork::fillIn(*ctx, gfx::Path::oval({group.minX() + headLeft, group.minY(),
                                           headRight - headLeft,
                                           shot_mode_info_icons::snap(0.19784 * gh)}),
           shot_mode_info_icons::kLightGrey);
}

// Takes the seconds as text and draws them as given. The checks name this routine, so a failure in
// one of the fixed timers is passed on under this name, not the wrapper's.
void drawShotModeInfoTimerIcon(std::string_view seconds, const gfx::Rect& frame) {
    using namespace artwork::outline_steps;
    auto ctx = artwork::requireContext("drawShotModeInfoTimerIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawShotModeInfoTimerIcon")) return;
    const gfx::Rect group = shot_mode_info_icons::centreGroup(frame);
    // A curve row holds its end point first, then its two control points. The path drops in
    // reverse from a short tick up to the top of the dial, then runs clockwise through right,
    // bottom and left to the upper left. That end lies at 45° on the circle of radius 0.34091: 0.5
    // - 0.34091 * 0.7071 = 0.25894. With no Z row the last eighth of the circle stays open.
    artwork::OutlineRows rows{
        {M, 0.5, 0.23864},
        {L, 0.5, 0.15909},
        {C, 0.84091, 0.5, 0.68828, 0.15909, 0.84091, 0.31172},
        {C, 0.5, 0.84091, 0.84091, 0.68828, 0.68828, 0.84091},
        {C, 0.15909, 0.5, 0.31172, 0.84091, 0.15909, 0.68828},
        {C, 0.25894, 0.25894, 0.15909, 0.40959, 0.19501, 0.32287},
    };
    const gfx::Font font = artwork::withRoundedAlternates(gfx::Font::systemFont(14, gfx::FontWeight::semibold));
    const double h = frame.height();
    // The rectangle is as tall as the frame but starts lower by half the space the line leaves.
    // With h = 88 and a line height of 17 it starts at 35.5, so a line set from its top has its
    // middle at 44.
    artwork::paintTimerMark(*ctx, artwork::outlinePath(group, rows),
                            shot_mode_info_icons::kLightGrey,
                            {seconds, font, -0.6, shot_mode_info_icons::kLightGrey, {0,
                                (h - font.lineHeight()) * 0.5, frame.width(), h}});
}

void drawShotModeInfoTimerFiveSecondsIcon(const gfx::Rect& frame) { drawShotModeInfoTimerIcon("5", frame); }

void drawShotModeInfoTimerTenSecondsIcon(const gfx::Rect& frame) { drawShotModeInfoTimerIcon("10", frame); }

void drawShotModeInfoTimerThirtySecondsIcon(const gfx::Rect& frame) {
    drawShotModeInfoTimerIcon("30", frame);
}

void drawShotModeInfoBracketIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawShotModeInfoBracketIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawShotModeInfoBracketIcon")) return;
    // The colours are given in the order left, right, middle, centre, so the darker shade goes to
    // the left frame and the centre, and the plain grey to the right and middle frames.
    const gfx::Color shade = artwork::shadowTone(shot_mode_info_icons::kLightGrey, 0.6);
    artwork::paintBracketFrames(*ctx, shot_mode_info_icons::centreGroup(frame), {shade,
        shot_mode_info_icons::kLightGrey, shot_mode_info_icons::kLightGrey, shade});
}

void drawShotModeInfoDepthIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawShotModeInfoDepthIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawShotModeInfoDepthIcon")) return;
    const gfx::Rect group = artwork::halfPointBox(frame, 0.30625, 0.30625, 0.69375, 0.69375);
    const gfx::Point c{0.5, 0.5};
    // Each spoke returns to the centre before the next begins, so the single closed path draws no
    // line between the outer corners. These three point up, lower right and lower left.
    artwork::strokeStyled(*ctx,
                 artwork::closedPolylinePath(group, {c, {0.9329, 0.75}, c, {0.5, 0.0}, c, {0.5,
                     0.0}, c, {0.0671, 0.75}, c}),
                 shot_mode_info_icons::kPaleGrey, 2.0, gfx::LineJoin::round);
    // The opposite three spokes, down, upper right and upper left, come second and so cover the
    // pale ones where they meet at the centre.
    artwork::strokeStyled(*ctx,
                 artwork::closedPolylinePath(group, {c, {0.9329, 0.25}, c, {0.5, 1.0}, c, {0.5,
                     1.0}, c, {0.0671, 0.25}, c}),
                 shot_mode_info_icons::kLightGrey, 2.0, gfx::LineJoin::round);
    // The hexagon comes last, over the spokes' outer ends. Its side corners lie at 0.5 ± 0.5 * cos
    // 30°, which is 0.5 ± 0.43301.
    artwork::strokeStyled(
        *ctx,
        artwork::closedPolylinePath(
            group, {{0.5, 0.0}, {0.93301, 0.25}, {0.93301, 0.75}, {0.5, 1.0}, {0.06699, 0.75}, {0.06699, 0.25}}),
        shot_mode_info_icons::kLightGrey, 2.0, gfx::LineJoin::round);
}

void drawShotModeInfoDualPhotoIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawShotModeInfoDualPhotoIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawShotModeInfoDualPhotoIcon")) return;
    const gfx::Rect group = shot_mode_info_icons::centreGroup(frame);
    artwork::fillIn(*ctx, artwork::snappedRoundedRect(group, 0.47727, 0.09091, 0.52273, 0.90909, 1),
                    shot_mode_info_icons::kPaleGrey);
    artwork::strokeStyled(*ctx, artwork::outAndBackPath(group, {{0.61364, 0.68182}, {0.72727,
        0.56818}, {0.84091, 0.68182}}), shot_mode_info_icons::kLightGrey,
                 2.0, gfx::LineJoin::round);
    artwork::OutlineRows sun;
    // The four points are the right, bottom, left and top of a circle about (0.72727, 0.36364)
    // with radius 0.09659; moving the sun means shifting all four.
    artwork::addQuarterLoop(sun, {0.82386, 0.36364}, {0.72727, 0.46023}, {0.63068, 0.36364},
                            {0.72727, 0.26705});
    artwork::fillIn(*ctx, artwork::outlinePath(group, sun), shot_mode_info_icons::kPaleGrey);
    artwork::fillIn(*ctx, artwork::outlinePath(group, shot_mode_info_icons::kPerson),
                    shot_mode_info_icons::kLightGrey);
    // The head is centred on x = 0.28409, midway between the person's outer edges at 0.15909 and
    // 0.40909. Its lower edge at 0.31818 stays clear of the shoulders at 0.34091.
    artwork::fillIn(*ctx, gfx::Path::oval(artwork::freeBox(group, 0.28409 - 0.04545,
                                                           0.27273 - 0.04545,
                                                  0.28409 + 0.04545, 0.27273 + 0.04545)),
           shot_mode_info_icons::kLightGrey);
    artwork::OutlineRows left;
    artwork::addBracketBand(left, shot_mode_info_icons::kHalfFrame);
    artwork::fillIn(*ctx, artwork::outlinePath(group, left), shot_mode_info_icons::kPaleGrey);
    // The turn about (0.5, 0.5) sends a point (x, y) to (1 - x, 1 - y), so a change to kHalfFrame
    // alters both halves alike.
    artwork::fillIn(*ctx, artwork::outlinePath(group, artwork::turnedHalf(left, 0.5, 0.5)),
                    shot_mode_info_icons::kLightGrey);
}

// Every case returns, so the report after the switch is reached only by a value outside the listed
// modes, and single shot is not reported. With no default case, a compiler that warns about
// switches can point out a newly added mode.
void drawShotModeInfoLayerIcon(ShootingMode shootingModeNumber, const gfx::Rect& bounds) {
    switch (shootingModeNumber) {
        case ShootingMode::burst: drawShotModeInfoBurstIcon(bounds); return;
        case ShootingMode::singleShot: return;  // single shot has no mark
        case ShootingMode::timer5: drawShotModeInfoTimerFiveSecondsIcon(bounds); return;
        case ShootingMode::timer10: drawShotModeInfoTimerTenSecondsIcon(bounds); return;
        case ShootingMode::timer30: drawShotModeInfoTimerThirtySecondsIcon(bounds); return;
        case ShootingMode::bracket: drawShotModeInfoBracketIcon(bounds); return;
        case ShootingMode::livePhoto: drawShotModeInfoLivePhotoIcon(bounds); return;
        case ShootingMode::depth: drawShotModeInfoDepthIcon(bounds); return;
        case ShootingMode::dualPhoto: drawShotModeInfoDualPhotoIcon(bounds); return;
    }
    // A number cast to a mode that is none.
    artwork::reportUnknownIconNumber("drawShotModeInfoLayerIcon", shooting_mode::rawValue(shootingModeNumber));
}

namespace artwork {

// The timer is entered as its three fixed variants because an entry's routine receives only a
// frame, while drawShotModeInfoTimerIcon also needs the text.
std::vector<IconEntry> shotModeInfoIcons() {
    const gfx::Size size{88, 88};
    return {
        {"ShotModeInfoBurst", size, drawShotModeInfoBurstIcon},
        {"ShotModeInfoTimerFiveSeconds", size, drawShotModeInfoTimerFiveSecondsIcon},
        {"ShotModeInfoTimerTenSeconds", size, drawShotModeInfoTimerTenSecondsIcon},
        {"ShotModeInfoTimerThirtySeconds", size, drawShotModeInfoTimerThirtySecondsIcon},
        {"ShotModeInfoBracket", size, drawShotModeInfoBracketIcon},
        {"ShotModeInfoDepth", size, drawShotModeInfoDepthIcon},
        {"ShotModeInfoDualPhoto", size, drawShotModeInfoDualPhotoIcon},
    };
}

}  // namespace artwork
