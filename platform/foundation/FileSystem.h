// File helpers. Every operation that can fail reports it: its result is a failure whose message
// describes it, naming the path.
#pragma once

#include <filesystem>
#include <functional>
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

    // Replaces the file whole or not at all: the bytes go to a new regular file beside it, which
    // is flushed to disk and then renamed over the target. On failure the target is untouched
    // and the temporary file is removed. A replaced file keeps its permissions; a new one gets
    // rw-r--r--. Only a regular file is replaced: a folder, a device, a pipe or a symbolic link
    // at the path is refused (replacementRefusal) and left as it is.
    static Result<void> writeAtomically(const Path& path, std::span<const std::uint8_t> bytes);
    static Result<void> writeAtomically(const Path& path, std::string_view text);
    // The same, with the new file's bytes written by `write` into the descriptor it is handed
    // (open for writing, at its start; it must not close it), for a writer that streams.
    static Result<void> writeAtomically(const Path& path, const std::function<Result<void>(int fd)>& write);
    // Why a file written aside must not be renamed over `path` ("cannot write PATH: it is a
    // folder"), or nothing when the path is free or names a regular file. What stands there is
    // looked at itself: a symbolic link is refused wherever it leads, so nothing is ever written
    // through one, nor is a link, a device or a folder replaced by a file.
    static std::optional<std::string> replacementRefusal(const Path& path);

    // Creates the directory and any missing parents; succeeds when it already exists.
    static Result<void> createDirectories(const Path& path);
    // Removes a file, or a directory with everything in it. Fails for a missing path.
    static Result<void> remove(const Path& path);
    // Copies `source` to `destination` in pieces (a large file is never held whole in memory),
    // flushed to disk. The destination must not exist yet; a copy that fails part way leaves no
    // destination.
    static Result<void> copyNew(const Path& source, const Path& destination);
    // Copies `source` to `destination` whole or not at all, as writeAtomically writes: into a
    // temporary file beside it, flushed to disk, then renamed over it; refused as writeAtomically
    // refuses what is not a regular file.
    static Result<void> copyAtomically(const Path& source, const Path& destination);
    // Removes the temporary files that writeAtomically and copyAtomically leave in `directory`
    // when their process ends before the rename. Returns how many were removed.
    static int removeUnfinishedWrites(const Path& directory);
    // Renames what stands at `path` (a symbolic link itself, never what it leads to) aside, beside
    // it: "<name>.set-aside", or "<name>.set-aside-2" and on when that is taken. Returns the new
    // path.
    static Result<Path> setAside(const Path& path);
    // Sets aside (as setAside does) whatever stands at `folder` that is not a folder of its own:
    // a symbolic link, wherever it leads, a file, a device. Returns the new path, or nothing when
    // `folder` is missing or a folder itself, so that whoever makes the folder next makes a real
    // one in its parent.
    static Result<std::optional<Path>> setAsideUnlessFolder(const Path& folder);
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

    // Removes from `base` the temporary directories of processes that no longer run (only those
    // named as makeOwnedDirectory names them are looked at): each holds a lock on its ".owner" file
    // for as long as its process lives, so one whose lock is free is stale. One without that file
    // (still being made, or made before there was one) is left alone unless nothing in it has
    // changed for a day. Returns how many were removed.
    static int removeStaleTemporaryDirectories(const Path& base);
};

}  // namespace foundation
