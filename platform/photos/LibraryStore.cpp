/*
 * Keeps the index of a photo library in one SQLite database: assets, their resource files, albums,
 * settings and the folders noted for removal. open() builds a store and runs setUp(), which
 * chooses how to open the file, checks its version and completes its tables before the store is
 * handed out. From then on the operations prepare a Statement on the shared connection db_, and
 * SQLite errors come back as a Failure whose kind is worked out from the result code. Whole assets
 * are read through readAssets(), which joins rows with their resources and turns stored names into
 * paths under root_. Operations of several statements, such as insert(), remove() and replace(),
 * open no transaction, so a caller who needs them whole puts them between begin() and commit() or
 * rollback().
 */
#include "platform/photos/LibraryStore.h"

#include "platform/dispatch/Clock.h"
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
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace photos {

namespace library_store {

// Kept in the database's user_version. setUp() refuses an index with a higher number, and a
// read-only open also refuses a lower one. Columns added by addMediaColumns() are found by name,
// not by this number, so an index of this version may still lack them.
constexpr int kSchemaVersion = 1;

// The tables as an index made now has them, every column included; an index made before a
// column was added gets it when it opens (addMediaColumns), at the end of its table as here.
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
    folder TEXT NOT NULL,
    duration REAL,
    burst_identifier TEXT);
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
    file_size INTEGER,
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

// The settings row that holds a count as decimal text. bumpChangeCount() raises it inside SQL and
// changeCount() parses it, so both must use this same key.
constexpr const char* kChangeCountSetting = "changeCount";

// What a failure with SQLite's result code `code` (extended) is, `systemError` being the errno of
// the file operation under it (0 when none): damage of the index (SQLite finds it corrupt or not a
// database), a full disk, or a failure for now.
LibraryStore::FailureKind kindOf(int code, int systemError) {
    // An extended code carries its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xff is 5, which is SQLITE_BUSY. Without the mask such variants would all fall through
    // to failed.
    const int primary = code & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return LibraryStore::FailureKind::damaged;
    if (primary == SQLITE_BUSY) return LibraryStore::FailureKind::busy;
    // A full disk or a used-up quota can also surface as an I/O error of SQLite, with the real
    // reason only in errno, so both are looked at. Damage and busy are decided first and win over
    // the errno.
    if (primary == SQLITE_FULL || systemError == ENOSPC || systemError == EDQUOT) return LibraryStore::FailureKind::diskFull;
    return LibraryStore::FailureKind::failed;
}

// How long an operation waits for another connection's lock, in milliseconds of real time. Under
// virtual time the waiting is done on the clock by whoever asks again (a photo waits for the
// index that way), so SQLite waits only for a commit under way.
int busyWait() {
    return dispatch::Clock::isVirtual() ? LibraryStore::kVirtualBusyWaitMilliseconds : LibraryStore::kBusyWaitMilliseconds;
}

// A failure of `db` as SQLite reports it, read at once.
LibraryStore::Failure failure(sqlite3* db, const std::string& prefix) {
    return foundation::fail(kindOf(sqlite3_extended_errcode(db), sqlite3_system_errno(db)), prefix + sqlite3_errmsg(db));
}

// readAssets() reads these by position, so the order is fixed: sequence is 0, latitude to
// location_timestamp are 8 to 15 and folder is 16. mediaColumns() is appended after them and
// supplies 17 and 18. A new column must go after those, or every later position has to move.
constexpr const char* kAssetColumns =
    "sequence, identifier, media_type, media_subtypes, creation_date, favorite, pixel_width, pixel_height, "
    "latitude, longitude, altitude, horizontal_accuracy, vertical_accuracy, course, speed, "
    "location_timestamp, "
    "folder";

// A video's length and a file's size came later: added to an older index, unknown (NULL) in its
// earlier rows, which read as 0 and as the file's size on disk.
constexpr const char* kAssetMediaColumns = ", duration";
// Selected in place of whichever optional column the table lacks, duration or burst_identifier.
// The query keeps its 19 columns and readAssets() its positions, and the value reads as one that
// an older row never had.
constexpr const char* kAssetNoMediaColumns = ", NULL";
// A photo's burst came later still: earlier rows have none (NULL).
constexpr const char* kAssetBurstColumn = ", burst_identifier";

}  // namespace library_store

// A prepared query. A failure to prepare it or to bind a value is kept, and step() and run()
// report it: the binds chain, and the query fails where it is run.
class LibraryStore::Statement {
public:
    // On failure SQLite leaves statement_ null. The failure is kept here because a constructor has
    // no Result to return; from then on the binds do nothing and step() hands the failure back.
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
            failure_ = library_store::failure(db, "cannot prepare a query of the photo library: ");
        }
    }
    // Finalizing a null statement does nothing, so a query that could not be prepared needs no
    // case of its own.
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the text during the call, which lets callers bind temporaries such as `name +
    // "/"` that are gone before the query runs.
    Statement& bind(int index, const std::string& text) {
        if (!failure_) {
            check(sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        }
        return *this;
    }
    Statement& bind(int index, double value) {
        if (!failure_) check(sqlite3_bind_double(statement_, index, value));
        return *this;
    }
    // Callers cast ints, enums and flags to std::int64_t for this overload: a plain int converts
    // equally well to double and to a 64-bit integer, and the call would be ambiguous.
    Statement& bind(int index, std::int64_t value) {
        if (!failure_) check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    Statement& bindNull(int index) {
        if (!failure_) check(sqlite3_bind_null(statement_, index));
        return *this;
    }

    // Whether a row is ready.
    Result<bool> step() {
        // A kept failure must be returned before statement_ is touched, since the pointer may be
        // null and the binds may be incomplete.
        if (failure_) return *failure_;
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        return library_store::failure(db_, "the photo library's index failed: ");
    }
    // Steps to the end and drops the rows, if there are any. That suits statements without
    // results, and check() also uses it to make SQLite read a table through.
    Result<void> run() {
        return eachRow([] {});
    }
    // Calls `read` at each row, until there is none or a step fails.
    template <typename Read>
    Result<void> eachRow(Read&& read) {
        // Rows before a failing step have already been given to `read`, so a caller that collects
        // them must drop its partial result when this fails, as the callers here do by returning
        // the failure.
        for (;;) {
            const auto row = step();
            if (!row) return row.failure();
            if (!*row) return {};
            read();
        }
    }
    // Needed before a prepared statement is bound again, because SQLite rejects binds on one that
    // has been stepped and not reset. Clearing the bindings turns them to NULL, so no value of the
    // previous round carries over. The result of sqlite3_reset only repeats the last step's error,
    // which step() has returned already. A kept failure survives the reset.
    void reset() {
        if (!statement_) return;
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    // The text is asked for before its length: the first call may convert the value to UTF-8, and
    // the byte count then describes that converted form. SQLite owns the buffer and may free it at
    // the next step, hence the copy. NULL reads as an empty string, so use isNull() where the two
    // differ.
    std::string text(int column) const {
        const auto* data = sqlite3_column_text(statement_, column);
        if (data == nullptr) return {};
        return std::string(reinterpret_cast<const char*>(data),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }

private:
    void check(int result) {
        if (result != SQLITE_OK && !failure_) failure_ = library_store::failure(db_, "cannot bind a value: ");
    }

    // Borrowed from the store. A Statement must be gone before the connection is closed, since
    // sqlite3_close refuses while one is unfinalized; the methods here keep theirs as locals.
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    // The first failure to prepare or bind.
    std::optional<Failure> failure_;
};

namespace library_store {

// A file URI for SQLite, with the characters that URIs reserve escaped.
std::string fileURI(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    std::error_code unknown;
    auto absolute = std::filesystem::absolute(file, unknown);
    // Without a working folder to resolve it against, the path as it is.
    if (unknown) absolute = file;
    // Taken as unsigned char so that bytes from 0x80 up compare and print as two hex digits
    // instead of going negative. The path /p/a?b with the query immutable=1 becomes
    // file:/p/a%3Fb?immutable=1; unescaped, its own question mark would start the query and cut
    // the name short.
    for (const unsigned char c : absolute.string()) {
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

LibraryStore::LibraryStore(std::filesystem::path root) : root_(std::move(root)) {}

LibraryStore::Result<std::unique_ptr<LibraryStore>> LibraryStore::open(const std::filesystem::path& databaseFile,
                                                                       std::filesystem::path root, Access access) {
    std::unique_ptr<LibraryStore> store(new LibraryStore(std::move(root)));
    // A store that is not set up closes its database as it goes.
    if (auto setUp = store->setUp(databaseFile, access); !setUp) return setUp.failure();
    return store;
}

// The order matters. The version is read before anything is written, a read-only open returns
// before the first statement that could change the file, and the journal mode is set before the
// set-up transaction because SQLite cannot switch to WAL inside one.
LibraryStore::Result<void> LibraryStore::setUp(const std::filesystem::path& databaseFile, Access access) {
    const bool readOnly = access == Access::readOnly;
    std::string name = databaseFile.string();
    // NOMUTEX leaves the connection without a lock of its own, so two threads must not use the
    // same store at the same time; callers have to take turns.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    std::error_code ignored;
    // Found out before the open, which itself creates the file. symlink_status does not follow a
    // link, so even a link that leads nowhere counts as existing, and the modes are then left
    // alone at the end.
    const bool creating = !readOnly && !std::filesystem::exists(std::filesystem::symlink_status(databaseFile, ignored));
    // A log beside the database may hold commits that the main file does not have yet. With
    // immutable=1 SQLite takes no locks and ignores the log, so that way is used only when no log
    // is there; otherwise the plain name is opened and the log is read too.
    if (readOnly && !std::filesystem::exists(databaseFile.string() + "-wal", ignored)) {
        // Nobody writes it now: read it without the log and shared memory a reader would leave.
        name = library_store::fileURI(databaseFile, "immutable=1");
        flags |= SQLITE_OPEN_URI;
    }
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string prefix = "cannot open the photo library's index " + databaseFile.string() + ": ";
        // SQLite normally gives a handle even when the open fails, and the message has to be read
        // from it before it is closed. A null handle means that not even the handle could be
        // allocated.
        Failure error = db_ ? library_store::failure(db_, prefix)
                            : foundation::fail(library_store::kindOf(SQLITE_NOMEM, 0), prefix + "out of memory");
        // Something other than a file where the index belongs is no index at all.
        if (!readOnly && std::filesystem::exists(databaseFile, ignored) &&
            !std::filesystem::is_regular_file(databaseFile, ignored)) {
            // A folder at this path, for example, makes SQLite say it cannot open the file, which
            // kindOf() would call failed, a failure for now. Changing the kind to damaged tells
            // the caller that trying again will not help. A read-only open keeps the plain kind.
            error.code = library_store::kindOf(SQLITE_NOTADB, 0);
        }
        sqlite3_close(db_);
        // The destructor closes db_ as well, so it must not keep a handle that is already closed.
        db_ = nullptr;
        return error;
    }
    sqlite3_busy_timeout(db_, library_store::busyWait());
    // The version first: an index of a newer version is not touched at all.
    std::int64_t found = 0;
    {
        Statement version(db_, "PRAGMA user_version");
        const auto row = version.step();
        if (!row) return row.failure();
        found = *row ? version.integer(0) : 0;
    }
    if (found > library_store::kSchemaVersion) {
        return foundation::fail(FailureKind::newerVersion, "the photo library " + databaseFile.string() +
                                                               " was written by a newer version (" +
                                                               std::to_string(found) + ")");
    }
    // Whether the assets table has the column.
    const auto hasColumn = [&](const char* column) -> Result<bool> {
        Statement query(db_, "SELECT COUNT(*) FROM pragma_table_info('assets') WHERE name = ?");
        query.bind(1, std::string(column));
        const auto row = query.step();
        if (!row) return row.failure();
        return *row && query.integer(0) > 0;
    };
    if (readOnly) {
        // A reader cannot create what is missing, so a database below this version is refused,
        // including one whose set-up has not been committed. Optional columns that are absent are
        // only noted, and the queries then select NULL for them.
        if (found < library_store::kSchemaVersion) {
            return foundation::fail(FailureKind::failed, "the photo library " + databaseFile.string() + " is not set up yet");
        }
        const auto media = hasColumn("duration");
        if (!media) return media.failure();
        // The same flag decides whether readAssets() selects file_size of the resources.
        hasMediaColumns_ = *media;
        const auto burst = hasColumn("burst_identifier");
        if (!burst) return burst.failure();
        hasBurstColumn_ = *burst;
        return {};
    }
    // One commit is one write of the log, flushed to disk before it counts.
    if (auto done = execute("PRAGMA journal_mode=WAL"); !done) return done;
    if (auto done = execute("PRAGMA synchronous=FULL"); !done) return done;
    // The index is read through mapped memory: reading all of it (the check at open, a fetch
    // of every asset) costs page faults of the cache, not a system call per page, whatever
    // the library's size.
    if (auto done = execute("PRAGMA mmap_size=268435456"); !done) return done;
    {
        // One statement is reused for the five names. On a new database all of them are missing,
        // so wasIncomplete_ is set there as well as on an index that lost a table.
        // pending_removals is not in the list: an index without it is not incomplete, and the
        // schema below creates the table.
        Statement tables(db_, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
        for (const char* table : library_store::kFirstTables) {
            tables.reset();
            tables.bind(1, std::string(table));
            const auto row = tables.step();
            if (!row) return row.failure();
            if (!*row || tables.integer(0) == 0) wasIncomplete_ = true;
        }
    }
    // A new index, or one that lost a table or its version, is set up in one transaction: one
    // commit, and a set-up cut short leaves no half of it (a failure leaves the transaction open,
    // and the connection's close rolls it back). An index already set up is only read here,
    // unless it lacks a column added since it was made.
    const bool settingUp = wasIncomplete_ || found != library_store::kSchemaVersion;
    // IMMEDIATE takes the write lock at once, so a second process opening the same index waits
    // here instead of failing halfway. The checks above ran before the lock, but repeating the
    // set-up after another process does no harm: the schema uses IF NOT EXISTS, and columns are
    // looked up again before they are added.
    if (settingUp) {
        if (auto done = execute("BEGIN IMMEDIATE"); !done) return done;
    }
    // Runs at every writable open, not just at set-up. Where everything exists the statements do
    // nothing; an older index gains the SQL indexes and tables it lacks. It has to come before
    // addMediaColumns(), which alters tables that must exist by then.
    if (auto done = execute(library_store::kSchema); !done) return done;
    if (auto added = addMediaColumns(); !added) return added;
    // Written only when it changes: an open of an index of this version writes nothing.
    if (found != library_store::kSchemaVersion) {
        if (auto done = execute(("PRAGMA user_version=" + std::to_string(library_store::kSchemaVersion)).c_str()); !done)
            return done;
    }
    if (settingUp) {
        if (auto done = execute("COMMIT"); !done) return done;
    }
    // Done after the commit, and only for a database that this open created; the mode of an
    // existing one is kept. The log and shared memory may not be on disk, so a file that is not
    // found is passed over, while any other error fails the open.
    if (creating) {
        // SQLite gives a new database rw-r--r--; a user's photo index is the user's alone.
        // Its log and shared memory, made later, take the database's mode.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const std::string file = databaseFile.string() + suffix;
            if (::chmod(file.c_str(), FileStaging::kFileMode) != 0 && errno != ENOENT) {
                // Copied first, since building the message below may itself change errno.
                const int error = errno;
                return foundation::fail(library_store::kindOf(SQLITE_IOERR, error),
                                        "cannot set the mode of " + file + ": " + std::strerror(error));
            }
        }
    }
    return {};
}

// Closing a null handle does nothing, which covers a store whose open failed. A transaction still
// open at this point is rolled back by SQLite.
LibraryStore::~LibraryStore() { sqlite3_close(db_); }

// Gives exactly two columns whatever the table has. With duration but no burst_identifier the
// result is ", duration, NULL", so readAssets() still finds the duration at 17 and the burst at
// 18.
std::string LibraryStore::mediaColumns() const {
    return std::string(hasMediaColumns_ ? library_store::kAssetMediaColumns : library_store::kAssetNoMediaColumns) +
           (hasBurstColumn_ ? library_store::kAssetBurstColumn : library_store::kAssetNoMediaColumns);
}

// Only for a writable store, once the tables exist. On tables just made from kSchema the three
// lookups find their columns and nothing is altered. The flags are set after all three have
// succeeded, so they do not promise a column that could not be added.
LibraryStore::Result<void> LibraryStore::addMediaColumns() {
    // Adds the column unless the table has it.
    const auto add = [&](const char* table, const char* column, const char* alter) -> Result<void> {
        // The table name is joined into the text and so must come from a literal, as in the calls
        // below; the column name is bound.
        Statement query(db_, std::string("SELECT COUNT(*) FROM pragma_table_info('") + table + "') WHERE name = ?");
        query.bind(1, std::string(column));
        const auto row = query.step();
        if (!row) return row.failure();
        if (*row && query.integer(0) > 0) return {};
        return execute(alter);
    };
    if (auto added = add("assets", "duration", "ALTER TABLE assets ADD COLUMN duration REAL"); !added) return added;
    if (auto added = add("resources", "file_size", "ALTER TABLE resources ADD COLUMN file_size INTEGER"); !added)
        return added;
    if (auto added = add("assets", "burst_identifier", "ALTER TABLE assets ADD COLUMN burst_identifier TEXT"); !added)
        return added;
    hasMediaColumns_ = true;
    hasBurstColumn_ = true;
    return {};
}

// Takes several statements in one text, as kSchema needs, and stops at the first that fails,
// leaving the earlier ones done unless a transaction is open. SQLite allocates the message, so it
// is copied and released with sqlite3_free, which accepts null.
LibraryStore::Result<void> LibraryStore::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return foundation::fail(library_store::kindOf(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_)),
                                "the photo library's index failed: " + text);
    }
    return {};
}

// Has three outcomes that callers must keep apart: a failure, an empty optional when the key has
// no row, and a value, which may itself be empty text.
LibraryStore::Result<std::optional<std::string>> LibraryStore::setting(const std::string& key) {
    Statement query(db_, "SELECT value FROM settings WHERE key = ?");
    query.bind(1, key);
    const auto row = query.step();
    if (!row) return row.failure();
    if (!*row) return std::optional<std::string>();
    return std::optional<std::string>(query.text(0));
}

LibraryStore::Result<void> LibraryStore::setSetting(const std::string& key, const std::string& value) {
    Statement update(db_,
                     "INSERT INTO settings(key, value) VALUES(?, ?) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    return update.bind(1, key).bind(2, value).run();
}

// IMMEDIATE asks for the write lock now, so a busy index shows up here and not in the middle of
// the caller's writes. With `wait` false the timeout is 0 for this one statement, and another
// writer's lock comes back at once as busy. The normal timeout is restored whether or not the lock
// was obtained.
LibraryStore::Result<void> LibraryStore::begin(bool wait) {
    if (wait) return execute("BEGIN IMMEDIATE");
    sqlite3_busy_timeout(db_, 0);
    auto begun = execute("BEGIN IMMEDIATE");
    sqlite3_busy_timeout(db_, library_store::busyWait());
    return begun;
}

LibraryStore::Result<void> LibraryStore::commit() { return execute("COMMIT"); }

void LibraryStore::rollback() noexcept {
    // Autocommit is 0 only while a transaction is open. SQLite ends one by itself after some
    // errors, such as a full disk, and a ROLLBACK would then be an error of its own. The check
    // also makes a call without a begin() harmless.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Writes the asset's row and then one row for each resource. If a resource fails, the asset's row
// is already in, so the caller needs a transaction to undo it. An identifier that exists already
// breaks the UNIQUE rule and fails; replace() is the way to write such an asset again.
LibraryStore::Result<void> LibraryStore::insert(const NewAsset& asset) {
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
    // The eight location columns are filled together or left NULL together. readAssets() relies on
    // this: it tests latitude alone to decide whether there is a location.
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
    // No burst is stored as NULL and not as empty text, the same form that rows older than the
    // column have.
    if (asset.burstIdentifier.empty()) {
        row.bindNull(18);
    } else {
        row.bind(18, asset.burstIdentifier);
    }
    if (auto inserted = row.run(); !inserted) return inserted;
    // sequence is the table's rowid, so this is the key just given to the asset. It must be read
    // before the loop, because inserting a resource replaces the last rowid.
    const std::int64_t sequence = sqlite3_last_insert_rowid(db_);

    Statement resource(db_,
                       "INSERT INTO resources(asset, position, type, original_filename, type_identifier, "
                       "file_name, file_size) VALUES(?, ?, ?, ?, ?, ?, ?)");
    // Positions count from 0 in the order of asset.resources. Readers sort by position, so the
    // resources come back in that order.
    std::int64_t position = 0;
    for (const auto& r : asset.resources) {
        resource.reset();
        const auto inserted = resource.bind(1, sequence)
                                  .bind(2, position++)
                                  .bind(3, static_cast<std::int64_t>(r.type))
                                  .bind(4, r.originalFilename)
                                  .bind(5, r.typeIdentifier)
                                  .bind(6, r.fileName)
                                  .bind(7, r.fileSize)
                                  .run();
        if (!inserted) return inserted;
    }
    return {};
}

// Takes the asset out of the index only and returns its folder, so the caller can deal with the
// files. An unknown identifier changes nothing and gives an empty optional. The schema has no
// cascading deletes, so three tables are cleared by hand: resources go by sequence, album
// memberships by identifier. The three deletes belong in one transaction of the caller.
LibraryStore::Result<std::optional<std::string>> LibraryStore::remove(const std::string& localIdentifier) {
    Statement query(db_, "SELECT sequence, folder FROM assets WHERE identifier = ?");
    query.bind(1, localIdentifier);
    const auto row = query.step();
    if (!row) return row.failure();
    if (!*row) return std::optional<std::string>();
    const std::int64_t sequence = query.integer(0);
    std::string folder = query.text(1);
    if (auto done = Statement(db_, "DELETE FROM resources WHERE asset = ?").bind(1, sequence).run(); !done)
        return done.failure();
    if (auto done = Statement(db_, "DELETE FROM assets WHERE sequence = ?").bind(1, sequence).run(); !done)
        return done.failure();
    if (auto done = Statement(db_, "DELETE FROM album_assets WHERE asset = ?").bind(1, localIdentifier).run(); !done)
        return done.failure();
    return std::optional<std::string>(std::move(folder));
}

LibraryStore::Result<bool> LibraryStore::contains(const std::string& localIdentifier) {
    Statement query(db_, "SELECT 1 FROM assets WHERE identifier = ?");
    query.bind(1, localIdentifier);
    return query.step();
}

// A bad request is an error in the calling code, so it throws instead of returning a Failure. All
// sort descriptors are checked, though fetchEntries() takes only the first one's direction. Dates
// must be finite because SQLite binds a NaN as NULL, and comparing with NULL would quietly match
// no row.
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

LibraryStore::Result<std::vector<FetchedRows::Entry>> LibraryStore::fetchEntries(const FetchOptions& options) {
    validate(options);
    // Without a descriptor the oldest come first. sequence settles equal dates, which keeps the
    // order the same from one fetch to the next. It turns round together with the date, so
    // assets_in_fetch_order serves both directions, read forwards or backwards.
    const bool ascending = options.sortDescriptors.empty() || options.sortDescriptors.front().ascending;

    // Only what the index in the fetch's order holds (assets_in_fetch_order): the rest of each
    // asset is read when it is shown.
    std::string sql = "SELECT sequence, identifier, media_type, favorite, creation_date FROM assets WHERE 1";
    // The parameters are numbered, so a value keeps its number whichever conditions are present:
    // with only a media type given, the text contains ?4 alone and 4 is still the index to bind.
    // The text and the binds below test the same options and must change together.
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
        // A fetchLimit of 0 means no limit and adds no LIMIT at all. Larger values are capped
        // because SQLite takes a negative limit as none: the greatest 64-bit size_t would turn
        // into -1 in the cast and lift the limit.
        const auto limit = std::min<std::size_t>(
            options.fetchLimit, static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max()));
        query.bind(3, static_cast<std::int64_t>(limit));
    }
    std::vector<FetchedRows::Entry> entries;
    const auto read = query.eachRow([&] {
        FetchedRows::Entry entry;
        entry.row = query.integer(0);
        entry.localIdentifier = query.text(1);
        // A number that is no known media type becomes unknown, so one odd row does not fail the
        // whole fetch.
        entry.mediaType = media_type::fromRaw(static_cast<int>(query.integer(2))).value_or(MediaType::unknown);
        entry.favorite = query.integer(3) != 0;
        entry.creationDate = foundation::Date(query.real(4));
        entries.push_back(std::move(entry));
    });
    if (!read) return read.failure();
    return entries;
}

// The result is not in the order of `rows`: neither query sorts, so callers match assets by the
// sequence paired with them. A sequence that is no longer in the table is left out, and one given
// twice comes back once.
LibraryStore::Result<std::vector<std::pair<std::int64_t, Asset>>> LibraryStore::assetsOfRows(
    const std::vector<std::int64_t>& rows) {
    if (rows.empty()) return std::vector<std::pair<std::int64_t, Asset>>();
    const std::string select = std::string("SELECT ") + library_store::kAssetColumns + mediaColumns() + " FROM assets";
    // A page's worth: the rows and their resources looked up by key. More: one pass of each table.
    constexpr std::size_t kLookedUpTo = 512;
    // Three rows make the text "IN (?, ?, ?)", with parameters 1 to 3 bound from rows[0] to
    // rows[2]. The bound of 512 keeps the text and the number of parameters small.
    if (rows.size() <= kLookedUpTo) {
        std::string sql = select + " WHERE sequence IN (?";
        for (std::size_t i = 1; i < rows.size(); ++i) sql += ", ?";
        Statement query(db_, sql + ")");
        for (std::size_t i = 0; i < rows.size(); ++i) query.bind(static_cast<int>(i) + 1, rows[i]);
        return readAssets(query, ResourceRead::byAsset);
    }
    // The whole table is read, and readAssets() drops the rows that are not in this set. The set
    // is passed by address and must live until that call returns.
    const std::unordered_set<std::int64_t> wanted(rows.begin(), rows.end());
    Statement query(db_, select);
    return readAssets(query, ResourceRead::onePass, &wanted);
}

LibraryStore::Result<std::optional<Asset>> LibraryStore::asset(const std::string& localIdentifier) {
    auto found = assetRow(localIdentifier);
    if (!found) return found.failure();
    if (!*found) return std::optional<Asset>();
    return std::optional<Asset>(std::move((*found)->second));
}

LibraryStore::Result<std::optional<std::pair<std::int64_t, Asset>>> LibraryStore::assetRow(
    const std::string& localIdentifier) {
    Statement query(db_, std::string("SELECT ") + library_store::kAssetColumns + mediaColumns() +
                             " FROM assets WHERE identifier = ?");
    query.bind(1, localIdentifier);
    // identifier is UNIQUE, so there is at most one asset and the first is the answer.
    auto assets = readAssets(query, ResourceRead::byAsset);
    if (!assets) return assets.failure();
    if (assets->empty()) return std::optional<std::pair<std::int64_t, Asset>>();
    return std::optional<std::pair<std::int64_t, Asset>>(std::move(assets->front()));
}

// `query` must select kAssetColumns followed by mediaColumns(), as the columns are read by
// position. It is stepped to its end first, and the resources follow in a second phase, one lookup
// per asset or one pass of the table. `only`, when given, names the rows to keep.
LibraryStore::Result<std::vector<std::pair<std::int64_t, Asset>>> LibraryStore::readAssets(
    Statement& query, ResourceRead resourceRead, const std::unordered_set<std::int64_t>* only) {
    // The rows and their resources in one read transaction: one snapshot of the index, and its
    // lock taken once rather than for every asset's resources.
    struct ReadTransaction {
        sqlite3* db;
        bool own;
        // Autocommit is on when no transaction is open, and only then does this begin one. Inside
        // a caller's transaction it neither begins nor ends anything, since a COMMIT here would
        // end the caller's work too early. If BEGIN fails, the reads go on without a shared
        // snapshot.
        explicit ReadTransaction(sqlite3* d) : db(d), own(sqlite3_get_autocommit(d) != 0) {
            if (own && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) own = false;
        }
        // Also runs on the early returns after a failed read. `transaction` is declared before the
        // resource statements, so it is destroyed after them and they are finalized before the
        // COMMIT.
        ~ReadTransaction() {
            if (own) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        ReadTransaction(const ReadTransaction&) = delete;
        ReadTransaction& operator=(const ReadTransaction&) = delete;
    } transaction(db_);
    std::vector<std::pair<std::int64_t, Asset>> assets;
    // Each asset's folder, which its resources' files are in.
    std::vector<std::string> folders;
    const auto read = query.eachRow([&] {
        const std::int64_t row = query.integer(0);
        // Tested before anything is built, so a row that is not wanted costs no more than the step
        // over it.
        if (only && !only->contains(row)) return;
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
        // Pushed together with the asset below and after the filter above, so folders[i] belongs
        // to assets[i]. Both phases further down count on that.
        folders.push_back(query.text(16));
        assets.emplace_back(row, std::move(asset));
    });
    if (!read) return read.failure();
    if (assets.empty()) return assets;
    const std::string resourceColumns = std::string("type, original_filename, type_identifier, file_name") +
                                        (hasMediaColumns_ ? ", file_size" : ", NULL");
    if (resourceRead == ResourceRead::byAsset) {
        Statement resources(db_, "SELECT " + resourceColumns + " FROM resources WHERE asset = ? ORDER BY position");
        // One prepared statement serves all the assets, found by the (asset, position) primary
        // key. reset() is what lets it run again for the next one.
        for (std::size_t i = 0; i < assets.size(); ++i) {
            resources.reset();
            resources.bind(1, assets[i].first);
            const auto readResources =
                resources.eachRow([&] { readResource(resources, 0, assets[i].second, folders[i]); });
            if (!readResources) return readResources.failure();
        }
        return assets;
    }
    // Maps a sequence to its place in `assets`: for sequences 7 and 12 it holds 7 -> 0 and 12 ->
    // 1. The pass meets the resources of every asset in the table, and those whose asset is not in
    // the map are skipped.
    std::unordered_map<std::int64_t, std::size_t> byRow;
    byRow.reserve(assets.size());
    for (std::size_t i = 0; i < assets.size(); ++i) byRow.emplace(assets[i].first, i);
    Statement resources(db_, "SELECT asset, " + resourceColumns + " FROM resources ORDER BY asset, position");
    const auto readResources = resources.eachRow([&] {
        const auto found = byRow.find(resources.integer(0));
        if (found == byRow.end()) return;
        readResource(resources, 1, assets[found->second].second, folders[found->second]);
    });
    if (!readResources) return readResources.failure();
    return assets;
}

// `first` is the column where the resource's type stands: 0 in the lookup by asset, 1 in the
// single pass, where column 0 is the owning asset. The other four follow it in the order of
// resourceColumns. A type number that is not known is read as a photo.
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
    // A stored size is used without touching the disk. When it is NULL the file is measured, and a
    // file that cannot be measured counts as 0. This has to come after file_ is set, and a
    // resource left without a file is not measured at all.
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

LibraryStore::Result<std::vector<std::pair<std::string, std::string>>> LibraryStore::assetFolders() {
    std::vector<std::pair<std::string, std::string>> result;
    Statement query(db_, "SELECT identifier, folder FROM assets ORDER BY sequence");
    if (auto read = query.eachRow([&] { result.emplace_back(query.text(0), query.text(1)); }); !read)
        return read.failure();
    return result;
}

LibraryStore::Result<bool> LibraryStore::folderInUse(const std::string& folder) {
    // The identifiers the library would name the folder after start with its name and a slash.
    const std::string name = std::filesystem::path(folder).filename().string();
    // The search by identifier counts only if this is the very folder the library would derive
    // from the name. For a folder elsewhere that happens to end in the same name, ?4 is 0 and only
    // an exact match of the folder column counts.
    const bool named = StoredPath::namedFolder(name) == folder;
    // The range is a prefix search that can use the index on identifier. '0' comes right after '/'
    // in ASCII, so for the name AB the texts from "AB/" up to but not including "AB0" are exactly
    // those that start with "AB/". "AB/1" is inside, while "ABC" sorts after "AB0" and is outside.
    Statement query(db_,
                    "SELECT 1 FROM assets WHERE folder = ?1 OR (?4 AND identifier >= ?2 AND identifier < ?3) LIMIT 1");
    query.bind(1, folder).bind(2, name + "/").bind(3, name + "0").bind(4, static_cast<std::int64_t>(named ? 1 : 0));
    return query.step();
}

LibraryStore::Result<std::optional<std::string>> LibraryStore::folderOf(const std::string& localIdentifier) {
    Statement query(db_, "SELECT folder FROM assets WHERE identifier = ?");
    query.bind(1, localIdentifier);
    const auto row = query.step();
    if (!row) return row.failure();
    if (!*row) return std::optional<std::string>();
    return std::optional<std::string>(query.text(0));
}

// Changes the row only; moving files is up to the caller. An identifier that is not in the index
// updates no row and still succeeds, and the same holds for setPixelSize().
LibraryStore::Result<void> LibraryStore::setFolder(const std::string& localIdentifier, const std::string& folder) {
    return Statement(db_, "UPDATE assets SET folder = ? WHERE identifier = ?")
        .bind(1, folder)
        .bind(2, localIdentifier)
        .run();
}

LibraryStore::Result<void> LibraryStore::setPixelSize(const std::string& localIdentifier, int width, int height) {
    return Statement(db_, "UPDATE assets SET pixel_width = ?, pixel_height = ? WHERE identifier = ?")
        .bind(1, static_cast<std::int64_t>(width))
        .bind(2, static_cast<std::int64_t>(height))
        .bind(3, localIdentifier)
        .run();
}

// quick_check gives a single row "ok" or a row for each problem; the first problem ends the check
// and is reported as damaged. A failing step is returned with the kind its own code gives.
LibraryStore::Result<void> LibraryStore::check() {
    Statement query(db_, "PRAGMA quick_check");
    for (;;) {
        const auto row = query.step();
        if (!row) return row.failure();
        if (!*row) break;
        const std::string result = query.text(0);
        if (result != "ok") {
            return foundation::fail(library_store::kindOf(SQLITE_CORRUPT, 0),
                                    "the photo library's index is damaged: " + result);
        }
    }
    // The counts themselves are dropped. The point is that the queries must be prepared and run: a
    // table that is missing or cannot be read makes them fail here.
    if (auto read = Statement(db_, "SELECT count(*) FROM assets").run(); !read) return read;
    return Statement(db_, "SELECT count(*) FROM resources").run();
}

// An index that was never bumped counts as 0. Text that is no number, or is out of range, gives
// -1, so it is not mistaken for that 0. stoll accepts leading digits, so "12x" reads as 12.
LibraryStore::Result<std::int64_t> LibraryStore::changeCount() {
    const auto saved = setting(library_store::kChangeCountSetting);
    if (!saved) return saved.failure();
    if (!*saved) return std::int64_t{0};
    try {
        return std::int64_t{std::stoll(**saved)};
    } catch (const std::exception&) {
        return std::int64_t{-1};
    }
}

// Reading and adding happen in one statement, so no other writer can slip in between. The first
// call stores '1'; later ones turn "9" into 10 and store "10". Text that is no number casts to 0
// and becomes "1".
LibraryStore::Result<void> LibraryStore::bumpChangeCount() {
    return Statement(db_,
                     "INSERT INTO settings(key, value) VALUES(?1, '1') "
                     "ON CONFLICT(key) DO UPDATE SET value = CAST(CAST(value AS INTEGER) + 1 AS TEXT)")
        .bind(1, std::string(library_store::kChangeCountSetting))
        .run();
}

// folder is the primary key, so noting the same folder twice leaves one row and is no error.
LibraryStore::Result<void> LibraryStore::addPendingRemoval(const std::string& folder) {
    return Statement(db_, "INSERT OR IGNORE INTO pending_removals(folder) VALUES(?)").bind(1, folder).run();
}

// Folders that were not noted are passed over without error. A failure stops the loop, and the
// ones already forgotten stay so unless the caller's transaction is rolled back.
LibraryStore::Result<void> LibraryStore::forgetPendingRemovals(const std::vector<std::string>& folders) {
    Statement forget(db_, "DELETE FROM pending_removals WHERE folder = ?");
    for (const auto& folder : folders) {
        forget.reset();
        if (auto done = forget.bind(1, folder).run(); !done) return done;
    }
    return {};
}

LibraryStore::Result<std::vector<std::string>> LibraryStore::pendingRemovals() {
    std::vector<std::string> folders;
    Statement query(db_, "SELECT folder FROM pending_removals ORDER BY folder");
    if (auto read = query.eachRow([&] { folders.push_back(query.text(0)); }); !read) return read.failure();
    return folders;
}

// Lists the assets with their files and whether the row can be used as it stands. A row is broken
// when it has no resources, when a resource has an unlisted type, an unusable file name or no type
// identifier, or when its own columns hold the wrong kind of value. typeof is asked because
// SQLite's column types do not bind: text in a number column would otherwise be read as 0 without
// any error.
LibraryStore::Result<std::vector<LibraryStore::RowToCheck>> LibraryStore::rowsToCheck() {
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
    // The sequence is kept beside each row because the files are looked up by it afterwards, and
    // RowToCheck is filled without it.
    std::vector<std::pair<std::int64_t, RowToCheck>> rows;
    const auto read = query.eachRow([&] {
        RowToCheck row;
        row.identifier = query.text(1);
        row.folder = query.text(2);
        row.favorite = query.integer(3) != 0;
        row.broken = query.integer(4) != 0;
        rows.emplace_back(query.integer(0), std::move(row));
    });
    if (!read) return read.failure();
    Statement files(db_, "SELECT file_name, original_filename FROM resources WHERE asset = ? ORDER BY position");
    std::vector<RowToCheck> result;
    for (auto& [sequence, checked] : rows) {
        // A name of its own: a lambda cannot take a structured binding with every compiler.
        auto& row = checked;
        files.reset();
        files.bind(1, sequence);
        if (auto readFiles = files.eachRow([&] { row.files.push_back({files.text(0), files.text(1)}); }); !readFiles)
            return readFiles.failure();
        result.push_back(std::move(row));
    }
    return result;
}

// Unlike remove(), this leaves album_assets alone: memberships go by identifier, so the asset
// stays in its albums. It does get a new sequence, and since AUTOINCREMENT does not reuse old
// ones, a row number fetched earlier no longer finds it. The deletes and the insert belong in one
// transaction, or a failed insert would leave the asset gone.
LibraryStore::Result<void> LibraryStore::replace(const NewAsset& asset) {
    Statement query(db_, "SELECT sequence FROM assets WHERE identifier = ?");
    query.bind(1, asset.localIdentifier);
    // Collected first, so the query has finished before its table is changed. An identifier that
    // is not there yet leaves the list empty, and the call is then a plain insert.
    std::vector<std::int64_t> sequences;
    if (auto read = query.eachRow([&] { sequences.push_back(query.integer(0)); }); !read) return read;
    for (const std::int64_t sequence : sequences) {
        if (auto done = Statement(db_, "DELETE FROM resources WHERE asset = ?").bind(1, sequence).run(); !done)
            return done;
        if (auto done = Statement(db_, "DELETE FROM assets WHERE sequence = ?").bind(1, sequence).run(); !done)
            return done;
    }
    return insert(asset);
}

// SQLite changes this number when another connection commits to the database, not when this one
// does. Its values mean something only compared with earlier ones from the same store.
LibraryStore::Result<std::int64_t> LibraryStore::dataVersion() {
    Statement query(db_, "PRAGMA data_version");
    const auto row = query.step();
    if (!row) return row.failure();
    return *row ? query.integer(0) : std::int64_t{0};
}

LibraryStore::Result<std::map<std::string, bool>> LibraryStore::favoriteFlags() {
    std::map<std::string, bool> flags;
    Statement query(db_, "SELECT identifier, favorite FROM assets");
    if (auto read = query.eachRow([&] { flags.emplace(query.text(0), query.integer(1) != 0); }); !read)
        return read.failure();
    return flags;
}

LibraryStore::Result<std::set<std::pair<std::string, std::string>>> LibraryStore::memberships() {
    std::set<std::pair<std::string, std::string>> pairs;
    Statement query(db_, "SELECT album, asset FROM album_assets");
    if (auto read = query.eachRow([&] { pairs.emplace(query.text(0), query.text(1)); }); !read) return read.failure();
    return pairs;
}

// ---- Albums, folders and favourites ----------------------------------------------------------

LibraryStore::Result<std::vector<LibraryStore::AlbumRow>> LibraryStore::albums(const std::string& parent) {
    // The count is a subquery, so an album without assets is listed with 0 where a plain join
    // would drop it. Albums come in the order they were made. album() selects the same five
    // columns in the same order.
    Statement query(db_,
                    "SELECT identifier, title, kind, parent, "
                    "(SELECT COUNT(*) FROM album_assets WHERE album = albums.identifier) "
                    "FROM albums WHERE parent = ? ORDER BY sequence");
    query.bind(1, parent);
    std::vector<AlbumRow> rows;
    const auto read = query.eachRow([&] {
        rows.push_back({query.text(0), query.text(1), static_cast<int>(query.integer(2)), query.text(3),
                        static_cast<std::size_t>(query.integer(4))});
    });
    if (!read) return read.failure();
    return rows;
}

LibraryStore::Result<std::optional<LibraryStore::AlbumRow>> LibraryStore::album(const std::string& identifier) {
    Statement query(db_,
                    "SELECT identifier, title, kind, parent, "
                    "(SELECT COUNT(*) FROM album_assets WHERE album = albums.identifier) "
                    "FROM albums WHERE identifier = ?");
    query.bind(1, identifier);
    const auto row = query.step();
    if (!row) return row.failure();
    if (!*row) return std::optional<AlbumRow>();
    return std::optional<AlbumRow>(AlbumRow{query.text(0), query.text(1), static_cast<int>(query.integer(2)),
                                            query.text(3), static_cast<std::size_t>(query.integer(4))});
}

LibraryStore::Result<std::vector<std::string>> LibraryStore::albumAssetIdentifiers(const std::string& album) {
    Statement query(db_, "SELECT asset FROM album_assets WHERE album = ? ORDER BY position");
    query.bind(1, album);
    std::vector<std::string> identifiers;
    if (auto read = query.eachRow([&] { identifiers.push_back(query.text(0)); }); !read) return read.failure();
    return identifiers;
}

// The number of assets in `row` is not stored, since the queries above count it afresh. An
// identifier already in use fails on the UNIQUE column.
LibraryStore::Result<void> LibraryStore::insertAlbum(const AlbumRow& row) {
    return Statement(db_, "INSERT INTO albums(identifier, title, kind, parent) VALUES(?, ?, ?, ?)")
        .bind(1, row.identifier)
        .bind(2, row.title)
        .bind(3, static_cast<std::int64_t>(row.kind))
        .bind(4, row.parent)
        .run();
}

// New assets go to the end: with positions 1, 2 and 5 in the album the next is 6, and in an empty
// album MAX is NULL, which COALESCE turns into 0, giving 1. An asset already in the album is
// ignored and keeps its place.
LibraryStore::Result<void> LibraryStore::addToAlbum(const std::string& album, const std::string& asset) {
    return Statement(db_,
                     "INSERT OR IGNORE INTO album_assets(album, asset, position) VALUES(?1, ?2, "
                     "(SELECT COALESCE(MAX(position), 0) + 1 FROM album_assets WHERE album = ?1))")
        .bind(1, album)
        .bind(2, asset)
        .run();
}

LibraryStore::Result<bool> LibraryStore::setFavorite(const std::string& asset, bool favorite) {
    // Asked first because an UPDATE that matches no row succeeds too. Returning `known` passes on
    // either the failure or the false that means there is no such asset; true means the flag was
    // written, even if it had that value before.
    const auto known = contains(asset);
    if (!known || !*known) return known;
    const auto updated = Statement(db_, "UPDATE assets SET favorite = ? WHERE identifier = ?")
                             .bind(1, static_cast<std::int64_t>(favorite ? 1 : 0))
                             .bind(2, asset)
                             .run();
    if (!updated) return updated.failure();
    return true;
}

}  // namespace photos
