#pragma once
// Groups of assets: albums the user made, smart albums the library keeps by what the assets are,
// folders of albums, and transient collections made from a fetch result.
//
// A smart album is worked out from the assets each time it is fetched; a user album keeps the
// assets it was given in the order they were added; a transient collection is a snapshot of the
// assets of a fetch, and fetching its assets drops those deleted since.

#include "platform/photos/FetchResult.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace photos {

enum class AssetCollectionType : int { album = 1, smartAlbum = 2 };

enum class AssetCollectionSubtype : int {
    albumRegular = 2,
    albumSyncedAlbum = 5,
    albumImported = 6,
    smartAlbumGeneric = 200,
    smartAlbumPanoramas = 201,
    smartAlbumVideos = 202,
    smartAlbumFavorites = 203,
    smartAlbumTimelapses = 204,
    smartAlbumAllHidden = 205,
    smartAlbumRecentlyAdded = 206,
    smartAlbumBursts = 207,
    smartAlbumSlomoVideos = 208,
    smartAlbumUserLibrary = 209,
    smartAlbumSelfPortraits = 210,
    smartAlbumScreenshots = 211,
    smartAlbumDepthEffect = 212,
    smartAlbumLivePhotos = 213,
    smartAlbumRAW = 217,
    smartAlbumRecentlyDeleted = 1000000201,
    any = 0x7fffffff,
};

namespace asset_collection {
std::optional<AssetCollectionType> typeFromRaw(int raw);
std::optional<AssetCollectionSubtype> subtypeFromRaw(int raw);
}  // namespace asset_collection

// An album, a smart album, a folder or a transient collection.
class Collection {
public:
    virtual ~Collection() = default;
    const std::string& localIdentifier() const { return localIdentifier_; }
    const std::string& localizedTitle() const { return localizedTitle_; }
    // Folders hold albums and folders; albums hold assets.
    virtual bool canContainCollections() const = 0;

protected:
    std::string localIdentifier_;
    std::string localizedTitle_;
};

class AssetCollection : public Collection {
public:
    AssetCollectionType assetCollectionType() const { return type_; }
    AssetCollectionSubtype assetCollectionSubtype() const { return subtype_; }
    // The number of assets as last known; absent for smart albums, which are not counted ahead.
    std::optional<std::size_t> estimatedAssetCount() const { return estimatedCount_; }
    bool canContainCollections() const override { return false; }
    bool isTransient() const { return transient_; }
    // A transient collection of the assets of `assets` (a snapshot), titled `title`.
    static std::shared_ptr<AssetCollection> transientAssetCollection(const FetchResult& assets,
                                                                     std::string title);
    // For a transient collection: the identifiers it was made of.
    const std::vector<std::string>& memberIdentifiers() const { return members_; }

private:
    friend class Library;
    friend class LibraryStore;
    AssetCollectionType type_ = AssetCollectionType::album;
    AssetCollectionSubtype subtype_ = AssetCollectionSubtype::albumRegular;
    std::optional<std::size_t> estimatedCount_;
    bool transient_ = false;
    std::vector<std::string> members_;
};

// A folder of albums and folders.
class CollectionList : public Collection {
public:
    bool canContainCollections() const override { return true; }

private:
    friend class Library;
};

// The collections a fetch found, in the library's order.
class CollectionFetchResult {
public:
    CollectionFetchResult() = default;
    explicit CollectionFetchResult(std::vector<std::shared_ptr<const Collection>> collections)
        : collections_(std::move(collections)) {}
    std::size_t count() const { return collections_.size(); }
    // Throws std::out_of_range past the end.
    const std::shared_ptr<const Collection>& at(std::size_t index) const { return collections_.at(index); }
    std::vector<std::shared_ptr<const Collection>>::const_iterator begin() const { return collections_.begin(); }
    std::vector<std::shared_ptr<const Collection>>::const_iterator end() const { return collections_.end(); }

private:
    std::vector<std::shared_ptr<const Collection>> collections_;
};

}  // namespace photos
