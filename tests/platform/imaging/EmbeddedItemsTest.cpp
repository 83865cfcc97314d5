// What a file carries besides its picture for the readers that show it: a thumbnail where one is
// asked for (the JPEG's Exif thumbnail, the HEIF's thumbnail item, the DNG's preview), each
// decodable and showing the picture; a depth image turned like its picture; and the statement
// that the colours are sRGB.
#include "platform/imaging/DepthData.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <libheif/heif.h>
#include <libraw/libraw.h>

#include <algorithm>
#include <memory>
#include <string>

namespace embedded_items_tests {

using namespace imaging;
using namespace imaging_test;

namespace {

foundation::Bytes encode(const char* type, std::shared_ptr<const Image> picture, foundation::ValueDictionary properties,
                         std::shared_ptr<const DepthData> depth = nullptr) {
    auto destination = ImageDestination::createWithData(type).valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(std::move(picture), properties)) << destination->error();
    if (depth) { EXPECT_TRUE(destination->addDepthData(std::move(depth))); }
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

foundation::ValueDictionary withThumbnail(int side, int orientation = 1) {
    return {{property::thumbnailMaxPixelSize, side},
            {property::orientation, orientation},
            {property::tiff::dictionary, foundation::ValueDictionary{{property::tiff::make, "Orvela"}}},
            {property::exif::dictionary, foundation::ValueDictionary{{property::exif::isoSpeedRatings, 100}}}};
}

// The top-left block of the picture shows in the thumbnail's top-left corner.
void expectFirstBlock(const PixelBuffer& thumbnail, int tolerance) {
    const auto got = pixelRGBA(thumbnail, 1, 1);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], blockColor(0, 0)[c], tolerance) << "channel " << c;
}

struct Heif {
    heif_context* context = heif_context_alloc();
    heif_image_handle* primary = nullptr;
    explicit Heif(const foundation::Bytes& data) {
        EXPECT_EQ(heif_context_read_from_memory_without_copy(context, data.data(), data.size(), nullptr).code,
                  heif_error_Ok);
        EXPECT_EQ(heif_context_get_primary_image_handle(context, &primary).code, heif_error_Ok);
    }
    ~Heif() {
        heif_image_handle_release(primary);
        heif_context_free(context);
    }
};

TEST(EmbeddedThumbnail, JpegCarriesAnExifThumbnailThatShowsThePicture) {
    if (!toolAvailable("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    const auto path = outputDir() / "thumbnail.jpg";
    writeFile(path, encode(type::jpeg, blockPicture(320, 240), withThumbnail(80)));
    const auto extracted = outputDir() / "extracted.jpg";
    int exitCode = -1;
    runTool("exiftool -b -ThumbnailImage '" + path.string() + "' > '" + extracted.string() + "'", &exitCode);
    ASSERT_EQ(exitCode, 0);
    const auto thumbnailResult = ImageSource::create(readFile(extracted));
    ASSERT_TRUE(thumbnailResult) << thumbnailResult.error();
    const auto& thumbnail = *thumbnailResult;
    EXPECT_EQ(thumbnail->type(), type::jpeg);
    const auto image = thumbnail->image(0).valueOr(nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 80);
    EXPECT_EQ(image->height(), 60);
    expectFirstBlock(image->pixelBuffer(), 24);
    // The picture itself is as before.
    const auto source = ImageSource::create(readFile(path)).valueOr(nullptr);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->image(0).value()->width(), 320);
}

TEST(EmbeddedThumbnail, HeifCarriesAThumbnailItemTurnedLikeThePicture) {
    const foundation::Bytes data = encode(type::heic, blockPicture(320, 240), withThumbnail(80, 6));
    writeFile(outputDir() / "thumbnail.heic", data);
    Heif file(data);
    ASSERT_NE(file.primary, nullptr);
    ASSERT_EQ(heif_image_handle_get_number_of_thumbnails(file.primary), 1);
    heif_item_id id = 0;
    ASSERT_EQ(heif_image_handle_get_list_of_thumbnail_IDs(file.primary, &id, 1), 1);
    heif_image_handle* thumbnail = nullptr;
    ASSERT_EQ(heif_image_handle_get_thumbnail(file.primary, id, &thumbnail).code, heif_error_Ok);
    // Shown turned a quarter, as the picture is (the picture shows 240 x 320).
    EXPECT_EQ(heif_image_handle_get_width(file.primary), 240);
    EXPECT_EQ(heif_image_handle_get_width(thumbnail), 60);
    EXPECT_EQ(heif_image_handle_get_height(thumbnail), 80);
    heif_image* decoded = nullptr;
    EXPECT_EQ(heif_decode_image(thumbnail, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code,
              heif_error_Ok);
    heif_image_release(decoded);
    heif_image_handle_release(thumbnail);
}

TEST(EmbeddedThumbnail, DngCarriesAJpegPreviewThatLibRawTakes) {
    const foundation::Bytes dng =
        encode(type::dng, bayerPicture(160, 96, BayerLayout{CfaPattern::rggb, 0, 4095}), withThumbnail(40));
    auto raw = std::make_unique<LibRaw>();
    ASSERT_EQ(raw->open_buffer(const_cast<std::uint8_t*>(dng.data()), dng.size()), LIBRAW_SUCCESS);
    ASSERT_EQ(raw->unpack_thumb(), LIBRAW_SUCCESS);
    EXPECT_EQ(raw->imgdata.thumbnail.tformat, LIBRAW_THUMBNAIL_JPEG);
    EXPECT_EQ(raw->imgdata.thumbnail.twidth, 40);
    EXPECT_EQ(raw->imgdata.thumbnail.theight, 24);
    const foundation::Bytes jpeg(raw->imgdata.thumbnail.thumb,
                                 raw->imgdata.thumbnail.thumb + raw->imgdata.thumbnail.tlength);
    const auto previewResult = ImageSource::create(jpeg);
    ASSERT_TRUE(previewResult) << previewResult.error();
    const auto& preview = *previewResult;
    ASSERT_TRUE(preview->image(0).valueOr(nullptr));
    EXPECT_EQ(preview->image(0).value()->width(), 40);
    // The RAW picture is still the one read back, and still develops.
    const auto sourceResult = ImageSource::create(dng);
    ASSERT_TRUE(sourceResult) << sourceResult.error();
    const auto& source = *sourceResult;
    EXPECT_EQ(source->properties(0)->find(property::pixelWidth)->intValue(), 160);
    ASSERT_EQ(raw->unpack(), LIBRAW_SUCCESS);
    EXPECT_EQ(raw->imgdata.sizes.raw_width, 160);
    EXPECT_EQ(raw->dcraw_process(), LIBRAW_SUCCESS);
}

// Without the property, and for a picture already that small, no thumbnail is written.
TEST(EmbeddedThumbnail, NoneUnlessAskedAndSmaller) {
    for (const int side : {0, 400}) {
        SCOPED_TRACE(side);
        Heif file(encode(type::heic, blockPicture(320, 240), withThumbnail(side)));
        EXPECT_EQ(heif_image_handle_get_number_of_thumbnails(file.primary), 0);
        auto raw = std::make_unique<LibRaw>();
        const foundation::Bytes dng =
            encode(type::dng, bayerPicture(64, 48, BayerLayout{CfaPattern::rggb, 0, 4095}), withThumbnail(0));
        ASSERT_EQ(raw->open_buffer(const_cast<std::uint8_t*>(dng.data()), dng.size()), LIBRAW_SUCCESS);
        EXPECT_NE(raw->unpack_thumb(), LIBRAW_SUCCESS);
    }
}

// The depth image is stored as the picture is and carries the same turn, so that viewers that
// turn the picture turn its depth with it; read back, it is as stored, mirrored turns (the front
// camera's) included.
TEST(DepthImage, TurnsWithThePicture) {
    for (const int orientation : {1, 2, 3, 5, 6, 7, 8}) {
        SCOPED_TRACE(orientation);
        const foundation::Bytes data = encode(type::heic, blockPicture(64, 48), withThumbnail(0, orientation),
                                              depthMap(32, 24, PixelFormat::disparityFloat16));
        Heif file(data);
        heif_item_id id = 0;
        ASSERT_EQ(heif_image_handle_get_list_of_depth_image_IDs(file.primary, &id, 1), 1);
        heif_image_handle* depth = nullptr;
        ASSERT_EQ(heif_image_handle_get_depth_image_handle(file.primary, id, &depth).code, heif_error_Ok);
        const bool quarter = orientation >= 5;
        EXPECT_EQ(heif_image_handle_get_width(file.primary), quarter ? 48 : 64);
        EXPECT_EQ(heif_image_handle_get_width(depth), quarter ? 24 : 32);
        EXPECT_EQ(heif_image_handle_get_height(depth), quarter ? 32 : 24);
        heif_image_handle_release(depth);
        const auto read = ImageSource::create(data).value()->depthData(0).valueOr(nullptr);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->depthDataMap().width(), 32);
        EXPECT_EQ(read->depthDataMap().height(), 24);
    }
}

// PNG says sRGB in its own chunk (before the picture data); HEIF in its colour box.
TEST(ColourStatement, PngAndHeifSaySRGB) {
    const foundation::Bytes png = encode(type::png, blockPicture(32, 32), {});
    const std::string text(png.begin(), png.end());
    const auto chunk = text.find("sRGB");
    ASSERT_NE(chunk, std::string::npos);
    EXPECT_LT(chunk, text.find("IDAT"));
    Heif heif(encode(type::heic, blockPicture(64, 64), withThumbnail(16)));
    heif_color_profile_nclx* nclx = nullptr;
    ASSERT_EQ(heif_image_handle_get_nclx_color_profile(heif.primary, &nclx).code, heif_error_Ok);
    EXPECT_EQ(nclx->color_primaries, heif_color_primaries_ITU_R_BT_709_5);
    EXPECT_EQ(nclx->transfer_characteristics, heif_transfer_characteristic_IEC_61966_2_1);
    EXPECT_TRUE(nclx->full_range_flag);
    heif_nclx_color_profile_free(nclx);
}

}  // namespace

}  // namespace embedded_items_tests
