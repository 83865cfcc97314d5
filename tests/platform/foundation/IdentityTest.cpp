// UUIDs, dates and their clock, and the bundle's information.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/UUID.h"

namespace identity_tests {

using foundation::Date;
using foundation::UUID;

namespace {

TEST(UUIDTest, RandomIdentifiersAreVersion4AndUppercase) {
    // The third group must start with 4, the version, and the fourth with 8, 9, A or B, which are
    // the values whose top two bits are the variant 10.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string text = UUID::random().string();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    // The set drops duplicates, so a size of 100 means no identifier came twice.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(UUIDTest, ParsesTheCanonicalFormOnly) {
    const auto parsed = UUID::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(UUID::parse(parsed->string()), parsed);
    EXPECT_EQ(UUID().string(), "00000000-0000-0000-0000-000000000000");
    // In turn: empty, no hyphens, a digit short, a digit over, a non-hex letter, a plus for the
    // last hyphen, and braces.
    for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                            "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                            "E621E1F8-C36C-495A-93FC+0C247A3E6E5F", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(UUID::parse(bad));
    }
}

TEST(DateTest, NowReadsTheInstalledClock) {
    double virtualNow = 1000.0;
    // The source refers to a local variable, so it must be replaced before this test returns.
    Date::setClockSource([&] { return virtualNow; });
    EXPECT_EQ(Date::now(), Date(1000.0));
    virtualNow += 2.5;
    EXPECT_EQ(Date::now().timeIntervalSince(Date(1000.0)), 2.5);
    // A clock source may itself read Date::now() indirectly without deadlocking.
    Date::setClockSource([] { return 5.0; });
    Date::setClockSource([] { return 5.0 + 1.0; });
    EXPECT_EQ(Date::now(), Date(6.0));
    // An empty source brings back the system clock; the checks above are EXPECT, so a failure
    // there still reaches this reset.
    Date::setClockSource({});
    EXPECT_GT(Date::now().timeIntervalSince1970(), 1.6e9);
}

TEST(DateTest, Description) {
    EXPECT_EQ(Date(0).description(), "1970-01-01 00:00:00 +0000");
    EXPECT_EQ(Date(1709647629.75).description(), "2024-03-05 14:07:09 +0000");
    // Fractions round down, not towards zero: -0.5 falls in second -1, the last one of 1969.
    EXPECT_EQ(Date(-0.5).description(), "1969-12-31 23:59:59 +0000");
    // Far more seconds than a 64-bit integer holds, so there is no calendar date to print.
    EXPECT_EQ(Date(1e300).description(), "invalid date");
}

TEST(BundleTest, InformationDictionaryMatchesTheAccessors) {
    const auto info = foundation::Bundle::infoDictionary();
    EXPECT_EQ(info.find("CFBundleDisplayName")->stringValue(), "Orvela");
    EXPECT_EQ(info.find("CFBundleIdentifier")->stringValue(), "app.orvela.camera");
    const auto version = info.find("CFBundleShortVersionString")->stringValue();
    // Stops the test here when there is no version, since the next line dereferences it.
    ASSERT_TRUE(version);
    EXPECT_TRUE(std::regex_match(*version, std::regex("[0-9]+\\.[0-9]+(\\.[0-9]+)?"))) << *version;
}

}  // namespace

}  // namespace identity_tests
