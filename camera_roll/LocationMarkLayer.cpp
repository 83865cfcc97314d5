/*
 * Draws the mark for a photo's place: a blue circle in a white ring and, with showCompass_ set, a
 * cone that fades outwards. The coordinates are fixed, so the drawing fits a layer of 100 by 100.
 */
#include "camera_roll/LocationMarkLayer.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Path.h"

LocationMarkLayer::LocationMarkLayer() {
    // The base draws only layers with a draw hook; drawInContext does the work.
    drawHook = [](layers::Layer&, gfx::Context&) {};
}

void LocationMarkLayer::drawInContext(gfx::Context& ctx) {
    layers::Layer::drawInContext(ctx);
    const gfx::Color blue = gfx::Color::fromHSB(0.587, 1, 1, 1);
    if (showCompass_) {
        ctx.saveGState();
        gfx::Path cone;
        cone.moveTo({10, 0});
        cone.lineTo({41.5, 58});
        cone.lineTo({58.5, 58});
        cone.lineTo({90, 0});
        cone.lineTo({0, 0});
        cone.closePath();
        cone.append(gfx::Path::oval({42, 42, 16, 16}));
        ctx.clipToPath(cone);
        // Clips intersect, so the cone ends at this circle's edge.
        ctx.clipToPath(gfx::Path::oval({0, 0, 100, 100}));
        // The opacity is 0.6 out to radius 25, then falls to 0.1 at 50.
        const gfx::Gradient gradient({gfx::Color::fromHSB(0.587, 1, 1, 0.6), gfx::Color::fromHSB(0.587, 1, 1, 0.1)}, {0.5, 1});
        ctx.drawRadialGradient(gradient, {50, 50}, 0, {50, 50}, 50, 0);
        ctx.restoreGState();
    }
    gfx::Path dot = gfx::Path::oval({43, 43, 14, 14});
    dot.lineWidth = 6;
    ctx.setStrokeColor(blue);
    ctx.strokePath(dot);
    // Drawn last, since the blue stroke covers radii 4 to 10 and the white one 8.5 to 11.5.
    gfx::Path ring = gfx::Path::oval({40, 40, 20, 20});
    ring.lineWidth = 3;
    ctx.setStrokeColor(gfx::Color::white());
    ctx.strokePath(ring);
}

std::shared_ptr<layers::Layer> LocationMarkLayer::clone() const {
    auto copy = std::make_shared<LocationMarkLayer>();
    copy->setFrame(frame());
    copy->setContentsScale(contentsScale());
    return copy;
}
