#pragma once
// The note the library keeps beside its index ("library.sqlite.changes") whenever it has changed
// the index or the originals: the index's change count, and a fingerprint of what the index's
// files and the folders of originals looked like then (each entry's identity, size, link count,
// modification and change times). An open that finds the note matching what it sees knows that
// nothing has touched the index or the folders since the library last did, and reads neither
// through. Anything else (no note, a torn one, an index copied back with or without its note, a
// folder added or removed by another hand, an index written by another program) makes the open
// check the index and its rows against the folders, and look through the folders.
//
// The change time cannot be set back by a program, so a file put back from a copy never matches
// the note it was copied with.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace photos {

class IndexNote {
public:
    std::int64_t changeCount = 0;
    std::uint64_t fingerprint = 0;

    bool operator==(const IndexNote&) const = default;

    // What the index's files and the folders of originals under the library's `folder` look like
    // now. Reads the entries of `originals` (one per shard, so at most a few hundred), never the
    // asset folders in them.
    static std::uint64_t fingerprintOf(const std::filesystem::path& folder);
    // The same with the folders of originals as foldersOf found them earlier, and the index's
    // files as they are now: for a library that has changed only its index since it looked.
    static std::uint64_t fingerprintOf(const std::filesystem::path& folder, std::uint64_t folders);
    // What the folders of originals look like now: the part of the fingerprint that reads them.
    static std::uint64_t foldersOf(const std::filesystem::path& folder);

    // The note beside the index, or nothing when there is none or it cannot be read whole.
    static std::optional<IndexNote> read(const std::filesystem::path& folder);
    // Replaces the note through a temporary file and a rename, not flushed: a note lost or torn by
    // a crash costs one thorough open, nothing more. False when it could not be written.
    bool write(const std::filesystem::path& folder) const;
    // Removes the note, so that the next open checks everything.
    static void forget(const std::filesystem::path& folder);
};

}  // namespace photos
