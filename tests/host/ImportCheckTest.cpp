// The import's decision on a file's bytes: a picture with corrupt data is refused though it decodes
// in part, a movie its demuxer calls invalid is refused, and bytes appended after a format's end
// are left out of what is kept; a picture that declares more pixels than the library takes is
// refused before it is decoded.
#include "host/FormatEnd.h"
#include "host/ImportCheck.h"

#include "platform/foundation/URL.h"
#include "platform/imaging/DecodeCounter.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/JpegAuxiliaryImages.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/support/DetailedMovie.h"
#include "tests/support/DetailedPixels.h"
#include "tests/support/HeifDerivedPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace import_check_tests {
namespace {

namespace fs = std::filesystem;
using foundation::Bytes;


Bytes encode(const char* type, int width, int height) {
    auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(test_support::detailedPixels(width, height)), {}));
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

Bytes readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class ImportCheckTest : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() /
                      ("import-check-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, const Bytes& bytes) const {
        const auto file = folder / name;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    Bytes movie() const {
        const auto file = folder / "made.mov";
        EXPECT_TRUE(test_support::writeDetailedMovie(file));
        return readBytes(file);
    }
};

// The offset of the first start-of-scan marker's data.
std::size_t scanData(const Bytes& jpeg) {
    for (std::size_t i = 2; i + 4 < jpeg.size();) {
        const std::size_t length = static_cast<std::size_t>(jpeg[i + 2]) << 8 | jpeg[i + 3];
        if (jpeg[i + 1] == 0xDA) return i + 2 + length;
        i += 2 + length;
    }
    return 0;
}

TEST_F(ImportCheckTest, AJpegWhoseScanDataIsGarbageIsRefused) {
    Bytes jpeg = encode(imaging::type::jpeg, 640, 480);
    const std::size_t scan = scanData(jpeg);
    ASSERT_GT(scan, 0u);
    // A stretch of the entropy-coded data overwritten with noise: the decoder reads on past it
    // (a picture of noise), warning of corrupt data.
    std::mt19937 random(7);
    const std::size_t from = scan + (jpeg.size() - scan) / 3;
    for (std::size_t i = from; i < from + (jpeg.size() - scan) / 3; ++i) jpeg[i] = static_cast<std::uint8_t>(random());
    const auto verdict = host::ImportCheck::check(write("noise.jpg", jpeg));
    ASSERT_TRUE(verdict.refusal);
    EXPECT_NE(verdict.refusal->find("cannot be decoded"), std::string::npos) << *verdict.refusal;
    EXPECT_NE(verdict.refusal->find("Corrupt JPEG data"), std::string::npos) << *verdict.refusal;

    // The same picture unspoilt goes in.
    EXPECT_FALSE(host::ImportCheck::check(write("good.jpg", encode(imaging::type::jpeg, 640, 480))).refusal);
}

TEST_F(ImportCheckTest, BytesAfterTheFormatsEndAreNotKept) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool video;
    };
    const Bytes jpeg = encode(imaging::type::jpeg, 96, 64);
    const auto joined = imaging::JpegAuxiliaryImages::join(jpeg, {encode(imaging::type::jpeg, 24, 16)});
    ASSERT_TRUE(joined);
    const std::vector<Case> cases = {
        {"a.jpg", jpeg, false},
        {"depth.jpg", *joined, false},
        {"a.png", encode(imaging::type::png, 96, 64), false},
        {"a.heic", encode(imaging::type::heic, 96, 64), false},
        {"a.tiff", encode(imaging::type::tiff, 96, 64), false},
        {"a.mov", movie(), true},
    };
    // Junk of each kind: zeros, noise, and text that looks like the start of a box or a marker.
    std::mt19937 random(11);
    Bytes noise(300'000);
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
    const std::vector<Bytes> junks = {Bytes(1 << 20, 0), noise, Bytes{0xFF, 0xD8, 0xFF, 'f', 'r', 'e', 'e', 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto whole = host::ImportCheck::check(write(c.name, c.bytes));
        ASSERT_FALSE(whole.refusal) << *whole.refusal;
        EXPECT_EQ(whole.video, c.video);
        EXPECT_EQ(whole.length, c.bytes.size());
        for (std::size_t j = 0; j < junks.size(); ++j) {
            Bytes padded = c.bytes;
            padded.insert(padded.end(), junks[j].begin(), junks[j].end());
            const auto verdict = host::ImportCheck::check(write(std::to_string(j) + c.name, padded));
            ASSERT_FALSE(verdict.refusal) << *verdict.refusal;
            EXPECT_EQ(verdict.length, c.bytes.size()) << "junk " << j;
        }
    }
}

TEST_F(ImportCheckTest, FormatEndsOfDamagedStructuresAreUnknown) {
    const Bytes jpeg = encode(imaging::type::jpeg, 96, 64);
    const Bytes tiff = encode(imaging::type::tiff, 96, 64);
    const Bytes png = encode(imaging::type::png, 96, 64);
    EXPECT_FALSE(host::FormatEnd::jpeg(Bytes(jpeg.begin(), jpeg.end() - 2)));  // no end-of-image marker
    EXPECT_FALSE(host::FormatEnd::png(Bytes(png.begin(), png.end() - 4)));
    Bytes strayStrip = tiff;
    strayStrip.resize(tiff.size() / 2);
    EXPECT_FALSE(host::FormatEnd::tiff(strayStrip));
    EXPECT_FALSE(host::FormatEnd::boxes(Bytes{0, 0, 0, 0x40, 'f', 't', 'y', 'p', 0}));  // a box cut short
}

TEST_F(ImportCheckTest, AMovieWithAZeroTimeScaleIsRefused) {
    Bytes mov = movie();
    // Each track's media header: size, "mdhd", version and flags, two dates, then the time scale.
    int spoilt = 0;
    for (std::size_t i = 4; i + 24 < mov.size(); ++i) {
        if (mov[i] != 'm' || mov[i + 1] != 'd' || mov[i + 2] != 'h' || mov[i + 3] != 'd') continue;
        const std::size_t scale = i + 4 + 4 + (mov[i + 4] == 1 ? 16 : 8);
        std::fill(mov.begin() + static_cast<std::ptrdiff_t>(scale), mov.begin() + static_cast<std::ptrdiff_t>(scale + 4), 0);
        ++spoilt;
    }
    ASSERT_GT(spoilt, 0);
    const auto verdict = host::ImportCheck::check(write("zero.mov", mov));
    ASSERT_TRUE(verdict.refusal);
    EXPECT_NE(verdict.refusal->find("movie"), std::string::npos) << *verdict.refusal;
}

TEST_F(ImportCheckTest, AHeifWhoseCanvasIsBeyondTheBudgetIsRefusedBeforeDecoding) {
    // Its properties say 64 × 48 pixels; the overlay it is built on declares a canvas of 81 or
    // 649 million, which the decoder would fill whole.
    // Bytes after its last box that are no box at all do not hide the canvas, nor does a second
    // metadata box after it that the decoder cannot read and passes over.
    struct Case {
        std::uint32_t width, height;
        const char* said;
        Bytes after;
    };
    const std::vector<Case> cases = {{9000, 9000, "9000 × 9000 pixels", {}},
                                     {14079, 46095, "14079 × 46095 pixels", {}},
                                     {14079, 46095, "14079 × 46095 pixels", {0x49, 0x49, 0x2A, 0, 8, 0, 0, 0, 7, 0}},
                                     {9000, 9000, "9000 × 9000 pixels", {0, 0, 0, 20, 'm', 'e', 't', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 'f', 'r', 'e', 'e'}},
                                     {0xFFFFFFFF, 0xFFFFFFFF, "4294967295 × 4294967295 pixels", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        Bytes file = heif_test::derivedPicture("iovl", c.width, c.height, true, false);
        file.insert(file.end(), c.after.begin(), c.after.end());
        const auto verdict = host::ImportCheck::check(write("canvas.heic", file));
        ASSERT_TRUE(verdict.refusal);
        EXPECT_EQ(verdict.refusal->rfind(std::string("its picture is too large (") + c.said, 0), 0u) << *verdict.refusal;
    }
    // An overlay whose item data a data reference places in another file: the decoder reads it
    // from this file all the same.
    Bytes elsewhere = heif_test::derivedPicture("iovl", 9000, 9000, false, false);
    const std::string iloc = "iloc";
    const auto box = std::search(elsewhere.begin(), elsewhere.end(), iloc.begin(), iloc.end());
    ASSERT_NE(box, elsewhere.end());
    // After the type: version and flags, field sizes, item count, item number, construction method.
    *(box + 4 + 4 + 2 + 2 + 2 + 2 + 1) = 1;
    const auto referenced = host::ImportCheck::check(write("referenced.heic", elsewhere));
    ASSERT_TRUE(referenced.refusal);
    EXPECT_EQ(referenced.refusal->rfind("its picture is too large (9000 × 9000 pixels", 0), 0u) << *referenced.refusal;
    // A canvas within the budget is decoded as before.
    const auto small = host::ImportCheck::check(write("small.heic", heif_test::derivedPicture("iovl", 64, 48, false, true)));
    EXPECT_FALSE(small.refusal) << *small.refusal;
}

// A still's grid picture comes with the verdict, the very bytes the library's own maker gives for
// the file, and the picture is decoded whole once in all: a HEIF whose stored thumbnail is smaller
// than the grid's picture (as the camera's are) is checked by the decode that makes it. What does
// not decode is refused as before.
TEST_F(ImportCheckTest, AStillIsDecodedWholeOnceForTheCheckAndTheGridsPicture) {
    struct Case {
        const char* name;
        const char* type;
        int storedThumbnail;  // the longer side of the thumbnail stored in the file; 0 for none
    };
    const Case cases[] = {
        {"small-thumbnail.heic", imaging::type::heic, 320},
        {"no-thumbnail.heic", imaging::type::heic, 0},
        {"large-thumbnail.heic", imaging::type::heic, 1024},
        {"plain.jpg", imaging::type::jpeg, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two megapixels: a picture the decode counter counts, larger than the grid's.
        auto destination = imaging::ImageDestination::createWithData(c.type).valueOr(nullptr);
        ASSERT_TRUE(destination);
        foundation::ValueDictionary properties;
        if (c.storedThumbnail > 0) properties.set(imaging::property::thumbnailMaxPixelSize, std::int64_t{c.storedThumbnail});
        ASSERT_TRUE(destination->addImage(imaging::Image::make(test_support::detailedPixels(1632, 1224)), properties));
        ASSERT_TRUE(destination->finalize()) << destination->error();
        const Bytes file = destination->data();
        const auto source = imaging::ImageSource::create(file).valueOr(nullptr);
        ASSERT_TRUE(source);
        const auto expected = photos::AssetThumbnail::make(*source);
        ASSERT_TRUE(expected);

        const auto before = imaging::DecodeCounter::largeDecodes();
        const auto verdict = host::ImportCheck::check(write(c.name, file));
        const auto decodes = imaging::DecodeCounter::largeDecodes() - before;
        ASSERT_FALSE(verdict.refusal) << *verdict.refusal;
        ASSERT_TRUE(verdict.thumbnail);
        EXPECT_TRUE(*verdict.thumbnail == *expected) << "the grid's picture differs from the library's own";
        // A JPEG is verified row by row, which the counter does not count.
        EXPECT_EQ(decodes, c.type == imaging::type::jpeg ? 0u : 1u);

        // Cut short in its picture data, the file no longer decodes: refused, with no grid picture.
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() * 3 / 4));
        const auto refused = host::ImportCheck::check(write(std::string("cut-") + c.name, cut));
        ASSERT_TRUE(refused.refusal);
        EXPECT_FALSE(refused.thumbnail);
    }
}

}  // namespace
}  // namespace import_check_tests
