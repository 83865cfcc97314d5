/*
 * Splits a file by offset into three regions: the first block waits in head_, the newest bytes
 * collect in tail_, and what lies between is already on the disk. write() and read() walk a range
 * piece by piece, choosing the region afresh each time. tailStart_ advances by whole blocks as the
 * tail is written out; a change behind it goes through block_. create() opens the temporary file,
 * finish() writes the held parts and renames it, and the destructor removes it if that rename did
 * not happen.
 */
#include "platform/imaging/FileOutput.h"

#include "platform/imaging/PixelBuffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace imaging {

namespace file_output {

// How much of the tail is held before its whole blocks go to the disk.
constexpr std::size_t kChunk = std::size_t{4} << 20;
constexpr std::size_t kAlignment = 4096;
// The spare block lets a write run past the chunk mark. With 4194204 bytes held, 5000 more are
// split: 4196 fill the buffer, 1025 blocks go to the disk, and 804 start the new tail.
constexpr std::size_t kTailCapacity = kChunk + kAlignment;

// The tail and block buffers of the last output, kept for the next: a file's worth of writes
// then touches no new memory.
class Buffers {
public:
    static Buffers& shared() {
        // Never destroyed: an output may end during static destruction.
        static Buffers* const buffers = new Buffers();  // NOLINT
        return *buffers;
    }
    // The caller owns the buffer until give() gets it back with the same size. A reused buffer
    // still holds old bytes, so its user must clear whatever it does not overwrite. Null means the
    // allocation failed.
    std::uint8_t* take(std::size_t size) {
        {
            std::lock_guard lock(mutex_);
            for (auto it = idle_.begin(); it != idle_.end(); ++it)
                if (it->size == size) {
                    std::uint8_t* data = it->data;
                    idle_.erase(it);
                    return data;
                }
        }
        // Direct I/O needs the aligned address, and aligned_alloc needs a size that is a multiple
        // of the alignment.
        auto* data = static_cast<std::uint8_t*>(std::aligned_alloc(kAlignment, size));
        if (data) foundation::adviseLargePages(data, size);
        return data;
    }
    void give(std::uint8_t* data, std::size_t size) {
        if (!data) return;
        std::lock_guard lock(mutex_);
        // One idle buffer is kept per size; overlapping outputs have their extra ones freed.
        if (std::count_if(idle_.begin(), idle_.end(), [&](const Idle& idle) { return idle.size == size; }) >= 1) {
            std::free(data);
            return;
        }
        idle_.push_back({data, size});
    }

private:
    struct Idle {
        std::uint8_t* data;
        std::size_t size;
    };
    std::mutex mutex_;
    std::vector<Idle> idle_;
};

std::string describe(const std::string& what, const std::filesystem::path& path, int code) {
    return what + " " + path.string() + ": " + std::strerror(code);
}

}  // namespace file_output

foundation::Result<std::unique_ptr<FileOutput>> FileOutput::create(const std::filesystem::path& destination) {
    if (destination.empty() || !destination.has_filename()) {
        return foundation::fail(file_output::describe("cannot write", destination, EINVAL));
    }
    // A bare file name has an empty parent path. The temporary file must sit beside the
    // destination because rename() cannot cross file systems.
    const std::filesystem::path directory = destination.has_parent_path() ? destination.parent_path() : ".";
    // For /photos/a.dng this is /photos/.a.dng.tmp-XXXXXX; mkostemp replaces the six X in place,
    // so pattern then holds the real name.
    std::string pattern = (directory / ("." + destination.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return foundation::fail(file_output::describe("cannot create a temporary file for", destination, errno));
    // A replaced file keeps its permissions.
    struct stat existing {};
    // mkostemp creates the file with mode 0600, hence the fchmod, which the umask does not reduce.
    // The mask 07777 drops the file type bits.
    const mode_t mode =
        ::stat(destination.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) ? (existing.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) {
        // close() and unlink() may overwrite errno.
        const int code = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        return foundation::fail(file_output::describe("cannot create a temporary file for", destination, code));
    }
    bool direct = false;
#ifdef O_DIRECT
    // Setting the flag on the open file means that a refusal just leaves ordinary cached writes.
    const int flags = ::fcntl(fd, F_GETFL);
    direct = flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_DIRECT) == 0;
#endif
    auto output = std::make_unique<FileOutput>(destination, pattern, fd, direct);
    // Returning here destroys the output, which closes the descriptor and removes the temporary
    // file.
    if (!output->tail_ || !output->block_) {
        return foundation::fail("cannot write " + destination.string() + ": out of memory");
    }
    return output;
}

FileOutput::FileOutput(const std::filesystem::path& destination, std::filesystem::path temporary, int fd, bool direct)
    : destination_(destination),
      temporary_(std::move(temporary)),
      fd_(fd),
      direct_(direct),
      tail_(file_output::Buffers::shared().take(file_output::kTailCapacity)),
      tailCapacity_(file_output::kTailCapacity),
      block_(file_output::Buffers::shared().take(file_output::kAlignment)) {}

// finished_ is set only after the rename, so a finish() that stops midway still has its temporary
// file removed. fd_ is -1 once finish() has closed it.
FileOutput::~FileOutput() {
    if (fd_ >= 0) ::close(fd_);
    if (!finished_) ::unlink(temporary_.c_str());
    file_output::Buffers::shared().give(tail_, file_output::kTailCapacity);
    file_output::Buffers::shared().give(block_, file_output::kAlignment);
}

// Keeps the first failure's message only, and returns false so that callers can report and leave
// in one statement.
bool FileOutput::fail(const std::string& what, int code) {
    if (!failed_) error_ = file_output::describe(what, destination_, code);
    failed_ = true;
    return false;
}

bool FileOutput::write(std::uint64_t offset, const void* data, std::size_t size) {
    if (failed_ || finished_) return false;
    const auto* in = static_cast<const std::uint8_t*>(data);
    // An empty write does not lengthen the file, whatever its offset.
    if (size > 0) size_ = std::max(size_, offset + size);
    while (size > 0) {
        std::size_t n = 0;
        if (offset < kBlock) {
            n = std::min<std::size_t>(size, kBlock - offset);
            if (head_.size() < offset + n) head_.resize(offset + n, 0);
            std::memcpy(head_.data() + offset, in, n);
        } else if (offset < tailStart_) {
            n = static_cast<std::size_t>(std::min<std::uint64_t>(size, tailStart_ - offset));
            if (!patchWritten(offset, in, n)) return false;
        } else {
            const std::uint64_t at = offset - tailStart_;
            if (at > tailLength_) {
                // A gap reads as zeros.
                const auto zeros = static_cast<std::size_t>(std::min<std::uint64_t>(at - tailLength_, tailCapacity_ - tailLength_));
                std::memset(tail_ + tailLength_, 0, zeros);
                tailLength_ += zeros;
                // A gap wider than the buffer goes out one bufferful at a time; each pass measures
                // it again from the moved tailStart_.
                if (tailLength_ == tailCapacity_ && !writeWholeBlocks(true)) return false;
                continue;
            }
            n = static_cast<std::size_t>(std::min<std::uint64_t>(size, tailCapacity_ - at));
            if (n == 0) {
                if (!writeWholeBlocks(true)) return false;
                continue;
            }
            std::memcpy(tail_ + at, in, n);
            tailLength_ = std::max<std::size_t>(tailLength_, static_cast<std::size_t>(at) + n);
            if (tailLength_ >= file_output::kChunk && !writeWholeBlocks(false)) return false;
        }
        offset += n;
        in += n;
        size -= n;
    }
    return true;
}

bool FileOutput::read(std::uint64_t offset, void* data, std::size_t size) {
    // Comparing size with size_ - offset avoids an overflow in offset + size.
    if (failed_ || offset > size_ || size > size_ - offset) return false;
    auto* out = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        std::size_t n = 0;
        if (offset < kBlock) {
            n = std::min<std::size_t>(size, kBlock - offset);
            for (std::size_t i = 0; i < n; ++i) out[i] = offset + i < head_.size() ? head_[offset + i] : 0;
        } else if (offset < tailStart_) {
            n = static_cast<std::size_t>(std::min<std::uint64_t>(size, tailStart_ - offset));
            if (!readBlocks(offset, out, n)) return false;
        } else {
            const std::uint64_t at = offset - tailStart_;
            n = size;
            for (std::size_t i = 0; i < n; ++i) out[i] = at + i < tailLength_ ? tail_[at + i] : 0;
        }
        offset += n;
        out += n;
        size -= n;
    }
    return true;
}

// With 4195304 bytes held, 1024 blocks are written and the last 1000 bytes move to the front.
// Buffer address, file offset and length thus stay multiples of kBlock, as direct writes need.
bool FileOutput::writeWholeBlocks(bool force) {
    const std::size_t whole = tailLength_ / kBlock * kBlock;
    if (whole == 0 || (!force && whole < file_output::kChunk)) return true;
    if (!writeBlocks(tailStart_, tail_, whole)) return false;
    std::memmove(tail_, tail_ + whole, tailLength_ - whole);
    tailLength_ -= whole;
    tailStart_ += whole;
    return true;
}

// Repeats pwrite because one call may write less than asked. A return of zero becomes EIO, since
// retrying without progress could loop forever.
bool FileOutput::writeBlocks(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
#ifdef O_DIRECT
        if (n < 0 && errno == EINVAL && direct_) {
            // The file system took the flag but refuses the writes: through the page cache.
            const int flags = ::fcntl(fd_, F_GETFL);
            if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT) != 0) return fail("cannot write", errno);
            direct_ = false;
            continue;
        }
#endif
        if (n < 0) return fail("cannot write", errno);
        // A short write that breaks the block alignment cannot go on around the page cache.
        if (n == 0 || (direct_ && static_cast<std::size_t>(n) % kBlock != 0)) return fail("cannot write", EIO);
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads whole blocks into block_, since direct reads need an aligned address, offset and length,
// then copies out the wanted part: offset 10000 is byte 1808 of the block at 8192. Callers stay
// between kBlock and tailStart_, where whole blocks were written, so meeting the end of the file
// is an error.
bool FileOutput::readBlocks(std::uint64_t offset, std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const std::uint64_t start = offset / kBlock * kBlock;
        const auto within = static_cast<std::size_t>(offset - start);
        const std::size_t n = std::min(size, kBlock - within);
        for (std::size_t done = 0; done < kBlock;) {
            const ssize_t got = ::pread(fd_, block_ + done, kBlock - done, static_cast<off_t>(start + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return fail("cannot read back", got < 0 ? errno : EIO);
            done += static_cast<std::size_t>(got);
        }
        std::memcpy(data, block_ + within, n);
        offset += n;
        data += n;
        size -= n;
    }
    return true;
}

// Eight bytes at 12284 change the last 4 of the block at 8192, then the first 4 of the block at
// 12288. Each touched block costs a read and a write.
bool FileOutput::patchWritten(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const std::uint64_t start = offset / kBlock * kBlock;
        const auto within = static_cast<std::size_t>(offset - start);
        const std::size_t n = std::min(size, kBlock - within);
        std::uint8_t scratch[1];
        if (!readBlocks(start, scratch, 1)) return false;  // the whole block, into block_
        std::memcpy(block_ + within, data, n);
        if (!writeBlocks(start, block_, kBlock)) return false;
        offset += n;
        data += n;
        size -= n;
    }
    return true;
}

bool FileOutput::flushWritten() {
    if (failed_ || finished_) return false;
    if (::fdatasync(fd_) != 0) return fail("cannot flush", errno);
    return true;
}

bool FileOutput::finish() {
    if (failed_ || finished_) return false;
#ifdef O_DIRECT
    // What is left (the end of the file and its first block, which no write has reached yet) goes
    // through the page cache: the flush below writes it with the rest, with no wait of its own per
    // write, and the file's headers and its end, where a TIFF writer puts its directories, are
    // then read from memory by whoever looks at the new file first (the photo library does, at once).
    if (direct_) {
        // If the flag cannot be cleared, direct_ stays true and the writes below still fit, being
        // whole aligned blocks.
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0 && ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT) == 0) direct_ = false;
    }
#endif
    if (size_ > tailStart_) {
        // 5000 held bytes are padded to 8192, which fits because the capacity is a whole number of
        // blocks.
        const std::size_t padded = (tailLength_ + kBlock - 1) / kBlock * kBlock;
        std::memset(tail_ + tailLength_, 0, padded - tailLength_);
        if (!writeBlocks(tailStart_, tail_, padded)) return false;
    }
    // block_ may still hold a block read back earlier or another output's bytes, and head_ may be
    // shorter than a block.
    std::memset(block_, 0, kBlock);
    std::memcpy(block_, head_.data(), head_.size());
    if (!writeBlocks(0, block_, kBlock)) return false;
    // The padding of the last block goes.
    if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) return fail("cannot write", errno);
    // The contents must be on the disk before the rename, or a crash could leave the destination's
    // name on an incomplete file.
    if (::fsync(fd_) != 0) return fail("cannot flush", errno);
    const int fd = fd_;
    // Cleared before close(), so that the destructor does not close the same number again if
    // close() reports an error.
    fd_ = -1;
    if (::close(fd) != 0) return fail("cannot write", errno);
    if (::rename(temporary_.c_str(), destination_.c_str()) != 0) return fail("cannot replace", errno);
    finished_ = true;
    // The new name on the disk too.
    const std::filesystem::path directory = destination_.has_parent_path() ? destination_.parent_path() : ".";
    // The new file is already in place, so trouble with opening or flushing the directory does not
    // fail the output.
    const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd >= 0) {
        ::fsync(directoryFd);
        ::close(directoryFd);
    }
    return true;
}

}  // namespace imaging
