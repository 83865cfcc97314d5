// The first-launch moment: written once as a full date and time, read back as that moment; a
// time of day alone (as earlier versions stored it) reads as now and is written again in full.
#include "capture/FirstLaunchTimeStamp.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/Date.h"

#include <gtest/gtest.h>

namespace {

TEST(FirstLaunchTimeStampTest, AFullMomentIsKeptAndATimeOfDayIsReplacedByNow) {
    const auto settings = defaults::UserDefaults::standard();
    const auto launch = foundation::Date::now();
    first_launch_time_stamp::recordIfAbsent(*settings, launch);
    const auto later = launch.addingTimeInterval(3 * 86400);
    first_launch_time_stamp::recordIfAbsent(*settings, later);  // already recorded: kept
    const auto read = first_launch_time_stamp::read(*settings, later);
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->timeIntervalSince(launch), 0, 1);

    settings->set(foundation::Value(std::string("9:41 AM")), "FistAppLaunchTimeStamp");
    const auto legacy = first_launch_time_stamp::read(*settings, later);
    ASSERT_TRUE(legacy);
    EXPECT_NEAR(legacy->timeIntervalSince(later), 0, 1);
    EXPECT_EQ(settings->stringValue("FistAppLaunchTimeStamp"), first_launch_time_stamp::text(later));

    settings->removeObject("FistAppLaunchTimeStamp");
    EXPECT_FALSE(first_launch_time_stamp::read(*settings, later));
}

}  // namespace
