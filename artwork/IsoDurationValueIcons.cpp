#include "artwork/IsoDurationValueIcons.h"

#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace iso_duration_value_icons {

// The inset square of both pictures: the ramp's outline and the dial's ring.
constexpr double kFrameNear = 0.08333, kFrameFar = 0.91667;
constexpr double kOutlineRadius = 4;

// The dot lattice: each place's near edge, centre and far edge, the same on both axes. A dot's
// radius is one twenty-fourth of the rectangle.
struct Span {
    double nearEdge;
    double centre;
    double farEdge;
};
constexpr Span kLattice[] = {
    {0.20833, 0.25, 0.29167},
    {0.375, 0.41667, 0.45833},
    {0.54167, 0.58333, 0.625},
    {0.70833, 0.75, 0.79167},
};
// Handle lengths of each quarter curve of a dot, as fractions of the rectangle: from the curve's
// start along its tangent, and back from its end.
constexpr double kStartHandle = 0.02301;
constexpr double kEndHandle = 0.02317;

// The columns, painted from right to left, each with the first row that holds a dot (a place
// holds one when column + row >= 3). The right column is filled in the colour as given, the
// others in it with these alphas.
struct Column {
    int index;
    int firstRow;
};
constexpr Column kColumns[] = {{3, 0}, {2, 1}, {1, 2}, {0, 3}};
constexpr double kFadedAlphas[] = {0.8, 0.6, 0.4};

// The dial's faint arc lies in the half-point box 0.27083-0.72917; its radius is half the box's
// width.
constexpr double kArcNear = 0.27083, kArcFar = 0.72917;
constexpr double kArcWidth = 3;
constexpr double kArcAlpha = 0.2;
constexpr double kHubNear = 0.41667, kHubFar = 0.58333;
constexpr double kHandTip = 0.79167;

// The auto and lock icons' two groups side by side, each a third of the frame wide and 0.6 of it
// high.
constexpr artwork::BoxFractions kLeftGroup{0.11111, 0.2, 0.44444, 0.8};
constexpr artwork::BoxFractions kRightGroup{0.55556, 0.2, 0.88889, 0.8};

void addDot(gfx::Path& path, const gfx::Rect& r, const Span& column, const Span& row) {
    auto at = [&r](double fx, double fy) { return artwork::freePoint(r, fx, fy); };
    const double l = column.nearEdge, cx = column.centre, rt = column.farEdge;
    const double t = row.nearEdge, cy = row.centre, b = row.farEdge;
    path.moveTo(at(l, cy));
    path.curveTo(at(cx, t), at(l, cy - kStartHandle), at(cx - kEndHandle, t));
    path.curveTo(at(rt, cy), at(cx + kStartHandle, t), at(rt, cy - kEndHandle));
    path.curveTo(at(cx, b), at(rt, cy + kStartHandle), at(cx + kEndHandle, b));
    path.curveTo(at(l, cy), at(cx - kStartHandle, b), at(l, cy + kEndHandle));
    path.closePath();
}

using Picture = void (*)(const gfx::Rect&, double, const gfx::Color&);

// Translate by 0.07 of the width on both axes, scale by 0.86, and draw the picture in the
// frame's 0.2-0.8 band.
void paintValueIcon(gfx::Context& ctx, const gfx::Rect& frame, double lineWidth,
                    const gfx::Color& line, Picture picture) {
    const gfx::Rect group = artwork::snappedBox(frame, 0.2, 0.2, 0.8, 0.8);
    artwork::translateThenScale(ctx, 0.07 * frame.width(), 0.07 * frame.width(), 0.86);
    picture(group, lineWidth, line);
}

void paintValueIcon(const gfx::Rect& frame, double lineWidth, Picture picture, bool strip) {
    if (const auto canvas = artwork::isoDurationCanvas(strip))
        paintValueIcon(*canvas->ctx, frame, lineWidth, canvas->color, picture);
}

}  // namespace iso_duration_value_icons

void drawControlStripIsoIcon(const gfx::Rect& frame, double lineWidth) {
    iso_duration_value_icons::paintValueIcon(frame, lineWidth, artwork::drawIsoDotRamp, true);
}

void drawPreviewButtonIsoIcon(const gfx::Rect& frame, double lineWidth) {
    iso_duration_value_icons::paintValueIcon(frame, lineWidth, artwork::drawIsoDotRamp, false);
}

void drawControlStripDurationIcon(const gfx::Rect& frame, double lineWidth) {
    iso_duration_value_icons::paintValueIcon(frame, lineWidth, artwork::drawDurationDial, true);
}

void drawPreviewButtonDurationIcon(const gfx::Rect& frame, double lineWidth) {
    iso_duration_value_icons::paintValueIcon(frame, lineWidth, artwork::drawDurationDial, false);
}

namespace artwork {

gfx::Color isoDurationPreviewLineColor() { return gfx::Color(0.69, 0.722, 0.753, 1.0); }

std::optional<gfx::Color> isoDurationLineColor(bool strip) {
    if (strip) return assetColor("GreyBright");
    return isoDurationPreviewLineColor();
}

std::optional<IconCanvas> isoDurationCanvas(bool strip) {
    return strip ? IconCanvas::withAssetColor("GreyBright")
                 : IconCanvas::withColor(isoDurationPreviewLineColor());
}

void drawIsoDotRamp(const gfx::Rect& group, double lineWidth, const gfx::Color& color) {
    const gfx::Color fills[] = {color,
                                color.withAlphaComponent(iso_duration_value_icons::kFadedAlphas[0]),
                                color.withAlphaComponent(iso_duration_value_icons::kFadedAlphas[1]),
                                color.withAlphaComponent(iso_duration_value_icons::kFadedAlphas[2])};
    static_assert(std::size(iso_duration_value_icons::kColumns) == std::size(iso_duration_value_icons::kFadedAlphas) + 1);

    gfx::Path outline = gfx::Path::roundedRect(
        snappedBox(group, iso_duration_value_icons::kFrameNear,
                   iso_duration_value_icons::kFrameNear, iso_duration_value_icons::kFrameFar,
                   iso_duration_value_icons::kFrameFar), iso_duration_value_icons::kOutlineRadius);
    color.setStroke();
    outline.lineWidth = lineWidth;
    outline.stroke();

    for (std::size_t i = 0; i < std::size(iso_duration_value_icons::kColumns); ++i) {
        gfx::Path column;
        for (int row = iso_duration_value_icons::kColumns[i].firstRow; row < static_cast<int>(std::size(iso_duration_value_icons::kLattice)); ++row)
            iso_duration_value_icons::addDot(column, group,
                                             iso_duration_value_icons::kLattice[iso_duration_value_icons::kColumns[i].index], iso_duration_value_icons::kLattice[row]);
        fills[i].setFill();
        column.fill();
    }
}

void drawDurationDial(const gfx::Rect& group, double lineWidth, const gfx::Color& color) {
    const gfx::Color faint = color.withAlphaComponent(iso_duration_value_icons::kArcAlpha);

    gfx::Path ring =
        gfx::Path::oval(snappedBox(group, iso_duration_value_icons::kFrameNear,
                                   iso_duration_value_icons::kFrameNear,
                                   iso_duration_value_icons::kFrameFar,
                                   iso_duration_value_icons::kFrameFar));
    color.setStroke();
    ring.lineWidth = lineWidth;
    ring.stroke();

    // Only the box's width sets the radius, so the arc stays a circle in a stretched group.
    const double arcLeft = halfPointEdge(group.minX(), group.width(),
                                         iso_duration_value_icons::kArcNear);
    const double arcTop = halfPointEdge(group.minY(), group.height(),
                                        iso_duration_value_icons::kArcNear);
    const double arcWidth =
        std::floor(group.width() * iso_duration_value_icons::kArcFar) - std::floor(group.width() * iso_duration_value_icons::kArcNear);
    const double arcHeight =
        std::floor(group.height() * iso_duration_value_icons::kArcFar) - std::floor(group.height() * iso_duration_value_icons::kArcNear);
    // From twelve o'clock through three to six: the dial's right half.
    gfx::Path arc;
    arc.addArc({arcLeft + arcWidth / 2, arcTop + arcHeight / 2}, arcWidth / 2,
               -std::numbers::pi / 2, -3 * std::numbers::pi / 2, true);
    faint.setStroke();
    arc.lineWidth = iso_duration_value_icons::kArcWidth;
    arc.stroke();

    const gfx::Path hub = gfx::Path::oval(snappedBox(group, iso_duration_value_icons::kHubNear,
                                                     iso_duration_value_icons::kHubNear,
                                                     iso_duration_value_icons::kHubFar,
                                                     iso_duration_value_icons::kHubFar));
    color.setFill();
    hub.fill();

    // Out to the centre and back, closed: with round joins both ends show round.
    gfx::Path hand;
    appendBar(hand, group, {0.5, iso_duration_value_icons::kHandTip, 0.5, 0.5});
    color.setStroke();
    hand.lineWidth = lineWidth;
    hand.lineJoinStyle = gfx::LineJoin::round;
    hand.stroke();
}

void drawPadlockBesideValue(gfx::Context& ctx, const gfx::Rect& frame,
                            IsoDurationQuantity quantity, double lineWidth,
                            const gfx::Color& line, PadlockPicture padlock,
                            const gfx::Color& padlockColor) {
    const gfx::Rect left = snappedBox(frame, iso_duration_value_icons::kLeftGroup);
    const gfx::Rect right = snappedBox(frame, iso_duration_value_icons::kRightGroup);
    scaleThenTranslate(ctx, 0.9, 0.05 * frame.width(), 0.05 * frame.height());

    if (quantity == IsoDurationQuantity::iso) {
        padlock(left, padlockColor);
        drawIsoDotRamp(right, lineWidth, line);
    } else {
        drawDurationDial(left, lineWidth, line);
        padlock(right, padlockColor);
    }
}

std::vector<IconEntry> isoDurationValueIcons() {
    const gfx::Size box{40, 40};
    return {
        {"drawControlStripIsoIcon", box, withLineWidth(drawControlStripIsoIcon, 2)},
        {"drawPreviewButtonIsoIcon", box, withLineWidth(drawPreviewButtonIsoIcon, 2)},
        {"drawControlStripDurationIcon", box, withLineWidth(drawControlStripDurationIcon, 2)},
        {"drawPreviewButtonDurationIcon", box, withLineWidth(drawPreviewButtonDurationIcon, 2)},
    };
}

}  // namespace artwork
