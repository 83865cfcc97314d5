// The spellings of a path read from the index that name one asset folder, and those that name
// anything else.
#include "platform/photos/StoredPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace stored_path_tests {
namespace {

using photos::StoredPath;

// The first six cases reach the same folder by different spellings: a doubled or trailing slash
// and a lone dot fall away, and "originals/A1/../A1/A1B2" is resolved before it is judged. The
// others stop too high, reach too deep, start at the root, climb out or begin in another folder.
// Coming back in after climbing out does not help.
TEST(StoredPathTest, OnlyOneAssetFolderInsideOriginalsIsNamed) {
    const struct {
        const char* text;
        std::optional<std::string> folder;
    } cases[] = {
        {"originals/A1/A1B2", "originals/A1/A1B2"},
        {"originals//A1/A1B2", "originals/A1/A1B2"},
        {"originals/A1/A1B2/", "originals/A1/A1B2"},
        {"./originals/A1/./A1B2", "originals/A1/A1B2"},
        {"originals/A1/../A1/A1B2", "originals/A1/A1B2"},
        {"originals/../originals/A1/A1B2", "originals/A1/A1B2"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"originals", std::nullopt},
        {"originals/A1", std::nullopt},
        {"originals/A1/A1B2/0.jpg", std::nullopt},
        {"originals/A1/..", std::nullopt},
        {"originals/A1/A1B2/../..", std::nullopt},
        {"/home/user/photos/originals/A1/A1B2", std::nullopt},
        {"../../outside", std::nullopt},
        {"originals/../../photos/originals/A1/A1B2", std::nullopt},
        {"staging/A1/A1B2", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredPath::assetFolder(c.text), c.folder) << '"' << c.text << '"';
    }
    // A NUL would end the path early where the system reads it.
    EXPECT_EQ(StoredPath::assetFolder(std::string("originals/A1/A1B2\0/../..", 24)), std::nullopt);
}

TEST(StoredPathTest, AnIdentifierNamesItsFolderOnlyWhenItCan) {
    // The text before the first slash names the folder, and its first two characters name the
    // level above: A1B2C3 goes under A1.
    EXPECT_EQ(StoredPath::namedFolder("A1B2C3/L0/001"), "originals/A1/A1B2C3");
    // None of these has a usable first part: it is empty, shorter than two characters, or starts
    // with "..", which as the level above would lead out of originals.
    for (const char* identifier : {"", "/L0/001", "../L0/001", "..x/L0/001", "./L0/001", "A/L0/001"}) {
        EXPECT_EQ(StoredPath::namedFolder(identifier), std::nullopt) << identifier;
    }
}

}  // namespace
}  // namespace stored_path_tests
