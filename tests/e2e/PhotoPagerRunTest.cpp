// The photo pager by script on the default phone: three photos (JPEG, HEIF, RAW with HEIF); the
// roll opened from the camera on the newest photo with the "Show Last Photo" activity; a swipe to
// the photo before and back, each page showing its picture; a double tap that zooms to twice,
// and a pinch on to five times, the largest zoom; the metadata panel dragged open. A pager opened
// from the grid, paged on and popped, leaves every thumbnail of the grid showing.
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "tests/e2e/support/ProcessFixtures.h"
#include "tests/e2e/support/ViewFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace photo_pager_run_tests {
namespace {

using e2e::TempHome;

std::string lineOf(const std::string& dump, const std::string& what) {
    std::istringstream text(dump);
    for (std::string line; std::getline(text, line);) {
        if (line.find(what) != std::string::npos) return line;
    }
    return {};
}

// The page's image view: the line after the page's scroll view.
std::string pageImageLine(const std::string& dump) {
    std::istringstream text(dump);
    bool inPage = false;
    for (std::string line; std::getline(text, line);) {
        if (line.find("[CameraRollPhotoVC]") != std::string::npos) inPage = true;
        if (inPage && line.find("ui::ImageView") != std::string::npos) return line;
    }
    return {};
}

// The order in which pages appeared, from the log.
std::vector<std::string> appearances(const std::string& log) {
    std::vector<std::string> pages;
    std::istringstream text(log);
    for (std::string line; std::getline(text, line);) {
        const auto at = line.find("viewDidAppear ");
        if (at != std::string::npos && line.size() > at + 14) pages.push_back(line.substr(at + 14));
    }
    return pages;
}

// A small PNG of one colour (no Exif), written into the folder.
fs::path writeColour(const fs::path& folder, int index, const gfx::RGBA8& colour) {
    auto pixels = imaging::PixelBuffer::make(300, 200, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            std::uint8_t* p = pixels->row(y) + 4 * x;
            p[0] = colour.b, p[1] = colour.g, p[2] = colour.r, p[3] = 255;
        }
    auto destination = imaging::ImageDestination::createWithData("public.png").valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(pixels), {})) << destination->error();
    EXPECT_TRUE(destination->finalize()) << destination->error();
    const auto path = folder / ("colour" + std::to_string(index) + ".png");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(destination->data().data()), static_cast<std::streamsize>(destination->data().size()));
    return path;
}

bool near(const gfx::RGBA8& a, const gfx::RGBA8& b) {
    return std::abs(a.r - b.r) < 16 && std::abs(a.g - b.g) < 16 && std::abs(a.b - b.b) < 16;
}

using PhotoPagerRunTest = e2e::OrvelaScriptTest;

}  // namespace

// A photo opened from the grid, the pager paged on to the photo before and popped: the page flies
// into that photo's cell, and the cell it opened from shows its thumbnail again (the grid as it
// was before the photo opened), also once the grid scrolls.
TEST_F(PhotoPagerRunTest, PagingOnAndBackLeavesNoHoleInTheGrid) {
    const std::array<gfx::RGBA8, 6> colours = {{{220, 40, 40, 255}, {40, 60, 220, 255}, {230, 200, 30, 255},
                                                {200, 40, 200, 255}, {40, 180, 60, 255}, {30, 190, 200, 255}}};
    std::string imports;
    constexpr int kPhotos = 24;
    for (int i = 0; i < kPhotos; ++i) {
        imports += " --import " + writeColour(home.path, i, colours[static_cast<std::size_t>(i) % colours.size()]).string();
    }
    const std::string toGrid = "wait-until camera-ready 120\nkey cmd+l\nwait-until idle 120\nkey cmd+l\n"
                               "wait-until presented CameraRollVC 120\nwait-until still 120\n"
                               "tap 50 69\nwait-until still 120\nwait-until idle 120\n";
    const auto options = std::string(e2e::kGuidesSeen) + " --photos-answer granted" + imports;
    auto result = run("grid", toGrid + "snapshot " + at("grid.png") + "\ndump " + at("grid.txt") + "\nquit\n", options);
    ASSERT_EQ(result.status, 0) << result.errors;
    // A cell of the row above the last, whole on screen, with one left of it.
    const auto cells = e2e::ViewFrame::allOf(e2e::readFile(at("grid.txt")), "CameraRollGCell");
    ASSERT_GE(cells.size(), 6u);
    const auto opened = std::find_if(cells.rbegin(), cells.rend(), [&](const e2e::ViewFrame& cell) {
        return cell.x > 100 && cell.bottom() < 700 && cell.y > 120;
    });
    ASSERT_NE(opened, cells.rend());

    result = run("popped",
                 toGrid + "tap " + opened->middle() +
                     "\nwait-until still 120\nwait-until idle 120\ndrag 60 420 360 420 0.25\nwait-until still 120\n"
                     "wait-until idle 120\ntap 50 69\nwait-until still 120\nwait-until idle 120\nsnapshot " + at("popped.png") +
                     "\ndump " + at("popped.txt") + "\ndrag 195 400 195 600 0.3\nwait-until still 120\nsnapshot " +
                     at("scrolled.png") + "\ndump " + at("scrolled.txt") + "\nquit\n",
                 options);
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("grid.png"), "photo-pager-grid-before.png");
    e2e::keepForLooking(at("popped.png"), "photo-pager-grid-after-paging.png");
    e2e::keepForLooking(at("scrolled.png"), "photo-pager-grid-after-paging-scrolled.png");
    const auto before = gfx::Bitmap::readPNG(at("grid.png"));
    const auto popped = gfx::Bitmap::readPNG(at("popped.png"));
    const auto scrolled = gfx::Bitmap::readPNG(at("scrolled.png"));
    ASSERT_TRUE(before && popped && scrolled);
    const double scale = before->pixelWidth() / 390.0;
    const auto pixelAt = [scale](const gfx::Bitmap& shot, const e2e::ViewFrame& cell) {
        return shot.pixel(static_cast<int>(std::lround(cell.midX() * scale)), static_cast<int>(std::lround(cell.midY() * scale)));
    };
    // Every cell shows as it did before the photo opened: the grid was not scrolled by the pop.
    const auto poppedCells = e2e::ViewFrame::allOf(e2e::readFile(at("popped.txt")), "CameraRollGCell");
    ASSERT_EQ(poppedCells.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        ASSERT_EQ(poppedCells[i].y, cells[i].y) << i;
        if (cells[i].y < 0 || cells[i].bottom() > 844) continue;
        const auto was = pixelAt(*before, cells[i]), is = pixelAt(*popped, cells[i]);
        EXPECT_TRUE(near(was, is)) << "cell at " << cells[i].middle() << ": " << int(is.r) << " " << int(is.g) << " " << int(is.b);
    }
    // Scrolled, every cell on screen shows one of the photos' colours, none the background.
    int checked = 0;
    for (const auto& cell : e2e::ViewFrame::allOf(e2e::readFile(at("scrolled.txt")), "CameraRollGCell")) {
        if (cell.midY() < 120 || cell.midY() > 800) continue;
        const auto is = pixelAt(*scrolled, cell);
        EXPECT_TRUE(std::any_of(colours.begin(), colours.end(), [&](const gfx::RGBA8& c) { return near(c, is); }))
            << "cell at " << cell.middle() << ": " << int(is.r) << " " << int(is.g) << " " << int(is.b);
        ++checked;
    }
    EXPECT_GE(checked, 6);
}

TEST_F(PhotoPagerRunTest, PagesBetweenPhotosAndZoomsByDoubleTapAndPinch) {
    for (const int format : {0, 6, 5}) {
        const auto result = run("capture" + std::to_string(format), "wait-until camera-ready 120\nbutton capture-secondary\nwait-until still 120\nquit\n",
                                "--setting FileFormatNumberBackCamera=" + std::to_string(format) +
                                    " --setting SettingsShootingModeNumber=1");
        ASSERT_EQ(result.status, 0) << result.errors;
    }
    const std::string settle = "wait-until still 120\nwait-until shown Photo 120\n";
    const auto paged = run("pager",
                           "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\n" + settle +
                               "dump " + at("newest.txt") + "\nsnapshot " + at("newest.png") +
                               // To the photo before, then back.
                               "\ndrag 60 420 360 420 0.25\n" + settle + "dump " + at("before.txt") + "\nsnapshot " + at("before.png") +
                               "\ndrag 330 420 30 420 0.25\n" + settle + "dump " + at("back.txt") +
                               // A double tap zooms to twice; a pinch goes on to the largest zoom.
                               "\ntap 195 420\ntap 195 420\nwait-until still 120\ndump " + at("double.txt") + "\nsnapshot " + at("double.png") +
                               "\npinch 195 420 3 0.5\nwait-until still 120\ndump " + at("pinch.txt") + "\nsnapshot " + at("pinch.png") +
                               "\ntap 195 420\ntap 195 420\nwait-until still 120\ndump " + at("unzoomed.txt") +
                               // The metadata panel dragged up from its strip.
                               "\ndrag 195 790 195 300 0.3\nwait-until still 120\ndump " + at("panel.txt") + "\nsnapshot " + at("panel.png") + "\nquit\n",
                           "--verbose");
    ASSERT_EQ(paged.status, 0) << paged.errors;
    for (const auto* shot : {"newest.png", "before.png", "double.png", "pinch.png", "panel.png"}) {
        e2e::keepForLooking(at(shot), std::string("photo-pager-") + shot);
    }
    // The newest photo (index 2 of 3), the one before it, and the newest again.
    const auto pages = appearances(paged.errors);
    ASSERT_GE(pages.size(), 3u) << paged.errors;
    EXPECT_EQ(std::vector<std::string>(pages.begin(), pages.begin() + 3), (std::vector<std::string>{"2", "1", "2"}));
    const auto newest = e2e::readFile(at("newest.txt"));
    EXPECT_NE(lineOf(newest, "activity ").find("com.zulk.orvela.showLastPhoto \"Show Last Photo\""), std::string::npos) << newest;
    for (const auto* dump : {"newest.txt", "before.txt", "back.txt"}) {
        const auto text = e2e::readFile(at(dump));
        EXPECT_NE(pageImageLine(text).find("(0, 0, 390, 844)"), std::string::npos) << dump << "\n" << text;
        EXPECT_NE(pageImageLine(text).find("Photo"), std::string::npos) << dump << ": the picture shows";
    }
    // Zoomed about the tap at the middle: the picture twice the screen, then five times.
    EXPECT_NE(pageImageLine(e2e::readFile(at("double.txt"))).find("(-195, -418, 780, 1688)"), std::string::npos)
        << pageImageLine(e2e::readFile(at("double.txt")));
    EXPECT_NE(pageImageLine(e2e::readFile(at("pinch.txt"))).find(", 1950, 4220)"), std::string::npos)
        << pageImageLine(e2e::readFile(at("pinch.txt")));
    EXPECT_NE(pageImageLine(e2e::readFile(at("unzoomed.txt"))).find("(0, 0, 390, 844)"), std::string::npos)
        << pageImageLine(e2e::readFile(at("unzoomed.txt")));
    // The panel: a strip at the bottom, then the tall sheet (70 % of the screen, 20 below the edge).
    EXPECT_NE(lineOf(newest, "[ExifViewVC]").find("(0, 704, 390, 160)"), std::string::npos) << lineOf(newest, "[ExifViewVC]");
    const auto panel = e2e::readFile(at("panel.txt"));
    EXPECT_NE(lineOf(panel, "[ExifViewVC]").find("(0, 253.2, 390, 610.8)"), std::string::npos) << lineOf(panel, "[ExifViewVC]");
}
}  // namespace photo_pager_run_tests

namespace photo_pager_run_tests {

// Dragging a photo opened from the grid down: a drag that starts on the metadata panel leaves the
// pager; a short slow drag on the page springs back with the panel in its place again; a fast
// flick pops the pager back into the grid.
TEST_F(PhotoPagerRunTest, OnlyADragOnThePageMayPopItAndAShortOneSpringsBack) {
    std::string imports;
    for (int i = 0; i < 3; ++i) imports += " --import " + writeColour(home.path, i, {static_cast<std::uint8_t>(60 * i), 90, 200, 255}).string();
    const std::string toPager = "wait-until camera-ready 120\nkey cmd+l\nwait-until idle 120\nkey cmd+l\n"
                                "wait-until presented CameraRollVC 120\nwait-until still 120\n"
                                "tap 50 69\nwait-until still 120\nwait-until idle 120\ntap 48 140\nwait-until still 120\nwait-until idle 120\n";
    const auto result = run("drags",
                            toPager + "dump " + at("pager.txt") + "\ndrag 100 712 100 843 0.5\nwait-until still 120\nwait-until idle 120\ndump " +
                                at("panel-drag.txt") + "\ndrag 195 300 195 360 0.6\nwait-until still 120\nwait-until idle 120\ndump " +
                                at("short.txt") + "\nsnapshot " + at("short.png") + "\ndrag 195 300 195 360 0.03\nwait-until still 120\n"
                                "wait-until idle 120\ndump " + at("flick.txt") + "\nquit\n",
                            std::string(e2e::kGuidesSeen) + " --photos-answer granted" + imports);
    ASSERT_EQ(result.status, 0) << result.errors;
    e2e::keepForLooking(at("short.png"), "photo-pager-after-short-drag.png");
    const auto pager = e2e::readFile(at("pager.txt"));
    const auto panelLine = lineOf(pager, "[ExifViewVC]");
    ASSERT_NE(pager.find("[CameraRollPhotoPC]"), std::string::npos) << pager;
    ASSERT_NE(panelLine, "");
    for (const char* name : {"panel-drag.txt", "short.txt"}) {
        const auto shown = e2e::readFile(at(name));
        EXPECT_NE(shown.find("[CameraRollPhotoPC]"), std::string::npos) << name;
        EXPECT_EQ(lineOf(shown, "[ExifViewVC]"), panelLine) << name << ": the panel rests where it was";
    }
    const auto flicked = e2e::readFile(at("flick.txt"));
    EXPECT_EQ(flicked.find("[CameraRollPhotoPC]"), std::string::npos) << flicked;
    EXPECT_NE(flicked.find("[CameraRollGC]"), std::string::npos);
}

}  // namespace photo_pager_run_tests
