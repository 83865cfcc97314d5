// The metadata widget's content: the newest item of a library in a temporary folder, its thumbnail
// and the seven texts of its summary, read from small JPEGs written with their metadata.
#include "widget/MetadataSummary.h"

#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"

#include "platform/foundation/FileSystem.h"
#include "platform/media/LivePhotoMovieWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace metadata_summary_tests {

namespace fs = std::filesystem;
using foundation::Bytes;
using foundation::Value;
using foundation::ValueArray;
using foundation::ValueDictionary;
using photos::AuthorizationStatus;
using photos::MediaSubtype;
using photos::MediaType;
using widget::MetadataSummary;
using Summary = MetadataSummary::Summary;
using Description = MetadataSummary::AssetDescription;

namespace {

namespace exif = imaging::property::exif;
namespace gps = imaging::property::gps;

// Non-breaking space, as the summary puts between "ISO" and its number. Texts are compared
// exactly, so an ordinary space in an expected value would fail the test.
const std::string kNbsp = "\u00A0";

// A picture file of the size (a JPEG unless another type is given) with the metadata dictionaries.
Bytes still(int width, int height, const ValueDictionary& properties, const char* type = "public.jpeg") {
    auto buffer = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::bgra8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Four bytes a pixel in the order blue, green, red, alpha. Red is a constant 200,
            // which the thumbnail test looks for after compression. Green climbs from left to
            // right: in a picture 120 wide, x = 60 gives 100 + 100 * 60 / 120 = 150.
            std::uint8_t* p = buffer->row(y) + 4 * x;
            p[0] = 40;
            p[1] = static_cast<std::uint8_t>(100 + 100 * x / width);
            p[2] = 200;
            p[3] = 255;
        }
    }
    auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
    // The order matters: the picture and its metadata go in first, finalize completes the file,
    // and only then are the bytes taken.
    EXPECT_TRUE(destination->addImage(imaging::Image::make(buffer), properties)) << destination->error();
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

// Exposure values that the summary turns into "f/1.78", "26mm", "ISO 50" and "1/120 sec". The ISO
// speed is a list because a bare number there counts as absent. There is no capture date, so tests
// that expect a date text add one to their own copy.
ValueDictionary cameraExif() {
    return ValueDictionary{
        {exif::fNumber, 1.78},
        {exif::focalLenIn35mmFilm, 26},
        {exif::isoSpeedRatings, ValueArray{50}},
        {exif::exposureTime, 1.0 / 120},
    };
}

ValueDictionary gpsAt(double latitude, const char* latitudeRef, double longitude, const char* longitudeRef) {
    return ValueDictionary{{gps::latitude, latitude},
                           {gps::latitudeRef, latitudeRef},
                           {gps::longitude, longitude},
                           {gps::longitudeRef, longitudeRef}};
}

// An image asset with one resource of its own type and no size, date or position. Whatever a
// summary shows beyond the file type must then come from the metadata or from a field the test
// sets itself.
Description photo(std::string type = "public.jpeg") {
    Description d;
    d.uniformTypeIdentifier = type;
    d.mediaType = MediaType::image;
    d.resourceTypeIdentifiers = {type};
    return d;
}

Description video(int width, int height, double duration = 0) {
    Description d;
    d.uniformTypeIdentifier = "public.mpeg-4";
    d.mediaType = MediaType::video;
    d.pixelWidth = width;
    d.pixelHeight = height;
    d.duration = duration;
    // The fraction of a second checks that it does not disturb the text, which is expected to read
    // "Today 11:00 AM". "Today" holds because the test clock starts at noon UTC of the same day.
    d.creationDate = foundation::Date(dispatch::Clock::kVirtualStart - 3600 + 0.75);  // 11:00:00.75 UTC
    d.resourceTypeIdentifiers = {d.uniformTypeIdentifier};
    return d;
}

class MetadataSummaryTest : public ::testing::Test {
protected:
    // Fixes everything the texts depend on, the locale and the time zone, and gives each test a
    // library of its own. The data folder has to be set before the shared library is reset and
    // fetched again, so that the new one works in the temporary folder.
    void SetUp() override {
        foundation::Locale::setCurrent(foundation::Locale("en_US"));
        foundation::TimeZone::setCurrent(foundation::TimeZone::utc());
        // The random part of the name keeps tests that run at the same time out of each other's
        // folders.
        root = foundation::FileSystem::temporaryDirectory() / ("exif-" + foundation::UUID::random().string());
        device::DeviceStorage::setDataFolder(root / "data");
        photos::Library::resetShared();
        library = photos::Library::shared();
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
    }

    void TearDown() override {
        // The fixture lets go of its own reference before the shared library is reset, and the
        // folder is deleted last, once nothing here holds the library. The error code form of
        // remove_all keeps a failed deletion from throwing out of the tear-down.
        library.reset();
        photos::Library::resetShared();
        device::DeviceStorage::setDataFolder({});
        foundation::Locale::setCurrent(std::nullopt);
        foundation::TimeZone::setCurrent(std::nullopt);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // What a completion delivered. The count is kept beside the values so that a completion that
    // never runs, or runs twice, fails the test instead of passing unnoticed.
    struct Outcome {
        int calls = 0;
        std::optional<gfx::Bitmap> image;
        Summary summary;
    };

    // The returned completion writes through a reference, so the outcome must outlive the run. The
    // callers declare it first and advance the clock before they return.
    MetadataSummary::Completion recordInto(Outcome& outcome) {
        return [&outcome](std::optional<gfx::Bitmap> image, Summary summary) {
            ++outcome.calls;
            outcome.image = std::move(image);
            outcome.summary = std::move(summary);
        };
    }

    // The summary of image data for an asset, once any place-name look-up has come back.
    Summary summarize(const std::optional<Bytes>& data, const Description& asset) {
        Outcome outcome;
        MetadataSummary::make(library, recordInto(outcome))->makeExifSummary(data, asset);
        // Advancing by zero runs the work already due without moving the time, so a place-name
        // look-up finishes while "Today" keeps its meaning.
        dispatch::Clock::advance(0);
        EXPECT_EQ(outcome.calls, 1);
        return outcome.summary;
    }

    // Starts from a ready metadata dictionary instead of image data. Cases can then hold values of
    // wrong types or non-finite numbers that would be awkward to write into a real picture file.
    Summary summarize(const ValueDictionary& properties, const Description& asset) {
        Outcome outcome;
        MetadataSummary::make(library, recordInto(outcome))->makeExifSummary(properties, asset);
        dispatch::Clock::advance(0);
        EXPECT_EQ(outcome.calls, 1);
        return outcome.summary;
    }

    // Saves a photo created `age` seconds before now.
    void savePhoto(const Bytes& bytes, double age, std::optional<location::Location> where = std::nullopt) {
        const auto outcome = library->performChangesAndWait([&] {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, bytes);
            // A larger age is an earlier date: 60 is newer than 3600, whatever the order of
            // saving.
            request->setCreationDate(foundation::Date::now().addingTimeInterval(-age));
            request->setLocation(where);
        });
        EXPECT_TRUE(outcome);
    }

    // The size is in points and the scale gives pixels for each point, so {100, 50} at 2 asks for
    // 200 x 100 pixels. As in summarize, the completion must have run exactly once after the clock
    // is advanced.
    Outcome fetch(gfx::Size size, double scale = 2) {
        Outcome outcome;
        MetadataSummary::fetchLastPhotoImage(library, size, scale, recordInto(outcome));
        dispatch::Clock::advance(0);
        EXPECT_EQ(outcome.calls, 1);
        return outcome;
    }

    fs::path root;
    std::shared_ptr<photos::Library> library;
};

// Starts from the empty summary and fills in the named texts. Comparing the whole result also
// proves that the texts left out stayed empty, and a misspelt key adds an entry that makes the
// comparison fail.
Summary with(std::initializer_list<std::pair<const char*, std::string>> values) {
    Summary summary = MetadataSummary::emptySummary();
    for (const auto& [key, value] : values) summary[key] = value;
    return summary;
}

TEST_F(MetadataSummaryTest, ExposureTimesReadAsPhotographersWriteThem) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Under a second the text is a fraction built from the reciprocal: 1 / 0.000125 = 8000 gives
    // "1/8K", 1 / 0.05 = 20 gives "1/20". Long fractions keep one decimal, so 1 / 0.3 = 3.33 gives
    // "1/3.3". From one second on, the time itself is shown with two decimals.
    const Case cases[] = {
        {1.0 / 8000, "1/8K sec"},  {1.0 / 2000, "1/2K sec"}, {1.0 / 1000, "1/1K sec"}, {1.0 / 250, "1/250 sec"},
        {0.004, "1/250 sec"},      {1.0 / 120, "1/120 sec"}, {0.05, "1/20 sec"},       {0.25, "1/4.0 sec"},
        {0.3, "1/3.3 sec"},        {1, "1.00 sec"},          {2, "2.00 sec"},          {15.3, "15.30 sec"},
        {30, "30.00 sec"},
        // Nothing to show for a time that is not a length of time.
        {0, ""}, {-0.01, ""}, {std::nan(""), ""}, {std::numeric_limits<double>::infinity(), ""},
        {-std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MetadataSummary::formatExifNumber(c.seconds), c.text) << c.seconds;
    }
    // German writes a decimal comma, which must reach both the fraction and the whole seconds. The
    // "8K" form has no decimals and stays the same. The tear-down restores the locale.
    foundation::Locale::setCurrent(foundation::Locale("de_DE"));
    EXPECT_EQ(MetadataSummary::formatExifNumber(0.25), "1/4,0 sec");
    EXPECT_EQ(MetadataSummary::formatExifNumber(2), "2,00 sec");
    EXPECT_EQ(MetadataSummary::formatExifNumber(1.0 / 8000), "1/8K sec");
}

TEST_F(MetadataSummaryTest, PhotoSummariesFromTheirMetadata) {
    ValueDictionary camera{{exif::dictionary, cameraExif()}};
    ValueDictionary today = cameraExif();
    // Falls on the day at which the test clock stands, so the expected text says "Today" instead
    // of a date.
    today.set(exif::dateTimeOriginal, "2025:01:01 09:41:07");
    ValueDictionary old = cameraExif();
    old.set(exif::dateTimeOriginal, "2019:07:04 18:05:00");
    ValueDictionary unreadableDate = cameraExif();
    unreadableDate.set(exif::dateTimeOriginal, "last Tuesday");
    ValueDictionary grouped = cameraExif();
    // Only the first speed of the list is shown, and it is grouped by the locale: 1600 becomes
    // "1,600".
    grouped.set(exif::isoSpeedRatings, ValueArray{1600, 3200});

    struct Case {
        const char* name;
        ValueDictionary properties;
        Description asset;
        Summary expected;
    };
    const Summary exposure = with({{"fileType", "JPEG"},
                                   {"aperture", "f/1.78"},
                                   {"focalLength", "26mm"},
                                   {"iso", "ISO" + kNbsp + "50"},
                                   {"duration", "1/120 sec"}});
    // Copies the full exposure summary and changes the date alone, so a dated case also checks
    // that the date leaves the other texts as they were.
    const auto dated = [&](std::string date) {
        Summary s = exposure;
        s["date"] = std::move(date);
        return s;
    };
    Description heic = photo("public.heic");
    Description live = photo("public.heic");
    // The Live Photo subtype wins over the type identifier: the expected text is "LIVE", although
    // the main type is HEIC.
    live.mediaSubtypes = MediaSubtype::photoLive;
    live.resourceTypeIdentifiers = {"public.heic", "public.mpeg-4"};
    // Three arrangements of a raw file. "RAW" is expected where the raw type stands last in the
    // resource list, alone or after a JPEG. With the JPEG last, the text falls back to the end of
    // the type identifier in capitals, "RAW-IMAGE".
    Description loneRaw = photo("com.adobe.raw-image");
    Description rawCompanion = photo("public.jpeg");
    rawCompanion.resourceTypeIdentifiers = {"public.jpeg", "com.adobe.raw-image"};
    Description rawWithOther = photo("com.adobe.raw-image");
    rawWithOther.resourceTypeIdentifiers = {"com.adobe.raw-image", "public.jpeg"};
    Description untyped = photo("");
    Summary heicSummary = exposure;
    heicSummary["fileType"] = "HEIC";
    // Without a focal length, its place in the summary takes the picture's size, here 40 x 30.
    const auto typed = [&](const char* type) { return with({{"fileType", type}, {"focalLength", "40 x 30"}}); };

    // The picture's size needs an {Exif} dictionary to appear, even one without a focal length:
    // the screenshot shows "1,200 x 900", while the same size without {Exif} leaves only the file
    // type. Both sides must also be whole numbers, so 40.5 x 30 shows no size.
    const Case cases[] = {
        {"camera photo", camera, heic, heicSummary},
        {"taken today", {{exif::dictionary, today}}, photo(), dated("Today 9:41\u202FAM")},
        {"four-digit year read in full", {{exif::dictionary, old}}, photo(), dated("7/4/19 6:05\u202FPM")},
        {"unreadable date", {{exif::dictionary, unreadableDate}}, photo(), exposure},
        {"grouped ISO", {{exif::dictionary, grouped}}, photo(),
         with({{"fileType", "JPEG"}, {"aperture", "f/1.78"}, {"focalLength", "26mm"},
               {"iso", "ISO" + kNbsp + "1,600"}, {"duration", "1/120 sec"}})},
        {"screenshot",
         {{imaging::property::pixelWidth, 1200},
          {imaging::property::pixelHeight, 900},
          {exif::dictionary, ValueDictionary{{exif::colorSpace, 1}}}},
         photo("public.png"), with({{"fileType", "PNG"}, {"focalLength", "1,200 x 900"}})},
        {"no {Exif}", {{imaging::property::pixelWidth, 1200}, {imaging::property::pixelHeight, 900}}, photo(),
         with({{"fileType", "JPEG"}})},
        {"{Exif} not a dictionary", {{exif::dictionary, "f/2"}}, photo(), with({{"fileType", "JPEG"}})},
        {"Live Photo", {}, live, with({{"fileType", "LIVE"}})},
        {"lone raw file", {}, loneRaw, with({{"fileType", "RAW"}})},
        {"raw companion", {}, rawCompanion, with({{"fileType", "RAW"}})},
        {"raw with another second file", {}, rawWithOther, with({{"fileType", "RAW-IMAGE"}})},
        {"no type identifier", {}, untyped, with({})},
        // Values of unexpected types count as absent, so the picture's size stands in for them.
        {"unexpected types",
         {{imaging::property::pixelWidth, 40},
          {imaging::property::pixelHeight, 30},
          {exif::dictionary, ValueDictionary{{exif::fNumber, "1.8"},
                                             {exif::focalLenIn35mmFilm, true},
                                             {exif::isoSpeedRatings, 50},
                                             {exif::exposureTime, ValueArray{0.01}},
                                             {exif::dateTimeOriginal, 20250101}}}},
         photo(), typed("JPEG")},
        {"empty and odd ISO lists",
         {{imaging::property::pixelWidth, 40},
          {imaging::property::pixelHeight, 30},
          {exif::dictionary, ValueDictionary{{exif::isoSpeedRatings, ValueArray{}}}}},
         photo(), typed("JPEG")},
        {"ISO list of text",
         {{imaging::property::pixelWidth, 40},
          {imaging::property::pixelHeight, 30},
          {exif::dictionary, ValueDictionary{{exif::isoSpeedRatings, ValueArray{"50"}}}}},
         photo(), typed("JPEG")},
        {"sizes that are not whole numbers",
         {{imaging::property::pixelWidth, 40.5},
          {imaging::property::pixelHeight, 30},
          {exif::dictionary, ValueDictionary{}}},
         photo(), with({{"fileType", "JPEG"}})},
        // A damaged rational reads as no number rather than as "f/NaN".
        {"non-finite measurements",
         {{exif::dictionary, ValueDictionary{{exif::fNumber, std::nan("")},
                                             {exif::focalLenIn35mmFilm, std::numeric_limits<double>::infinity()},
                                             {exif::isoSpeedRatings, ValueArray{100}}}}},
         photo(), with({{"fileType", "JPEG"}, {"iso", "ISO" + kNbsp + "100"}})},
        {"non-positive exposure time",
         {{exif::dictionary, ValueDictionary{{exif::exposureTime, 0.0}, {exif::isoSpeedRatings, ValueArray{100}}}}},
         photo(), with({{"fileType", "JPEG"}, {"iso", "ISO" + kNbsp + "100"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summarize(c.properties, c.asset), c.expected);
    }
}

TEST_F(MetadataSummaryTest, VideoSummariesFromTheAsset) {
    // Video sizes use a multiplication sign between non-breaking spaces and no digit grouping,
    // unlike the "1,200 x 900" of a picture.
    const std::string x = kNbsp + "\u00D7" + kNbsp;
    // The aperture is not expected in a video's summary. The dictionary is there because its
    // presence brings in the date and the length; the cases without it show neither, although each
    // asset has a creation date.
    const ValueDictionary withExif{{exif::dictionary, ValueDictionary{{exif::fNumber, 1.8}}}};
    // The exposure time and the length share the file type's place, and the exposure time comes
    // first: "1/60 sec" is expected, not "75.50 sec".
    const ValueDictionary withExposure{{exif::dictionary, ValueDictionary{{exif::exposureTime, 1.0 / 60}}}};
    struct Case {
        const char* name;
        ValueDictionary properties;
        Description asset;
        Summary expected;
    };
    const Case cases[] = {
        {"8K", {}, video(7680, 4320), with({{"focalLength", "7680" + x + "4320 : 8K"}})},
        {"4K", {}, video(3840, 2160), with({{"focalLength", "3840" + x + "2160 : 4K"}})},
        {"2K", {}, video(2560, 1440), with({{"focalLength", "2560" + x + "1440 : 2K"}})},
        {"1080p", {}, video(1920, 1080), with({{"focalLength", "1920" + x + "1080 : 1080p"}})},
        {"720p", {}, video(1280, 720), with({{"focalLength", "1280" + x + "720 : 720p"}})},
        {"smaller", {}, video(640, 480), with({{"focalLength", "640" + x + "480"}})},
        {"unknown size", {}, video(0, 0), with({{"focalLength", "0" + x + "0"}})},
        // With an {Exif} dictionary: the creation date to the second, and the length.
        {"length", withExif, video(1920, 1080, 75.5),
         with({{"focalLength", "1920" + x + "1080 : 1080p"}, {"date", "Today 11:00\u202FAM"}, {"fileType", "75.50 sec"}})},
        {"exposure time before length", withExposure, video(1920, 1080, 75.5),
         with({{"focalLength", "1920" + x + "1080 : 1080p"}, {"date", "Today 11:00\u202FAM"}, {"fileType", "1/60 sec"}})},
        {"no creation date", withExif, [&] {
             // Taking away the creation date must empty the date text only; the length still
             // shows.
             auto d = video(1920, 1080, 75.5);
             d.creationDate.reset();
             return d;
         }(),
         with({{"focalLength", "1920" + x + "1080 : 1080p"}, {"fileType", "75.50 sec"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summarize(c.properties, c.asset), c.expected);
    }
}

// Each summary says on the console which kind of asset it read.
TEST_F(MetadataSummaryTest, TheConsoleSaysWhetherTheAssetIsAnImageOrAVideo) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one is put back before the test ends.
    // Lines of other levels are ignored, which leaves the comparison to the two messages and their
    // order.
    const auto previous = foundation::setLogSink([&](foundation::LogLevel level, const std::string& text) {
        if (level == foundation::LogLevel::Info) lines.push_back(text);
    });
    summarize(ValueDictionary{}, photo());
    summarize(ValueDictionary{}, video(1920, 1080));
    foundation::setLogSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"Asset is IMAGE", "Asset is VIDEO"}));
}

TEST_F(MetadataSummaryTest, ImageDataThatCannotBeReadLeavesTheSummaryEmpty) {
    // Missing data and undecodable bytes give not even a file type, though the asset names one. An
    // empty metadata dictionary differs: it still yields the type. The completion must run in both
    // cases, as summarize checks.
    EXPECT_EQ(summarize(std::optional<Bytes>{}, photo()), MetadataSummary::emptySummary());
    EXPECT_EQ(summarize(Bytes{1, 2, 3, 4}, photo()), MetadataSummary::emptySummary());
}

TEST_F(MetadataSummaryTest, PlaceNamesFromThePositionInTheMetadataOrTheAsset) {
    Description located = photo();
    located.location = location::Coordinate2D{37.3230, -122.0322};
    // A {GPS} dictionary counts as the position's source even when it is incomplete. With no
    // latitude in it the place stays empty, and the asset's own position is not used instead.
    const ValueDictionary noLatitude{{gps::dictionary, ValueDictionary{{gps::longitude, 122.0322},
                                                                      {gps::longitudeRef, "W"}}}};
    struct Case {
        const char* name;
        ValueDictionary properties;
        Description asset;
        std::string place;
    };
    const Case cases[] = {
        {"north-west", {{gps::dictionary, gpsAt(37.3230, "N", 122.0322, "W")}}, photo(), "Cupertino, CA"},
        {"south-west", {{gps::dictionary, gpsAt(12.0464, "S", 77.0428, "W")}}, photo(), "Lima, Lima"},
        {"references missing: north and east", {{gps::dictionary, ValueDictionary{{gps::latitude, 37.3230},
                                                                                  {gps::longitude, -122.0322}}}},
         photo(), "Cupertino, CA"},
        {"the asset's own position", {}, located, "Cupertino, CA"},
        {"{GPS} without a latitude overrides the asset's position", noLatitude, located, ""},
        {"no position at all", {}, photo(), ""},
        {"far from every town", {{gps::dictionary, gpsAt(40, "S", 120, "W")}}, photo(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summarize(c.properties, c.asset).at("location"), c.place);
    }

    // The comma belongs to the area and not to the pair: an area alone reads ", CA", a locality
    // alone has no comma, and an empty placemark gives an empty text.
    location::Placemark areaOnly;
    areaOnly.administrativeArea = "CA";
    location::Placemark localityOnly;
    localityOnly.locality = "Cupertino";
    EXPECT_EQ(MetadataSummary::placeName(areaOnly), ", CA");
    EXPECT_EQ(MetadataSummary::placeName(localityOnly), "Cupertino");
    EXPECT_EQ(MetadataSummary::placeName({}), "");
}

TEST_F(MetadataSummaryTest, APlaceNameLookUpCompletesTheRunOnALaterTurn) {
    // Calls the summary directly because the summarize helper advances the clock itself and would
    // hide the moment at which the completion runs.
    Outcome outcome;
    MetadataSummary::make(library, recordInto(outcome))
        ->makeExifSummary(ValueDictionary{{gps::dictionary, gpsAt(37.3230, "N", 122.0322, "W")}}, photo());
    EXPECT_EQ(outcome.calls, 0);
    dispatch::Clock::advance(0);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.summary.at("location"), "Cupertino, CA");
}

TEST_F(MetadataSummaryTest, TheNewestItemOfTheLibraryWithItsThumbnailAndSummary) {
    ValueDictionary older{{exif::dictionary, ValueDictionary{{exif::fNumber, 2.8}}}};
    ValueDictionary newest{{exif::dictionary, cameraExif()}, {gps::dictionary, gpsAt(37.3230, "N", 122.0322, "W")}};
    // Saved first but created last: the creation date decides.
    savePhoto(still(120, 90, newest, "public.heic"), 60);
    // The different aperture, 2.8 against 1.78, would show at once if the wrong photo were picked.
    savePhoto(still(120, 90, older), 3600);

    const auto outcome = fetch({100, 50}, 2);
    ASSERT_TRUE(outcome.image);
    // Filling 200 x 100 pixels with a 4:3 picture.
    EXPECT_EQ(outcome.image->pixelWidth(), 200);
    // The width decides the scale: 200 / 120 is larger than 100 / 90, so the height becomes 90 *
    // 200 / 120 = 150. The part beyond the requested 100 is kept, not cropped.
    EXPECT_EQ(outcome.image->pixelHeight(), 150);
    EXPECT_GT(outcome.image->pixel(100, 75).r, 150);
    // No date is expected: the metadata has no capture time, and the creation date that the asset
    // was saved with does not stand in for it.
    EXPECT_EQ(outcome.summary, with({{"fileType", "HEIC"},
                                     {"aperture", "f/1.78"},
                                     {"focalLength", "26mm"},
                                     {"iso", "ISO" + kNbsp + "50"},
                                     {"duration", "1/120 sec"},
                                     {"location", "Cupertino, CA"}}));
}

TEST_F(MetadataSummaryTest, NoImageAndAnEmptySummaryWithoutAnythingToShow) {
    EXPECT_FALSE(fetch({100, 100}).image);  // an empty library

    savePhoto(still(40, 30, {{exif::dictionary, cameraExif()}}), 10);
    // The photo is saved while access is still authorized, so an empty result comes from the
    // status and not from an empty library. Limited access shows nothing either.
    for (const auto status : {AuthorizationStatus::limited, AuthorizationStatus::denied,
                              AuthorizationStatus::restricted, AuthorizationStatus::notDetermined}) {
        library->setAuthorizationStatus(status);
        const auto outcome = fetch({100, 100});
        EXPECT_FALSE(outcome.image) << static_cast<int>(status);
        EXPECT_EQ(outcome.summary, MetadataSummary::emptySummary()) << static_cast<int>(status);
    }

    // A video newer than the photo is the item shown; without a still of it there is nothing.
    library->setAuthorizationStatus(AuthorizationStatus::authorized);
    const auto saved = library->performChangesAndWait([&] {
        auto request = photos::AssetCreationRequest::creationRequestForAsset();
        // Only a file type header with no movie behind it: enough to be saved as a video, but with
        // no frame to show. The photo saved earlier must not be used in its place.
        request->addResource(photos::ResourceType::video, Bytes{0, 0, 0, 12, 'f', 't', 'y', 'p', 'q', 't', ' ', ' '});
    });
    ASSERT_TRUE(saved);
    const auto outcome = fetch({100, 100});
    EXPECT_FALSE(outcome.image);
    EXPECT_EQ(outcome.summary, MetadataSummary::emptySummary());
}

// A real video: its first frame is the picture and its movie gives the length.
TEST_F(MetadataSummaryTest, AVideoShowsItsFirstFrameAndLength) {
    media::LivePhotoMovieWriter::Settings settings;
    settings.duration = 2;
    settings.frameRate = 10;
    settings.stillDisplayTime = 0;
    auto frame = imaging::PixelBuffer::make(64, 48, imaging::PixelFormat::bgra8);
    // In each group of four bytes the third is red and the fourth alpha; blue and green stay zero.
    for (std::size_t i = 0; i < frame->size(); ++i) frame->data()[i] = i % 4 == 2 || i % 4 == 3 ? 255 : 0;  // red
    const auto movie = root / "clip.mov";
    ASSERT_TRUE(media::LivePhotoMovieWriter(settings).write(foundation::URL::fileURL(movie), {frame}).ok());
    const auto bytes = foundation::FileSystem::readBytes(movie);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto request = photos::AssetCreationRequest::creationRequestForAsset();
        request->addResource(photos::ResourceType::video, *bytes);
    }));
    // 32 x 24 points at 2 are 64 x 48 pixels, the frame's own size, so the middle pixel is read
    // without any scaling.
    const auto outcome = fetch({32, 24}, 2);
    ASSERT_TRUE(outcome.image);
    EXPECT_EQ(outcome.image->pixelWidth(), 64);
    // The limits are wide because video compression shifts colours; they only tell red from the
    // other channels.
    EXPECT_GT(outcome.image->pixel(32, 24).r, 150);
    EXPECT_LT(outcome.image->pixel(32, 24).b, 100);
    // Looks for the digit 2 alone, so the test does not depend on the exact length that the
    // written movie reports.
    EXPECT_NE(outcome.summary.at("fileType").find('2'), std::string::npos) << outcome.summary.at("fileType");
}

}  // namespace
}  // namespace metadata_summary_tests
