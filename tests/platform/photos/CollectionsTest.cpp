// Albums, smart albums, folders and transient collections; change details of fetch results
// against a fetch run again; image requests with options (degraded then final, synchronous once,
// cancellation) and the caching manager.
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCollectionChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"

#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace collections_tests {

namespace fs = std::filesystem;
using namespace photos;

namespace {

foundation::Bytes grey(int width, int height) {
    auto buffer = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::bgra8);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = buffer->row(y);
        for (int x = 0; x < width * 4; ++x) row[x] = static_cast<std::uint8_t>((x + y) & 0xff);
    }
    auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(buffer), {}));
    EXPECT_TRUE(destination->finalize());
    return destination->data();
}

// A small JPEG the camera marks as rendered with a depth effect, with no depth map in it.
foundation::Bytes portrait() {
    auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(imaging::PixelBuffer::make(16, 12, imaging::PixelFormat::bgra8)),
                                      foundation::ValueDictionary{{imaging::property::exif::dictionary,
                                                                   foundation::ValueDictionary{{imaging::property::exif::customRendered, 8}}}}));
    EXPECT_TRUE(destination->finalize());
    return destination->data();
}

class CollectionsTest : public test_support::PhotoLibraryTest {
protected:
    void SetUp() override {
        test_support::PhotoLibraryTest::SetUp();
    }
    // Saves photos created one second apart from `first`, answering their identifiers.
    std::vector<std::string> save(int count, double first = 1000, int side = 64) {
        std::vector<std::string> identifiers;
        const auto bytes = grey(side, side);
        const auto outcome = library->performChangesAndWait([&] {
            for (int i = 0; i < count; ++i) {
                auto request = AssetCreationRequest::creationRequestForAsset();
                request->addResource(ResourceType::photo, bytes);
                request->setCreationDate(foundation::Date(first + i));
                identifiers.push_back(request->placeholderLocalIdentifier());
            }
        });
        EXPECT_TRUE(outcome);
        return identifiers;
    }

    Asset asset(const std::string& identifier) { return *library->fetchAsset(identifier); }
};

std::string letters(const FetchResult& fetch, const std::map<std::string, char>& names) {
    std::string text;
    for (const auto& a : fetch) text += names.at(a.localIdentifier());
    return text;
}

}  // namespace

// The details of every sequence, applied to the fetch before as a list applies a batch update
// (deletions, insertions, then moves), give the fetch after; the counts match what changed.
TEST_F(CollectionsTest, ChangeDetailsRebuildTheFetchAfterTheChange) {
    const auto ids = save(8);
    std::map<std::string, char> names;
    std::map<char, Asset> byName;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        names[ids[i]] = static_cast<char>('a' + i);
        byName.emplace(static_cast<char>('a' + i), asset(ids[i]));
    }
    const auto fetchOf = [&](const std::string& order) {
        std::vector<Asset> list;
        for (char c : order) list.push_back(byName.at(c));
        return FetchResult(list);
    };
    struct Case {
        const char* name;
        std::string before, after;
        std::size_t removed, inserted, moves;
    };
    const Case cases[] = {
        {"nothing", "abcd", "abcd", 0, 0, 0},
        {"insert at the end", "abc", "abcd", 0, 1, 0},
        {"insert in the middle", "abd", "abcd", 0, 1, 0},
        {"remove first and last", "abcde", "bcd", 2, 0, 0},
        {"remove and insert", "abcde", "acdef", 1, 1, 0},
        {"move one to the front", "abcde", "eabcd", 0, 0, 1},
        {"swap two", "abcd", "abdc", 0, 0, 1},
        {"reverse", "abcd", "dcba", 0, 0, 3},
        {"remove, insert and move", "abcdef", "fbgce", 2, 1, 1},
        {"from empty", "", "abc", 0, 3, 0},
        {"to empty", "abc", "", 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto details = FetchResultChangeDetails::between(fetchOf(c.before), fetchOf(c.after));
        EXPECT_EQ(details.removedIndexes().size(), c.removed);
        EXPECT_EQ(details.insertedIndexes().size(), c.inserted);
        EXPECT_EQ(details.moves().size(), c.moves);
        EXPECT_TRUE(details.hasIncrementalChanges());
        // Apply: the survivors keep their order unless moved; insertions and move targets take
        // their new places in ascending order.
        std::string survivors;
        std::vector<bool> gone(c.before.size(), false);
        for (auto i : details.removedIndexes()) gone[i] = true;
        std::map<std::size_t, char> placed;
        for (auto [from, to] : details.moves()) {
            gone[from] = true;
            placed[to] = c.before[from];
        }
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            if (!gone[i]) survivors += c.before[i];
        }
        for (auto i : details.insertedIndexes()) placed[i] = c.after[i];
        for (auto [at, letter] : placed) survivors.insert(survivors.begin() + static_cast<std::ptrdiff_t>(at), letter);
        EXPECT_EQ(survivors, c.after);
        EXPECT_EQ(letters(details.fetchResultAfterChanges(), names), c.after);
    }
}

TEST_F(CollectionsTest, LibraryChangesReportDetailsForTheFetchesTheyTouch) {
    const auto ids = save(3);
    FetchOptions byDate;
    byDate.sortDescriptors = {{"creationDate", true}};
    const auto all = library->fetchAssets(byDate);
    FetchOptions videos;
    videos.mediaType = MediaType::video;
    const auto noVideos = library->fetchAssets(videos);

    // A deletion, a favourite and an insertion, each seen by a change observer.
    struct Recorder : LibraryChangeObserver {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<LibraryChange> changes;
        void photoLibraryDidChange(const LibraryChange& change) override {
            std::lock_guard lock(mutex);
            changes.push_back(change);
            changed.notify_all();
        }
        LibraryChange next(std::size_t count) {
            std::unique_lock lock(mutex);
            EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return changes.size() >= count; }));
            return changes.back();
        }
    };
    const auto recorder = std::make_shared<Recorder>();
    library->registerChangeObserver(recorder);

    ASSERT_TRUE(library->performChangesAndWait([&] { AssetChangeRequest::deleteAssets({asset(ids[1])}); }));
    auto change = recorder->next(1);
    auto details = change.changeDetails(all);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->removedIndexes(), std::vector<std::size_t>{1});
    EXPECT_EQ(details->fetchResultAfterChanges().count(), 2u);
    // A fetch the change did not touch has no details.
    EXPECT_FALSE(change.changeDetails(noVideos));

    const auto afterDelete = details->fetchResultAfterChanges();
    ASSERT_TRUE(library->performChangesAndWait([&] { AssetChangeRequest::setFavorite(asset(ids[2]), true); }));
    change = recorder->next(2);
    EXPECT_EQ(change.changedLocalIdentifiers, std::vector<std::string>{ids[2]});
    details = change.changeDetails(afterDelete);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->changedIndexes(), std::vector<std::size_t>{1});
    EXPECT_TRUE(details->fetchResultAfterChanges().at(1).isFavorite());

    // Many at once is not incremental: the list reloads.
    const auto before = details->fetchResultAfterChanges();
    save(40, 5000, 8);
    change = recorder->next(3);
    details = change.changeDetails(before);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->insertedIndexes().size(), 40u);
    EXPECT_FALSE(details->hasIncrementalChanges());

    // A favourite for an asset no longer in the library fails the change and saves nothing.
    const auto gone = asset(ids[0]);
    ASSERT_TRUE(library->performChangesAndWait([&] { AssetChangeRequest::deleteAssets({gone}); }));
    EXPECT_FALSE(library->performChangesAndWait([&] { AssetChangeRequest::setFavorite(gone, true); }));
    library->unregisterChangeObserver(recorder);
}

TEST_F(CollectionsTest, AlbumsFoldersSmartAlbumsAndTransientCollections) {
    const auto ids = save(4);
    std::string folder, album, inner;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        folder = AssetCollectionChangeRequest::creationRequestForCollectionList("Trips");
        inner = AssetCollectionChangeRequest::creationRequestForAssetCollection("Alps", folder);
        album = AssetCollectionChangeRequest::creationRequestForAssetCollection("Best");
        // The album keeps the order assets were added in, not their dates.
        AssetCollectionChangeRequest::addAssets(album, {ids[3], ids[0]});
        AssetCollectionChangeRequest::addAssets(inner, {ids[1]});
        AssetChangeRequest::setFavorite(asset(ids[2]), true);
    }));

    const auto top = library->fetchTopLevelUserCollections();
    ASSERT_EQ(top.count(), 2u);
    EXPECT_EQ(top.at(0)->localizedTitle(), "Trips");
    EXPECT_TRUE(top.at(0)->canContainCollections());
    const auto best = std::dynamic_pointer_cast<const AssetCollection>(top.at(1));
    ASSERT_TRUE(best);
    EXPECT_EQ(best->estimatedAssetCount(), std::optional<std::size_t>(2));
    const auto bestAssets = library->fetchAssets(*best);
    ASSERT_EQ(bestAssets.count(), 2u);
    EXPECT_EQ(bestAssets.at(0).localIdentifier(), ids[3]);

    const auto inFolder = library->fetchCollections(*std::dynamic_pointer_cast<const CollectionList>(top.at(0)));
    ASSERT_EQ(inFolder.count(), 1u);
    EXPECT_EQ(inFolder.at(0)->localizedTitle(), "Alps");
    // Every user album, the folder's included.
    EXPECT_EQ(library->fetchAssetCollections(AssetCollectionType::album, AssetCollectionSubtype::any).count(), 2u);
    EXPECT_EQ(library->fetchAssetCollections(AssetCollectionType::album, AssetCollectionSubtype::albumSyncedAlbum).count(), 0u);

    // Smart albums: all listed, none counted ahead; favourites and all photos hold what they should.
    const auto smart = library->fetchAssetCollections(AssetCollectionType::smartAlbum, AssetCollectionSubtype::any);
    std::map<std::string, std::size_t> counts;
    for (const auto& each : smart) {
        const auto collection = std::dynamic_pointer_cast<const AssetCollection>(each);
        ASSERT_TRUE(collection);
        EXPECT_FALSE(collection->estimatedAssetCount());
        counts[collection->localizedTitle()] = library->fetchAssets(*collection).count();
    }
    EXPECT_EQ(counts["All Photos"], 4u);
    EXPECT_EQ(counts["Favorites"], 1u);
    EXPECT_EQ(counts["Videos"], 0u);
    EXPECT_EQ(counts.count("Recently Deleted"), 1u);
    FetchOptions images;
    images.mediaType = MediaType::image;
    EXPECT_EQ(library->fetchAssets(*std::dynamic_pointer_cast<const AssetCollection>(smart.at(0)), images).count(), 4u);

    // A transient collection is a snapshot that drops deleted assets.
    const auto transient = AssetCollection::transientAssetCollection(library->fetchAssets(), "All Photos");
    save(1, 9000);
    ASSERT_TRUE(library->performChangesAndWait([&] { AssetChangeRequest::deleteAssets({asset(ids[0])}); }));
    EXPECT_EQ(library->fetchAssets(*transient).count(), 3u);
    // Deleting an asset takes it out of its albums.
    EXPECT_EQ(library->fetchAssets(*best).count(), 1u);

    // An unknown album fails the change, whole.
    EXPECT_FALSE(library->performChangesAndWait([&] {
        AssetCollectionChangeRequest::creationRequestForAssetCollection("Never");
        AssetCollectionChangeRequest::addAssets("no-such-album", {ids[1]});
    }));
    EXPECT_EQ(library->fetchTopLevelUserCollections().count(), 2u);
}

TEST_F(CollectionsTest, BurstsAndPortraitsLandInTheirSmartAlbums) {
    // Two bursts (two photos and one), a photo on its own and a portrait; the burst identifiers
    // are kept in the index, across a new start of the library.
    const auto bytes = grey(32, 32);
    std::vector<std::string> ids;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        for (const char* burst : {"burst-a", "burst-a", "burst-b", ""}) {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(ResourceType::photo, bytes);
            request->setBurstIdentifier(burst);
            ids.push_back(request->placeholderLocalIdentifier());
        }
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, portrait());
        ids.push_back(request->placeholderLocalIdentifier());
    }));
    library.reset();
    Library::resetShared();
    library = Library::shared();
    library->setAuthorizationStatus(AuthorizationStatus::authorized);

    const char* expected[] = {"burst-a", "burst-a", "burst-b", "", ""};
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(asset(ids[i]).burstIdentifier(), expected[i]) << i;
    std::map<std::string, std::vector<std::string>> held;
    for (const auto& each : library->fetchAssetCollections(AssetCollectionType::smartAlbum, AssetCollectionSubtype::any)) {
        const auto collection = std::dynamic_pointer_cast<const AssetCollection>(each);
        for (const auto& a : library->fetchAssets(*collection)) held[collection->localizedTitle()].push_back(a.localIdentifier());
    }
    EXPECT_EQ(held["Bursts"], (std::vector<std::string>{ids[0], ids[1], ids[2]}));
    EXPECT_EQ(held["Portrait"], (std::vector<std::string>{ids[4]}));
    EXPECT_EQ(held["All Photos"].size(), 5u);
}

TEST_F(CollectionsTest, ImageRequestsDeliverDegradedThenFinalAndStopWhenCancelled) {
    const auto id = save(1, 1000, 800).front();
    const auto photo = asset(id);
    ImageManager manager(library);

    struct Answers {
        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<std::pair<int, ImageRequestInfo>> list;  // width, info
        std::vector<std::thread::id> threads;
        void add(const std::optional<gfx::Bitmap>& image, const ImageRequestInfo& info) {
            std::lock_guard lock(mutex);
            list.emplace_back(image ? image->pixelWidth() : 0, info);
            threads.push_back(std::this_thread::get_id());
            arrived.notify_all();
        }
        bool waitFor(std::size_t count) {
            std::unique_lock lock(mutex);
            return arrived.wait_for(lock, std::chrono::seconds(20), [&] { return list.size() >= count; });
        }
    };

    // Asynchronous and opportunistic: a smaller degraded picture, then the final one, off the caller's thread.
    auto answers = std::make_shared<Answers>();
    ImageRequestOptions options;
    manager.requestImage(photo, {400, 400}, ContentMode::aspectFit, options,
                         [answers](std::optional<gfx::Bitmap> image, const ImageRequestInfo& info) { answers->add(image, info); });
    ASSERT_TRUE(answers->waitFor(2));
    ASSERT_EQ(answers->list.size(), 2u);
    EXPECT_TRUE(answers->list[0].second.isDegraded);
    EXPECT_LT(answers->list[0].first, 400);
    EXPECT_FALSE(answers->list[1].second.isDegraded);
    EXPECT_EQ(answers->list[1].first, 400);
    EXPECT_NE(answers->threads[0], std::this_thread::get_id());

    // Synchronous: exactly once, before the call returns, on this thread.
    int calls = 0;
    options.isSynchronous = true;
    manager.requestImage(photo, {100, 100}, ContentMode::aspectFill, options, [&](std::optional<gfx::Bitmap> image, const ImageRequestInfo& info) {
        ++calls;
        EXPECT_TRUE(image);
        EXPECT_FALSE(info.isDegraded);
    });
    EXPECT_EQ(calls, 1);

    // Cancelled while it runs (from its degraded answer, so that the cancel comes before the final
    // picture however fast the worker is): one more answer that says so, without a picture, and
    // nothing after.
    options.isSynchronous = false;
    auto cancelled = std::make_shared<Answers>();
    manager.requestImage(photo, {400, 400}, ContentMode::aspectFit, options,
                         [cancelled, &manager](std::optional<gfx::Bitmap> image, const ImageRequestInfo& info) {
                             if (info.isDegraded) manager.cancelImageRequest(info.requestID);
                             cancelled->add(image, info);
                         });
    ASSERT_TRUE(cancelled->waitFor(2));
    // A later request on the same queue has run by the time its answer comes, so nothing else is pending.
    auto later = std::make_shared<Answers>();
    manager.requestImage(photo, {50, 50}, ContentMode::aspectFit, options,
                         [later](std::optional<gfx::Bitmap> image, const ImageRequestInfo& info) { later->add(image, info); });
    ASSERT_TRUE(later->waitFor(1));
    std::lock_guard lock(cancelled->mutex);
    ASSERT_EQ(cancelled->list.size(), 2u);
    EXPECT_TRUE(cancelled->list[0].second.isDegraded);
    EXPECT_TRUE(cancelled->list[1].second.isCancelled);
    EXPECT_EQ(cancelled->list[1].first, 0);

    // The caching manager: what it was told to stop holding, it no longer holds.
    CachingImageManager caching(library);
    caching.startCachingImages({photo}, {120, 120}, ContentMode::aspectFill);
    options.isSynchronous = true;
    int answered = 0;
    caching.requestImage(photo, {120, 120}, ContentMode::aspectFill, options,
                         [&](std::optional<gfx::Bitmap> image, const ImageRequestInfo& info) {
                             ++answered;
                             EXPECT_TRUE(image);
                             EXPECT_FALSE(info.isDegraded);
                         });
    EXPECT_EQ(answered, 1);
    caching.stopCachingImagesForAllAssets();
    EXPECT_EQ(caching.cachedImageCount(), 0u);
}

}  // namespace collections_tests
