// The golden-hour timeline provider: what one entry holds for each location authorisation, the
// fallbacks to the stored place, the place names, and that each request completes exactly once.
#include "platform/dispatch/Clock.h"
#include "platform/resources/Localization.h"
#include "widget/ExtensionDefaults.h"
#include "widget/GoldenHourTimelineProvider.h"
#include "tests/widget/support/LocationSourceTest.h"
#include "widget/WidgetLocationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace golden_hour_timeline_provider_tests {
namespace {

using location::AuthorizationStatus;
using widget::ExtensionDefaults;
using widget::GoldenHourEntry;
using widget::GoldenHourTimelineProvider;
using widget::WidgetLocationManager;

using Timeline = widgets::Timeline<GoldenHourEntry>;

// Far out in the Pacific: no town within reach of the geocoder.
const location::Coordinate2D kOpenSea{-30, -140};

// Entries of this provider also carry a place name and the display size. The tests make requests
// through the fixture and mostly read the result through onlyEntry(), which checks what all
// timelines have in common, so each test checks only what is particular to its case.
class GoldenHourTimelineProviderTest : public widget_tests::LocationSourceTest {
protected:
    // The override hides the base version, so the base has to be called here for its own
    // preparation to happen at all.
    void SetUp() override {
        LocationSourceTest::SetUp();
        context_.family = widgets::WidgetFamily::systemMedium;
        context_.displaySize = {364, 170};
    }

    // A provider whose location manager has been set up (the set-up runs on the main queue).
    std::shared_ptr<GoldenHourTimelineProvider> makeProvider(bool setUp = true) {
        // Passing false skips settle(), which leaves the set-up queued, so a request then reaches
        // a location manager that has not been set up.
        auto provider = std::make_shared<GoldenHourTimelineProvider>(WidgetLocationManager::make());
        if (setUp) settle();
        return provider;
    }

    void request(GoldenHourTimelineProvider& provider) {
        provider.getTimeline(context_, [this](Timeline timeline) { timelines_.push_back(std::move(timeline)); });
    }

    // Checks that exactly one timeline with one entry arrived, that it reloads 300 seconds after
    // the entry's own date, and that the entry took over the context's display size. The checks
    // are EXPECTs because ASSERT cannot be used in a function that returns a value; at() throws
    // instead if nothing arrived. The returned reference points into timelines_, so it is good
    // only until that vector is cleared or grows.
    const GoldenHourEntry& onlyEntry() {
        EXPECT_EQ(timelines_.size(), 1u);
        const Timeline& timeline = timelines_.at(0);
        EXPECT_EQ(timeline.entries.size(), 1u);
        const GoldenHourEntry& entry = timeline.entries.at(0);
        EXPECT_EQ(timeline.policy.kind(), widgets::TimelineReloadPolicy::Kind::after);
        EXPECT_EQ(timeline.policy.date(), entry.date.addingTimeInterval(300));
        EXPECT_EQ(entry.displaySize, context_.displaySize);
        return entry;
    }

    widgets::TimelineProviderContext context_;
    std::vector<Timeline> timelines_;
};

// The text tells the cases apart: a refusal names the missing permission, while an undecided
// status with nothing stored leaves the text empty. The "denied" row stores a place to show that a
// refusal outweighs it.
TEST_F(GoldenHourTimelineProviderTest, WithoutAccessTheEntryHasNoPlaceAndSaysWhy) {
    struct Case {
        const char* name;
        AuthorizationStatus status;
        bool stored;
        const char* text;
        bool hasPermissions;
    };
    const Case cases[] = {
        {"denied", AuthorizationStatus::denied, true, "Location Permission Needed", false},
        {"restricted", AuthorizationStatus::restricted, false, "Location Permission Needed", false},
        {"undecided, nothing stored", AuthorizationStatus::notDetermined, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        timelines_.clear();
        // Without this the place stored for "denied" would still be there for the undecided row,
        // which would then show it as if permitted.
        ExtensionDefaults::store()->removeObject(ExtensionDefaults::kLastKnownLatitude);
        ExtensionDefaults::store()->removeObject(ExtensionDefaults::kLastKnownLongitude);
        if (c.stored) ExtensionDefaults::setLastKnownCoordinate({48.86, 2.35});
        source().setAuthorizationStatus(c.status);
        // Nobody answers the question the set-up asks.
        source().setRequestAnswer(AuthorizationStatus::notDetermined);
        // The status and the answer have to be in place by now, since makeProvider() runs the
        // set-up, and that is when an undecided status leads to the question.
        auto provider = makeProvider();
        request(*provider);
        settle();
        const GoldenHourEntry& entry = onlyEntry();
        EXPECT_FALSE(entry.location);
        EXPECT_EQ(entry.locationString, c.text);
        EXPECT_EQ(entry.hasPermissions, c.hasPermissions);
    }
}

// No status is set here: the test relies on the source starting out undecided, and the answer set
// below keeps it so after the set-up has asked.
TEST_F(GoldenHourTimelineProviderTest, AnUndecidedAuthorisationShowsTheStoredPlaceAsIfPermitted) {
    ExtensionDefaults::setLastKnownCoordinate({48.86, 2.35});
    source().setRequestAnswer(AuthorizationStatus::notDetermined);
    // The outcome has to be the same on both sides of the set-up. The stored place survives from
    // one round to the next, since only timelines_ is cleared.
    for (const bool setUp : {true, false}) {
        SCOPED_TRACE(setUp ? "after the set-up" : "before the set-up");
        timelines_.clear();
        auto provider = makeProvider(setUp);
        request(*provider);
        settle();
        const GoldenHourEntry& entry = onlyEntry();
        ASSERT_TRUE(entry.location);
        EXPECT_DOUBLE_EQ(entry.location->coordinate().latitude, 48.86);
        EXPECT_DOUBLE_EQ(entry.location->coordinate().longitude, 2.35);
        EXPECT_TRUE(entry.hasPermissions);
        // The name comes from the geocoder, so the test asks only that there is one.
        EXPECT_NE(entry.locationString, "");
    }
}

// The position is known before the request, so a single settle() covers the fix, the name lookup
// and the completion.
TEST_F(GoldenHourTimelineProviderTest, ADeliveredLocationIsStoredAndShown) {
    source().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    source().setLocation(location::Location(-33.87, 151.21));
    auto provider = makeProvider();
    request(*provider);
    settle();
    const GoldenHourEntry& entry = onlyEntry();
    ASSERT_TRUE(entry.location);
    EXPECT_DOUBLE_EQ(entry.location->coordinate().latitude, -33.87);
    EXPECT_TRUE(entry.hasPermissions);
    // The fix also has to reach the store, because later requests fall back to it when no fix can
    // be had.
    const auto stored = ExtensionDefaults::lastKnownCoordinate();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (location::Coordinate2D{-33.87, 151.21}));
}

// A failed fix does not touch hasPermissions: access was granted, only the position is missing.
TEST_F(GoldenHourTimelineProviderTest, AFailedFixFallsBackToTheStoredPlaceThenToNotAvailable) {
    struct Case {
        const char* name;
        bool stored;
        bool expectsLocation;
        const char* text;  // nullptr: any place name
    };
    // The order of the rows matters. The loop does not clear the store, so with "stored place"
    // first, 35.68, 139.69 would still be there when the other row expects nothing.
    const Case cases[] = {
        {"nothing stored", false, false, "Location Not Available"},
        {"stored place", true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        timelines_.clear();
        if (c.stored) ExtensionDefaults::setLastKnownCoordinate({35.68, 139.69});
        source().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
        auto provider = makeProvider();
        request(*provider);
        settle();
        // The failure is sent after the request has settled, so that a handler is already waiting
        // for it. No position is set in this test, so the request cannot have been answered
        // before.
        source().fail(location::Error(location::ErrorCode::locationUnknown));
        settle();
        const GoldenHourEntry& entry = onlyEntry();
        EXPECT_EQ(entry.location.has_value(), c.expectsLocation);
        if (c.text) {
            EXPECT_EQ(entry.locationString, c.text);
        }
        EXPECT_TRUE(entry.hasPermissions);
    }
}

// The lookup of the name fails, not the fix, so only the text changes. The coordinate stays in the
// entry, where the failed fix with nothing stored leaves none under the same text.
TEST_F(GoldenHourTimelineProviderTest, AGeocodingErrorKeepsTheLocationAndSaysTheNameIsNotAvailable) {
    source().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    source().setLocation(location::Location(kOpenSea.latitude, kOpenSea.longitude));
    auto provider = makeProvider();
    request(*provider);
    settle();
    const GoldenHourEntry& entry = onlyEntry();
    ASSERT_TRUE(entry.location);
    EXPECT_EQ(entry.location->coordinate(), kOpenSea);
    EXPECT_EQ(entry.locationString, "Location Not Available");
    EXPECT_TRUE(entry.hasPermissions);
}

// A second request while the first still waits for its fix must not leave the first unanswered,
// and a later fix must not answer either of them again.
TEST_F(GoldenHourTimelineProviderTest, EveryRequestCompletesExactlyOnce) {
    source().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    auto provider = makeProvider();
    // Each request has its own counter. A shared total of 2 would also be reached if the first
    // were never answered and the second were answered twice.
    int first = 0;
    int second = 0;
    provider->getTimeline(context_, [&first](Timeline) { ++first; });
    provider->getTimeline(context_, [&second](Timeline) { ++second; });
    settle();
    source().setLocation(location::Location(51.5, -0.12));
    settle();
    // By now both requests are answered, so this fix and the failure after it must find no handler
    // to call.
    source().setLocation(location::Location(52.5, 13.4));
    source().fail(location::Error(location::ErrorCode::locationUnknown));
    settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The counters only show that nothing was called twice so far. This shows that no handler is
    // left behind for a later fix to reach.
    EXPECT_FALSE(provider->widgetLocationManager->hasWaitingHandler());
}

TEST_F(GoldenHourTimelineProviderTest, TheSetUpMakesAReducedAccuracyManagerAndAsksOnlyWhenUndecided) {
    expectSetUpForEachAuthorisation<WidgetLocationManager>();
}

// Both come from a provider without set-up and carry the fixed text "Current Location" instead of
// a looked-up name.
TEST_F(GoldenHourTimelineProviderTest, PlaceholderAndSnapshotShowAPermittedSamplePlace) {
    auto provider = makeProvider(false);
    std::vector<GoldenHourEntry> entries{provider->placeholder(context_)};
    provider->getSnapshot(context_, [&entries](GoldenHourEntry entry) { entries.push_back(entry); });
    // There is no settle() before this check, so the snapshot has to call back before getSnapshot
    // returns.
    ASSERT_EQ(entries.size(), 2u);
    for (const GoldenHourEntry& entry : entries) {
        ASSERT_TRUE(entry.location);
        EXPECT_EQ(entry.location->coordinate(), (location::Coordinate2D{37.2, -122.0}));
        EXPECT_EQ(entry.locationString, "Current Location");
        EXPECT_TRUE(entry.hasPermissions);
        EXPECT_EQ(entry.displaySize, context_.displaySize);
    }
}

// The separator belongs to the area: it is added whenever there is one, even with no locality
// before it, so "CA" alone gives ", CA". A locality alone gets no trailing comma.
TEST(GoldenHourPlaceNameTest, JoinsLocalityAndAreaAndReportsErrors) {
    struct Case {
        std::optional<std::string> locality;
        std::optional<std::string> area;
        const char* expected;
    };
    const Case cases[] = {
        {"Cupertino", "CA", "Cupertino, CA"},
        {"Cupertino", std::nullopt, "Cupertino"},
        {std::nullopt, "CA", ", CA"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        location::Placemark placemark;
        placemark.locality = c.locality;
        placemark.administrativeArea = c.area;
        EXPECT_EQ(GoldenHourTimelineProvider::placeName(std::vector{placemark}), c.expected);
    }
    // An empty list counts as a place without a name and gives an empty text. Only a failure gives
    // the "not available" text, so the two outcomes have to stay distinct.
    EXPECT_EQ(GoldenHourTimelineProvider::placeName(std::vector<location::Placemark>{}), "");
    EXPECT_EQ(GoldenHourTimelineProvider::placeName(location::Error(location::ErrorCode::network).failure()),
              "Location Not Available");
}

// A pair counts only if both halves are present, both are numbers and the coordinate lies on the
// globe. Whole numbers such as 48 and 2 are accepted, the text "48.86" is not, and 148.0 fails
// because a latitude ends at 90.
TEST(GoldenHourStoreTest, StoredCoordinatesCountOnlyAsAValidPair) {
    struct Case {
        const char* name;
        std::optional<foundation::Value> latitude;
        std::optional<foundation::Value> longitude;
        bool present;
    };
    const Case cases[] = {
        {"both", foundation::Value(48.86), foundation::Value(2.35), true},
        {"whole numbers", foundation::Value(48), foundation::Value(2), true},
        {"latitude only", foundation::Value(48.86), std::nullopt, false},
        {"longitude only", std::nullopt, foundation::Value(2.35), false},
        {"text", foundation::Value("48.86"), foundation::Value(2.35), false},
        {"off the globe", foundation::Value(148.0), foundation::Value(2.35), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are emptied for each case. Otherwise "longitude only" would find the 48.86
        // left by the row before it and count as a complete pair.
        ExtensionDefaults::store()->removeObject(ExtensionDefaults::kLastKnownLatitude);
        ExtensionDefaults::store()->removeObject(ExtensionDefaults::kLastKnownLongitude);
        // A half that is absent is not written at all, so its key is missing rather than holding
        // an empty value.
        if (c.latitude) ExtensionDefaults::setValue(*c.latitude, ExtensionDefaults::kLastKnownLatitude);
        if (c.longitude) ExtensionDefaults::setValue(*c.longitude, ExtensionDefaults::kLastKnownLongitude);
        EXPECT_EQ(ExtensionDefaults::lastKnownCoordinate().has_value(), c.present);
    }
}

}  // namespace
}  // namespace golden_hour_timeline_provider_tests
