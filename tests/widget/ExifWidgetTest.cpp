// The metadata widget: its configuration, its provider's entries by photo-library access, and what
// its views lay out and draw in the medium and large families.
#include "widget/ExifTimelineProvider.h"
#include "widget/ExifView.h"
#include "widget/ExifWidget.h"
#include "widget/ExifWidgetView.h"
#include "widget/ExifInfoTopView.h"

#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"
#include "platform/widgets/FamilySizes.h"
#include "platform/widgets/Renderer.h"
#include "platform/widgets/WidgetHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace exif_widget_tests {

namespace fs = std::filesystem;
using photos::AuthorizationStatus;
using widget::ExifEntry;
using widget::ExifTimelineProvider;
using widget::ExifView;
using widget::ExifWidget;
using widget::ExifWidgetView;
using widget::MetadataSummary;
using widgets::RenderedItem;
using widgets::WidgetFamily;

namespace {

// Joins "ISO" and its number. Items are looked up by their exact text, so an ordinary space here
// would find nothing.
const std::string kNbsp = "\u00A0";
// The one link expected wherever the widget is tapped, with or without access to the photos.
constexpr const char* kURL = "orvela://showLastPhoto";

// A landscape picture: a warm left half and a cool right half.
gfx::Bitmap picture(int width, int height) {
    // Red is 230 on the left and 40 on the right, blue 60 and 220, green 150 throughout. The shade
    // checks start from the red of 230 and the family renders tell the halves apart by red and
    // blue, so changing these values means changing those checks too.
    gfx::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            bitmap.setPixel(x, y, {static_cast<std::uint8_t>(left ? 230 : 40), 150,
                                   static_cast<std::uint8_t>(left ? 60 : 220), 255});
        }
    }
    return bitmap;
}

// The seven keys match the size that the provider's summaries are checked for. The time has a
// narrow no-break space (U+202F) before AM, which lookups of the date must repeat.
MetadataSummary::Summary fullSummary() {
    return {{"date", "Today 9:41\u202FAM"}, {"location", "Cupertino, CA"}, {"aperture", "f/1.78"},
            {"focalLength", "26mm"},       {"iso", "ISO" + kNbsp + "50"},  {"duration", "1/120 sec"},
            {"fileType", "HEIC"}};
}

// Draws a new 400 by 300 picture at each call and grants access. Tests that need a photo without
// access clear hasPermission on the result.
ExifEntry photoEntry(MetadataSummary::Summary summary = fullSummary()) {
    return ExifEntry{foundation::Date::now(), std::make_shared<const gfx::Bitmap>(picture(400, 300)),
                     std::move(summary), true};
}

// Lays the entry out without drawing it. The environment says medium whatever size is passed, so
// what differs between calls is the size and the entry; checks that need the large family set up
// their own environment.
std::vector<RenderedItem> itemsOf(const ExifEntry& entry, gfx::Size size) {
    widgets::Environment environment;
    environment.widgetFamily = WidgetFamily::systemMedium;
    return widgets::Renderer::layout(widgets::View(ExifWidgetView{entry}), size, environment);
}

// Returns the first item whose description is exactly this text, or null if there is none. The
// pointer leads into the caller's vector, so that vector must outlive it and must not be
// reassigned while the pointer is in use.
const RenderedItem* find(const std::vector<RenderedItem>& items, const std::string& description) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const RenderedItem& item) { return item.description == description; });
    return found == items.end() ? nullptr : &*found;
}

gfx::Point centre(const gfx::Rect& r) { return {r.minX() + r.width() / 2, r.minY() + r.height() / 2}; }

// Gives each test its own data folder and photo library. The locale, time zone, data folder,
// shared library and device profile are process-wide, so whatever SetUp or a test replaces has to
// be put back in TearDown, or it would leak into the next test.
class ExifWidgetTest : public ::testing::Test {
protected:
    // The data folder is moved before the shared library is reset and taken again, so the library
    // that the test holds is obtained with the new folder already in place. Access starts as
    // authorized, which savePhoto relies on.
    void SetUp() override {
        foundation::Locale::setCurrent(foundation::Locale("en_US"));
        foundation::TimeZone::setCurrent(foundation::TimeZone::utc());
        // The random part keeps this run apart from leftovers of an earlier one and from tests
        // running at the same time.
        root = foundation::FileSystem::temporaryDirectory() / ("exif-widget-" + foundation::UUID::random().string());
        device::DeviceStorage::setDataFolder(root / "data");
        photos::Library::resetShared();
        library = photos::Library::shared();
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        // The pictures go outside the temporary root, so they are still there after TearDown has
        // removed it.
        fs::create_directories(outputFolder());
    }

    // The fixture lets go of its library before the shared one is reset, and the folder on disk
    // goes last, when the library and the data folder setting no longer point to it.
    void TearDown() override {
        library.reset();
        photos::Library::resetShared();
        device::DeviceStorage::setDataFolder({});
        // Undoes the profile that the configuration test installs for its system versions.
        device::DeviceProfile::resetCurrent();
        foundation::Locale::setCurrent(std::nullopt);
        foundation::TimeZone::setCurrent(std::nullopt);
        // With an error code, remove_all reports a failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    static fs::path outputFolder() { return fs::path(ORVELA_TEST_OUTPUT_DIR) / "widget"; }

    // Encodes the picture as a JPEG in memory with its exposure data and adds it to the library as
    // a new asset. An ASSERT in here ends this helper alone; the calling test carries on with its
    // failure recorded.
    void savePhoto() {
        // The 35 mm equivalent of 26 is what the authorized timeline must later show as "26mm". No
        // location is written.
        const foundation::ValueDictionary properties{
            {imaging::property::exif::dictionary,
             foundation::ValueDictionary{{imaging::property::exif::fNumber, 1.78},
                                         {imaging::property::exif::focalLenIn35mmFilm, 26},
                                         {imaging::property::exif::isoSpeedRatings, foundation::ValueArray{50}},
                                         {imaging::property::exif::exposureTime, 1.0 / 120}}},
        };
        auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
        ASSERT_TRUE(destination->addImage(imaging::imageFromBitmap(picture(400, 300)), properties));
        ASSERT_TRUE(destination->finalize());
        // The lambda may capture the local destination by reference because the call waits for the
        // changes to be done. The encoded data is read after finalize has succeeded.
        const auto outcome = library->performChangesAndWait([&] {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, destination->data());
        });
        ASSERT_TRUE(outcome);
    }

    // The size matters beyond layout: the provider's thumbnail is expected to have this width
    // times the screen's scale.
    static widgets::TimelineProviderContext context(gfx::Size size) {
        widgets::TimelineProviderContext c;
        c.family = WidgetFamily::systemMedium;
        c.displaySize = size;
        return c;
    }

    fs::path root;
    std::shared_ptr<photos::Library> library;
};

TEST_F(ExifWidgetTest, OfferedInTheMediumAndLargeFamiliesWithEdgeToEdgeContentFrom17) {
    const auto configuration = ExifWidget().body();
    EXPECT_EQ(configuration.kind(), "Exif_Widget");
    EXPECT_EQ(configuration.displayName(), "EXIF");
    EXPECT_EQ(configuration.description(), "View EXIF metadata for the last image.");
    EXPECT_EQ(configuration.supportedFamilies(),
              (std::vector<WidgetFamily>{WidgetFamily::systemMedium, WidgetFamily::systemLarge}));

    // Takes the versions on both sides of the change at 17. The current profile is copied and the
    // copy altered, so the shared one is never edited in place, and body() is called again for
    // each version because the answer depends on the profile current at that moment.
    for (const auto& [major, disabled] : {std::pair{16, false}, std::pair{17, true}, std::pair{18, true}}) {
        auto profile = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::current());
        profile->systemVersion = device::SystemVersion{major, 0};
        device::DeviceProfile::setCurrent(profile);
        EXPECT_EQ(ExifWidget().body().areContentMarginsDisabled(), disabled) << major;
    }
}

// Snapshot and timeline answer a lack of access differently. The snapshot holds single spaces and
// still claims permission, while the timeline clears hasPermission and carries the message in the
// focal length's place.
TEST_F(ExifWidgetTest, EntriesFollowThePhotoLibraryAccess) {
    // Saved while access is still authorized, so in the loop the photo is there each time and the
    // status alone varies.
    savePhoto();
    // One blank, not an empty string: limited access gives empty values and denied access gives
    // blanks, and the views treat the two differently.
    const std::string spaces = " ";
    struct Case {
        AuthorizationStatus status;
        bool snapshotImage;
        std::string snapshotText;  // every value of the snapshot's summary is this, unless "*"
        bool timelineImage;
        bool timelinePermission;
        std::string timelineFocalLength;
    };
    const Case cases[] = {
        {AuthorizationStatus::authorized, true, "*", true, true, "26mm"},
        // Limited access is let through, and then finds nothing to read.
        {AuthorizationStatus::limited, false, "", false, true, ""},
        {AuthorizationStatus::denied, false, spaces, false, false, "Photos access denied!"},
        {AuthorizationStatus::restricted, false, spaces, false, false, "Photos access denied!"},
        {AuthorizationStatus::notDetermined, false, spaces, false, false, "Photos access denied!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        library->setAuthorizationStatus(c.status);
        ExifTimelineProvider provider;

        std::optional<ExifEntry> snapshot;
        // The optional tells a completion that was never called from one that delivered an entry.
        // Advancing the clock by zero gives work queued for the present moment its turn before the
        // result is read.
        provider.getSnapshot(context({338, 158}), [&](ExifEntry e) { snapshot = std::move(e); });
        dispatch::Clock::advance(0);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->image != nullptr, c.snapshotImage);
        // True for each status, denied ones included; the timeline below is where permission
        // follows the access.
        EXPECT_TRUE(snapshot->hasPermission);
        EXPECT_EQ(snapshot->exif.size(), 7u);
        if (c.snapshotText != "*") {
            for (const auto& [key, value] : snapshot->exif) EXPECT_EQ(value, c.snapshotText) << key;
        }

        std::optional<widgets::Timeline<ExifEntry>> timeline;
        provider.getTimeline(context({338, 158}), [&](widgets::Timeline<ExifEntry> t) { timeline = std::move(t); });
        dispatch::Clock::advance(0);
        ASSERT_TRUE(timeline);
        ASSERT_EQ(timeline->entries.size(), 1u);
        const ExifEntry& entry = timeline->entries.front();
        EXPECT_EQ(entry.image != nullptr, c.timelineImage);
        EXPECT_EQ(entry.hasPermission, c.timelinePermission);
        // The entry is const, so the value is read with at(), which throws if the key is missing.
        EXPECT_EQ(entry.exif.at("focalLength"), c.timelineFocalLength);
        // The reload is counted from the entry's own date, one hour on, so the comparison is exact
        // and needs no second reading of the clock.
        EXPECT_EQ(timeline->policy, widgets::TimelineReloadPolicy::after(entry.date.addingTimeInterval(3600)));
        if (entry.image) {
            // Filling the medium widget at the screen's scale.
            const double scale = device::DeviceProfile::current()->screenScale;
            // The width is exact and the height a lower bound because the saved picture is 4:3 and
            // the widget much wider. Filling 338 points across makes it 253.5 high, more than the
            // 158 needed; at a scale of 3 that is 1014 pixels by about 760, against 474.
            EXPECT_EQ(entry.image->pixelWidth(), static_cast<int>(std::round(338 * scale)));
            EXPECT_GE(entry.image->pixelHeight(), static_cast<int>(std::round(158 * scale)));
        }
    }

    // The placeholder is returned directly, with no completion to wait for. The status is still
    // notDetermined from the last case, yet permission is claimed and the values are the empty
    // summary.
    ExifTimelineProvider provider;
    const ExifEntry placeholder = provider.placeholder(context({338, 158}));
    EXPECT_FALSE(placeholder.image);
    EXPECT_TRUE(placeholder.hasPermission);
    EXPECT_EQ(placeholder.exif, MetadataSummary::emptySummary());
}

TEST_F(ExifWidgetTest, LayoutOfThePhotoAndItsBarsInBothFamilies) {
    // Medium and large sizes for two screen widths. The expected positions are written in terms of
    // w and h, so they hold for each size alike.
    const gfx::Size sizes[] = {{338, 158}, {338, 354}, {364, 170}, {364, 382}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const double w = size.width;
        const double h = size.height;
        const auto items = itemsOf(photoEntry(), size);

        // The picture fills the widget from its top-left corner.
        const auto* photo = find(items, "bitmap");
        ASSERT_TRUE(photo);
        EXPECT_NEAR(photo->frame.minX(), 0, 0.5);
        EXPECT_NEAR(photo->frame.minY(), 0, 0.5);
        // Lower bounds, since a 4:3 picture that keeps its shape must overhang: at 338 by 354 it
        // has to be 472 wide to reach the full height.
        EXPECT_GE(photo->frame.width(), w - 0.5);
        EXPECT_GE(photo->frame.height(), h - 0.5);

        // Date, symbol and place in one row at the top left, clear of the icon.
        const auto* date = find(items, "Today 9:41\u202FAM");
        const auto* symbol = find(items, "symbol:location.fill");
        const auto* place = find(items, "Cupertino, CA");
        const auto* icon = find(items, "named:Icon Image");
        ASSERT_TRUE(date && symbol && place && icon);
        EXPECT_NEAR(date->frame.minX(), 16, 0.5);
        EXPECT_LT(date->frame.maxX(), symbol->frame.minX());
        EXPECT_LT(symbol->frame.maxX(), place->frame.minX());
        // Keeps a long place name off the icon. At a width of 338 the place ends by 290.5, while
        // the icon, centred on 311 and at most 24.5 wide, starts at about 298.75.
        EXPECT_LE(place->frame.maxX(), w - 48 + 0.5);
        EXPECT_NEAR(centre(date->frame).y, 20, 6);
        EXPECT_NEAR(centre(icon->frame).x, w - 27, 0.5);
        EXPECT_NEAR(centre(icon->frame).y, 27, 0.5);
        EXPECT_LE(icon->frame.width(), 24.5);

        // Exposure values from the left end of the bottom row, the file type at its right end.
        const auto* focal = find(items, "26mm");
        const auto* aperture = find(items, "f/1.78");
        const auto* iso = find(items, "ISO" + kNbsp + "50");
        const auto* duration = find(items, "1/120 sec");
        const auto* type = find(items, "HEIC");
        ASSERT_TRUE(focal && aperture && iso && duration && type);
        // The chain of comparisons from here to the file type fixes the order and also rules out
        // overlaps, as each text must end before the next begins.
        EXPECT_NEAR(focal->frame.minX(), 16, 0.5);
        EXPECT_LT(focal->frame.maxX(), aperture->frame.minX());
        EXPECT_LT(aperture->frame.maxX(), iso->frame.minX());
        EXPECT_LT(iso->frame.maxX(), duration->frame.minX());
        EXPECT_LT(duration->frame.maxX(), type->frame.minX());
        EXPECT_NEAR(type->frame.maxX(), w - 16, 0.5);
        EXPECT_NEAR(centre(focal->frame).y, h - 20, 6);
        EXPECT_EQ(find(items, "symbol:photo.fill.on.rectangle.fill"), nullptr);

        // A tap anywhere opens the newest photo: corners, bars, icon, middle.
        widgets::Environment environment;
        const widgets::View view(ExifWidgetView{photoEntry()});
        // The corner points lie one point inside the edges. Together with the middle they would
        // catch a link attached to the texts or bars instead of the whole widget.
        for (const gfx::Point p : {gfx::Point{1, 1}, gfx::Point{w - 1, h - 1}, centre(date->frame),
                                   centre(icon->frame), centre(type->frame), gfx::Point{w / 2, h / 2}}) {
            EXPECT_EQ(widgets::Renderer::urlAt(view, size, environment, p), kURL) << p.x << "," << p.y;
        }
    }
}

TEST_F(ExifWidgetTest, WhatShowsWithoutAPlaceAPictureOrAccess) {
    const gfx::Size size{338, 158};
    const double w = size.width;
    const double h = size.height;

    // Without a place name there is no top bar at all, so the date is not shown either.
    auto noPlace = fullSummary();
    // An empty place removes the top bar, while the single blank used further down keeps it. The
    // bottom bar does not depend on the place, hence the focal length is still found.
    noPlace["location"] = "";
    auto items = itemsOf(photoEntry(noPlace), size);
    EXPECT_EQ(find(items, "Today 9:41\u202FAM"), nullptr);
    EXPECT_EQ(find(items, "symbol:location.fill"), nullptr);
    EXPECT_TRUE(find(items, "26mm"));

    // No thumbnail: the grey symbol in its place, the icon, an empty bottom bar.
    items = itemsOf(ExifEntry{foundation::Date::now(), nullptr, MetadataSummary::emptySummary(), true}, size);
    const auto* symbol = find(items, "symbol:photo.fill.on.rectangle.fill");
    ASSERT_TRUE(symbol);
    EXPECT_NEAR(centre(symbol->frame).x, w / 2, 0.5);
    // The symbol sits ten points above the middle: in a widget 158 high its centre is at 69.
    EXPECT_NEAR(centre(symbol->frame).y, h / 2 - 10, 0.5);
    EXPECT_EQ(find(items, "bitmap"), nullptr);
    EXPECT_EQ(find(items, "symbol:location.fill"), nullptr);
    EXPECT_TRUE(find(items, "named:Icon Image"));

    // The snapshot without access: blanks everywhere, so the top bar shows its symbol.
    MetadataSummary::Summary blanks = MetadataSummary::emptySummary();
    for (auto& [key, value] : blanks) value = " ";
    // Reassigning items leaves pointers from earlier lookups dangling, so each part of this test
    // looks its items up afresh.
    items = itemsOf(ExifEntry{foundation::Date::now(), nullptr, blanks, true}, size);
    EXPECT_TRUE(find(items, "symbol:location.fill"));

    // The timeline without access: the red text at the bottom and no bars.
    auto denied = MetadataSummary::emptySummary();
    denied["focalLength"] = "Photos access denied!";
    items = itemsOf(ExifEntry{foundation::Date::now(), nullptr, denied, false}, size);
    const auto* text = find(items, "Photos access denied!");
    ASSERT_TRUE(text);
    // The message travels under the focal length's key but is placed differently: centred across
    // the widget, where the focal length itself starts 16 points from the left.
    EXPECT_NEAR(centre(text->frame).x, w / 2, 0.5);
    EXPECT_NEAR(centre(text->frame).y, h - 20, 0.5);
    EXPECT_EQ(find(items, "symbol:location.fill"), nullptr);
    // The link must survive the loss of access, so a tap on the message still opens the app.
    EXPECT_EQ(widgets::Renderer::urlAt(widgets::View(ExifWidgetView{ExifEntry{foundation::Date::now(), nullptr,
                                                                              denied, false}}),
                                       size, widgets::Environment{}, centre(text->frame)),
              kURL);
}

// What the bars draw over the photo, read off its pixels: the top shade (60 % black at the top
// edge, gone by a fifth of the height) only with the top bar, the bottom shade (from four fifths
// of the height to 60 % black at the bottom edge) only with access; the texts white in the main
// font at 14 points for the body style; the access-denied text red and the missing photo's symbol
// grey.
TEST_F(ExifWidgetTest, TheShadesTextsAndColoursOfTheBars) {
    const gfx::Size size{338, 354};
    const double w = size.width, h = size.height;
    // Draws at two pixels to the point in the large family. Pixels are later read by point, so the
    // scale does not enter the coordinates.
    const auto render = [&](const ExifEntry& entry) {
        widgets::Environment environment;
        environment.widgetFamily = WidgetFamily::systemLarge;
        return widgets::Renderer::render(widgets::View(ExifWidgetView{entry}), size, 2, environment);
    };
    // The photo's warm half, away from every text: its red channel as shaded at a height.
    const auto redAt = [&](const gfx::Bitmap& image, double y) { return int(image.pixelAtPoint({w * 0.25 + 60, y}).r); };
    auto noPlace = fullSummary();
    noPlace["location"] = "";
    auto withoutAccess = fullSummary();
    withoutAccess["focalLength"] = "Photos access denied!";
    const auto full = render(photoEntry());
    const auto bare = render(photoEntry(noPlace));
    // A photo without permission is not what the provider delivers. It is built here so that the
    // bottom shade's absence can be read off the photo's known red.
    ExifEntry deniedEntry = photoEntry(withoutAccess);
    deniedEntry.hasPermission = false;
    const auto denied = render(deniedEntry);
    // The red of the picture's left half. The column read by redAt is at x = 338 * 0.25 + 60 =
    // 144.5, still left of the widget's middle at 169.
    const int photoRed = 230;
    // The top shade with the top bar alone, darkest at the edge, gone by a fifth of the height.
    EXPECT_NEAR(redAt(full, 0.5), photoRed * 0.4, 12);
    EXPECT_NEAR(redAt(bare, 0.5), photoRed, 3);
    // Halfway down the shade, which ends at 0.2 * 354 = 70.8 points, the black has fallen from 60
    // % to 30 %, leaving 230 * 0.7 = 161. At the edge it leaves 230 * 0.4 = 92.
    EXPECT_NEAR(redAt(full, h * 0.1), photoRed * 0.7, 12);
    EXPECT_NEAR(redAt(full, h * 0.25), photoRed, 3);
    // The bottom shade with access alone, from four fifths of the height to the edge.
    EXPECT_NEAR(redAt(full, h * 0.75), photoRed, 3);
    // The mirror image of the top: at nine tenths of the height 30 % black leaves 161. Two points
    // above the edge the black is 0.6 * (1 - 2 / 70.8), about 58 %, which leaves a red of about
    // 96.
    EXPECT_NEAR(redAt(full, h * 0.9), photoRed * 0.7, 12);
    // (Two points above the edge, clear of the widget's own edge: 58 % black there.)
    EXPECT_NEAR(redAt(full, h - 2), photoRed * (1 - 0.6 * (1 - 2 / (0.2 * h))), 12);
    EXPECT_NEAR(redAt(denied, h - 2), photoRed, 3);

    // The texts of both bars: the main font, grown with the body style at a larger text size.
    const auto before = widgets::FontMetrics::contentSizeCategory();
    // The text size is process-wide too. The pictures above were drawn before this change, so they
    // show the texts at the earlier size.
    widgets::FontMetrics::setContentSizeCategory(widgets::ContentSizeCategory::extraExtraLarge);
    const auto mainFont = widget::ExifInfoTopView(fullSummary()).mainFont.platformFont();
    EXPECT_EQ(mainFont.name(), "SofiaSansSemiCondensed-Regular_Bold");
    EXPECT_NEAR(mainFont.pointSize(), widgets::FontMetrics(widgets::TextStyle::body).scaledValue(14), 1e-9);
    // Without this the check before it would also pass if the larger category did not scale the
    // font at all.
    EXPECT_GT(mainFont.pointSize(), 14);
    const auto items = itemsOf(photoEntry(), {338, 158});
    for (const char* shown : {"Today 9:41\u202FAM", "Cupertino, CA", "26mm", "HEIC"}) {
        const auto* item = find(items, shown);
        ASSERT_TRUE(item) << shown;
        EXPECT_NEAR(item->fontSize, mainFont.pointSize(), 1e-9) << shown;
    }
    // Must come before the layouts below, whose frames are used to find texts in pictures drawn at
    // the earlier size; at the larger size the boxes would not fit the pixels.
    widgets::FontMetrics::setContentSizeCategory(before);
    // The top row: six points between its parts, the location symbol moved four points right.
    {
        const auto row = itemsOf(photoEntry(), {338, 158});
        const auto* date = find(row, "Today 9:41\u202FAM");
        const auto* symbol = find(row, "symbol:location.fill");
        const auto* place = find(row, "Cupertino, CA");
        ASSERT_TRUE(date && symbol && place);
        // The shift moves the symbol and leaves its neighbours where they are: the gap before it
        // grows to 10 points, the one after it shrinks to 2, and together they remain two gaps of
        // 6.
        EXPECT_NEAR(symbol->frame.minX() - date->frame.maxX(), 6 + 4, 0.01);
        EXPECT_NEAR(place->frame.minX() - symbol->frame.maxX(), 6 - 4, 0.01);
    }
    // White glyphs in the date and the file type.
    const auto brightest = [&](const gfx::Bitmap& image, const RenderedItem& item) {
        // Scores each pixel by its weakest channel, so that white alone scores high: the warm half
        // of the photo reaches 60 and the cool half 40, far below the 235 asked for. The
        // half-point step visits each pixel at a scale of 2.
        int most = 0;
        for (double y = item.frame.minY(); y < item.frame.maxY(); y += 0.5)
            for (double x = item.frame.minX(); x < item.frame.maxX(); x += 0.5) {
                const auto p = image.pixelAtPoint({x, y});
                most = std::max(most, std::min({int(p.r), int(p.g), int(p.b)}));
            }
        return most;
    };
    // Same size and family as render, so the frames found here can be used to read that function's
    // pictures.
    const auto large = [&](const ExifEntry& entry) {
        widgets::Environment environment;
        environment.widgetFamily = WidgetFamily::systemLarge;
        return widgets::Renderer::layout(widgets::View(ExifWidgetView{entry}), size, environment);
    };
    const auto fullItems = large(photoEntry());
    EXPECT_GT(brightest(full, *find(fullItems, "Today 9:41\u202FAM")), 235);
    EXPECT_GT(brightest(full, *find(fullItems, "HEIC")), 235);
    // The denied text in red; the missing photo's symbol in grey.
    const auto deniedItems = large(deniedEntry);
    const auto* message = find(deniedItems, "Photos access denied!");
    ASSERT_TRUE(message);
    // Counts clearly red pixels in the message's box. The warm photo behind it has a green of 150
    // and so is not counted, and blended glyph edges may fall outside the limits, which is why a
    // modest count is enough.
    int red = 0;
    for (double y = message->frame.minY(); y < message->frame.maxY(); y += 0.5)
        for (double x = message->frame.minX(); x < message->frame.maxX(); x += 0.5) {
            const auto p = denied.pixelAtPoint({x, y});
            red += int(p.r) > 200 && int(p.g) < 110 && int(p.b) < 110 ? 1 : 0;
        }
    EXPECT_GT(red, 20);
    const ExifEntry empty{foundation::Date::now(), nullptr, MetadataSummary::emptySummary(), true};
    const auto emptyItems = large(empty);
    const auto* symbol = find(emptyItems, "symbol:photo.fill.on.rectangle.fill");
    ASSERT_TRUE(symbol);
    // Grey, neither the dark background nor white: most of the symbol's box is drawn so.
    const auto emptyImage = render(empty);
    // Counts the points sampled, so the requirement is a share of the symbol's box. A third
    // suffices because the shape leaves parts of its box open to the background.
    int greyPixels = 0, all = 0;
    for (double y = symbol->frame.minY(); y < symbol->frame.maxY(); y += 1)
        for (double x = symbol->frame.minX(); x < symbol->frame.maxX(); x += 1) {
            const auto p = emptyImage.pixelAtPoint({x, y});
            // Grey means a middle brightness with red and blue nearly equal; the limits of 100 and
            // 200 exclude the dark background as well as white.
            greyPixels += p.r > 100 && p.r < 200 && std::abs(int(p.r) - int(p.b)) < 12 ? 1 : 0;
            ++all;
        }
    EXPECT_GT(greyPixels, all / 3) << greyPixels << " of " << all;
}

// Draws three hand-made entries in two families and two schemes, twelve pictures in all, through
// the widget host and the real configuration. The provider and the photo library take no part.
TEST_F(ExifWidgetTest, RendersInEachFamilyLightAndDark) {
    widgets::WidgetHost host({ExifWidget().body()}, widgets::WidgetHost::Options::from(*device::DeviceProfile::current()));
    // Pairs an entry with the function that builds its view, the type-erased form the host
    // renders.
    const auto entryOf = [](const ExifEntry& entry) {
        return widgets::eraseEntry<ExifEntry>(entry, [](const ExifEntry& e) { return widgets::View(ExifWidgetView{e}); });
    };
    auto denied = MetadataSummary::emptySummary();
    denied["focalLength"] = "Photos access denied!";
    const std::pair<const char*, ExifEntry> entries[] = {
        {"photo", photoEntry()},
        {"empty", ExifEntry{foundation::Date::now(), nullptr, MetadataSummary::emptySummary(), true}},
        {"denied", ExifEntry{foundation::Date::now(), nullptr, denied, false}},
    };
    for (const auto family : {WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
        for (const auto scheme : {widgets::ColorScheme::light, widgets::ColorScheme::dark}) {
            for (const auto& [name, entry] : entries) {
                widgets::WidgetRenderOptions options;
                options.colorScheme = scheme;
                options.scale = 2;
                const gfx::Bitmap image = *host.render("Exif_Widget", family, entryOf(entry), options);
                const std::string file = std::string("exif-") + std::string(widgets::widgetFamilyName(family)) + "-" +
                                         name + (scheme == widgets::ColorScheme::dark ? "-dark" : "") + ".png";
                ASSERT_TRUE(image.writePNG(outputFolder() / file)) << file;

                const gfx::Size size = host.displaySize(family);
                const auto at = [&](double x, double y) { return image.pixelAtPoint({x, y}); };
                // The same colours in light and dark.
                if (std::string(name) == "photo") {
                    // Left half warm, right half cool, under the bars' shades.
                    EXPECT_GT(at(size.width * 0.25, size.height / 2).r, 180) << file;
                    // In a large widget of 338 by 354 the photo is 472 wide from the left edge, so
                    // its colours change at 236 and this point, at 253.5, is in the cool half.
                    EXPECT_GT(at(size.width * 0.75, size.height / 2).b, 180) << file;
                    // The top of the picture must be darker than its middle, which shows the top
                    // bar's shade whatever its exact strength.
                    EXPECT_LT(at(size.width * 0.25, 2).r, at(size.width * 0.25, size.height / 2).r) << file;
                } else {
                    // The dark grey behind the grey symbol.
                    const auto corner = at(size.width * 0.3, size.height * 0.5);
                    // Despite its name the point is at mid-height, three tenths of the way across,
                    // to the left of the centred symbol. The same limit holds in the light scheme,
                    // as the background does not follow the scheme.
                    EXPECT_LT(corner.r, 60) << file;
                    EXPECT_EQ(corner.r, corner.b) << file;
                }
            }
        }
    }
}

}  // namespace
}  // namespace exif_widget_tests
