// Offline map snapshots: real rivers and shores where they are, the same picture for the same
// inputs, and a clear error (never a crash) for a region or size that cannot be drawn.
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/maps/MapItem.h"
#include "platform/maps/MapSnapshotter.h"
#include "platform/maps/MapStyle.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace map_snapshotter_tests {

using namespace maps;

namespace {

// Gives each test its own folder, named after the test, so pictures of different tests do not
// overwrite each other. It may only be called while a test runs, because outside one there is no
// current test info to take the name from.
std::filesystem::path outputDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "maps" / info->name();
    std::filesystem::create_directories(dir);
    return dir;
}

// A region of 1600 by 1600 metres in a picture of 320 by 160 points; at scale 2 that makes 640 by
// 320 pixels.
MapSnapshotOptions cardOptions(double latitude, double longitude, MapAppearance appearance = MapAppearance::light) {
    MapSnapshotOptions options;
    options.region = CoordinateRegion::withDistances({latitude, longitude}, 1600, 1600);
    options.size = {320, 160};
    options.scale = 2;
    options.appearance = appearance;
    return options;
}

// Pixels within a small distance of the water colour, in a box of the picture (in points).
int waterPixels(const gfx::Bitmap& image, gfx::Rect box = {0, 0, 1e9, 1e9}) {
    // The light style's colour is used whatever the picture was drawn with, so counts mean
    // something only for light pictures.
    const gfx::Color water = MapStyle::forAppearance(MapAppearance::light).water;
    int count = 0;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            // Pixels are turned into points before the box is tested: at scale 2, pixel 220 lies
            // at point 110. The default box is large enough to take in the whole picture.
            const double px = x / image.scale(), py = y / image.scale();
            if (px < box.origin.x || py < box.origin.y || px > box.origin.x + box.size.width ||
                py > box.origin.y + box.size.height)
                continue;
            // Channels are brought from 0–255 to 0–1 to match the style's colours. The margin of
            // 0.08 is about 20 of 255 levels, so slightly blended pixels still count.
            const auto p = image.pixel(x, y);
            if (std::abs(p.r / 255.0 - water.red()) < 0.08 && std::abs(p.g / 255.0 - water.green()) < 0.08 &&
                std::abs(p.b / 255.0 - water.blue()) < 0.08)
                ++count;
        }
    }
    return count;
}

// Reports a failure without ending the test and then returns null, so callers assert the result
// before they use it.
std::shared_ptr<const MapSnapshot> render(const MapSnapshotOptions& options) {
    auto snapshot = MapSnapshotter::render(options, *GeographyData::shared());
    EXPECT_TRUE(snapshot) << (snapshot ? "" : snapshot.error());
    return snapshot.valueOr(nullptr);
}

}  // namespace

TEST(MapSnapshotter, DrawsTheSeineAtParisAndTheCoastAtMarseille) {
    // Checked first so that missing map data shows its own error instead of a row of wrong pixel
    // counts.
    ASSERT_TRUE(GeographyData::shared()->isAvailable()) << GeographyData::shared()->error();
    // The Eiffel Tower stands on the left bank: the river runs through the middle of the map.
    const auto paris = render(cardOptions(48.8584, 2.2945));
    ASSERT_TRUE(paris);
    (void)paris->image().writePNG(outputDir() / "paris.png");
    // The box runs from 110 to 210 across and from 30 to 130 down, centred on the picture's centre
    // at (160, 80). It holds about 40,000 pixels, of which more than 150 must be water.
    EXPECT_GT(waterPixels(paris->image(), {110, 30, 100, 100}), 150);
    // The old port of Marseille, with the sea to its west.
    const auto marseille = render(cardOptions(43.2965, 5.3698));
    ASSERT_TRUE(marseille);
    (void)marseille->image().writePNG(outputDir() / "marseille.png");
    EXPECT_GT(waterPixels(marseille->image()), 300);
    // Far from any river, lake or shore: land alone.
    const auto inland = render(cardOptions(46.0, 2.0));
    ASSERT_TRUE(inland);
    // A small allowance instead of zero, as the count goes by colour alone and a few other pixels
    // may come close to it.
    EXPECT_LT(waterPixels(inland->image()), 20);
    (void)render(cardOptions(48.8584, 2.2945, MapAppearance::dark))->image().writePNG(outputDir() / "paris-dark.png");
    // The pin's place is the picture's centre.
    const auto centre = paris->pointForCoordinate({48.8584, 2.2945});
    // The region's centre falls on half of 320 by 160 points, whatever the scale.
    EXPECT_NEAR(centre.x, 160, 1e-6);
    EXPECT_NEAR(centre.y, 80, 1e-6);
}

// The sea and lakes are filled; the land between them is not.
TEST(MapSnapshotter, FillsSeasAndLakesAndNotTheLand) {
    ASSERT_TRUE(GeographyData::shared()->isAvailable()) << GeographyData::shared()->error();
    const struct {
        const char* what;
        location::Coordinate2D centre;
        // Side of the region in metres, the same in both directions.
        double span;
        // One place that must show the water fill and one that must show land; both have to lie
        // inside the region drawn.
        location::Coordinate2D water, land;
    } cases[] = {
        // The Mediterranean by the harbour's breakwater, and the streets east of the old port.
        {"Marseille", {43.2965, 5.3698}, 1600, {43.2983, 5.3513}, {43.2990, 5.3800}},
        // The old port's own water.
        {"Marseille's old port", {43.2965, 5.3698}, 1600, {43.2950, 5.3690}, {43.2990, 5.3800}},
        // Lake Geneva off Lausanne, and the town above it.
        {"Lausanne", {46.50, 6.63}, 8000, {46.48, 6.63}, {46.53, 6.63}},
        // The open Atlantic west of Brittany, and inland Brittany, over several bins.
        {"Brittany", {48.2, -4.2}, 120000, {48.2, -5.0}, {48.2, -3.5}},
    };
    // Both appearances are drawn, so the fill has to come from the chosen style and not from fixed
    // colours.
    for (const auto appearance : {MapAppearance::light, MapAppearance::dark}) {
        const MapStyle style = MapStyle::forAppearance(appearance);
        for (const auto& c : cases) {
            MapSnapshotOptions options;
            options.region = CoordinateRegion::withDistances(c.centre, c.span, c.span);
            options.size = {320, 160};
            options.scale = 2;
            options.appearance = appearance;
            const auto snapshot = render(options);
            ASSERT_TRUE(snapshot) << c.what;
            (void)snapshot->image().writePNG(outputDir() / (std::string(c.what) + (appearance == MapAppearance::dark ? "-dark.png" : ".png")));
            const auto colourAt = [&](location::Coordinate2D where) {
                // The point is multiplied by the scale of 2 set above to reach a pixel: the centre
                // (160, 80) is read at pixel (320, 160). Nothing here clamps the index, hence the
                // need for places inside the picture.
                const gfx::Point p = snapshot->pointForCoordinate(where);
                return snapshot->image().pixel(static_cast<int>(p.x * 2), static_cast<int>(p.y * 2));
            };
            // Tighter than the margin used for counting, about 7 of 255 levels, because the
            // samples are taken from flat fills and not from edges.
            const auto is = [](gfx::RGBA8 p, const gfx::Color& colour) {
                return std::abs(p.r / 255.0 - colour.red()) < 0.03 && std::abs(p.g / 255.0 - colour.green()) < 0.03 &&
                       std::abs(p.b / 255.0 - colour.blue()) < 0.03;
            };
            EXPECT_TRUE(is(colourAt(c.water), style.waterFill)) << c.what << ": the water is filled";
            EXPECT_TRUE(is(colourAt(c.land), style.land)) << c.what << ": the land is not";
        }
    }
}

TEST(MapSnapshotter, TheSameInputsGiveTheSamePicture) {
    const auto first = render(cardOptions(43.2965, 5.3698));
    const auto second = render(cardOptions(43.2965, 5.3698));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->image().pixelWidth(), 640);
    ASSERT_EQ(first->image().pixelHeight(), 320);
    // Compares whole rows by their stride, so any padding bytes at the end of a row must match as
    // well.
    EXPECT_EQ(0, std::memcmp(first->image().data(), second->image().data(),
                             static_cast<std::size_t>(first->image().stride() * first->image().pixelHeight())));
}

TEST(MapSnapshotter, InvalidRegionsAndSizesAreErrorsAnsweredOnceOnTheMainQueue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Starts from a valid card of Paris and applies one change, so the error can be put down to
    // that change alone.
    auto with = [](auto change) {
        MapSnapshotOptions options = cardOptions(48.8584, 2.2945);
        change(options);
        return options;
    };
    const struct {
        const char* what;
        MapSnapshotOptions options;
        ErrorCode code;
    } cases[] = {
        {"a latitude beyond the pole", with([](auto& o) { o.region.center.latitude = 91; }), ErrorCode::invalidRegion},
        {"an unknown longitude", with([&](auto& o) { o.region.center.longitude = nan; }), ErrorCode::invalidRegion},
        {"a span of nothing", with([](auto& o) { o.region.latitudinalMeters = 0; }), ErrorCode::invalidRegion},
        {"a negative span", with([](auto& o) { o.region.longitudinalMeters = -5; }), ErrorCode::invalidRegion},
        {"a span of half the Earth", with([](auto& o) { o.region.longitudinalMeters = 20'000'000; }), ErrorCode::invalidRegion},
        {"a region over the pole", with([](auto& o) { o.region.center.latitude = 89.99; }), ErrorCode::invalidRegion},
        {"no width", with([](auto& o) { o.size.width = 0; }), ErrorCode::invalidSize},
        {"an unknown height", with([&](auto& o) { o.size.height = nan; }), ErrorCode::invalidSize},
        {"a picture of a million pixels a side", with([](auto& o) { o.size = {1e6, 1e6}; }), ErrorCode::invalidSize},
        {"no scale", with([](auto& o) { o.scale = 0; }), ErrorCode::invalidSize},
    };
    for (const auto& c : cases) {
        // The counters are new for each case and captured by reference; the clock is advanced
        // within the same pass of the loop, while they still exist.
        int answers = 0;
        std::optional<Error> error;
        bool onMain = false;
        MapSnapshotter snapshotter(c.options);
        snapshotter.start(dispatch::Queue::main(), [&](const MapSnapshotter::Snapshot& snapshot) {
            ++answers;
            if (!snapshot) error = snapshot.failure();
            onMain = dispatch::RunLoop::main().isCurrent();
            EXPECT_FALSE(snapshot) << c.what;
        });
        // The answer must not arrive inside start, so that a caller can finish its own set-up
        // first.
        EXPECT_EQ(answers, 0) << c.what << ": answered inside start";
        dispatch::Clock::advance(0);
        // The further second gives a repeated answer time to show before the count is checked.
        dispatch::Clock::advance(1);
        EXPECT_EQ(answers, 1) << c.what;
        EXPECT_TRUE(onMain) << c.what;
        // Ends the test if no error came, because the next lines look into it.
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->code, c.code) << c.what;
        EXPECT_FALSE(error->message.empty()) << c.what;
    }

    // Without its data the map says so.
    const auto missing = std::make_shared<const GeographyData>(outputDir() / "no-such-folder");
    // Pointing at a folder that does not exist is no failure of construction; the object reports
    // itself as unavailable.
    EXPECT_FALSE(missing->isAvailable());
    // The options are valid here, so the missing data is the only reason left for the error.
    const auto drawn = MapSnapshotter::render(cardOptions(48.8584, 2.2945), *missing);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.code(), ErrorCode::dataUnavailable);
}

TEST(MapItem, OpensThePlaceInMapsThroughTheApplication) {
    // The application object is shared, so addresses opened earlier would spoil the count below.
    ui::Application::shared()->clearOpenedURLs();
    const MapItem item({-33.856784, -70.6}, "Photo Location");
    // Coordinates are written with six decimals, so -70.6 becomes -70.600000, and the space in the
    // name is escaped as %20.
    EXPECT_EQ(item.url(), "maps://?ll=-33.856784,-70.600000&q=Photo%20Location");
    EXPECT_TRUE(item.openInMaps());
    // A latitude of 95 lies beyond the pole, so opening is refused; the count of one below shows
    // that nothing was recorded for it.
    EXPECT_FALSE(MapItem({95, 0}, "Nowhere").openInMaps());
    ASSERT_EQ(ui::Application::shared()->openedURLs().size(), 1U);
    EXPECT_EQ(ui::Application::shared()->openedURLs()[0], item.url());
}

}  // namespace map_snapshotter_tests
