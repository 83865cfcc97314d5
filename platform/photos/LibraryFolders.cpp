#include "platform/photos/LibraryFolders.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/photos/FileStaging.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

namespace photos {

namespace library_folders {

namespace fs = std::filesystem;

// Made at every open: a save stages into `staging` and moves into `originals`.
constexpr const char* kMadeFolders[] = {"originals", "staging"};
// Made when first used, but never used through a link either.
constexpr const char* kLaterFolders[] = {"thumbnails"};
constexpr const char* kFoldersWithShards[] = {"originals", "thumbnails"};
constexpr const char* kIndexCompanions[] = {"-wal", "-shm", "-journal"};

// What stands at `path`, in words, or nothing when nothing does.
std::optional<std::string> whatIsAt(const fs::path& path, bool& folder, bool& file) {
    struct stat info {};
    folder = file = false;
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    folder = S_ISDIR(info.st_mode);
    file = S_ISREG(info.st_mode);
    if (S_ISLNK(info.st_mode)) return "a symbolic link";
    if (folder) return "a folder";
    if (file) return "a file";
    return "a device or another special file";
}

void warn(const std::string& text) { foundation::logMessage(foundation::LogLevel::Warning, "photos: " + text); }

// Sets aside what stands at `path` (`what` it is, `why` it goes), with a warning; nothing is
// left to do when another process opening the library set it aside first.
foundation::Result<void, ErrorCode> setAside(const fs::path& path, const std::string& what, const std::string& why) {
    auto moved = foundation::FileSystem::setAside(path);
    if (!moved) {
        bool isFolder = false;
        bool isFile = false;
        // Set aside meanwhile by another process opening the library.
        if (!whatIsAt(path, isFolder, isFile)) return {};
        return foundation::fail(ErrorCode::writeFailed, moved.error());
    }
    warn("set aside " + path.string() + " as " + moved->filename().string() + ": it was " + what + ", " + why);
    return {};
}

// Sets aside what stands at `folder` unless it is a folder itself; true when something was.
foundation::Result<bool, ErrorCode> setAsideUnlessFolder(const fs::path& folder) {
    bool isFolder = false;
    bool isFile = false;
    const auto what = whatIsAt(folder, isFolder, isFile);
    if (!what || isFolder) return false;
    const auto moved = foundation::FileSystem::setAsideUnlessFolder(folder);
    if (!moved) return foundation::fail(ErrorCode::writeFailed, moved.error());
    if (!*moved) return false;
    warn("set aside " + folder.string() + " as " + (*moved)->filename().string() + ": it was " + *what +
         ", not a folder of the library's own; a new folder takes its place");
    return true;
}

}  // namespace library_folders

bool LibraryFolders::isShardName(const std::string& name) {
    const auto digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    return name.size() == 2 && digit(name[0]) && digit(name[1]);
}

foundation::Result<void, ErrorCode> LibraryFolders::makeOwn(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    for (const char* name : library_folders::kMadeFolders) {
        if (auto checked = library_folders::setAsideUnlessFolder(root / name); !checked) return checked.failure();
        if (auto made = FileStaging::makeFolders(root / name); !made) return made;
    }
    for (const char* name : library_folders::kLaterFolders) {
        const auto setAside = library_folders::setAsideUnlessFolder(root / name);
        if (!setAside) return setAside.failure();
        if (*setAside) {
            if (auto made = FileStaging::makeFolders(root / name); !made) return made;
        }
    }
    // The shards, one listing of each folder: the entries themselves, never followed.
    for (const char* name : library_folders::kFoldersWithShards) {
        std::error_code status;
        std::vector<fs::path> shards;
        for (fs::directory_iterator it(root / name, status), end; !status && it != end; it.increment(status)) {
            if (isShardName(it->path().filename().string())) shards.push_back(it->path());
        }
        for (const auto& shard : shards) {
            const auto setAside = library_folders::setAsideUnlessFolder(shard);
            if (!setAside) return setAside.failure();
            if (*setAside) {
                if (auto made = FileStaging::makeFolders(shard); !made) return made;
            }
        }
    }
    // The index and the files SQLite keeps beside it: a link there would have every commit
    // written where it leads.
    const fs::path index = root / kIndexName;
    bool isFolder = false;
    bool isFile = false;
    const auto indexIs = library_folders::whatIsAt(index, isFolder, isFile);
    // A folder there is an index SQLite cannot open: it goes aside as a damaged index does.
    const bool indexSetAside = indexIs && !isFile && !isFolder;
    if (indexSetAside) {
        if (auto moved = library_folders::setAside(
                index, *indexIs, "not the library's own index; a new index is made and the photos' folders adopted into it");
            !moved) {
            return moved;
        }
    }
    for (const char* suffix : library_folders::kIndexCompanions) {
        const fs::path companion = index.string() + suffix;
        const auto is = library_folders::whatIsAt(companion, isFolder, isFile);
        if (!is) continue;
        foundation::Result<void, ErrorCode> moved;
        if (indexSetAside) {
            // What SQLite kept for that index belongs with it, never with the new one.
            moved = library_folders::setAside(companion, *is, "kept for the index set aside");
        } else if (!isFile) {
            moved = library_folders::setAside(companion, *is, "not a file of the library's own; the index goes on without it");
        }
        if (!moved) return moved;
    }
    return {};
}

}  // namespace photos
