/*
 * Finds a resource's type, shown pixel size and depth flag by walking the container's bytes
 * directly. The type is settled first, from the content and failing that from the file name's
 * extension, and inspect() then picks the size reader for that type, turns the size by the
 * recorded orientation and clamps it to int. The big-endian helpers do not check bounds, so the
 * readers test the length before calling them, while Tiff checks inside its own accessors. Damaged
 * data stops a walk where it stands and leaves whatever was found so far. Movies take another way,
 * through a probe of the file on disk.
 */
#include "platform/photos/ResourceInspector.h"

#include "platform/imaging/HeifBoxEditor.h"

#include "platform/foundation/URL.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/JpegAuxiliaryImages.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/media/MovieProbe.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace photos {

namespace resource_inspector {

using Bytes = std::span<const std::uint8_t>;

// Zero in both fields means that no size was found; the readers return it instead of an error.
struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// EXIF orientations 5 to 8 turn the picture by a quarter.
bool turnsQuarter(int orientation) { return orientation >= 5 && orientation <= 8; }

// Big-endian and unchecked: the caller must know that at + 1 is inside the data. The bytes 01 2C
// give 300.
std::uint32_t be16(Bytes b, std::size_t at) { return (static_cast<std::uint32_t>(b[at]) << 8) | b[at + 1]; }

std::uint32_t be32(Bytes b, std::size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }

bool startsWith(Bytes b, std::initializer_list<std::uint8_t> prefix) {
    return b.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b.begin());
}

// Checks the bounds itself, so it may be asked about an offset near or past the end, where it
// answers false. Only the first four characters of the type are compared.
bool hasType(Bytes b, std::size_t at, const char* type) {
    if (at + 4 > b.size()) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (b[at + i] != static_cast<std::uint8_t>(type[i])) return false;
    }
    return true;
}

// --- TIFF (and DNG, and the EXIF block of JPEG) ---

class Tiff {
public:
    // The byte order must be known before the first IFD offset is read, because u32() depends on
    // little_. A wrong mark or fewer than 8 bytes leaves valid_ false; entries() then gives an
    // empty list and every lookup finds nothing.
    explicit Tiff(Bytes b) : b_(b) {
        if (startsWith(b, {'I', 'I', 42, 0})) {
            little_ = true;
        } else if (!startsWith(b, {'M', 'M', 0, 42})) {
            return;
        }
        if (b.size() >= 8) {
            valid_ = true;
            firstIFD_ = u32(4);
        }
    }

    bool valid() const { return valid_; }
    std::uint32_t firstIFD() const { return firstIFD_; }

    // Keeps the offset of the value field, not a value: depending on type and count, those four
    // bytes hold the value itself or the offset of where the values are.
    struct Entry {
        std::uint16_t tag;
        std::uint16_t type;
        std::uint32_t count;
        std::size_t valueAt;  // where the value field is
    };

    // A directory is a 2-byte count followed by 12-byte entries: tag, type, count and value field
    // at 0, 2, 4 and 8. With the directory at 8, the second entry starts at 8 + 2 + 12 = 22.
    // Offset 0 means no directory, and a directory cut short gives the entries that fit whole.
    std::vector<Entry> entries(std::uint32_t ifd) const {
        std::vector<Entry> list;
        if (!valid_ || ifd == 0 || static_cast<std::size_t>(ifd) + 2 > b_.size()) return list;
        const std::uint32_t count = u16(ifd);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = ifd + 2 + 12 * static_cast<std::size_t>(i);
            if (at + 12 > b_.size()) break;
            list.push_back(Entry{static_cast<std::uint16_t>(u16(at)), static_cast<std::uint16_t>(u16(at + 2)),
                                 u32(at + 4), at + 8});
        }
        return list;
    }

    // The first value of a SHORT or LONG entry.
    std::optional<std::uint32_t> number(const Entry& entry) const {
        if (entry.count == 0) return std::nullopt;
        // A SHORT fills only the first two bytes of the field. Reading four would be wrong in
        // big-endian files: 00 06 00 00 is 6 as a SHORT but 393216 as a LONG.
        if (entry.type == 3) return u16(entry.valueAt);
        if (entry.type == 4 || entry.type == 13) return u32(entry.valueAt);
        return std::nullopt;
    }

    // Every value of a LONG (or IFD) entry.
    std::vector<std::uint32_t> numbers(const Entry& entry) const {
        std::vector<std::uint32_t> values;
        if (entry.type != 4 && entry.type != 13) return values;
        // One LONG fits in the value field; with two or more, the field holds the offset of the
        // list instead.
        const std::size_t at = entry.count <= 1 ? entry.valueAt : u32(entry.valueAt);
        // The count comes from the file, so at most 64 values are taken however large it claims to
        // be.
        for (std::uint32_t i = 0; i < entry.count && i < 64; ++i) {
            if (at + 4 * (static_cast<std::size_t>(i) + 1) > b_.size()) break;
            values.push_back(u32(at + 4 * static_cast<std::size_t>(i)));
        }
        return values;
    }

    // The first entry with the tag decides. If its type is one number() cannot read, the result is
    // empty, just as when the tag is absent, so callers give their default with value_or.
    std::optional<std::uint32_t> find(std::uint32_t ifd, std::uint16_t tag) const {
        for (const auto& entry : entries(ifd)) {
            if (entry.tag == tag) return number(entry);
        }
        return std::nullopt;
    }

    bool has(std::uint32_t ifd, std::uint16_t tag) const {
        const auto list = entries(ifd);
        return std::any_of(list.begin(), list.end(), [tag](const Entry& e) { return e.tag == tag; });
    }

    // Tags 256 and 257 are the width and the height; a missing one reads as 0.
    Size size(std::uint32_t ifd) const {
        return Size{find(ifd, 256).value_or(0), find(ifd, 257).value_or(0)};
    }

    // The full-resolution image: IFD 0, unless it is a reduced one and a sub-IFD holds the main.
    Size mainImageSize() const {
        const std::uint32_t first = firstIFD_;
        // Tag 254 tells the kind of picture, with 0 or no tag meaning full resolution. A DNG
        // commonly keeps a thumbnail in IFD 0 and lists the main picture among the sub-IFDs of tag
        // 330.
        if (find(first, 254).value_or(0) != 0) {
            for (const auto& entry : entries(first)) {
                if (entry.tag != 330) continue;
                for (std::uint32_t sub : numbers(entry)) {
                    if (find(sub, 254).value_or(0) == 0) return size(sub);
                }
            }
        }
        // Also reached when IFD 0 is a reduced picture but no sub-IFD qualifies: a small size is
        // preferred to none.
        return size(first);
    }

private:
    // Reading past the end gives 0 rather than failing. As entries() refuses offset 0, a pointer
    // read from outside the data ends the lookup there.
    std::uint32_t u16(std::size_t at) const {
        if (at + 2 > b_.size()) return 0;
        return little_ ? (static_cast<std::uint32_t>(b_[at + 1]) << 8) | b_[at] : be16(b_, at);
    }
    std::uint32_t u32(std::size_t at) const {
        if (at + 4 > b_.size()) return 0;
        return little_ ? (u16(at + 2) << 16) | u16(at) : be32(b_, at);
    }

    // A view, not a copy: the bytes must outlive the Tiff.
    Bytes b_;
    bool little_ = false;
    bool valid_ = false;
    std::uint32_t firstIFD_ = 0;
};

// Swaps the sides only for a quarter turn: 4000 × 3000 with orientation 6 becomes 3000 × 4000,
// while orientation 3, a half turn, leaves it alone.
Size oriented(Size size, int orientation) {
    return turnsQuarter(orientation) ? Size{size.height, size.width} : size;
}

// --- JPEG ---

Size jpegSize(Bytes b) {
    Size size;
    int orientation = 1;
    // Skips the two bytes of the start-of-image marker.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) break;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // These markers stand alone with no length after them, so reading one would take the
        // following marker for a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker's. A length of 16 means 14 bytes
        // of contents and a step of 18 to the next marker; below 2 it is impossible and the walk
        // stops.
        const std::size_t length = be16(b, at + 2);
        if (length < 2) break;
        const std::size_t body = at + 4;
        // Cut to what the data really holds, so that a truncated Exif segment can still be
        // searched.
        const std::size_t segment = std::min(length - 2, b.size() - body);
        if (marker == 0xE1 && segment > 6 && hasType(b, body, "Exif") && b[body + 4] == 0 &&
            b[body + 5] == 0) {
            // Offsets inside the Exif block count from its TIFF header, so the view has to begin
            // just after the six bytes "Exif", 0, 0.
            const Tiff exif(b.subspan(body + 6, segment - 6));
            if (exif.valid()) orientation = static_cast<int>(exif.find(exif.firstIFD(), 274).value_or(1));
        }
        // C4, C8 and CC lie within the range of frame markers but are not frame headers; taking a
        // Huffman table (C4) for one would give a nonsense size.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (body + 5 > b.size()) break;
            // The frame header holds one byte of precision, then the height, then the width, hence
            // the offsets 1 and 3 in reverse order. The walk ends here, so an orientation counts
            // only if its Exif segment comes before the frame.
            size = Size{be16(b, body + 3), be16(b, body + 1)};
            break;
        }
        if (marker == 0xDA) break;  // the scan: no frame header before it
        at += 2 + length;
    }
    return oriented(size, orientation);
}

// --- ISO base media (HEIF, QuickTime, MPEG-4) ---

struct Box {
    std::size_t start;  // of the contents
    std::size_t end;
    std::array<char, 5> type{};
    bool is(const char* name) const { return std::equal(name, name + 4, type.begin()); }
};

// The boxes found between `from` and `to`.
std::vector<Box> boxes(Bytes b, std::size_t from, std::size_t to) {
    std::vector<Box> list;
    std::size_t at = from;
    // The cap on the list bounds the work on data made of very many tiny boxes.
    while (at + 8 <= to && list.size() < 4096) {
        std::uint64_t size = be32(b, at);
        std::size_t header = 8;
        // A size of 1 says that the real size is a 64-bit number after the type, which moves the
        // contents from 8 to 16 bytes in.
        if (size == 1) {
            if (at + 16 > to) break;
            size = (static_cast<std::uint64_t>(be32(b, at + 8)) << 32) | be32(b, at + 12);
            header = 16;
        } else if (size == 0) {
            // A size of 0 means that the box runs to the end of its container.
            size = to - at;
        }
        // The size includes the header, so a smaller one could keep the walk from advancing, and a
        // larger one than the space left would let a child reach outside its parent. Boxes already
        // read are kept.
        if (size < header || size > to - at) break;
        Box box{at + header, at + static_cast<std::size_t>(size), {}};
        for (std::size_t i = 0; i < 4; ++i) box.type[i] = static_cast<char>(b[at + 4 + i]);
        list.push_back(box);
        at = box.end;
    }
    return list;
}

// Searches one level only and returns the first match. To go deeper, pass the found box's start
// and end as the next range, adding 4 to the start for a full box.
std::optional<Box> child(Bytes b, std::size_t from, std::size_t to, const char* type) {
    for (const auto& box : boxes(b, from, to)) {
        if (box.is(type)) return box;
    }
    return std::nullopt;
}

// The size hangs on the primary item: pitm names that item, ipma lists the numbers of its
// properties, and ipco holds the properties themselves. If a link of this chain is missing or too
// short, the size is 0 × 0.
Size heifSize(Bytes b) {
    const auto meta = child(b, 0, b.size(), "meta");
    if (!meta || meta->start + 4 > meta->end) return {};
    const std::size_t metaStart = meta->start + 4;  // a full box: version and flags first
    const auto pitm = child(b, metaStart, meta->end, "pitm");
    const auto iprp = child(b, metaStart, meta->end, "iprp");
    if (!pitm || !iprp || pitm->start + 6 > pitm->end) return {};
    // Version 0 of pitm stores the item number in 16 bits, later ones in 32.
    const bool wideItem = b[pitm->start] != 0;
    if (wideItem && pitm->start + 8 > pitm->end) return {};
    const std::uint32_t primary = wideItem ? be32(b, pitm->start + 4) : be16(b, pitm->start + 4);

    const auto ipco = child(b, iprp->start, iprp->end, "ipco");
    const auto ipma = child(b, iprp->start, iprp->end, "ipma");
    if (!ipco || !ipma || ipma->start + 8 > ipma->end) return {};
    const std::vector<Box> properties = boxes(b, ipco->start, ipco->end);

    // The primary item's property indices, counted from 1.
    const std::uint8_t version = b[ipma->start];
    // The lowest flag bit says whether each property index takes two bytes or one.
    const bool wideIndex = (b[ipma->start + 3] & 1) != 0;
    std::vector<std::uint32_t> indices;
    std::size_t at = ipma->start + 4;
    const std::uint32_t entries = be32(b, at);
    at += 4;
    for (std::uint32_t e = 0; e < entries && at < ipma->end; ++e) {
        const std::size_t idSize = version < 1 ? 2 : 4;
        if (at + idSize + 1 > ipma->end) break;
        const std::uint32_t item = idSize == 2 ? be16(b, at) : be32(b, at);
        at += idSize;
        const std::uint8_t count = b[at++];
        // The associations of other items are stepped through too, since the next entry's position
        // is known only after them.
        for (std::uint8_t a = 0; a < count; ++a) {
            std::uint32_t index = 0;
            if (wideIndex) {
                if (at + 2 > ipma->end) break;
                index = be16(b, at) & 0x7FFF;
                at += 2;
            } else {
                if (at + 1 > ipma->end) break;
                // The top bit marks a property as essential and is not part of the index: 0x83
                // refers to property 3.
                index = b[at] & 0x7F;
                at += 1;
            }
            if (item == primary) indices.push_back(index);
        }
    }

    Size size;
    std::optional<Size> coded;
    bool quarterTurn = false;
    for (std::uint32_t index : indices) {
        // Index 0 stands for no property, and one past the end of ipco comes from damaged data;
        // both are passed over. The rest count from 1, hence the subtraction below.
        if (index == 0 || index > properties.size()) continue;
        const Box& property = properties[index - 1];
        if (property.is("ispe") && property.start + 12 <= property.end) {
            size = Size{be32(b, property.start + 4), be32(b, property.start + 8)};
        } else if (property.is("irot") && property.start + 1 <= property.end) {
            // The low two bits count quarter turns, and only 1 and 3 swap the sides. The turn is
            // just noted here and applied at the end, so the order of the properties does not
            // matter.
            quarterTurn = (b[property.start] & 3) % 2 == 1;
        } else if (property.is("hvcC")) {
            // The coded size itself: files of earlier versions gave ispe turned already.
            const foundation::Bytes configuration(b.begin() + static_cast<std::ptrdiff_t>(property.start),
                                                  b.begin() + static_cast<std::ptrdiff_t>(property.end));
            if (const auto codedSize = imaging::HeifBoxEditor::codedSize(configuration))
                coded = Size{codedSize->first, codedSize->second};
        }
    }
    // A clean aperture would crop the coded picture; without one, it is the picture.
    const bool cropped = std::any_of(indices.begin(), indices.end(), [&](std::uint32_t index) {
        return index > 0 && index <= properties.size() && properties[index - 1].is("clap");
    });
    // Replacing the size before the turn avoids turning twice: where ispe already says 3024 ×
    // 4032, a coded size of 4032 × 3024 with one quarter turn still comes out as 3024 × 4032.
    if (coded && !cropped) size = *coded;
    return quarterTurn ? Size{size.height, size.width} : size;
}

// --- PNG ---

// The orientation of a PNG's eXIf chunk (files of earlier versions were stored turned behind
// one); 1 without one.
int pngOrientation(Bytes b) {
    // Chunks follow the 8-byte signature. Each has a 4-byte length, a 4-byte type, its data and a
    // 4-byte checksum, so 12 bytes on top of the length.
    std::size_t at = 8;
    while (at + 12 <= b.size()) {
        const std::size_t length = be32(b, at);
        // The loop condition guarantees at least 12 bytes from here, so the subtraction cannot
        // wrap below zero.
        if (length > b.size() - at - 12) break;
        if (hasType(b, at + 4, "eXIf")) {
            const Tiff tiff(b.subspan(at + 8, length));
            return tiff.valid() ? static_cast<int>(tiff.find(tiff.firstIFD(), 274).value_or(1)) : 1;
        }
        // The search stops at the picture data, so an eXIf chunk placed after it is not seen and
        // the orientation stays 1.
        if (hasType(b, at + 4, "IDAT") || hasType(b, at + 4, "IEND")) break;
        at += length + 12;
    }
    return 1;
}

// Whether the file holds a depth map: an auxiliary picture whose type names depth.
bool heifHasDepth(Bytes b) {
    const auto meta = child(b, 0, b.size(), "meta");
    if (!meta || meta->start + 4 > meta->end) return false;
    const auto iprp = child(b, meta->start + 4, meta->end, "iprp");
    if (!iprp) return false;
    const auto ipco = child(b, iprp->start, iprp->end, "ipco");
    if (!ipco) return false;
    // Looks at every property in the file, without asking which item it belongs to: one auxiliary
    // type naming depth is enough.
    for (const auto& property : boxes(b, ipco->start, ipco->end)) {
        if (!property.is("auxC") || property.start + 4 >= property.end) continue;
        // A full box: version and flags, then the type as text ending in a zero.
        const auto* text = reinterpret_cast<const char*>(b.data() + property.start + 4);
        // The text may lack its closing zero in damaged data, so the length is bounded by the end
        // of the box.
        const std::string_view type(text, strnlen(text, property.end - property.start - 4));
        if (type == "urn:mpeg:hevc:2015:auxid:2" || type == "urn:mpeg:mpegB:cicp:systems:auxiliary:depth") return true;
    }
    return false;
}

// Whether the still's Exif block says it was rendered with a depth effect (custom rendered 8), as
// the camera marks a portrait whose file holds no depth map.
bool markedPortrait(Bytes b) {
    constexpr std::int64_t kPortrait = 8;
    // Copies the whole resource to build an image source. If that fails, or a step on the way to
    // the tag is missing, the answer is false rather than an error.
    const auto source = imaging::ImageSource::create(foundation::Bytes(b.begin(), b.end())).valueOr(nullptr);
    if (!source) return false;
    const auto properties = source->properties(0);
    const foundation::Value* exif = properties ? properties->find(imaging::property::exif::dictionary) : nullptr;
    const foundation::Value* rendered =
        exif && exif->ifDictionary() ? exif->ifDictionary()->find(imaging::property::exif::customRendered) : nullptr;
    return rendered && rendered->type() == foundation::Value::Type::Int && rendered->intValue() == kPortrait;
}

// The characters go through unsigned char because std::tolower is undefined for negative values,
// which bytes above 127 can be as plain char.
std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Only the text after the last dot counts: "a.b.HEIC" is looked up as "heic". No dot or an
// extension not in the table gives the unknown type.
std::string typeFromExtension(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return imaging::type::unknownData;
    const auto type = imaging::type::fileTypeForExtension(lower(fileName.substr(dot + 1)));
    return type ? imaging::type::facts(*type).identifier : imaging::type::unknownData;
}

// Sizes from the file can use all 32 bits, and anything above 0x7FFFFFFF would not fit in the int
// fields of Result.
std::uint32_t clampToInt(std::uint32_t value) { return std::min<std::uint32_t>(value, 0x7FFFFFFF); }

}  // namespace resource_inspector

// Recognised content wins over the name, so a wrong extension matters only when the bytes
// themselves say nothing.
std::string ResourceInspector::typeOf(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    if (const auto type = imaging::type::sniffFileType(bytes)) return imaging::type::facts(*type).identifier;
    return resource_inspector::typeFromExtension(fileName);
}

ResourceInspector::Result ResourceInspector::inspect(std::span<const std::uint8_t> bytes,
                                                     std::string_view fileName) {
    Result result;
    result.typeIdentifier = typeOf(bytes, fileName);
    const std::string& type = result.typeIdentifier;
    resource_inspector::Size size;
    const auto fileType = imaging::type::fileType(type);
    // A type without a known file type skips the switch and keeps the size 0 × 0.
    if (fileType) switch (*fileType) {
        case imaging::FileType::jpeg: {
            size = resource_inspector::jpegSize(bytes);
            // A depth map rides after the picture, listed in its index of pictures.
            const auto auxiliaries = imaging::JpegAuxiliaryImages::find(bytes);
            result.depthEffect = std::any_of(auxiliaries.begin(), auxiliaries.end(), [](const auto& picture) {
                return picture.type == imaging::JpegAuxiliaryImages::kDepthType;
            });
            // The depth map is looked for first, since finding one spares the copy and parse in
            // markedPortrait().
            result.depthEffect = result.depthEffect || resource_inspector::markedPortrait(bytes);
            break;
        }
        case imaging::FileType::png:
            // IHDR is the first chunk: after the signature (8 bytes) and its length (4) the type
            // sits at 12, the width at 16 and the height at 20, which makes 24 bytes the least
            // that will do.
            if (bytes.size() >= 24 && resource_inspector::hasType(bytes, 12, "IHDR"))
                size = resource_inspector::oriented(
                    resource_inspector::Size{resource_inspector::be32(bytes, 16), resource_inspector::be32(bytes, 20)},
                    resource_inspector::pngOrientation(bytes));
            break;
        case imaging::FileType::tiff:
        case imaging::FileType::dng: {
            const resource_inspector::Tiff tiff(bytes);
            // The orientation is taken from IFD 0 even when the size came from a sub-IFD.
            size = resource_inspector::oriented(tiff.mainImageSize(),
                                                static_cast<int>(tiff.find(tiff.firstIFD(), 274).value_or(1)));
            break;
        }
        case imaging::FileType::heic:
        case imaging::FileType::heif:
            size = resource_inspector::heifSize(bytes);
            result.depthEffect = resource_inspector::heifHasDepth(bytes) || resource_inspector::markedPortrait(bytes);
            break;
        // A movie's size is read from the file (inspectMovie).
        case imaging::FileType::quickTimeMovie:
        case imaging::FileType::mpeg4: break;
    }
    result.pixelWidth = static_cast<int>(resource_inspector::clampToInt(size.width));
    result.pixelHeight = static_cast<int>(resource_inspector::clampToInt(size.height));
    return result;
}

ResourceInspector::Movie ResourceInspector::inspectMovie(const std::filesystem::path& file) {
    const auto probe = media::MovieProbe::probe(foundation::URL::fileURL(file));
    Movie movie;
    if (!probe.ok()) return movie;
    // An infinite, negative or NaN duration is recorded as 0, so callers can add and compare
    // lengths freely.
    movie.duration = std::isfinite(probe.duration) && probe.duration > 0 ? probe.duration : 0;
    movie.pixelWidth = probe.displayWidth();
    movie.pixelHeight = probe.displayHeight();
    return movie;
}

std::string ResourceInspector::extensionFor(std::string_view typeIdentifier) {
    const auto type = imaging::type::fileType(typeIdentifier);
    return std::string(type ? imaging::type::facts(*type).extension : imaging::type::unknownDataExtension);
}

}  // namespace photos
