/*
 * Paints the detail icons in one or two tones of a named colour. Routines that need a darker shade
 * start through begin, the others through IconCanvas::forRoutine, and both kinds leave before
 * painting when the result is empty. The thermometer and focus square come from shared glyph
 * painters, which get a box and two colours; the bolt and the torch are traced from the tables
 * here, and the PDF badge adds text to a tinted box.
 */
#include "artwork/DeviceInfoDetailIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconShades.h"
#include "artwork/OutlineTable.h"
#include "artwork/SettingsGlyphs.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Path.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace device_info_detail_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

// The bolt, in fractions of the frame.
constexpr auto kBolt = std::to_array<OutlineRow>({
    {M, 0.42188, 0.51562}, {L, 0.53125, 0.20312}, {L, 0.48438, 0.48438},
    {L, 0.57812, 0.48438}, {L, 0.46875, 0.79688}, {L, 0.51562, 0.51562}, {Z},
});

// The torch's handle: down its upper side to the rounded end at the lower left and back up.
constexpr auto kTorchHandle = std::to_array<OutlineRow>({
    {M, 0.72427, 0.44156},
    {L, 0.24818, 0.91808},
    {C, 0.16414, 0.99058, 0.22202, 0.94424, 0.20024, 0.98248},
    {C, 0.03495, 0.96592, 0.12136, 1, 0.06626, 0.99661},
    {C, 0.00911, 0.8386, 0.00403, 0.9356, 0.0005, 0.88104},
    {C, 0.07713, 0.75812, 0.0161, 0.80418, 0.05229, 0.78296},
    {L, 0.55883, 0.27598},
    {L, 0.72427, 0.44156},
    {Z},
});

// The lamp head: round its back up to the top edge, along the glass and back in to the start.
constexpr auto kTorchHead = std::to_array<OutlineRow>({
    {M, 0.73631, 0.45712},
    {C, 0.61398, 0.38637, 0.6956, 0.43343, 0.64727, 0.41969},
    {C, 0.5433, 0.26393, 0.58067, 0.35303, 0.5433, 0.31106},
    {C, 0.61398, 0, 0.5433, 0.17285, 0.59042, 0.08798},
    {L, 1, 0.38637},
    {C, 0.73631, 0.45712, 0.9, 0.46637, 0.81631, 0.48712},
    {Z},
});

// The start of the four row icons: the context, "Grey" and its shade at half brightness.
std::optional<artwork::ShadedIconStart> begin(const char* routine, const Rect& frame) {
    // The lambda is the rule that turns the looked-up colour into the shade. The result may be
    // empty, so callers test it before using its context or colours.
    return artwork::beginShadedIcon(routine, frame, "Grey",
                                    [](const Color& c) { return artwork::shadeWithBrightness(c, 0.5); });
}

}  // namespace device_info_detail_icons

namespace artwork {

// The rounding is done on the size alone and the origin added afterwards, so moving the frame
// moves the box without changing its size.
gfx::Rect torchBox(const gfx::Rect& frame) {
    const double w = frame.width(), h = frame.height();
    // At 32 points, 10.602 - 0.1 = 10.502 gives left 10, and 8.575 - 0.08 = 8.495 gives top 8.
    const double left = std::floor(w * 0.33132 - 0.1), top = std::floor(h * 0.26798 - 0.08);
    // The 0.18 is the left offset 0.6 less the right edge's 0.42, and the 0.19 is 0.58 less 0.39;
    // change an offset and its partner must follow. At 32 points the right edge floors to 23, so
    // the width is 23 - 10 - 0.18 = 12.82.
    return {frame.minX() + left + 0.6, frame.minY() + top + 0.58,
            std::floor(w * 0.73202 + 0.08) - left - 0.18, std::floor(h * 0.66832 + 0.11) - top - 0.19};
}

}  // namespace artwork

void drawSettingsDeviceInfoWhiteBalanceIcon(const gfx::Rect& frame) {
    const auto start = device_info_detail_icons::begin(__func__, frame);
    if (!start) return;
    // At 32 points the edges are 11, 6, 21 and 26, a box of 10 by 20.
    const gfx::Rect r = artwork::snappedBox(frame, 0.34375, 0.18749, 0.65625, 0.8125);
    // The shade goes before the plain colour. Both are colours, so swapping them would compile and
    // exchange the tones.
    artwork::paintThermometer(*start->ctx, r, start->shade, start->color);
}

void drawSettingsDeviceInfoFocusIcon(const gfx::Rect& frame) {
    const auto start = device_info_detail_icons::begin(__func__, frame);
    if (!start) return;
    const gfx::Rect r = artwork::halfPointBox(frame, 0.20312, 0.20312, 0.79688, 0.79688);
    artwork::paintFocusSquare(*start->ctx, r, start->shade, start->color, false);
}

void drawSettingsDeviceInfoFlashIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Grey");
    if (!canvas) return;
    // The table is laid on the frame itself: at 32 points the first corner is (13.5, 16.5) and the
    // upper tip (17, 6.5).
    gfx::Path bolt = artwork::outlinePath(frame, device_info_detail_icons::kBolt);
    // Fill and stroke share one colour, so the stroke thickens the bolt by half a point all round,
    // and the round joins blunt its sharp tips.
    bolt.lineJoinStyle = gfx::LineJoin::round;
    artwork::fillThenStroke(*canvas->ctx, bolt, canvas->color, 1, canvas->color);
}

void drawSettingsDeviceInfoFlashTorchIcon(const gfx::Rect& frame) {
    const auto start = device_info_detail_icons::begin(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect r = artwork::torchBox(frame);
    gfx::Path handle = artwork::outlinePath(r, device_info_detail_icons::kTorchHandle);
    handle.lineWidth = 1;
    // The handle is only stroked and stays hollow. It goes first because the head's fill then lies
    // over its upper end.
    artwork::strokeIn(ctx, handle, start->shade);
    gfx::Path head = artwork::outlinePath(r, device_info_detail_icons::kTorchHead);
    head.miterLimit = 10;
    head.lineJoinStyle = gfx::LineJoin::round;
    artwork::fillThenStroke(ctx, head, start->color, 1, start->shade);
}

void drawDeviceInfoPDFIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Red");
    if (!canvas) return;
    // Inset, radius and font size are in points and do not grow with the frame; at 32 points the
    // box is 26 wide.
    artwork::fillThenStroke(*canvas->ctx, gfx::Path::roundedRect(frame.insetBy(3, 3), 5),
                            canvas->color.withAlphaComponent(0.2), 1, canvas->color);
    gfx::TextAttributes attributes;
    attributes.font = gfx::Font::systemFont(10, gfx::FontWeight::semibold);
    attributes.foregroundColor = canvas->color;
    attributes.alignment = gfx::TextAlignment::center;
    // The label's rectangle keeps x 0 and y 10: it follows the frame's width, not its origin.
    canvas->ctx->drawText(gfx::AttributedString("PDF", attributes), {0, 10, frame.width(), 20});
}

namespace artwork {

// Each of these routines takes just the frame, so they enter the list without an adapter.
std::vector<IconEntry> deviceInfoDetailIcons() {
    const gfx::Size size{32, 32};
    return {
        {"drawSettingsDeviceInfoWhiteBalanceIcon", size, drawSettingsDeviceInfoWhiteBalanceIcon},
        {"drawSettingsDeviceInfoFocusIcon", size, drawSettingsDeviceInfoFocusIcon},
        {"drawSettingsDeviceInfoFlashIcon", size, drawSettingsDeviceInfoFlashIcon},
        {"drawSettingsDeviceInfoFlashTorchIcon", size, drawSettingsDeviceInfoFlashTorchIcon},
        {"drawDeviceInfoPDFIcon", size, drawDeviceInfoPDFIcon},
    };
}

}  // namespace artwork
