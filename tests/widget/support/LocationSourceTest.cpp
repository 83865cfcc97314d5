/*
 * Resets the process-wide simulated location source around each test, so no state leaks between
 * tests.
 */
#include "tests/widget/support/LocationSourceTest.h"

namespace widget_tests {

void LocationSourceTest::SetUp() { source().reset(); }

void LocationSourceTest::TearDown() {
    source().reset();
    dispatch::Clock::advance(0);
}

location::SimulatedLocationSource& LocationSourceTest::source() { return location::SimulatedLocationSource::shared(); }

// Several turns, since work run in one may queue more.
void LocationSourceTest::settle() {
    for (int i = 0; i < 5; ++i) dispatch::Clock::advance(0);
}

}  // namespace widget_tests
