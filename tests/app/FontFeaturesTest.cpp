#include "common/Font+Features.h"

#include <gtest/gtest.h>

#include <vector>

namespace font_features_tests {
namespace {

using Features = std::vector<gfx::FontFeature>;

// Each variant carries exactly its own settings, whatever the font it starts from carried, and
// keeps that font's face and point size.
TEST(FontFeatures, VariantsReplaceTheSettingsAndKeepTheSize) {
    const gfx::Font plain = *gfx::Font::named("SofiaSans-Regular_Bold", 12);
    const gfx::Font monospaced = app::withMonospacedDigits(plain);
    struct Case {
        const char* name;
        gfx::Font made;
        Features features;
        gfx::FontDesign design;
    };
    const Case cases[] = {
        {"one feature", app::withFeature(plain, 6, 0), {{6, 0}}, gfx::FontDesign::standard},
        {"monospaced digits", monospaced, {{6, 0}}, gfx::FontDesign::standard},
        {"small caps", app::withSmallCaps(plain), {{37, 1}}, gfx::FontDesign::standard},
        {"small caps over monospaced digits", app::withSmallCaps(monospaced), {{37, 1}}, gfx::FontDesign::standard},
        {"both", app::withMonospacedDigitsAndSmallCaps(plain), {{6, 0}, {37, 1}}, gfx::FontDesign::standard},
        {"rounded alternates", app::withRoundedAlternates(monospaced), {{35, 12}, {35, 6}}, gfx::FontDesign::rounded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.made.features(), c.features);
        EXPECT_EQ(c.made.design(), c.design);
        EXPECT_EQ(c.made.pointSize(), 12);
        EXPECT_EQ(c.made.family(), plain.family());
        EXPECT_EQ(c.made.weight(), plain.weight());
        // Callers centre text by the line height, which the features leave alone.
        EXPECT_DOUBLE_EQ(c.made.lineHeight(), plain.lineHeight());
    }
    EXPECT_TRUE(plain.features().empty());
}

}  // namespace
}  // namespace font_features_tests
