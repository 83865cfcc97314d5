// The first-launch moment: written as a full date and time and read back as that moment; a time
// of day alone (as earlier versions stored it) reads as now and is written again in full.
#include "onboarding/FirstLaunchTimeStamp.h"

#include "common/SettingsKey.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/Date.h"

#include <gtest/gtest.h>

namespace first_launch_time_stamp_tests {
namespace {

TEST(FirstLaunchTimeStampTest, AFullMomentIsKeptAndATimeOfDayIsReplacedByNow) {
    const auto settings = defaults::UserDefaults::standard();
    const auto launch = foundation::Date::now();
    FirstLaunchTimeStamp::recordIfAbsent(*settings, launch);
    const auto later = launch.addingTimeInterval(3 * 86400);
    FirstLaunchTimeStamp::recordIfAbsent(*settings, later);  // already recorded: kept
    const auto read = FirstLaunchTimeStamp::read(*settings, later);
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->timeIntervalSince(launch), 0, 1);

    settings->set(foundation::Value(std::string("9:41 AM")), settings_key::firstAppLaunchTimeStamp.key);
    const auto legacy = FirstLaunchTimeStamp::read(*settings, later);
    ASSERT_TRUE(legacy);
    EXPECT_NEAR(legacy->timeIntervalSince(later), 0, 1);
    EXPECT_EQ(settings->stringValue(settings_key::firstAppLaunchTimeStamp.key), FirstLaunchTimeStamp::text(later));

    settings->removeObject(settings_key::firstAppLaunchTimeStamp.key);
    EXPECT_FALSE(FirstLaunchTimeStamp::read(*settings, later));
}

TEST(FirstLaunchTimeStampTest, ParsesOnlyItsOwnFormAndCountsTwoDaysFromTheStoredMoment) {
    const foundation::Date moment(1'765'000'000);
    const auto text = FirstLaunchTimeStamp::text(moment);
    const auto back = FirstLaunchTimeStamp::parse(text);
    ASSERT_TRUE(back) << text;
    EXPECT_DOUBLE_EQ(back->timeIntervalSince1970(), moment.timeIntervalSince1970());
    EXPECT_FALSE(FirstLaunchTimeStamp::parse("5:45 PM"));
    EXPECT_FALSE(FirstLaunchTimeStamp::parse(""));

    const auto settings = defaults::UserDefaults::standard();
    EXPECT_FALSE(FirstLaunchTimeStamp::isMoreThanTwoDaysAgo(*settings, moment));  // none stored
    FirstLaunchTimeStamp::record(*settings, moment);
    EXPECT_FALSE(FirstLaunchTimeStamp::isMoreThanTwoDaysAgo(*settings, moment.addingTimeInterval(172800)));
    EXPECT_TRUE(FirstLaunchTimeStamp::isMoreThanTwoDaysAgo(*settings, moment.addingTimeInterval(172801)));
    // A value of another form restarts the wait from now rather than never ending it.
    settings->set(foundation::Value(std::string("5:45 PM")), settings_key::firstAppLaunchTimeStamp.key);
    EXPECT_FALSE(FirstLaunchTimeStamp::isMoreThanTwoDaysAgo(*settings, moment.addingTimeInterval(10 * 86400)));
    EXPECT_TRUE(FirstLaunchTimeStamp::isMoreThanTwoDaysAgo(*settings, moment.addingTimeInterval(12 * 86400 + 1)));
}

}  // namespace
}  // namespace first_launch_time_stamp_tests
