/*
 * Reads and rewrites the nested boxes of a HEIF file held in memory: brands, item properties,
 * references, locations and grids of tiles. Small helpers read big-endian fields and box headers,
 * the next layer parses or rebuilds one kind of box, and the public methods combine them. Helpers
 * throw Malformed, which the public methods turn into a failure or an empty optional. The editing
 * methods build their result in a separate buffer and assign it to the caller's file as the last
 * step, so a failed edit leaves the file as it was. Item locations are absolute file offsets, so
 * an edit that changes the size of anything before the item data must also correct the location
 * box.
 */
#include "platform/imaging/HeifBoxEditor.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace imaging {

namespace heif_box_editor {

using foundation::Bytes;

// Any structural surprise throws, and the public function turns it into a message.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The value is gathered from the highest byte down: 01 02 gives 258. A size of 0 yields 0 without
// touching the data, which the location box readers rely on, as that box may declare fields of no
// width.
std::uint64_t readBig(std::span<const std::uint8_t> data, std::size_t at, int size) {
    if (size < 0 || at + static_cast<std::size_t>(size) > data.size()) throw Malformed("the file ends inside a box");
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | data[at + static_cast<std::size_t>(i)];
    return value;
}

// The bytes must exist already, since only the value is checked against the field, not the
// position against the buffer. Writing 70000 into 2 bytes throws, because 70000 >> 16 is 1. The
// test leaves out sizes of 8 and more, where the shift would be as wide as the value or wider.
void writeBig(Bytes& data, std::size_t at, int size, std::uint64_t value) {
    if (size < 8 && (value >> (8 * size)) != 0) throw Malformed("an offset no longer fits its field");
    for (int i = size - 1; i >= 0; --i, value >>= 8) data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
}

// Grows the buffer first, so that writeBig has its bytes to fill. A value too large for the field
// throws from there, which is how several callers refuse counts and item numbers that do not fit.
void appendBig(Bytes& data, int size, std::uint64_t value) {
    data.resize(data.size() + static_cast<std::size_t>(size));
    writeBig(data, data.size() - static_cast<std::size_t>(size), size, value);
}

// A box is described by positions only and holds none of its bytes. The positions count from the
// start of the buffer it was read from, so using it with another buffer needs `start` moved
// accordingly, as removeDuplicateBrands does.
struct Box {
    std::size_t start = 0;   // first byte of the box
    std::size_t header = 0;  // size of the size and type fields
    std::size_t size = 0;    // whole box
    std::string type;
    std::size_t end() const { return start + size; }
    std::size_t body() const { return start + header; }
};

// Reads a box's header at `at`; `limit` is the end of the container, which the box may not pass.
Box readBox(std::span<const std::uint8_t> data, std::size_t at, std::size_t limit) {
    Box box;
    box.start = at;
    std::uint64_t size = readBig(data, at, 4);
    box.type.assign(reinterpret_cast<const char*>(data.data() + at + 4), 4);
    box.header = 8;
    // A size field of 1 says that the real size follows the type in 8 bytes, making the header 16
    // bytes long. A size field of 0 means that the box runs to the end of its container.
    if (size == 1) {
        size = readBig(data, at + 8, 8);
        box.header = 16;
    } else if (size == 0) {
        size = limit - at;
    }
    if (size < box.header || at + size > limit) throw Malformed("a box overruns its container");
    box.size = static_cast<std::size_t>(size);
    return box;
}

// Lists the boxes lying end to end between two positions, without going into them. Fewer than 8
// bytes left over at the end cannot hold a header and are ignored; a box that cannot be read
// throws, where leadingChildren would stop.
std::vector<Box> children(std::span<const std::uint8_t> data, std::size_t from, std::size_t to) {
    std::vector<Box> boxes;
    while (from + 8 <= to) {
        boxes.push_back(readBox(data, from, to));
        from = boxes.back().end();
    }
    return boxes;
}

// Takes the header along with the body, so the copy can be put into another container unchanged.
Bytes copyOf(std::span<const std::uint8_t> data, const Box& box) {
    return Bytes(data.begin() + static_cast<std::ptrdiff_t>(box.start), data.begin() + static_cast<std::ptrdiff_t>(box.end()));
}

// A box with a fresh 32-bit size field.
Bytes makeBox(const char* type, const Bytes& body) {
    Bytes box(body.size() + 8);
    // The size counts the 8 header bytes too: a body of 12 bytes gives 20. A box too large for 32
    // bits throws here, as this function writes no 64-bit form.
    writeBig(box, 0, 4, box.size());
    std::copy(type, type + 4, box.begin() + 4);
    std::copy(body.begin(), body.end(), box.begin() + 8);
    return box;
}

// The item information box with the item's infe marked hidden.
Bytes hideItem(std::span<const std::uint8_t> data, const Box& iinf, std::uint32_t item) {
    Bytes out = copyOf(data, iinf);
    const int version = data[iinf.body()];
    // The entries start after 4 bytes of version and flags and the entry count, which takes 2
    // bytes in version 0 and 4 in later ones.
    const std::size_t entries = iinf.body() + 4 + (version == 0 ? 2 : 4);
    bool found = false;
    for (const Box& infe : children(data, entries, iinf.end())) {
        if (infe.type != "infe") continue;
        const int infeVersion = data[infe.body()];
        // Entries before version 2 are laid out differently and are passed over. Version 2 has a
        // 16-bit item number, version 3 a 32-bit one.
        if (infeVersion < 2) continue;
        const std::uint64_t id = readBig(data, infe.body() + 4, infeVersion == 2 ? 2 : 4);
        if (id != item) continue;
        // The flags are the three bytes after the version, and the hidden bit is the lowest of the
        // last one. The position is taken from the start of iinf because `out` holds just that
        // box. Setting a bit changes no size, so the headers around it stay right.
        out[infe.body() + 3 - iinf.start] |= 0x01;  // flags: hidden
        found = true;
    }
    if (!found) throw Malformed("the auxiliary item has no item information");
    return out;
}

// The properties box with auxC added to the container and associated with the item.
Bytes addAuxiliaryProperty(std::span<const std::uint8_t> data, const Box& iprp, std::uint32_t item, const std::string& auxType) {
    Bytes body;
    // Set when the container (ipco) is met and used when the associations (ipma) are, so ipco has
    // to come first among the children.
    std::optional<std::size_t> propertyIndex;
    for (const Box& child : children(data, iprp.body(), iprp.end())) {
        if (child.type == "ipco") {
            Bytes ipcoBody(data.begin() + static_cast<std::ptrdiff_t>(child.body()),
                           data.begin() + static_cast<std::ptrdiff_t>(child.end()));
            const std::size_t count = children(data, child.body(), child.end()).size();
            // The body of auxC is version and flags, then the type as a string ended by a zero
            // byte.
            Bytes auxC = {0, 0, 0, 0};  // version and flags
            auxC.insert(auxC.end(), auxType.begin(), auxType.end());
            auxC.push_back(0);
            const Bytes property = makeBox("auxC", auxC);
            ipcoBody.insert(ipcoBody.end(), property.begin(), property.end());
            // Associations count properties from 1, and the new one goes last: a container of 4
            // properties gives it number 5. The existing numbers stay valid because nothing is put
            // before them.
            propertyIndex = count + 1;
            const Bytes ipco = makeBox("ipco", ipcoBody);
            body.insert(body.end(), ipco.begin(), ipco.end());
        } else if (child.type == "ipma") {
            if (!propertyIndex) throw Malformed("the property associations come before the properties");
            const int version = data[child.body()];
            // The lowest flag bit tells whether an association takes 2 bytes or 1. In both forms
            // the top bit marks it essential and the rest is the property's number.
            const bool wideIndices = (data[child.body() + 3] & 0x01) != 0;
            const int idSize = version < 1 ? 2 : 4;
            // A one-byte association has 7 bits for the number. Number 128 would be written as
            // 0x80, which reads back as an essential association with property 0.
            if (!wideIndices && *propertyIndex > 0x7F) throw Malformed("too many properties for the association box");
            std::size_t at = child.body() + 4;
            const std::uint64_t entryCount = readBig(data, at, 4);
            at += 4;
            // These 8 bytes are version, flags and entry count. The count is copied as it was and
            // raised further down if the item needs an entry of its own.
            Bytes ipmaBody(data.begin() + static_cast<std::ptrdiff_t>(child.body()),
                           data.begin() + static_cast<std::ptrdiff_t>(child.body() + 8));
            bool found = false;
            for (std::uint64_t i = 0; i < entryCount; ++i) {
                const std::uint64_t id = readBig(data, at, idSize);
                const std::uint64_t associations = readBig(data, at + static_cast<std::size_t>(idSize), 1);
                // With 2-byte item numbers, one-byte associations and 3 of them, an entry takes 2
                // + 1 + 3 = 6 bytes.
                const std::size_t entrySize = static_cast<std::size_t>(idSize) + 1 + associations * (wideIndices ? 2 : 1);
                // Reading the entry's last byte makes readBig throw if the entry runs past the
                // data, before the iterators below are formed from the same positions.
                readBig(data, at + entrySize - 1, 1);  // bounds
                Bytes entry(data.begin() + static_cast<std::ptrdiff_t>(at),
                            data.begin() + static_cast<std::ptrdiff_t>(at + entrySize));
                if (id == item) {
                    // The number of associations is a single byte, so a count of 255 cannot be
                    // raised by one.
                    if (associations == 0xFF) throw Malformed("the auxiliary item has too many properties");
                    entry[static_cast<std::size_t>(idSize)] = static_cast<std::uint8_t>(associations + 1);
                    appendBig(entry, wideIndices ? 2 : 1, *propertyIndex);  // not essential
                    found = true;
                }
                ipmaBody.insert(ipmaBody.end(), entry.begin(), entry.end());
                at += entrySize;
            }
            // An item that had no properties so far gets a new entry with one association. An item
            // number too large for the box's field width makes appendBig throw.
            if (!found) {
                appendBig(ipmaBody, idSize, item);
                appendBig(ipmaBody, 1, 1);
                appendBig(ipmaBody, wideIndices ? 2 : 1, *propertyIndex);
                // The entry count sits at byte 4 of the body, just after version and flags.
                writeBig(ipmaBody, 4, 4, entryCount + 1);
            }
            const Bytes ipma = makeBox("ipma", ipmaBody);
            body.insert(body.end(), ipma.begin(), ipma.end());
        } else {
            const Bytes other = copyOf(data, child);
            body.insert(body.end(), other.begin(), other.end());
        }
    }
    if (!propertyIndex) throw Malformed("the file has no item properties");
    return makeBox("iprp", body);
}

// Builds the reference that says item `from` is an auxiliary image of item `to`. With 16-bit
// numbers it takes 14 bytes: the 8-byte header, the source, a count of 1 and the target. `version`
// is that of the enclosing iref, which fixes the width of the numbers.
Bytes auxiliaryReference(int version, std::uint32_t from, std::uint32_t to) {
    const int idSize = version == 0 ? 2 : 4;
    if (idSize == 2 && (from > 0xFFFF || to > 0xFFFF)) throw Malformed("item numbers too large for the reference box");
    Bytes body;
    appendBig(body, idSize, from);
    appendBig(body, 2, 1);
    appendBig(body, idSize, to);
    return makeBox("auxl", body);
}

// Adds `delta` to the file offsets of item data that lies at or after `from` (an offset in the
// file as it was).
void shiftItemLocations(Bytes& meta, const Box& iloc, std::size_t from, std::int64_t delta) {
    // `meta` is the buffer that holds the location box, and `iloc` must be given in that buffer's
    // positions. The item offsets inside, like `from`, are positions in the whole file. The fields
    // are patched in place, so the box keeps its size.
    std::size_t at = iloc.body();
    const int version = meta[at];
    at += 4;
    // The field widths are packed as half bytes: 0x44 means that offsets and lengths take 4 bytes
    // each. The second byte holds the width of the base offset and, from version 1 on, that of the
    // extent index.
    const int offsetSize = meta[at] >> 4;
    const int lengthSize = meta[at] & 0x0F;
    const int baseOffsetSize = meta[at + 1] >> 4;
    const int indexSize = version >= 1 ? (meta[at + 1] & 0x0F) : 0;
    at += 2;
    const int countSize = version < 2 ? 2 : 4;
    const std::uint64_t items = readBig(meta, at, countSize);
    at += static_cast<std::size_t>(countSize);
    // Offsets are compared as they stood before the edit. With `from` 1000 and `delta` -8, an
    // offset of 1200 becomes 1192 while one of 500 stays.
    auto shifted = [&](std::uint64_t offset) {
        return offset >= from ? static_cast<std::uint64_t>(static_cast<std::int64_t>(offset) + delta) : offset;
    };
    for (std::uint64_t i = 0; i < items; ++i) {
        at += static_cast<std::size_t>(version < 2 ? 2 : 4);  // item_ID
        int constructionMethod = 0;
        if (version >= 1) {
            // The low 4 bits tell what the offsets count from: 0 is the file, 1 the item data box.
            // Version 0 has no such field and means the file.
            constructionMethod = static_cast<int>(readBig(meta, at, 2) & 0x0F);
            at += 2;
        }
        const std::uint64_t dataReference = readBig(meta, at, 2);
        at += 2;
        const std::size_t baseAt = at;
        const std::uint64_t base = readBig(meta, at, baseOffsetSize);
        at += static_cast<std::size_t>(baseOffsetSize);
        const std::uint64_t extents = readBig(meta, at, 2);
        at += 2;
        // Offsets into the item data box are relative to that box and stay right when it moves
        // with the metadata, and data with a data reference is left alone as well. The loop still
        // steps through such items' fields to reach the next item.
        const bool inFile = constructionMethod == 0 && dataReference == 0;
        // Data positions are the base offset plus the extent offsets: move the base when there
        // is one, the extents otherwise.
        const bool moveBase = inFile && base > 0;
        // Moving both would count the shift twice. With base 5000, extents at 0 and 300 and a
        // shift of 40, the base becomes 5040 and the data is found at 5040 and 5340.
        if (moveBase) writeBig(meta, baseAt, baseOffsetSize, shifted(base));
        for (std::uint64_t e = 0; e < extents; ++e) {
            at += static_cast<std::size_t>(indexSize);
            const std::uint64_t offset = readBig(meta, at, offsetSize);
            // Offset fields may have a width of 0, in which case there is nothing to patch.
            if (inFile && !moveBase && offsetSize > 0) writeBig(meta, at, offsetSize, shifted(offset));
            at += static_cast<std::size_t>(offsetSize + lengthSize);
        }
    }
}


// Reads the bits of an HEVC parameter set, emulation-prevention bytes taken out.
class BitReader {
public:
    // Takes the bytes over, so a reader does not depend on the file's buffer staying alive.
    explicit BitReader(Bytes rbsp) : data_(std::move(rbsp)) {}

    // In a NAL unit a byte 3 is inserted after two zero bytes so that the data cannot look like a
    // start code. Dropping it restores the coded bits: 00 00 03 01 becomes 00 00 01. The unit's
    // own 2-byte header is kept, and spsPictureSize skips it.
    static BitReader fromNalUnit(std::span<const std::uint8_t> data, std::size_t at, std::size_t length) {
        Bytes rbsp;
        int zeros = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint8_t byte = static_cast<std::uint8_t>(readBig(data, at + i, 1));
            if (zeros >= 2 && byte == 3) {
                // The count starts afresh after a dropped byte, so a further 3 is dropped only
                // after two more zeros.
                zeros = 0;
                continue;
            }
            zeros = byte == 0 ? zeros + 1 : 0;
            rbsp.push_back(byte);
        }
        return BitReader(std::move(rbsp));
    }

    // Bits come from the highest of each byte down. `count` must be at most 32, the width of the
    // result, and running out of data throws.
    std::uint32_t bits(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (position_ >= data_.size() * 8) throw Malformed("a parameter set ends early");
            const int bit = (data_[position_ / 8] >> (7 - position_ % 8)) & 1;
            value = (value << 1) | static_cast<std::uint32_t>(bit);
            ++position_;
        }
        return value;
    }

    // Moves on without looking at the length. Skipping past the end shows at the next call of
    // bits, which throws.
    void skip(std::size_t count) { position_ += count; }

    // An unsigned Exp-Golomb code.
    std::uint32_t ue() {
        // The code is n zeros, a one and n more bits, standing for 2^n - 1 plus those bits. For
        // 00101, n is 2 and the last bits are 01, so the result is 3 + 1 = 4.
        int leading = 0;
        while (bits(1) == 0) {
            // At most 31 zeros are accepted, since shifting a 32-bit one by 32 would be undefined.
            if (++leading > 31) throw Malformed("a parameter set holds a value too large");
        }
        return leading == 0 ? 0 : (1u << leading) - 1 + bits(leading);
    }

private:
    Bytes data_;
    // Counts bits, not bytes: the byte is position_ / 8 and the bit within it position_ % 8.
    std::size_t position_ = 0;
};

struct PictureSize {
    std::uint32_t width = 0, height = 0;
};

// The size of the picture a sequence parameter set codes (its conformance window applied).
PictureSize spsPictureSize(BitReader sps) {
    // The fields before the picture size have to be walked in their exact order, since the
    // variable-length codes give no other way to find it. A wrong width in one skip would garble
    // what follows.
    sps.skip(16);  // NAL unit header
    sps.skip(4);   // video parameter set id
    const std::uint32_t maxSubLayersMinus1 = sps.bits(3);
    sps.skip(1);
    // profile_tier_level: the general profile and level, then those of the sub-layers.
    sps.skip(88 + 8);
    // The flags of the sub-layers come together, ahead of the data they announce, so they are
    // remembered until that data is skipped.
    std::vector<std::pair<bool, bool>> subLayers;
    for (std::uint32_t i = 0; i < maxSubLayersMinus1; ++i) {
        const bool profile = sps.bits(1) != 0;
        const bool level = sps.bits(1) != 0;
        subLayers.emplace_back(profile, level);
    }
    // The flag pairs are padded to 8 pairs whenever there is a sub-layer. With 2 of them, 4 bits
    // were read and 2 * (8 - 2) = 12 are skipped, 16 in all.
    if (maxSubLayersMinus1 > 0) sps.skip(2 * (8 - maxSubLayersMinus1));
    // A sub-layer has 88 bits of profile and 8 bits of level, each present only if its flag was
    // set.
    for (const auto& [profile, level] : subLayers) sps.skip((profile ? 88 : 0) + (level ? 8 : 0));
    sps.ue();  // sequence parameter set id
    const std::uint32_t chromaFormat = sps.ue();
    bool separatePlanes = false;
    // The flag for separately coded colour planes exists only for chroma format 3 (4:4:4), so
    // reading it for other formats would put the reader one bit off.
    if (chromaFormat == 3) separatePlanes = sps.bits(1) != 0;
    // Initialisers in braces are evaluated from left to right, so the width is read before the
    // height, as they are coded. Passing the two calls as ordinary function arguments would not
    // promise that order.
    PictureSize size{sps.ue(), sps.ue()};
    if (sps.bits(1) != 0) {
        const std::uint32_t left = sps.ue(), right = sps.ue(), top = sps.ue(), bottom = sps.ue();
        const std::uint32_t arrayType = separatePlanes ? 0 : chromaFormat;
        // The window's margins count chroma samples: 2 pixels both ways for format 1 (4:2:0), 2
        // across and 1 down for format 2 (4:2:2), and 1 otherwise. A 1920 × 1088 picture in 4:2:0
        // with a bottom margin of 4 loses 8 rows and gives 1920 × 1080.
        const std::uint32_t subWidth = arrayType == 1 || arrayType == 2 ? 2 : 1;
        const std::uint32_t subHeight = arrayType == 1 ? 2 : 1;
        const std::uint32_t cropX = subWidth * (left + right), cropY = subHeight * (top + bottom);
        // Has to come before the subtraction, which is unsigned and would wrap round to a huge
        // size.
        if (cropX >= size.width || cropY >= size.height) throw Malformed("a conformance window larger than its picture");
        size.width -= cropX;
        size.height -= cropY;
    }
    if (size.width == 0 || size.height == 0) throw Malformed("a parameter set codes an empty picture");
    return size;
}

// The coded size an HEVC configuration box's sequence parameter set gives; none without one.
std::optional<PictureSize> configuredSize(std::span<const std::uint8_t> data, const Box& hvcC) {
    // The number of parameter set arrays follows 22 bytes of fixed fields. Each array has a type
    // byte, a 2-byte count and then units with a 2-byte length in front.
    std::size_t at = hvcC.body() + 22;
    const std::uint64_t arrays = readBig(data, at, 1);
    ++at;
    for (std::uint64_t a = 0; a < arrays; ++a) {
        const int type = static_cast<int>(readBig(data, at, 1) & 0x3F);
        const std::uint64_t units = readBig(data, at + 1, 2);
        at += 3;
        for (std::uint64_t u = 0; u < units; ++u) {
            const std::size_t length = static_cast<std::size_t>(readBig(data, at, 2));
            at += 2;
            // readBig only guards the end of the data, so this keeps a unit from reaching into the
            // box that follows.
            if (at + length > hvcC.end()) throw Malformed("a parameter set overruns its configuration box");
            // 33 is the HEVC type number of a sequence parameter set. The first one found decides,
            // and later ones are not looked at.
            if (type == 33) return spsPictureSize(BitReader::fromNalUnit(data, at, length));
            at += length;
        }
    }
    return std::nullopt;
}

// Where a transforming property must stand among an item's properties: after every other, in
// the order clap, irot, imir.
int transformRank(const std::string& type) {
    if (type == "clap") return 1;
    if (type == "irot") return 2;
    if (type == "imir") return 3;
    // Other properties share rank 0, so a stable sort by rank leaves them at the front in their
    // old order.
    return 0;
}

// The item location box of the file's top-level metadata box.
Box itemLocations(const Bytes& file) {
    // If the file has several metadata boxes the last one is used, while within it the first
    // location box is returned.
    std::optional<Box> meta;
    for (const Box& box : children(file, 0, file.size()))
        if (box.type == "meta") meta = box;
    if (!meta) throw Malformed("the file has no metadata box");
    // The 4 bytes skipped are the metadata box's version and flags, which stand before its
    // children.
    for (const Box& child : children(file, meta->body() + 4, meta->end()))
        if (child.type == "iloc") return child;
    throw Malformed("the metadata box has no item locations");
}

// The boxes from `from` on, up to the first that cannot be read (bytes after a file's last box,
// say), as a reader that stops there sees them.
std::vector<Box> leadingChildren(std::span<const std::uint8_t> data, std::size_t from, std::size_t to) {
    std::vector<Box> boxes;
    // The list is declared outside the try block, so the boxes read before the failing one are
    // kept and returned.
    try {
        while (from + 8 <= to) {
            boxes.push_back(readBox(data, from, to));
            from = boxes.back().end();
        }
    } catch (const Malformed&) {
    }
    return boxes;
}

// The four-character type of each item the item information box lists, by item number.
std::vector<std::pair<std::uint32_t, std::string>> itemTypes(std::span<const std::uint8_t> data, const Box& iinf) {
    // Follows the same entry layout as hideItem, including passing over entries before version 2.
    std::vector<std::pair<std::uint32_t, std::string>> types;
    const int version = static_cast<int>(readBig(data, iinf.body(), 1));
    const std::size_t entries = iinf.body() + 4 + (version == 0 ? 2 : 4);
    for (const Box& infe : children(data, entries, iinf.end())) {
        if (infe.type != "infe") continue;
        const int infeVersion = static_cast<int>(readBig(data, infe.body(), 1));
        if (infeVersion < 2) continue;
        const int idSize = infeVersion == 2 ? 2 : 4;
        const auto id = static_cast<std::uint32_t>(readBig(data, infe.body() + 4, idSize));
        // Between the item number and the type stand 2 bytes of protection index. In a version 2
        // entry the type thus starts 4 + 2 + 2 = 8 bytes into the body.
        const std::size_t typeAt = infe.body() + 4 + static_cast<std::size_t>(idSize) + 2;
        if (typeAt + 4 > infe.end()) throw Malformed("an item information entry too short");
        types.emplace_back(id, std::string(reinterpret_cast<const char*>(data.data() + typeAt), 4));
    }
    return types;
}

// The field sizes a location box declares, its item count and where its first item starts.
struct LocationFields {
    // The sizes are in bytes. itemDataPrefix and readItemData unpack this struct with structured
    // bindings, which go by position, so a field added or moved here must be added or moved there
    // as well.
    int version, offsetSize, lengthSize, baseOffsetSize, indexSize, idSize;
    std::uint64_t items;
    std::size_t firstItem;
};

// Parses the head of the box once for both readers of item data, which then start walking at
// firstItem.
LocationFields readLocationFields(std::span<const std::uint8_t> data, const Box& iloc) {
    std::size_t at = iloc.body();
    LocationFields fields{};
    fields.version = static_cast<int>(readBig(data, at, 1));
    at += 4;
    fields.offsetSize = static_cast<int>(readBig(data, at, 1) >> 4);
    fields.lengthSize = static_cast<int>(readBig(data, at, 1) & 0x0F);
    fields.baseOffsetSize = static_cast<int>(readBig(data, at + 1, 1) >> 4);
    fields.indexSize = fields.version >= 1 ? static_cast<int>(readBig(data, at + 1, 1) & 0x0F) : 0;
    at += 2;
    fields.idSize = fields.version < 2 ? 2 : 4;
    // The item count has the same width as an item number, 2 bytes before version 2 and 4 from it
    // on, so idSize serves for both.
    fields.items = readBig(data, at, fields.idSize);
    fields.firstItem = at + static_cast<std::size_t>(fields.idSize);
    return fields;
}

// Where an item's extents point into: the whole file (construction method 0) or the item data
// box's body (1, where there is one); anything else is not in the file.
std::pair<std::size_t, std::size_t> itemDataBounds(std::size_t fileSize, int constructionMethod, const std::optional<Box>& idat) {
    // Returns the start and end between which an item's base and extent offsets must stay. Method
    // 1 in a file without an item data box falls through to the throw.
    if (constructionMethod == 1 && idat) return {idat->body(), idat->end()};
    if (constructionMethod != 0) throw Malformed("an item's data is not in the file");
    return {0, fileSize};
}

// The first `wanted` bytes (or fewer, where it is shorter) of an item's data, gathered from its
// extents in the file or in the item data box.
Bytes itemDataPrefix(std::span<const std::uint8_t> data, const Box& iloc, const std::optional<Box>& idat, std::uint32_t item,
                     std::size_t wanted) {
    const auto [version, offsetSize, lengthSize, baseOffsetSize, indexSize, idSize, items, firstItem] =
        readLocationFields(data, iloc);
    std::size_t at = firstItem;
    for (std::uint64_t i = 0; i < items; ++i) {
        const std::uint64_t id = readBig(data, at, idSize);
        at += static_cast<std::size_t>(idSize);
        int constructionMethod = 0;
        if (version >= 1) {
            constructionMethod = static_cast<int>(readBig(data, at, 2) & 0x0F);
            at += 2;
        }
        // The 2 bytes stepped over are the data reference, which is not checked here; readItemData
        // refuses one that is not 0.
        const std::uint64_t base = readBig(data, at + 2, baseOffsetSize);
        at += 2 + static_cast<std::size_t>(baseOffsetSize);
        const std::uint64_t extents = readBig(data, at, 2);
        at += 2;
        // Extents of one box have equal size, so those of an item that is not wanted can be jumped
        // over in one step.
        const std::size_t extentSize = static_cast<std::size_t>(indexSize + offsetSize + lengthSize);
        if (id != item) {
            at += static_cast<std::size_t>(extents) * extentSize;
            continue;
        }
        // Data in this file: in the file itself or in the item data box. The decoder reads data
        // that a data reference places in another file from this one all the same, and so does
        // this reader.
        const auto [from, to] = itemDataBounds(data.size(), constructionMethod, idat);
        Bytes prefix;
        for (std::uint64_t e = 0; e < extents && prefix.size() < wanted; ++e) {
            at += static_cast<std::size_t>(indexSize);
            const std::uint64_t offset = readBig(data, at, offsetSize);
            const std::uint64_t length = readBig(data, at + static_cast<std::size_t>(offsetSize), lengthSize);
            at += static_cast<std::size_t>(offsetSize + lengthSize);
            // Compares by subtracting from the room that is left, so large offsets cannot overflow
            // a sum. The first test ensures that to - from - base does not wrap in the second.
            if (base > to - from || offset > to - from - base) throw Malformed("an item's data lies outside the file");
            const std::size_t start = from + static_cast<std::size_t>(base + offset);
            const std::size_t available = to - start;
            // A length of 0 means everything up to the end of the range. Otherwise the smallest
            // limit wins: with 32 bytes wanted, 20 gathered and an extent of 100, 12 are taken.
            const std::size_t take = std::min<std::uint64_t>({length == 0 ? available : length, available, wanted - prefix.size()});
            prefix.insert(prefix.end(), data.begin() + static_cast<std::ptrdiff_t>(start),
                          data.begin() + static_cast<std::ptrdiff_t>(start + take));
        }
        return prefix;
    }
    throw Malformed("an item has no location");
}

// The canvas a grid or overlay item's data declares: its output width and height.
std::optional<PictureSize> declaredCanvas(const Bytes& itemData, const std::string& type) {
    // The lowest bit of the second byte chooses between 2-byte and 4-byte sizes. Data too short
    // for its fields gives no canvas instead of throwing. Any type other than "grid" is read as an
    // overlay, so the caller must pass one of the two.
    if (itemData.size() < 2) return std::nullopt;
    const int fieldSize = (itemData[1] & 0x01) != 0 ? 4 : 2;
    // A grid: version, flags, rows and columns; an overlay: version, flags and four fill values.
    const std::size_t sizeAt = type == "grid" ? 4 : 10;
    // The longest case is an overlay with 4-byte sizes, 10 + 8 = 18 bytes, which the 32 bytes
    // largestCanvas asks for cover.
    if (itemData.size() < sizeAt + 2 * static_cast<std::size_t>(fieldSize)) return std::nullopt;
    return PictureSize{static_cast<std::uint32_t>(readBig(itemData, sizeAt, fieldSize)),
                       static_cast<std::uint32_t>(readBig(itemData, sizeAt + static_cast<std::size_t>(fieldSize), fieldSize))};
}

}  // namespace heif_box_editor

namespace heif_box_editor {

// A property of an item: its 1-based place in the property container, and whether a reader must
// understand it to show the item.
struct Association {
    // 0 names no property. The readers pass over it or refuse it before using it as an index.
    std::uint32_t index = 0;
    bool essential = false;
};

// One entry of the association box. The order of the properties matters, as primaryTransforms
// reports transforms in the order listed here.
struct ItemAssociations {
    std::uint32_t item = 0;
    std::vector<Association> properties;
};

// A box with a version and flags before its body.
Bytes makeFullBox(const char* type, int version, std::uint32_t flags, const Bytes& body) {
    Bytes full;
    appendBig(full, 1, static_cast<std::uint64_t>(version));
    // The flags take 3 bytes, so a value above 0xFFFFFF throws.
    appendBig(full, 3, flags);
    full.insert(full.end(), body.begin(), body.end());
    return makeBox(type, full);
}

// Unpacks the association box into a form that storeAsGrid can edit and writeAssociations can pack
// again, free of the field widths the file chose.
std::vector<ItemAssociations> readAssociations(std::span<const std::uint8_t> data, const Box& ipma) {
    const int version = static_cast<int>(readBig(data, ipma.body(), 1));
    const bool wideIndices = (readBig(data, ipma.body() + 3, 1) & 0x01) != 0;
    const int idSize = version < 1 ? 2 : 4;
    const int indexSize = wideIndices ? 2 : 1;
    const std::uint32_t essentialBit = wideIndices ? 0x8000 : 0x80;
    std::size_t at = ipma.body() + 4;
    const std::uint64_t entries = readBig(data, at, 4);
    at += 4;
    std::vector<ItemAssociations> all;
    for (std::uint64_t e = 0; e < entries; ++e) {
        ItemAssociations entry;
        entry.item = static_cast<std::uint32_t>(readBig(data, at, idSize));
        at += static_cast<std::size_t>(idSize);
        const std::uint64_t count = readBig(data, at, 1);
        ++at;
        for (std::uint64_t k = 0; k < count; ++k) {
            const auto raw = static_cast<std::uint32_t>(readBig(data, at, indexSize));
            at += static_cast<std::size_t>(indexSize);
            // The bits below the essential bit are the number: in the one-byte form 0x83 is
            // property 3, essential.
            entry.properties.push_back({raw & (essentialBit - 1), (raw & essentialBit) != 0});
        }
        all.push_back(std::move(entry));
    }
    // readBig stops at the end of the file, not of the box, so an entry count that is too large
    // may have read into the next box and is caught here.
    if (at > ipma.end()) throw Malformed("the property associations overrun their box");
    return all;
}

// Field widths are chosen for the whole box, so they must be known before the first entry is
// written. One property number above 127 makes every association 2 bytes, and one item number
// above 65535 makes every item number 4.
Bytes writeAssociations(const std::vector<ItemAssociations>& all) {
    bool wideIndices = false, wideIds = false;
    for (const ItemAssociations& entry : all) {
        wideIds = wideIds || entry.item > 0xFFFF;
        for (const Association& a : entry.properties) wideIndices = wideIndices || a.index > 0x7F;
    }
    Bytes body;
    appendBig(body, 4, all.size());
    for (const ItemAssociations& entry : all) {
        if (entry.properties.size() > 0xFF) throw Malformed("an item with too many properties");
        appendBig(body, wideIds ? 4 : 2, entry.item);
        appendBig(body, 1, entry.properties.size());
        for (const Association& a : entry.properties) {
            if (a.index > 0x7FFF) throw Malformed("too many properties for the association box");
            // Property 5, when essential, is written as 0x85 in one byte or 0x8005 in two.
            appendBig(body, wideIndices ? 2 : 1, a.index | (a.essential ? (wideIndices ? 0x8000u : 0x80u) : 0u));
        }
    }
    return makeFullBox("ipma", wideIds ? 1 : 0, wideIndices ? 1 : 0, body);
}

// Each item's data, whole, in the order the location box lists the items: from the file itself or
// from the item data box.
std::vector<std::pair<std::uint32_t, Bytes>> readItemData(std::span<const std::uint8_t> data, const Box& iloc,
                                                          const std::optional<Box>& idat) {
    // Walks the same fields as itemDataPrefix but is stricter, because storeAsGrid writes the data
    // out again at new places: one unusable item makes the whole read fail.
    const auto [version, offsetSize, lengthSize, baseOffsetSize, indexSize, idSize, items, firstItem] =
        readLocationFields(data, iloc);
    std::size_t at = firstItem;
    std::vector<std::pair<std::uint32_t, Bytes>> all;
    for (std::uint64_t i = 0; i < items; ++i) {
        const auto id = static_cast<std::uint32_t>(readBig(data, at, idSize));
        at += static_cast<std::size_t>(idSize);
        int constructionMethod = 0;
        if (version >= 1) {
            constructionMethod = static_cast<int>(readBig(data, at, 2) & 0x0F);
            at += 2;
        }
        if (readBig(data, at, 2) != 0) throw Malformed("an item's data lies in another file");
        const std::uint64_t base = readBig(data, at + 2, baseOffsetSize);
        at += 2 + static_cast<std::size_t>(baseOffsetSize);
        const std::uint64_t extents = readBig(data, at, 2);
        at += 2;
        const auto [from, to] = itemDataBounds(data.size(), constructionMethod, idat);
        Bytes whole;
        for (std::uint64_t e = 0; e < extents; ++e) {
            at += static_cast<std::size_t>(indexSize);
            const std::uint64_t offset = readBig(data, at, offsetSize);
            const std::uint64_t length = readBig(data, at + static_cast<std::size_t>(offsetSize), lengthSize);
            at += static_cast<std::size_t>(offsetSize + lengthSize);
            // Each comparison relies on the ones before it, which keep the subtractions from
            // wrapping. A length of 0 is refused here, although itemDataPrefix takes it as the
            // rest of the range.
            if (base > to - from || offset > to - from - base || length == 0 || length > to - from - base - offset)
                throw Malformed("an item's data lies outside the file");
            const std::size_t start = from + static_cast<std::size_t>(base + offset);
            // An item's extents are joined, so writeLocations can describe the item with a single
            // extent.
            whole.insert(whole.end(), data.begin() + static_cast<std::ptrdiff_t>(start),
                         data.begin() + static_cast<std::ptrdiff_t>(start + length));
        }
        all.emplace_back(id, std::move(whole));
    }
    return all;
}

// A location box that puts each item's data, in order, one after another from `base` in the file.
Bytes writeLocations(const std::vector<std::pair<std::uint32_t, Bytes>>& items, std::uint64_t base) {
    // The items' data must later be written in this same order and without gaps. Sizes of 100 and
    // 50 from base 1000 are placed at 1000 and 1100. The size of the box does not depend on
    // `base`, which lets storeAsGrid measure it with 0 first.
    bool wideIds = false;
    for (const auto& [id, data] : items) wideIds = wideIds || id > 0xFFFF;
    Bytes body;
    appendBig(body, 1, 0x44);  // 4-byte offsets and lengths
    appendBig(body, 1, 0x00);  // no base offset
    appendBig(body, wideIds ? 4 : 2, items.size());
    std::uint64_t offset = base;
    for (const auto& [id, data] : items) {
        appendBig(body, wideIds ? 4 : 2, id);
        // The construction method field exists only in the wide form, version 2; version 0 does
        // not have it.
        if (wideIds) appendBig(body, 2, 0);  // in the file
        appendBig(body, 2, 0);               // this file
        appendBig(body, 2, 1);               // one extent
        appendBig(body, 4, offset);
        appendBig(body, 4, data.size());
        offset += data.size();
    }
    return makeFullBox("iloc", wideIds ? 2 : 0, 0, body);
}

// The pieces of a file made of a type box, a metadata box and the media data.
struct Layout {
    // The boxes are positions in the bytes given to readLayout and are of use only together with
    // them, while associations and item data are copies that can be changed freely.
    Box ftyp, meta;
    std::vector<Box> metaChildren;
    std::optional<Box> iinf, iref, ipco, ipma;
    // In container order, so property number n is element n - 1.
    std::vector<Box> properties;
    std::vector<ItemAssociations> associations;
    std::vector<std::pair<std::uint32_t, Bytes>> itemData;
    std::uint32_t primary = 0;
};

// Accepts a narrow form of file on purpose: one ftyp, then one meta, with mdat and free boxes
// anywhere. storeAsGrid writes a new file from the parts kept here, so a box of another kind would
// be lost if it were let through.
Layout readLayout(std::span<const std::uint8_t> file) {
    Layout layout;
    bool typed = false, described = false;
    for (const Box& box : children(file, 0, file.size())) {
        // The two flags enforce the order. A second ftyp or meta, or a meta ahead of the ftyp,
        // matches neither branch and ends in the throw.
        if (box.type == "ftyp" && !typed && !described) {
            layout.ftyp = box;
            typed = true;
        } else if (box.type == "meta" && typed && !described) {
            layout.meta = box;
            described = true;
        } else if (box.type != "mdat" && box.type != "free") {
            throw Malformed("the file holds a box of an unexpected kind");
        }
    }
    if (!typed || !described) throw Malformed("the file lacks its type or its metadata");
    std::optional<Box> iloc, idat, pitm, iprp;
    layout.metaChildren = children(file, layout.meta.body() + 4, layout.meta.end());
    for (const Box& child : layout.metaChildren) {
        if (child.type == "iinf") layout.iinf = child;
        if (child.type == "iref") layout.iref = child;
        if (child.type == "iloc") iloc = child;
        if (child.type == "idat") idat = child;
        if (child.type == "pitm") pitm = child;
        if (child.type == "iprp") iprp = child;
    }
    // References and the item data box are optional; the callers test iref, and readItemData is
    // handed idat as it is.
    if (!layout.iinf || !iloc || !pitm || !iprp) throw Malformed("the metadata box lacks a required box");
    for (const Box& child : children(file, iprp->body(), iprp->end())) {
        // One container and one association box are accepted; a second of either kind lands in the
        // throw, so the numbering of properties is never in doubt.
        if (child.type == "ipco" && !layout.ipco) layout.ipco = child;
        else if (child.type == "ipma" && !layout.ipma) layout.ipma = child;
        else throw Malformed("the item properties hold an unexpected box");
    }
    if (!layout.ipco || !layout.ipma) throw Malformed("the file has no item properties");
    layout.properties = children(file, layout.ipco->body(), layout.ipco->end());
    layout.associations = readAssociations(file, *layout.ipma);
    layout.itemData = readItemData(file, *iloc, idat);
    // The primary item's number has 2 bytes in version 0 of pitm and 4 in later versions.
    layout.primary = static_cast<std::uint32_t>(readBig(file, pitm->body() + 4, readBig(file, pitm->body(), 1) == 0 ? 2 : 4));
    return layout;
}

// Takes a whole box, header included, as copyOf and makeBox return it; the type is bytes 4 to 7 in
// both header forms.
std::string propertyType(const Bytes& property) { return std::string(property.begin() + 4, property.begin() + 8); }

}  // namespace heif_box_editor

// Keeps the first mention of each brand, in order, and writes a shorter type box. The rest of the
// file moves forward, so the item offsets are corrected by the same amount.
foundation::Result<void> HeifBoxEditor::removeDuplicateBrands(foundation::Bytes& file) {
    try {
        const heif_box_editor::Box ftyp = heif_box_editor::readBox(file, 0, file.size());
        if (ftyp.type != "ftyp") throw heif_box_editor::Malformed("the file does not begin with its file type");
        // The body is a major brand and a minor version, 4 bytes each, and then compatible brands
        // of 4 bytes each, so its size must be a multiple of 4 and at least 8.
        if (ftyp.size < ftyp.header + 8 || (ftyp.size - ftyp.header) % 4 != 0)
            throw heif_box_editor::Malformed("a file type box of a size no brand list has");
        std::vector<std::string> brands;
        for (std::size_t at = ftyp.body() + 8; at < ftyp.end(); at += 4) {
            std::string brand(reinterpret_cast<const char*>(file.data() + at), 4);
            // A list of mif1, heic, mif1 becomes mif1, heic. The major brand is not part of the
            // comparison and may be repeated once in the list.
            if (std::find(brands.begin(), brands.end(), brand) == brands.end()) brands.push_back(std::move(brand));
        }
        const std::size_t listed = (ftyp.size - ftyp.header - 8) / 4;
        // Without repeats the file is left untouched, and its location box is not looked for.
        if (brands.size() == listed) return {};
        foundation::Bytes body(
            file.begin() + static_cast<std::ptrdiff_t>(ftyp.body()),
            file.begin() + static_cast<std::ptrdiff_t>(ftyp.body() + 8));  // major brand, minor version
        for (const std::string& brand : brands) body.insert(body.end(), brand.begin(), brand.end());
        foundation::Bytes result = heif_box_editor::makeBox("ftyp", body);
        // Negative here: 4 bytes for each dropped brand, and 8 more if the old box had the 16-byte
        // header, since makeBox writes the short one.
        const std::int64_t delta = static_cast<std::int64_t>(result.size()) - static_cast<std::int64_t>(ftyp.size);
        // The item data (in the media data box, after the metadata) moves with the shorter box.
        foundation::Bytes rest(file.begin() + static_cast<std::ptrdiff_t>(ftyp.end()), file.end());
        heif_box_editor::Box movedLocations = heif_box_editor::itemLocations(file);
        // The location box was found in the whole file, but the patching is done in `rest`, which
        // begins where the type box ended.
        movedLocations.start -= ftyp.end();
        // The limit is given as a position in the old file, because the stored offsets still are.
        heif_box_editor::shiftItemLocations(rest, movedLocations, ftyp.end(), delta);
        result.insert(result.end(), rest.begin(), rest.end());
        file = std::move(result);
        return {};
    } catch (const heif_box_editor::Malformed& problem) {
        return foundation::fail(std::string("cannot list the file's brands once: ") + problem.what());
    }
}

// Reorders the property boxes and the associations, then corrects the sizes in ispe. No box
// changes its length, so the file keeps its size and the item locations need no change. Input is
// read from `file` throughout and changes go to `out`, so nothing already rewritten is read again.
foundation::Result<void> HeifBoxEditor::normaliseItemProperties(foundation::Bytes& file) {
    try {
        foundation::Bytes out = file;
        std::optional<heif_box_editor::Box> meta;
        for (const heif_box_editor::Box& box : heif_box_editor::children(file, 0, file.size()))
            if (box.type == "meta") meta = box;
        if (!meta) throw heif_box_editor::Malformed("the file has no metadata box");
        std::optional<heif_box_editor::Box> iprp;
        for (const heif_box_editor::Box& child : heif_box_editor::children(file, meta->body() + 4, meta->end()))
            if (child.type == "iprp") iprp = child;
        if (!iprp) throw heif_box_editor::Malformed("the file has no item properties");
        std::vector<heif_box_editor::Box> properties;
        std::vector<heif_box_editor::Box> associations;
        std::optional<heif_box_editor::Box> ipco;
        for (const heif_box_editor::Box& child : heif_box_editor::children(file, iprp->body(), iprp->end())) {
            if (child.type == "ipco") {
                ipco = child;
                properties = heif_box_editor::children(file, child.body(), child.end());
            }
            if (child.type == "ipma") associations.push_back(child);
        }
        if (!ipco) throw heif_box_editor::Malformed("the file has no item properties");
        // The properties' new places (1-based, by old index): the transforming ones after all
        // others, each kind's in the order they were. The boxes are laid out again in that order.
        std::vector<std::size_t> order(properties.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // For the properties ispe, irot, hvcC the order becomes ispe, hvcC, irot; newIndex then
        // maps 1 to 1, 3 to 2 and 2 to 3.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return heif_box_editor::transformRank(properties[a].type) <
                   heif_box_editor::transformRank(properties[b].type);
        });
        // Has one element more than there are properties because numbers start at 1; element 0
        // stays 0, as an association with no property must.
        std::vector<std::uint32_t> newIndex(properties.size() + 1, 0);
        std::size_t writeAt = ipco->body();
        for (std::size_t place = 0; place < order.size(); ++place) {
            const heif_box_editor::Box& property = properties[order[place]];
            newIndex[order[place] + 1] = static_cast<std::uint32_t>(place + 1);
            // The source is the old file, not `out`, whose boxes may already be overwritten by
            // earlier turns of this loop.
            std::copy(file.begin() + static_cast<std::ptrdiff_t>(property.start),
                      file.begin() + static_cast<std::ptrdiff_t>(property.end()),
                      out.begin() + static_cast<std::ptrdiff_t>(writeAt));
            writeAt += property.size;
        }
        // The size each ispe must give, by property index, from the items that use it.
        std::vector<std::optional<heif_box_editor::PictureSize>> wanted(properties.size() + 1);
        for (const heif_box_editor::Box& ipma : associations) {
            const int version = file[ipma.body()];
            const bool wideIndices = (file[ipma.body() + 3] & 0x01) != 0;
            const int idSize = version < 1 ? 2 : 4;
            const int indexSize = wideIndices ? 2 : 1;
            const std::uint32_t indexMask = wideIndices ? 0x7FFF : 0x7F;
            const std::uint32_t essentialBit = wideIndices ? 0x8000 : 0x80;
            std::size_t at = ipma.body() + 4;
            const std::uint64_t entries = heif_box_editor::readBig(file, at, 4);
            at += 4;
            for (std::uint64_t e = 0; e < entries; ++e) {
                at += static_cast<std::size_t>(idSize);
                const std::size_t count = static_cast<std::size_t>(heif_box_editor::readBig(file, at, 1));
                ++at;
                // A local type with the same role as the Association above, plus the rank, which
                // is kept so that the sort need not look the type up again.
                struct Association {
                    std::uint32_t index;
                    bool essential;
                    int rank;
                };
                std::vector<Association> list;
                std::optional<heif_box_editor::PictureSize> coded;
                std::vector<std::uint32_t> spatialExtents;
                for (std::size_t k = 0; k < count; ++k) {
                    const auto raw =
                        static_cast<std::uint32_t>(heif_box_editor::readBig(file, at + k * indexSize, indexSize));
                    const std::uint32_t index = raw & indexMask;
                    std::string type;
                    if (index > 0) {
                        if (index > properties.size())
                            throw heif_box_editor::Malformed("an association names a missing property");
                        type = properties[index - 1].type;
                    }
                    // The size comes from the item's own coding configuration. Without a sequence
                    // parameter set in it, `coded` stays empty and the item's ispe is left as it
                    // is.
                    if (type == "hvcC") coded = heif_box_editor::configuredSize(file, properties[index - 1]);
                    if (type == "ispe") spatialExtents.push_back(index);
                    const int rank = heif_box_editor::transformRank(type);
                    // Translates the old number into the new one and marks transforming properties
                    // essential, whatever the file said. Other properties keep their mark.
                    list.push_back({index == 0 ? 0 : newIndex[index], rank > 0 || (raw & essentialBit) != 0, rank});
                }
                // Stable, so that properties of equal rank stay in the item's own order.
                std::stable_sort(list.begin(), list.end(),
                                 [](const Association& a, const Association& b) { return a.rank < b.rank; });
                for (std::size_t k = 0; k < count; ++k) {
                    const std::uint32_t raw = list[k].index | (list[k].essential ? essentialBit : 0);
                    // The sorted associations go back into the slots they came from, with the same
                    // count and width.
                    heif_box_editor::writeBig(out, at + k * indexSize, indexSize, raw);
                }
                at += count * indexSize;
                if (!coded) continue;
                for (const std::uint32_t index : spatialExtents) {
                    auto& size = wanted[index];
                    // An ispe box holds one size, so it cannot serve two coded pictures that
                    // differ. Sharing it is fine while the sizes agree.
                    if (size && (size->width != coded->width || size->height != coded->height))
                        throw heif_box_editor::Malformed("one spatial extent shared by pictures of different sizes");
                    size = coded;
                }
            }
        }
        for (std::size_t index = 1; index < wanted.size(); ++index) {
            if (!wanted[index]) continue;
            const heif_box_editor::Box& ispe = properties[index - 1];
            // The 12 bytes are version and flags, width and height, 4 bytes each.
            if (ispe.size < ispe.header + 12) throw heif_box_editor::Malformed("a spatial extent box too short");
            // Where the box now stands in the rewritten ipco.
            std::size_t movedTo = ipco->body();
            // Adds up the boxes that stand before it in the new order. With new number 3, places 0
            // and 1 are summed.
            for (std::size_t place = 0; place + 1 < newIndex[index]; ++place) movedTo += properties[order[place]].size;
            heif_box_editor::writeBig(out, movedTo + ispe.header + 4, 4, wanted[index]->width);
            heif_box_editor::writeBig(out, movedTo + ispe.header + 8, 4, wanted[index]->height);
        }
        file = std::move(out);
        return {};
    } catch (const heif_box_editor::Malformed& problem) {
        return foundation::fail(std::string("cannot put the item properties in order: ") + problem.what());
    }
}

// Lets a bare configuration record be read by the code meant for a box in a file. Unreadable data
// and data without a sequence parameter set both give an empty result.
std::optional<std::pair<std::uint32_t, std::uint32_t>> HeifBoxEditor::codedSize(
    const foundation::Bytes& configuration) {
    try {
        // Start and header are left at 0, so body() is the first byte of the record and end() its
        // last plus one.
        heif_box_editor::Box body;
        body.size = configuration.size();
        const auto size = heif_box_editor::configuredSize(configuration, body);
        if (!size) return std::nullopt;
        return std::make_pair(size->width, size->height);
    } catch (const heif_box_editor::Malformed&) {
        return std::nullopt;
    }
}

// Rebuilds the metadata box child by child: the auxiliary item is hidden, given its type property
// and linked to the master. The larger box then replaces the old one, with the item locations
// corrected for the growth.
foundation::Result<void> HeifBoxEditor::attachAuxiliaryImage(foundation::Bytes& file, std::uint32_t auxiliaryItem,
                                                             std::uint32_t masterItem,
                                                             const std::string& auxiliaryType) {
    try {
        std::optional<heif_box_editor::Box> meta;
        for (const heif_box_editor::Box& box : heif_box_editor::children(file, 0, file.size()))
            if (box.type == "meta") meta = box;
        if (!meta) throw heif_box_editor::Malformed("the file has no metadata box");
        const std::size_t first = meta->body() + 4;  // after version and flags
        foundation::Bytes body(file.begin() + static_cast<std::ptrdiff_t>(meta->body()),
                               file.begin() + static_cast<std::ptrdiff_t>(first));
        // Where the location box will stand in the new metadata box. It is patched last, because
        // the amount to shift by is known only once the other children have their final size.
        std::optional<std::size_t> ilocAt;
        bool referenced = false, hidden = false, associated = false;
        for (const heif_box_editor::Box& child : heif_box_editor::children(file, first, meta->end())) {
            foundation::Bytes copy;
            if (child.type == "iinf") {
                copy = heif_box_editor::hideItem(file, child, auxiliaryItem);
                hidden = true;
            } else if (child.type == "iprp") {
                copy = heif_box_editor::addAuxiliaryProperty(file, child, auxiliaryItem, auxiliaryType);
                associated = true;
            } else if (child.type == "iref") {
                // The size is rewritten as a 4-byte field at the start of the copy, which fits the
                // short header only.
                if (child.header != 8) throw heif_box_editor::Malformed("unexpected large reference box");
                // The existing box's version decides how wide the item numbers in the new
                // reference must be.
                const int version = file[child.body()];
                copy = heif_box_editor::copyOf(file, child);
                const foundation::Bytes reference =
                    heif_box_editor::auxiliaryReference(version, auxiliaryItem, masterItem);
                copy.insert(copy.end(), reference.begin(), reference.end());
                heif_box_editor::writeBig(copy, 0, 4, copy.size());
                referenced = true;
            } else {
                copy = heif_box_editor::copyOf(file, child);
                // `body` already begins with version and flags, so adding the header's length
                // gives a position counted from the start of the new box. This holds because the
                // new box gets a header of the same length as the old.
                if (child.type == "iloc") ilocAt = body.size() + meta->header;
            }
            body.insert(body.end(), copy.begin(), copy.end());
            // An iref that came earlier has been extended already. One that comes later will be,
            // so a new box is made only if neither is there; otherwise the metadata would hold
            // two.
            if (child.type == "iinf" && !referenced) {
                // A reference box of our own after the item information, unless one follows.
                bool later = false;
                for (const heif_box_editor::Box& other : heif_box_editor::children(file, child.end(), meta->end()))
                    later = later || other.type == "iref";
                if (!later) {
                    foundation::Bytes iref = {0, 0, 0, 0};  // version 0
                    const foundation::Bytes reference =
                        heif_box_editor::auxiliaryReference(0, auxiliaryItem, masterItem);
                    iref.insert(iref.end(), reference.begin(), reference.end());
                    const foundation::Bytes box = heif_box_editor::makeBox("iref", iref);
                    body.insert(body.end(), box.begin(), box.end());
                    referenced = true;
                }
            }
        }
        // Without one of these boxes the image would be only partly attached, so the edit is given
        // up before `file` is touched.
        if (!ilocAt || !hidden || !associated || !referenced)
            throw heif_box_editor::Malformed("the metadata box lacks a required box");
        // The new metadata box, with the header form of the old one.
        foundation::Bytes newMeta;
        // The long form is a size field of 1, the type, then the real size in 8 bytes, which
        // counts the 16 header bytes too.
        if (meta->header == 16) {
            heif_box_editor::appendBig(newMeta, 4, 1);
            newMeta.insert(newMeta.end(), {'m', 'e', 't', 'a'});
            heif_box_editor::appendBig(newMeta, 8, body.size() + 16);
        } else {
            newMeta = heif_box_editor::makeBox("meta", {});
            // makeBox was given an empty body, so its size field says 8 and is replaced by the
            // size with the children.
            heif_box_editor::writeBig(newMeta, 0, 4, body.size() + 8);
        }
        newMeta.insert(newMeta.end(), body.begin(), body.end());
        const std::int64_t delta = static_cast<std::int64_t>(newMeta.size()) - static_cast<std::int64_t>(meta->size);
        const heif_box_editor::Box iloc = heif_box_editor::readBox(newMeta, *ilocAt, newMeta.size());
        // Data in front of the metadata box keeps its offset, and data at or after its old end
        // moves by `delta`.
        heif_box_editor::shiftItemLocations(newMeta, iloc, meta->end(), delta);
        foundation::Bytes result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(meta->start));
        result.insert(result.end(), newMeta.begin(), newMeta.end());
        result.insert(result.end(), file.begin() + static_cast<std::ptrdiff_t>(meta->end()), file.end());
        file = std::move(result);
        return {};
    } catch (const heif_box_editor::Malformed& problem) {
        return foundation::fail(std::string("cannot attach the auxiliary image: ") + problem.what());
    }
}

// Gives the primary item's clap, irot and imir properties in association order, each with the
// first byte of its body. An empty list means that it has none. An empty optional means that this
// cannot be told: the file is not in the form readLayout accepts, or the properties are ambiguous.
std::optional<std::vector<std::pair<std::string, std::uint8_t>>> HeifBoxEditor::primaryTransforms(
    std::span<const std::uint8_t> file) {
    using Transforms = std::vector<std::pair<std::string, std::uint8_t>>;
    try {
        const heif_box_editor::Layout layout = heif_box_editor::readLayout(file);
        // An item's transforming properties; none when its associations are listed other than once.
        const auto transformsOf = [&](std::uint32_t item) -> std::optional<Transforms> {
            // Stays empty if no entry names the item; an entry without transforms gives an empty
            // list instead. A second entry for the item makes the answer ambiguous.
            std::optional<Transforms> found;
            for (const auto& entry : layout.associations) {
                if (entry.item != item) continue;
                if (found) return std::nullopt;
                found.emplace();
                for (const auto& association : entry.properties) {
                    if (association.index == 0) continue;
                    if (association.index > layout.properties.size()) return std::nullopt;
                    const heif_box_editor::Box& property = layout.properties[association.index - 1];
                    if (heif_box_editor::transformRank(property.type) == 0) continue;
                    // For irot and imir this byte holds the rotation or the mirror axis. A
                    // property with an empty body gives 0 instead of reading into the next box.
                    const std::uint8_t first = property.size > property.header
                                                   ? static_cast<std::uint8_t>(heif_box_editor::readBig(file, property.body(), 1))
                                                   : 0;
                    found->emplace_back(property.type, first);
                }
            }
            return found;
        };
        // The pictures the primary is derived from (a grid's tiles) are taken as they are coded.
        if (layout.iref) {
            // The version of iref sets the width of item numbers for the references inside it.
            const int idSize = heif_box_editor::readBig(file, layout.iref->body(), 1) == 0 ? 2 : 4;
            for (const heif_box_editor::Box& reference :
                 heif_box_editor::children(file, layout.iref->body() + 4, layout.iref->end())) {
                if (reference.type != "dimg") continue;
                std::size_t at = reference.body();
                // A dimg reference runs from the derived picture to its inputs, so only those that
                // start at the primary matter.
                if (heif_box_editor::readBig(file, at, idSize) != layout.primary) continue;
                at += static_cast<std::size_t>(idSize);
                const std::uint64_t count = heif_box_editor::readBig(file, at, 2);
                at += 2;
                for (std::uint64_t k = 0; k < count; ++k, at += static_cast<std::size_t>(idSize)) {
                    if (at + static_cast<std::size_t>(idSize) > reference.end())
                        throw heif_box_editor::Malformed("a reference overruns its box");
                    const auto input = transformsOf(static_cast<std::uint32_t>(heif_box_editor::readBig(file, at, idSize)));
                    // An input with transforms of its own, or whose properties cannot be told,
                    // means that the primary's list would not describe the whole picture, so no
                    // answer is given.
                    if (!input || !input->empty()) return std::nullopt;
                }
            }
        }
        return transformsOf(layout.primary);
    } catch (const heif_box_editor::Malformed&) {
        return std::nullopt;
    }
}

// Finds the largest output size, by area, that a grid or overlay item declares. It reads as far as
// it can instead of refusing a damaged file, and gives nothing if no such item has readable data.
std::optional<std::pair<std::uint32_t, std::uint32_t>> HeifBoxEditor::largestCanvas(std::span<const std::uint8_t> file) {
    std::optional<heif_box_editor::PictureSize> largest;
    // Widened to 64 bits before multiplying: 65536 × 65536 would be 0 in 32 bits.
    const auto area = [](const heif_box_editor::PictureSize& size) { return std::uint64_t{size.width} * size.height; };
    // A file may hold a box twice where it should hold it once, and one reader takes the first
    // while another takes the last: every metadata box counts, and every item information and
    // location box in it, so that no copy hides a canvas from this check that the decoder builds.
    for (const heif_box_editor::Box& meta : heif_box_editor::leadingChildren(file, 0, file.size())) {
        if (meta.type != "meta") continue;
        std::vector<heif_box_editor::Box> iinfs, ilocs;
        std::vector<std::optional<heif_box_editor::Box>> idats;
        for (const heif_box_editor::Box& child : heif_box_editor::leadingChildren(file, meta.body() + 4, meta.end())) {
            if (child.type == "iinf") iinfs.push_back(child);
            if (child.type == "iloc") ilocs.push_back(child);
            if (child.type == "idat") idats.emplace_back(child);
        }
        // An empty entry makes the loop over idats run once even without an item data box, so
        // items stored in the file itself are still examined.
        if (idats.empty()) idats.emplace_back(std::nullopt);
        for (const heif_box_editor::Box& iinf : iinfs) {
            std::vector<std::pair<std::uint32_t, std::string>> items;
            try {
                items = heif_box_editor::itemTypes(file, iinf);
            } catch (const heif_box_editor::Malformed&) {
                // One unreadable item information box is passed over without giving up the others.
                continue;
            }
            for (const auto& [item, type] : items) {
                if (type != "grid" && type != "iovl") continue;
                for (const heif_box_editor::Box& iloc : ilocs) {
                    // Each location box is tried with each item data box, because which pair
                    // another reader would use is not known here.
                    for (const auto& idat : idats) {
                        try {
                            const auto canvas = heif_box_editor::declaredCanvas(
                                heif_box_editor::itemDataPrefix(file, iloc, idat, item, 32), type);
                            if (canvas && (!largest || area(*canvas) > area(*largest))) largest = canvas;
                        } catch (const heif_box_editor::Malformed&) {
                            // An item whose data cannot be found declares nothing; the decoder refuses it.
                        }
                    }
                }
            }
        }
    }
    if (!largest) return std::nullopt;
    return std::make_pair(largest->width, largest->height);
}

// Turns a coded picture into a grid item with the same number, so that references to it go on
// working, and adds the primary picture of each tile file as a new hidden item. Properties, item
// information, references and locations are rebuilt in turn, and a new file is written from the
// type box, the metadata and one media data box. Boxes of type free at the top level are not
// carried over.
foundation::Result<void> HeifBoxEditor::storeAsGrid(foundation::Bytes& file, std::uint32_t item, std::uint32_t columns,
                                                    std::uint32_t rows, std::uint32_t width, std::uint32_t height,
                                                    const std::vector<foundation::Bytes>& tileFiles) {
    namespace hbe = heif_box_editor;
    try {
        // The grid stores its rows and columns less one in a byte each, hence the limit of 256.
        if (columns == 0 || rows == 0 || columns > 256 || rows > 256 || tileFiles.size() != std::size_t{columns} * rows)
            throw hbe::Malformed("a grid of no tiles or of more than it can name");
        if (width == 0 || height == 0) throw hbe::Malformed("an empty grid");
        const hbe::Layout layout = hbe::readLayout(file);
        // The properties as they stand, then those the tiles bring (each kind once), then the grid's size.
        std::vector<foundation::Bytes> properties;
        for (const hbe::Box& box : layout.properties) properties.push_back(hbe::copyOf(file, box));
        // Tile properties are compared only with those other tiles brought, from this position on,
        // and not with the file's own.
        const std::size_t ownProperties = properties.size();
        std::vector<hbe::ItemAssociations> associations = layout.associations;
        std::vector<std::pair<std::uint32_t, foundation::Bytes>> itemData = layout.itemData;
        // New items are numbered from one above the highest number found in the item data and the
        // associations.
        std::uint32_t nextId = 1;
        for (const auto& [id, data] : itemData) nextId = std::max(nextId, id + 1);
        for (const auto& entry : associations) nextId = std::max(nextId, entry.item + 1);
        std::vector<std::uint32_t> tileIds;
        for (const foundation::Bytes& tileFile : tileFiles) {
            const hbe::Layout tile = hbe::readLayout(tileFile);
            const std::uint32_t id = nextId++;
            tileIds.push_back(id);
            hbe::ItemAssociations entry{id, {}};
            for (const auto& own : tile.associations) {
                // Of each tile file only the primary item is taken over, under its new number.
                if (own.item != tile.primary) continue;
                for (const hbe::Association& a : own.properties) {
                    if (a.index == 0 || a.index > tile.properties.size())
                        throw hbe::Malformed("a tile's association names a missing property");
                    const foundation::Bytes property = hbe::copyOf(tileFile, tile.properties[a.index - 1]);
                    // Properties are the same if their boxes match byte for byte, so tiles coded
                    // alike share one configuration instead of storing it again for each tile.
                    const auto same = std::find(properties.begin() + static_cast<std::ptrdiff_t>(ownProperties),
                                                properties.end(), property);
                    // If nothing matched, this is one past the last property, exactly the number
                    // the property gets when appended. It is worked out before push_back, which
                    // may invalidate the iterators.
                    const std::size_t index = static_cast<std::size_t>(same - properties.begin()) + 1;
                    if (same == properties.end()) properties.push_back(property);
                    entry.properties.push_back({static_cast<std::uint32_t>(index), a.essential});
                }
            }
            associations.push_back(std::move(entry));
            bool found = false;
            for (const auto& [own, data] : tile.itemData)
                if (own == tile.primary) {
                    itemData.emplace_back(id, data);
                    found = true;
                }
            if (!found) throw hbe::Malformed("a tile has no coded data");
        }
        // The grid's size: a property of its own, never shared.
        foundation::Bytes extent;
        hbe::appendBig(extent, 4, width);
        hbe::appendBig(extent, 4, height);
        properties.push_back(hbe::makeFullBox("ispe", 0, 0, extent));
        const auto gridExtent = static_cast<std::uint32_t>(properties.size());
        bool associated = false;
        for (auto& entry : associations) {
            if (entry.item != item) continue;
            std::vector<hbe::Association> kept;
            for (const hbe::Association& a : entry.properties) {
                if (a.index == 0 || a.index > properties.size())
                    throw hbe::Malformed("an association names a missing property");
                const std::string type = hbe::propertyType(properties[a.index - 1]);
                // The configuration, size and crop described the old coded picture and do not
                // apply to the grid. Other properties, such as a rotation, stay with the item.
                if (type == "hvcC" || type == "ispe" || type == "clap") continue;
                kept.push_back(a);
            }
            // The size goes first, ahead of any transforms that were kept, and is not marked
            // essential.
            kept.insert(kept.begin(), {gridExtent, false});
            entry.properties = std::move(kept);
            associated = true;
        }
        if (!associated) throw hbe::Malformed("the picture has no properties");
        // Properties no item uses any more (the picture's coding) are left out, the rest renumbered.
        std::vector<std::uint32_t> renumbered(properties.size() + 1, 0);
        // The vector serves twice: here 1 marks a property as used, and the loop below replaces
        // the mark with the new number.
        for (const auto& entry : associations)
            for (const hbe::Association& a : entry.properties) {
                if (a.index > properties.size()) throw hbe::Malformed("an association names a missing property");
                if (a.index > 0) renumbered[a.index] = 1;
            }
        foundation::Bytes ipcoBody;
        std::uint32_t kept = 0;
        for (std::size_t index = 1; index <= properties.size(); ++index) {
            if (renumbered[index] == 0) continue;
            // If property 2 of 5 is unused, 1, 3, 4 and 5 become 1, 2, 3 and 4. Boxes are appended
            // in the same pass, so numbers and positions agree.
            renumbered[index] = ++kept;
            ipcoBody.insert(ipcoBody.end(), properties[index - 1].begin(), properties[index - 1].end());
        }
        // Element 0 is still 0, so an association with no property stays one.
        for (auto& entry : associations)
            for (hbe::Association& a : entry.properties) a.index = renumbered[a.index];
        // Holds the ipco box at first, then has the associations appended, and is finally wrapped
        // as the body of iprp.
        foundation::Bytes iprp = hbe::makeBox("ipco", ipcoBody);
        const foundation::Bytes ipma = hbe::writeAssociations(associations);
        iprp.insert(iprp.end(), ipma.begin(), ipma.end());
        iprp = hbe::makeBox("iprp", iprp);

        // The item information: the picture becomes a grid, and each tile a hidden coded picture.
        const hbe::Box& iinf = *layout.iinf;
        const int iinfVersion = file[iinf.body()];
        const std::size_t countSize = iinfVersion == 0 ? 2 : 4;
        foundation::Bytes entries;
        std::uint64_t entryCount = hbe::readBig(file, iinf.body() + 4, static_cast<int>(countSize));
        bool typed = false;
        for (const hbe::Box& infe : hbe::children(file, iinf.body() + 4 + countSize, iinf.end())) {
            foundation::Bytes copy = hbe::copyOf(file, infe);
            if (infe.type == "infe" && file[infe.body()] >= 2) {
                const std::size_t idSize = file[infe.body()] == 2 ? 2 : 4;
                if (hbe::readBig(file, infe.body() + 4, static_cast<int>(idSize)) == item) {
                    // Counted from the start of the copied entry, so the header's length is used
                    // here and not the position in the file.
                    const std::size_t typeAt = infe.header + 4 + idSize + 2;
                    if (typeAt + 4 > copy.size()) throw hbe::Malformed("an item information entry too short");
                    // The new type is as long as the old, so the entry is changed in place and
                    // keeps its size.
                    std::copy_n("grid", 4, copy.begin() + static_cast<std::ptrdiff_t>(typeAt));
                    typed = true;
                }
            }
            entries.insert(entries.end(), copy.begin(), copy.end());
        }
        if (!typed) throw hbe::Malformed("the picture has no item information");
        for (const std::uint32_t id : tileIds) {
            foundation::Bytes body;
            hbe::appendBig(body, id > 0xFFFF ? 4 : 2, id);
            hbe::appendBig(body, 2, 0);  // not protected
            // The type is followed by an empty name, which is just its closing zero byte.
            body.insert(body.end(), {'h', 'v', 'c', '1', 0});
            // Version 3 exists for item numbers that need 4 bytes. Flag 1 hides the tile, so that
            // viewers do not offer it as a picture in its own right.
            const foundation::Bytes infe = hbe::makeFullBox("infe", id > 0xFFFF ? 3 : 2, 1, body);  // hidden
            entries.insert(entries.end(), infe.begin(), infe.end());
        }
        entryCount += tileIds.size();
        // The box keeps its version, and with it the width of the count.
        if (countSize == 2 && entryCount > 0xFFFF) throw hbe::Malformed("too many items for the item information");
        foundation::Bytes iinfBody;
        hbe::appendBig(iinfBody, static_cast<int>(countSize), entryCount);
        iinfBody.insert(iinfBody.end(), entries.begin(), entries.end());
        const foundation::Bytes newIinf = hbe::makeFullBox("iinf", iinfVersion, 0, iinfBody);

        // The references: the grid's to its tiles, row by row, after those the file has.
        const int irefVersion = layout.iref ? file[layout.iref->body()] : (nextId > 0xFFFF ? 1 : 0);
        const int idSize = irefVersion == 0 ? 2 : 4;
        // nextId is one past the last tile's number, so this covers every tile at once.
        if (idSize == 2 && (nextId > 0xFFFF || item > 0xFFFF)) throw hbe::Malformed("item numbers too large for the reference box");
        foundation::Bytes dimg;
        hbe::appendBig(dimg, idSize, item);
        // The count has 2 bytes, so 65536 tiles, the most the limits above let through, make
        // appendBig throw.
        hbe::appendBig(dimg, 2, tileIds.size());
        for (const std::uint32_t id : tileIds) hbe::appendBig(dimg, idSize, id);
        dimg = hbe::makeBox("dimg", dimg);
        foundation::Bytes irefBody;
        if (layout.iref) {
            if (layout.iref->header != 8) throw hbe::Malformed("unexpected large reference box");
            // Starts behind the old version and flags, since makeFullBox writes them anew.
            irefBody.assign(file.begin() + static_cast<std::ptrdiff_t>(layout.iref->body() + 4),
                            file.begin() + static_cast<std::ptrdiff_t>(layout.iref->end()));
        }
        irefBody.insert(irefBody.end(), dimg.begin(), dimg.end());
        const foundation::Bytes newIref = hbe::makeFullBox("iref", irefVersion, 0, irefBody);

        // The grid's own data: its rows and columns, and the size of its picture.
        foundation::Bytes grid;
        // One side above 65535 makes both sizes 4 bytes wide, because a single flag covers the
        // two.
        const bool wide = width > 0xFFFF || height > 0xFFFF;
        hbe::appendBig(grid, 1, 0);
        hbe::appendBig(grid, 1, wide ? 1 : 0);
        // Rows come before columns. A grid of 4 columns and 3 rows starts with 00 00 02 03,
        // followed by width and height, which is where declaredCanvas looks for them.
        hbe::appendBig(grid, 1, rows - 1);
        hbe::appendBig(grid, 1, columns - 1);
        hbe::appendBig(grid, wide ? 4 : 2, width);
        hbe::appendBig(grid, wide ? 4 : 2, height);
        bool placed = false;
        for (auto& [id, data] : itemData)
            if (id == item) {
                // The item keeps its place in the list, but its coded picture is replaced by the 8
                // or 12 bytes of the grid description.
                data = grid;
                placed = true;
            }
        if (!placed) throw hbe::Malformed("the picture has no location");

        // The metadata box laid out again; the location box written last, once its offsets are known.
        const auto metaWith = [&](const foundation::Bytes& iloc) {
            // These 4 bytes are the version and flags of the old metadata box.
            foundation::Bytes body(file.begin() + static_cast<std::ptrdiff_t>(layout.meta.body()),
                                   file.begin() + static_cast<std::ptrdiff_t>(layout.meta.body() + 4));
            for (const hbe::Box& child : layout.metaChildren) {
                foundation::Bytes copy;
                if (child.type == "iinf") {
                    copy = newIinf;
                    // A file without references gets the new box right behind the item
                    // information.
                    if (!layout.iref) copy.insert(copy.end(), newIref.begin(), newIref.end());
                } else if (child.type == "iref") {
                    copy = newIref;
                } else if (child.type == "iprp") {
                    copy = iprp;
                } else if (child.type == "iloc") {
                    copy = iloc;
                } else if (child.type != "idat") {
                    // An item data box is left out: its contents are already in itemData and go to
                    // the media data with the rest, so nothing refers to it any longer.
                    copy = hbe::copyOf(file, child);
                }
                body.insert(body.end(), copy.begin(), copy.end());
            }
            return hbe::makeBox("meta", body);
        };
        std::uint64_t payload = 0;
        for (const auto& [id, data] : itemData) payload += data.size();
        // A trial run with offsets from 0, just to learn the size. The offsets depend on the size
        // of the box that holds them, but as they are always 4 bytes wide, the second run gives a
        // box of the same length.
        const std::size_t metaSize = metaWith(hbe::writeLocations(itemData, 0)).size();
        // The 8 is the header of the media data box. A type box of 24 bytes and metadata of 600
        // put the first item's data at 632.
        const std::uint64_t dataStart = layout.ftyp.size + metaSize + 8;
        // Offsets are written in 4 bytes, so the end of the data must stay within 32 bits.
        if (dataStart + payload > 0xFFFFFFFFu) throw hbe::Malformed("a file too large for its offsets");
        const foundation::Bytes meta = metaWith(hbe::writeLocations(itemData, dataStart));
        foundation::Bytes result = hbe::copyOf(file, layout.ftyp);
        result.insert(result.end(), meta.begin(), meta.end());
        result.reserve(static_cast<std::size_t>(dataStart + payload));
        // The size field counts its own 8-byte header as well as the data.
        hbe::appendBig(result, 4, payload + 8);
        result.insert(result.end(), {'m', 'd', 'a', 't'});
        // The order must be that of writeLocations, which gave out offsets by walking the same
        // list.
        for (const auto& [id, data] : itemData) result.insert(result.end(), data.begin(), data.end());
        file = std::move(result);
        return {};
    } catch (const heif_box_editor::Malformed& problem) {
        return foundation::fail(std::string("cannot store the picture as tiles: ") + problem.what());
    }
}

}  // namespace imaging
