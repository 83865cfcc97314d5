/*
 * Maps a regular file read-only into memory and unmaps it when its owner goes. The steps of open
 * share one errno code, so the descriptor is closed on a single path whatever happened.
 */
#include "platform/imaging/MappedFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imaging {

foundation::Result<std::unique_ptr<MappedFile>> MappedFile::open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    int code = 0;
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        code = errno;
    } else if (S_ISDIR(info.st_mode)) {
        code = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        code = ENOTSUP;
    }
    const auto size = static_cast<std::size_t>(code == 0 ? info.st_size : 0);
    void* mapped = nullptr;
    // mmap refuses a length of zero, so an empty file keeps a null pointer and size 0, which the
    // destructor skips.
    if (code == 0 && size > 0) {
        mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) code = errno;
    }
    // The mapping outlives its descriptor. The errno was saved before, as close may overwrite it.
    if (fd >= 0) ::close(fd);
    if (code != 0) return foundation::fail(std::generic_category().message(code));
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const std::uint8_t*>(mapped), size));
}

void MappedFile::prefetchAll() const {
    // Only a hint: a kernel without it reads the pages as they are touched.
    if (size_ > 0) ::madvise(const_cast<std::uint8_t*>(data_), size_, MADV_POPULATE_READ);
}

MappedFile::~MappedFile() {
    if (size_ > 0) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace imaging
