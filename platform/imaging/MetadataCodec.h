// The property dictionaries' metadata ({TIFF}, {Exif}, {GPS}, {ExifAux} and the top-level
// orientation) to and from the blocks that files carry: an Exif block (a TIFF structure, as
// JPEG, PNG and HEIF embed it), an XMP packet, or the directories of a TIFF or DNG file itself
// (written by the file's own writer from encodeForTiff's fields, in the same pass as the
// picture). The Exif and XMP work is Exiv2's; this class holds the key mapping. Used by the
// codecs.
#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/ValueDictionary.h"

#include <span>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace imaging {

class MetadataCodec {
public:
    struct Blocks {
        foundation::Bytes exif;  // from the TIFF header on, empty when there is nothing to write
        std::string xmp;         // an XMP packet, empty when there is nothing to write
    };

    // The blocks for a picture of that size; `jpeg` adds the fields Exif requires of JPEG files,
    // and `jpegThumbnail` (a JPEG file) goes into the Exif block's second directory when there is
    // an Exif block. Keys without an Exif or XMP counterpart, and values of the wrong type, are
    // left out with a warning in the log (once per key).
    static Blocks encode(const foundation::ValueDictionary& properties, int width, int height, bool jpeg = false,
                         const foundation::Bytes* jpegThumbnail = nullptr);

    // Adds the metadata of the blocks to the dictionary. A damaged block adds nothing.
    static void decode(const std::uint8_t* exif, std::size_t exifSize, std::string_view xmp,
                       foundation::ValueDictionary& properties);

    // A metadata field of a TIFF or DNG file, for its writer to store with the picture: in the
    // main directory, the Exif directory or the GPS directory. Values are exact: fractions keep
    // their numerator and denominator.
    struct TiffTag {
        enum class Directory { main, exif, gps };
        enum class Type { ascii, byte, undefined, shortInt, longInt, rational, srational };
        Directory directory = Directory::main;
        std::uint16_t tag = 0;
        Type type = Type::ascii;
        std::string text;                                              // ascii, without its NUL
        std::vector<std::uint32_t> numbers;                            // byte, undefined, short, long
        std::vector<std::pair<std::int64_t, std::int64_t>> fractions;  // rational, srational
    };
    struct TiffMetadata {
        std::vector<TiffTag> tags;
        std::string xmp;  // the XMP packet ({ExifAux}), empty when there is nothing to write
        bool empty() const { return tags.empty() && xmp.empty(); }
    };
    // The properties' metadata as the fields of a TIFF or DNG file of that size (which states
    // its own size, so the Exif pixel dimensions are left out). Dropped keys are logged as for
    // encode.
    static TiffMetadata encodeForTiff(const foundation::ValueDictionary& properties, int width, int height);
    // Adds the metadata of a TIFF or DNG file (its first directory) to the dictionary.
    static void readFromTiff(std::span<const std::uint8_t> file, foundation::ValueDictionary& properties);

    // Whether the properties hold anything that encode would write.
    static bool hasMetadata(const foundation::ValueDictionary& properties);

    // A small XMP packet of text fields in a namespace of the service's own, and back: the
    // fields of that namespace found in a packet (none for a damaged one).
    using XmpFields = std::vector<std::pair<std::string, std::string>>;
    static std::string encodeXmpFields(const std::string& namespaceUri, const std::string& prefix,
                                       const XmpFields& fields);
    static XmpFields decodeXmpFields(std::string_view packet, const std::string& namespaceUri,
                                     const std::string& prefix);
};

}  // namespace imaging
