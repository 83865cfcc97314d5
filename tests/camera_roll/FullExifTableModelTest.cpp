// The full metadata table: sections per nested dictionary, the maker's left out, rows sorted by
// key, and every kind of value as the text the table shows.
#include "camera_roll/FullExifTableModel.h"

#include <gtest/gtest.h>

namespace full_exif_table_model_tests {

using foundation::Value;
using foundation::ValueArray;
using foundation::ValueDictionary;

// In these cases numbers print with one to three decimals, so 1/60 (0.01667) becomes 0.017, and
// true counts as 1.0. Number arrays leave whole numbers bare, while an array of text or an empty
// one gives an empty string, not the fallback.
TEST(FullExifTableModel, ValueTexts) {
    const std::pair<Value, std::string> cases[] = {
        {Value(1.0 / 60), "0.017"},
        {Value(6), "6.0"},
        {Value(4032), "4032.0"},
        {Value(1.8), "1.8"},
        {Value(true), "1.0"},
        {Value(0.0005), "0.001"},  // halves away from zero
        {Value(ValueArray{2, 3, 2}), "2, 3, 2"},
        {Value(ValueArray{1.54, 6, 1.8, 2.4}), "1.54, 6, 1.8, 2.4"},
        {Value(ValueArray{"a", "b"}), ""},
        {Value(ValueArray{}), ""},
        {Value("Simulated Phone"), "Simulated Phone"},
        {Value(foundation::Bytes{1, 2}), "<fallback>"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(FullExifTableModel::valueText(value, "<fallback>"), expected) << value.description();
    }
}

TEST(FullExifTableModel, SectionsRowsAndOrder) {
    // Bytes appear both at the top level and inside Exif because the two places show different
    // fallback texts.
    const ValueDictionary properties{
        {"PixelWidth", 4032},
        {"Orientation", 6},
        {"{MakerApple}", ValueDictionary{{"1", 5}}},
        {"{Exif}", ValueDictionary{{"Flash", 16}, {"FNumber", 1.8}, {"ExposureTime", 1.0 / 60}, {"Odd", foundation::Bytes{1}}}},
        {"{GPS}", ValueDictionary{}},
        {"Extra", foundation::Bytes{1}},
    };
    const auto model = FullExifTableModel::load(&properties);
    EXPECT_EQ(model.keyArrayForGeneral, (std::vector<std::string>{"Extra", "Orientation", "PixelWidth"}));
    EXPECT_EQ(model.valueArrayForGeneral, (std::vector<std::string>{"  ", "6.0", "4032.0"}));
    // The general section, Exif and GPS make three. The general one has no entry among the titles,
    // which leaves two.
    ASSERT_EQ(model.numberOfSections, 3);
    ASSERT_EQ(model.sectionHeaderTitleArray.size(), 2U);
    // Each header keeps its own rows, whatever the dictionary's order.
    for (std::size_t s = 0; s < 2; ++s) {
        if (model.sectionHeaderTitleArray[s] == "Exif") {
            // FNumber sorts before Flash because the order is by character code: 'N' (78) is below
            // 'l' (108). Ignoring case would swap them.
            EXPECT_EQ(model.keyArrays[s], (std::vector<std::string>{"ExposureTime", "FNumber", "Flash", "Odd"}));
            EXPECT_EQ(model.valueArrays[s], (std::vector<std::string>{"0.017", "1.8", "16.0", ".... .  ."}));
        } else {
            EXPECT_EQ(model.sectionHeaderTitleArray[s], "GPS");
            // An empty nested dictionary still gets its section, with a title and no rows.
            EXPECT_TRUE(model.keyArrays[s].empty());
        }
    }
    // Without properties the general section remains, so the count is one and not zero.
    const auto empty = FullExifTableModel::load(nullptr);
    EXPECT_EQ(empty.numberOfSections, 1);
    EXPECT_TRUE(empty.keyArrayForGeneral.empty());
}

}  // namespace full_exif_table_model_tests
