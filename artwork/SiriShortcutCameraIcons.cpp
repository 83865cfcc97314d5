/*
 * Paints the camera, reset and selfie glyphs by filling and stroking shapes whose points are
 * fractions of boxes derived from the caller's frame. A drawing routine first asks begin() for the
 * context, the colour and its darker shade, and returns at once if it gets nothing. The layers
 * then go down from back to front, so later shapes cover earlier ones. The reset routines paint
 * their subject first and call paintResetBadge last, which lets the badge's disc hide whatever
 * lies under it. siriShortcutCameraIcons() pairs routines with their names and a common size.
 */
#include "artwork/SiriShortcutCameraIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/EdgeBox.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconShades.h"
#include "artwork/OutlineTable.h"
#include "artwork/SettingsGlyphs.h"
#include "platform/gfx/Path.h"

#include <array>
#include <memory>
#include <numbers>
#include <optional>

namespace siri_shortcut_camera_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

// Short names for the edge kinds at the end of an EdgeBox, which follow the order of its
// coordinates: left, top, right, bottom.
constexpr artwork::EdgeKind S = artwork::EdgeKind::snapped, H = artwork::EdgeKind::halfPoint;

// --- Camera -------------------------------------------------------------------------------------

// The body, clockwise from the hump's right foot: quarter-ellipse corners of half-axes 0.06611 by
// 0.0625, and a hump of two S-shaped curves and a straight top.
constexpr auto kCameraBody = std::to_array<OutlineRow>({
    {M, 0.6851, 0.29375},
    {L, 0.77764, 0.29375},
    {C, 0.84375, 0.35625, 0.81415, 0.29375, 0.84375, 0.32173},
    {L, 0.84375, 0.65625},
    {C, 0.77764, 0.71875, 0.84375, 0.69077, 0.81415, 0.71875},
    {L, 0.22236, 0.71875},
    {C, 0.15625, 0.65625, 0.18585, 0.71875, 0.15625, 0.69077},
    {L, 0.15625, 0.35625},
    {C, 0.22236, 0.29375, 0.15625, 0.32173, 0.18585, 0.29375},
    {L, 0.3149, 0.29375},
    {C, 0.42067, 0.21875, 0.38101, 0.29375, 0.35457, 0.21875},
    {L, 0.57933, 0.21875},
    {C, 0.6851, 0.29375, 0.64543, 0.21875, 0.61899, 0.29375},
    {Z},
});

// The shutter button: left and bottom edges on half points, right and top edges snapped.
constexpr artwork::EdgeBox kShutterButton{0.20312, 0.21875, 0.3125, 0.26562, H, S, S, H};

// --- Reset badge --------------------------------------------------------------------------------

// The arrowhead, a chevron pointing right: out to each barb from the tip and back.
constexpr auto kArrowhead = std::to_array<OutlineRow>({
    {M, 0.59375, 0.21875}, {L, 0.5, 0.125}, {L, 0.59375, 0.21875},
    {L, 0.5, 0.32187},     {L, 0.59375, 0.21875}, {Z},
});

// --- Selfie -------------------------------------------------------------------------------------

// Open: up the left side, over the shoulders and down the right side.
constexpr auto kShoulders = std::to_array<OutlineRow>({
    {M, 0.15789, 1},
    {L, 0.15789, 0.86053},
    {C, 0.25464, 0.72235, 0.15789, 0.79871, 0.19656, 0.7435},
    {C, 0.3963, 0.71053, 0.29205, 0.71053, 0.3268, 0.71053},
    {L, 0.52028, 0.71053},
    {C, 0.73929, 0.72087, 0.6732, 0.71053, 0.70795, 0.71053},
    {L, 0.74536, 0.72235},
    {C, 0.84211, 0.86053, 0.80344, 0.7435, 0.84211, 0.79871},
    {L, 0.84211, 1},
});

// The order of the fills makes the picture: the dark lens disc must follow the body, and the
// smaller grey disc must follow the dark one. In a 32-point frame at the origin the discs span 10
// to 22 and 12 to 20, which leaves a dark ring 2 points wide.
void paintCamera(Context& ctx, const Rect& frame, const Color& grey, const Color& dark) {
    const Rect b = artwork::snappedBox(frame, 0, 0, 1, 1);
    Path body = artwork::outlinePath(b, kCameraBody);
    body.usesEvenOddFillRule = true;
    artwork::fillIn(ctx, body, grey);
    // In a 32-point frame at the origin the button spans 6.5 to 10 across and 7 to 8.5 down, just
    // clear of the body's top at 9.4. The radius is in points and does not scale; here it is half
    // the height of 1.5, so the ends are fully round.
    artwork::fillIn(ctx, Path::roundedRect(kShutterButton.in(b), 0.75), grey);
    artwork::fillIn(ctx, Path::oval(artwork::halfPointBox(b, 0.70312, 0.35938, 0.76562, 0.42188)), dark);
    artwork::fillIn(ctx, Path::oval(artwork::snappedBox(b, 0.3125, 0.3125, 0.6875, 0.6875)), dark);
    artwork::fillIn(ctx, Path::oval(artwork::snappedBox(b, 0.375, 0.375, 0.625, 0.625)), grey);
}

// The badge over the lower right: the dark disc, a circular arrow of 310° clockwise from about two
// o'clock to just right of twelve, and its arrowhead.
void paintResetBadge(Context& ctx, const Rect& frame, const Color& grey, const Color& dark) {
    // Two boxes are in play: the disc and the arrowhead are placed in c, while the arc takes its
    // centre and radius from the smaller box a.
    const Rect c = artwork::resetBadgeBox(frame);
    artwork::fillIn(ctx, Path::oval(artwork::snappedBox(c, 0, 0, 1, 1)), dark);
    const Rect a = artwork::resetArrowBox(frame);
    // Angles are in radians, from -30° clockwise through 0°, 90° and 180° to 280°, which is the
    // same direction as -80°. The 50° left open make room for the arrowhead.
    Path arc = Path::arc(a.center(), a.width() * 0.5, -std::numbers::pi / 6, -4 * std::numbers::pi / 9,
                         true);
    arc.lineWidth = 1;
    arc.lineCapStyle = gfx::LineCap::round;
    artwork::strokeIn(ctx, arc, grey);
    // In a 32-point frame at the origin c starts at 15 and is 16 wide, so the tip falls at (24.5,
    // 18.5). That is level with the top of the arc's circle and about 0.7 points right of the
    // arc's end. The barbs are turning points of a closed path, so line joins, not caps, shape
    // them.
    artwork::strokeRoundJoined(ctx, artwork::outlinePath(c, kArrowhead), 1, grey);
}

// The start of a routine: the context, "Grey" and its blend halfway toward black.
std::optional<artwork::ShadedIconStart> begin(const char* routine, const Rect& frame) {
    // The result is empty when nothing can be drawn, so callers must test it before they use ctx,
    // color or shade.
    return artwork::beginShadedIcon(routine, frame, "Grey",
                                    [](const Color& c) { return artwork::blendTowardBlack(c, 0.5); });
}

}  // namespace siri_shortcut_camera_icons

namespace artwork {

gfx::Rect resetBadgeBox(const gfx::Rect& frame) { return snappedBox(frame, 0.46875, 0.46875,
    0.96875, 0.96875); }

// Worked from the badge's box, not the frame, so the arrow moves with the disc. For a 32-point
// frame at the origin the badge spans 15 to 31 and this box 18.5 to 27.5, giving the arc a radius
// of 4.5.
gfx::Rect resetArrowBox(const gfx::Rect& frame) {
    return halfPointBox(resetBadgeBox(frame), 0.21875, 0.21875, 0.78125, 0.78125);
}

}  // namespace artwork

void drawSettingsSiriCameraIcon(const gfx::Rect& frame) {
    // __func__ has to be taken here, since inside begin() it would give that function's own name.
    const auto start = siri_shortcut_camera_icons::begin(__func__, frame);
    if (!start) return;
    siri_shortcut_camera_icons::paintCamera(*start->ctx, frame, start->color, start->shade);
}

// Forwards the whole drawing, so the name handed to begin() is drawSettingsSiriCameraIcon, not
// this routine's.
void drawSettingsSiriCapturePhotoIcon(const gfx::Rect& frame) { drawSettingsSiriCameraIcon(frame); }

void drawSettingsSiriBackCameraIcon(const gfx::Rect& frame) { drawSettingsSiriCameraIcon(frame); }

void drawSettingsSiriResetFocusIcon(const gfx::Rect& frame) {
    const auto start = siri_shortcut_camera_icons::begin(__func__, frame);
    if (!start) return;
    // The fractions are rounded to five decimals, and the half-point placement absorbs the error:
    // at 32 points 0.20312 gives 6.49984, which lands on 6.5.
    const gfx::Rect b = artwork::halfPointBox(frame, 0.20312, 0.20312, 0.79688, 0.79688);
    // Both colour arguments are the plain colour, so the darker shade is left to the badge. The
    // aperture and thermometer routines below do the same.
    artwork::paintFocusSquare(*start->ctx, b, start->color, start->color, true);
    siri_shortcut_camera_icons::paintResetBadge(*start->ctx, frame, start->color, start->shade);
}

void drawSettingsSiriResetExposureIcon(const gfx::Rect& frame) {
    const auto start = siri_shortcut_camera_icons::begin(__func__, frame);
    if (!start) return;
    const gfx::Rect b = artwork::halfPointBox(frame, 0.17188, 0.17188, 0.82812, 0.82812);
    artwork::paintAperture(*start->ctx, b, start->color, start->color);
    siri_shortcut_camera_icons::paintResetBadge(*start->ctx, frame, start->color, start->shade);
}

void drawSettingsSiriResetWhiteBalanceIcon(const gfx::Rect& frame) {
    const auto start = siri_shortcut_camera_icons::begin(__func__, frame);
    if (!start) return;
    // This box sits left of centre, 8 to 18 across in a 32-point frame at the origin, so the
    // badge, which starts at 15, overlaps only its right part.
    const gfx::Rect b = artwork::snappedBox(frame, 0.25, 0.18749, 0.5625, 0.8125);
    artwork::paintThermometer(*start->ctx, b, start->color, start->color);
    siri_shortcut_camera_icons::paintResetBadge(*start->ctx, frame, start->color, start->shade);
}

void drawSettingsSiriResetCurrentCameraIcon(const gfx::Rect& frame) {
    const auto start = siri_shortcut_camera_icons::begin(__func__, frame);
    if (!start) return;
    siri_shortcut_camera_icons::paintCamera(*start->ctx, frame, start->color, start->shade);
    // The disc has the same shade as the lens ring, so the two merge where they overlap.
    siri_shortcut_camera_icons::paintResetBadge(*start->ctx, frame, start->color, start->shade);
}

void drawSettingsSiriSelfieCameraIcon(const gfx::Rect& frame) {
    const auto start = siri_shortcut_camera_icons::begin(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect b = artwork::halfPointBox(frame, 0.20312, 0.20312, 0.79688, 0.79688);
    artwork::fillThenStroke(ctx, gfx::Path::oval(artwork::halfPointBox(b, 0.28947, 0.13158, 0.71053,
        0.55263)), start->shade,
                            1, start->color);
    // The outline has no closing step, so its stroke leaves the foot open. Both ends lie on the
    // bottom edge of b, where the square's outline then runs across them.
    artwork::fillThenStroke(ctx, artwork::outlinePath(b, siri_shortcut_camera_icons::kShoulders),
                            start->shade, 1, start->color);
    // Drawn last, over the shoulders' ends.
    gfx::Path square = gfx::Path::roundedRect(artwork::snappedBox(b, 0, 0, 1, 1), 4);
    square.lineWidth = 1;
    artwork::strokeIn(ctx, square, start->color);
}

namespace artwork {

std::vector<IconEntry> siriShortcutCameraIcons() {
    // At this size 1/32 of the frame is one point, so the boxes' fractions fall on whole or half
    // points.
    const gfx::Size size{32, 32};
    // The capture-photo and back-camera entries give the same picture, as both forward to the
    // camera glyph.
    return {
        {"drawSettingsSiriCapturePhotoIcon", size, drawSettingsSiriCapturePhotoIcon},
        {"drawSettingsSiriResetFocusIcon", size, drawSettingsSiriResetFocusIcon},
        {"drawSettingsSiriResetExposureIcon", size, drawSettingsSiriResetExposureIcon},
        {"drawSettingsSiriResetWhiteBalanceIcon", size, drawSettingsSiriResetWhiteBalanceIcon},
        {"drawSettingsSiriResetCurrentCameraIcon", size, drawSettingsSiriResetCurrentCameraIcon},
        {"drawSettingsSiriSelfieCameraIcon", size, drawSettingsSiriSelfieCameraIcon},
        {"drawSettingsSiriBackCameraIcon", size, drawSettingsSiriBackCameraIcon},
    };
}

}  // namespace artwork
