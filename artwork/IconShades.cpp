#include "artwork/IconShades.h"

#include "artwork/IconGeometry.h"
#include "platform/ui/Screen.h"

namespace artwork {

gfx::Color shadeWithBrightness(const gfx::Color& color, double brightness) {
    double hue = 1, saturation = 1, ignored = 0, alpha = 1;
    color.getHue(&hue, &saturation, &ignored, &alpha);
    return gfx::Color::fromHSB(hue, saturation, brightness, color.alpha());
}

gfx::Color blendTowardBlack(const gfx::Color& color, double fraction) {
    return shadowTone(color, 1 - fraction);
}

gfx::Color slateGrey() { return gfx::Color(0.565, 0.596, 0.627, 1); }

gfx::Color interfaceInk() {
    const bool dark =
        ui::Screen::main()->traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
    return dark ? gfx::Color::fromWhite(1, 1) : gfx::Color::fromWhite(0, 1);
}

}  // namespace artwork
