/*
 * Paints the camera icons by laying tables of fractions over a box derived from the frame, so the
 * parts keep their places relative to one another when the size changes. The two lens cameras
 * share drawLensCamera and differ only in the letter table they hand it; the front camera has its
 * own box and colours. Each painter first asks for a start value holding the context and leaves
 * when it is empty. The list at the end pairs the public routines with their names and size.
 */
#include "artwork/DeviceInfoCameraIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/EdgeBox.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconShades.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Path.h"

#include <array>
#include <span>

namespace device_info_camera_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

// Short names that let an EdgeBox row give its kinds in member order: left, top, right, bottom.
constexpr artwork::EdgeKind S = artwork::EdgeKind::snapped, H = artwork::EdgeKind::halfPoint;

// The body, anticlockwise on screen from the hump's right foot: over the hump (S-shaped sides, a
// flat top), down the left side, along the bottom and up the right side; its corners are quarter
// ellipses.
constexpr auto kBody = std::to_array<OutlineRow>({
    {M, 0.775, 0.1563},
    {C, 0.625, 0.00006, 0.7, 0.1563, 0.7, 0.00006},
    {L, 0.375, 0.00006},
    {C, 0.225, 0.1563, 0.3, 0.00006, 0.3, 0.1563},
    {L, 0.08333, 0.1563},
    {C, 0, 0.26255, 0.03731, 0.1563, 0, 0.20387},
    {L, 0, 0.89376},
    {C, 0.08333, 1, 0, 0.95244, 0.03731, 1},
    {L, 0.91667, 1},
    {C, 1, 0.89376, 0.96269, 1, 1, 0.95244},
    {L, 1, 0.26255},
    {C, 0.91667, 0.1563, 1, 0.20387, 0.96269, 0.1563},
    {Z},
});

// The shutter button: flat, out and back along the top line.
constexpr auto kShutter = std::to_array<OutlineRow>({
    {M, 0.075, 0.00006}, {L, 0.125, 0.00006}, {L, 0.175, 0.00006},
    {L, 0.125, 0.00006}, {L, 0.075, 0.00006}, {Z},
});

// The lens: snapped across, on half points down.
constexpr artwork::EdgeBox kLens{0.2, 0.1563, 0.8, 0.90626, S, H, S, H};

// The letters, out along their strokes and back.
constexpr auto kLetterW = std::to_array<OutlineRow>({
    {M, 0.3, 0.34379}, {L, 0.4, 0.75002}, {L, 0.5, 0.34379}, {L, 0.6, 0.75002}, {L, 0.7, 0.34379},
    {L, 0.6, 0.75002}, {L, 0.5, 0.34379}, {L, 0.4, 0.75002}, {L, 0.3, 0.34379}, {Z},
});
// The crossbar runs to 0.65 and back to the middle, the stem goes down and up, and the last step
// returns to 0.35. Closing the path there adds no new line.
constexpr auto kLetterT = std::to_array<OutlineRow>({
    {M, 0.35, 0.34379}, {L, 0.65, 0.34379}, {L, 0.5, 0.34379},
    {L, 0.5, 0.75002},  {L, 0.5, 0.34379},  {L, 0.35, 0.34379}, {Z},
});

// The routine name comes from the caller because __func__ in here would name this helper. The
// letter is only a view, so its table must outlive the call; the constant tables do.
void drawLensCamera(const char* routine, const Rect& frame, std::span<const OutlineRow> letter) {
    const auto ctx = artwork::beginIcon(routine, frame);
    if (!ctx) return;
    const Color slate = artwork::slateGrey();
    const Color body = artwork::shadeWithBrightness(slate, 0.5);
    const Color faint = slate.withAlphaComponent(0.2);

    // In a 32-point frame the edges are 6, 8, 26 and 24, a box of 20 by 16. The lens's fractions
    // then give 12 points both ways (0.6 of 20, 0.75 of 16), hence a circle.
    const Rect b = artwork::snappedBox(frame, 0.1875, 0.24997, 0.8125, 0.75);
    // strokeIn takes no width, so it has to be set on the path beforehand.
    Path outline = artwork::outlinePath(b, kBody);
    outline.lineWidth = 1;
    artwork::strokeIn(*ctx, outline, body);
    artwork::strokeRoundJoined(*ctx, artwork::outlinePath(b, kShutter), 1, body);
    artwork::fillIn(*ctx, Path::oval(kLens.in(b)), faint);
    artwork::strokeRoundJoined(*ctx, artwork::outlinePath(b, letter), 1, slate);
}

// Open: up the left side, over the shoulders and down the right side.
constexpr auto kShoulders = std::to_array<OutlineRow>({
    {M, 0.15789, 1},
    {L, 0.15789, 0.88684},
    {C, 0.25464, 0.74867, 0.15789, 0.82502, 0.19656, 0.76981},
    {C, 0.3963, 0.73684, 0.29205, 0.73684, 0.3268, 0.73684},
    {L, 0.52028, 0.73684},
    {C, 0.73929, 0.74718, 0.6732, 0.73684, 0.70795, 0.73684},
    {L, 0.74536, 0.74867},
    {C, 0.84211, 0.88684, 0.80344, 0.76981, 0.84211, 0.82502},
    {L, 0.84211, 1},
});

// The head: on half points across, snapped down.
constexpr artwork::EdgeBox kHead{0.28947, 0.15789, 0.71053, 0.57895, H, S, H, S};

}  // namespace device_info_camera_icons

// __func__ is taken here so that the shared painter receives this routine's own name, the same
// text as in the list below.
void drawSettingsDeviceInfoWidAngleCameraIcon(const gfx::Rect& frame) {
    device_info_camera_icons::drawLensCamera(__func__, frame, device_info_camera_icons::kLetterW);
}

void drawSettingsDeviceInfoTelephotoCameraIcon(const gfx::Rect& frame) {
    device_info_camera_icons::drawLensCamera(__func__, frame, device_info_camera_icons::kLetterT);
}

// The line width reaches the shoulders alone; the head and the square keep 1 point.
void drawSettingsDeviceInfoFrontCameraIcon(const gfx::Rect& frame, double lineWidth) {
    const auto start = artwork::beginShadedIcon(__func__, frame, "Orange",
                                                [](const gfx::Color& c) { return artwork::shadeWithBrightness(c, 0.5); });
    if (!start) return;
    const gfx::Color faint = start->color.withAlphaComponent(0.2);

    // At 32 points the edges are 6.5 and 25.5, a square of 19.
    const gfx::Rect b = artwork::halfPointBox(frame, 0.20312, 0.20312, 0.79688, 0.79688);
    // The shoulders' path is left open: filling joins its two ends along the bottom, while the
    // stroke leaves that side without a line.
    artwork::fillThenStroke(*start->ctx, artwork::outlinePath(b,
        device_info_camera_icons::kShoulders), faint, lineWidth, start->color);
    artwork::fillThenStroke(*start->ctx, gfx::Path::oval(device_info_camera_icons::kHead.in(b)),
                            faint, 1, start->color);
    // Stroked last, so the square's line lies over the feet of the shoulders, which reach the
    // bottom of the box.
    gfx::Path square = gfx::Path::roundedRect(artwork::snappedBox(b, 0, 0, 1, 1), 4);
    square.lineWidth = 1;
    artwork::strokeIn(*start->ctx, square, start->shade);
}

namespace artwork {

// The front icon takes a second argument, so withLineWidth binds it to 1 to fit the entry's form.
std::vector<IconEntry> deviceInfoCameraIcons() {
    const gfx::Size size{32, 32};
    return {
        {"drawSettingsDeviceInfoWidAngleCameraIcon", size, drawSettingsDeviceInfoWidAngleCameraIcon},
        {"drawSettingsDeviceInfoTelephotoCameraIcon", size, drawSettingsDeviceInfoTelephotoCameraIcon},
        {"drawSettingsDeviceInfoFrontCameraIcon", size, withLineWidth(drawSettingsDeviceInfoFrontCameraIcon, 1)},
    };
}

}  // namespace artwork
