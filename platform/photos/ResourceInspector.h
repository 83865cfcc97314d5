#pragma once
// Reads what the library records of a resource from its bytes: the type identifier and, for
// JPEG, HEIF, PNG, TIFF and DNG stills, the size in pixels as shown (after the orientation the
// file records) and whether a HEIF still carries depth; for movies, their length and size. Unknown or damaged data is never an error: it reads as a type identifier from
// the file name's extension, or `imaging::type::unknownData`, and a size of 0 × 0. Types are told
// apart by `imaging::type::sniffFileType`.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace photos {

class ResourceInspector {
public:
    struct Result {
        std::string typeIdentifier;
        int pixelWidth = 0;
        int pixelHeight = 0;
        // A JPEG or HEIF still with a depth effect: it carries a depth map (an auxiliary depth
        // picture), or its Exif block says it was rendered as a portrait (custom rendered 8).
        bool depthEffect = false;
    };

    static Result inspect(std::span<const std::uint8_t> bytes, std::string_view fileName = {});
    // The type identifier alone, as inspect() gives it, read from the format's own headers: nothing
    // past them is read, so a file with a great deal appended costs no more than one without.
    static std::string typeOf(std::span<const std::uint8_t> bytes, std::string_view fileName = {});

    // A movie's length in seconds and its frame's size as shown, read from the file's headers;
    // all 0 when it is not a movie that can be read.
    struct Movie {
        double duration = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
    };
    static Movie inspectMovie(const std::filesystem::path& file);

    // The usual file extension of a type identifier, lower case ("jpg", "heic", "dng"...), or "dat".
    static std::string extensionFor(std::string_view typeIdentifier);
};

}  // namespace photos
