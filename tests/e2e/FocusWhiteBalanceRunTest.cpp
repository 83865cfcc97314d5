// The focus and white-balance screens used by touch: the near end, the lens ruler and peaking, the
// magnifier dragged, flicked and stopped at the edge; presets, the temperature ruler and the gray
// card. Effects are read from the host's dumps (the camera line, haptics, views), from snapshots
// and from the saved photos' pixels.
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelBuffer.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/e2e/support/ViewFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace focus_white_balance_run_tests {
namespace {

using e2e::keepForLooking;
using e2e::TempHome;

// Runs a script on a device; `dump NAME` and `snapshot NAME` lines name files of the folder.
e2e::ProcessResult run(const fs::path& folder, const std::string& device, const std::string& script,
                       const std::string& extraOptions = "") {
    fs::create_directories(folder);
    std::string expanded;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        for (const char* verb : {"dump ", "snapshot "}) {
            if (line.rfind(verb, 0) == 0) line = verb + (folder / line.substr(std::string(verb).size())).string();
        }
        expanded += line + "\n";
    }
    const auto file = folder / "script.txt";
    std::ofstream(file) << expanded;
    return e2e::runProgram(ORVELA_EXECUTABLE,
                           std::string(e2e::kGuidesSeen) + " --headless --device " + device + " --home " +
                               (folder / "home").string() +
                               " --camera-access granted --photos-answer granted --setting FileFormatNumberBackCamera=0 " +
                               extraOptions + " --script " + file.string(),
                           folder);
}

using Frame = e2e::ViewFrame;

class Dump {
public:
    Dump(const fs::path& folder, const std::string& name) : text_(e2e::readFile(folder / name)) {}
    const std::string& text() const { return text_; }
    bool has(const std::string& part) const { return text_.find(part) != std::string::npos; }
    std::string line(const std::string& prefix) const {
        std::istringstream in(text_);
        for (std::string each; std::getline(in, each);)
            if (each.rfind(prefix + " ", 0) == 0) return each.substr(prefix.size() + 1);
        return "";
    }
    // A number after a word of the camera line ("lens 0.5", "temperature 5200").
    double camera(const std::string& word) const {
        const auto camera = line("camera");
        const auto at = camera.find(" " + word + " ");
        return at == std::string::npos ? NAN : std::stod(camera.substr(at + word.size() + 2));
    }
    std::string cameraWord(const std::string& word) const {
        const auto camera = line("camera");
        const auto at = camera.find(" " + word + " ");
        if (at == std::string::npos) return "";
        const auto rest = camera.substr(at + word.size() + 2);
        return rest.substr(0, rest.find(' '));
    }
    // The frame of the n-th view line holding `part` (after the first line holding `after`, when
    // given).
    std::optional<Frame> frame(const std::string& part, int n = 0, const std::string& after = "") const {
        std::istringstream in(text_);
        bool started = after.empty();
        for (std::string each; std::getline(in, each);) {
            if (!started) {
                started = each.find(after) != std::string::npos;
                continue;
            }
            if (each.rfind("view ", 0) != 0 || each.find(part) == std::string::npos) continue;
            const auto f = Frame::of(each);
            if (!f) continue;
            if (n-- == 0) return f;
        }
        return std::nullopt;
    }

private:
    std::string text_;
};

std::string at(double x, double y) {
    std::ostringstream out;
    out << x << " " << y;
    return out.str();
}

// The mean difference of neighbouring lumas in a square of a picture: how much detail it shows.
double detail(const gfx::Bitmap& image, double x, double y, double side, double scale) {
    double sum = 0;
    int count = 0;
    const auto luma = [&](int px, int py) {
        const auto p = image.pixel(px, py);
        return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
    };
    for (int py = static_cast<int>(y * scale); py < static_cast<int>((y + side) * scale); py += 2)
        for (int px = static_cast<int>(x * scale); px < static_cast<int>((x + side) * scale); px += 2) {
            sum += std::abs(luma(px, py) - luma(px + 1, py)) + std::abs(luma(px, py) - luma(px, py + 1));
            ++count;
        }
    return count ? sum / count : 0;
}

// The saved photos of a run's library, oldest first.
std::vector<fs::path> savedPhotos(const fs::path& folder) {
    std::vector<fs::path> photos;
    const auto originals = folder / "home" / "data" / "photos" / "originals";
    if (!fs::exists(originals)) return photos;
    for (const auto& entry : fs::recursive_directory_iterator(originals))
        if (entry.path().extension() == ".jpg") photos.push_back(entry.path());
    std::sort(photos.begin(), photos.end(), [](const fs::path& a, const fs::path& b) {
        return fs::last_write_time(a) < fs::last_write_time(b);
    });
    return photos;
}

struct Photo {
    std::shared_ptr<imaging::Image> image;
    // Mean red, green and blue of a box given in fractions of the picture.
    std::array<double, 3> mean(double fx, double fy, double fw, double fh) const {
        const auto& buffer = image->pixelBuffer();
        std::array<double, 3> sum{0, 0, 0};
        int count = 0;
        const int x0 = static_cast<int>(fx * buffer.width()), y0 = static_cast<int>(fy * buffer.height());
        const int x1 = static_cast<int>((fx + fw) * buffer.width()), y1 = static_cast<int>((fy + fh) * buffer.height());
        for (int y = y0; y < y1; y += 4) {
            const auto* row = buffer.row(y);
            for (int x = x0; x < x1; x += 4) {
                sum[0] += row[4 * x + 2];
                sum[1] += row[4 * x + 1];
                sum[2] += row[4 * x];
                ++count;
            }
        }
        for (auto& s : sum) s /= std::max(count, 1);
        return sum;
    }
    // The mean luma difference between neighbours in a box (fractions of the picture).
    double detail(double fx, double fy, double fw, double fh) const {
        const auto& buffer = image->pixelBuffer();
        const auto luma = [&](int x, int y) {
            const auto* p = buffer.row(y) + 4 * x;
            return 0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0];
        };
        double sum = 0;
        int count = 0;
        const int x0 = static_cast<int>(fx * buffer.width()), y0 = static_cast<int>(fy * buffer.height());
        const int x1 = static_cast<int>((fx + fw) * buffer.width()), y1 = static_cast<int>((fy + fh) * buffer.height());
        for (int y = y0; y < y1 - 1; y += 3)
            for (int x = x0; x < x1 - 1; x += 3) {
                sum += std::abs(luma(x, y) - luma(x + 1, y)) + std::abs(luma(x, y) - luma(x, y + 1));
                ++count;
            }
        return count ? sum / count : 0;
    }
};

Photo decodedPhoto(const fs::path& file) {
    const auto source = imaging::ImageSource::createWithFile(file).valueOr(nullptr);
    Photo photo;
    photo.image = source ? source->image(0).valueOr(nullptr) : nullptr;
    if (photo.image && photo.image->pixelBuffer().format() != imaging::PixelFormat::bgra8) photo.image.reset();
    return photo;
}

// The cyan share of a snapshot's preview: the glow of focus peaking.
double cyanShare(const gfx::Bitmap& image, double width, double height, double scale) {
    int cyan = 0, count = 0;
    for (int y = 0; y < static_cast<int>(height * scale); y += 3)
        for (int x = 0; x < static_cast<int>(width * scale); x += 3) {
            const auto p = image.pixel(x, y);
            if (p.g > 170 && p.b > 170 && p.r < 110) ++cyan;
            ++count;
        }
    return count ? static_cast<double>(cyan) / count : 0;
}

// The control-centre buttons of the row: focus is the second, white balance the fifth.
Frame controlCentreButton(const Dump& dump, int n) {
    const auto frame = dump.frame("ControlCenterButton", n);
    EXPECT_TRUE(frame);
    return frame.value_or(Frame{});
}

class FocusWhiteBalanceRunTest : public ::testing::Test {
protected:
    TempHome home;
};

TEST_F(FocusWhiteBalanceRunTest, TheNearEndBlursTheFarWallAndTheRulerBringsItBack) {
    // Phone without a notch: the screen's own near button.
    const auto folder = home.path / "classic";
    auto result = run(folder, "phone-classic", "wait-until camera-ready 120\ndump places.txt\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Frame focus = controlCentreButton(Dump(folder, "places.txt"), 1);

    result = run(folder, "phone-classic",
                 "wait-until camera-ready 120\ntap " + at(focus.midX(), focus.midY()) +
                     "\nwait-until shown Focus Screen 120\nwait-until still 120\ndump open.txt\nsnapshot open.png\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Dump open(folder, "open.txt");
    const auto near = open.frame("PreviewScreenButton", 0);
    const auto peaking = open.frame("PreviewScreenButton", 3);
    const auto ruler = open.frame("FocusRulerBar");
    ASSERT_TRUE(near && peaking && ruler);

    // Near, a photo; then the ruler dragged slowly down (the lens goes farther), a second photo;
    // then peaking.
    result = run(folder, "phone-classic",
                 "wait-until camera-ready 120\ntap " + at(focus.midX(), focus.midY()) +
                     "\nwait-until shown Focus Screen 120\nwait-until still 120\ntap " + at(near->midX(), near->midY()) +
                     "\nwait-until still 120\nwait-until settled 120\nwait-until still 120\ndump near.txt\nsnapshot near.png\n"
                     "tap 207 670\nwait-until library-count >= 1 120\nwait-until idle 120\n"
                     "drag 200 20 200 540 3\nwait-until still 120\ndrag 200 150 200 200 1\nwait-until still 120\n"
                     "dump dragged.txt\nsnapshot dragged.png\n"
                     "tap 207 670\nwait-until library-count >= 2 120\nwait-until idle 120\n"
                     "tap " + at(peaking->midX(), peaking->midY()) + "\nwait-until camera-ready 120\nwait-until still 120\ndump peaking.txt\nsnapshot peaking.png\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const char* name : {"open.png", "near.png", "dragged.png", "peaking.png"})
        keepForLooking(folder / name, std::string("focus-classic-") + name);

    const Dump nearDump(folder, "near.txt");
    EXPECT_EQ(nearDump.cameraWord("focus"), "locked");
    EXPECT_EQ(nearDump.camera("lens"), 0);
    // The read-out says the near end's distance (with a no-break space).
    EXPECT_TRUE(nearDump.has("label \"0.00, 10\u00a0cm\"")) << nearDump.text();
    EXPECT_TRUE(nearDump.has("\"FocusLockedModeNumber\":1"));

    // The far wall (the star chart in the middle) loses its detail at the near end.
    const auto before = gfx::Bitmap::readPNG(folder / "open.png");
    const auto blurred = gfx::Bitmap::readPNG(folder / "near.png");
    ASSERT_TRUE(before && blurred);
    const double scale = before->pixelWidth() / 414.0;
    const double sharp = detail(*before, 167, 236, 80, scale);
    const double soft = detail(*blurred, 167, 236, 80, scale);
    EXPECT_LT(soft, sharp * 0.6) << sharp << " " << soft;

    // The drag moved the lens farther, and the saved photo's middle is sharper than the first's.
    const Dump dragged(folder, "dragged.txt");
    const double lens = dragged.camera("lens");
    EXPECT_GT(lens, 0.6);
    EXPECT_FALSE(dragged.has("FocusLockedModeNumber"));
    const auto photos = savedPhotos(folder);
    ASSERT_EQ(photos.size(), 2u);
    const auto nearPhoto = decodedPhoto(photos[0]);
    const auto farPhoto = decodedPhoto(photos[1]);
    ASSERT_TRUE(nearPhoto.image && farPhoto.image);
    const double nearDetail = nearPhoto.detail(0.4, 0.4, 0.2, 0.15);
    const double farDetail = farPhoto.detail(0.4, 0.4, 0.2, 0.15);
    EXPECT_GT(farDetail, nearDetail * 1.5) << nearDetail << " " << farDetail;

    // Peaking colours the sharp edges cyan.
    const auto glowing = gfx::Bitmap::readPNG(folder / "peaking.png");
    ASSERT_TRUE(glowing);
    const auto plain = gfx::Bitmap::readPNG(folder / "dragged.png");
    EXPECT_GT(cyanShare(*glowing, 414, 552, scale), cyanShare(*plain, 414, 552, scale) + 0.002);
    EXPECT_TRUE(Dump(folder, "peaking.txt").has("\"FocusPeakingViewVisible\":true"));
}

TEST_F(FocusWhiteBalanceRunTest, OnTheNotchedPhoneTheRulerSetsTheLensAndTheTemperature) {
    // The default phone: its screens keep their buttons in the control strip; the rulers are the
    // screens' own. A flick up ends at the near end.
    const auto folder = home.path / "notched";
    auto result = run(folder, "phone-notched", "wait-until camera-ready 120\ndump places.txt\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Dump places(folder, "places.txt");
    const Frame focus = controlCentreButton(places, 1);
    const Frame whiteBalance = controlCentreButton(places, 4);
    result = run(folder, "phone-notched",
                 "wait-until camera-ready 120\ntap " + at(focus.midX(), focus.midY()) +
                     "\nwait-until shown Focus Screen 120\nwait-until still 120\ndump focus.txt\n"
                     "drag 200 500 200 150 0.2\nwait-until still 120\nwait-until settled 120\nwait-until still 120\ndump near.txt\nsnapshot near.png\n"
                     "tap " + at(whiteBalance.midX(), whiteBalance.midY()) +
                     "\nwait-until shown White Balance Screen 120\nwait-until still 120\ndump wb.txt\n"
                     "drag 200 200 200 330 3\nwait-until still 120\ndump warmer.txt\nsnapshot warmer.png\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(folder / "near.png", "focus-notched-near.png");
    keepForLooking(folder / "warmer.png", "wb-notched-warmer.png");

    const Dump near(folder, "near.txt");
    EXPECT_EQ(near.camera("lens"), 0);
    EXPECT_EQ(near.cameraWord("focus"), "locked");
    // The camera's own minimum focus distance.
    EXPECT_TRUE(near.has("label \"0.00, ") && near.has("\u00a0cm\"")) << near.text();
    EXPECT_TRUE(near.line("feedback").find("impact soft") != std::string::npos) << near.line("feedback");

    // The temperature follows the ruler: 8000 K over twice the column's height.
    const Dump before(folder, "wb.txt");
    const Dump after(folder, "warmer.txt");
    const auto rulerBefore = before.frame("TemperatureRulerBar");
    const auto rulerAfter = after.frame("TemperatureRulerBar");
    ASSERT_TRUE(rulerBefore && rulerAfter);
    const double column = rulerBefore->h / 2;
    const double moved = rulerAfter->y - rulerBefore->y;
    EXPECT_GT(moved, 80);
    const double expected = before.camera("temperature") + 4000 * moved / column;
    EXPECT_NEAR(after.camera("temperature"), expected, expected * 0.01);
    EXPECT_EQ(after.cameraWord("white-balance"), "locked");
}

TEST_F(FocusWhiteBalanceRunTest, TheMagnifierFollowsTheFingerGlidesAfterAFlickAndStopsAtTheEdge) {
    const auto folder = home.path / "magnifier";
    auto result = run(folder, "phone-classic", "wait-until camera-ready 120\ndump places.txt\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Frame focus = controlCentreButton(Dump(folder, "places.txt"), 1);
    // The magnifier button is the top one of the right-hand column.
    result = run(folder, "phone-classic",
                 "wait-until camera-ready 120\ntap " + at(focus.midX(), focus.midY()) +
                     "\nwait-until shown Focus Screen 120\nwait-until still 120\ntap 390 432\nwait-until still 120\ndump up.txt\nsnapshot up.png\n"
                     // A slow drag: it follows and rests where released.
                     "drag 207 276 207 226 1.5\nwait-until still 120\ndump slow.txt\nwait-until still 120\ndump rested.txt\n"
                     // A flick to the right: it glides on beyond the finger, then rests.
                     "drag 207 226 257 226 0.1\nwait-until still 120\ndump glided.txt\n"
                     // A flick up: it stops with its centre on the top edge, one soft haptic.
                     "drag 297 226 297 30 0.1\nwait-until still 120\ndump edge.txt\nsnapshot edge.png\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(folder / "up.png", "magnifier-up.png");
    keepForLooking(folder / "edge.png", "magnifier-edge.png");
    // The magnifier is the square view over the preview.
    const auto magnifier = [&](const char* name) {
        const Dump dump(folder, name);
        for (int i = 0; i < 80; ++i) {
            const auto f = dump.frame("ui::View (", i);
            if (!f) break;
            if (std::fabs(f->w - f->h) < 0.01 && f->w > 100 && f->w < 200) return *f;
        }
        ADD_FAILURE() << "no magnifier in " << name;
        return Frame{};
    };
    const Frame up = magnifier("up.txt");
    EXPECT_NEAR(up.midX(), 207, 0.5);
    EXPECT_NEAR(up.midY(), 276, 0.5);
    // Its button (370, 412) is lit orange while it shows; the peaking button below it is not.
    const auto upPicture = gfx::Bitmap::readPNG(folder / "up.png");
    ASSERT_TRUE(upPicture);
    const auto lit = [&](double x, double y) {
        const auto p = upPicture->pixel(int(x * 3), int(y * 3));
        return p.r > 200 && p.b < 80 && p.g > 100 && p.g < 190;
    };
    EXPECT_TRUE(lit(374, 416)) << "the magnifier's button";
    EXPECT_FALSE(lit(374, 464)) << "the peaking button";
    const Frame slow = magnifier("slow.txt");
    EXPECT_LT(slow.midY(), 276 - 30);
    EXPECT_DOUBLE_EQ(magnifier("rested.txt").midY(), slow.midY());
    const Frame glided = magnifier("glided.txt");
    // It went on past where the finger let go (50 points right of its start).
    EXPECT_GT(glided.midX() - slow.midX(), 55);
    const Frame edge = magnifier("edge.txt");
    EXPECT_NEAR(edge.midY(), 0, 0.01);
    const auto haptics = Dump(folder, "edge.txt").line("feedback");
    EXPECT_NE(haptics.find("impact soft"), std::string::npos) << haptics;
    EXPECT_EQ(haptics.find("impact soft"), haptics.rfind("impact soft")) << haptics;
}

TEST_F(FocusWhiteBalanceRunTest, PresetsSetTheTemperatureThePhotosFollowAndTheGrayCardLocksGains) {
    const auto folder = home.path / "wb";
    auto result = run(folder, "phone-classic", "wait-until camera-ready 120\ndump places.txt\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Frame whiteBalance = controlCentreButton(Dump(folder, "places.txt"), 4);
    const std::string open = "wait-until camera-ready 120\ntap " + at(whiteBalance.midX(), whiteBalance.midY()) +
                             "\nwait-until shown White Balance Screen 120\nwait-until still 120\n";
    result = run(folder, "phone-classic", open + "dump open.txt\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    const Dump opened(folder, "open.txt");
    const auto preset = opened.frame("PreviewScreenButton", 0);
    const auto grayCard = opened.frame("PreviewScreenButton", 7);
    ASSERT_TRUE(preset && grayCard);

    // The preset button opens the picker on the nearest preset; rows sit 40 points apart along
    // the turned wheel, the chosen one in the middle, and a tap on the neighbouring row turns the
    // wheel by one.
    const double middle = preset->midX();
    result = run(folder, "phone-classic",
                 open + "tap " + at(preset->midX(), preset->midY()) + "\nwait-until still 120\ndump picker.txt\n" +
                     "tap " + at(middle + 40, preset->midY()) + "\nwait-until still 120\ndump next.txt\n" +
                     "snapshot next.png\n"
                     "tap 207 670\nwait-until library-count >= 1 120\nwait-until idle 120\n" +
                     "tap " + at(middle - 40, preset->midY()) + "\nwait-until still 120\n" +
                     "tap " + at(middle - 40, preset->midY()) + "\nwait-until still 120\ndump tungsten.txt\n"
                     "tap 207 670\nwait-until library-count >= 2 120\nwait-until idle 120\n" +
                     "tap " + at(grayCard->midX(), grayCard->midY()) +
                     "\nwait-until shown Position Neutral Color Below 120\nwait-until still 120\ndump card.txt\nsnapshot card.png\n"
                     // Set locks the gains, and the card closes on two short timers of its own (0.1 s, then
                     // 0.2 s): the fixed wait is their time.
                     "tap 207 438\nwait-until still 120\nwait-until settled 120\nwait 0.5\nwait-until still 120\ndump set.txt\nsnapshot set.png\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const char* name : {"next.png", "card.png", "set.png"}) keepForLooking(folder / name, std::string("wb-classic-") + name);

    const Dump picker(folder, "picker.txt");
    const double auto_ = opened.camera("temperature");
    const double first = picker.camera("temperature");
    // The nearest preset row of the automatic temperature, tint 0.
    const double presets[] = {3200, 4000, 5200, 6000, 7000};
    const int row = auto_ <= 3600 ? 0 : auto_ <= 4600 ? 1 : auto_ <= 5600 ? 2 : auto_ <= 6500 ? 3 : 4;
    EXPECT_NEAR(first, presets[row], presets[row] * 0.01);
    EXPECT_NEAR(picker.camera("tint"), 0, 1);
    const Dump next(folder, "next.txt");
    EXPECT_NEAR(next.camera("temperature"), presets[std::min(row + 1, 4)], 50);
    EXPECT_NEAR(next.camera("tint"), 0, 1);
    EXPECT_EQ(next.cameraWord("white-balance"), "locked");
    const Dump tungsten(folder, "tungsten.txt");
    const double cooler = tungsten.camera("temperature");
    EXPECT_NEAR(cooler, presets[std::max(row - 1, 0)], 50);

    // The photo taken at the higher setting is warmer (more red than blue on the white wall)
    // than the one at the lower.
    const auto photos = savedPhotos(folder);
    ASSERT_EQ(photos.size(), 2u);
    const auto warm = decodedPhoto(photos[0]).mean(0.1, 0.35, 0.15, 0.1);
    const auto cool = decodedPhoto(photos[1]).mean(0.1, 0.35, 0.15, 0.1);
    EXPECT_GT(warm[0] / warm[2], cool[0] / cool[2] * 1.1) << warm[0] << "/" << warm[2] << " vs " << cool[0] << "/" << cool[2];

    // The gray card: its screen, then Set locks gray-world gains and it closes.
    EXPECT_TRUE(Dump(folder, "card.txt").has("[ManualWBScreenVC]"));
    const Dump set(folder, "set.txt");
    EXPECT_FALSE(set.has("[ManualWBScreenVC]"));
    EXPECT_EQ(set.cameraWord("white-balance"), "locked");
    EXPECT_GT(std::fabs(set.camera("temperature") - cooler), 50);
}

// The gray card's window on the default phone lets the preview through and nothing laid over it:
// with the grid and the level guide on, the window shows what it shows with neither (a grid
// line across it, the level's green crosshair at its middle, are hidden), and both come back when
// the card is cancelled.
TEST_F(FocusWhiteBalanceRunTest, TheGrayCardWindowHidesTheGridAndTheLevelUntilItCloses) {
    // The strip's gray-card button, and the card's Cancel under its window.
    const std::string script = "wait-until settled 120\nkey cmd+w\nwait-until shown whiteBalanceManualButton 120\nwait-until still 120\n"
                               "dump wb.txt\ntap 310 597\nwait-until shown Position Neutral Color Below 120\nwait-until still 120\n"
                               "dump card.txt\nsnapshot card.png\ntap 195 515.75\nwait-until still 120\nwait 0.5\nwait-until still 120\n"
                               "dump closed.txt\nsnapshot closed.png\n";
    struct Launch {
        const char* name;
        std::string options;
    };
    const Launch launches[] = {{"plain", "--setting QuickSettingsGridNumber=0 --setting QuickSettingsLevelNumber=0"},
                               {"guides", "--setting QuickSettingsGridNumber=1 --setting QuickSettingsLevelNumber=1"}};
    e2e::runAtOnce(2, 2, [&](std::size_t i) {
        const auto result = run(home.path / launches[i].name, "phone-notched", script, launches[i].options);
        ASSERT_EQ(result.status, 0) << result.errors;
    });
    for (const auto& launch : launches) {
        for (const char* shot : {"card.png", "closed.png"})
            keepForLooking(home.path / launch.name / shot, std::string("gray-card-") + launch.name + "-" + shot);
        const auto folder = home.path / launch.name;
        ASSERT_TRUE(Dump(folder, "wb.txt").has("ControlStripButton (290, 577, 40, 40) label \"whiteBalanceManualButton\""));
        const Dump card(folder, "card.txt");
        ASSERT_TRUE(card.has("PreviewScreenButton (155, 495.75, 80, 40) label \"Cancel\"")) << card.text();
        EXPECT_FALSE(Dump(folder, "closed.txt").has("[ManualWBScreenVC]"));
    }

    const auto picture = [&](const char* launch, const char* name) {
        auto bitmap = gfx::Bitmap::readPNG((home.path / launch / name).string());
        EXPECT_TRUE(bitmap);
        return bitmap.valueOr(gfx::Bitmap(1, 1));
    };
    constexpr double kScale = 3;
    const auto luma = [](const gfx::RGBA8& p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b; };
    // The mean luma difference of two pictures along a segment (window points).
    const auto change = [&](const gfx::Bitmap& a, const gfx::Bitmap& b, double x0, double y0, double x1, double y1) {
        const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * kScale);
        double sum = 0;
        for (int k = 0; k <= steps; ++k) {
            const double t = double(k) / steps;
            const int x = static_cast<int>((x0 + (x1 - x0) * t) * kScale), y = static_cast<int>((y0 + (y1 - y0) * t) * kScale);
            sum += std::abs(luma(a.pixel(x, y)) - luma(b.pixel(x, y)));
        }
        return sum / (steps + 1);
    };
    // The share of green pixels in a square (window points): the level's crosshair over the
    // black-and-white star chart at the preview's middle.
    const auto greenShare = [&](const gfx::Bitmap& image, double cx, double cy, double half) {
        int green = 0, all = 0;
        for (int y = static_cast<int>((cy - half) * kScale); y < static_cast<int>((cy + half) * kScale); ++y)
            for (int x = static_cast<int>((cx - half) * kScale); x < static_cast<int>((cx + half) * kScale); ++x) {
                const auto p = image.pixel(x, y);
                green += (p.g > p.r + 40 && p.g > p.b + 40) ? 1 : 0;
                ++all;
            }
        return double(green) / all;
    };
    // In the window (a square of 195 points about (193, 307)): the thirds grid's left line and its
    // lower line, over the plain wall, and the level's crosshair at the middle.
    struct Probe {
        const char* name;
        double x0, y0, x1, y1;
    };
    const Probe lines[] = {{"vertical grid line", 130, 255, 130, 300}, {"horizontal grid line", 100, 49 + 520.0 * 2 / 3, 140, 49 + 520.0 * 2 / 3}};
    for (const char* shot : {"card.png", "closed.png"}) {
        SCOPED_TRACE(shot);
        const bool open = std::string(shot) == "card.png";
        const auto plain = picture("plain", shot);
        const auto guides = picture("guides", shot);
        for (const auto& line : lines) {
            SCOPED_TRACE(line.name);
            const double changed = change(guides, plain, line.x0, line.y0, line.x1, line.y1);
            if (open) {
                EXPECT_LT(changed, 3);
            } else {
                EXPECT_GT(changed, 3);
            }
        }
        EXPECT_LT(greenShare(plain, 195, 309, 25), 0.001);
        if (open) {
            EXPECT_LT(greenShare(guides, 195, 309, 25), 0.001) << "the level's crosshair shows in the window";
        } else {
            EXPECT_GT(greenShare(guides, 195, 309, 25), 0.01) << "the level's crosshair is back";
        }
    }
}

// Points of the default phone's preview, in its own portrait frame (it lies at (0, 49) in the
// portrait window, 390 x 520): the ball on the near floor and the star chart on the far wall.
constexpr double kNearPoint[] = {78, 414};
constexpr double kFarPoint[] = {195, 281};
// The preview's band of the default phone's portrait window.
constexpr double kPreviewTop = 49, kPreviewBottom = 569;

// The interface turned while the focus screen is up, on the default phone held sideways (landscape
// left): the screen stands upright over the sideways preview and covers it; a tap focuses where
// the finger is on the preview, as the same preview point tapped in portrait does; a drag up the
// window still moves the lens ruler.
TEST_F(FocusWhiteBalanceRunTest, TurnedSidewaysTheFocusScreenStandsUprightAndTapsFocusUnderTheFinger) {
    const auto folder = home.path / "landscape";
    // Without subject tracking the focus stays on the tapped point.
    const std::string options = "--setting settingFocusTracking=false";
    auto result = run(folder, "phone-notched", "wait-until camera-ready 60\ndump places.txt\n", options);
    ASSERT_EQ(result.status, 0) << result.errors;
    const Frame focus = controlCentreButton(Dump(folder, "places.txt"), 1);

    const double nearX = kNearPoint[0], nearY = kNearPoint[1], farX = kFarPoint[0], farY = kFarPoint[1];
    // Landscape left turns the portrait window a quarter into the 844 x 390 one: the preview's
    // point (x, y), at (x, 49 + y) in the portrait window, lies under the sideways window's
    // (844 − 49 − y, x).
    const auto upright = [](double x, double y) { return at(x, kPreviewTop + y); };
    // The room stays upright while the phone turns: the part of the room the portrait preview
    // showed at (x, y) shows, held sideways, at the preview point below. The 390 × 520 preview
    // shows a 3:4 frame whole; the sensor's long side now runs across the room.
    const auto sideways = [](double x, double y) {
        const double aspect = 4.0 / 3.0;
        const double across = 0.5 + (x / 390 - 0.5) / aspect, down = 0.5 + (y / 520 - 0.5) * aspect;
        const double previewX = down * 390, previewY = (1 - across) * 520;
        return at(844 - kPreviewTop - previewY, previewX);
    };
    const std::string settle = "\nwait-until still 120\nwait-until settled 120\nwait-until still 120\n";
    result = run(folder, "phone-notched",
                 "wait-until camera-ready 60\ntap " + at(focus.midX(), focus.midY()) +
                     "\nwait-until shown Focus Screen 5\nwait-until still 120\n"
                     "tap " + upright(nearX, nearY) + settle + "dump portrait-near.txt\n"
                     "tap " + upright(farX, farY) + settle + "dump portrait-far.txt\n"
                     "orient landscape-left\nwait-until still 120\ndump turned.txt\nsnapshot turned.png\n"
                     "tap " + sideways(nearX, nearY) + settle + "dump sideways-near.txt\nsnapshot sideways-near.png\n"
                     "tap " + sideways(farX, farY) + settle + "dump sideways-far.txt\n"
                     "drag 500 280 500 100 1.5\nwait-until still 120\ndump dragged.txt\nsnapshot dragged.png\n",
                 options);
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const char* name : {"turned.png", "sideways-near.png", "dragged.png"})
        keepForLooking(folder / name, std::string("focus-landscape-") + name);

    // Upright and whole: the screen covers the sideways preview, wider than high, from the top of
    // the window to its bottom; its ruler stands tall at its left edge.
    const Dump turned(folder, "turned.txt");
    const auto screen = turned.frame("[FocusScreenVC]");
    const auto ruler = turned.frame("FocusRulerBar");
    ASSERT_TRUE(screen && ruler) << turned.text();
    EXPECT_NEAR(screen->x, 844 - kPreviewBottom, 0.01);
    EXPECT_NEAR(screen->w, kPreviewBottom - kPreviewTop, 0.01);
    EXPECT_NEAR(screen->y, 0, 0.01);
    EXPECT_NEAR(screen->h, 390, 0.01);
    EXPECT_GT(ruler->h, ruler->w * 10);
    EXPECT_NEAR(ruler->x, screen->x + 8, 0.01);

    // The same preview point focuses the same lens position in either orientation, and the two
    // points focus differently.
    const double portraitNear = Dump(folder, "portrait-near.txt").camera("lens");
    const double portraitFar = Dump(folder, "portrait-far.txt").camera("lens");
    const double sidewaysNear = Dump(folder, "sideways-near.txt").camera("lens");
    const double sidewaysFar = Dump(folder, "sideways-far.txt").camera("lens");
    EXPECT_GT(portraitFar - portraitNear, 0.1) << portraitNear << " " << portraitFar;
    EXPECT_NEAR(sidewaysNear, portraitNear, 0.02);
    EXPECT_NEAR(sidewaysFar, portraitFar, 0.02);
    // Once a tap's focus pass has settled, the read-out says where the lens stopped.
    for (const char* name : {"portrait-near.txt", "portrait-far.txt", "sideways-near.txt", "sideways-far.txt"}) {
        const Dump settled(folder, name);
        char shown[32];
        std::snprintf(shown, sizeof shown, "label \"%.2f\"", settled.camera("lens"));
        EXPECT_TRUE(settled.has(shown)) << name << ": " << shown << "\n" << settled.text();
    }

    // A drag up the sideways window moves the ruler up and the lens nearer, and the read-out says
    // the lens position the camera took.
    const Dump dragged(folder, "dragged.txt");
    const auto rulerBefore = Dump(folder, "sideways-far.txt").frame("FocusRulerBar");
    const auto rulerAfter = dragged.frame("FocusRulerBar");
    ASSERT_TRUE(rulerBefore && rulerAfter);
    EXPECT_LT(rulerAfter->y - rulerBefore->y, -80);
    const double lens = dragged.camera("lens");
    EXPECT_EQ(dragged.cameraWord("focus"), "locked");
    EXPECT_LT(lens, sidewaysFar - 0.1);
    char readout[32];
    std::snprintf(readout, sizeof readout, "label \"%.2f\"", lens);
    EXPECT_TRUE(dragged.has(readout)) << readout << "\n" << dragged.text();
}

// The white-balance screen opened sideways on the default phone; on the phone with its own buttons
// the gray card opened sideways too, and turned back to portrait with it up.
TEST_F(FocusWhiteBalanceRunTest, TurnedSidewaysTheWhiteBalanceScreenAndTheGrayCardStandUpright) {
    const auto folder = home.path / "landscape-wb";
    const std::string turn = "wait-until camera-ready 60\norient landscape-left\nwait-until still 120\n";
    auto result = run(folder, "phone-notched", turn + "dump places.txt\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    Frame whiteBalance = controlCentreButton(Dump(folder, "places.txt"), 4);
    result = run(folder, "phone-notched",
                 turn + "tap " + at(whiteBalance.midX(), whiteBalance.midY()) +
                     "\nwait-until shown White Balance Screen 5\nwait-until still 120\ndump wb.txt\nsnapshot wb.png\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(folder / "wb.png", "wb-landscape.png");
    const Dump wb(folder, "wb.txt");
    const auto screen = wb.frame("[WhiteBalanceScreenVC]");
    const auto temperature = wb.frame("TemperatureRulerBar");
    const auto tint = wb.frame("TintRulerBar");
    ASSERT_TRUE(screen && temperature && tint) << wb.text();
    EXPECT_NEAR(screen->x, 844 - kPreviewBottom, 0.01);
    EXPECT_NEAR(screen->w, kPreviewBottom - kPreviewTop, 0.01);
    EXPECT_NEAR(screen->h, 390, 0.01);
    // The temperature ruler stands at the left, the tint ruler lies along the top.
    EXPECT_GT(temperature->h, temperature->w * 10);
    EXPECT_NEAR(temperature->x, screen->x + 8, 0.01);
    EXPECT_GT(tint->w, tint->h * 10);
    EXPECT_NEAR(tint->y, 8, 0.01);

    // The phone with its own buttons (736 x 414 sideways, its preview 552 high in portrait).
    result = run(folder, "phone-classic", turn + "dump classic-places.txt\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    whiteBalance = controlCentreButton(Dump(folder, "classic-places.txt"), 4);
    const std::string open = turn + "tap " + at(whiteBalance.midX(), whiteBalance.midY()) +
                             "\nwait-until shown White Balance Screen 5\nwait-until still 120\n";
    result = run(folder, "phone-classic", open + "dump classic-wb.txt\nsnapshot classic-wb.png\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(folder / "classic-wb.png", "wb-classic-landscape.png");
    const Dump classic(folder, "classic-wb.txt");
    const auto classicScreen = classic.frame("[WhiteBalanceScreenVC]");
    const auto card = classic.frame("PreviewScreenButton", 7);
    const auto lock = classic.frame("PreviewScreenButton", 6);
    ASSERT_TRUE(classicScreen && card && lock) << classic.text();
    // The column of buttons in the bottom right corner of the sideways screen.
    EXPECT_NEAR(lock->x + lock->w, 736 - 4, 0.01);
    EXPECT_NEAR(lock->y + lock->h, 414 - 4, 0.01);
    EXPECT_NEAR(card->x, lock->x, 0.01);
    EXPECT_NEAR(card->y, lock->y - 48, 0.01);

    result = run(folder, "phone-classic",
                 open + "tap " + at(card->midX(), card->midY()) +
                     "\nwait-until shown Position Neutral Color Below 5\nwait-until still 120\ndump card.txt\nsnapshot card.png\n"
                     "orient portrait\nwait-until still 120\ndump card-portrait.txt\nsnapshot card-portrait.png\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(folder / "card.png", "wb-classic-landscape-card.png");
    keepForLooking(folder / "card-portrait.png", "wb-classic-landscape-card-portrait.png");
    const Dump grayCard(folder, "card.txt");
    const auto cardScreen = grayCard.frame("[ManualWBScreenVC]");
    ASSERT_TRUE(cardScreen) << grayCard.text();
    EXPECT_NEAR(cardScreen->w, classicScreen->w, 0.01);
    EXPECT_NEAR(cardScreen->h, 414, 0.01);
    // Its label reads across the window above the cut-out (207 points square in the middle of the
    // preview); Set and Cancel side by side below it, Set on the left.
    const auto label = grayCard.frame("ui::Label", 0, "[ManualWBScreenVC]");
    const auto set = grayCard.frame("PreviewScreenButton", 0, "[ManualWBScreenVC]");
    const auto cancel = grayCard.frame("PreviewScreenButton", 1, "[ManualWBScreenVC]");
    ASSERT_TRUE(label && set && cancel) << grayCard.text();
    EXPECT_GT(label->w, label->h * 3);
    EXPECT_LT(label->y + label->h, 207 - 103.5);
    EXPECT_NEAR(set->midY(), cancel->midY(), 0.01);
    EXPECT_NEAR(cancel->midX() - set->midX(), 96, 0.01);
    EXPECT_NEAR((set->midX() + cancel->midX()) / 2, cardScreen->midX(), 0.01);
    EXPECT_GT(set->y, 207 + 103.5);
    EXPECT_LE(set->y + set->h, 414);

    // Back to portrait with the card up: Set above Cancel under the window, and touches again.
    const Dump back(folder, "card-portrait.txt");
    const auto setBack = back.frame("PreviewScreenButton", 0, "[ManualWBScreenVC]");
    const auto cancelBack = back.frame("PreviewScreenButton", 1, "[ManualWBScreenVC]");
    const auto cardBack = back.frame("[ManualWBScreenVC]");
    ASSERT_TRUE(setBack && cancelBack && cardBack) << back.text();
    EXPECT_NEAR(cardBack->w, 414, 0.01);
    EXPECT_NEAR(setBack->midX(), cancelBack->midX(), 0.01);
    EXPECT_NEAR(cancelBack->midY() - setBack->midY(), 56, 0.01);
    EXPECT_FALSE(back.has("label \"Gray Card White Balance Screen\" no-touches"));
}

// The tablet turned sideways with the focus screen up.
TEST_F(FocusWhiteBalanceRunTest, ATabletTurnedSidewaysKeepsTheFocusScreenUpright) {
    const auto folder = home.path / "tablet";
    auto result = run(folder, "tablet", "wait-until camera-ready 60\ndump places.txt\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    // The tablet's column lists the focus button fourth.
    const Frame focus = controlCentreButton(Dump(folder, "places.txt"), 3);
    result = run(folder, "tablet",
                 "wait-until camera-ready 60\ntap " + at(focus.midX(), focus.midY()) +
                     "\nwait-until shown Focus Screen 5\nwait-until still 120\norient landscape-left\nwait-until still 120\n"
                     "dump focus.txt\nsnapshot focus.png\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    keepForLooking(folder / "focus.png", "focus-tablet-landscape.png");
    const Dump dump(folder, "focus.txt");
    const auto screen = dump.frame("[FocusScreenVC]");
    const auto ruler = dump.frame("FocusRulerBar");
    ASSERT_TRUE(screen && ruler) << dump.text();
    // The whole sideways window, the 400-point column at the middle of its left edge.
    EXPECT_NEAR(screen->x, 0, 0.01);
    EXPECT_NEAR(screen->y, 0, 0.01);
    EXPECT_NEAR(screen->w, 1366, 0.01);
    EXPECT_NEAR(screen->h, 1024, 0.01);
    EXPECT_GT(ruler->h, ruler->w * 10);
    EXPECT_NEAR(ruler->x, 20, 0.01);
}

}  // namespace
}  // namespace focus_white_balance_run_tests
