#include "platform/imaging/HeifBoxEditor.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

namespace imaging {

namespace {

using foundation::Bytes;

// Any structural surprise throws, and the public function turns it into a message.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::uint64_t readBig(const Bytes& data, std::size_t at, int size) {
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

Box readBox(const Bytes& data, std::size_t at, std::size_t limit) {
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

std::vector<Box> children(const Bytes& data, std::size_t from, std::size_t to) {
    std::vector<Box> boxes;
    while (from + 8 <= to) {
        boxes.push_back(readBox(data, from, to));
        from = boxes.back().end();
    }
    return boxes;
}

Bytes copyOf(const Bytes& data, const Box& box) {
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
Bytes hideItem(const Bytes& data, const Box& iinf, std::uint32_t item) {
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
Bytes addAuxiliaryProperty(const Bytes& data, const Box& iprp, std::uint32_t item, const std::string& auxType) {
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

// Adds `delta` to the file offsets of item data that lies after the metadata box.
void shiftItemLocations(Bytes& meta, const Box& iloc, std::size_t metaEnd, std::int64_t delta) {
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
        return offset >= metaEnd ? static_cast<std::uint64_t>(static_cast<std::int64_t>(offset) + delta) : offset;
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

}  // namespace

bool HeifBoxEditor::attachAuxiliaryImage(Bytes& file, std::uint32_t auxiliaryItem, std::uint32_t masterItem,
                                         const std::string& auxiliaryType, std::string* error) {
    try {
        std::optional<Box> meta;
        for (const Box& box : children(file, 0, file.size()))
            if (box.type == "meta") meta = box;
        if (!meta) throw Malformed("the file has no metadata box");
        const std::size_t first = meta->body() + 4;  // after version and flags
        Bytes body(file.begin() + static_cast<std::ptrdiff_t>(meta->body()),
                   file.begin() + static_cast<std::ptrdiff_t>(first));
        std::optional<std::size_t> ilocAt;
        bool referenced = false, hidden = false, associated = false;
        for (const Box& child : children(file, first, meta->end())) {
            Bytes copy;
            if (child.type == "iinf") {
                copy = hideItem(file, child, auxiliaryItem);
                hidden = true;
            } else if (child.type == "iprp") {
                copy = addAuxiliaryProperty(file, child, auxiliaryItem, auxiliaryType);
                associated = true;
            } else if (child.type == "iref") {
                if (child.header != 8) throw Malformed("unexpected large reference box");
                const int version = file[child.body()];
                copy = copyOf(file, child);
                const Bytes reference = auxiliaryReference(version, auxiliaryItem, masterItem);
                copy.insert(copy.end(), reference.begin(), reference.end());
                writeBig(copy, 0, 4, copy.size());
                referenced = true;
            } else {
                copy = copyOf(file, child);
                if (child.type == "iloc") ilocAt = body.size() + meta->header;
            }
            body.insert(body.end(), copy.begin(), copy.end());
            if (child.type == "iinf" && !referenced) {
                // A reference box of our own after the item information, unless one follows.
                bool later = false;
                for (const Box& other : children(file, child.end(), meta->end())) later = later || other.type == "iref";
                if (!later) {
                    Bytes iref = {0, 0, 0, 0};  // version 0
                    const Bytes reference = auxiliaryReference(0, auxiliaryItem, masterItem);
                    iref.insert(iref.end(), reference.begin(), reference.end());
                    const Bytes box = makeBox("iref", iref);
                    body.insert(body.end(), box.begin(), box.end());
                    referenced = true;
                }
            }
        }
        if (!ilocAt || !hidden || !associated || !referenced) throw Malformed("the metadata box lacks a required box");
        // The new metadata box, with the header form of the old one.
        Bytes newMeta;
        if (meta->header == 16) {
            appendBig(newMeta, 4, 1);
            newMeta.insert(newMeta.end(), {'m', 'e', 't', 'a'});
            appendBig(newMeta, 8, body.size() + 16);
        } else {
            newMeta = makeBox("meta", {});
            writeBig(newMeta, 0, 4, body.size() + 8);
        }
        newMeta.insert(newMeta.end(), body.begin(), body.end());
        const std::int64_t delta = static_cast<std::int64_t>(newMeta.size()) - static_cast<std::int64_t>(meta->size);
        const Box iloc = readBox(newMeta, *ilocAt, newMeta.size());
        shiftItemLocations(newMeta, iloc, meta->end(), delta);
        Bytes result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(meta->start));
        result.insert(result.end(), newMeta.begin(), newMeta.end());
        result.insert(result.end(), file.begin() + static_cast<std::ptrdiff_t>(meta->end()), file.end());
        file = std::move(result);
        return true;
    } catch (const Malformed& problem) {
        if (error) *error = std::string("cannot attach the auxiliary image: ") + problem.what();
        return false;
    }
}

}  // namespace imaging
