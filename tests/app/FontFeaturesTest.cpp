#include "common/Font+Features.h"

#include <gtest/gtest.h>

#include <utility>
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

// The badges hand the rounded alternates system fonts of their own size and weight and draw with
// what comes back: size and weight stay, and the text measures as before.
TEST(FontFeatures, RoundedAlternatesKeepASystemFontsSizeAndWeight) {
    for (const auto& [size, weight] : {std::pair{12.0, gfx::FontWeight::regular}, std::pair{9.0, gfx::FontWeight::bold}}) {
        SCOPED_TRACE(size);
        const gfx::Font system = gfx::Font::systemFont(size, weight);
        const gfx::Font rounded = app::withRoundedAlternates(system);
        EXPECT_EQ(rounded.pointSize(), size);
        EXPECT_EQ(rounded.weight(), static_cast<int>(weight));
        EXPECT_EQ(rounded.family(), system.family());
        EXPECT_EQ(rounded.design(), gfx::FontDesign::rounded);
        EXPECT_EQ(rounded.features(), (Features{{35, 12}, {35, 6}}));
        EXPECT_DOUBLE_EQ(rounded.lineHeight(), system.lineHeight());
    }
}

}  // namespace
}  // namespace font_features_tests
