#pragma once
// The library's index: one SQLite database with the assets, their resources and a few settings.
// Not thread-safe: the library serialises its use. An operation that fails returns a failed Result
// with SQLite's message and the kind of failure, which the library acts on.

#include "platform/photos/Asset.h"
#include "platform/photos/FetchOptions.h"
#include "platform/photos/FetchedRows.h"

#include "platform/foundation/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

struct sqlite3;

namespace photos {

class LibraryStore {
public:
    // What stopped an operation of the index, as far as the library tells failures apart.
    enum class FailureKind {
        // Failing for now, saying nothing of the index: an I/O error, a refused query.
        failed,
        // Another process holds the index's write lock, for longer than the wait for it.
        busy,
        // The index itself is damaged: SQLite finds it corrupt or not a database.
        damaged,
        // The disk is full.
        diskFull,
        // The index was written by a newer version of the library, which this one cannot change.
        newerVersion,
    };
    using Failure = foundation::Failure<FailureKind>;
    template <typename T>
    using Result = foundation::Result<T, FailureKind>;

    // What a new asset row holds; its resources' files are named relative to its folder.
    struct NewAsset {
        std::string localIdentifier;
        int mediaType = 0;
        std::uint32_t mediaSubtypes = 0;
        double creationDate = 0;
        std::optional<location::Location> location;
        int pixelWidth = 0;
        int pixelHeight = 0;
        bool favorite = false;
        // A video's length in seconds; 0 for a still.
        double duration = 0;
        // Empty for a photo taken outside a burst.
        std::string burstIdentifier;
        // Relative to the library's folder.
        std::string folder;
        struct Resource {
            int type = 0;
            std::string originalFilename;
            std::string typeIdentifier;
            std::string fileName;
            std::int64_t fileSize = 0;
        };
        std::vector<Resource> resources;
    };

    enum class Access { readWrite, readOnly };

    // Opens or creates the database; `root` is the folder the assets' folders are relative to. A
    // database it creates is readable and writable by its owner alone, and so are its log and
    // shared memory, which take its mode.
    // Read-only access opens an existing database and changes nothing in it, not even its schema;
    // while no process writes it (it has no log file), it is read as a plain file, so that no
    // log or shared-memory file is left beside it. Fails (newerVersion), having changed nothing,
    // for an index of a newer version.
    static Result<std::unique_ptr<LibraryStore>> open(const std::filesystem::path& databaseFile,
                                                      std::filesystem::path root, Access access = Access::readWrite);
    ~LibraryStore();
    LibraryStore(const LibraryStore&) = delete;
    LibraryStore& operator=(const LibraryStore&) = delete;

    Result<std::optional<std::string>> setting(const std::string& key);
    Result<void> setSetting(const std::string& key, const std::string& value);

    // Begins a write transaction, waiting a while for another process's (kBusyWait of real time,
    // or kVirtualBusyWait under virtual time, whose waits are the caller's to make on the clock);
    // without `wait`, fails (busy) at once while another process writes.
    Result<void> begin(bool wait = true);
    static constexpr int kBusyWaitMilliseconds = 5000;
    static constexpr int kVirtualBusyWaitMilliseconds = 200;
    Result<void> commit();
    // Cannot fail: a failed rollback leaves nothing to undo.
    void rollback() noexcept;

    Result<void> insert(const NewAsset& asset);
    // Removes the asset and its resources' rows; returns its folder, or nothing when unknown.
    Result<std::optional<std::string>> remove(const std::string& localIdentifier);
    Result<bool> contains(const std::string& localIdentifier);

    // Throws std::invalid_argument for an unknown sort key or an unusable date.
    static void validate(const FetchOptions& options);
    // What tells apart the assets a fetch finds, in its order.
    Result<std::vector<FetchedRows::Entry>> fetchEntries(const FetchOptions& options);
    // The assets of these rows, each with its row, in any order; rows not in the index are left out.
    Result<std::vector<std::pair<std::int64_t, Asset>>> assetsOfRows(const std::vector<std::int64_t>& rows);
    Result<std::optional<Asset>> asset(const std::string& localIdentifier);
    // The asset with its row.
    Result<std::optional<std::pair<std::int64_t, Asset>>> assetRow(const std::string& localIdentifier);
    // Every asset's identifier with its folder (relative to the root), as the index holds them.
    Result<std::vector<std::pair<std::string, std::string>>> assetFolders();
    // Whether a row names the asset folder `folder` (spelt as StoredPath::assetFolder spells it),
    // or is an asset the library would name it after.
    Result<bool> folderInUse(const std::string& folder);
    // The folder of one asset, or nothing when unknown.
    Result<std::optional<std::string>> folderOf(const std::string& localIdentifier);
    Result<void> setFolder(const std::string& localIdentifier, const std::string& folder);
    // The asset's pixel width and height, nothing else of its row.
    Result<void> setPixelSize(const std::string& localIdentifier, int width, int height);
    // Reads the whole index through; fails (damaged) when any of it is damaged.
    Result<void> check();
    // Whether the index lacked any of its tables when it was opened (new, emptied, or a table
    // dropped): what only the files can tell must then be looked for in them.
    bool wasIncomplete() const { return wasIncomplete_; }
    // The number of changes committed to the index, moved by bumpChangeCount() inside a change's
    // transaction; 0 for a new index.
    Result<std::int64_t> changeCount();
    Result<void> bumpChangeCount();

    // ---- Deletions whose folders are still to go ----
    // Recorded in the transaction that removes the rows, forgotten once the folders are gone, so
    // that a deletion cut short is finished by the next open rather than undone.
    Result<void> addPendingRemoval(const std::string& folder);
    Result<void> forgetPendingRemovals(const std::vector<std::string>& folders);
    Result<std::vector<std::string>> pendingRemovals();

    // ---- Rows set against their folders ----
    // Every asset's row, in the order they were saved, with what its folder must hold. A row is
    // certainly wrong (`broken`) when it has no resources, a resource of an unknown role or
    // without a file name or type, an unknown media type, a date that is not a number, or no
    // folder; otherwise only its folder can tell.
    struct RowToCheck {
        std::string identifier;
        std::string folder;
        bool favorite = false;
        bool broken = false;
        struct File {
            std::string fileName;
            std::string originalFilename;
        };
        std::vector<File> files;
    };
    Result<std::vector<RowToCheck>> rowsToCheck();
    // Replaces an asset's row and resources, keeping its place in albums.
    Result<void> replace(const NewAsset& asset);

    // ---- Commits of other processes ----
    // A number that moves whenever another connection (another process) commits to the index;
    // this connection's own commits leave it.
    Result<std::int64_t> dataVersion();
    // Every asset's identifier with its favourite flag.
    Result<std::map<std::string, bool>> favoriteFlags();
    // Every album membership, as (album, asset).
    Result<std::set<std::pair<std::string, std::string>>> memberships();

    // ---- Albums and folders ----
    struct AlbumRow {
        std::string identifier;
        std::string title;
        int kind = 0;  // 1 album, 2 folder
        std::string parent;  // empty at the top level
        std::size_t count = 0;
    };
    Result<std::vector<AlbumRow>> albums(const std::string& parent);
    Result<std::optional<AlbumRow>> album(const std::string& identifier);
    // In the order the assets were added.
    Result<std::vector<std::string>> albumAssetIdentifiers(const std::string& album);
    Result<void> insertAlbum(const AlbumRow& row);
    // Adding an asset the album already holds changes nothing.
    Result<void> addToAlbum(const std::string& album, const std::string& asset);
    // False when the asset is not in the library.
    Result<bool> setFavorite(const std::string& asset, bool favorite);

private:
    class Statement;
    explicit LibraryStore(std::filesystem::path root);
    // Opens the database into db_ and sets it up (the work of open()).
    Result<void> setUp(const std::filesystem::path& databaseFile, Access access);
    Result<void> execute(const char* sql);
    // How the resources of the assets a query read are looked up: by asset, or all of them in one
    // pass of their table.
    enum class ResourceRead { byAsset, onePass };
    // The assets of `statement` (its rows in the asset columns' order) with their resources; only
    // the rows in `only`, when given.
    Result<std::vector<std::pair<std::int64_t, Asset>>> readAssets(Statement& statement, ResourceRead resourceRead,
                                                                   const std::unordered_set<std::int64_t>* only = nullptr);
    // One resource row of `query`, its columns from `first` on, added to the asset.
    void readResource(Statement& query, int first, Asset& asset, const std::string& folder);

    // Adds the columns that later versions of the index keep (a video's length, a file's size);
    // an index without them reads them as unknown.
    Result<void> addMediaColumns();
    // The media columns of an asset query, or NULLs where the index has none.
    std::string mediaColumns() const;

    sqlite3* db_ = nullptr;
    std::filesystem::path root_;
    // Whether the index has the duration and file-size columns.
    bool hasMediaColumns_ = false;
    // Whether the index has the burst column (added after the media columns).
    bool hasBurstColumn_ = false;
    bool wasIncomplete_ = false;
};

}  // namespace photos
