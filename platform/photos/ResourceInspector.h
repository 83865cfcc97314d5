#pragma once
// Reads what the library records of a resource from its bytes: the type identifier and, for
// JPEG, HEIF, PNG, TIFF and DNG stills, the size in pixels as shown (after the orientation the
// file records). Unknown or damaged data is never an error: it reads as a type identifier from
// the file name's extension, or "public.data", and a size of 0 × 0.

#include <cstdint>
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
    };

    static Result inspect(std::span<const std::uint8_t> bytes, std::string_view fileName = {});

    // The usual file extension of a type identifier, lower case ("jpg", "heic", "dng"...), or "dat".
    static std::string extensionFor(std::string_view typeIdentifier);
};

}  // namespace photos
