/*
 * Judges stored paths first as text, then on disk. The text checks reduce a path to one spelling,
 * or refuse it, without touching the file system; the disk checks build on them and then look at
 * the shard, the folder and, for a resource, the file, one by one.
 */
#include "platform/photos/StoredPath.h"

#include <sys/stat.h>

#include <vector>

namespace photos {

namespace stored_path {

constexpr std::string_view kOriginals = "originals";

// lstat: the entry itself, a symbolic link as a link.
bool entryIs(const std::filesystem::path& path, mode_t type) {
    // A failed lstat, such as for a missing entry, counts as not being of the type.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

}  // namespace stored_path

std::optional<std::string> StoredPath::assetFolder(std::string_view text) {
    if (text.empty() || text.front() == '/' || text.find('\0') != std::string_view::npos) return std::nullopt;
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const auto slash = text.find('/');
        const std::string_view part = text.substr(0, slash);
        text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Out of the library's folder: nothing of the library's.
            if (parts.empty()) return std::nullopt;
            // Resolved on the text alone: "originals/A1/../A1/x" leaves originals, A1, x.
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.size() != 3 || parts[0] != stored_path::kOriginals) return std::nullopt;
    return std::string(stored_path::kOriginals) + "/" + std::string(parts[1]) + "/" + std::string(parts[2]);
}

bool StoredPath::isFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::optional<std::string> StoredPath::namedFolder(std::string_view localIdentifier) {
    const std::string_view uuid = localIdentifier.substr(0, localIdentifier.find('/'));
    // The first two characters become a folder of their own, so they must pass too: "..abc" is a
    // valid file name, but its shard would be "..".
    if (uuid.size() < 2 || !isFileName(uuid) || !isFileName(uuid.substr(0, 2))) return std::nullopt;
    return std::string(stored_path::kOriginals) + "/" + std::string(uuid.substr(0, 2)) + "/" + std::string(uuid);
}

bool StoredPath::isRealFolder(const std::filesystem::path& root, const std::string& folder) {
    const auto spelt = assetFolder(folder);
    // Only the one spelling is accepted, so the path followed below is exactly the path that was
    // checked.
    if (!spelt || *spelt != folder) return false;
    const std::filesystem::path path = root / folder;
    // lstat does not follow a link in the last component but does in earlier ones, so the shard
    // needs a check of its own.
    return stored_path::entryIs(path.parent_path(), S_IFDIR) && stored_path::entryIs(path, S_IFDIR);
}

bool StoredPath::isRealFile(const std::filesystem::path& root, const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    const std::filesystem::path shard = folder.parent_path();
    // Compares paths as text, so `file` must begin with `root` spelt the same way and lie exactly
    // two folders below originals.
    if (shard.parent_path() != root / stored_path::kOriginals || !isFileName(file.filename().native())) return false;
    return stored_path::entryIs(shard, S_IFDIR) && stored_path::entryIs(folder, S_IFDIR) &&
           stored_path::entryIs(file, S_IFREG);
}

}  // namespace photos
