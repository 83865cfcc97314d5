/*
 * Paints the track by asking segments() for rectangles in the view's own bounds and filling each
 * in dark grey; the clear, non-opaque background lets whatever lies behind show through the gap.
 */
#include "manual_screens/AdjuterBar.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

AdjuterBar::AdjuterBar(int barOrientation, bool cutout) : ui::View(gfx::Rect{}), orientation(barOrientation), hasCutout(cutout) {
    setBackgroundColor(gfx::Color::fromWhite(0, 0));
    setOpaque(false);
}

AdjuterBar::AdjuterBar() : AdjuterBar(1, true) {}

std::vector<gfx::Rect> AdjuterBar::segments(gfx::Size size) const {
    const double w = size.width;
    const double h = size.height;
    if (!hasCutout) return {{0, 0, w, h}};
    // With a width of 100 the halves run from 0 to 47 and from 53 to 100, so the gap is centred on
    // 50.
    if (orientation == 1) return {{0, 0, w / 2 - 3, h}, {w / 2 + 3, 0, w / 2 - 3, h}};
    return {{0, 0, w, h / 2 - 3}, {0, h / 2 + 3, w, h / 2 - 3}};
}

void AdjuterBar::draw(const gfx::Rect& rect) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    ctx->setFillColor(gfx::Color::fromWhite(0.2, 1));
    for (const auto& segment : segments(bounds().size)) ctx->fillPath(gfx::Path::roundedRect(segment, 1));
}
