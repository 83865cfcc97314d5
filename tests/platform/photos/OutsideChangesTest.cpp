// Changes that another process saves to the library reach the observers of this one, as change
// details of their fetches, once the library has looked at its index on the clock.
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCollectionChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"

#include "tests/support/JpegStart.h"
#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace outside_changes_tests {

using photos::AssetCreationRequest;
using photos::Library;
using photos::ResourceType;

namespace {

// Keeps the changes one library reports until a test asks for them. The lock is there because
// observers are told through a dispatch queue while the test's own thread reads the list.
struct Recorder : photos::LibraryChangeObserver {
    std::mutex mutex;
    std::vector<photos::LibraryChange> changes;
    void photoLibraryDidChange(const photos::LibraryChange& change) override {
        std::lock_guard lock(mutex);
        changes.push_back(change);
    }
    // Hands over the list and leaves an empty one, so each call returns only what arrived since
    // the previous call. Tests also call it just to discard the notifications of their own
    // preparations.
    std::vector<photos::LibraryChange> taken() {
        std::lock_guard lock(mutex);
        return std::exchange(changes, {});
    }
};

class OutsideChangesTest : public test_support::PhotoLibraryTest {
protected:
    // The base fixture must run first, since it provides `library`. The recorder is registered and
    // settled before the shared instance is replaced, so it belongs to the first library alone.
    void SetUp() override {
        test_support::PhotoLibraryTest::SetUp();
        recorder = std::make_shared<Recorder>();
        library->registerChangeObserver(recorder);
        settle(*library);
        // Another process's library: a second connection to the same index.
        Library::resetShared();
        // After the reset, shared() gives a new instance while `library` still holds the old one.
        // What `other` saves can therefore reach the recorder only through the index, when
        // `library` looks at it.
        other = Library::shared();
    }
    void TearDown() override {
        other.reset();
        test_support::PhotoLibraryTest::TearDown();
    }

    // Lets `library` finish what it has queued and its observers hear it.
    static void settle(Library& each) {
        // The order matters: the empty change block returns once the changes queued before it are
        // done, and only then is the utility queue drained. Waiting on the queue first could miss
        // a notification that a pending change had yet to post.
        ASSERT_TRUE(each.performChangesAndWait([] {}));
        dispatch::Queue::global(dispatch::QualityOfService::utility)->wait();
    }
    // The clock passes one look; what it found has been told.
    void look() {
        // Moves the clock by exactly one interval, so a single look falls due without real
        // waiting.
        dispatch::Clock::advance(Library::outsideChangeInterval);
        settle(*library);
    }

    // Saves `count` photos in one change block and returns their identifiers in creation order.
    // They come from the placeholders, so they are known inside the block and remain usable for
    // fetches afterwards.
    std::vector<std::string> save(Library& into, int count) {
        std::vector<std::string> identifiers;
        EXPECT_TRUE(into.performChangesAndWait([&] {
            for (int i = 0; i < count; ++i) {
                auto request = AssetCreationRequest::creationRequestForAsset();
                request->addResource(ResourceType::photo, test_support::jpegStart(40, 30, static_cast<std::uint8_t>(i)));
                // The list is still without this photo's identifier here, so the dates run 1000,
                // 1001, 1002 and sorting by date gives the order of the returned list. Each call
                // starts again at 1000.
                request->setCreationDate(foundation::Date(1000.0 + static_cast<double>(identifiers.size())));
                identifiers.push_back(request->placeholderLocalIdentifier());
            }
        }));
        return identifiers;
    }

    // Assets are fetched through `from` itself, inside its change block. Each identifier must
    // exist in that library's index, because the fetch result is dereferenced unchecked.
    void remove(Library& from, const std::vector<std::string>& identifiers) {
        ASSERT_TRUE(from.performChangesAndWait([&] {
            std::vector<photos::Asset> assets;
            for (const auto& identifier : identifiers) assets.push_back(*from.fetchAsset(identifier));
            photos::AssetChangeRequest::deleteAssets(assets);
        }));
    }

    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<Library> other;
};

TEST_F(OutsideChangesTest, AnotherProcessDeletionReachesTheGridAsRemovedIndexes) {
    const auto saved = save(*library, 3);
    settle(*library);
    // Three photos saved in one block count as one change. Taking it also clears the recorder
    // before the deletion.
    ASSERT_EQ(recorder->taken().size(), 1u);
    photos::FetchOptions options;
    // Oldest first puts saved[1], dated 1001, at index 1, which the removed index below relies on.
    options.sortDescriptors = {{"creationDate", true}};
    const auto before = library->fetchAssets(options);
    ASSERT_EQ(before.count(), 3u);

    remove(*other, {saved[1]});
    // Settling without moving the clock shows that the silence is not merely a delivery still on
    // its way.
    settle(*library);
    EXPECT_TRUE(recorder->taken().empty()) << "nothing is heard before the library looks";

    look();
    const auto changes = recorder->taken();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].removedLocalIdentifiers, std::vector<std::string>{saved[1]});
    EXPECT_TRUE(changes[0].insertedLocalIdentifiers.empty());
    // The details are worked out against the fetch made before the deletion. Going from three
    // photos to two, saved[2] slides from index 2 to 1, and that shift counts neither as a move
    // nor as a change.
    const auto details = changes[0].changeDetails(before);
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->hasIncrementalChanges());
    EXPECT_EQ(details->removedIndexes(), std::vector<std::size_t>{1});
    EXPECT_TRUE(details->insertedIndexes().empty());
    EXPECT_TRUE(details->changedIndexes().empty());
    EXPECT_FALSE(details->hasMoves());
    ASSERT_EQ(details->fetchResultAfterChanges().count(), 2u);
    EXPECT_EQ(details->fetchResultAfterChanges().at(1).localIdentifier(), saved[2]);

    // A look that finds nothing new tells nobody.
    look();
    EXPECT_TRUE(recorder->taken().empty());
}

TEST_F(OutsideChangesTest, OwnAndOutsideChangesBetweenTwoLooksAreEachToldOnce) {
    const auto mine = save(*library, 2);
    const auto theirs = save(*other, 1);
    // This is a second, separate outside change, made to a photo that `library` itself saved.
    ASSERT_TRUE(other->performChangesAndWait([&] { photos::AssetChangeRequest::setFavorite(*other->fetchAsset(mine[0]), true); }));
    settle(*library);
    const auto own = recorder->taken();
    // The clock has not moved yet, so only this library's own save has been told.
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].insertedLocalIdentifiers, mine);

    look();
    const auto changes = recorder->taken();
    // The save and the favorite were two change blocks in the other library, yet one look reports
    // them together.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].insertedLocalIdentifiers, theirs) << "this library's own photos are not told again";
    EXPECT_EQ(changes[0].changedLocalIdentifiers, std::vector<std::string>{mine[0]});
    EXPECT_TRUE(changes[0].removedLocalIdentifiers.empty());
}

TEST_F(OutsideChangesTest, AnAlbumAdditionElsewhereChangesTheAlbumsFetch) {
    const auto saved = save(*library, 2);
    std::string album;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        album = photos::AssetCollectionChangeRequest::creationRequestForAssetCollection("Trips");
    }));
    settle(*library);
    recorder->taken();
    const auto collections = library->fetchAssetCollections(photos::AssetCollectionType::album, photos::AssetCollectionSubtype::any);
    ASSERT_EQ(collections.count(), 1u);
    const auto collection = std::dynamic_pointer_cast<const photos::AssetCollection>(collections.at(0));
    ASSERT_TRUE(collection);
    const auto before = library->fetchAssets(*collection);
    ASSERT_EQ(before.count(), 0u);

    ASSERT_TRUE(other->performChangesAndWait([&] { photos::AssetCollectionChangeRequest::addAssets(album, {saved[1]}); }));
    look();
    const auto changes = recorder->taken();
    ASSERT_EQ(changes.size(), 1u);
    // The photo was already in the library, so the change lists it as changed, not inserted. For
    // the album's fetch, which was empty before, the same photo is an insertion at index 0.
    EXPECT_EQ(changes[0].changedLocalIdentifiers, std::vector<std::string>{saved[1]});
    const auto details = changes[0].changeDetails(before);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->insertedIndexes(), std::vector<std::size_t>{0});
}

// Removes the first 30 of 40 photos in one block. The change still names all 30 and the new fetch
// result holds the remaining 10, but the details offer no step-by-step update.
TEST_F(OutsideChangesTest, ABulkDeletionElsewhereIsNotIncremental) {
    const auto saved = save(*library, 40);
    settle(*library);
    recorder->taken();
    const auto before = library->fetchAssets();
    remove(*other, std::vector<std::string>(saved.begin(), saved.begin() + 30));
    look();
    const auto changes = recorder->taken();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].removedLocalIdentifiers.size(), 30u);
    const auto details = changes[0].changeDetails(before);
    ASSERT_TRUE(details);
    EXPECT_FALSE(details->hasIncrementalChanges()) << "the grid reloads whole";
    EXPECT_EQ(details->fetchResultAfterChanges().count(), 10u);
}

}  // namespace

}  // namespace outside_changes_tests
