// A JPEG carries its depth map and mattes as auxiliary grey pictures after its own, listed in its
// multi-picture index: read back by our reader, found by an outside one (exiftool), turned as the
// picture is, kept through a copy, and a damaged index costs the depth, never the picture.
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/JpegAuxiliaryImages.h"
#include "platform/imaging/MatteType.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace jpeg_auxiliary_images_tests {

using namespace imaging;
using namespace imaging_test;

namespace {

// A matte whose grey falls from left to right.
std::shared_ptr<PixelBuffer> gradientMatte(int width, int height) {
    auto matte = PixelBuffer::make(width, height, PixelFormat::bgra8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = matte->row(y) + x * 4;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(255 - x * 255 / (width - 1));
            p[3] = 255;
        }
    return matte;
}

// A 64 x 48 JPEG turned a quarter (orientation 6), with a depth map and, if asked, two mattes.
foundation::Bytes jpegWithDepth(std::shared_ptr<const DepthData> depth, bool mattes = false) {
    auto destination = ImageDestination::createWithData(type::jpeg).valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(blockPicture(64, 48),
                                      {{property::orientation, 6}, {property::thumbnailMaxPixelSize, 16}}));
    EXPECT_TRUE(destination->addDepthData(std::move(depth))) << destination->error();
    if (mattes) {
        EXPECT_TRUE(destination->addMatte(MatteType::portraitEffects, gradientMatte(32, 24)));
        EXPECT_TRUE(destination->addMatte(MatteType::hair, gradientMatte(16, 12)));
    }
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

}  // namespace

TEST(JpegAuxiliaryImages, TheDepthMapComesBackWithItsTypeAndValuesInEveryFormat) {
    for (const PixelFormat format : {PixelFormat::depthFloat16, PixelFormat::depthFloat32,
                                     PixelFormat::disparityFloat16, PixelFormat::disparityFloat32}) {
        SCOPED_TRACE(pixelFormatName(format));
        const auto depth = depthMap(23, 17, format);
        const auto created = ImageSource::create(jpegWithDepth(depth));
        ASSERT_TRUE(created) << created.error();
        const auto& source = *created;
        EXPECT_EQ(source->count(), 1u);  // the depth map is no picture of its own
        const auto found = source->depthData(0);
        ASSERT_TRUE(found) << found.error();
        const auto& read = *found;
        ASSERT_TRUE(read);
        EXPECT_EQ(read->depthDataType(), format);
        ASSERT_EQ(read->depthDataMap().width(), 23);
        ASSERT_EQ(read->depthDataMap().height(), 17);
        const float low = depth->valueAt(22, 16);
        const float high = depth->valueAt(0, 0);
        // Within two 8-bit levels of the range (the grey picture is stored lossily), plus what a
        // half float rounds away.
        const float tolerance = 2 * std::fabs(high - low) / 255 + (bytesPerPixel(format) == 2 ? 4e-3f : 1e-6f);
        for (int y = 0; y < 17; y += 4)
            for (int x = 0; x < 23; x += 3)
                EXPECT_NEAR(read->valueAt(x, y), depth->valueAt(x, y), tolerance) << x << "," << y;
        // The picture, its metadata and its thumbnail are those of a JPEG without depth.
        const auto image = source->image(0).valueOr(nullptr);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), 64);
        EXPECT_EQ(source->properties(0)->find(property::orientation)->intValue(), 6);
        EXPECT_TRUE(source->thumbnail(0, 16));
    }
}

TEST(JpegAuxiliaryImages, MattesComeBackAsStored) {
    const auto source = ImageSource::create(jpegWithDepth(depthMap(8, 6, PixelFormat::disparityFloat16), true)).valueOr(nullptr);
    ASSERT_TRUE(source);
    for (const auto& [type, width] : {std::pair{MatteType::portraitEffects, 32}, std::pair{MatteType::hair, 16}}) {
        SCOPED_TRACE(matte_type::auxiliaryType(type));
        const auto found = source->matte(0, type);
        ASSERT_TRUE(found) << found.error();
        const auto& matte = *found;
        ASSERT_TRUE(matte);
        EXPECT_EQ(matte->width(), width);
        EXPECT_NEAR(matte->row(3)[1], 255, 3);
        EXPECT_NEAR(matte->row(3)[(width - 1) * 4 + 1], 0, 3);
    }
    const auto sky = source->matte(0, MatteType::sky);
    ASSERT_TRUE(sky) << sky.error();
    EXPECT_FALSE(*sky);
}

// exiftool lists the depth map as the file's second picture; extracted, it says the picture's
// orientation, so it shows turned as the picture shows.
TEST(JpegAuxiliaryImages, AnOutsideReaderFindsTheDepthMapTurnedAsThePicture) {
    if (!toolAvailable("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    const auto path = outputDir() / "depth.jpg";
    writeFile(path, jpegWithDepth(depthMap(32, 24, PixelFormat::disparityFloat16)));
    int exitCode = -1;
    const auto index = runTool("exiftool -s -n -NumberOfImages -MPImageType -Orientation '" + path.string() + "'", &exitCode);
    ASSERT_TRUE(index);
    EXPECT_EQ(exitCode, 0) << *index;
    EXPECT_NE(index->find("NumberOfImages                  : 2"), std::string::npos) << *index;
    const auto depthPath = outputDir() / "depth-extracted.jpg";
    ASSERT_TRUE(runTool("exiftool -b -MPImage2 '" + path.string() + "' > '" + depthPath.string() + "'"));
    const auto depth = runTool("exiftool -s -n -ImageWidth -ImageHeight -Orientation '" + depthPath.string() + "'");
    ASSERT_TRUE(depth);
    EXPECT_NE(depth->find("ImageWidth                      : 32"), std::string::npos) << *depth;
    EXPECT_NE(depth->find("Orientation                     : 6"), std::string::npos) << *depth;
    const auto validation = runTool("exiftool -validate -warning -a '" + path.string() + "'");
    ASSERT_TRUE(validation);
    EXPECT_NE(validation->find("Validate                        : OK"), std::string::npos) << *validation;
}

// A copy of the picture keeps its depth map and mattes.
TEST(JpegAuxiliaryImages, ACopyKeepsTheDepthMapAndMattes) {
    const auto original = ImageSource::create(jpegWithDepth(depthMap(8, 6, PixelFormat::depthFloat32), true)).valueOr(nullptr);
    ASSERT_TRUE(original);
    auto destination = ImageDestination::createWithData(type::jpeg).valueOr(nullptr);
    ASSERT_TRUE(destination->addImageFromSource(*original, 0, {{property::orientation, 6}})) << destination->error();
    ASSERT_TRUE(destination->finalize()) << destination->error();
    const auto copy = ImageSource::create(destination->data()).valueOr(nullptr);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->depthData(0).valueOr(nullptr));
    EXPECT_TRUE(copy->matte(0, MatteType::portraitEffects).valueOr(nullptr));
    EXPECT_TRUE(copy->matte(0, MatteType::hair).valueOr(nullptr));
}

// A file cut short inside its depth map, or whose index points past its end, still gives its
// picture; the depth map is simply not there.
TEST(JpegAuxiliaryImages, ADamagedIndexCostsTheDepthMapNotThePicture) {
    const auto whole = jpegWithDepth(depthMap(16, 12, PixelFormat::depthFloat32));
    const auto pictures = JpegAuxiliaryImages::find(whole);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.front().type, JpegAuxiliaryImages::kDepthType);
    EXPECT_EQ(pictures.front().offset + pictures.front().size, whole.size());
    const foundation::Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(pictures.front().offset + 20));
    const auto source = ImageSource::create(cut).valueOr(nullptr);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->image(0));
    EXPECT_FALSE(source->depthData(0).valueOr(nullptr));
    EXPECT_TRUE(JpegAuxiliaryImages::find(cut).empty());
}

}  // namespace jpeg_auxiliary_images_tests
