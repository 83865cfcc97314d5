// A test that formats dates and times: the time zone and locale it names are current while it
// runs (UTC and US English unless a test says otherwise), and both go back to the process's
// defaults when it ends.
#pragma once

#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace widget_tests {

class ZoneLocaleTest : public ::testing::Test {
protected:
    explicit ZoneLocaleTest(std::optional<foundation::TimeZone> zone = foundation::TimeZone::utc(),
                            std::string locale = "en_US");
    void SetUp() override;
    void TearDown() override;

private:
    std::optional<foundation::TimeZone> zone_;
    std::string locale_;
};

}  // namespace widget_tests
