/*
 * Saves small synthetic photos and a video into a test library, asks image managers for them, and
 * checks the size, colour, number and order of the answers. The pictures are encoded on the spot,
 * so their expected sizes follow from simple arithmetic. A fixture commits an asset and hands back
 * the fetched copy, which the tests then pass to a manager. Plain requests are read straight after
 * the call, while the opportunistic ones are gathered under a lock and waited for. The last test
 * also depends on its order: the answers differ before, during and after another manager holds a
 * picture.
 */
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"

#include "tests/platform/photos/support/ResourceBytes.h"
#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>
#include <string>

namespace image_manager_tests {

namespace fs = std::filesystem;
using foundation::Bytes;
using photos::AssetCreationRequest;
using photos::AuthorizationStatus;
using photos::ContentMode;
using photos::ImageManager;
using photos::Library;
using photos::ResourceType;

namespace {

// A JPEG whose stored top half is red and bottom half blue, with the EXIF orientation given.
Bytes redOverBlue(int width, int height, int orientation = 1) {
    // Pixels are laid out blue, green, red, alpha, so byte 0 carries the blue half and byte 2 the
    // red one. With a height of 30, rows 0 to 14 are red and rows 15 to 29 blue.
    auto buffer = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::bgra8);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = buffer->row(y);
        for (int x = 0; x < width; ++x) {
            const bool top = y < height / 2;
            row[4 * x + 0] = top ? 0 : 255;
            row[4 * x + 1] = 0;
            row[4 * x + 2] = top ? 255 : 0;
            row[4 * x + 3] = 255;
        }
    }
    auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
    foundation::ValueDictionary properties;
    // The orientation is written as a property and the pixels are not turned: a 400x300 picture
    // with orientation 6 is still stored 400 wide, and whoever shows it has to turn it.
    properties.set(imaging::property::orientation, orientation);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(buffer), properties)) << destination->error();
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

using photos_test::kMovie;

// Gives the tests one asset per save and one new manager per request, so no picture held by an
// earlier manager object is carried into the next request through that object.
class ImageManagerTest : public test_support::PhotoLibraryTest {
protected:
    void SetUp() override {
        test_support::PhotoLibraryTest::SetUp();
    }

    photos::Asset save(ResourceType type, const Bytes& bytes) {
        std::string identifier;
        const auto outcome = library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(type, bytes);
            // The identifier is taken while the change block runs, as the request exists just
            // there. It is copied to a string outside the block, which finds the asset once the
            // change is committed.
            identifier = request->placeholderLocalIdentifier();
        });
        EXPECT_TRUE(outcome);
        return *library->fetchAsset(identifier);
    }

    // The picture the manager delivers, and how many times the handler ran.
    std::pair<std::optional<gfx::Bitmap>, int> request(const photos::Asset& asset, gfx::Size target,
                                                       ContentMode mode) {
        std::optional<gfx::Bitmap> image;
        int calls = 0;
        // The handler writes to locals by reference and they are returned right after the call, so
        // this relies on the overload without options answering before it returns. If it answered
        // later, the count would be 0 here and the handler would write to variables that are gone.
        ImageManager(library).requestImage(asset, target, mode, [&](std::optional<gfx::Bitmap> delivered) {
            image = std::move(delivered);
            ++calls;
        });
        return {std::move(image), calls};
    }
};

TEST_F(ImageManagerTest, MakesTheUprightStillToTheRequestedSize) {
    struct Case {
        int width, height, orientation;
        gfx::Size target;
        ContentMode mode;
        int expectedWidth, expectedHeight;
    };
    // Filling takes the larger of the two scales, fitting the smaller. For 400x300 into 200x100
    // these are 1/2 and 1/3: filling gives 200x150, fitting 133.3x100, rounded to 133. With
    // orientation 6 the upright picture is 300x400, so filling 100x100 scales by 1/3 to 100x133.
    // The 40x30 picture grows twentyfold to 800x600.
    const Case cases[] = {
        // Filling a wide target with a 4:3 picture reaches beyond its height.
        {400, 300, 1, {200, 100}, ContentMode::aspectFill, 200, 150},
        {400, 300, 1, {200, 100}, ContentMode::aspectFit, 133, 100},
        // Stored landscape, shown portrait: the size follows the upright picture.
        {400, 300, 6, {100, 100}, ContentMode::aspectFill, 100, 133},
        // A target larger than the picture enlarges it.
        {40, 30, 1, {800, 600}, ContentMode::aspectFill, 800, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " o" + std::to_string(c.orientation));
        const auto asset = save(ResourceType::photo, redOverBlue(c.width, c.height, c.orientation));
        const auto [image, calls] = request(asset, c.target, c.mode);
        EXPECT_EQ(calls, 1);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.expectedWidth);
        EXPECT_EQ(image->pixelHeight(), c.expectedHeight);
        if (c.orientation == 1) {
            // The samples lie two pixels in from the edges, far from the line where the colours
            // meet. The limit of 200 instead of 255 leaves room for what JPEG coding and scaling
            // change.
            EXPECT_GT(image->pixel(image->pixelWidth() / 2, 2).r, 200);
            EXPECT_GT(image->pixel(image->pixelWidth() / 2, image->pixelHeight() - 3).b, 200);
        } else {
            // Orientation 6 turns the stored top (red) to the right-hand side.
            EXPECT_GT(image->pixel(image->pixelWidth() - 3, image->pixelHeight() / 2).r, 200);
            EXPECT_GT(image->pixel(2, image->pixelHeight() / 2).b, 200);
        }
    }
}

TEST_F(ImageManagerTest, DeliversNothingWithoutAReadableStill) {
    const auto photo = save(ResourceType::photo, redOverBlue(40, 30));
    const auto video = save(ResourceType::video, kMovie);

    // The bindings are not const because std::tie assigns to the same two variables further down.
    auto [image, calls] = request(video, {100, 100}, ContentMode::aspectFill);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(image);

    // Starts with a byte in it, so the check below also fails if the handler never runs: an
    // optional that began empty would look the same as an answer of nothing.
    std::optional<Bytes> data = Bytes{1};
    ImageManager(library).requestImageData(video, [&](std::optional<Bytes> d) { data = std::move(d); });
    EXPECT_FALSE(data);

    // An empty target, and a library the user closed, give nothing either.
    EXPECT_FALSE(request(photo, {0, 100}, ContentMode::aspectFill).first);
    // Comes last because the status belongs to the library and not to one request. The photo was
    // fetched before, so this shows that holding an asset is not enough to get its picture.
    library->setAuthorizationStatus(AuthorizationStatus::denied);
    std::tie(image, calls) = request(photo, {100, 100}, ContentMode::aspectFill);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(image);
}

TEST_F(ImageManagerTest, ImageDataIsTheStillFileAsStored) {
    // Orientation 3 makes the comparison stricter: data that had been turned upright or encoded
    // again on the way would hardly match the file byte for byte.
    const Bytes file = redOverBlue(40, 30, 3);
    const auto asset = save(ResourceType::photo, file);
    std::optional<Bytes> data;
    int calls = 0;
    ImageManager(library).requestImageData(asset, [&](std::optional<Bytes> d) {
        data = std::move(d);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, file);
    EXPECT_EQ(asset.uniformTypeIdentifier(), "public.jpeg");
}

}  // namespace

// The camera's HEIF and RAW files give pictures too: a HEIF photo, a RAW-only photo and a RAW
// photo stored with its processed HEIF.
TEST_F(ImageManagerTest, HeifAndRawPhotosGivePictures) {
    const auto encoded = [](const char* type, imaging::PixelFormat format) {
        auto buffer = imaging::PixelBuffer::make(64, 48, format);
        // The pattern i * 7 wraps at 256 and fills the whole buffer, whatever the format, so the
        // Bayer samples get varied values too.
        for (std::size_t i = 0; i < buffer->size(); ++i) buffer->data()[i] = static_cast<std::uint8_t>(i * 7);
        // Has to follow the fill, which also wrote the pattern into the alpha bytes; setting them
        // to 255 makes the picture opaque.
        if (format == imaging::PixelFormat::bgra8) {
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) buffer->row(y)[4 * x + 3] = 255;
        }
        auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
        EXPECT_TRUE(destination->addImage(imaging::Image::make(buffer), {})) << destination->error();
        EXPECT_TRUE(destination->finalize()) << destination->error();
        return destination->data();
    };
    const Bytes heif = encoded("public.heic", imaging::PixelFormat::bgra8);
    const Bytes dng = encoded("com.adobe.raw-image", imaging::PixelFormat::bayer16);
    std::string heifOnly, rawOnly, rawPlus;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto a = AssetCreationRequest::creationRequestForAsset();
        a->addResource(ResourceType::photo, heif);
        heifOnly = a->placeholderLocalIdentifier();
        auto b = AssetCreationRequest::creationRequestForAsset();
        b->addResource(ResourceType::photo, dng);
        rawOnly = b->placeholderLocalIdentifier();
        auto c = AssetCreationRequest::creationRequestForAsset();
        c->addResource(ResourceType::photo, heif);
        // A second resource on the same request joins the same asset, so this change makes three
        // assets out of four resources.
        c->addResource(ResourceType::alternatePhoto, dng);
        rawPlus = c->placeholderLocalIdentifier();
    }));
    for (const auto& identifier : {heifOnly, rawOnly, rawPlus}) {
        SCOPED_TRACE(identifier == heifOnly ? "HEIF" : identifier == rawOnly ? "RAW" : "RAW+HEIF");
        const auto asset = library->fetchAsset(identifier);
        ASSERT_TRUE(asset);
        const auto [image, calls] = request(*asset, {32, 32}, ContentMode::aspectFill);
        EXPECT_EQ(calls, 1);
        ASSERT_TRUE(image);
        // Filling 32x32 with 64x48 scales by the larger of 1/2 and 2/3, which gives 42.67x32; the
        // width is rounded to 43.
        EXPECT_EQ(image->pixelWidth(), 43);
        EXPECT_EQ(image->pixelHeight(), 32);
    }
}

// An opportunistic request answers first with the picture at hand, made without decoding the
// photo: the thumbnail stored in a HEIF, or the picture a caching manager already holds, then
// with the full picture; the quick format answers with that first picture alone.
TEST_F(ImageManagerTest, OpportunisticRequestsAnswerFirstWithThePictureAtHand) {
    auto buffer = imaging::PixelBuffer::make(600, 400, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) {
            std::uint8_t* pixel = buffer->row(y) + 4 * x;
            pixel[0] = 40, pixel[1] = 160, pixel[2] = 220, pixel[3] = 255;
        }
    auto destination = imaging::ImageDestination::createWithData("public.heic").valueOr(nullptr);
    foundation::ValueDictionary properties;
    // Limits the longer side of the stored thumbnail: 600x400 becomes 60x40, and the width of 60
    // later tells this thumbnail from a reduced decode.
    properties.set(imaging::property::thumbnailMaxPixelSize, std::int64_t{60});
    ASSERT_TRUE(destination->addImage(imaging::Image::make(buffer), properties)) << destination->error();
    ASSERT_TRUE(destination->finalize()) << destination->error();
    const auto withThumbnail = save(ResourceType::photo, destination->data());
    const auto jpeg = save(ResourceType::photo, redOverBlue(600, 400));

    // Collects answers that may arrive on another thread. The wait ends when the latest answer is
    // not degraded, and returns false after 20 seconds without one. The condition is tested before
    // sleeping, so an answer that came before the wait began is not missed.
    struct Answers {
        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<std::pair<int, bool>> list;  // width, degraded
        bool waitForFinal() {
            std::unique_lock lock(mutex);
            return arrived.wait_for(lock, std::chrono::seconds(20),
                                    [&] { return !list.empty() && !list.back().second; });
        }
    };
    const auto answersTo = [&](ImageManager& manager, const photos::Asset& asset,
                               photos::ImageRequestDeliveryMode mode = photos::ImageRequestDeliveryMode::opportunistic) {
        // Shared with the handler, which keeps its own reference: an answer arriving after a
        // timed-out wait still finds the mutex and the list alive.
        auto answers = std::make_shared<Answers>();
        photos::ImageRequestOptions options;
        options.deliveryMode = mode;
        manager.requestImage(asset, {300, 300}, ContentMode::aspectFit, options,
                             [answers](std::optional<gfx::Bitmap> image, const photos::ImageRequestInfo& info) {
                                 std::lock_guard lock(answers->mutex);
                                 // A missing picture is noted as width 0, so it shows up in the
                                 // compared list instead of being lost.
                                 answers->list.emplace_back(image ? image->pixelWidth() : 0, info.isDegraded);
                                 answers->arrived.notify_all();
                             });
        // Must come before the lock below, since the wait takes the same mutex, which is not
        // recursive.
        EXPECT_TRUE(answers->waitForFinal());
        std::lock_guard lock(answers->mutex);
        return answers->list;
    };
    using List = std::vector<std::pair<int, bool>>;
    ImageManager plain(library);
    // The stored thumbnail (60 wide), not a reduced decode (75 wide for this target).
    EXPECT_EQ(answersTo(plain, withThumbnail), (List{{60, true}, {300, false}}));
    // A JPEG without one: a reduced decode, as before.
    EXPECT_EQ(answersTo(plain, jpeg), (List{{75, true}, {300, false}}));
    // The quick format answers once, with the picture the opportunistic mode shows first.
    EXPECT_EQ(answersTo(plain, withThumbnail, photos::ImageRequestDeliveryMode::fastFormat), (List{{60, false}}));

    // A grid's caching manager holds a 48-pixel square: any manager's first answer is that picture.
    photos::CachingImageManager grid(library);
    // Filling 48x48 with 600x400 scales by 0.12 to 72x48, so the held picture is recognised by a
    // width of 72, distinct from the 75 of the reduced decode.
    grid.startCachingImages({jpeg}, {48, 48}, ContentMode::aspectFill);
    // It makes the picture on its own queue; wait for it to be held.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (grid.cachedImageCount() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // Stops the test if the wait above ran out, as the next request could then answer with the
    // reduced decode instead.
    ASSERT_EQ(grid.cachedImageCount(), 1u);
    EXPECT_EQ(answersTo(plain, jpeg), (List{{72, true}, {300, false}}));
    // Once the grid lets go of its picture the first answer is 75 wide again, which shows that the
    // 72 came from the grid and that the plain manager did not keep it.
    grid.stopCachingImagesForAllAssets();
    EXPECT_EQ(answersTo(plain, jpeg), (List{{75, true}, {300, false}}));
}

}  // namespace image_manager_tests
