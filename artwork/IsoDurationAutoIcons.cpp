#include "artwork/IsoDurationAutoIcons.h"

#include "artwork/AutoLockIcons.h"
#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/IsoDurationValueIcons.h"
#include "platform/gfx/Context.h"

namespace {

enum class Quantity { iso, duration };

// Two groups side by side, each a third of the frame wide and 0.6 of it high.
constexpr double kLeftNear = 0.11111, kLeftFar = 0.44444;
constexpr double kRightNear = 0.55556, kRightFar = 0.88889;
constexpr double kTop = 0.2, kBottom = 0.8;

// ISO: the open padlock left of the dot ramp. Duration: the dial left of the open padlock.
void paintAutoIcon(gfx::Context& ctx, const gfx::Rect& frame, double lineWidth,
                   const gfx::Color& line, Quantity quantity) {
    const gfx::Rect left = artwork::snappedBox(frame, kLeftNear, kTop, kLeftFar, kBottom);
    const gfx::Rect right = artwork::snappedBox(frame, kRightNear, kTop, kRightFar, kBottom);

    artwork::scaleThenTranslate(ctx, 0.9, 0.05 * frame.width(), 0.05 * frame.height());
    const gfx::Color white(1, 1, 1, 1);

    if (quantity == Quantity::iso) {
        artwork::drawOpenPadlock(left, white);
        artwork::drawIsoDotRamp(right, lineWidth, line);
    } else {
        artwork::drawDurationDial(left, lineWidth, line);
        artwork::drawOpenPadlock(right, white);
    }
}

void paintStrip(const gfx::Rect& frame, double lineWidth, Quantity quantity) {
    if (const auto canvas = artwork::IconCanvas::withAssetColor("GreyBright"))
        paintAutoIcon(*canvas->ctx, frame, lineWidth, canvas->color, quantity);
}

void paintPreview(const gfx::Rect& frame, double lineWidth, Quantity quantity) {
    if (const auto canvas = artwork::IconCanvas::withColor(artwork::isoDurationPreviewLineColor()))
        paintAutoIcon(*canvas->ctx, frame, lineWidth, canvas->color, quantity);
}

}  // namespace

void drawControlStripIsoAutoIcon(const gfx::Rect& frame, double lineWidth) {
    paintStrip(frame, lineWidth, Quantity::iso);
}

void drawPreviewButtonIsoAutoIcon(const gfx::Rect& frame, double lineWidth) {
    paintPreview(frame, lineWidth, Quantity::iso);
}

void drawControlStripDurationAutoIcon(const gfx::Rect& frame, double lineWidth) {
    paintStrip(frame, lineWidth, Quantity::duration);
}

void drawPreviewButtonDurationAutoIcon(const gfx::Rect& frame, double lineWidth) {
    paintPreview(frame, lineWidth, Quantity::duration);
}

namespace artwork {

std::vector<IconEntry> isoDurationAutoIcons() {
    const gfx::Size rect{72, 40};
    return {
        {"drawControlStripIsoAutoIcon", rect, withLineWidth(drawControlStripIsoAutoIcon, 2)},
        {"drawPreviewButtonIsoAutoIcon", rect, withLineWidth(drawPreviewButtonIsoAutoIcon, 2)},
        {"drawControlStripDurationAutoIcon", rect,
         withLineWidth(drawControlStripDurationAutoIcon, 2)},
        {"drawPreviewButtonDurationAutoIcon", rect,
         withLineWidth(drawPreviewButtonDurationAutoIcon, 2)},
    };
}

}  // namespace artwork
