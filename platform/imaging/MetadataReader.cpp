#include "platform/imaging/MetadataReader.h"

#include "platform/imaging/BigEndian.h"
#include "platform/imaging/Codec.h"
#include "platform/imaging/JpegMarker.h"
#include "platform/imaging/MappedFile.h"
#include "platform/imaging/MetadataCodec.h"
#include "platform/imaging/ProfileNameReader.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <set>
#include <string_view>
#include <system_error>

namespace imaging {

namespace metadata_reader {

// The colour space a raw picture is rendered into, by its standard name.
constexpr const char* kRenderedRawProfileName = "sRGB IEC61966-2.1";

using foundation::Bytes;
using Data = std::span<const std::uint8_t>;

// A region of the file: where a metadata block starts and how long it is.
struct Span {
    std::size_t offset = 0;
    std::size_t size = 0;
    bool empty() const { return size == 0; }
};

// What the walk over a file's structure found.
struct Structure {
    std::string damage;  // the first damage met, empty for a sound structure
    Span exif;           // the Exif block (a TIFF structure), empty when none
    Span exifSegment;    // the whole segment or chunk that carries it, to drop it when damaged
    std::string xmp;
};

// Checks a TIFF structure (a TIFF or DNG file, or an Exif block): its header, every directory
// reachable from the first one and through the Exif, GPS, interoperability and sub-image pointers,
// and that every field's values lie inside the data. Returns the damage, empty when sound.
class TiffChecker {
public:
    TiffChecker(const std::uint8_t* data, std::size_t size, int maxDirectories)
        : data_(data), size_(size), maxDirectories_(maxDirectories) {}

    std::string check() {
        if (size_ < 8) return "the TIFF header is cut short";
        if (data_[0] == 'I' && data_[1] == 'I') {
            little_ = true;
        } else if (data_[0] == 'M' && data_[1] == 'M') {
            little_ = false;
        } else {
            return "the TIFF header has no byte order";
        }
        if (u16(2) != 42) return "the TIFF header has the wrong magic number";
        return directoryChain(u32(4));
    }

private:
    std::uint16_t u16(std::size_t at) const {
        return little_ ? static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8))
                       : static_cast<std::uint16_t>((data_[at] << 8) | data_[at + 1]);
    }
    std::uint32_t u32(std::size_t at) const {
        const std::uint32_t b0 = data_[at], b1 = data_[at + 1], b2 = data_[at + 2], b3 = data_[at + 3];
        return little_ ? (b0 | (b1 << 8) | (b2 << 16) | (b3 << 24)) : ((b0 << 24) | (b1 << 16) | (b2 << 8) | b3);
    }

    static std::uint64_t typeSize(std::uint16_t type) {
        switch (type) {
        case 1: case 2: case 6: case 7: return 1;   // byte, ascii, signed byte, undefined
        case 3: case 8: return 2;                    // short, signed short
        case 4: case 9: case 11: case 13: return 4;  // long, signed long, float, directory
        case 5: case 10: case 12: return 8;          // rational, signed rational, double
        default: return 0;
        }
    }

    std::string directoryChain(std::uint32_t offset) {
        while (offset != 0) {
            if (auto damage = directory(offset); !damage.empty()) return damage;
            offset = next_;
        }
        return {};
    }

    std::string directory(std::uint32_t offset) {
        if (!visited_.insert(offset).second) return "the TIFF directories form a loop";
        if (static_cast<int>(visited_.size()) > maxDirectories_) return "the file holds too many TIFF directories";
        if (std::uint64_t{offset} + 2 > size_) return "a TIFF directory lies beyond the end of the data";
        const std::uint64_t count = u16(offset);
        const std::uint64_t end = std::uint64_t{offset} + 2 + count * 12;
        if (end + 4 > size_) return "a TIFF directory is cut short";
        std::vector<std::uint32_t> children;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::size_t entry = static_cast<std::size_t>(offset + 2 + i * 12);
            const std::uint16_t tag = u16(entry), type = u16(entry + 2);
            const std::uint64_t n = u32(entry + 4);
            const std::uint64_t unit = typeSize(type);
            if (unit == 0) return "a TIFF field has an unknown type";
            const std::uint64_t bytes = n * unit;  // at most 2^32 * 8: no overflow in 64 bits
            if (bytes > 4) {
                const std::uint64_t at = u32(entry + 8);
                if (at + bytes > size_) return "a TIFF field's values lie beyond the end of the data";
            }
            // The pointers to further directories: Exif, GPS, interoperability, sub-images.
            const bool pointer = tag == 0x8769 || tag == 0x8825 || tag == 0xA005 || tag == 0x014A;
            if (pointer && (type == 4 || type == 13) && n >= 1) {
                if (n == 1) {
                    children.push_back(u32(entry + 8));
                } else if (tag == 0x014A) {
                    const std::uint64_t at = u32(entry + 8);
                    for (std::uint64_t k = 0; k < n && k < 16; ++k) children.push_back(u32(static_cast<std::size_t>(at + 4 * k)));
                }
            }
        }
        const std::uint32_t following = u32(static_cast<std::size_t>(end));
        for (std::uint32_t child : children) {
            if (auto damage = directoryChain(child); !damage.empty()) return damage;
        }
        next_ = following;
        return {};
    }

    const std::uint8_t* data_;
    std::size_t size_;
    int maxDirectories_;
    bool little_ = true;
    std::set<std::uint32_t> visited_;
    std::uint32_t next_ = 0;
};

constexpr std::string_view kExifHeader{"Exif\0\0", 6};
constexpr std::string_view kXmpHeader{"http://ns.adobe.com/xap/1.0/\0", 29};

bool startsWith(Data data, std::size_t at, std::size_t size, std::string_view prefix) {
    return size >= prefix.size() && std::memcmp(data.data() + at, prefix.data(), prefix.size()) == 0;
}

Structure walkJpeg(Data data) {
    Structure found;
    std::size_t pos = 2;
    while (true) {
        while (pos < data.size() && data[pos] == jpeg_marker::kMarker && pos + 1 < data.size() &&
               data[pos + 1] == jpeg_marker::kMarker)
            ++pos;
        if (pos + 2 > data.size()) {
            found.damage = "the JPEG data ends before its picture";
            return found;
        }
        if (data[pos] != jpeg_marker::kMarker) {
            found.damage = "the JPEG data has a damaged segment";
            return found;
        }
        const std::uint8_t marker = data[pos + 1];
        if (marker == jpeg_marker::kEndOfImage) {
            found.damage = "the JPEG data has no picture";
            return found;
        }
        if (marker == jpeg_marker::kStartOfScan) return found;  // the picture's data follows: the header is whole
        if (marker == jpeg_marker::kTemporary ||
            (marker >= jpeg_marker::kFirstRestart && marker <= jpeg_marker::kLastRestart)) {
            pos += 2;
            continue;
        }
        if (pos + 4 > data.size()) {
            found.damage = "the JPEG data ends inside a segment";
            return found;
        }
        const std::size_t length = (std::size_t{data[pos + 2]} << 8) | data[pos + 3];
        if (length < 2) {
            found.damage = "the JPEG data has a segment of impossible length";
            return found;
        }
        if (pos + 2 + length > data.size()) {
            found.damage = "the JPEG data ends inside a segment";
            return found;
        }
        const std::size_t payload = pos + 4, payloadSize = length - 2;
        if (marker == jpeg_marker::kApp1 && found.exif.empty() && startsWith(data, payload, payloadSize, kExifHeader)) {
            found.exif = {payload + kExifHeader.size(), payloadSize - kExifHeader.size()};
            found.exifSegment = {pos, length + 2};
        } else if (marker == jpeg_marker::kApp1 && found.xmp.empty() &&
                   startsWith(data, payload, payloadSize, kXmpHeader)) {
            found.xmp.assign(reinterpret_cast<const char*>(data.data() + payload + kXmpHeader.size()),
                             payloadSize - kXmpHeader.size());
        }
        pos += 2 + length;
    }
}

Structure walkPng(Data data) {
    Structure found;
    std::size_t pos = 8;
    while (true) {
        if (pos + 12 > data.size()) {
            found.damage = "the PNG data ends before its last chunk";
            return found;
        }
        const std::uint32_t length = readBE32(data.data() + pos);
        if (length > 0x7FFFFFFFu) {
            found.damage = "a PNG chunk has an impossible length";
            return found;
        }
        if (pos + 12 + std::size_t{length} > data.size()) {
            found.damage = "the PNG data ends inside a chunk";
            return found;
        }
        const std::string_view type(reinterpret_cast<const char*>(data.data() + pos + 4), 4);
        const std::size_t payload = pos + 8;
        if (type == "eXIf" && found.exif.empty()) {
            found.exif = {payload, length};
            found.exifSegment = {pos, std::size_t{length} + 12};
        } else if (type == "iTXt" && found.xmp.empty()) {
            // keyword, NUL, compression flag, method, language tag, NUL, translated keyword, NUL, text
            const std::string_view chunk(reinterpret_cast<const char*>(data.data() + payload), length);
            constexpr std::string_view keyword{"XML:com.adobe.xmp\0", 18};
            if (chunk.substr(0, keyword.size()) == keyword && chunk.size() > keyword.size() + 2 &&
                chunk[keyword.size()] == 0) {
                const std::size_t language = chunk.find('\0', keyword.size() + 2);
                const std::size_t translated =
                    language == std::string_view::npos ? language : chunk.find('\0', language + 1);
                if (translated != std::string_view::npos) found.xmp = std::string(chunk.substr(translated + 1));
            }
        } else if (type == "IEND") {
            return found;
        }
        pos += 12 + std::size_t{length};
    }
}

// The top-level boxes of a HEIF file: each within the data, a file type first, a meta box present.
Structure walkHeif(Data data) {
    Structure found;
    std::size_t pos = 0;
    bool meta = false;
    while (pos < data.size()) {
        if (pos + 8 > data.size()) {
            found.damage = "the HEIF data ends inside a box header";
            return found;
        }
        std::uint64_t size = readBE32(data.data() + pos);
        const std::string_view type(reinterpret_cast<const char*>(data.data() + pos + 4), 4);
        std::uint64_t header = 8;
        if (size == 1) {
            if (pos + 16 > data.size()) {
                found.damage = "the HEIF data ends inside a box header";
                return found;
            }
            size = (std::uint64_t{readBE32(data.data() + pos + 8)} << 32) | readBE32(data.data() + pos + 12);
            header = 16;
        } else if (size == 0) {
            size = data.size() - pos;
        }
        if (size < header) {
            found.damage = "a HEIF box has an impossible size";
            return found;
        }
        if (size > data.size() - pos) {
            found.damage = "the HEIF data ends inside a box";
            return found;
        }
        if (pos == 0 && type != "ftyp") {
            found.damage = "the HEIF data does not start with its file type";
            return found;
        }
        if (type == "meta") meta = true;
        pos += static_cast<std::size_t>(size);
    }
    if (!meta) found.damage = "the HEIF data has no metadata box";
    return found;
}

Structure walkTiff(Data data, const MetadataReader::Limits& limits) {
    Structure found;
    found.damage = TiffChecker(data.data(), data.size(), limits.maxDirectories).check();
    return found;
}

// Catches everything a decoder may throw, so that damage is a message and never ends the program.
template <typename F>
bool guarded(std::string& error, F&& work) {
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        error = "the metadata needs more memory than it may take";
    } catch (const std::exception& e) {
        error = std::string("the metadata could not be read: ") + e.what();
    } catch (...) {
        error = "the metadata could not be read";
    }
    return false;
}

// A DNG holds raw samples: the picture it decodes to is its raw size rendered into sRGB. Its Exif
// block gives neither the size (a TIFF keeps it in its own directory) nor a colour space (raw data
// has no output profile), so both are told as a processed photo's file tells them, unless the
// file says otherwise.
void describeRenderedRaw(foundation::ValueDictionary& properties) {
    properties.set(property::profileName, kRenderedRawProfileName);
    // Copies: adding the Exif dictionary below may move the entries these are found in.
    const foundation::Value* foundWidth = properties.find(property::pixelWidth);
    const foundation::Value* foundHeight = properties.find(property::pixelHeight);
    if (!foundWidth || !foundHeight) return;
    const foundation::Value width = *foundWidth, height = *foundHeight;
    foundation::Value* exif = properties.find(property::exif::dictionary);
    if (!exif || !exif->ifDictionary()) {
        properties.set(property::exif::dictionary, foundation::ValueDictionary{});
        exif = properties.find(property::exif::dictionary);
    }
    auto& entries = *exif->ifDictionary();
    if (entries.contains(property::exif::pixelXDimension) || entries.contains(property::exif::pixelYDimension)) return;
    entries.set(property::exif::pixelXDimension, width);
    entries.set(property::exif::pixelYDimension, height);
}

}  // namespace metadata_reader

MetadataReader::Result MetadataReader::read(std::span<const std::uint8_t> data, const Limits& limits) {
    Result result;
    if (data.empty()) {
        result.error = "the file is empty";
        return result;
    }
    if (data.size() > limits.maxFileBytes) {
        result.error = "the file is larger than " + std::to_string(limits.maxFileBytes >> 20) + " MB";
        return result;
    }
    const auto sniffed = type::sniff(data);
    if (!sniffed) {
        result.error = "the data is no picture of a supported type";
        return result;
    }
    result.type = *sniffed;

    metadata_reader::Structure found;
    if (*sniffed == type::jpeg) {
        found = metadata_reader::walkJpeg(data);
    } else if (*sniffed == type::png) {
        found = metadata_reader::walkPng(data);
    } else if (*sniffed == type::heic) {
        found = metadata_reader::walkHeif(data);
    } else {
        found = metadata_reader::walkTiff(data, limits);
        if (!found.damage.empty()) {
            result.error = found.damage;
            return result;
        }
    }

    // An Exif block that is too large or not a sound TIFF structure never reaches the decoders:
    // its segment is dropped from the copy they read, and the rest is still shown.
    std::string blockDamage;
    if (!found.exif.empty()) {
        if (found.exif.size > limits.maxBlockBytes) {
            blockDamage = "the Exif block is larger than it may be";
        } else {
            blockDamage =
                metadata_reader::TiffChecker(data.data() + found.exif.offset, found.exif.size, limits.maxDirectories)
                    .check();
        }
    }
    if (found.xmp.size() > limits.maxBlockBytes) found.xmp.clear();
    metadata_reader::Data readable = data;
    foundation::Bytes withoutExif;
    if (!blockDamage.empty()) {
        withoutExif.reserve(data.size() - found.exifSegment.size);
        withoutExif.insert(withoutExif.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(found.exifSegment.offset));
        withoutExif.insert(withoutExif.end(),
                           data.begin() + static_cast<std::ptrdiff_t>(found.exifSegment.offset + found.exifSegment.size),
                           data.end());
        readable = withoutExif;
        found.exif = {};
    }

    if (found.damage.empty()) {
        std::string error;
        std::optional<foundation::ValueDictionary> properties;
        // The codec reads the header in place: the file is neither copied nor decoded.
        const bool ran = metadata_reader::guarded(error, [&] {
            const Codec* codec = Codec::forType(result.type);
            if (!codec) {
                error = "the data is no image of a supported type";
                return;
            }
            const auto count = codec->imageCount(readable);
            if (!count) {
                error = count.error();
                return;
            }
            if (*count == 0) return;
            auto read = codec->properties(readable, 0);
            if (read)
                properties = std::move(*read);
            else
                error = read.error();
        });
        if (ran && properties) {
            if (result.type == type::dng) metadata_reader::describeRenderedRaw(*properties);
            // The colour profile's name, as the file gives it; damage there only leaves it out.
            std::string ignored;
            metadata_reader::guarded(ignored, [&] {
                if (auto name = ProfileNameReader::read(readable, result.type))
                    properties->set(property::profileName, *name);
            });
            result.properties = std::move(properties);
            if (!blockDamage.empty()) {
                result.partial = true;
                result.error = blockDamage + "; its fields are left out";
            }
            return result;
        }
        found.damage = error.empty() ? "the picture's header could not be read" : error;
    }

    // The container is damaged: what its metadata blocks still say is better than nothing.
    if (found.exif.empty() && found.xmp.empty()) {
        result.error = blockDamage.empty() ? found.damage : found.damage + "; " + blockDamage;
        return result;
    }
    foundation::ValueDictionary properties;
    std::string error;
    if (!metadata_reader::guarded(error, [&] {
            MetadataCodec::decode(found.exif.empty() ? nullptr : data.data() + found.exif.offset, found.exif.size,
                                  found.xmp, properties);
        })) {
        result.error = found.damage + "; " + error;
        return result;
    }
    result.properties = std::move(properties);
    result.partial = true;
    result.error = found.damage + "; only its metadata blocks were read";
    return result;
}

MetadataReader::Result MetadataReader::readFile(const std::filesystem::path& path, const Limits& limits) {
    Result result;
    // Mapped, not read: only the pages the structure and the metadata lie on are loaded, which
    // for a TIFF, a DNG or a PNG is a few kilobytes of tens of megabytes.
    const auto mapped = MappedFile::open(path);
    if (!mapped) {
        result.error = "the file cannot be read: " + mapped.error();
        return result;
    }
    const auto& file = *mapped;
    // A PNG's structure is checked to its last chunk, whose headers lie all over the file.
    if (type::sniff(file->bytes()) == std::optional<std::string>(type::png)) file->prefetchAll();
    return read(file->bytes(), limits);
}

}  // namespace imaging
