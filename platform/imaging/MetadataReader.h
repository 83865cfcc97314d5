// Reads the property dictionary of a saved picture for display: the top-level entries and the
// {TIFF}, {Exif}, {GPS} and {ExifAux} dictionaries of its first picture, from a JPEG, HEIF, PNG,
// TIFF or DNG file, with the name of its colour profile ("ProfileName") when the file gives one.
//
// Files come from outside (the library holds whatever was imported), so the reader trusts
// nothing: the file's structure is walked with every length checked against the data before any
// decoder sees it, sizes are bounded, and every failure is a message, never a crash. When the
// picture's container is damaged but its Exif block can still be found whole, the reader returns
// what that block holds and says so (`partial`).
#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/ValueDictionary.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace imaging {

class MetadataReader {
public:
    struct Limits {
        // Larger files are refused before they are read.
        std::size_t maxFileBytes = std::size_t{512} << 20;
        // An Exif or XMP block larger than this is left out.
        std::size_t maxBlockBytes = std::size_t{4} << 20;
        // Directories of a TIFF structure followed before the chain is taken as a loop.
        int maxDirectories = 64;
    };

    struct Result {
        std::optional<foundation::ValueDictionary> properties;  // nothing when unreadable
        std::string error;     // why nothing or only part was read; empty on full success
        bool partial = false;  // only the metadata blocks could be read, not the picture's header
        std::string type;      // the file's type identifier, empty when unknown
    };

    static Result read(std::span<const std::uint8_t> data) { return read(data, Limits()); }
    static Result read(std::span<const std::uint8_t> data, const Limits& limits);
    // The file read in place: only the parts its structure and metadata lie in are loaded. The
    // file must not be shortened meanwhile (the library replaces its files, never rewrites them).
    static Result readFile(const std::filesystem::path& path) { return readFile(path, Limits()); }
    static Result readFile(const std::filesystem::path& path, const Limits& limits);
};

}  // namespace imaging
