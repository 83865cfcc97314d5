// The four kinds of edge an icon measures from its frame: only the offset is rounded, the
// frame's own origin is kept as it is.
#include "artwork/IconGeometry.h"

#include <gtest/gtest.h>

namespace icon_geometry_tests {
namespace {

TEST(IconGeometry, EachEdgeKindRoundsTheOffsetItsOwnWay) {
    struct Case {
        double min, extent, fraction;
        double snapped, half, threeQuarter, free;
    };
    const Case cases[] = {
        {0, 40, 0.20833, 8, 8.5, 8.75, 8.3332},        // W·f = 8.3332
        {0, 40, 0.215, 9, 8.5, 8.75, 8.6},             // rounds up past .5, half-point stays down
        {0, 40, 0.1875, 8, 7.5, 7.75, 7.5},            // a tie goes up; three-quarter falls below .25
        {0, 40, 0.2, 8, 8.5, 7.75, 8},                 // a whole offset
        {2.5, 40, 0.20833, 10.5, 11, 11.25, 10.8332},  // the origin is not rounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " + " + std::to_string(c.extent) + " x " + std::to_string(c.fraction));
        EXPECT_DOUBLE_EQ(artwork::snappedEdge(c.min, c.extent, c.fraction), c.snapped);
        EXPECT_DOUBLE_EQ(artwork::halfPointEdge(c.min, c.extent, c.fraction), c.half);
        EXPECT_DOUBLE_EQ(artwork::threeQuarterEdge(c.min, c.extent, c.fraction), c.threeQuarter);
        EXPECT_NEAR(artwork::freeEdge(c.min, c.extent, c.fraction), c.free, 1e-12);
    }
}

}  // namespace
}  // namespace icon_geometry_tests
