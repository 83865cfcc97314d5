#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageContext.h"
#include "tests/support/Succeeded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace bitmap_tests {

using namespace gfx;

namespace {
// A folder per test: the tests run in parallel processes and look for each other's leftovers.
std::filesystem::path outputDir() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "bitmap" / test->name();
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

// A PNG put together byte by byte, so that a test says exactly what the file holds: its pixels
// rows of raw bytes, each led by its filter type, held in stored (uncompressed) deflate blocks.
namespace png_bytes {
using Bytes = std::vector<std::uint8_t>;

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

Bytes zlibStored(const Bytes& raw) {
    Bytes out{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        out.push_back(at + n == raw.size() ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

struct Image {
    std::uint32_t width = 0, height = 0;
    std::uint8_t depth = 8, colour = 2, interlace = 0;
    Bytes filtered;                   // the rows as stored, filter bytes included
    std::vector<Bytes> before;        // extra chunks before the pixels, as (type + data)
    std::size_t idatPieces = 1;       // IDAT chunks the stream is cut into
};

Bytes file(const Image& image) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put32(header, image.width);
    put32(header, image.height);
    header.insert(header.end(), {image.depth, image.colour, 0, 0, image.interlace});
    chunk(out, "IHDR", header);
    for (const Bytes& extra : image.before) {
        const std::string type(extra.begin(), extra.begin() + 4);
        chunk(out, type.c_str(), Bytes(extra.begin() + 4, extra.end()));
    }
    const Bytes stream = zlibStored(image.filtered);
    const std::size_t piece = (stream.size() + image.idatPieces - 1) / image.idatPieces;
    for (std::size_t at = 0; at < stream.size(); at += piece)
        chunk(out, "IDAT", Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                 stream.begin() + static_cast<std::ptrdiff_t>(std::min(stream.size(), at + piece))));
    chunk(out, "IEND", {});
    return out;
}

int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Filters rows of raw bytes (`bpp` bytes a pixel), row y with filter types[y % types.size()].
Bytes filter(const std::vector<Bytes>& rows, std::size_t bpp, const std::vector<int>& types) {
    Bytes out;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const int type = types[y % types.size()];
        out.push_back(static_cast<std::uint8_t>(type));
        for (std::size_t i = 0; i < rows[y].size(); ++i) {
            const int a = i >= bpp ? rows[y][i - bpp] : 0, b = y > 0 ? rows[y - 1][i] : 0,
                      c = i >= bpp && y > 0 ? rows[y - 1][i - bpp] : 0;
            const int predicted = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? paeth(a, b, c) : 0;
            out.push_back(static_cast<std::uint8_t>(rows[y][i] - predicted));
        }
    }
    return out;
}

void save(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The premultiplied word a reader gives for straight components.
std::uint32_t premultiplied(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    const auto times = [a](std::uint32_t v) {
        const std::uint32_t t = a * v + 0x80;
        return (t + (t >> 8)) >> 8;
    };
    return (a << 24) | (times(r) << 16) | (times(g) << 8) | times(b);
}
}  // namespace png_bytes

TEST(Bitmap, PixelsKeepStraightComponents) {
    Bitmap b(4, 2, 2);
    EXPECT_EQ(b.size(), (Size{2, 1}));
    b.setPixel(1, 1, {200, 100, 50, 128});
    const RGBA8 p = b.pixel(1, 1);
    EXPECT_NEAR(p.r, 200, 2);
    EXPECT_NEAR(p.g, 100, 2);
    EXPECT_NEAR(p.b, 50, 2);
    EXPECT_EQ(p.a, 128);
    EXPECT_EQ(b.pixelAtPoint({0.5, 0.5}), p);
    EXPECT_EQ(b.pixel(-1, 0), RGBA8{});
    EXPECT_EQ(b.pixel(4, 0), RGBA8{});
    b.setPixel(9, 9, {1, 1, 1, 1});  // out of range: ignored
    EXPECT_TRUE(Bitmap(0, 5).isEmpty());
    EXPECT_TRUE(Bitmap(-3, 5).isEmpty());
}

// A camera frame is shown from its own pixels: the bitmap reads them in place and keeps their
// owner alive; a write (through data() or setPixel) copies them first, so the owner's never change,
// and a copy of the bitmap made before the write still reads the owner's.
TEST(Bitmap, ASharedBitmapReadsItsOwnersPixelsInPlaceAndCopiesThemBeforeAWrite) {
    auto owner = std::make_shared<std::vector<std::uint32_t>>(6, 0xFF102030u);
    (*owner)[4] = 0xFF405060u;
    const std::uint32_t* pixels = owner->data();
    std::weak_ptr<std::vector<std::uint32_t>> alive = owner;
    Bitmap shared = Bitmap::sharing(owner, pixels, 3, 2);
    owner.reset();
    ASSERT_FALSE(alive.expired()) << "the bitmap keeps the pixels' owner";
    ASSERT_TRUE(shared.sharesPixels());
    EXPECT_EQ(static_cast<const Bitmap&>(shared).data(), pixels) << "read in place, not copied";
    EXPECT_EQ(shared.pixel(1, 1), (RGBA8{0x40, 0x50, 0x60, 0xFF}));

    const Bitmap before = shared;
    shared.setPixel(0, 0, {255, 0, 0, 255});
    EXPECT_FALSE(shared.sharesPixels());
    EXPECT_NE(static_cast<const Bitmap&>(shared).data(), pixels);
    EXPECT_EQ(shared.pixel(0, 0), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(shared.pixel(1, 1), (RGBA8{0x40, 0x50, 0x60, 0xFF})) << "the rest copied";
    EXPECT_EQ(pixels[0], 0xFF102030u) << "the owner's pixels never change";
    EXPECT_EQ(before.data(), pixels);
    EXPECT_EQ(before.pixel(0, 0), (RGBA8{0x10, 0x20, 0x30, 0xFF}));

    Bitmap moved = std::move(shared);
    EXPECT_EQ(moved.pixel(0, 0), (RGBA8{255, 0, 0, 255}));
    Bitmap mutableCopy = before;
    mutableCopy.data()[5] = 0;
    EXPECT_EQ(pixels[5], 0xFF102030u);

    EXPECT_TRUE(Bitmap::sharing(nullptr, pixels, 3, 2).isEmpty());
    EXPECT_TRUE(Bitmap::sharing(std::make_shared<int>(0), nullptr, 3, 2).isEmpty());
    EXPECT_TRUE(Bitmap::sharing(std::make_shared<int>(0), pixels, 0, 2).isEmpty());
}

// A copy of a bitmap's own pixels is a picture of its own, whatever the sizes on either side of an
// assignment; a copy of shared pixels shares them still. A photo-sized bitmap is copied whole.
TEST(Bitmap, ACopyOfItsOwnPixelsIsIndependentAndOfSharedPixelsStillShares) {
    Bitmap photo(2048, 1536, 2.0);
    photo.setPixel(2047, 1535, {1, 2, 3, 255});
    const Bitmap copied = photo;
    photo.setPixel(2047, 1535, {9, 9, 9, 255});
    EXPECT_EQ(copied.pixelWidth(), 2048);
    EXPECT_EQ(copied.pixelHeight(), 1536);
    EXPECT_EQ(copied.scale(), 2.0);
    EXPECT_EQ(copied.pixel(2047, 1535), (RGBA8{1, 2, 3, 255})) << "the last pixel copied, untouched by the original's write";
    EXPECT_EQ(copied.pixel(0, 0), RGBA8{});

    Bitmap small(2, 1);
    small.setPixel(1, 0, {4, 5, 6, 255});
    Bitmap assigned(4, 4);
    assigned = small;  // into room enough
    EXPECT_EQ(assigned.pixelWidth(), 2);
    EXPECT_EQ(assigned.pixel(1, 0), (RGBA8{4, 5, 6, 255}));
    assigned = copied;  // into too little room
    EXPECT_EQ(assigned.pixel(2047, 1535), (RGBA8{1, 2, 3, 255}));
    const Bitmap& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.pixel(2047, 1535), (RGBA8{1, 2, 3, 255})) << "assigned to itself, unchanged";

    auto owner = std::make_shared<std::vector<std::uint32_t>>(2, 0xFF0000FFu);
    const Bitmap shared = Bitmap::sharing(owner, owner->data(), 2, 1, 1.0, Bitmap::Opacity::opaque);
    assigned = shared;
    EXPECT_TRUE(assigned.sharesPixels());
    EXPECT_TRUE(assigned.isOpaque());
    EXPECT_EQ(static_cast<const Bitmap&>(assigned).data(), owner->data()) << "shared pixels stay in place";
    Bitmap sharedCopy(shared);
    EXPECT_EQ(static_cast<const Bitmap&>(sharedCopy).data(), owner->data());
    sharedCopy.setPixel(0, 0, {255, 255, 255, 255});
    EXPECT_EQ((*owner)[0], 0xFF0000FFu) << "a write to the copy copies the pixels first";
    EXPECT_EQ(sharedCopy.pixel(1, 0), (RGBA8{0, 0, 255, 255}));
}

TEST(Bitmap, PngRoundTrip) {
    const Bitmap drawn = renderImage({16, 8}, 2, false, [] {
        Color(1, 0, 0).setFill();
        Path::rect({0, 0, 8, 8}).fill();
        Color(0, 0, 1, 0.5).setFill();
        Path::rect({8, 0, 8, 8}).fill();
    });
    const auto path = outputDir() / "roundtrip.png";
    std::string error;
    ASSERT_TRUE(test_support::succeeded(drawn.writePNG(path), error)) << error;
    auto read = Bitmap::readPNG(path, 2);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->pixelWidth(), 32);
    EXPECT_EQ(read->pixelHeight(), 16);
    EXPECT_EQ(read->scale(), 2);
    for (int y = 0; y < 16; y += 5)
        for (int x = 0; x < 32; x += 3) EXPECT_EQ(read->pixel(x, y), drawn.pixel(x, y)) << x << "," << y;
    // No temporary file is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(outputDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
}

TEST(Bitmap, PngKeepsAlphaOnlyWhereThePictureHasIt) {
    // An opaque picture is written as RGB, one with any translucent pixel as RGBA; both read back
    // pixel for pixel.
    struct Case {
        const char* name;
        bool opaque;
        std::uint8_t colourType;  // as the PNG header says
    };
    for (const Case c : {Case{"opaque", true, 2}, Case{"translucent", false, 6}}) {
        SCOPED_TRACE(c.name);
        const Bitmap drawn = renderImage({21, 13}, 3, c.opaque, [] {
            Color(0.2, 0.7, 0.3).setFill();
            Path::rect({2, 2, 10, 6}).fill();
            Color(0.9, 0.1, 0.4, 0.6).setFill();
            Path::rect({7, 5, 12, 7}).fill();
        });
        const auto path = outputDir() / (std::string(c.name) + ".png");
        std::string error;
        ASSERT_TRUE(test_support::succeeded(drawn.writePNG(path), error)) << error;
        std::ifstream file(path, std::ios::binary);
        char header[26] = {};
        file.read(header, sizeof header);
        EXPECT_EQ(static_cast<std::uint8_t>(header[25]), c.colourType);
        const auto read = Bitmap::readPNG(path, 3);
        ASSERT_TRUE(read) << read.error();
        ASSERT_EQ(read->pixelWidth(), drawn.pixelWidth());
        ASSERT_EQ(read->pixelHeight(), drawn.pixelHeight());
        int differing = 0;
        for (int y = 0; y < drawn.pixelHeight(); ++y)
            for (int x = 0; x < drawn.pixelWidth(); ++x) differing += read->pixel(x, y) == drawn.pixel(x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0);
    }
}

// Pictures from elsewhere (resources, imported scenes) use every row filter, split their pixels
// over several chunks and carry chunks of their own; each reads to the exact words of its pixels,
// translucent ones premultiplied.
TEST(Bitmap, PngReadsEveryRowFilterOfRgbAndRgba) {
    constexpr std::uint32_t kWidth = 7, kHeight = 10;
    for (const std::uint8_t colour : {std::uint8_t{2}, std::uint8_t{6}}) {
        const std::size_t bpp = colour == 2 ? 3 : 4;
        SCOPED_TRACE(bpp);
        std::vector<png_bytes::Bytes> rows(kHeight);
        std::vector<std::uint32_t> expected;
        for (std::uint32_t y = 0; y < kHeight; ++y)
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                // Alpha runs through none, full and the values between; colours through their range.
                const std::uint32_t r = (x * 37 + y * 11) & 0xff, g = (255 - x * 29 + y * 53) & 0xff, b = (x * y * 7) & 0xff;
                const std::uint32_t a = bpp == 3 ? 255 : (x == 0 ? 0 : x == 1 ? 255 : (x * 40 + y * 13) & 0xff);
                rows[y].insert(rows[y].end(), {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)});
                if (bpp == 4) rows[y].push_back(std::uint8_t(a));
                expected.push_back(a == 0 ? 0 : png_bytes::premultiplied(r, g, b, a));
            }
        png_bytes::Image image;
        image.width = kWidth;
        image.height = kHeight;
        image.colour = colour;
        image.filtered = png_bytes::filter(rows, bpp, {0, 1, 2, 3, 4, 4, 3, 2, 1});
        image.before = {{'t', 'E', 'X', 't', 'k', 0, 'v'}, {'p', 'H', 'Y', 's', 0, 0, 0, 1, 0, 0, 0, 1, 0}};
        image.idatPieces = 3;
        const auto path = outputDir() / (bpp == 3 ? "rgb.png" : "rgba.png");
        png_bytes::save(path, png_bytes::file(image));
        const auto read = Bitmap::readPNG(path, 2);
        ASSERT_TRUE(read) << read.error();
        ASSERT_EQ(read->pixelWidth(), static_cast<int>(kWidth));
        ASSERT_EQ(read->pixelHeight(), static_cast<int>(kHeight));
        EXPECT_EQ(read->scale(), 2);
        EXPECT_EQ(std::vector<std::uint32_t>(read->data(), read->data() + expected.size()), expected);
    }
}

// Interlaced rows, grey pixels and a stated gamma are read too, to the same words as ever.
TEST(Bitmap, PngReadsLessCommonLayouts) {
    struct Case {
        const char* name;
        std::uint8_t colour, interlace;
        png_bytes::Bytes filtered;  // of a 2 × 2 picture
        std::vector<png_bytes::Bytes> before;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        // Passes of the interlace: (0,0) alone, then (1,0), then the second row.
        {"interlaced", 2, 1, {0, 10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 100, 110, 120}, {},
         {0xff0a141eu, 0xff28323cu, 0xff46505au, 0xff646e78u}},
        {"grey", 0, 0, {0, 0x10, 0x20, 0, 0x30, 0x40}, {}, {0xff101010u, 0xff202020u, 0xff303030u, 0xff404040u}},
        {"gamma", 2, 0, {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12}, {{'g', 'A', 'M', 'A', 0, 0, 0xb1, 0x8f}},
         {0xff010203u, 0xff040506u, 0xff070809u, 0xff0a0b0cu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        png_bytes::Image image;
        image.width = image.height = 2;
        image.colour = c.colour;
        image.interlace = c.interlace;
        image.filtered = c.filtered;
        image.before = c.before;
        const auto path = outputDir() / (std::string(c.name) + ".png");
        png_bytes::save(path, png_bytes::file(image));
        const auto read = Bitmap::readPNG(path);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(std::vector<std::uint32_t>(read->data(), read->data() + 4), c.expected);
    }
}

// A damaged file is refused, with its name in the message, however far its damage lies.
TEST(Bitmap, PngRefusesDamagedFiles) {
    png_bytes::Image image;
    image.width = 3;
    image.height = 2;
    image.filtered = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    const png_bytes::Bytes good = png_bytes::file(image);
    const std::size_t idat = 8 + 25;  // where the IDAT chunk starts
    struct Case {
        const char* name;
        png_bytes::Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"header checksum", good});
    cases.back().bytes[8 + 8 + 3] ^= 1;  // the width, under an unchanged checksum
    cases.push_back({"pixel checksum", good});
    cases.back().bytes[idat + 8 + 10] ^= 0x40;
    cases.push_back({"cut in the pixels", png_bytes::Bytes(good.begin(), good.begin() + idat + 20)});
    cases.push_back({"no end", png_bytes::Bytes(good.begin(), good.end() - 12)});
    image.filtered[10] = 5;  // no such filter
    cases.push_back({"unknown filter", png_bytes::file(image)});
    image.filtered[10] = 2;
    image.filtered.resize(12);  // a row and a bit
    cases.push_back({"too few pixels", png_bytes::file(image)});
    {
        const auto path = outputDir() / "good.png";
        png_bytes::save(path, good);
        ASSERT_TRUE(Bitmap::readPNG(path)) << "the undamaged file reads";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = outputDir() / (std::string(c.name) + ".png");
        png_bytes::save(path, c.bytes);
        std::string error;
        EXPECT_FALSE(test_support::succeeded(Bitmap::readPNG(path), error));
        EXPECT_NE(error.find(path.filename().string()), std::string::npos) << error;
    }
}

TEST(ImageContext, TakenImageHoldsTheDrawingAndLaterDrawingMissesIt) {
    ImageContext image({4, 4}, 2);
    auto ctx = image.context();
    ctx->setFillColor(Color(1, 0, 0));
    ctx->fillRect({0, 0, 2, 4});
    const Bitmap copy = image.makeImage();
    const Bitmap taken = image.takeImage();
    ASSERT_EQ(taken.pixelWidth(), 8);
    EXPECT_EQ(taken.pixel(1, 1), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(taken.pixel(6, 1), RGBA8{});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(taken.pixel(x, y), copy.pixel(x, y));
    // The context no longer draws into the pixels handed over, and nothing is left to take.
    ctx->setFillColor(Color(0, 0, 1));
    ctx->fillRect({0, 0, 4, 4});
    EXPECT_EQ(taken.pixel(6, 1), RGBA8{});
    EXPECT_TRUE(image.takeImage().isEmpty());
}

TEST(Bitmap, PngErrorsAreReported) {
    std::string error;
    EXPECT_FALSE(test_support::succeeded(Bitmap().writePNG(outputDir() / "empty.png"), error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(test_support::succeeded(Bitmap(2, 2).writePNG(outputDir() / "no-such-folder" / "x.png"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(outputDir() / "no-such-folder"));

    error.clear();
    EXPECT_FALSE(test_support::succeeded(Bitmap::readPNG(outputDir() / "missing.png", 1), error));
    EXPECT_FALSE(error.empty());
    const auto garbage = outputDir() / "garbage.png";
    std::ofstream(garbage) << "not a png at all";
    error.clear();
    EXPECT_FALSE(test_support::succeeded(Bitmap::readPNG(garbage, 1), error));
    EXPECT_NE(error.find("garbage.png"), std::string::npos);
}

TEST(Bitmap, FailedWriteKeepsTheOldFile) {
    // Writing over a path that is a folder fails, and the folder is untouched.
    const auto dir = outputDir() / "occupied.png";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_FALSE(test_support::succeeded(Bitmap(2, 2).writePNG(dir), error));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

}  // namespace bitmap_tests
