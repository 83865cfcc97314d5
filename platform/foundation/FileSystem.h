// File helpers. Every operation that can fail reports it: it returns false (or nullopt) and, when
// given an `error`, describes the failure there, naming the path.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"

namespace foundation {

class FileSystem {
public:
    using Path = std::filesystem::path;

    static bool exists(const Path& path);
    static bool isDirectory(const Path& path);

    static std::optional<Bytes> readBytes(const Path& path, std::string* error = nullptr);
    static std::optional<std::string> readText(const Path& path, std::string* error = nullptr);

    // Replaces the file whole or not at all: the bytes go to a temporary file beside it, which
    // is flushed to disk and then renamed over the target. On failure the target is untouched
    // and the temporary file is removed. A replaced file keeps its permissions; a new one gets
    // rw-r--r--.
    static bool writeAtomically(const Path& path, std::span<const std::uint8_t> bytes,
                                std::string* error = nullptr);
    static bool writeAtomically(const Path& path, std::string_view text,
                                std::string* error = nullptr);

    // Creates the directory and any missing parents; succeeds when it already exists.
    static bool createDirectories(const Path& path, std::string* error = nullptr);
    // Removes a file, or a directory with everything in it. Fails for a missing path.
    static bool remove(const Path& path, std::string* error = nullptr);
    // Copies `source` to `destination` in pieces (a large file is never held whole in memory),
    // flushed to disk. The destination must not exist yet; a copy that fails part way leaves no
    // destination. False with the reason on failure.
    static bool copyNew(const Path& source, const Path& destination, std::string* error = nullptr);
    // Copies `source` to `destination` whole or not at all, as writeAtomically writes: into a
    // temporary file beside it, flushed to disk, then renamed over it.
    static bool copyAtomically(const Path& source, const Path& destination, std::string* error = nullptr);
    // Removes the temporary files that writeAtomically and copyAtomically leave in `directory`
    // when their process ends before the rename. Returns how many were removed.
    static int removeUnfinishedWrites(const Path& directory);
    // Renames within a file system, replacing a file at the destination.
    static bool move(const Path& from, const Path& to, std::string* error = nullptr);
    // The names of the directory's entries, sorted, without "." and "..".
    static std::optional<std::vector<std::string>> list(const Path& path,
                                                        std::string* error = nullptr);

    // A directory of this process's own, made on first use under TMPDIR (or /tmp) and removed
    // with its contents when the process exits normally. Its making first clears the directories
    // that processes which no longer run left there (removeStaleTemporaryDirectories).
    static Path temporaryDirectory();

    // Removes from `base` the temporary directories of processes that no longer run: each holds a
    // lock on its ".owner" file for as long as its process lives, so one whose lock is free is
    // stale. One without that file (still being made, or made before there was one) is left alone
    // unless nothing in it has changed for a day. Returns how many were removed.
    static int removeStaleTemporaryDirectories(const Path& base);
};

}  // namespace foundation
