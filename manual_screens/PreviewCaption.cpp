/*
 * Looks up the caption colour, with a 0.6 grey as fallback, and centres the shadow so that it
 * surrounds the text evenly.
 */
#include "manual_screens/PreviewCaption.h"

gfx::Color PreviewCaption::subtitle() {
    return gfx::Color::named("Subtitle").value_or(gfx::Color::fromWhite(0.6, 1)).resolved(gfx::InterfaceStyle::dark);
}

void PreviewCaption::addShadow(layers::Layer& caption) {
    caption.setShadowColor(gfx::Color::black());
    caption.setShadowOpacity(1);
    caption.setShadowOffset({0, 0});
    caption.setShadowRadius(2.5);
}
