// A library whose folders or index files have been replaced by symbolic links (into `originals`,
// out of the library, to a file) or by files: at open each is set aside and the library goes on
// with folders of its own. No original is lost and nothing outside the library changes, through
// the open, a save, a deletion and a second open.
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"
#include "platform/photos/LibraryFolders.h"

#include "tests/support/JpegStart.h"
#include "tests/support/LibraryFolderTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace library_folder_links_tests {

namespace fs = std::filesystem;
using foundation::Bytes;
using photos::AssetCreationRequest;
using photos::AuthorizationStatus;
using photos::Library;
using photos::ResourceType;
using test_support::jpegStart;

namespace {

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every regular file under `folder` (links not followed) with its bytes, and every entry's name.
std::map<std::string, std::string> treeOf(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    std::error_code missing;
    for (auto it = fs::recursive_directory_iterator(folder, missing); !missing && it != fs::recursive_directory_iterator();
         it.increment(missing)) {
        const std::string name = fs::relative(it->path(), folder).generic_string();
        std::error_code ignored;
        const auto type = it->symlink_status(ignored).type();
        tree[name] = type == fs::file_type::regular ? readAll(it->path())
                     : type == fs::file_type::symlink ? "-> " + fs::read_symlink(it->path(), ignored).string()
                                                      : std::string("<folder>");
    }
    return tree;
}

bool isLink(const fs::path& path) {
    std::error_code ignored;
    return fs::is_symlink(fs::symlink_status(path, ignored));
}

bool isOwnFolder(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() == fs::file_type::directory;
}

// The names the library gives its shards ("00" to "FF").
std::vector<std::string> shardNames() {
    std::vector<std::string> names;
    const char* digits = "0123456789ABCDEF";
    for (int i = 0; i < 256; ++i) names.push_back({digits[i / 16], digits[i % 16]});
    return names;
}

// The shards `folder` does not hold yet.
std::vector<std::string> freeShards(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& name : shardNames()) {
        std::error_code ignored;
        if (!fs::exists(fs::symlink_status(folder / name, ignored))) names.push_back(name);
    }
    return names;
}

int linkedShards(const fs::path& folder) {
    const auto names = shardNames();
    return static_cast<int>(std::count_if(names.begin(), names.end(), [&](const auto& name) { return isLink(folder / name); }));
}

class LibraryFolderLinksTest : public test_support::LibraryFolderTest {
protected:
    fs::path photos() const { return root / "data" / "photos"; }

    void open() {
        library = Library::shared();
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
    }
    void close() {
        library.reset();
        Library::resetShared();
    }

    // A photo saved with its grid picture; its identifier, or empty when the save failed.
    std::string save(std::uint8_t fill) {
        std::string identifier;
        const auto outcome = library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(ResourceType::photo, jpegStart(40, 30, fill));
            request->setThumbnail(Bytes{'t', 'h', 'u', 'm', 'b', fill});
            identifier = request->placeholderLocalIdentifier();
        });
        return outcome ? identifier : std::string();
    }

    std::optional<Bytes> shown(const std::string& identifier) const {
        const auto asset = library->fetchAsset(identifier);
        if (!asset || asset->resources().empty()) return std::nullopt;
        return library->resourceData(asset->resources().front()).optional();
    }

};

// What a case works on: the closed library's folder, a folder outside it with a file in it, a
// file outside, and where a folder replaced by a link is moved first (its files kept there).
struct Places {
    fs::path photos;
    fs::path outside;
    fs::path outsideFile;
    fs::path moved;
    // An original file of a photo saved before the case, as a target for the index files' links.
    fs::path anOriginal;
};

// Puts a link to `target` at `photos`/`relative`, moving a folder there aside into `moved` first.
void link(const Places& p, const std::string& relative, const fs::path& target) {
    const fs::path place = p.photos / relative;
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(place, ignored))) {
        fs::create_directories((p.moved / relative).parent_path());
        fs::rename(place, p.moved / relative);
    }
    fs::create_symlink(target, place);
}

// Links every shard the library does not use yet in `folder` ("originals" or "thumbnails"), so
// that the next save's shard is one of them.
void linkFreeShards(const Places& p, const std::string& folder, const fs::path& target) {
    for (const auto& shard : freeShards(p.photos / folder)) fs::create_symlink(target, p.photos / folder / shard);
}

}  // namespace

TEST_F(LibraryFolderLinksTest, NoOriginalIsLostAndNothingOutsideChanges) {
    struct Case {
        const char* name;
        std::function<void(const Places&)> make;
        // Whether the photos saved before keep their files in the library's originals folder (a
        // linked originals folder leaves them where the case moved them, out of the library's view).
        bool photosStayInView = true;
    };
    const Case cases[] = {
        {"staging linked to originals", [](const Places& p) { link(p, "staging", p.photos / "originals"); }},
        {"staging linked to a folder outside", [](const Places& p) { link(p, "staging", p.outside); }},
        {"staging linked to a file", [](const Places& p) { link(p, "staging", p.outsideFile); }},
        {"a file in staging's place",
         [](const Places& p) {
             fs::remove(p.photos / "staging");
             std::ofstream(p.photos / "staging") << "not a folder";
         }},
        {"thumbnails linked to originals", [](const Places& p) { link(p, "thumbnails", p.photos / "originals"); }},
        {"thumbnails linked to a folder outside", [](const Places& p) { link(p, "thumbnails", p.outside); }},
        {"thumbnails linked to a file", [](const Places& p) { link(p, "thumbnails", p.outsideFile); }},
        {"originals linked to a folder outside", [](const Places& p) { link(p, "originals", p.outside); }, false},
        {"originals linked to a file", [](const Places& p) { link(p, "originals", p.outsideFile); }, false},
        {"every free shard of originals linked to originals",
         [](const Places& p) { linkFreeShards(p, "originals", p.photos / "originals"); }},
        {"every free shard of originals linked to a folder outside",
         [](const Places& p) { linkFreeShards(p, "originals", p.outside); }},
        {"every free shard of originals linked to a file",
         [](const Places& p) { linkFreeShards(p, "originals", p.outsideFile); }},
        {"every free shard of thumbnails linked to originals",
         [](const Places& p) { linkFreeShards(p, "thumbnails", p.photos / "originals"); }},
        {"every free shard of thumbnails linked to a folder outside",
         [](const Places& p) { linkFreeShards(p, "thumbnails", p.outside); }},
        {"every free shard of thumbnails linked to a file",
         [](const Places& p) { linkFreeShards(p, "thumbnails", p.outsideFile); }},
        {"the index linked to a copy outside",
         [](const Places& p) {
             fs::copy_file(p.photos / "library.sqlite", p.outside / "copy.sqlite");
             link(p, "library.sqlite", p.outside / "copy.sqlite");
         }},
        {"the index linked to an original", [](const Places& p) { link(p, "library.sqlite", p.anOriginal); }},
        {"the index's log linked to a file outside", [](const Places& p) { link(p, "library.sqlite-wal", p.outsideFile); }},
        {"the index's log linked to an original", [](const Places& p) { link(p, "library.sqlite-wal", p.anOriginal); }},
        {"the index's shared memory linked to a file outside",
         [](const Places& p) { link(p, "library.sqlite-shm", p.outsideFile); }},
        {"the index's shared memory linked to an original",
         [](const Places& p) { link(p, "library.sqlite-shm", p.anOriginal); }},
    };
    // Kept in the test output: each case with the original files it lost, the entries outside the
    // library it changed and whether a photo could be saved.
    std::ostringstream table;
    table << "case\toriginals lost\toutside changed\tphoto saved\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path caseRoot = root / "case";
        fs::remove_all(caseRoot);
        fs::remove_all(photos());
        Places p{photos(), caseRoot / "outside", caseRoot / "outside.txt", caseRoot / "moved", {}};
        fs::create_directories(p.outside / "inner");
        std::ofstream(p.outside / "keep.txt") << "not the library's";
        std::ofstream(p.outside / "inner" / "0.jpg") << "an outside photo";
        std::ofstream(p.outsideFile) << "an outside file";

        open();
        std::vector<std::string> saved;
        for (std::uint8_t fill = 1; fill <= 3; ++fill) saved.push_back(save(fill));
        ASSERT_EQ(std::count(saved.begin(), saved.end(), std::string()), 0);
        close();
        const auto originalsBefore = treeOf(photos() / "originals");
        for (const auto& [name, bytes] : originalsBefore) {
            if (bytes.starts_with("\xFF\xD8")) p.anOriginal = photos() / "originals" / name;
        }
        ASSERT_FALSE(p.anOriginal.empty());

        c.make(p);
        auto outsideBefore = treeOf(caseRoot);
        std::erase_if(outsideBefore, [](const auto& entry) { return entry.first.starts_with("moved"); });
        // The originals, wherever the case left them (moved aside with a linked originals folder).
        const fs::path originalsNow = isLink(photos() / "originals") ? p.moved / "originals" : photos() / "originals";
        // The worst of the steps: originals saved before the case that are gone or changed, and
        // entries outside the library added, removed or changed.
        std::size_t lost = 0;
        std::size_t changed = 0;
        const auto unharmed = [&](const char* step) {
            SCOPED_TRACE(step);
            auto outsideNow = treeOf(caseRoot);
            // The folders the case moved aside are the library's, checked as originals below.
            std::erase_if(outsideNow, [](const auto& entry) { return entry.first.starts_with("moved"); });
            std::size_t differ = 0;
            for (const auto& [name, content] : outsideBefore) differ += outsideNow.contains(name) && outsideNow.at(name) == content ? 0 : 1;
            for (const auto& entry : outsideNow) differ += outsideBefore.contains(entry.first) ? 0 : 1;
            EXPECT_EQ(differ, 0u) << "entries outside the library changed";
            changed = std::max(changed, differ);
            const auto originalsNowTree = treeOf(originalsNow);
            // Only the photos saved before count; the ones saved since may sit beside them.
            const auto gone = static_cast<std::size_t>(std::count_if(originalsBefore.begin(), originalsBefore.end(), [&](const auto& entry) {
                const bool file = entry.second != "<folder>";
                return file && (!originalsNowTree.contains(entry.first) || originalsNowTree.at(entry.first) != entry.second);
            }));
            EXPECT_EQ(gone, 0u) << "originals lost";
            lost = std::max(lost, gone);
            for (const char* folder : {"originals", "staging"}) EXPECT_TRUE(isOwnFolder(photos() / folder)) << folder;
            for (const char* file : {"thumbnails", "library.sqlite", "library.sqlite-wal", "library.sqlite-shm"}) {
                EXPECT_FALSE(isLink(photos() / file)) << file;
            }
            for (const char* folder : {"originals", "thumbnails"}) EXPECT_EQ(linkedShards(photos() / folder), 0) << folder;
        };

        open();
        unharmed("opened");
        const std::string added = save(9);
        EXPECT_FALSE(added.empty()) << "a photo can be saved";
        if (!added.empty()) {
            EXPECT_EQ(shown(added), jpegStart(40, 30, 9));
        }
        if (c.photosStayInView) {
            for (std::size_t i = 0; i < saved.size(); ++i) {
                EXPECT_EQ(shown(saved[i]), jpegStart(40, 30, static_cast<std::uint8_t>(i + 1)));
            }
        }
        unharmed("a photo saved");
        if (!added.empty()) {
            const auto asset = library->fetchAsset(added);
            ASSERT_TRUE(asset);
            const auto outcome =
                library->performChangesAndWait([&] { photos::AssetChangeRequest::deleteAssets({*asset}); });
            EXPECT_TRUE(outcome) << outcome.error();
        }
        unharmed("a photo deleted");
        close();
        open();
        unharmed("opened again");
        if (c.photosStayInView) {
            EXPECT_EQ(library->fetchAssets().count(), saved.size());
        }
        close();
        table << c.name << "\t" << lost << "\t" << changed << "\t" << (added.empty() ? "no" : "yes") << "\n";
    }
    const fs::path kept = fs::path(ORVELA_TEST_OUTPUT_DIR) / "photos" / "library-folder-links.txt";
    fs::create_directories(kept.parent_path());
    std::ofstream(kept) << table.str();
}

// A link, a file or a device in the place of one of the library's folders or index files is
// renamed aside beside it (never followed); a folder and a regular index file stay as they are.
TEST_F(LibraryFolderLinksTest, WhatIsNotTheLibrarysOwnIsSetAsideBesideIt) {
    const fs::path folder = photos();
    fs::create_directories(folder / "originals" / "A1");
    fs::create_directories(folder / "originals" / "LK");
    std::ofstream(folder / "originals" / "A1" / "keep") << "kept";
    fs::create_directories(root / "elsewhere");
    fs::create_symlink(root / "elsewhere", folder / "staging");
    std::ofstream(folder / "thumbnails") << "a file";
    fs::create_symlink(root / "elsewhere", folder / "originals" / "B2");
    // Not a shard's name as the library gives them: never used, so left as it is.
    fs::create_symlink(root / "elsewhere", folder / "originals" / "ZZ");
    ASSERT_EQ(::mkfifo((folder / "library.sqlite").c_str(), 0600), 0);
    std::ofstream(folder / "library.sqlite-wal") << "the log of the index set aside";
    fs::create_symlink(root / "elsewhere" / "shm", folder / "library.sqlite-shm");
    std::ofstream(folder / "staging.set-aside") << "set aside by an earlier open";

    ASSERT_TRUE(photos::LibraryFolders::makeOwn(folder));

    EXPECT_TRUE(isOwnFolder(folder / "staging"));
    EXPECT_TRUE(isOwnFolder(folder / "thumbnails"));
    EXPECT_TRUE(isOwnFolder(folder / "originals" / "B2"));
    EXPECT_EQ(readAll(folder / "originals" / "A1" / "keep"), "kept");
    EXPECT_TRUE(isLink(folder / "originals" / "ZZ"));
    EXPECT_TRUE(isOwnFolder(folder / "originals" / "LK"));
    EXPECT_EQ(fs::read_symlink(folder / "staging.set-aside-2"), root / "elsewhere");
    EXPECT_EQ(readAll(folder / "staging.set-aside"), "set aside by an earlier open");
    EXPECT_EQ(readAll(folder / "thumbnails.set-aside"), "a file");
    EXPECT_EQ(fs::read_symlink(folder / "originals" / "B2.set-aside"), root / "elsewhere");
    // The index was no file: it went aside with the log kept for it.
    EXPECT_TRUE(fs::is_fifo(folder / "library.sqlite.set-aside"));
    EXPECT_FALSE(fs::exists(folder / "library.sqlite"));
    EXPECT_EQ(readAll(folder / "library.sqlite-wal.set-aside"), "the log of the index set aside");
    EXPECT_TRUE(isLink(folder / "library.sqlite-shm.set-aside"));
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));

    // A second look finds everything its own and moves nothing.
    const auto before = treeOf(folder);
    ASSERT_TRUE(photos::LibraryFolders::makeOwn(folder));
    EXPECT_EQ(treeOf(folder), before);
}

}  // namespace library_folder_links_tests
