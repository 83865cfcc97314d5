#include "artwork/ButtonGlyphs.h"

#include "artwork/EdgeBox.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <cmath>

namespace button_glyphs {

// Outlines are kept as outline tables of fractions of the frame (in design units for the
// editor's mark), boxes as fractions of the frame with each edge of its own kind.
using artwork::appendOutline;
using artwork::outlinePath;
using artwork::EdgeBox;
using artwork::OutlineRow;
using namespace artwork::outline_steps;

constexpr artwork::EdgeKind S = artwork::EdgeKind::snapped, H = artwork::EdgeKind::halfPoint,
                            F = artwork::EdgeKind::free;

// Camera: the window and the lens opening (free circles, wound against the body), the body
// with its housing (x 3 to 29, y 6 to 26 of 32, clockwise), the bar and the lens disc.
constexpr EdgeBox kWindow{0.75, 0.375, 0.8125, 0.4375, F, F, F, F};
constexpr EdgeBox kLensOpening{0.28125, 0.3125, 0.71875, 0.75, F, F, F, F};
constexpr OutlineRow kCameraBody[] = {
    {M, 0.09375, 0.35938},
    {C, 0.17188, 0.28125, 0.09375, 0.31623, 0.12873, 0.28125},
    {L, 0.28125, 0.28125},
    {C, 0.40625, 0.1875, 0.34375, 0.28125, 0.34375, 0.1875},
    {L, 0.59375, 0.1875},
    {C, 0.71875, 0.28125, 0.65625, 0.1875, 0.65625, 0.28125},
    {L, 0.82812, 0.28125},
    {C, 0.90625, 0.35938, 0.87127, 0.28125, 0.90625, 0.31623},
    {L, 0.90625, 0.73438},
    {C, 0.82812, 0.8125, 0.90625, 0.77752, 0.87127, 0.8125},
    {L, 0.17188, 0.8125},
    {C, 0.09375, 0.73438, 0.12873, 0.8125, 0.09375, 0.77752},
    {Z},
};

constexpr EdgeBox kBar{0.15625, 0.20312, 0.28125, 0.25, S, H, S, S};
constexpr double kBarRadius = 0.75;
constexpr EdgeBox kLensDisc{0.32812, 0.35938, 0.67188, 0.70312, H, H, H, H};

// Bin: the body (clockwise) narrowing to its rounded bottom, then its three slots wound against
// it; the lid and the handle.
constexpr OutlineRow kBin[] = {
    {M, 0.25, 0.21875},
    {L, 0.75, 0.21875},
    {L, 0.72188, 0.78125},
    {C, 0.65625, 0.84375, 0.72016, 0.81558, 0.69062, 0.84375},
    {L, 0.34375, 0.84375},
    {C, 0.27812, 0.78125, 0.30938, 0.84375, 0.27984, 0.81558},
    {Z},
    {M, 0.59375, 0.25},
    {L, 0.59375, 0.75},
    {L, 0.64062, 0.75},
    {L, 0.64062, 0.25},
    {Z},
    {M, 0.47656, 0.25},
    {L, 0.47656, 0.75},
    {L, 0.52344, 0.75},
    {L, 0.52344, 0.25},
    {Z},
    {M, 0.35938, 0.25},
    {L, 0.35938, 0.75},
    {L, 0.40625, 0.75},
    {L, 0.40625, 0.25},
    {Z},
};

constexpr EdgeBox kLid{0.20312, 0.15625, 0.79688, 0.21875, H, S, H, S};
constexpr EdgeBox kHandle{0.40625, 0.0625, 0.59375, 0.125};
constexpr double kBinRadius = 1;

// Map: the three pieces of the disc of radius 0.41667 about the centre left by the upright band
// 0.39583 to 0.60417 and the level band from it to the right edge; the rim, the blue disc, and
// the arrow (feet, tip, notch).
constexpr OutlineRow kMapPieces[] = {
    {M, 0.39583, 0.09656},
    {L, 0.39583, 0.90344},
    {C, 0.08333, 0.5, 0.21187, 0.85594, 0.08333, 0.69},
    {C, 0.39583, 0.09656, 0.08333, 0.31, 0.21187, 0.14406},
    {Z},
    {M, 0.60417, 0.09656},
    {C, 0.90344, 0.39583, 0.75093, 0.13446, 0.86554, 0.24907},
    {L, 0.60417, 0.39583},
    {Z},
    {M, 0.60417, 0.60417},
    {L, 0.90344, 0.60417},
    {C, 0.60417, 0.90344, 0.86554, 0.75093, 0.75093, 0.86554},
    {Z},
};

constexpr EdgeBox kRim{0.08333, 0.08333, 0.91667, 0.91667};
constexpr EdgeBox kMapDisc{0.16667, 0.16667, 0.83333, 0.83333};
constexpr OutlineRow kArrow[] = {
    {M, 0.35417, 0.6875},
    {L, 0.5, 0.27083},
    {L, 0.64583, 0.6875},
    {L, 0.5, 0.54167},
    {Z},
};

constexpr double kMapLineWidth = 2;
constexpr double kArrowLineWidth = 1;

// Editor's mark, in units of its 24 x 24 design square: the small peak (its left flank cut back
// parallel to the large peak's right flank), then the large peak, both on the base line 18.67.
constexpr double kDesignSide = 24;
constexpr OutlineRow kPeaks[] = {
    {M, 19.36548, 9.82905},
    {L, 23.61399, 17.16905},
    {C, 22.74852, 18.67, 23.99987, 17.83571, 23.51881, 18.67},
    {L, 19.41613, 18.67},
    {C, 18.54548, 18.16191, 19.05553, 18.67, 18.72286, 18.47586},
    {L, 15.71306, 13.14868},
    {L, 17.63452, 9.82905},
    {C, 19.36548, 9.82905, 18.01967, 9.16365, 18.98033, 9.16365},
    {Z},
    {M, 9.28065, 4.50809},
    {L, 16.43907, 17.17809},
    {C, 15.56842, 18.67, 16.8157, 17.84472, 16.33408, 18.67},
    {L, 1.25158, 18.67},
    {C, 0.38093, 17.17809, 0.48592, 18.67, 0.0043, 17.84472},
    {L, 7.53935, 4.50809},
    {C, 9.28065, 4.50809, 7.92211, 3.83064, 8.89789, 3.83064},
    {Z},
};

}  // namespace button_glyphs

gfx::Rect aspectFitRect(const gfx::Rect& rect, const gfx::Rect& target) {
    if (rect.standardized() == target.standardized()) return rect;
    if (target == gfx::Rect(0, 0, 0, 0)) return rect;
    const double widthRatio = std::fabs(target.width() / rect.width());
    const double heightRatio = std::fabs(target.height() / rect.height());
    const double scale = heightRatio < widthRatio ? heightRatio : widthRatio;
    const gfx::Rect standard = rect.standardized();
    const double width = standard.width() * scale;
    const double height = standard.height() * scale;
    return {target.minX() + (target.width() - width) / 2,
            target.minY() + (target.height() - height) / 2, width, height};
}

void drawCloseButtonIcon(const gfx::Rect& frame) {
    if (!artwork::iconContext()) return;
    const gfx::Color label = gfx::Color::label();
    label.setFill();

    gfx::Path body = gfx::Path::oval(button_glyphs::kWindow.in(frame)).reversed();
    body.append(gfx::Path::oval(button_glyphs::kLensOpening.in(frame)).reversed());
    artwork::appendOutline(body, frame, button_glyphs::kCameraBody);
    body.fill();

    gfx::Path::roundedRect(button_glyphs::kBar.in(frame), button_glyphs::kBarRadius).fill();
    gfx::Path::oval(button_glyphs::kLensDisc.in(frame)).fill();
}

void drawDeleteButtonIcon(const gfx::Rect& frame) {
    if (!artwork::iconContext()) return;
    gfx::Color::white().setFill();

    artwork::outlinePath(frame, button_glyphs::kBin).fill();
    gfx::Path::roundedRect(button_glyphs::kLid.in(frame), button_glyphs::kBinRadius).fill();
    gfx::Path::roundedRect(button_glyphs::kHandle.in(frame), button_glyphs::kBinRadius).fill();
}

void drawMapLocationIcon(const gfx::Rect& frame) {
    if (!artwork::iconContext()) return;
    const gfx::Color white = gfx::Color::white();
    const gfx::Color blue(0, 0.478, 1, 1);
    const gfx::Color grey(0.565, 0.596, 0.627, 1);
    const gfx::Color translucentGrey = grey.withAlphaComponent(0.2);

    gfx::Path pieces = artwork::outlinePath(frame, button_glyphs::kMapPieces);
    translucentGrey.setFill();
    pieces.fill();
    grey.setStroke();
    pieces.lineWidth = button_glyphs::kMapLineWidth;
    pieces.stroke();

    gfx::Path rim = gfx::Path::oval(button_glyphs::kRim.in(frame));
    rim.lineWidth = button_glyphs::kMapLineWidth;
    rim.stroke();

    blue.setFill();
    gfx::Path::oval(button_glyphs::kMapDisc.in(frame)).fill();

    gfx::Path arrow = artwork::outlinePath(frame, button_glyphs::kArrow);
    arrow.usesEvenOddFillRule = true;
    white.setFill();
    arrow.fill();
    white.setStroke();
    arrow.lineWidth = button_glyphs::kArrowLineWidth;
    arrow.lineJoinStyle = gfx::LineJoin::round;
    arrow.stroke();
}

void drawRederezoIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    const gfx::Rect fitted = aspectFitRect({0, 0, button_glyphs::kDesignSide,
                                            button_glyphs::kDesignSide}, frame);
    const double sx = fitted.width() / button_glyphs::kDesignSide, sy = fitted.height() / button_glyphs::kDesignSide;
    // A zero or NaN scale (a frame with no area, or NaN in it) leaves nothing to draw.
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy) ||
        !std::isfinite(fitted.minX()) || !std::isfinite(fitted.minY()))
        return;

    ctx->saveGState();
    ctx->translateCTM(fitted.minX(), fitted.minY());
    ctx->scaleCTM(sx, sy);
    gfx::Path peaks = artwork::outlinePath(artwork::kPointUnits, button_glyphs::kPeaks);
    peaks.usesEvenOddFillRule = true;
    gfx::Color::white().setFill();
    peaks.fill();
    ctx->restoreGState();
}

namespace artwork {

std::vector<IconEntry> buttonGlyphIcons() {
    return {
        {"drawCloseButtonIcon", {32, 32}, [](const gfx::Rect& f) { drawCloseButtonIcon(f); }},
        {"drawDeleteButtonIcon", {32, 32}, [](const gfx::Rect& f) { drawDeleteButtonIcon(f); }},
        {"drawMapLocationIcon", {48, 48}, [](const gfx::Rect& f) { drawMapLocationIcon(f); }},
        {"drawRederezoIcon", {32, 32}, [](const gfx::Rect& f) { drawRederezoIcon(f); }},
        {"drawRederezoIcon (metadata panel)", {40, 40},
         [](const gfx::Rect& f) { drawRederezoIcon(f); }},
    };
}

}  // namespace artwork
