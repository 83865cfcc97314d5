// What HEIF holds: depth data as an auxiliary depth image, and an orientation that viewers
// apply through the file's rotation and mirror properties.
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/Float16.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/MatteType.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"
#include "tests/support/HeifItemProperties.h"

#include "platform/gfx/Bitmap.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace heif_tests {

using namespace imaging;
using namespace imaging_test;

namespace {

foundation::Bytes encodeWithDepth(const char* type, std::shared_ptr<const DepthData> depth, bool* depthAccepted = nullptr) {
    auto destination = ImageDestination::createWithData(type).valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(blockPicture(64, 48), {{property::orientation, 1}}));
    const bool accepted = destination->addDepthData(std::move(depth));
    if (depthAccepted) *depthAccepted = accepted;
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

float valueIn(const PixelBuffer& map, int x, int y) {
    const std::uint8_t* p = map.row(y) + x * bytesPerPixel(map.format());
    if (bytesPerPixel(map.format()) == 2) {
        std::uint16_t half;
        std::memcpy(&half, p, 2);
        return halfToFloat(half);
    }
    float value;
    std::memcpy(&value, p, 4);
    return value;
}

class HeifDepth : public ::testing::TestWithParam<PixelFormat> {};

}  // namespace
}  // namespace heif_tests

namespace imaging {
void PrintTo(PixelFormat format, std::ostream* out) { *out << pixelFormatName(format); }
}  // namespace imaging

namespace heif_tests {

using namespace imaging;
using namespace imaging_test;

namespace {

TEST_P(HeifDepth, DepthMapComesBackWithItsTypeAndValues) {
    const PixelFormat format = GetParam();
    // A map smaller than the picture, of an odd size.
    auto depth = depthMap(23, 17, format);
    const auto created = ImageSource::create(encodeWithDepth(type::heic, depth));
    ASSERT_TRUE(created) << created.error();
    const auto& source = *created;
    EXPECT_EQ(source->count(), 1u);  // the depth image is no picture of its own
    const auto found = source->depthData(0);
    ASSERT_TRUE(found) << found.error();
    const auto& read = *found;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->depthDataType(), format);
    const PixelBuffer& map = read->depthDataMap();
    ASSERT_EQ(map.width(), 23);
    ASSERT_EQ(map.height(), 17);
    const float low = valueIn(depth->depthDataMap(), 22, 16);
    const float high = valueIn(depth->depthDataMap(), 0, 0);
    // Within one 10-bit level of the range, plus what a half float rounds away.
    const float tolerance = std::fabs(high - low) / 1023 + (bytesPerPixel(format) == 2 ? 4e-3f : 1e-6f);
    for (int y = 0; y < 17; y += 4)
        for (int x = 0; x < 23; x += 3)
            EXPECT_NEAR(valueIn(map, x, y), valueIn(depth->depthDataMap(), x, y), tolerance) << x << "," << y;
    // The picture itself is untouched by its companion.
    auto image = source->image(0).valueOr(nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 64);
}

INSTANTIATE_TEST_SUITE_P(Formats, HeifDepth,
                         ::testing::Values(PixelFormat::depthFloat16, PixelFormat::depthFloat32,
                                           PixelFormat::disparityFloat16, PixelFormat::disparityFloat32),
                         [](const auto& param) { return std::string(pixelFormatName(param.param)); });

TEST(HeifDepthFile, HeifInfoSeesTheDepthChannel) {
    if (!toolAvailable("heif-info")) GTEST_SKIP() << "heif-info is not installed";
    const auto path = outputDir() / "depth.heic";
    writeFile(path, encodeWithDepth(type::heic, depthMap(32, 24, PixelFormat::disparityFloat16)));
    int exitCode = -1;
    const auto output = runTool("heif-info '" + path.string() + "'", &exitCode);
    ASSERT_TRUE(output);
    EXPECT_EQ(exitCode, 0) << *output;
    EXPECT_NE(output->find("depth channel: yes"), std::string::npos) << *output;
    EXPECT_NE(output->find("image: 64x48"), std::string::npos) << *output;
}

// Holes in a map (not-a-number) come back as its nearest end rather than spoiling the range.
TEST(HeifDepthFile, HolesComeBackAsTheSmallestValue) {
    auto buffer = depthMap(8, 8, PixelFormat::depthFloat32)->depthDataMap().copy();
    const float hole = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(buffer->row(4) + 4 * 4, &hole, 4);
    auto source = ImageSource::create(encodeWithDepth(type::heic, DepthData::make(buffer).valueOr(nullptr))).valueOr(nullptr);
    ASSERT_TRUE(source);
    auto read = source->depthData(0).valueOr(nullptr);
    ASSERT_TRUE(read);
    EXPECT_NEAR(valueIn(read->depthDataMap(), 4, 4), 0.5f, 1e-3f);
    EXPECT_NEAR(valueIn(read->depthDataMap(), 7, 7), 4.5f, 5e-3f);
}

// The formats without auxiliary pictures say they cannot hold depth data, and still write the
// picture.
TEST(HeifDepthFile, OtherFormatsRefuseDepthButKeepThePicture) {
    for (const char* type : {type::png, type::tiff}) {
        SCOPED_TRACE(type);
        auto destination = ImageDestination::createWithData(type).valueOr(nullptr);
        ASSERT_TRUE(destination->addImage(blockPicture(16, 16)));
        EXPECT_FALSE(destination->addDepthData(depthMap(8, 8, PixelFormat::depthFloat32)));
        EXPECT_NE(destination->error().find("cannot hold depth data"), std::string::npos) << destination->error();
        ASSERT_TRUE(destination->finalize()) << destination->error();
        auto source = ImageSource::create(destination->data()).valueOr(nullptr);
        ASSERT_TRUE(source);
        const auto depth = source->depthData(0);
        ASSERT_TRUE(depth) << depth.error();
        EXPECT_FALSE(*depth);
    }
    // Depth needs a picture to belong to.
    auto destination = ImageDestination::createWithData(type::heic).valueOr(nullptr);
    EXPECT_FALSE(destination->addDepthData(depthMap(8, 8, PixelFormat::depthFloat32)));
}

// Re-encoding a HEIF with new metadata keeps its depth data.
TEST(HeifDepthFile, ImageFromSourceKeepsTheDepthData) {
    auto original = ImageSource::create(encodeWithDepth(type::heic, depthMap(16, 12, PixelFormat::disparityFloat32))).valueOr(nullptr);
    ASSERT_TRUE(original);
    auto destination = ImageDestination::createWithData(type::heic).valueOr(nullptr);
    ASSERT_TRUE(destination->addImageFromSource(
        *original, 0, {{property::tiff::dictionary, foundation::ValueDictionary{{property::tiff::software, "Orvela"}}}}));
    ASSERT_TRUE(destination->finalize()) << destination->error();
    auto copy = ImageSource::create(destination->data()).valueOr(nullptr);
    ASSERT_TRUE(copy);
    auto depth = copy->depthData(0).valueOr(nullptr);
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth->depthDataType(), PixelFormat::disparityFloat32);
    EXPECT_EQ(depth->depthDataMap().width(), 16);
}

// A grey matte whose value at (x, y) is (x * 16 + y * 3) mod 256.
std::shared_ptr<PixelBuffer> greyMatte(int width, int height, int offset = 0) {
    auto matte = PixelBuffer::make(width, height, PixelFormat::bgra8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = matte->row(y) + x * 4;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>((x * 16 + y * 3 + offset) % 256);
            p[3] = 255;
        }
    return matte;
}

// The mattes go into a HEIF with the depth map, each under its own auxiliary type, come back
// exactly, survive a copy, and leave the depth map and the picture count as they were.
TEST(HeifMattes, EachMatteComesBackUnderItsTypeAndSurvivesACopy) {
    auto destination = ImageDestination::createWithData(type::heic).valueOr(nullptr);
    ASSERT_TRUE(destination->addImage(blockPicture(64, 48)));
    ASSERT_TRUE(destination->addDepthData(depthMap(16, 12, PixelFormat::disparityFloat16)));
    ASSERT_TRUE(destination->addMatte(MatteType::portraitEffects, greyMatte(32, 24)));
    ASSERT_TRUE(destination->addMatte(MatteType::hair, greyMatte(32, 24, 7)));
    ASSERT_TRUE(destination->finalize()) << destination->error();
    writeFile(outputDir() / "mattes.heic", destination->data());
    auto written = ImageSource::create(destination->data()).valueOr(nullptr);
    ASSERT_TRUE(written);

    auto copyDestination = ImageDestination::createWithData(type::heic).valueOr(nullptr);
    ASSERT_TRUE(copyDestination->addImageFromSource(*written, 0));
    ASSERT_TRUE(copyDestination->finalize()) << copyDestination->error();
    auto copy = ImageSource::create(copyDestination->data()).valueOr(nullptr);
    ASSERT_TRUE(copy);

    for (const auto& source : {written, copy}) {
        EXPECT_EQ(source->count(), 1u);
        EXPECT_TRUE(source->depthData(0).valueOr(nullptr));
        const struct {
            MatteType type;
            int offset;
        } present[] = {{MatteType::portraitEffects, 0}, {MatteType::hair, 7}};
        for (const auto& m : present) {
            SCOPED_TRACE(static_cast<int>(m.type));
            const auto found = source->matte(0, m.type);
            ASSERT_TRUE(found) << found.error();
            const auto& matte = *found;
            ASSERT_TRUE(matte);
            ASSERT_EQ(matte->width(), 32);
            ASSERT_EQ(matte->height(), 24);
            const auto expected = greyMatte(32, 24, m.offset);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 32; ++x) ASSERT_EQ(matte->row(y)[x * 4 + 1], expected->row(y)[x * 4 + 1]) << x << "," << y;
        }
        const auto sky = source->matte(0, MatteType::sky);
        ASSERT_TRUE(sky) << sky.error();
        EXPECT_FALSE(*sky);
    }
    // Only HEIF and JPEG hold mattes; a matte needs a picture.
    auto png = ImageDestination::createWithData(type::png).valueOr(nullptr);
    ASSERT_TRUE(png->addImage(blockPicture(16, 16)));
    EXPECT_FALSE(png->addMatte(MatteType::skin, greyMatte(8, 8)));
    EXPECT_FALSE(ImageDestination::createWithData(type::heic).value()->addMatte(MatteType::skin, greyMatte(8, 8)));
}

// A viewer that applies the file's rotation shows the picture upright, as the orientation says.
TEST(HeifOrientation, ViewersShowThePictureTurned) {
    if (!toolAvailable("heif-convert")) GTEST_SKIP() << "heif-convert is not installed";
    for (const int orientation : {3, 6, 8}) {
        SCOPED_TRACE(orientation);
        auto destination = ImageDestination::createWithData(type::heic).valueOr(nullptr);
        ASSERT_TRUE(destination->addImage(blockPicture(48, 32), {{property::orientation, orientation}}));
        ASSERT_TRUE(destination->finalize());
        const auto heic = outputDir() / ("turned-" + std::to_string(orientation) + ".heic");
        const auto png = outputDir() / ("turned-" + std::to_string(orientation) + ".png");
        writeFile(heic, destination->data());
        int exitCode = -1;
        runTool("heif-convert '" + heic.string() + "' '" + png.string() + "'", &exitCode);
        ASSERT_EQ(exitCode, 0);
        auto shown = gfx::Bitmap::readPNG(png);
        ASSERT_TRUE(shown);
        // Our own upright thumbnail agrees with the viewer.
        auto thumbnail = ImageSource::create(destination->data()).value()->thumbnail(0, 100).valueOr(nullptr);
        ASSERT_TRUE(thumbnail);
        ASSERT_EQ(shown->pixelWidth(), thumbnail->width());
        ASSERT_EQ(shown->pixelHeight(), thumbnail->height());
        for (const auto& [x, y] : {std::pair{4, 4}, std::pair{shown->pixelWidth() - 5, shown->pixelHeight() - 5}}) {
            const auto ours = pixelRGBA(thumbnail->pixelBuffer(), x, y);
            const gfx::RGBA8 theirs = shown->pixel(x, y);
            EXPECT_NEAR(theirs.r, ours[0], 16);
            EXPECT_NEAR(theirs.g, ours[1], 16);
            EXPECT_NEAR(theirs.b, ours[2], 16);
        }
    }
}

// Every coded item of a turned HEIF (the picture, its thumbnail, its depth map and its mattes)
// says its coded size in ispe and turns by an essential irot after it, the same turn for all;
// the mattes still come back as the picture is stored.
TEST(HeifOrientation, EveryItemGivesItsCodedSizeAndAnEssentialTurnAfterIt) {
    for (const int orientation : {1, 3, 6, 8}) {
        SCOPED_TRACE(orientation);
        auto destination = ImageDestination::createWithData(type::heic).valueOr(nullptr);
        // Sizes the encoder codes without padding (it pads sides below 64).
        ASSERT_TRUE(destination->addImage(blockPicture(320, 240), {{property::orientation, orientation},
                                                                   {property::thumbnailMaxPixelSize, 160}}));
        ASSERT_TRUE(destination->addDepthData(depthMap(96, 72, PixelFormat::disparityFloat16)));
        ASSERT_TRUE(destination->addMatte(MatteType::portraitEffects, greyMatte(128, 96)));
        ASSERT_TRUE(destination->finalize()) << destination->error();
        const auto& data = destination->data();
        const auto items = heif_test::readItemProperties(std::vector<std::uint8_t>(data.begin(), data.end()));
        // The picture, the thumbnail, the depth map and the matte.
        ASSERT_EQ(items.size(), 4u);
        const std::vector<std::pair<std::uint32_t, std::uint32_t>> coded = {{320, 240}, {160, 120}, {96, 72}, {128, 96}};
        std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
        for (const auto& [id, properties] : items) {
            SCOPED_TRACE(id);
            std::pair<std::uint32_t, std::uint32_t> size;
            int turns = -1;
            for (const auto& p : properties) {
                if (p.type == "ispe") size = {p.width, p.height};
                if (p.type == "irot") turns = p.quarterTurns;
            }
            // Coded pictures are all landscape here: an ispe turned by the orientation is wrong.
            EXPECT_EQ(heif_test::itemPropertyProblems(properties, std::max(size.first, size.second),
                                                      std::min(size.first, size.second)),
                      "");
            EXPECT_EQ(turns, orientation == 1 ? -1 : orientation == 3 ? 2 : orientation == 6 ? 3 : 1);
            seen.push_back(size);
        }
        std::sort(seen.begin(), seen.end());
        auto expected = coded;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);

        auto source = ImageSource::create(data).valueOr(nullptr);
        ASSERT_TRUE(source);
        const auto matte = source->matte(0, MatteType::portraitEffects).valueOr(nullptr);
        ASSERT_TRUE(matte);
        EXPECT_EQ(matte->width(), 128);
        EXPECT_EQ(matte->height(), 96);
        const auto expectedMatte = greyMatte(128, 96);
        EXPECT_NEAR(matte->row(95)[127 * 4 + 1], expectedMatte->row(95)[127 * 4 + 1], 1);
        EXPECT_NEAR(matte->row(0)[0 * 4 + 1], expectedMatte->row(0)[0 * 4 + 1], 1);
    }
}

// The compatible brands of a file's type box, in order (none when the file begins otherwise).
std::vector<std::string> compatibleBrands(const foundation::Bytes& file) {
    std::vector<std::string> brands;
    if (file.size() < 16 || std::string(file.begin() + 4, file.begin() + 8) != "ftyp") return brands;
    const std::size_t size = (std::size_t{file[0]} << 24) | (std::size_t{file[1]} << 16) | (std::size_t{file[2]} << 8) | file[3];
    for (std::size_t at = 16; at + 4 <= std::min(size, file.size()); at += 4)
        brands.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + 4));
    return brands;
}

// A stored picture bright in its top-left quadrant, grey elsewhere, and a disparity map near in
// the same quadrant, far elsewhere: shown any way, the bright and the near quadrant coincide.
std::shared_ptr<Image> quadrantPicture(int width, int height) {
    auto buffer = PixelBuffer::make(width, height, PixelFormat::bgra8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = buffer->row(y) + x * 4;
            p[0] = p[1] = p[2] = x < width / 2 && y < height / 2 ? 240 : 60;
            p[3] = 255;
        }
    return Image::make(buffer);
}

std::shared_ptr<DepthData> quadrantDepth(int width, int height) {
    auto buffer = PixelBuffer::make(width, height, PixelFormat::disparityFloat32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            DepthData::setValueAt(*buffer, x, y, x < width / 2 && y < height / 2 ? 2.0f : 0.25f + 0.001f * static_cast<float>(x));
    return DepthData::make(buffer).valueOr(nullptr);
}

// Which quadrant of a BGRA picture is brightest: 0 top left, 1 top right, 2 bottom left, 3 bottom
// right.
int brightestQuadrant(const PixelBuffer& bgra) {
    double sums[4] = {};
    for (int y = 0; y < bgra.height(); ++y)
        for (int x = 0; x < bgra.width(); ++x)
            sums[(y * 2 / bgra.height()) * 2 + x * 2 / bgra.width()] += bgra.row(y)[x * 4 + 1];
    return static_cast<int>(std::max_element(sums, sums + 4) - sums);
}

// Every kind of file the writer makes (a picture with its thumbnail; with a depth map and a matte
// too, turned and mirrored every way) is one libheif's own tools open: each brand is listed once,
// heif-info reads it without a complaint, and heif-convert writes the picture and its auxiliary
// pictures, the depth map shown as the picture is (the near quadrant where the bright one is).
// The depth map carries a turn alone (no 10-bit reader mirrors it), the picture's; our own reader
// still gives it back as the picture is stored.
TEST(HeifOutsideReaders, OpenEveryKindOfFileWithItsDepthShownAsThePicture) {
    const bool tools = toolAvailable("heif-info") && toolAvailable("heif-convert");
    if (!tools) std::cerr << "heif-info or heif-convert is not installed: only the brands and our reader are checked\n";
    struct Case {
        const char* name;
        int orientation;
        bool depth;
    };
    const Case cases[] = {{"plain", 6, false}, {"up", 1, true},        {"mirrored", 2, true}, {"down", 3, true},
                          {"down-mirrored", 4, true}, {"left-mirrored", 5, true}, {"right", 6, true},
                          {"right-mirrored", 7, true}, {"left", 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto destination = ImageDestination::createWithData(type::heic).valueOr(nullptr);
        ASSERT_TRUE(destination->addImage(quadrantPicture(256, 192), {{property::orientation, c.orientation},
                                                                      {property::thumbnailMaxPixelSize, 160}}));
        const auto depth = quadrantDepth(128, 96);
        if (c.depth) {
            ASSERT_TRUE(destination->addDepthData(depth));
            ASSERT_TRUE(destination->addMatte(MatteType::portraitEffects, greyMatte(192, 144)));
        }
        ASSERT_TRUE(destination->finalize()) << destination->error();
        const auto& data = destination->data();

        const auto brands = compatibleBrands(data);
        EXPECT_FALSE(brands.empty());
        for (const auto& brand : brands) EXPECT_EQ(std::count(brands.begin(), brands.end(), brand), 1) << brand;

        const auto source = ImageSource::create(data).valueOr(nullptr);
        ASSERT_TRUE(source);
        if (c.depth) {
            const auto read = source->depthData(0).valueOr(nullptr);
            ASSERT_TRUE(read);
            ASSERT_EQ(read->depthDataMap().width(), 128);
            ASSERT_EQ(read->depthDataMap().height(), 96);
            for (const auto& [x, y] : {std::pair{5, 5}, std::pair{70, 5}, std::pair{5, 60}, std::pair{120, 90}})
                EXPECT_NEAR(read->valueAt(x, y), depth->valueAt(x, y), 2e-3f) << x << "," << y;
            // The depth map's transforms (the item 128 wide): the picture's turn, no mirror.
            const auto items = heif_test::readItemProperties(std::vector<std::uint8_t>(data.begin(), data.end()));
            int pictureTurns = -1, depthTurns = -1;
            bool depthMirrored = false;
            for (const auto& [id, properties] : items) {
                std::uint32_t width = 0;
                int turns = 0;
                bool mirrored = false;
                for (const auto& p : properties) {
                    if (p.type == "ispe") width = std::max(p.width, p.height);
                    if (p.type == "irot") turns = p.quarterTurns;
                    if (p.type == "imir") mirrored = true;
                }
                if (width == 256) pictureTurns = turns;
                if (width == 128) {
                    depthTurns = turns;
                    depthMirrored = mirrored;
                }
            }
            EXPECT_EQ(depthTurns, pictureTurns);
            EXPECT_FALSE(depthMirrored);
        }
        if (!tools) continue;

        // Named by the orientation: the tools' messages name the files.
        const auto folder = outputDir() / (std::string(c.depth ? "depth-" : "plain-") + std::to_string(c.orientation));
        std::filesystem::create_directories(folder);
        const auto heic = folder / "file.heic";
        writeFile(heic, data);
        int exitCode = -1;
        const auto info = runTool("heif-info '" + heic.string() + "' 2>&1", &exitCode);
        ASSERT_TRUE(info);
        EXPECT_EQ(exitCode, 0) << *info;
        EXPECT_EQ(info->find("rror"), std::string::npos) << *info;
        const auto converted = runTool("heif-convert --with-aux '" + heic.string() + "' '" + (folder / "shown.png").string() + "' 2>&1",
                                       &exitCode);
        ASSERT_TRUE(converted);
        EXPECT_EQ(exitCode, 0) << *converted;
        EXPECT_EQ(converted->find("rror"), std::string::npos) << *converted;
        if (!c.depth) continue;
        std::vector<std::filesystem::path> written;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".png") written.push_back(entry.path());
        std::sort(written.begin(), written.end());
        std::string names;
        for (const auto& file : written) names += " " + file.filename().string();
        // The picture, its depth map and its matte.
        ASSERT_EQ(written.size(), 3u) << names;
        std::shared_ptr<const PixelBuffer> picture, depthShown;
        for (const auto& file : written) {
            const auto shown = ImageSource::create(readFile(file)).valueOr(nullptr);
            ASSERT_TRUE(shown) << file;
            auto pixels = convertedToBGRA8(shown->image(0).value()->pixelBuffer());
            ASSERT_TRUE(pixels) << file;
            if (file.filename() == "shown.png") picture = std::move(pixels);
            else if (file.filename().string().find("depth") != std::string::npos) depthShown = std::move(pixels);
        }
        ASSERT_TRUE(picture && depthShown) << names;
        EXPECT_EQ(picture->width() > picture->height(), depthShown->width() > depthShown->height());
        EXPECT_EQ(brightestQuadrant(*depthShown), brightestQuadrant(*picture));
    }
}

// The mean absolute difference of two BGRA pictures' colour bytes.
double meanError(const PixelBuffer& a, const PixelBuffer& b) {
    // Each row's pointers and the row's length taken once: the loop runs unoptimised over pictures
    // of millions of pixels.
    std::uint64_t sum = 0;
    const int length = a.width() * 4;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* p = a.row(y);
        const std::uint8_t* q = b.row(y);
        for (int x = 0; x < length; x += 4)
            sum += std::uint64_t(std::abs(p[x] - q[x]) + std::abs(p[x + 1] - q[x + 1]) + std::abs(p[x + 2] - q[x + 2]));
    }
    return double(sum) / (double(a.width()) * a.height() * 3);
}

// The thumbnail states its colours as the picture does: an nclx colour box of sRGB primaries and
// transfer, full range, so that a reader showing the thumbnail alone shows its colours right.
TEST(HeifEncoding, TheThumbnailIsTaggedSRGBAsThePictureIs) {
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{320, 240}, {240, 320}, {333, 101}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto destination = ImageDestination::createWithData(type::heic).valueOr(nullptr);
        ASSERT_TRUE(destination->addImage(blockPicture(width, height), {{property::thumbnailMaxPixelSize, 160}}));
        ASSERT_TRUE(destination->finalize()) << destination->error();
        const auto& data = destination->data();
        writeFile(outputDir() / ("thumbnail-" + std::to_string(width) + "x" + std::to_string(height) + ".heic"), data);
        heif_context* context = heif_context_alloc();
        ASSERT_EQ(heif_context_read_from_memory_without_copy(context, data.data(), data.size(), nullptr).code, heif_error_Ok);
        heif_image_handle* primary = nullptr;
        ASSERT_EQ(heif_context_get_primary_image_handle(context, &primary).code, heif_error_Ok);
        EXPECT_EQ(heif_context_get_number_of_top_level_images(context), 1) << "the thumbnail is no picture of its own";
        ASSERT_EQ(heif_image_handle_get_number_of_thumbnails(primary), 1);
        heif_item_id id = 0;
        heif_image_handle_get_list_of_thumbnail_IDs(primary, &id, 1);
        heif_image_handle* thumbnail = nullptr;
        ASSERT_EQ(heif_image_handle_get_thumbnail(primary, id, &thumbnail).code, heif_error_Ok);
        EXPECT_EQ(std::max(heif_image_handle_get_width(thumbnail), heif_image_handle_get_height(thumbnail)), 160);
        EXPECT_NEAR(double(heif_image_handle_get_width(thumbnail)) / heif_image_handle_get_height(thumbnail), double(width) / height, 0.05);
        for (heif_image_handle* handle : {primary, thumbnail}) {
            SCOPED_TRACE(handle == primary ? "picture" : "thumbnail");
            ASSERT_EQ(heif_image_handle_get_color_profile_type(handle), heif_color_profile_type_nclx);
            heif_color_profile_nclx* nclx = nullptr;
            ASSERT_EQ(heif_image_handle_get_nclx_color_profile(handle, &nclx).code, heif_error_Ok);
            EXPECT_EQ(nclx->color_primaries, heif_color_primaries_ITU_R_BT_709_5);
            EXPECT_EQ(nclx->transfer_characteristics, heif_transfer_characteristic_IEC_61966_2_1);
            EXPECT_EQ(nclx->full_range_flag, 1);
            heif_nclx_color_profile_free(nclx);
        }
        heif_image_handle_release(thumbnail);
        heif_image_handle_release(primary);
        heif_context_free(context);
        // Our own reader finds the thumbnail beside the picture.
        const auto source = ImageSource::create(data).valueOr(nullptr);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->count(), 1u);
        EXPECT_TRUE(source->thumbnail(0, 160).valueOr(nullptr));
    }
}

// The sides of the coded pictures an item information box lists as `type`, from each item's ispe.
std::vector<std::pair<std::uint32_t, std::uint32_t>> spatialExtents(const foundation::Bytes& data, bool coded) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
    for (const auto& [id, properties] : heif_test::readItemProperties(std::vector<std::uint8_t>(data.begin(), data.end()))) {
        const bool hasCoding = std::any_of(properties.begin(), properties.end(), [](const auto& p) { return p.type == "hvcC"; });
        if (hasCoding != coded) continue;
        for (const auto& p : properties)
            if (p.type == "ispe") sizes.emplace_back(p.width, p.height);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// A large picture is stored as a grid of tiles cropped to its size (odd sizes too), the
// grid carrying its turn, thumbnail, metadata and auxiliary pictures: our reader, heif-info,
// heif-convert and exiftool all see the whole picture, its blocks where they were, the depth map
// shown like it, and nothing in the file they complain of.
TEST(HeifTiles, ALargePictureIsAGridThatEveryReaderShowsWhole) {
    const bool tools = toolAvailable("heif-info") && toolAvailable("heif-convert") && toolAvailable("exiftool");
    if (!tools) std::cerr << "heif-info, heif-convert or exiftool is not installed: only our reader is checked\n";
    struct Case {
        const char* name;
        int width, height, orientation;
        bool depth;
        std::size_t tiles;
        std::uint32_t tileWidth, tileHeight;
    };
    // As few tiles as a side of 2048 allows, of one size each way: the picture split evenly, each
    // tile's sides rounded up to 16.
    const Case cases[] = {{"odd sides, turned, with depth", 4609, 1031, 6, true, 3 * 1, 1552, 1040},
                          {"whole tiles, mirrored", 4096, 1024, 2, false, 2 * 1, 2048, 1024},
                          {"tall, upright, with depth", 1100, 4200, 1, true, 1 * 3, 1104, 1408}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = blockPicture(c.width, c.height);
        auto destination = ImageDestination::createWithData(type::heic).valueOr(nullptr);
        ASSERT_TRUE(destination->addImage(picture, {{property::orientation, c.orientation},
                                                    {property::thumbnailMaxPixelSize, 320}}));
        const auto depth = depthMap(c.width / 8, c.height / 8, PixelFormat::disparityFloat16);
        if (c.depth) {
            ASSERT_TRUE(destination->addDepthData(depth));
            ASSERT_TRUE(destination->addMatte(MatteType::portraitEffects, greyMatte(c.width / 4, c.height / 4)));
        }
        ASSERT_TRUE(destination->finalize()) << destination->error();
        const auto& data = destination->data();
        const auto folder = outputDir() / (std::to_string(c.width) + "x" + std::to_string(c.height));
        std::filesystem::create_directories(folder);
        const auto heic = folder / "file.heic";
        writeFile(heic, data);

        // One grid item the picture's size; coded tiles of the layout's size besides the thumbnail
        // and the auxiliary pictures, the grid with the turn and the coded items' properties in
        // order.
        EXPECT_EQ(spatialExtents(data, false),
                  (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{std::uint32_t(c.width), std::uint32_t(c.height)}}));
        const auto codedSizes = spatialExtents(data, true);
        EXPECT_EQ(static_cast<std::size_t>(std::count(codedSizes.begin(), codedSizes.end(),
                                                      std::pair<std::uint32_t, std::uint32_t>{c.tileWidth, c.tileHeight})),
                  c.tiles);
        const std::vector<std::uint8_t> bytes(data.begin(), data.end());
        const auto tiles = heif_test::gridTiles(bytes);
        EXPECT_EQ(tiles.size(), c.tiles);
        for (const auto& [id, properties] : heif_test::readItemProperties(bytes)) {
            std::uint32_t width = 0, height = 0;
            bool turned = false, mirrored = false;
            for (const auto& p : properties) {
                if (p.type == "ispe") std::tie(width, height) = std::pair{p.width, p.height};
                turned = turned || p.type == "irot";
                mirrored = mirrored || p.type == "imir";
            }
            EXPECT_EQ(heif_test::itemPropertyProblems(properties, width, height), "") << id;
            // The turn and the mirror are the grid's, not its tiles'.
            if (tiles.count(id) != 0) {
                EXPECT_FALSE(turned || mirrored) << id;
            }
            if (width == std::uint32_t(c.width)) {
                EXPECT_EQ(turned, c.orientation >= 3);
                EXPECT_EQ(mirrored, c.orientation == 2);
            }
        }

        const auto source = ImageSource::create(data).valueOr(nullptr);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->count(), 1u) << "the tiles and the thumbnail are no pictures of their own";
        const auto decoded = source->image(0).valueOr(nullptr);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->pixelBuffer().width(), c.width);
        ASSERT_EQ(decoded->pixelBuffer().height(), c.height);
        EXPECT_LT(meanError(picture->pixelBuffer(), decoded->pixelBuffer()), 3.0);
        // The last block, in the last tile's corner beside its padding.
        const auto corner = pixelRGBA(decoded->pixelBuffer(), c.width - 8, c.height - 8);
        const auto wanted = blockColor((c.width - 8) / 16, (c.height - 8) / 16);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(corner[k], wanted[k], 6) << k;
        const auto thumbnail = source->storedThumbnail(0);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(std::max(thumbnail->width(), thumbnail->height()), 320);
        // Given upright, as shown.
        EXPECT_EQ(thumbnail->width() > thumbnail->height(), (c.width > c.height) != (c.orientation >= 5))
            << thumbnail->width() << "x" << thumbnail->height();
        if (c.depth) {
            const auto read = source->depthData(0).valueOr(nullptr);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->depthDataMap().width(), c.width / 8);
            EXPECT_NEAR(read->valueAt(3, 3), depth->valueAt(3, 3), 2e-3f);
            EXPECT_TRUE(source->matte(0, MatteType::portraitEffects).valueOr(nullptr));
        }
        if (!tools) continue;

        int exitCode = -1;
        const auto info = runTool("heif-info '" + heic.string() + "' 2>&1", &exitCode);
        ASSERT_TRUE(info);
        EXPECT_EQ(exitCode, 0) << *info;
        EXPECT_EQ(info->find("rror"), std::string::npos) << *info;
        const auto converted =
            runTool("heif-convert --with-aux '" + heic.string() + "' '" + (folder / "shown.png").string() + "' 2>&1", &exitCode);
        ASSERT_TRUE(converted);
        EXPECT_EQ(exitCode, 0) << *converted;
        EXPECT_EQ(converted->find("rror"), std::string::npos) << *converted;
        const auto shown = ImageSource::create(readFile(folder / "shown.png")).valueOr(nullptr);
        ASSERT_TRUE(shown);
        const auto shownPixels = convertedToBGRA8(shown->image(0).value()->pixelBuffer());
        const auto expected = orientedUpright(decoded->sharedPixelBuffer(), static_cast<Orientation>(c.orientation));
        ASSERT_EQ(shownPixels->width(), expected->width());
        ASSERT_EQ(shownPixels->height(), expected->height());
        EXPECT_LT(meanError(*shownPixels, *expected), 1.0);
        if (c.depth) {
            std::size_t written = 0;
            for (const auto& entry : std::filesystem::directory_iterator(folder)) written += entry.path().extension() == ".png";
            EXPECT_EQ(written, 3u) << "the picture, its depth map and its matte";
        }
        auto tags = runTool("exiftool -S -ImageWidth -ImageHeight -validate -warning -a '" + heic.string() + "' 2>&1");
        ASSERT_TRUE(tags);
        // As for every depth photo with a matte: one auxiliary reference box for each, which
        // exiftool takes for a repeat.
        const std::string auxiliaryReferences = "Warning: Duplicate tag 'auxl' at MOV-Meta-ItemReference\n";
        if (const auto at = tags->find(auxiliaryReferences); c.depth && at != std::string::npos) {
            tags->erase(at, auxiliaryReferences.size());
            if (const auto count = tags->find("1 Warning"); count != std::string::npos) tags->replace(count, 9, "OK");
        }
        EXPECT_NE(tags->find("ImageWidth: " + std::to_string(c.width) + "\n"), std::string::npos) << *tags;
        EXPECT_NE(tags->find("ImageHeight: " + std::to_string(c.height) + "\n"), std::string::npos) << *tags;
        EXPECT_NE(tags->find("Validate: OK"), std::string::npos) << *tags;
        EXPECT_EQ(tags->find("Warning"), std::string::npos) << *tags;
    }
}

// A file coded by libheif alone, one picture whose colour box states the matrix and range.
foundation::Bytes codedWithMatrix(const PixelBuffer& bgra, heif_matrix_coefficients matrix, bool fullRange) {
    heif_context* context = heif_context_alloc();
    heif_image* picture = nullptr;
    heif_image_create(bgra.width(), bgra.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &picture);
    heif_image_add_plane(picture, heif_channel_interleaved, bgra.width(), bgra.height(), 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    for (int y = 0; y < bgra.height(); ++y)
        for (int x = 0; x < bgra.width(); ++x)
            for (int c = 0; c < 3; ++c) plane[y * stride + x * 3 + c] = bgra.row(y)[x * 4 + 2 - c];
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    nclx->matrix_coefficients = matrix;
    nclx->full_range_flag = fullRange;
    heif_image_set_nclx_color_profile(picture, nclx);
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->output_nclx_profile = nclx;
    heif_context_encode_image(context, picture, encoder, options, nullptr);
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = [](heif_context*, const void* data, size_t size, void* user) {
        auto* bytes = static_cast<foundation::Bytes*>(user);
        bytes->insert(bytes->end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
    };
    foundation::Bytes file;
    heif_context_write(context, &writer, &file);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_nclx_color_profile_free(nclx);
    heif_image_release(picture);
    heif_context_free(context);
    return file;
}

// A picture asked for smaller is reduced from the decoder's red, green and blue planes: it shows
// as the whole picture decoded and then reduced does, for a grid of tiles, a picture coded whole,
// and a picture from elsewhere whose colour box states another matrix and range.
TEST(HeifDecoding, AReducedPictureShowsAsTheWholeOneReduced) {
    const auto tiled = blockPicture(2100, 700);
    const auto whole = blockPicture(900, 600);
    struct Case {
        const char* name;
        foundation::Bytes file;
        Orientation orientation = Orientation::up;
    };
    const auto ours = [](const std::shared_ptr<Image>& picture) {
        auto destination = ImageDestination::createWithData(type::heic).valueOr(nullptr);
        EXPECT_TRUE(destination->addImage(picture, {{property::orientation, 6}}));
        EXPECT_TRUE(destination->finalize()) << destination->error();
        return destination->data();
    };
    const Case cases[] = {{"a grid of tiles, turned", ours(tiled), Orientation::right},
                          {"coded whole, turned", ours(whole), Orientation::right},
                          {"BT.709 studio range", codedWithMatrix(whole->pixelBuffer(), heif_matrix_coefficients_ITU_R_BT_709_5, false)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = ImageSource::create(c.file).valueOr(nullptr);
        ASSERT_TRUE(source);
        const auto full = source->image(0).valueOr(nullptr);
        ASSERT_TRUE(full);
        for (const int side : {300, 257}) {
            const auto reduced = source->thumbnail(0, side).valueOr(nullptr);
            ASSERT_TRUE(reduced);
            const auto expected = scaledToFit(orientedUpright(full->sharedPixelBuffer(), c.orientation), side);
            ASSERT_EQ(reduced->width(), expected->width());
            ASSERT_EQ(reduced->height(), expected->height());
            EXPECT_LT(meanError(reduced->pixelBuffer(), *expected), 1.5) << side;
        }
    }
}

TEST(HeifEncoding, PicturesEncodedAtOnceEachComeBackWhole) {
    // The encoders are kept and lent out: pictures of different sizes, each with depth, encoded
    // on four threads at once, all decode to their own size with their depth.
    constexpr int kThreads = 4;
    std::vector<foundation::Bytes> files(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&files, i] {
            auto destination = ImageDestination::createWithData(type::heic).valueOr(nullptr);
            destination->addImage(blockPicture(64 + 16 * i, 48), {});
            destination->addDepthData(depthMap(16, 12, PixelFormat::disparityFloat16));
            if (destination->finalize()) files[static_cast<std::size_t>(i)] = destination->data();
        });
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(i);
        const auto source = ImageSource::create(files[static_cast<std::size_t>(i)]).valueOr(nullptr);
        ASSERT_NE(source, nullptr);
        const auto image = source->image(0).valueOr(nullptr);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelBuffer().width(), 64 + 16 * i);
        EXPECT_NE(source->depthData(0).valueOr(nullptr), nullptr);
    }
}

TEST(HeifEncoding, TheHighQualitySettingKeepsMoreThanTheDefault) {
    // The same picture at the default quality (0.9) and the high one (1.0): the high one's file
    // is larger and decodes closer to the picture.
    const auto picture = blockPicture(256, 192);
    double error[2] = {};
    std::size_t size[2] = {};
    const double qualities[2] = {0.9, 1.0};
    for (int i = 0; i < 2; ++i) {
        auto destination = ImageDestination::createWithData(type::heic).valueOr(nullptr);
        ASSERT_TRUE(destination->addImage(picture, {{property::lossyCompressionQuality, qualities[i]}}));
        ASSERT_TRUE(destination->finalize()) << destination->error();
        size[i] = destination->data().size();
        const auto decoded = ImageSource::create(destination->data()).value()->image(0).valueOr(nullptr);
        ASSERT_NE(decoded, nullptr);
        error[i] = meanError(picture->pixelBuffer(), decoded->pixelBuffer());
    }
    EXPECT_GT(size[1], size[0]);
    EXPECT_LT(error[1], error[0]);
}

}  // namespace
}  // namespace heif_tests
