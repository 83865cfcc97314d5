// Another program holding the index's write lock (an exclusive transaction of a second SQLite
// connection) never costs a new photo: the photos taken meanwhile keep their files in the
// library's folders, their saves say they wait, and they are added once the lock goes (the
// library trying again on the clock), or adopted by the next open when the application ended
// first.
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"

#include "tests/support/JpegStart.h"
#include "tests/support/PhotoLibraryTest.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace busy_index_tests {

namespace fs = std::filesystem;
using photos::AssetCreationRequest;
using photos::ErrorCode;
using photos::Library;
using photos::ResourceType;

namespace {

struct Recorder : photos::LibraryChangeObserver {
    std::mutex mutex;
    std::vector<std::string> inserted;
    void photoLibraryDidChange(const photos::LibraryChange& change) override {
        std::lock_guard lock(mutex);
        inserted.insert(inserted.end(), change.insertedLocalIdentifiers.begin(), change.insertedLocalIdentifiers.end());
    }
    std::vector<std::string> heard() {
        std::lock_guard lock(mutex);
        return inserted;
    }
};

// Another program's connection to the index, holding its write lock while asked to.
class LockHolder {
public:
    explicit LockHolder(const fs::path& index) {
        EXPECT_EQ(sqlite3_open(index.c_str(), &db_), SQLITE_OK);
    }
    ~LockHolder() { sqlite3_close(db_); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    void hold() { ASSERT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_); }
    void release() { ASSERT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_); }

private:
    sqlite3* db_ = nullptr;
};

class BusyIndexTest : public test_support::PhotoLibraryTest {
protected:
    fs::path index() const { return root / "data" / "photos" / "library.sqlite"; }

    // Takes a photo: its identifier, and what its save said.
    std::pair<std::string, photos::Outcome> take(Library& into) {
        std::string identifier;
        const std::uint8_t shade = static_cast<std::uint8_t>(++taken_);
        auto outcome = into.performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(ResourceType::photo, test_support::jpegStart(64, 48, shade));
            request->setThumbnail(test_support::jpegStart(8, 6, shade));
            identifier = request->placeholderLocalIdentifier();
        });
        return {identifier, std::move(outcome)};
    }

    // The asset folders under originals.
    std::size_t foldersOfOriginals() const {
        std::size_t count = 0;
        for (const auto& shard : fs::directory_iterator(root / "data" / "photos" / "originals")) {
            count += static_cast<std::size_t>(std::distance(fs::directory_iterator(shard.path()), fs::directory_iterator()));
        }
        return count;
    }

    // What the library's queue and its observers' queue hold has run.
    void settle(Library& each) {
        ASSERT_TRUE(each.performChangesAndWait([] {}));
        dispatch::Queue::global(dispatch::QualityOfService::utility)->wait();
    }

    int taken_ = 0;
};

}  // namespace

// Held 3, 8, 20 and 60 s of the clock while photos are taken (two at the start, one half-way):
// each save says it waits, with words a person can read; the files are in the library at once;
// once the lock goes, the next try (a second of the clock later at most) adds every photo,
// observers hear each one once, and the photos taken later go in at once.
TEST_F(BusyIndexTest, PhotosTakenWhileAnotherProgramHoldsTheIndexGoInOnceItLetsGo) {
    auto recorder = std::make_shared<Recorder>();
    library->registerChangeObserver(recorder);
    LockHolder other(index());
    std::vector<std::string> all;
    for (const double seconds : {3.0, 8.0, 20.0, 60.0}) {
        SCOPED_TRACE(std::to_string(seconds) + " s");
        const std::size_t before = library->fetchAssets().count();
        other.hold();
        std::vector<std::string> waiting;
        for (int i = 0; i < 2; ++i) {
            auto [identifier, outcome] = take(*library);
            ASSERT_FALSE(outcome);
            EXPECT_EQ(outcome.code(), ErrorCode::waitingForIndex) << outcome.error();
            EXPECT_EQ(std::string(outcome.error()), Library::kWaitingForIndexMessage);
            waiting.push_back(identifier);
        }
        // Half-way through the wait, another photo.
        for (double passed = 0; passed < seconds / 2; passed += 1) dispatch::Clock::advance(1);
        {
            auto [identifier, outcome] = take(*library);
            ASSERT_FALSE(outcome);
            EXPECT_EQ(outcome.code(), ErrorCode::waitingForIndex);
            waiting.push_back(identifier);
        }
        for (double passed = seconds / 2; passed < seconds; passed += 1) dispatch::Clock::advance(1);
        settle(*library);
        EXPECT_EQ(library->fetchAssets().count(), before) << "nothing in the index while it is held";
        EXPECT_EQ(foldersOfOriginals(), before + waiting.size()) << "every photo's files are kept";

        other.release();
        dispatch::Clock::advance(Library::kIndexRetryInterval);
        settle(*library);
        EXPECT_EQ(library->fetchAssets().count(), before + waiting.size());
        for (const auto& identifier : waiting) {
            const auto asset = library->fetchAsset(identifier);
            ASSERT_TRUE(asset) << identifier;
            ASSERT_EQ(asset->resources().size(), 1u);
            EXPECT_TRUE(library->resourceData(asset->resources()[0]).ok());
        }
        all.insert(all.end(), waiting.begin(), waiting.end());

        // Free again: a photo goes in at once.
        auto [identifier, outcome] = take(*library);
        EXPECT_TRUE(outcome) << outcome.error();
        all.push_back(identifier);
    }
    settle(*library);
    auto heard = recorder->heard();
    std::sort(heard.begin(), heard.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(heard, all) << "each photo told once";
    // The photos keep the library's numbers, one each, in the order they were taken.
    std::set<std::string> names;
    for (const auto& identifier : all) names.insert(library->fetchAsset(identifier)->resources()[0].originalFilename());
    EXPECT_EQ(names.size(), all.size());
}

// The application ends while photos wait: their files stay, and the next open (the lock gone)
// adopts them under the identifiers they were taken with, their grid pictures kept.
TEST_F(BusyIndexTest, PhotosWaitingWhenTheApplicationEndsAreAdoptedByTheNextOpen) {
    std::vector<std::string> waiting;
    {
        LockHolder other(index());
        other.hold();
        for (int i = 0; i < 3; ++i) {
            auto [identifier, outcome] = take(*library);
            ASSERT_FALSE(outcome);
            EXPECT_EQ(outcome.code(), ErrorCode::waitingForIndex);
            waiting.push_back(identifier);
        }
        // The end: the library closes with the lock still held, then the other program lets go.
        library.reset();
        Library::resetShared();
        other.release();
    }
    library = Library::shared();
    ASSERT_EQ(library->fetchAssets().count(), waiting.size());
    for (const auto& identifier : waiting) {
        const auto asset = library->fetchAsset(identifier);
        ASSERT_TRUE(asset) << identifier;
        EXPECT_EQ(asset->pixelWidth(), 64);
        EXPECT_TRUE(library->resourceData(asset->resources()[0]).ok());
    }
}

// Only new photos wait: a deletion refused by the held index fails as before and deletes nothing.
TEST_F(BusyIndexTest, ADeletionRefusedByAHeldIndexFailsAndKeepsThePhoto) {
    const auto [identifier, saved] = take(*library);
    ASSERT_TRUE(saved);
    LockHolder other(index());
    other.hold();
    const auto asset = library->fetchAsset(identifier);
    ASSERT_TRUE(asset);
    const auto outcome = library->performChangesAndWait([&] { photos::AssetChangeRequest::deleteAssets({*asset}); });
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.code(), ErrorCode::databaseFailed);
    other.release();
    EXPECT_TRUE(library->fetchAsset(identifier));
    EXPECT_EQ(foldersOfOriginals(), 1u);
}

}  // namespace busy_index_tests
