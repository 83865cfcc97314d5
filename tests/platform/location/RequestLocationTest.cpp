/*
 * Drives one-shot location requests through a simulated source and a hand-moved clock, so that
 * timeouts and late fixes can be checked without waiting. Each test puts the source in some state,
 * makes the request, advances the clock and compares the whole list of delegate callbacks, so an
 * extra callback fails as surely as a missing one. The source is shared by the whole process, so
 * the fixture resets it before and after each test. Callbacks are expected only once the clock is
 * advanced, even by zero.
 */
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/location/LocationManager.h"
#include "platform/location/SimulatedLocationSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace request_location_tests {

using location::AuthorizationStatus;
using location::ErrorCode;
using location::Location;
using location::LocationManager;
using location::SimulatedLocationSource;

namespace {

struct Recorder : location::LocationManagerDelegate {
    std::vector<std::string> events;
    void locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>& locations) override {
        // Only the last location of a batch is recorded, so the list must not be empty. The cut
        // applies to the number alone: 48.2 becomes "48.200000" and then "48.2", which suits
        // latitudes of two digits without a sign.
        events.push_back("fix " + std::to_string(locations.back().coordinate().latitude).substr(0, 4));
    }
    void locationManagerDidFailWithError(LocationManager&, const location::Error& error) override {
        events.push_back("error " + std::to_string(static_cast<int>(error.code())));
    }
};

class RequestLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        source().reset();
        manager = LocationManager::make();
        manager->setDelegate(recorder);
        // Advancing by zero moves no time but lets work that is already due run before the test's
        // own steps.
        dispatch::Clock::advance(0);
    }
    void TearDown() override { source().reset(); }
    static SimulatedLocationSource& source() { return SimulatedLocationSource::shared(); }

    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<LocationManager> manager;
};

TEST_F(RequestLocationTest, DeliversOneFixAndThenStops) {
    source().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    source().setLocation(Location(48.2, 16.3));
    manager->requestLocation();
    dispatch::Clock::advance(0);
    // A second place and a full minute give a request that is still listening the chance to record
    // "fix 50.1".
    source().setLocation(Location(50.1, 8.6));
    dispatch::Clock::advance(60);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"fix 48.2"}));
}

TEST_F(RequestLocationTest, WaitsForTheFirstFixOrFailsAfterTheTimeout) {
    source().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    manager->requestLocation();
    dispatch::Clock::advance(2);
    source().setLocation(Location(50.1, 8.6));
    dispatch::Clock::advance(60);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"fix 50.1"}));

    // Once the source has nothing to give: one failure after the timeout, nothing more.
    recorder->events.clear();
    // The reset comes before the second request so that the place set above cannot answer it; the
    // authorization is then set again.
    source().reset();
    source().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    manager->requestLocation();
    // Stops half a second short of the limit, where nothing may be reported yet; the next minute
    // crosses it.
    dispatch::Clock::advance(LocationManager::kRequestLocationTimeout - 0.5);
    EXPECT_TRUE(recorder->events.empty());
    dispatch::Clock::advance(60);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"error 0"}));
}

TEST_F(RequestLocationTest, AnUndecidedRequestIsAnsweredOnceAccessIsGranted) {
    source().setLocation(Location(48.2, 16.3));
    manager->requestLocation();
    // The place is known already, so only the missing decision on access can hold the answer back.
    dispatch::Clock::advance(1);
    EXPECT_TRUE(recorder->events.empty());
    source().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    dispatch::Clock::advance(60);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"fix 48.2"}));
}

TEST_F(RequestLocationTest, AnswersOnceWithAFailure) {
    struct Case {
        const char* what;
        AuthorizationStatus status;
        bool sourceFails;
        std::string expected;
    };
    const Case cases[] = {
        {"denied", AuthorizationStatus::denied, false, "error 1"},
        {"restricted", AuthorizationStatus::restricted, false, "error 1"},
        {"the source fails", AuthorizationStatus::authorizedWhenInUse, true, "error 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source().reset();
        recorder->events.clear();
        source().setAuthorizationStatus(c.status);
        dispatch::Clock::advance(0);
        // Drops whatever the change of status itself reported, so that only answers to the request
        // are compared.
        recorder->events.clear();
        manager->requestLocation();
        // The failure comes after the request and before the clock moves, so it meets a request
        // still waiting.
        if (c.sourceFails) source().fail(location::Error(ErrorCode::locationUnknown));
        dispatch::Clock::advance(0);
        // A usable place after the failure must not bring a second answer.
        source().setLocation(Location(50.1, 8.6));
        dispatch::Clock::advance(60);
        EXPECT_EQ(recorder->events, (std::vector<std::string>{c.expected}));
    }
}

TEST_F(RequestLocationTest, ContinuousUpdatesAreNotEndedByARequest) {
    source().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
    dispatch::Clock::advance(0);
    manager->startUpdatingLocation();
    manager->requestLocation();
    source().setLocation(Location(48.2, 16.3));
    dispatch::Clock::advance(0);
    source().setLocation(Location(50.1, 8.6));
    dispatch::Clock::advance(60);
    // The first place is recorded once although both the request and the continuous updates wait
    // for it; the second shows that the updates go on.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"fix 48.2", "fix 50.1"}));
}

}  // namespace

}  // namespace request_location_tests
