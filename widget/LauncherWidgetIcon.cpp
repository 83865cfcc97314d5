/*
 * Paints the mark back to front, each shape over the last, with sizes derived from the canvas
 * side. The 20-point inset leaves a 280-point square for ring and bars.
 */
#include "widget/LauncherWidgetIcon.h"

#include <cmath>
#include <numbers>

namespace widget {

void drawLauncherWidgetIcon(gfx::Context& context) {
    const gfx::Color faint = gfx::Color::fromWhite(1, 0.15);
    const gfx::Color track = gfx::Color::fromWhite(1, 0.3);
    const gfx::Color white = gfx::Color::white();
    const gfx::Rect canvas(0, 0, kLauncherIconCanvas, kLauncherIconCanvas);
    const gfx::Rect r = canvas.insetBy(20, 20);
    const double w = r.width();
    const double h = r.height();

    // Disc.
    context.setFillColor(faint);
    context.fillPath(gfx::Path::oval(canvas.insetBy(2, 2)));

    // Track.
    gfx::Path ring = gfx::Path::oval({r.minX(), r.minY(), std::floor(w + 0.5), std::floor(h + 0.5)});
    ring.lineWidth = 16;
    context.setStrokeColor(track);
    context.strokePath(ring);

    // Progress arc over the left half, from the bottom to the top.
    gfx::Path arc = gfx::Path::arc(r.center(), w * 0.5, -3 * std::numbers::pi / 2, -std::numbers::pi / 2, true);
    arc.lineWidth = 16;
    arc.lineCapStyle = gfx::LineCap::round;
    context.setStrokeColor(white);
    context.strokePath(arc);

    // Bars.
    const double barWidth = std::floor(w * 0.54762) - std::floor(w * 0.45238);
    const double top = r.minY() + std::floor(h * 0.2619) + 0.5;
    const double barHeight = std::floor(h * 0.7381) - std::floor(h * 0.2619);
    context.setFillColor(white);
    for (double f : {0.2619, 0.45238, 0.64286}) {
        const double left = r.minX() + std::floor(w * f) + 0.5;
        context.fillPath(gfx::Path::roundedRect({left, top, barWidth, barHeight}, barWidth / 2));
    }
}

}  // namespace widget
