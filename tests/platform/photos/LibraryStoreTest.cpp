// The index's failures as the library receives them: each says whether the index is damaged (to be
// set aside and rebuilt), of a newer version (left alone) or failing for now (kept as it is).
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/photos/LibraryStore.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace library_store_tests {

namespace fs = std::filesystem;
using photos::LibraryStore;
using Kind = LibraryStore::FailureKind;

namespace {

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on the index through a connection of its own, as another process would.
void runElsewhere(const fs::path& index, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(index.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class LibraryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = foundation::FileSystem::temporaryDirectory() / ("store-" + foundation::UUID::random().string());
        fs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path index() const { return root / "library.sqlite"; }

    fs::path root;
};

}  // namespace

TEST_F(LibraryStoreTest, AnIndexThatCannotBeOpenedSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        LibraryStore::Access access;
        Kind kind;
        const char* says;
    };
    const Case cases[] = {
        {"a folder in its place", [](const fs::path& i) { fs::create_directory(i); }, LibraryStore::Access::readWrite,
         Kind::damaged, "cannot open the photo library's index"},
        {"not a database",
         [](const fs::path& i) { std::ofstream(i, std::ios::binary) << std::string(4096, 'x'); },
         LibraryStore::Access::readWrite, Kind::damaged, "not a database"},
        {"a newer version", [](const fs::path& i) { runElsewhere(i, "PRAGMA user_version=7"); },
         LibraryStore::Access::readWrite, Kind::newerVersion, "was written by a newer version (7)"},
        {"read before it is set up", [](const fs::path& i) { runElsewhere(i, "CREATE TABLE other(x)"); },
         LibraryStore::Access::readOnly, Kind::failed, "is not set up yet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(index(), ignored);
        c.make(index());
        const std::string before = fs::is_regular_file(index()) ? readAll(index()) : "";
        const auto opened = LibraryStore::open(index(), root, c.access);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.code(), c.kind);
        EXPECT_NE(opened.error().find(c.says), std::string::npos) << opened.error();
        // Whatever is there is left as it was.
        if (!before.empty()) {
            EXPECT_EQ(readAll(index()), before);
        }
    }
}

// A query that cannot even be prepared fails where it is run, with SQLite's message, and the
// store goes on answering what it can.
TEST_F(LibraryStoreTest, AQueryThatCannotBePreparedFailsWhereItIsRun) {
    auto opened = LibraryStore::open(index(), root);
    ASSERT_TRUE(opened);
    auto& store = **opened;
    ASSERT_TRUE(store.setSetting("kept", "1"));
    runElsewhere(index(), "DROP TABLE album_assets");

    const auto members = store.albumAssetIdentifiers("album");
    ASSERT_FALSE(members);
    EXPECT_EQ(members.code(), Kind::failed);
    EXPECT_NE(members.error().find("no such table: album_assets"), std::string::npos) << members.error();
    const auto added = store.addToAlbum("album", "asset");
    ASSERT_FALSE(added);
    EXPECT_NE(added.error().find("cannot prepare a query of the photo library"), std::string::npos) << added.error();

    const auto kept = store.setting("kept");
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, std::optional<std::string>("1"));
}

}  // namespace library_store_tests
