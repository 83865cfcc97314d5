#include "artwork/PermissionIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/EdgeBox.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconShades.h"
#include "artwork/OutlineTable.h"
#include "artwork/OutlineTransforms.h"
#include "platform/gfx/Path.h"

#include <array>
#include <memory>
#include <numbers>

namespace permission_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

constexpr artwork::EdgeKind S = artwork::EdgeKind::snapped, H = artwork::EdgeKind::halfPoint;

// The context scaled by 0.9 and then moved by 0.07 of the frame's height across and of its width
// down, or null (and nothing changed) when there is no context or no room.
std::shared_ptr<Context> beginPermissionIcon(const char* routine, const Rect& frame) {
    auto ctx = artwork::beginIcon(routine, frame);
    if (ctx) artwork::scaleThenTranslate(*ctx, 0.9, 0.07 * frame.height(), 0.07 * frame.width());
    return ctx;
}

void stroke(Context& ctx, Path path, double lineWidth, const Color& color) {
    path.lineWidth = lineWidth;
    artwork::strokeIn(ctx, path, color);
}

// --- Camera -------------------------------------------------------------------------------------

// The body, clockwise from the housing's right foot; each corner is three 30° arcs, the housing
// a curve up, a straight top and a curve down.
constexpr auto kCameraBody = std::to_array<OutlineRow>({
    {M, 0.7625, 0.23849},
    {L, 0.854, 0.23849},
    {C, 0.91138, 0.254, 0.87414, 0.23849, 0.89393, 0.24384},
    {C, 0.95338, 0.29636, 0.92882, 0.26416, 0.9433, 0.27877},
    {C, 0.96875, 0.35424, 0.96345, 0.31396, 0.96875, 0.33392},
    {L, 0.96875, 0.72799},
    {C, 0.95338, 0.78587, 0.96875, 0.74832, 0.96345, 0.76828},
    {C, 0.91138, 0.82824, 0.9433, 0.80347, 0.92882, 0.81808},
    {C, 0.854, 0.84375, 0.89393, 0.8384, 0.87414, 0.84375},
    {L, 0.146, 0.84375},
    {C, 0.08862, 0.82824, 0.12586, 0.84375, 0.10607, 0.8384},
    {C, 0.04662, 0.78587, 0.07118, 0.81808, 0.0567, 0.80347},
    {C, 0.03125, 0.72799, 0.03655, 0.76828, 0.03125, 0.74832},
    {L, 0.03125, 0.35424},
    {C, 0.04662, 0.29636, 0.03125, 0.33392, 0.03655, 0.31396},
    {C, 0.08862, 0.254, 0.0567, 0.27877, 0.07118, 0.26416},
    {C, 0.146, 0.23849, 0.10607, 0.24384, 0.12586, 0.23849},
    {L, 0.2375, 0.23849},
    {C, 0.3875, 0.125, 0.33125, 0.23849, 0.29375, 0.125},
    {L, 0.6125, 0.125},
    {C, 0.7625, 0.23849, 0.70625, 0.125, 0.66875, 0.23849},
    {Z},
});

// The button: snapped except its right edge, which lies on a half point.
constexpr artwork::EdgeBox kCameraButton{0.09375, 0.09375, 0.23438, 0.15625, S, S, H, S};
// The dot and the lens: on half points across, snapped down.
constexpr artwork::EdgeBox kCameraDot{0.79688, 0.34375, 0.85938, 0.40625, H, S, H, S};
constexpr artwork::EdgeBox kLensRing{0.26562, 0.28125, 0.73438, 0.75, H, S, H, S};
constexpr artwork::EdgeBox kLensCentre{0.35938, 0.375, 0.64062, 0.65625, H, S, H, S};

// --- Photos -------------------------------------------------------------------------------------

// The upward petal, a capsule from its outer tip down one side to its inner tip and back up the
// other; the others are turns of it about the centre.
constexpr auto kTopPetal = std::to_array<OutlineRow>({
    {M, 0.5, 0},
    {C, 0.6, 0.1, 0.55523, 0, 0.6, 0.04477},
    {L, 0.6, 0.3},
    {C, 0.5, 0.4, 0.6, 0.35523, 0.55523, 0.4},
    {C, 0.4, 0.3, 0.44477, 0.4, 0.4, 0.35523},
    {L, 0.4, 0.1},
    {C, 0.5, 0, 0.4, 0.04477, 0.44477, 0},
    {Z},
});

// Four petals, the upward one turned clockwise by quarter turns from offset on.
Path petals(const Rect& box, double offset) {
    Path path;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const auto turn = artwork::turnAboutCentre(offset + quarter * std::numbers::pi / 2);
        artwork::appendOutline(path, box, artwork::transformedOutline(kTopPetal, turn));
    }
    return path;
}

// --- Location -----------------------------------------------------------------------------------

constexpr auto kArrow = std::to_array<OutlineRow>({
    {M, 0.25, 0.48333}, {L, 0.51667, 0.48333}, {L, 0.51667, 0.75}, {L, 0.71667, 0.28333}, {Z},
});

}  // namespace permission_icons

void drawSettingsPermissionsCameraIcon(const gfx::Rect& frame, double lineWidth) {
    const auto ctx = permission_icons::beginPermissionIcon(__func__, frame);
    if (!ctx) return;
    const gfx::Color white = gfx::Color::white(), slate = artwork::slateGrey();
    const gfx::Rect r = artwork::snappedBox(frame, 0, 0, 1, 1);
    permission_icons::stroke(*ctx, artwork::outlinePath(r, permission_icons::kCameraBody),
                             lineWidth, slate);
    artwork::fillIn(*ctx, gfx::Path::roundedRect(permission_icons::kCameraButton.in(r), 1), white);
    artwork::fillThenStroke(*ctx, gfx::Path::oval(permission_icons::kCameraDot.in(r)), slate, 0.5,
                            slate);
    permission_icons::stroke(*ctx, gfx::Path::oval(permission_icons::kLensRing.in(r)), lineWidth,
                             white);
    artwork::fillIn(*ctx, gfx::Path::oval(permission_icons::kLensCentre.in(r)), slate);
}

void drawSettingsPermissionsPhotosIcon(const gfx::Rect& frame, double lineWidth) {
    const auto ctx = permission_icons::beginPermissionIcon(__func__, frame);
    if (!ctx) return;
    const gfx::Color white = gfx::Color::white(), slate = artwork::slateGrey();
    const gfx::Rect r = artwork::halfPointBox(frame, 0.04688, 0.04688, 0.95312, 0.95312);
    // The diagonal petals are the upright ones turned an eighth anticlockwise: the upward petal
    // becomes the upper left one.
    permission_icons::stroke(*ctx, permission_icons::petals(r, -std::numbers::pi / 4), lineWidth,
                             slate);
    permission_icons::stroke(*ctx, permission_icons::petals(r, 0), lineWidth, white);
}

void drawSettingsPermissionsLocationIcon(const gfx::Rect& frame, double lineWidth) {
    const auto ctx = permission_icons::beginPermissionIcon(__func__, frame);
    if (!ctx) return;
    const gfx::Color white = gfx::Color::white(), slate = artwork::slateGrey();
    const gfx::Rect r = artwork::snappedBox(frame, 0.03125, 0.03125, 0.96875, 0.96875);
    permission_icons::stroke(*ctx, gfx::Path::roundedRect(artwork::snappedBox(r, 0, 0, 1, 1), 7),
                             lineWidth, slate);
    gfx::Path arrow = artwork::outlinePath(r, permission_icons::kArrow);
    arrow.lineJoinStyle = gfx::LineJoin::round;
    artwork::fillThenStroke(*ctx, arrow, white, 1.5, white);
}

namespace artwork {

std::vector<IconEntry> permissionIcons() {
    const gfx::Size size{48, 48};
    return {
        {"drawSettingsPermissionsCameraIcon", size, withLineWidth(drawSettingsPermissionsCameraIcon, 2)},
        {"drawSettingsPermissionsPhotosIcon", size, withLineWidth(drawSettingsPermissionsPhotosIcon, 2)},
        {"drawSettingsPermissionsLocationIcon", size, withLineWidth(drawSettingsPermissionsLocationIcon, 2)},
    };
}

}  // namespace artwork
