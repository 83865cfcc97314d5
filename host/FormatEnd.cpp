/*
 * Finds the end by hopping over each format's own lengths, decoding nothing. FormatEnd::of picks a
 * walker from the type: a marker walk for JPEG, a chunk walk for PNG, a box walk for HEIF and
 * movies, and a directory walk for TIFF and DNG. The first three move one offset forward until the
 * structure closes or runs out; the TIFF walk follows pointers in no fixed order and keeps the
 * furthest byte reached. A length or pointer is compared with the bytes left before it is
 * followed, and one that runs past them gives nothing.
 */
#include "host/FormatEnd.h"

#include "platform/imaging/JpegAuxiliaryImages.h"
#include "platform/imaging/TypeIdentifier.h"

#include <algorithm>
#include <set>
#include <vector>

namespace host {

namespace format_end {
namespace {

using Span = std::span<const std::uint8_t>;

// Most directories a TIFF may have, and most entries over all of them: beyond this the structure
// is taken as damaged rather than walked on.
constexpr std::size_t kMostDirectories = 256;
constexpr std::size_t kMostEntries = 65536;

// Does no bounds check: the caller must already know that four bytes lie at `at`.
std::uint32_t bigEndian32(Span bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The end of the single JPEG picture starting at `start`: just past its end-of-image marker.
std::optional<std::size_t> pictureEnd(Span bytes, std::size_t start) {
    // Four bytes are the least that can hold the start marker and one more marker after it.
    if (bytes.size() < start + 4 || bytes[start] != 0xFF || bytes[start + 1] != 0xD8) return std::nullopt;
    std::size_t at = start + 2;
    while (true) {
        if (at >= bytes.size() || bytes[at] != 0xFF) return std::nullopt;
        while (at < bytes.size() && bytes[at] == 0xFF) ++at;  // fill bytes
        if (at >= bytes.size()) return std::nullopt;
        const std::uint8_t marker = bytes[at++];
        if (marker == 0xD9) return at;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (at + 2 > bytes.size()) return std::nullopt;
        // The length counts its own two bytes but not the marker before them. For FF E0 00 10 it
        // is 16, and adding it to the offset of the 00 lands on the next marker's FF.
        const std::size_t length = static_cast<std::size_t>(bytes[at]) << 8 | bytes[at + 1];
        if (length < 2 || at + length > bytes.size()) return std::nullopt;
        at += length;
        if (marker != 0xDA) continue;
        // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a restart.
        while (true) {
            while (at < bytes.size() && bytes[at] != 0xFF) ++at;
            // A marker needs the byte after its FF, so data that ends here has lost its
            // end-of-image marker.
            if (at + 1 >= bytes.size()) return std::nullopt;
            const std::uint8_t next = bytes[at + 1];
            if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7)) {
                // After FF FF only one byte is passed, since the second FF may itself begin a
                // marker: in FF FF D9 the next turn sees FF D9 and leaves. `at` then still stands
                // on the FF that the outer loop expects.
                at += next == 0xFF ? 1 : 2;
                continue;
            }
            break;
        }
    }
}

bool isBoxTypeByte(std::uint8_t c) { return (c >= 0x20 && c <= 0x7E) || c == 0xA9; }

// Reads numbers in the file's byte order. read() checks no bounds, so each range must first have
// passed fits(), directly or through the walk's `reach`.
struct TiffReader {
    Span bytes;
    bool little = true;

    std::uint32_t read(std::size_t at, int size) const {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint32_t byte = bytes[at + static_cast<std::size_t>(i)];
            // The bytes 2A 00 give 42 when little-endian (0x2A shifted by 0, 00 by 8) and 0x2A00
            // when big-endian.
            value |= little ? byte << (8 * i) : byte << (8 * (size - 1 - i));
        }
        return value;
    }
    // Compares with what is left rather than adding, so a huge length cannot wrap round; the first
    // test keeps the subtraction from going below zero.
    bool fits(std::uint64_t at, std::uint64_t length) const { return at <= bytes.size() && length <= bytes.size() - at; }
};

std::size_t typeSize(std::uint32_t type) {
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;    // byte, ascii, sbyte, undefined
    case 3: case 8: return 2;                    // short, sshort
    case 4: case 9: case 11: case 13: return 4;  // long, slong, float, ifd
    case 5: case 10: case 12: return 8;          // rational, srational, double
    default: return 0;
    }
}

}  // namespace
}  // namespace format_end

std::optional<std::size_t> FormatEnd::of(const std::string& type, std::span<const std::uint8_t> bytes) {
    const auto fileType = imaging::type::fileType(type);
    if (!fileType) return std::nullopt;
    switch (*fileType) {
        case imaging::FileType::jpeg: return jpeg(bytes);
        case imaging::FileType::png: return png(bytes);
        case imaging::FileType::heic:
        case imaging::FileType::heif:
        case imaging::FileType::quickTimeMovie:
        case imaging::FileType::mpeg4: return boxes(bytes);
        case imaging::FileType::tiff:
        case imaging::FileType::dng: return tiff(bytes);
    }
    return std::nullopt;
}

std::optional<std::size_t> FormatEnd::jpeg(std::span<const std::uint8_t> bytes) {
    auto end = format_end::pictureEnd(bytes, 0);
    if (!end) return std::nullopt;
    // The auxiliary pictures (depth map, mattes) follow the primary's end.
    for (const auto& picture : imaging::JpegAuxiliaryImages::find(bytes)) {
        // Taking the maximum makes the order in which the pictures are listed irrelevant.
        if (const auto auxiliary = format_end::pictureEnd(bytes, picture.offset)) end = std::max(*end, *auxiliary);
    }
    return end;
}

std::optional<std::size_t> FormatEnd::png(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return std::nullopt;
    std::size_t at = 8;
    // Twelve bytes frame each chunk: length, type and checksum, four each. The length counts the
    // data alone, so an empty IEND moves `at` by exactly 12. The loop's test also keeps the
    // subtraction below from wrapping.
    while (at + 12 <= bytes.size()) {
        const std::uint64_t length = format_end::bigEndian32(bytes, at);
        if (length > bytes.size() - at - 12) return std::nullopt;
        const bool last = bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' && bytes[at + 7] == 'D';
        at += 12 + static_cast<std::size_t>(length);
        if (last) return at;
    }
    return std::nullopt;
}

std::optional<std::size_t> FormatEnd::boxes(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        // What does not start like a box is where the file's data has ended.
        if (!std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                         format_end::isBoxTypeByte))
            break;
        std::uint64_t size = format_end::bigEndian32(bytes, at);
        if (size == 0) return bytes.size();  // the last box, to the end of the file
        if (size == 1) {
            if (at + 16 > bytes.size()) return std::nullopt;
            // A size of 1 means that the real one follows the type in 64 bits. The header is then
            // 16 bytes, and as the size includes the header, a smaller one cannot be a box.
            size = static_cast<std::uint64_t>(format_end::bigEndian32(bytes, at + 8)) << 32 | format_end::bigEndian32(bytes, at + 12);
            if (size < 16) break;
        } else if (size < 8) {
            break;
        }
        if (size > bytes.size() - at) return std::nullopt;  // cut short
        at += static_cast<std::size_t>(size);
    }
    // Not one whole box was passed, so this is no box file; otherwise `at` stands just past the
    // last good box.
    if (at == 0) return std::nullopt;
    return at;
}

std::optional<std::size_t> FormatEnd::tiff(std::span<const std::uint8_t> bytes) {
    format_end::TiffReader reader{bytes};
    if (bytes.size() < 8) return std::nullopt;
    if (bytes[0] == 'M' && bytes[1] == 'M')
        reader.little = false;
    else if (bytes[0] != 'I' || bytes[1] != 'I')
        return std::nullopt;
    // The header takes eight bytes: byte order, the number after it, and the first directory's
    // offset at byte 4.
    std::uint64_t end = 8;
    // Proves that a range lies in the file and moves `end` out to cover it. Later reads rely on
    // that proof.
    const auto reach = [&](std::uint64_t at, std::uint64_t length) {
        if (!reader.fits(at, length)) return false;
        end = std::max(end, at + length);
        return true;
    };
    std::vector<std::uint32_t> pending{reader.read(4, 4)};
    std::set<std::uint32_t> visited;
    std::size_t entriesSeen = 0;
    // The values of an entry: where they lie and how many of what size.
    struct Values {
        std::uint64_t at = 0;
        std::uint32_t count = 0;
        std::size_t size = 0;
        std::uint32_t operator()(const format_end::TiffReader& r, std::uint32_t i) const {
            return r.read(static_cast<std::size_t>(at) + i * size, static_cast<int>(size));
        }
    };
    while (!pending.empty()) {
        const std::uint32_t directory = pending.back();
        pending.pop_back();
        // Zero ends a chain of directories, and an offset seen before is dropped, so directories
        // that point at each other cannot keep the walk going.
        if (directory == 0 || !visited.insert(directory).second) continue;
        if (visited.size() > format_end::kMostDirectories) return std::nullopt;
        if (!reader.fits(directory, 2)) return std::nullopt;
        const std::uint32_t count = reader.read(directory, 2);
        entriesSeen += count;
        // A directory is a two-byte count, 12 bytes an entry and a four-byte link to the next: 3
        // entries take 42 bytes. Once this passes, the entry reads below and the link at the end
        // are in bounds.
        if (entriesSeen > format_end::kMostEntries || !reach(directory, 2 + 12ull * count + 4)) return std::nullopt;
        std::optional<Values> offsets[3], lengths[3];  // strips, tiles, the JPEG thumbnail
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t entry = directory + 2 + 12 * static_cast<std::size_t>(i);
            const std::uint32_t tag = reader.read(entry, 2);
            const std::size_t size = format_end::typeSize(reader.read(entry + 2, 2));
            const std::uint32_t number = reader.read(entry + 4, 4);
            if (size == 0) continue;  // a type of no known size holds nothing that is read
            const std::uint64_t length = static_cast<std::uint64_t>(size) * number;
            Values values{entry + 8, number, size};
            // Values of up to four bytes sit in the entry itself; longer ones leave their offset
            // there. Two shorts (4 bytes) are read in place, three (6 bytes) are looked up
            // elsewhere.
            if (length > 4) {
                values.at = reader.read(entry + 8, 4);
                if (!reach(values.at, length)) return std::nullopt;
            }
            // Offsets and lengths are whole numbers of at most four bytes; an entry of a wider type
            // (a rational, a double) is none of them.
            const bool piece = tag == 0x0111 || tag == 0x0117 || tag == 0x0144 || tag == 0x0145 || tag == 0x0201 ||
                               tag == 0x0202;
            if (piece && size > 4) continue;
            switch (tag) {
            case 0x0111: offsets[0] = values; break;
            case 0x0117: lengths[0] = values; break;
            case 0x0144: offsets[1] = values; break;
            case 0x0145: lengths[1] = values; break;
            case 0x0201: offsets[2] = values; break;
            case 0x0202: lengths[2] = values; break;
            case 0x014A: case 0x8769: case 0x8825: case 0xA005:
                // Directory offsets are taken from four-byte types alone. The values were reached
                // above, so reading all of them stays in the file.
                if (size != 4) break;
                for (std::uint32_t n = 0; n < number; ++n) pending.push_back(values(reader, n));
                break;
            default: break;
            }
        }
        // Waits until all entries are read, because a piece's offsets and lengths come in separate
        // entries. They are paired by index, up to the shorter list.
        for (int kind = 0; kind < 3; ++kind) {
            if (!offsets[kind] || !lengths[kind]) continue;
            const auto n = std::min(offsets[kind]->count, lengths[kind]->count);
            for (std::uint32_t piece = 0; piece < n; ++piece) {
                if (!reach((*offsets[kind])(reader, piece), (*lengths[kind])(reader, piece))) return std::nullopt;
            }
        }
        pending.push_back(reader.read(directory + 2 + 12 * static_cast<std::size_t>(count), 4));
    }
    return static_cast<std::size_t>(end);
}

}  // namespace host
