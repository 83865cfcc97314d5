// The location card: its altitude and place texts, a late geocoder answer dropped once the card
// has moved on, a reused card cleared, and a position that is no place hiding the map.
#include "camera_roll/GpsMapCell.h"
#include "artwork/ButtonGlyphs.h"
#include "common/AlertVC.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/RecordingContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/ContextMenuConfiguration.h"
#include "platform/ui/TargetedPreview.h"
#include "platform/layers/Layer.h"
#include "platform/maps/MapSnapshotter.h"
#include "platform/dispatch/Queue.h"
#include "platform/maps/MapSnapshot.h"
#include "platform/maps/GeographyData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace gps_map_cell_tests {

using foundation::ValueDictionary;

namespace {

// Pins the locale, so the grouping commas and decimal points in the expected texts don't depend on
// the machine running the tests.
foundation::NumberFormatter english() { return foundation::NumberFormatter(foundation::Locale("en_US")); }

// A complete position: N and E leave both coordinates positive, and an altitude reference of 0
// puts the upward triangle before the height. Tests copy it and add keys, or use it as the former
// photo.
ValueDictionary paris() {
    return {{"Latitude", 48.8584}, {"LatitudeRef", "N"}, {"Longitude", 2.2945}, {"LongitudeRef", "E"}, {"Altitude", 35.0},
            {"AltitudeRef", 0}};
}

// Keeps a card and its window alive together for one test. The layout runs in the constructor,
// before a location is set, because the map's size comes from the card's width and a card without
// one falls back to another size.
struct Shown {
    std::shared_ptr<ui::Window> window = ui::Window::make({0, 0, 390, 844});
    std::shared_ptr<GpsMapCell> cell = GpsMapCell::make();
    Shown() {
        // With 16 points of margin on both sides, a width of 390 leaves a map 358 points wide, the
        // number later checks rely on.
        cell->setFrame({0, 0, 390, 304});
        window->addSubview(cell);
        cell->layoutIfNeeded();
    }
};

}  // namespace

TEST(GpsMapCell, ThePlaceAndAltitudeFollowTheTextSize) {
    Shown shown;
    // The text size is set on the shared screen and reaches the card's labels once the window
    // updates its traits. The 16-point font then becomes 16 × 21 / 17, about 19.76 points.
    ui::Screen::main()->setPreferredContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
    shown.window->updateTraits();
    // The body style's 21 points at this size against its 17 at the standard one.
    EXPECT_DOUBLE_EQ(shown.cell->locationLabel()->font().pointSize(), 16.0 * 21 / 17);
    EXPECT_DOUBLE_EQ(shown.cell->elevationLabel()->font().pointSize(), 16.0 * 21 / 17);
    // The screen is shared by the whole process, so a size left in place would change the fonts
    // seen by later tests.
    ui::Screen::reset();
}

// The mark turns to the direction the photo was taken in and draws its cone; without one it is
// the dot alone, its turn left as it was.
TEST(GpsMapCell, TheMarkPointsWhereThePhotoWasTaken) {
    Shown shown;
    auto gps = paris();
    gps.set("ImgDirection", 90.0);
    shown.cell->updateLocation(&gps);
    const auto& mark = shown.cell->locationMarkLayer();
    EXPECT_TRUE(mark->showCompass());
    // For a turn by an angle, a is its cosine and b its sine. At 90 degrees that makes a 0 and b
    // 1, within rounding.
    const auto turn = mark->affineTransform();
    EXPECT_NEAR(turn.b, 1, 1e-12) << "a quarter turn clockwise: the cone points east";
    EXPECT_NEAR(turn.a, 0, 1e-12);
    EXPECT_EQ(mark->bounds().size, (gfx::Size{100, 100}));
    // Half of the 358 by 160 map gives 179 and 80.
    EXPECT_EQ(mark->position(), (gfx::Point{179, 80})) << "centred in the map";

    // Draws the mark into a fresh recording and returns the number of radial gradients with the
    // stroke widths in drawing order. The mark is captured by reference, so a later call shows its
    // state at that moment, and nothing adds up between calls.
    const auto drawn = [&] {
        const auto recording = std::make_shared<gfx::RecordingContext>();
        mark->drawInContext(*recording);
        std::vector<double> strokes;
        int gradients = 0;
        for (const auto& op : recording->operations()) {
            if (op.op == gfx::RecordingContext::Op::stroke) strokes.push_back(op.lineWidth);
            if (op.op == gfx::RecordingContext::Op::radialGradient) ++gradients;
        }
        return std::make_pair(gradients, strokes);
    };
    // The one gradient is the cone. The strokes of 6 and then 3 belong to the dot and are there
    // without the cone too.
    EXPECT_EQ(drawn(), std::make_pair(1, std::vector<double>{6, 3}));

    // The same card gets a photo without a direction, so the checks below show what is cleared and
    // what is carried over from the eastward one.
    const auto plain = paris();
    shown.cell->updateLocation(&plain);
    EXPECT_FALSE(mark->showCompass());
    EXPECT_NEAR(mark->affineTransform().b, 1, 1e-12) << "the turn stays";
    EXPECT_EQ(drawn(), std::make_pair(0, std::vector<double>{6, 3}));
    // The mark's own flag is false by now, so a clone that took it over would fail the check
    // below. The cast is needed to reach the flag on the cloned layer.
    const auto copy = std::dynamic_pointer_cast<LocationMarkLayer>(mark->clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->showCompass()) << "every new mark, copies included, draws the cone";
}

TEST(GpsMapCell, AltitudeTexts) {
    // A numeric reference of 1 gives the downward triangle and 0 the upward one; a missing
    // reference, or the text "1", gives none. Metres show up to two decimals and feet one:
    // 1234.567 m is about 4050.417 ft, so 4,050.4. An altitude that is no number gives no text at
    // all.
    const struct {
        ValueDictionary gps;
        const char* text;
    } cases[] = {
        {{{"Altitude", 10.0}, {"AltitudeRef", 1}}, "\u25BC\n10 m\n32.8 ft"},
        {{{"Altitude", 10.0}, {"AltitudeRef", 0}}, "\u25B2\n10 m\n32.8 ft"},
        {{{"Altitude", 10.0}}, "10 m\n32.8 ft"},
        {{{"Altitude", 10.0}, {"AltitudeRef", "1"}}, "10 m\n32.8 ft"},
        {{{"Altitude", 1234.567}}, "1,234.57 m\n4,050.4 ft"},
        {{{"Altitude", "high"}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GpsMapCell::altitudeText(c.gps, english()), c.text) << c.text;
}

TEST(GpsMapCell, PlaceTexts) {
    location::Placemark town;
    town.locality = "Paris";
    town.administrativeArea = "\u00CEle-de-France";
    town.country = "France";
    // Without a street the first line stays empty but its line break is kept, so the town is on
    // the second line either way.
    EXPECT_EQ(GpsMapCell::placeText(town), "\nParis, \u00CEle-de-France\nFrance");
    location::Placemark street = town;
    street.subThoroughfare = "5";
    street.thoroughfare = "Avenue Anatole France";
    street.inlandWater = "Seine";
    // Number and street are joined by a space, and the water follows after a bar. The space before
    // the line break is part of the expected text.
    EXPECT_EQ(GpsMapCell::placeText(street), "5 Avenue Anatole France | Seine \nParis, \u00CEle-de-France\nFrance");
    street.areasOfInterest = {"Eiffel Tower"};
    // A point of interest replaces the whole first line, street and water included, though both
    // are still set.
    EXPECT_EQ(GpsMapCell::placeText(street), "Eiffel Tower\nParis, \u00CEle-de-France\nFrance");
}

TEST(GpsMapCell, ShowsThePlaceAndDropsAnswersForAFormerPhoto) {
    Shown shown;
    const auto gps = paris();
    shown.cell->updateLocation(&gps);
    // The map view is already visible here, before the clock has moved; its place text comes
    // later.
    EXPECT_FALSE(shown.cell->mapImageView()->isHidden());
    EXPECT_DOUBLE_EQ(shown.cell->latitude(), 48.8584);
    // The clock is moved by hand, so the geocoder's answer arrives during these steps and not at
    // some real time. The second half of the test repeats the same steps, which proves that an
    // answer would have had time to arrive.
    dispatch::Clock::advance(0);
    dispatch::Clock::advance(1);
    EXPECT_EQ(shown.cell->locationLabel()->text(), "\nParis, \u00CEle-de-France\nFrance");
    EXPECT_EQ(shown.cell->elevationLabel()->text(), "\u25B2\n35 m\n114.8 ft");

    // Reused before the answer arrives: the card stays empty.
    shown.cell->updateLocation(&gps);
    // Reuse has to do two things: clear what the card shows now, and make it ignore the request
    // still under way.
    shown.cell->prepareForReuse();
    EXPECT_EQ(shown.cell->locationLabel()->text(), "");
    EXPECT_EQ(shown.cell->elevationLabel()->text(), "");
    EXPECT_FALSE(shown.cell->mapImageView()->image());
    dispatch::Clock::advance(0);
    dispatch::Clock::advance(1);
    EXPECT_EQ(shown.cell->locationLabel()->text(), "") << "a late answer for the former photo";
}

TEST(GpsMapCell, SouthWestAndPositionsThatAreNoPlace) {
    Shown shown;
    // The references S and W turn the positive numbers negative, so 33.5 becomes -33.5.
    ValueDictionary south{{"Latitude", 33.5}, {"LatitudeRef", "S"}, {"Longitude", 70.6}, {"LongitudeRef", "W"}};
    shown.cell->updateLocation(&south);
    EXPECT_DOUBLE_EQ(shown.cell->latitude(), -33.5);
    EXPECT_DOUBLE_EQ(shown.cell->longitude(), -70.6);
    EXPECT_FALSE(shown.cell->mapImageView()->isHidden());

    // Latitude ends at 90 and longitude at 180, so these finite numbers are no place on Earth. The
    // map goes, but the altitude is still shown: 3 m is about 9.84 ft, printed as 9.8.
    ValueDictionary beyond{{"Latitude", 95.0}, {"Longitude", 200.0}, {"Altitude", 3.0}};
    shown.cell->updateLocation(&beyond);
    EXPECT_TRUE(shown.cell->mapImageView()->isHidden());
    EXPECT_EQ(shown.cell->elevationLabel()->text(), "3 m\n9.8 ft");
    EXPECT_EQ(shown.cell->locationLabel()->text(), "");

    // A null dictionary is accepted and also hides the place label, where the position out of
    // range was checked for an empty text.
    shown.cell->updateLocation(nullptr);
    EXPECT_TRUE(shown.cell->mapImageView()->isHidden());
    EXPECT_TRUE(shown.cell->locationLabel()->isHidden());
}
// A GPS block whose coordinates are not finite numbers (NaN from a fraction over zero, an
// infinity) or are missing gives no position: the panel sizes no card for it, and a card handed
// one anyway shows nothing, not the former photo's map and mark.
TEST(GpsMapCell, NoCardWithoutAFinitePosition) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<const char*, ValueDictionary>> cases = {
        {"NaN latitude", {{"Latitude", nan}, {"Longitude", 2.2945}, {"Altitude", 35.0}}},
        {"NaN longitude", {{"Latitude", 48.8584}, {"Longitude", nan}}},
        {"infinite latitude", {{"Latitude", infinity}, {"Longitude", 2.2945}}},
        {"no longitude", {{"Latitude", 48.8584}, {"Altitude", 35.0}}},
        {"a latitude of text", {{"Latitude", "north"}, {"Longitude", 2.2945}}},
    };
    // Every case gets a new card that first shows Paris. Without that step the map could be hidden
    // from the start, and the test would not notice a card that keeps the former photo's content.
    for (const auto& [name, gps] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(GpsMapCell::position(gps));
        Shown shown;
        const auto place = paris();
        shown.cell->updateLocation(&place);
        ASSERT_FALSE(shown.cell->mapImageView()->isHidden());
        shown.cell->updateLocation(&gps);
        EXPECT_TRUE(shown.cell->mapImageView()->isHidden());
        EXPECT_TRUE(shown.cell->elevationLabel()->isHidden());
        EXPECT_TRUE(shown.cell->locationLabel()->isHidden());
        // The first and fourth cases carry an altitude of 35, which would give a text by itself.
        // It has to stay empty because there is no position.
        EXPECT_EQ(shown.cell->elevationLabel()->text(), "");
    }
    // The static function applies the hemisphere letters itself, so its callers get signed
    // coordinates.
    const auto south = GpsMapCell::position({{"Latitude", 33.5}, {"LatitudeRef", "S"}, {"Longitude", 70.6}, {"LongitudeRef", "W"}});
    ASSERT_TRUE(south);
    EXPECT_DOUBLE_EQ(south->latitude, -33.5);
    EXPECT_DOUBLE_EQ(south->longitude, -70.6);
}


// A tap that ends asks, over what the window's root shows, whether to open the place in Maps;
// the question carries the map-location glyph drawn filling a 48-point picture.
TEST(GpsMapCell, ATapAsksToOpenMapsWithTheMapGlyph) {
    // The application object is shared, so windows and orientation from earlier tests are cleared
    // first, and again at the end for those that follow.
    ui::Application::resetShared();
    const auto root = std::make_shared<ui::ViewController>();
    const auto window = ui::Window::make({0, 0, 390, 844});
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // The root already presents this controller, so the question has to appear on top of it. The
    // checks below look for the alert there and not on the root.
    const auto presenter = std::make_shared<ui::ViewController>();
    root->present(presenter, false);
    dispatch::Clock::advance(1);
    // This card is never added to the window, so the presenter can't be found by walking up from
    // the card's own view.
    const auto cell = GpsMapCell::make();
    auto gps = paris();
    cell->updateLocation(&gps);
    // The cell answers while the gesture is in its final state, as a recogniser's action does.
    struct Gesture : ui::LongPressGestureRecognizer {
        using ui::GestureRecognizer::setState;
    } tap;
    tap.addTarget([&](ui::GestureRecognizer& recognizer) { cell->handleTapGesture(recognizer); });
    tap.setState(ui::GestureRecognizer::State::began);
    EXPECT_FALSE(presenter->presentedViewController()) << "not before the end";
    tap.setState(ui::GestureRecognizer::State::ended);
    dispatch::Clock::advance(1);
    const auto alert = std::dynamic_pointer_cast<app::AlertVC>(presenter->presentedViewController());
    ASSERT_TRUE(alert);
    ASSERT_TRUE(alert->iconView()->image());
    const gfx::Bitmap& got = alert->iconView()->image()->bitmap();
    // The expected picture is drawn by the same glyph function at the same size and scale, so the
    // bytes can be compared directly.
    const gfx::Bitmap want = gfx::renderImage({48, 48}, ui::Screen::main()->scale(), false, [] { drawMapLocationIcon({0, 0, 48, 48}); });
    EXPECT_EQ(got.size(), (gfx::Size{48, 48}));
    ASSERT_EQ(got.pixelWidth(), want.pixelWidth());
    EXPECT_EQ(std::memcmp(got.data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()), 0);
    ui::Application::resetShared();
}

namespace {

// The sizes and strides are compared first, and && stops at the first difference. The byte
// comparison uses the length of a for both bitmaps, so it must not run unless they match.
bool sameBitmap(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    return a.pixelWidth() == b.pixelWidth() && a.pixelHeight() == b.pixelHeight() && a.stride() == b.stride() &&
           std::memcmp(a.data(), b.data(), std::size_t(a.stride()) * a.pixelHeight()) == 0;
}

// The standard map 1,600 m each way around the place, at the screen's scale.
gfx::Bitmap expectedMap(location::Coordinate2D place, gfx::Size size) {
    maps::MapSnapshotOptions options;
    options.region = maps::CoordinateRegion::withDistances(place, 1600, 1600);
    options.size = size;
    options.scale = ui::Screen::main()->scale();
    options.mapType = maps::MapType::standard;
    // The reference map is light, which is why the test sets the screen to the light style before
    // it asks for a map.
    options.appearance = maps::MapAppearance::light;
    const auto snapshot = maps::MapSnapshotter::render(options, *maps::GeographyData::shared());
    // Two checks are needed: one for a result at all, one for the snapshot pointer inside it. A
    // failed render gives an empty bitmap, which then shows up as a mismatch in the comparison.
    return snapshot && *snapshot ? (*snapshot)->image() : gfx::Bitmap{};
}

}  // namespace

// The map is the standard one, 1,600 m across around the place at the image view's size and the
// screen's scale, or 320 by 160 points before the card has a width; the hairline at the screen's
// scale takes the style's colour again when the style changes; the lifted map keeps the default
// look and sits in the content view at the map's centre.
TEST(GpsMapCell, TheMapTheHairlineAndTheLiftedMap) {
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    {
        Shown shown;
        const auto gps = paris();
        shown.cell->updateLocation(&gps);
        // Waits for the work on this background queue to finish before the clock moves. Otherwise
        // the steps below could run before the map is ready, and the image check would depend on
        // timing.
        dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->wait();
        dispatch::Clock::advance(0);
        dispatch::Clock::advance(1);
        const auto map = shown.cell->mapImageView()->image();
        ASSERT_TRUE(map);
        EXPECT_EQ(map->size(), (gfx::Size{358, 160}));
        EXPECT_TRUE(sameBitmap(map->bitmap(), expectedMap({48.8584, 2.2945}, {358, 160})));

        // Relies on the hairline being the first sublayer of the content view; a layer inserted
        // below it would break this lookup.
        const auto hairline = shown.cell->contentView()->layer()->sublayers().front();
        EXPECT_EQ(hairline->contentsScale(), ui::Screen::main()->scale());
        EXPECT_EQ(hairline->backgroundColor(), gfx::Color::label().resolved(gfx::InterfaceStyle::light).withAlphaComponent(0.4));
        ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
        // The screen's new style takes effect on the card when the window updates its traits. The
        // same layer object is then read again, so the colour must have been changed in place.
        shown.window->updateTraits();
        EXPECT_EQ(hairline->backgroundColor(), gfx::Color::label().resolved(gfx::InterfaceStyle::dark).withAlphaComponent(0.2));

        const auto interaction = ui::ContextMenuInteraction::make(shown.cell);
        interaction->addTo(shown.cell->mapImageView());
        const auto configuration = ui::ContextMenuConfiguration::make(std::nullopt, nullptr, nullptr);
        // Opening and closing go through the same checks, so both must return the same view,
        // target and centre.
        for (const bool opening : {true, false}) {
            const auto lifted = opening ? shown.cell->previewForHighlightingMenu(*interaction, *configuration)
                                        : shown.cell->previewForDismissingMenu(*interaction, *configuration);
            ASSERT_TRUE(lifted) << opening;
            EXPECT_EQ(lifted->view, shown.cell->mapImageView());
            EXPECT_FALSE(lifted->parameters.backgroundColor || lifted->parameters.visiblePath || lifted->parameters.shadowPath);
            ASSERT_TRUE(lifted->target);
            EXPECT_EQ(lifted->target->container.lock(), shown.cell->contentView());
            // The map starts at 16, 28 and measures 358 by 160, so its centre is at 195, 108 in
            // the content view.
            EXPECT_EQ(lifted->target->center, (gfx::Point{16 + 358 / 2.0, 28 + 80}));
        }
        // This interaction was never added to a view, so there is nothing to lift and no preview
        // comes back.
        EXPECT_FALSE(shown.cell->previewForHighlightingMenu(*ui::ContextMenuInteraction::make(shown.cell), *configuration));
    }
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    {
        const auto window = ui::Window::make({0, 0, 390, 844});
        const auto cell = GpsMapCell::make();
        // No frame is set here, unlike in the helper above, so the card has no width when the
        // location arrives and the map takes its 320 by 160 size.
        window->addSubview(cell);
        const auto gps = paris();
        cell->updateLocation(&gps);
        dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->wait();
        dispatch::Clock::advance(0);
        dispatch::Clock::advance(1);
        const auto map = cell->mapImageView()->image();
        ASSERT_TRUE(map);
        EXPECT_EQ(map->size(), (gfx::Size{320, 160}));
        EXPECT_TRUE(sameBitmap(map->bitmap(), expectedMap({48.8584, 2.2945}, {320, 160})));
    }
    ui::Screen::reset();
}

}  // namespace gps_map_cell_tests
