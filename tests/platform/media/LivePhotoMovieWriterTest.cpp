// The Live Photo movie: written whole from frames, read back by the demuxer and decoders (and by
// ffprobe where it is installed); refused or failed writes leave nothing behind.
#include "platform/media/LivePhotoMovieWriter.h"
#include "platform/media/VideoEncoder.h"
#include "tests/platform/media/support/MovieFixtures.h"

#include "platform/foundation/UUID.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"

#include <gtest/gtest.h>

#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

namespace live_photo_movie_writer_tests {

using namespace media;
using namespace media_test;
namespace fs = std::filesystem;
using Frame = LivePhotoMovieWriter::Frame;
using Settings = LivePhotoMovieWriter::Settings;
using Error = LivePhotoMovieWriter::Error;

namespace {

// Gives each frame the colour of its index, so a frame read back from a movie can be told by its
// colour.
std::vector<Frame> colourFrames(int count, int width, int height) {
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(solidFrame(width, height, frameColour(i)));
    return frames;
}

foundation::URL fileURL(const fs::path& path) { return foundation::URL::fileURL(path); }

// Reads the file byte for byte; a file that cannot be opened gives an empty string.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// On failure this reports the reader's error and returns an empty MovieInfo, so the caller goes
// on. Callers therefore assert the number of frames before they index into the lists.
MovieInfo readBack(const fs::path& path) {
    auto info = readMovie(path);
    EXPECT_TRUE(info) << (info ? "" : info.error());
    return info ? *info : MovieInfo{};
}

// An opaque RGB48 frame of one colour (16-bit samples, the machine's byte order).
Frame deepFrame(int width, int height, Colour colour) {
    auto buffer = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::rgb48);
    for (int y = 0; y < height; ++y) {
        // Each pixel takes three 16-bit samples, hence the step of x * 3. Multiplying by 257
        // spreads an 8-bit value over the full 16-bit range: 0 stays 0, 200 becomes 51400 and 255
        // becomes 65535.
        auto* row = reinterpret_cast<std::uint16_t*>(buffer->row(y));
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = static_cast<std::uint16_t>(colour[static_cast<std::size_t>(c)] * 257);
    }
    return buffer;
}

}  // namespace

TEST(LivePhotoMovieWriter, WritesAMovieThatReadsBackWithItsIdentifierStillTimeAndSound) {
    const fs::path root = outputDir();
    for (const bool withAudio : {false, true}) {
        SCOPED_TRACE(withAudio ? "with sound" : "without sound");
        // Each pass has a folder of its own, so the listing below can demand exactly one entry.
        const fs::path folder = root / (withAudio ? "sound" : "silent");
        fs::create_directories(folder);
        const fs::path path = folder / "live.mov";
        const std::string identifier = foundation::UUID::random().string();

        Settings settings;
        settings.frameRate = 30;
        // 0.4 seconds at 30 frames a second make 12 frames, the same number as are passed in, so
        // each listed frame appears once.
        settings.duration = 0.4;
        settings.stillDisplayTime = 0.2;
        settings.includesAudio = withAudio;
        settings.contentIdentifier = identifier;
        const auto result = LivePhotoMovieWriter(settings).write(fileURL(path), colourFrames(12, 96, 64));
        ASSERT_TRUE(result.ok()) << result.message;

        // The codec depends on what the machine offers, so the expected name is asked for and not
        // written down here.
        const auto codec = VideoEncoder::preferredCodec();
        ASSERT_TRUE(codec);
        EXPECT_EQ(result.videoCodec, VideoEncoder::codecName(*codec));
        EXPECT_EQ(result.frameCount, 12);
        EXPECT_EQ(result.width, 96);
        EXPECT_EQ(result.height, 64);
        EXPECT_DOUBLE_EQ(result.duration, 0.4);
        EXPECT_DOUBLE_EQ(result.stillDisplayTime, 0.2);
        EXPECT_EQ(result.hasAudio, withAudio);
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"live.mov"}) << "a temporary file was left";

        MovieInfo movie = readBack(path);
        EXPECT_NE(movie.container.find("mov"), std::string::npos) << movie.container;
        EXPECT_EQ(movie.videoCodec, result.videoCodec);
        // The tag is checked for HEVC alone; with another codec the test leaves it open.
        if (*codec == VideoEncoder::Codec::hevc) {
            EXPECT_EQ(movie.videoCodecTag, "hvc1");
        }
        EXPECT_EQ(movie.width, 96);
        EXPECT_EQ(movie.height, 64);
        EXPECT_NEAR(movie.frameRate, 30, 1e-6);
        // The margin stays below the length of one frame, 1/30 of a second, so a movie that is a
        // whole frame short or long fails.
        EXPECT_NEAR(movie.duration, 0.4, 0.03);
        EXPECT_EQ(movie.metadata[LivePhotoMovieWriter::kContentIdentifierKey], identifier);
        // The time is stored as text with six decimals, so the comparison is with a string and not
        // a number.
        EXPECT_EQ(movie.metadata[LivePhotoMovieWriter::kStillDisplayTimeKey], "0.200000");

        // Asserted before the loop, which indexes the times and colours of 12 frames.
        ASSERT_EQ(movie.frameTimes.size(), 12u);
        for (std::size_t i = 0; i < 12; ++i) {
            EXPECT_NEAR(movie.frameTimes[i], static_cast<double>(i) / 30, 1e-3) << "frame " << i;
            // The colour tells which frame this is, the time tells where it sits; together they
            // catch frames that are swapped, dropped or repeated.
            EXPECT_TRUE(near(movie.centreColours[i], frameColour(static_cast<int>(i))))
                << "frame " << i << " is " << describe(movie.centreColours[i]);
            EXPECT_TRUE(near(movie.cornerColours[i], {0, 0, 0})) << "frame " << i << " is turned or mirrored";
        }
        // A player showing the still can start decoding right there.
        EXPECT_TRUE(movie.keyFrames[6]);

        EXPECT_EQ(movie.hasAudio, withAudio);
        if (withAudio) {
            EXPECT_EQ(movie.audioCodec, "aac");
            EXPECT_EQ(movie.audioSampleRate, 48000);
            // AAC is coded in packets of 1024 samples. 0.4 seconds at 48000 samples a second are
            // 19200 samples, or 18.75 packets, so the length read back can differ a little; the
            // margin is worth about two packets.
            EXPECT_NEAR(movie.audioSeconds, 0.4, 0.05);
            EXPECT_EQ(movie.loudestSample, 0) << "the sound track is not silent";
        }
    }
}

// The defaults: three seconds at 30 frames a second, the still in the middle, at the size of the
// preview frames; the source is asked for every frame in order with its time.
TEST(LivePhotoMovieWriter, FrameSourceFillsTheDefaultMovieInOrder) {
    const fs::path path = outputDir() / "default.mov";
    std::vector<std::pair<int, double>> asked;
    const auto result = LivePhotoMovieWriter().write(fileURL(path), [&](int index, double time) -> Frame {
        asked.emplace_back(index, time);
        // Whole-number division changes the colour once a second: frames 0 to 29 take colour 0, 30
        // to 59 colour 1 and 60 to 89 colour 2.
        return solidFrame(480, 640, frameColour(index / 30));
    });
    ASSERT_TRUE(result.ok()) << result.message;
    // 3 seconds at 30 frames a second. The exact count also shows that no frame is asked for
    // twice.
    ASSERT_EQ(asked.size(), 90u);
    for (int i = 0; i < 90; ++i) {
        EXPECT_EQ(asked[static_cast<std::size_t>(i)].first, i);
        EXPECT_NEAR(asked[static_cast<std::size_t>(i)].second, i / 30.0, 1e-9);
    }
    EXPECT_DOUBLE_EQ(result.duration, 3);
    EXPECT_DOUBLE_EQ(result.stillDisplayTime, 1.5);
    EXPECT_FALSE(result.hasAudio);

    MovieInfo movie = readBack(path);
    EXPECT_EQ(movie.width, 480);
    EXPECT_EQ(movie.height, 640);
    EXPECT_EQ(movie.frameTimes.size(), 90u);
    EXPECT_NEAR(movie.duration, 3, 0.05);
    // The default still time of 1.5 seconds falls on frame 45, which must be a key frame just as
    // in a short movie.
    EXPECT_TRUE(movie.keyFrames.at(45));
    EXPECT_EQ(movie.metadata[LivePhotoMovieWriter::kStillDisplayTimeKey], "1.500000");
    EXPECT_EQ(movie.metadata.count(LivePhotoMovieWriter::kContentIdentifierKey), 0u)
        << "an empty identifier is left out";
    // The last frame, 89, belongs to the third second and so has colour 2.
    EXPECT_TRUE(near(movie.centreColours.at(89), frameColour(2)));
}

// An outside reader agrees: codec, size, frame count and the identifier.
TEST(LivePhotoMovieWriter, FfprobeReadsTheMovie) {
    if (!toolAvailable("ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    const fs::path path = outputDir() / "probe.mov";
    Settings settings;
    // Half a second at the default 30 frames a second makes 15 frames, so each of the five listed
    // frames is shown three times. The 15 is what ffprobe has to count further down.
    settings.duration = 0.5;
    settings.stillDisplayTime = 0.25;
    settings.includesAudio = true;
    settings.contentIdentifier = "6F1D2C3B-0000-4000-8000-ABCDEF012345";
    const auto result = LivePhotoMovieWriter(settings).write(fileURL(path), colourFrames(5, 64, 48));
    ASSERT_TRUE(result.ok()) << result.message;

    // With -count_frames the tool decodes the streams and counts what it gets, instead of trusting
    // a number in the header. The flat format puts strings in quotes and leaves width and height
    // bare, which is why the searches below differ. The path is wrapped in single quotes for the
    // shell and so must not contain one.
    const auto output = runTool(
        "ffprobe -v error -count_frames -show_entries "
        "stream=codec_type,codec_name,width,height,nb_read_frames:format_tags -of flat '" +
        path.string() + "'");
    ASSERT_TRUE(output) << "ffprobe refused the movie";
    EXPECT_NE(output->find("codec_name=\"" + result.videoCodec + "\""), std::string::npos) << *output;
    EXPECT_NE(output->find("codec_name=\"aac\""), std::string::npos) << *output;
    EXPECT_NE(output->find("width=64"), std::string::npos) << *output;
    EXPECT_NE(output->find("height=48"), std::string::npos) << *output;
    EXPECT_NE(output->find("nb_read_frames=\"15\""), std::string::npos) << *output;
    // Looks for the value alone, so the name under which ffprobe lists the key does not matter.
    EXPECT_NE(output->find("=\"6F1D2C3B-0000-4000-8000-ABCDEF012345\""), std::string::npos) << *output;
}

// A list of frames is spread evenly over the movie's frames, whatever its length.
TEST(LivePhotoMovieWriter, FrameListIsSpreadOverTheMovie) {
    struct Case {
        int listed;
        int movieFrames;
    };
    // The cases cover as many frames as the movie needs, fewer, more, and a single one.
    for (const Case c : {Case{12, 12}, Case{4, 12}, Case{30, 12}, Case{1, 5}}) {
        SCOPED_TRACE(std::to_string(c.listed) + " frames over " + std::to_string(c.movieFrames));
        const fs::path path = outputDir() / "spread.mov";
        Settings settings;
        settings.frameRate = 10;
        // At 10 frames a second, 12 movie frames take 1.2 seconds and 5 take 0.5.
        settings.duration = c.movieFrames / 10.0;
        // Zero lies inside even the shortest of these movies; a still time after the end would be
        // refused.
        settings.stillDisplayTime = 0;
        const auto result = LivePhotoMovieWriter(settings).write(fileURL(path), colourFrames(c.listed, 64, 64));
        ASSERT_TRUE(result.ok()) << result.message;
        MovieInfo movie = readBack(path);
        ASSERT_EQ(movie.centreColours.size(), static_cast<std::size_t>(c.movieFrames));
        for (int k = 0; k < c.movieFrames; ++k) {
            // Whole-number division picks the listed frame. With 4 frames over 12, movie frame 5
            // shows 20 / 12 = 1; with 30 over 12, frame 1 shows 2 and frame 11 shows 27, so the
            // frames between are skipped. A single frame gives index 0 throughout.
            const Colour expected = frameColour(k * c.listed / c.movieFrames);
            EXPECT_TRUE(near(movie.centreColours[static_cast<std::size_t>(k)], expected))
                << "movie frame " << k << " is " << describe(movie.centreColours[static_cast<std::size_t>(k)])
                << ", not " << describe(expected);
        }
    }
}

// The size is the settings' or the first frame's, rounded down to even sides; other frames are
// scaled to it, and 16-bit frames keep their colour.
TEST(LivePhotoMovieWriter, FramesAreFittedToTheMovieSize) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        // Zero for both sides means that the size comes from the first frame; a value for one side
        // alone is refused as an invalid setting.
        int width, height;  // settings
        int expectedWidth, expectedHeight;
        std::array<int, 2> colours;  // frameColour of each frame
    };
    // The first case goes from 101 by 75 down to 100 by 74. In the second, the set size wins over
    // both frames. In the third, the first frame decides and the 128 by 96 frame is scaled down to
    // 64 by 48.
    const Case cases[] = {
        {"odd first frame",
         {solidFrame(101, 75, frameColour(0)), solidFrame(101, 75, frameColour(1))},
         0,
         0,
         100,
         74,
         {0, 1}},
        {"larger frames, set size",
         {solidFrame(200, 100, frameColour(2)), solidFrame(160, 90, frameColour(3))},
         100,
         50,
         100,
         50,
         {2, 3}},
        {"later frame of another size",
         {solidFrame(64, 48, frameColour(4)), solidFrame(128, 96, frameColour(5))},
         0,
         0,
         64,
         48,
         {4, 5}},
        {"16-bit frames", {deepFrame(64, 48, frameColour(6)), deepFrame(64, 48, frameColour(9))}, 0, 0, 64, 48, {6, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = outputDir() / "fitted.mov";
        Settings settings;
        // Two frames a second for one second make two movie frames, so each of the two listed
        // frames is shown exactly once.
        settings.frameRate = 2;
        settings.duration = 1;
        settings.stillDisplayTime = 0.5;
        settings.width = c.width;
        settings.height = c.height;
        const auto result = LivePhotoMovieWriter(settings).write(fileURL(path), c.frames);
        ASSERT_TRUE(result.ok()) << result.message;
        EXPECT_EQ(result.width, c.expectedWidth);
        EXPECT_EQ(result.height, c.expectedHeight);
        MovieInfo movie = readBack(path);
        EXPECT_EQ(movie.width, c.expectedWidth);
        EXPECT_EQ(movie.height, c.expectedHeight);
        // The loop reads two colours, so the count is asserted first.
        ASSERT_EQ(movie.centreColours.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const Colour expected = frameColour(c.colours[i]);
            // Only the centre is compared, so scaling that changes a frame's proportions does not
            // matter here.
            EXPECT_TRUE(near(movie.centreColours[i], expected))
                << "frame " << i << " is " << describe(movie.centreColours[i]);
        }
    }
}

// Bad input is refused before anything is written.
TEST(LivePhotoMovieWriter, RefusesBadInputWithoutWritingAnything) {
    const fs::path folder = outputDir();
    const auto url = fileURL(folder / "refused.mov");
    const auto frames = colourFrames(3, 32, 32);
    // Both formats are valid pixel buffers, but neither holds plain colour samples, so the writer
    // has to turn them down by format.
    auto bayer = imaging::PixelBuffer::make(32, 32, imaging::PixelFormat::bayer16);
    auto depth = imaging::PixelBuffer::make(32, 32, imaging::PixelFormat::depthFloat32);
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case {
        const char* name;
        Settings settings;
        std::vector<Frame> frames;
        foundation::URL url;
        Error expected;
    };
    // Changes one setting and leaves the rest at their defaults, so the refusal has a single
    // cause. A still time of 3.5, for instance, lies outside only because the default movie lasts
    // 3 seconds.
    const auto with = [](auto change) {
        Settings settings;
        change(settings);
        return settings;
    };
    // Some bad frames come second, after a good one, so a check of the first frame alone would not
    // be enough. The identifier is built with its length of 5, as the string would otherwise end
    // at the NUL and pass as "ab".
    const Case cases[] = {
        {"no frames", {}, {}, url, Error::noFrames},
        {"a missing frame", {}, {frames[0], nullptr}, url, Error::unsupportedFrame},
        {"a Bayer frame", {}, {frames[0], bayer}, url, Error::unsupportedFrame},
        {"a depth frame", {}, {depth}, url, Error::unsupportedFrame},
        {"zero frame rate", with([](Settings& s) { s.frameRate = 0; }), frames, url, Error::invalidSettings},
        {"frame rate too high", with([](Settings& s) { s.frameRate = 1000; }), frames, url, Error::invalidSettings},
        {"no duration", with([](Settings& s) { s.duration = 0; }), frames, url, Error::invalidSettings},
        {"duration not a number", with([nan](Settings& s) { s.duration = nan; }), frames, url, Error::invalidSettings},
        {"still before the start", with([](Settings& s) { s.stillDisplayTime = -0.1; }), frames, url,
         Error::invalidSettings},
        {"still after the end", with([](Settings& s) { s.stillDisplayTime = 3.5; }), frames, url,
         Error::invalidSettings},
        {"one side only", with([](Settings& s) { s.width = 64; }), frames, url, Error::invalidSettings},
        {"too small to encode", with([](Settings& s) { s.width = s.height = 1; }), frames, url, Error::invalidSettings},
        {"identifier with a NUL", with([](Settings& s) { s.contentIdentifier = std::string("ab\0cd", 5); }), frames,
         url, Error::invalidSettings},
        {"not a file URL", {}, frames, *foundation::URL::parse("https://example.com/live.mov"), Error::invalidURL},
        {"a folder URL", {}, frames, foundation::URL::fileURL(folder, true), Error::invalidURL},
    };
    for (const Case& c : cases) {
        const auto result = LivePhotoMovieWriter(c.settings).write(c.url, c.frames);
        EXPECT_EQ(result.error, c.expected) << c.name << ": " << result.message;
        EXPECT_FALSE(result.message.empty()) << c.name;
        // The folder is listed after every case, so a leftover under any name is noticed, not just
        // one under the final name.
        EXPECT_TRUE(folderEntries(folder).empty()) << c.name << " left a file";
    }

    // The same checks hold for a frame source, which is not asked for a frame it cannot use.
    int asked = 0;
    // Returns the same unusable buffer whenever it is asked and counts the calls.
    const auto result = LivePhotoMovieWriter().write(url, [&](int, double) -> Frame {
        ++asked;
        return bayer;
    });
    EXPECT_EQ(result.error, Error::unsupportedFrame);
    // One call is needed to see the frame at all; after it the writer must stop.
    EXPECT_EQ(asked, 1);
    // A source that holds no function is reported as an error and not called.
    EXPECT_EQ(LivePhotoMovieWriter().write(url, LivePhotoMovieWriter::FrameSource{}).error, Error::frameSourceFailed);
    EXPECT_TRUE(folderEntries(folder).empty());
}

// A write that fails part way, or cannot write at all, leaves no file and an earlier movie as it
// was.
TEST(LivePhotoMovieWriter, FailedWritesLeaveNothingBehind) {
    const fs::path folder = outputDir();
    const fs::path path = folder / "live.mov";
    { std::ofstream(path) << "an earlier movie"; }
    Settings settings;
    // Half a second at 30 frames a second asks for 15 frames, so the source below gives up about
    // half way.
    settings.duration = 0.5;
    settings.stillDisplayTime = 0;
    settings.includesAudio = true;
    int asked = 0;
    const auto failed = LivePhotoMovieWriter(settings).write(fileURL(path), [&](int index, double) -> Frame {
        ++asked;
        // Frames 0 to 7 are good and index 8 returns null, so the source is asked nine times and
        // no more.
        return index < 8 ? solidFrame(64, 48, frameColour(index)) : nullptr;
    });
    EXPECT_EQ(failed.error, Error::frameSourceFailed) << failed.message;
    EXPECT_EQ(asked, 9);
    // The writer may touch the target only once the new movie is complete; otherwise the earlier
    // text would be lost by now.
    EXPECT_EQ(readText(path), "an earlier movie");
    // A single entry shows that the unfinished movie is gone as well.
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"live.mov"});

    // A later write replaces it whole.
    const auto written = LivePhotoMovieWriter(settings).write(fileURL(path), colourFrames(2, 64, 48));
    ASSERT_TRUE(written.ok()) << written.message;
    // The two listed frames are spread over the 15 that the settings call for.
    EXPECT_EQ(readBack(path).frameTimes.size(), 15u);
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"live.mov"});

    // Places that cannot be written.
    const fs::path occupied = folder / "occupied.mov";
    // The entry inside keeps the folder from being empty, and the check at the end uses it to show
    // that the folder was left as it was.
    fs::create_directories(occupied / "inside");
    std::vector<std::pair<std::string, fs::path>> places = {
        {"a missing folder", folder / "missing" / "live.mov"},
        {"a folder of the system's that takes no files", "/proc/live.mov"},
        {"a name taken by a folder", occupied},
    };
    const fs::path locked = folder / "locked";
    fs::create_directories(locked);
    // Reading and entering stay allowed, so the folder can still be listed later; only creating
    // files in it is prevented.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Permissions do not hold back the superuser.
    if (::geteuid() != 0) places.emplace_back("a folder without write permission", locked / "live.mov");
    for (const auto& [name, place] : places) {
        const auto result = LivePhotoMovieWriter(settings).write(fileURL(place), colourFrames(2, 64, 48));
        EXPECT_EQ(result.error, Error::writeFailed) << name << ": " << result.message;
        // The message has to name the file concerned, so that a user can tell which write went
        // wrong.
        EXPECT_NE(result.message.find(place.filename().string()), std::string::npos) << result.message;
    }
    // Holds for the superuser too, since for that account no write into this folder is tried.
    EXPECT_TRUE(folderEntries(locked).empty());
    EXPECT_EQ(folderEntries(occupied), std::vector<std::string>{"inside"});
    // The folder "missing" is not in the list: the writer must not create folders on the way to
    // its target.
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"live.mov", "locked", "occupied.mov"}));
    // Gives write access back so that the folder does not stay locked after the test.
    fs::permissions(locked, fs::perms::owner_all);
}

namespace {

// A frame of four flat quadrants (red, green / blue, white), so that any turn or mirror shows.
Frame quadrantFrame(int width, int height) {
    auto buffer = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::bgra8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The split lies at half of each side, so in a frame of 64 by 48 the right half starts
            // at column 32 and the lower half at row 24.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const Colour c = !bottom ? (right ? Colour{0, 200, 0} : Colour{220, 0, 0})
                                     : (right ? Colour{255, 255, 255} : Colour{0, 0, 220});
            std::uint8_t* p = buffer->row(y) + x * 4;
            // The colours are given as red, green, blue while the buffer stores blue first, so the
            // first and third channels change places.
            p[0] = c[2];
            p[1] = c[1];
            p[2] = c[0];
            p[3] = 255;
        }
    return buffer;
}

}  // namespace

// A player that applies the track's display matrix shows the frames as the still's orientation
// shows the still: the first frame decoded by ffmpeg equals the stored frame turned upright.
TEST(LivePhotoMovieWriter, TheTrackTurnsTheFramesAsTheStillsOrientationSays) {
    if (!toolAvailable("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    const Frame stored = quadrantFrame(64, 48);
    // The four orientations without a mirror: upright, half a turn and the two quarter turns. The
    // mirrored ones are left to the matrix test below.
    for (const int orientation : {1, 3, 6, 8}) {
        SCOPED_TRACE(orientation);
        const fs::path path = outputDir() / ("turned-" + std::to_string(orientation) + ".mov");
        Settings settings;
        settings.duration = 0.2;
        settings.stillDisplayTime = 0.1;
        settings.orientation = orientation;
        ASSERT_TRUE(LivePhotoMovieWriter(settings).write(fileURL(path), std::vector<Frame>{stored}).ok());
        // The expected picture comes from the imaging code that turns stills, so movie and still
        // are held to the same result. For 6 and 8 it measures 48 by 64.
        const auto upright = imaging::orientedUpright(stored, static_cast<imaging::Orientation>(orientation));
        // ffmpeg applies the track's rotation by itself when it decodes, as a player would. The
        // output is one frame of raw bytes without any header.
        const auto shown = runTool("ffmpeg -v error -i '" + path.string() +
                                   "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
        ASSERT_TRUE(shown);
        // Three bytes a pixel without row padding give 64 * 48 * 3 = 9216 bytes. It is asserted
        // because the samples below are read by offset from this buffer.
        ASSERT_EQ(shown->size(), static_cast<std::size_t>(upright->width() * upright->height() * 3))
            << "not the upright size " << upright->width() << "x" << upright->height();
        // Each quadrant's centre, away from the blurred edges.
        for (const auto& [fx, fy] : {std::pair{0.25, 0.25}, std::pair{0.75, 0.25}, std::pair{0.25, 0.75},
                                     std::pair{0.75, 0.75}}) {
            // In an upright frame of 48 by 64, the first quadrant's centre is at (12, 16).
            const int x = static_cast<int>(fx * upright->width()), y = static_cast<int>(fy * upright->height());
            const std::uint8_t* expected = upright->row(y) + x * 4;
            const auto* got = reinterpret_cast<const std::uint8_t*>(shown->data()) + (y * upright->width() + x) * 3;
            // The expected pixel is stored blue first and the decoded one red first, so channel c
            // is compared with channel 2 - c. The wide margin of 40 levels allows for the loss in
            // encoding and in the change of colour format.
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[2 - c], 40) << x << "," << y << " channel " << c;
        }
    }
}

// Every orientation, mirrored ones included: the track's display matrix, applied to the stored
// frame as a player applies it, gives the frame the still's orientation gives.
TEST(LivePhotoMovieWriter, TheDisplayMatrixOfEveryOrientationShowsTheFrameUpright) {
    const Frame stored = quadrantFrame(64, 48);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const fs::path path = outputDir() / ("matrix-" + std::to_string(orientation) + ".mov");
        Settings settings;
        settings.duration = 0.1;
        settings.stillDisplayTime = 0;
        settings.orientation = orientation;
        ASSERT_TRUE(LivePhotoMovieWriter(settings).write(fileURL(path), std::vector<Frame>{stored}).ok());
        // Starts as null so that avformat_open_input allocates the context itself.
        AVFormatContext* format = nullptr;
        ASSERT_EQ(avformat_open_input(&format, path.c_str(), nullptr, nullptr), 0);
        ASSERT_EQ(avformat_find_stream_info(format, nullptr), 0);
        // The matrix belongs to the open file's stream, so its numbers are copied into a, b, c and
        // d before the file is closed.
        const auto* matrix = reinterpret_cast<const std::int32_t*>(
            av_stream_get_side_data(format->streams[0], AV_PKT_DATA_DISPLAYMATRIX, nullptr));
        // [x' y'] = [x y] [a b; c d], in 16.16; no matrix is the identity.
        const double a = matrix ? matrix[0] / 65536.0 : 1, b = matrix ? matrix[1] / 65536.0 : 0;
        const double c = matrix ? matrix[3] / 65536.0 : 0, d = matrix ? matrix[4] / 65536.0 : 1;
        avformat_close_input(&format);
        const auto upright = imaging::orientedUpright(stored, static_cast<imaging::Orientation>(orientation));
        // Each quadrant's centre, taken from the stored frame's centre through the matrix.
        for (const auto& [sx, sy] : {std::pair{16, 12}, std::pair{48, 12}, std::pair{16, 36}, std::pair{48, 36}}) {
            // Distances are measured from the stored frame's centre, (32, 24).
            const double dx = sx - 32, dy = sy - 24;
            // For a quarter turn clockwise (a = 0, b = 1, c = -1, d = 0) the stored point (16, 12)
            // has dx = -16 and dy = -12. It lands at x = 12 + 24 = 36 and y = -16 + 32 = 16 in the
            // upright frame of 48 by 64.
            const int x = static_cast<int>(std::lround(a * dx + c * dy + upright->width() / 2.0));
            const int y = static_cast<int>(std::lround(b * dx + d * dy + upright->height() / 2.0));
            // Asserted before the pixel is read, because a wrong matrix could point outside the
            // frame.
            ASSERT_TRUE(x >= 0 && y >= 0 && x < upright->width() && y < upright->height()) << x << "," << y;
            // All four bytes must match exactly. Both pixels come from frames in memory, so no
            // loss from encoding has to be allowed for.
            EXPECT_EQ(std::memcmp(upright->row(y) + x * 4, stored->row(sy) + sx * 4, 4), 0)
                << "stored " << sx << "," << sy << " shows at " << x << "," << y;
        }
    }
}

// The movie carries its date (in the movie header and as an item), the further items, and the
// identifier and still time under the keys the platform's readers look for; a setting out of
// range is refused before any file appears.
TEST(LivePhotoMovieWriter, TheMovieCarriesItsDateAndItems) {
    if (!toolAvailable("ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
    const fs::path path = outputDir() / "items.mov";
    Settings settings;
    settings.duration = 0.2;
    settings.stillDisplayTime = 0.1;
    // Orientation 6 is a quarter turn clockwise, which ffprobe reports as a rotation of -90.
    settings.orientation = 6;
    settings.contentIdentifier = "6F1D2C3B-0000-4000-8000-ABCDEF012345";
    settings.creationTime = 1'800'000'000;  // 2027-01-15T08:00:00Z
    settings.metadata = {{LivePhotoMovieWriter::kMakeKey, "Orvela"},
                         {LivePhotoMovieWriter::kLocationKey, LivePhotoMovieWriter::locationText(48.8584, 2.2945, 35)}};
    ASSERT_TRUE(LivePhotoMovieWriter(settings).write(fileURL(path), colourFrames(2, 64, 48)).ok());
    // Asks for streams and format together: the rotation is a property of the video stream, while
    // the movie's own items are listed with the format.
    const auto output = runTool("ffprobe -v error -show_streams -show_format '" + path.string() + "'");
    ASSERT_TRUE(output);
    // Builds a line as ffprobe prints its tags. Values that end in a line break must match to the
    // end of the line; the creation date is given as a prefix, so its time of day is left open.
    const auto tag = [](const char* key, const std::string& value) { return "TAG:" + std::string(key) + "=" + value; };
    // The location text pads the whole degrees to a fixed width, two digits for latitude and three
    // for longitude, so 2.2945 becomes +002.2945. The height of 35 follows as +035.000, and a
    // slash ends the text.
    for (const std::string& expected :
         {tag("creation_time", "2027-01-15T08:00:00.000000Z"), tag(LivePhotoMovieWriter::kCreationDateKey, "2027-01-15T"),
          tag(LivePhotoMovieWriter::kMakeKey, "Orvela\n"),
          tag(LivePhotoMovieWriter::kLocationKey, "+48.8584+002.2945+035.000/\n"),
          tag(LivePhotoMovieWriter::kContentIdentifierKey, "6F1D2C3B-0000-4000-8000-ABCDEF012345\n"),
          tag(LivePhotoMovieWriter::kStillDisplayTimeKey, "0.100000\n"), std::string("rotation=-90\n")}) {
        EXPECT_NE(output->find(expected), std::string::npos) << expected << "\n" << *output;
    }

    // Each lambda has a type of its own, so they are wrapped in std::function to stand in one
    // list. They set an orientation above 8, a negative date and an item with an empty key.
    for (const auto& bad : {std::function<void(Settings&)>([](Settings& s) { s.orientation = 9; }),
                            std::function<void(Settings&)>([](Settings& s) { s.creationTime = -1; }),
                            std::function<void(Settings&)>([](Settings& s) { s.metadata = {{"", "x"}}; })}) {
        // Works on a copy of the settings that were accepted above, so the one change is the only
        // ground for refusal and does not carry over to the next pass.
        Settings refused = settings;
        bad(refused);
        const fs::path never = outputDir() / "refused.mov";
        const auto result = LivePhotoMovieWriter(refused).write(fileURL(never), colourFrames(2, 64, 48));
        EXPECT_EQ(result.error, Error::invalidSettings);
        EXPECT_FALSE(fs::exists(never));
    }
}

}  // namespace live_photo_movie_writer_tests
