#include "artwork/IsoDurationLockIcons.h"

#include "artwork/AutoLockIcons.h"
#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/IsoDurationValueIcons.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <optional>

namespace {

enum class Quantity { iso, duration };

// Two groups side by side, each a third of the frame wide and 0.6 of it high.
constexpr double kLeftNear = 0.11111, kLeftFar = 0.44444;
constexpr double kRightNear = 0.55556, kRightFar = 0.88889;
constexpr double kTop = 0.2, kBottom = 0.8;

// The lock-open icon, measured in the frame; its shackle and gap in the shackle group S.
constexpr double kBodyLeft = 0.325, kBodyTop = 0.475, kBodyRight = 0.675, kBodyBottom = 0.75;
constexpr double kShackleGroupLeft = 0.4, kShackleGroupTop = 0.275;
constexpr double kShackleGroupRight = 0.65, kShackleGroupBottom = 0.675;
constexpr double kShackleRight = 0.8;
constexpr artwork::ShackleGap kGap{0.6, 0.21875, 1, 0.59375};
constexpr double kBodyRadius = 2.25;
constexpr double kShackleRadius = 4;
constexpr double kShackleWidth = 2;

// ISO: the padlock left of the dot ramp. Duration: the dial left of the padlock.
void paintLockIcon(gfx::Context& ctx, const gfx::Rect& frame, double lineWidth,
                   const gfx::Color& orange, const gfx::Color& line, Quantity quantity) {
    const gfx::Rect left = artwork::snappedBox(frame, kLeftNear, kTop, kLeftFar, kBottom);
    const gfx::Rect right = artwork::snappedBox(frame, kRightNear, kTop, kRightFar, kBottom);
    artwork::scaleThenTranslate(ctx, 0.9, 0.05 * frame.width(), 0.05 * frame.height());

    if (quantity == Quantity::iso) {
        artwork::drawSidePadlock(left, orange);
        artwork::drawIsoDotRamp(right, lineWidth, line);
    } else {
        artwork::drawDurationDial(left, lineWidth, line);
        artwork::drawSidePadlock(right, orange);
    }
}

// The padlock is "Orange" in both sets; the strip draws the value picture in "GreyBright".
void paintStrip(const gfx::Rect& frame, double lineWidth, Quantity quantity) {
    const auto canvas = artwork::IconCanvas::withAssetColor("Orange");
    if (!canvas) return;
    const std::optional<gfx::Color> line = artwork::assetColor("GreyBright");
    if (!line) return;
    paintLockIcon(*canvas->ctx, frame, lineWidth, canvas->color, *line, quantity);
}

void paintPreview(const gfx::Rect& frame, double lineWidth, Quantity quantity) {
    if (const auto canvas = artwork::IconCanvas::withAssetColor("Orange"))
        paintLockIcon(*canvas->ctx, frame, lineWidth, canvas->color,
                      artwork::isoDurationPreviewLineColor(), quantity);
}

}  // namespace

void drawControlStripIsoLockIcon(const gfx::Rect& frame, double lineWidth) {
    paintStrip(frame, lineWidth, Quantity::iso);
}

void drawPreviewButtonIsoLockIcon(const gfx::Rect& frame, double lineWidth) {
    paintPreview(frame, lineWidth, Quantity::iso);
}

void drawControlStripDurationLockIcon(const gfx::Rect& frame, double lineWidth) {
    paintStrip(frame, lineWidth, Quantity::duration);
}

void drawPreviewButtonDurationLockIcon(const gfx::Rect& frame, double lineWidth) {
    paintPreview(frame, lineWidth, Quantity::duration);
}

// White in both sets, so the strip and preview routines are the same drawing.
void drawControlStripDurationLockOpenIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    const gfx::Color white(1, 1, 1, 1);
    artwork::scaleThenTranslate(*ctx, 0.9, 0.05 * frame.width(), 0.05 * frame.width());

    const gfx::Path body = gfx::Path::roundedRect(
        artwork::snappedBox(frame, kBodyLeft, kBodyTop, kBodyRight, kBodyBottom), kBodyRadius);
    white.setFill();
    body.fill();

    // The shackle goes into a layer of its own, so erasing its gap leaves the body and whatever
    // lies beneath the icon untouched.
    const gfx::Rect group = artwork::snappedBox(frame, kShackleGroupLeft, kShackleGroupTop,
                                                kShackleGroupRight, kShackleGroupBottom);
    gfx::Path shackle =
        gfx::Path::roundedRect(artwork::snappedBox(group, 0, 0, kShackleRight, 1), kShackleRadius);
    shackle.lineWidth = kShackleWidth;
    artwork::strokeShackleWithGap(*ctx, shackle, group, kGap, white);
}

void drawPreviewButtonDurationLockOpenIcon(const gfx::Rect& frame) {
    drawControlStripDurationLockOpenIcon(frame);
}

namespace artwork {

std::vector<IconEntry> isoDurationLockIcons() {
    const gfx::Size rect{72, 40};
    const gfx::Size box{40, 40};
    return {
        {"drawControlStripIsoLockIcon", rect, withLineWidth(drawControlStripIsoLockIcon, 2)},
        {"drawPreviewButtonIsoLockIcon", rect, withLineWidth(drawPreviewButtonIsoLockIcon, 2)},
        {"drawControlStripDurationLockIcon", rect,
         withLineWidth(drawControlStripDurationLockIcon, 2)},
        {"drawPreviewButtonDurationLockIcon", rect,
         withLineWidth(drawPreviewButtonDurationLockIcon, 2)},
        {"drawControlStripDurationLockOpenIcon", box, drawControlStripDurationLockOpenIcon},
        {"drawPreviewButtonDurationLockOpenIcon", box, drawPreviewButtonDurationLockOpenIcon},
    };
}

}  // namespace artwork
