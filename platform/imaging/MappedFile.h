// A file's bytes mapped read-only into memory: reading a part of them loads only the pages that
// part lies on, so a picture's header and metadata are read without its pixels. The file must not
// be shortened while it is mapped (the photo library replaces its files, never rewrites them).
#pragma once

#include "platform/foundation/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace imaging {

class MappedFile {
public:
    // A failure with the reason ("No such file or directory", "Is a directory", ...) for a path
    // that is no regular file or cannot be read. An empty file maps to no bytes.
    static foundation::Result<std::unique_ptr<MappedFile>> open(const std::filesystem::path& path);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    // Maps every page at once, for a reader about to visit pages all over the file (a PNG's chunk
    // headers lie every few kilobytes): one call instead of a fault every few pages.
    void prefetchAll() const;

private:
    MappedFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace imaging
