// The lock-screen golden-hour provider: what its one entry holds under each location
// authorisation, the fallbacks to the stored coordinates, the snapshot and placeholder, and that
// every request completes exactly once.
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "widget/ExtensionDefaults.h"
#include "widget/GoldenHourTimelineProvider2.h"
#include "widget/GoldenHourWidget2.h"
#include "tests/widget/support/LocationSourceTest.h"
#include "widget/WidgetLocationManager2.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace golden_hour_timeline_provider2_tests {
namespace {

using location::AuthorizationStatus;
using location::Location;
using widget::ExtensionDefaults;
using widget::GoldenHourEntry2;
using widget::GoldenHourTimelineProvider2;
using widget::WidgetLocationManager2;

using Timeline = widgets::Timeline<GoldenHourEntry2>;

// Two places far apart, so the coordinates in an entry tell where they came from: the table test
// stores one and has the source deliver the other.
const location::Coordinate2D kStored{48.2082, 16.3738};
const location::Coordinate2D kFresh{51.4769, -0.0005};

// The fixture collects completed timelines in timelines_, so its size shows a request left
// unanswered as well as one answered twice. The provider is made per test or per table case, after
// the source and the store have been prepared where the case needs that.
class GoldenHourTimelineProvider2Test : public widget_tests::LocationSourceTest {
protected:
    // A provider whose location manager is set up, or not yet.
    static std::shared_ptr<GoldenHourTimelineProvider2> makeProvider(bool setUp) {
        // The location manager's set-up is still waiting when make() returns, and settle() lets it
        // run. Without that call the provider is handed out in the state a request meets when it
        // comes before the set-up.
        auto provider = std::make_shared<GoldenHourTimelineProvider2>(WidgetLocationManager2::make());
        if (setUp) settle();
        return provider;
    }

    void request(GoldenHourTimelineProvider2& provider) {
        // The callback holds the fixture by pointer and may run long after this call returns, once
        // the clock is advanced, so nothing may be in timelines_ straight after a request.
        provider.getTimeline(context_, [this](Timeline timeline) { timelines_.push_back(std::move(timeline)); });
    }

    // Places are compared as text so that a missing one can stand in the same table column as a
    // coordinate. std::to_string writes six decimals: kStored becomes "48.208200,16.373800", and
    // differences below a millionth of a degree disappear.
    static std::string where(const std::optional<Location>& location) {
        if (!location) return "none";
        return std::to_string(location->coordinate().latitude) + "," + std::to_string(location->coordinate().longitude);
    }
    static std::string where(const location::Coordinate2D& c) { return where(Location(c.latitude, c.longitude)); }

    widgets::TimelineProviderContext context_{.family = widgets::WidgetFamily::accessoryRectangular,
                                              .displaySize = {172, 76}};
    // One element per completion, in the order of completion. A test that loops over cases has to
    // clear it before each case.
    std::vector<Timeline> timelines_;
};

// Denied and restricted hide even a stored place. Undecided and not yet set up behave alike: the
// stored place if there is one. Authorised prefers the fix, then the stored place, then no place
// at all.
TEST_F(GoldenHourTimelineProvider2Test, EachAuthorisationGivesItsEntry) {
    struct Case {
        const char* what;
        std::optional<AuthorizationStatus> status;  // none: the location manager is not set up yet
        bool stored;
        // Also true in the rows without authorisation, which shows that a position the source
        // could give is not used there.
        bool fixAvailable;
        std::string location;
        bool hasPermissions;
    };
    // While nothing is decided, hasPermissions follows the store: true with a stored place, false
    // without. Once authorised it stays true even when no place could be found, as in the last
    // row.
    const Case cases[] = {
        {"before set-up, stored", std::nullopt, true, true, where(kStored), true},
        {"before set-up, nothing stored", std::nullopt, false, true, "none", false},
        {"undecided, stored", AuthorizationStatus::notDetermined, true, true, where(kStored), true},
        {"undecided, nothing stored", AuthorizationStatus::notDetermined, false, true, "none", false},
        {"denied although stored", AuthorizationStatus::denied, true, true, "none", false},
        {"restricted although stored", AuthorizationStatus::restricted, true, true, "none", false},
        {"authorised, fix delivered", AuthorizationStatus::authorizedWhenInUse, true, true, where(kFresh), true},
        {"authorised always, fix delivered", AuthorizationStatus::authorizedAlways, false, true, where(kFresh), true},
        {"authorised, no fix, stored", AuthorizationStatus::authorizedWhenInUse, true, false, where(kStored), true},
        {"authorised, no fix, nothing stored", AuthorizationStatus::authorizedWhenInUse, false, false, "none", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source().reset();
        timelines_.clear();
        // A delivered fix writes to the store, so the kFresh left by the "authorised always" row
        // would otherwise turn up in the last row, which expects "none".
        ExtensionDefaults::store()->removeObject(std::string(ExtensionDefaults::kLastKnownLatitude));
        ExtensionDefaults::store()->removeObject(std::string(ExtensionDefaults::kLastKnownLongitude));
        if (c.stored) ExtensionDefaults::setLastKnownCoordinate(kStored);
        // Nobody answers the question the set-up asks, so an undecided status stays so.
        source().setRequestAnswer(AuthorizationStatus::notDetermined);
        // The status and the position are set before the provider is made, because the set-up
        // inside makeProvider already reads the status.
        if (c.status) source().setAuthorizationStatus(*c.status);
        if (c.fixAvailable) source().setLocation(Location(kFresh.latitude, kFresh.longitude));

        auto provider = makeProvider(c.status.has_value());
        const foundation::Date asked = foundation::Date::now();
        request(*provider);
        dispatch::Clock::advance(60);

        // ASSERT rather than EXPECT, because the lines below index into both vectors. A failure
        // here ends the whole test, including the cases still to come.
        ASSERT_EQ(timelines_.size(), 1U);
        ASSERT_EQ(timelines_[0].entries.size(), 1U);
        const GoldenHourEntry2& entry = timelines_[0].entries[0];
        EXPECT_EQ(where(entry.location), c.location);
        EXPECT_EQ(entry.hasPermissions, c.hasPermissions);
        // Dated when it was answered (a failed fix waits for the location manager's timeout), and
        // reloaded ten minutes after that.
        EXPECT_GE(entry.date, asked);
        ASSERT_EQ(timelines_[0].policy.kind(), widgets::TimelineReloadPolicy::Kind::after);
        EXPECT_EQ(*timelines_[0].policy.date(), entry.date.addingTimeInterval(600));
        // A delivered fix is remembered; nothing else changes the store.
        const auto remembered = ExtensionDefaults::lastKnownCoordinate();
        // The store ends with kFresh only if the status is authorised and a fix exists. Otherwise
        // it keeps what the case put there: after "denied although stored" it still holds kStored,
        // although the entry shows no place.
        const std::string expectedStore =
            c.status && location::authorization_status::isAuthorized(*c.status) && c.fixAvailable
                ? where(kFresh)
                : (c.stored ? where(kStored) : "none");
        EXPECT_EQ(remembered ? where(*remembered) : "none", expectedStore);
    }
}

TEST_F(GoldenHourTimelineProvider2Test, AnAuthorisedRequestWaitsForTheFixAndCompletesOnce) {
    source().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    auto provider = makeProvider(true);

    // Two requests while no fix is known: the second must not silence the first.
    request(*provider);
    request(*provider);
    // The clock has not moved since the requests, so this shows that neither was answered on the
    // spot with an empty entry.
    EXPECT_TRUE(timelines_.empty());

    source().setLocation(Location(kFresh.latitude, kFresh.longitude));
    dispatch::Clock::advance(1);
    ASSERT_EQ(timelines_.size(), 2U);
    EXPECT_EQ(where(timelines_[0].entries.at(0).location), where(kFresh));
    EXPECT_EQ(where(timelines_[1].entries.at(0).location), where(kFresh));

    // Later fixes and failures reach no completed request.
    source().setLocation(Location(kStored.latitude, kStored.longitude));
    source().fail(location::Error(location::ErrorCode::locationUnknown));
    // A minute gives a second completion, from the late fix, the failure or a timeout still
    // running, the time to show itself.
    dispatch::Clock::advance(60);
    EXPECT_EQ(timelines_.size(), 2U);

    // A fresh request after that gets the new position.
    request(*provider);
    dispatch::Clock::advance(1);
    ASSERT_EQ(timelines_.size(), 3U);
    EXPECT_EQ(where(timelines_[2].entries.at(0).location), where(kStored));
}

// The snapshot takes the stored place only if both halves are there as numbers, and otherwise
// 37.2, -122.0. The placeholder shows that default even when a place is stored.
TEST_F(GoldenHourTimelineProvider2Test, SnapshotAndPlaceholderFallBackToTheDefaultPlace) {
    struct Case {
        const char* what;
        std::optional<foundation::Value> latitude;
        std::optional<foundation::Value> longitude;
        std::string location;
    };
    const Case cases[] = {
        {"both stored", foundation::Value(kStored.latitude), foundation::Value(kStored.longitude), where(kStored)},
        {"nothing stored", std::nullopt, std::nullopt, where({37.2, -122.0})},
        {"only the latitude", foundation::Value(kStored.latitude), std::nullopt, where({37.2, -122.0})},
        {"a latitude that is text", foundation::Value("48.2"), foundation::Value(kStored.longitude),
         where({37.2, -122.0})},
    };
    // One provider without set-up serves all the cases: neither call needs the location manager to
    // be ready, and the snapshot has to read the store anew each time.
    auto provider = makeProvider(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExtensionDefaults::store()->removeObject(std::string(ExtensionDefaults::kLastKnownLatitude));
        ExtensionDefaults::store()->removeObject(std::string(ExtensionDefaults::kLastKnownLongitude));
        // The halves are written separately because setLastKnownCoordinate takes a whole
        // coordinate and could produce neither a lone latitude nor a text value.
        if (c.latitude) ExtensionDefaults::setValue(*c.latitude, ExtensionDefaults::kLastKnownLatitude);
        if (c.longitude) ExtensionDefaults::setValue(*c.longitude, ExtensionDefaults::kLastKnownLongitude);

        std::vector<GoldenHourEntry2> snapshots;
        provider->getSnapshot(context_, [&snapshots](GoldenHourEntry2 entry) { snapshots.push_back(entry); });
        ASSERT_EQ(snapshots.size(), 1U);  // at once
        EXPECT_EQ(where(snapshots[0].location), c.location);
        EXPECT_TRUE(snapshots[0].hasPermissions);

        const GoldenHourEntry2 placeholder = provider->placeholder(context_);
        EXPECT_EQ(where(placeholder.location), where({37.2, -122.0}));
        EXPECT_TRUE(placeholder.hasPermissions);
    }
}

TEST_F(GoldenHourTimelineProvider2Test, TheSetUpAsksForAccessOnlyWhileNobodyHasDecided) {
    expectSetUpForEachAuthorisation<WidgetLocationManager2>();
}

// The vector comparison also fixes the order of the families, not just which ones are offered.
TEST(GoldenHourWidget2Test, OffersTheThreeLockScreenFamiliesFromSystem16On) {
    const widget::GoldenHourWidget2 widget;
    const widgets::WidgetConfiguration configuration = widget.body();
    EXPECT_EQ(configuration.kind(), "Golden_Houor_Widget2");
    EXPECT_EQ(configuration.displayName(), "Golden Hour");
    EXPECT_EQ(configuration.description(), "View sun event times and sun position for the current location.");
    EXPECT_EQ(configuration.supportedFamilies(),
              (std::vector<widgets::WidgetFamily>{widgets::WidgetFamily::accessoryCircular,
                                                  widgets::WidgetFamily::accessoryRectangular,
                                                  widgets::WidgetFamily::accessoryInline}));
    dispatch::Clock::advance(0);

    // The lock screen has no widgets before 16: the body configures nothing there.
    auto older = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::current());
    older->systemVersion = device::SystemVersion(15, 8);
    device::DeviceProfile::setCurrent(older);
    // The profile is replaced for the whole process, so resetCurrent() has to be reached. EXPECT
    // does not leave the test on failure, whereas an ASSERT here could leave later tests running
    // as system 15.8.
    EXPECT_TRUE(widget.body().isEmpty());
    device::DeviceProfile::resetCurrent();
    dispatch::Clock::advance(0);
}

}  // namespace
}  // namespace golden_hour_timeline_provider2_tests
