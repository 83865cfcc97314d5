#include "artwork/FlashModeIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <array>
#include <numbers>
#include <vector>

namespace flash_mode_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;

// The bolt, in fractions of the frame: an upper spike rising to the right, a short level step and
// a lower spike falling to the left ((25.5, 33) ... (34.5, 33) in a 64-unit frame).
constexpr OutlineRow kBolt[] = {
    {M, 0.39844, 0.51562}, {L, 0.53906, 0.25781}, {L, 0.46094, 0.48438},
    {L, 0.60156, 0.48438}, {L, 0.46094, 0.74219}, {L, 0.53906, 0.51562}, {Z},
};

// The same bolt in fractions of the automatic glyphs' group: 9 units further left.
constexpr OutlineRow kAutoBolt[] = {
    {M, 0.01562, 0.53125}, {L, 0.29688, 0.01562}, {L, 0.14062, 0.46875},
    {L, 0.42188, 0.46875}, {L, 0.14062, 0.98438}, {L, 0.29688, 0.53125}, {Z},
};

// The flash-off bolt: what the bolt covers filled and outlined half a unit wide with round
// joins, less the band 3.5 units either side of the slash's centre line (y = x through the
// frame's centre). Four pieces: the upper spike, the right end of the step, the left end of the
// step and the lower spike, each cut square to the slash; the tips keep the outline's roundings.
constexpr OutlineRow kCutBolt[] = {
    {M, 0.46134, 0.38400},
    {L, 0.53220, 0.25407},
    {C, 0.54222, 0.25067, 0.53415, 0.25051, 0.53850, 0.24903},
    {C, 0.54645, 0.26036, 0.54593, 0.25231, 0.54777, 0.25652},
    {L, 0.49292, 0.41558},
    {Z},
    {M, 0.55390, 0.47656},
    {L, 0.60156, 0.47656},
    {C, 0.60828, 0.48039, 0.60432, 0.47656, 0.60687, 0.47802},
    {C, 0.60842, 0.48812, 0.60969, 0.48276, 0.60974, 0.48570},
    {L, 0.59326, 0.51592},
    {Z},
    {M, 0.44610, 0.52344},
    {L, 0.39844, 0.52344},
    {C, 0.39172, 0.51961, 0.39568, 0.52344, 0.39313, 0.52198},
    {C, 0.39158, 0.51188, 0.39031, 0.51724, 0.39026, 0.51430},
    {L, 0.40674, 0.48408},
    {Z},
    {M, 0.53866, 0.61600},
    {L, 0.46780, 0.74593},
    {C, 0.45778, 0.74933, 0.46585, 0.74949, 0.46150, 0.75097},
    {C, 0.45355, 0.73964, 0.45407, 0.74769, 0.45223, 0.74348},
    {L, 0.50708, 0.58442},
    {Z},
};

// The slash, out and back so that its round joins give it round ends.
constexpr artwork::OutlineBar kSlash{0.34375, 0.34375, 0.65625, 0.65625};

// The badge's top-right corner in group fractions, three curves from the top side to the right
// side; the other corners are it turned about the badge's centre (0.75, 0.75).
constexpr OutlineRow kBadgeCorner[] = {
    {C, 0.94405, 0.51461, 0.90854, 0.5, 0.92622, 0.50508},
    {C, 0.98539, 0.55595, 0.96187, 0.52414, 0.97586, 0.53813},
    {C, 1.0, 0.64021, 0.99492, 0.57378, 1.0, 0.59146},
};

// The letter A: two legs to a flat top and the crossbar, one closed polyline.
constexpr OutlineRow kLetterA[] = {
    {M, 0.625, 0.90625}, {L, 0.7375, 0.59375}, {L, 0.7625, 0.59375}, {L, 0.875, 0.90625},
    {L, 0.8445, 0.82212}, {L, 0.6555, 0.82212}, {L, 0.625, 0.90625}, {Z},
};

// The torch in design units about its origin, head toward negative y. The handle is an open U
// drawn out and back, so it encloses nothing and shows only as its 2-unit outline; the head is
// a solid half disc.
constexpr OutlineRow kTorchBody[] = {
    {M, 3.5, -3.5},
    {L, 3.5, 12.5},
    {C, 0, 16, 3.5, 14.43, 1.93, 16},
    {C, -3.5, 12.5, -1.93, 16, -3.5, 14.43},
    {L, -3.5, -3.5},
    {L, -3.5, 12.5},
    {C, 0, 16, -3.5, 14.43, -1.93, 16},
    {C, 3.5, 12.5, 1.93, 16, 3.5, 14.43},
    {L, 3.5, -3.5},
    {Z},
    {M, 0, -2.5},
    {C, -6.5, -9, -3.59, -2.5, -6.5, -5.41},
    {L, 6.5, -9},
    {C, 0, -2.5, 6.5, -5.41, 3.59, -2.5},
    {Z},
};

// The beam: an arc in front of the head's face and a dash between them, open, with round caps.
constexpr OutlineRow kTorchBeam[] = {
    {M, 5.41, -13.36},
    {C, 4.6, -14.35, 5.17, -13.72, 4.9, -14.05},
    {C, 0, -16.25, 3.42, -15.52, 1.79, -16.25},
    {C, -4.6, -14.35, -1.79, -16.25, -3.42, -15.52},
    {C, -5.41, -13.36, -4.9, -14.05, -5.17, -13.72},
    {M, 1, -12.25},
    {L, 0, -12.25},
    {L, -1, -12.25},
};

// The badge outline: clockwise from the top side's left end, straight sides between the corners,
// filled by the even-odd rule.
Path badgeOutline(const Rect& group) {
    std::vector<OutlineRow> rows{{M, 0.64021, 0.5}, {L, 0.85979, 0.5}};
    auto turned = [](double x, double y, int quarters) {
        for (int i = 0; i < quarters; ++i) {
            const double nx = 1.5 - y;
            y = x;
            x = nx;
        }
        return gfx::Point{x, y};
    };
    for (int quarter = 0; quarter < 4; ++quarter) {
        if (quarter > 0) {
            const gfx::Point start = turned(0.85979, 0.5, quarter);
            rows.push_back({L, start.x, start.y});
        }
        for (const OutlineRow& c : kBadgeCorner) {
            const gfx::Point e = turned(c.x, c.y, quarter), c1 = turned(c.c1x, c.c1y, quarter),
                             c2 = turned(c.c2x, c.c2y, quarter);
            rows.push_back({C, e.x, e.y, c1.x, c1.y, c2.x, c2.y});
        }
    }
    rows.push_back({Z});
    Path path = artwork::outlinePath(group, rows);
    path.usesEvenOddFillRule = true;
    return path;
}

// The bolt filled and then outlined half a unit wide with round joins, in white.
void paintBolt(Context& ctx, const Path& bolt) {
    const Color white = Color::white();
    artwork::fillIn(ctx, bolt, white);
    artwork::strokeRoundJoined(ctx, bolt, 1, white);
}

void drawAutoGlyph(const char* routine, const Rect& frame, bool fires) {
    const auto ctx = artwork::beginIcon(routine, frame);
    if (!ctx) return;
    std::optional<Color> badge;
    Color letter;
    if (fires) {
        const auto orange = artwork::assetColor("Orange");
        if (!orange) return;
        double r = 1, g = 1, b = 1, ignored = 0;
        orange->getRed(&r, &g, &b, &ignored);
        letter = Color(r * 0.3, g * 0.3, b * 0.3, orange->alpha() * 0.2 + 0.8);
        badge = orange->withAlphaComponent(0.8);
    } else {
        badge = artwork::controlCenterGreyBlue();
        letter = artwork::shadowTone(*badge, 0.4);
    }
    const Rect group = artwork::glyphGroup(frame);
    artwork::applyGlyphInset(*ctx, frame);

    paintBolt(*ctx, artwork::outlinePath(group, kAutoBolt));
    artwork::fillIn(*ctx, badgeOutline(group), *badge);
    artwork::strokeRoundJoined(*ctx, artwork::outlinePath(group, kLetterA), 1.5, letter);
}

}  // namespace flash_mode_icons

void drawControlCenterFlashModeOnIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    artwork::applyGlyphInset(*ctx, frame);
    flash_mode_icons::paintBolt(*ctx, artwork::outlinePath(frame, flash_mode_icons::kBolt));
}

void drawControlCenterFlashModeOffIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const gfx::Color white = gfx::Color::white();
    artwork::applyGlyphInset(*ctx, frame);

    artwork::fillIn(*ctx, artwork::outlinePath(frame, flash_mode_icons::kCutBolt), white);
    gfx::Path slash;
    artwork::appendBar(slash, frame, flash_mode_icons::kSlash);
    artwork::strokeRoundJoined(*ctx, slash, 2, white);
}

void drawControlCenterFlashModeAutoOffIcon(const gfx::Rect& frame) {
    flash_mode_icons::drawAutoGlyph(__func__, frame, false);
}

void drawControlCenterFlashModeAutoOnIcon(const gfx::Rect& frame) {
    flash_mode_icons::drawAutoGlyph(__func__, frame, true);
}

void drawControlCenterFlashModeTorchIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::beginIcon(__func__, frame);
    if (!ctx) return;
    const gfx::Color white = gfx::Color::white();
    artwork::applyGlyphInset(*ctx, frame);

    // Head to the upper right: a clockwise eighth of a turn on screen, then 90 %.
    ctx->saveGState();
    ctx->translateCTM(frame.minX() + frame.width() / 2, frame.minY() + frame.height() / 2);
    ctx->rotateCTM(std::numbers::pi / 4);
    ctx->scaleCTM(0.9, 0.9);

    gfx::Path body = artwork::outlinePath(artwork::kPointUnits, flash_mode_icons::kTorchBody);
    artwork::fillIn(*ctx, body, white);
    artwork::strokeRoundJoined(*ctx, body, 2, white);

    gfx::Path beam = artwork::outlinePath(artwork::kPointUnits, flash_mode_icons::kTorchBeam);
    beam.lineWidth = 1.5;
    beam.lineCapStyle = gfx::LineCap::round;
    artwork::strokeIn(*ctx, beam, artwork::controlCenterGreyBlue());
    ctx->restoreGState();
}

namespace artwork {

std::vector<IconEntry> flashModeIcons() {
    const gfx::Size size{64, 64};
    return {
        {"drawControlCenterFlashModeOffIcon", size, drawControlCenterFlashModeOffIcon},
        {"drawControlCenterFlashModeOnIcon", size, drawControlCenterFlashModeOnIcon},
        {"drawControlCenterFlashModeAutoOffIcon", size, drawControlCenterFlashModeAutoOffIcon},
        {"drawControlCenterFlashModeAutoOnIcon", size, drawControlCenterFlashModeAutoOnIcon},
        {"drawControlCenterFlashModeTorchIcon", size, drawControlCenterFlashModeTorchIcon},
    };
}

}  // namespace artwork
