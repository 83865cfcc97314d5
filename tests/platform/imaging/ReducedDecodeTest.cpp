// A TIFF or DNG shown smaller than it is stored is reduced as its strips are read, never held
// whole: what it shows must be what decoding the whole picture and reducing it showed, for the
// layouts a file may have (strips of any height, compression, alpha stored either way, byte
// order), and a damaged file must fail cleanly. A HEIF shown smaller is reduced straight from
// what the decoder gives, in whatever turn the file is stored: it too must show what the whole
// picture, reduced, showed.
#include "platform/imaging/DecodeCounter.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace reduced_decode_tests {
namespace {

using imaging::PixelBuffer;
using imaging::PixelFormat;

// A photo-like picture: smooth gradients with hard-edged blocks and fine stripes over them.
std::uint8_t sample(int x, int y, int channel) {
    const int smooth = (x * (3 + channel) + y * (5 - channel)) / 7;
    const int block = ((x / 37 + y / 29 + channel) % 3) * 60;
    const int stripe = (x / 2 + y / 3) % 2 ? 25 : 0;
    return static_cast<std::uint8_t>((smooth + block + stripe) & 0xFF);
}

std::uint8_t alphaAt(int x, int y) { return static_cast<std::uint8_t>((x + 2 * y) % 5 == 0 ? 0 : 128 + (x * y) % 128); }

struct TiffLayout {
    const char* name;
    int width, height;
    int samples;                 // 3 RGB, 4 RGBA
    bool associatedAlpha;        // RGBA stored premultiplied
    std::uint16_t compression;
    std::uint32_t rowsPerStrip;
    bool bigEndian;
};

// The layout's file, written by the TIFF library itself.
foundation::Bytes writeTiff(const TiffLayout& layout) {
    const auto path = imaging_test::outputDir() / (std::string("reduced-") + layout.name + ".tiff");
    TIFF* tiff = TIFFOpen(path.c_str(), layout.bigEndian ? "wb" : "wl");
    EXPECT_TRUE(tiff);
    if (!tiff) return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(layout.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(layout.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip);
    if (layout.samples == 4) {
        const std::uint16_t extra[] = {std::uint16_t(layout.associatedAlpha ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA)};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    std::vector<std::uint8_t> row(std::size_t(layout.width) * layout.samples);
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            std::uint8_t* p = row.data() + std::size_t(x) * layout.samples;
            const int a = layout.samples == 4 ? alphaAt(x, y) : 255;
            for (int c = 0; c < 3; ++c)
                p[c] = layout.associatedAlpha ? static_cast<std::uint8_t>(sample(x, y, c) * a / 255) : sample(x, y, c);
            if (layout.samples == 4) p[3] = static_cast<std::uint8_t>(a);
        }
        EXPECT_GE(TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), 0), 0);
    }
    TIFFClose(tiff);
    return imaging_test::readFile(path);
}

// What the page showed before: the whole picture decoded, then reduced.
std::shared_ptr<const PixelBuffer> wholeThenReduced(const imaging::ImageSource& source, int side) {
    const auto whole = source.image(0).valueOr(nullptr);
    if (!whole) return nullptr;
    std::shared_ptr<const PixelBuffer> bgra = whole->sharedPixelBuffer();
    if (bgra->format() == PixelFormat::bayer16) bgra = imaging::bayerPreview(*bgra);
    return imaging::scaledToFit(bgra, side);
}

// The largest difference of any sample of two pictures of one size.
int largestDifference(const PixelBuffer& a, const PixelBuffer& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int i = 0; i < a.width() * 4; ++i) largest = std::max(largest, std::abs(int(a.row(y)[i]) - int(b.row(y)[i])));
    return largest;
}

// Every layout reduced as it streams in shows what the whole decode, reduced, showed, and does
// not count as a decode of the whole picture.
TEST(ReducedDecode, ATiffReducedAsItIsReadShowsWhatTheWholeDecodeShowed) {
    const TiffLayout layouts[] = {
        {"rgb-strips", 1203, 805, 3, false, COMPRESSION_NONE, 16, false},
        {"rgb-one-strip", 640, 480, 3, false, COMPRESSION_NONE, 480, false},
        {"rgb-row-strips-big-endian", 401, 999, 3, false, COMPRESSION_NONE, 1, true},
        {"rgb-lzw", 900, 700, 3, false, COMPRESSION_LZW, 7, false},
        {"rgba-straight", 777, 555, 4, false, COMPRESSION_NONE, 32, false},
        {"rgba-premultiplied", 777, 555, 4, true, COMPRESSION_DEFLATE, 9, true},
    };
    for (const TiffLayout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const auto source = imaging::ImageSource::create(writeTiff(layout)).valueOr(nullptr);
        ASSERT_TRUE(source);
        // Blocks of up to 4,096 pixels and larger ones, of rows up to 257 and more.
        for (const int side : {3, 10, 100, 333, std::max(layout.width, layout.height) - 1}) {
            SCOPED_TRACE("side " + std::to_string(side));
            const auto before = imaging::DecodeCounter::largeDecodes();
            const auto shownResult = source->thumbnail(0, side);
            ASSERT_TRUE(shownResult) << shownResult.error();
            const auto& shown = *shownResult;
            if (layout.width * layout.height > imaging::DecodeCounter::kLargeArea) {
                EXPECT_EQ(imaging::DecodeCounter::largeDecodes(), before);
            }
            const auto old = wholeThenReduced(*source, side);
            ASSERT_TRUE(old);
            ASSERT_EQ(shown->width(), old->width());
            ASSERT_EQ(shown->height(), old->height());
            EXPECT_LE(largestDifference(shown->pixelBuffer(), *old), 1);
        }
    }
}

// A picture stored with its alpha premultiplied is read as it is stored: four bytes a pixel,
// colours and alpha kept (it was read three bytes a pixel, its colours torn apart).
TEST(ReducedDecode, ATiffWithPremultipliedAlphaDecodesAsStored) {
    const TiffLayout layout{"premultiplied-whole", 64, 40, 4, true, COMPRESSION_NONE, 8, false};
    const auto source = imaging::ImageSource::create(writeTiff(layout)).valueOr(nullptr);
    ASSERT_TRUE(source);
    const auto image = source->image(0).valueOr(nullptr);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->pixelFormat(), PixelFormat::bgra8);
    int mismatches = 0;
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < layout.width; ++x) {
            const std::uint8_t* p = image->pixelBuffer().row(y) + 4 * x;
            const int a = alphaAt(x, y);
            for (int c = 0; c < 3; ++c) mismatches += p[2 - c] != sample(x, y, c) * a / 255;
            mismatches += p[3] != a;
        }
    EXPECT_EQ(mismatches, 0);
}

// A file whose later strips were never written (their offsets and sizes zero) fails with a
// message; nothing is read beyond the data.
TEST(ReducedDecode, ATiffMissingStripsFailsCleanly) {
    const auto path = imaging_test::outputDir() / "reduced-missing-strips.tiff";
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_TRUE(tiff);
    constexpr int kWidth = 500, kHeight = 400, kRows = 10;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(kWidth));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(kHeight));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::uint32_t(kRows));
    std::vector<std::uint8_t> strip(std::size_t(kWidth) * 3 * kRows, 90);
    for (std::uint32_t s = 0; s < kHeight / kRows / 2; ++s)
        ASSERT_GE(TIFFWriteRawStrip(tiff, s, strip.data(), static_cast<tmsize_t>(strip.size())), 0);
    ASSERT_TRUE(TIFFWriteDirectory(tiff));
    TIFFClose(tiff);
    const auto source = imaging::ImageSource::create(imaging_test::readFile(path)).valueOr(nullptr);
    ASSERT_TRUE(source);
    const auto thumbnail = source->thumbnail(0, 100);
    ASSERT_FALSE(thumbnail);
    EXPECT_NE(thumbnail.error().find("damaged TIFF"), std::string::npos) << thumbnail.error();
}

// A RAW photo's mosaic: the picture's colours, one a site, through a linear sensor curve.
std::shared_ptr<PixelBuffer> mosaicOf(int width, int height, const imaging::BayerLayout& layout) {
    auto mosaic = PixelBuffer::make(width, height, PixelFormat::bayer16);
    mosaic->setBayerLayout(layout);
    const double range = layout.whiteLevel - layout.blackLevel;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int c = layout.colorAt(x, y);
            const double linear = std::pow(sample(x / 2, y / 2, c) / 255.0, 2.2);
            const auto v = static_cast<std::uint16_t>(layout.blackLevel + std::lround(linear * range));
            std::memcpy(mosaic->row(y) + 2 * x, &v, 2);
        }
    return mosaic;
}

// A RAW photo shown smaller than its quick look is made straight from the mosaic, a row of cells
// at a time: it shows what the quick look, reduced, showed (and the quick look itself where the
// cells fit), for every pattern and odd sizes, without holding the whole mosaic.
TEST(ReducedDecode, ARawPictureMadeAsItIsReadShowsItsQuickLookReduced) {
    struct Case {
        int width, height;
        imaging::CfaPattern pattern;
        std::uint16_t black, white;
        int side;
    };
    const Case cases[] = {
        {2400, 1600, imaging::CfaPattern::rggb, 0, 65535, 500},
        {2401, 1599, imaging::CfaPattern::gbrg, 64, 4095, 333},
        {1600, 2400, imaging::CfaPattern::bggr, 512, 16383, 1170},
        {1000, 700, imaging::CfaPattern::grbg, 0, 1023, 500},   // fits: the quick look itself
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.width) + " x " + std::to_string(test.height) + " to " + std::to_string(test.side));
        const imaging::BayerLayout layout{test.pattern, test.black, test.white};
        auto destination = imaging::ImageDestination::createWithData(imaging::type::dng).valueOr(nullptr);
        ASSERT_TRUE(destination->addImage(imaging::Image::make(mosaicOf(test.width, test.height, layout)), {}));
        ASSERT_TRUE(destination->finalize());
        const auto source = imaging::ImageSource::create(destination->data()).valueOr(nullptr);
        ASSERT_TRUE(source);
        const auto before = imaging::DecodeCounter::largeDecodes();
        const auto shownResult = source->thumbnail(0, test.side);
        ASSERT_TRUE(shownResult) << shownResult.error();
        const auto& shown = *shownResult;
        EXPECT_EQ(imaging::DecodeCounter::largeDecodes(), before);
        const auto old = wholeThenReduced(*source, test.side);
        ASSERT_TRUE(old);
        ASSERT_EQ(shown->width(), old->width());
        ASSERT_EQ(shown->height(), old->height());
        EXPECT_LE(largestDifference(shown->pixelBuffer(), *old), 1);
    }
}

// A HEIF decoded for a smaller size shows, in every turn it may be stored under, the colours and
// pixels of the whole picture decoded at its own size and reduced: red stays red (the decoder
// gives the colours in another order than the pictures hold them), and the turn is the file's.
TEST(ReducedDecode, AHeifShownSmallerShowsWhatTheWholeDecodeShowed) {
    auto picture = PixelBuffer::make(301, 203, PixelFormat::bgra8);
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
            std::uint8_t* p = picture->row(y) + 4 * x;
            // A red left half and a blue right half, with the photo-like texture over them.
            p[0] = static_cast<std::uint8_t>(x < 150 ? sample(x, y, 0) / 4 : 192 + sample(x, y, 0) / 4);
            p[1] = static_cast<std::uint8_t>(sample(x, y, 1) / 4);
            p[2] = static_cast<std::uint8_t>(x < 150 ? 192 + sample(x, y, 2) / 4 : sample(x, y, 2) / 4);
            p[3] = 255;
        }
    for (const int orientation : {1, 2, 3, 6, 8}) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        auto destination = imaging::ImageDestination::createWithData(imaging::type::heic).valueOr(nullptr);
        ASSERT_TRUE(destination);
        destination->addImage(imaging::Image::make(picture),
                              foundation::ValueDictionary{{imaging::property::orientation, orientation}});
        ASSERT_TRUE(destination->finalize());
        const auto source = imaging::ImageSource::create(destination->data()).valueOr(nullptr);
        ASSERT_TRUE(source);
        for (const int side : {7, 64, 300}) {
            SCOPED_TRACE("side " + std::to_string(side));
            const auto shown = source->thumbnail(0, side).valueOr(nullptr);
            // The whole picture at its own size, through the same turns, then reduced.
            const auto whole = source->thumbnail(0, 1 << 20).valueOr(nullptr);
            ASSERT_TRUE(shown && whole);
            const auto old = imaging::scaledToFit(whole->sharedPixelBuffer(), side);
            ASSERT_TRUE(old);
            ASSERT_EQ(shown->width(), old->width());
            ASSERT_EQ(shown->height(), old->height());
            EXPECT_EQ(largestDifference(shown->pixelBuffer(), *old), 0);
        }
        // Upright, the red half is on the side the orientation turns the left edge to.
        const auto shown = source->thumbnail(0, 64).valueOr(nullptr);
        ASSERT_TRUE(shown);
        const PixelBuffer& small = shown->pixelBuffer();
        const std::uint8_t* first = small.row(0);
        const std::uint8_t* last = small.row(small.height() - 1) + 4 * (small.width() - 1);
        const bool redFirst = first[2] > first[0];
        EXPECT_NE(redFirst, last[2] > last[0]) << "one corner red, the opposite blue";
        EXPECT_EQ(redFirst, orientation == 1 || orientation == 6) << "the left edge upright at the top or left";
    }
}

}  // namespace
}  // namespace reduced_decode_tests
