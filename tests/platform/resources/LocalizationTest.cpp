/*
 * Checks the process-wide text table: lookup by key, changes to single entries, and loading from a
 * JSON file. Lookups through localizedString read the same shared table that the tests change, so
 * the fixture resets it after each test. A load either replaces the table as a whole or reports an
 * error and leaves it as it was.
 */
#include "platform/resources/Localization.h"

#include <gtest/gtest.h>

#include <fstream>

namespace localization_tests {

using resources::Localization;

class LocalizationTest : public testing::Test {
protected:
    void TearDown() override { Localization::shared().reset(); }
};

TEST_F(LocalizationTest, KnownKeysGiveTheirTextAndMissingKeysGiveTheKey) {
    auto& table = Localization::shared();
    EXPECT_TRUE(table.contains("OK"));
    EXPECT_EQ(resources::localizedString("OK", "Alert button."), "OK");
    EXPECT_EQ(resources::localizedString("No such key at all", "Test."), "No such key at all");
    EXPECT_EQ(resources::localizedString(""), "");
    table.set("Camera type title.", "Kameratyp");
    EXPECT_EQ(resources::localizedString("Camera type title."), "Kameratyp");
    EXPECT_TRUE(table.remove("Camera type title."));
    EXPECT_EQ(resources::localizedString("Camera type title."), "Camera type title.");
}

TEST_F(LocalizationTest, BadTablesAreRefused) {
    const auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "localization";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* file;
        const char* content;
    };
    // Text cut short, a list at the top level, and a value that is not text.
    for (const Case& c : {Case{"broken.json", "{\"a\": "}, Case{"list.json", "[\"a\"]"}, Case{"number.json", "{\"a\": 1}"}}) {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // load reads it.
        std::ofstream(dir / c.file) << c.content;
        const auto loaded = Localization::shared().load(dir / c.file);
        ASSERT_FALSE(loaded) << c.file;
        const std::string& error = loaded.error();
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
    }
    EXPECT_TRUE(Localization::shared().contains("OK"));  // unchanged
    std::ofstream(dir / "good.json") << R"({"Hello": "Hallo"})";
    ASSERT_TRUE(Localization::shared().load(dir / "good.json"));
    EXPECT_EQ(resources::localizedString("Hello"), "Hallo");
    // The loaded table takes the old one's place and is not merged into it.
    EXPECT_FALSE(Localization::shared().contains("OK"));
}

}  // namespace localization_tests
