/*
 * Tells a restarted heading service from one that kept running by using the heading filter: a
 * small turn is normally held back, so one that gets through after the restart shows that
 * filtering began afresh. A counting delegate takes the place of the manager's current one, and
 * each heading needs a clock step before the count is read.
 */
#include "tests/capture/support/HeadingRestart.h"

#include "platform/dispatch/Clock.h"
#include "platform/location/Heading.h"
#include "platform/location/LocationManager.h"
#include "platform/location/LocationManagerDelegate.h"
#include "platform/location/SimulatedLocationSource.h"
#include "tests/support/MainViewControllerPeer.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

namespace heading_restart {

class Headings : public location::LocationManagerDelegate {
public:
    int count = 0;
    void locationManagerDidUpdateHeading(location::LocationManager&, const location::Heading&) override { ++count; }
};

}  // namespace heading_restart

void expectHeadingsStartAgainAfter(MainViewController& camera, const std::function<void()>& restart) {
    const auto manager = MainViewControllerPeer::gpsLocationManager(camera);
    ASSERT_TRUE(manager);
    const auto headings = std::make_shared<heading_restart::Headings>();
    manager->setDelegate(headings);
    auto& source = location::SimulatedLocationSource::shared();
    location::Heading heading;
    heading.magneticHeading = 90;
    source.setHeading(heading);
    dispatch::Clock::advance(0.1);
    // The baseline, taken after the heading of 90 has had its chance to arrive.
    const int first = headings->count;
    heading.magneticHeading = 91;
    source.setHeading(heading);
    dispatch::Clock::advance(0.1);
    ASSERT_EQ(headings->count, first) << "held back by the filter";

    restart();
    heading.magneticHeading = 92;
    source.setHeading(heading);
    dispatch::Clock::advance(0.1);
    // Asks for more than the baseline, not an exact number, so extra deliveries during the restart
    // also pass.
    EXPECT_GT(headings->count, first);
    source.reset();
}

}  // namespace testing_support
