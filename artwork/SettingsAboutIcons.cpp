#include "artwork/SettingsAboutIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/EdgeBox.h"
#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconShades.h"
#include "artwork/OutlineTable.h"
#include "artwork/SettingsIconStyle.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace settings_about_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::EdgeKind;
using artwork::OutlineRow;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// --- At sign ------------------------------------------------------------------------------------

// The stem, the hook round to the right edge, the circle counter-clockwise on screen from there
// over the top, the left and the bottom, and on to its end below and right of the centre.
constexpr OutlineRow kAtSign[] = {
    {M, 0.7, 0.25},
    {L, 0.7, 0.65},
    {C, 0.825, 0.775, 0.7, 0.725, 0.75, 0.775},
    {C, 0.975, 0.65, 0.9, 0.775, 0.95, 0.725},
    {C, 1, 0.5, 0.99167, 0.6, 1, 0.55},
    {C, 0.5, 0, 1, 0.22386, 0.77614, 0},
    {C, 0, 0.5, 0.22386, 0, 0, 0.22386},
    {C, 0.5, 1, 0, 0.77614, 0.22386, 1},
    {C, 0.69139, 0.96206, 0.56779, 1, 0.63243, 0.98651},
    {C, 0.7778, 0.91579, 0.72182, 0.94944, 0.75074, 0.9339},
};
// The letter's bowl: snapped across, on half points down; its right edge runs along the stem.
constexpr artwork::EdgeBox kAtBowl{0.3, 0.225, 0.7, 0.775, EdgeKind::snapped, EdgeKind::halfPoint,
                                   EdgeKind::snapped, EdgeKind::halfPoint};

// --- Compass ------------------------------------------------------------------------------------

// A slim lozenge on the rising diagonal, each curve with the tip it leaves or reaches as one of
// its controls.
constexpr OutlineRow kNeedle[] = {
    {M, 0.76937, 0.23063},
    {C, 0.56734, 0.56734, 0.76937, 0.23063, 0.60102, 0.53367},
    {C, 0.23063, 0.76937, 0.53367, 0.60102, 0.23063, 0.76937},
    {C, 0.43266, 0.43266, 0.23063, 0.76937, 0.39898, 0.46633},
    {C, 0.76937, 0.23063, 0.46633, 0.39898, 0.76937, 0.23063},
    {Z},
};

// --- Chip -----------------------------------------------------------------------------------------

// A top pin 2/42 of the group wide whose left side is at `left`: from its foot 6/42 in, up its
// left side, round its half-round tip through the mid point of the group's edge, down its right
// side.
std::vector<OutlineRow> topPin(double left) {
    const double right = left + 0.04762;
    return {
        {M, left, 0.14286},
        {L, left, 0.02359},
        {C, left + 0.02381, 0, left, 0.01056, left + 0.01105, 0},
        {C, right, 0.02359, left + 0.03696, 0, right, 0.01027},
        {L, right, 0.14286},
        {Z},
    };
}

// The pins of one side, `quarters` clockwise quarter turns from the top side.
Path pinsOfSide(const Rect& group, int quarters) {
    std::vector<OutlineRow> rows;
    for (double left : {0.2619, 0.40476, 0.54762, 0.69048}) {
        for (OutlineRow row : topPin(left)) {
            for (int i = 0; i < quarters; ++i) {
                row = {row.step, 1 - row.y, row.x, 1 - row.c1y, row.c1x, 1 - row.c2y, row.c2x};
            }
            rows.push_back(row);
        }
    }
    Path pins = artwork::outlinePath(group, rows);
    pins.usesEvenOddFillRule = true;
    return pins;
}

// --- Hand ---------------------------------------------------------------------------------------

// The five digits side by side, thumb first: their borders, the tops of their round ends, where
// each round end meets the digit's sides, and where the creases between neighbours end.
constexpr double kDigitBorders[] = {0.01754, 0.21404, 0.41053, 0.60702, 0.80351, 1};
constexpr double kDigitTops[] = {0.50304, 0.13032, 0.3788, 0.42021, 0.46163};
constexpr double kDigitShoulders[] = {0.56516, 0.19259, 0.44086, 0.48227, 0.52369};
constexpr double kCreaseEnds[] = {0.63349, 0.54445, 0.56516, 0.58587};

// The hand's outline: over each digit's round top, down each border to its crease end and back
// up the same line, down the right edge, round the palm and up the thumb's left side.
std::vector<OutlineRow> handRows() {
    const double kappa = 4.0 / 3.0 * (std::numbers::sqrt2 - 1);
    std::vector<OutlineRow> rows{{M, kDigitBorders[0], kDigitShoulders[0]}};
    for (int d = 0; d < 5; ++d) {
        const double left = kDigitBorders[d], right = kDigitBorders[d + 1];
        const double mid = (left + right) / 2, half = (right - left) / 2;
        const double top = kDigitTops[d], shoulder = kDigitShoulders[d], rise = shoulder - top;
        if (d > 0) {
            rows.push_back({L, left, kCreaseEnds[d - 1]});
            rows.push_back({L, left, shoulder});
        }
        rows.push_back({C, mid, top, left, shoulder - kappa * rise, mid - kappa * half, top});
        rows.push_back({C, right, shoulder, mid + kappa * half, top, right, shoulder - kappa * rise});
    }
    rows.insert(rows.end(), {
        {L, 1, 0.73083},
        {C, 0.54152, 1, 1, 0.91719, 0.77076, 1},
        {C, 0.01754, 0.6894, 0.20473, 1, 0.01754, 0.86094},
        {Z},
    });
    return rows;
}

// --- Cube -----------------------------------------------------------------------------------------

// A regular hexagon standing on a vertex (in a square group), and three spokes from its centre
// that stop short of the upper right, bottom and upper left vertices.
constexpr OutlineRow kHexagon[] = {
    {M, 0.5, 0}, {L, 0.93301, 0.25}, {L, 0.93301, 0.75}, {L, 0.5, 1},
    {L, 0.06699, 0.75}, {L, 0.06699, 0.25}, {Z},
};
constexpr OutlineRow kCubeEdges[] = {
    {M, 0.5, 0.5},  {L, 0.89565, 0.27174}, {L, 0.5, 0.5}, {L, 0.5, 0.96739},
    {L, 0.5, 0.5},  {L, 0.10435, 0.27174}, {L, 0.5, 0.5}, {Z},
};

// The group of the compass, the about icon and the chip: on half points, 0.17188 to 0.82812.
Rect dialGroup(const Rect& frame) {
    return artwork::halfPointBox(frame, 0.17188, 0.17188, 0.82812, 0.82812);
}

}  // namespace settings_about_icons

namespace artwork {

gfx::Rect hapticFeedbackGroup(const gfx::Rect& frame) {
    const double w = frame.width(), h = frame.height();
    const double left = std::floor(w * 0.28906 + 0.25), top = std::floor(h * 0.10938);
    return {frame.minX() + left + 0.25, frame.minY() + top + 0.5,
            std::floor(w * 0.73438) - left + 0.25, std::floor(h * 0.82803) - top};
}

}  // namespace artwork

void drawSettingsContactUsIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Tint");
    if (!canvas) return;
    const gfx::Rect g = artwork::snappedBox(frame, 0.1875, 0.1875, 0.8125, 0.8125);
    gfx::Path at = artwork::outlinePath(g, settings_about_icons::kAtSign);
    at.lineWidth = 1;
    at.lineCapStyle = gfx::LineCap::round;
    artwork::strokeIn(*canvas->ctx, at, canvas->color);
    gfx::Path bowl = gfx::Path::roundedRect(settings_about_icons::kAtBowl.in(g), 4);
    bowl.lineWidth = 1;
    artwork::strokeIn(*canvas->ctx, bowl, canvas->color);
}

void drawSettingsWebsiteIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = settings_about_icons::dialGroup(frame);
    gfx::Path dial = gfx::Path::oval(g);
    dial.lineWidth = 1;
    artwork::strokeIn(ctx, dial, start->tints.tint);
    gfx::Path needle = artwork::outlinePath(g, settings_about_icons::kNeedle);
    needle.lineJoinStyle = gfx::LineJoin::round;
    artwork::fillThenStroke(ctx, needle, start->tints.tint, 1, start->tints.tint);
    // The hub sets the tones against each other: bright inside, a dark outline.
    artwork::fillThenStroke(ctx, gfx::Path::oval(artwork::halfPointBox(g, 0.35714, 0.35714, 0.64286,
        0.64286)),
                            start->tints.tint, 1, start->tints.dark);
}

void drawSettingsAboutOrvelaIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = settings_about_icons::dialGroup(frame);
    // Two gaps of 20° on the right, 45° above and below the horizontal; the radius from the width.
    const double radius = g.width() / 2;
    for (const gfx::Path& arc : {gfx::Path::arc(g.center(), radius,
                                                settings_about_icons::radians(-325),
                                                settings_about_icons::radians(-35), false),
                            gfx::Path::arc(g.center(), radius, settings_about_icons::radians(-305),
                                           settings_about_icons::radians(-55), true)}) {
        gfx::Path ring = arc;
        ring.lineWidth = 1;
        ring.lineCapStyle = gfx::LineCap::round;
        artwork::strokeIn(ctx, ring, start->tints.tint);
    }
    for (double left : {0.2619, 0.45238, 0.64286}) {
        const gfx::Rect bar = artwork::halfPointBox(g, left, 0.2619, left + 0.09524, 0.7381);
        artwork::fillIn(ctx, gfx::Path::roundedRect(bar, 1), start->tints.tint);
    }
}

void drawSettingsDeviceInfoIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = settings_about_icons::dialGroup(frame);
    for (int side = 0; side < 4; ++side) artwork::fillIn(ctx, settings_about_icons::pinsOfSide(g,
        side), start->tints.tint);
    // The body covers the pins' inner ends; it is filled and outlined in the dark tone.
    artwork::fillThenStroke(ctx,
                            gfx::Path::roundedRect(artwork::snappedBox(g, 0.09524, 0.09524, 0.90476,
                                0.90476), 3.5),
                            start->tints.dark, 1, start->tints.dark);
    gfx::Path die = gfx::Path::roundedRect(artwork::snappedBox(g, 0.2381, 0.2381, 0.7619, 0.7619),
                                           1);
    die.lineWidth = 1;
    artwork::strokeIn(ctx, die, start->tints.tint);
}

void drawSettingsHapticFeedbackIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = artwork::hapticFeedbackGroup(frame);
    static const std::vector<artwork::OutlineRow> hand = settings_about_icons::handRows();
    gfx::Path outline = artwork::outlinePath(g, hand);
    outline.lineJoinStyle = gfx::LineJoin::round;
    artwork::fillThenStroke(ctx, outline, start->tints.dark, 1, start->tints.tint);

    // The tap arc round the index finger's tip: about the centre of the rectangle at G's origin,
    // its radius half that rectangle's width.
    const gfx::Rect tap{g.minX(), g.minY(), std::floor(g.width() * 0.63158 + 0.5),
                   std::floor(g.height() * 0.39136 + 0.5)};
    gfx::Path arc = gfx::Path::arc(tap.center(), tap.width() / 2,
                                   settings_about_icons::radians(-210),
                                   settings_about_icons::radians(25), true);
    arc.lineWidth = 1;
    arc.lineCapStyle = gfx::LineCap::round;
    artwork::strokeIn(ctx, arc, start->tints.tint);
}

void drawSettingsFocusTrackingIcon(const gfx::Rect& frame, double lineWidth) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = artwork::halfPointBox(frame, 0.20312, 0.20312, 0.79688, 0.79688);
    artwork::fillThenStroke(ctx, gfx::Path::roundedRect(g, 4), start->tints.dark, lineWidth,
                            start->tints.tint);
    artwork::fillIn(ctx, gfx::Path::roundedRect(artwork::snappedBox(g, 0.31579, 0.31579, 0.68421,
        0.68421), 1.5),
                    start->tints.tint);
}

void drawSettingsKeepDepthPhotoIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginOrangeTwoToneIcon(__func__, frame);
    if (!start) return;

    const gfx::Rect g = artwork::halfPointBox(frame, 0.14062, 0.14062, 0.85938, 0.85938);
    gfx::Path hexagon = artwork::outlinePath(g, settings_about_icons::kHexagon);
    hexagon.lineJoinStyle = gfx::LineJoin::round;
    artwork::fillThenStroke(*start->ctx, hexagon, start->shade, 1, start->color);
    artwork::strokeRoundJoined(*start->ctx, artwork::outlinePath(g,
        settings_about_icons::kCubeEdges), 1, start->color);
}

namespace artwork {

std::vector<IconEntry> settingsAboutIcons() {
    const gfx::Size size{64, 64};
    return {
        {"drawSettingsContactUsIcon", size, drawSettingsContactUsIcon},
        {"drawSettingsWebsiteIcon", size, drawSettingsWebsiteIcon},
        {"drawSettingsAboutOrvelaIcon", size, drawSettingsAboutOrvelaIcon},
        {"drawSettingsDeviceInfoIcon", size, drawSettingsDeviceInfoIcon},
        {"drawSettingsHapticFeedbackIcon", size, drawSettingsHapticFeedbackIcon},
        {"drawSettingsFocusTrackingIcon", size, withLineWidth(drawSettingsFocusTrackingIcon, 1)},
        {"drawSettingsKeepDepthPhotoIcon", size, drawSettingsKeepDepthPhotoIcon},
    };
}

}  // namespace artwork
