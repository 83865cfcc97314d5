/*
 * Builds variants of a given font by adding feature type and selector pairs, leaving the caller's
 * font unchanged.
 */
#include "artwork/FontFeatures.h"

namespace artwork {

gfx::Font withFeature(const gfx::Font& font, int type, int selector) {
    return font.addingFeatures({{type, selector}});
}

gfx::Font withSmallCaps(const gfx::Font& font) { return withFeature(font, 37, 1); }

gfx::Font withRoundedAlternates(const gfx::Font& font) {
    // The rounded design is requested of the font already carrying both features, not of the one
    // passed in.
    return font.addingFeatures({{35, 12}, {35, 6}}).withDesign(gfx::FontDesign::rounded);
}

}  // namespace artwork
