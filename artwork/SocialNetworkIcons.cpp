#include "artwork/SocialNetworkIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/EdgeBox.h"
#include "artwork/EllipseArcs.h"
#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "artwork/IconShades.h"
#include "artwork/OutlineTable.h"
#include "artwork/SettingsPreferenceIcons.h"
#include "platform/gfx/Path.h"

#include <array>

namespace social_network_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

constexpr artwork::EdgeKind S = artwork::EdgeKind::snapped, H = artwork::EdgeKind::halfPoint;

// --- Facebook -----------------------------------------------------------------------------------

// The dark square, anticlockwise from the top edge's right end, with the f notched in from the
// bottom edge: up the stem's left side, out along the crossbar, over the arm's bend to its end,
// back in along the arm's underside and down the stem's right side. Corners are quarter circles
// of 0.05556 of the box.
constexpr auto kFacebook = std::to_array<OutlineRow>({
    {M, 0.94444, 0},
    {L, 0.05556, 0},
    {C, 0, 0.05556, 0.02487, 0, 0, 0.02487},
    {L, 0, 0.94444},
    {C, 0.05556, 1, 0, 0.97513, 0.02487, 1},
    {L, 0.53, 1},
    {L, 0.53, 0.61},
    {L, 0.4, 0.61},
    {L, 0.4, 0.46},
    {L, 0.53, 0.46},
    {L, 0.53, 0.35},
    {C, 0.73, 0.15, 0.53, 0.23, 0.61, 0.15},
    {C, 0.85, 0.16, 0.78, 0.15, 0.82, 0.155},
    {L, 0.85, 0.29},
    {L, 0.77, 0.29},
    {C, 0.69, 0.37, 0.72, 0.29, 0.69, 0.32},
    {L, 0.69, 0.46},
    {L, 0.84, 0.46},
    {L, 0.82, 0.61},
    {L, 0.69, 0.61},
    {L, 0.69, 1},
    {L, 0.94444, 1},
    {C, 1, 0.94444, 0.97513, 1, 1, 0.97513},
    {L, 1, 0.05556},
    {C, 0.94444, 0, 1, 0.02487, 0.97513, 0},
    {Z},
});

// --- Instagram ----------------------------------------------------------------------------------

// Two rounded squares whose corners curve all the way, each clockwise from the middle of its top
// edge in 24 curves: the outer one over the whole box, through 0.084 in from both edges on the
// diagonals and within 0.003 of its edges 0.29 from each corner; the inner one, bent the same
// way, from 0.09009 to 0.90991, through 0.148 in.
constexpr auto kInstagramFrame = std::to_array<OutlineRow>({
    {M, 0.5, 0},
    {C, 0.63373, 0.00066, 0.54458, 0, 0.58917, 0},
    {C, 0.77972, 0.01096, 0.68262, 0.00135, 0.73194, 0.00311},
    {C, 0.916, 0.084, 0.82938, 0.02246, 0.88005, 0.04667},
    {C, 0.98904, 0.22028, 0.95333, 0.11995, 0.97754, 0.17062},
    {C, 0.99934, 0.36627, 0.99689, 0.26806, 0.99865, 0.31738},
    {C, 1, 0.5, 1, 0.41083, 1, 0.45542},
    {C, 0.99934, 0.63373, 1, 0.54458, 1, 0.58917},
    {C, 0.98904, 0.77972, 0.99865, 0.68262, 0.99689, 0.73194},
    {C, 0.916, 0.916, 0.97754, 0.82938, 0.95333, 0.88005},
    {C, 0.77972, 0.98904, 0.88005, 0.95333, 0.82938, 0.97754},
    {C, 0.63373, 0.99934, 0.73194, 0.99689, 0.68262, 0.99865},
    {C, 0.5, 1, 0.58917, 1, 0.54458, 1},
    {C, 0.36627, 0.99934, 0.45542, 1, 0.41083, 1},
    {C, 0.22028, 0.98904, 0.31738, 0.99865, 0.26806, 0.99689},
    {C, 0.084, 0.916, 0.17062, 0.97754, 0.11995, 0.95333},
    {C, 0.01096, 0.77972, 0.04667, 0.88005, 0.02246, 0.82938},
    {C, 0.00066, 0.63373, 0.00311, 0.73194, 0.00135, 0.68262},
    {C, 0, 0.5, 0, 0.58917, 0, 0.54458},
    {C, 0.00066, 0.36627, 0, 0.45542, 0, 0.41083},
    {C, 0.01096, 0.22028, 0.00135, 0.31738, 0.00311, 0.26806},
    {C, 0.084, 0.084, 0.02246, 0.17062, 0.04667, 0.11995},
    {C, 0.22028, 0.01096, 0.11995, 0.04667, 0.17062, 0.02246},
    {C, 0.36627, 0.00066, 0.26806, 0.00311, 0.31738, 0.00135},
    {C, 0.5, 0, 0.41083, 0, 0.45542, 0},
    {Z},
    {M, 0.5, 0.09009},
    {C, 0.60977, 0.09025, 0.53659, 0.09009, 0.57318, 0.09009},
    {C, 0.73259, 0.09498, 0.65078, 0.09047, 0.692, 0.09086},
    {C, 0.852, 0.148, 0.77543, 0.10113, 0.82141, 0.11662},
    {C, 0.90502, 0.26741, 0.88338, 0.17859, 0.89887, 0.22457},
    {C, 0.90975, 0.39023, 0.90914, 0.308, 0.90953, 0.34922},
    {C, 0.90991, 0.5, 0.90991, 0.42682, 0.90991, 0.46341},
    {C, 0.90975, 0.60977, 0.90991, 0.53659, 0.90991, 0.57318},
    {C, 0.90502, 0.73259, 0.90953, 0.65078, 0.90914, 0.692},
    {C, 0.852, 0.852, 0.89887, 0.77543, 0.88338, 0.82141},
    {C, 0.73259, 0.90502, 0.82141, 0.88338, 0.77543, 0.89887},
    {C, 0.60977, 0.90975, 0.692, 0.90914, 0.65078, 0.90953},
    {C, 0.5, 0.90991, 0.57318, 0.90991, 0.53659, 0.90991},
    {C, 0.39023, 0.90975, 0.46341, 0.90991, 0.42682, 0.90991},
    {C, 0.26741, 0.90502, 0.34922, 0.90953, 0.308, 0.90914},
    {C, 0.148, 0.852, 0.22457, 0.89887, 0.17859, 0.88338},
    {C, 0.09498, 0.73259, 0.11662, 0.82141, 0.10113, 0.77543},
    {C, 0.09025, 0.60977, 0.09086, 0.692, 0.09047, 0.65078},
    {C, 0.09009, 0.5, 0.09009, 0.57318, 0.09009, 0.53659},
    {C, 0.09025, 0.39023, 0.09009, 0.46341, 0.09009, 0.42682},
    {C, 0.09498, 0.26741, 0.09047, 0.34922, 0.09086, 0.308},
    {C, 0.148, 0.148, 0.10113, 0.22457, 0.11662, 0.17859},
    {C, 0.26741, 0.09498, 0.17859, 0.11662, 0.22457, 0.10113},
    {C, 0.39023, 0.09025, 0.308, 0.09086, 0.34922, 0.09047},
    {C, 0.5, 0.09009, 0.42682, 0.09009, 0.46341, 0.09009},
    {Z},
});

// The lens: a ring between two circles about the centre.
constexpr artwork::EllipseArcs kLensOuter{0.5, 0.5, 0.25, 0.25};
constexpr artwork::EllipseArcs kLensInner{0.5, 0.5, 0.16228, 0.16228};

// The dot: its left and bottom edges snapped, its top and right edges on half points.
constexpr artwork::EdgeBox kInstagramDot{0.70833, 0.1875, 0.8125, 0.29167, S, H, H, S};

// --- Twitter ------------------------------------------------------------------------------------

// The dark disc, clockwise from its right point.
constexpr artwork::EllipseArcs kTwitterDisc{0.5, 0.5, 0.5, 0.5, artwork::AxisPoint::right, true, 0.5525};

// The bird, facing right: 21 curves anticlockwise from the crown of its head, so that it is a
// hole in the disc: down the back of the head, out to the three feather points of the wing, to
// the tail at the lower left, along the belly and up the chest to the two points of the beak.
constexpr auto kBird = std::to_array<OutlineRow>({
    {M, 0.63, 0.29},
    {C, 0.5, 0.37, 0.58562, 0.29, 0.51853, 0.32883},
    {C, 0.47, 0.45, 0.48831, 0.39597, 0.47283, 0.42166},
    {C, 0.36, 0.4, 0.43398, 0.43199, 0.39454, 0.42072},
    {C, 0.27, 0.31, 0.32362, 0.37817, 0.29854, 0.34139},
    {C, 0.3, 0.4, 0.27909, 0.34029, 0.2938, 0.36899},
    {C, 0.345, 0.445, 0.31091, 0.41819, 0.32844, 0.43175},
    {C, 0.25, 0.45, 0.31333, 0.44658, 0.28171, 0.45},
    {C, 0.31, 0.53, 0.25808, 0.48234, 0.28522, 0.5077},
    {C, 0.35, 0.555, 0.32169, 0.54052, 0.33494, 0.55048},
    {C, 0.29, 0.58, 0.32875, 0.55925, 0.31156, 0.57784},
    {C, 0.38, 0.66, 0.31065, 0.61442, 0.34712, 0.63698},
    {C, 0.42, 0.675, 0.39364, 0.66409, 0.40583, 0.67358},
    {C, 0.22, 0.71, 0.35434, 0.69141, 0.28693, 0.69996},
    {C, 0.3, 0.75, 0.24719, 0.72223, 0.27108, 0.74277},
    {C, 0.41, 0.76, 0.33664, 0.75366, 0.37318, 0.76},
    {C, 0.6, 0.72, 0.47472, 0.76, 0.53801, 0.7386},
    {C, 0.77, 0.44, 0.71756, 0.68472, 0.75892, 0.55083},
    {C, 0.81, 0.34, 0.77357, 0.40428, 0.78941, 0.36941},
    {C, 0.775, 0.335, 0.79844, 0.34231, 0.78679, 0.335},
    {C, 0.8, 0.3, 0.78592, 0.32571, 0.78934, 0.30959},
    {C, 0.63, 0.29, 0.76942, 0.30459, 0.67467, 0.29},
    {Z},
});

// --- YouTube ------------------------------------------------------------------------------------

// The play triangle, clockwise up its left side, then the body anticlockwise from its upper right
// corner: its top and bottom bow out slightly, its sides bow out to the box's edges at mid-height.
constexpr auto kYoutube = std::to_array<OutlineRow>({
    {M, 0.39773, 0.65828},
    {L, 0.39773, 0.34172},
    {L, 0.65909, 0.50001},
    {Z},
    {M, 0.9791, 0.24212},
    {C, 0.89, 0.147, 0.96856, 0.19997, 0.9334, 0.14895},
    {C, 0.5, 0.125, 0.75992, 0.14115, 0.63021, 0.125},
    {C, 0.11, 0.147, 0.36979, 0.125, 0.24008, 0.14115},
    {C, 0.0209, 0.24212, 0.0666, 0.14895, 0.03144, 0.19997},
    {C, 0, 0.5, 0, 0.32579, 0, 0.41376},
    {C, 0.0209, 0.75788, 0, 0.58624, 0, 0.67421},
    {C, 0.11, 0.853, 0.03144, 0.80003, 0.0666, 0.85105},
    {C, 0.5, 0.875, 0.24008, 0.85885, 0.36979, 0.875},
    {C, 0.89, 0.853, 0.63021, 0.875, 0.75992, 0.85885},
    {C, 0.9791, 0.75788, 0.9334, 0.85105, 0.96856, 0.80003},
    {C, 1, 0.5, 1, 0.67421, 1, 0.58624},
    {C, 0.9791, 0.24212, 1, 0.41376, 1, 0.32579},
    {Z},
});

}  // namespace social_network_icons

void drawSettingsFacebookIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginOrangeTwoToneIcon(__func__, frame);
    if (!start) return;
    const gfx::Rect b = artwork::snappedBox(frame, 0.25, 0.25, 0.75, 0.75);
    artwork::fillIn(*start->ctx, gfx::Path::roundedRect(artwork::snappedBox(b, 0, 0, 1, 1), 2),
                    start->color);
    artwork::fillIn(*start->ctx, artwork::outlinePath(b, social_network_icons::kFacebook),
                    start->shade);
}

void drawSettingsInstagramIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Tint");
    if (!canvas) return;
    const gfx::Rect b = artwork::snappedBox(frame, 0.25, 0.25, 0.75, 0.75);
    gfx::Path outline = artwork::outlinePath(b, social_network_icons::kInstagramFrame);
    outline.usesEvenOddFillRule = true;
    artwork::fillIn(*canvas->ctx, outline, canvas->color);
    gfx::Path lens = social_network_icons::kLensOuter.in(b);
    social_network_icons::kLensInner.appendTo(lens, b);
    lens.usesEvenOddFillRule = true;
    artwork::fillIn(*canvas->ctx, lens, canvas->color);
    artwork::fillIn(*canvas->ctx, gfx::Path::oval(social_network_icons::kInstagramDot.in(b)),
                    canvas->color);
}

void drawSettingsTwitterIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginOrangeTwoToneIcon(__func__, frame);
    if (!start) return;
    const gfx::Rect b = artwork::snappedBox(frame, 0.20833, 0.20833, 0.79167, 0.79167);
    artwork::fillIn(*start->ctx, gfx::Path::oval(artwork::snappedBox(b, 0.07143, 0.07143, 0.92857,
        0.92857)), start->color);
    gfx::Path disc = social_network_icons::kTwitterDisc.in(b);
    artwork::appendOutline(disc, b, social_network_icons::kBird);
    artwork::fillIn(*start->ctx, disc, start->shade);
}

void drawSettingsYoutubeIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Tint");
    if (!canvas) return;
    const gfx::Rect b = artwork::snappedBox(frame, 0.25, 0.25, 0.75, 0.75);
    artwork::fillIn(*canvas->ctx, artwork::outlinePath(b, social_network_icons::kYoutube),
                    canvas->color);
}

void drawSettingsFooterButtonIcon(int buttonNumber, const gfx::Rect& frame) {
    switch (buttonNumber) {
    case 0: return;  // not set up yet
    case 1: drawSettingsFacebookIcon(frame); return;
    case 2: drawSettingsInstagramIcon(frame); return;
    case 3: drawSettingsTwitterIcon(frame); return;
    case 4: drawSettingsYoutubeIcon(frame); return;
    case 5: drawSettingsPrivacySettingsIcon(frame); return;
    default: artwork::reportUnknownIconNumber(__func__, buttonNumber); return;
    }
}

namespace artwork {

std::vector<IconEntry> socialNetworkIcons() {
    const gfx::Size size{48, 48};
    return {
        {"drawSettingsFacebookIcon", size, drawSettingsFacebookIcon},
        {"drawSettingsInstagramIcon", size, drawSettingsInstagramIcon},
        {"drawSettingsTwitterIcon", size, drawSettingsTwitterIcon},
        {"drawSettingsYoutubeIcon", size, drawSettingsYoutubeIcon},
    };
}

}  // namespace artwork
