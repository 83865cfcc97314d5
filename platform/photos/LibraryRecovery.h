#pragma once
// What the library does with what it finds on disk and cannot explain: an index that cannot be
// read, and asset folders that no row of the index names. Nothing of a user's is ever deleted
// here: a damaged index is moved aside, and a folder of originals is either adopted back into the
// index, its asset rebuilt from its files, or kept where it is and reported.

#include "platform/foundation/Result.h"
#include "platform/photos/LibraryStore.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace photos {

class LibraryRecovery {
public:
    // A folder of originals rebuilt as an asset: the row to insert and which of its resources
    // still need an original file name (positions into row.resources).
    struct Adoption {
        LibraryStore::NewAsset row;
        std::vector<std::size_t> unnamed;
    };

    // Renames the index (and its -wal and -shm files) to "<name>.corrupt", or ".corrupt.N" when
    // taken. Returns where the index went, or fails with the reason when it could not be moved.
    static foundation::Result<std::filesystem::path> moveIndexAside(const std::filesystem::path& databaseFile);

    // The asset folders under `root`/originals (two levels: shard, then asset), relative to `root`,
    // that are not among `known`. A link where a shard or an asset folder would be is never
    // followed: it goes into `links` (when given) instead.
    static std::vector<std::string> unindexedFolders(const std::filesystem::path& root,
                                                     const std::set<std::string>& known,
                                                     std::vector<std::string>* links = nullptr);
    // How many times unindexedFolders() has looked through a library's folders in this process.
    static std::size_t folderLooks();

    // The asset a folder's files make (its regular files: a link is not the library's), identified
    // by their content: the first still is the photo,
    // a RAW beside it or a later still an alternate, a movie beside a still its Live Photo movie; a
    // RAW alone is the photo, a movie alone the video. Its date and place come from the photo's
    // metadata (the file's modification time otherwise). Nothing when no file is a photo or video.
    // `identifier` is the local identifier the asset gets.
    static std::optional<Adoption> adopt(const std::filesystem::path& root, const std::string& folder,
                                         const std::string& identifier);

    // The local identifier an adopted folder's asset takes: the folder's own name where it is one
    // that the library gives, a new one otherwise.
    static std::string identifierFor(const std::string& folder);
};

}  // namespace photos
