// Failures are reported, never taken for pictures, and never leave a half-written file.
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/ProfileNameReader.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace imaging_errors_tests {

using namespace imaging;
using namespace imaging_test;

namespace {

foundation::Bytes encode(const char* type) {
    auto destination = ImageDestination::createWithData(type).valueOr(nullptr);
    const bool dng = std::string_view(type) == type::dng;
    EXPECT_TRUE(destination->addImage(dng ? bayerPicture(64, 48, BayerLayout{}) : blockPicture(64, 48),
                                      {{property::tiff::dictionary, foundation::ValueDictionary{{property::tiff::software, "x"}}}}));
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

// Reading fails with a message at the first step that meets the damage.
void expectRefused(const foundation::Bytes& data, const std::string& what) {
    auto source = ImageSource::create(data);
    if (!source) {
        EXPECT_FALSE(source.error().empty()) << what;
        return;
    }
    auto image = (*source)->image(0);
    EXPECT_FALSE(image) << what << " decoded as a picture";
    if (!image) {
        EXPECT_FALSE(image.error().empty()) << what;
    }
}

TEST(ImagingErrors, UnknownAndDamagedDataIsRefused) {
    const auto jpeg = encode(type::jpeg), png = encode(type::png), tiff = encode(type::tiff),
               heic = encode(type::heic), dng = encode(type::dng);
    auto cut = [](const foundation::Bytes& data, double keep) {
        return foundation::Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(data.size() * keep));
    };
    auto damaged = [](foundation::Bytes data, std::size_t at, std::uint8_t value) {
        data.at(at) = value;
        return data;
    };
    const std::pair<std::string, foundation::Bytes> cases[] = {
        {"nothing", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"a JPEG start only", cut(jpeg, 0.02)},
        {"half a JPEG", cut(jpeg, 0.6)},
        {"a PNG signature only", cut(png, 0.001)},
        {"half a PNG", cut(png, 0.5)},
        {"a PNG whose header checksum is wrong", damaged(png, 29, png[29] ^ 0xFF)},
        {"a TIFF header only", cut(tiff, 0.0005)},
        {"half a TIFF", cut(tiff, 0.5)},
        {"a TIFF whose directory lies beyond its end", damaged(tiff, 7, 0x7F)},
        {"half a HEIF", cut(heic, 0.5)},
        {"a HEIF header only", cut(heic, 0.05)},
        {"half a DNG", cut(dng, 0.5)},
    };
    for (const auto& [what, data] : cases) expectRefused(data, what);
}

// Bytes flipped anywhere in a file of each format: refused or decoded, never a crash.
TEST(ImagingErrors, DamageAnywhereIsSurvived) {
    std::mt19937 random(20240101);
    for (const char* type : {type::jpeg, type::png, type::tiff, type::heic, type::dng}) {
        const foundation::Bytes original = encode(type);
        for (int round = 0; round < 40; ++round) {
            foundation::Bytes data = original;
            for (int flips = 0; flips < 4; ++flips)
                data[random() % data.size()] = static_cast<std::uint8_t>(random());
            if (const auto source = ImageSource::create(data).valueOr(nullptr)) {
                (void)source->properties(0);
                (void)source->image(0);
                (void)source->thumbnail(0, 16);
                (void)source->depthData(0);
            }
        }
    }
}

// The address space this process has had at its largest, and has now, in kilobytes.
std::int64_t statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(field.size()));
    return -1;
}

// A chunk's length is the PNG's own word for how much follows: a file of a few hundred bytes whose
// chunk claims gigabytes is refused as damaged without that much being set aside for it first.
TEST(ImagingErrors, APngChunkLongerThanItsFileIsRefusedWithoutReservingItsLength) {
    const auto png = encode(type::png);
    // Right after the header chunk (the signature's 8 bytes and the header's 25): a metadata chunk
    // that says it holds 1.7 gigabytes.
    const auto afterHeader = png.begin() + 33;
    foundation::Bytes data(png.begin(), afterHeader);
    const std::uint8_t chunk[] = {0x68, 0x00, 0x00, 0x54, 'e', 'X', 'I', 'f'};
    data.insert(data.end(), std::begin(chunk), std::end(chunk));
    data.insert(data.end(), afterHeader, png.end());
    expectRefused(data, "a PNG whose metadata chunk claims 1.7 GB");
    EXPECT_FALSE(ProfileNameReader::read(data, type::png));

    // Each reader in a child of its own: a fork starts its peak afresh at its present size, so the
    // child's peak is that read's alone.
    const std::pair<std::string, void (*)(const foundation::Bytes&)> readers[] = {
        {"the picture's properties",
         [](const foundation::Bytes& file) {
             if (const auto source = ImageSource::create(file).valueOr(nullptr)) (void)source->properties(0);
         }},
        {"its profile's name", [](const foundation::Bytes& file) { (void)ProfileNameReader::read(file, type::png); }},
    };
    for (const auto& [what, read] : readers) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::int64_t before = statusKilobytes("VmSize:");
            read(data);
            const std::int64_t grown = statusKilobytes("VmPeak:") - before;
            std::_Exit(before > 0 && grown < 256 * 1024 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << what;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "reading " << what << " set aside 256 MB or more";
    }
}

TEST(ImagingErrors, UnsupportedTypesAndCountsAreRefused) {
    const auto gif = ImageDestination::createWithData("com.compuserve.gif", 1);
    ASSERT_FALSE(gif);
    EXPECT_NE(gif.error().find("com.compuserve.gif"), std::string::npos) << gif.error();
    EXPECT_FALSE(ImageDestination::createWithFile(outputDir() / "x.gif", "com.compuserve.gif", 1));
    for (std::size_t count : {0u, 2u}) {
        const auto refused = ImageDestination::createWithData(type::tiff, count);
        ASSERT_FALSE(refused);
        EXPECT_FALSE(refused.error().empty());
    }
    EXPECT_EQ(ImageDestination::typeIdentifiers(),
              (std::vector<std::string>{type::jpeg, type::heic, type::png, type::tiff, type::dng}));
}

// Pixels a format cannot hold, and calls out of turn.
TEST(ImagingErrors, MisuseIsRefusedWithAMessage) {
    struct Refusal {
        const char* type;
        std::shared_ptr<const Image> image;
    };
    const Refusal refusals[] = {
        {type::jpeg, bayerPicture(8, 8, BayerLayout{})},
        {type::heic, bayerPicture(8, 8, BayerLayout{})},
        {type::png, Image::make(depthMap(8, 8, PixelFormat::depthFloat32)->sharedDepthDataMap())},
        {type::tiff, bayerPicture(8, 8, BayerLayout{})},
        {type::dng, blockPicture(8, 8)},
        {type::jpeg, nullptr},
    };
    for (const Refusal& refusal : refusals) {
        auto destination = ImageDestination::createWithData(refusal.type).valueOr(nullptr);
        EXPECT_FALSE(destination->addImage(refusal.image)) << refusal.type;
        EXPECT_FALSE(destination->error().empty());
        EXPECT_FALSE(destination->finalize());
        EXPECT_NE(destination->error().find("no picture"), std::string::npos) << destination->error();
    }

    auto destination = ImageDestination::createWithData(type::png).valueOr(nullptr);
    ASSERT_TRUE(destination->addImage(blockPicture(8, 8)));
    EXPECT_FALSE(destination->addImage(blockPicture(8, 8)));
    ASSERT_TRUE(destination->finalize());
    EXPECT_FALSE(destination->finalize());
    EXPECT_FALSE(destination->addImage(blockPicture(8, 8)));
    EXPECT_NE(destination->error().find("finalised"), std::string::npos);

    // A DNG needs a white level above its black level.
    auto dng = ImageDestination::createWithData(type::dng).valueOr(nullptr);
    ASSERT_TRUE(dng->addImage(bayerPicture(8, 8, BayerLayout{CfaPattern::rggb, 1000, 1000})));
    EXPECT_FALSE(dng->finalize());
    EXPECT_NE(dng->error().find("white level"), std::string::npos) << dng->error();

    auto source = ImageSource::create(encode(type::png)).valueOr(nullptr);
    ASSERT_TRUE(source);
    const auto beyond = source->image(1);
    ASSERT_FALSE(beyond);
    EXPECT_NE(beyond.error().find("no picture 1"), std::string::npos) << beyond.error();
    EXPECT_FALSE(source->thumbnail(0, 0));
}

// A file destination writes its file whole or leaves things as they were.
TEST(ImagingErrors, UnwritableDestinationLeavesNoFile) {
    const auto dir = outputDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "occupied.jpg");  // a folder where the file should go
    for (const auto& path : {dir / "missing" / "photo.jpg", dir / "occupied.jpg"}) {
        SCOPED_TRACE(path.string());
        auto destination = ImageDestination::createWithFile(path, type::jpeg).valueOr(nullptr);
        ASSERT_TRUE(destination);
        ASSERT_TRUE(destination->addImage(blockPicture(16, 16)));
        EXPECT_FALSE(destination->finalize());
        EXPECT_FALSE(destination->error().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "occupied.jpg"));

    // A failed encoding leaves the earlier file as it was.
    const auto kept = dir / "kept.dng";
    writeFile(kept, {1, 2, 3});
    auto failing = ImageDestination::createWithFile(kept, type::dng).valueOr(nullptr);
    ASSERT_TRUE(failing->addImage(bayerPicture(8, 8, BayerLayout{CfaPattern::rggb, 10, 5})));
    EXPECT_FALSE(failing->finalize());
    EXPECT_EQ(readFile(kept), (foundation::Bytes{1, 2, 3}));

    // And a successful one replaces it whole.
    auto writing = ImageDestination::createWithFile(kept, type::dng).valueOr(nullptr);
    ASSERT_TRUE(writing->addImage(bayerPicture(8, 8, BayerLayout{})));
    ASSERT_TRUE(writing->finalize()) << writing->error();
    auto source = ImageSource::createWithFile(kept).valueOr(nullptr);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->type(), type::dng);
    // Nothing else is left in the folder: no temporary files.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"kept.dng", "occupied.jpg"}));

    const auto absent = ImageSource::createWithFile(dir / "absent.png");
    ASSERT_FALSE(absent);
    EXPECT_NE(absent.error().find("absent.png"), std::string::npos) << absent.error();
}

}  // namespace

}  // namespace imaging_errors_tests
