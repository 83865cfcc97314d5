// The key table: every settings key is spelt once, in the table, and the code names keys only by
// their constants there. A key written out as a string anywhere else could drift from the table
// without any compiler noticing, so the sources are scanned for it.
#include "common/SettingsKey.h"
#include "common/SettingsKeyTable.h"
#include "platform/defaults/UserDefaults.h"
#include "widget/ExtensionDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace settings_key_tests {
namespace {

namespace fs = std::filesystem;

// The folders of the application's code. The artwork is left out: it draws images by name, and one
// image shares its name with a key.
const char* const kFolders[] = {"app",      "capture",    "camera_screen", "manual_screens", "camera_roll",
                                "settings", "onboarding", "preview",       "common",         "widget"};

// The files that may spell keys: the key table, and the widget extension's own store, which keeps
// its own keys apart from the application's.
const char* const kKeyLists[] = {"common/SettingsKey.h", "widget/ExtensionDefaults.h"};

struct Scan {
    int filesRead = 0;
    // "folder/File.cpp:12: what was found", in file and line order.
    std::vector<std::string> findings;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The places under `root` where a key is spelt out instead of named by its constant: a string equal
// to a key's stored text (a constant holding it included), and any string handed to the settings
// store as a key, whether the table lists it or not.
Scan spelledOutKeys(const fs::path& root) {
    // The receivers by which the code reaches a settings store.
    const std::string store =
        R"re((?:\bsettings|\bdefaults|standard\(\)|\bsuite\([^()]*\)|\bgroupDefaults|\bgroup|\bstore\(\)|\bstore)\s*(?:->|\.)\s*)re";
    const std::regex read(store + R"re((?:boolValue|intValue|integerValue<\w+>|doubleValue|stringValue|bytesValue|dateValue|object|removeObject|arrayValue|dictionaryValue)\(\s*("[^"]*"))re");
    const std::regex write(store + R"re(set\([^;]*,\s*("[^"]*")\s*\)\s*;)re");
    Scan scan;
    std::vector<fs::path> files;
    for (const char* folder : kFolders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (ext == ".cpp" || ext == ".h") files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string name = path.lexically_relative(root).generic_string();
        if (std::find(std::begin(kKeyLists), std::end(kKeyLists), name) != std::end(kKeyLists)) continue;
        ++scan.filesRead;
        const std::string source = readFile(path);
        std::set<std::pair<int, std::string>> found;
        std::istringstream lines(source);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            if (line.find('"') == std::string::npos) continue;
            for (const auto& each : settings_key::all) {
                if (line.find("\"" + std::string(each.key) + "\"") != std::string::npos)
                    found.emplace(number, "the key \"" + std::string(each.key) + "\" spelt out");
            }
        }
        // Statement by statement, and only those that hold a string, to keep the patterns quick.
        for (std::size_t start = 0; start < source.size();) {
            const std::size_t stop = std::min(source.find(';', start), source.size() - 1) + 1;
            const std::string statement = source.substr(start, stop - start);
            const bool reads = statement.find("Value") != std::string::npos ||
                               statement.find("bject(") != std::string::npos;
            const bool writes = statement.find("set(") != std::string::npos;
            if (statement.find('"') != std::string::npos && (reads || writes)) {
                for (const auto* pattern : {&read, &write}) {
                    for (std::sregex_iterator it(statement.begin(), statement.end(), *pattern), end; it != end; ++it) {
                        const auto at = source.begin() + static_cast<std::ptrdiff_t>(start) + (*it).position(1);
                        const int number = 1 + static_cast<int>(std::count(source.begin(), at, '\n'));
                        found.emplace(number, "the settings store given the string " + (*it)[1].str() + " as a key");
                    }
                }
            }
            start = stop;
        }
        for (const auto& [number, what] : found) scan.findings.push_back(name + ":" + std::to_string(number) + ": " + what);
    }
    return scan;
}

TEST(SettingsKeyTest, TheCodeNamesEveryKeyByItsConstant) {
    const auto scan = spelledOutKeys(fs::path(ORVELA_RESOURCE_DIR).parent_path());
    // A scan that reads nothing proves nothing.
    EXPECT_GT(scan.filesRead, 100);
    for (const auto& finding : scan.findings)
        ADD_FAILURE() << finding << " (name it by its constant in common/SettingsKey.h)";
}

// The scan itself, on a small tree holding each way a key can be spelt out and the look-alikes it
// must leave alone.
TEST(SettingsKeyTest, TheScanFindsEveryKeySpeltOut) {
    const fs::path root = fs::path(ORVELA_TEST_OUTPUT_DIR) / "settings-key-scan";
    fs::remove_all(root);
    const auto write = [&](const std::string& name, const std::string& text) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    };
    // The lines of the sample and whether the scan must report each.
    const std::vector<std::pair<std::string, bool>> sample = {
        {R"(#include "common/SettingsKey.h")", false},
        {R"(if (settings->boolValue("settingPEM")) return;)", true},
        {R"(constexpr const char* kTipShownKey = "TipShownHistogram";)", true},
        {R"(const auto level = settings->integerValue<int>("yetAnotherUnlistedKey");)", true},
        {R"(OnboardingButtonsAnimation::offerOnFirstVisit(*this, *settings, "wbScreenVisited", 4);)", true},
        {R"(settings->set(foundation::Value(true),)", false},
        {R"(              "aKeyTheTableLacks");)", true},
        {R"(const auto text = defaults::UserDefaults::suite(name)->stringValue("anotherUnlistedKey");)", true},
        {R"(// Remembered under "HistogramVisible" while shown.)", true},
        {R"(if (settings->boolValue(settings_key::portraitEffectsMatte)) return;)", false},
        {R"(group->set(true, settings_key::isDepthAvailable);)", false},
        {R"(dictionary.set(gps::speedRef, "K");)", false},
        {R"(label->setText("Histogram"); label->setText("HistogramVisibleWBX");)", false},
    };
    std::string text;
    for (const auto& [line, reported] : sample) text += line + "\n";
    write("capture/Sample.cpp", text);
    write("common/SettingsKey.h", R"(inline constexpr SettingsKey copyright{"settingCopyright", T::string, "", ""};)");
    write("widget/ExtensionDefaults.h", R"(static constexpr std::string_view kSunriseTime = "sunriseTime";)");
    write("artwork/Tiles.cpp", R"({"QuickSettingsGeoLocationOn", drawIcon},)");

    const auto scan = spelledOutKeys(root);
    std::set<std::string> reportedLines;
    for (const auto& finding : scan.findings) reportedLines.insert(finding.substr(0, finding.find(':', finding.find(':') + 1)));
    for (std::size_t i = 0; i < sample.size(); ++i) {
        const std::string where = "capture/Sample.cpp:" + std::to_string(i + 1);
        EXPECT_EQ(reportedLines.count(where) == 1, sample[i].second) << where << ": " << sample[i].first;
    }
    EXPECT_EQ(scan.filesRead, 1);  // the key lists and the artwork are not read
    fs::remove_all(root);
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

// A key defined in the table but missing from its list of every key would escape the checks
// that walk the list: each definition's text is listed.
TEST(SettingsKeyTest, EveryDefinedKeyIsInTheList) {
    const std::string table = readFile(fs::path(ORVELA_RESOURCE_DIR).parent_path() / "common" / "SettingsKey.h");
    const std::regex definition(R"re(inline constexpr SettingsKey<[^{;]*>\s+\w+\{\s*"([^"]*)")re");
    int defined = 0;
    for (std::sregex_iterator it(table.begin(), table.end(), definition), end; it != end; ++it) {
        ++defined;
        EXPECT_NE(settings_key::find((*it)[1].str()), nullptr) << (*it)[1].str() << " is missing from settings_key::allKeys";
    }
    EXPECT_EQ(defined, static_cast<int>(settings_key::all.size()));
}

// A key's value type decides what reads and writes it takes: a Boolean key is no integer, and a
// key only ever removed is neither read nor written.
template <class Key>
concept ReadsAsInteger = requires(const defaults::UserDefaults& store, const Key& key) { store.intValue(key); };
template <class Key>
concept Reads = requires(const defaults::UserDefaults& store, const Key& key) { key.read(store); };
template <class Key, class Value>
concept Writes = requires(defaults::UserDefaults& store, const Key& key, Value value) { key.write(store, value); };

static_assert(!ReadsAsInteger<SettingsKey<bool>>);
static_assert(!ReadsAsInteger<SettingsKey<int>>, "a key is read through itself, not by its text");
static_assert(Writes<SettingsKey<bool>, bool> && !Writes<SettingsKey<bool>, int> && !Writes<SettingsKey<bool>, const char*>);
static_assert(Writes<SettingsKey<int>, int> && !Writes<SettingsKey<int>, bool> && !Writes<SettingsKey<int>, double>);
static_assert(Writes<SettingsKey<std::optional<double>>, double> && !Writes<SettingsKey<std::optional<double>>, bool>);
static_assert(Writes<SettingsKey<std::optional<std::string>>, std::string> &&
              !Writes<SettingsKey<std::optional<std::string>>, int>);
static_assert(!Reads<SettingsKey<RemovedOnly>> && !Writes<SettingsKey<RemovedOnly>, bool>);
static_assert(std::is_same_v<decltype(settings_key::hapticFeedback.read(std::declval<defaults::UserDefaults&>())), bool>);
static_assert(std::is_same_v<decltype(settings_key::flashMode.read(std::declval<defaults::UserDefaults&>())), std::optional<int>>);

// What a store holds under a key of type V: `other` a value of another type, `own` a value of V's
// type unlike its default.
template <class V>
struct Samples;
template <>
struct Samples<bool> {
    static foundation::Value other() { return foundation::Value("true"); }
    static bool own(bool fallback) { return !fallback; }
};
template <std::integral I>
struct Samples<I> {
    static foundation::Value other() { return foundation::Value(true); }  // a Boolean is no number
    static I own(I fallback) { return static_cast<I>(fallback + 7); }
};
template <>
struct Samples<double> {
    static foundation::Value other() { return foundation::Value("2.5"); }
    static double own(double fallback) { return fallback + 0.25; }
};
template <>
struct Samples<std::string> {
    static foundation::Value other() { return foundation::Value(3); }
    static std::string own(std::string_view fallback) { return std::string(fallback) + "-stored"; }
};

// A key while absent, under a value of another type, under a value of its own type, and cleared.
template <class V>
void checkKey(defaults::UserDefaults& store, const SettingsKey<V>& key) {
    SCOPED_TRACE(std::string(key.key));
    if constexpr (std::is_same_v<V, RemovedOnly>) {
        store.set(foundation::Value(true), key.key);
        EXPECT_TRUE(key.isSet(store));
        key.remove(store);
        EXPECT_FALSE(key.isSet(store));
    } else {
        constexpr bool optional = std::is_same_v<typename SettingsKey<V>::Traits::Default, std::nullopt_t>;
        using Stored = typename decltype(key.stored(store))::value_type;
        const V fallback = [&]() -> V {
            if constexpr (optional) return std::nullopt;
            else return V(key.defaultValue);
        }();
        EXPECT_FALSE(key.isSet(store));
        EXPECT_EQ(key.read(store), fallback) << "absent";

        store.set(Samples<Stored>::other(), key.key);
        EXPECT_TRUE(key.isSet(store));
        EXPECT_EQ(key.stored(store), std::nullopt);
        EXPECT_EQ(key.read(store), fallback) << "a value of another type";

        const Stored own = [&] {
            if constexpr (optional) return Samples<Stored>::own(Stored{});
            else return Samples<Stored>::own(key.defaultValue);
        }();
        key.write(store, own);
        EXPECT_EQ(key.stored(store), own);
        EXPECT_EQ(key.read(store), V(own)) << "a value of its own type";

        key.remove(store);
        EXPECT_FALSE(key.isSet(store));
        EXPECT_EQ(key.read(store), fallback) << "cleared";
    }
}

// Every key's default is written once, in its definition, and every read of it through the key
// gives that default while the key is absent or holds a value of another type.
TEST(SettingsKeyTest, EveryKeyReadsItsOneDefault) {
    const auto store = defaults::UserDefaults::standard();
    int keys = 0;
    std::apply([&](const auto&... key) { ((checkKey(*store, key), ++keys), ...); }, settings_key::allKeys);
    EXPECT_EQ(keys, static_cast<int>(settings_key::all.size()));
}

// The widget extension spells its own store's keys (it includes nothing of the application); they
// are the table's, so that neither can drift from the other.
TEST(SettingsKeyTest, TheWidgetsOwnKeysAreTheTables) {
    EXPECT_EQ(widget::ExtensionDefaults::kLastKnownLatitude, settings_key::lastKnownLatitude.key);
    EXPECT_EQ(widget::ExtensionDefaults::kLastKnownLongitude, settings_key::lastKnownLongitude.key);
    EXPECT_EQ(widget::ExtensionDefaults::kSunriseTime, settings_key::sunriseTime.key);
    EXPECT_EQ(widget::ExtensionDefaults::kSunsetTime, settings_key::sunsetTime.key);
}

}  // namespace
}  // namespace settings_key_tests
