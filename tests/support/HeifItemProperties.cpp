/*
 * Walks the nested boxes of a HEIF file held in memory. readItemProperties numbers the properties
 * in ipco, then follows ipma to copy them to the items that use them; gridTiles collects the
 * targets of dimg references; itemPropertyProblems judges one item's list and touches no file. The
 * two readers share a Reader whose ok flag, once cleared, stays cleared, so they can read on with
 * zeros and decide at the end whether to return anything.
 */
#include "tests/support/HeifItemProperties.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace heif_test {

namespace heif_item_properties {

struct Reader {
    const std::vector<std::uint8_t>& data;
    bool ok = true;

    // Reads big-endian, most significant byte first: 01 02 gives 258. A read past the end clears
    // ok and yields 0.
    std::uint64_t big(std::size_t at, int size) {
        if (at + static_cast<std::size_t>(size) > data.size()) {
            ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) value = (value << 8) | data[at + static_cast<std::size_t>(i)];
        return value;
    }
};

// Offsets count from the start of the file, not of the parent box; body is just past the header
// and end is exclusive.
struct Box {
    std::size_t body = 0, end = 0;
    std::string type;
};

std::vector<Box> boxesIn(Reader& r, std::size_t from, std::size_t to) {
    std::vector<Box> boxes;
    while (r.ok && from + 8 <= to) {
        std::uint64_t size = r.big(from, 4);
        std::size_t header = 8;
        // A size field of 1 means a 64-bit size follows the type; 0 means the box fills the rest
        // of its parent.
        if (size == 1) {
            size = r.big(from + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = to - from;
        }
        // A size below the header's would put end before body, and a 64-bit size of zero would
        // never advance the walk.
        if (size < header || from + size > to) {
            r.ok = false;
            break;
        }
        boxes.push_back({from + header, from + static_cast<std::size_t>(size),
                         std::string(reinterpret_cast<const char*>(r.data.data() + from + 4), 4)});
        from += static_cast<std::size_t>(size);
    }
    return boxes;
}

// 0 stands for a property that is not one of the three transforms.
int transformRank(const std::string& type) {
    if (type == "clap") return 1;
    if (type == "irot") return 2;
    if (type == "imir") return 3;
    return 0;
}

}  // namespace heif_item_properties

std::map<std::uint32_t, std::vector<ItemProperty>> readItemProperties(const std::vector<std::uint8_t>& file) {
    heif_item_properties::Reader r{file};
    std::map<std::uint32_t, std::vector<ItemProperty>> items;
    for (const heif_item_properties::Box& meta : heif_item_properties::boxesIn(r, 0, file.size())) {
        if (meta.type != "meta") continue;
        // The 4 bytes skipped are meta's version and flags; its child boxes start after them.
        for (const heif_item_properties::Box& iprp : heif_item_properties::boxesIn(r, meta.body + 4, meta.end)) {
            if (iprp.type != "iprp") continue;
            std::vector<ItemProperty> properties;
            for (const heif_item_properties::Box& child : heif_item_properties::boxesIn(r, iprp.body, iprp.end)) {
                if (child.type == "ipco") {
                    for (const heif_item_properties::Box& p : heif_item_properties::boxesIn(r, child.body, child.end)) {
                        // Numbered before it is stored, so the first property gets 1, as ipma
                        // counts them.
                        ItemProperty property{p.type, static_cast<std::uint32_t>(properties.size() + 1)};
                        if (p.type == "ispe") {
                            property.width = static_cast<std::uint32_t>(r.big(p.body + 4, 4));
                            property.height = static_cast<std::uint32_t>(r.big(p.body + 8, 4));
                        }
                        if (p.type == "irot") property.quarterTurns = static_cast<int>(r.big(p.body, 1) & 3);
                        properties.push_back(property);
                    }
                } else if (child.type == "ipma") {
                    // Looks up the properties gathered so far, so ipco has to come before ipma in
                    // iprp.
                    const auto version = r.big(child.body, 1);
                    const bool wide = (r.big(child.body + 3, 1) & 1) != 0;
                    const int idSize = version < 1 ? 2 : 4, indexSize = wide ? 2 : 1;
                    std::size_t at = child.body + 4;
                    const auto entries = r.big(at, 4);
                    at += 4;
                    // Stops at the first failed read, since a damaged entry count could run into
                    // the billions.
                    for (std::uint64_t e = 0; r.ok && e < entries; ++e) {
                        const auto id = static_cast<std::uint32_t>(r.big(at, idSize));
                        const auto count = r.big(at + static_cast<std::size_t>(idSize), 1);
                        at += static_cast<std::size_t>(idSize) + 1;
                        auto& list = items[id];
                        for (std::uint64_t k = 0; k < count; ++k, at += static_cast<std::size_t>(indexSize)) {
                            const auto raw = r.big(at, indexSize);
                            // The top bit marks the property essential and the rest is its index:
                            // 0x83 is essential property 3.
                            const auto index = static_cast<std::size_t>(raw & (wide ? 0x7FFF : 0x7F));
                            // Index 0 associates no property.
                            if (index == 0) continue;
                            if (index > properties.size()) return {};
                            ItemProperty property = properties[index - 1];
                            property.essential = (raw & (wide ? 0x8000 : 0x80)) != 0;
                            list.push_back(property);
                        }
                    }
                }
            }
        }
    }
    if (!r.ok) return {};
    return items;
}

std::set<std::uint32_t> gridTiles(const std::vector<std::uint8_t>& file) {
    heif_item_properties::Reader r{file};
    std::set<std::uint32_t> tiles;
    for (const heif_item_properties::Box& meta : heif_item_properties::boxesIn(r, 0, file.size())) {
        if (meta.type != "meta") continue;
        for (const heif_item_properties::Box& iref : heif_item_properties::boxesIn(r, meta.body + 4, meta.end)) {
            if (iref.type != "iref") continue;
            // Version 0 of iref has 16-bit item ids, later ones 32-bit.
            const int idSize = r.big(iref.body, 1) == 0 ? 2 : 4;
            for (const heif_item_properties::Box& reference : heif_item_properties::boxesIn(r, iref.body + 4, iref.end)) {
                if (reference.type != "dimg") continue;
                // Skips the referring item's id; the count and then the referenced ids follow it.
                const auto count = r.big(reference.body + static_cast<std::size_t>(idSize), 2);
                for (std::uint64_t k = 0; k < count; ++k)
                    tiles.insert(static_cast<std::uint32_t>(
                        r.big(reference.body + static_cast<std::size_t>(idSize) + 2 + k * static_cast<std::size_t>(idSize), idSize)));
            }
        }
    }
    if (!r.ok) return {};
    return tiles;
}

std::string itemPropertyProblems(const std::vector<ItemProperty>& properties, std::uint32_t codedWidth,
                                 std::uint32_t codedHeight) {
    std::string problems;
    std::optional<ItemProperty> ispe;
    int lastRank = 0;
    for (const auto& p : properties) {
        const int rank = heif_item_properties::transformRank(p.type);
        if (p.type == "ispe") {
            ispe = p;
            if (p.width != codedWidth || p.height != codedHeight)
                problems += "ispe " + std::to_string(p.width) + "x" + std::to_string(p.height) + " for a picture coded " +
                            std::to_string(codedWidth) + "x" + std::to_string(codedHeight) + "; ";
        }
        if (rank > 0) {
            if (!p.essential) problems += p.type + " not essential; ";
            if (!ispe) problems += p.type + " associated before ispe; ";
            else if (p.index < ispe->index) problems += p.type + " stored before ispe; ";
            // Equal ranks pass; irot (2) followed by clap (1) is reported.
            if (rank < lastRank) problems += p.type + " out of the order clap, irot, imir; ";
        } else if (lastRank > 0) {
            problems += p.type + " after a transforming property; ";
        }
        // Keeping the highest rank seen means a misplaced clap does not lower the bar for what
        // follows it.
        lastRank = std::max(lastRank, rank);
    }
    if (!ispe) problems += "no ispe; ";
    return problems;
}

}  // namespace heif_test
