// Histogram counting: the levels land in the right bins of each channel, and counting in bands of
// rows on several threads gives the single-thread result.
#include "platform/imaging/Histogram.h"
#include "platform/imaging/PixelBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace histogram_tests {

using imaging::Histogram;
using imaging::PixelBuffer;
using imaging::PixelFormat;

namespace {

std::shared_ptr<PixelBuffer> solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto buffer = PixelBuffer::make(width, height, PixelFormat::bgra8);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = buffer->row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = 255;
        }
    }
    return buffer;
}

}  // namespace

TEST(HistogramTest, EachPixelCountsOnceInEveryChannelAtItsLevel) {
    struct Case {
        const char* colour;
        std::uint8_t r, g, b;
    };
    const Case cases[] = {
        {"black", 0, 0, 0},
        {"white", 255, 255, 255},
        {"green 128", 0, 128, 0},
        {"pure red", 255, 0, 0},
        {"pure blue", 0, 0, 255},
        {"three levels", 200, 100, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        // A width of 7 leaves three pixels of every row outside the loop that takes four at a time.
        const auto histogram = imaging::countHistogram(*solid(7, 5, c.r, c.g, c.b));
        ASSERT_TRUE(histogram);
        EXPECT_EQ(histogram->pixelCount, 35u);
        EXPECT_EQ(histogram->red[c.r], 35u);
        EXPECT_EQ(histogram->green[c.g], 35u);
        EXPECT_EQ(histogram->blue[c.b], 35u);
    }
}

TEST(HistogramTest, CountsMatchAPlainCountOnOneThreadAndInBands) {
    // A frame large enough to be split, with an odd height so that the bands differ in size, and a
    // width that leaves two pixels of each row outside the loop that takes four at a time.
    auto buffer = PixelBuffer::make(1922, 1441, PixelFormat::bgra8);
    std::mt19937 random(7);
    for (std::size_t i = 0; i < buffer->size(); ++i) buffer->data()[i] = static_cast<std::uint8_t>(random());
    const auto single = imaging::countHistogram(*buffer, 1);
    const auto banded = imaging::countHistogram(*buffer);
    ASSERT_TRUE(single && banded);
    // Counted byte by byte, the plain way.
    Histogram::Bins red{}, green{}, blue{};
    for (int y = 0; y < buffer->height(); ++y) {
        const std::uint8_t* p = buffer->row(y);
        for (int x = 0; x < buffer->width(); ++x, p += 4) {
            ++blue[p[0]];
            ++green[p[1]];
            ++red[p[2]];
        }
    }
    EXPECT_EQ(single->red, red);
    EXPECT_EQ(single->green, green);
    EXPECT_EQ(single->blue, blue);
    EXPECT_EQ(single->pixelCount, 1922u * 1441u);
    EXPECT_EQ(banded->pixelCount, single->pixelCount);
    EXPECT_EQ(banded->red, single->red);
    EXPECT_EQ(banded->green, single->green);
    EXPECT_EQ(banded->blue, single->blue);
}

TEST(HistogramTest, WideColourIsRoundedToEightBitsAndNonPicturesAreRefused) {
    auto wide = PixelBuffer::make(2, 1, PixelFormat::rgba16);
    auto* samples = reinterpret_cast<std::uint16_t*>(wide->data());
    for (int i = 0; i < 2; ++i) {
        samples[i * 4 + 0] = 65535;  // red full
        samples[i * 4 + 1] = 32896;  // green 128 x 257
        samples[i * 4 + 2] = 0;
        samples[i * 4 + 3] = 65535;
    }
    const auto histogram = imaging::countHistogram(*wide);
    ASSERT_TRUE(histogram);
    EXPECT_EQ(histogram->red[255], 2u);
    EXPECT_EQ(histogram->green[128], 2u);
    EXPECT_EQ(histogram->blue[0], 2u);

    EXPECT_FALSE(imaging::countHistogram(*PixelBuffer::make(4, 4, PixelFormat::bayer16)));
    EXPECT_FALSE(imaging::countHistogram(*PixelBuffer::make(4, 4, PixelFormat::depthFloat32)));
}

}  // namespace histogram_tests
