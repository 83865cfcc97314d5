#pragma once
// The paths the index holds (an asset's folder, a resource's file name, a deletion still to
// finish), checked before the library follows them. The index is a file like any other: damaged
// or written by another hand, it may name anything, and only what names exactly one asset folder
// inside `originals` (or one file in such a folder) is ever read, adopted or removed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace photos {

class StoredPath {
public:
    // The asset folder that `text` names, spelt as the library spells it ("originals/<shard>/<name>",
    // relative to the library's folder), or nothing when it names anything else: an absolute
    // path, one that leads out through "..", the library's folder, `originals` itself, a shard, a
    // file inside an asset folder. Other spellings of one asset folder ("originals//A1/x",
    // "originals/A1/../A1/x", a trailing slash) give its one spelling.
    static std::optional<std::string> assetFolder(std::string_view text);

    // Whether `name` is a plain file name: not empty, not "." or "..", without a slash or a NUL.
    static bool isFileName(std::string_view name);

    // The folder the library gives the asset with this local identifier ("<uuid>/L0/001" is in
    // "originals/<first two characters>/<uuid>"), or nothing when its first part cannot name one.
    static std::optional<std::string> namedFolder(std::string_view localIdentifier);

    // Whether `folder` (as assetFolder() spells it) is a folder in `root` that stays inside it:
    // its shard and the folder itself are directories, neither a symbolic link.
    static bool isRealFolder(const std::filesystem::path& root, const std::string& folder);

    // Whether the file a resource names (an absolute path under `root`'s asset folders) is a
    // regular file reached without a symbolic link from `root`/originals on.
    static bool isRealFile(const std::filesystem::path& root, const std::filesystem::path& file);
};

}  // namespace photos
