/*
 * Builds and reads the multi-picture index that ties extra JPEGs to the file they are appended to.
 * join walks the primary's leading segments to find where the index belongs, settles the sizes
 * that its offsets depend on, then writes the index and assembles the file around it. find walks
 * segments the same way, parses the index in either byte order and takes each listed picture's
 * type from that picture's own XMP. Both count offsets from the index's TIFF header, not from the
 * start of the file, so they must change together.
 */
#include "platform/imaging/JpegAuxiliaryImages.h"

#include "platform/imaging/JpegMarker.h"
#include "platform/imaging/MetadataCodec.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace imaging {

namespace jpeg_auxiliary_images {

constexpr char kMpfPrefix[4] = {'M', 'P', 'F', '\0'};
constexpr char kXmpPrefix[] = "http://ns.adobe.com/xap/1.0/";  // with its terminating zero

// The index: a little-endian TIFF header, one directory of three entries, then 16 bytes per
// picture. Offsets count from the TIFF header.
constexpr std::uint16_t kVersionTag = 0xB000;
constexpr std::uint16_t kNumberOfImagesTag = 0xB001;
constexpr std::uint16_t kEntriesTag = 0xB002;
constexpr std::uint16_t kUndefined = 7;
constexpr std::uint16_t kLong = 4;
constexpr std::size_t kDirectoryOffset = 8;
// 8 for the TIFF header, 2 for the entry count, 36 for three 12-byte entries and 4 for the
// next-directory offset: 50. Another directory entry must be counted here as well as written in
// join.
constexpr std::size_t kEntriesOffset = kDirectoryOffset + 2 + 3 * 12 + 4;
constexpr std::size_t kEntrySize = 16;
// The first picture is the representative one, a baseline primary picture; the others are of no
// kind the index defines (what they are, their own XMP says).
constexpr std::uint32_t kPrimaryAttribute = 0x20030000;
constexpr std::uint32_t kAuxiliaryAttribute = 0x00000000;

void put16(foundation::Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void put32(foundation::Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// Reads numbers in the index's byte order, within its bounds.
struct IndexReader {
    std::span<const std::uint8_t> bytes;
    bool bigEndian = false;
    // Subtracts rather than adds, so that a huge size from a damaged index cannot wrap round and
    // pass.
    bool fits(std::size_t at, std::size_t size) const { return at <= bytes.size() && size <= bytes.size() - at; }
    // Takes the most significant byte first: for little-endian 2A 00 it reads 00, then 2A, giving
    // 0x002A. It checks no bounds, so the caller must have covered the range with fits or a size
    // test.
    std::uint32_t read(std::size_t at, std::size_t size) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint8_t byte = bytes[bigEndian ? at + i : at + size - 1 - i];
            value = (value << 8) | byte;
        }
        return value;
    }
};

// The segments before the picture's scan: calls `visit(type, payloadStart, payloadSize)` for each
// until it returns false; the end of the last segment visited, or nothing for damaged data.
template <typename Visit>
std::optional<std::size_t> walkSegments(std::span<const std::uint8_t> file, Visit&& visit) {
    if (file.size() < 4 || file[0] != jpeg_marker::kMarker || file[1] != jpeg_marker::kStartOfImage)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= file.size() && file[at] == jpeg_marker::kMarker) {
        const std::uint8_t type = file[at + 1];
        if (type == jpeg_marker::kStartOfScan) return at;
        const std::size_t length = (std::size_t(file[at + 2]) << 8) | file[at + 3];
        // The length counts its own two bytes, so a value under 2 is damage and the payload is two
        // bytes shorter.
        if (length < 2 || at + 2 + length > file.size()) return std::nullopt;
        // Stopping early still gives a position, the start of the declined segment, so callers can
        // tell it from damage.
        if (!visit(type, at + 4, length - 2)) return at;
        at += 2 + length;
    }
    return at;
}

// The auxiliary type an auxiliary picture's XMP names.
std::string auxiliaryTypeOf(std::span<const std::uint8_t> picture) {
    std::string type;
    walkSegments(picture, [&](std::uint8_t marker, std::size_t start, std::size_t size) {
        if (marker != jpeg_marker::kApp1 || size <= sizeof kXmpPrefix ||
            std::memcmp(picture.data() + start, kXmpPrefix, sizeof kXmpPrefix) != 0)
            return true;
        const std::string_view packet(reinterpret_cast<const char*>(picture.data() + start + sizeof kXmpPrefix),
                                      size - sizeof kXmpPrefix);
        for (const auto& [name, value] :
             MetadataCodec::decodeXmpFields(packet, JpegAuxiliaryImages::kNamespace, JpegAuxiliaryImages::kPrefix))
            if (name == JpegAuxiliaryImages::kTypeField) type = value;
        // The first XMP packet decides: if it lacks the type field the type stays empty, and later
        // segments are not searched.
        return false;
    });
    return type;
}

}  // namespace jpeg_auxiliary_images

foundation::Result<foundation::Bytes> JpegAuxiliaryImages::join(const foundation::Bytes& primary,
                                                                const std::vector<foundation::Bytes>& auxiliaries) {
    using namespace jpeg_auxiliary_images;
    // The index goes right after the leading APP0 and APP1 segments (JFIF, Exif, XMP).
    std::size_t insertAt = 2;
    const auto walked = walkSegments(primary, [&](std::uint8_t type, std::size_t start, std::size_t size) {
        // The first segment of another type ends the walk, so an APP1 after it does not move the
        // insertion point. With no leading APP0 or APP1 the index directly follows the
        // start-of-image marker.
        if (type != jpeg_marker::kApp0 && type != jpeg_marker::kApp1) return false;
        insertAt = start + size;
        return true;
    });
    if (!walked) return foundation::fail("the picture is no JPEG file to add pictures to");
    const std::size_t count = auxiliaries.size() + 1;
    const std::size_t payload = sizeof kMpfPrefix + kEntriesOffset + kEntrySize * count;
    const std::size_t segment = 4 + payload;
    const std::size_t headerStart = insertAt + 4 + sizeof kMpfPrefix;
    // The index lies inside the primary picture, so its bytes count towards the primary's size.
    // For a 1000-byte primary, insertAt 2 and one 200-byte auxiliary, payload is 4 + 50 + 32 = 86,
    // segment 90, headerStart 10 and primarySize 1090. The auxiliary's offset is then 1080, and
    // find adds the 10 back to reach 1090.
    const std::size_t primarySize = primary.size() + segment;
    std::size_t total = primarySize;
    for (const auto& auxiliary : auxiliaries) total += auxiliary.size();
    // Must come before the narrowing casts below. The segment's 16-bit length counts itself
    // besides the payload, which leaves room for 4092 entries, the primary's included.
    if (payload + 2 > 0xFFFF || total > std::numeric_limits<std::uint32_t>::max()) {
        return foundation::fail("the pictures are too large for a JPEG file's index");
    }

    foundation::Bytes index;
    index.reserve(segment);
    index.push_back(jpeg_marker::kMarker);
    index.push_back(jpeg_marker::kApp2);
    index.push_back(static_cast<std::uint8_t>((payload + 2) >> 8));
    index.push_back(static_cast<std::uint8_t>((payload + 2) & 0xFF));
    index.insert(index.end(), kMpfPrefix, kMpfPrefix + sizeof kMpfPrefix);
    index.insert(index.end(), {'I', 'I', 0x2A, 0x00});
    put32(index, kDirectoryOffset);
    // Three entries, each a tag, a type, a count and a 4-byte value, in ascending tag order as
    // TIFF requires.
    put16(index, 3);
    put16(index, kVersionTag);
    put16(index, kUndefined);
    put32(index, 4);
    index.insert(index.end(), {'0', '1', '0', '0'});
    put16(index, kNumberOfImagesTag);
    put16(index, kLong);
    put32(index, 1);
    put32(index, static_cast<std::uint32_t>(count));
    put16(index, kEntriesTag);
    put16(index, kUndefined);
    put32(index, static_cast<std::uint32_t>(kEntrySize * count));
    // The list takes at least 16 bytes, too many for the value field, so the field holds its
    // offset instead.
    put32(index, static_cast<std::uint32_t>(kEntriesOffset));
    put32(index, 0);  // no further directory
    put32(index, kPrimaryAttribute);
    put32(index, static_cast<std::uint32_t>(primarySize));
    put32(index, 0);  // the primary picture's offset is always 0
    put32(index, 0);  // no dependent pictures
    std::size_t at = primarySize;
    for (const auto& auxiliary : auxiliaries) {
        put32(index, kAuxiliaryAttribute);
        put32(index, static_cast<std::uint32_t>(auxiliary.size()));
        put32(index, static_cast<std::uint32_t>(at - headerStart));
        put32(index, 0);
        at += auxiliary.size();
    }

    foundation::Bytes file;
    file.reserve(total);
    file.insert(file.end(), primary.begin(), primary.begin() + static_cast<std::ptrdiff_t>(insertAt));
    file.insert(file.end(), index.begin(), index.end());
    file.insert(file.end(), primary.begin() + static_cast<std::ptrdiff_t>(insertAt), primary.end());
    for (const auto& auxiliary : auxiliaries) file.insert(file.end(), auxiliary.begin(), auxiliary.end());
    return file;
}

std::vector<JpegAuxiliaryImages::Picture> JpegAuxiliaryImages::find(std::span<const std::uint8_t> file) {
    using namespace jpeg_auxiliary_images;
    std::vector<Picture> pictures;
    walkSegments(file, [&](std::uint8_t type, std::size_t start, std::size_t size) {
        // At least 12 bytes, the prefix and a TIFF header, so the byte-order test and the read at
        // 4 need no check of their own. Other APP2 segments, such as a colour profile, are passed
        // over.
        if (type != jpeg_marker::kApp2 || size < sizeof kMpfPrefix + kDirectoryOffset ||
            std::memcmp(file.data() + start, kMpfPrefix, sizeof kMpfPrefix) != 0)
            return true;
        const std::size_t headerStart = start + sizeof kMpfPrefix;
        IndexReader index{file.subspan(headerStart, size - sizeof kMpfPrefix)};
        if (index.bytes[0] == 'M' && index.bytes[1] == 'M')
            index.bigEndian = true;
        else if (index.bytes[0] != 'I' || index.bytes[1] != 'I')
            return false;
        const std::size_t directory = index.read(4, 4);
        if (!index.fits(directory, 2)) return false;
        const std::size_t entries = index.read(directory, 2);
        std::size_t count = 0, listAt = 0, listSize = 0;
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t entry = directory + 2 + i * 12;
            if (!index.fits(entry, 12)) return false;
            const auto tag = index.read(entry, 2);
            if (tag == kNumberOfImagesTag) count = index.read(entry + 8, 4);
            if (tag == kEntriesTag) {
                listSize = index.read(entry + 4, 4);
                listAt = index.read(entry + 8, 4);
            }
        }
        // Tested after the whole directory is read, so the order of its tags does not matter.
        // Nothing has been added yet, so damage found up to here gives an empty result.
        if (count == 0 || listSize != count * kEntrySize || !index.fits(listAt, listSize)) return false;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t entry = listAt + i * kEntrySize;
            const std::size_t pictureSize = index.read(entry + 4, 4);
            const std::size_t offset = index.read(entry + 8, 4);
            // The primary picture (offset 0) is the file itself.
            if (offset == 0) continue;
            const std::size_t pictureStart = headerStart + offset;
            // The first test keeps the subtraction from wrapping, and the 4-byte minimum keeps
            // both marker bytes in range. A bad entry is dropped alone; the others are still read.
            if (pictureStart > file.size() || pictureSize > file.size() - pictureStart || pictureSize < 4 ||
                file[pictureStart] != jpeg_marker::kMarker || file[pictureStart + 1] != jpeg_marker::kStartOfImage)
                continue;
            pictures.push_back({pictureStart, pictureSize, auxiliaryTypeOf(file.subspan(pictureStart, pictureSize))});
        }
        return false;
    });
    return pictures;
}

}  // namespace imaging
