/*
 * Paints the aperture, ISO and stopwatch icons in "Grey" and tones derived from it. Each routine
 * calls begin, leaves if that gives nothing, derives its box from the frame and then paints from
 * back to front. The aperture is left to a shared glyph painter; the other two build their paths
 * here, from outline tables, from ellipses and from boxes within the box. The helper stroke gives
 * its paths their width of 1, and the list at the end offers the routines with their size.
 */
#include "artwork/DeviceInfoExposureIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/EllipseArcs.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconShades.h"
#include "artwork/OutlineTable.h"
#include "artwork/SettingsGlyphs.h"
#include "platform/gfx/Path.h"

#include <array>
#include <memory>
#include <optional>

namespace device_info_exposure_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

// --- ISO ----------------------------------------------------------------------------------------

// The dots' columns and rows, as [start, end] fractions of the box.
constexpr std::array<std::array<double, 2>, 3> kDotColumns{{
    {0.13158, 0.22105}, {0.28947, 0.37895}, {0.44737, 0.53684}}};
// Rows and columns have separate spans because the dots are placed by fractions of height and
// width. The last column ends at 0.53684, clear of the rule at 0.65789.
constexpr std::array<std::array<double, 2>, 5> kDotRows{{
    {0.13158, 0.22073}, {0.29416, 0.38331}, {0.45936, 0.54851}, {0.61669, 0.70584}, {0.77927, 0.86842}}};

// One column's five dots, top to bottom, each clockwise from its right-middle point.
Path dotColumn(const Rect& box, const std::array<double, 2>& column) {
    // The dots of a column share one path, so a single fill paints them in one tone.
    Path dots;
    for (const auto& rowSpan : kDotRows) {
        // A span becomes a centre and a half-axis: the first dot, 0.13158 to 0.22105 across, has
        // its centre at 0.17632 and a half-axis of 0.04474, about 1.7 points wide in a 19-point
        // box. The control arm 0.552 replaces the default.
        const artwork::EllipseArcs dot{(column[0] + column[1]) / 2, (rowSpan[0] + rowSpan[1]) / 2,
                                       (column[1] - column[0]) / 2, (rowSpan[1] - rowSpan[0]) / 2,
                                       artwork::AxisPoint::right, true, 0.552};
        dot.appendTo(dots, box);
    }
    return dots;
}

// The rule, down through its middle and back.
constexpr auto kRule = std::to_array<OutlineRow>({
    {M, 0.65789, 0}, {L, 0.65789, 0.5}, {L, 0.65789, 1}, {L, 0.65789, 0.5}, {L, 0.65789, 0}, {Z},
});

// --- Stopwatch ----------------------------------------------------------------------------------

constexpr auto kCrownStem = std::to_array<OutlineRow>({
    {M, 0.5, 0.06818}, {L, 0.5, 0}, {L, 0.5, 0.06818}, {Z},
});
// Ends at (0.925, 0.15909), which is the midpoint of the cap below; move one and the other must
// move too.
constexpr auto kSideButton = std::to_array<OutlineRow>({
    {M, 0.875, 0.20455}, {L, 0.925, 0.15909}, {L, 0.875, 0.20455}, {Z},
});
// In the 20 by 22 box of a 32-point frame the cap runs 2 points across and 2 down, at right angles
// to the button's stem.
constexpr auto kButtonCap = std::to_array<OutlineRow>({
    {M, 0.975, 0.20455}, {L, 0.875, 0.11364}, {L, 0.975, 0.20455}, {Z},
});

// The right half of the ring about (0.5, 0.54545): up the outer edge (half-axes 0.4 and 0.36364),
// down to the inner edge (0.24 and 0.21818) and back down it.
constexpr auto kElapsedHalf = std::to_array<OutlineRow>({
    {M, 0.5, 0.90909},
    {C, 0.9, 0.54545, 0.72092, 0.90909, 0.9, 0.74629},
    {C, 0.5, 0.18182, 0.9, 0.34461, 0.72092, 0.18182},
    {L, 0.5, 0.32727},
    {C, 0.74, 0.54545, 0.63255, 0.32727, 0.74, 0.42495},
    {C, 0.5, 0.76364, 0.74, 0.66595, 0.63255, 0.76364},
    {L, 0.5, 0.90909},
    {Z},
});

// Points straight down from just below the dial's centre at 0.54545, in line with the edge where
// the shaded half ends.
constexpr auto kHand = std::to_array<OutlineRow>({
    {M, 0.5, 0.56818}, {L, 0.5, 0.88636}, {L, 0.5, 0.56818}, {Z},
});

// Takes the path by value, so a freshly built one can be passed and given its width here; strokeIn
// has no width argument.
void stroke(Context& ctx, Path path, const Color& color) {
    path.lineWidth = 1;
    artwork::strokeIn(ctx, path, color);
}

// The start of every routine: the context, "Grey" and its shade at half brightness.
std::optional<artwork::ShadedIconStart> begin(const char* routine, const Rect& frame) {
    return artwork::beginShadedIcon(routine, frame, "Grey",
                                    [](const Color& c) { return artwork::shadeWithBrightness(c, 0.5); });
}

}  // namespace device_info_exposure_icons

void drawSettingsDeviceInfoExposureIcon(const gfx::Rect& frame) {
    const auto start = device_info_exposure_icons::begin(__func__, frame);
    if (!start) return;
    // At 32 points the edges are 5.5 and 26.5, a square of 21.
    const gfx::Rect b = artwork::halfPointBox(frame, 0.17188, 0.17188, 0.82812, 0.82812);
    artwork::paintAperture(*start->ctx, b, start->shade, start->color);
}

void drawSettingsDeviceInfoISOIcon(const gfx::Rect& frame) {
    const auto start = device_info_exposure_icons::begin(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Color faint = start->color.withAlphaComponent(0.4);
    const gfx::Rect b = artwork::halfPointBox(frame, 0.20312, 0.20312, 0.79688, 0.79688);
    // The columns grow stronger towards the rule: Grey at alpha 0.4, then the shade, then full
    // Grey.
    artwork::fillIn(ctx, device_info_exposure_icons::dotColumn(b,
        device_info_exposure_icons::kDotColumns[0]), faint);
    artwork::fillIn(ctx, device_info_exposure_icons::dotColumn(b,
        device_info_exposure_icons::kDotColumns[1]), start->shade);
    artwork::fillIn(ctx, device_info_exposure_icons::dotColumn(b,
        device_info_exposure_icons::kDotColumns[2]), start->color);
    device_info_exposure_icons::stroke(ctx, artwork::outlinePath(b,
        device_info_exposure_icons::kRule), start->shade);
    // Follows the rule, whose ends at 0 and 1 meet the top and bottom of this square.
    device_info_exposure_icons::stroke(ctx, gfx::Path::roundedRect(artwork::snappedBox(b, 0, 0, 1,
        1), 4), start->shade);
}

void drawSettingsDeviceInfoDurationIcon(const gfx::Rect& frame) {
    const auto start = device_info_exposure_icons::begin(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Color faint = start->color.withAlphaComponent(0.2);
    // At 32 points this is 20 wide and 22 high. Being taller than wide, it needs different
    // fractions across and down for a circle: 0.4 of 20 and 0.36364 of 22 are both 8 points.
    const gfx::Rect b = artwork::snappedBox(frame, 0.1875, 0.125, 0.8125, 0.8125);
    // The braced list holds the three paths until the loop ends, so the reference stays valid.
    for (const auto& bar : {artwork::outlinePath(b, device_info_exposure_icons::kCrownStem),
                            artwork::outlinePath(b, device_info_exposure_icons::kSideButton),
                            artwork::outlinePath(b, device_info_exposure_icons::kButtonCap)})
        artwork::strokeRoundJoined(ctx, bar, 1, start->shade);
    gfx::Path elapsed = artwork::outlinePath(b, device_info_exposure_icons::kElapsedHalf);
    elapsed.usesEvenOddFillRule = true;
    artwork::fillIn(ctx, elapsed, faint);
    artwork::strokeRoundJoined(ctx, artwork::outlinePath(b, device_info_exposure_icons::kHand), 1,
                               start->color);
    // Leaves out the top 0.09091 of the box (2 of 22 points) for the crown, making the dial a
    // circle of 20 points. Its line reaches half a point above that, just to the foot of the
    // crown's stem.
    device_info_exposure_icons::stroke(ctx, gfx::Path::oval(artwork::snappedBox(b, 0, 0.09091, 1,
        1)), start->shade);
    // The hub comes last and covers the upper end of the hand. At 32 points it is 4 points across
    // and shares the dial's centre.
    artwork::fillIn(ctx, gfx::Path::oval(artwork::snappedBox(b, 0.4, 0.45455, 0.6, 0.63636)),
                    start->color);
}

namespace artwork {

std::vector<IconEntry> deviceInfoExposureIcons() {
    const gfx::Size size{32, 32};
    return {
        {"drawSettingsDeviceInfoExposureIcon", size, drawSettingsDeviceInfoExposureIcon},
        {"drawSettingsDeviceInfoISOIcon", size, drawSettingsDeviceInfoISOIcon},
        {"drawSettingsDeviceInfoDurationIcon", size, drawSettingsDeviceInfoDurationIcon},
    };
}

}  // namespace artwork
