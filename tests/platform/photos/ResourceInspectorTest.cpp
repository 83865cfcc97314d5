/*
 * Builds small picture and movie files byte by byte in memory and checks the type and pixel size
 * that ResourceInspector reports for them. Low-level helpers append numbers and text to a byte
 * vector, and the format builders stack on them: the TIFF builder makes whole files as well as the
 * Exif block inside a JPEG, and the HEIF builder nests boxes. One test compares well-formed and
 * odd samples with expected results, another feeds in cut or misleading data, and the last checks
 * the extensions given to stored files.
 */
#include "platform/photos/ResourceInspector.h"

#include "tests/support/HeifDerivedPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace resource_inspector_tests {

using photos::ResourceInspector;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps only the low 16 bits, high byte first: 4032 becomes 0F C0.
void be16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}
void be32(Bytes& b, std::uint32_t v) {
    be16(b, v >> 16);
    be16(b, v & 0xFFFF);
}
// The terminating zero is not written, so a four-letter box type or brand takes exactly four
// bytes.
void text(Bytes& b, const char* s) {
    for (; *s; ++s) b.push_back(static_cast<std::uint8_t>(*s));
}

// A TIFF structure whose IFDs are lists of (tag, type, count, value); values that fit inline.
struct TiffEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    // Either the value itself or, when within 8 of the largest 32-bit number, a link to another
    // IFD in the list.
    std::uint32_t value;
};

void put16(Bytes& b, bool little, std::uint32_t v) {
    if (little) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    } else {
        be16(b, v);
    }
}
void put32(Bytes& b, bool little, std::uint32_t v) {
    if (little) {
        put16(b, true, v & 0xFFFF);
        put16(b, true, v >> 16);
    } else {
        be32(b, v);
    }
}

// IFDs laid out one after another from offset 8; an entry value of ~0u - k points at IFD k.
Bytes tiff(bool little, const std::vector<std::vector<TiffEntry>>& ifds) {
    Bytes b;
    text(b, little ? "II" : "MM");
    put16(b, little, 42);
    put32(b, little, 8);
    // Offsets are computed in a pass of their own, so an entry can point at an IFD that is written
    // later.
    std::vector<std::uint32_t> offsets;
    std::uint32_t at = 8;
    for (const auto& ifd : ifds) {
        offsets.push_back(at);
        // An IFD takes 2 bytes for its entry count, 12 for each entry and 4 for the link to the
        // next. With six entries that is 78 bytes, so an IFD following one at offset 8 starts at
        // 86.
        at += 2 + 12 * static_cast<std::uint32_t>(ifd.size()) + 4;
    }
    for (const auto& ifd : ifds) {
        put16(b, little, static_cast<std::uint32_t>(ifd.size()));
        for (const auto& e : ifd) {
            put16(b, little, e.tag);
            put16(b, little, e.type);
            put32(b, little, e.count);
            // ~0u - 1 turns back into index 1 and is replaced by that IFD's offset. The index must
            // exist in the list. 0xFFFFFFF0 lies below the range and is written as it stands.
            const std::uint32_t value = e.value >= ~0u - 8 ? offsets[~0u - e.value] : e.value;
            // A 16-bit value fills the first half of the four-byte field in either byte order.
            // Orientation 6 in big-endian is 00 06 00 00; written as 32 bits it would read as 0.
            if (e.type == 3) {
                put16(b, little, value);
                put16(b, little, 0);
            } else {
                put32(b, little, value);
            }
        }
        // No IFD links to a next one, so a second IFD can be found only through an entry that
        // points at it.
        put32(b, little, 0);
    }
    return b;
}

// Orientation 0 leaves the Exif segment out altogether.
Bytes jpeg(std::uint32_t width, std::uint32_t height, int orientation = 0, bool truncated = false) {
    Bytes b{0xFF, 0xD8};
    if (orientation != 0) {
        const Bytes exif = tiff(false, {{{274, 3, 1, static_cast<std::uint32_t>(orientation)}}});
        b.push_back(0xFF);
        b.push_back(0xE1);
        // The segment length counts its own 2 bytes, the 6 of "Exif" with two zeros, and the TIFF
        // data. With one entry that data is 26 bytes, giving 34.
        be16(b, static_cast<std::uint32_t>(2 + 6 + exif.size()));
        text(b, "Exif");
        b.push_back(0);
        b.push_back(0);
        b.insert(b.end(), exif.begin(), exif.end());
    }
    // A table segment before the frame, as encoders write them.
    b.insert(b.end(), {0xFF, 0xDB, 0x00, 0x04, 0x00, 0x00});
    b.insert(b.end(), {0xFF, 0xC0});
    // 17 covers the length itself, the sample depth, height, width, and the ten component bytes
    // below.
    be16(b, 17);
    b.push_back(8);
    be16(b, height);
    // Height comes before width in a frame header, so the cut leaves a height without a width; the
    // expected size is then 0 by 0.
    if (truncated) return b;
    be16(b, width);
    b.insert(b.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

Bytes png(std::uint32_t width, std::uint32_t height) {
    Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length counts width, height and the five bytes after them, not the four closing zeros
    // that stand in the checksum's place.
    be32(b, 13);
    text(b, "IHDR");
    be32(b, width);
    be32(b, height);
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

using heif_test::heif_derived_picture::box;

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const auto& part : parts) b.insert(b.end(), part.begin(), part.end());
    return b;
}

// A HEIF file whose primary item 2 has property 2 (ispe) and, when turned, 3 (irot); property 1
// is a thumbnail's size, associated with item 1.
Bytes heif(const char* brand, std::uint32_t width, std::uint32_t height, bool turned) {
    Bytes ftyp;
    text(ftyp, brand);
    be32(ftyp, 0);
    text(ftyp, "mif1");
    Bytes pitm{0, 0, 0, 0};
    be16(pitm, 2);
    const auto ispe = [](std::uint32_t w, std::uint32_t h) {
        Bytes b{0, 0, 0, 0};
        be32(b, w);
        be32(b, h);
        return box("ispe", b);
    };
    // A property's number is its position in this box, counted from 1, so the order here must
    // agree with the associations below.
    Bytes ipco = join({ispe(320, 240), ispe(width, height)});
    // One quarter turn, which makes a 4032 by 3024 picture read as 3024 by 4032.
    if (turned) ipco = join({ipco, box("irot", {1})});
    Bytes ipma{0, 0, 0, 0};
    be32(ipma, 2);
    be16(ipma, 1);
    // One association: the top bit marks the property as essential and the low seven bits give its
    // number, so 0x81 is property 1.
    ipma.insert(ipma.end(), {1, 0x81});
    be16(ipma, 2);
    // This count must match the number of association bytes that follow.
    ipma.push_back(turned ? 2 : 1);
    ipma.push_back(0x82);
    if (turned) ipma.push_back(0x83);
    const Bytes iprp = box("iprp", join({box("ipco", ipco), box("ipma", ipma)}));
    // Unlike a plain container, meta starts with four bytes of version and flags before its child
    // boxes.
    const Bytes meta =
        box("meta", join({Bytes{0, 0, 0, 0}, box("hdlr", Bytes(24, 0)), box("pitm", pitm), iprp}));
    return join({box("ftyp", ftyp), meta, box("mdat", Bytes(16, 0))});
}

// The brand needs both trailing spaces to fill four bytes. There is no movie header, so the
// expected size is 0 by 0.
Bytes quickTime() {
    Bytes ftyp;
    text(ftyp, "qt  ");
    be32(ftyp, 0);
    return join({box("ftyp", ftyp), box("wide", {}), box("mdat", Bytes(8, 0))});
}

TEST(ResourceInspectorTest, ReadsTypeAndShownSizeOfEachFormat) {
    // A DNG whose IFD 0 is a preview; the full picture is in its second sub-IFD.
    const Bytes dng = tiff(true, {{{254, 4, 1, 1},
                                   {256, 4, 1, 256},
                                   {257, 4, 1, 171},
                                   {274, 3, 1, 1},
                                   {330, 4, 1, ~0u - 1},
                                   {50706, 1, 4, 0x00000401}},
                                  {{254, 4, 1, 0}, {256, 4, 1, 4032}, {257, 4, 1, 3024}}});
    // The file name matters only for bytes that are not recognized: the same three bytes are a raw
    // image as "RAW.DNG" and plain data as "notes.txt".
    struct Case {
        const char* name;
        Bytes bytes;
        std::string fileName;
        std::string type;
        int width;
        int height;
    };
    const std::vector<Case> cases = {
        {"jpeg", jpeg(4032, 3024), "", "public.jpeg", 4032, 3024},
        {"jpeg turned by its orientation", jpeg(4032, 3024, 6), "", "public.jpeg", 3024, 4032},
        {"jpeg upright orientation", jpeg(640, 480, 1), "", "public.jpeg", 640, 480},
        {"jpeg cut short", jpeg(640, 480, 0, true), "", "public.jpeg", 0, 0},
        {"png", png(300, 200), "", "public.png", 300, 200},
        {"tiff big-endian", tiff(false, {{{256, 3, 1, 1200}, {257, 3, 1, 800}}}), "", "public.tiff", 1200,
         800},
        {"tiff little-endian turned", tiff(true, {{{256, 4, 1, 1200}, {257, 4, 1, 800}, {274, 3, 1, 8}}}), "",
         "public.tiff", 800, 1200},
        {"dng main image in a sub-IFD", dng, "", "com.adobe.raw-image", 4032, 3024},
        {"heic primary item", heif("heic", 4032, 3024, false), "", "public.heic", 4032, 3024},
        {"heic turned a quarter", heif("heic", 4032, 3024, true), "", "public.heic", 3024, 4032},
        {"heif", heif("mif1", 100, 50, false), "", "public.heif", 100, 50},
        {"quicktime movie", quickTime(), "", "com.apple.quicktime-movie", 0, 0},
        {"unknown bytes named by extension", Bytes{1, 2, 3}, "RAW.DNG", "com.adobe.raw-image", 0, 0},
        {"unknown bytes", Bytes{1, 2, 3}, "notes.txt", "public.data", 0, 0},
        {"nothing", Bytes{}, "", "public.data", 0, 0},
    };
    for (const auto& c : cases) {
        const auto result = ResourceInspector::inspect(c.bytes, c.fileName);
        EXPECT_EQ(result.typeIdentifier, c.type) << c.name;
        EXPECT_EQ(result.pixelWidth, c.width) << c.name;
        EXPECT_EQ(result.pixelHeight, c.height) << c.name;
    }
}

TEST(ResourceInspectorTest, DamagedDataNeverReadsOutOfBounds) {
    // Every prefix of each sample, and samples whose offsets point far outside.
    const std::vector<Bytes> samples = {jpeg(10, 20, 6), png(1, 2), heif("heic", 7, 9, true),
                                        tiff(true, {{{256, 4, 1, 5}, {330, 4, 3, 0xFFFFFFF0}}})};
    for (const auto& sample : samples) {
        // Runs from the empty prefix up to and including the whole sample.
        for (std::size_t n = 0; n <= sample.size(); ++n) {
            // Each prefix is copied into a vector of its own, so its data really ends at the cut.
            const Bytes prefix(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(n));
            const auto result = ResourceInspector::inspect(prefix);
            EXPECT_FALSE(result.typeIdentifier.empty());
            EXPECT_GE(result.pixelWidth, 0);
        }
    }
    Bytes hugeBox = box("ftyp", Bytes{'h', 'e', 'i', 'c', 0, 0, 0, 0});
    // The box claims almost 4 GB while only 12 bytes of it are present.
    hugeBox.insert(hugeBox.end(), {0xFF, 0xFF, 0xFF, 0xF0, 'm', 'e', 't', 'a', 0, 0, 0, 0});
    EXPECT_EQ(ResourceInspector::inspect(hugeBox).pixelWidth, 0);
}

TEST(ResourceInspectorTest, ExtensionsForStoredFiles) {
    EXPECT_EQ(ResourceInspector::extensionFor("public.jpeg"), "jpg");
    EXPECT_EQ(ResourceInspector::extensionFor("com.adobe.raw-image"), "dng");
    EXPECT_EQ(ResourceInspector::extensionFor("com.apple.quicktime-movie"), "mov");
    // An unknown type gives a fixed extension, so none of its text ends up in a stored file's
    // name.
    EXPECT_EQ(ResourceInspector::extensionFor("../../etc/passwd"), "dat");
}

}  // namespace

}  // namespace resource_inspector_tests
