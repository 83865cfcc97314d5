// A resource's bytes streamed in ordered chunks with one completion, written only to a new file,
// and deletions that wait for the user's answer.
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/AssetResourceManager.h"
#include "platform/photos/ResourceCreationOptions.h"
#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace asset_resource_manager_tests {
namespace {

using foundation::Bytes;
namespace fs = std::filesystem;

// A JPEG's first bytes, then enough for three chunks.
Bytes bigResource() {
    Bytes bytes = {0xFF, 0xD8, 0xFF, 0xE0};
    // Two full chunks and a remainder of 1000 bytes, so that the streaming test sees both whole
    // chunks and a short last one.
    bytes.resize(2 * photos::AssetResourceManager::kChunkSize + 1000);
    // Starts at 4 to keep the JPEG header. i * 7 alone would repeat every 256 bytes; the slow i /
    // 977 term shifts the pattern, so that misplaced data shows: byte 4 is 28, while byte 1028 is
    // 29.
    for (std::size_t i = 4; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 977);
    return bytes;
}

std::string contents(const fs::path& file) {
    // Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class AssetResourceManagerTest : public test_support::PhotoLibraryTest {
protected:
    void TearDown() override {
        // The confirmation handler is static, so it would outlive the test, and the handlers set
        // below capture locals of the test body by reference. It is cleared before the base class
        // tears the library down.
        photos::Library::setDeletionConfirmation({});
        test_support::PhotoLibraryTest::TearDown();
    }

    photos::Asset save(const Bytes& bytes) {
        std::string identifier;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns an asset.
        EXPECT_TRUE(library->performChangesAndWait([&] {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            photos::ResourceCreationOptions options;
            options.originalFilename = "IMG_0001.JPG";
            request->addResource(photos::ResourceType::photo, bytes, options);
            // The identifier is taken inside the change block, where the request exists; the asset
            // itself can be fetched only after the change is saved.
            identifier = request->placeholderLocalIdentifier();
        }));
        return *library->fetchAsset(identifier);
    }

    // Turns the asynchronous write into a blocking call. The manager is a temporary, gone at the
    // end of its statement whether or not the write is done, so the request has to carry on
    // without it. A second completion would make set_value throw.
    photos::Outcome write(const photos::AssetResource& resource, const fs::path& file) {
        std::promise<photos::Outcome> done;
        photos::AssetResourceManager(library).writeData(resource, file, {},
                                                        [&](photos::Outcome outcome) { done.set_value(outcome); });
        return done.get_future().get();
    }
};

TEST_F(AssetResourceManagerTest, DataComesInOrderedChunksThenOneCompletion) {
    const auto bytes = bigResource();
    const auto asset = save(bytes);
    std::vector<std::size_t> sizes;
    Bytes joined;
    int completions = 0;
    std::promise<photos::Outcome> done;
    photos::AssetResourceManager(library).requestData(
        asset.resources()[0], {},
        [&](const Bytes& chunk) {
            // The counter and the vectors have no lock: the test relies on the callbacks coming
            // one after another, which is also what it checks here.
            EXPECT_EQ(completions, 0) << "a chunk after the completion";
            sizes.push_back(chunk.size());
            joined.insert(joined.end(), chunk.begin(), chunk.end());
        },
        [&](photos::Outcome outcome) {
            // Counted before the promise is set, because set_value is what lets the test thread go
            // on and read the counter.
            ++completions;
            done.set_value(outcome);
        });
    EXPECT_TRUE(done.get_future().get());
    EXPECT_EQ(completions, 1);
    // Pins the split exactly: a trailing empty chunk or a differently cut remainder would fail
    // here even if the joined bytes matched.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{photos::AssetResourceManager::kChunkSize, photos::AssetResourceManager::kChunkSize, 1000}));
    EXPECT_EQ(joined, bytes);
}

TEST_F(AssetResourceManagerTest, WritesOnlyNewFilesAndLeavesNothingWhenItCannot) {
    const auto bytes = bigResource();
    const auto resource = save(bytes).resources()[0];
    const fs::path file = root / "copy.jpg";
    EXPECT_TRUE(write(resource, file));
    EXPECT_EQ(contents(file), std::string(bytes.begin(), bytes.end()));

    // An existing file is never replaced.
    std::ofstream(root / "taken.jpg") << "someone else's";
    // The temporary stream above closes at the end of its statement, so the text is on disk before
    // the write is tried.
    const auto taken = write(resource, root / "taken.jpg");
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.code(), photos::ErrorCode::writeFailed);
    EXPECT_EQ(contents(root / "taken.jpg"), "someone else's");

    // A folder that is not there.
    EXPECT_FALSE(write(resource, root / "missing" / "copy.jpg"));
    // The write must fail without creating the parent folder on the way.
    EXPECT_FALSE(fs::exists(root / "missing"));

    // The asset gone: nothing is written.
    ASSERT_TRUE(library->performChangesAndWait([&] { photos::AssetChangeRequest::deleteAssets({*library->fetchAsset(resource.assetLocalIdentifier())}); }));
    // This test sets no confirmation handler, so the deletion above is expected to pass without a
    // question. The resource held here still names the deleted asset, and the write has to notice
    // that it is gone.
    EXPECT_FALSE(write(resource, root / "late.jpg"));
    EXPECT_FALSE(fs::exists(root / "late.jpg"));
}

TEST_F(AssetResourceManagerTest, DeletionWaitsForTheUsersAnswer) {
    const auto asset = save(bigResource());
    std::vector<std::size_t> asked;
    bool allow = false;
    // Answers at once, inside the call, with the current value of allow, which is captured by
    // reference so that the test can change the answer between deletions. The opposite second
    // answer would reverse both outcomes if it counted.
    photos::Library::setDeletionConfirmation([&](std::size_t count, std::function<void(bool)> answer) {
        asked.push_back(count);
        answer(allow);
        answer(!allow);  // a second answer is ignored
    });
    // The calling thread blocks until the completion, so the question has to reach the handler
    // without that thread's help.
    const auto deleteIt = [&] {
        std::promise<photos::Outcome> done;
        library->performChanges([&] { photos::AssetChangeRequest::deleteAssets({asset}); },
                                [&](const photos::Outcome& outcome) { done.set_value(outcome); });
        return done.get_future().get();
    };
    const auto refused = deleteIt();
    EXPECT_FALSE(refused.ok());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.code(), photos::ErrorCode::userDeclined);
    EXPECT_TRUE(library->fetchAsset(asset.localIdentifier()));

    allow = true;
    const auto allowed = deleteIt();
    EXPECT_TRUE(allowed.ok());
    EXPECT_FALSE(library->fetchAsset(asset.localIdentifier()));
    // One question per deletion, each for a single asset.
    EXPECT_EQ(asked, (std::vector<std::size_t>{1, 1}));

    // Waiting for a deletion on the main thread cannot be asked about there: refused, not hung.
    const auto other = save(bigResource());
    // allow is still true here, so a refusal cannot be the handler's answer; it comes from waiting
    // on this thread.
    const auto waited = library->performChangesAndWait([&] { photos::AssetChangeRequest::deleteAssets({other}); });
    ASSERT_FALSE(waited);
    EXPECT_EQ(waited.code(), photos::ErrorCode::userDeclined);
}

TEST_F(AssetResourceManagerTest, AQuestionUpHoldsUpNoOtherChangeAndTheDeletionIsSavedOnceAllowed) {
    const auto asset = save(bigResource());
    // The handler hands its answer function to the test instead of calling it, which keeps the
    // question open for as long as the test needs.
    std::promise<std::function<void(bool)>> asked;
    photos::Library::setDeletionConfirmation(
        [&](std::size_t, std::function<void(bool)> answer) { asked.set_value(std::move(answer)); });
    std::promise<photos::Outcome> deleted;
    library->performChanges([&] { photos::AssetChangeRequest::deleteAssets({asset}); },
                            [&](const photos::Outcome& outcome) { deleted.set_value(outcome); });
    // Returns only when the question is up, so the save that follows is known to overlap it.
    const auto answer = asked.get_future().get();

    // While the question is up, a photo is saved and the one asked about is still there.
    std::promise<bool> saved;
    library->performChanges(
        [&] {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, bigResource(), {});
        },
        [&](const photos::Outcome& outcome) { saved.set_value(outcome.ok()); });
    auto savedFuture = saved.get_future();
    // A bounded wait turns a save stuck behind the question into a failed assertion instead of a
    // test that hangs.
    ASSERT_EQ(savedFuture.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the save waited for the question";
    EXPECT_TRUE(savedFuture.get());
    // The asset asked about and the new one: the pending deletion has not taken effect.
    EXPECT_EQ(library->fetchAssets().count(), 2u);

    // Allowed (from another thread, twice: the first answer counts), the deletion is saved.
    std::thread([answer] {
        answer(true);
        answer(false);
    }).join();
    const auto outcome = deleted.get_future().get();
    EXPECT_TRUE(outcome.ok());
    EXPECT_FALSE(library->fetchAsset(asset.localIdentifier()));
    EXPECT_EQ(library->fetchAssets().count(), 1u);
}

// The device asks one question at a time: a deletion asked for while another's question is up is
// asked once that one is answered; asked twice for the same photo (a second press), the second
// finds it gone once the first is allowed and fails without a question.
TEST_F(AssetResourceManagerTest, DeletionQuestionsComeOneAtATime) {
    const auto first = save(bigResource());
    const auto second = save(bigResource());
    // Questions are recorded outside the test's own thread while the test counts them, so both
    // sides take the lock.
    std::mutex guard;
    std::vector<std::function<void(bool)>> open;
    photos::Library::setDeletionConfirmation([&](std::size_t, std::function<void(bool)> answer) {
        std::lock_guard lock(guard);
        open.push_back(std::move(answer));
    });
    // Sized up front, as the completions hold references to the elements and growing the vector
    // would leave them dangling.
    std::vector<std::promise<photos::Outcome>> done(3);
    const auto deleteAsset = [&](const photos::Asset& asset, std::promise<photos::Outcome>& outcome) {
        // The asset is copied into the block, which may run after deleteAsset has returned; only
        // the promise is held by reference.
        library->performChanges([asset] { photos::AssetChangeRequest::deleteAssets({asset}); },
                                [&outcome](const photos::Outcome& told) { outcome.set_value(told); });
    };
    // Every change asked for so far has reached its question, or waits for its turn.
    const auto drain = [&] {
        std::promise<void> drained;
        // An empty change serves as a marker: its completion comes after the changes requested
        // before it have been taken up, without waiting for an open question to be answered.
        library->performChanges({}, [&](const photos::Outcome&) { drained.set_value(); });
        drained.get_future().get();
    };
    const auto questions = [&] {
        std::lock_guard lock(guard);
        return open.size();
    };
    // Three deletions are requested but one question is expected: the repeat for the first photo
    // and the one for the second both wait behind it.
    deleteAsset(first, done[0]);
    deleteAsset(first, done[1]);
    deleteAsset(second, done[2]);
    drain();
    ASSERT_EQ(questions(), 1u);

    open[0](true);
    const auto allowed = done[0].get_future().get();
    EXPECT_TRUE(allowed.ok());
    // The repeated deletion finds its photo gone and fails as an invalid request, not as declined,
    // since nobody was asked.
    const auto again = done[1].get_future().get();
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.code(), photos::ErrorCode::invalidRequest);
    // The second photo's question arrives asynchronously, so drain again before counting. A total
    // of 2 for three deletions shows that the repeat raised none.
    drain();
    ASSERT_EQ(questions(), 2u) << "the other photo's question comes once the first is answered";

    open[1](false);
    const auto declined = done[2].get_future().get();
    ASSERT_FALSE(declined.ok());
    EXPECT_EQ(declined.code(), photos::ErrorCode::userDeclined);
    // The two answers stay apart: the allowed photo is gone and the declined one remains.
    EXPECT_FALSE(library->fetchAsset(first.localIdentifier()));
    EXPECT_TRUE(library->fetchAsset(second.localIdentifier()));
}

}  // namespace
}  // namespace asset_resource_manager_tests
