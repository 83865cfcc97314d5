// A test of the golden-hour widgets' location: the process's simulated location source starts and
// ends each test afresh, and what a widget location manager's set-up must do is checked here once
// for both managers.
#pragma once

#include "platform/dispatch/Clock.h"
#include "platform/location/Accuracy.h"
#include "platform/location/AuthorizationStatus.h"
#include "platform/location/SimulatedLocationSource.h"

#include <gtest/gtest.h>

namespace widget_tests {

class LocationSourceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static location::SimulatedLocationSource& source();
    // Runs what the main queue has due: set-ups, location deliveries, geocoding answers.
    static void settle();

    // For each authorisation a fresh `Manager` finds: it has no location manager until the main
    // queue's next turn, then one of reduced accuracy, and it has asked for access while in use
    // only when nobody had decided.
    template <class Manager>
    static void expectSetUpForEachAuthorisation() {
        using location::AuthorizationStatus;
        struct Case {
            AuthorizationStatus before;
            AuthorizationStatus after;
        };
        const Case cases[] = {
            {AuthorizationStatus::notDetermined, AuthorizationStatus::authorizedWhenInUse},
            {AuthorizationStatus::denied, AuthorizationStatus::denied},
            {AuthorizationStatus::authorizedAlways, AuthorizationStatus::authorizedAlways},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.before));
            source().reset();
            source().setAuthorizationStatus(c.before);
            const auto manager = Manager::make();
            EXPECT_FALSE(manager->locationManager());
            settle();
            ASSERT_TRUE(manager->locationManager());
            EXPECT_EQ(manager->locationManager()->desiredAccuracy(), location::accuracy::reduced);
            EXPECT_EQ(source().authorizationStatus(), c.after);
        }
    }
};

}  // namespace widget_tests
