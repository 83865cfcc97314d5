// A new file written by an encoder as it goes, then put in place whole: the bytes go into a
// temporary file beside the destination, which replaces the destination once they are all on the
// disk. Until then, and when the output is dropped unfinished, the destination is untouched and
// the temporary file is removed.
//
// Writes may go anywhere and be read back (a TIFF writer patches its header and directories).
// The bytes reach the disk around the page cache where the file system allows: a photo of tens of
// megabytes is not read back soon, its pages would only push others out, and its bytes must be on
// the disk before it counts anyway. What lies after the last whole block and the file's first
// block are held in memory until finish(); other blocks are written as soon as they are whole.
// finish() writes what it holds through the page cache, so that the file's headers and its end
// are read from memory right after.
//
// Use an output from one thread at a time. Every failure answers false and leaves its message in
// error(); the output then takes no more bytes.
#pragma once

#include "platform/foundation/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace imaging {

class FileOutput {
public:
    // A failure when the temporary file cannot be made.
    static foundation::Result<std::unique_ptr<FileOutput>> create(const std::filesystem::path& destination);
    ~FileOutput();
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    bool write(std::uint64_t offset, const void* data, std::size_t size);
    // Reads back what was written; bytes never written read as zeros. False beyond the end.
    bool read(std::uint64_t offset, void* data, std::size_t size);
    // The file's length: the end of the furthest write.
    std::uint64_t size() const { return size_; }

    // Flushes the blocks already written to the disk, while the writer waits on other work: the
    // flush in finish() then has only the rest to write. False, failing the output, when the disk
    // reports an error.
    bool flushWritten();
    // Writes what is held, flushes the file to the disk and puts it in place of the destination.
    bool finish();
    const std::string& error() const { return error_; }

    FileOutput(const std::filesystem::path& destination, std::filesystem::path temporary, int fd, bool direct);

private:
    static constexpr std::size_t kBlock = 4096;

    bool fail(const std::string& what, int code);
    // Whole blocks of the tail go to the disk once it holds at least a chunk.
    bool writeWholeBlocks(bool force);
    bool writeBlocks(std::uint64_t offset, const std::uint8_t* data, std::size_t size);
    bool readBlocks(std::uint64_t offset, std::uint8_t* data, std::size_t size);
    // One written block, read into `block_`, changed and written again.
    bool patchWritten(std::uint64_t offset, const std::uint8_t* data, std::size_t size);

    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool direct_ = false;
    bool failed_ = false;
    bool finished_ = false;
    std::string error_;
    std::uint64_t size_ = 0;
    // The file's first block, kept until finish() (headers point to what comes later).
    std::vector<std::uint8_t> head_;
    // Bytes from `tailStart_` (a block boundary past the first block) on; before it, on the disk.
    std::uint64_t tailStart_ = kBlock;
    std::uint8_t* tail_ = nullptr;
    std::size_t tailCapacity_ = 0;
    std::size_t tailLength_ = 0;
    std::uint8_t* block_ = nullptr;
};

}  // namespace imaging
