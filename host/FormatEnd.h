#pragma once
// Where a picture or movie file's own data ends, read from its structure alone (nothing is
// decoded): bytes after that point belong to no reader and are not worth keeping. A JPEG ends at
// the end-of-image marker of its last picture (the auxiliary pictures its index lists included),
// a PNG after its end chunk, a HEIF or QuickTime/MPEG-4 file after its last top-level box, a TIFF
// or DNG after the furthest byte its directories point at (their values, strips, tiles and the
// directories of the Exif, GPS and sub-pictures).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace host {

class FormatEnd {
public:
    // The offset just past the file's last byte of data, for a file of `typeIdentifier`; nothing
    // when the structure is damaged or cut short, or the type is none of the above (the file is
    // then taken as it is, for the decoders to judge).
    static std::optional<std::size_t> of(const std::string& typeIdentifier, std::span<const std::uint8_t> bytes);

    static std::optional<std::size_t> jpeg(std::span<const std::uint8_t> bytes);
    static std::optional<std::size_t> png(std::span<const std::uint8_t> bytes);
    static std::optional<std::size_t> boxes(std::span<const std::uint8_t> bytes);
    static std::optional<std::size_t> tiff(std::span<const std::uint8_t> bytes);
};

}  // namespace host
