// A Live Photo by script: taken in Live Photo mode, opened from the camera; its hint plays on
// appearance and a press plays the whole movie, the frames changing, upright like the still,
// and the still comes back when the movie has ended.
#include "platform/gfx/Bitmap.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace live_photo_run_tests {
namespace {

using e2e::TempHome;

// Mean absolute difference of the grey levels of two snapshots, sampled over the photo.
double difference(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    double sum = 0;
    int n = 0;
    for (int y = a.pixelHeight() / 5; y < a.pixelHeight() * 4 / 5; y += 7) {
        for (int x = 0; x < a.pixelWidth(); x += 7) {
            const auto p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs((p.r + p.g + p.b) - (q.r + q.g + q.b)) / 3.0;
            ++n;
        }
    }
    return n ? sum / n : 0;
}

using LivePhotoRunTest = e2e::OrvelaScriptTest;

}  // namespace

TEST_F(LivePhotoRunTest, TheHintAndAPressPlayTheMovieUprightThenTheStillComesBack) {
    // The run ends once the Live Photo is in the library: its movie is written after the still,
    // and on a slow machine that can take longer than a quit waits for captures in flight.
    const auto taken = run("capture", "wait-until camera-ready 120\nbutton capture-secondary\nwait-until library-count >= 1 600\nquit\n",
                           "--setting FileFormatNumberBackCamera=0 --setting SettingsShootingModeNumber=6");
    ASSERT_EQ(taken.status, 0) << taken.errors;
    // The fixed waits are the movie's own time: the hint playing out, a press part way into the
    // movie, and the movie over.
    const auto played = run("play",
                            "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\nwait-until shown Live Photo 120\n"
                            "wait 2\nsnapshot " + at("still.png") + "\ndump " + at("still.txt") +
                                "\npress 195 420\nwait 0.5\nsnapshot " + at("playing1.png") + "\nwait 0.6\nsnapshot " + at("playing2.png") +
                                "\nrelease 195 420\nwait 4\nsnapshot " + at("after.png") + "\nquit\n");
    ASSERT_EQ(played.status, 0) << played.errors;
    for (const auto* shot : {"still.png", "playing1.png", "playing2.png", "after.png"}) {
        e2e::keepForLooking(at(shot), std::string("live-photo-") + shot);
    }
    // The pictures are kept for looking: the movie runs on the real clock here, so which frame a
    // snapshot catches depends on the machine's speed (the playback itself is tested on the
    // virtual clock). What must hold: a snapshot in the movie shows the scene upright like the
    // still, and long after the movie the still is back.
    const auto still = gfx::Bitmap::readPNG(at("still.png"));
    const auto first = gfx::Bitmap::readPNG(at("playing1.png"));
    const auto after = gfx::Bitmap::readPNG(at("after.png"));
    ASSERT_TRUE(still && first && after);
    EXPECT_LT(difference(*still, *first), 20) << "the movie shows the scene as the still does";
    EXPECT_LT(difference(*still, *after), 20);
    const auto dump = e2e::readFile(at("still.txt"));
    EXPECT_NE(dump.find("LivePhotoView"), std::string::npos) << dump;
}
}  // namespace live_photo_run_tests
