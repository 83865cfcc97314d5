// The types of the files the application reads, writes and keeps in its library, in one table:
// each type's identifier, the extensions its files carry and what it is to the library; its
// signature is read by `type::signatureFileType`, the one place that tells a type from a file's
// first bytes (`type::sniffFileType` builds on it). A type identifier is spelt nowhere else. A `switch` over `FileType` names every type and
// has no `default:` (the build makes -Wswitch an error), so a new type fails to compile at each
// place that must handle it.
#pragma once

#include "platform/foundation/Bytes.h"

#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imaging {

enum class FileType { jpeg, heic, heif, png, tiff, dng, quickTimeMovie, mpeg4 };

// What a file of a type is to the library.
enum class FileKind { still, raw, movie };

struct FileTypeFacts {
    const char* identifier;
    // The extension a file of the type is saved with, and another one its files are known by ("").
    std::string_view extension;
    std::string_view otherExtension;
    FileKind kind;
};

namespace type {

constexpr FileTypeFacts facts(FileType type) {
    switch (type) {
        case FileType::jpeg: return {"public.jpeg", "jpg", "jpeg", FileKind::still};
        case FileType::heic: return {"public.heic", "heic", "", FileKind::still};
        case FileType::heif: return {"public.heif", "heif", "", FileKind::still};
        case FileType::png: return {"public.png", "png", "", FileKind::still};
        case FileType::tiff: return {"public.tiff", "tiff", "tif", FileKind::still};
        case FileType::dng: return {"com.adobe.raw-image", "dng", "", FileKind::raw};
        case FileType::quickTimeMovie: return {"com.apple.quicktime-movie", "mov", "", FileKind::movie};
        case FileType::mpeg4: return {"public.mpeg-4", "mp4", "", FileKind::movie};
    }
    return {"", "", "", FileKind::still};
}

// Every type, in declaration order.
inline constexpr FileType allFileTypes[] = {FileType::jpeg, FileType::heic,  FileType::heif,           FileType::png,
                                            FileType::tiff, FileType::dng,   FileType::quickTimeMovie, FileType::mpeg4};

// `allFileTypes` holds the types in declaration order, and a type after its last one would have
// facts of its own.
static_assert([] {
    for (std::size_t i = 0; i < std::size(allFileTypes); ++i)
        if (static_cast<std::size_t>(allFileTypes[i]) != i) return false;
    return facts(static_cast<FileType>(std::size(allFileTypes))).identifier[0] == '\0';
}(), "a file type is missing from imaging::type::allFileTypes");

inline constexpr const char* jpeg = facts(FileType::jpeg).identifier;
inline constexpr const char* heic = facts(FileType::heic).identifier;
inline constexpr const char* heif = facts(FileType::heif).identifier;
inline constexpr const char* png = facts(FileType::png).identifier;
inline constexpr const char* tiff = facts(FileType::tiff).identifier;
inline constexpr const char* dng = facts(FileType::dng).identifier;
inline constexpr const char* quickTimeMovie = facts(FileType::quickTimeMovie).identifier;
inline constexpr const char* mpeg4 = facts(FileType::mpeg4).identifier;
// Data of no known type, and its extension.
inline constexpr const char* unknownData = "public.data";
inline constexpr std::string_view unknownDataExtension = "dat";
// Camera RAW of any maker, as other programs may type a RAW resource.
inline constexpr const char* cameraRaw = "public.camera-raw-image";

// The type of an identifier; nothing for one not in the table.
std::optional<FileType> fileType(std::string_view typeIdentifier);
// The type whose files carry an extension (lower case, without the dot); nothing for another.
std::optional<FileType> fileTypeForExtension(std::string_view extension);
// A RAW type: DNG, or camera RAW of any maker.
bool isRaw(std::string_view typeIdentifier);

// The type a file's first bytes announce by their signature alone, nothing when they announce
// none of the table's: a JPEG or PNG by its signature; a TIFF by its byte-order mark and 42 (a DNG
// carries the same, and is told apart only by `isDng`); an ISO base media file by the major brand
// of its "ftyp" box (HEIC for the HEVC brands, HEIF for the generic image ones, a QuickTime movie
// for "qt  ", else MPEG-4). Every signature is written here once.
std::optional<FileType> signatureFileType(std::span<const std::uint8_t> data);

// Whether the bytes of a TIFF are a DNG: their first directory, at a non-zero offset, holds the
// DNGVersion tag. Every read stays inside the bytes.
bool isDng(std::span<const std::uint8_t> data);

// The type of a file's contents from its first bytes, nothing when they are none of the table's:
// the type its signature announces, a TIFF too short to point at its first directory being none
// and one whose first directory makes it a DNG a DNG.
std::optional<FileType> sniffFileType(std::span<const std::uint8_t> data);

// The image types the service decodes and encodes: JPEG, HEIC, PNG, TIFF and DNG, in that order.
const std::vector<std::string>& supportedTypes();
bool isSupported(std::string_view typeIdentifier);

// The type the service decodes a file's contents as, nothing when it cannot: as
// `sniffFileType`, except that any ISO base media file that names an HEVC brand, major or
// compatible, is decoded as HEIC, and one that names none is not decoded.
std::optional<std::string> sniff(std::span<const std::uint8_t> data);

// Whether files of the type can keep depth data beside their picture (JPEG and HEIF).
bool holdsDepthData(std::string_view typeIdentifier);

}  // namespace type
}  // namespace imaging
