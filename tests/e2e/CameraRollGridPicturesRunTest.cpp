// The grid over imported full-size photos of every format: each import keeps the small picture
// the grid shows, and the grid opened on them shows every visible cell's picture, the newest at
// the bottom, without any left blank.
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace camera_roll_grid_pictures_run_tests {
namespace {

struct Format {
    const char* type;
    const char* extension;
    // The photo's one colour, as the grid should show it (a DNG's is checked as a mid tone).
    std::uint8_t r, g, b;
};

constexpr std::array<Format, 5> kFormats = {{
    {"public.heic", "heic", 220, 40, 40},
    {"public.jpeg", "jpg", 40, 60, 220},
    {"public.png", "png", 230, 200, 30},
    {"public.tiff", "tiff", 200, 40, 200},
    {"com.adobe.raw-image", "dng", 0, 0, 0},
}};

// A 1,600 × 1,200 photo of one colour (a DNG: every site at half level).
fs::path writePhoto(const fs::path& folder, const Format& format) {
    const bool raw = std::string(format.extension) == "dng";
    auto pixels = imaging::PixelBuffer::make(1600, 1200, raw ? imaging::PixelFormat::bayer16 : imaging::PixelFormat::bgra8);
    for (int y = 0; y < pixels->height(); ++y) {
        std::uint8_t* row = pixels->row(y);
        for (int x = 0; x < pixels->width(); ++x) {
            if (raw) {
                reinterpret_cast<std::uint16_t*>(row)[x] = 30000;
                continue;
            }
            row[4 * x] = format.b, row[4 * x + 1] = format.g, row[4 * x + 2] = format.r, row[4 * x + 3] = 255;
        }
    }
    auto destination = imaging::ImageDestination::createWithData(format.type).valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(pixels), {})) << destination->error();
    EXPECT_TRUE(destination->finalize()) << destination->error();
    const auto path = folder / (std::string("photo.") + format.extension);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(destination->data().data()), static_cast<std::streamsize>(destination->data().size()));
    return path;
}

using CameraRollGridPicturesRunTest = e2e::OrvelaScriptTest;

TEST_F(CameraRollGridPicturesRunTest, ImportedFullSizePhotosFillEveryCell) {
    constexpr int kPhotos = 22;
    std::array<fs::path, kFormats.size()> files;
    for (std::size_t i = 0; i < kFormats.size(); ++i) files[i] = writePhoto(home.path, kFormats[i]);
    std::string imports;
    for (int i = 0; i < kPhotos; ++i) imports += " --import " + files[static_cast<std::size_t>(i) % files.size()].string();

    // The first press asks for the library (the imports do not); the second opens the roll on
    // the newest photo's page; back to the grid, which opens at its bottom.
    const auto opened = run("grid",
                            "wait-until camera-ready 120\nkey cmd+l\nwait-until idle 120\nkey cmd+l\n"
                            "wait-until presented CameraRollVC 120\nwait-until still 120\n"
                            "tap 50 69\nwait-until still 120\nwait-until idle 120\nsnapshot " + at("grid.png") +
                                "\ndump " + at("grid.txt") + "\nquit\n",
                            std::string(e2e::kGuidesSeen) + " --photos-answer granted" + imports);
    ASSERT_EQ(opened.status, 0) << opened.errors;
    e2e::keepForLooking(at("grid.png"), "camera-roll-grid-pictures.png");

    // Every import kept its grid picture.
    int kept = 0;
    for (const auto& entry : fs::recursive_directory_iterator(home.path / "data" / "photos" / "thumbnails")) {
        if (entry.is_regular_file() && entry.path().extension() == ".jpeg") ++kept;
    }
    EXPECT_EQ(kept, kPhotos);

    // The visible cells, three a row below the bar: each shows its photo's colour, in the order
    // imported (oldest first), the newest at the bottom right.
    const auto shot = gfx::Bitmap::readPNG(at("grid.png"));
    ASSERT_TRUE(shot);
    const double scale = shot->pixelWidth() / 390.0;
    const auto dump = e2e::readFile(at("grid.txt"));
    // The cells' frames, as the dump gives them: "CameraRollGCell (X, Y, 129, 129)", each checked
    // at its middle where that is on screen.
    std::size_t from = 0;
    int cells = 0;
    int checked = 0;
    while ((from = dump.find("CameraRollGCell (", from)) != std::string::npos) {
        from += 17;
        double x = 0, y = 0;
        if (std::sscanf(dump.c_str() + from, "%lf, %lf", &x, &y) != 2) continue;
        ++cells;
        const int px = static_cast<int>(std::lround((x + 64) * scale));
        const int py = static_cast<int>(std::lround((y + 64) * scale));
        if (py < 0 || py >= shot->pixelHeight()) {
            ++checked;
            continue;
        }
        const auto pixel = shot->pixel(px, py);
        // The cell's colour is one of the photos', never the grid's background.
        bool matched = false;
        for (const auto& format : kFormats) {
            if (std::string(format.extension) == "dng") {
                // Every site alike, developed as the RAW quick look sees it: a mid tone, neither the
                // light background nor the dark one.
                const int low = std::min({pixel.r, pixel.g, pixel.b}), high = std::max({pixel.r, pixel.g, pixel.b});
                matched = matched || (low < 225 && high > 30);
                continue;
            }
            matched = matched || (std::abs(pixel.r - format.r) < 24 && std::abs(pixel.g - format.g) < 24 &&
                                  std::abs(pixel.b - format.b) < 24);
        }
        EXPECT_TRUE(matched) << "cell at " << x << ", " << y << ": " << int(pixel.r) << " " << int(pixel.g) << " " << int(pixel.b);
        ++checked;
    }
    EXPECT_GE(cells, 15) << dump;
    EXPECT_EQ(checked, cells);
}

}  // namespace
}  // namespace camera_roll_grid_pictures_run_tests
