// What the library does at open with an index it cannot trust: the originals are never deleted,
// and the photos come back into the index wherever their files allow.
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCollectionChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"
#include "platform/photos/LibraryRecovery.h"
#include "platform/photos/LibraryStore.h"

#include <sqlite3.h>

#include "tests/support/JpegStart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>

namespace fs = std::filesystem;
using foundation::Bytes;
using photos::AssetCreationRequest;
using photos::AuthorizationStatus;
using photos::Library;
using photos::ResourceType;

using test_support::jpegStart;

namespace library_recovery_tests {
namespace {

const Bytes kRaw = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9};

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LibraryRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = foundation::FileSystem::temporaryDirectory() / ("recovery-" + foundation::UUID::random().string());
        device::DeviceStorage::setDataFolder(root / "data");
        Library::resetShared();
        open();
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
    }

    void TearDown() override {
        library.reset();
        Library::resetShared();
        device::DeviceStorage::setDataFolder({});
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    void open() { library = Library::shared(); }
    void close() {
        library.reset();
        Library::resetShared();
    }

    fs::path index() const { return root / "data" / "photos" / "library.sqlite"; }

    std::string save(std::function<void(AssetCreationRequest&)> fill) {
        std::string identifier;
        const auto error = library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            fill(*request);
            identifier = request->placeholderLocalIdentifier();
        });
        EXPECT_FALSE(error) << error->what();
        return identifier;
    }

    // Every original file with its bytes.
    std::map<std::string, std::string> originals() const {
        std::map<std::string, std::string> files;
        const fs::path folder = root / "data" / "photos" / "originals";
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).generic_string()] = readAll(entry.path());
        }
        return files;
    }

    fs::path root;
    std::shared_ptr<Library> library;
};

TEST_F(LibraryRecoveryTest, NoOriginalIsDeletedAndThePhotosComeBack) {
    struct Case {
        const char* name;
        // Damages the closed library; `older` is a copy of the index taken after the first photo.
        std::function<void(const fs::path& index, const fs::path& older, const std::string& first)> damage;
        bool movedAside;
    };
    const auto removeLog = [](const fs::path& index) {
        fs::remove(index.string() + "-wal");
        fs::remove(index.string() + "-shm");
    };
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
             photos::LibraryStore store(i, i.parent_path());
             store.setFolder(first, "originals/zz/not-there");
         },
         false},
        {"truncated", [&](const fs::path& i, const fs::path&, const std::string&) { fs::resize_file(i, 1000); }, true},
        {"random bytes",
         [&](const fs::path& i, const fs::path&, const std::string&) {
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
        TearDown();
        SetUp();
        const std::string first = save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(40, 30, 1)); });
        close();
        const fs::path older = root / "older.sqlite";
        fs::copy_file(index(), older);
        open();
        photos::ResourceCreationOptions raw;
        raw.uniformTypeIdentifier = "com.adobe.raw-image";
        const std::string second = save([&](AssetCreationRequest& r) {
            r.addResource(ResourceType::photo, jpegStart(60, 40, 2));
            r.addResource(ResourceType::alternatePhoto, kRaw, raw);
        });
        const auto before = originals();
        ASSERT_EQ(before.size(), 3u);
        close();

        c.damage(index(), older, first);
        open();
        EXPECT_EQ(originals(), before);
        EXPECT_EQ(fs::exists(index().string() + ".corrupt"), c.movedAside);
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        EXPECT_EQ(library->fetchAssets().count(), 2u);
        for (const auto& identifier : {first, second}) {
            const auto asset = library->fetchAsset(identifier);
            ASSERT_TRUE(asset) << identifier;
            EXPECT_EQ(asset->resources().front().type(), ResourceType::photo);
            EXPECT_NO_THROW(library->resourceData(asset->resources().front()));
        }
        const auto raws = library->fetchAsset(second);
        ASSERT_TRUE(raws);
        ASSERT_EQ(raws->resources().size(), 2u);
        EXPECT_EQ(library->resourceData(raws->resources()[0]), jpegStart(60, 40, 2));
        EXPECT_EQ(library->resourceData(raws->resources()[1]), kRaw);
        EXPECT_EQ(raws->pixelWidth(), 60);

        // A save works again, and a second open finds nothing more to adopt.
        save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(10, 10, 3)); });
        close();
        open();
        EXPECT_EQ(library->fetchAssets().count(), 3u);
        EXPECT_EQ(originals().size(), 4u);
    }
}

TEST_F(LibraryRecoveryTest, FoldersThatHoldNoPhotoAreKeptAndOthersAdopted) {
    const fs::path originalsFolder = root / "data" / "photos" / "originals";
    close();
    // A stray folder of unreadable files, and one of a photo and a Live Photo movie under a name
    // the library did not give, found after a save that was cut short.
    fs::create_directories(root / "data" / "photos" / "staging" / "cut-short");
    fs::create_directories(originalsFolder / "ZZ" / "notes");
    std::ofstream(originalsFolder / "ZZ" / "notes" / "0.jpg") << "not a picture";
    fs::create_directories(originalsFolder / "QQ" / "holiday");
    const Bytes photo = jpegStart(8, 6, 7);
    std::ofstream(originalsFolder / "QQ" / "holiday" / "0.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(photo.data()), static_cast<std::streamsize>(photo.size()));
    std::ofstream(originalsFolder / "QQ" / "holiday" / "1.mov", std::ios::binary)
        << std::string("\0\0\0\x0c" "ftypqt  ", 12);
    open();
    library->setAuthorizationStatus(AuthorizationStatus::authorized);
    EXPECT_EQ(readAll(originalsFolder / "ZZ" / "notes" / "0.jpg"), "not a picture");
    const auto assets = library->fetchAssets();
    ASSERT_EQ(assets.count(), 1u);
    const auto asset = assets.at(0);
    ASSERT_EQ(asset.resources().size(), 2u);
    EXPECT_EQ(asset.resources()[0].type(), ResourceType::photo);
    EXPECT_EQ(asset.resources()[1].type(), ResourceType::pairedVideo);
    EXPECT_EQ(asset.resources()[0].originalFilename(), "IMG_0001.JPG");
    EXPECT_EQ(library->resourceData(asset.resources()[0]), photo);
}

TEST_F(LibraryRecoveryTest, ANewerIndexIsLeftUntouchedAndTheLibraryIsReadOnly) {
    save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(40, 30, 1)); });
    close();
    {
        // The version a newer library writes into the index's header.
        std::fstream file(index(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(60);
        const char version[4] = {0, 0, 0, 9};
        file.write(version, 4);
    }
    const std::string indexBytes = readAll(index());
    const auto files = originals();
    open();
    library->setAuthorizationStatus(AuthorizationStatus::authorized);
    const auto error = library->performChangesAndWait(
        [] { AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, jpegStart(1, 1, 0)); });
    ASSERT_TRUE(error);
    EXPECT_NE(std::string(error->what()).find("newer version"), std::string::npos) << error->what();
    close();
    EXPECT_EQ(readAll(index()), indexBytes);
    EXPECT_FALSE(fs::exists(index().string() + "-wal"));
    EXPECT_FALSE(fs::exists(index().string() + ".corrupt"));
    EXPECT_EQ(originals(), files);
}

// A RAW+ photo in an album, marked as a favourite: what only the index knows about it must
// survive its repair.
struct Kept {
    std::string identifier;
    std::string album;
};

class LibraryRepairTest : public LibraryRecoveryTest {
protected:
    Kept saveInAlbum() {
        Kept kept;
        photos::ResourceCreationOptions raw;
        raw.uniformTypeIdentifier = "com.adobe.raw-image";
        const auto error = library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(ResourceType::photo, jpegStart(60, 40, 2));
            request->addResource(ResourceType::alternatePhoto, kRaw, raw);
            request->setFavorite(true);
            kept.identifier = request->placeholderLocalIdentifier();
            kept.album = photos::AssetCollectionChangeRequest::creationRequestForAssetCollection("Trips");
            photos::AssetCollectionChangeRequest::addAssets(kept.album, {kept.identifier});
        });
        EXPECT_FALSE(error) << error->what();
        return kept;
    }

    void sql(const std::string& statement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(index().c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }
};

TEST_F(LibraryRepairTest, RowsThatDoNotMatchTheirFolderAreRebuiltFromTheFiles) {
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
        EXPECT_FALSE(fs::exists(index().string() + ".corrupt"));
        ASSERT_EQ(library->fetchAssets().count(), 2u);
        const auto asset = library->fetchAsset(kept.identifier);
        ASSERT_TRUE(asset);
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
        EXPECT_TRUE(asset->isFavorite());
        EXPECT_TRUE(std::isfinite(asset->creationDate().timeIntervalSince1970()));
        const auto albums = library->fetchTopLevelUserCollections();
        ASSERT_EQ(albums.count(), 1u);
        const auto album = std::dynamic_pointer_cast<const photos::AssetCollection>(albums.at(0));
        ASSERT_TRUE(album);
        const auto inAlbum = library->fetchAssets(*album);
        ASSERT_EQ(inAlbum.count(), 1u);
        EXPECT_EQ(inAlbum.at(0).localIdentifier(), kept.identifier);
        const auto untouched = library->fetchAsset(other);
        ASSERT_TRUE(untouched);
        EXPECT_EQ(library->resourceData(untouched->resources().at(0)), jpegStart(40, 30, 1));

        // Mended for good: the next open finds nothing to rebuild.
        close();
        const auto looks = photos::LibraryRecovery::folderLooks();
        open();
        EXPECT_EQ(photos::LibraryRecovery::folderLooks(), looks);
        EXPECT_EQ(library->fetchAssets().count(), 2u);
    }
}

// A kill after the deletion's commit and before its folder is gone (here, after the photo's
// file and before the RAW's): the next open finishes the deletion.
TEST_F(LibraryRepairTest, ADeletionCutShortIsFinishedByTheNextOpen) {
    const std::string other = save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(40, 30, 1)); });
    const Kept doomed = saveInAlbum();
    const auto asset = library->fetchAsset(doomed.identifier);
    ASSERT_TRUE(asset);
    const fs::path folder = fs::path(library->resourceFileURL(asset->resources()[0]).path()).parent_path();
    // The state a kill leaves after the deletion's commit: the row gone, the folder noted as
    // still to go, and the photo's file unlinked before the RAW's.
    close();
    {
        photos::LibraryStore store(index(), index().parent_path());
        store.begin();
        const auto removed = store.remove(doomed.identifier);
        ASSERT_TRUE(removed);
        store.addPendingRemoval(*removed);
        store.bumpChangeCount();
        store.commit();
    }
    fs::remove(folder / "0.jpg");
    ASSERT_TRUE(fs::exists(folder / "1.dng"));

    open();
    library->setAuthorizationStatus(AuthorizationStatus::authorized);
    EXPECT_FALSE(fs::exists(folder));
    const auto assets = library->fetchAssets();
    ASSERT_EQ(assets.count(), 1u);
    EXPECT_EQ(assets.at(0).localIdentifier(), other);
    // Even when a save cut short makes the next open look through every folder.
    close();
    {
        photos::LibraryStore store(index(), index().parent_path());
        EXPECT_TRUE(store.pendingRemovals().empty());
    }
    fs::create_directories(index().parent_path() / "staging" / "cut-short");
    open();
    EXPECT_EQ(library->fetchAssets().count(), 1u);
}

// A normal open reads the index and looks at no asset folder; the look through them all runs
// when it can find something.
TEST_F(LibraryRepairTest, OnlyAnOpenThatCanFindSomethingLooksThroughTheFolders) {
    for (std::uint8_t i = 0; i < 5; ++i) save([&](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(8, 8, i)); });
    saveInAlbum();
    const fs::path older = root / "older.sqlite";
    close();
    fs::copy_file(index(), older);
    const fs::path changes = index().string() + ".changes";
    const struct {
        const char* name;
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
             open();
             save([](AssetCreationRequest& r) { r.addResource(ResourceType::photo, jpegStart(9, 9, 9)); });
             close();
             fs::copy_file(older, index(), fs::copy_options::overwrite_existing);
             fs::remove(index().string() + "-wal");
             fs::remove(index().string() + "-shm");
         }, true, 7},
        {"a new index", [&] { fs::remove(index()); }, true, 7},
        {"and normal again", [] {}, false, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        const auto looks = photos::LibraryRecovery::folderLooks();
        open();
        EXPECT_EQ(photos::LibraryRecovery::folderLooks() - looks, c.looks ? 1u : 0u);
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        EXPECT_EQ(library->fetchAssets().count(), c.assets);
        close();
    }
}

}  // namespace
}  // namespace library_recovery_tests
