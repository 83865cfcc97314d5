/*
 * Checks that the font helpers return a changed copy and leave the font they were given as it was.
 */
#include "artwork/FontFeatures.h"

#include <gtest/gtest.h>

namespace {

TEST(FontFeatures, HelpersAddTheirSettingsToACopy) {
    const gfx::Font font = *gfx::Font::named("SofiaSans-Regular_Bold", 12);
    struct Case {
        gfx::Font made;
        std::vector<gfx::FontFeature> features;
        gfx::FontDesign design;
    };
    // Features append in call order: small caps, then feature 6 with 0, must give {37, 1}, {6, 0}.
    // Only the rounded helper changes the design too.
    const Case cases[] = {
        {artwork::withSmallCaps(font), {{37, 1}}, gfx::FontDesign::standard},
        {artwork::withRoundedAlternates(font), {{35, 12}, {35, 6}}, gfx::FontDesign::rounded},
        {artwork::withFeature(font, 6, 0), {{6, 0}}, gfx::FontDesign::standard},
        {artwork::withFeature(artwork::withSmallCaps(font), 6, 0), {{37, 1}, {6, 0}}, gfx::FontDesign::standard},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.made.features(), c.features);
        EXPECT_EQ(c.made.design(), c.design);
        EXPECT_EQ(c.made.pointSize(), 12);
        EXPECT_EQ(c.made.family(), font.family());
    }
    EXPECT_TRUE(font.features().empty());
}

}  // namespace
