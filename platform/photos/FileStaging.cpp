#include "platform/photos/FileStaging.h"

#include "platform/photos/Error.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace photos {

namespace file_staging {

std::string describe(const std::string& what, const std::filesystem::path& path, int code) {
    if (code == ENOSPC || code == EDQUOT) {
        return what + " " + path.string() + ": there is not enough space on this device (the disk is full)";
    }
    return what + " " + path.string() + ": " + std::strerror(code);
}

// A failure of the file work, with its code.
foundation::Failure<ErrorCode> failure(ErrorCode code, const std::string& what, const std::filesystem::path& path,
                                       int error) {
    return foundation::fail(code, describe(what, path, error));
}

// Opens a regular file for reading, or fails with missingResource.
foundation::Result<int, ErrorCode> openSource(const std::filesystem::path& source, struct stat& info) {
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure(ErrorCode::missingResource, "cannot read the resource file", source, errno);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int code = S_ISDIR(info.st_mode) ? EISDIR : errno ? errno : EINVAL;
        ::close(fd);
        return failure(ErrorCode::missingResource, "the resource is not a regular file:", source, code);
    }
    return fd;
}

// A new file, readable and writable by its owner alone whatever the process's umask; -1 with
// errno on failure.
int createFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, FileStaging::kFileMode);
    if (fd >= 0 && ::fchmod(fd, FileStaging::kFileMode) != 0) {
        const int code = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = code;
        return -1;
    }
    return fd;
}

foundation::Result<void, ErrorCode> copyFile(const std::filesystem::path& source,
                                             const std::filesystem::path& destination) {
    struct stat info {};
    const auto opened = openSource(source, info);
    if (!opened) return opened.failure();
    const int in = *opened;
    const int out = createFile(destination);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return failure(ErrorCode::writeFailed, "cannot create", destination, code);
    }
    const auto fail = [&](ErrorCode kind, const std::string& what, const std::filesystem::path& path, int code) {
        ::close(in);
        ::close(out);
        ::unlink(destination.c_str());
        return failure(kind, what, path, code);
    };
    bool plainCopy = false;
    char buffer[1 << 16];
    while (true) {
        ssize_t moved = 0;
        if (!plainCopy) {
            // In the kernel where it can: no trip of the bytes through this process.
            moved = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
            if (moved < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                plainCopy = true;
                continue;
            }
            if (moved < 0 && errno == EINTR) continue;
            if (moved < 0) return fail(ErrorCode::writeFailed, "cannot copy to", destination, errno);
        } else {
            const ssize_t got = ::read(in, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return fail(ErrorCode::missingResource, "cannot read the resource file", source, errno);
            moved = got;
            for (ssize_t written = 0; written < got;) {
                const ssize_t n = ::write(out, buffer + written, static_cast<std::size_t>(got - written));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) return fail(ErrorCode::writeFailed, "cannot write", destination, errno);
                written += n;
            }
        }
        if (moved == 0) break;
    }
    if (::fsync(out) != 0) return fail(ErrorCode::writeFailed, "cannot flush", destination, errno);
    ::close(in);
    if (::close(out) != 0) {
        const int code = errno;
        ::unlink(destination.c_str());
        return failure(ErrorCode::writeFailed, "cannot write", destination, code);
    }
    return {};
}

// From this size a new file's pages are dropped from the cache once it is flushed.
constexpr std::size_t kLargeFile = std::size_t{4} << 20;

// Makes `folder` with kFolderMode, and its missing parents first. With `own`, what is there must
// be a folder itself: a symbolic link is refused wherever it leads, so that nothing is written
// through it. The parents may be reached through links (the library's own folder may lie
// anywhere).
foundation::Result<void, ErrorCode> makeFolder(const std::filesystem::path& folder, bool own) {
    std::error_code status;
    const auto usable = [&]() -> std::optional<bool> {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0) return std::nullopt;
        return S_ISDIR(info.st_mode) || (!own && S_ISLNK(info.st_mode) && std::filesystem::is_directory(folder, status));
    };
    const auto notOwn = [&] {
        return foundation::fail(ErrorCode::writeFailed,
                                "cannot use " + folder.string() + ": it is a link or a file, not a folder of its own");
    };
    if (const auto there = usable()) {
        if (*there) return {};
        return notOwn();
    }
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) {
        if (auto made = makeFolder(parent, false); !made) return made;
    }
    if (::mkdir(folder.c_str(), FileStaging::kFolderMode) != 0) {
        const int code = errno;
        // Made meanwhile by another thread or process: fine when it is a folder.
        if (code == EEXIST) {
            if (usable().value_or(false)) return {};
            if (own) return notOwn();
        }
        return failure(ErrorCode::writeFailed, "cannot create the folder", folder, code);
    }
    // The umask narrows what mkdir gives; the mode is set whatever it is.
    if (::chmod(folder.c_str(), FileStaging::kFolderMode) != 0) {
        return failure(ErrorCode::writeFailed, "cannot set the mode of", folder, errno);
    }
    return {};
}

}  // namespace file_staging

foundation::Result<FileStaging::MappedFile, ErrorCode> FileStaging::MappedFile::map(const std::filesystem::path& path) {
    struct stat info {};
    const auto opened = file_staging::openSource(path, info);
    if (!opened) return opened.failure();
    const int fd = *opened;
    MappedFile file;
    if (info.st_size > 0) {
        void* mapped = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            const int code = errno;
            ::close(fd);
            return file_staging::failure(ErrorCode::missingResource, "cannot read the resource file", path, code);
        }
        file.data_ = static_cast<const std::uint8_t*>(mapped);
        file.size_ = static_cast<std::size_t>(info.st_size);
    }
    ::close(fd);
    return file;
}

FileStaging::MappedFile::~MappedFile() {
    if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

FileStaging::MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

FileStaging::MappedFile& FileStaging::MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

// A new file's bytes go through the page cache and are flushed at once; a large file's pages are
// then dropped from the cache. A photo of tens of megabytes is not read back soon, and its pages
// would only push others out; written this way it reaches the disk sooner than written around the
// cache in blocks, each of which waits for the disk (24 MB: about 22 ms against 30 to 37 ms on
// these machines).
foundation::Result<void, ErrorCode> FileStaging::writeData(const std::filesystem::path& destination,
                                                           std::span<const std::uint8_t> bytes) {
    const int fd = file_staging::createFile(destination);
    if (fd < 0) return file_staging::failure(ErrorCode::writeFailed, "cannot create", destination, errno);
    const auto fail = [&](int code) {
        ::close(fd);
        ::unlink(destination.c_str());
        return file_staging::failure(ErrorCode::writeFailed, "cannot write", destination, code);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(errno);
    // Only advice: the bytes are on the disk whatever it does.
    if (bytes.size() >= file_staging::kLargeFile) ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(destination.c_str());
        return file_staging::failure(ErrorCode::writeFailed, "cannot write", destination, code);
    }
    return {};
}

foundation::Result<void, ErrorCode> FileStaging::placeFile(const std::filesystem::path& source,
                                                           const std::filesystem::path& destination, bool link,
                                                           bool sourceFlushed) {
    if (link && ::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        // The file is the library's now (its other name is about to go): its owner's alone.
        if (::chmod(destination.c_str(), kFileMode) != 0) {
            const int code = errno;
            ::unlink(destination.c_str());
            return file_staging::failure(ErrorCode::writeFailed, "cannot set the mode of", destination, code);
        }
        if (sourceFlushed) return {};
        struct stat info {};
        const auto opened = file_staging::openSource(destination, info);
        if (!opened) {
            ::unlink(destination.c_str());
            return opened.failure();
        }
        if (::fsync(*opened) != 0) {
            const int code = errno;
            ::close(*opened);
            ::unlink(destination.c_str());
            return file_staging::failure(ErrorCode::writeFailed, "cannot flush", destination, code);
        }
        ::close(*opened);
        return {};
    }
    // Not linked (another file system, one without hard links, or no such file): copy, which
    // reports a source that cannot be read.
    return file_staging::copyFile(source, destination);
}

foundation::Result<void, ErrorCode> FileStaging::makeFolders(const std::filesystem::path& folder) {
    return file_staging::makeFolder(folder, true);
}

void FileStaging::syncDirectory(const std::filesystem::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace photos
