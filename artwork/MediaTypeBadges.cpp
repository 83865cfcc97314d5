#include "artwork/MediaTypeBadges.h"

#include "artwork/BadgePlate.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"

#include <span>

namespace media_type_badges {

// Outlines are kept as outline tables of fractions of the 56 x 28 frame.
using artwork::appendOutline;
using artwork::OutlineRow;
using namespace artwork::outline_steps;

// Boxes as fractions of the frame: left, top, right, bottom.
using artwork::BoxFractions;

// The ovals in boxes of free edges.
void appendOvals(gfx::Path& path, const gfx::Rect& frame, std::span<const BoxFractions> boxes) {
    for (const BoxFractions& b : boxes) path.append(gfx::Path::oval(artwork::freeBox(frame, b)));
}

// The rounded square behind every pictogram.
constexpr BoxFractions kSquare{0.03571, 0.07143, 0.46429, 0.92857};

// The depth-effect cube, centred on 14, 14 of the 56 x 28 frame: the silhouette (x 6 to 22,
// y 5 to 23, every corner rounded), then the holes of the top face (upper vertex rounded), the
// left face (lower outer corner rounded) and the right face, the left one's mirror image.
constexpr OutlineRow kCube[] = {
    {M, 0.27401, 0.19179},
    {L, 0.38239, 0.32075},
    {C, 0.39286, 0.35758, 0.38888, 0.32848, 0.39286, 0.34247},
    {L, 0.39286, 0.64242},
    {C, 0.38239, 0.67925, 0.39286, 0.65753, 0.38888, 0.67152},
    {L, 0.27401, 0.80821},
    {C, 0.22599, 0.80821, 0.25922, 0.82582, 0.24078, 0.82582},
    {L, 0.11761, 0.67925},
    {C, 0.10714, 0.64242, 0.11112, 0.67152, 0.10714, 0.65753},
    {L, 0.10714, 0.35758},
    {C, 0.11761, 0.32075, 0.10714, 0.34247, 0.11112, 0.32848},
    {L, 0.22599, 0.19179},
    {C, 0.27401, 0.19179, 0.24078, 0.17418, 0.25922, 0.17418},
    {Z},
    {M, 0.26341, 0.23596},
    {L, 0.35714, 0.3475},
    {L, 0.25, 0.475},
    {L, 0.14268, 0.3475},
    {L, 0.23658, 0.23594},
    {C, 0.26341, 0.23596, 0.24485, 0.22612, 0.25515, 0.22612},
    {Z},
    {M, 0.13, 0.38929},
    {L, 0.23929, 0.51786},
    {L, 0.23929, 0.75714},
    {L, 0.14056, 0.641},
    {C, 0.13, 0.60406, 0.13402, 0.6333, 0.13, 0.61925},
    {L, 0.13, 0.38929},
    {Z},
    {M, 0.35944, 0.641},
    {L, 0.26071, 0.75714},
    {L, 0.26071, 0.51786},
    {L, 0.37, 0.38929},
    {L, 0.37, 0.60406},
    {C, 0.35944, 0.641, 0.37, 0.61925, 0.36598, 0.6333},
    {Z},
};

// The Live Photo mark: 36 dots of diameter 1.21 on a circle of radius 9.38 about 14, 14, one
// every 10 degrees from straight up; then the thin ring (radius 7 to 6) and the centre ring
// (radius 3.5 to 2).
constexpr BoxFractions kLiveDots[] = {
    {0.2392, 0.14339, 0.2608, 0.18661},
    {0.26828, 0.14848, 0.28989, 0.1917},
    {0.29648, 0.1636, 0.31809, 0.20681},
    {0.32295, 0.18827, 0.34455, 0.23149},
    {0.34686, 0.22177, 0.36847, 0.26498},
    {0.36751, 0.26306, 0.38912, 0.30627},
    {0.38426, 0.31089, 0.40586, 0.35411},
    {0.39659, 0.36382, 0.4182, 0.40703},
    {0.40415, 0.42022, 0.42576, 0.46344},
    {0.4067, 0.47839, 0.4283, 0.52161},
    {0.40415, 0.53656, 0.42576, 0.57978},
    {0.39659, 0.59297, 0.4182, 0.63618},
    {0.38426, 0.64589, 0.40586, 0.68911},
    {0.36751, 0.69373, 0.38912, 0.73694},
    {0.34686, 0.73502, 0.36847, 0.77823},
    {0.32295, 0.76851, 0.34455, 0.81173},
    {0.29648, 0.79319, 0.31809, 0.8364},
    {0.26828, 0.8083, 0.28989, 0.85152},
    {0.2392, 0.81339, 0.2608, 0.85661},
    {0.21011, 0.8083, 0.23172, 0.85152},
    {0.18191, 0.79319, 0.20352, 0.8364},
    {0.15545, 0.76851, 0.17705, 0.81173},
    {0.13153, 0.73502, 0.15314, 0.77823},
    {0.11088, 0.69373, 0.13249, 0.73694},
    {0.09414, 0.64589, 0.11574, 0.68911},
    {0.0818, 0.59297, 0.10341, 0.63618},
    {0.07424, 0.53656, 0.09585, 0.57978},
    {0.0717, 0.47839, 0.0933, 0.52161},
    {0.07424, 0.42022, 0.09585, 0.46344},
    {0.0818, 0.36382, 0.10341, 0.40703},
    {0.09414, 0.31089, 0.11574, 0.35411},
    {0.11088, 0.26306, 0.13249, 0.30627},
    {0.13153, 0.22177, 0.15314, 0.26498},
    {0.15545, 0.18827, 0.17705, 0.23149},
    {0.18191, 0.1636, 0.20352, 0.20681},
    {0.21011, 0.14848, 0.23172, 0.1917},
};

constexpr BoxFractions kLiveRings[] = {
    {0.125, 0.25, 0.375, 0.75},
    {0.14286, 0.28571, 0.35714, 0.71429},
    {0.1875, 0.375, 0.3125, 0.625},
    {0.21429, 0.42857, 0.28571, 0.57143},
};

// The video camera's body (a snapped box) and its lens: an upright narrow end at x 18.5, edges
// slanting out to x 21.5 at y 9 and 19, then level to the right edge through small curves.
constexpr BoxFractions kCameraBody{0.08929, 0.28571, 0.30357, 0.71429};
constexpr double kCameraBodyRadius = 2.5;
constexpr OutlineRow kLens[] = {
    {M, 0.33036, 0.44643},
    {L, 0.38393, 0.32143},
    {L, 0.40536, 0.32143},
    {C, 0.41071, 0.33929, 0.40832, 0.32143, 0.41071, 0.32942},
    {L, 0.41071, 0.66071},
    {C, 0.40536, 0.67857, 0.41071, 0.67058, 0.40832, 0.67857},
    {L, 0.38393, 0.67857},
    {L, 0.33036, 0.55357},
    {Z},
};

// The panorama strip: upright ends at x 5 and 23, 13 tall; top and bottom bow in by 3 to meet
// at x 14 with a level tangent, leaving the corners steeply so that they stay sharp.
constexpr OutlineRow kPanorama[] = {
    {M, 0.08929, 0.26786},
    {C, 0.25, 0.375, 0.10536, 0.33571, 0.16429, 0.375},
    {C, 0.41071, 0.26786, 0.33571, 0.375, 0.39464, 0.33571},
    {L, 0.41071, 0.73214},
    {C, 0.25, 0.625, 0.39464, 0.66429, 0.33571, 0.625},
    {C, 0.08929, 0.73214, 0.16429, 0.625, 0.10536, 0.66429},
    {Z},
};

// The time-lapse dial about 14, 14: eight bars 1.54 wide from radius 3.85 to 10, the first
// pointing up, each two straight sides and four quarter circles; then eight dots of diameter
// 1.54 at radius 9.23, midway between the bars.
constexpr OutlineRow kTimelapseBars[] = {
    {M, 0.26375, 0.335},
    {L, 0.26375, 0.17036},
    {C, 0.25, 0.14286, 0.26375, 0.15517, 0.25759, 0.14286},
    {C, 0.23625, 0.17036, 0.24241, 0.14286, 0.23625, 0.15517},
    {L, 0.23625, 0.335},
    {C, 0.25, 0.3625, 0.23625, 0.35019, 0.24241, 0.3625},
    {C, 0.26375, 0.335, 0.25759, 0.3625, 0.26375, 0.35019},
    {Z},
    {M, 0.31806, 0.40277},
    {L, 0.37627, 0.28635},
    {C, 0.37627, 0.24746, 0.38164, 0.27561, 0.38164, 0.2582},
    {C, 0.35682, 0.24746, 0.3709, 0.23672, 0.36219, 0.23672},
    {L, 0.29861, 0.36388},
    {C, 0.29861, 0.40277, 0.29324, 0.37462, 0.29324, 0.39203},
    {C, 0.31806, 0.40277, 0.30398, 0.41351, 0.31269, 0.41351},
    {Z},
    {M, 0.3325, 0.5275},
    {L, 0.41482, 0.5275},
    {C, 0.42857, 0.5, 0.42242, 0.5275, 0.42857, 0.51519},
    {C, 0.41482, 0.4725, 0.42857, 0.48481, 0.42242, 0.4725},
    {L, 0.3325, 0.4725},
    {C, 0.31875, 0.5, 0.32491, 0.4725, 0.31875, 0.48481},
    {C, 0.3325, 0.5275, 0.31875, 0.51519, 0.32491, 0.5275},
    {Z},
    {M, 0.29861, 0.63612},
    {L, 0.35682, 0.75254},
    {C, 0.37627, 0.75254, 0.36219, 0.76328, 0.3709, 0.76328},
    {C, 0.37627, 0.71365, 0.38164, 0.7418, 0.38164, 0.72439},
    {L, 0.31806, 0.59723},
    {C, 0.29861, 0.59723, 0.31269, 0.58649, 0.30398, 0.58649},
    {C, 0.29861, 0.63612, 0.29324, 0.60797, 0.29324, 0.62538},
    {Z},
    {M, 0.23625, 0.665},
    {L, 0.23625, 0.82964},
    {C, 0.25, 0.85714, 0.23625, 0.84483, 0.24241, 0.85714},
    {C, 0.26375, 0.82964, 0.25759, 0.85714, 0.26375, 0.84483},
    {L, 0.26375, 0.665},
    {C, 0.25, 0.6375, 0.26375, 0.64981, 0.25759, 0.6375},
    {C, 0.23625, 0.665, 0.24241, 0.6375, 0.23625, 0.64981},
    {Z},
    {M, 0.18194, 0.59723},
    {L, 0.12373, 0.71365},
    {C, 0.12373, 0.75254, 0.11836, 0.72439, 0.11836, 0.7418},
    {C, 0.14318, 0.75254, 0.1291, 0.76328, 0.13781, 0.76328},
    {L, 0.20139, 0.63612},
    {C, 0.20139, 0.59723, 0.20676, 0.62538, 0.20676, 0.60797},
    {C, 0.18194, 0.59723, 0.19602, 0.58649, 0.18731, 0.58649},
    {Z},
    {M, 0.1675, 0.4725},
    {L, 0.08518, 0.4725},
    {C, 0.07143, 0.5, 0.07758, 0.4725, 0.07143, 0.48481},
    {C, 0.08518, 0.5275, 0.07143, 0.51519, 0.07758, 0.5275},
    {L, 0.1675, 0.5275},
    {C, 0.18125, 0.5, 0.17509, 0.5275, 0.18125, 0.51519},
    {C, 0.1675, 0.4725, 0.18125, 0.48481, 0.17509, 0.4725},
    {Z},
    {M, 0.20139, 0.36388},
    {L, 0.14318, 0.24746},
    {C, 0.12373, 0.24746, 0.13781, 0.23672, 0.1291, 0.23672},
    {C, 0.12373, 0.28635, 0.11836, 0.2582, 0.11836, 0.27561},
    {L, 0.18194, 0.40277},
    {C, 0.20139, 0.40277, 0.18731, 0.41351, 0.19602, 0.41351},
    {C, 0.20139, 0.36388, 0.20676, 0.39203, 0.20676, 0.37462},
    {Z},
};

constexpr BoxFractions kTimelapseDots[] = {
    {0.29932, 0.16795, 0.32682, 0.22295},
    {0.38853, 0.34635, 0.41603, 0.40135},
    {0.38853, 0.59865, 0.41603, 0.65365},
    {0.29932, 0.77705, 0.32682, 0.83205},
    {0.17318, 0.77705, 0.20068, 0.83205},
    {0.08397, 0.59865, 0.11147, 0.65365},
    {0.08397, 0.34635, 0.11147, 0.40135},
    {0.17318, 0.16795, 0.20068, 0.22295},
};

// Draws the square and sets the pictogram's grey as the fill colour; false when there is no
// context to draw into.
bool beginBadge(const gfx::Rect& frame, double cornerRadius) {
    if (!artwork::paintBadgePlate(frame, kSquare, cornerRadius)) return false;
    artwork::badgeMarkColor().setFill();
    return true;
}

}  // namespace media_type_badges

void drawFormatBadgeDepthEffect(const gfx::Rect& frame, double cornerRadius) {
    if (!media_type_badges::beginBadge(frame, cornerRadius)) return;
    gfx::Path cube;
    artwork::appendOutline(cube, frame, media_type_badges::kCube);
    cube.usesEvenOddFillRule = true;
    cube.fill();
}

void drawFormatBadgeLivePhoto(const gfx::Rect& frame, double cornerRadius) {
    if (!media_type_badges::beginBadge(frame, cornerRadius)) return;
    gfx::Path mark;
    media_type_badges::appendOvals(mark, frame, media_type_badges::kLiveDots);
    media_type_badges::appendOvals(mark, frame, media_type_badges::kLiveRings);
    mark.usesEvenOddFillRule = true;
    mark.fill();
}

void drawFormatBadgeVideo(const gfx::Rect& frame, double cornerRadius) {
    if (!media_type_badges::beginBadge(frame, cornerRadius)) return;
    gfx::Path::roundedRect(artwork::snappedBox(frame, media_type_badges::kCameraBody),
                           media_type_badges::kCameraBodyRadius).fill();
    gfx::Path lens;
    artwork::appendOutline(lens, frame, media_type_badges::kLens);
    lens.fill();
}

void drawFormatBadgePanorama(const gfx::Rect& frame, double cornerRadius) {
    if (!media_type_badges::beginBadge(frame, cornerRadius)) return;
    gfx::Path strip;
    artwork::appendOutline(strip, frame, media_type_badges::kPanorama);
    strip.fill();
}

void drawFormatBadgeTimelapse(const gfx::Rect& frame, double cornerRadius) {
    if (!media_type_badges::beginBadge(frame, cornerRadius)) return;
    gfx::Path dial;
    artwork::appendOutline(dial, frame, media_type_badges::kTimelapseBars);
    media_type_badges::appendOvals(dial, frame, media_type_badges::kTimelapseDots);
    dial.usesEvenOddFillRule = true;
    dial.fill();
}

namespace artwork {

std::vector<IconEntry> mediaTypeBadgeIcons() {
    constexpr gfx::Size grid{56, 28};
    constexpr double radius = 5;
    return {
        {"drawFormatBadgeDepthEffect", grid,
         [](const gfx::Rect& f) { drawFormatBadgeDepthEffect(f, radius); }},
        {"drawFormatBadgeLivePhoto", grid,
         [](const gfx::Rect& f) { drawFormatBadgeLivePhoto(f, radius); }},
        {"drawFormatBadgeVideo", grid, [](const gfx::Rect& f) { drawFormatBadgeVideo(f, radius); }},
        {"drawFormatBadgePanorama", grid,
         [](const gfx::Rect& f) { drawFormatBadgePanorama(f, radius); }},
        {"drawFormatBadgeTimelapse", grid,
         [](const gfx::Rect& f) { drawFormatBadgeTimelapse(f, radius); }},
    };
}

}  // namespace artwork
