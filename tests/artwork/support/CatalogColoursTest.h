#pragma once
// A fixture whose colour catalogue holds the test's own colours under the asset names the
// routines look up, and is reset to the catalogue's own colours after each test.

#include "platform/gfx/Color.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace icon_test {

class CatalogColoursTest : public ::testing::Test {
protected:
    explicit CatalogColoursTest(std::vector<std::pair<std::string, gfx::Color>> colours);

    void SetUp() override;
    void TearDown() override;

    // Sets every colour of the fixture again (after a test changed or took one away).
    void setColours() const;

private:
    std::vector<std::pair<std::string, gfx::Color>> colours_;
};

}  // namespace icon_test
