// File helpers. Every operation that can fail reports it: its result is a failure whose message
// describes it, naming the path.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"

namespace foundation {

class FileSystem {
public:
    using Path = std::filesystem::path;

    static bool exists(const Path& path);
    static bool isDirectory(const Path& path);

    static Result<Bytes> readBytes(const Path& path);
    static Result<std::string> readText(const Path& path);

    // Replaces the file whole or not at all: the bytes go to a temporary file beside it, which
    // is flushed to disk and then renamed over the target. On failure the target is untouched
    // and the temporary file is removed. A replaced file keeps its permissions; a new one gets
    // rw-r--r--.
    static Result<void> writeAtomically(const Path& path, std::span<const std::uint8_t> bytes);
    static Result<void> writeAtomically(const Path& path, std::string_view text);

    // Creates the directory and any missing parents; succeeds when it already exists.
    static Result<void> createDirectories(const Path& path);
    // Removes a file, or a directory with everything in it. Fails for a missing path.
    static Result<void> remove(const Path& path);
    // Copies `source` to `destination` in pieces (a large file is never held whole in memory),
    // flushed to disk. The destination must not exist yet; a copy that fails part way leaves no
    // destination.
    static Result<void> copyNew(const Path& source, const Path& destination);
    // Copies `source` to `destination` whole or not at all, as writeAtomically writes: into a
    // temporary file beside it, flushed to disk, then renamed over it.
    static Result<void> copyAtomically(const Path& source, const Path& destination);
    // Removes the temporary files that writeAtomically and copyAtomically leave in `directory`
    // when their process ends before the rename. Returns how many were removed.
    static int removeUnfinishedWrites(const Path& directory);
    // Renames within a file system, replacing a file at the destination.
    static Result<void> move(const Path& from, const Path& to);
    // The names of the directory's entries, sorted, without "." and "..".
    static Result<std::vector<std::string>> list(const Path& path);

    // A directory of this process's own, made on first use under TMPDIR (or /tmp) and removed
    // with its contents when the process exits normally. Its making first clears the directories
    // that processes which no longer run left there (removeStaleTemporaryDirectories).
    static Path temporaryDirectory();

    // A directory named "orvela-" and six characters, made under `base` with its ".owner" file
    // locked through `lock` (the lock lasts while that descriptor stays open).
    struct OwnedDirectory {
        Path path;
        int lock = -1;
    };
    // Makes one. The owner file is locked before it takes its name, so that another process
    // clearing stale directories never finds it unlocked while its owner lives.
    static Result<OwnedDirectory> makeOwnedDirectory(const Path& base);

    // Removes from `base` the temporary directories of processes that no longer run: each holds a
    // lock on its ".owner" file for as long as its process lives, so one whose lock is free is
    // stale. One without that file (still being made, or made before there was one) is left alone
    // unless nothing in it has changed for a day. Returns how many were removed.
    static int removeStaleTemporaryDirectories(const Path& base);
};

}  // namespace foundation
