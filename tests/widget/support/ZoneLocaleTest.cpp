/*
 * Makes the constructor's zone and locale current around each test; both are process-wide, so
 * without TearDown's clearing, later tests would format with them.
 */
#include "tests/widget/support/ZoneLocaleTest.h"

#include <utility>

namespace widget_tests {

ZoneLocaleTest::ZoneLocaleTest(std::optional<foundation::TimeZone> zone, std::string locale)
    : zone_(std::move(zone)), locale_(std::move(locale)) {}

void ZoneLocaleTest::SetUp() {
    foundation::TimeZone::setCurrent(zone_);
    foundation::Locale::setCurrent(foundation::Locale(locale_));
}

void ZoneLocaleTest::TearDown() {
    foundation::TimeZone::setCurrent(std::nullopt);
    foundation::Locale::setCurrent(std::nullopt);
}

}  // namespace widget_tests
