// The library's albums, smart albums and folders, the fetches of their assets, and the queries
// that let a fetch be run again to learn how a change touched it.
#include "platform/photos/ChangeSet.h"
#include "platform/photos/Library.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/photos/LibraryStore.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <unordered_set>

namespace photos {

namespace library_collections {

// Leads every smart album's identifier. fetchAssetCollections appends the subtype's number, so a
// subtype numbered 203 gives "smart/203", the same on each fetch without anything being stored.
constexpr const char* kSmartPrefix = "smart/";

// One raw resource is enough, whatever its place in the list: an asset that pairs a JPEG with a
// raw file counts as raw.
bool isRaw(const Asset& asset) {
    for (const auto& resource : asset.resources()) {
        const auto& type = resource.uniformTypeIdentifier();
        if (imaging::type::isRaw(type)) return true;
    }
    return false;
}

// One row of the fixed table below. The subtype does three jobs: it is matched against the one
// asked for, it forms the album's identifier, and it later picks the test in smartAlbumHolds.
struct SmartAlbum {
    AssetCollectionSubtype subtype;
    const char* title;
};

// The smart albums in the order the library lists them.
constexpr SmartAlbum kSmartAlbums[] = {
    {AssetCollectionSubtype::smartAlbumUserLibrary, "All Photos"},
    {AssetCollectionSubtype::smartAlbumFavorites, "Favorites"},
    {AssetCollectionSubtype::smartAlbumVideos, "Videos"},
    {AssetCollectionSubtype::smartAlbumSelfPortraits, "Selfies"},
    {AssetCollectionSubtype::smartAlbumLivePhotos, "Live Photos"},
    {AssetCollectionSubtype::smartAlbumDepthEffect, "Portrait"},
    {AssetCollectionSubtype::smartAlbumPanoramas, "Panoramas"},
    {AssetCollectionSubtype::smartAlbumTimelapses, "Time-lapse"},
    {AssetCollectionSubtype::smartAlbumSlomoVideos, "Slo-mo"},
    {AssetCollectionSubtype::smartAlbumBursts, "Bursts"},
    {AssetCollectionSubtype::smartAlbumScreenshots, "Screenshots"},
    {AssetCollectionSubtype::smartAlbumRAW, "RAW"},
    {AssetCollectionSubtype::smartAlbumAllHidden, "Hidden"},
    {AssetCollectionSubtype::smartAlbumRecentlyDeleted, "Recently Deleted"},
};

// Whether a smart album of the subtype holds the asset. Deletions here are final and nothing is
// hidden, and selfies are not recorded: those albums stay empty.
bool smartAlbumHolds(AssetCollectionSubtype subtype, const Asset& asset) {
    // A subtype listed in kSmartAlbums but given no case here falls to the default: its album is
    // still listed, and stays empty.
    switch (subtype) {
        case AssetCollectionSubtype::smartAlbumUserLibrary: return true;
        case AssetCollectionSubtype::smartAlbumFavorites: return asset.isFavorite();
        case AssetCollectionSubtype::smartAlbumVideos: return asset.mediaType() == MediaType::video;
        case AssetCollectionSubtype::smartAlbumLivePhotos:
            return contains(asset.mediaSubtypes(), MediaSubtype::photoLive);
        case AssetCollectionSubtype::smartAlbumDepthEffect:
            return contains(asset.mediaSubtypes(), MediaSubtype::photoDepthEffect);
        case AssetCollectionSubtype::smartAlbumPanoramas:
            return contains(asset.mediaSubtypes(), MediaSubtype::photoPanorama);
        case AssetCollectionSubtype::smartAlbumTimelapses:
            return contains(asset.mediaSubtypes(), MediaSubtype::videoTimelapse);
        case AssetCollectionSubtype::smartAlbumSlomoVideos:
            return contains(asset.mediaSubtypes(), MediaSubtype::videoHighFrameRate);
        case AssetCollectionSubtype::smartAlbumScreenshots:
            return contains(asset.mediaSubtypes(), MediaSubtype::photoScreenshot);
        case AssetCollectionSubtype::smartAlbumBursts: return !asset.burstIdentifier().empty();
        case AssetCollectionSubtype::smartAlbumRAW: return isRaw(asset);
        default: return false;
    }
}

// Orders by creation date, then cuts to the limit. The cut must come second: a limit of 1 over
// dates 10, 30, 20, newest first, has to give 30, not the 10 that happened to stand first.
std::vector<Asset> sorted(std::vector<Asset> assets, const FetchOptions& options) {
    // Only the first descriptor's direction is read. With no descriptor the assets keep the order
    // they came in, and the stable sort keeps that order among equal dates too.
    if (!options.sortDescriptors.empty()) {
        const bool ascending = options.sortDescriptors.front().ascending;
        std::stable_sort(assets.begin(), assets.end(), [ascending](const Asset& a, const Asset& b) {
            const double x = a.creationDate().timeIntervalSince1970();
            const double y = b.creationDate().timeIntervalSince1970();
            // Descending swaps the operands rather than negating the test: a negated "less than"
            // would hold both ways for equal dates, which std::stable_sort does not allow.
            return ascending ? x < y : y < x;
        });
    }
    // A limit of 0 means no limit.
    if (options.fetchLimit > 0 && assets.size() > options.fetchLimit) {
        assets.erase(assets.begin() + static_cast<std::ptrdiff_t>(options.fetchLimit), assets.end());
    }
    return assets;
}

}  // namespace library_collections

namespace asset_collection {

// A cast alone would let through numbers that name no type, so the accepted ones are checked
// first.
std::optional<AssetCollectionType> typeFromRaw(int raw) {
    if (raw == 1 || raw == 2) return static_cast<AssetCollectionType>(raw);
    return std::nullopt;
}

// The list is the check: a raw value that is not in it comes back as nullopt, so a subtype added
// to the enum has to be added here as well.
std::optional<AssetCollectionSubtype> subtypeFromRaw(int raw) {
    switch (raw) {
        case 2: case 5: case 6: case 200: case 201: case 202: case 203: case 204: case 205: case 206: case 207:
        case 208: case 209: case 210: case 211: case 212: case 213: case 217: case 1000000201: case 0x7fffffff:
            return static_cast<AssetCollectionSubtype>(raw);
        default: return std::nullopt;
    }
}

}  // namespace asset_collection

// Builds an album that lives only in memory. It keeps the assets' identifiers, not the assets, so
// collectionAssets looks them up afresh and drops those deleted in the meantime.
std::shared_ptr<AssetCollection> AssetCollection::transientAssetCollection(const FetchResult& assets,
                                                                           std::string title) {
    auto collection = std::make_shared<AssetCollection>();
    // Must run before the next line, which moves the title away.
    collection->localIdentifier_ = "transient/" + title;
    collection->localizedTitle_ = std::move(title);
    collection->type_ = AssetCollectionType::album;
    collection->subtype_ = AssetCollectionSubtype::albumRegular;
    collection->transient_ = true;
    collection->members_.reserve(assets.count());
    for (std::size_t i = 0; i < assets.count(); ++i) collection->members_.push_back(assets.localIdentifierAt(i));
    collection->estimatedCount_ = collection->members_.size();
    return collection;
}

// Packs the fetch so that it can be run again later. The options are copied in, and the library is
// held weakly: a fetch result that is kept for long does not keep the library open, and once the
// library is gone the query gives an empty result.
std::shared_ptr<const FetchResult::Query> Library::assetQuery(const FetchOptions& options) const {
    std::weak_ptr<const Library> weak = weak_from_this();
    return std::make_shared<const FetchResult::Query>([weak, options]() -> FetchResult {
        const auto self = weak.lock();
        return self ? self->fetchAssets(options) : FetchResult{};
    });
}

// Smart albums come from the fixed table and need neither the index nor its lock. User albums are
// read from the index, folder by folder. A caller that may not read gets an empty result, not an
// error.
CollectionFetchResult Library::fetchAssetCollections(AssetCollectionType type, AssetCollectionSubtype subtype) const {
    std::vector<std::shared_ptr<const Collection>> found;
    if (!canRead()) return {};
    if (type == AssetCollectionType::smartAlbum) {
        for (const auto& smart : library_collections::kSmartAlbums) {
            if (subtype != AssetCollectionSubtype::any && subtype != smart.subtype) continue;
            auto album = std::make_shared<AssetCollection>();
            album->localIdentifier_ =
                library_collections::kSmartPrefix + std::to_string(static_cast<int>(smart.subtype));
            album->localizedTitle_ = smart.title;
            album->type_ = AssetCollectionType::smartAlbum;
            album->subtype_ = smart.subtype;
            found.push_back(std::move(album));
        }
        return CollectionFetchResult(std::move(found));
    }
    // User albums: the regular ones are the user's; nothing is synced from a computer here.
    if (subtype != AssetCollectionSubtype::any && subtype != AssetCollectionSubtype::albumRegular) return {};
    // Taken only now because canRead, above, locks and releases the same mutex for itself.
    std::lock_guard lock(mutex_);
    std::vector<LibraryStore::AlbumRow> rows;
    // The folders still to be read, used as a stack so that albums at any depth are found. If the
    // first level holds album A and folders F and G, the result is A, then G's albums, then F's.
    std::vector<std::string> parents{""};
    while (!parents.empty()) {
        // A copy, not a reference: pop_back destroys the element on the next line.
        const auto parent = parents.back();
        parents.pop_back();
        const auto children = store_->albums(parent);
        if (!children) {
            // A failure part way drops the albums already found, so a caller never takes a partial
            // list for the whole.
            warn(children.error());
            return {};
        }
        for (const auto& row : *children) {
            // Kind 2 is a folder: it is searched in its turn and is not itself returned.
            // fetchCollections is the one that shows folders.
            if (row.kind == 2) {
                parents.push_back(row.identifier);
            } else {
                rows.push_back(row);
            }
        }
    }
    for (const auto& row : rows) {
        auto album = std::make_shared<AssetCollection>();
        album->localIdentifier_ = row.identifier;
        album->localizedTitle_ = row.title;
        album->estimatedCount_ = row.count;
        found.push_back(std::move(album));
    }
    return CollectionFetchResult(std::move(found));
}

namespace library_collections {

// Keeps the rows' order and leaves to `make` which class each row becomes.
std::vector<std::shared_ptr<const Collection>> collectionsOf(const std::vector<LibraryStore::AlbumRow>& rows,
                                                             const std::function<std::shared_ptr<Collection>(
                                                                 const LibraryStore::AlbumRow&)>& make) {
    std::vector<std::shared_ptr<const Collection>> found;
    for (const auto& row : rows) found.push_back(make(row));
    return found;
}

}  // namespace library_collections

// A newly made CollectionList stands for the top level: its initial identifier is the parent whose
// children are read.
CollectionFetchResult Library::fetchTopLevelUserCollections() const {
    CollectionList top;
    return fetchCollections(top);
}

// Reads one level only. Folders come back as CollectionList objects, which can be passed in again
// to go a level deeper.
CollectionFetchResult Library::fetchCollections(const CollectionList& folder) const {
    if (!canRead()) return {};
    std::lock_guard lock(mutex_);
    const auto rows = store_->albums(folder.localIdentifier());
    if (!rows) {
        warn(rows.error());
        return {};
    }
    return CollectionFetchResult(library_collections::collectionsOf(
        *rows, [](const LibraryStore::AlbumRow& row) -> std::shared_ptr<Collection> {
            if (row.kind == 2) {
                auto list = std::make_shared<CollectionList>();
                list->localIdentifier_ = row.identifier;
                list->localizedTitle_ = row.title;
                return list;
            }
            auto album = std::make_shared<AssetCollection>();
            album->localIdentifier_ = row.identifier;
            album->localizedTitle_ = row.title;
            album->estimatedCount_ = row.count;
            return album;
        }));
}

// Finds the assets in one of three ways: a smart album tests the library's assets, a transient one
// picks its remembered members out of a full fetch, and a user album looks up each member the
// index lists.
std::vector<Asset> Library::collectionAssets(const AssetCollection& collection, const FetchOptions& options) const {
    if (!canRead()) return {};
    // A smart album has no stored members, so a photo made a favourite is in Favorites at the next
    // fetch. The order is the one fetchAssets gives.
    if (collection.assetCollectionType() == AssetCollectionType::smartAlbum) {
        const auto all = fetchAssets(options);
        std::vector<Asset> held;
        for (const auto& asset : all) {
            if (library_collections::smartAlbumHolds(collection.assetCollectionSubtype(), asset)) held.push_back(asset);
        }
        return held;
    }
    std::vector<std::string> members;
    if (collection.isTransient()) {
        members = collection.memberIdentifiers();
    } else {
        // Held just for this read: fetchAsset and fetchAssets below take the mutex themselves.
        std::lock_guard lock(mutex_);
        auto identifiers = store_->albumAssetIdentifiers(collection.localIdentifier());
        if (!identifiers) {
            warn(identifiers.error());
            return {};
        }
        members = std::move(*identifiers);
    }
    std::vector<Asset> held;
    if (collection.isTransient()) {
        // A snapshot of a fetch: its members in creation-date order, less those deleted since.
        const std::unordered_set<std::string> wanted(members.begin(), members.end());
        FetchOptions all = options;
        // The limit is put off until the members have been picked out. With a limit of 2 and
        // members standing third and fifth in the library, a limited fetch would find neither.
        all.fetchLimit = 0;
        for (const auto& asset : fetchAssets(all)) {
            if (wanted.contains(asset.localIdentifier())) held.push_back(asset);
        }
    } else {
        for (const auto& identifier : members) {
            // This lookup goes by identifier and knows nothing of the options, so the media type
            // and date filters are applied by hand below. A member that cannot be found is
            // skipped.
            auto asset = fetchAsset(identifier);
            if (!asset) continue;
            if (options.mediaType && asset->mediaType() != *options.mediaType) continue;
            const double date = asset->creationDate().timeIntervalSince1970();
            // The range includes its start and excludes its end: from 100 to 200, a date of 100
            // stays and one of 200 goes, so ranges set end to end never share a photo.
            if (options.createdOnOrAfter && date < options.createdOnOrAfter->timeIntervalSince1970()) continue;
            if (options.createdBefore && date >= options.createdBefore->timeIntervalSince1970()) continue;
            held.push_back(std::move(*asset));
        }
    }
    // For a user album this is where the order is set. A transient one arrives already ordered,
    // and here gets the limit held back above.
    return library_collections::sorted(std::move(held), options);
}

// Fetches now and attaches a query that can fetch again. The query holds its own copy of the
// collection: a transient album keeps its remembered members, while a user album's are read from
// the index again on each run.
FetchResult Library::fetchAssets(const AssetCollection& collection, const FetchOptions& options) const {
    LibraryStore::validate(options);
    std::weak_ptr<const Library> weak = weak_from_this();
    auto query = std::make_shared<const FetchResult::Query>(
        [weak, collection, options]() -> FetchResult {
            const auto self = weak.lock();
            return FetchResult(self ? self->collectionAssets(collection, options) : std::vector<Asset>{});
        });
    return FetchResult(collectionAssets(collection, options), std::move(query));
}

// Runs inside save's transaction, with the mutex held. An error returned from any step makes save
// roll everything back, so nothing needs undoing here. New assets are already inserted and removed
// ones already gone, so a new photo can join an album in the same change, while adding one that
// the change also deletes fails.
foundation::Result<void, ErrorCode> Library::applyCollectionChanges(const ChangeSet& changes) {
    // Creations go first, so that the additions below can name an album made in this same change.
    for (const auto& creation : changes.collectionCreations()) {
        if (!creation.parent.empty()) {
            const auto parent = store_->album(creation.parent);
            // Two levels to tell apart: no result means that the index could not be read, while a
            // result holding nothing means that it has no such row.
            if (!parent) return saveFailure(parent.failure());
            // A folder made by this change counts even when it is listed after its child and so
            // has no row yet. Only kind 2 will do: an album cannot be a parent.
            const bool madeHere = std::any_of(
                changes.collectionCreations().begin(), changes.collectionCreations().end(),
                [&](const auto& other) { return other.localIdentifier == creation.parent && other.kind == 2; });
            if ((!*parent || (*parent)->kind != 2) && !madeHere) {
                return foundation::fail(ErrorCode::invalidRequest, "the folder " + creation.parent + " is not in the photo library");
            }
        }
        if (creation.title.empty()) return foundation::fail(ErrorCode::invalidRequest, "an album needs a title");
        const auto inserted =
            store_->insertAlbum({creation.localIdentifier, creation.title, creation.kind, creation.parent, 0});
        if (!inserted) return saveFailure(inserted.failure());
    }
    for (const auto& [album, asset] : changes.albumAdditions()) {
        const auto row = store_->album(album);
        if (!row) return saveFailure(row.failure());
        // Only kind 1 takes assets, so a folder's identifier is refused just like an unknown one.
        if (!*row || (*row)->kind != 1) {
            return foundation::fail(ErrorCode::invalidRequest, "the album " + album + " is not in the photo library");
        }
        const auto present = store_->contains(asset);
        if (!present) return saveFailure(present.failure());
        if (!*present) return foundation::fail(ErrorCode::invalidRequest, "the asset " + asset + " is not in the photo library");
        if (auto added = store_->addToAlbum(album, asset); !added) return saveFailure(added.failure());
    }
    for (const auto& [asset, favorite] : changes.favorites()) {
        const auto set = store_->setFavorite(asset, favorite);
        if (!set) return saveFailure(set.failure());
        // The write itself worked but matched no asset. That is refused too, and the whole change
        // fails with it.
        if (!*set) return foundation::fail(ErrorCode::invalidRequest, "the asset " + asset + " is not in the photo library");
    }
    return {};
}

}  // namespace photos
