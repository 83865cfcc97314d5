#include "common/Font+Features.h"

namespace app {

namespace {
constexpr gfx::FontFeature kMonospacedNumbers{6, 0};
constexpr gfx::FontFeature kSmallCapitals{37, 1};
constexpr gfx::FontFeature kStylisticSetSix{35, 12};
constexpr gfx::FontFeature kStylisticSetThree{35, 6};
}  // namespace

gfx::Font withFeature(const gfx::Font& font, int type, int selector) {
    return font.replacingFeatures({{type, selector}});
}

gfx::Font withMonospacedDigits(const gfx::Font& font) { return font.replacingFeatures({kMonospacedNumbers}); }

gfx::Font withSmallCaps(const gfx::Font& font) { return font.replacingFeatures({kSmallCapitals}); }

gfx::Font withMonospacedDigitsAndSmallCaps(const gfx::Font& font) {
    return font.replacingFeatures({kMonospacedNumbers, kSmallCapitals});
}

gfx::Font withRoundedAlternates(const gfx::Font& font) {
    return font.replacingFeatures({kStylisticSetSix, kStylisticSetThree}).withDesign(gfx::FontDesign::rounded);
}

}  // namespace app
