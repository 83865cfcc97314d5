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
    {M, 0.70185, 0.62681},
    {C, 0.67192, 0.64085, 0.69589, 0.63277, 0.68009, 0.63812},
    {C, 0.63605, 0.65212, 0.65985, 0.64487, 0.64884, 0.6508},
    {C, 0.52029, 0.60752, 0.60915, 0.6549, 0.53926, 0.62744},
    {C, 0.54951, 0.59701, 0.52845, 0.60224, 0.54027, 0.59984},
    {C, 0.70185, 0.62681, 0.60798, 0.57911, 0.65146, 0.5942},
    {Z},
    // 2: four-cornered cell left of the centre
    {M, 0.35181, 0.53717},
    {C, 0.42761, 0.57846, 0.3668, 0.54024, 0.40992, 0.56982},
    {C, 0.45971, 0.59462, 0.43662, 0.58286, 0.453, 0.58757},
    {C, 0.38895, 0.63998, 0.44517, 0.60403, 0.40264, 0.63738},
    {C, 0.31857, 0.59893, 0.36578, 0.62893, 0.34305, 0.61088},
    {C, 0.28313, 0.58464, 0.31092, 0.59519, 0.28764, 0.58916},
    {C, 0.35181, 0.53717, 0.29375, 0.5735, 0.33753, 0.54247},
    {Z},
    // 3: arched crescent under the top wave
    {M, 0.799, 0.60105},
    {C, 0.75181, 0.60926, 0.79216, 0.60363, 0.75881, 0.60999},
    {C, 0.70953, 0.59011, 0.73787, 0.60782, 0.72198, 0.59619},
    {C, 0.62737, 0.55442, 0.68215, 0.57674, 0.65637, 0.5633},
    {C, 0.47904, 0.58484, 0.57693, 0.53898, 0.52559, 0.5703},
    {C, 0.40025, 0.5444, 0.45223, 0.57228, 0.42633, 0.55806},
    {C, 0.36958, 0.52681, 0.39102, 0.53956, 0.37668, 0.53426},
    {C, 0.55533, 0.47074, 0.42131, 0.49333, 0.4931, 0.4643},
    {C, 0.75217, 0.56462, 0.63212, 0.47868, 0.69131, 0.52022},
    {C, 0.799, 0.60105, 0.76706, 0.57549, 0.78643, 0.58786},
    {Z},
    // 4: narrow lens at the left
    {M, 0.34897, 0.65679},
    {C, 0.28286, 0.68107, 0.32948, 0.66926, 0.30362, 0.67093},
    {C, 0.2339, 0.71761, 0.26359, 0.69048, 0.25072, 0.70508},
    {C, 0.18606, 0.64003, 0.22032, 0.69752, 0.1896, 0.66425},
    {C, 0.21737, 0.62701, 0.19534, 0.63381, 0.20736, 0.63035},
    {C, 0.34897, 0.65679, 0.27057, 0.60927, 0.30418, 0.62662},
    {Z},
    // 5: cell against the left edge
    {M, 0.15626, 0.49801},
    {C, 0.27181, 0.49998, 0.19243, 0.49522, 0.23657, 0.49633},
    {C, 0.31413, 0.51167, 0.28452, 0.50129, 0.30549, 0.50015},
    {C, 0.27788, 0.53752, 0.30452, 0.5217, 0.2892, 0.52926},
    {C, 0.17149, 0.60123, 0.245, 0.56151, 0.20979, 0.58542},
    {C, 0.15625, 0.49837, 0.16077, 0.58407, 0.15494, 0.51925},
    {C, 0.15626, 0.49801, 0.1567, 0.49825, 0.15682, 0.49813},
    {Z},
    // 6: small lens low on the right
    {M, 0.69257, 0.72748},
    {C, 0.53804, 0.74237, 0.64437, 0.74565, 0.58807, 0.76359},
    {C, 0.57379, 0.72201, 0.54414, 0.73417, 0.56392, 0.7253},
    {C, 0.67192, 0.71844, 0.61804, 0.70726, 0.62598, 0.70312},
    {C, 0.69257, 0.72748, 0.67776, 0.72038, 0.68829, 0.7232},
    {Z},
    // 7: sliver against the right edge
    {M, 0.82295, 0.61775},
    {C, 0.81805, 0.63042, 0.82224, 0.62143, 0.81996, 0.6271},
    {C, 0.78246, 0.62107, 0.80828, 0.63178, 0.79161, 0.62443},
    {C, 0.82295, 0.61775, 0.79278, 0.61837, 0.81236, 0.6144},
    {Z},
    // 8: cap: the upper part down to the top wave
    {M, 0.83549, 0.57488},
    {C, 0.77998, 0.53395, 0.81466, 0.56862, 0.79696, 0.54634},
    {C, 0.67596, 0.4644, 0.74664, 0.50963, 0.71275, 0.48367},
    {C, 0.42835, 0.45228, 0.59216, 0.4205, 0.5158, 0.42313},
    {C, 0.32975, 0.50199, 0.39308, 0.46403, 0.36336, 0.48775},
    {C, 0.15676, 0.48128, 0.28584, 0.46802, 0.21045, 0.48494},
    {C, 0.19834, 0.33518, 0.15909, 0.43018, 0.17447, 0.38104},
    {C, 0.5204, 0.15686, 0.25758, 0.22238, 0.39242, 0.14388},
    {C, 0.57519, 0.16457, 0.53856, 0.159, 0.55767, 0.15905},
    {C, 0.67446, 0.20381, 0.61009, 0.17509, 0.64186, 0.18657},
    {C, 0.84314, 0.4796, 0.7768, 0.25725, 0.83156, 0.3702},
    {C, 0.83549, 0.57488, 0.84599, 0.50971, 0.84445, 0.54633},
    {Z},
    // 9: segment against the bottom edge
    {M, 0.73063, 0.7549},
    {C, 0.68152, 0.79192, 0.71858, 0.77057, 0.69717, 0.78034},
    {C, 0.50822, 0.84365, 0.63416, 0.82632, 0.5653, 0.84357},
    {C, 0.43821, 0.83815, 0.48996, 0.84357, 0.45405, 0.84563},
    {C, 0.50179, 0.76598, 0.44227, 0.81423, 0.48018, 0.77514},
    {C, 0.63451, 0.78344, 0.54271, 0.78332, 0.59022, 0.797},
    {C, 0.70379, 0.76201, 0.65762, 0.77636, 0.68074, 0.76907},
    {C, 0.73063, 0.7549, 0.71047, 0.75997, 0.72383, 0.75307},
    {Z},
    // 10: cell against the lower left edge
    {M, 0.38533, 0.68217},
    {C, 0.44645, 0.72891, 0.4078, 0.69288, 0.42642, 0.71429},
    {C, 0.48413, 0.75618, 0.45821, 0.73749, 0.47416, 0.74578},
    {C, 0.45, 0.78607, 0.4816, 0.76182, 0.45657, 0.77908},
    {C, 0.42056, 0.83445, 0.43699, 0.79992, 0.43097, 0.81821},
    {C, 0.37517, 0.82028, 0.40755, 0.83589, 0.38776, 0.82431},
    {C, 0.25857, 0.74469, 0.33845, 0.80788, 0.28257, 0.77536},
    {C, 0.28355, 0.72248, 0.26218, 0.73639, 0.27647, 0.72764},
    {C, 0.38533, 0.68217, 0.29678, 0.71282, 0.36861, 0.68534},
    {Z},
    // 11: band across the lower right
    {M, 0.49964, 0.61576},
    {C, 0.63533, 0.66926, 0.53616, 0.62899, 0.58105, 0.67488},
    {C, 0.72261, 0.63658, 0.66567, 0.66613, 0.69508, 0.64949},
    {C, 0.80188, 0.66442, 0.74887, 0.64479, 0.7753, 0.65543},
    {C, 0.77812, 0.70203, 0.79975, 0.67641, 0.78515, 0.69206},
    {C, 0.71833, 0.71984, 0.76643, 0.70381, 0.72587, 0.72142},
    {C, 0.61681, 0.69074, 0.68459, 0.71278, 0.6637, 0.68589},
    {C, 0.51821, 0.73402, 0.57298, 0.69527, 0.55299, 0.71928},
    {C, 0.45069, 0.68609, 0.493, 0.72333, 0.47245, 0.70197},
    {C, 0.42172, 0.66324, 0.44199, 0.67974, 0.42808, 0.67178},
    {C, 0.49964, 0.61576, 0.4464, 0.64645, 0.4709, 0.62561},
    {Z},
});

}  // namespace siri_screen_shortcut_icons

void drawSettingsSiriIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const auto tints = artwork::settingsTints();
    if (!tints) return;
    const gfx::Rect disc = artwork::halfPointBox(frame, 0.17188, 0.17188, 0.82812, 0.82812);
    artwork::fillIn(*ctx, gfx::Path::oval(disc), tints->tint);
    artwork::fillIn(*ctx, artwork::outlinePath(frame, siri_screen_shortcut_icons::kSiriCells),
                    tints->dark);
    gfx::Path rim = gfx::Path::oval(artwork::halfPointBox(frame, 0.17188, 0.17188, 0.82812,
                                                          0.82812));
    rim.lineWidth = 1;
    artwork::strokeIn(*ctx, rim, tints->tint);
}

void drawSettingsSirifocusScreenIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Grey");
    if (!canvas) return;
    const gfx::Rect g = artwork::halfPointBox(frame, 0.20312, 0.20312, 0.79688, 0.79688);
    artwork::paintFocusSquare(*canvas->ctx, g, canvas->color, canvas->color, true);
}

void drawSettingsSiriExposureScreenIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Grey");
    if (!canvas) return;
    const gfx::Rect g = artwork::halfPointBox(frame, 0.17188, 0.17188, 0.82812, 0.82812);
    artwork::paintAperture(*canvas->ctx, g, canvas->color, canvas->color);
}

void drawSettingsSiriWhiteBalanceScreenIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::forRoutine(__func__, frame, "Grey");
    if (!canvas) return;
    const gfx::Rect g = artwork::snappedBox(frame, 0.34375, 0.18749, 0.65625, 0.8125);
    artwork::paintThermometer(*canvas->ctx, g, canvas->color, canvas->color);
}

namespace artwork {

std::vector<IconEntry> siriScreenShortcutIcons() {
    const gfx::Size size{32, 32};
    return {
        {"drawSettingsSiriIcon", size, drawSettingsSiriIcon},
        {"drawSettingsSirifocusScreenIcon", size, drawSettingsSirifocusScreenIcon},
        {"drawSettingsSiriExposureScreenIcon", size, drawSettingsSiriExposureScreenIcon},
        {"drawSettingsSiriWhiteBalanceScreenIcon", size, drawSettingsSiriWhiteBalanceScreenIcon},
    };
}

}  // namespace artwork
