/*
 * Exercises the settings store mostly through its files: a test sets values on a suite, drops the
 * open suites and compares what a fresh read from disk gives. Each fixture test works in its own
 * temporary folder with a log sink that collects messages, so it can require silence or one
 * particular warning. The storage folder and the sink are global, so these tests cannot share a
 * process in parallel. The last test needs neither, as it feeds text straight to the decoder.
 */
#include "platform/defaults/SuiteFile.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace user_defaults_tests {

using defaults::SuiteFile;
using defaults::UserDefaults;
using foundation::Bytes;
using foundation::Date;
using foundation::Value;
using foundation::ValueArray;
using foundation::ValueDictionary;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text has reached the file before
// the caller reloads. Earlier content is replaced.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Each test gets an empty storage folder of its own and sees the log.
class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvela-defaults-XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in place, so it needs a mutable string,
        // and folder_ is taken from it only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        UserDefaults::setStorageFolder(folder_);
        // The sink holds a pointer to this fixture, so TearDown has to put the previous one back
        // before the fixture is destroyed.
        previousSink_ = foundation::setLogSink([this](foundation::LogLevel level, const std::string& text) {
            logged_.push_back(std::string(foundation::logLevelName(level)) + ": " + text);
        });
    }

    void TearDown() override {
        foundation::setLogSink(previousSink_);
        std::error_code ignored;
        // The overload with an error code keeps a failed clean-up from throwing out of a test that
        // passed.
        std::filesystem::remove_all(folder_, ignored);
    }

    // Drops the open suites, so that the next standard() reads the file again.
    static std::shared_ptr<UserDefaults> reloaded() {
        // Setting the folder, even to the same path, is what closes the open suites. A suite
        // obtained earlier stays a separate object, which is why callers go on with the returned
        // one.
        UserDefaults::setStorageFolder(UserDefaults::storageFolder());
        return UserDefaults::standard();
    }

    std::filesystem::path standardFile() const { return folder_ / "standard.json"; }

    std::filesystem::path folder_;
    std::vector<std::string> logged_;
    foundation::LogSink previousSink_;
};

}  // namespace

TEST_F(UserDefaultsTest, EveryKindOfValueSurvivesAReload) {
    const Bytes bytes{0x00, 0xff, 0x10, 0x80, 0x7f};
    const Date date(1700000000.25);
    const ValueArray array{Value(1), Value("two"), Value(3.5), Value(Bytes{1, 2}), Value(date), Value(nullptr)};
    const ValueDictionary nested{{"a", Value(true)}, {"$bytes", Value("not a tag")}, {"z", Value(ValueArray{})}};
    // This dictionary has exactly the shape the file uses for a date, a single member named $date,
    // so writing it plainly would bring it back as a malformed date. In nested, the tag name sits
    // among other members instead.
    const ValueDictionary lookalike{{"$date", Value("a dictionary, not a date")}};
    // Values that a careless file format would change. -9007199254740993 is -(2^53 + 1), which a
    // double cannot hold; 2.0 turns into an integer if written as 2; JSON has no form for NaN or
    // infinity; and the raw text is not valid UTF-8, which JSON text has to be.
    const std::vector<std::pair<std::string, Value>> stored = {
        {"flag", Value(false)},
        {"count", Value(std::int64_t{-9007199254740993})},
        {"ratio", Value(0.1)},
        {"whole double", Value(2.0)},
        {"not a number", Value(std::numeric_limits<double>::quiet_NaN())},
        {"infinite", Value(-std::numeric_limits<double>::infinity())},
        {"text", Value("Grüße \"quoted\"\n")},
        {"raw text", Value(std::string("\xff\xfe not utf-8"))},
        {"empty text", Value("")},
        {"bytes", Value(bytes)},
        {"no bytes", Value(Bytes{})},
        {"date", Value(date)},
        {"array", Value(array)},
        {"dictionary", Value(nested)},
        {"lookalike", Value(lookalike)},
    };
    auto settings = UserDefaults::standard();
    for (const auto& [key, value] : stored) {
        settings->set(value, key);
    }

    auto again = reloaded();
    // With the same object, the reads below could be answered from memory and would prove nothing
    // about the file.
    ASSERT_NE(again, settings);
    for (const auto& [key, value] : stored) {
        SCOPED_TRACE(key);
        const auto read = again->object(key);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->type(), value.type());
        // NaN is not equal to itself, so the general comparison would fail even on a correct read.
        if (key == "not a number") {
            EXPECT_TRUE(std::isnan(*read->doubleValue()));
        } else {
            EXPECT_EQ(*read, value) << read->description();
        }
    }
    EXPECT_EQ(again->bytesValue("bytes"), bytes);
    EXPECT_EQ(again->dateValue("date"), date);
    EXPECT_EQ(again->doubleValue("whole double"), 2.0);
    EXPECT_EQ(again->object("whole double")->type(), Value::Type::Double);
    // None of the odd values may be reported as a problem, on writing or on reading.
    EXPECT_TRUE(logged_.empty());
}

TEST_F(UserDefaultsTest, TypedReadsFollowTheValueRules) {
    auto settings = UserDefaults::standard();
    settings->set(true, "bool");
    settings->set(3, "int");
    settings->set(4.0, "integral double");
    settings->set(4.5, "double");
    settings->set("9", "string");
    settings->set(ValueArray{Value(1)}, "array");

    // One key with the answer expected from each typed read; nullopt means that the read refuses
    // rather than converts.
    struct Case {
        const char* key;
        std::optional<bool> asBool;
        std::optional<std::int64_t> asInt;
        std::optional<double> asDouble;
        std::optional<std::string> asString;
    };
    // Only numbers cross types, and only without loss: 3 also reads as 3.0 and 4.0 as 4, but 4.5
    // gives no integer. A bool is not a number, and the string "9" is not parsed into one.
    const std::vector<Case> cases = {
        {"bool", true, std::nullopt, std::nullopt, std::nullopt},
        {"int", std::nullopt, 3, 3.0, std::nullopt},
        {"integral double", std::nullopt, 4, 4.0, std::nullopt},
        {"double", std::nullopt, std::nullopt, 4.5, std::nullopt},
        {"string", std::nullopt, std::nullopt, std::nullopt, "9"},
        {"array", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"absent", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(settings->boolValue(c.key), c.asBool);
        EXPECT_EQ(settings->intValue(c.key), c.asInt);
        EXPECT_EQ(settings->doubleValue(c.key), c.asDouble);
        EXPECT_EQ(settings->stringValue(c.key), c.asString);
    }
    EXPECT_TRUE(settings->arrayValue("array").has_value());
    EXPECT_FALSE(settings->dictionaryValue("array").has_value());
    EXPECT_FALSE(settings->bytesValue("string").has_value());
    EXPECT_FALSE(settings->dateValue("double").has_value());
    // The untyped read returns a value of whatever type, so here an empty result means that the
    // key is absent, not that the type differs.
    EXPECT_TRUE(settings->object("array").has_value());
    EXPECT_FALSE(settings->object("absent").has_value());
}

// A choice stored as a number beyond int's range (by hand, or by another version) must not wrap
// onto a valid choice: 2^32 + 1 would otherwise read as 1.
TEST_F(UserDefaultsTest, IntegerReadsOfANarrowerTypeRefuseWhatDoesNotFit) {
    auto settings = UserDefaults::standard();
    settings->set(std::int64_t{4294967297}, "wraps onto 1");
    settings->set(std::int64_t{-2147483648}, "int minimum");
    settings->set(2, "small");
    settings->set(2.5, "fraction");
    EXPECT_EQ(settings->integerValue<int>("wraps onto 1"), std::nullopt);
    // The same stored value reads whole as 64 bits, which shows that the refusal above comes from
    // int's range and not from the value.
    EXPECT_EQ(settings->integerValue<std::int64_t>("wraps onto 1"), 4294967297);
    EXPECT_EQ(settings->integerValue<int>("int minimum"), -2147483648);
    // A plain cast would turn this negative number into 2147483648 instead of refusing it.
    EXPECT_EQ(settings->integerValue<unsigned>("int minimum"), std::nullopt);
    EXPECT_EQ(settings->integerValue<int>("small"), 2);
    // 2.5 is refused rather than cut down to 2.
    EXPECT_EQ(settings->integerValue<int>("fraction"), std::nullopt);
    EXPECT_EQ(settings->integerValue<int>("absent"), std::nullopt);
}

TEST_F(UserDefaultsTest, RegisteredDefaultsFillInUntilAKeyIsSetAndAreNeverWritten) {
    auto settings = UserDefaults::standard();
    settings->registerDefaults({{"settingHapticFeedback", Value(true)}, {"QuickSettingsGridNumber", Value(0)}});
    EXPECT_EQ(settings->boolValue("settingHapticFeedback"), true);

    settings->set(false, "settingHapticFeedback");
    EXPECT_EQ(settings->boolValue("settingHapticFeedback"), false);
    settings->removeObject("settingHapticFeedback");
    EXPECT_EQ(settings->boolValue("settingHapticFeedback"), true) << "removing a key shows its default again";

    settings->set(2, "QuickSettingsGridNumber");
    settings->set(nullptr, "QuickSettingsGridNumber");
    EXPECT_EQ(settings->intValue("QuickSettingsGridNumber"), 0) << "storing null removes";

    // The reloaded suite has had no defaults registered, so a value here could only have come from
    // the file.
    EXPECT_FALSE(reloaded()->object("settingHapticFeedback").has_value());
}

TEST_F(UserDefaultsTest, SuitesAreSharedPerNameAndKeptApart) {
    auto group = UserDefaults::suite("group.zulk.orvela.defaults");
    EXPECT_EQ(group, UserDefaults::suite("group.zulk.orvela.defaults"));
    EXPECT_EQ(UserDefaults::standard(), UserDefaults::suite("standard"));
    // The same key gets opposite values in the two suites, so any mixing of their contents shows
    // in the reads below.
    group->set(true, "isDepthAvailable");
    UserDefaults::standard()->set(false, "isDepthAvailable");

    // No synchronize call came before this: set alone has already written the file.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "group.zulk.orvela.defaults.json"));
    // Closes both suites, so the next two reads come from their files.
    UserDefaults::setStorageFolder(folder_);
    EXPECT_EQ(UserDefaults::suite("group.zulk.orvela.defaults")->boolValue("isDepthAvailable"), true);
    EXPECT_EQ(UserDefaults::standard()->boolValue("isDepthAvailable"), false);

    // A suite's name becomes a file name, so these are refused: empty, starting with a dot,
    // holding a separator or a NUL, or 201 characters long. The explicit length of 5 keeps the NUL
    // and the x after it, where a plain literal would end at "nul".
    const std::vector<std::string> badNames = {"", ".hidden", "a/b", "..", std::string("nul\0x", 5), std::string(201, 'x')};
    for (const std::string& bad : badNames) {
        EXPECT_THROW(UserDefaults::suite(bad), std::invalid_argument) << bad;
    }
    // An empty path means that no storage folder is set; asking for a suite then throws instead of
    // falling back to some other place.
    UserDefaults::setStorageFolder({});
    EXPECT_THROW(UserDefaults::standard(), std::logic_error);
}

TEST_F(UserDefaultsTest, CorruptFileIsMovedAsideAndTheSuiteStartsEmpty) {
    // The texts fail at different stages: some are not JSON, one is JSON but no object, others are
    // objects with bad tags, and some are too large or too deep. The first and the last begin with
    // a readable SettingsShootingModeNumber, so the check for its absence also shows that nothing
    // is salvaged from a refused file.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated JSON", "{\"SettingsShootingModeNumber\": 3, \"Fil"},
        {"empty file", ""},
        {"not an object", "[1, 2, 3]"},
        {"malformed bytes", "{\"a\": {\"$bytes\": \"***\"}}"},
        {"unknown tag", "{\"a\": {\"$mystery\": 1}}"},
        {"a number out of range", "{\"a\": 1e400}"},
        {"nested 50,000 deep", "{\"a\": " + std::string(50'000, '[') + std::string(50'000, ']') + "}"},
        // Well formed, but no settings are 10 MB: reading it would hold up every launch.
        {"a 10 MB file", "{\"SettingsShootingModeNumber\": 3, \"a\": \"" + std::string(10 << 20, 'x') + "\"}"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        logged_.clear();
        // With the previous case's file still there, this one would be moved to .corrupt.2 and the
        // comparison below would read the older text.
        std::filesystem::remove(standardFile().string() + ".corrupt");
        writeFile(standardFile(), text);

        auto settings = reloaded();
        EXPECT_FALSE(settings->object("SettingsShootingModeNumber").has_value());
        EXPECT_FALSE(std::filesystem::exists(standardFile()));
        EXPECT_EQ(readFile(standardFile().string() + ".corrupt"), text) << "kept for inspection";
        ASSERT_EQ(logged_.size(), 1U);
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(logged_[0].rfind("warning: ", 0), 0U) << logged_[0];
        EXPECT_NE(logged_[0].find(".corrupt"), std::string::npos);

        // The first write after the move has to create a new standard.json, which the reload then
        // reads.
        settings->set(1, "SettingsShootingModeNumber");
        EXPECT_EQ(reloaded()->intValue("SettingsShootingModeNumber"), 1) << "the store works again";
        std::filesystem::remove(standardFile());
    }

    // A second corrupt file does not replace the first one moved aside.
    std::filesystem::remove(standardFile().string() + ".corrupt");
    writeFile(standardFile(), "first");
    // Called only for its effect: opening the suite is what finds the bad file and moves it.
    reloaded();
    writeFile(standardFile(), "second");
    reloaded();
    EXPECT_EQ(readFile(standardFile().string() + ".corrupt"), "first");
    EXPECT_EQ(readFile(standardFile().string() + ".corrupt.2"), "second");
}

// Settings are written on one line, so a deep or wide value does not grow the file with indents,
// and a suite of a hundred thousand keys reads back whole.
TEST_F(UserDefaultsTest, SettingsAreWrittenCompactlyAndManyKeysReadBack) {
    auto settings = UserDefaults::standard();
    foundation::Value deep(1);
    // With indentation, each of the 100 levels would add a line and a longer run of spaces.
    for (int i = 0; i < 100; ++i) deep = foundation::Value(foundation::ValueArray{deep});
    settings->set(deep, "deep");
    settings->set("two words", "text");
    const std::string written = readFile(standardFile());
    // The first newline is also the last character, so the file is one line that ends in a
    // newline.
    EXPECT_EQ(written.find('\n'), written.size() - 1) << written;
    // The stored text has only single spaces, so a double one could come only from indentation.
    EXPECT_EQ(written.find("  "), std::string::npos);
    EXPECT_NE(written.find("\"text\":\"two words\""), std::string::npos) << written;

    // The file is put together by hand because every set call saves, and a hundred thousand saves
    // would be slow. It comes to about 1.7 MB, well below the 10 MB text that is refused as
    // corrupt.
    std::string many = "{";
    for (int i = 0; i < 100'000; ++i) many += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
    writeFile(standardFile(), many + "}");
    auto again = reloaded();
    EXPECT_EQ(again->intValue("key0"), 0);
    EXPECT_EQ(again->intValue("key99999"), 99'999);
    EXPECT_TRUE(logged_.empty());
}

TEST_F(UserDefaultsTest, InterruptedWriteLeavesThePreviousFileWhole) {
    auto settings = UserDefaults::standard();
    settings->set("before", "text");
    const std::string before = readFile(standardFile());

    // A crash mid-write leaves at most a temporary file behind; it is never read, and is cleared.
    const auto stray = standardFile().string() + ".tmp.Ab12Cd";
    // The text is cut off on purpose, so it could not pass for a settings file if it were picked
    // up.
    writeFile(stray, "{\"text\": \"half");
    EXPECT_EQ(reloaded()->stringValue("text"), "before");
    EXPECT_FALSE(std::filesystem::exists(stray));

    // A write that fails (the file size limit stands in for a full disk) leaves the old file as it
    // was, reports the failure, and keeps the change in memory for the next synchronise.
    settings = UserDefaults::standard();
    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the store can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = previous;
    // The old text would still fit in this, while the 4096 characters set below cannot. Only the
    // soft limit is lowered, so the process may raise it again without privileges.
    limited.rlim_cur = before.size() + 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    settings->set(std::string(4096, 'x'), "text");
    // The result is kept and checked only once the limit and the handler are back, since test
    // output going to a file would come under the same limit.
    const bool synchronisedWhileFull = settings->synchronize();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(synchronisedWhileFull);
    EXPECT_EQ(readFile(standardFile()), before);
    // Memory and file differ at this point: the suite answers with the new text although the file
    // still holds the old one.
    EXPECT_EQ(settings->stringValue("text"), std::string(4096, 'x'));
    ASSERT_FALSE(logged_.empty());
    EXPECT_EQ(logged_[0].rfind("error: could not save settings file", 0), 0U) << logged_[0];
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path(), standardFile()) << "no temporary file is left behind";
    }

    // Nothing has been set since the failure, so this has to save the change that was kept in
    // memory.
    EXPECT_TRUE(settings->synchronize());
    EXPECT_EQ(reloaded()->stringValue("text"), std::string(4096, 'x'));
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing) {
    // Every thread has keys of its own, so the expected end state does not depend on timing; what
    // the threads contend for is the suite's memory and its single file.
    constexpr int kThreads = 8;
    constexpr int kKeysEach = 20;
    auto settings = UserDefaults::standard();
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing t while the
        // threads run.
        writers.emplace_back([t, settings] {
            for (int k = 0; k < kKeysEach; ++k) {
                const std::string key = "writer" + std::to_string(t) + ".key" + std::to_string(k);
                settings->set(k, key);
                // A thread must see its own write at once, whatever the others are saving
                // meanwhile.
                EXPECT_EQ(settings->intValue(key), k);
                // Removes keys 0, 5, 10 and 15 of each thread, so saves mix additions with
                // removals and 128 of the 160 keys remain.
                if (k % 5 == 0) {
                    settings->removeObject(key);
                }
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    // Read from the file after all threads have joined. If a save with an older state had landed
    // last, a key would be absent here or a removed one would be back.
    auto again = reloaded();
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeysEach; ++k) {
            const std::string key = "writer" + std::to_string(t) + ".key" + std::to_string(k);
            EXPECT_EQ(again->intValue(key), k % 5 == 0 ? std::nullopt : std::optional<std::int64_t>(k)) << key;
        }
    }
}

TEST(SuiteFileTest, DecodingTellsWhatIsWrong) {
    // The reasons are compared word for word, so a reworded message has to change here too.
    // "QUJD=" is malformed because its padding follows an already complete group of four.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"a\": {\"$bytes\": 12}}", "$bytes holds no text"},
        {"{\"a\": {\"$bytes\": \"QUJD=\"}}", "$bytes holds malformed base64"},
        {"{\"a\": {\"$date\": \"soon\"}}", "$date holds no number"},
        {"{\"a\": {\"$dictionary\": []}}", "$dictionary holds no object"},
        {"{\"a\": 1,}", "not valid JSON"},
        {"\"text\"", "not a JSON object"},
    };
    for (const auto& [text, reason] : cases) {
        const auto decoded = SuiteFile::decode(text);
        // Fatal, because the next line reads the error, which exists only when decoding failed.
        ASSERT_FALSE(decoded) << text;
        EXPECT_EQ(decoded.error(), reason) << text;
    }

    // Each member shows one rule: the two tags become bytes and a date, and 2^64 - 1 does not fit
    // a signed 64-bit integer. In "two keys" a $bytes holding a number would be an error if it
    // stood alone, so the second member is what makes it a plain dictionary.
    auto decoded = SuiteFile::decode(
        "{\"b\": {\"$bytes\": \"QUJD\"}, \"d\": {\"$date\": 1.5}, \"big\": 18446744073709551615, "
        "\"two keys\": {\"$bytes\": 1, \"x\": 2}}");
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ((*decoded)["b"].bytesValue(), (Bytes{'A', 'B', 'C'}));
    EXPECT_EQ((*decoded)["d"].dateValue(), Date(1.5));
    EXPECT_EQ((*decoded)["big"].type(), Value::Type::Double) << "beyond int64, kept as a number";
    EXPECT_EQ((*decoded)["two keys"].type(), Value::Type::Dictionary) << "only a one-member object is a tag";
}

}  // namespace user_defaults_tests
