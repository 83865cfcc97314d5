/*
 * Draws a Siri badge and three glyphs for focus, exposure and white balance. The badge uses the
 * two settings tints and is built in layers here, from a disc, a table of cells and a rim. The
 * other three fetch one named colour through IconCanvas and hand it to shared painters for both of
 * their colour arguments, so each glyph comes out in a single colour. A routine returns before
 * painting when its setup fails, and siriScreenShortcutIcons gathers all four with the size they
 * are drawn at.
 */
#include "artwork/SiriScreenShortcutIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "artwork/SettingsGlyphs.h"
#include "artwork/SettingsIconStyle.h"
#include "platform/gfx/Path.h"

#include <array>

namespace siri_screen_shortcut_icons {

using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

// The dark cells of the badge, each clockwise, in fractions of the frame. They do not overlap;
// the gaps between them, 0.016 to 0.05 of the frame wide, are the five wave lines through which
// the disc shows. Cells along the disc's edge follow the circle of radius 0.34375 about the
// centre.
constexpr auto kSiriCells = std::to_array<OutlineRow>({
    // 1: lens right of the centre
    {M, 0.73, 0.62681},
    {C, 0.63649, 0.64967, 0.72179, 0.63353, 0.64984, 0.6488},
    {C, 0.52, 0.60752, 0.60853, 0.65327, 0.53914, 0.62649},
    {C, 0.55069, 0.59542, 0.52899, 0.60075, 0.54137, 0.59776},
    {C, 0.73, 0.62681, 0.60796, 0.58151, 0.65441, 0.59426},
    {Z},
    // 2: four-cornered cell left of the centre
    {M, 0.35183, 0.53},
    {C, 0.43818, 0.57815, 0.37378, 0.537, 0.41643, 0.57041},
    {C, 0.47649, 0.59169, 0.44952, 0.5816, 0.46736, 0.5856},
    {L, 0.48, 0.59462},
    {C, 0.43329, 0.62391, 0.47148, 0.59915, 0.45219, 0.6118},
    {C, 0.39183, 0.6488, 0.4166, 0.63462, 0.40021, 0.64491},
    {L, 0.38896, 0.65},
    {C, 0.30475, 0.59839, 0.37197, 0.63423, 0.34461, 0.61066},
    {C, 0.25267, 0.58662, 0.29221, 0.59545, 0.26269, 0.59196},
    {L, 0.25, 0.58465},
    {C, 0.29847, 0.55219, 0.25625, 0.57619, 0.27696, 0.56333},
    {C, 0.35183, 0.53, 0.31999, 0.54105, 0.34232, 0.53161},
    {Z},
    // 3: arched crescent under the top wave
    {M, 0.79, 0.60059},
    {C, 0.75225, 0.61, 0.78351, 0.60143, 0.75715, 0.60978},
    {C, 0.72039, 0.59086, 0.74432, 0.60955, 0.73215, 0.59761},
    {C, 0.62739, 0.55516, 0.68677, 0.57676, 0.657, 0.56347},
    {C, 0.49285, 0.58567, 0.57695, 0.53941, 0.52689, 0.56909},
    {C, 0.41585, 0.54689, 0.46767, 0.57138, 0.43435, 0.55833},
    {C, 0.39, 0.5268, 0.41081, 0.54223, 0.39671, 0.53508},
    {C, 0.55533, 0.47091, 0.42521, 0.49404, 0.4931, 0.46436},
    {C, 0.74992, 0.56453, 0.63212, 0.47868, 0.69133, 0.52022},
    {C, 0.78537, 0.59542, 0.76001, 0.57277, 0.77295, 0.58214},
    {L, 0.79, 0.60059},
    {Z},
    // 4: narrow lens at the left
    {M, 0.37, 0.65678},
    {C, 0.28317, 0.68246, 0.34664, 0.6671, 0.30995, 0.67176},
    {C, 0.22061, 0.70027, 0.26231, 0.6852, 0.24813, 0.68857},
    {C, 0.18815, 0.64463, 0.20808, 0.68278, 0.19721, 0.66415},
    {C, 0.22461, 0.64201, 0.20513, 0.6383, 0.21564, 0.63932},
    {C, 0.37, 0.65678, 0.25684, 0.63855, 0.30177, 0.63437},
    {Z},
    // 5: cell against the left edge
    {M, 0.15626, 0.49785},
    {C, 0.27513, 0.49953, 0.19513, 0.48504, 0.23449, 0.49039},
    {C, 0.34, 0.51112, 0.2953, 0.50161, 0.33262, 0.50119},
    {C, 0.27141, 0.53511, 0.32039, 0.52028, 0.29156, 0.52769},
    {C, 0.17787, 0.61999, 0.23572, 0.56002, 0.20808, 0.59592},
    {C, 0.15625, 0.49823, 0.16337, 0.58105, 0.15604, 0.53979},
    {L, 0.15626, 0.49785},
    {Z},
    // 6: small lens low on the right
    {M, 0.71, 0.72749},
    {C, 0.54, 0.74237, 0.64746, 0.74651, 0.588, 0.75925},
    {C, 0.57471, 0.721, 0.54532, 0.73417, 0.56536, 0.72496},
    {C, 0.6855, 0.72371, 0.61742, 0.70774, 0.62572, 0.70404},
    {C, 0.71, 0.72749, 0.69343, 0.72529, 0.70587, 0.72562},
    {Z},
    // 7: sliver against the right edge
    {M, 0.81913, 0.62775},
    {C, 0.81426, 0.63929, 0.81758, 0.63163, 0.81596, 0.63547},
    {C, 0.77992, 0.62024, 0.80877, 0.64025, 0.78991, 0.62605},
    {C, 0.79974, 0.62147, 0.7846, 0.61966, 0.79221, 0.62015},
    {C, 0.81913, 0.62775, 0.80727, 0.6228, 0.81473, 0.62496},
    {Z},
    // 8: cap: the upper part down to the top wave
    {M, 0.83176, 0.59},
    {C, 0.77863, 0.53425, 0.81014, 0.57741, 0.79406, 0.54861},
    {C, 0.67596, 0.4644, 0.74658, 0.50963, 0.71275, 0.48367},
    {C, 0.42822, 0.45221, 0.59216, 0.42051, 0.5158, 0.42317},
    {C, 0.35649, 0.50199, 0.39252, 0.46331, 0.37695, 0.48775},
    {C, 0.15681, 0.48038, 0.28773, 0.46797, 0.20908, 0.47481},
    {C, 0.67446, 0.20381, 0.1715, 0.22352, 0.45278, 0.07324},
    {C, 0.84307, 0.47839, 0.77273, 0.2617, 0.8359, 0.36456},
    {C, 0.83176, 0.59, 0.84544, 0.51596, 0.84162, 0.55367},
    {Z},
    // 9: segment against the bottom edge
    {M, 0.74053, 0.74558},
    {C, 0.50974, 0.84361, 0.67869, 0.80615, 0.59627, 0.84116},
    {C, 0.42026, 0.83437, 0.47964, 0.84446, 0.44956, 0.84136},
    {C, 0.51416, 0.76572, 0.42578, 0.81388, 0.49167, 0.77547},
    {C, 0.6346, 0.78265, 0.54556, 0.78388, 0.59007, 0.7955},
    {C, 0.70822, 0.75001, 0.65936, 0.77618, 0.68546, 0.76636},
    {C, 0.74053, 0.74558, 0.71372, 0.74494, 0.72471, 0.73429},
    {Z},
    // 10: cell against the lower left edge
    {M, 0.38533, 0.69},
    {C, 0.45095, 0.72909, 0.4086, 0.6962, 0.428, 0.71464},
    {C, 0.5, 0.75618, 0.46679, 0.73784, 0.48814, 0.74576},
    {C, 0.4445, 0.78595, 0.49714, 0.76231, 0.45674, 0.77929},
    {C, 0.40241, 0.82961, 0.42353, 0.79996, 0.41206, 0.81894},
    {C, 0.37249, 0.81923, 0.39228, 0.82661, 0.3823, 0.82314},
    {C, 0.30182, 0.78087, 0.34743, 0.80921, 0.32372, 0.79632},
    {C, 0.24199, 0.72715, 0.27992, 0.76542, 0.25982, 0.7474},
    {C, 0.2625, 0.72357, 0.24113, 0.72312, 0.24818, 0.72825},
    {C, 0.32932, 0.70341, 0.27589, 0.71856, 0.30351, 0.71042},
    {C, 0.38533, 0.69, 0.35514, 0.69639, 0.37915, 0.69051},
    {Z},
    // 11: band across the lower right
    {M, 0.49964, 0.62},
    {C, 0.56058, 0.64956, 0.51769, 0.62416, 0.53799, 0.63782},
    {C, 0.63522, 0.66768, 0.58316, 0.66131, 0.60803, 0.67115},
    {C, 0.69216, 0.65615, 0.65322, 0.66664, 0.67329, 0.66203},
    {C, 0.7419, 0.63703, 0.71103, 0.65027, 0.7287, 0.64313},
    {C, 0.80065, 0.66665, 0.75348, 0.64483, 0.77341, 0.65411},
    {C, 0.77834, 0.70172, 0.79393, 0.67878, 0.78648, 0.69049},
    {C, 0.72783, 0.71471, 0.7644, 0.70078, 0.7321, 0.71419},
    {C, 0.68126, 0.70257, 0.71408, 0.71617, 0.69922, 0.70933},
    {C, 0.61608, 0.69089, 0.6633, 0.69581, 0.64224, 0.68913},
    {C, 0.51821, 0.73, 0.573, 0.69511, 0.55341, 0.71909},
    {C, 0.45608, 0.68397, 0.49605, 0.71929, 0.4746, 0.70048},
    {C, 0.43421, 0.66694, 0.45068, 0.67834, 0.44124, 0.6726},
    {L, 0.43, 0.66323},
    {C, 0.49964, 0.62, 0.45562, 0.6448, 0.47865, 0.62853},
    {Z},
});

}  // namespace siri_screen_shortcut_icons

// Paints the disc, then the dark cells, then the rim, and the order matters: a disc painted later
// would hide the cells, and a rim painted earlier would be partly covered by them. The disc and
// rim are placed by halfPointBox but the cells by the raw frame, so changing the disc's fractions
// does not move the cells with it.
void drawSettingsSiriIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    // The tints are looked up only after beginIcon has succeeded, and both checks come before the
    // first fill, so a failure leaves no half-painted badge.
    const auto tints = artwork::settingsTints();
    if (!tints) return;
    // In a 32-point frame the fractions fall at 0.17188 * 32 = 5.5 and 0.82812 * 32 = 26.5, which
    // makes the disc 21 points across.
    const gfx::Rect disc = artwork::halfPointBox(frame, 0.17188, 0.17188, 0.82812, 0.82812);
    artwork::fillIn(*ctx, gfx::Path::oval(disc), tints->tint);
    // The cells are scaled by the whole frame, not by the disc. At 32 points their outer circle
    // has a radius of 0.34375 * 32 = 11, half a point more than the disc's 10.5, so the cells
    // along the edge stick out slightly until the rim is drawn.
    artwork::fillIn(*ctx, artwork::outlinePath(frame, siri_screen_shortcut_icons::kSiriCells),
                    tints->dark);
    // The rim follows the disc's own edge, so both boxes must keep the same fractions. Stroked 1
    // wide at 32 points, it covers radii 10 to 11 and so hides the outer ends of the dark cells
    // right up to their circle.
    gfx::Path rim = gfx::Path::oval(artwork::halfPointBox(frame, 0.17188, 0.17188, 0.82812,
                                                          0.82812));
    // The width travels with the path, as strokeIn is given only the context, the path and the
    // colour; it does not grow with the frame.
    rim.lineWidth = 1;
    artwork::strokeIn(*ctx, rim, tints->tint);
}

// The lower-case f in the name also appears in the list below. The setup receives the name through
// __func__, so renaming the routine changes that text by itself, but not the one in the list.
void drawSettingsSirifocusScreenIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Grey");
    if (!canvas) return;
    // At 32 points the box runs from about 6.5 to 25.5 on both axes, 19 points a side and so a
    // little smaller than the exposure glyph's.
    const gfx::Rect g = artwork::halfPointBox(frame, 0.20312, 0.20312, 0.79688, 0.79688);
    artwork::paintFocusSquare(*canvas->ctx, g, canvas->color, canvas->color, true);
}

// Uses the same fractions as the badge's disc, so the aperture and the badge have equal outer
// boxes in equal frames: 5.5 to 26.5 at 32 points.
void drawSettingsSiriExposureScreenIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Grey");
    if (!canvas) return;
    const gfx::Rect g = artwork::halfPointBox(frame, 0.17188, 0.17188, 0.82812, 0.82812);
    // The painter takes two colours; passing the canvas colour twice gives the one-colour form.
    artwork::paintAperture(*canvas->ctx, g, canvas->color, canvas->color);
}

void drawSettingsSiriWhiteBalanceScreenIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Grey");
    if (!canvas) return;
    // This box is narrow and upright and is placed by snappedBox, not halfPointBox as in the other
    // glyphs. At 32 points its edges fall on whole points: 11 to 21 across and 6 to 26 down, so it
    // is 10 wide and 20 high.
    const gfx::Rect g = artwork::snappedBox(frame, 0.34375, 0.18749, 0.65625, 0.8125);
    artwork::paintThermometer(*canvas->ctx, g, canvas->color, canvas->color);
}

namespace artwork {

// Each entry's name repeats its routine's name as a separate string, so the two have to be changed
// together. A new icon needs an entry here to be in the list.
std::vector<IconEntry> siriScreenShortcutIcons() {
    // All four share this size, at which the box fractions above land on whole or half points; at
    // other sizes the helpers have to move the edges further.
    const gfx::Size size{32, 32};
    return {
        {"drawSettingsSiriIcon", size, drawSettingsSiriIcon},
        {"drawSettingsSirifocusScreenIcon", size, drawSettingsSirifocusScreenIcon},
        {"drawSettingsSiriExposureScreenIcon", size, drawSettingsSiriExposureScreenIcon},
        {"drawSettingsSiriWhiteBalanceScreenIcon", size, drawSettingsSiriWhiteBalanceScreenIcon},
    };
}

}  // namespace artwork
