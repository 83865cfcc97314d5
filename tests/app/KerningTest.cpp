// Letter spacing on labels: every character but the last is spaced.
#include "common/Label+Kerning.h"

#include "platform/gfx/AttributedString.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kerning_tests {
namespace {

struct KerningCase {
    const char* name;
    const char* text;
    std::size_t spacedUnits;  // UTF-16 units from the start that carry the kern
};

class KerningTest : public ::testing::TestWithParam<KerningCase> {};

TEST_P(KerningTest, SpacesEveryCharacterButTheLast) {
    const KerningCase& c = GetParam();
    const auto label = ui::Label::make();
    label->setText(c.text);

    app::setKerning(*label, 1.5);

    ASSERT_TRUE(label->attributedText());
    const gfx::AttributedString& text = *label->attributedText();
    EXPECT_EQ(text.string(), c.text);
    for (std::size_t i = 0; i < text.length(); ++i) {
        const std::optional<double> kern = text.attributesAt(i).kern;
        if (i < c.spacedUnits) {
            EXPECT_EQ(kern, 1.5) << "unit " << i;
        } else {
            EXPECT_EQ(kern, std::nullopt) << "unit " << i;
        }
        // Nothing but the kern: the label's own font and colour keep applying.
        EXPECT_FALSE(text.attributesAt(i).font);
        EXPECT_FALSE(text.attributesAt(i).foregroundColor);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, KerningTest,
                         ::testing::Values(KerningCase{"oneCharacter", "A", 0},
                                           KerningCase{"threeCharacters", "ABC", 2},
                                           KerningCase{"isoValue", "ISO 1600", 7},
                                           // The trailing emoji takes two units, both left unspaced.
                                           KerningCase{"trailingEmoji", "f/1.8 \xF0\x9F\x93\xB7", 6}),
                         [](const ::testing::TestParamInfo<KerningCase>& p) { return std::string(p.param.name); });

TEST(Kerning, LeavesALabelWithoutTextUnchanged) {
    const auto label = ui::Label::make();
    app::setKerning(*label, 2);
    EXPECT_FALSE(label->attributedText());

    label->setText("");
    app::setKerning(*label, 2);
    EXPECT_FALSE(label->attributedText());
    EXPECT_EQ(label->text(), "");
}

}  // namespace
}  // namespace kerning_tests
