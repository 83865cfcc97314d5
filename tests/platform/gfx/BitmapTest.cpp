#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageContext.h"
#include "tests/support/Succeeded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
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
