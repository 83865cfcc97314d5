// A scene that makes its own rows: made in bands of rows across cores, with the surfaces'
// colours made only when asked for, it holds what a scene made whole from the same rows holds,
// down to the metering cells.
#include "platform/capture/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace scene_tests {

using capture::Scene;

namespace {

// Values that differ in every row, column and plane, so that a row put in the wrong place or a
// plane left unmade shows.
void makeRow(int width, int y, float* radiance, float* albedo, float* depth) {
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 3; ++c) {
            if (radiance) radiance[x * 3 + c] = float(std::sin(0.37 * y + 0.11 * x + c) + 1.5);
            if (albedo) albedo[x * 3 + c] = float(0.5 + 0.4 * std::cos(0.23 * y - 0.07 * x + 2 * c));
        }
        if (depth) depth[x] = float(1 + 0.01 * y + 0.002 * x);
    }
}

bool sameFloats(const Scene::Plane& a, const Scene::Plane& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

TEST(SceneTest, RowsMadeInBandsHoldWhatAWholeSceneHolds) {
    // Heights below, at and above the number of metering cell rows, and not a multiple of it.
    const struct {
        int width, height;
    } sizes[] = {{37, 23}, {80, 60}, {91, 143}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const int w = size.width, h = size.height;
        Scene::Plane radiance(std::size_t(w * h * 3)), albedo(std::size_t(w * h * 3)), depth(std::size_t(w * h));
        for (int y = 0; y < h; ++y)
            makeRow(w, y, &radiance[std::size_t(y * w * 3)], &albedo[std::size_t(y * w * 3)], &depth[std::size_t(y * w)]);
        const Scene whole(w, h, radiance, albedo, depth, 4000, 1, 90);
        const Scene made(
            w, h, [w](int y, float* r, float* a, float* d) { makeRow(w, y, r, a, d); }, 4000, 1, 90);

        EXPECT_TRUE(sameFloats(made.radiance(), whole.radiance()));
        EXPECT_TRUE(sameFloats(made.depth(), whole.depth()));
        ASSERT_EQ(made.grid().size(), whole.grid().size());
        int differingCells = 0;
        for (std::size_t i = 0; i < whole.grid().size(); ++i) {
            const auto& a = made.grid()[i];
            const auto& b = whole.grid()[i];
            differingCells += std::memcmp(&a, &b, sizeof a) == 0 ? 0 : 1;
        }
        EXPECT_EQ(differingCells, 0);
        // The surfaces' colours, made now, are those of the whole scene.
        EXPECT_TRUE(sameFloats(made.albedo(), whole.albedo()));
    }
}

TEST(SceneTest, RowsAskedForArePartsOfTheWholeSceneAndTheRestWaits) {
    // 143 rows: bands of two or three rows, so that a range may start or end inside a band.
    const int w = 91, h = 143;
    Scene::Plane radiance(std::size_t(w * h * 3)), albedo(std::size_t(w * h * 3)), depth(std::size_t(w * h));
    for (int y = 0; y < h; ++y)
        makeRow(w, y, &radiance[std::size_t(y * w * 3)], &albedo[std::size_t(y * w * 3)], &depth[std::size_t(y * w)]);
    const Scene whole(w, h, radiance, albedo, depth, 4000, 1, 90);
    std::atomic<int> rowsMade{0};
    const Scene made(
        w, h,
        [&rowsMade](int y, float* r, float* a, float* d) {
            if (r) ++rowsMade;
            makeRow(w, y, r, a, d);
        },
        4000, 1, 90);
    EXPECT_EQ(rowsMade, 0);

    const auto sameRows = [&](const Scene::Rows& rows, int first, int last) {
        const std::size_t begin = std::size_t(first * w), end = std::size_t(last * w);
        return std::memcmp(rows.radiance + begin * 3, &radiance[begin * 3], (end - begin) * 3 * sizeof(float)) == 0 &&
               std::memcmp(rows.depth + begin, &depth[begin], (end - begin) * sizeof(float)) == 0;
    };
    // Ranges inside one band, across bands, at both ends and past them; each makes the bands it
    // touches and no more (a band is at most three rows).
    const struct {
        int first, last;
    } ranges[] = {{50, 51}, {70, 97}, {0, 2}, {140, 143}, {-5, 1}, {142, 400}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::to_string(r.first) + " to " + std::to_string(r.last));
        const int before = rowsMade;
        const auto rows = made.rows(r.first, r.last);
        const int first = std::max(r.first, 0), last = std::min(r.last, h);
        EXPECT_TRUE(sameRows(rows, first, last));
        EXPECT_LE(rowsMade - before, last - first + 4);
    }
    EXPECT_LT(rowsMade, h / 2);
    // A metering cell is the whole scene's, its band made with it.
    const int before = rowsMade;
    EXPECT_EQ(std::memcmp(&made.cell(7, 10), &whole.grid()[10 * Scene::kGridWidth + 7], sizeof(Scene::Cell)), 0);
    EXPECT_GT(rowsMade, before);
    // Asking for everything makes the rest, once; rows made before are not made again.
    EXPECT_TRUE(sameFloats(made.radiance(), whole.radiance()));
    EXPECT_EQ(rowsMade, h);
    EXPECT_TRUE(sameFloats(made.depth(), whole.depth()));
    EXPECT_EQ(std::memcmp(made.grid().data(), whole.grid().data(), whole.grid().size() * sizeof(Scene::Cell)), 0);
    EXPECT_EQ(rowsMade, h);
}

// The default scene's distances are what they have always been, to the bit, in every row: where
// the wall, the floor and each thing in front of them stand, sample by sample. They come of
// arithmetic alone (no sines), so their fingerprint is the same on every machine; a change to how
// the scene's rows are made that moves a thing by a column, or a row, shows here.
TEST(SceneTest, TheDefaultScenesDistancesAreUnchangedInEveryRow) {
    const auto scene = Scene::makeDefault();
    ASSERT_EQ(scene->width(), 1400);
    ASSERT_EQ(scene->height(), 1400);
    const Scene::Plane& depth = scene->depth();
    ASSERT_EQ(depth.size(), std::size_t(1400 * 1400));
    std::uint64_t fingerprint = 0xcbf29ce484222325u;
    for (const float metres : depth) {
        std::uint32_t bits;
        std::memcpy(&bits, &metres, sizeof bits);
        fingerprint = (fingerprint ^ bits) * 0x100000001b3u;
    }
    EXPECT_EQ(fingerprint, 0x1fbcfb66ae3d5e2eu);
    // The nearest and the farthest: the floor at the bottom edge, the window's daylight.
    EXPECT_FLOAT_EQ(*std::min_element(depth.begin(), depth.end()), 0.30253771f);
    EXPECT_FLOAT_EQ(*std::max_element(depth.begin(), depth.end()), 4.2f);
}
}  // namespace scene_tests
