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

std::uint64_t readBig(std::span<const std::uint8_t> data, std::size_t at, int size) {
    if (size < 0 || at + static_cast<std::size_t>(size) > data.size()) throw Malformed("the file ends inside a box");
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | data[at + static_cast<std::size_t>(i)];
    return value;
}

void writeBig(Bytes& data, std::size_t at, int size, std::uint64_t value) {
    if (size < 8 && (value >> (8 * size)) != 0) throw Malformed("an offset no longer fits its field");
    for (int i = size - 1; i >= 0; --i, value >>= 8) data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
}

void appendBig(Bytes& data, int size, std::uint64_t value) {
    data.resize(data.size() + static_cast<std::size_t>(size));
    writeBig(data, data.size() - static_cast<std::size_t>(size), size, value);
}

struct Box {
    std::size_t start = 0;   // first byte of the box
    std::size_t header = 0;  // size of the size and type fields
    std::size_t size = 0;    // whole box
    std::string type;
    std::size_t end() const { return start + size; }
    std::size_t body() const { return start + header; }
};

Box readBox(std::span<const std::uint8_t> data, std::size_t at, std::size_t limit) {
    Box box;
    box.start = at;
    std::uint64_t size = readBig(data, at, 4);
    box.type.assign(reinterpret_cast<const char*>(data.data() + at + 4), 4);
    box.header = 8;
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

std::vector<Box> children(std::span<const std::uint8_t> data, std::size_t from, std::size_t to) {
    std::vector<Box> boxes;
    while (from + 8 <= to) {
        boxes.push_back(readBox(data, from, to));
        from = boxes.back().end();
    }
    return boxes;
}

Bytes copyOf(std::span<const std::uint8_t> data, const Box& box) {
    return Bytes(data.begin() + static_cast<std::ptrdiff_t>(box.start), data.begin() + static_cast<std::ptrdiff_t>(box.end()));
}

// A box with a fresh 32-bit size field.
Bytes makeBox(const char* type, const Bytes& body) {
    Bytes box(body.size() + 8);
    writeBig(box, 0, 4, box.size());
    std::copy(type, type + 4, box.begin() + 4);
    std::copy(body.begin(), body.end(), box.begin() + 8);
    return box;
}

// The item information box with the item's infe marked hidden.
Bytes hideItem(std::span<const std::uint8_t> data, const Box& iinf, std::uint32_t item) {
    Bytes out = copyOf(data, iinf);
    const int version = data[iinf.body()];
    const std::size_t entries = iinf.body() + 4 + (version == 0 ? 2 : 4);
    bool found = false;
    for (const Box& infe : children(data, entries, iinf.end())) {
        if (infe.type != "infe") continue;
        const int infeVersion = data[infe.body()];
        if (infeVersion < 2) continue;
        const std::uint64_t id = readBig(data, infe.body() + 4, infeVersion == 2 ? 2 : 4);
        if (id != item) continue;
        out[infe.body() + 3 - iinf.start] |= 0x01;  // flags: hidden
        found = true;
    }
    if (!found) throw Malformed("the auxiliary item has no item information");
    return out;
}

// The properties box with auxC added to the container and associated with the item.
Bytes addAuxiliaryProperty(std::span<const std::uint8_t> data, const Box& iprp, std::uint32_t item, const std::string& auxType) {
    Bytes body;
    std::optional<std::size_t> propertyIndex;
    for (const Box& child : children(data, iprp.body(), iprp.end())) {
        if (child.type == "ipco") {
            Bytes ipcoBody(data.begin() + static_cast<std::ptrdiff_t>(child.body()),
                           data.begin() + static_cast<std::ptrdiff_t>(child.end()));
            const std::size_t count = children(data, child.body(), child.end()).size();
            Bytes auxC = {0, 0, 0, 0};  // version and flags
            auxC.insert(auxC.end(), auxType.begin(), auxType.end());
            auxC.push_back(0);
            const Bytes property = makeBox("auxC", auxC);
            ipcoBody.insert(ipcoBody.end(), property.begin(), property.end());
            propertyIndex = count + 1;
            const Bytes ipco = makeBox("ipco", ipcoBody);
            body.insert(body.end(), ipco.begin(), ipco.end());
        } else if (child.type == "ipma") {
            if (!propertyIndex) throw Malformed("the property associations come before the properties");
            const int version = data[child.body()];
            const bool wideIndices = (data[child.body() + 3] & 0x01) != 0;
            const int idSize = version < 1 ? 2 : 4;
            if (!wideIndices && *propertyIndex > 0x7F) throw Malformed("too many properties for the association box");
            std::size_t at = child.body() + 4;
            const std::uint64_t entryCount = readBig(data, at, 4);
            at += 4;
            Bytes ipmaBody(data.begin() + static_cast<std::ptrdiff_t>(child.body()),
                           data.begin() + static_cast<std::ptrdiff_t>(child.body() + 8));
            bool found = false;
            for (std::uint64_t i = 0; i < entryCount; ++i) {
                const std::uint64_t id = readBig(data, at, idSize);
                const std::uint64_t associations = readBig(data, at + static_cast<std::size_t>(idSize), 1);
                const std::size_t entrySize = static_cast<std::size_t>(idSize) + 1 + associations * (wideIndices ? 2 : 1);
                readBig(data, at + entrySize - 1, 1);  // bounds
                Bytes entry(data.begin() + static_cast<std::ptrdiff_t>(at),
                            data.begin() + static_cast<std::ptrdiff_t>(at + entrySize));
                if (id == item) {
                    if (associations == 0xFF) throw Malformed("the auxiliary item has too many properties");
                    entry[static_cast<std::size_t>(idSize)] = static_cast<std::uint8_t>(associations + 1);
                    appendBig(entry, wideIndices ? 2 : 1, *propertyIndex);  // not essential
                    found = true;
                }
                ipmaBody.insert(ipmaBody.end(), entry.begin(), entry.end());
                at += entrySize;
            }
            if (!found) {
                appendBig(ipmaBody, idSize, item);
                appendBig(ipmaBody, 1, 1);
                appendBig(ipmaBody, wideIndices ? 2 : 1, *propertyIndex);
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
    std::size_t at = iloc.body();
    const int version = meta[at];
    at += 4;
    const int offsetSize = meta[at] >> 4;
    const int lengthSize = meta[at] & 0x0F;
    const int baseOffsetSize = meta[at + 1] >> 4;
    const int indexSize = version >= 1 ? (meta[at + 1] & 0x0F) : 0;
    at += 2;
    const int countSize = version < 2 ? 2 : 4;
    const std::uint64_t items = readBig(meta, at, countSize);
    at += static_cast<std::size_t>(countSize);
    auto shifted = [&](std::uint64_t offset) {
        return offset >= from ? static_cast<std::uint64_t>(static_cast<std::int64_t>(offset) + delta) : offset;
    };
    for (std::uint64_t i = 0; i < items; ++i) {
        at += static_cast<std::size_t>(version < 2 ? 2 : 4);  // item_ID
        int constructionMethod = 0;
        if (version >= 1) {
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
        const bool inFile = constructionMethod == 0 && dataReference == 0;
        // Data positions are the base offset plus the extent offsets: move the base when there
        // is one, the extents otherwise.
        const bool moveBase = inFile && base > 0;
        if (moveBase) writeBig(meta, baseAt, baseOffsetSize, shifted(base));
        for (std::uint64_t e = 0; e < extents; ++e) {
            at += static_cast<std::size_t>(indexSize);
            const std::uint64_t offset = readBig(meta, at, offsetSize);
            if (inFile && !moveBase && offsetSize > 0) writeBig(meta, at, offsetSize, shifted(offset));
            at += static_cast<std::size_t>(offsetSize + lengthSize);
        }
    }
}


// Reads the bits of an HEVC parameter set, emulation-prevention bytes taken out.
class BitReader {
public:
    explicit BitReader(Bytes rbsp) : data_(std::move(rbsp)) {}

    static BitReader fromNalUnit(std::span<const std::uint8_t> data, std::size_t at, std::size_t length) {
        Bytes rbsp;
        int zeros = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint8_t byte = static_cast<std::uint8_t>(readBig(data, at + i, 1));
            if (zeros >= 2 && byte == 3) {
                zeros = 0;
                continue;
            }
            zeros = byte == 0 ? zeros + 1 : 0;
            rbsp.push_back(byte);
        }
        return BitReader(std::move(rbsp));
    }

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

    void skip(std::size_t count) { position_ += count; }

    // An unsigned Exp-Golomb code.
    std::uint32_t ue() {
        int leading = 0;
        while (bits(1) == 0) {
            if (++leading > 31) throw Malformed("a parameter set holds a value too large");
        }
        return leading == 0 ? 0 : (1u << leading) - 1 + bits(leading);
    }

private:
    Bytes data_;
    std::size_t position_ = 0;
};

struct PictureSize {
    std::uint32_t width = 0, height = 0;
};

// The size of the picture a sequence parameter set codes (its conformance window applied).
PictureSize spsPictureSize(BitReader sps) {
    sps.skip(16);  // NAL unit header
    sps.skip(4);   // video parameter set id
    const std::uint32_t maxSubLayersMinus1 = sps.bits(3);
    sps.skip(1);
    // profile_tier_level: the general profile and level, then those of the sub-layers.
    sps.skip(88 + 8);
    std::vector<std::pair<bool, bool>> subLayers;
    for (std::uint32_t i = 0; i < maxSubLayersMinus1; ++i) {
        const bool profile = sps.bits(1) != 0;
        const bool level = sps.bits(1) != 0;
        subLayers.emplace_back(profile, level);
    }
    if (maxSubLayersMinus1 > 0) sps.skip(2 * (8 - maxSubLayersMinus1));
    for (const auto& [profile, level] : subLayers) sps.skip((profile ? 88 : 0) + (level ? 8 : 0));
    sps.ue();  // sequence parameter set id
    const std::uint32_t chromaFormat = sps.ue();
    bool separatePlanes = false;
    if (chromaFormat == 3) separatePlanes = sps.bits(1) != 0;
    PictureSize size{sps.ue(), sps.ue()};
    if (sps.bits(1) != 0) {
        const std::uint32_t left = sps.ue(), right = sps.ue(), top = sps.ue(), bottom = sps.ue();
        const std::uint32_t arrayType = separatePlanes ? 0 : chromaFormat;
        const std::uint32_t subWidth = arrayType == 1 || arrayType == 2 ? 2 : 1;
        const std::uint32_t subHeight = arrayType == 1 ? 2 : 1;
        const std::uint32_t cropX = subWidth * (left + right), cropY = subHeight * (top + bottom);
        if (cropX >= size.width || cropY >= size.height) throw Malformed("a conformance window larger than its picture");
        size.width -= cropX;
        size.height -= cropY;
    }
    if (size.width == 0 || size.height == 0) throw Malformed("a parameter set codes an empty picture");
    return size;
}

// The coded size an HEVC configuration box's sequence parameter set gives; none without one.
std::optional<PictureSize> configuredSize(std::span<const std::uint8_t> data, const Box& hvcC) {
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
            if (at + length > hvcC.end()) throw Malformed("a parameter set overruns its configuration box");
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
    return 0;
}

// The item location box of the file's top-level metadata box.
Box itemLocations(const Bytes& file) {
    std::optional<Box> meta;
    for (const Box& box : children(file, 0, file.size()))
        if (box.type == "meta") meta = box;
    if (!meta) throw Malformed("the file has no metadata box");
    for (const Box& child : children(file, meta->body() + 4, meta->end()))
        if (child.type == "iloc") return child;
    throw Malformed("the metadata box has no item locations");
}

// The boxes from `from` on, up to the first that cannot be read (bytes after a file's last box,
// say), as a reader that stops there sees them.
std::vector<Box> leadingChildren(std::span<const std::uint8_t> data, std::size_t from, std::size_t to) {
    std::vector<Box> boxes;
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
    std::vector<std::pair<std::uint32_t, std::string>> types;
    const int version = static_cast<int>(readBig(data, iinf.body(), 1));
    const std::size_t entries = iinf.body() + 4 + (version == 0 ? 2 : 4);
    for (const Box& infe : children(data, entries, iinf.end())) {
        if (infe.type != "infe") continue;
        const int infeVersion = static_cast<int>(readBig(data, infe.body(), 1));
        if (infeVersion < 2) continue;
        const int idSize = infeVersion == 2 ? 2 : 4;
        const auto id = static_cast<std::uint32_t>(readBig(data, infe.body() + 4, idSize));
        const std::size_t typeAt = infe.body() + 4 + static_cast<std::size_t>(idSize) + 2;
        if (typeAt + 4 > infe.end()) throw Malformed("an item information entry too short");
        types.emplace_back(id, std::string(reinterpret_cast<const char*>(data.data() + typeAt), 4));
    }
    return types;
}

// The first `wanted` bytes (or fewer, where it is shorter) of an item's data, gathered from its
// extents in the file or in the item data box.
Bytes itemDataPrefix(std::span<const std::uint8_t> data, const Box& iloc, const std::optional<Box>& idat, std::uint32_t item,
                     std::size_t wanted) {
    std::size_t at = iloc.body();
    const int version = static_cast<int>(readBig(data, at, 1));
    at += 4;
    const int offsetSize = static_cast<int>(readBig(data, at, 1) >> 4);
    const int lengthSize = static_cast<int>(readBig(data, at, 1) & 0x0F);
    const int baseOffsetSize = static_cast<int>(readBig(data, at + 1, 1) >> 4);
    const int indexSize = version >= 1 ? static_cast<int>(readBig(data, at + 1, 1) & 0x0F) : 0;
    at += 2;
    const int idSize = version < 2 ? 2 : 4;
    const std::uint64_t items = readBig(data, at, idSize);
    at += static_cast<std::size_t>(idSize);
    for (std::uint64_t i = 0; i < items; ++i) {
        const std::uint64_t id = readBig(data, at, idSize);
        at += static_cast<std::size_t>(idSize);
        int constructionMethod = 0;
        if (version >= 1) {
            constructionMethod = static_cast<int>(readBig(data, at, 2) & 0x0F);
            at += 2;
        }
        const std::uint64_t base = readBig(data, at + 2, baseOffsetSize);
        at += 2 + static_cast<std::size_t>(baseOffsetSize);
        const std::uint64_t extents = readBig(data, at, 2);
        at += 2;
        const std::size_t extentSize = static_cast<std::size_t>(indexSize + offsetSize + lengthSize);
        if (id != item) {
            at += static_cast<std::size_t>(extents) * extentSize;
            continue;
        }
        // Data in this file: in the file itself or in the item data box. The decoder reads data
        // that a data reference places in another file from this one all the same, and so does
        // this reader.
        std::size_t from = 0, to = data.size();
        if (constructionMethod == 1 && idat) {
            from = idat->body();
            to = idat->end();
        } else if (constructionMethod != 0) {
            throw Malformed("an item's data is not in the file");
        }
        Bytes prefix;
        for (std::uint64_t e = 0; e < extents && prefix.size() < wanted; ++e) {
            at += static_cast<std::size_t>(indexSize);
            const std::uint64_t offset = readBig(data, at, offsetSize);
            const std::uint64_t length = readBig(data, at + static_cast<std::size_t>(offsetSize), lengthSize);
            at += static_cast<std::size_t>(offsetSize + lengthSize);
            if (base > to - from || offset > to - from - base) throw Malformed("an item's data lies outside the file");
            const std::size_t start = from + static_cast<std::size_t>(base + offset);
            const std::size_t available = to - start;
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
    if (itemData.size() < 2) return std::nullopt;
    const int fieldSize = (itemData[1] & 0x01) != 0 ? 4 : 2;
    // A grid: version, flags, rows and columns; an overlay: version, flags and four fill values.
    const std::size_t sizeAt = type == "grid" ? 4 : 10;
    if (itemData.size() < sizeAt + 2 * static_cast<std::size_t>(fieldSize)) return std::nullopt;
    return PictureSize{static_cast<std::uint32_t>(readBig(itemData, sizeAt, fieldSize)),
                       static_cast<std::uint32_t>(readBig(itemData, sizeAt + static_cast<std::size_t>(fieldSize), fieldSize))};
}

}  // namespace heif_box_editor

foundation::Result<void> HeifBoxEditor::removeDuplicateBrands(foundation::Bytes& file) {
    try {
        const heif_box_editor::Box ftyp = heif_box_editor::readBox(file, 0, file.size());
        if (ftyp.type != "ftyp") throw heif_box_editor::Malformed("the file does not begin with its file type");
        if (ftyp.size < ftyp.header + 8 || (ftyp.size - ftyp.header) % 4 != 0)
            throw heif_box_editor::Malformed("a file type box of a size no brand list has");
        std::vector<std::string> brands;
        for (std::size_t at = ftyp.body() + 8; at < ftyp.end(); at += 4) {
            std::string brand(reinterpret_cast<const char*>(file.data() + at), 4);
            if (std::find(brands.begin(), brands.end(), brand) == brands.end()) brands.push_back(std::move(brand));
        }
        const std::size_t listed = (ftyp.size - ftyp.header - 8) / 4;
        if (brands.size() == listed) return {};
        foundation::Bytes body(
            file.begin() + static_cast<std::ptrdiff_t>(ftyp.body()),
            file.begin() + static_cast<std::ptrdiff_t>(ftyp.body() + 8));  // major brand, minor version
        for (const std::string& brand : brands) body.insert(body.end(), brand.begin(), brand.end());
        foundation::Bytes result = heif_box_editor::makeBox("ftyp", body);
        const std::int64_t delta = static_cast<std::int64_t>(result.size()) - static_cast<std::int64_t>(ftyp.size);
        // The item data (in the media data box, after the metadata) moves with the shorter box.
        foundation::Bytes rest(file.begin() + static_cast<std::ptrdiff_t>(ftyp.end()), file.end());
        heif_box_editor::Box movedLocations = heif_box_editor::itemLocations(file);
        movedLocations.start -= ftyp.end();
        heif_box_editor::shiftItemLocations(rest, movedLocations, ftyp.end(), delta);
        result.insert(result.end(), rest.begin(), rest.end());
        file = std::move(result);
        return {};
    } catch (const heif_box_editor::Malformed& problem) {
        return foundation::fail(std::string("cannot list the file's brands once: ") + problem.what());
    }
}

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
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return heif_box_editor::transformRank(properties[a].type) <
                   heif_box_editor::transformRank(properties[b].type);
        });
        std::vector<std::uint32_t> newIndex(properties.size() + 1, 0);
        std::size_t writeAt = ipco->body();
        for (std::size_t place = 0; place < order.size(); ++place) {
            const heif_box_editor::Box& property = properties[order[place]];
            newIndex[order[place] + 1] = static_cast<std::uint32_t>(place + 1);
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
                    if (type == "hvcC") coded = heif_box_editor::configuredSize(file, properties[index - 1]);
                    if (type == "ispe") spatialExtents.push_back(index);
                    const int rank = heif_box_editor::transformRank(type);
                    list.push_back({index == 0 ? 0 : newIndex[index], rank > 0 || (raw & essentialBit) != 0, rank});
                }
                std::stable_sort(list.begin(), list.end(),
                                 [](const Association& a, const Association& b) { return a.rank < b.rank; });
                for (std::size_t k = 0; k < count; ++k) {
                    const std::uint32_t raw = list[k].index | (list[k].essential ? essentialBit : 0);
                    heif_box_editor::writeBig(out, at + k * indexSize, indexSize, raw);
                }
                at += count * indexSize;
                if (!coded) continue;
                for (const std::uint32_t index : spatialExtents) {
                    auto& size = wanted[index];
                    if (size && (size->width != coded->width || size->height != coded->height))
                        throw heif_box_editor::Malformed("one spatial extent shared by pictures of different sizes");
                    size = coded;
                }
            }
        }
        for (std::size_t index = 1; index < wanted.size(); ++index) {
            if (!wanted[index]) continue;
            const heif_box_editor::Box& ispe = properties[index - 1];
            if (ispe.size < ispe.header + 12) throw heif_box_editor::Malformed("a spatial extent box too short");
            // Where the box now stands in the rewritten ipco.
            std::size_t movedTo = ipco->body();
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

std::optional<std::pair<std::uint32_t, std::uint32_t>> HeifBoxEditor::codedSize(
    const foundation::Bytes& configuration) {
    try {
        heif_box_editor::Box body;
        body.size = configuration.size();
        const auto size = heif_box_editor::configuredSize(configuration, body);
        if (!size) return std::nullopt;
        return std::make_pair(size->width, size->height);
    } catch (const heif_box_editor::Malformed&) {
        return std::nullopt;
    }
}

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
                if (child.header != 8) throw heif_box_editor::Malformed("unexpected large reference box");
                const int version = file[child.body()];
                copy = heif_box_editor::copyOf(file, child);
                const foundation::Bytes reference =
                    heif_box_editor::auxiliaryReference(version, auxiliaryItem, masterItem);
                copy.insert(copy.end(), reference.begin(), reference.end());
                heif_box_editor::writeBig(copy, 0, 4, copy.size());
                referenced = true;
            } else {
                copy = heif_box_editor::copyOf(file, child);
                if (child.type == "iloc") ilocAt = body.size() + meta->header;
            }
            body.insert(body.end(), copy.begin(), copy.end());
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
        if (!ilocAt || !hidden || !associated || !referenced)
            throw heif_box_editor::Malformed("the metadata box lacks a required box");
        // The new metadata box, with the header form of the old one.
        foundation::Bytes newMeta;
        if (meta->header == 16) {
            heif_box_editor::appendBig(newMeta, 4, 1);
            newMeta.insert(newMeta.end(), {'m', 'e', 't', 'a'});
            heif_box_editor::appendBig(newMeta, 8, body.size() + 16);
        } else {
            newMeta = heif_box_editor::makeBox("meta", {});
            heif_box_editor::writeBig(newMeta, 0, 4, body.size() + 8);
        }
        newMeta.insert(newMeta.end(), body.begin(), body.end());
        const std::int64_t delta = static_cast<std::int64_t>(newMeta.size()) - static_cast<std::int64_t>(meta->size);
        const heif_box_editor::Box iloc = heif_box_editor::readBox(newMeta, *ilocAt, newMeta.size());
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

std::optional<std::pair<std::uint32_t, std::uint32_t>> HeifBoxEditor::largestCanvas(std::span<const std::uint8_t> file) {
    std::optional<heif_box_editor::PictureSize> largest;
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
        if (idats.empty()) idats.emplace_back(std::nullopt);
        for (const heif_box_editor::Box& iinf : iinfs) {
            std::vector<std::pair<std::uint32_t, std::string>> items;
            try {
                items = heif_box_editor::itemTypes(file, iinf);
            } catch (const heif_box_editor::Malformed&) {
                continue;
            }
            for (const auto& [item, type] : items) {
                if (type != "grid" && type != "iovl") continue;
                for (const heif_box_editor::Box& iloc : ilocs) {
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

}  // namespace imaging
