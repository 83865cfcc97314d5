#include "artwork/SettingsPreferenceIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/EdgeBox.h"
#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "artwork/SettingsIconStyle.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <array>

namespace settings_preference_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineBar;
using artwork::OutlineRow;

// Line work out and back, several bars to one path, stroked in "Tint" with round joins.
template <std::size_t N>
void strokeBars(Context& ctx, const Rect& group, const std::array<OutlineBar, N>& bars,
                const Color& tint) {
    Path path;
    for (const OutlineBar& bar : bars) artwork::appendBar(path, group, bar);
    artwork::strokeRoundJoined(ctx, path, 1, tint);
}

// A body filled in "Tint Dark" and outlined in "Tint" (round joins for free-form outlines).
void paintBody(Context& ctx, Path body, const artwork::SettingsTints& tints, bool roundJoins) {
    if (roundJoins) body.lineJoinStyle = gfx::LineJoin::round;
    artwork::fillThenStroke(ctx, body, tints.dark, 1, tints.tint);
}

// --- Sun --------------------------------------------------------------------------------------

// Rays between 0.36364 and 0.5 of the group's side from its centre: the axis rays top, bottom,
// left, right; the diagonal ones upper right, lower left, upper left, lower right.
constexpr std::array<OutlineBar, 4> kAxisRays{{
    {0.5, 0, 0.5, 0.13636},
    {0.5, 0.86364, 0.5, 1},
    {0, 0.5, 0.13636, 0.5},
    {0.86364, 0.5, 1, 0.5},
}};
constexpr std::array<OutlineBar, 4> kDiagonalRays{{
    {0.85355, 0.14645, 0.75713, 0.24287},
    {0.24287, 0.75713, 0.14645, 0.85355},
    {0.14645, 0.14645, 0.24287, 0.24287},
    {0.75713, 0.75713, 0.85355, 0.85355},
}};

// --- Bell -------------------------------------------------------------------------------------

// In fractions of the frame: a flat base, flared walls and a squarish dome.
constexpr OutlineRow kBellBody[] = {
    {M, 0.78125, 0.75},
    {L, 0.21875, 0.75},
    {L, 0.21875, 0.70312},
    {C, 0.3125, 0.57812, 0.21875, 0.6875, 0.3125, 0.67188},
    {L, 0.3125, 0.40625},
    {C, 0.5, 0.25, 0.3125, 0.40625, 0.3125, 0.25},
    {C, 0.6875, 0.40625, 0.6875, 0.25, 0.6875, 0.40625},
    {L, 0.6875, 0.57812},
    {C, 0.78125, 0.70312, 0.6875, 0.67188, 0.78125, 0.6875},
    {L, 0.78125, 0.75},
    {Z},
};
// The knob on the crown: straight sides, a flat bottom and a half-round top reaching 0.1875.
constexpr OutlineRow kBellKnob[] = {
    {M, 0.46875, 0.25},
    {L, 0.46875, 0.21875},
    {C, 0.5, 0.1875, 0.46875, 0.20149, 0.48274, 0.1875},
    {C, 0.53125, 0.21875, 0.51726, 0.1875, 0.53125, 0.20149},
    {L, 0.53125, 0.25},
    {Z},
};
// The clapper under the base: a half disc, flat side up, reaching 0.85938.
constexpr OutlineRow kBellClapper[] = {
    {M, 0.4375, 0.79688},
    {L, 0.5625, 0.79688},
    {C, 0.5, 0.85938, 0.5625, 0.8314, 0.53452, 0.85938},
    {C, 0.4375, 0.79688, 0.46548, 0.85938, 0.4375, 0.8314},
    {Z},
};

// --- Adjustment inertia -----------------------------------------------------------------------

// The chevrons, out and back through their apex.
constexpr OutlineRow kUpperChevron[] = {
    {M, 0.2, 0.15}, {L, 0.5, 0}, {L, 0.8, 0.15}, {L, 0.5, 0}, {L, 0.2, 0.15}, {Z},
};
constexpr OutlineRow kLowerChevron[] = {
    {M, 0.2, 0.85}, {L, 0.5, 1}, {L, 0.8, 0.85}, {L, 0.5, 1}, {L, 0.2, 0.85}, {Z},
};

// --- Copyright ----------------------------------------------------------------------------------

// The letter C: an upright stadium open on the right, its left side at 0.31818 and its ends half
// circles of radius 0.18182 about (0.5, 0.40909) and (0.5, 0.59091); each end drawn out and back,
// so that the round joins round its free ends. The straight left side runs from 0.4089 to 0.5911,
// a hair beyond the ends' centres.
constexpr OutlineRow kLetterC[] = {
    {M, 0.31818, 0.4089},
    {C, 0.5, 0.22727, 0.31818, 0.30867, 0.39958, 0.22727},
    {C, 0.68182, 0.40909, 0.60042, 0.22727, 0.68182, 0.30867},
    {C, 0.5, 0.22727, 0.68182, 0.30867, 0.60042, 0.22727},
    {C, 0.31818, 0.4089, 0.39958, 0.22727, 0.31818, 0.30867},
    {L, 0.31818, 0.5911},
    {C, 0.5, 0.77273, 0.31818, 0.69133, 0.39958, 0.77273},
    {C, 0.68182, 0.59091, 0.60042, 0.77273, 0.68182, 0.69133},
    {C, 0.5, 0.77273, 0.68182, 0.69133, 0.60042, 0.77273},
    {C, 0.31818, 0.5911, 0.39958, 0.77273, 0.31818, 0.69133},
    {L, 0.31818, 0.4089},
    {Z},
};

// --- Light bulb ---------------------------------------------------------------------------------

// The bulb: out from the neck to its widest point, over the top as a half ellipse, back in and
// down the straight neck.
constexpr OutlineRow kBulb[] = {
    {M, 0.33333, 0.63362},
    {C, 0, 0.32609, 0.13913, 0.58885, 0, 0.46807},
    {C, 0.5, 0, 0, 0.14599, 0.22386, 0},
    {C, 1, 0.32609, 0.77614, 0, 1, 0.14599},
    {C, 0.66667, 0.63362, 1, 0.46807, 0.86087, 0.58885},
    {L, 0.66667, 0.80435},
    {L, 0.33333, 0.80435},
    {Z},
};
// The filament: a T whose bar lies at the bulb's widest point.
constexpr std::array<OutlineBar, 1> kFilamentStem{{{0.5, 0.34783, 0.5, 0.78261}}};
constexpr std::array<OutlineBar, 1> kFilamentBar{{{0.33333, 0.32609, 0.66667, 0.32609}}};

// --- Speech bubble ------------------------------------------------------------------------------

// A level capsule with a tail at its lower left, filled by the even-odd rule.
constexpr OutlineRow kBubble[] = {
    {M, 0.3833, 0},
    {C, 0.06768, 0.49634, 0.20899, 0, 0.06768, 0.22222},
    {L, 0.06743, 0.72004},
    {C, 0.03047, 0.92858, 0.06743, 0.80876, 0.05246, 0.87684},
    {C, 0, 0.98676, 0.02208, 0.94831, 0.01159, 0.96777},
    {C, 0.0689, 0.95644, 0.02198, 0.98248, 0.04574, 0.97206},
    {C, 0.15044, 0.86986, 0.10165, 0.93441, 0.12851, 0.90352},
    {L, 0.16108, 0.85476},
    {L, 0.17166, 0.86996},
    {C, 0.38313, 1, 0.23353, 0.94987, 0.30546, 1},
    {L, 0.68377, 0.99995},
    {C, 1, 0.49999, 0.85842, 0.99995, 1, 0.77614},
    {C, 0.68378, 0, 1, 0.22386, 0.85842, 0},
    {Z},
};
// The dots: all on half points down; the outer two snapped across, the middle one on half
// points, so that at some sizes it comes out wider than the others.
constexpr artwork::EdgeBox kLeftDot{0.25, 0.40625, 0.375, 0.59375, artwork::EdgeKind::snapped,
                                    artwork::EdgeKind::halfPoint, artwork::EdgeKind::snapped,
                                    artwork::EdgeKind::halfPoint};
constexpr artwork::EdgeBox kMiddleDot{0.47917, 0.40625, 0.60417, 0.59375,
                                      artwork::EdgeKind::halfPoint, artwork::EdgeKind::halfPoint,
                                      artwork::EdgeKind::halfPoint, artwork::EdgeKind::halfPoint};
constexpr artwork::EdgeBox kRightDot{0.70833, 0.40625, 0.83333, 0.59375, artwork::EdgeKind::snapped,
                                     artwork::EdgeKind::halfPoint, artwork::EdgeKind::snapped,
                                     artwork::EdgeKind::halfPoint};

// --- Share --------------------------------------------------------------------------------------

// The box: a rounded rectangle over the group's width from 0.34783 down, open at the top between
// its upper corners; each corner a curve, a short line and a curve.
constexpr OutlineRow kShareBox[] = {
    {M, 0.74522, 0.34783},
    {C, 0.90318, 0.36777, 0.82165, 0.34783, 0.87261, 0.35448},
    {L, 0.96943, 0.41097},
    {C, 1, 0.51399, 0.98981, 0.43091, 1, 0.46414},
    {L, 1, 0.83384},
    {C, 0.96943, 0.93686, 1, 0.88369, 0.98981, 0.91692},
    {L, 0.90318, 0.98006},
    {C, 0.74522, 1, 0.87261, 0.99335, 0.82165, 1},
    {L, 0.25478, 1},
    {C, 0.09682, 0.98006, 0.17835, 1, 0.12739, 0.99335},
    {L, 0.03057, 0.93686},
    {C, 0, 0.83384, 0.01019, 0.91692, 0, 0.88369},
    {L, 0, 0.51399},
    {C, 0.03057, 0.41097, 0, 0.46414, 0.01019, 0.43091},
    {L, 0.09682, 0.36777},
    {C, 0.25478, 0.34783, 0.12739, 0.35448, 0.17835, 0.34783},
};
// The arrow: out and back from each barb to the tip and down the shaft, closed.
constexpr OutlineRow kShareArrow[] = {
    {M, 0.23333, 0.17391}, {L, 0.5, 0},       {L, 0.76667, 0.17391}, {L, 0.5, 0},
    {L, 0.5, 0.67391},     {L, 0.5, 0},       {L, 0.23333, 0.17391}, {Z},
};

}  // namespace settings_preference_icons

void drawSettingsMaxScreenBrightnessIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = artwork::snappedBox(frame, 0.15625, 0.15625, 0.84375, 0.84375);
    settings_preference_icons::paintBody(ctx, gfx::Path::oval(artwork::halfPointBox(g, 0.25, 0.25,
        0.75, 0.75)), start->tints, false);
    settings_preference_icons::strokeBars(ctx, g, settings_preference_icons::kAxisRays,
                                          start->tints.tint);
    settings_preference_icons::strokeBars(ctx, g, settings_preference_icons::kDiagonalRays,
                                          start->tints.tint);
}

void drawSettingsFocusSignalIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    settings_preference_icons::paintBody(ctx, artwork::outlinePath(frame,
        settings_preference_icons::kBellBody), start->tints, true);
    for (const auto& part : {artwork::outlinePath(frame, settings_preference_icons::kBellKnob),
                             artwork::outlinePath(frame,
                                                  settings_preference_icons::kBellClapper)}) {
        gfx::Path solid = part;
        solid.usesEvenOddFillRule = true;
        artwork::fillIn(ctx, solid, start->tints.tint);
    }
}

void drawSettingsAdjustmentInertiaIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = artwork::snappedBox(frame, 0.1875, 0.1875, 0.8125, 0.8125);
    settings_preference_icons::paintBody(ctx, gfx::Path::roundedRect(artwork::snappedBox(g, 0, 0.4,
        1, 0.6), 2), start->tints, false);
    artwork::strokeRoundJoined(ctx, artwork::outlinePath(g,
                                                         settings_preference_icons::kUpperChevron), 1, start->tints.tint);
    artwork::strokeRoundJoined(ctx, artwork::outlinePath(g,
                                                         settings_preference_icons::kLowerChevron), 1, start->tints.tint);
}

void drawSettingsCopyrightIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = artwork::snappedBox(frame, 0.15625, 0.15625, 0.84375, 0.84375);
    settings_preference_icons::paintBody(ctx, gfx::Path::oval(artwork::snappedBox(g, 0, 0, 1, 1)),
                                         start->tints, false);
    artwork::strokeRoundJoined(ctx, artwork::outlinePath(g, settings_preference_icons::kLetterC), 1,
                               start->tints.tint);
}

void drawSettingsViewTutorialIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = artwork::halfPointBox(frame, 0.26562, 0.14062, 0.73438, 0.85938);
    const gfx::Path cap = gfx::Path::roundedRect(artwork::snappedBox(g, 0.33333, 0.91304, 0.66667,
        1),
                                       gfx::RectCorner::bottomLeft | gfx::RectCorner::bottomRight,
                                       {1, 1});
    artwork::fillThenStroke(ctx, cap, start->tints.tint, 1, start->tints.tint);
    settings_preference_icons::paintBody(ctx, artwork::outlinePath(g,
        settings_preference_icons::kBulb), start->tints, true);
    settings_preference_icons::strokeBars(ctx, g, settings_preference_icons::kFilamentStem,
                                          start->tints.tint);
    settings_preference_icons::strokeBars(ctx, g, settings_preference_icons::kFilamentBar,
                                          start->tints.tint);
}

void drawSettingsPrivacySettingsIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = artwork::snappedBox(frame, 0.1875, 0.15625, 0.8125, 0.84375);
    // On above (a bright track, its dark knob right), off below (a dark track, its bright knob
    // left).
    artwork::fillIn(ctx, gfx::Path::roundedRect(artwork::snappedBox(g, 0, 0, 1, 0.45455), 5),
                    start->tints.tint);
    artwork::fillIn(ctx, gfx::Path::roundedRect(artwork::snappedBox(g, 0, 0.54545, 1, 1), 5),
                    start->tints.dark);
    artwork::fillIn(ctx, gfx::Path::oval(artwork::snappedBox(g, 0.55, 0.04545, 0.95, 0.40909)),
                    start->tints.dark);
    artwork::fillIn(ctx, gfx::Path::oval(artwork::snappedBox(g, 0.05, 0.59091, 0.45, 0.95455)),
                    start->tints.tint);
}

void drawSettingsRateOrvelaIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect g = artwork::snappedBox(frame, 0.125, 0.25, 0.875, 0.75);
    gfx::Path bubble = artwork::outlinePath(g, settings_preference_icons::kBubble);
    bubble.usesEvenOddFillRule = true;
    settings_preference_icons::paintBody(ctx, bubble, start->tints, true);
    for (const artwork::EdgeBox& dot : {settings_preference_icons::kLeftDot,
                                        settings_preference_icons::kMiddleDot,
                                        settings_preference_icons::kRightDot})
        artwork::fillThenStroke(ctx, gfx::Path::oval(dot.in(g)), start->tints.tint, 1,
                                start->tints.tint);
}

void drawSettingsShareOrvelaIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Tint");
    if (!canvas) return;
    const artwork::EdgeBox group{0.26562, 0.125, 0.73438, 0.84375, artwork::EdgeKind::halfPoint,
                                 artwork::EdgeKind::snapped, artwork::EdgeKind::halfPoint,
                                 artwork::EdgeKind::snapped};
    const gfx::Rect g = group.in(frame);
    gfx::Path box = artwork::outlinePath(g, settings_preference_icons::kShareBox);
    box.lineWidth = 1;
    artwork::strokeIn(*canvas->ctx, box, canvas->color);
    artwork::strokeRoundJoined(*canvas->ctx, artwork::outlinePath(g,
        settings_preference_icons::kShareArrow), 1, canvas->color);
}

namespace artwork {

std::vector<IconEntry> settingsPreferenceIcons() {
    const gfx::Size size{64, 64};
    return {
        {"drawSettingsMaxScreenBrightnessIcon", size, drawSettingsMaxScreenBrightnessIcon},
        {"drawSettingsFocusSignalIcon", size, drawSettingsFocusSignalIcon},
        {"drawSettingsAdjustmentInertiaIcon", size, drawSettingsAdjustmentInertiaIcon},
        {"drawSettingsCopyrightIcon", size, drawSettingsCopyrightIcon},
        {"drawSettingsViewTutorialIcon", size, drawSettingsViewTutorialIcon},
        {"drawSettingsViewTutorialIcon 32", {32, 32}, drawSettingsViewTutorialIcon},
        {"drawSettingsPrivacySettingsIcon", size, drawSettingsPrivacySettingsIcon},
        {"drawSettingsRateOrvelaIcon", size, drawSettingsRateOrvelaIcon},
        {"drawSettingsShareOrvelaIcon", size, drawSettingsShareOrvelaIcon},
    };
}

}  // namespace artwork
