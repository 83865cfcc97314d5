#include "artwork/AutoLockIcons.h"

#include "artwork/IconGeometry.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <cmath>
#include <iterator>
#include <optional>

namespace {

struct Fraction {
    double x;
    double y;
};

// A snapped box given by its left, top, right and bottom fractions of a rectangle.
struct Band {
    double left;
    double top;
    double right;
    double bottom;
    gfx::Rect in(const gfx::Rect& r) const {
        return artwork::snappedBox(r, left, top, right, bottom);
    }
};

// The Auto letter: up the left leg to the flat top, down the right leg to its foot, back up to
// the crossbar, across it and down the left leg again, then closed.
constexpr Fraction kAutoLetter[] = {
    {0.375, 0.675},  {0.485, 0.325},  {0.515, 0.325}, {0.625, 0.675},
    {0.598, 0.5875}, {0.403, 0.5875}, {0.375, 0.675},
};
constexpr double kAutoLetterLineWidth = 2;

// The closed padlock of the lock icon, in its own group of the frame.
constexpr Band kLockGroup{0.325, 0.275, 0.675, 0.75};
constexpr Band kLockBody{0, 0.42105, 1, 1};
constexpr Band kLockShackle{0.21429, 0, 0.78571, 0.84211};

// The padlock set in a group rectangle: open (with the gap) and at the side of a value picture.
constexpr Band kPadlockBody{0.20833, 0.45833, 0.79167, 0.91667};
constexpr Band kPadlockShackle{0.33333, 0.125, 0.66667, 0.79167};
// The gap cut from the shackle's right leg: snapped across, on half points down.
constexpr double kGapLeft = 0.58333, kGapRight = 0.75;
constexpr double kGapTop = 0.27083, kGapBottom = 0.52083;

constexpr double kBodyRadius = 2.25;
constexpr double kShackleRadius = 4;
constexpr double kShackleWidth = 2;

// Translate by 0.07 of the width on both axes, then scale by 0.86.
void translateThenScale(gfx::Context& ctx, const gfx::Rect& frame) {
    ctx.translateCTM(0.07 * frame.width(), 0.07 * frame.width());
    ctx.scaleCTM(0.86, 0.86);
}

void paintAutoLetter(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& line) {
    translateThenScale(ctx, frame);
    gfx::Path letter;
    letter.moveTo(artwork::freePoint(frame, kAutoLetter[0].x, kAutoLetter[0].y));
    for (std::size_t i = 1; i < std::size(kAutoLetter); ++i)
        letter.lineTo(artwork::freePoint(frame, kAutoLetter[i].x, kAutoLetter[i].y));
    letter.closePath();
    line.setStroke();
    letter.lineWidth = kAutoLetterLineWidth;
    letter.lineJoinStyle = gfx::LineJoin::round;
    letter.stroke();
}

void paintUnlock(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& line) {
    const gfx::Rect group = artwork::snappedBox(frame, 0.2, 0.2, 0.8, 0.8);
    translateThenScale(ctx, frame);
    artwork::drawOpenPadlock(group, line);
}

gfx::Path padlockBody(const gfx::Rect& group) {
    return gfx::Path::roundedRect(kPadlockBody.in(group), kBodyRadius);
}

gfx::Path padlockShackle(const gfx::Rect& group) {
    gfx::Path shackle = gfx::Path::roundedRect(kPadlockShackle.in(group), kShackleRadius);
    shackle.lineWidth = kShackleWidth;
    return shackle;
}

}  // namespace

void drawControlStripAutoIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    const std::optional<gfx::Color> line = artwork::assetColor("GreyBright");
    if (!line) return;
    paintAutoLetter(*ctx, frame, *line);
}

void drawPreviewButtonAutoIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    paintAutoLetter(*ctx, frame, gfx::Color(1, 1, 1, 1));
}

// The strip and preview padlocks are the same picture in the same colour.
void drawControlStripLockIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    const std::optional<gfx::Color> orange = artwork::assetColor("Orange");
    if (!orange) return;

    const gfx::Rect group = kLockGroup.in(frame);
    ctx->scaleCTM(0.9, 0.9);
    ctx->translateCTM(0.05 * frame.width(), 0.05 * frame.width());

    const gfx::Path body = gfx::Path::roundedRect(kLockBody.in(group), kBodyRadius);
    orange->setFill();
    body.fill();

    gfx::Path shackle = gfx::Path::roundedRect(kLockShackle.in(group), kShackleRadius);
    orange->setStroke();
    shackle.lineWidth = kShackleWidth;
    shackle.stroke();
}

void drawPreviewButtonLockIcon(const gfx::Rect& frame) { drawControlStripLockIcon(frame); }

void drawControlStripUnlockIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    const std::optional<gfx::Color> line = artwork::assetColor("GreyBright");
    if (!line) return;
    paintUnlock(*ctx, frame, *line);
}

void drawPreviewButtonUnlockIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    paintUnlock(*ctx, frame, gfx::Color(1, 1, 1, 1));
}

namespace artwork {

void drawOpenPadlock(const gfx::Rect& group, const gfx::Color& color) {
    const auto ctx = iconContext();
    if (!ctx) return;

    // The body is painted outside the layer, so the gap erased below leaves it whole.
    color.setFill();
    padlockBody(group).fill();

    ctx->saveGState();
    ctx->beginTransparencyLayer();

    color.setStroke();
    padlockShackle(group).stroke();

    ctx->saveGState();
    ctx->setBlendMode(gfx::BlendMode::destinationOut);
    const double left = snappedEdge(group.minX(), group.width(), kGapLeft);
    const double right = snappedEdge(group.minX(), group.width(), kGapRight);
    const double top = halfPointEdge(group.minY(), group.height(), kGapTop);
    const double height =
        std::floor(group.height() * kGapBottom) - std::floor(group.height() * kGapTop);
    color.setFill();
    gfx::Path::rect({left, top, right - left, height}).fill();

    ctx->restoreGState();
    ctx->endTransparencyLayer();
    ctx->restoreGState();
}

void drawSidePadlock(const gfx::Rect& group, const gfx::Color& color) {
    color.setFill();
    padlockBody(group).fill();
    color.setStroke();
    padlockShackle(group).stroke();
}

std::vector<IconEntry> autoLockIcons() {
    const gfx::Size box{40, 40};
    return {
        {"drawControlStripAutoIcon", box, drawControlStripAutoIcon},
        {"drawPreviewButtonAutoIcon", box, drawPreviewButtonAutoIcon},
        {"drawControlStripLockIcon", box, drawControlStripLockIcon},
        {"drawPreviewButtonLockIcon", box, drawPreviewButtonLockIcon},
        {"drawControlStripUnlockIcon", box, drawControlStripUnlockIcon},
        {"drawPreviewButtonUnlockIcon", box, drawPreviewButtonUnlockIcon},
        // The auto/lock buttons draw the letter, then the padlock under the letter's transform.
        {"drawControlStripAutoIcon+drawControlStripLockIcon", box,
         [](const gfx::Rect& f) {
             drawControlStripAutoIcon(f);
             drawControlStripLockIcon(f);
         }},
        {"drawPreviewButtonAutoIcon+drawPreviewButtonLockIcon", box,
         [](const gfx::Rect& f) {
             drawPreviewButtonAutoIcon(f);
             drawPreviewButtonLockIcon(f);
         }},
    };
}

}  // namespace artwork
