#include "platform/photos/LibraryStore.h"

#include "platform/photos/FileStaging.h"
#include "platform/photos/StoredPath.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

namespace photos {

namespace library_store {

constexpr int kSchemaVersion = 1;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS settings(
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS assets(
    sequence INTEGER PRIMARY KEY AUTOINCREMENT,
    identifier TEXT NOT NULL UNIQUE,
    media_type INTEGER NOT NULL,
    media_subtypes INTEGER NOT NULL,
    creation_date REAL NOT NULL,
    favorite INTEGER NOT NULL,
    pixel_width INTEGER NOT NULL,
    pixel_height INTEGER NOT NULL,
    latitude REAL,
    longitude REAL,
    altitude REAL,
    horizontal_accuracy REAL,
    vertical_accuracy REAL,
    course REAL,
    speed REAL,
    location_timestamp REAL,
    folder TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS assets_by_creation ON assets(creation_date, sequence);
-- A fetch's order with what it reads of each asset, read from the index alone: the rest of an
-- asset is read when it is shown.
CREATE INDEX IF NOT EXISTS assets_in_fetch_order ON assets(creation_date, sequence, identifier, media_type, favorite);
CREATE TABLE IF NOT EXISTS resources(
    asset INTEGER NOT NULL,
    position INTEGER NOT NULL,
    type INTEGER NOT NULL,
    original_filename TEXT NOT NULL,
    type_identifier TEXT NOT NULL,
    file_name TEXT NOT NULL,
    PRIMARY KEY(asset, position));
CREATE TABLE IF NOT EXISTS albums(
    sequence INTEGER PRIMARY KEY AUTOINCREMENT,
    identifier TEXT NOT NULL UNIQUE,
    title TEXT NOT NULL,
    kind INTEGER NOT NULL,
    parent TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS album_assets(
    album TEXT NOT NULL,
    asset TEXT NOT NULL,
    position INTEGER NOT NULL,
    PRIMARY KEY(album, asset));
CREATE TABLE IF NOT EXISTS pending_removals(
    folder TEXT PRIMARY KEY);
)sql";

// The tables every index has had from the start: one missing means the index lost it.
constexpr const char* kFirstTables[] = {"settings", "assets", "resources", "albums", "album_assets"};

constexpr const char* kChangeCountSetting = "changeCount";

// A failure of `db` as SQLite reports it, with its codes.
LibraryStore::StoreError failure(sqlite3* db, const std::string& prefix) {
    return LibraryStore::StoreError(prefix + sqlite3_errmsg(db), sqlite3_extended_errcode(db), sqlite3_system_errno(db));
}

constexpr const char* kAssetColumns =
    "sequence, identifier, media_type, media_subtypes, creation_date, favorite, pixel_width, pixel_height, "
    "latitude, longitude, altitude, horizontal_accuracy, vertical_accuracy, course, speed, "
    "location_timestamp, "
    "folder";

// A video's length and a file's size came later: added to an older index, unknown (NULL) in its
// earlier rows, which read as 0 and as the file's size on disk.
constexpr const char* kAssetMediaColumns = ", duration";
constexpr const char* kAssetNoMediaColumns = ", NULL";
// A photo's burst came later still: earlier rows have none (NULL).
constexpr const char* kAssetBurstColumn = ", burst_identifier";

}  // namespace library_store

class LibraryStore::Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
            throw library_store::failure(db, "cannot prepare a query of the photo library: ");
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& text) {
        check(sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, double value) {
        check(sqlite3_bind_double(statement_, index, value));
        return *this;
    }
    Statement& bind(int index, std::int64_t value) {
        check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    Statement& bindNull(int index) {
        check(sqlite3_bind_null(statement_, index));
        return *this;
    }

    // Whether a row is ready.
    bool step() {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        throw library_store::failure(db_, "the photo library's index failed: ");
    }
    void run() {
        while (step()) {
        }
    }
    void reset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    std::string text(int column) const {
        const auto* data = sqlite3_column_text(statement_, column);
        if (data == nullptr) return {};
        return std::string(reinterpret_cast<const char*>(data),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }

private:
    void check(int result) const {
        if (result != SQLITE_OK) throw library_store::failure(db_, "cannot bind a value: ");
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

namespace library_store {

// A file URI for SQLite, with the characters that URIs reserve escaped.
std::string fileURI(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + query;
}

}  // namespace library_store

LibraryStore::LibraryStore(const std::filesystem::path& databaseFile, std::filesystem::path root, Access access)
    : root_(std::move(root)) {
    const bool readOnly = access == Access::readOnly;
    std::string name = databaseFile.string();
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    std::error_code ignored;
    const bool creating = !readOnly && !std::filesystem::exists(std::filesystem::symlink_status(databaseFile, ignored));
    if (readOnly && !std::filesystem::exists(databaseFile.string() + "-wal", ignored)) {
        // Nobody writes it now: read it without the log and shared memory a reader would leave.
        name = library_store::fileURI(databaseFile, "immutable=1");
        flags |= SQLITE_OPEN_URI;
    }
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string prefix = "cannot open the photo library's index " + databaseFile.string() + ": ";
        StoreError error =
            db_ ? library_store::failure(db_, prefix) : StoreError(prefix + "out of memory", SQLITE_NOMEM);
        // Something other than a file where the index belongs is no index at all.
        if (!readOnly && std::filesystem::exists(databaseFile, ignored) &&
            !std::filesystem::is_regular_file(databaseFile, ignored)) {
            error = StoreError(error.what(), SQLITE_NOTADB);
        }
        sqlite3_close(db_);
        db_ = nullptr;
        throw error;
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        // The version first: an index of a newer version is not touched at all.
        std::int64_t found = 0;
        {
            Statement version(db_, "PRAGMA user_version");
            found = version.step() ? version.integer(0) : 0;
        }
        if (found > library_store::kSchemaVersion) {
            throw NewerVersionError("the photo library " + databaseFile.string() +
                                    " was written by a newer version (" + std::to_string(found) + ")");
        }
        if (readOnly) {
            if (found < library_store::kSchemaVersion) {
                throw StoreError("the photo library " + databaseFile.string() + " is not set up yet");
            }
            Statement columns(db_, "SELECT COUNT(*) FROM pragma_table_info('assets') WHERE name = 'duration'");
            hasMediaColumns_ = columns.step() && columns.integer(0) > 0;
            Statement burst(db_, "SELECT COUNT(*) FROM pragma_table_info('assets') WHERE name = 'burst_identifier'");
            hasBurstColumn_ = burst.step() && burst.integer(0) > 0;
            return;
        }
        // One commit is one write of the log, flushed to disk before it counts.
        execute("PRAGMA journal_mode=WAL");
        execute("PRAGMA synchronous=FULL");
        // The index is read through mapped memory: reading all of it (the check at open, a fetch
        // of every asset) costs page faults of the cache, not a system call per page, whatever
        // the library's size.
        execute("PRAGMA mmap_size=268435456");
        {
            Statement tables(db_, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
            for (const char* table : library_store::kFirstTables) {
                tables.reset();
                tables.bind(1, std::string(table));
                if (!tables.step() || tables.integer(0) == 0) wasIncomplete_ = true;
            }
        }
        execute(library_store::kSchema);
        addMediaColumns();
        // Written only when it changes: an open of an index of this version writes nothing.
        if (found != library_store::kSchemaVersion)
            execute(("PRAGMA user_version=" + std::to_string(library_store::kSchemaVersion)).c_str());
        if (creating) {
            // SQLite gives a new database rw-r--r--; a user's photo index is the user's alone.
            // Its log and shared memory, made later, take the database's mode.
            for (const char* suffix : {"", "-wal", "-shm"}) {
                const std::string file = databaseFile.string() + suffix;
                if (::chmod(file.c_str(), FileStaging::kFileMode) != 0 && errno != ENOENT) {
                    throw StoreError("cannot set the mode of " + file + ": " + std::strerror(errno), SQLITE_IOERR, errno);
                }
            }
        }
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

LibraryStore::~LibraryStore() { sqlite3_close(db_); }

bool LibraryStore::StoreError::isDamage() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool LibraryStore::StoreError::isDiskFull() const {
    return (code_ & 0xff) == SQLITE_FULL || systemError_ == ENOSPC || systemError_ == EDQUOT;
}

std::string LibraryStore::mediaColumns() const {
    return std::string(hasMediaColumns_ ? library_store::kAssetMediaColumns : library_store::kAssetNoMediaColumns) +
           (hasBurstColumn_ ? library_store::kAssetBurstColumn : library_store::kAssetNoMediaColumns);
}

void LibraryStore::addMediaColumns() {
    const auto hasColumn = [&](const char* table, const char* column) {
        Statement query(db_, std::string("SELECT COUNT(*) FROM pragma_table_info('") + table + "') WHERE name = ?");
        query.bind(1, std::string(column));
        return query.step() && query.integer(0) > 0;
    };
    if (!hasColumn("assets", "duration")) execute("ALTER TABLE assets ADD COLUMN duration REAL");
    if (!hasColumn("resources", "file_size")) execute("ALTER TABLE resources ADD COLUMN file_size INTEGER");
    if (!hasColumn("assets", "burst_identifier")) execute("ALTER TABLE assets ADD COLUMN burst_identifier TEXT");
    hasMediaColumns_ = true;
    hasBurstColumn_ = true;
}

void LibraryStore::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreError("the photo library's index failed: " + text, sqlite3_extended_errcode(db_),
                         sqlite3_system_errno(db_));
    }
}

std::optional<std::string> LibraryStore::setting(const std::string& key) {
    Statement query(db_, "SELECT value FROM settings WHERE key = ?");
    query.bind(1, key);
    if (!query.step()) return std::nullopt;
    return query.text(0);
}

void LibraryStore::setSetting(const std::string& key, const std::string& value) {
    Statement update(db_,
                     "INSERT INTO settings(key, value) VALUES(?, ?) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    update.bind(1, key).bind(2, value).run();
}

void LibraryStore::begin() { execute("BEGIN IMMEDIATE"); }

void LibraryStore::commit() { execute("COMMIT"); }

void LibraryStore::rollback() noexcept {
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void LibraryStore::insert(const NewAsset& asset) {
    Statement row(db_,
                  "INSERT INTO assets(identifier, media_type, media_subtypes, creation_date, favorite, "
                  "pixel_width, pixel_height, latitude, longitude, altitude, horizontal_accuracy, "
                  "vertical_accuracy, course, speed, location_timestamp, folder, duration, burst_identifier) "
                  "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    row.bind(1, asset.localIdentifier)
        .bind(2, static_cast<std::int64_t>(asset.mediaType))
        .bind(3, static_cast<std::int64_t>(asset.mediaSubtypes))
        .bind(4, asset.creationDate)
        .bind(5, static_cast<std::int64_t>(asset.favorite ? 1 : 0))
        .bind(6, static_cast<std::int64_t>(asset.pixelWidth))
        .bind(7, static_cast<std::int64_t>(asset.pixelHeight));
    if (const auto& l = asset.location) {
        row.bind(8, l->coordinate().latitude)
            .bind(9, l->coordinate().longitude)
            .bind(10, l->altitude())
            .bind(11, l->horizontalAccuracy())
            .bind(12, l->verticalAccuracy())
            .bind(13, l->course())
            .bind(14, l->speed())
            .bind(15, l->timestamp().timeIntervalSince1970());
    } else {
        for (int column = 8; column <= 15; ++column) row.bindNull(column);
    }
    row.bind(16, asset.folder).bind(17, asset.duration);
    if (asset.burstIdentifier.empty()) {
        row.bindNull(18);
    } else {
        row.bind(18, asset.burstIdentifier);
    }
    row.run();
    const std::int64_t sequence = sqlite3_last_insert_rowid(db_);

    Statement resource(db_,
                       "INSERT INTO resources(asset, position, type, original_filename, type_identifier, "
                       "file_name, file_size) VALUES(?, ?, ?, ?, ?, ?, ?)");
    std::int64_t position = 0;
    for (const auto& r : asset.resources) {
        resource.reset();
        resource.bind(1, sequence)
            .bind(2, position++)
            .bind(3, static_cast<std::int64_t>(r.type))
            .bind(4, r.originalFilename)
            .bind(5, r.typeIdentifier)
            .bind(6, r.fileName)
            .bind(7, r.fileSize)
            .run();
    }
}

std::optional<std::string> LibraryStore::remove(const std::string& localIdentifier) {
    Statement query(db_, "SELECT sequence, folder FROM assets WHERE identifier = ?");
    query.bind(1, localIdentifier);
    if (!query.step()) return std::nullopt;
    const std::int64_t sequence = query.integer(0);
    std::string folder = query.text(1);
    Statement(db_, "DELETE FROM resources WHERE asset = ?").bind(1, sequence).run();
    Statement(db_, "DELETE FROM assets WHERE sequence = ?").bind(1, sequence).run();
    Statement(db_, "DELETE FROM album_assets WHERE asset = ?").bind(1, localIdentifier).run();
    return folder;
}

bool LibraryStore::contains(const std::string& localIdentifier) {
    Statement query(db_, "SELECT 1 FROM assets WHERE identifier = ?");
    query.bind(1, localIdentifier);
    return query.step();
}

void LibraryStore::validate(const FetchOptions& options) {
    for (const auto& descriptor : options.sortDescriptors) {
        if (descriptor.key != "creationDate") {
            throw std::invalid_argument("photo fetches cannot sort by \"" + descriptor.key + "\"");
        }
    }
    for (const auto& date : {options.createdOnOrAfter, options.createdBefore}) {
        if (date && !std::isfinite(date->timeIntervalSince1970())) {
            throw std::invalid_argument("a fetch's creation dates must be finite");
        }
    }
}

std::vector<FetchedRows::Entry> LibraryStore::fetchEntries(const FetchOptions& options) {
    validate(options);
    const bool ascending = options.sortDescriptors.empty() || options.sortDescriptors.front().ascending;

    // Only what the index in the fetch's order holds (assets_in_fetch_order): the rest of each
    // asset is read when it is shown.
    std::string sql = "SELECT sequence, identifier, media_type, favorite, creation_date FROM assets WHERE 1";
    if (options.createdOnOrAfter) sql += " AND creation_date >= ?1";
    if (options.createdBefore) sql += " AND creation_date < ?2";
    if (options.mediaType) sql += " AND media_type = ?4";
    sql += ascending ? " ORDER BY creation_date ASC, sequence ASC"
                     : " ORDER BY creation_date DESC, sequence DESC";
    if (options.fetchLimit > 0) sql += " LIMIT ?3";
    Statement query(db_, sql);
    if (options.createdOnOrAfter) query.bind(1, options.createdOnOrAfter->timeIntervalSince1970());
    if (options.createdBefore) query.bind(2, options.createdBefore->timeIntervalSince1970());
    if (options.mediaType) query.bind(4, static_cast<std::int64_t>(*options.mediaType));
    if (options.fetchLimit > 0) {
        const auto limit = std::min<std::size_t>(
            options.fetchLimit, static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max()));
        query.bind(3, static_cast<std::int64_t>(limit));
    }
    std::vector<FetchedRows::Entry> entries;
    while (query.step()) {
        FetchedRows::Entry entry;
        entry.row = query.integer(0);
        entry.localIdentifier = query.text(1);
        entry.mediaType = media_type::fromRaw(static_cast<int>(query.integer(2))).value_or(MediaType::unknown);
        entry.favorite = query.integer(3) != 0;
        entry.creationDate = foundation::Date(query.real(4));
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::pair<std::int64_t, Asset>> LibraryStore::assetsOfRows(const std::vector<std::int64_t>& rows) {
    if (rows.empty()) return {};
    const std::string select = std::string("SELECT ") + library_store::kAssetColumns + mediaColumns() + " FROM assets";
    // A page's worth: the rows and their resources looked up by key. More: one pass of each table.
    constexpr std::size_t kLookedUpTo = 512;
    if (rows.size() <= kLookedUpTo) {
        std::string sql = select + " WHERE sequence IN (?";
        for (std::size_t i = 1; i < rows.size(); ++i) sql += ", ?";
        Statement query(db_, sql + ")");
        for (std::size_t i = 0; i < rows.size(); ++i) query.bind(static_cast<int>(i) + 1, rows[i]);
        return readAssets(query, ResourceRead::byAsset);
    }
    const std::unordered_set<std::int64_t> wanted(rows.begin(), rows.end());
    Statement query(db_, select);
    return readAssets(query, ResourceRead::onePass, &wanted);
}

std::optional<Asset> LibraryStore::asset(const std::string& localIdentifier) {
    auto found = assetRow(localIdentifier);
    if (!found) return std::nullopt;
    return std::move(found->second);
}

std::optional<std::pair<std::int64_t, Asset>> LibraryStore::assetRow(const std::string& localIdentifier) {
    Statement query(db_, std::string("SELECT ") + library_store::kAssetColumns + mediaColumns() +
                             " FROM assets WHERE identifier = ?");
    query.bind(1, localIdentifier);
    auto assets = readAssets(query, ResourceRead::byAsset);
    if (assets.empty()) return std::nullopt;
    return std::move(assets.front());
}

std::vector<std::pair<std::int64_t, Asset>> LibraryStore::readAssets(Statement& query, ResourceRead resourceRead,
                                                                     const std::unordered_set<std::int64_t>* only) {
    // The rows and their resources in one read transaction: one snapshot of the index, and its
    // lock taken once rather than for every asset's resources.
    struct ReadTransaction {
        sqlite3* db;
        bool own;
        explicit ReadTransaction(sqlite3* d) : db(d), own(sqlite3_get_autocommit(d) != 0) {
            if (own && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) own = false;
        }
        ~ReadTransaction() {
            if (own) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        ReadTransaction(const ReadTransaction&) = delete;
        ReadTransaction& operator=(const ReadTransaction&) = delete;
    } transaction(db_);
    std::vector<std::pair<std::int64_t, Asset>> assets;
    // Each asset's folder, which its resources' files are in.
    std::vector<std::string> folders;
    while (query.step()) {
        const std::int64_t row = query.integer(0);
        if (only && !only->contains(row)) continue;
        Asset asset;
        asset.localIdentifier_ = query.text(1);
        asset.mediaType_ =
            media_type::fromRaw(static_cast<int>(query.integer(2))).value_or(MediaType::unknown);
        asset.mediaSubtypes_ = static_cast<MediaSubtype>(static_cast<std::uint32_t>(query.integer(3)));
        asset.creationDate_ = foundation::Date(query.real(4));
        asset.favorite_ = query.integer(5) != 0;
        asset.pixelWidth_ = static_cast<int>(query.integer(6));
        asset.pixelHeight_ = static_cast<int>(query.integer(7));
        if (!query.isNull(8)) {
            asset.location_ = location::Location({query.real(8), query.real(9)}, query.real(10),
                                                 query.real(11), query.real(12), query.real(13),
                                                 query.real(14), foundation::Date(query.real(15)));
        }
        asset.duration_ = query.isNull(17) ? 0 : query.real(17);
        if (!query.isNull(18)) asset.burstIdentifier_ = query.text(18);
        folders.push_back(query.text(16));
        assets.emplace_back(row, std::move(asset));
    }
    if (assets.empty()) return assets;
    const std::string resourceColumns = std::string("type, original_filename, type_identifier, file_name") +
                                        (hasMediaColumns_ ? ", file_size" : ", NULL");
    if (resourceRead == ResourceRead::byAsset) {
        Statement resources(db_, "SELECT " + resourceColumns + " FROM resources WHERE asset = ? ORDER BY position");
        for (std::size_t i = 0; i < assets.size(); ++i) {
            resources.reset();
            resources.bind(1, assets[i].first);
            while (resources.step()) readResource(resources, 0, assets[i].second, folders[i]);
        }
        return assets;
    }
    std::unordered_map<std::int64_t, std::size_t> byRow;
    byRow.reserve(assets.size());
    for (std::size_t i = 0; i < assets.size(); ++i) byRow.emplace(assets[i].first, i);
    Statement resources(db_, "SELECT asset, " + resourceColumns + " FROM resources ORDER BY asset, position");
    while (resources.step()) {
        const auto found = byRow.find(resources.integer(0));
        if (found == byRow.end()) continue;
        readResource(resources, 1, assets[found->second].second, folders[found->second]);
    }
    return assets;
}

void LibraryStore::readResource(Statement& query, int first, Asset& asset, const std::string& folder) {
    AssetResource resource;
    resource.type_ = resource_type::fromRaw(static_cast<int>(query.integer(first))).value_or(ResourceType::photo);
    resource.originalFilename_ = query.text(first + 1);
    resource.uniformTypeIdentifier_ = query.text(first + 2);
    resource.assetLocalIdentifier_ = asset.localIdentifier_;
    // Only a file of an asset folder inside originals is ever read: a path of the index that names
    // anything else leaves the resource without a file (it cannot be read).
    const std::string fileName = query.text(first + 3);
    if (const auto spelt = StoredPath::assetFolder(folder); spelt && StoredPath::isFileName(fileName)) {
        resource.file_ = root_ / *spelt / fileName;
    }
    if (query.isNull(first + 4) && !resource.file_.empty()) {
        // Saved before sizes were kept: the file says.
        std::error_code code;
        const auto size = std::filesystem::file_size(resource.file_, code);
        resource.fileSize_ = code ? 0 : static_cast<std::int64_t>(size);
    } else if (!query.isNull(first + 4)) {
        resource.fileSize_ = query.integer(first + 4);
    }
    asset.resources_.push_back(std::move(resource));
}

std::vector<std::pair<std::string, std::string>> LibraryStore::assetFolders() {
    std::vector<std::pair<std::string, std::string>> result;
    Statement query(db_, "SELECT identifier, folder FROM assets ORDER BY sequence");
    while (query.step()) result.emplace_back(query.text(0), query.text(1));
    return result;
}

bool LibraryStore::folderInUse(const std::string& folder) {
    // The identifiers the library would name the folder after start with its name and a slash.
    const std::string name = std::filesystem::path(folder).filename().string();
    const bool named = StoredPath::namedFolder(name) == folder;
    Statement query(db_,
                    "SELECT 1 FROM assets WHERE folder = ?1 OR (?4 AND identifier >= ?2 AND identifier < ?3) LIMIT 1");
    query.bind(1, folder).bind(2, name + "/").bind(3, name + "0").bind(4, static_cast<std::int64_t>(named ? 1 : 0));
    return query.step();
}

std::optional<std::string> LibraryStore::folderOf(const std::string& localIdentifier) {
    Statement query(db_, "SELECT folder FROM assets WHERE identifier = ?");
    query.bind(1, localIdentifier);
    if (!query.step()) return std::nullopt;
    return query.text(0);
}

void LibraryStore::setFolder(const std::string& localIdentifier, const std::string& folder) {
    Statement(db_, "UPDATE assets SET folder = ? WHERE identifier = ?").bind(1, folder).bind(2, localIdentifier).run();
}

void LibraryStore::setPixelSize(const std::string& localIdentifier, int width, int height) {
    Statement(db_, "UPDATE assets SET pixel_width = ?, pixel_height = ? WHERE identifier = ?")
        .bind(1, static_cast<std::int64_t>(width))
        .bind(2, static_cast<std::int64_t>(height))
        .bind(3, localIdentifier)
        .run();
}

void LibraryStore::check() {
    Statement query(db_, "PRAGMA quick_check");
    while (query.step()) {
        const std::string result = query.text(0);
        if (result != "ok") throw StoreError("the photo library's index is damaged: " + result, SQLITE_CORRUPT);
    }
    Statement assets(db_, "SELECT count(*) FROM assets");
    assets.run();
    Statement resources(db_, "SELECT count(*) FROM resources");
    resources.run();
}

std::int64_t LibraryStore::changeCount() {
    const auto saved = setting(library_store::kChangeCountSetting);
    if (!saved) return 0;
    try {
        return std::stoll(*saved);
    } catch (const std::exception&) {
        return -1;
    }
}

void LibraryStore::bumpChangeCount() {
    Statement(db_,
              "INSERT INTO settings(key, value) VALUES(?1, '1') "
              "ON CONFLICT(key) DO UPDATE SET value = CAST(CAST(value AS INTEGER) + 1 AS TEXT)")
        .bind(1, std::string(library_store::kChangeCountSetting))
        .run();
}

void LibraryStore::addPendingRemoval(const std::string& folder) {
    Statement(db_, "INSERT OR IGNORE INTO pending_removals(folder) VALUES(?)").bind(1, folder).run();
}

void LibraryStore::forgetPendingRemovals(const std::vector<std::string>& folders) {
    Statement forget(db_, "DELETE FROM pending_removals WHERE folder = ?");
    for (const auto& folder : folders) {
        forget.reset();
        forget.bind(1, folder).run();
    }
}

std::vector<std::string> LibraryStore::pendingRemovals() {
    std::vector<std::string> folders;
    Statement query(db_, "SELECT folder FROM pending_removals ORDER BY folder");
    while (query.step()) folders.push_back(query.text(0));
    return folders;
}

std::vector<LibraryStore::RowToCheck> LibraryStore::rowsToCheck() {
    Statement query(db_,
                    "SELECT sequence, identifier, folder, favorite, broken FROM ("
                    " SELECT sequence, identifier, folder, favorite,"
                    "  (NOT EXISTS (SELECT 1 FROM resources r WHERE r.asset = a.sequence)"
                    "   OR EXISTS (SELECT 1 FROM resources r WHERE r.asset = a.sequence AND"
                    "    (typeof(r.type) != 'integer' OR r.type NOT IN (1, 2, 4, 9, 19)"
                    "     OR typeof(r.file_name) != 'text' OR r.file_name IN ('', '.', '..')"
                    "     OR instr(r.file_name, '/') > 0 OR typeof(r.type_identifier) != 'text'"
                    "     OR r.type_identifier = ''))"
                    "   OR typeof(media_type) != 'integer' OR media_type NOT IN (1, 2)"
                    "   OR typeof(creation_date) NOT IN ('real', 'integer')"
                    "   OR typeof(pixel_width) != 'integer' OR typeof(pixel_height) != 'integer'"
                    "   OR typeof(folder) != 'text' OR folder = '' OR typeof(identifier) != 'text') AS broken"
                    " FROM assets a)"
                    " ORDER BY sequence");
    std::vector<std::pair<std::int64_t, RowToCheck>> rows;
    while (query.step()) {
        RowToCheck row;
        row.identifier = query.text(1);
        row.folder = query.text(2);
        row.favorite = query.integer(3) != 0;
        row.broken = query.integer(4) != 0;
        rows.emplace_back(query.integer(0), std::move(row));
    }
    Statement files(db_, "SELECT file_name, original_filename FROM resources WHERE asset = ? ORDER BY position");
    std::vector<RowToCheck> result;
    for (auto& [sequence, row] : rows) {
        files.reset();
        files.bind(1, sequence);
        while (files.step()) row.files.push_back({files.text(0), files.text(1)});
        result.push_back(std::move(row));
    }
    return result;
}

void LibraryStore::replace(const NewAsset& asset) {
    Statement query(db_, "SELECT sequence FROM assets WHERE identifier = ?");
    query.bind(1, asset.localIdentifier);
    std::vector<std::int64_t> sequences;
    while (query.step()) sequences.push_back(query.integer(0));
    for (const std::int64_t sequence : sequences) {
        Statement(db_, "DELETE FROM resources WHERE asset = ?").bind(1, sequence).run();
        Statement(db_, "DELETE FROM assets WHERE sequence = ?").bind(1, sequence).run();
    }
    insert(asset);
}

std::int64_t LibraryStore::dataVersion() {
    Statement query(db_, "PRAGMA data_version");
    return query.step() ? query.integer(0) : 0;
}

std::map<std::string, bool> LibraryStore::favoriteFlags() {
    std::map<std::string, bool> flags;
    Statement query(db_, "SELECT identifier, favorite FROM assets");
    while (query.step()) flags.emplace(query.text(0), query.integer(1) != 0);
    return flags;
}

std::set<std::pair<std::string, std::string>> LibraryStore::memberships() {
    std::set<std::pair<std::string, std::string>> pairs;
    Statement query(db_, "SELECT album, asset FROM album_assets");
    while (query.step()) pairs.emplace(query.text(0), query.text(1));
    return pairs;
}

// ---- Albums, folders and favourites ----------------------------------------------------------

std::vector<LibraryStore::AlbumRow> LibraryStore::albums(const std::string& parent) {
    Statement query(db_,
                    "SELECT identifier, title, kind, parent, "
                    "(SELECT COUNT(*) FROM album_assets WHERE album = albums.identifier) "
                    "FROM albums WHERE parent = ? ORDER BY sequence");
    query.bind(1, parent);
    std::vector<AlbumRow> rows;
    while (query.step()) {
        rows.push_back({query.text(0), query.text(1), static_cast<int>(query.integer(2)), query.text(3),
                        static_cast<std::size_t>(query.integer(4))});
    }
    return rows;
}

std::optional<LibraryStore::AlbumRow> LibraryStore::album(const std::string& identifier) {
    Statement query(db_,
                    "SELECT identifier, title, kind, parent, "
                    "(SELECT COUNT(*) FROM album_assets WHERE album = albums.identifier) "
                    "FROM albums WHERE identifier = ?");
    query.bind(1, identifier);
    if (!query.step()) return std::nullopt;
    return AlbumRow{query.text(0), query.text(1), static_cast<int>(query.integer(2)), query.text(3),
                    static_cast<std::size_t>(query.integer(4))};
}

std::vector<std::string> LibraryStore::albumAssetIdentifiers(const std::string& album) {
    Statement query(db_, "SELECT asset FROM album_assets WHERE album = ? ORDER BY position");
    query.bind(1, album);
    std::vector<std::string> identifiers;
    while (query.step()) identifiers.push_back(query.text(0));
    return identifiers;
}

void LibraryStore::insertAlbum(const AlbumRow& row) {
    Statement(db_, "INSERT INTO albums(identifier, title, kind, parent) VALUES(?, ?, ?, ?)")
        .bind(1, row.identifier)
        .bind(2, row.title)
        .bind(3, static_cast<std::int64_t>(row.kind))
        .bind(4, row.parent)
        .run();
}

void LibraryStore::addToAlbum(const std::string& album, const std::string& asset) {
    Statement(db_,
              "INSERT OR IGNORE INTO album_assets(album, asset, position) VALUES(?1, ?2, "
              "(SELECT COALESCE(MAX(position), 0) + 1 FROM album_assets WHERE album = ?1))")
        .bind(1, album)
        .bind(2, asset)
        .run();
}

bool LibraryStore::setFavorite(const std::string& asset, bool favorite) {
    if (!contains(asset)) return false;
    Statement(db_, "UPDATE assets SET favorite = ? WHERE identifier = ?")
        .bind(1, static_cast<std::int64_t>(favorite ? 1 : 0))
        .bind(2, asset)
        .run();
    return true;
}

}  // namespace photos
