#include "artwork/SiriShortcutModeIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/EdgeBox.h"
#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconShades.h"
#include "artwork/OutlineTable.h"
#include "artwork/OutlineTransforms.h"
#include "platform/gfx/Path.h"

#include <array>
#include <memory>
#include <numbers>
#include <optional>
#include <span>

namespace siri_shortcut_mode_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

constexpr artwork::EdgeKind S = artwork::EdgeKind::snapped, H = artwork::EdgeKind::halfPoint;

// --- Privacy switches ---------------------------------------------------------------------------

// Each switch: its knob anticlockwise from the top (a hole under the non-zero rule), then its
// capsule clockwise from the middle of its right end. Half-axes: the knobs 0.2 by 0.18182, the
// capsules' ends 0.25 by 0.22727.
constexpr auto kUpperSwitch = std::to_array<OutlineRow>({
    {M, 0.75, 0.04545},
    {C, 0.60015, 0.10686, 0.69035, 0.04545, 0.63679, 0.0692},
    {C, 0.55, 0.22727, 0.56894, 0.13893, 0.55, 0.18109},
    {C, 0.75, 0.40909, 0.55, 0.32769, 0.63954, 0.40909},
    {C, 0.95, 0.22727, 0.86046, 0.40909, 0.95, 0.32769},
    {C, 0.75, 0.04545, 0.95, 0.12685, 0.86046, 0.04545},
    {Z},
    {M, 1, 0.22727},
    {C, 0.75, 0.45455, 1, 0.35279, 0.88808, 0.45455},
    {L, 0.25, 0.45455},
    {C, 0, 0.22727, 0.11192, 0.45455, 0, 0.35279},
    {C, 0.25, 0, 0, 0.10175, 0.11192, 0},
    {L, 0.75, 0},
    {C, 1, 0.22727, 0.88808, 0, 1, 0.10175},
    {Z},
});
constexpr auto kLowerSwitch = std::to_array<OutlineRow>({
    {M, 0.25, 0.59091},
    {C, 0.05, 0.77273, 0.13954, 0.59091, 0.05, 0.67231},
    {C, 0.25, 0.95455, 0.05, 0.87315, 0.13954, 0.95455},
    {C, 0.45, 0.77273, 0.36046, 0.95455, 0.45, 0.87315},
    {C, 0.31505, 0.60074, 0.45, 0.69301, 0.39357, 0.62528},
    {C, 0.25, 0.59091, 0.29466, 0.59437, 0.27277, 0.59091},
    {Z},
    {M, 1, 0.77273},
    {C, 0.75, 1, 1, 0.89825, 0.88808, 1},
    {L, 0.25, 1},
    {C, 0, 0.77273, 0.11192, 1, 0, 0.89825},
    {C, 0.25, 0.54545, 0, 0.64721, 0.11192, 0.54545},
    {L, 0.75, 0.54545},
    {C, 1, 0.77273, 0.88808, 0.54545, 1, 0.64721},
    {Z},
});

// --- Plus and checkmark -------------------------------------------------------------------------

constexpr auto kPlusAcross = std::to_array<OutlineRow>({
    {M, 0.32812, 0.5}, {L, 0.67188, 0.5}, {L, 0.32812, 0.5}, {Z},
});
constexpr auto kPlusDown = std::to_array<OutlineRow>({
    {M, 0.5, 0.32812}, {L, 0.5, 0.67188}, {L, 0.5, 0.32812}, {Z},
});
// From the bottom point out along the short arm and back, then along the long arm and back.
constexpr auto kCheckmark = std::to_array<OutlineRow>({
    {M, 0.4375, 0.625}, {L, 0.32812, 0.51563}, {L, 0.4375, 0.625},
    {L, 0.65625, 0.39063}, {L, 0.4375, 0.625}, {Z},
});

// --- Photograph ---------------------------------------------------------------------------------

// The ground line and the peak rising from it at the right, out and back.
constexpr auto kLandscape = std::to_array<OutlineRow>({
    {M, 0.58333, 0.72917}, {L, 0.125, 0.72917}, {L, 0.58333, 0.72917}, {L, 0.72917, 0.5625},
    {L, 0.875, 0.72917},   {L, 0.72917, 0.5625}, {L, 0.58333, 0.72917}, {Z},
});
constexpr auto kPeak = std::to_array<OutlineRow>({
    {M, 0.58333, 0.72917}, {L, 0.72917, 0.5625}, {L, 0.875, 0.72917},
    {L, 0.72917, 0.5625},  {L, 0.58333, 0.72917}, {Z},
});

// The person: a shoulder bar with rounded upper corners, two arms hanging from its ends, a body
// parting into two legs, a round end under each limb; slits stay open between the arms and the
// body and between the legs. From the lower inner corner of the left arm.
constexpr auto kPerson = std::to_array<OutlineRow>({
    {M, 0.19583, 0.5125},
    {C, 0.14583, 0.5125, 0.19583, 0.54575, 0.14583, 0.54575},
    {L, 0.14583, 0.3625},
    {C, 0.19583, 0.3125, 0.14583, 0.335, 0.16833, 0.3125},
    {L, 0.37083, 0.3125},
    {C, 0.42083, 0.3625, 0.39833, 0.3125, 0.42083, 0.335},
    {L, 0.42083, 0.5125},
    {C, 0.37083, 0.5125, 0.42083, 0.54575, 0.37083, 0.54575},
    {L, 0.37083, 0.3875},
    {L, 0.34583, 0.3875},
    {L, 0.34583, 0.78125},
    {C, 0.29583, 0.78125, 0.34583, 0.8145, 0.29583, 0.8145},
    {L, 0.29583, 0.54792},
    {L, 0.27083, 0.54792},
    {L, 0.27083, 0.78125},
    {C, 0.22083, 0.78125, 0.27083, 0.8145, 0.22083, 0.8145},
    {L, 0.22083, 0.3875},
    {L, 0.19583, 0.3875},
    {L, 0.19583, 0.5125},
    {Z},
});

// The head: left and top edges on half points, right and bottom edges snapped.
constexpr artwork::EdgeBox kHead{0.22917, 0.1875, 0.33333, 0.29167, H, H, S, S};

// The left bracket, open, from its lower end round its two rounded corners to its upper end; the
// right one is it turned half a turn about the centre.
constexpr auto kLeftBracket = std::to_array<OutlineRow>({
    {M, 0.39583, 0.89583},
    {L, 0.21192, 0.89583},
    {C, 0.10458, 0.88765, 0.15689, 0.89583, 0.12938, 0.89583},
    {L, 0.09977, 0.88647},
    {C, 0.0302, 0.8169, 0.06744, 0.8747, 0.04197, 0.84923},
    {C, 0.02083, 0.70475, 0.02083, 0.78728, 0.02083, 0.75977},
    {L, 0.02083, 0.29525},
    {C, 0.02902, 0.18791, 0.02083, 0.24023, 0.02083, 0.21272},
    {L, 0.0302, 0.1831},
    {C, 0.09977, 0.11353, 0.04197, 0.15077, 0.06744, 0.1253},
    {C, 0.21192, 0.10417, 0.12938, 0.10417, 0.15689, 0.10417},
    {L, 0.39583, 0.10417},
});

// The divider: on half points across, over G's whole height.
constexpr artwork::EdgeBox kDivider{0.47917, 0, 0.52083, 1, H, S, H, S};

// --- Cube ---------------------------------------------------------------------------------------

constexpr auto kHexagon = std::to_array<OutlineRow>({
    {M, 0.5, 0}, {L, 0.93301, 0.25}, {L, 0.93301, 0.75}, {L, 0.5, 1},
    {L, 0.06699, 0.75}, {L, 0.06699, 0.25}, {Z},
});
constexpr auto kInnerEdges = std::to_array<OutlineRow>({
    {M, 0.5, 0.5}, {L, 0.89565, 0.27174}, {L, 0.5, 0.5}, {L, 0.5, 0.96739},
    {L, 0.5, 0.5}, {L, 0.10435, 0.27174}, {L, 0.5, 0.5}, {Z},
});

// --- Flower -------------------------------------------------------------------------------------

// The upper right petal and the upward one, each with two straight sides and two round ends; the
// others are their quarter turns.
constexpr auto kDiagonalPetal = std::to_array<OutlineRow>({
    {M, 0.69646, 0.17177},
    {C, 0.82743, 0.17204, 0.73266, 0.13583, 0.79123, 0.13583},
    {C, 0.82743, 0.30274, 0.86337, 0.20797, 0.86337, 0.26654},
    {L, 0.69619, 0.43398},
    {C, 0.56549, 0.43372, 0.66025, 0.46992, 0.60142, 0.46992},
    {C, 0.56549, 0.30301, 0.52928, 0.39751, 0.52928, 0.33895},
    {L, 0.69646, 0.17177},
    {Z},
});
constexpr auto kStraightPetal = std::to_array<OutlineRow>({
    {M, 0.40417, 0.11667},
    {C, 0.5, 0.02083, 0.40417, 0.06369, 0.44729, 0.02083},
    {C, 0.59583, 0.11667, 0.55297, 0.02083, 0.59583, 0.06369},
    {L, 0.59583, 0.30833},
    {C, 0.5, 0.40417, 0.59583, 0.36131, 0.55271, 0.40417},
    {C, 0.40417, 0.30833, 0.44703, 0.40417, 0.40417, 0.36131},
    {L, 0.40417, 0.11667},
    {Z},
});

// The petal and its three quarter turns clockwise, as one path.
Path fourPetals(const Rect& box, std::span<const OutlineRow> petal) {
    Path path;
    for (int quarter = 0; quarter < 4; ++quarter)
        artwork::appendOutline(path, box,
                               artwork::transformedOutline(petal, artwork::turnAboutCentre(quarter * std::numbers::pi / 2)));
    return path;
}

// --- Shared -------------------------------------------------------------------------------------

void stroke(Context& ctx, Path path, const Color& color) {
    path.lineWidth = 1;
    artwork::strokeIn(ctx, path, color);
}

// The sun, the person and the head of the photograph, in G.
void paintSunAndPerson(Context& ctx, const Rect& g, const Color& grey) {
    artwork::fillIn(ctx, Path::oval(artwork::halfPointBox(g, 0.60417, 0.22917, 0.85417, 0.47917)), grey);
    artwork::fillIn(ctx, artwork::outlinePath(g, kPerson), grey);
    artwork::fillIn(ctx, Path::oval(kHead.in(g)), grey);
}

// The start of a routine: the context, "Grey" and its blend halfway toward black.
std::optional<artwork::ShadedIconStart> begin(const char* routine, const Rect& frame) {
    return artwork::beginShadedIcon(routine, frame, "Grey",
                                    [](const Color& c) { return artwork::blendTowardBlack(c, 0.5); });
}

}  // namespace siri_shortcut_mode_icons

void drawSettingsSiriPrivacySettingsIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const gfx::Color white = gfx::Color::fromWhite(1, 1);
    const gfx::Rect b = artwork::snappedBox(frame, 0.1875, 0.15625, 0.8125, 0.84375);
    artwork::fillIn(*ctx, artwork::outlinePath(b, siri_shortcut_mode_icons::kUpperSwitch), white);
    artwork::fillIn(*ctx, artwork::outlinePath(b, siri_shortcut_mode_icons::kLowerSwitch), white);
}

void drawSettingsSiriAddIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Tint");
    if (!canvas) return;
    artwork::strokeRoundJoined(*canvas->ctx, artwork::outlinePath(frame,
        siri_shortcut_mode_icons::kPlusAcross), 2, canvas->color);
    artwork::strokeRoundJoined(*canvas->ctx, artwork::outlinePath(frame,
        siri_shortcut_mode_icons::kPlusDown), 2, canvas->color);
}

void drawSettingsSiriCheckmarkIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Orange");
    if (!canvas) return;
    artwork::fillIn(*canvas->ctx, gfx::Path::oval(artwork::snappedBox(frame, 0.15625, 0.15625,
        0.84375, 0.84375)),
                    artwork::shadeWithBrightness(canvas->color, 0.3));
    artwork::strokeRoundJoined(*canvas->ctx, artwork::outlinePath(frame,
        siri_shortcut_mode_icons::kCheckmark), 2, canvas->color);
}

void drawSettingsSiriSingleShotIcon(const gfx::Rect& frame) {
    const auto start = siri_shortcut_mode_icons::begin(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = artwork::snappedBox(frame, 0.125, 0.125, 0.875, 0.875);
    siri_shortcut_mode_icons::stroke(ctx, gfx::Path::roundedRect(artwork::halfPointBox(g, 0.02083,
        0.10417, 0.97917, 0.89583), 3), start->color);
    artwork::strokeRoundJoined(ctx, artwork::outlinePath(g, siri_shortcut_mode_icons::kLandscape),
                               1, start->shade);
    siri_shortcut_mode_icons::paintSunAndPerson(ctx, g, start->color);
}

void drawSettingsSiriDepthModeIcon(const gfx::Rect& frame) {
    const auto start = siri_shortcut_mode_icons::begin(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect b = artwork::halfPointBox(frame, 0.14062, 0.14062, 0.85938, 0.85938);
    gfx::Path hexagon = artwork::outlinePath(b, siri_shortcut_mode_icons::kHexagon);
    hexagon.lineJoinStyle = gfx::LineJoin::round;
    artwork::fillThenStroke(ctx, hexagon, start->shade, 1, start->color);
    artwork::strokeRoundJoined(ctx, artwork::outlinePath(b, siri_shortcut_mode_icons::kInnerEdges),
                               1, start->color);
}

void drawSettingsSiriDualPhotoModeIcon(const gfx::Rect& frame) {
    const auto start = siri_shortcut_mode_icons::begin(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = artwork::snappedBox(frame, 0.125, 0.125, 0.875, 0.875);
    const auto halfTurn = artwork::turnAboutCentre(std::numbers::pi);
    for (const auto& bracket : {artwork::outlinePath(g, siri_shortcut_mode_icons::kLeftBracket),
                                artwork::outlinePath(g,
                                                     artwork::transformedOutline(siri_shortcut_mode_icons::kLeftBracket, halfTurn))}) {
        gfx::Path path = bracket;
        path.lineCapStyle = gfx::LineCap::round;
        siri_shortcut_mode_icons::stroke(ctx, path, start->color);
    }
    artwork::fillIn(ctx, gfx::Path::roundedRect(siri_shortcut_mode_icons::kDivider.in(g), 0.5),
                    start->color);
    artwork::strokeRoundJoined(ctx, artwork::outlinePath(g, siri_shortcut_mode_icons::kPeak), 1,
                               start->shade);
    siri_shortcut_mode_icons::paintSunAndPerson(ctx, g, start->color);
}

void drawSettingsSiriShowLastPhotoIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Grey");
    if (!canvas) return;
    const gfx::Rect g = artwork::snappedBox(frame, 0.125, 0.125, 0.875, 0.875);
    siri_shortcut_mode_icons::stroke(*canvas->ctx, siri_shortcut_mode_icons::fourPetals(g,
        siri_shortcut_mode_icons::kDiagonalPetal), canvas->color);
    siri_shortcut_mode_icons::stroke(*canvas->ctx, siri_shortcut_mode_icons::fourPetals(g,
        siri_shortcut_mode_icons::kStraightPetal), canvas->color);
}

namespace artwork {

std::vector<IconEntry> siriShortcutModeIcons() {
    const gfx::Size size{32, 32};
    return {
        {"drawSettingsSiriPrivacySettingsIcon", size, drawSettingsSiriPrivacySettingsIcon},
        {"drawSettingsSiriAddIcon", size, drawSettingsSiriAddIcon},
        {"drawSettingsSiriCheckmarkIcon", size, drawSettingsSiriCheckmarkIcon},
        {"drawSettingsSiriSingleShotIcon", size, drawSettingsSiriSingleShotIcon},
        {"drawSettingsSiriDepthModeIcon", size, drawSettingsSiriDepthModeIcon},
        {"drawSettingsSiriDualPhotoModeIcon", size, drawSettingsSiriDualPhotoModeIcon},
        {"drawSettingsSiriShowLastPhotoIcon", size, drawSettingsSiriShowLastPhotoIcon},
    };
}

}  // namespace artwork
