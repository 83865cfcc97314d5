// The Live Photo view on the virtual clock: the hint plays round the still's moment and gives
// the still back; the full playback plays the whole movie; a stop ends either at once; the
// delegate hears each playback begin and end.
#include "platform/dispatch/Clock.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/media/LivePhotoMovieWriter.h"
#include "platform/ui/LivePhotoView.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace live_photo_view_tests {

using dispatch::Clock;
using Style = ui::LivePhotoViewPlaybackStyle;

namespace {

// Writes each delegate call into one string, so a single comparison checks which playbacks began
// and ended, how often and in what order. The style appears as its enum value: the tests below
// expect 1 for full and 2 for hint.
class Log : public ui::LivePhotoViewDelegate {
public:
    std::string text;
    void livePhotoViewWillBeginPlayback(ui::LivePhotoView&, Style style) override {
        text += "begin " + std::to_string(static_cast<int>(style)) + ";";
    }
    void livePhotoViewDidEndPlayback(ui::LivePhotoView&, Style style) override {
        text += "end " + std::to_string(static_cast<int>(style)) + ";";
    }
};

class LivePhotoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random folder name gives each test its own movie, so tests run side by side cannot
        // overwrite or delete each other's files.
        folder = foundation::FileSystem::temporaryDirectory() / ("live-" + foundation::UUID::random().string());
        std::filesystem::create_directories(folder);
        media::LivePhotoMovieWriter::Settings settings;
        settings.duration = 1;
        settings.frameRate = 10;
        settings.stillDisplayTime = 0.5;
        std::vector<media::LivePhotoMovieWriter::Frame> frames;
        // Ten frames at 10 a second fill the one-second duration, with the still's moment halfway
        // through.
        for (int i = 0; i < 10; ++i) {
            auto frame = imaging::PixelBuffer::make(32, 32, imaging::PixelFormat::bgra8);
            // Each fourth byte is the alpha, kept at 255 so the frame is opaque. The colour bytes
            // are 20 * i, so frame 0 is black, frame 9 is grey 180, and no two frames look alike.
            for (std::size_t b = 0; b < frame->size(); ++b) frame->data()[b] = static_cast<std::uint8_t>(b % 4 == 3 ? 255 : 20 * i);
            frames.push_back(frame);
        }
        const auto movie = foundation::URL::fileURL(folder / "movie.mov");
        // A fatal failure in SetUp makes the framework skip the test body, so no test plays a
        // movie that was not written.
        ASSERT_TRUE(media::LivePhotoMovieWriter(settings).write(movie, frames).ok());
        still = ui::Image::withBitmap(gfx::Bitmap(32, 32));
        view = ui::LivePhotoView::make({0, 0, 100, 100});
        view->setDelegate(log);
        view->setLivePhoto(ui::LivePhotoView::LivePhoto{still, movie, 0.5, {32, 32}});
    }
    void TearDown() override {
        // The overload taking an error code keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::shared_ptr<ui::Image> still;
    std::shared_ptr<ui::LivePhotoView> view;
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

}  // namespace

TEST_F(LivePhotoViewTest, TheHintPlaysAroundTheStillAndGivesItBack) {
    view->setMuted(true);
    view->startPlayback(Style::hint);
    EXPECT_TRUE(view->isPlaying());
    EXPECT_NE(view->contentView()->image(), still) << "a frame shows at once";
    Clock::advance(0.5);
    EXPECT_TRUE(view->isPlaying());
    // The clock now stands 1.5 seconds after the start, so the hint must end somewhere between 0.5
    // and 1.5 seconds.
    Clock::advance(1);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(view->contentView()->image(), still);
    EXPECT_EQ(log->text, "begin 2;end 2;");
    EXPECT_TRUE(view->isMuted());
}

TEST_F(LivePhotoViewTest, FullPlaybackPlaysTheWholeMovieAndAStopEndsIt) {
    view->startPlayback(Style::full);
    Clock::advance(0.8);
    EXPECT_TRUE(view->isPlaying()) << "the whole movie lasts a second";
    Clock::advance(0.5);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(view->contentView()->image(), still);
    // A press during the hint plays the whole movie; a stop ends it at once.
    view->startPlayback(Style::hint);
    view->startPlayback(Style::full);
    EXPECT_EQ(view->playbackStyle(), Style::full);
    view->stopPlayback();
    EXPECT_EQ(view->contentView()->image(), still);
    // The second "begin 2;" has no matching "end 2;": a hint overtaken by a full playback reports
    // no end of its own, and the stop reports one end, for the full style.
    EXPECT_EQ(log->text, "begin 1;end 1;begin 2;begin 1;end 1;");
    // Twice the movie's length passes, so a frame or an end still pending after the stop would
    // show up in the log.
    Clock::advance(2);
    EXPECT_EQ(log->text, "begin 1;end 1;begin 2;begin 1;end 1;") << "nothing plays on after a stop";
}

}  // namespace live_photo_view_tests
