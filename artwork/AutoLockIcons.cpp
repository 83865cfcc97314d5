#include "artwork/AutoLockIcons.h"

#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <cmath>

namespace auto_lock_icons {

using namespace artwork::outline_steps;

using artwork::BoxFractions;

// The Auto letter: up the left leg to the flat top, down the right leg to its foot, back up to
// the crossbar, across it and down the left leg again, then closed.
constexpr artwork::OutlineRow kAutoLetter[] = {
    {M, 0.375, 0.675},  {L, 0.485, 0.325},  {L, 0.515, 0.325}, {L, 0.625, 0.675},
    {L, 0.598, 0.5875}, {L, 0.403, 0.5875}, {L, 0.375, 0.675}, {Z},
};
constexpr double kAutoLetterLineWidth = 2;

// The closed padlock of the lock icon, in its own group of the frame.
constexpr BoxFractions kLockGroup{0.325, 0.275, 0.675, 0.75};
constexpr BoxFractions kLockBody{0, 0.42105, 1, 1};
constexpr BoxFractions kLockShackle{0.21429, 0, 0.78571, 0.84211};

// The open padlock of the unlock icon in its group of the frame.
constexpr BoxFractions kUnlockGroup{0.2, 0.2, 0.8, 0.8};

// The padlock set in a group rectangle: open (with the gap) and at the side of a value picture.
constexpr BoxFractions kPadlockBody{0.20833, 0.45833, 0.79167, 0.91667};
constexpr BoxFractions kPadlockShackle{0.33333, 0.125, 0.66667, 0.79167};
// The gap cut from the shackle's right leg.
constexpr artwork::ShackleGap kGap{0.58333, 0.27083, 0.75, 0.52083};

// The letter and the open padlock: translate by 0.07 of the width on both axes, then scale by
// 0.86.
void applyLetterTransform(gfx::Context& ctx, const gfx::Rect& frame) {
    artwork::translateThenScale(ctx, 0.07 * frame.width(), 0.07 * frame.width(), 0.86);
}

void paintAutoLetter(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& line) {
    applyLetterTransform(ctx, frame);
    gfx::Path letter = artwork::outlinePath(frame, kAutoLetter);
    line.setStroke();
    letter.lineWidth = kAutoLetterLineWidth;
    letter.lineJoinStyle = gfx::LineJoin::round;
    letter.stroke();
}

void paintUnlock(gfx::Context& ctx, const gfx::Rect& frame, const gfx::Color& line) {
    const gfx::Rect group = artwork::snappedBox(frame, kUnlockGroup);
    applyLetterTransform(ctx, frame);
    artwork::drawOpenPadlock(group, line);
}

// A closed padlock: the body filled and the shackle stroked in color.
void paintPadlock(const gfx::Rect& body, const gfx::Rect& shackle, const gfx::Color& color) {
    color.setFill();
    artwork::padlockBody(body).fill();
    color.setStroke();
    artwork::padlockShackle(shackle).stroke();
}

}  // namespace auto_lock_icons

// The strip set draws the letter and the open padlock in "GreyBright", the preview set in white.
void drawControlStripAutoIcon(const gfx::Rect& frame) {
    if (const auto canvas = artwork::IconCanvas::forIconSet(true))
        auto_lock_icons::paintAutoLetter(*canvas->ctx, frame, canvas->color);
}

void drawPreviewButtonAutoIcon(const gfx::Rect& frame) {
    if (const auto canvas = artwork::IconCanvas::forIconSet(false))
        auto_lock_icons::paintAutoLetter(*canvas->ctx, frame, canvas->color);
}

// The strip and preview padlocks are the same picture in the same colour.
void drawControlStripLockIcon(const gfx::Rect& frame) {
    const auto canvas = artwork::IconCanvas::withAssetColor("Orange");
    if (!canvas) return;
    const gfx::Color& orange = canvas->color;

    const gfx::Rect group = artwork::snappedBox(frame, auto_lock_icons::kLockGroup);
    artwork::scaleThenTranslate(*canvas->ctx, 0.9, 0.05 * frame.width(), 0.05 * frame.width());
    auto_lock_icons::paintPadlock(artwork::snappedBox(group, auto_lock_icons::kLockBody),
                                  artwork::snappedBox(group, auto_lock_icons::kLockShackle),
                 orange);
}

void drawPreviewButtonLockIcon(const gfx::Rect& frame) { drawControlStripLockIcon(frame); }

void drawControlStripUnlockIcon(const gfx::Rect& frame) {
    if (const auto canvas = artwork::IconCanvas::forIconSet(true))
        auto_lock_icons::paintUnlock(*canvas->ctx, frame, canvas->color);
}

void drawPreviewButtonUnlockIcon(const gfx::Rect& frame) {
    if (const auto canvas = artwork::IconCanvas::forIconSet(false))
        auto_lock_icons::paintUnlock(*canvas->ctx, frame, canvas->color);
}

namespace artwork {

gfx::Path padlockBody(const gfx::Rect& box) { return gfx::Path::roundedRect(box, 2.25); }

gfx::Path padlockShackle(const gfx::Rect& box) {
    gfx::Path shackle = gfx::Path::roundedRect(box, 4);
    shackle.lineWidth = 2;
    return shackle;
}

void drawOpenPadlock(const gfx::Rect& group, const gfx::Color& color) {
    const auto ctx = iconContext();
    if (!ctx) return;

    // The body is painted outside the layer, so the gap erased below leaves it whole.
    color.setFill();
    padlockBody(snappedBox(group, auto_lock_icons::kPadlockBody)).fill();
    strokeShackleWithGap(*ctx, padlockShackle(snappedBox(group, auto_lock_icons::kPadlockShackle)),
                         group, auto_lock_icons::kGap,
                         color);
}

void strokeShackleWithGap(gfx::Context& ctx, const gfx::Path& shackle, const gfx::Rect& gapGroup,
                          const ShackleGap& gap, const gfx::Color& color) {
    ctx.saveGState();
    ctx.beginTransparencyLayer();

    color.setStroke();
    shackle.stroke();

    ctx.saveGState();
    ctx.setBlendMode(gfx::BlendMode::destinationOut);
    const double left = snappedEdge(gapGroup.minX(), gapGroup.width(), gap.left);
    const double right = snappedEdge(gapGroup.minX(), gapGroup.width(), gap.right);
    const double top = halfPointEdge(gapGroup.minY(), gapGroup.height(), gap.top);
    const double height =
        std::floor(gapGroup.height() * gap.bottom) - std::floor(gapGroup.height() * gap.top);
    color.setFill();
    gfx::Path::rect({left, top, right - left, height}).fill();

    ctx.restoreGState();
    ctx.endTransparencyLayer();
    ctx.restoreGState();
}

void drawSidePadlock(const gfx::Rect& group, const gfx::Color& color) {
    auto_lock_icons::paintPadlock(snappedBox(group, auto_lock_icons::kPadlockBody),
                                  snappedBox(group, auto_lock_icons::kPadlockShackle), color);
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
