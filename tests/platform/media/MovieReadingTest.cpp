// Reading the movies the camera writes: the probe's facts for each codec, with and without
// sound; the frame shown at a time, upright; the player on the virtual clock.
#include "platform/media/LivePhotoMovieWriter.h"
#include "platform/media/MovieFrameReader.h"
#include "platform/media/MovieProbe.h"
#include "platform/media/Player.h"
#include "platform/media/VideoEncoder.h"
#include "tests/platform/media/support/MovieFixtures.h"

#include "platform/dispatch/Clock.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace movie_reading_tests {

using namespace media;
using namespace media_test;
namespace fs = std::filesystem;
using Frame = LivePhotoMovieWriter::Frame;
using Settings = LivePhotoMovieWriter::Settings;

namespace {

foundation::URL fileURL(const fs::path& path) { return foundation::URL::fileURL(path); }

// Frame i is filled with frameColour(i), so a decoded picture's colour tells which frame it came
// from. The still test relies on this to tell neighbouring frames apart.
std::vector<Frame> colourFrames(int count, int width, int height) {
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i) frames.push_back(solidFrame(width, height, frameColour(i)));
    return frames;
}

// The colour at the centre of the bottom-right quarter of a BGRA picture.
Colour centreColour(const imaging::PixelBuffer& picture) {
    // Four bytes per pixel, stored blue first, so the return below reads them backwards to give
    // red, green, blue. For a picture 48 wide and 64 high this samples column 36 of row 48.
    const std::uint8_t* p = picture.row(picture.height() * 3 / 4) + (picture.width() * 3 / 4) * 4;
    return {p[2], p[1], p[0]};
}

// Whether the codec can be written on this machine (HEVC needs libx265).
bool canEncode(VideoEncoder::Codec codec) {
    // The answer comes from actually making a tiny encoder, which is dropped at once; only whether
    // that succeeded is kept.
    VideoEncoder::Options options;
    options.codec = codec;
    options.width = 16;
    options.height = 16;
    return VideoEncoder::make(options).ok();
}

}  // namespace

TEST(MovieProbe, ReadsWhatTheCameraWritesForEachCodecWithAndWithoutSound) {
    struct Case {
        VideoEncoder::Codec codec;
        bool sound;
        const char* formatName;
    };
    const Case cases[] = {{VideoEncoder::Codec::hevc, true, "HEVC"},
                          {VideoEncoder::Codec::hevc, false, "HEVC"},
                          {VideoEncoder::Codec::h264, true, "H.264"},
                          {VideoEncoder::Codec::h264, false, "H.264"}};
    // Cases whose codec cannot be written are skipped, so this count keeps the test from passing
    // without having probed a single movie.
    int probed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.formatName) + (c.sound ? " with sound" : " silent"));
        if (!canEncode(c.codec)) continue;
        // The name varies with both codec and sound, so the four cases write four different files.
        const fs::path path = outputDir() / (std::string(VideoEncoder::codecName(c.codec)) + (c.sound ? "-s" : "") + ".mov");
        Settings settings;
        settings.codec = c.codec;
        // Matches the 30 frames passed to write below: 30 frames at 30 per second last one second.
        settings.duration = 1;
        settings.frameRate = 30;
        settings.stillDisplayTime = 0.5;
        settings.includesAudio = c.sound;
        // A quarter turn. The stored size stays 64 by 48 while the displayed size swaps to 48 by
        // 64, which is why the probe's width and displayWidth() are checked separately below.
        settings.orientation = 6;
        settings.creationTime = 1777630830;  // 2026-05-01 10:20:30 UTC
        settings.contentIdentifier = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
        settings.metadata = {{LivePhotoMovieWriter::kMakeKey, "Orvela"}, {LivePhotoMovieWriter::kModelKey, "Phone 15"}};
        ASSERT_TRUE(LivePhotoMovieWriter(settings).write(fileURL(path), colourFrames(30, 64, 48)).ok());

        const auto probe = MovieProbe::probe(fileURL(path));
        ASSERT_TRUE(probe.ok()) << probe.message;
        EXPECT_EQ(probe.formatName, c.formatName);
        // The tolerance is about one and a half frames at 30 per second, so a duration two frames
        // out fails.
        EXPECT_NEAR(probe.duration, 1.0, 0.05);
        EXPECT_NEAR(probe.frameRate, 30.0, 0.01);
        EXPECT_GT(probe.dataRate, 0);
        EXPECT_EQ(probe.colorPrimaries, "R_709");
        EXPECT_FALSE(probe.isHDR);
        EXPECT_EQ(probe.width, 64);
        EXPECT_EQ(probe.height, 48);
        EXPECT_EQ(probe.orientation, 6);
        EXPECT_EQ(probe.displayWidth(), 48);
        EXPECT_EQ(probe.displayHeight(), 64);
        EXPECT_EQ(probe.hasAudio, c.sound);
        // The layout tag must follow the sound setting in both directions: mono when there is
        // sound, none when silent.
        EXPECT_EQ(probe.audioChannelLayoutTag, c.sound ? AudioChannelLayoutTag::mono : AudioChannelLayoutTag::none);
        EXPECT_EQ(probe.make, "Orvela");
        EXPECT_EQ(probe.model, "Phone 15");
        EXPECT_EQ(probe.contentIdentifier, settings.contentIdentifier);
        // An optional value: the assertion stops the test here rather than letting the next line
        // dereference an empty one.
        ASSERT_TRUE(probe.stillDisplayTime);
        EXPECT_NEAR(*probe.stillDisplayTime, 0.5, 1e-6);
        ASSERT_TRUE(probe.creationTime);
        EXPECT_EQ(*probe.creationTime, 1777630830);
        ++probed;
    }
    EXPECT_GT(probed, 0) << "neither HEVC nor H.264 can be written here";
}

TEST(MovieProbe, EveryOrientationReadsBackFromTheTrack) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const fs::path path = outputDir() / ("o" + std::to_string(orientation) + ".mov");
        Settings settings;
        // Room for a single frame, with the still at time 0 so that it falls on that frame.
        settings.duration = 0.1;
        settings.stillDisplayTime = 0;
        settings.orientation = orientation;
        ASSERT_TRUE(LivePhotoMovieWriter(settings).write(fileURL(path), colourFrames(1, 32, 16)).ok());
        EXPECT_EQ(MovieProbe::probe(fileURL(path)).orientation, orientation);
    }
}

TEST(MovieProbe, MissingFilesAndOtherFilesAreErrors) {
    const fs::path dir = outputDir();
    EXPECT_EQ(MovieProbe::probe(fileURL(dir / "none.mov")).error, MovieProbe::Error::notFound);
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the probe opens it.
    std::ofstream(dir / "text.mov") << "not a movie at all";
    const auto probe = MovieProbe::probe(fileURL(dir / "text.mov"));
    EXPECT_EQ(probe.error, MovieProbe::Error::notAMovie);
    EXPECT_NE(probe.message.find("text.mov"), std::string::npos);
    // The frame reader must also fail on the same file, and with a reason in words rather than an
    // empty result alone.
    const auto still = MovieFrameReader::still(fileURL(dir / "text.mov"), 0);
    ASSERT_FALSE(still);
    EXPECT_FALSE(still.error().empty());
}

TEST(MovieFrameReader, TheStillAtATimeIsTheFrameShownThenAndUpright) {
    const fs::path path = outputDir() / "still.mov";
    Settings settings;
    settings.duration = 1;
    settings.frameRate = 10;
    settings.stillDisplayTime = 0.5;
    settings.orientation = 6;
    ASSERT_TRUE(LivePhotoMovieWriter(settings).write(fileURL(path), colourFrames(10, 64, 48)).ok());
    // At 10 frames per second frame i is shown from i/10 up to (i+1)/10, so 0.45 still gives frame
    // 4 while 0.5 gives frame 5. Times outside the movie clamp: 5.0 gives the last frame, -1.0 the
    // first.
    for (const auto& [time, index] : {std::pair{0.0, 0}, std::pair{0.45, 4}, std::pair{0.5, 5}, std::pair{0.99, 9},
                                      std::pair{5.0, 9}, std::pair{-1.0, 0}}) {
        SCOPED_TRACE(time);
        const auto still = MovieFrameReader::still(fileURL(path), time);
        ASSERT_TRUE(still) << still.error();
        // Turned a quarter as the track says: shown portrait.
        EXPECT_EQ(still->picture->width(), 48);
        EXPECT_EQ(still->picture->height(), 64);
        // The expected picture is the source frame turned in memory, so both sides are sampled at
        // the same upright place. The tolerance of 24 below leaves room for lossy encoding.
        const auto expected = imaging::orientedUpright(solidFrame(64, 48, frameColour(index)), imaging::Orientation::right);
        EXPECT_TRUE(near(centreColour(*still->picture), centreColour(*expected), 24))
            << describe(centreColour(*still->picture)) << " for frame " << index;
        // The black square of the stored top-left quarter sits top right once turned.
        const std::uint8_t* corner = still->picture->row(8) + 40 * 4;
        // Column 40 of row 8 in the turned picture is column 8 of row 7 in the stored one, inside
        // the black square. Encoding may lift black a little, so the three channels together may
        // reach just under 90.
        EXPECT_LT(corner[0] + corner[1] + corner[2], 90);
    }
}

TEST(Player, PlaysFramesAtTheirTimesPausesSeeksAndEnds) {
    const fs::path path = outputDir() / "play.mov";
    Settings settings;
    // Five frames at 10 per second, at 0, 0.1, 0.2, 0.3 and 0.4, with the movie ending at 0.5.
    settings.duration = 0.5;
    settings.frameRate = 10;
    settings.stillDisplayTime = 0;
    ASSERT_TRUE(LivePhotoMovieWriter(settings).write(fileURL(path), colourFrames(5, 32, 32)).ok());
    const auto made = Player::make(fileURL(path));
    ASSERT_TRUE(made) << made.error();
    const auto player = *made;
    std::vector<double> shown;
    int ends = 0;
    player->frameHandler = [&](const MovieFrameReader::Frame& frame) { shown.push_back(frame.time); };
    player->endHandler = [&] { ++ends; };

    player->play();
    // The clock has not moved yet, so this frame must be delivered from within play() itself.
    ASSERT_EQ(shown.size(), 1u) << "the first frame shows at once";
    // Passes the frames at 0.1 and 0.2 but not the one at 0.3, making three with the first.
    dispatch::Clock::advance(0.25);
    EXPECT_EQ(shown.size(), 3u) << "frames come at their times, not sooner";
    player->pause();
    dispatch::Clock::advance(1);
    EXPECT_EQ(shown.size(), 3u) << "a paused player shows nothing new";
    // The current time is that of the last frame shown, 0.2, not the 0.25 the clock had reached.
    EXPECT_NEAR(player->currentTime(), 0.2, 1e-6);
    player->seek(0.1);
    EXPECT_NEAR(player->currentTime(), 0.1, 1e-6);
    player->play();
    // A full second is more than the 0.4 left after the seek, so playback runs out and the end
    // handler must fire exactly once.
    dispatch::Clock::advance(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
    // After the end the time rests on the last frame's start, 0.4, not on the 0.5 duration.
    EXPECT_NEAR(player->currentTime(), 0.4, 1e-6);
    // Played again from its end, it starts over.
    player->play();
    EXPECT_NEAR(player->currentTime(), 0, 1e-6);
    // Muted in the middle of playing: the second end below shows that playback still runs through.
    player->setMuted(true);
    EXPECT_TRUE(player->isMuted());
    dispatch::Clock::advance(1);
    EXPECT_EQ(ends, 2);

    EXPECT_FALSE(Player::make(fileURL(outputDir() / "none.mov")));
}

}  // namespace movie_reading_tests
