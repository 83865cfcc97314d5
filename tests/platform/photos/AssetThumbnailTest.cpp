#include "platform/imaging/DecodeCounter.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"

#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace asset_thumbnail_tests {
namespace {

namespace fs = std::filesystem;
using foundation::Bytes;
using photos::AssetCreationRequest;
using photos::AssetThumbnail;
using photos::ContentMode;
using photos::ImageManager;
using photos::ResourceType;

constexpr int kWidth = 1200;
constexpr int kHeight = 900;

// Stored pixels whose top half is red and bottom half blue (a Bayer mosaic for a DNG).
std::shared_ptr<imaging::PixelBuffer> redOverBlue(imaging::PixelFormat format) {
    auto buffer = imaging::PixelBuffer::make(kWidth, kHeight, format);
    for (int y = 0; y < kHeight; ++y) {
        const bool top = y < kHeight / 2;
        if (format == imaging::PixelFormat::bayer16) {
            // RGGB: red sites bright at the top, blue sites bright at the bottom.
            auto* row = reinterpret_cast<std::uint16_t*>(buffer->row(y));
            for (int x = 0; x < kWidth; ++x) {
                const bool red = y % 2 == 0 && x % 2 == 0;
                const bool blue = y % 2 == 1 && x % 2 == 1;
                row[x] = (red && top) || (blue && !top) ? 60000 : 0;
            }
            continue;
        }
        std::uint8_t* row = buffer->row(y);
        for (int x = 0; x < kWidth; ++x) {
            row[4 * x + 0] = top ? 0 : 255;
            row[4 * x + 1] = 0;
            row[4 * x + 2] = top ? 255 : 0;
            row[4 * x + 3] = 255;
        }
    }
    return buffer;
}

Bytes encoded(const char* type, int orientation = 1) {
    const auto format =
        std::string(type) == "com.adobe.raw-image" ? imaging::PixelFormat::bayer16 : imaging::PixelFormat::bgra8;
    auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
    foundation::ValueDictionary properties;
    if (orientation != 1) properties.set(imaging::property::orientation, orientation);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(redOverBlue(format)), properties)) << destination->error();
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

class AssetThumbnailTest : public test_support::PhotoLibraryTest {
protected:
    photos::Asset save(const Bytes& bytes, std::optional<Bytes> thumbnail = std::nullopt) {
        std::string identifier;
        const auto outcome = library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(ResourceType::photo, bytes);
            if (thumbnail) request->setThumbnail(*thumbnail);
            identifier = request->placeholderLocalIdentifier();
        });
        EXPECT_TRUE(outcome);
        return *library->fetchAsset(identifier);
    }

    fs::path keptFile(const photos::Asset& asset) const {
        return AssetThumbnail::fileFor(library->folder(), asset.localIdentifier());
    }

    // A cell of the notched phone's grid, as the grid asks for it.
    std::optional<gfx::Bitmap> cell(const photos::Asset& asset) {
        std::optional<gfx::Bitmap> image;
        ImageManager(library).requestImage(asset, {387, 387}, ContentMode::aspectFill,
                                           [&](std::optional<gfx::Bitmap> delivered) { image = std::move(delivered); });
        return image;
    }
};

// A photo saved without its grid picture (an older library) gets it at the grid's first need, made
// from the original and kept; from then on the grid never decodes the original again, whatever the
// format. A picture larger than the kept one still comes from the original.
TEST_F(AssetThumbnailTest, GridPicturesAreMadeOnceThenNeverFromTheOriginal) {
    struct Case {
        const char* type;
        // The kept picture's size: 683 x 512, but for a DNG this small, whose quick look (half its
        // size) is smaller still and not enlarged.
        int keptWidth, keptHeight;
    };
    const Case cases[] = {
        {"public.jpeg", 683, 512}, {"public.heic", 683, 512}, {"public.png", 683, 512},
        {"public.tiff", 683, 512}, {"com.adobe.raw-image", 600, 450},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto asset = save(encoded(c.type));
        ASSERT_FALSE(fs::exists(keptFile(asset)));

        const auto first = cell(asset);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->pixelWidth(), 516);
        EXPECT_EQ(first->pixelHeight(), 387);
        ASSERT_TRUE(fs::exists(keptFile(asset)));
        const auto kept = imaging::ImageSource::createWithFile(keptFile(asset)).valueOr(nullptr);
        ASSERT_TRUE(kept);
        const auto keptPicture = kept->image(0).valueOr(nullptr);
        EXPECT_EQ(keptPicture->width(), c.keptWidth);
        EXPECT_EQ(keptPicture->height(), c.keptHeight);

        const auto before = imaging::DecodeCounter::largeDecodes();
        const auto again = cell(asset);
        EXPECT_EQ(imaging::DecodeCounter::largeDecodes(), before);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->pixelWidth(), 516);
        // Red over blue, as the original.
        const auto top = again->pixel(258, 10), bottom = again->pixel(258, 376);
        EXPECT_GT(top.r, top.b + 60);
        EXPECT_GT(bottom.b, bottom.r + 60);

        // The page's picture, larger than the kept one, is the original's.
        std::optional<gfx::Bitmap> page;
        ImageManager(library).requestImage(asset, {1000, 1000}, ContentMode::aspectFit,
                                           [&](std::optional<gfx::Bitmap> image) { page = std::move(image); });
        ASSERT_TRUE(page);
        EXPECT_EQ(page->pixelWidth(), 1000);
        EXPECT_EQ(page->pixelHeight(), 750);
    }
}

// A picture made at save (as a capture or an import makes it) moves into the library with the
// asset: the grid's first picture decodes no original. The kept picture is upright.
TEST_F(AssetThumbnailTest, PictureMadeAtSaveServesTheFirstCell) {
    // Stored landscape, shown portrait.
    const auto stored = redOverBlue(imaging::PixelFormat::bgra8);
    const auto thumbnail = AssetThumbnail::make(stored, imaging::Orientation::right);
    ASSERT_TRUE(thumbnail);
    const auto asset = save(encoded("public.heic", 6), *thumbnail);
    ASSERT_TRUE(fs::exists(keptFile(asset)));
    EXPECT_EQ(imaging::ImageSource::createWithFile(keptFile(asset)).value()->image(0).value()->width(), 512);
    // The user's alone, as the originals are.
    EXPECT_EQ(fs::status(keptFile(asset)).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

    const auto before = imaging::DecodeCounter::largeDecodes();
    const auto image = cell(asset);
    EXPECT_EQ(imaging::DecodeCounter::largeDecodes(), before);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 387);
    EXPECT_EQ(image->pixelHeight(), 516);
    // Orientation 6 turns the stored top (red) to the right-hand side.
    EXPECT_GT(image->pixel(380, 258).r, 150);
    EXPECT_GT(image->pixel(6, 258).b, 150);

    // Without access to the library the kept picture is no more readable than the original.
    library->setAuthorizationStatus(photos::AuthorizationStatus::denied);
    EXPECT_FALSE(cell(asset));
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);

    // Deleting the asset takes its kept picture with it.
    ASSERT_TRUE(library->performChangesAndWait([&] { photos::AssetChangeRequest::deleteAssets({asset}); }));
    EXPECT_FALSE(fs::exists(keptFile(asset)));
}

// A photo no larger than the kept picture keeps none: its original is as quick to read. A reader of
// another process writes nothing into the library.
TEST_F(AssetThumbnailTest, SmallPhotosAndReadersKeepNothing) {
    EXPECT_FALSE(AssetThumbnail::keptSize(683, 512));
    EXPECT_FALSE(AssetThumbnail::keptSize(0, 900));
    EXPECT_EQ(AssetThumbnail::keptSize(4032, 3024), (gfx::Size{683, 512}));
    EXPECT_EQ(AssetThumbnail::keptSize(3024, 4032), (gfx::Size{512, 683}));

    auto small = imaging::PixelBuffer::make(600, 400, imaging::PixelFormat::bgra8);
    EXPECT_FALSE(AssetThumbnail::make(small, imaging::Orientation::up));
    auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
    ASSERT_TRUE(destination->addImage(imaging::Image::make(small), {}));
    ASSERT_TRUE(destination->finalize());
    const auto smallAsset = save(destination->data());
    EXPECT_TRUE(cell(smallAsset));
    EXPECT_FALSE(fs::exists(keptFile(smallAsset)));

    const auto large = save(encoded("public.jpeg"));
    const auto reader = photos::Library::openForReading();
    std::optional<gfx::Bitmap> image;
    ImageManager(reader).requestImage(large, {387, 387}, ContentMode::aspectFill,
                                      [&](std::optional<gfx::Bitmap> delivered) { image = std::move(delivered); });
    EXPECT_TRUE(image);
    EXPECT_FALSE(fs::exists(keptFile(large)));
}

}  // namespace
}  // namespace asset_thumbnail_tests
