// The box edits made to the HEIF files libheif writes, on small files built by hand: the file type
// box's brands listed once, with the item data found again where it moved; and the canvas a grid
// or overlay picture declares, read before anything is decoded.
#include "platform/imaging/HeifBoxEditor.h"
#include "platform/imaging/ImageSource.h"
#include "tests/support/HeifDerivedPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace heif_box_editor_tests {
namespace {

using foundation::Bytes;
using imaging::HeifBoxEditor;

void appendBig(Bytes& out, int size, std::uint64_t value) {
    for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendText(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

Bytes box(const std::string& type, const Bytes& body) {
    Bytes out;
    appendBig(out, 4, body.size() + 8);
    appendText(out, type);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::uint64_t readBig(const Bytes& data, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | data.at(at + static_cast<std::size_t>(i));
    return value;
}

// One item's data, located by its iloc entry (version `version`, 4-byte offsets and lengths, a
// base offset of `baseSize` bytes) in the media data after the metadata. `brands` are the type
// box's compatible brands as listed.
struct LittleFile {
    Bytes bytes;
    std::size_t ilocEntry = 0;  // where the entry's base offset field starts
    int baseSize = 0;
    const std::string payload = "PICTURE-DATA";
};

LittleFile littleFile(const std::vector<std::string>& brands, int version, int baseSize) {
    LittleFile file;
    file.baseSize = baseSize;
    Bytes ftypBody;
    appendText(ftypBody, "heic");
    appendBig(ftypBody, 4, 0);
    for (const auto& brand : brands) appendText(ftypBody, brand);
    const Bytes ftyp = box("ftyp", ftypBody);

    // iloc: version, flags; offset and length sizes 4; base offset size; one item, one extent.
    Bytes iloc;
    appendBig(iloc, 1, static_cast<std::uint64_t>(version));
    appendBig(iloc, 3, 0);
    appendBig(iloc, 1, 0x44);
    appendBig(iloc, 1, static_cast<std::uint64_t>(baseSize) << 4);
    appendBig(iloc, 2, 1);     // item count
    appendBig(iloc, 2, 1);     // item ID
    if (version >= 1) appendBig(iloc, 2, 0);  // construction method: in the file
    appendBig(iloc, 2, 0);     // data reference: this file
    const std::size_t entryAt = iloc.size();
    appendBig(iloc, baseSize, 0);  // the base, filled in below
    appendBig(iloc, 2, 1);     // extent count
    appendBig(iloc, 4, 0);     // the extent's offset, filled in below
    appendBig(iloc, 4, file.payload.size());
    Bytes metaBody;
    appendBig(metaBody, 4, 0);  // version and flags
    const Bytes ilocBox = box("iloc", iloc);
    const std::size_t ilocAt = ftyp.size() + 8 + metaBody.size();
    metaBody.insert(metaBody.end(), ilocBox.begin(), ilocBox.end());
    const Bytes meta = box("meta", metaBody);
    Bytes mdatBody;
    appendText(mdatBody, file.payload);
    const Bytes mdat = box("mdat", mdatBody);

    file.bytes = ftyp;
    file.bytes.insert(file.bytes.end(), meta.begin(), meta.end());
    file.bytes.insert(file.bytes.end(), mdat.begin(), mdat.end());
    file.ilocEntry = ilocAt + 8 + entryAt;
    // The payload's place: in the base when there is one, else in the extent.
    const std::size_t payloadAt = ftyp.size() + meta.size() + 8;
    const std::size_t field = baseSize > 0 ? file.ilocEntry : file.ilocEntry + 2;
    const int size = baseSize > 0 ? baseSize : 4;
    for (int i = 0; i < size; ++i)
        file.bytes[field + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(payloadAt >> (8 * (size - 1 - i)));
    return file;
}

std::vector<std::string> brandsOf(const Bytes& file) {
    std::vector<std::string> brands;
    const std::size_t size = readBig(file, 0, 4);
    for (std::size_t at = 16; at < size; at += 4) brands.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                                                                      file.begin() + static_cast<std::ptrdiff_t>(at + 4));
    return brands;
}

// The item's data as the (possibly edited) file locates it.
std::string payloadOf(const Bytes& file, std::size_t ilocEntry, int baseSize) {
    const std::uint64_t base = baseSize > 0 ? readBig(file, ilocEntry, baseSize) : 0;
    const std::uint64_t offset = readBig(file, ilocEntry + static_cast<std::size_t>(baseSize) + 2, 4);
    const std::uint64_t length = readBig(file, ilocEntry + static_cast<std::size_t>(baseSize) + 6, 4);
    if (base + offset + length > file.size()) return "(outside the file)";
    return std::string(file.begin() + static_cast<std::ptrdiff_t>(base + offset),
                       file.begin() + static_cast<std::ptrdiff_t>(base + offset + length));
}

TEST(HeifBoxEditor, ListsEachBrandOnceAndFindsTheItemDataWhereItMoved) {
    const std::vector<std::string> twice = {"mif1", "heic", "miaf", "mif1", "heic", "miaf"};
    struct Case {
        const char* name;
        int version;
        int baseSize;
    };
    // The item's place in its extent's offset, or in a base offset of 4 or 8 bytes.
    for (const Case& c : {Case{"extent offset", 0, 0}, Case{"base offset", 1, 4}, Case{"wide base offset", 1, 8}}) {
        SCOPED_TRACE(c.name);
        auto file = littleFile(twice, c.version, c.baseSize);
        ASSERT_EQ(payloadOf(file.bytes, file.ilocEntry, c.baseSize), file.payload);
        const auto once = HeifBoxEditor::removeDuplicateBrands(file.bytes);
        ASSERT_TRUE(once) << once.error();
        EXPECT_EQ(brandsOf(file.bytes), (std::vector<std::string>{"mif1", "heic", "miaf"}));
        EXPECT_EQ(std::string(file.bytes.begin() + 8, file.bytes.begin() + 12), "heic") << "the major brand";
        // The box lost 12 bytes, and everything after it moved up by as much.
        EXPECT_EQ(payloadOf(file.bytes, file.ilocEntry - 12, c.baseSize), file.payload);
    }
}

TEST(HeifBoxEditor, LeavesAFileWithoutRepeatsOrWithoutItsTypeBoxAsItIs) {
    // Nothing repeated: the very same bytes.
    auto once = littleFile({"mif1", "heic"}, 0, 0);
    const Bytes original = once.bytes;
    const auto unchanged = HeifBoxEditor::removeDuplicateBrands(once.bytes);
    EXPECT_TRUE(unchanged) << unchanged.error();
    EXPECT_EQ(once.bytes, original);

    // Not beginning with the type box, or one cut short: refused with a message, unchanged.
    auto later = littleFile({"mif1", "mif1"}, 0, 0);
    Bytes noType = later.bytes;
    std::copy_n("free", 4, noType.begin() + 4);
    Bytes cut(later.bytes.begin(), later.bytes.begin() + 20);
    for (Bytes* file : {&noType, &cut}) {
        const Bytes before = *file;
        const auto refused = HeifBoxEditor::removeDuplicateBrands(*file);
        ASSERT_FALSE(refused);
        EXPECT_FALSE(refused.error().empty());
        EXPECT_EQ(*file, before);
    }
}

TEST(HeifBoxEditor, ReadsTheCanvasAGridOrOverlayDeclares) {
    struct Case {
        const char* name;
        Bytes file;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> canvas;
    };
    Bytes withJunk = heif_test::derivedPicture("iovl", 14079, 46095, false, false);
    withJunk.insert(withJunk.end(), {0x49, 0x49, 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00, 0x07, 0x00, 0x0F, 0x01});
    const std::vector<Case> cases = {
        {"a grid in the item data, 16-bit fields", heif_test::derivedPicture("grid", 4032, 3024, false, true), {{4032, 3024}}},
        {"an overlay in the media data, 32-bit fields", heif_test::derivedPicture("iovl", 14079, 46095, true, false),
         {{14079, 46095}}},
        {"an overlay in the item data", heif_test::derivedPicture("iovl", 20000, 20000, true, true), {{20000, 20000}}},
        {"a coded picture declares none", heif_test::derivedPicture("hvc1", 9000, 9000, true, true), std::nullopt},
        {"an overlay whose data ends before its size", heif_test::derivedPicture("iovl", 9000, 9000, true, true, 12), std::nullopt},
        {"bytes after the last box that are no box", withJunk, {{14079, 46095}}},
        {"no metadata at all", Bytes(64, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HeifBoxEditor::largestCanvas(c.file), c.canvas);
    }
}

TEST(HeifBoxEditor, AnOverlayCanvasNoBufferMayHoldIsRefusedBeforeDecoding) {
    // The picture says 64 × 48; its canvas is 400 million pixels, which the decoder would fill
    // before cropping anything.
    const Bytes file = heif_test::derivedPicture("iovl", 20000, 20000, true, true);
    const auto source = imaging::ImageSource::create(file);
    std::string error = source ? std::string() : source.error();
    if (source) {
        const auto properties = (*source)->properties(0);
        EXPECT_FALSE(properties);
        if (!properties) error = properties.error();
        const auto image = (*source)->image(0);
        EXPECT_FALSE(image);
        if (!image) error = image.error();
    }
    EXPECT_NE(error.find("canvas is too large (20000 × 20000"), std::string::npos) << error;
}

}  // namespace
}  // namespace heif_box_editor_tests
