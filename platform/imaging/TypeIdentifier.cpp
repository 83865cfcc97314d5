/*
 * Works out a file's type from its first bytes, and looks types up in the facts table by
 * identifier or extension. The content checks build on each other: signatureFileType reads the
 * signature, sniffFileType searches a TIFF's first directory to tell a DNG apart, and sniff turns
 * the result into the identifier to decode as, reading the brand list again for ISO base media
 * files. The helpers that read a directory or a brand list do not check the signature themselves,
 * so they rely on the caller having done so.
 */
#include "platform/imaging/TypeIdentifier.h"

#include "platform/imaging/Codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace imaging::type {

namespace type_identifier {

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// Compares exactly four bytes, so both sides must have them; shorter brands are padded with
// spaces, as in "qt  ".
bool brandIs(const std::uint8_t* brand, std::string_view name) { return std::memcmp(brand, name.data(), 4) == 0; }

// A TIFF whose first directory (at a non-zero offset, within the data) holds the DNGVersion tag.
bool hasDngVersion(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8) return false;
    const bool little = bytes[0] == 'I';
    auto read16 = [&](std::size_t at) -> std::uint32_t {
        return little ? bytes[at] | (bytes[at + 1] << 8) : (bytes[at] << 8) | bytes[at + 1];
    };
    auto read32 = [&](std::size_t at) -> std::uint32_t {
        return little ? read16(at) | (read16(at + 2) << 16) : (read16(at) << 16) | read16(at + 2);
    };
    const std::size_t ifd = read32(4);
    // The offset is compared with the size first, so the subtraction cannot wrap around.
    if (ifd == 0 || ifd > bytes.size() || bytes.size() - ifd < 2) return false;
    const std::size_t count = read16(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        // Entries of 12 bytes follow the 2-byte count: with the directory at 8, the second entry
        // starts at 8 + 2 + 12 = 22 and needs 34 bytes of data. A directory cut off before the tag
        // counts as no DNG.
        const std::size_t entry = ifd + 2 + i * 12;
        if (entry + 12 > bytes.size()) return false;
        if (read16(entry) == 0xC612) return true;  // DNGVersion
    }
    return false;
}

// An ISO base media file whose brands, major or compatible, name HEIF pictures coded with HEVC.
bool namesHevcBrand(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 16) return false;
    // The box's big-endian size, capped at the data held so that a large value cannot lead the
    // loop past the end. The first byte is widened before its shift, which could overflow an int.
    const std::size_t boxSize =
        std::min<std::size_t>(bytes.size(), (std::size_t{bytes[0]} << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]);
    auto isHevcBrand = [](const std::uint8_t* brand) {
        static constexpr std::string_view kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx"};
        return std::any_of(std::begin(kBrands), std::end(kBrands), [&](std::string_view b) { return brandIs(brand, b); });
    };
    if (isHevcBrand(bytes.data() + 8)) return true;
    // Compatible brands start at 16, after the major brand at 8 and the minor version at 12; a box
    // of 24 bytes has two, at 16 and 20.
    for (std::size_t at = 16; at + 4 <= boxSize; at += 4)
        if (isHevcBrand(bytes.data() + at)) return true;
    return false;
}

}  // namespace type_identifier

std::optional<FileType> fileType(std::string_view typeIdentifier) {
    for (const FileType each : allFileTypes)
        if (typeIdentifier == facts(each).identifier) return each;
    return std::nullopt;
}

std::optional<FileType> fileTypeForExtension(std::string_view extension) {
    // Types without a second extension store "" there, so an empty extension would otherwise match
    // HEIC.
    if (extension.empty()) return std::nullopt;
    for (const FileType each : allFileTypes)
        if (extension == facts(each).extension || extension == facts(each).otherExtension) return each;
    return std::nullopt;
}

bool isRaw(std::string_view typeIdentifier) { return typeIdentifier == dng || typeIdentifier == cameraRaw; }

std::optional<FileType> signatureFileType(std::span<const std::uint8_t> bytes) {
    if (type_identifier::startsWith(bytes, "\xFF\xD8\xFF")) return FileType::jpeg;
    if (type_identifier::startsWith(bytes, "\x89PNG\r\n\x1A\n")) return FileType::png;
    // The length is given because the signatures contain a zero byte, at which a plain literal
    // would end: "MM" alone would then pass as a TIFF.
    if (type_identifier::startsWith(bytes, std::string_view("II*\0", 4)) ||
        type_identifier::startsWith(bytes, std::string_view("MM\0*", 4)))
        return FileType::tiff;
    if (bytes.size() >= 12 && std::memcmp(bytes.data() + 4, "ftyp", 4) == 0) {
        const std::uint8_t* brand = bytes.data() + 8;
        for (const std::string_view hevc : {"heic", "heix", "heim", "heis"})
            if (type_identifier::brandIs(brand, hevc)) return FileType::heic;
        if (type_identifier::brandIs(brand, "mif1") || type_identifier::brandIs(brand, "msf1")) return FileType::heif;
        if (type_identifier::brandIs(brand, "qt  ")) return FileType::quickTimeMovie;
        return FileType::mpeg4;
    }
    return std::nullopt;
}

bool isDng(std::span<const std::uint8_t> bytes) { return type_identifier::hasDngVersion(bytes); }

std::optional<FileType> sniffFileType(std::span<const std::uint8_t> bytes) {
    const auto type = signatureFileType(bytes);
    // An empty result also differs from tiff, so it is returned here too.
    if (type != FileType::tiff) return type;
    if (bytes.size() < 8) return std::nullopt;
    return isDng(bytes) ? FileType::dng : FileType::tiff;
}

const std::vector<std::string>& supportedTypes() {
    static const std::vector<std::string> types = {jpeg, heic, png, tiff, dng};
    return types;
}

bool isSupported(std::string_view typeIdentifier) {
    const auto& types = supportedTypes();
    return std::find(types.begin(), types.end(), typeIdentifier) != types.end();
}

std::optional<std::string> sniff(std::span<const std::uint8_t> bytes) {
    const auto sniffed = sniffFileType(bytes);
    if (!sniffed) return std::nullopt;
    switch (*sniffed) {
        case FileType::jpeg:
        case FileType::png:
        case FileType::tiff:
        case FileType::dng: return std::string(facts(*sniffed).identifier);
        case FileType::heic:
        case FileType::heif:
        case FileType::quickTimeMovie:
        case FileType::mpeg4:
            // The major brand alone does not decide: a file with major brand "mif1" and compatible
            // brand "heic" has the signature type heif, yet is decoded as HEIC.
            if (type_identifier::namesHevcBrand(bytes)) return std::string(heic);
            return std::nullopt;
    }
    return std::nullopt;
}

bool holdsDepthData(std::string_view typeIdentifier) {
    const Codec* codec = Codec::forType(typeIdentifier);
    return codec && codec->supportsDepthData();
}

}  // namespace imaging::type
