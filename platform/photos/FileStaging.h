#pragma once
// The file work of saving resources: new files flushed to disk before they count, files linked
// or copied into the staging folder, and read-only views of files for inspection. A failure is
// returned with its code: missingResource for a source that cannot be read, writeFailed for a
// destination.

#include "platform/foundation/Result.h"
#include "platform/photos/Error.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace photos {

class FileStaging {
public:
    // The modes of what the library makes, whatever the process's umask: a user's photos are the
    // user's alone.
    static constexpr unsigned kFileMode = 0600;
    static constexpr unsigned kFolderMode = 0700;

    // A file's bytes mapped read-only; empty for an empty file.
    class MappedFile {
    public:
        // The regular file's bytes, or missingResource when it cannot be read.
        static foundation::Result<MappedFile, ErrorCode> map(const std::filesystem::path& path);
        ~MappedFile();
        MappedFile(MappedFile&& other) noexcept;
        MappedFile& operator=(MappedFile&& other) noexcept;
        MappedFile(const MappedFile&) = delete;
        MappedFile& operator=(const MappedFile&) = delete;

        std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

    private:
        MappedFile() = default;

        const std::uint8_t* data_ = nullptr;
        std::size_t size_ = 0;
    };

    // Writes a new file (failing when one exists) with kFileMode and flushes it to disk. A large
    // file goes to the disk around the page cache where the file system allows. A failure leaves
    // no file.
    static foundation::Result<void, ErrorCode> writeData(const std::filesystem::path& destination,
                                                         std::span<const std::uint8_t> bytes);
    // Makes `destination` hold the bytes of the regular file `source`, flushed to disk. With
    // `link`, it becomes a second name of the same file where the file system allows (following
    // a symbolic link), so moving a file costs no copy; otherwise, and as a fallback, a copy.
    // Either way the new name has kFileMode: a link sets it on the one file (the caller is
    // moving it in). The source's bytes are never changed.
    // With `sourceFlushed` (the caller knows the source's bytes are on the disk), a link is not
    // flushed again: the sync of the directory the new name is moved into makes it durable.
    static foundation::Result<void, ErrorCode> placeFile(const std::filesystem::path& source,
                                                         const std::filesystem::path& destination, bool link,
                                                         bool sourceFlushed = false);
    // Makes the folder and any missing parents, each with kFolderMode; folders already there are
    // left as they are. The folder itself must be one of its own: a symbolic link there (wherever
    // it leads), or a file, fails it (writeFailed), so that nothing is written through a link.
    static foundation::Result<void, ErrorCode> makeFolders(const std::filesystem::path& folder);
    // Flushes a directory's entries (renames into it) to disk, where the file system can.
    static void syncDirectory(const std::filesystem::path& directory);
};

}  // namespace photos
