// The photo page's depth-effect save over a real library: a depth photo becomes a new photo of the
// same date and place and of its own kind (HEIF stays HEIF, anything else becomes JPEG), and every
// way the save can fail tells its completion exactly once, with false, adding nothing.
#include "camera_roll/CameraRollPhotoVC.h"
#include "platform/imaging/DepthData.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"

#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace depth_save_tests {

using namespace photos;

namespace {

// A small picture in the given type, with a depth map where `depth` (only HEIF holds one).
foundation::Bytes picture(const char* type, bool depth) {
    auto buffer = imaging::PixelBuffer::make(48, 32, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) {
            std::uint8_t* p = buffer->row(y) + x * 4;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>((x + y) % 2 ? 230 : 20);
            p[3] = 255;
        }
    auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(buffer), {}));
    if (depth) {
        auto map = imaging::PixelBuffer::make(12, 8, imaging::PixelFormat::depthFloat32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                const float metres = x < 4 ? 1.0f : 4.0f;
                std::memcpy(map->row(y) + x * 4, &metres, 4);
            }
        EXPECT_TRUE(destination->addDepthData(imaging::DepthData::make(map).valueOr(nullptr)));
    }
    EXPECT_TRUE(destination->finalize());
    return destination->data();
}

class DepthSaveTest : public test_support::PhotoLibraryTest {
protected:
    Asset save(const foundation::Bytes& still, ResourceType type = ResourceType::photo) {
        std::string id;
        const auto outcome = library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(type, still);
            request->setCreationDate(foundation::Date(1'700'000'000));
            request->setLocation(location::Location(48.8584, 2.2945));
            id = request->placeholderLocalIdentifier();
        });
        EXPECT_TRUE(outcome) << (outcome ? "" : outcome.error());
        return *library->fetchAsset(id);
    }

    struct Outcome {
        int calls = 0;
        bool success = false;
        std::string identifier;
    };
    // Saves the page's depth effect at f/2.8, once the page has read the asset's metadata (its
    // file type decides the saved kind), and waits for the completion (and a moment for a second
    // one that must not come).
    Outcome saveEffect(const Asset& asset) {
        auto page = std::make_shared<CameraRollPhotoVC>(asset, 0);
        page->readPhotoMetadata({}, nullptr, false, false);
        std::mutex mutex;
        std::condition_variable called;
        Outcome outcome;
        page->saveDepthEffect(2.8f, [&](bool success, const std::string& identifier) {
            std::lock_guard lock(mutex);
            ++outcome.calls;
            outcome.success = success;
            outcome.identifier = identifier;
            called.notify_all();
        });
        std::unique_lock lock(mutex);
        called.wait_for(lock, std::chrono::seconds(60), [&] { return outcome.calls > 0; });
        (void)library->performChangesAndWait([] {});  // the library's queue has nothing more to say
        return outcome;
    }
};

TEST_F(DepthSaveTest, ADepthPhotoBecomesANewPhotoOfTheSameDateAndPlaceAndKind) {
    // A HEIF photo makes a HEIF copy; a JPEG one a JPEG copy.
    for (const char* type : {"public.heic", "public.jpeg"}) {
        SCOPED_TRACE(type);
        const auto before = library->fetchAssets().count();
        const Asset source = save(picture(type, true));
        const auto outcome = saveEffect(source);
        ASSERT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.success);
        const auto copy = library->fetchAsset(outcome.identifier);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->creationDate(), source.creationDate());
        ASSERT_TRUE(copy->location());
        EXPECT_DOUBLE_EQ(copy->location()->coordinate().latitude, 48.8584);
        const auto bytes = library->resourceData(copy->resources().front()).valueOr(foundation::Bytes{});
        const auto written = imaging::ImageSource::create(bytes).valueOr(nullptr);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->type(), type);
        EXPECT_EQ(library->fetchAssets().count(), before + 2);
    }
}

TEST_F(DepthSaveTest, EveryFailureCompletesOnceWithFalseAndAddsNothing) {
    const struct {
        const char* what;
        foundation::Bytes still;
        bool removeFile;
    } cases[] = {
        {"a photo without depth data", picture("public.jpeg", false), false},
        {"a photo whose file is gone", picture("public.heic", true), true},
        {"data that is no picture", foundation::Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Asset asset = save(c.still);
        if (c.removeFile) std::filesystem::remove(library->resourceFileURL(asset.resources().front())->path());
        const auto before = library->fetchAssets().count();
        const auto outcome = saveEffect(asset);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.success);
        EXPECT_TRUE(outcome.identifier.empty());
        EXPECT_EQ(library->fetchAssets().count(), before);
    }
}

}  // namespace
}  // namespace depth_save_tests
