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
#include <memory>
#include <string>

namespace photos {

namespace {

std::string describe(const std::string& what, const std::filesystem::path& path, int code) {
    return what + " " + path.string() + ": " + std::strerror(code);
}

// Opens a regular file for reading; throws missingResource.
int openSource(const std::filesystem::path& source, struct stat& info) {
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw Error(ErrorCode::missingResource, describe("cannot read the resource file", source, errno));
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int code = S_ISDIR(info.st_mode) ? EISDIR : errno ? errno : EINVAL;
        ::close(fd);
        throw Error(ErrorCode::missingResource,
                    describe("the resource is not a regular file:", source, code));
    }
    return fd;
}

void syncFile(int fd, const std::filesystem::path& path) {
    if (::fsync(fd) != 0) throw Error(ErrorCode::writeFailed, describe("cannot flush", path, errno));
}

void copyFile(const std::filesystem::path& source, const std::filesystem::path& destination) {
    struct stat info {};
    const int in = openSource(source, info);
    const int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        throw Error(ErrorCode::writeFailed, describe("cannot create", destination, code));
    }
    const auto fail = [&](ErrorCode kind, const std::string& what, const std::filesystem::path& path,
                          int code) {
        ::close(in);
        ::close(out);
        ::unlink(destination.c_str());
        throw Error(kind, describe(what, path, code));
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
            if (moved < 0) fail(ErrorCode::writeFailed, "cannot copy to", destination, errno);
        } else {
            const ssize_t got = ::read(in, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) fail(ErrorCode::missingResource, "cannot read the resource file", source, errno);
            moved = got;
            for (ssize_t written = 0; written < got;) {
                const ssize_t n = ::write(out, buffer + written, static_cast<std::size_t>(got - written));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) fail(ErrorCode::writeFailed, "cannot write", destination, errno);
                written += n;
            }
        }
        if (moved == 0) break;
    }
    if (::fsync(out) != 0) fail(ErrorCode::writeFailed, "cannot flush", destination, errno);
    ::close(in);
    if (::close(out) != 0) {
        const int code = errno;
        ::unlink(destination.c_str());
        throw Error(ErrorCode::writeFailed, describe("cannot write", destination, code));
    }
}

// Large files are written around the page cache, straight from a bounce buffer to the disk: a
// photo of tens of megabytes is not read back soon, its pages would only push others out (and on
// a machine short of free memory, finding them costs more than the disk's own write), and its
// bytes must reach the disk before it counts anyway. Smaller files, and file systems that refuse
// direct writes, go through the page cache.
constexpr std::size_t kDirectMinimum = std::size_t{4} << 20;
// The disk's direct-write unit for buffer addresses, offsets and lengths, and the bounce buffer.
constexpr std::size_t kDirectAlignment = 4096;
constexpr std::size_t kBounceSize = std::size_t{4} << 20;

struct FreeAligned {
    void operator()(std::uint8_t* p) const { std::free(p); }
};

// Each saving thread's bounce buffer, kept from one file to the next.
std::uint8_t* bounceBuffer() {
    thread_local std::unique_ptr<std::uint8_t, FreeAligned> buffer(
        static_cast<std::uint8_t*>(std::aligned_alloc(kDirectAlignment, kBounceSize)));
    return buffer.get();
}

enum class DirectResult { written, unsupported };

// Writes the new file around the page cache and flushes it. `unsupported` (nothing left behind)
// when the file system or the buffer refuses direct writes; throws writeFailed otherwise.
DirectResult writeDirect(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes) {
#ifdef O_DIRECT
    std::uint8_t* const bounce = bounceBuffer();
    if (!bounce) return DirectResult::unsupported;
    const int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_DIRECT, 0644);
    if (fd < 0 && errno == EINVAL) return DirectResult::unsupported;
    if (fd < 0) throw Error(ErrorCode::writeFailed, describe("cannot create", destination, errno));
    const auto abandon = [&] {
        ::close(fd);
        ::unlink(destination.c_str());
    };
    const auto fail = [&](int code) {
        abandon();
        throw Error(ErrorCode::writeFailed, describe("cannot write", destination, code));
    };
    for (std::size_t offset = 0; offset < bytes.size();) {
        const std::size_t length = std::min(kBounceSize, bytes.size() - offset);
        std::memcpy(bounce, bytes.data() + offset, length);
        // The last block is padded; the file is cut back to its length below.
        const std::size_t padded = (length + kDirectAlignment - 1) / kDirectAlignment * kDirectAlignment;
        std::memset(bounce + length, 0, padded - length);
        for (std::size_t done = 0; done < padded;) {
            const ssize_t n = ::pwrite(fd, bounce + done, padded - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EINVAL && offset == 0 && done == 0) {
                abandon();
                return DirectResult::unsupported;
            }
            if (n < 0) fail(errno);
            // A short direct write that breaks the alignment cannot be continued.
            if (n == 0 || static_cast<std::size_t>(n) % kDirectAlignment != 0) fail(EIO);
            done += static_cast<std::size_t>(n);
        }
        offset += length;
    }
    if (bytes.size() % kDirectAlignment != 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) fail(errno);
    if (::fsync(fd) != 0) fail(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(destination.c_str());
        throw Error(ErrorCode::writeFailed, describe("cannot write", destination, code));
    }
    return DirectResult::written;
#else
    (void)destination;
    (void)bytes;
    return DirectResult::unsupported;
#endif
}

}  // namespace

FileStaging::MappedFile::MappedFile(const std::filesystem::path& path) {
    struct stat info {};
    const int fd = openSource(path, info);
    if (info.st_size > 0) {
        void* mapped = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            const int code = errno;
            ::close(fd);
            throw Error(ErrorCode::missingResource, describe("cannot read the resource file", path, code));
        }
        data_ = static_cast<const std::uint8_t*>(mapped);
        size_ = static_cast<std::size_t>(info.st_size);
    }
    ::close(fd);
}

FileStaging::MappedFile::~MappedFile() {
    if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

void FileStaging::writeData(const std::filesystem::path& destination, std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= kDirectMinimum && writeDirect(destination, bytes) == DirectResult::written) return;
    const int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw Error(ErrorCode::writeFailed, describe("cannot create", destination, errno));
    const auto fail = [&](int code) {
        ::close(fd);
        ::unlink(destination.c_str());
        throw Error(ErrorCode::writeFailed, describe("cannot write", destination, code));
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) fail(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(destination.c_str());
        throw Error(ErrorCode::writeFailed, describe("cannot write", destination, code));
    }
}

void FileStaging::placeFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                            bool link) {
    if (link && ::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        struct stat info {};
        int fd = -1;
        try {
            fd = openSource(destination, info);
            syncFile(fd, destination);
        } catch (...) {
            if (fd >= 0) ::close(fd);
            ::unlink(destination.c_str());
            throw;
        }
        ::close(fd);
        return;
    }
    // Not linked (another file system, one without hard links, or no such file): copy, which
    // reports a source that cannot be read.
    copyFile(source, destination);
}

void FileStaging::syncDirectory(const std::filesystem::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace photos
