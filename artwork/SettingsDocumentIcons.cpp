#include "artwork/SettingsDocumentIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "artwork/OutlineShapes.h"
#include "artwork/OutlineTable.h"
#include "artwork/SettingsIconStyle.h"
#include "artwork/ToothedRim.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace settings_document_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

using namespace artwork::outline_steps;
using artwork::OutlineRow;
using artwork::OutlineRows;

// --- The sheet ----------------------------------------------------------------------------------

// A continuous corner of the sheet's outline in its own units, from (0, 0) leaving along u to
// (1, 1) arriving along v: a curve, a very short straight piece and two more curves.
constexpr OutlineRow kOuterCorner[] = {
    {C, 0.60093, 0.10418, 0.34773, 0, 0.47379, 0.0362},
    {L, 0.61, 0.109},
    {C, 0.896, 0.39907, 0.7252, 0.17216, 0.82497, 0.27197},
    {C, 1, 1, 0.9638, 0.5262, 1, 0.65227},
};

// Adds the outer corner from a to b; firstAlongX: the edge arriving at a runs along x.
void addOuterCorner(OutlineRows& rows, Point a, Point b, bool firstAlongX) {
    const double du = firstAlongX ? b.x - a.x : b.y - a.y;
    const double dv = firstAlongX ? b.y - a.y : b.x - a.x;
    auto at = [&](double u, double v) {
        return firstAlongX ? Point{a.x + u * du, a.y + v * dv} : Point{a.x + v * dv, a.y + u * du};
    };
    for (const OutlineRow& row : kOuterCorner) {
        const Point e = at(row.x, row.y), c1 = at(row.c1x, row.c1y), c2 = at(row.c2x, row.c2y);
        rows.push_back({row.step, e.x, e.y, c1.x, c1.y, c2.x, c2.y});
    }
}

// The flap's inner corner, from the flap's level edge to the fold line.
constexpr Point kFlapCorner{0.72541, 0.32};
constexpr Point kFoldEnd{0.55556, 0.19771};

OutlineRows flapRows() {
    OutlineRows rows{{M, 1, 0.32}, {L, kFlapCorner.x, kFlapCorner.y}};
    artwork::addContinuousCorner(rows, kFlapCorner, kFoldEnd, true);
    rows.push_back({L, 0.55556, 0});
    rows.push_back({Z});
    return rows;
}

// The page's outline, from the flap's right end down the right edge and round, over the top to
// the fold, down the fold and along the flap's level edge back to the start.
OutlineRows outlineRows() {
    OutlineRows rows{{M, 1, 0.32}, {L, 1, 0.75541}};
    addOuterCorner(rows, {1, 0.75541}, {0.6603, 1}, false);
    rows.push_back({L, 0.3397, 1});
    addOuterCorner(rows, {0.3397, 1}, {0, 0.75541}, true);
    rows.push_back({L, 0, 0.24459});
    addOuterCorner(rows, {0, 0.24459}, {0.3397, 0}, false);
    rows.push_back({L, 0.55556, 0});
    rows.push_back({L, kFoldEnd.x, kFoldEnd.y});
    artwork::addContinuousCorner(rows, kFoldEnd, kFlapCorner, false);
    rows.push_back({L, 1, 0.32});
    rows.push_back({Z});
    return rows;
}

void paintSheet(Context& ctx, const Rect& frame, const artwork::SettingsTints& tints) {
    static const OutlineRows flap = flapRows();
    static const OutlineRows outline = outlineRows();
    const Rect s = artwork::documentSheetGroup(frame);
    artwork::fillIn(ctx, artwork::outlinePath(s, flap), tints.dark);
    // The flap's diagonal edge keeps the miter join, so its two ends come out cut flat.
    Path edge;
    artwork::appendBar(edge, s, {1, 0.32, 0.55556, 0});
    edge.lineWidth = 1;
    artwork::strokeIn(ctx, edge, tints.dark);
    artwork::strokeRoundJoined(ctx, artwork::outlinePath(s, outline), 1, tints.tint);
}

// --- The letters R, A, W ----------------------------------------------------------------------

// The letters in design units of the badge (42 x 22): capitals from 5 to the baseline at 17, a
// light weight of about 1.2 units. Each counter runs against its letter's outline.
constexpr double kBadgeWidth = 42, kBadgeHeight = 22;

constexpr OutlineRow kLetterR[] = {
    {M, 5, 5},
    {L, 9.2, 5},
    {C, 12.67, 8.27, 11.2, 5, 12.67, 6.45},
    {C, 10.0, 11.4, 12.67, 9.9, 11.6, 11.05},
    {L, 12.803, 17},
    {L, 11.45, 17},
    {L, 8.75, 11.514},
    {L, 6.181, 11.514},
    {L, 6.181, 17},
    {L, 5, 17},
    {Z},
    {M, 6.181, 6.063},
    {L, 6.181, 10.537},
    {L, 9.2, 10.537},
    {C, 11.505, 8.3, 10.7, 10.537, 11.505, 9.6},
    {C, 9.2, 6.063, 11.505, 7.0, 10.7, 6.063},
    {Z},
};

constexpr OutlineRow kLetterA[] = {
    {M, 18.71, 5},
    {L, 19.841, 5},
    {L, 23.751, 17},
    {L, 22.551, 17},
    {L, 21.82, 14.651},
    {L, 16.756, 14.651},
    {L, 16.033, 17},
    {L, 14.833, 17},
    {Z},
    {M, 19.275, 6.474},
    {L, 17.089, 13.571},
    {L, 21.484, 13.571},
    {Z},
};

constexpr OutlineRow kLetterW[] = {
    {M, 24.302, 5},
    {L, 25.5, 5},
    {L, 28.2, 14.566},
    {L, 30.55, 5},
    {L, 31.75, 5},
    {L, 34.32, 14.566},
    {L, 36.8, 5},
    {L, 37.995, 5},
    {L, 34.851, 17},
    {L, 33.786, 17},
    {L, 31.149, 7.211},
    {L, 28.711, 17},
    {L, 27.696, 17},
    {Z},
};

// How far a corner's rounding reaches along each of its edges, in design units.
constexpr double kLetterRounding = 0.2;

Point unit(Point from, Point to) {
    const double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    return length > 0 ? Point{dx / length, dy / length} : Point{0, 0};
}

// Appends the closed outlines of a letter table (each from a move to its close), every corner
// between two straight edges rounded off, in fractions of the badge.
void appendRoundedLetter(OutlineRows& out, std::span<const OutlineRow> rows) {
    auto fraction = [](Point p) { return Point{p.x / kBadgeWidth, p.y / kBadgeHeight}; };
    std::size_t begin = 0;
    for (std::size_t end = 0; end < rows.size(); ++end) {
        if (rows[end].step != Z) continue;
        const std::span<const OutlineRow> loop = rows.subspan(begin, end - begin);
        const std::size_t n = loop.size();
        auto point = [&](std::size_t i) { return Point{loop[i % n].x, loop[i % n].y}; };
        // Whether node i joins two straight edges (the edge into node 0 is the closing line).
        auto sharp = [&](std::size_t i) {
            return loop[i % n].step != C && loop[(i + 1) % n].step != C;
        };
        struct Round {
            Point entry, exit, c1, c2;
        };
        auto rounding = [&](std::size_t i) {
            const Point v = point(i), before = point(i + n - 1), after = point(i + 1);
            const double reach = std::min({kLetterRounding,
                                           0.45 * std::hypot(v.x - before.x, v.y - before.y),
                                           0.45 * std::hypot(after.x - v.x, after.y - v.y)});
            const Point in = unit(before, v), outward = unit(v, after);
            const Point entry{v.x - in.x * reach, v.y - in.y * reach};
            const Point exit{v.x + outward.x * reach, v.y + outward.y * reach};
            return Round{entry, exit, {entry.x + in.x * reach * 0.55, entry.y + in.y * reach * 0.55},
                         {exit.x - outward.x * reach * 0.55, exit.y - outward.y * reach * 0.55}};
        };
        auto curveTo = [&](Point e, Point c1, Point c2) {
            const Point fe = fraction(e), f1 = fraction(c1), f2 = fraction(c2);
            out.push_back({C, fe.x, fe.y, f1.x, f1.y, f2.x, f2.y});
        };
        const Point start = sharp(0) ? rounding(0).exit : point(0);
        const Point fs = fraction(start);
        out.push_back({M, fs.x, fs.y});
        for (std::size_t k = 1; k <= n; ++k) {
            const std::size_t i = k % n;
            const OutlineRow& row = loop[i];
            if (row.step == C && k < n) {
                curveTo(point(i), {row.c1x, row.c1y}, {row.c2x, row.c2y});
            } else if (sharp(i)) {
                const Round r = rounding(i);
                const Point fe = fraction(r.entry);
                out.push_back({L, fe.x, fe.y});
                curveTo(r.exit, r.c1, r.c2);
            } else if (k < n) {
                const Point f = fraction(point(i));
                out.push_back({L, f.x, f.y});
            }
        }
        out.push_back({Z});
        begin = end + 1;
    }
}

// The start of both routines: the current context and both tints. Unlike most icons these two
// refuse no frame: an empty one is drawn as the groups' formulas give it (only a frame without
// finite numbers, which has no place to draw, is left out).
std::optional<artwork::SettingsIconStart> beginDocumentIcon(std::string_view routine, const Rect& frame) {
    auto ctx = artwork::requireContext(routine);
    if (!ctx) return std::nullopt;
    if (!std::isfinite(frame.minX()) || !std::isfinite(frame.minY()) || !std::isfinite(frame.width()) ||
        !std::isfinite(frame.height()))
        return std::nullopt;
    const auto tints = artwork::settingsTints();
    if (!tints) return std::nullopt;
    return artwork::SettingsIconStart{std::move(ctx), *tints};
}

const OutlineRows& lettersRAW() {
    static const OutlineRows rows = [] {
        OutlineRows out;
        appendRoundedLetter(out, kLetterR);
        appendRoundedLetter(out, kLetterA);
        appendRoundedLetter(out, kLetterW);
        return out;
    }();
    return rows;
}

}  // namespace settings_document_icons

namespace artwork {

gfx::Rect documentSheetGroup(const gfx::Rect& frame) {
    return halfPointBox(frame, 0.17188, 0.10938, 0.73438, 0.89062);
}

gfx::Rect documentDiscGroup(const gfx::Rect& frame) {
    return snappedBox(frame, 0.53125, 0.5, 0.9375, 0.90625);
}

gfx::Rect documentBadgeGroup(const gfx::Rect& frame) {
    return halfPointBox(frame, 0.29688, 0.45312, 0.95312, 0.79688);
}

}  // namespace artwork

void drawSettingsFileCompressionIcon(const gfx::Rect& frame) {
    const auto start = settings_document_icons::beginDocumentIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    settings_document_icons::paintSheet(ctx, frame, start->tints);

    const gfx::Rect d = artwork::documentDiscGroup(frame);
    artwork::fillThenStroke(ctx, gfx::Path::oval(artwork::snappedBox(d, 0, 0, 1, 1)),
                            start->tints.dark,
                            2.5, start->tints.dark);
    artwork::fillThenStroke(ctx, gfx::Path::oval(artwork::halfPointBox(d, 0.42308, 0.42308, 0.57692,
        0.57692)),
                            start->tints.tint, 2, start->tints.tint);
    // The gear's hole stays open under the even-odd rule: the disc and the hub show through it.
    gfx::Path gear = artwork::outlinePath(d, artwork::toothedRimOutline());
    artwork::appendOutline(gear, d, artwork::centredCircleOutline(0.30769));
    gear.usesEvenOddFillRule = true;
    artwork::fillIn(ctx, gear, start->tints.tint);
}

void drawSettingsRawJPEGIcon(const gfx::Rect& frame) {
    const auto start = settings_document_icons::beginDocumentIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    settings_document_icons::paintSheet(ctx, frame, start->tints);

    const gfx::Rect b = artwork::documentBadgeGroup(frame);
    artwork::fillThenStroke(ctx, gfx::Path::roundedRect(artwork::snappedBox(b, 0, 0, 1, 1), 2.5),
                            start->tints.dark, 1, start->tints.dark);
    artwork::fillThenStroke(ctx, artwork::outlinePath(b, settings_document_icons::lettersRAW()),
                            start->tints.tint, 0.5,
                            start->tints.tint);
}

namespace artwork {

std::vector<IconEntry> settingsDocumentIcons() {
    const gfx::Size size{64, 64};
    return {
        {"drawSettingsFileCompressionIcon", size, drawSettingsFileCompressionIcon},
        {"drawSettingsRawJPEGIcon", size, drawSettingsRawJPEGIcon},
    };
}

}  // namespace artwork
