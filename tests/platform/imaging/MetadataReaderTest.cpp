// The metadata reader shows what every container holds, and turns truncated, oversized and
// hostile files into a message or a partial table: never a crash, never a runaway allocation.
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/MetadataReader.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <iterator>
#include <fstream>
#include <filesystem>
#include <cstring>
#include <functional>
#include <string_view>

namespace metadata_reader_tests {

using namespace imaging;
using namespace imaging_test;
namespace P = imaging::property;
using foundation::Bytes;
using foundation::ValueArray;
using foundation::ValueDictionary;

namespace {

// The strings in here are what the tests look for through text(): the camera model, the lens model
// and the latitude's reference. The numbers are written too, but no test in this file compares
// them.
ValueDictionary shotProperties() {
    return ValueDictionary{
        {P::tiff::dictionary, ValueDictionary{{P::tiff::make, "Orvela"}, {P::tiff::model, "Simulated Phone"}}},
        {P::exif::dictionary, ValueDictionary{{P::exif::fNumber, 1.8}, {P::exif::isoSpeedRatings, ValueArray{125}},
                                              {P::exif::lensModel, "Back Camera 6.86mm f/1.8"}}},
        {P::gps::dictionary, ValueDictionary{{P::gps::latitude, 48.8584}, {P::gps::latitudeRef, "N"}}},
    };
}

// Writes one 64 x 48 picture with shotProperties() into a file held in memory. The DNG size test
// expects exactly these two numbers back. The checks are EXPECT, not ASSERT, because an ASSERT
// can't be used in a function that returns a value.
Bytes encode(const char* type) {
    auto destination = ImageDestination::createWithData(type).valueOr(nullptr);
    // Comparing through string_view compares the text, not the two addresses. The parameter called
    // type doesn't hide the namespace: a name before :: is looked up among namespaces and types,
    // not variables.
    const bool dng = std::string_view(type) == type::dng;
    EXPECT_TRUE(destination->addImage(dng ? bayerPicture(64, 48, BayerLayout{}) : blockPicture(64, 48), shotProperties()));
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

// Gives an empty string for every kind of absence: no table, no such dictionary, an entry that is
// no dictionary, no such key, or a value that is no string. A test that expects "" therefore
// accepts each of these.
std::string text(const MetadataReader::Result& result, const char* dictionary, const char* key) {
    if (!result.properties) return {};
    const auto* nested = result.properties->find(dictionary);
    if (!nested || !nested->ifDictionary()) return {};
    const auto* value = nested->ifDictionary()->find(key);
    return value && value->ifString() ? *value->ifString() : std::string{};
}

// Where a file's Exif block (its TIFF header) starts.
std::size_t exifStart(const Bytes& data) {
    // A view with an explicit size, so that the search runs on past the zero bytes a picture file
    // is full of.
    const std::string_view whole(reinterpret_cast<const char*>(data.data()), data.size());
    // The length 6 is needed because the marker ends in two zero bytes: built from the bare
    // literal, the view would stop after "Exif" and the step of 6 would no longer match what was
    // found. A marker found at 24 puts the TIFF header at 30.
    const auto jpegAt = whole.find(std::string_view("Exif\0\0", 6));
    if (jpegAt != std::string_view::npos) return jpegAt + 6;
    const auto pngAt = whole.find("eXIf");
    // In a PNG the chunk's data follows its four-letter type at once, so 4 is added. With neither
    // marker found the result is 0, which a caller can't tell from a block at the start of the
    // data.
    return pngAt == std::string_view::npos ? 0 : pngAt + 4;
}

// A TIFF structure's fields, little- or big-endian as its header says.
struct Tiff {
    // A reference, so put16 and put32 change the caller's bytes. The Tiff must not outlive them.
    Bytes& data;
    // TIFF offsets count from the header, not from the start of the file, so every access below
    // adds this.
    std::size_t base;
    // Looks at the first byte alone: whatever isn't 'I' is taken as big-endian.
    bool little() const { return data[base] == 'I'; }
    // The bytes 01 02 read as 0x0201 (513) when little-endian and as 0x0102 (258) when big-endian.
    // Nothing checks the range, so the offset must lie inside the data; the damages here start
    // from well-formed files.
    std::uint32_t u16(std::size_t at) const {
        const std::size_t p = base + at;
        return little() ? data[p] | (data[p + 1] << 8) : (data[p] << 8) | data[p + 1];
    }
    std::uint32_t u32(std::size_t at) const {
        const std::size_t p = base + at;
        // Widened to 32 unsigned bits before shifting: a byte of 0x80 or more moved up by 24 as a
        // plain int would run into the sign bit.
        const std::uint32_t b[4] = {data[p], data[p + 1], data[p + 2], data[p + 3]};
        return little() ? b[0] | (b[1] << 8) | (b[2] << 16) | (b[3] << 24) : (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    }
    // Stores the low 16 bits in the file's own byte order, so that the reader sees the intended
    // value and not a swapped one.
    void put16(std::size_t at, std::uint32_t v) {
        const std::size_t p = base + at;
        data[p] = static_cast<std::uint8_t>(little() ? v : v >> 8);
        data[p + 1] = static_cast<std::uint8_t>(little() ? v >> 8 : v);
    }
    void put32(std::size_t at, std::uint32_t v) {
        const std::size_t p = base + at;
        // For 0x0A0B0C0D the first byte written is 0D when little-endian (shift 0) and 0A when
        // big-endian (shift 24).
        for (int i = 0; i < 4; ++i) data[p + i] = static_cast<std::uint8_t>(v >> (little() ? 8 * i : 8 * (3 - i)));
    }
    // The header is two bytes of byte order, two of a fixed number, then this four-byte offset.
    std::size_t firstDirectory() const { return u32(4); }
    // A directory is a two-byte count, twelve bytes for each field, then the offset of the next
    // directory. One at 8 with 3 fields has that pointer at 8 + 2 + 36 = 46. It relies on the
    // count, so it must be worked out before the count is damaged.
    std::size_t nextPointer(std::size_t directory) const { return directory + 2 + u16(directory) * 12; }
};

using Damage = std::function<void(Bytes&)>;

// Takes the file by value: the damage is done to a copy, and the sound original serves the next
// case.
Bytes damaged(Bytes data, const Damage& damage) {
    damage(data);
    return data;
}
// Keeps the first bytes of a file; the number kept must not exceed its size, as nothing here
// limits it.
Bytes cut(const Bytes& data, std::size_t keep) { return Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(keep)); }

// Damage inside the Exif block of a JPEG or PNG, or inside a TIFF or DNG file itself.
Damage inExif(std::function<void(Tiff&)> change, bool wholeFile = false) {
    // The change is captured by value because the returned function runs after this one has ended.
    // The Exif block is looked up at that time, in the very copy being damaged. For a TIFF or DNG
    // the header is the file's start, so the base is 0.
    return [change, wholeFile](Bytes& data) {
        Tiff tiff{data, wholeFile ? 0 : exifStart(data)};
        change(tiff);
    };
}

// Both outcomes come with a message. Refused means no table at all; partial means a table with the
// partial flag set.
enum class Outcome { refused, partial };

struct Case {
    const char* what;
    Bytes data;
    Outcome outcome;
    bool keepsModel;  // a partial table still names the camera
};

}  // namespace

// The sound files set the measure for the damaged ones below: a full table, an empty message and
// no partial flag.
TEST(MetadataReader, ReadsEveryContainerTheCameraWrites) {
    for (const char* type : {type::jpeg, type::heic, type::png, type::tiff, type::dng}) {
        const Bytes file = encode(type);
        // Kept to be looked at, and as seeds of the reader's fuzz target.
        writeFile(outputDir() / (std::string("shot.") + type), file);
        const auto result = MetadataReader::read(file);
        ASSERT_TRUE(result.properties) << type << ": " << result.error;
        EXPECT_TRUE(result.error.empty()) << type << ": " << result.error;
        EXPECT_FALSE(result.partial) << type;
        EXPECT_EQ(result.type, type);
        EXPECT_EQ(text(result, P::tiff::dictionary, P::tiff::model), "Simulated Phone") << type;
        EXPECT_EQ(text(result, P::exif::dictionary, P::exif::lensModel), "Back Camera 6.86mm f/1.8") << type;
        EXPECT_EQ(text(result, P::gps::dictionary, P::gps::latitudeRef), "N") << type;
        // The width isn't among the properties handed to encode(), so the reader has to supply it.
        EXPECT_TRUE(result.properties->contains(P::pixelWidth)) << type;
    }
}

TEST(MetadataReader, ADngToldAsThePictureItDecodesTo) {
    // A DNG's Exif block has no picture size and the file no colour profile: the size and colour
    // space of what it decodes to are given, as a processed photo's file gives them.
    const auto result = MetadataReader::read(encode(type::dng));
    ASSERT_TRUE(result.properties) << result.error;
    const auto* exif = result.properties->find(P::exif::dictionary)->ifDictionary();
    ASSERT_TRUE(exif);
    // Both keys are checked first, and the test ends if one is missing, because the next lines use
    // what find() returns without a check.
    ASSERT_TRUE(exif->contains(P::exif::pixelXDimension) && exif->contains(P::exif::pixelYDimension));
    EXPECT_EQ(exif->find(P::exif::pixelXDimension)->intValue(), 64);
    EXPECT_EQ(exif->find(P::exif::pixelYDimension)->intValue(), 48);
    const auto* profile = result.properties->find(P::profileName);
    ASSERT_TRUE(profile && profile->ifString());
    EXPECT_EQ(*profile->ifString(), "sRGB IEC61966-2.1");
    // What the file says is kept.
    EXPECT_EQ(text(result, P::exif::dictionary, P::exif::lensModel), "Back Camera 6.86mm f/1.8");
}

// A DNG without an Exif directory of its own: the directory its size goes into is made for it,
// which once moved the entries the size was read from (found by fuzzing; the file is in its corpus).
TEST(MetadataReader, ADngWithoutAnExifDirectoryIsGivenOne) {
    const auto file = std::filesystem::path(ORVELA_RESOURCE_DIR).parent_path() / "tests" / "fuzz" / "corpus" /
                      "MetadataReaderFuzzer" / "dng-without-exif-sizes";
    std::ifstream in(file, std::ios::binary);
    // Ends the test if the corpus file can't be opened; otherwise the reader would be handed empty
    // data and the failure would point at the wrong place.
    ASSERT_TRUE(in) << file;
    // The extra parentheses around the first iterator matter: without them the line could be
    // parsed as the declaration of a function.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto result = MetadataReader::read(bytes);
    ASSERT_TRUE(result.properties) << result.error;
    const auto* width = result.properties->find(P::pixelWidth);
    const auto* exifValue = result.properties->find(P::exif::dictionary);
    ASSERT_TRUE(width && exifValue && exifValue->ifDictionary());
    const auto* exifWidth = exifValue->ifDictionary()->find(P::exif::pixelXDimension);
    ASSERT_TRUE(exifWidth);
    // The two widths are compared with each other, not with a fixed number: whatever size the file
    // states must arrive unchanged in the new directory.
    EXPECT_EQ(exifWidth->intValue(), width->intValue());
}

// Each damaged case starts from one of five sound files and spoils one thing, so a failure points
// to that kind of damage.
TEST(MetadataReader, DamagedFilesGiveAMessageOrAPartialTable) {
    const Bytes jpeg = encode(type::jpeg), png = encode(type::png), heic = encode(type::heic),
                tiff = encode(type::tiff), dng = encode(type::dng);
    const std::size_t jpegExif = exifStart(jpeg);
    const std::string_view jpegText(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    // FF DA is the marker that opens the compressed picture data. A cut just before it keeps the
    // whole Exif block, which is why that case must still name the camera.
    const std::size_t scanStart = jpegText.find("\xFF\xDA");
    ASSERT_NE(scanStart, std::string_view::npos);
    // The Exif chunk's length stands before its type; its checksum follows its data.
    const std::size_t pngExif = exifStart(png);
    // The start of the chunk's data plus its length plus four bytes of checksum. The length is
    // big-endian and lies eight bytes before the data, with the type between them. Data at 41 with
    // a length of 200 ends, checksum included, at 245. A cut here leaves the chunk complete and
    // takes off what follows.
    const std::size_t pngExifEnd = pngExif + 4 + ((std::size_t{png[pngExif - 8]} << 24) | (std::size_t{png[pngExif - 7]} << 16) |
                                                  (std::size_t{png[pngExif - 6]} << 8) | png[pngExif - 5]);

    // A directory field is twelve bytes: tag at 0, type at 2, count at 4, value or offset at 8. So
    // firstDirectory() + 2 + 4 is the first field's count, and + 2 + 2 its type. In the JPEG,
    // bytes 4 and 5 are the first segment's length, which counts itself and so can't be below 2.
    // In the PNG, byte 8 is the top byte of the first chunk's length, and 0x80 there makes it at
    // least 2^31.
    const Case cases[] = {
        {"nothing", {}, Outcome::refused, false},
        {"text", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, Outcome::refused, false},
        {"a JPEG cut inside its Exif block", cut(jpeg, jpegExif + 20), Outcome::refused, false},
        {"a JPEG cut before its picture data", cut(jpeg, scanStart), Outcome::partial, true},
        {"a JPEG segment of length 1", damaged(jpeg, [](Bytes& d) { d[4] = 0; d[5] = 1; }), Outcome::refused, false},
        {"an Exif directory claiming 65,535 fields",
         damaged(jpeg, inExif([](Tiff& t) { t.put16(t.firstDirectory(), 0xFFFF); })), Outcome::partial, false},
        {"an Exif field claiming four billion values",
         damaged(jpeg, inExif([](Tiff& t) { t.put32(t.firstDirectory() + 2 + 4, 0xFFFFFFFF); })), Outcome::partial, false},
        {"an Exif field whose values lie beyond the block",
         damaged(jpeg, inExif([](Tiff& t) {
             for (std::size_t i = 0, dir = t.firstDirectory(); i < t.u16(dir); ++i) {
                 const std::size_t entry = dir + 2 + 12 * i;
                 // Type 2 is text, one byte a character. Up to four bytes stand in the field
                 // itself; longer text is reached through an offset, and that offset is what gets
                 // spoiled. "Simulated Phone" is longer than four, so the model is lost.
                 if (t.u16(entry + 2) == 2 && t.u32(entry + 4) > 4) t.put32(entry + 8, 0x7FFFFFF0);
             }
         })), Outcome::partial, false},
        {"Exif directories that form a loop",
         damaged(jpeg, inExif([](Tiff& t) { t.put32(t.nextPointer(t.firstDirectory()), static_cast<std::uint32_t>(t.firstDirectory())); })),
         Outcome::partial, false},
        {"an Exif field of an unknown type",
         damaged(jpeg, inExif([](Tiff& t) { t.put16(t.firstDirectory() + 2 + 2, 99); })), Outcome::partial, false},
        {"an Exif block with a wrong byte order", damaged(jpeg, [&](Bytes& d) { d[jpegExif] = 'X'; }), Outcome::partial, false},
        {"a PNG chunk of impossible length",
         damaged(png, [](Bytes& d) { d[8] = 0x80; }), Outcome::refused, false},
        {"a PNG cut after its Exif chunk", cut(png, pngExifEnd), Outcome::partial, true},
        {"a PNG whose Exif directory points beyond the chunk",
         damaged(png, inExif([](Tiff& t) { t.put32(4, 0x00FFFFFF); })), Outcome::partial, false},
        {"a HEIF cut in half", cut(heic, heic.size() / 2), Outcome::refused, false},
        {"a HEIF box claiming 2^64 bytes",
         damaged(heic, [](Bytes& d) { std::memcpy(d.data(), "\0\0\0\1ftyp\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16); }),
         Outcome::refused, false},
        {"a HEIF without its file type box", damaged(heic, [](Bytes& d) { std::memcpy(d.data() + 4, "free", 4); }),
         Outcome::refused, false},
        {"a TIFF header only", cut(tiff, 8), Outcome::refused, false},
        {"a TIFF cut in half", cut(tiff, tiff.size() / 2), Outcome::refused, false},
        {"a TIFF whose directory loops", damaged(tiff, inExif([](Tiff& t) {
             // The directory names itself as the one that follows it. The same loop inside a
             // JPEG's Exif block leaves a partial table, but here the directory is the file's own
             // structure and the file is refused.
             t.put32(t.nextPointer(t.firstDirectory()), static_cast<std::uint32_t>(t.firstDirectory())); }, true)),
         Outcome::refused, false},
        {"a DNG whose first directory lies beyond its end", damaged(dng, inExif([](Tiff& t) { t.put32(4, 0xFFFFFF00); }, true)),
         Outcome::refused, false},
        {"a DNG field claiming four billion values",
         damaged(dng, inExif([](Tiff& t) { t.put32(t.firstDirectory() + 2 + 4, 0xFFFFFFFF); }, true)), Outcome::refused, false},
    };
    for (const Case& c : cases) {
        const auto result = MetadataReader::read(c.data);
        // Asked of the partial cases too: a table with gaps must come with a message that says so.
        EXPECT_FALSE(result.error.empty()) << c.what;
        if (c.outcome == Outcome::refused) {
            EXPECT_FALSE(result.properties) << c.what << " gave a table";
            continue;
        }
        // An ASSERT, as text() gives "" for a missing table and would let the cases without a
        // model pass.
        ASSERT_TRUE(result.properties) << c.what << ": " << result.error;
        EXPECT_TRUE(result.partial) << c.what;
        // Where the model isn't kept, it must be absent: a damaged case that still named the
        // camera would fail here as well.
        EXPECT_EQ(text(result, P::tiff::dictionary, P::tiff::model), c.keepsModel ? "Simulated Phone" : "") << c.what;
    }
}

// The limit of 100 bytes is far below what a PNG with this picture and metadata takes, so the size
// alone is the ground for refusal. A file that isn't there must likewise end in a message, not an
// exception.
TEST(MetadataReader, RefusesFilesAboveTheLimitBeforeReadingThem) {
    MetadataReader::Limits limits;
    limits.maxFileBytes = 100;
    const auto result = MetadataReader::read(encode(type::png), limits);
    EXPECT_FALSE(result.properties);
    EXPECT_NE(result.error.find("larger than"), std::string::npos) << result.error;

    const auto missing = MetadataReader::readFile(outputDir() / "absent.jpg");
    EXPECT_FALSE(missing.properties);
    EXPECT_FALSE(missing.error.empty());
}

TEST(MetadataReader, AFileReadInPlaceGivesWhatItsWholeBytesGive) {
    // readFile maps the file and reads only its header: every answer must be the one read()
    // gives on the same bytes, sound or damaged.
    for (const char* type : {type::jpeg, type::heic, type::png, type::tiff, type::dng}) {
        const Bytes whole = encode(type);
        // Sound, cut late, cut right after the start, and empty. An empty file is worth its own
        // row because there is nothing in it to map.
        const std::vector<std::pair<std::string, Bytes>> files = {
            {"whole", whole},
            {"cut at three quarters", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 3 / 4))},
            {"cut after its first bytes", Bytes(whole.begin(), whole.begin() + 16)},
            {"empty", Bytes{}},
        };
        for (const auto& [what, bytes] : files) {
            const auto path = outputDir() / (std::string("in-place.") + type);
            writeFile(path, bytes);
            const auto inPlace = MetadataReader::readFile(path);
            const auto read = MetadataReader::read(bytes);
            // Whether there is a table is compared first, so that a table on one side alone fails;
            // the contents are compared just when both exist.
            EXPECT_EQ(inPlace.properties.has_value(), read.properties.has_value()) << type << ", " << what;
            if (inPlace.properties && read.properties) {
                EXPECT_TRUE(*inPlace.properties == *read.properties) << type << ", " << what;
            }
            // The messages must match word for word, so a readFile that put the path into one of
            // them would fail here.
            EXPECT_EQ(inPlace.error, read.error) << type << ", " << what;
            EXPECT_EQ(inPlace.partial, read.partial) << type << ", " << what;
            EXPECT_EQ(inPlace.type, read.type) << type << ", " << what;
        }
    }
    // Not a file to read: a clear message, no table.
    const auto folder = MetadataReader::readFile(outputDir());
    EXPECT_FALSE(folder.properties);
    EXPECT_NE(folder.error.find("cannot be read"), std::string::npos) << folder.error;
}

}  // namespace metadata_reader_tests
