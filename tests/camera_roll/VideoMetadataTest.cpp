// A video's summary from a movie the camera writes: the probe's facts go into the page's video
// dictionary, and the summary card's video slots show them as the panel formats them.
#include "camera_roll/ExifSummaryTexts.h"
#include "camera_roll/VideoMetadata.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/media/LivePhotoMovieWriter.h"

#include <gtest/gtest.h>

#include <regex>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

// Writes small movies with LivePhotoMovieWriter, reads them back with MovieProbe and passes the
// probe's facts to VideoMetadata::dictionary; the first test carries the result on to
// ExifSummaryTexts::summary. Expected values come from the writer's settings where those fix them,
// and from the probe for the codec and the data rate, which depend on the encoder. AssetFacts
// supplies the date and place separately from the movie. The dictionary needs a probe that
// succeeded: a failed one gives an empty result.
TEST(VideoMetadata, AMovieTheCameraWritesShowsItsCodecRatesLengthSoundAndCamera) {
    const fs::path dir = fs::path(ORVELA_TEST_OUTPUT_DIR) / "camera_roll" / "VideoMetadata";
    fs::create_directories(dir);
    const fs::path movie = dir / "clip.mov";
    // A clip left by an earlier run would otherwise be there when the writer starts.
    fs::remove(movie);
    media::LivePhotoMovieWriter::Settings settings;
    settings.frameRate = 30;
    // Two seconds at 30 frames a second need the 60 frames passed to write() below.
    settings.duration = 2;
    settings.stillDisplayTime = 1;
    settings.includesAudio = true;
    settings.metadata = {{media::LivePhotoMovieWriter::kMakeKey, "Orvela"}, {media::LivePhotoMovieWriter::kModelKey, "Orvela Phone 2"}};
    const auto frame = imaging::PixelBuffer::make(320, 240, imaging::PixelFormat::bgra8);
    const auto written = media::LivePhotoMovieWriter(settings).write(foundation::URL::fileURL(movie),
                                                                        std::vector<media::LivePhotoMovieWriter::Frame>(60, frame));
    ASSERT_TRUE(written.ok()) << written.message;
    const auto probe = media::MovieProbe::probe(foundation::URL::fileURL(movie));
    ASSERT_TRUE(probe.ok()) << probe.message;

    VideoMetadata::AssetFacts facts;
    // The negative latitude is what makes the "S" expected further down.
    facts.place = location::Coordinate2D{-33.8568, 151.2153};
    // The facts carry no pixel size, so 320 by 240 can only come from the probe.
    const auto info = VideoMetadata::dictionary(probe, facts);
    EXPECT_EQ(info.find("PixelWidth")->intValue(), 320) << "the movie's size when the library has none";
    EXPECT_EQ(info.find("PixelHeight")->intValue(), 240);
    EXPECT_EQ(*info.find("DeviceMake")->stringValue(), "Orvela");
    EXPECT_EQ(*info.find("DeviceModel")->stringValue(), "Orvela Phone 2");
    EXPECT_EQ(*info.find("Sound")->stringValue(), "MONO");
    // The rates, the length and the codec the movie was written with.
    ASSERT_NE(info.find("FrameRate"), nullptr);
    EXPECT_NEAR(*info.find("FrameRate")->doubleValue(), 30, 0.01);
    ASSERT_NE(info.find("Duration"), nullptr);
    EXPECT_NEAR(*info.find("Duration")->doubleValue(), 2, 0.05);
    ASSERT_NE(info.find("DataRate"), nullptr);
    // The encoder decides the exact rate, so only its sign can be checked here.
    EXPECT_GT(*info.find("DataRate")->doubleValue(), 0);
    ASSERT_NE(info.find("Codec"), nullptr);
    EXPECT_FALSE(info.find("Codec")->stringValue()->empty());
    EXPECT_EQ(info.find("HDR"), nullptr) << "present only for HDR video";
    EXPECT_EQ(*info.find("{GPS}")->ifDictionary()->find("LatitudeRef")->stringValue(), "S");
    // For a video this entry holds the length in seconds, here 2, and not a shutter time.
    EXPECT_NEAR(*info.find("{Exif}")->ifDictionary()->find("ExposureTime")->doubleValue(), 2.0, 0.05);

    // The fixed locale keeps the decimal point from depending on the machine. The 1'500'000 is the
    // file size: divided by 1'048'576 it gives the 1.43 MB expected at the end.
    const auto slots = ExifSummaryTexts::summary(&info, 1'500'000, false, false, foundation::NumberFormatter(foundation::Locale("en_US")));
    const std::string codec = probe.formatName;
    // A video has its codec in the focal length slot, and only these two names are shown; with
    // another codec the slot must stay empty.
    if (codec == "HEVC" || codec == "H.264") {
        ASSERT_TRUE(slots.focalLength);
        EXPECT_EQ(slots.focalLength->text, codec);
    } else {
        EXPECT_FALSE(slots.focalLength) << codec << " is not named";
    }
    // The photo slots are reused for video: the ISO slot shows the frame rate, with one decimal
    // even for a whole number.
    EXPECT_EQ(slots.iso->text, "30.0 FPS");
    EXPECT_EQ(slots.duration->text, "00:02");
    const float rate = static_cast<float>(probe.dataRate);
    // The expected text below is worked out for rates above 1000. A rate of 456'789, for example,
    // becomes 456.79 with " Kb/s".
    ASSERT_GT(rate, 1000.0f);
    EXPECT_EQ(slots.aperture->text,
              ExifSummaryTexts::plainNumber(std::round(rate / 1000 * 100) / 100) + (rate >= 1'000'000 ? " Mb/s" : " Kb/s"))
        << rate;
    EXPECT_EQ(slots.device->text, "Orvela");
    EXPECT_EQ(slots.lens->text, "Orvela Phone 2");
    EXPECT_EQ(slots.whiteBalance->string, "MONO");
    EXPECT_EQ(slots.flash->iconNumber, 0);
    // No-break spaces stand around the multiplication sign, so ordinary spaces or the letter x
    // would not match.
    EXPECT_EQ(slots.resolution->text, "320\u00A0\u00D7\u00A0240");
    EXPECT_EQ(slots.fileSize->text, "1.43\u00A0MB");
}

TEST(VideoMetadata, AMovieThatCannotBeReadGivesAnEmptyDictionary) {
    const auto probe = media::MovieProbe::probe(foundation::URL::fileURL("/no/such/movie.mov"));
    EXPECT_FALSE(probe.ok());
    // Even the keys that could be filled without a movie must be absent.
    EXPECT_EQ(VideoMetadata::dictionary(probe, VideoMetadata::AssetFacts{}).size(), 0u);
}

// The video's date as the camera writes dates (four-digit year, colons, to the whole second) and
// its place as a photo's GPS block holds it: unsigned degrees with their hemisphere letters, the
// equator and the prime meridian counting as south and west.
TEST(VideoMetadata, TheDateIsWrittenToTheSecondAndThePlaceWithItsHemispheres) {
    // A folder apart from the first test's, since both name their movie clip.mov.
    const fs::path dir = fs::path(ORVELA_TEST_OUTPUT_DIR) / "camera_roll" / "VideoMetadataPlaces";
    fs::create_directories(dir);
    const fs::path movie = dir / "clip.mov";
    fs::remove(movie);
    media::LivePhotoMovieWriter::Settings settings;
    settings.frameRate = 10;
    settings.duration = 1;
    settings.stillDisplayTime = 0;
    const auto frame = imaging::PixelBuffer::make(64, 48, imaging::PixelFormat::bgra8);
    // Ten frames at 10 a second fill the one second set above.
    ASSERT_TRUE(media::LivePhotoMovieWriter(settings)
                    .write(foundation::URL::fileURL(movie), std::vector<media::LivePhotoMovieWriter::Frame>(10, frame))
                    .ok());
    const auto probe = media::MovieProbe::probe(foundation::URL::fileURL(movie));
    ASSERT_TRUE(probe.ok()) << probe.message;

    VideoMetadata::AssetFacts facts;
    // Rounding would give 48, so the 47 expected below shows that the fraction is cut off.
    facts.creationDate = foundation::Date(1'700'000'027.75);  // 47.75 s past a whole minute
    const auto dated = VideoMetadata::dictionary(probe, facts);
    const auto date = dated.find("{Exif}")->ifDictionary()->find("DateTimeOriginal")->stringValue().value_or("");
    // Only the seconds are fixed, because the date and hour depend on the time zone in which they
    // are written.
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}:\d{2}:\d{2} \d{2}:\d{2}:47)"))) << date;
    EXPECT_EQ(dated.find("{GPS}"), nullptr) << "no place, no block";

    struct Case {
        double latitude, longitude;
        const char* latitudeRef;
        const char* longitudeRef;
    };
    // The pair 0, 0 pins down the boundary: a value has to be above zero to count as north or
    // east.
    for (const auto& c : {Case{48.85, 2.35, "N", "E"}, Case{-33.86, -70.65, "S", "W"}, Case{0, 0, "S", "W"}}) {
        facts.place = location::Coordinate2D{c.latitude, c.longitude};
        const auto info = VideoMetadata::dictionary(probe, facts);
        const auto* gps = info.find("{GPS}")->ifDictionary();
        ASSERT_TRUE(gps);
        // The sign moves into the letter: -33.86 is stored as 33.86 with "S".
        EXPECT_DOUBLE_EQ(*gps->find("Latitude")->doubleValue(), std::abs(c.latitude));
        EXPECT_DOUBLE_EQ(*gps->find("Longitude")->doubleValue(), std::abs(c.longitude));
        EXPECT_EQ(*gps->find("LatitudeRef")->stringValue(), c.latitudeRef);
        EXPECT_EQ(*gps->find("LongitudeRef")->stringValue(), c.longitudeRef);
    }
}
