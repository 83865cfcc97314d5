// The pieces under the codecs: half floats, orientations, bitmaps, type sniffing, property
// merging and buffer limits.
#include "platform/imaging/BayerLayout.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/Float16.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PropertyMerging.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace pixel_operations_tests {

using namespace imaging;
using namespace imaging_test;

namespace {

// The rounded mean of output pixel (x, y)'s block when a width x height picture is reduced to
// outWidth x outHeight: its edges at x * width / outWidth (at least one pixel) and likewise down.
template <typename Sample>
unsigned roundedBlockMean(int width, int height, int outWidth, int outHeight, int x, int y, const Sample& sample) {
    const int ya = y * height / outHeight;
    const int yb = std::max(ya + 1, (y + 1) * height / outHeight);
    const int xa = x * width / outWidth;
    const int xb = std::max(xa + 1, (x + 1) * width / outWidth);
    const unsigned n = unsigned((xb - xa) * (yb - ya));
    unsigned sum = 0;
    for (int sy = ya; sy < yb; ++sy)
        for (int sx = xa; sx < xb; ++sx) sum += sample(sx, sy);
    return (sum + n / 2) / n;
}

TEST(Float16, ConvertsBothWays) {
    struct Case {
        float value;
        std::uint16_t half;
    };
    const Case cases[] = {
        {0.0f, 0x0000},      {-0.0f, 0x8000},     {1.0f, 0x3C00},       {-2.0f, 0xC000},
        {0.5f, 0x3800},      {65504.0f, 0x7BFF},  {6.1035156e-05f, 0x0400},  // smallest normal
        {5.9604645e-08f, 0x0001},                                            // smallest subnormal
        {std::numeric_limits<float>::infinity(), 0x7C00},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(floatToHalf(c.value), c.half) << c.value;
        EXPECT_EQ(halfToFloat(c.half), c.value) << c.half;
    }
    EXPECT_EQ(floatToHalf(1e6f), 0x7C00);          // beyond the range: infinity
    EXPECT_EQ(floatToHalf(1.0f + 1.0f / 4096), 0x3C00);  // rounds to nearest even
    EXPECT_TRUE(std::isnan(halfToFloat(floatToHalf(std::numeric_limits<float>::quiet_NaN()))));
}

// A 3 x 2 buffer of numbered pixels, turned upright by each orientation and back.
TEST(Orientation, TurnsUprightAndBack) {
    auto buffer = PixelBuffer::make(3, 2, PixelFormat::bgra8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) buffer->row(y)[x * 4] = static_cast<std::uint8_t>(1 + y * 3 + x);
    // Stored:  1 2 3
    //          4 5 6
    struct Case {
        Orientation orientation;
        std::vector<std::vector<int>> shown;
    };
    const Case cases[] = {
        {Orientation::up, {{1, 2, 3}, {4, 5, 6}}},
        {Orientation::upMirrored, {{3, 2, 1}, {6, 5, 4}}},
        {Orientation::down, {{6, 5, 4}, {3, 2, 1}}},
        {Orientation::downMirrored, {{4, 5, 6}, {1, 2, 3}}},
        {Orientation::leftMirrored, {{1, 4}, {2, 5}, {3, 6}}},
        {Orientation::right, {{4, 1}, {5, 2}, {6, 3}}},
        {Orientation::rightMirrored, {{6, 3}, {5, 2}, {4, 1}}},
        {Orientation::left, {{3, 6}, {2, 5}, {1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        auto upright = orientedUpright(buffer, c.orientation);
        ASSERT_EQ(upright->height(), static_cast<int>(c.shown.size()));
        ASSERT_EQ(upright->width(), static_cast<int>(c.shown[0].size()));
        for (int y = 0; y < upright->height(); ++y)
            for (int x = 0; x < upright->width(); ++x) EXPECT_EQ(upright->row(y)[x * 4], c.shown[y][x]) << x << "," << y;
        auto back = orientedStored(upright, c.orientation);
        EXPECT_TRUE(std::equal(back->data(), back->data() + back->size(), buffer->data()));
    }
    EXPECT_FALSE(orientationFromRaw(0));
    EXPECT_FALSE(orientationFromRaw(9));
}

TEST(BitmapConversion, KeepsPremultipliedPixelsBothWays) {
    gfx::Bitmap bitmap(4, 3, 2.0);
    bitmap.setPixel(1, 2, {200, 100, 50, 128});
    bitmap.setPixel(3, 0, {10, 20, 30, 255});
    auto image = imageFromBitmap(bitmap);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelFormat(), PixelFormat::bgra8);
    EXPECT_EQ(pixelRGBA(image->pixelBuffer(), 3, 0), (std::array<int, 4>{10, 20, 30, 255}));
    auto back = bitmapFromImage(*image, 2.0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->scale(), 2.0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(back->pixel(x, y), bitmap.pixel(x, y)) << x << "," << y;
    EXPECT_FALSE(imageFromBitmap(gfx::Bitmap()));
    // 16-bit pictures are rounded; depth maps are no picture.
    auto wide = bitmapFromImage(*picture16(2, 1, PixelFormat::rgb48));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->pixel(1, 0).r, (value16(1, 0, 0) * 255 + 32767) / 65535);
    EXPECT_FALSE(bitmapFromImage(*Image::make(depthMap(2, 2, PixelFormat::depthFloat16)->sharedDepthDataMap())));
}

TEST(TypeIdentifier, SniffsTheFiveFormats) {
    using foundation::Bytes;
    auto bytes = [](std::string_view text) { return Bytes(text.begin(), text.end()); };
    // A TIFF's first directory with one entry: DNGVersion (0xC612) makes it a DNG.
    const Bytes dng = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0xC6, 1, 0, 4, 0, 0, 0, 1, 4, 0, 0, 0, 0, 0, 0};
    Bytes tiff = dng;
    tiff[10] = 0x00;
    tiff[11] = 0x01;  // ImageWidth instead
    const std::pair<Bytes, std::optional<std::string>> cases[] = {
        {bytes("\xFF\xD8\xFF\xE0...."), type::jpeg},
        {bytes("\x89PNG\r\n\x1A\n...."), type::png},
        {tiff, type::tiff},
        {dng, type::dng},
        {bytes(std::string_view("MM\0*\0\0\0\x08", 8)), type::tiff},
        {bytes(std::string_view("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24)), type::heic},
        {bytes(std::string_view("\0\0\0\x18" "ftypmif1\0\0\0\0mif1heic", 24)), type::heic},
        {bytes(std::string_view("\0\0\0\x18" "ftypavif\0\0\0\0mif1avif", 24)), std::nullopt},
        {bytes("GIF89a"), std::nullopt},
        {Bytes{}, std::nullopt},
        {bytes("II*"), std::nullopt},
    };
    for (const auto& [data, expected] : cases) EXPECT_EQ(type::sniff(data), expected) << data.size();
}

// One reading of a file's first bytes serves the library, which keeps every type it knows, and
// the decoder, which takes an ISO base media file as HEIC exactly when it names an HEVC brand.
TEST(TypeIdentifier, TheLibraryAndTheDecoderReadOneSignature) {
    using foundation::Bytes;
    auto box = [](std::string_view majorAndCompatible) {
        std::string text = std::string("\0\0\0", 3) + static_cast<char>(8 + majorAndCompatible.size()) + "ftyp";
        text += majorAndCompatible;
        return Bytes(text.begin(), text.end());
    };
    // A TIFF header whose first directory is at offset 0, where the header itself lies: no DNG.
    const Bytes noDirectory = {'I', 'I', 42, 0, 0, 0, 0, 0, 1, 0, 0x12, 0xC6, 1, 0, 4, 0, 0, 0, 1, 4, 0, 0, 0, 0};
    struct Case {
        const char* what;
        Bytes data;
        std::optional<FileType> library;
        std::optional<std::string> decoder;
    };
    const Case cases[] = {
        {"HEIC brand", box(std::string_view("heic\0\0\0\0mif1", 12)), FileType::heic, type::heic},
        {"generic brand naming HEVC", box(std::string_view("mif1\0\0\0\0heic", 12)), FileType::heif, type::heic},
        {"generic brand naming no HEVC", box(std::string_view("mif1\0\0\0\0avif", 12)), FileType::heif, std::nullopt},
        {"HEVC sequence", box(std::string_view("hevc\0\0\0\0msf1", 12)), FileType::mpeg4, type::heic},
        {"QuickTime", box(std::string_view("qt  \0\0\0\0qt  ", 12)), FileType::quickTimeMovie, std::nullopt},
        {"MPEG-4", box(std::string_view("isom\0\0\0\0mp41", 12)), FileType::mpeg4, std::nullopt},
        {"box cut after its brand", box("heic"), FileType::heic, std::nullopt},
        {"TIFF without a directory", noDirectory, FileType::tiff, type::tiff},
        {"nothing known", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(type::sniffFileType(c.data), c.library);
        EXPECT_EQ(type::sniff(c.data), c.decoder);
    }
}

// The signature alone names a TIFF from its first four bytes; telling a DNG from a TIFF, and
// taking a TIFF for one, needs its directory's offset, which the full reading asks for.
TEST(TypeIdentifier, TheSignatureAloneStopsAtTheTiffHeader) {
    using foundation::Bytes;
    // A TIFF header, then a first directory at offset 8 with one entry: the DNGVersion tag.
    const Bytes dng = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0xC6, 0x12, 0, 1, 0, 0, 0, 4, 1, 4, 0, 0};
    const Bytes bareHeader = {'I', 'I', 42, 0};
    EXPECT_EQ(type::signatureFileType(dng), FileType::tiff);
    EXPECT_TRUE(type::isDng(dng));
    EXPECT_EQ(type::sniffFileType(dng), FileType::dng);
    EXPECT_EQ(type::signatureFileType(bareHeader), FileType::tiff);
    EXPECT_FALSE(type::isDng(bareHeader));
    EXPECT_EQ(type::sniffFileType(bareHeader), std::nullopt);
    const Bytes cutDirectory(dng.begin(), dng.begin() + 12);
    EXPECT_FALSE(type::isDng(cutDirectory));
    EXPECT_EQ(type::sniffFileType(cutDirectory), FileType::tiff);
}

TEST(PropertyMerging, MergesNestedDictionariesKeyByKey) {
    using foundation::Value;
    using foundation::ValueDictionary;
    const ValueDictionary base{{"PixelWidth", 10},
                               {"{TIFF}", ValueDictionary{{"Make", "A"}, {"Software", "old"}}},
                               {"{GPS}", ValueDictionary{{"Latitude", 1.0}}}};
    const ValueDictionary changes{{"{TIFF}", ValueDictionary{{"Software", "new"}, {"Copyright", "me"}}},
                                  {"{GPS}", "not a dictionary"},
                                  {"Orientation", 6}};
    const ValueDictionary merged = mergedProperties(base, changes);
    EXPECT_EQ(merged.keys(), (std::vector<std::string>{"PixelWidth", "{TIFF}", "{GPS}", "Orientation"}));
    EXPECT_EQ(Value(merged)["{TIFF}"], (Value(ValueDictionary{{"Make", "A"}, {"Software", "new"}, {"Copyright", "me"}})));
    EXPECT_EQ(Value(merged)["{GPS}"].stringValue(), "not a dictionary");
}

TEST(PixelBuffer, RefusesImpossibleSizes) {
    for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{70000, 1}, std::pair{40000, 40000}}) {
        EXPECT_FALSE(PixelBuffer::make(w, h, PixelFormat::bgra8)) << w << " x " << h;
        const auto size = PixelBuffer::checkSize(w, h);
        ASSERT_FALSE(size) << w << " x " << h;
        EXPECT_FALSE(size.error().empty());
    }
    auto buffer = PixelBuffer::make(5, 3, PixelFormat::rgb48);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->bytesPerRow(), 30u);
    EXPECT_EQ(buffer->size(), 90u);
    EXPECT_FALSE(buffer->bayerLayout());
    EXPECT_EQ(pixelFormatFromRaw(0x42475241), PixelFormat::bgra8);
    EXPECT_FALSE(pixelFormatFromRaw(0x12345678));
    const auto depth = DepthData::make(buffer);
    ASSERT_FALSE(depth);
    EXPECT_NE(depth.error().find("RGB48"), std::string::npos) << depth.error();
}

// Each pixel of the half-size copy is the rounded mean of its 2 x 2: every width that the wide and
// narrow loops and their leftovers meet, odd sides (the last row or column left out), and a
// side of one pixel (which stands in for its missing neighbour). A large picture runs in bands.
TEST(HalfSized, EachPixelIsTheRoundedMeanOfItsTwoByTwo) {
    struct Case {
        int width, height;
    };
    const Case cases[] = {{1, 1}, {1, 5}, {5, 1}, {2, 2}, {3, 3}, {7, 3}, {16, 4}, {17, 9},
                          {33, 2}, {64, 3}, {131, 7}, {2400, 1800}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.width) + " x " + std::to_string(test.height));
        auto frame = PixelBuffer::make(test.width, test.height, PixelFormat::bgra8);
        for (std::size_t i = 0; i < frame->size(); ++i)
            frame->data()[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
        const auto half = halfSized(*frame);
        ASSERT_TRUE(half);
        const int width = std::max(1, test.width / 2), height = std::max(1, test.height / 2);
        ASSERT_EQ(half->width(), width);
        ASSERT_EQ(half->height(), height);
        int mismatches = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c) {
                    const int y0 = 2 * y, y1 = std::min(2 * y + 1, test.height - 1);
                    const int x0 = 2 * x, x1 = std::min(2 * x + 1, test.width - 1);
                    const unsigned sum = frame->row(y0)[x0 * 4 + c] + frame->row(y0)[x1 * 4 + c] +
                                         frame->row(y1)[x0 * 4 + c] + frame->row(y1)[x1 * 4 + c];
                    mismatches += half->row(y)[x * 4 + c] != (sum + 2) / 4;
                }
        EXPECT_EQ(mismatches, 0);
    }
}

// A large picture is reduced in bands of rows on several threads: every output pixel is still the
// rounded mean of exactly its box of input pixels (large pages asked for or not).
// Each output pixel is the rounded mean of its block, the blocks' edges at x * width / output
// width (and likewise down): whole blocks, and blocks of uneven sizes as a camera's still gives; a
// grid cell's picture from a kept one (blocks of one or two pixels each way); blocks of more than
// 65,536 pixels; and blocks all white, the largest sums a block has.
TEST(ScaledToFit, LargePictureIsTheBoxMeanOfEveryBlock) {
    struct Case {
        int width, height, side, outWidth, outHeight;
        // Every sample's value, or -1 for a pattern of varied values.
        int fill = -1;
    };
    for (const Case& test : {Case{2400, 1800, 100, 100, 75}, Case{4032, 3024, 320, 320, 240}, Case{1001, 333, 97, 97, 32},
                             Case{683, 512, 516, 516, 387}, Case{600, 600, 2, 2, 2}, Case{700, 520, 3, 3, 2, 255},
                             Case{4032, 3024, 516, 516, 387, 255}}) {
        SCOPED_TRACE(std::to_string(test.width) + " x " + std::to_string(test.height) + " to " + std::to_string(test.side) +
                     (test.fill >= 0 ? " filled" : ""));
        auto buffer = PixelBuffer::make(test.width, test.height, PixelFormat::bgra8);
        ASSERT_TRUE(buffer);
        for (int y = 0; y < test.height; ++y)
            for (int x = 0; x < test.width; ++x)
                for (int c = 0; c < 4; ++c)
                    buffer->row(y)[x * 4 + c] = static_cast<std::uint8_t>(
                        test.fill >= 0 ? test.fill : (x * 7 + y * 13 + c * 61 + (x * y) % 29) & 0xFF);
        const auto small = scaledToFit(buffer, test.side);
        ASSERT_TRUE(small);
        ASSERT_EQ(small->width(), test.outWidth);
        ASSERT_EQ(small->height(), test.outHeight);
        int mismatches = 0;
        for (int y = 0; y < test.outHeight; ++y)
            for (int x = 0; x < test.outWidth; ++x)
                for (int c = 0; c < 4; ++c)
                    mismatches += small->row(y)[x * 4 + c] !=
                                  roundedBlockMean(test.width, test.height, test.outWidth, test.outHeight, x, y,
                                                   [&](int sx, int sy) { return buffer->row(sy)[sx * 4 + c]; });
        EXPECT_EQ(mismatches, 0);
    }
}

// A decoder's red, green and blue planes are reduced as interleaved pixels are: every output
// pixel the rounded mean of its block in each plane, put in BGRA order and opaque, for whole
// blocks, blocks of uneven sizes, blocks of more than 65,536 pixels and planes whose rows are
// padded.
TEST(ScaledToFit, PlanesAreTheBoxMeanOfEveryBlockInBGRAOrder) {
    struct Case {
        int width, height, side, outWidth, outHeight, padding;
    };
    for (const Case& test : {Case{2400, 1800, 100, 100, 75, 0}, Case{1001, 333, 97, 97, 32, 7}, Case{63, 47, 16, 16, 12, 1},
                             Case{600, 600, 2, 2, 2, 3}}) {
        SCOPED_TRACE(std::to_string(test.width) + " x " + std::to_string(test.height) + " to " + std::to_string(test.side));
        const int stride = test.width + test.padding;
        std::array<std::vector<std::uint8_t>, 3> samples;
        PlanarPicture picture;
        picture.width = test.width;
        picture.height = test.height;
        for (std::size_t p = 0; p < 3; ++p) {
            samples[p].resize(std::size_t(stride) * test.height);
            for (int y = 0; y < test.height; ++y)
                for (int x = 0; x < test.width; ++x)
                    samples[p][std::size_t(y) * stride + x] = static_cast<std::uint8_t>((x * 7 + y * 13 + int(p) * 61 + (x * y) % 29) & 0xFF);
            picture.planes[p] = {samples[p].data(), stride};
        }
        const auto small = scaledToFit(picture, test.side);
        ASSERT_TRUE(small);
        ASSERT_EQ(small->width(), test.outWidth);
        ASSERT_EQ(small->height(), test.outHeight);
        int mismatches = 0;
        for (int y = 0; y < test.outHeight; ++y) {
            for (int x = 0; x < test.outWidth; ++x) {
                for (std::size_t p = 0; p < 3; ++p) {
                    // Red, green, blue into BGRA.
                    mismatches += small->row(y)[x * 4 + 2 - int(p)] !=
                                  roundedBlockMean(test.width, test.height, test.outWidth, test.outHeight, x, y,
                                                   [&](int sx, int sy) { return samples[p][std::size_t(sy) * stride + sx]; });
                }
                mismatches += small->row(y)[x * 4 + 3] != 255;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}


// A RAW picture's quick look: each output pixel is one 2 x 2 cell of the mosaic, each colour the
// mean of its sites there (rounded down), through the sRGB curve between the black and white
// levels; a mosaic one site wide or high repeats its last site. Every pattern, odd sizes, levels
// that clip, and a white level at or under the black level.
TEST(BayerPreview, EachPixelIsItsCellsMeanPerColour) {
    struct Case {
        int width, height;
        CfaPattern pattern;
        std::uint16_t black, white;
    };
    const Case cases[] = {
        {64, 48, CfaPattern::rggb, 0, 16383},    {65, 49, CfaPattern::grbg, 512, 16383},
        {4032, 8, CfaPattern::gbrg, 64, 4095},   {33, 17, CfaPattern::bggr, 0, 65535},
        {1, 9, CfaPattern::rggb, 0, 1023},       {9, 1, CfaPattern::grbg, 16, 1023},
        {10, 6, CfaPattern::gbrg, 900, 900},     {10, 6, CfaPattern::bggr, 1000, 200},
    };
    const auto encode = [](double linear) {
        linear = std::clamp(linear, 0.0, 1.0);
        const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
        return static_cast<int>(std::lround(v * 255));
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.width) + " x " + std::to_string(test.height) + " pattern " +
                     std::to_string(static_cast<int>(test.pattern)));
        auto mosaic = PixelBuffer::make(test.width, test.height, PixelFormat::bayer16);
        ASSERT_TRUE(mosaic);
        const BayerLayout layout{test.pattern, test.black, test.white};
        mosaic->setBayerLayout(layout);
        const auto site = [&](int x, int y) {
            std::uint16_t v;
            std::memcpy(&v, mosaic->row(y) + 2 * x, 2);
            return v;
        };
        for (int y = 0; y < test.height; ++y)
            for (int x = 0; x < test.width; ++x) {
                // Values across the whole range, above the white level too.
                const std::uint16_t v = static_cast<std::uint16_t>((x * 2654435761u + y * 40503u) >> 7);
                std::memcpy(mosaic->row(y) + 2 * x, &v, 2);
            }
        const auto preview = bayerPreview(*mosaic);
        ASSERT_TRUE(preview);
        const int w = std::max(1, test.width / 2), h = std::max(1, test.height / 2);
        ASSERT_EQ(preview->width(), w);
        ASSERT_EQ(preview->height(), h);
        const double range = std::max(1, test.white - test.black);
        int mismatches = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned sum[3] = {0, 0, 0}, count[3] = {0, 0, 0};
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const int c = layout.colorAt(2 * x + dx, 2 * y + dy);
                        sum[c] += site(std::min(2 * x + dx, test.width - 1), std::min(2 * y + dy, test.height - 1));
                        ++count[c];
                    }
                const std::uint8_t* pixel = preview->row(y) + 4 * x;
                for (int c = 0; c < 3; ++c) {
                    const unsigned mean = count[c] ? sum[c] / count[c] : 0;
                    mismatches += pixel[2 - c] != encode((double(mean) - test.black) / range);
                }
                mismatches += pixel[3] != 255;
            }
        EXPECT_EQ(mismatches, 0);
    }
}

}  // namespace
}  // namespace pixel_operations_tests
