// What the library does at open with an index it cannot trust: the originals are never deleted,
// and the photos come back into the index wherever their files allow.
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCollectionChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"
#include "platform/photos/LibraryRecovery.h"
#include "platform/photos/LibraryStore.h"

#include <sqlite3.h>

#include "tests/platform/photos/support/ResourceBytes.h"
#include "tests/support/JpegStart.h"
#include "tests/support/LibraryFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace library_recovery_tests {

namespace fs = std::filesystem;
using foundation::Bytes;
using photos::Asset;
using photos::AssetCreationRequest;
using photos::AuthorizationStatus;
using photos::Library;
using photos::ResourceType;

using test_support::jpegStart;

namespace {

using photos_test::kRaw;

// Reads in binary mode, so that the bytes compare exactly. A file that cannot be opened yields an
// empty string, not an error: two equal results do not prove that the file is there.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keeps a library open under `root`, which comes from the base fixture with `library`. The tests
// here share one pattern: save through the library, close() it, change the files behind its back,
// open() it again and look at what the open made of them.
class LibraryRecoveryTest : public test_support::LibraryFolderTest {
protected:
    // Tests with several cases call TearDown() and SetUp() themselves between cases, so this has
    // to work more than once within one test.
    void SetUp() override {
        LibraryFolderTest::SetUp();
        open();
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
    }

    void open() { library = Library::shared(); }
    // The fixture lets go of its own reference before the shared one is reset. A reference held
    // past this point could keep the old library alive, with the index open, while a test edits
    // the index's files.
    void close() {
        library.reset();
        Library::resetShared();
    }

    // The files beside the index are found by adding to this path: "-wal" and "-shm" for SQLite's
    // log, ".corrupt" for an index moved aside, ".changes" for the note of its changes.
    fs::path index() const { return root / "data" / "photos" / "library.sqlite"; }

    // Saves one photo whose resources `fill` adds, and returns the identifier the request promised
    // while still a placeholder; callers use it afterwards to fetch the saved photo. A failed save
    // is reported but not fatal, because ASSERT cannot be used in a function that returns a value,
    // so the identifier comes back even then.
    std::string save(std::function<void(AssetCreationRequest&)> fill) {
        std::string identifier;
        const auto outcome = library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            fill(*request);
            identifier = request->placeholderLocalIdentifier();
        });
        EXPECT_TRUE(outcome) << outcome.error();
        return identifier;
    }

    // Every original file with its bytes.
    std::map<std::string, std::string> originals() const {
        std::map<std::string, std::string> files;
        const fs::path folder = root / "data" / "photos" / "originals";
        std::error_code missing;
        // With an error code the iterator over a missing folder is simply at its end, so the map
        // is empty and nothing is thrown. Links to folders are not entered, which keeps what they
        // lead to out of the map.
        for (const auto& entry : fs::recursive_directory_iterator(folder, missing)) {
            // The key is the path relative to the originals folder, so comparing two maps finds a
            // file that was moved or renamed as well as one lost or changed.
            if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).generic_string()] = readAll(entry.path());
        }
        return files;
    }

};

// Each case builds the same library: one photo, a copy of the index at that moment, then a RAW+
// photo. It damages the closed index and reopens. The same three files must still be there and
// both photos must be listed under their old identifiers, which the files or folders alone have to
// supply when the index is gone.
TEST_F(LibraryRecoveryTest, NoOriginalIsDeletedAndThePhotosComeBack) {
    struct Case {
        const char* name;
        // Damages the closed library; `older` is a copy of the index taken after the first photo.
        std::function<void(const fs::path& index, const fs::path& older, const std::string& first)> damage;
        // Whether the open must set the damaged index aside as library.sqlite.corrupt.
        bool movedAside;
    };
    // Changes already committed can sit in the write-ahead log and not yet in the main file, so a
    // log left behind could bring back part of what a case takes away. fs::remove only returns
    // false when the file is not there, so a clean close that left no log is fine.
    const auto removeLog = [](const fs::path& index) {
        fs::remove(index.string() + "-wal");
        fs::remove(index.string() + "-shm");
    };
    // A missing index, an empty one, an old one and one with a single wrong row can still be
    // opened or started anew, so nothing is moved aside. The last three leave something at the
    // index's path that cannot serve as a database, and it must be kept as the ".corrupt" copy.
    const Case cases[] = {
        {"missing", [&](const fs::path& i, const fs::path&, const std::string&) { fs::remove(i), removeLog(i); },
         false},
        {"empty", [&](const fs::path& i, const fs::path&, const std::string&) { fs::resize_file(i, 0), removeLog(i); },
         false},
        {"older than the files",
         [&](const fs::path& i, const fs::path& older, const std::string&) { fs::copy_file(older, i, fs::copy_options::overwrite_existing); },
         false},
        {"a wrong folder row",
         [&](const fs::path& i, const fs::path&, const std::string& first) {
             // Goes through the store and not through raw bytes, so the index stays well formed
             // and just the folder of the first photo is wrong. The store is released when the
             // lambda ends, before the library opens the index again.
             const auto store = photos::LibraryStore::open(i, i.parent_path());
             ASSERT_TRUE(store);
             ASSERT_TRUE((*store)->setFolder(first, "originals/zz/not-there"));
         },
         false},
        {"truncated", [&](const fs::path& i, const fs::path&, const std::string&) { fs::resize_file(i, 1000); }, true},
        {"random bytes",
         [&](const fs::path& i, const fs::path&, const std::string&) {
             // The fixed seed makes the same noise on every run, so a failure can be repeated.
             std::mt19937 random(15);
             std::string noise(16384, '\0');
             for (auto& c : noise) c = static_cast<char>(random());
             std::ofstream(i, std::ios::binary | std::ios::trunc) << noise;
         },
         true},
        {"a directory",
         [&](const fs::path& i, const fs::path&, const std::string&) { fs::remove(i), fs::create_directory(i); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first pass takes down what the test framework set up. The last SetUp() is matched by
        // the framework's own TearDown(), so the calls stay in pairs.
        TearDown();
        SetUp();
        const std::string first = save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(40, 30, 1)); });
        close();
        const fs::path older = root / "older.sqlite";
        // Copied while the library is closed and before the second photo is saved, so the copy
        // knows the first photo alone. copy_file throws when its target exists, so this relies on
        // `root` being fresh for each case.
        fs::copy_file(index(), older);
        open();
        photos::ResourceCreationOptions raw;
        raw.uniformTypeIdentifier = "com.adobe.raw-image";
        const std::string second = save([&](AssetCreationRequest& r) {
            r.addResource(ResourceType::photo, jpegStart(60, 40, 2));
            r.addResource(ResourceType::alternatePhoto, kRaw, raw);
        });
        const auto before = originals();
        // One file for the first photo and two for the RAW+ photo. Were a file missing here
        // already, the comparison after the damage would prove less than it seems to.
        ASSERT_EQ(before.size(), 3u);
        close();

        c.damage(index(), older, first);
        open();
        // Compared right after the open and before any save, so a difference can come from the
        // recovery alone.
        EXPECT_EQ(originals(), before);
        EXPECT_EQ(fs::exists(index().string() + ".corrupt"), c.movedAside);
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        EXPECT_EQ(library->fetchAssets().count(), 2u);
        // Fetched by the identifiers from before the damage: a photo that came back under a new
        // identifier would fail here, although the count above would be right.
        for (const auto& identifier : {first, second}) {
            const auto asset = library->fetchAsset(identifier);
            ASSERT_TRUE(asset) << identifier;
            EXPECT_EQ(asset->resources().front().type(), ResourceType::photo);
            EXPECT_TRUE(library->resourceData(asset->resources().front()));
        }
        const auto raws = library->fetchAsset(second);
        ASSERT_TRUE(raws);
        // The two files must come back as one photo, in the order they were saved: the JPEG first,
        // the RAW second. The width of 60 is that of the JPEG made by jpegStart(60, 40, 2).
        ASSERT_EQ(raws->resources().size(), 2u);
        EXPECT_EQ(library->resourceData(raws->resources()[0]), jpegStart(60, 40, 2));
        EXPECT_EQ(library->resourceData(raws->resources()[1]), kRaw);
        EXPECT_EQ(raws->pixelWidth(), 60);

        // A save works again, and a second open finds nothing more to adopt.
        save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(10, 10, 3)); });
        close();
        open();
        // Two recovered photos and the new one make 3; the three files from before and one more
        // make 4. A folder adopted a second time would raise the first number.
        EXPECT_EQ(library->fetchAssets().count(), 3u);
        EXPECT_EQ(originals().size(), 4u);
    }
}

// Folders appear among the originals that the index knows nothing of. The one without a readable
// picture must stay on disk but not become a photo; the other must be listed, with both its files
// as resources of one photo.
TEST_F(LibraryRecoveryTest, FoldersThatHoldNoPhotoAreKeptAndOthersAdopted) {
    const fs::path originalsFolder = root / "data" / "photos" / "originals";
    close();
    // A stray folder of unreadable files, and one of a photo and a Live Photo movie under a name
    // the library did not give, found after a save that was cut short.
    fs::create_directories(root / "data" / "photos" / "staging" / "cut-short");
    fs::create_directories(originalsFolder / "ZZ" / "notes");
    // The temporary stream is destroyed at the end of the statement, which writes the file out
    // before the library opens.
    std::ofstream(originalsFolder / "ZZ" / "notes" / "0.jpg") << "not a picture";
    fs::create_directories(originalsFolder / "QQ" / "holiday");
    const Bytes photo = jpegStart(8, 6, 7);
    std::ofstream(originalsFolder / "QQ" / "holiday" / "0.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(photo.data()), static_cast<std::streamsize>(photo.size()));
    // The length of 12 is given because the text begins with null bytes, at which a string made
    // from the bare literal would end. The literal is in two pieces because the f of "ftyp" is a
    // hexadecimal digit and would otherwise be read as part of the \x escape.
    std::ofstream(originalsFolder / "QQ" / "holiday" / "1.mov", std::ios::binary)
        << std::string("\0\0\0\x0c" "ftypqt  ", 12);
    open();
    library->setAuthorizationStatus(AuthorizationStatus::authorized);
    EXPECT_EQ(readAll(originalsFolder / "ZZ" / "notes" / "0.jpg"), "not a picture");
    const auto assets = library->fetchAssets();
    // One photo: QQ/holiday is adopted and ZZ/notes is not, although its file is named 0.jpg too.
    // The name of a file is not enough to make it a photo.
    ASSERT_EQ(assets.count(), 1u);
    const auto asset = assets.at(0);
    ASSERT_EQ(asset.resources().size(), 2u);
    EXPECT_EQ(asset.resources()[0].type(), ResourceType::photo);
    EXPECT_EQ(asset.resources()[1].type(), ResourceType::pairedVideo);
    // The name is one the library gives out, not the "0.jpg" found on disk nor the folder's name.
    EXPECT_EQ(asset.resources()[0].originalFilename(), "IMG_0001.JPG");
    EXPECT_EQ(library->resourceData(asset.resources()[0]), photo);
}

// An index of a version the library does not know is neither damaged nor its own to mend: the open
// must succeed for reading, refuse changes with an error that says why, and leave the bytes on
// disk as they were.
TEST_F(LibraryRecoveryTest, ANewerIndexIsLeftUntouchedAndTheLibraryIsReadOnly) {
    save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(40, 30, 1)); });
    close();
    {
        // The version a newer library writes into the index's header.
        std::fstream file(index(), std::ios::in | std::ios::out | std::ios::binary);
        // SQLite's file format keeps the user version in the four bytes from offset 60, most
        // significant byte first, so 0, 0, 0, 9 reads as version 9.
        file.seekp(60);
        const char version[4] = {0, 0, 0, 9};
        file.write(version, 4);
    }
    // Taken after the version is changed, so the comparison at the end covers that change too: an
    // open that set the version back would be noticed.
    const std::string indexBytes = readAll(index());
    const auto files = originals();
    open();
    library->setAuthorizationStatus(AuthorizationStatus::authorized);
    const auto outcome = library->performChangesAndWait(
        [] { AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, jpegStart(1, 1, 0)); });
    ASSERT_FALSE(outcome);
    EXPECT_NE(std::string(outcome.error()).find("newer version"), std::string::npos) << outcome.error();
    close();
    // Read after the close, when a write held back until then would have reached the file. The
    // missing log and ".corrupt" copy show that the index was neither opened for writing in log
    // mode nor taken for a broken one.
    EXPECT_EQ(readAll(index()), indexBytes);
    EXPECT_FALSE(fs::exists(index().string() + "-wal"));
    EXPECT_FALSE(fs::exists(index().string() + ".corrupt"));
    EXPECT_EQ(originals(), files);
}

// A RAW+ photo in an album, marked as a favourite: what only the index knows about it must
// survive its repair.
struct Kept {
    std::string identifier;
    // Needed inside the change block to put the photo into the album. The tests find the album
    // afterwards through the library's top-level collections.
    std::string album;
};

// Adds ways to change and read the index with plain SQL, past the library and its store, so that a
// test can put in rows the library itself would not write.
class LibraryRepairTest : public LibraryRecoveryTest {
protected:
    Kept saveInAlbum() {
        Kept kept;
        photos::ResourceCreationOptions raw;
        raw.uniformTypeIdentifier = "com.adobe.raw-image";
        // Everything happens in one change block: the photo joins the album by its placeholder
        // identifier, before either of them has been saved.
        const auto outcome = library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(ResourceType::photo, jpegStart(60, 40, 2));
            request->addResource(ResourceType::alternatePhoto, kRaw, raw);
            request->setFavorite(true);
            kept.identifier = request->placeholderLocalIdentifier();
            kept.album = photos::AssetCollectionChangeRequest::creationRequestForAssetCollection("Trips");
            photos::AssetCollectionChangeRequest::addAssets(kept.album, {kept.identifier});
        });
        EXPECT_TRUE(outcome) << outcome.error();
        return kept;
    }

    // Runs one or more statements separated by semicolons on a connection of its own. A failed
    // ASSERT leaves this function but not the test that called it. When the index is missing,
    // sqlite3_open makes a new file in its place, so the index should exist before the call.
    void sql(const std::string& statement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(index().c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    // Runs a statement with one text parameter (?1) and two more (?2, ?3) when given; the first
    // column of its first row, or -1.
    std::int64_t sql(const std::string& statement, const std::string& first, const std::string& second = {}) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(index().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, statement.c_str(), -1, &query, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_bind_text(query, 1, first.c_str(), static_cast<int>(first.size()), SQLITE_TRANSIENT);
        // A statement with ?1 alone has no second place to bind; the tests use both kinds.
        if (sqlite3_bind_parameter_count(query) > 1) {
            sqlite3_bind_text(query, 2, second.c_str(), static_cast<int>(second.size()), SQLITE_TRANSIENT);
        }
        // Stays -1 for an INSERT or UPDATE, which ends without a row. A count gives its number, so
        // a result of 0 means that nothing matched and not that nothing was returned.
        std::int64_t value = -1;
        const int result = sqlite3_step(query);
        EXPECT_TRUE(result == SQLITE_ROW || result == SQLITE_DONE) << sqlite3_errmsg(db);
        if (result == SQLITE_ROW) value = sqlite3_column_int64(query, 0);
        // The statement has to go before the connection: sqlite3_close refuses to close a
        // connection that still has an unfinalized statement, and it would go on holding the
        // index.
        sqlite3_finalize(query);
        sqlite3_close(db);
        return value;
    }

    // The bytes of a photo's first resource, or nothing when it is not there or cannot be read.
    std::optional<Bytes> shown(const std::string& identifier) {
        const auto asset = library->fetchAsset(identifier);
        if (!asset || asset->resources().empty()) return std::nullopt;
        return library->resourceData(asset->resources().front()).optional();
    }

    // Where the library keeps a photo's first resource.
    fs::path libraryFile(const photos::Asset& asset) {
        return library->resourceFileURL(asset.resources().at(0))->path();
    }

    // The asset folder of a photo, relative to the library's folder.
    std::string folderOf(const std::string& identifier) {
        const auto asset = library->fetchAsset(identifier);
        EXPECT_TRUE(asset);
        if (!asset) return {};
        const fs::path file = library->resourceFileURL(asset->resources().at(0))->path();
        return file.parent_path().lexically_relative(index().parent_path()).generic_string();
    }
};

// The index opens as a database here, but its rows contradict the files. They must be mended in
// place: the files supply the resources, their types and the size, while the favourite mark and
// the album, which no file records, must survive from the old rows.
TEST_F(LibraryRepairTest, RowsThatDoNotMatchTheirFolderAreRebuiltFromTheFiles) {
    // A statement without WHERE damages the rows of both photos; `position = 0` picks the first
    // resource of each. The last two work because an ordinary SQLite column accepts text that does
    // not convert to its declared type.
    const struct {
        const char* name;
        const char* damage;
    } cases[] = {
        {"the resources table dropped", "DROP TABLE resources"},
        {"the resources' rows gone", "DELETE FROM resources"},
        {"a resource of no known role", "UPDATE resources SET type = 77"},
        {"a resource without a file name", "UPDATE resources SET file_name = '' WHERE position = 0"},
        {"a resource naming a file elsewhere", "UPDATE resources SET file_name = '../../x.jpg' WHERE position = 0"},
        {"a media type that is text", "UPDATE assets SET media_type = 'photo'"},
        {"a date that is text", "UPDATE assets SET creation_date = 'yesterday'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::string other = save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(40, 30, 1)); });
        const Kept kept = saveInAlbum();
        const auto files = originals();
        close();
        sql(c.damage);

        open();
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        EXPECT_EQ(originals(), files);
        // Damage to rows is no reason to set the whole index aside: that would lose the album and
        // the favourite mark.
        EXPECT_FALSE(fs::exists(index().string() + ".corrupt"));
        ASSERT_EQ(library->fetchAssets().count(), 2u);
        const auto asset = library->fetchAsset(kept.identifier);
        ASSERT_TRUE(asset);
        // Both resources must be back in their old order even where their rows were deleted, so
        // roles and order have to come from the files in the folder.
        ASSERT_EQ(asset->resources().size(), 2u);
        EXPECT_EQ(asset->resources()[0].type(), ResourceType::photo);
        EXPECT_EQ(asset->resources()[1].type(), ResourceType::alternatePhoto);
        EXPECT_EQ(library->resourceData(asset->resources()[0]), jpegStart(60, 40, 2));
        EXPECT_EQ(library->resourceData(asset->resources()[1]), kRaw);
        // Named as the library names a photo's files: one number for the photo and its RAW.
        EXPECT_EQ(fs::path(asset->resources()[0].originalFilename()).stem(),
                  fs::path(asset->resources()[1].originalFilename()).stem());
        EXPECT_EQ(asset->mediaType(), photos::MediaType::image);
        EXPECT_EQ(asset->pixelWidth(), 60);
        // No file tells this, nor the album below. A repair that dropped the row and adopted the
        // folder as a new photo would fail here.
        EXPECT_TRUE(asset->isFavorite());
        // The check asks for a usable number, not for a certain date, because the case that
        // overwrites the date leaves the old one nowhere in the index.
        EXPECT_TRUE(std::isfinite(asset->creationDate().timeIntervalSince1970()));
        const auto albums = library->fetchTopLevelUserCollections();
        ASSERT_EQ(albums.count(), 1u);
        const auto album = std::dynamic_pointer_cast<const photos::AssetCollection>(albums.at(0));
        ASSERT_TRUE(album);
        const auto inAlbum = library->fetchAssets(*album);
        ASSERT_EQ(inAlbum.count(), 1u);
        EXPECT_EQ(inAlbum.at(0).localIdentifier(), kept.identifier);
        // The plain photo beside the RAW+ one must still show its own bytes, so a repair that
        // mixed up the folders of two photos would be seen.
        const auto untouched = library->fetchAsset(other);
        ASSERT_TRUE(untouched);
        EXPECT_EQ(library->resourceData(untouched->resources().at(0)), jpegStart(40, 30, 1));

        // Mended for good: the next open finds nothing to rebuild.
        close();
        // The count runs on through the whole process, across libraries, so only the difference
        // around one open says anything. No difference means that the repair was written to the
        // index and not just held in memory.
        const auto looks = photos::LibraryRecovery::folderLooks();
        open();
        EXPECT_EQ(photos::LibraryRecovery::folderLooks(), looks);
        EXPECT_EQ(library->fetchAssets().count(), 2u);
    }
}

// A row found damaged while another program holds the index's write lock: the log says the index
// is busy (not that the row cannot be rebuilt), the row waits as it is, and the next open, the
// index free, rebuilds it.
TEST_F(LibraryRepairTest, ARowFoundDamagedWhileAnotherProgramHoldsTheIndexIsRebuiltByTheNextOpen) {
    const Kept kept = saveInAlbum();
    close();
    sql("UPDATE assets SET media_type = 'photo'");
    std::string warnings;
    // Set before the open, since the messages in question are logged during it. Messages below
    // Warning are left out, so the searches further down see only what the library complains
    // about.
    const auto previous = foundation::setLogSink([&warnings](foundation::LogLevel level, const std::string& text) {
        if (level >= foundation::LogLevel::Warning) warnings += text + "\n";
    });
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(index().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without a write of its own. The library can
    // then find the damaged row but cannot store its repair until the COMMIT below.
    EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    open();
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);
    // The sink holds a reference to the local `warnings`; left in place, it would write to a dead
    // string once this test has ended.
    foundation::setLogSink(previous);
    EXPECT_NE(warnings.find("busy"), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find("cannot be rebuilt"), std::string::npos) << warnings;

    // Nothing was mended by the first open, so this one, with the lock released, has to find the
    // row again by itself.
    close();
    open();
    library->setAuthorizationStatus(AuthorizationStatus::authorized);
    const auto asset = library->fetchAsset(kept.identifier);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->mediaType(), photos::MediaType::image);
}

// A kill after the deletion's commit and before its folder is gone (here, after the photo's
// file and before the RAW's): the next open finishes the deletion.
TEST_F(LibraryRepairTest, ADeletionCutShortIsFinishedByTheNextOpen) {
    const std::string other = save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(40, 30, 1)); });
    const Kept doomed = saveInAlbum();
    const auto asset = library->fetchAsset(doomed.identifier);
    ASSERT_TRUE(asset);
    // Asked while the photo still has its row, because the library could not answer after the
    // deletion.
    const fs::path folder = fs::path(library->resourceFileURL(asset->resources()[0])->path()).parent_path();
    // The state a kill leaves after the deletion's commit: the row gone, the folder noted as
    // still to go, and the photo's file unlinked before the RAW's.
    close();
    {
        // The removal of the row and the note of the folder still to go are committed together.
        // Were they two commits, a kill between them could leave a folder with no row and no note,
        // which looks just like a photo to adopt.
        const auto opened = photos::LibraryStore::open(index(), index().parent_path());
        ASSERT_TRUE(opened);
        auto& store = **opened;
        ASSERT_TRUE(store.begin());
        // An error and a photo that is not there both become nothing, so the ASSERT below catches
        // either. On success this is the folder to note.
        const auto removed = store.remove(doomed.identifier).valueOr(std::nullopt);
        ASSERT_TRUE(removed);
        ASSERT_TRUE(store.addPendingRemoval(*removed));
        ASSERT_TRUE(store.bumpChangeCount());
        ASSERT_TRUE(store.commit());
    }
    fs::remove(folder / "0.jpg");
    ASSERT_TRUE(fs::exists(folder / "1.dng"));

    open();
    library->setAuthorizationStatus(AuthorizationStatus::authorized);
    // The leftover RAW would pass for a photo if the folder were adopted, so the pending deletion
    // must win over the search for unlisted photos.
    EXPECT_FALSE(fs::exists(folder));
    const auto assets = library->fetchAssets();
    ASSERT_EQ(assets.count(), 1u);
    EXPECT_EQ(assets.at(0).localIdentifier(), other);
    // Even when a save cut short makes the next open look through every folder.
    close();
    {
        // The note must be gone once its folder is, or later opens would try the same deletion
        // again. The block closes the store before the library opens the index.
        const auto store = photos::LibraryStore::open(index(), index().parent_path());
        ASSERT_TRUE(store);
        const auto pending = (*store)->pendingRemovals();
        ASSERT_TRUE(pending);
        EXPECT_TRUE(pending->empty());
    }
    // A folder left in staging makes the next open look through the folders. The count of 1 shows
    // that even this look finds nothing of the deleted photo.
    fs::create_directories(index().parent_path() / "staging" / "cut-short");
    open();
    EXPECT_EQ(library->fetchAssets().count(), 1u);
}

// A normal open reads the index and looks at no asset folder; the look through them all runs
// when it can find something.
// A new index has every column from the start; one made before a photo's duration, burst and
// file size had columns gains them at its next open and keeps its photos.
TEST_F(LibraryRepairTest, AnIndexMadeBeforeTheNewerColumnsGainsThem) {
    // Adds up the newer columns the index has: two in assets and one in resources make 3, and 0
    // means that it has none. It is called with the library closed, so it reads what was left on
    // disk.
    const auto columns = [&] {
        return sql("SELECT COUNT(*) FROM pragma_table_info('assets') WHERE name IN (?1, ?2)", "duration",
                   "burst_identifier") +
               sql("SELECT COUNT(*) FROM pragma_table_info('resources') WHERE name = ?1", "file_size");
    };
    const std::string first = save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(40, 30, 1)); });
    close();
    EXPECT_EQ(columns(), 3);
    sql("ALTER TABLE assets DROP COLUMN duration; ALTER TABLE assets DROP COLUMN burst_identifier;"
        "ALTER TABLE resources DROP COLUMN file_size");
    // Fatal on purpose: if the columns were still there, the rest of the test would pass without
    // showing that the open adds them.
    ASSERT_EQ(columns(), 0);
    open();
    library->setAuthorizationStatus(AuthorizationStatus::authorized);
    EXPECT_TRUE(library->fetchAsset(first));
    // Saving after the change shows that a new row can be written to the widened tables, not just
    // that the old one can still be read.
    const std::string second = save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(30, 20, 2)); });
    close();
    EXPECT_EQ(columns(), 3);
    open();
    library->setAuthorizationStatus(AuthorizationStatus::authorized);
    EXPECT_EQ(library->fetchAssets().count(), 2u);
    EXPECT_TRUE(library->fetchAsset(second));
}

// The cases are not independent: they run in order on one library, and each starts from what the
// one before left on disk. A normal open after a look must not look again, so whatever set off the
// look has to be settled by it. Moving or adding a case changes what the next ones test.
TEST_F(LibraryRepairTest, OnlyAnOpenThatCanFindSomethingLooksThroughTheFolders) {
    // Five photos and the RAW+ one saved next make the 6 that the cases expect by default.
    for (std::uint8_t i = 0; i < 5; ++i) save([&](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(8, 8, i)); });
    saveInAlbum();
    const fs::path older = root / "older.sqlite";
    close();
    fs::copy_file(index(), older);
    // The note beside the index that several cases remove, tear or leave newer than the index.
    const fs::path changes = index().string() + ".changes";
    const struct {
        const char* name;
        // Runs with the library closed and has to leave it closed, since the loop opens it next.
        std::function<void()> before;
        bool looks;
        std::size_t assets = 6;
    } cases[] = {
        {"a normal open", [] {}, false},
        {"another normal open", [] {}, false},
        {"after a save cut short", [&] { fs::create_directories(index().parent_path() / "staging" / "x"); }, true},
        {"without the note of the index's changes", [&] { fs::remove(changes); }, true},
        {"a torn note", [&] { std::ofstream(changes) << "1x"; }, true},
        {"an index older than the note", [&] {
             // Saves a seventh photo and then puts back the index that knows six, while the note
             // stays at the later state. The 7 expected from here on shows that the look brings
             // the seventh photo back from its folder.
             open();
             save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(9, 9, 9)); });
             close();
             fs::copy_file(older, index(), fs::copy_options::overwrite_existing);
             // A log left by the later index must not be applied to the older one now in its
             // place.
             fs::remove(index().string() + "-wal");
             fs::remove(index().string() + "-shm");
         }, true, 7},
        {"a new index", [&] { fs::remove(index()); }, true, 7},
        {"and normal again", [] {}, false, 7},
        // Another hand's folders: in a shard of photos, and a shard of its own.
        {"a folder put into a shard", [&] {
             const fs::path originals = index().parent_path() / "originals";
             // Takes whichever shard the iterator gives first. The new folder is empty, so it sets
             // off a look but adds no photo, and the count stays at 7.
             fs::create_directories(fs::directory_iterator(originals)->path() / "put-here");
         }, true, 7},
        {"normal after it", [] {}, false, 7},
        {"a shard put beside the others", [&] { fs::create_directories(index().parent_path() / "originals" / "QQ"); }, true, 7},
        {"normal at last", [] {}, false, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // Read after the case's preparation, because one of them opens the library itself and may
        // look through the folders while doing so.
        const auto looks = photos::LibraryRecovery::folderLooks();
        open();
        EXPECT_EQ(photos::LibraryRecovery::folderLooks() - looks, c.looks ? 1u : 0u);
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        EXPECT_EQ(library->fetchAssets().count(), c.assets);
        close();
    }
}

// Every path the index holds is checked before it is followed: whatever a damaged or crafted
// index names as a deletion to finish or as a photo's folder, no original is lost and nothing
// outside the library is touched, at open, at repair, when the photo is shown or deleted.
TEST_F(LibraryRepairTest, PathsOfTheIndexAreNeverFollowedOutOfTheirPhotosFolder) {
    struct Paths {
        fs::path library;  // absolute
        fs::path outside;  // absolute
        std::string shard;  // the live photo's, "originals/A1"
        std::string live;   // the live photo's folder, "originals/A1/<id>"
    };
    // The paths are made from the live photo's real folder, known only after it is saved, so each
    // case is a function. They name folders too high up, places outside, the live photo under
    // several spellings, and links that lead out. With the library in data/photos, "../../outside"
    // is the `outside` folder in `root`.
    const struct {
        const char* name;
        std::function<std::string(const Paths&)> path;
    } cases[] = {
        {"originals", [](const Paths&) { return "originals"; }},
        {"the library's folder", [](const Paths&) { return "."; }},
        {"empty", [](const Paths&) { return ""; }},
        {"its parent", [](const Paths&) { return ".."; }},
        {"a folder outside, relative", [](const Paths&) { return "../../outside"; }},
        {"a folder outside, absolute", [](const Paths& p) { return p.outside.string(); }},
        {"a live photo's folder, absolute", [](const Paths& p) { return (p.library / p.live).string(); }},
        {"a shard of live photos", [](const Paths& p) { return p.shard; }},
        {"a shard with a slash", [](const Paths& p) { return p.shard + "/"; }},
        {"a live photo's folder", [](const Paths& p) { return p.live; }},
        {"a live photo's folder through ..", [](const Paths& p) {
             // With the shard "originals/A1" and the folder "originals/A1/x" this gives
             // "originals/A1/../A1/x": the same folder, but a different text, so comparing the
             // strings alone would not show that a live photo is meant.
             return p.shard + "/../" + fs::path(p.shard).filename().string() + "/" + fs::path(p.live).filename().string();
         }},
        {"a live photo's folder with a double slash", [](const Paths& p) {
             // For "originals/A1/x" this gives "originals//A1/x", again the live photo's folder
             // under a text that differs from the one in its row.
             return "originals//" + fs::path(p.shard).filename().string() + "/" + fs::path(p.live).filename().string();
         }},
        {"a live photo's folder with a trailing slash", [](const Paths& p) { return p.live + "/"; }},
        {"a live photo's file", [](const Paths& p) { return p.live + "/0.jpg"; }},
        {"an asset folder outside", [](const Paths&) { return "../../outside/photo"; }},
        {"an asset folder leading out of originals", [](const Paths&) { return "originals/../../../outside/photo"; }},
        {"a link as an asset folder", [](const Paths&) { return "originals/ZZ/link"; }},
        {"an asset folder in a linked shard", [](const Paths&) { return "originals/LK/photo"; }},
    };
    // A picture like no other in this test, so that its bytes, if they are shown for a photo,
    // prove that a path was followed outside.
    const Bytes outsidePhoto = jpegStart(30, 20, 99);
    const auto filesUnder = [](const fs::path& folder) {
        std::map<std::string, std::string> files;
        std::error_code missing;
        for (const auto& entry : fs::recursive_directory_iterator(folder, missing)) {
            // Links are left out, as is what lies behind a link to a folder, so the map holds just
            // the real files below `folder`.
            if (entry.is_regular_file() && !entry.is_symlink()) {
                files[fs::relative(entry.path(), folder).generic_string()] = readAll(entry.path());
            }
        }
        return files;
    };
    // One case's failure does not end the others.
    const auto check = [&](const auto& c) {
        const fs::path outside = root / "outside";
        fs::create_directories(outside / "photo");
        std::ofstream(outside / "keep.txt") << "not the library's";
        std::ofstream(outside / "photo" / "0.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(outsidePhoto.data()), static_cast<std::streamsize>(outsidePhoto.size()));
        const fs::path originalsFolder = index().parent_path() / "originals";
        // ZZ is a real shard with a link in it and LK is itself a link. The two cases differ in
        // which part of the path leads out: the last one or the one before it.
        fs::create_directories(originalsFolder / "ZZ");
        fs::create_directory_symlink(outside / "photo", originalsFolder / "ZZ" / "link");
        fs::create_directory_symlink(outside, originalsFolder / "LK");

        // The victim is the photo whose row gets the bad path; the live one must stay whole
        // throughout, even when the path names its folder.
        const std::string victim = save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(40, 30, 1)); });
        const std::string live = save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(50, 40, 2)); });
        const Paths paths{index().parent_path(), outside, fs::path(folderOf(live)).parent_path().generic_string(), folderOf(live)};
        const std::string path = c.path(paths);
        // Taken after both photos are saved and before the index is touched. The same two maps are
        // the measure for all the steps below, the deletion included.
        const auto originalsBefore = originals();
        const auto outsideBefore = filesUnder(outside);
        const auto unharmed = [&](const char* step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(originals(), originalsBefore);
            EXPECT_EQ(filesUnder(outside), outsideBefore);
            EXPECT_TRUE(fs::is_symlink(originalsFolder / "LK"));
            EXPECT_TRUE(fs::is_symlink(originalsFolder / "ZZ" / "link"));
            EXPECT_EQ(shown(live), jpegStart(50, 40, 2));
        };

        // A deletion to finish at open.
        close();
        sql("INSERT INTO pending_removals(folder) VALUES(?1)", path);
        open();
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        unharmed("a deletion to finish");
        // The entry must go whether or not its path was acted on; one that stayed would come up
        // again at each open.
        EXPECT_EQ(sql("SELECT count(*) FROM pending_removals WHERE folder = ?1", path), 0);
        EXPECT_EQ(library->fetchAssets().count(), 2u);

        // A photo's folder, repaired at open.
        close();
        // For the cases that name the live photo's folder, two rows now claim one folder, and only
        // one of them is right.
        sql("UPDATE assets SET folder = ?1 WHERE identifier = ?2", path, victim);
        open();
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        unharmed("a photo's folder at open");
        EXPECT_EQ(library->fetchAssets().count(), 2u);
        // The row no longer says where the victim's file is, so the repair has to find its own
        // folder again and tie it to the same identifier.
        EXPECT_EQ(shown(victim), jpegStart(40, 30, 1));

        // A photo's folder written while the library is open, then the photo shown and deleted.
        sql("UPDATE assets SET folder = ?1 WHERE identifier = ?2", path, victim);
        // Showing nothing passes as well; what must not appear is the picture from outside.
        EXPECT_NE(shown(victim), outsidePhoto);
        const auto doomed = library->fetchAsset(victim);
        ASSERT_TRUE(doomed);
        const auto outcome = library->performChangesAndWait([&] { photos::AssetChangeRequest::deleteAssets({*doomed}); });
        EXPECT_TRUE(outcome) << outcome.error();
        // The deletion succeeds and takes the row away, but no file goes, not even the victim's
        // own: the row named another place, and the originals must still equal the map from
        // before.
        unharmed("a photo's folder at its deletion");
        EXPECT_EQ(library->fetchAssets().count(), 1u);

        // The next open finds nothing to delete either, and keeps the live photo once.
        close();
        open();
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        unharmed("the open after the deletion");
        std::size_t lives = 0;
        const auto all = library->fetchAssets();
        // Counts the live photo alone and leaves the length of the list open, because the victim's
        // file is still among the originals.
        for (std::size_t i = 0; i < all.count(); ++i) lives += all.at(i).localIdentifier() == live ? 1 : 0;
        EXPECT_EQ(lives, 1u);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        check(c);
    }
}

// A DNG as the inspector knows one: a TIFF of 64 x 48 that names its DNG version.
const Bytes kDng = {'I', 'I', 42, 0, 8, 0, 0, 0, 3, 0,
                    0x00, 0x01, 3, 0, 1, 0, 0, 0, 64, 0, 0, 0,
                    0x01, 0x01, 3, 0, 1, 0, 0, 0, 48, 0, 0, 0,
                    0x12, 0xC6, 1, 0, 4, 0, 0, 0, 1, 4, 0, 0,
                    0, 0, 0, 0};

// Repairs keep every photo, each listed once, with its own files.
TEST_F(LibraryRepairTest, RepairsKeepEveryPhotoListedOnce) {
    // Takes the whole expected library: the total must match and each expected identifier must
    // appear exactly once, which together leave no room for a duplicate or a stranger. Looking up
    // a missing identifier in `seen` gives 0, so it fails as clearly as a double one.
    const auto listedOnce = [&](const std::map<std::string, Bytes>& expected) {
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        const auto assets = library->fetchAssets();
        std::map<std::string, int> seen;
        for (std::size_t i = 0; i < assets.count(); ++i) ++seen[assets.at(i).localIdentifier()];
        EXPECT_EQ(assets.count(), expected.size());
        for (const auto& [identifier, bytes] : expected) {
            SCOPED_TRACE(identifier);
            EXPECT_EQ(seen[identifier], 1);
            EXPECT_EQ(shown(identifier), bytes);
        }
    };
    // The photos have the same size and differ by shade alone, so if two were swapped, only the
    // comparison of their bytes would show it.
    const auto savePhoto = [&](std::uint8_t shade) {
        return save([&](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(40, 30, shade)); });
    };
    // A RAW+ photo: the processed photo first, its DNG beside it.
    const auto saveRawPlus = [&] {
        photos::ResourceCreationOptions raw;
        raw.uniformTypeIdentifier = "com.adobe.raw-image";
        return save([&](AssetCreationRequest& r) {
            r.addResource(ResourceType::photo, jpegStart(64, 48, 7));
            r.addResource(ResourceType::alternatePhoto, kDng, raw);
        });
    };

    // Each case in a block of its own, so that one case's failure does not end the others.
    [&] {
        SCOPED_TRACE("two rows on one folder");
        TearDown();
        SetUp();
        const std::string first = savePhoto(1);
        const std::string second = savePhoto(2);
        const std::string firstFolder = folderOf(first);
        close();
        // Both rows now point at the first photo's folder, while the second photo's file still
        // lies in its own. The repair has to give that folder back to the second identifier and
        // not list the first picture twice.
        sql("UPDATE assets SET folder = ?1 WHERE identifier = ?2", firstFolder, second);
        open();
        listedOnce({{first, jpegStart(40, 30, 1)}, {second, jpegStart(40, 30, 2)}});
        // Deleting one leaves the other's file.
        const auto doomed = library->fetchAsset(second);
        ASSERT_TRUE(doomed);
        EXPECT_TRUE(library->performChangesAndWait([&] { photos::AssetChangeRequest::deleteAssets({*doomed}); }));
        // Opened again to see that the deletion lasts: the second photo must not be adopted anew
        // from a folder left behind.
        close();
        open();
        listedOnce({{first, jpegStart(40, 30, 1)}});
    }();
    [&] {
        SCOPED_TRACE("an older index put back with its note");
        TearDown();
        SetUp();
        const std::string first = savePhoto(1);
        close();
        const fs::path note = index().string() + ".changes";
        fs::copy_file(index(), root / "older.sqlite");
        // The note is copied with the index, so the two agree once both are put back. Comparing
        // them cannot show that the index is old, and yet the second photo has to be found.
        fs::copy_file(note, root / "older.changes");
        open();
        const std::string second = savePhoto(2);
        close();
        fs::copy_file(root / "older.sqlite", index(), fs::copy_options::overwrite_existing);
        fs::copy_file(root / "older.changes", note, fs::copy_options::overwrite_existing);
        fs::remove(index().string() + "-wal");
        fs::remove(index().string() + "-shm");
        open();
        listedOnce({{first, jpegStart(40, 30, 1)}, {second, jpegStart(40, 30, 2)}});
    }();
    const struct {
        const char* name;
        // Loses the RAW+ photo's processed file; the library is open.
        std::function<void(const Asset&)> lose;
    } missing[] = {
        {"a RAW+ photo without its processed photo, after a save cut short",
         [&](const Asset& asset) {
             // The path has to be asked for while the library is open, and the file is removed
             // after the close, so this library does not see the loss. The staging folder then
             // makes the next open look through the folders.
             const fs::path file = libraryFile(asset);
             close();
             fs::remove(file);
             fs::create_directories(index().parent_path() / "staging" / "cut-short");
         }},
        {"a RAW+ photo whose processed photo is found missing when shown",
         [&](const Asset& asset) {
             // Here the file goes while the library is open. Showing the photo gives nothing, and
             // there is no staging folder to set off a look, so having met the missing file must
             // be enough for the next open to mend the photo.
             fs::remove(libraryFile(asset));
             EXPECT_EQ(shown(asset.localIdentifier()), std::nullopt);
             close();
         }},
    };
    // The loop's body is a lambda called on the spot, so a failed ASSERT ends one case and the
    // next still runs.
    for (const auto& c : missing) [&] {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::string other = savePhoto(1);
        const std::string rawPlus = saveRawPlus();
        const auto asset = library->fetchAsset(rawPlus);
        ASSERT_TRUE(asset);
        c.lose(*asset);
        open();
        // The photo keeps its identifier, and its first resource is now the DNG, the one file left
        // in its folder.
        listedOnce({{other, jpegStart(40, 30, 1)}, {rawPlus, kDng}});
        const auto rebuilt = library->fetchAsset(rawPlus);
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(rebuilt->resources().size(), 1u);
        EXPECT_EQ(rebuilt->resources().at(0).uniformTypeIdentifier(), "com.adobe.raw-image");
        // With the JPEG gone, the width of 64 has to hold for a photo made up of the DNG alone.
        EXPECT_EQ(rebuilt->pixelWidth(), 64);
    }();
}

}  // namespace

}  // namespace library_recovery_tests
