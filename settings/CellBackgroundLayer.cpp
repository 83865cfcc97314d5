/*
 * Gives the layer its whole look once, at construction; the contents scale follows the main
 * screen, and is left alone if there is none.
 */
#include "settings/CellBackgroundLayer.h"

#include "platform/gfx/Color.h"
#include "platform/ui/Screen.h"

CellBackgroundLayer::CellBackgroundLayer() {
    setBackgroundColor(gfx::Color::fromWhite(1, 0.05));
    setBorderColor(gfx::Color::fromWhite(1, 0.05));
    setBorderWidth(0.5);
    setCornerRadius(8);
    setCornerCurve(layers::CornerCurve::continuous);
    if (const auto screen = ui::Screen::main()) setContentsScale(screen->scale());
}
