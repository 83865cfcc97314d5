/*
 * Derives darker companions of a colour and gathers what a two-tone icon needs: context, base
 * colour and shade. The two begin functions share one path, in which the shade is computed only
 * after the context and the asset colour are found.
 */
#include "artwork/IconShades.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconGeometry.h"
#include "platform/ui/Screen.h"

namespace artwork {

gfx::Color shadeWithBrightness(const gfx::Color& color, double brightness) {
    double hue = 1, saturation = 1, ignored = 0, alpha = 1;
    color.getHue(&hue, &saturation, &ignored, &alpha);
    return gfx::Color::fromHSB(hue, saturation, brightness, color.alpha());
}

// The fraction is the share of black, so 0.3 keeps 0.7 of each component.
gfx::Color blendTowardBlack(const gfx::Color& color, double fraction) {
    return shadowTone(color, 1 - fraction);
}

gfx::Color slateGrey() { return gfx::Color(0.565, 0.596, 0.627, 1); }

// The style is read at each call, so a stored result does not follow a later switch of appearance.
gfx::Color interfaceInk() {
    const bool dark =
        ui::Screen::main()->traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
    return dark ? gfx::Color::fromWhite(1, 1) : gfx::Color::fromWhite(0, 1);
}

std::optional<ShadedIconStart> beginShadedIcon(std::string_view routine, const gfx::Rect& frame,
                                               std::string_view colorName,
                                               const std::function<gfx::Color(const gfx::Color&)>& shadeOf) {
    auto ctx = beginIcon(routine, frame);
    if (!ctx) return std::nullopt;
    const auto color = assetColor(colorName);
    if (!color) return std::nullopt;
    return ShadedIconStart{std::move(ctx), *color, shadeOf(*color)};
}

std::optional<ShadedIconStart> beginOrangeTwoToneIcon(std::string_view routine, const gfx::Rect& frame) {
    return beginShadedIcon(routine, frame, "Orange",
                           [](const gfx::Color& orange) { return shadeWithBrightness(orange, 0.4); });
}

}  // namespace artwork
