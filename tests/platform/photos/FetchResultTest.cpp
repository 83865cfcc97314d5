// A fetch of the library reads each asset when it is first asked for, a page at a time, and is a
// snapshot all the same: deletions and favourite flags saved afterwards do not show in it, and
// change details between two fetches find what changed.
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/FetchResultChangeDetails.h"
#include "platform/photos/FetchedRows.h"
#include "platform/photos/Library.h"

#include "tests/support/PhotoLibraryTest.h"
#include "tests/support/JpegStart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fetch_result_tests {

using photos::Asset;
using photos::AssetCreationRequest;
using photos::FetchedRows;
using photos::FetchResult;
using photos::FetchResultChangeDetails;
using photos::ResourceType;

using test_support::jpegStart;

namespace {

class FetchResultTest : public test_support::PhotoLibraryTest {
protected:
    // Saves `count` photos, each with its own width, date and place, oldest first; every fifth is
    // a video. Returns the assets as fetched one by one.
    std::vector<Asset> save(int count) {
        std::vector<std::string> identifiers;
        const auto outcome = library->performChangesAndWait([&] {
            for (int i = 0; i < count; ++i) {
                auto request = AssetCreationRequest::creationRequestForAsset();
                if (i % 5 == 4) {
                    request->addResource(ResourceType::video,
                                         foundation::Bytes{0, 0, 0, 12, 'f', 't', 'y', 'p', 'q', 't', ' ', ' ', 1, 2, 3});
                } else {
                    request->addResource(ResourceType::photo, jpegStart(static_cast<std::uint16_t>(10 + i), 8));
                }
                request->setCreationDate(foundation::Date(1000.0 + i));
                request->setLocation(location::Location(10.0 + i, 20.0));
                identifiers.push_back(request->placeholderLocalIdentifier());
            }
        });
        EXPECT_TRUE(outcome) << outcome.error();
        std::vector<Asset> assets;
        for (const auto& identifier : identifiers) assets.push_back(*library->fetchAsset(identifier));
        return assets;
    }

    void remove(const std::vector<Asset>& assets) {
        ASSERT_TRUE(library->performChangesAndWait([&] { photos::AssetChangeRequest::deleteAssets(assets); }));
    }
};

// The rows of a fetch read through a reader that notes what it is asked for.
struct CountingReader {
    std::map<std::int64_t, Asset> assets;
    std::vector<std::vector<std::int64_t>> asked;

    FetchedRows::Reader reader() {
        return [this](const std::vector<std::int64_t>& rows) {
            asked.push_back(rows);
            std::vector<std::pair<std::int64_t, Asset>> found;
            for (const auto row : rows) {
                if (const auto at = assets.find(row); at != assets.end()) found.emplace_back(row, at->second);
            }
            return found;
        };
    }
};

std::vector<std::int64_t> rowsFrom(std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> rows;
    for (auto row = first; row <= last; ++row) rows.push_back(row);
    return rows;
}

}  // namespace

TEST_F(FetchResultTest, AssetsAreReadAPageAtATimeWhenFirstAskedFor) {
    const auto saved = save(130);
    CountingReader source;
    std::vector<FetchedRows::Entry> entries;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const auto row = static_cast<std::int64_t>(i) + 1;
        source.assets.emplace(row, saved[i]);
        entries.push_back({row, saved[i].localIdentifier(), saved[i].mediaType(), false, saved[i].creationDate()});
    }
    // The asset of row 3 leaves the index before it is read: the one handed over is kept, and the
    // reader never finds it.
    source.assets.erase(3);
    // Row 130 was removed by another process before it was read: what the fetch knew of it.
    source.assets.erase(130);
    FetchedRows rows(std::move(entries), source.reader());
    rows.keep({{3, saved[2]}, {999, saved[0]}});

    EXPECT_TRUE(source.asked.empty()) << "nothing is read before it is asked for";
    EXPECT_EQ(rows.asset(70), saved[70]);
    EXPECT_EQ(rows.asset(127), saved[127]);
    ASSERT_EQ(source.asked.size(), 1u);
    EXPECT_EQ(source.asked[0], rowsFrom(65, 128)) << "the page of the asset, rows 65 to 128";
    EXPECT_FALSE(rows.isRead(63));
    EXPECT_TRUE(rows.isRead(64));

    // Going through all of them reads the rest at once, but for the one kept.
    rows.readAll();
    ASSERT_EQ(source.asked.size(), 2u);
    auto rest = rowsFrom(1, 2);
    for (const auto row : rowsFrom(4, 64)) rest.push_back(row);
    for (const auto row : rowsFrom(129, 130)) rest.push_back(row);
    EXPECT_EQ(source.asked[1], rest);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (i == 129) continue;
        EXPECT_EQ(rows.asset(i), saved[i]) << i;
    }
    rows.readAll();
    EXPECT_EQ(source.asked.size(), 2u) << "what was read is not read again";

    const Asset& gone = rows.asset(129);
    EXPECT_EQ(gone.localIdentifier(), saved[129].localIdentifier());
    EXPECT_EQ(gone.mediaType(), photos::MediaType::video);
    EXPECT_EQ(gone.creationDate(), saved[129].creationDate());
    EXPECT_TRUE(gone.resources().empty());
}

TEST_F(FetchResultTest, AFetchIsASnapshotOfDeletionsAndFavouritesSavedAfterIt) {
    const auto saved = save(130);
    photos::FetchOptions options;
    options.sortDescriptors = {{"creationDate", true}};
    const auto before = library->fetchAssets(options);
    ASSERT_EQ(before.count(), 130u);
    EXPECT_EQ(before.countOfAssets(photos::MediaType::image), 104u);
    EXPECT_EQ(before.countOfAssets(photos::MediaType::video), 26u);
    EXPECT_EQ(before.localIdentifierAt(129), saved[129].localIdentifier());
    EXPECT_THROW(before.localIdentifierAt(130), std::out_of_range);

    // Nothing of the fetch is read yet: the assets deleted and the flag set are kept as they were.
    remove({saved[5], saved[100]});
    ASSERT_TRUE(library->performChangesAndWait([&] { photos::AssetChangeRequest::setFavorite(saved[70], true); }));
    EXPECT_EQ(before.at(5), saved[5]);
    EXPECT_EQ(before.at(100), saved[100]);
    EXPECT_FALSE(before.at(70).isFavorite());
    ASSERT_EQ(before.at(100).resources().size(), 1u);

    const auto now = before.refetched();
    ASSERT_TRUE(now);
    EXPECT_FALSE(now->isSameFetch(before));
    ASSERT_EQ(now->count(), 128u);
    EXPECT_TRUE(now->at(69).isFavorite());
    const auto details = FetchResultChangeDetails::between(before, *now);
    EXPECT_EQ(details.removedIndexes(), (std::vector<std::size_t>{5, 100}));
    EXPECT_EQ(details.removedObjects(), (std::vector<Asset>{saved[5], saved[100]}));
    EXPECT_EQ(details.changedIndexes(), std::vector<std::size_t>{69});
    EXPECT_TRUE(details.insertedIndexes().empty());
    EXPECT_FALSE(details.hasMoves());

    // Every asset read through the fetch is the one fetched alone, but for the flag it had then.
    std::size_t index = 0;
    for (const auto& asset : before) {
        EXPECT_EQ(asset, saved[index]) << index;
        ++index;
    }
    EXPECT_EQ(index, 130u);
}

}  // namespace fetch_result_tests
