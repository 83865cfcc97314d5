// A photo's file data: encoded as the settings asked (JPEG, HEIF, TIFF, DNG from Bayer and from
// processed RAW), carrying the photo's own metadata or a customiser's replacement, with the
// orientation of the connection and the depth map where the file can hold it; and the Live Photo
// movie written beside its still.
#include "platform/capture/PhotoBracketSettings.h"
#include "platform/capture/PhotoFileDataRepresentationCustomizer.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/foundation/FileSystem.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PropertyKeys.h"
#include "support/FrameProbe.h"
#include "support/PhotoCaptureFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <filesystem>
#include <functional>
#include <string>

namespace photo_output_file_data_tests {
namespace {

using namespace capture;
using capture_test::PhotoSessionFixture;
using capture_test::RecordingPhotoDelegate;
namespace property = imaging::property;

// Rewrites the TIFF software and copyright and puts in a GPS position, as the application does.
class TaggingCustomizer : public PhotoFileDataRepresentationCustomizer {
public:
    // Starts from a copy of the photo's own metadata and changes a few entries, so whatever is
    // left alone, such as the TIFF model, still reaches the file. The test relies on that when it
    // looks for the model after the replacement.
    std::optional<foundation::ValueDictionary> replacementMetadata(const Photo& photo) override {
        foundation::ValueDictionary metadata = photo.metadata();
        auto tiff = metadata.find(property::tiff::dictionary)->dictionaryValue().value_or(foundation::ValueDictionary{});
        tiff.set(property::tiff::software, "Orvela 1.0");
        tiff.set(property::tiff::copyright, "Someone");
        // The edits above went into a separate copy of the TIFF dictionary, so it has to be set
        // back into the metadata or they would be lost.
        metadata.set(property::tiff::dictionary, foundation::Value(std::move(tiff)));
        metadata.set(property::gps::dictionary,
                     foundation::Value(foundation::ValueDictionary{{property::gps::latitude, 48.5},
                                                                   {property::gps::latitudeRef, "N"}}));
        // An orientation here does not turn the pixels' file.
        metadata.set(property::orientation, std::int64_t(3));
        // Counted so that the test can tell that one request for file data asks the customiser
        // exactly once.
        ++calls;
        return metadata;
    }
    int calls = 0;
};

// Returns the dictionary nested under a key, or an empty one where the key is absent or holds
// something else. Callers can then look a key up in the result and get a null pointer, with no
// separate check for the outer dictionary.
foundation::ValueDictionary dictionaryIn(const foundation::ValueDictionary& properties, const char* key) {
    const auto* value = properties.find(key);
    return value && value->dictionaryValue() ? *value->dictionaryValue() : foundation::ValueDictionary{};
}

// Takes one photo per case and encodes it twice, first plain and then through the customiser. The
// plain file sets the baseline: what the second file has beyond it, such as the GPS position, can
// have come only from the replacement.
TEST(PhotoOutputFileDataTest, FileDataCarriesTheReplacementMetadataInEveryFormat) {
    struct Case {
        const char* name;
        // Receives the output because one case has to switch a feature on there before its
        // settings can be made.
        std::function<std::shared_ptr<PhotoSettings>(PhotoOutput&)> settings;
        bool raw;  // the photo to look at is the RAW one
        const char* type;
        // True for the uncompressed and both RAW cases, false for the compressed ones, whose photo
        // is expected to give a null pixel buffer.
        bool hasPixelBuffer;
    };
    const Case cases[] = {
        {"JPEG", [](PhotoOutput&) { return PhotoSettings::withFormat({{photo_format::codecKey, codec_type::jpeg}}); },
         false, "public.jpeg", false},
        {"HEIF", [](PhotoOutput&) { return PhotoSettings::withFormat({{photo_format::codecKey, codec_type::hevc}}); },
         false, "public.heic", false},
        {"default codec", [](PhotoOutput&) { return PhotoSettings::make(); }, false, "public.heic", false},
        {"uncompressed", [](PhotoOutput&) {
             return PhotoSettings::withFormat({{photo_format::pixelFormatTypeKey, std::int64_t(kBGRAPixelFormatType)}});
         },
         false, "public.tiff", true},
        {"Bayer RAW", [](PhotoOutput&) { return PhotoSettings::withRawPixelFormatType(raw_pixel_format::bayerRGGB14); },
         true, "com.adobe.raw-image", true},
        {"processed RAW", [](PhotoOutput& output) {
             // A lambda that returns a value cannot use the ASSERT macros, which return void on
             // failure, so this check reports the failure and carries on.
             EXPECT_TRUE(output.setProRAWEnabled(true));
             // Asks for a processed HEIC photo beside the DNG, so this capture can deliver two
             // photos; the raw flag of the case tells the loop below which of them to examine.
             return PhotoSettings::withRawPixelFormatType(raw_pixel_format::processedRGBA16,
                                                          foundation::ValueDictionary{{photo_format::codecKey, codec_type::hevc}},
                                                          photo_file_type::dng, photo_file_type::heic);
         },
         true, "com.adobe.raw-image", true},
    };
    // Each case builds its own fixture, so an orientation or a feature set on one output does not
    // carry over to the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoSessionFixture fixture;
        // Set before the capture, as this connection is where the orientation 6 expected in the
        // file further down comes from.
        fixture.output->connection(MediaType::video)->setVideoOrientation(VideoOrientation::portrait);
        const auto delegate = std::make_shared<RecordingPhotoDelegate>();
        EXPECT_TRUE(fixture.output->capturePhoto(c.settings(*fixture.output), delegate));
        fixture.finishCaptures();
        std::shared_ptr<const Photo> photo;
        // Picks by kind and not by position, so the order of delivery does not matter. With no
        // match the pointer stays null and the assertion below ends the whole test, the remaining
        // cases included.
        for (const auto& p : delegate->photos())
            if (p->isRawPhoto() == c.raw) photo = p;
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->fileType(), c.type);
        EXPECT_EQ(photo->pixelBuffer() != nullptr, c.hasPixelBuffer);

        // Without a customiser: the photo's own metadata.
        const auto plain = imaging::ImageSource::create(*photo->fileDataRepresentation()).valueOr(nullptr);
        // A file that cannot be opened has become a null pointer through valueOr, so this has to
        // be checked before anything is read from the source.
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->type(), c.type);
        const auto own = *plain->properties(0);
        EXPECT_EQ(dictionaryIn(own, property::tiff::dictionary).find(property::tiff::model)->stringValue(), "Orvela Phone");
        // Shows that the photo has no position of its own, which makes the latitude found later
        // proof that the customiser's dictionary was written.
        EXPECT_FALSE(own.contains(property::gps::dictionary));

        // Made anew for each case, so its count starts at zero and can be compared with one.
        TaggingCustomizer customizer;
        const auto data = photo->fileDataRepresentation(customizer);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(customizer.calls, 1);
        const auto source = imaging::ImageSource::create(*data).valueOr(nullptr);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->type(), c.type);
        const auto properties = *source->properties(0);
        const auto tiff = dictionaryIn(properties, property::tiff::dictionary);
        EXPECT_EQ(tiff.find(property::tiff::software)->stringValue(), "Orvela 1.0");
        EXPECT_EQ(tiff.find(property::tiff::copyright)->stringValue(), "Someone");
        // The customiser did not touch the model, so finding it here shows that the rest of the
        // TIFF dictionary was kept and not replaced by the two new entries alone.
        EXPECT_EQ(tiff.find(property::tiff::model)->stringValue(), "Orvela Phone");
        const auto gps = dictionaryIn(properties, property::gps::dictionary);
        ASSERT_NE(gps.find(property::gps::latitude), nullptr);
        // Exif stores a latitude as degrees, minutes and seconds in fractions, 48.5 being 48
        // degrees and 30 minutes, so the value read back is compared with a small tolerance.
        EXPECT_NEAR(*gps.find(property::gps::latitude)->doubleValue(), 48.5, 1e-6);
        // Portrait on the back camera: stored landscape, shown turned a quarter clockwise.
        EXPECT_EQ(properties.find(property::orientation)->intValue(), 6);
        // The size is that of the stored pixels, 64 by 48, and is not swapped to 48 by 64 although
        // the orientation shows the picture upright.
        EXPECT_EQ(properties.find(property::pixelWidth)->intValue(), 64);
        EXPECT_EQ(properties.find(property::pixelHeight)->intValue(), 48);
        // Goes past the metadata and asks the rewritten file for an image, which is then written
        // out under the name of its case, such as "file-JPEG".
        const auto thumbnail = source->thumbnail(0, 64).valueOr(nullptr);
        ASSERT_NE(thumbnail, nullptr);
        capture_test::writeFrame(thumbnail->pixelBuffer(), "photo-output", std::string("file-") + c.name);
    }
}

// The {Exif} of a photo as its file carries it.
foundation::ValueDictionary exifOfFile(const Photo& photo) {
    // Encodes the photo and reads it back, so the tests see what survived the file format and not
    // what the photo holds in memory. A failure at any stage ends in an empty dictionary, which
    // callers notice as a missing key.
    const auto data = photo.fileDataRepresentation();
    const auto source = data ? imaging::ImageSource::create(*data).valueOr(nullptr) : nullptr;
    const auto properties = source ? source->properties(0).optional() : std::nullopt;
    return properties ? dictionaryIn(*properties, property::exif::dictionary) : foundation::ValueDictionary{};
}

// The photo's pixel size as its metadata gives it.
VideoDimensions photoDimensionsOf(const Photo& photo) {
    // Uses the metadata in memory, with no encoding. A missing or non-integer dimension becomes 0,
    // so a comparison with a real size fails instead of reading through a null pointer.
    const auto exif = dictionaryIn(photo.metadata(), property::exif::dictionary);
    const auto* width = exif.find(property::exif::pixelXDimension);
    const auto* height = exif.find(property::exif::pixelYDimension);
    return {int(width ? width->intValue().value_or(0) : 0), int(height ? height->intValue().value_or(0) : 0)};
}

// Sets the process's time zone for the life of the object, and puts the earlier one back.
class TimeZoneScope {
public:
    // The earlier value is copied into a string before setenv runs, because the pointer from
    // getenv may not stay valid once the environment changes. The variable belongs to the whole
    // process, and tzset makes the C library take up the new value.
    explicit TimeZoneScope(const char* zone) {
        if (const char* earlier = std::getenv("TZ")) earlier_ = earlier;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A variable that was not set before is removed again, not left with a value, and tzset runs
    // after either branch so that the library follows.
    ~TimeZoneScope() {
        if (earlier_)
            ::setenv("TZ", earlier_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at construction, which the destructor must tell apart from any
    // value it had.
    std::optional<std::string> earlier_;
};

// The local dates of a photo say their zone (the device's, east or west of UTC, with its
// half hours) and the thousandths of the second they leave out, in the file as read back.
TEST(PhotoOutputFileDataTest, DatesCarryTheZoneOffsetAndSubseconds) {
    struct Case {
        const char* zone;
        const char* offset;
    };
    // POSIX zone strings count hours west of UTC as positive, so the signs are reversed: "CET-1"
    // is one hour east and gives "+01:00", "EST5" is five hours west and gives "-05:00". None of
    // them names a summer time, so the expected offset holds on whatever date the test runs.
    for (const Case c : {Case{"CET-1", "+01:00"}, Case{"EST5", "-05:00"}, Case{"IST-5:30", "+05:30"},
                         Case{"UTC0", "+00:00"}}) {
        SCOPED_TRACE(c.zone);
        // Declared before the fixture, so the zone is in force while the session is built and
        // used, and is put back only after the fixture is gone.
        TimeZoneScope zone(c.zone);
        PhotoSessionFixture fixture(DeviceType::builtInWideAngleCamera(), DevicePosition::back);
        const auto delegate = std::make_shared<RecordingPhotoDelegate>();
        EXPECT_TRUE(fixture.output->capturePhoto(PhotoSettings::withFormat({{photo_format::codecKey, codec_type::jpeg}}), delegate));
        fixture.finishCaptures();
        ASSERT_FALSE(delegate->photos().empty());
        const auto exif = exifOfFile(*delegate->photos().front());
        for (const char* key : {property::exif::offsetTime, property::exif::offsetTimeOriginal,
                                property::exif::offsetTimeDigitized}) {
            ASSERT_NE(exif.find(key), nullptr) << key;
            EXPECT_EQ(exif.find(key)->stringValue(), std::string(c.offset)) << key;
        }
        // The moment of capture is not known to the test, so it checks the form alone: three
        // digits, which means that 7 thousandths must read "007" and not "7".
        for (const char* key : {property::exif::subsecTimeOriginal, property::exif::subsecTimeDigitized}) {
            ASSERT_NE(exif.find(key), nullptr) << key;
            const std::string digits = exif.find(key)->stringValue().value_or("");
            EXPECT_EQ(digits.size(), 3u) << key;
            EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << key << " " << digits;
        }
    }
}

// Builds a RAW bracket of identical shots that keep the camera's current duration and ISO. The
// exposure the device already has is therefore left as it is, which lets a bracket of one be
// compared with the camera's own mode. The test below expects one photo per shot.
std::shared_ptr<PhotoBracketSettings> rawBracket(int shots) {
    std::vector<BracketedStillImageSettings> list(
        std::size_t(shots), BracketedStillImageSettings::manualExposureSettings(Device::exposureDurationCurrent(),
                                                                                Device::isoCurrent));
    return PhotoBracketSettings::withRawPixelFormatType(raw_pixel_format::bayerRGGB14, std::nullopt, std::move(list));
}

// Each photo names the lens that took it (its model, real and 35 mm focal lengths and aperture,
// from the device profile) and how the camera was exposed: a single RAW shot, which is taken as
// a bracket of one, says the camera's own mode; only a bracket of several says "auto bracket".
TEST(PhotoOutputFileDataTest, EachPhotoNamesItsLensAndExposureMode) {
    // The values expected in the Exif of one photo; the 35 mm focal length is a whole number and
    // is compared exactly, the other two numbers with a tolerance.
    struct Lens {
        const char* model;
        double focalLength;
        std::int64_t focalLength35mm;
        double aperture;
    };
    const Lens wide{"Back Camera", 6.86, 24, 1.78};
    const Lens ultraWide{"Back Ultra Wide Camera", 2.22, 13, 2.2};
    const Lens telephoto{"Back Telephoto Camera", 9.0, 77, 2.8};
    struct Case {
        const char* name;
        const DeviceType& camera;
        bool customExposure;
        std::function<std::shared_ptr<PhotoSettings>(PhotoSessionFixture&)> settings;
        std::vector<Lens> lenses;  // of the photos, in order
        // The numbers are those of Exif: 0 for automatic exposure, 1 for manual and 2 for an
        // automatic bracket. The bracket of three also runs with custom exposure and still expects
        // 2, so being a bracket outweighs the manual mode.
        std::int64_t exposureMode;
    };
    const Case cases[] = {
        {"single JPEG", DeviceType::builtInWideAngleCamera(), false,
         [](PhotoSessionFixture&) { return PhotoSettings::withFormat({{photo_format::codecKey, codec_type::jpeg}}); },
         {wide}, 0},
        {"single RAW in auto exposure", DeviceType::builtInWideAngleCamera(), false,
         [](PhotoSessionFixture&) { return rawBracket(1); }, {wide}, 0},
        {"single RAW in manual exposure", DeviceType::builtInWideAngleCamera(), true,
         [](PhotoSessionFixture&) { return rawBracket(1); }, {wide}, 1},
        {"bracket of three", DeviceType::builtInWideAngleCamera(), true,
         [](PhotoSessionFixture&) { return rawBracket(3); }, {wide, wide, wide}, 2},
        {"dual photo of the triple camera", DeviceType::builtInTripleCamera(), false,
         [](PhotoSessionFixture& f) {
             // Delivery from the constituent cameras is enabled on the output first and then asked
             // for in the settings, which name the devices of this fixture's own camera. One
             // capture then gives three photos.
             EXPECT_TRUE(f.output->setVirtualDeviceConstituentPhotoDeliveryEnabled(true));
             auto settings = PhotoSettings::withFormat({{photo_format::codecKey, codec_type::jpeg}});
             settings->setVirtualDeviceConstituentPhotoDeliveryEnabledDevices(f.camera->constituentDevices());
             return settings;
         },
         {ultraWide, wide, telephoto}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoSessionFixture fixture(c.camera);
        if (c.customExposure) {
            // The exposure is changed between taking and releasing the configuration lock, and
            // before the capture, so that the photo is taken in manual mode at a hundredth of a
            // second and ISO 200.
            ASSERT_TRUE(fixture.camera->lockForConfiguration());
            ASSERT_TRUE(fixture.camera->setExposureModeCustom(MediaTime::fromSeconds(0.01), 200));
            fixture.camera->unlockForConfiguration();
            fixture.finishCaptures(1);
        }
        const auto delegate = std::make_shared<RecordingPhotoDelegate>();
        EXPECT_TRUE(fixture.output->capturePhoto(c.settings(fixture), delegate));
        fixture.finishCaptures();
        const auto photos = delegate->photos();
        // Has to stop the test on a mismatch, because the loop below uses the same index for the
        // photos and for the expected lenses.
        ASSERT_EQ(photos.size(), c.lenses.size());
        for (std::size_t i = 0; i < photos.size(); ++i) {
            SCOPED_TRACE(c.lenses[i].model);
            const auto exif = exifOfFile(*photos[i]);
            ASSERT_NE(exif.find(property::exif::lensModel), nullptr);
            EXPECT_EQ(exif.find(property::exif::lensModel)->stringValue(), c.lenses[i].model);
            ASSERT_NE(exif.find(property::exif::focalLength), nullptr);
            // Focal length and aperture are stored in Exif as fractions, so 6.86 need not come
            // back as exactly the same double.
            EXPECT_NEAR(*exif.find(property::exif::focalLength)->doubleValue(), c.lenses[i].focalLength, 1e-3);
            EXPECT_EQ(exif.find(property::exif::focalLenIn35mmFilm)->intValue(), c.lenses[i].focalLength35mm);
            EXPECT_NEAR(*exif.find(property::exif::fNumber)->doubleValue(), c.lenses[i].aperture, 1e-3);
            EXPECT_EQ(exif.find(property::exif::exposureMode)->intValue(), c.exposureMode);
        }
    }
}

// JPEG and HEIF photos embed a thumbnail of the default size unless the settings ask for one;
// a RAW photo embeds its preview where the settings ask, at most its quick look.
TEST(PhotoOutputFileDataTest, ThumbnailSizesAreResolvedForWhatTheFilesEmbed) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<PhotoSettings>()> settings;
        // Empty braces in the table stand for no embedded thumbnail, here and in the RAW field.
        VideoDimensions embedded;
        VideoDimensions rawEmbedded;
    };
    // The lambdas below that capture by reference use this dictionary, so it must live until the
    // loop has called them.
    const auto jpeg = foundation::ValueDictionary{{photo_format::codecKey, codec_type::jpeg}};
    const Case cases[] = {
        {"JPEG, default size: none, the photo being smaller", [&] { return PhotoSettings::withFormat(jpeg); }, {}, {}},
        {"JPEG, asked size", [&] {
             auto settings = PhotoSettings::withFormat(jpeg);
             // The size asked is a box to fit in, not a shape to fill: a 64 by 48 photo in a box
             // of 32 by 32 is halved to 32 by 24 and keeps its proportions.
             settings->setEmbeddedThumbnailPhotoFormat(foundation::ValueDictionary{
                 {photo_format::codecKey, codec_type::jpeg}, {photo_format::widthKey, 32}, {photo_format::heightKey, 32}});
             return settings;
         },
         {32, 24}, {}},
        {"uncompressed: none",
         [] { return PhotoSettings::withFormat({{photo_format::pixelFormatTypeKey, std::int64_t(kBGRAPixelFormatType)}}); },
         {}, {}},
        {"RAW without a thumbnail format: none",
         [] { return PhotoSettings::withRawPixelFormatType(raw_pixel_format::bayerRGGB14); }, {}, {}},
        {"RAW asking for the full still: its quick look", [] {
             auto settings = PhotoSettings::withRawPixelFormatType(raw_pixel_format::bayerRGGB14);
             // Asks for 128 by 96 and expects 32 by 24, so a request beyond the quick look is cut
             // down to it and not scaled up.
             settings->setRawEmbeddedThumbnailPhotoFormat(foundation::ValueDictionary{
                 {photo_format::codecKey, codec_type::jpeg}, {photo_format::widthKey, 128}, {photo_format::heightKey, 96}});
             return settings;
         },
         {}, {32, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoSessionFixture fixture;
        const auto delegate = std::make_shared<RecordingPhotoDelegate>();
        EXPECT_TRUE(fixture.output->capturePhoto(c.settings(), delegate));
        fixture.finishCaptures();
        ASSERT_FALSE(delegate->photos().empty());
        // The sizes come from the settings as resolved for the capture; the files themselves are
        // not opened here.
        const auto resolved = delegate->photos().front()->resolvedSettings();
        EXPECT_EQ(resolved.embeddedThumbnailDimensions, c.embedded);
        EXPECT_EQ(resolved.rawEmbeddedThumbnailDimensions, c.rawEmbedded);
    }
}

// Separates what the photo delivers from what its file holds. Depth and mattes are expected on the
// photo in both rounds, while the embedding choice decides only whether the HEIF carries the depth
// map.
TEST(PhotoOutputFileDataTest, DepthTravelsInsideAHeifWhenAskedAndMattesCome) {
    PhotoSessionFixture fixture(DeviceType::builtInDualCamera());
    // The output has to allow depth and each kind of matte before the settings of a single photo
    // ask for them, so these come ahead of the first capture.
    ASSERT_TRUE(fixture.output->setDepthDataDeliveryEnabled(true));
    ASSERT_TRUE(fixture.output->setPortraitEffectsMatteDeliveryEnabled(true));
    ASSERT_TRUE(fixture.output->setEnabledSemanticSegmentationMatteTypes({semantic_segmentation_matte_type::skin}));
    for (bool embeds : {true, false}) {
        SCOPED_TRACE(embeds);
        // Both rounds share one fixture but make new settings, so the embedding choice of the
        // first capture does not reach the second.
        auto settings = PhotoSettings::withFormat({{photo_format::codecKey, codec_type::hevc}});
        settings->setDepthDataDeliveryEnabled(true);
        settings->setEmbedsDepthDataInPhoto(embeds);
        settings->setPortraitEffectsMatteDeliveryEnabled(true);
        settings->setEnabledSemanticSegmentationMatteTypes({semantic_segmentation_matte_type::skin});
        const auto delegate = std::make_shared<RecordingPhotoDelegate>();
        EXPECT_TRUE(fixture.output->capturePhoto(settings, delegate));
        fixture.finishCaptures();
        ASSERT_EQ(delegate->photos().size(), 1u);
        const auto& photo = *delegate->photos().front();
        ASSERT_NE(photo.depthData(), nullptr);
        EXPECT_EQ(photo.depthData()->depthDataMap().width(), 32);
        EXPECT_TRUE(photo.depthData()->isDisparity());
        ASSERT_NE(photo.portraitEffectsMatte(), nullptr);
        EXPECT_EQ(photo.resolvedSettings().portraitEffectsMatteDimensions, (VideoDimensions{32, 24}));
        EXPECT_NE(photo.semanticSegmentationMatte(semantic_segmentation_matte_type::skin), nullptr);
        // Hair was neither enabled on the output nor asked for, and a matte that was not asked for
        // is expected as a null pointer.
        EXPECT_EQ(photo.semanticSegmentationMatte(semantic_segmentation_matte_type::hair), nullptr);
        // The matte marks the near things: neither empty nor everything.
        const auto matte = capture_test::measure(*photo.portraitEffectsMatte());
        EXPECT_GT(matte.luma, 5);
        EXPECT_LT(matte.luma, 250);
        const auto source = imaging::ImageSource::create(*photo.fileDataRepresentation()).valueOr(nullptr);
        ASSERT_NE(source, nullptr);
        // A file without depth gives null here, so the two sides agree in both rounds: a map when
        // embedding was asked, none when it was not.
        EXPECT_EQ(source->depthData(0).valueOr(nullptr) != nullptr, embeds);
    }
}

// Runs a capture that succeeds and then one made to fail on the same output, so it also shows that
// a failed movie is reported after an earlier one went well.
TEST(PhotoOutputFileDataTest, ALivePhotoMovieIsWrittenWholeAndPairedWithItsStill) {
    const auto folder = capture_test::outputFolder("photo-output-movies");
    std::error_code ignored;
    // A movie left by an earlier run would let the check for live.mov pass with nothing written,
    // and would make the check that failed.mov is absent fail. The error code form does not throw,
    // and a file that is not there is no problem.
    std::filesystem::remove(folder / "live.mov", ignored);
    std::filesystem::remove(folder / "failed.mov", ignored);
    PhotoSessionFixture fixture(DeviceType::builtInWideAngleCamera(), DevicePosition::back, true);
    ASSERT_TRUE(fixture.output->setLivePhotoCaptureEnabled(true));
    // The media service's writer.
    fixture.output->setLivePhotoMovieWriter(nullptr);
    auto settings = PhotoSettings::withFormat({{photo_format::codecKey, codec_type::jpeg}});
    settings->setLivePhotoMovieFileURL(foundation::URL::fileURL(folder / "live.mov"));
    const auto delegate = std::make_shared<RecordingPhotoDelegate>();
    EXPECT_TRUE(fixture.output->capturePhoto(settings, delegate));
    fixture.finishCaptures();
    // The closing event must come last, after the movie has been reported, so a delegate can take
    // it as the end of the whole capture.
    EXPECT_EQ(delegate->events().back(), "finish");
    EXPECT_EQ(delegate->count("movieProcessed"), 1);
    EXPECT_TRUE(foundation::FileSystem::exists(folder / "live.mov"));
    // Existence alone would also accept an empty file, so a least size is asked as well.
    EXPECT_GT(std::filesystem::file_size(folder / "live.mov"), 1000u);
    // One and a half is exact in binary, so the comparison needs no tolerance.
    EXPECT_EQ(delegate->movieDisplayTime()->seconds(), 1.5);
    const auto resolved = delegate->resolved();
    // The still's shape at the camera's video height, but never larger than the still: this
    // phone's stills are smaller than its smallest video format.
    EXPECT_EQ(resolved.livePhotoMovieDimensions, photoDimensionsOf(*delegate->photos().front()));
    // The still names the movie's content identifier, in the form Exif gives a unique identifier:
    // 32 hexadecimal digits.
    const auto& photo = *delegate->photos().front();
    const auto exif = dictionaryIn(photo.metadata(), property::exif::dictionary);
    ASSERT_NE(exif.find(property::exif::imageUniqueID), nullptr);
    const std::string identifier = exif.find(property::exif::imageUniqueID)->stringValue().value_or("");
    // A UUID is usually written with four hyphens, 36 characters in all; without them 32 remain,
    // and the next check accepts capital letters only.
    EXPECT_EQ(identifier.size(), 32u);
    EXPECT_EQ(identifier.find_first_not_of("0123456789ABCDEF"), std::string::npos) << identifier;

    // A movie that fails leaves no file and says why.
    fixture.output->injectFailure(PhotoCaptureStep::livePhotoMovie, Error(ErrorCode::unknown, "disk full"));
    auto failed = PhotoSettings::withFormat({{photo_format::codecKey, codec_type::jpeg}});
    failed->setLivePhotoMovieFileURL(foundation::URL::fileURL(folder / "failed.mov"));
    // A delegate of its own keeps the count below free of the first capture's events.
    const auto failing = std::make_shared<RecordingPhotoDelegate>();
    EXPECT_TRUE(fixture.output->capturePhoto(failed, failing));
    fixture.finishCaptures();
    EXPECT_FALSE(foundation::FileSystem::exists(folder / "failed.mov"));
    // The recorded event carries the error's number, so this checks that the movie was reported
    // once and with its error, not merely that the file is missing.
    EXPECT_EQ(failing->count("movieProcessed error -11800"), 1);
}

}  // namespace
}  // namespace photo_output_file_data_tests
