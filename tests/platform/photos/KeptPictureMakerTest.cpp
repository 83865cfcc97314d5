#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/KeptPictureMaker.h"
#include "platform/photos/Library.h"

#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kept_picture_maker_tests {
namespace {

namespace fs = std::filesystem;
using photos::KeptPictureMaker;

// A 1200 x 900 JPEG: large enough to keep a grid picture (683 x 512).
foundation::Bytes largeJpeg() {
    auto pixels = imaging::PixelBuffer::make(1200, 900, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1200; ++x) {
            std::uint8_t* pixel = pixels->row(y) + 4 * x;
            pixel[0] = 30, pixel[1] = 120, pixel[2] = 200, pixel[3] = 255;
        }
    auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(pixels), {}));
    EXPECT_TRUE(destination->finalize());
    return destination->data();
}

// Waits (on the real clock: the makers are real threads) until `done` holds.
bool waitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

class KeptPictureMakerTest : public test_support::PhotoLibraryTest {
protected:
    // A photo saved without its grid picture, as an older library holds it.
    photos::Asset olderPhoto() {
        const auto asset = saveStill(largeJpeg());
        EXPECT_FALSE(fs::exists(keptFile(asset)));
        return asset;
    }
    fs::path keptFile(const photos::Asset& asset) const {
        return photos::AssetThumbnail::fileFor(library->folder(), asset.localIdentifier());
    }
};

// The pictures of photos shown come before those asked for ahead, the latest asked for first; a
// photo asked for again while it waits is made once, at the later turn and the higher priority,
// and every request for it is told.
TEST_F(KeptPictureMakerTest, ShownPhotosFirstTheLatestAskedFirstEachMadeOnce) {
    KeptPictureMaker maker(1);
    const auto busy = olderPhoto(), a = olderPhoto(), b = olderPhoto(), c = olderPhoto();
    // The one maker held on its first photo while the others are asked for.
    std::promise<void> release;
    const auto released = release.get_future().share();
    maker.make(library, busy, KeptPictureMaker::Priority::shown, [released] { released.wait(); });
    ASSERT_TRUE(waitUntil([&] { return maker.waiting() == 0; }));

    std::mutex mutex;
    std::vector<std::string> told;
    const auto tell = [&](const photos::Asset& asset) {
        return [&, id = asset.localIdentifier()] {
            const std::lock_guard lock(mutex);
            told.push_back(id);
        };
    };
    maker.make(library, a, KeptPictureMaker::Priority::shown, tell(a));
    maker.make(library, b, KeptPictureMaker::Priority::ahead, tell(b));
    maker.make(library, c, KeptPictureMaker::Priority::shown, tell(c));
    maker.make(library, a, KeptPictureMaker::Priority::ahead, tell(a));
    EXPECT_EQ(maker.waiting(), 3u);
    release.set_value();

    ASSERT_TRUE(waitUntil([&] {
        const std::lock_guard lock(mutex);
        return told.size() == 4;
    }));
    EXPECT_EQ(told, (std::vector<std::string>{a.localIdentifier(), a.localIdentifier(), c.localIdentifier(),
                                              b.localIdentifier()}));
    for (const auto& asset : {busy, a, b, c}) EXPECT_TRUE(fs::exists(keptFile(asset)));
    EXPECT_EQ(maker.waiting(), 0u);
}

// A grid's requests on an older library are each answered once, with the cell's picture, once its
// kept picture is made behind the interface; a request cancelled meanwhile is told so once. A
// reader of another process keeps nothing and is answered from the original.
TEST_F(KeptPictureMakerTest, GridRequestsOfAnOlderLibraryAreAnsweredOnceTheirPicturesAreMade) {
    struct Answer {
        std::string id;
        int width = 0, height = 0;
        bool cancelled = false;
    };
    std::mutex mutex;
    std::vector<Answer> answers;
    const auto ask = [&](photos::ImageManager& manager, const photos::Asset& asset) {
        photos::ImageRequestOptions options;
        options.deliveryMode = photos::ImageRequestDeliveryMode::highQualityFormat;
        return manager.requestImage(asset, {387, 387}, photos::ContentMode::aspectFill, options,
                                    [&, id = asset.localIdentifier()](std::optional<gfx::Bitmap> image,
                                                                      const photos::ImageRequestInfo& info) {
                                        const std::lock_guard lock(mutex);
                                        answers.push_back({id, image ? image->pixelWidth() : 0,
                                                           image ? image->pixelHeight() : 0, info.isCancelled});
                                    });
    };
    const auto answered = [&](std::size_t count) {
        return waitUntil([&] {
            const std::lock_guard lock(mutex);
            return answers.size() >= count;
        });
    };

    std::vector<photos::Asset> photos;
    for (int i = 0; i < 4; ++i) photos.push_back(olderPhoto());
    photos::ImageManager manager(library);
    for (const auto& asset : photos) ask(manager, asset);
    ASSERT_TRUE(answered(photos.size()));
    {
        const std::lock_guard lock(mutex);
        for (const auto& asset : photos) {
            const auto found = std::count_if(answers.begin(), answers.end(), [&](const Answer& answer) {
                return answer.id == asset.localIdentifier() && answer.width == 516 && answer.height == 387 &&
                       !answer.cancelled;
            });
            EXPECT_EQ(found, 1) << asset.localIdentifier();
            EXPECT_TRUE(fs::exists(keptFile(asset)));
        }
        answers.clear();
    }

    // Cancelled at once: told once, either as cancelled or with its picture when it came first.
    const auto cancelled = olderPhoto();
    manager.cancelImageRequest(ask(manager, cancelled));
    ASSERT_TRUE(answered(1));
    {
        const std::lock_guard lock(mutex);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_TRUE(answers[0].cancelled || answers[0].width == 516);
        answers.clear();
    }

    const auto forReader = olderPhoto();
    photos::ImageManager reader(photos::Library::openForReading());
    ask(reader, forReader);
    ASSERT_TRUE(answered(1));
    const std::lock_guard lock(mutex);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].width, 516);
    EXPECT_FALSE(fs::exists(keptFile(forReader)));
}

}  // namespace
}  // namespace kept_picture_maker_tests
