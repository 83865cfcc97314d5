// Each format encodes a synthetic picture and decodes it back: block centres within the codec's
// tolerance, 16-bit samples exact where the format keeps them, transparency where it has alpha,
// Bayer data and its layout exact in DNG.
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace codec_round_trip_tests {

using namespace imaging;
using namespace imaging_test;

namespace {

struct Format {
    const char* name;
    const char* type;
    int tolerance;  // per 8-bit component at block centres
    friend void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }
};

foundation::Bytes encode(const char* type, std::shared_ptr<const Image> image,
                         const foundation::ValueDictionary& properties = {}) {
    auto destination = ImageDestination::createWithData(type).valueOr(nullptr);
    EXPECT_TRUE(destination);
    if (!destination) return {};
    EXPECT_TRUE(destination->addImage(std::move(image), properties)) << destination->error();
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

class CodecRoundTrip : public ::testing::TestWithParam<Format> {};

TEST_P(CodecRoundTrip, BlockCentresSurvive) {
    const Format format = GetParam();
    // An even size, and an odd one that does not fill whole coding blocks.
    for (const auto& [width, height] : {std::pair{80, 48}, std::pair{67, 45}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const foundation::Bytes bytes = encode(format.type, blockPicture(width, height));
        const auto sourceResult = ImageSource::create(bytes);
        ASSERT_TRUE(sourceResult) << sourceResult.error();
        const auto& source = *sourceResult;
        EXPECT_EQ(source->type(), format.type);
        EXPECT_EQ(source->count(), 1u);
        auto properties = source->properties(0);
        ASSERT_TRUE(properties) << properties.error();
        EXPECT_EQ((*properties)[property::pixelWidth].intValue(), width);
        EXPECT_EQ((*properties)[property::pixelHeight].intValue(), height);
        EXPECT_EQ((*properties)[property::depth].intValue(), 8);
        EXPECT_EQ((*properties)[property::hasAlpha].boolValue(), false);
        const auto imageResult = source->image(0);
        ASSERT_TRUE(imageResult) << imageResult.error();
        const auto& image = *imageResult;
        ASSERT_EQ(image->pixelFormat(), PixelFormat::bgra8);
        ASSERT_EQ(image->width(), width);
        ASSERT_EQ(image->height(), height);
        for (int by = 0; by * 16 + 8 < height; ++by)
            for (int bx = 0; bx * 16 + 8 < width; ++bx) {
                const auto expected = blockColor(bx, by);
                const auto got = pixelRGBA(image->pixelBuffer(), bx * 16 + 8, by * 16 + 8);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(got[c], expected[c], format.tolerance) << "block " << bx << "," << by << " channel " << c;
                EXPECT_EQ(got[3], 255);
            }
        savePreview(*image, std::string(format.name) + "-" + std::to_string(width));
    }
}

TEST_P(CodecRoundTrip, ThumbnailFitsAndKeepsColours) {
    const Format format = GetParam();
    const foundation::Bytes bytes = encode(format.type, blockPicture(160, 96));
    auto source = ImageSource::create(bytes).valueOr(nullptr);
    ASSERT_TRUE(source);
    const auto thumbnailResult = source->thumbnail(0, 40);
    ASSERT_TRUE(thumbnailResult) << thumbnailResult.error();
    const auto& thumbnail = *thumbnailResult;
    EXPECT_EQ(thumbnail->width(), 40);
    EXPECT_EQ(thumbnail->height(), 24);
    // The top-left block covers the thumbnail's first 4 x 4 pixels.
    const auto got = pixelRGBA(thumbnail->pixelBuffer(), 1, 1);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], blockColor(0, 0)[c], format.tolerance + 4);
    // Never enlarged.
    auto full = source->thumbnail(0, 1000).valueOr(nullptr);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->width(), 160);
}

INSTANTIATE_TEST_SUITE_P(Formats, CodecRoundTrip,
                         ::testing::Values(Format{"jpeg", type::jpeg, 8}, Format{"heif", type::heic, 12},
                                           Format{"png", type::png, 0}, Format{"tiff", type::tiff, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// A picture that compresses badly (noise at the highest quality) outgrows the encoder's first
// guess at the file's size several times over: the file is still whole, ends where it should,
// and decodes to the picture.
TEST(CodecRoundTripJpeg, NoiseOutgrowingTheFirstGuessStaysWhole) {
    constexpr int kWidth = 256, kHeight = 192;
    auto buffer = PixelBuffer::make(kWidth, kHeight, PixelFormat::bgra8);
    ASSERT_TRUE(buffer);
    std::uint32_t state = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Grey noise: all of it in the luma the encoder keeps at full resolution.
            state = state * 1664525u + 1013904223u;
            for (int c = 0; c < 3; ++c) buffer->row(y)[x * 4 + c] = static_cast<std::uint8_t>(state >> 24);
            buffer->row(y)[x * 4 + 3] = 255;
        }
    const foundation::Bytes bytes =
        encode(type::jpeg, Image::make(buffer), {{property::lossyCompressionQuality, 1.0}});
    // Far more than a quarter of a byte per pixel: the output grew.
    ASSERT_GT(bytes.size(), static_cast<std::size_t>(kWidth * kHeight));
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);
    const auto sourceResult = ImageSource::create(bytes);
    ASSERT_TRUE(sourceResult) << sourceResult.error();
    const auto& source = *sourceResult;
    const auto imageResult = source->image(0);
    ASSERT_TRUE(imageResult) << imageResult.error();
    const auto& image = *imageResult;
    ASSERT_EQ(image->width(), kWidth);
    ASSERT_EQ(image->height(), kHeight);
    double difference = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                difference += std::abs(int(image->pixelBuffer().row(y)[x * 4 + c]) - int(buffer->row(y)[x * 4 + c]));
    EXPECT_LT(difference / (kWidth * kHeight * 3), 4.0);
}

// The coded data of a JPEG file: what follows its start-of-scan segment, end marker included.
foundation::Bytes scanOf(const foundation::Bytes& file) {
    std::size_t at = 2;
    while (at + 4 <= file.size() && file[at] == 0xFF) {
        const std::size_t length = (std::size_t(file[at + 2]) << 8) | file[at + 3];
        if (file[at + 1] == 0xDA) return foundation::Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 2 + length), file.end());
        at += 2 + length;
    }
    return {};
}

// libjpeg alone, in one pass, restarting after every row of blocks.
foundation::Bytes onePassWithRestarts(const PixelBuffer& pixels, int quality) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(pixels.width());
    info.image_height = static_cast<JDIMENSION>(pixels.height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.restart_in_rows = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    foundation::Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

// A large picture is encoded in bands at once and joined: its coded data is byte for byte what
// libjpeg writes in one pass with the same restarts, whatever the bands (heights that end inside
// a row of blocks, a first band whose header carries the metadata, restart numbers past 7), and
// the file reads back at its full size with its metadata.
TEST(CodecRoundTripJpeg, PictureEncodedInBandsIsOnePassWithRestarts) {
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{200, 1601}, {333, 800}, {64, 3000}, {120, 100}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        auto buffer = PixelBuffer::make(width, height, PixelFormat::bgra8);
        ASSERT_TRUE(buffer);
        std::uint32_t state = 99;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                state = state * 1664525u + 1013904223u;
                std::uint8_t* p = buffer->row(y) + x * 4;
                p[0] = static_cast<std::uint8_t>((x * 3 + (state >> 28)) & 0xFF);
                p[1] = static_cast<std::uint8_t>((y / 4 + (state >> 29)) & 0xFF);
                p[2] = static_cast<std::uint8_t>(((x ^ y) + (state >> 30)) & 0xFF);
                p[3] = 255;
            }
        const foundation::Bytes bytes = encode(
            type::jpeg, Image::make(buffer),
            {{property::lossyCompressionQuality, 0.9},
             {property::tiff::dictionary, foundation::ValueDictionary{{property::tiff::software, "Orvela"}}}});
        const foundation::Bytes reference = onePassWithRestarts(*buffer, 90);
        const foundation::Bytes scan = scanOf(bytes);
        ASSERT_FALSE(scan.empty());
        // Small pictures are encoded in one pass, without restarts.
        if (height >= 768) {
            EXPECT_TRUE(scan == scanOf(reference)) << "coded data differs: " << scan.size() << " against "
                                                   << scanOf(reference).size() << " bytes";
        }
        const auto sourceResult = ImageSource::create(bytes);
        ASSERT_TRUE(sourceResult) << sourceResult.error();
        const auto& source = *sourceResult;
        const foundation::Value properties(source->properties(0).valueOr(foundation::ValueDictionary{}));
        EXPECT_EQ(properties[property::pixelHeight].intValue(), height);
        EXPECT_EQ(properties[property::tiff::dictionary][property::tiff::software].stringValue(), "Orvela");
        const auto imageResult = source->image(0);
        ASSERT_TRUE(imageResult) << imageResult.error();
        const auto& image = *imageResult;
        EXPECT_EQ(image->width(), width);
        EXPECT_EQ(image->height(), height);
    }
}

// PNG and TIFF keep 16 bits per sample; JPEG and HEIF round them to 8.
TEST(CodecRoundTrip16, SixteenBitSamplesSurvive) {
    for (const PixelFormat input : {PixelFormat::rgba16, PixelFormat::rgb48})
        for (const char* type : {type::png, type::tiff}) {
            SCOPED_TRACE(std::string(type) + " from " + pixelFormatName(input));
            auto source = ImageSource::create(encode(type, picture16(33, 21, input))).valueOr(nullptr);
            ASSERT_TRUE(source);
            EXPECT_EQ((*source->properties(0))[property::depth].intValue(), 16);
            auto image = source->image(0).valueOr(nullptr);
            ASSERT_TRUE(image);
            ASSERT_EQ(image->pixelFormat(), PixelFormat::rgba16);
            int mismatches = 0;
            for (int y = 0; y < 21; ++y) {
                const auto* row = reinterpret_cast<const std::uint16_t*>(image->pixelBuffer().row(y));
                for (int x = 0; x < 33; ++x) {
                    for (int c = 0; c < 3; ++c) mismatches += row[x * 4 + c] != value16(x, y, c);
                    mismatches += row[x * 4 + 3] != 0xFFFF;
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    for (const char* type : {type::jpeg, type::heic}) {
        SCOPED_TRACE(type);
        auto source = ImageSource::create(encode(type, picture16(32, 32, PixelFormat::rgb48))).valueOr(nullptr);
        ASSERT_TRUE(source);
        auto image = source->image(0).valueOr(nullptr);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelFormat(), PixelFormat::bgra8);
    }
}

// Alpha survives where the format has it, straight in the file and premultiplied in memory.
// Most PNG readers ignore the eXIf orientation: a turned picture is stored as shown, with
// orientation 1 both at the top level and in the TIFF dictionary.
TEST(CodecRoundTripPng, ATurnedPictureIsStoredUpright) {
    const auto picture = blockPicture(48, 32);
    for (const int orientation : {1, 3, 6, 8, 5}) {
        SCOPED_TRACE(orientation);
        const foundation::ValueDictionary properties{
            {property::orientation, orientation},
            {property::tiff::dictionary, foundation::ValueDictionary{{property::tiff::orientation, orientation}}}};
        const auto source = ImageSource::create(encode(type::png, picture, properties)).valueOr(nullptr);
        ASSERT_TRUE(source);
        const auto decoded = source->image(0).valueOr(nullptr);
        ASSERT_TRUE(decoded);
        const auto expected = orientedUpright(picture->sharedPixelBuffer(),
                                              orientationFromRaw(static_cast<std::uint32_t>(orientation)).value());
        ASSERT_EQ(decoded->pixelBuffer().width(), expected->width());
        ASSERT_EQ(decoded->pixelBuffer().height(), expected->height());
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{expected->width() - 1, 0}, std::pair{3, expected->height() - 2}})
            EXPECT_EQ(pixelRGBA(decoded->pixelBuffer(), x, y), pixelRGBA(*expected, x, y)) << x << "," << y;
        auto read = source->properties(0);
        ASSERT_TRUE(read);
        EXPECT_EQ((*read)[property::orientation].intValue().value_or(1), 1);
    }
}

TEST(CodecRoundTripAlpha, TransparencySurvivesInPngAndTiff) {
    auto buffer = blockPicture(32, 16)->pixelBuffer().copy();
    // A half-transparent orange pixel (premultiplied) and a fully transparent one.
    std::uint8_t* p = buffer->row(3) + 5 * 4;
    p[0] = 0, p[1] = 50, p[2] = 100, p[3] = 128;
    std::uint8_t* q = buffer->row(10) + 20 * 4;
    q[0] = q[1] = q[2] = q[3] = 0;
    auto picture = Image::make(buffer);
    for (const char* type : {type::png, type::tiff}) {
        SCOPED_TRACE(type);
        auto source = ImageSource::create(encode(type, picture)).valueOr(nullptr);
        ASSERT_TRUE(source);
        EXPECT_EQ((*source->properties(0))[property::hasAlpha].boolValue(), true);
        auto image = source->image(0).valueOr(nullptr);
        ASSERT_TRUE(image);
        const std::uint8_t* got = image->pixelBuffer().row(3) + 5 * 4;
        EXPECT_EQ(got[3], 128);
        EXPECT_NEAR(got[2], 100, 1);
        EXPECT_NEAR(got[1], 50, 1);
        EXPECT_EQ(image->pixelBuffer().row(10)[20 * 4 + 3], 0);
        EXPECT_EQ(pixelRGBA(image->pixelBuffer(), 0, 0)[0], blockColor(0, 0)[0]);
    }
}

// A TIFF's rows are written a strip at a time: pictures of several strips, the last one short,
// come back exactly, in 8 and 16 bits.
TEST(CodecRoundTripTiff, PicturesOfSeveralStripsComeBackExactly) {
    struct Case {
        int width, height;
        PixelFormat format;
    };
    for (const Case& test : {Case{301, 700, PixelFormat::bgra8}, Case{150, 1000, PixelFormat::rgb48}, Case{5, 1, PixelFormat::bgra8}}) {
        SCOPED_TRACE(std::to_string(test.width) + " x " + std::to_string(test.height));
        auto buffer = PixelBuffer::make(test.width, test.height, test.format);
        for (std::size_t i = 0; i < buffer->size(); ++i) buffer->data()[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 11);
        if (test.format == PixelFormat::bgra8)
            for (std::size_t i = 3; i < buffer->size(); i += 4) buffer->data()[i] = 255;
        auto source = ImageSource::create(encode(type::tiff, Image::make(buffer))).valueOr(nullptr);
        ASSERT_TRUE(source);
        EXPECT_EQ((*source->properties(0))[property::hasAlpha].boolValue(), false);
        auto image = source->image(0).valueOr(nullptr);
        ASSERT_TRUE(image);
        const PixelBuffer& got = image->pixelBuffer();
        ASSERT_EQ(got.width(), test.width);
        ASSERT_EQ(got.height(), test.height);
        int mismatches = 0;
        for (int y = 0; y < test.height; ++y)
            for (int x = 0; x < test.width; ++x)
                for (int c = 0; c < 3; ++c) {
                    if (test.format == PixelFormat::bgra8) {
                        mismatches += got.row(y)[x * 4 + c] != buffer->row(y)[x * 4 + c];
                    } else {
                        // Read back as RGBA16.
                        const auto* in = reinterpret_cast<const std::uint16_t*>(buffer->row(y)) + x * 3;
                        const auto* out = reinterpret_cast<const std::uint16_t*>(got.row(y)) + x * 4;
                        mismatches += in[c] != out[c];
                    }
                }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(DngRoundTrip, BayerSamplesAndLayoutSurvive) {
    const BayerLayout layout{CfaPattern::gbrg, 64, 4095};
    const foundation::Bytes bytes = encode(type::dng, bayerPicture(64, 40, layout));
    const auto sourceResult = ImageSource::create(bytes);
    ASSERT_TRUE(sourceResult) << sourceResult.error();
    const auto& source = *sourceResult;
    EXPECT_EQ(source->type(), type::dng);
    EXPECT_EQ((*source->properties(0))[property::depth].intValue(), 16);
    const auto imageResult = source->image(0);
    ASSERT_TRUE(imageResult) << imageResult.error();
    const auto& image = *imageResult;
    ASSERT_EQ(image->pixelFormat(), PixelFormat::bayer16);
    EXPECT_EQ(image->pixelBuffer().bayerLayout(), layout);
    int mismatches = 0;
    for (int y = 0; y < 40; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(image->pixelBuffer().row(y));
        for (int x = 0; x < 64; ++x) mismatches += row[x] != bayerSample(x, y);
    }
    EXPECT_EQ(mismatches, 0);
    // A DNG's thumbnail is a rendering of its Bayer data.
    const auto thumbnailResult = source->thumbnail(0, 16);
    ASSERT_TRUE(thumbnailResult) << thumbnailResult.error();
    const auto& thumbnail = *thumbnailResult;
    EXPECT_EQ(thumbnail->pixelFormat(), PixelFormat::bgra8);
    EXPECT_EQ(thumbnail->width(), 16);
    EXPECT_EQ(thumbnail->height(), 10);
}

// Each CFA pattern is written as DNG's CFAPattern and read back as the same pattern.
TEST(DngRoundTrip, EveryPatternSurvives) {
    for (const CfaPattern pattern : {CfaPattern::rggb, CfaPattern::grbg, CfaPattern::gbrg, CfaPattern::bggr}) {
        auto source = ImageSource::create(encode(type::dng, bayerPicture(8, 8, BayerLayout{pattern, 0, 65535}))).valueOr(nullptr);
        ASSERT_TRUE(source);
        auto image = source->image(0).valueOr(nullptr);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelBuffer().bayerLayout()->pattern, pattern);
    }
}


// The properties read in place from a file are those its source gives, for every format; a file
// its source refuses gives none.
TEST(ImageSourceFile, PropertiesReadInPlaceAreTheSourcesOwn) {
    const foundation::ValueDictionary metadata{
        {property::tiff::dictionary, foundation::ValueDictionary{{property::tiff::model, "Simulated Phone"}}},
        {property::exif::dictionary, foundation::ValueDictionary{{property::exif::fNumber, 1.8}}},
    };
    for (const char* type : {type::jpeg, type::heic, type::png, type::tiff, type::dng}) {
        SCOPED_TRACE(type);
        const bool dng = std::string_view(type) == type::dng;
        const foundation::Bytes whole = encode(type, dng ? bayerPicture(64, 48, BayerLayout{}) : blockPicture(64, 48), metadata);
        const auto path = outputDir() / (std::string("properties-in-place.") + type);
        writeFile(path, whole);
        std::string found;
        const auto inPlace = ImageSource::propertiesOfFile(path, 0, &found);
        const auto source = ImageSource::create(whole).valueOr(nullptr);
        ASSERT_TRUE(source && inPlace);
        EXPECT_TRUE(*inPlace == *source->properties(0));
        EXPECT_EQ(found, type);

        const foundation::Bytes cut(whole.begin(), whole.begin() + 24);
        writeFile(path, cut);
        const auto cutInPlace = ImageSource::propertiesOfFile(path, 0);
        EXPECT_EQ(cutInPlace.ok(), ImageSource::create(cut).ok());
        ASSERT_FALSE(cutInPlace);
        EXPECT_FALSE(cutInPlace.error().empty());
    }
    const auto absent = ImageSource::propertiesOfFile(outputDir() / "absent.tiff", 0);
    ASSERT_FALSE(absent);
    EXPECT_NE(absent.error().find("absent.tiff"), std::string::npos) << absent.error();
}

}  // namespace

}  // namespace codec_round_trip_tests
