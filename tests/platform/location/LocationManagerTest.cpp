/*
 * Drives location managers from one shared simulated source and records what their delegates are
 * told. A test changes the source, lets the main queue turn, then compares the recorded events,
 * fixes or headings; before that turn nothing has arrived. Since the source is shared by the whole
 * process, the fixture resets it around each test. Time is virtual, so timestamps and track
 * playback can be compared exactly.
 */
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/location/Accuracy.h"
#include "platform/location/LocationManager.h"
#include "platform/location/SimulatedLocationSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace location_manager_tests {

using location::AuthorizationStatus;
using location::ErrorCode;
using location::Heading;
using location::Location;
using location::LocationManager;
using location::SimulatedLocationSource;

namespace {

// Metres per degree of latitude on the sphere the distances are measured on.
constexpr double kMetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180.0;

// Moving along a meridian keeps distance proportional to latitude, so 10 metres is 10 / 111195, or
// about 0.00009 degrees.
Location northOfOrigin(double metres) { return Location(48.0 + metres / kMetresPerDegree, 16.0); }

// Keeps one ordered list of event texts across the callbacks, so tests can check the order of
// different kinds of event as well as their number. Enum values are written as raw numbers:
// "authorization 4" is authorizedWhenInUse and "error 1" is denied.
struct Recorder : location::LocationManagerDelegate {
    std::vector<std::string> events;
    std::vector<Location> fixes;
    std::vector<Heading> headings;
    bool allOnMain = true;

    void note(std::string event) {
        // Once false this stays false, so a single check at the end covers each callback before
        // it.
        allOnMain = allOnMain && dispatch::RunLoop::main().isCurrent();
        events.push_back(std::move(event));
    }
    void locationManagerDidChangeAuthorization(LocationManager&, AuthorizationStatus status) override {
        note("authorization " + std::to_string(static_cast<int>(status)));
    }
    void locationManagerDidUpdateLocations(LocationManager&,
                                           const std::vector<Location>& locations) override {
        // The number is the count of fixes in this one call, so two separate deliveries read
        // "locations 1" twice and not "locations 2".
        note("locations " + std::to_string(locations.size()));
        fixes.insert(fixes.end(), locations.begin(), locations.end());
    }
    void locationManagerDidUpdateHeading(LocationManager&, const Heading& heading) override {
        note("heading");
        headings.push_back(heading);
    }
    void locationManagerDidFailWithError(LocationManager&, const location::Error& error) override {
        note("error " + std::to_string(static_cast<int>(error.code())));
    }
};

class LocationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes before the manager is made, so that it starts from a source without settings
        // left by an earlier test.
        source().reset();
        manager = LocationManager::make();
        manager->setDelegate(recorder);
    }
    void TearDown() override { source().reset(); }

    static SimulatedLocationSource& source() { return SimulatedLocationSource::shared(); }
    // Runs what is already due without moving the clock; tests that need time to pass call
    // Clock::advance instead.
    static void turn() { dispatch::RunLoop::main().runDue(); }
    // Authorised, with the initial status report out of the way.
    void authorise() {
        source().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
        // The turn must come before the clear: the status report is still queued until then and
        // would otherwise land among the events of the test.
        turn();
        recorder->events.clear();
    }

    // The fixture holds the recorder because the manager does not keep its delegate alive.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<LocationManager> manager;
};

TEST_F(LocationManagerTest, DeliversFixesOnTheMainQueueStampedWithTheClock) {
    authorise();
    source().setLocation(Location(48.2082, 16.3738));
    dispatch::Clock::advance(30);
    manager->startUpdatingLocation();
    EXPECT_TRUE(recorder->events.empty()) << "nothing is delivered before the main queue turns";
    turn();
    ASSERT_EQ(recorder->fixes.size(), 1u);
    EXPECT_EQ(recorder->fixes[0].coordinate(), (location::Coordinate2D{48.2082, 16.3738}));
    // A manager that starts late gets a fresh fix, not the one set 30 s ago.
    EXPECT_EQ(recorder->fixes[0].timestamp().timeIntervalSince1970(), dispatch::Clock::now());
    EXPECT_EQ(manager->location(), recorder->fixes[0]);

    dispatch::Clock::advance(1);
    source().setLocation(Location(48.3, 16.4));
    turn();
    ASSERT_EQ(recorder->fixes.size(), 2u);
    // 30 seconds before the start plus 1 after it. This counts from kVirtualStart, so the clock
    // must stand there when the test begins.
    EXPECT_EQ(recorder->fixes[1].timestamp().timeIntervalSince1970(), dispatch::Clock::kVirtualStart + 31);
    EXPECT_TRUE(recorder->allOnMain);

    manager->stopUpdatingLocation();
    // Set after the stop, so the count of two below shows that a stopped manager passes nothing
    // on.
    source().setLocation(Location(48.4, 16.5));
    turn();
    EXPECT_EQ(recorder->fixes.size(), 2u);
}

TEST_F(LocationManagerTest, DistanceFilterMeasuresFromTheLastFixDelivered) {
    struct Case {
        double filter;
        std::vector<double> moves;  // metres north of a fixed point, one fix each
        std::vector<double> delivered;
    };
    const std::vector<Case> cases = {
        {location::kFilterNone, {0, 0, 3}, {0, 0, 3}},
        {10, {0, 5, 9.9, 10.5, 15, 21}, {0, 10.5, 21}},
        {2, {0, 1, 1.5, 2.5, -0.5}, {0, 2.5, -0.5}},
    };
    authorise();
    for (const auto& c : cases) {
        // Stopping makes the next start deliver its first fix unconditionally. Otherwise the
        // second case would lose its 0, which lies only 3 metres from the last fix of the first
        // case.
        manager->stopUpdatingLocation();
        recorder->fixes.clear();
        manager->setDistanceFilter(c.filter);
        source().setLocation(northOfOrigin(c.moves.front()));
        manager->startUpdatingLocation();
        turn();
        // Starts at 1 because the first move was set before the start and is delivered by it.
        for (std::size_t i = 1; i < c.moves.size(); ++i) {
            source().setLocation(northOfOrigin(c.moves[i]));
            turn();
        }
        std::vector<double> delivered;
        for (const auto& fix : recorder->fixes) {
            // Back to metres, rounded to a tenth: the trip through degrees leaves small
            // floating-point errors that an exact comparison would trip over.
            delivered.push_back(std::round((fix.coordinate().latitude - 48.0) * kMetresPerDegree * 10) / 10);
        }
        EXPECT_EQ(delivered, c.delivered) << "filter " << c.filter;
    }
    // The filter of the last case is still set; a negative one then reads back as no filter.
    EXPECT_EQ(manager->distanceFilter(), 2);
    manager->setDistanceFilter(-5);
    EXPECT_EQ(manager->distanceFilter(), location::kFilterNone);
}

// With a filter of 20, going from 350 to 5 is a turn of 15 and is held back, though plain
// subtraction gives 345. From 350 to 15 is 25, so it is delivered, and 36 is 21 further on. With
// 45, the turn from 10 to 330 is 40 and to 320 is 50, so only the latter passes.
TEST_F(LocationManagerTest, HeadingFilterComparesAnglesAcrossNorth) {
    struct Case {
        double filter;
        std::vector<double> readings;
        std::vector<double> delivered;
    };
    const std::vector<Case> cases = {
        {20, {350, 5, 15, 30, 36}, {350, 15, 36}},
        {45, {10, 330, 320}, {10, 320}},
        {location::kFilterNone, {90, 90}, {90, 90}},
    };
    authorise();
    for (const auto& c : cases) {
        manager->stopUpdatingHeading();
        recorder->headings.clear();
        manager->setHeadingFilter(c.filter);
        // Magnetic and true heading carry the same angle, so the outcome does not depend on which
        // one the filter compares.
        source().setHeading(Heading{c.readings.front(), c.readings.front(), 5, {}});
        manager->startUpdatingHeading();
        turn();
        for (std::size_t i = 1; i < c.readings.size(); ++i) {
            source().setHeading(Heading{c.readings[i], c.readings[i], 5, {}});
            turn();
        }
        std::vector<double> delivered;
        for (const auto& heading : recorder->headings) delivered.push_back(heading.trueHeading);
        EXPECT_EQ(delivered, c.delivered) << "filter " << c.filter;
    }
    // Restarting delivers the current heading again, however close it is to the last one.
    manager->stopUpdatingHeading();
    recorder->headings.clear();
    // No new heading is set here, so the one received comes from the start itself.
    manager->startUpdatingHeading();
    turn();
    EXPECT_EQ(recorder->headings.size(), 1u);
}

TEST_F(LocationManagerTest, HeadingsNeedACompassAndTrueHeadingsNeedAccess) {
    source().setHeading(Heading{100, 103, 5, {}});
    // Started without authorisation on purpose: headings arrive anyway, but the true heading reads
    // -1 until access is given.
    manager->startUpdatingHeading();
    turn();
    ASSERT_EQ(recorder->headings.size(), 1u);
    EXPECT_EQ(recorder->headings[0].magneticHeading, 100);
    EXPECT_EQ(recorder->headings[0].trueHeading, -1) << "not authorised yet";

    authorise();
    source().setHeading(Heading{150, 153, 5, {}});
    turn();
    ASSERT_EQ(recorder->headings.size(), 2u);
    EXPECT_EQ(recorder->headings[1].trueHeading, 153);

    source().setHeadingAvailable(false);
    EXPECT_FALSE(LocationManager::headingAvailable());
    // This is 100 degrees from the last heading, so its absence is due to the missing compass and
    // not to a small turn.
    source().setHeading(Heading{250, 253, 5, {}});
    turn();
    EXPECT_EQ(recorder->headings.size(), 2u);
}

TEST_F(LocationManagerTest, AnswersToTheAccessQuestion) {
    struct Case {
        AuthorizationStatus answer;
        AuthorizationStatus status;
        std::vector<std::string> events;  // after the initial report
    };
    // An answer of authorizedAlways still ends as authorizedWhenInUse, since that is all the
    // manager asked for. An answer of notDetermined leaves the question open: no status change, no
    // fix and no error.
    const std::vector<Case> cases = {
        {AuthorizationStatus::authorizedWhenInUse,
         AuthorizationStatus::authorizedWhenInUse,
         {"authorization 4", "locations 1"}},
        {AuthorizationStatus::authorizedAlways,
         AuthorizationStatus::authorizedWhenInUse,
         {"authorization 4", "locations 1"}},
        {AuthorizationStatus::denied, AuthorizationStatus::denied, {"authorization 2", "error 1"}},
        {AuthorizationStatus::notDetermined, AuthorizationStatus::notDetermined, {}},
    };
    for (const auto& c : cases) {
        // The status and the prepared answer live in the shared source, so each case has to clear
        // what the one before it decided.
        source().reset();
        source().setLocation(Location(10, 20));
        source().setRequestAnswer(c.answer);
        // A new manager per case, because the initial status report is expected once for each.
        auto asker = LocationManager::make();
        auto seen = std::make_shared<Recorder>();
        asker->setDelegate(seen);
        turn();
        EXPECT_EQ(seen->events, std::vector<std::string>{"authorization 0"});
        seen->events.clear();

        asker->requestWhenInUseAuthorization();
        // Asking twice before the answer must still give a single status event, as the expected
        // lists show.
        asker->requestWhenInUseAuthorization();
        // Started while the question is open, so the updates wait for the answer: a grant brings
        // the fix and a refusal brings the error.
        asker->startUpdatingLocation();
        EXPECT_EQ(asker->authorizationStatus(), AuthorizationStatus::notDetermined)
            << "the user answers later";
        turn();
        EXPECT_EQ(asker->authorizationStatus(), c.status);
        EXPECT_EQ(seen->events, c.events) << "answer " << static_cast<int>(c.answer);
        EXPECT_TRUE(seen->allOnMain);
    }
}

TEST_F(LocationManagerTest, WithdrawnAccessStopsUpdatesUntilRestarted) {
    authorise();
    source().setLocation(Location(1, 2));
    manager->startUpdatingLocation();
    turn();
    source().setAuthorizationStatus(AuthorizationStatus::denied);
    turn();
    // The status change is reported before the error that ends the updates.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"locations 1", "authorization 2", "error 1"}));

    // A request after a decision asks nothing.
    manager->requestWhenInUseAuthorization();
    turn();
    EXPECT_EQ(manager->authorizationStatus(), AuthorizationStatus::denied);

    recorder->events.clear();
    source().setAuthorizationStatus(AuthorizationStatus::authorizedAlways);
    // Access is back and there is a new position, yet only the status is reported: the updates
    // ended with the refusal and need a new start.
    source().setLocation(Location(3, 4));
    turn();
    EXPECT_EQ(recorder->events, std::vector<std::string>{"authorization 3"});
    manager->startUpdatingLocation();
    turn();
    // The list was not cleared after the previous check, so it still begins with the status event.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"authorization 3", "locations 1"}));

    // Starting while denied fails at once.
    manager->stopUpdatingLocation();
    source().setAuthorizationStatus(AuthorizationStatus::restricted);
    turn();
    recorder->events.clear();
    manager->startUpdatingLocation();
    turn();
    // Restricted access is reported with the same error code as denied access.
    EXPECT_EQ(recorder->events, std::vector<std::string>{"error 1"});
}

// All three steps happen before a single turn. They must arrive separately and in order: the
// second position neither replaces the first nor merges with it, and the error between them does
// not stop the updates.
TEST_F(LocationManagerTest, PassingFailuresKeepTheUpdatesGoing) {
    authorise();
    source().setLocation(Location(1, 2));
    manager->startUpdatingLocation();
    source().fail(location::Error(ErrorCode::locationUnknown));
    source().setLocation(Location(1.5, 2));
    turn();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"locations 1", "error 0", "locations 1"}));
}

TEST_F(LocationManagerTest, TrackPlaysOnTheVirtualClock) {
    authorise();
    manager->startUpdatingLocation();
    // Entries are given out of order and must play by their time offset, counted from this call.
    // The latitudes 1, 2 and 3 follow that order, so the loop below can check it.
    source().setTrack({{2.5, Location(3, 0)}, {0, Location(1, 0)}, {1, Location(2, 0)}});
    dispatch::Clock::advance(0.5);
    ASSERT_EQ(recorder->fixes.size(), 1u);
    dispatch::Clock::advance(1);
    ASSERT_EQ(recorder->fixes.size(), 2u);
    // The clock now stands at 2.4 seconds, just short of the last entry at 2.5; the next step of
    // 0.1 reaches it.
    dispatch::Clock::advance(0.9);
    ASSERT_EQ(recorder->fixes.size(), 2u);
    dispatch::Clock::advance(0.1);
    ASSERT_EQ(recorder->fixes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder->fixes[i].coordinate().latitude, static_cast<double>(i + 1));
    }
    EXPECT_EQ(recorder->fixes[2].timestamp().timeIntervalSince1970(), dispatch::Clock::kVirtualStart + 2.5);

    // A fix set by hand ends the track.
    source().setTrack({{1, Location(7, 0)}, {2, Location(8, 0)}});
    source().setLocation(Location(5, 0));
    // Long enough for both entries of the replaced track to have come due, so a single new fix at
    // latitude 5 shows that neither was played.
    dispatch::Clock::advance(3);
    ASSERT_EQ(recorder->fixes.size(), 4u);
    EXPECT_EQ(recorder->fixes[3].coordinate().latitude, 5);
    EXPECT_EQ(source().location()->coordinate().latitude, 5);
}

TEST_F(LocationManagerTest, BadInputIsRefused) {
    EXPECT_THROW(source().setLocation(Location(91, 0)), std::invalid_argument);
    EXPECT_THROW(source().setLocation(Location(0, std::nan(""))), std::invalid_argument);
    EXPECT_THROW(source().setTrack({{-1, Location(0, 0)}}), std::invalid_argument);
    // The source was reset before the test, so a position here could only have come from one of
    // the refused calls.
    EXPECT_FALSE(source().location().has_value());
}

TEST_F(LocationManagerTest, ReleasedManagersAndDelegatesAreLeftAlone) {
    authorise();
    source().setLocation(Location(1, 2));
    manager->startUpdatingLocation();
    // Drops the last reference to the delegate while a fix is on its way to it. The member is null
    // from here on, so the rest of the test uses its own recorder.
    recorder.reset();
    turn();  // the delegate is gone: nothing to tell, nothing to crash

    auto other = LocationManager::make();
    auto seen = std::make_shared<Recorder>();
    other->setDelegate(seen);
    other->startUpdatingLocation();
    // The reverse case: the manager goes while its first fix is pending and the delegate lives on,
    // so an empty list shows that the delivery was dropped.
    other.reset();
    turn();
    EXPECT_TRUE(seen->events.empty());
}

// One degree of a great circle is about 111195 metres. At latitude 60 a degree of longitude is
// half that, as the cosine is 0.5, and from 179.5 to -179.5 is one degree and not 359.
TEST(LocationTest, DistancesAndRawValues) {
    EXPECT_NEAR(Location(0, 0).distanceFrom(Location(1, 0)), 111195, 1);
    EXPECT_NEAR(Location(60, 10).distanceFrom(Location(60, 11)), 55597, 1);
    EXPECT_NEAR(Location(0, 179.5).distanceFrom(Location(0, -179.5)), 111195, 1);
    EXPECT_EQ(Location(5, 5).distanceFrom(Location(5, 5)), 0);

    // The event texts in the tests above rely on these raw values, and numbers outside the range
    // must give no value instead of an invalid enum.
    for (int raw = 0; raw <= 4; ++raw) {
        EXPECT_EQ(static_cast<int>(*location::authorization_status::fromRaw(raw)), raw);
    }
    EXPECT_FALSE(location::authorization_status::fromRaw(5));
    EXPECT_FALSE(location::authorization_status::fromRaw(-1));
    EXPECT_EQ(location::error_code::fromRaw(1), ErrorCode::denied);
    EXPECT_FALSE(location::error_code::fromRaw(4));
    EXPECT_FALSE(location::Error(ErrorCode::network).message().empty());
}

}  // namespace

}  // namespace location_manager_tests
