/*
 * Holds the table that gives each blur style its radius and its light and dark tints, and answers
 * an effect's questions from it. An effect stores only its style, so radius and tint are looked up
 * anew at each call. A style whose two tints are equal yields a plain colour; one whose tints
 * differ yields a dynamic colour that picks between them.
 */
#include "platform/ui/BlurEffect.h"

namespace ui {

namespace blur_effect {

struct Look {
    double radius;
    gfx::Color light;
    gfx::Color dark;
};

// Radius and tint of each style: the light and dark tints are the same for a style that does
// not adapt to the interface style.
Look lookOf(BlurEffect::Style style) {
    using S = BlurEffect::Style;
    // These two washes serve the light, dark and regular styles: regular takes white at 0.6
    // opacity in the light interface and dark grey at 0.73 in the dark one.
    const gfx::Color white = gfx::Color::fromWhite(0.97, 0.6);
    const gfx::Color darkGray = gfx::Color::fromWhite(0.11, 0.73);
    switch (style) {
        case S::extraLight: return {20, gfx::Color::fromWhite(0.97, 0.8), gfx::Color::fromWhite(0.97, 0.8)};
        case S::light: return {20, white, white};
        case S::dark: return {20, darkGray, darkGray};
        case S::regular: return {20, white, darkGray};
        case S::prominent: return {20, gfx::Color::fromWhite(0.97, 0.8), gfx::Color::fromWhite(0.11, 0.8)};
        // From ultra-thin to thick, the radius grows 12, 16, 20, 24 and the light wash 0.3, 0.5,
        // 0.7, 0.85, so a thicker material hides more of what lies behind.
        case S::systemUltraThinMaterial: return {12, gfx::Color::fromWhite(0.97, 0.3), gfx::Color::fromWhite(0.1, 0.4)};
        case S::systemThinMaterial: return {16, gfx::Color::fromWhite(0.97, 0.5), gfx::Color::fromWhite(0.1, 0.55)};
        case S::systemMaterial: return {20, gfx::Color::fromWhite(0.97, 0.7), gfx::Color::fromWhite(0.1, 0.7)};
        case S::systemThickMaterial: return {24, gfx::Color::fromWhite(0.97, 0.85), gfx::Color::fromWhite(0.1, 0.85)};
        case S::systemChromeMaterial: return {20, gfx::Color::fromWhite(0.95, 0.75), gfx::Color::fromWhite(0.15, 0.75)};
        // The Light materials repeat the light half of their unsuffixed namesakes in both places,
        // so a change to one of those belongs here too.
        case S::systemUltraThinMaterialLight: return {12, gfx::Color::fromWhite(0.97, 0.3), gfx::Color::fromWhite(0.97, 0.3)};
        case S::systemThinMaterialLight: return {16, gfx::Color::fromWhite(0.97, 0.5), gfx::Color::fromWhite(0.97, 0.5)};
        case S::systemMaterialLight: return {20, gfx::Color::fromWhite(0.97, 0.7), gfx::Color::fromWhite(0.97, 0.7)};
        case S::systemThickMaterialLight: return {24, gfx::Color::fromWhite(0.97, 0.85), gfx::Color::fromWhite(0.97, 0.85)};
        case S::systemChromeMaterialLight: return {20, gfx::Color::fromWhite(0.95, 0.75), gfx::Color::fromWhite(0.95, 0.75)};
        // The Dark materials likewise repeat the dark half.
        case S::systemUltraThinMaterialDark: return {12, gfx::Color::fromWhite(0.1, 0.4), gfx::Color::fromWhite(0.1, 0.4)};
        case S::systemThinMaterialDark: return {16, gfx::Color::fromWhite(0.1, 0.55), gfx::Color::fromWhite(0.1, 0.55)};
        case S::systemMaterialDark: return {20, gfx::Color::fromWhite(0.1, 0.7), gfx::Color::fromWhite(0.1, 0.7)};
        case S::systemThickMaterialDark: return {24, gfx::Color::fromWhite(0.1, 0.85), gfx::Color::fromWhite(0.1, 0.85)};
        case S::systemChromeMaterialDark: return {20, gfx::Color::fromWhite(0.15, 0.75), gfx::Color::fromWhite(0.15, 0.75)};
    }
    // Every enumerator returns above; a value outside the enum gets the light style's look.
    return {20, white, white};
}

}  // namespace blur_effect

std::optional<BlurEffect::Style> BlurEffect::styleFromRaw(int raw) {
    // The raw values run from 0 to 20 with a gap at 3, which has to be refused before the cast.
    if (raw < 0 || raw > 20 || raw == 3) return std::nullopt;
    return static_cast<Style>(raw);
}

std::shared_ptr<BlurEffect> BlurEffect::effectWithStyle(Style style) {
    return std::make_shared<BlurEffect>(style);
}

BlurEffect::BlurEffect(Style style) : style_(style) {}

double BlurEffect::radius() const {
    return blur_effect::lookOf(style_).radius;
}

gfx::Color BlurEffect::tintColor() const {
    const blur_effect::Look look = blur_effect::lookOf(style_);
    // Equality of the tints is what marks a style as fixed, so giving a fixed style two different
    // tints makes it adaptive.
    if (look.light == look.dark) return look.light;
    return gfx::Color::dynamic(look.light, look.dark);
}

}  // namespace ui
