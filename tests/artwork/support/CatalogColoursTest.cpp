/*
 * SetUp fills the shared catalogue through setColours, which a test may call again midway; when a
 * name is listed twice, its last colour is set last.
 */
#include "tests/artwork/support/CatalogColoursTest.h"

#include "platform/gfx/ColorCatalog.h"

namespace icon_test {

CatalogColoursTest::CatalogColoursTest(std::vector<std::pair<std::string, gfx::Color>> colours)
    : colours_(std::move(colours)) {}

void CatalogColoursTest::SetUp() { setColours(); }

void CatalogColoursTest::TearDown() { gfx::ColorCatalog::shared().reset(); }

void CatalogColoursTest::setColours() const {
    for (const auto& [name, colour] : colours_) gfx::ColorCatalog::shared().set(name, colour);
}

}  // namespace icon_test
