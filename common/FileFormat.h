#pragma once
// The file format a photo is saved in, by the number stored in the settings ("FileFormatNumber…")
// and drawn on the format badges. Raw values are fixed (stored); a number that names no format
// reads as JPG. A `switch` over the formats names every one and has no `default:` (the build makes
// -Wswitch an error), so a new format fails to compile at each place that must handle it.

#include <array>
#include <cstdint>

enum class FileFormat : int {
    jpg = 0,
    jpgHigh = 1,
    tiff = 2,
    png = 3,
    raw = 4,
    rawPlus = 5,
    heif = 6,
    heifHigh = 7,
    proRaw = 8,
    proRawPlus = 9,
};

namespace file_format {

// Every format, by number.
inline constexpr std::array all{
    FileFormat::jpg, FileFormat::jpgHigh, FileFormat::tiff,   FileFormat::png,    FileFormat::raw,
    FileFormat::rawPlus, FileFormat::heif, FileFormat::heifHigh, FileFormat::proRaw, FileFormat::proRawPlus,
};

constexpr int rawValue(FileFormat format) { return static_cast<int>(format); }

static_assert([] {
    for (std::size_t i = 0; i < all.size(); ++i)
        if (rawValue(all[i]) != static_cast<int>(i)) return false;
    return true;
}(), "file_format::all holds the formats by number");

// The format of a stored number: JPG for a number that names no format.
constexpr FileFormat fromNumber(std::int64_t number) {
    return number >= 0 && number < static_cast<std::int64_t>(all.size()) ? all[static_cast<std::size_t>(number)]
                                                                         : FileFormat::jpg;
}

// The sensor's own (Bayer) RAW, alone or beside a processed picture; not ProRAW.
constexpr bool isBayerRaw(FileFormat format) { return format == FileFormat::raw || format == FileFormat::rawPlus; }

}  // namespace file_format
