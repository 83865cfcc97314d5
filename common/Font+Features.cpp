/*
 * Makes each variant by handing the font its whole feature list in one call. The named type and
 * selector pairs are shared, so the single and the combined variants use the same settings.
 */
#include "common/Font+Features.h"

namespace app {

namespace font_features {
constexpr gfx::FontFeature kMonospacedNumbers{6, 0};
constexpr gfx::FontFeature kSmallCapitals{37, 1};
constexpr gfx::FontFeature kStylisticSetSix{35, 12};
constexpr gfx::FontFeature kStylisticSetThree{35, 6};
}  // namespace font_features

gfx::Font withFeature(const gfx::Font& font, int type, int selector) {
    return font.replacingFeatures({{type, selector}});
}

gfx::Font withMonospacedDigits(const gfx::Font& font) { return font.replacingFeatures({font_features::kMonospacedNumbers}); }

gfx::Font withSmallCaps(const gfx::Font& font) { return font.replacingFeatures({font_features::kSmallCapitals}); }

gfx::Font withMonospacedDigitsAndSmallCaps(const gfx::Font& font) {
    // Both pairs must go in one call: withMonospacedDigits() followed by withSmallCaps() would
    // leave only {37, 1}, as the second list replaces the first.
    return font.replacingFeatures({font_features::kMonospacedNumbers,
                                   font_features::kSmallCapitals});
}

gfx::Font withRoundedAlternates(const gfx::Font& font) {
    return font.replacingFeatures({font_features::kStylisticSetSix,
                                   font_features::kStylisticSetThree}).withDesign(gfx::FontDesign::rounded);
}

}  // namespace app
