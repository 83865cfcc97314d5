// The key table: every settings key string that the code reads or writes is in it, once.
#include "common/SettingsKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folders of the system's own code.
const char* const kFolders[] = {"app", "capture", "camera_screen", "manual_screens", "camera_roll",
                                "settings", "onboarding", "preview", "widget", "artwork"};

// Key strings the code hands to the settings store: reads and removals by key, writes whose last
// argument is a key, and named key constants.
std::set<std::string> keysUsedInCode() {
    const fs::path root = fs::path(ORVELA_RESOURCE_DIR).parent_path();
    // The receivers by which the code reaches a settings store.
    const std::string store = R"re((?:settings|defaults|standard\(\)|suite|groupDefaults|store)(?:->|\.))re";
    // A key given as a string, or as a constant of the same file (`kSomethingKey`).
    const std::string key = R"re(("[^"]+"|k\w+))re";
    const std::regex read(store + "(?:boolValue|intValue|integerValue<\\w+>|doubleValue|stringValue|dateValue|object|removeObject|arrayValue|dictionaryValue)\\(" + key + "\\)");
    const std::regex write(store + "set\\([^;]*,\\s*" + key + "\\)\\s*;");
    const std::regex constant(R"re(constexpr\s+(?:const\s+char\s*\*|std::string_view|char)\s+(k\w+)(?:\[\])?\s*=\s*"([^"]+)")re");
    std::set<std::string> keys;
    for (const char* folder : kFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            std::map<std::string, std::string> constants;
            for (std::sregex_iterator it(source.begin(), source.end(), constant), end; it != end; ++it)
                constants[(*it)[1].str()] = (*it)[2].str();
            for (const auto* pattern : {&read, &write}) {
                for (std::sregex_iterator it(source.begin(), source.end(), *pattern), end; it != end; ++it) {
                    const std::string used = (*it)[1].str();
                    if (used.front() == '"') {
                        keys.insert(used.substr(1, used.size() - 2));
                    } else if (const auto found = constants.find(used); found != constants.end()) {
                        keys.insert(found->second);
                    }
                }
            }
        }
    }
    return keys;
}

TEST(SettingsKeyTest, EveryKeyTheCodeUsesIsInTheTable) {
    const auto keys = keysUsedInCode();
    // The scan finds the keys it should (a scan that finds nothing proves nothing).
    EXPECT_TRUE(keys.count("settingCopyright"));
    EXPECT_TRUE(keys.count("QuickSettingsGridNumber"));
    for (const auto& key : keys) EXPECT_NE(settings_key::find(key), nullptr) << key << " is not in the key table";
}

TEST(SettingsKeyTest, EachKeyIsListedOnceWithItsType) {
    std::set<std::string_view> seen;
    for (const auto& each : settings_key::all) EXPECT_TRUE(seen.insert(each.key).second) << each.key;
    EXPECT_EQ(settings_key::find("settingHapticFeedback")->type, SettingsValueType::boolean);
    EXPECT_EQ(settings_key::find("settingHapticFeedback")->defaultValue, "true");
    EXPECT_EQ(settings_key::find("PhotoQualityPriority")->type, SettingsValueType::integer);
    EXPECT_EQ(settings_key::find("settingCopyright")->type, SettingsValueType::string);
    EXPECT_EQ(settings_key::find("settingcopyright"), nullptr);  // keys are case-sensitive
}

}  // namespace
