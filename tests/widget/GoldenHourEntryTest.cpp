// The golden-hour entry's relevance, read back from the sunrise and sunset texts in the store.
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "tests/widget/support/ZoneLocaleTest.h"
#include "widget/ExtensionDefaults.h"
#include "widget/GoldenHourEntry.h"
#include "widget/GoldenHourView.h"

#include <gtest/gtest.h>

// The 12-hour times below carry the narrow no-break space the locale data puts before AM and PM.
namespace golden_hour_entry_tests {
namespace {

using widget::ExtensionDefaults;
using widget::GoldenHourEntry;
using widget::GoldenHourView;

// 2025-06-10 00:00:00 UTC.
constexpr double kDay = 1749513600;

class GoldenHourEntryTest : public widget_tests::ZoneLocaleTest {
protected:
    static std::optional<widgets::TimelineEntryRelevance> relevanceAt(int hour, int minute) {
        dispatch::Clock::useVirtualTime(kDay + hour * 3600 + minute * 60);
        // The entry's own fields play no part.
        return GoldenHourEntry{foundation::Date(0), std::nullopt, "", {}, false}.relevance();
    }
};

TEST_F(GoldenHourEntryTest, RelevantFromHalfAnHourBeforeToAnHourAfterSunriseAndTheMirrorAtSunset) {
    struct Case {
        const char* sunrise;
        const char* sunset;
        int hour;
        int minute;
        bool relevant;
    };
    const Case cases[] = {
        {"6:00\u202FAM", "8:00\u202FPM", 5, 30, true},
        {"6:00\u202FAM", "8:00\u202FPM", 7, 0, true},
        {"6:00\u202FAM", "8:00\u202FPM", 19, 0, true},
        {"6:00\u202FAM", "8:00\u202FPM", 20, 30, true},
        {"6:00\u202FAM", "8:00\u202FPM", 5, 29, false},
        {"6:00\u202FAM", "8:00\u202FPM", 7, 1, false},
        {"6:00\u202FAM", "8:00\u202FPM", 18, 59, false},
        {"6:00\u202FAM", "8:00\u202FPM", 20, 31, false},
        {"6:00\u202FAM", "8:00\u202FPM", 12, 0, false},
        // Around midnight the times of day are compared the short way round the clock.
        {"4:00\u202FAM", "11:50\u202FPM", 0, 10, true},
        {"12:10\u202FAM", "9:00\u202FPM", 23, 45, true},
        {"4:00\u202FAM", "11:50\u202FPM", 0, 21, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sunrise << " / " << c.sunset << " at " << c.hour << ":" << c.minute);
        ExtensionDefaults::setSunTimes(c.sunrise, c.sunset);
        const auto relevance = relevanceAt(c.hour, c.minute);
        if (c.relevant) {
            ASSERT_TRUE(relevance);
            EXPECT_EQ(relevance->score, 100);
            EXPECT_EQ(relevance->duration, 0);
        } else {
            EXPECT_FALSE(relevance);
        }
    }
}

TEST_F(GoldenHourEntryTest, WithoutReadableStoredTimesTheScoreIsZero) {
    struct Case {
        const char* name;
        std::optional<foundation::Value> sunrise;
        std::optional<foundation::Value> sunset;
        const char* locale;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, "en_US"},
        {"sunrise only", foundation::Value("6:00\u202FAM"), std::nullopt, "en_US"},
        {"not a string", foundation::Value(6.0), foundation::Value("8:00\u202FPM"), "en_US"},
        {"not a time", foundation::Value("dawn"), foundation::Value("8:00\u202FPM"), "en_US"},
        // Stored under a 12-hour clock, read under a 24-hour one.
        {"other clock", foundation::Value("6:00\u202FAM"), foundation::Value("8:00\u202FPM"), "de_DE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtensionDefaults::store()->removeObject(ExtensionDefaults::kSunriseTime);
        ExtensionDefaults::store()->removeObject(ExtensionDefaults::kSunsetTime);
        if (c.sunrise) ExtensionDefaults::setValue(*c.sunrise, ExtensionDefaults::kSunriseTime);
        if (c.sunset) ExtensionDefaults::setValue(*c.sunset, ExtensionDefaults::kSunsetTime);
        foundation::Locale::setCurrent(foundation::Locale(c.locale));
        const auto relevance = relevanceAt(6, 0);
        ASSERT_TRUE(relevance);
        EXPECT_EQ(relevance->score, 0);
        EXPECT_EQ(relevance->duration, 0);
    }
}

// What the content view writes is what the relevance reads: a sunrise at 06:12:59 is stored as
// 06:12, so 05:42 is relevant and 05:41 is not; the sunset of 20:05 is relevant until 20:35.
TEST_F(GoldenHourEntryTest, TheRelevanceReadsBackWhatTheContentViewStored) {
    for (const char* locale : {"en_US", "de_DE"}) {
        SCOPED_TRACE(locale);
        foundation::Locale::setCurrent(foundation::Locale(locale));
        widget::SolarPhase phase;
        phase.isDaytime = true;
        phase.sunrise = foundation::Date(kDay + 6 * 3600 + 12 * 60 + 59);
        phase.sunset = foundation::Date(kDay + 20 * 3600 + 5 * 60);
        phase.progress = 0.5;
        GoldenHourView::make(location::Location(51.5, 0), "", true, {364, 170}, foundation::Date(kDay + 13 * 3600),
                             phase);
        EXPECT_TRUE(relevanceAt(5, 42));
        EXPECT_FALSE(relevanceAt(5, 41));
        EXPECT_TRUE(relevanceAt(20, 35));
        EXPECT_FALSE(relevanceAt(20, 36));
    }
}

}  // namespace
}  // namespace golden_hour_entry_tests
