#pragma once
// The file format a photo is saved in, by the number stored in the settings ("FileFormatNumber…")
// and drawn on the format badges. Raw values are fixed (stored); a number that names no format
// reads as JPG.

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

// The format of a stored number: JPG for any number outside 0...9.
constexpr FileFormat fromNumber(std::int64_t number) {
    return number >= 0 && number <= 9 ? static_cast<FileFormat>(number) : FileFormat::jpg;
}

constexpr int rawValue(FileFormat format) { return static_cast<int>(format); }

// The sensor's own (Bayer) RAW, alone or beside a processed picture; not ProRAW.
constexpr bool isBayerRaw(FileFormat format) { return format == FileFormat::raw || format == FileFormat::rawPlus; }

}  // namespace file_format
