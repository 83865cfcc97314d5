// Closing a bin's shoreline pieces into areas: a coast across the bin takes the corners on its
// land side, a bin without crossing pieces is whole or empty by its corners, a lake is turned to
// run counter-clockwise, and pieces that do not join are left out.
#include "platform/maps/ShoreAreas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shore_areas_tests {

using namespace maps;

namespace {

// A bin of one degree whose south-west corner is (0, 0); points in its own fractions.
ShoreBin bin(std::vector<int> corners, std::vector<Feature> shores) {
    ShoreBin b;
    b.size = 1;
    for (int i = 0; i < 4; ++i) b.cornerLevels[i] = corners[static_cast<std::size_t>(i)];
    b.shores = std::move(shores);
    return b;
}

Feature shore(int level, int first, int last, std::vector<location::Coordinate2D> points) {
    Feature f;
    f.kind = FeatureKind::shoreline;
    f.level = level;
    f.firstSide = first;
    f.lastSide = last;
    f.points = std::move(points);
    return f;
}

// Twice the signed area (positive counter-clockwise, longitude as x).
double signedArea(const std::vector<location::Coordinate2D>& ring) {
    double a = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const auto& p = ring[i];
        const auto& q = ring[(i + 1) % ring.size()];
        a += p.longitude * q.latitude - q.longitude * p.latitude;
    }
    return a;
}

}  // namespace

TEST(ShoreAreas, ClosesPiecesIntoAreasOfTheirLevel) {
    const struct {
        const char* what;
        ShoreBin bin;
        std::vector<int> levels;     // of the areas, in order
        std::vector<double> areas;   // twice each area
    } cases[] = {
        // West to east with land on the left: the northern part, 0.5 of the bin.
        {"a coast across the bin", bin({0, 0, 1, 1}, {shore(1, 3, 1, {{0.5, 0}, {0.5, 1}})}), {1}, {1.0}},
        // The same coast the other way round: the land is south.
        {"a coast the other way", bin({1, 1, 0, 0}, {shore(1, 1, 3, {{0.5, 1}, {0.5, 0}})}), {1}, {1.0}},
        // A corner cut off: land only in the south-east triangle.
        {"a cape in a corner", bin({0, 1, 0, 0}, {shore(1, 1, 0, {{0.5, 1}, {0, 0.5}})}), {1}, {0.25}},
        {"a bin of land", bin({1, 1, 1, 1}, {}), {1}, {2.0}},
        {"a bin of sea", bin({0, 0, 0, 0}, {}), {}, {}},
        // Land all round and a lake (stored clockwise) in it.
        {"a lake in the land", bin({1, 1, 1, 1}, {shore(2, 4, 4, {{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.4}, {0.2, 0.2}})}),
         {1, 2}, {2.0, 0.08}},
        // A piece that starts at the edge and ends inside the bin bounds nothing.
        {"half a ring", bin({0, 0, 0, 0}, {shore(1, 3, 4, {{0.5, 0}, {0.5, 0.5}})}), {}, {}},
    };
    for (const auto& c : cases) {
        const auto areas = ShoreAreas::assemble(c.bin);
        ASSERT_EQ(areas.size(), c.levels.size()) << c.what;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            EXPECT_EQ(areas[i].level, c.levels[i]) << c.what;
            EXPECT_NEAR(signedArea(areas[i].ring), c.areas[i], 1e-9) << c.what << ": area " << i;
        }
    }
}

}  // namespace shore_areas_tests
