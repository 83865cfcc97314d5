// A picture's reductions by halves, and the smaller copies taken from them: each level is the
// rounded 2 × 2 mean of the one before, made once; a copy of any size is the mean of the areas it
// covers; pictures of other formats are reduced as BGRA8, and a mosaic not at all.
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/Pyramid.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace pyramid_tests {
namespace {

using imaging::PixelBuffer;
using imaging::PixelFormat;
using imaging::Pyramid;

// Smooth light across the picture (a camera's picture seen small), opaque.
std::shared_ptr<PixelBuffer> smoothPicture(int width, int height) {
    auto buffer = PixelBuffer::make(width, height, PixelFormat::bgra8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = buffer->row(y) + x * 4;
            p[0] = static_cast<std::uint8_t>(40 + 150.0 * x / width);
            p[1] = static_cast<std::uint8_t>(128 + 100 * std::sin(6.0 * y / height));
            p[2] = static_cast<std::uint8_t>(60 + 80.0 * (x + y) / (width + height));
            p[3] = 255;
        }
    buffer->setOpaque(true);
    return buffer;
}

// The exact mean of the picture's area under output pixel (x, y) of a copy of that size.
double areaMean(const PixelBuffer& picture, int width, int height, int x, int y, int channel) {
    const double rx = double(picture.width()) / width, ry = double(picture.height()) / height;
    double sum = 0, weights = 0;
    for (int sy = int(y * ry); sy < std::min(picture.height(), int(std::ceil((y + 1) * ry))); ++sy)
        for (int sx = int(x * rx); sx < std::min(picture.width(), int(std::ceil((x + 1) * rx))); ++sx) {
            const double wx = std::min((x + 1) * rx, sx + 1.0) - std::max(x * rx, double(sx));
            const double wy = std::min((y + 1) * ry, sy + 1.0) - std::max(y * ry, double(sy));
            sum += wx * wy * picture.row(sy)[sx * 4 + channel];
            weights += wx * wy;
        }
    return sum / weights;
}

TEST(Pyramid, LevelsHalveOnceAndAreKept) {
    const auto picture = smoothPicture(101, 40);
    const auto pyramid = Pyramid::make(picture);
    EXPECT_EQ(pyramid->level(0), picture);
    const int widths[] = {101, 50, 25, 12, 6, 3, 1, 1};
    const int heights[] = {40, 20, 10, 5, 2, 1, 1, 1};
    std::shared_ptr<const PixelBuffer> above = picture;
    for (int k = 1; k < 8; ++k) {
        SCOPED_TRACE(k);
        const auto level = pyramid->level(k);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->width(), widths[k]);
        EXPECT_EQ(level->height(), heights[k]);
        EXPECT_EQ(pyramid->level(k), level);  // made once
        const auto half = imaging::halfSized(*above);
        EXPECT_EQ(std::vector<std::uint8_t>(level->data(), level->data() + level->size()),
                  std::vector<std::uint8_t>(half->data(), half->data() + half->size()));
        above = level;
        if (level->width() == 1 && level->height() == 1) {
            EXPECT_FALSE(pyramid->level(k + 1));
            break;
        }
    }
    EXPECT_FALSE(pyramid->level(-1));
    EXPECT_GT(pyramid->levelBytes(), 0u);
}

// Copies of a camera's picture at a thumbnail's and a preview's sizes, and at sizes that divide
// the picture unevenly: within a few steps of the exact area means of the whole picture (a level
// may leave out its picture's last row).
TEST(Pyramid, ScaledCopiesAreTheMeansOfTheirAreas) {
    const auto picture = smoothPicture(1024, 768);
    const auto pyramid = Pyramid::make(picture);
    struct Case {
        int width, height;
    };
    for (const Case& size : {Case{80, 60}, Case{36, 27}, Case{97, 31}, Case{500, 375}, Case{7, 5}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const auto copy = pyramid->scaled(size.width, size.height);
        ASSERT_TRUE(copy);
        ASSERT_EQ(copy->width(), size.width);
        ASSERT_EQ(copy->height(), size.height);
        EXPECT_TRUE(copy->isOpaque());
        double worst = 0;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                for (int c = 0; c < 4; ++c)
                    worst = std::max(worst, std::fabs(copy->row(y)[x * 4 + c] -
                                                      areaMean(*picture, size.width, size.height, x, y, c)));
        EXPECT_LE(worst, 4.0);
    }
    // A flat picture gives its colour exactly, at any size.
    auto flat = PixelBuffer::make(333, 111, PixelFormat::bgra8);
    for (std::size_t i = 0; i < flat->size(); i += 4) flat->data()[i] = 17, flat->data()[i + 1] = 254, flat->data()[i + 2] = 1, flat->data()[i + 3] = 255;
    const auto small = Pyramid::make(flat)->scaled(41, 13);
    for (std::size_t i = 0; i < small->size(); i += 4) {
        ASSERT_EQ(small->data()[i], 17);
        ASSERT_EQ(small->data()[i + 1], 254);
        ASSERT_EQ(small->data()[i + 2], 1);
        ASSERT_EQ(small->data()[i + 3], 255);
    }
}

TEST(Pyramid, FitsAsScaledToFitSizes) {
    const auto pyramid = Pyramid::make(smoothPicture(400, 300));
    struct Case {
        int side, width, height;
    };
    for (const Case& test : {Case{320, 320, 240}, Case{144, 144, 108}, Case{401, 400, 300}, Case{1, 1, 1}}) {
        SCOPED_TRACE(test.side);
        const auto fitted = pyramid->fitting(test.side);
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->width(), test.width);
        EXPECT_EQ(fitted->height(), test.height);
    }
    EXPECT_EQ(pyramid->fitting(400), pyramid->picture());
    EXPECT_FALSE(pyramid->fitting(0));
    EXPECT_FALSE(pyramid->scaled(0, 3));
}

TEST(Pyramid, OtherFormatsAreReducedAsBGRA8AndMosaicsNot) {
    const auto wide = imaging_test::picture16(64, 32, PixelFormat::rgba16);
    const auto reduced = Pyramid::make(wide->sharedPixelBuffer())->fitting(16);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->format(), PixelFormat::bgra8);
    EXPECT_EQ(reduced->width(), 16);
    const auto mosaic = imaging_test::bayerPicture(64, 32, imaging::BayerLayout{});
    EXPECT_FALSE(Pyramid::make(mosaic->sharedPixelBuffer())->fitting(16));
    EXPECT_FALSE(Pyramid::make(nullptr));
}

}  // namespace
}  // namespace pyramid_tests
