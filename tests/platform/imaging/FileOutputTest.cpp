// A file written as an encoder goes: writes anywhere (in the first block, over blocks already on
// the disk, past the end), reads of what was written, and a file that appears whole or not at all.
// And the TIFF and DNG writers, which stream into such a file, write the very bytes they write
// into memory.
#include "platform/imaging/FileOutput.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace file_output_tests {

using namespace imaging;
using namespace imaging_test;
namespace P = imaging::property;

namespace {

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes the output and a model of the file alike, then reads both back.
class Mirror {
public:
    explicit Mirror(FileOutput& output) : output_(output) {}
    void write(std::uint64_t offset, std::size_t size, std::uint8_t seed) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 12));
        ASSERT_TRUE(output_.write(offset, bytes.data(), bytes.size())) << output_.error();
        if (model.size() < offset + size) model.resize(offset + size, 0);
        std::copy(bytes.begin(), bytes.end(), model.begin() + static_cast<std::ptrdiff_t>(offset));
        ASSERT_EQ(output_.size(), model.size());
    }
    void expectReads(std::uint64_t offset, std::size_t size) {
        std::vector<std::uint8_t> read(size, 0xEE);
        ASSERT_TRUE(output_.read(offset, read.data(), size)) << offset << " " << size;
        EXPECT_TRUE(std::equal(read.begin(), read.end(), model.begin() + static_cast<std::ptrdiff_t>(offset)))
            << "at " << offset << ", " << size << " bytes";
    }
    foundation::Bytes model;

private:
    FileOutput& output_;
};

TEST(FileOutput, WritesAnywhereReadBackAndLandInTheFileWhole) {
    const auto dir = outputDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = dir / "picture.bin";
    writeFile(path, {9, 9, 9});
    ::chmod(path.c_str(), 0600);

    auto output = FileOutput::create(path).valueOr(nullptr);
    ASSERT_TRUE(output);
    Mirror mirror(*output);
    constexpr std::size_t MB = 1 << 20;
    mirror.write(0, 8, 1);                // a header
    mirror.write(8, 3 * MB + 5, 2);       // strips, in the tail
    mirror.write(3 * MB + 13, 6 * MB, 3);  // past a chunk: whole blocks go to the disk
    ASSERT_TRUE(output->flushWritten()) << output->error();  // flushed midway, written on after
    mirror.write(10 * MB, 100, 4);        // past the end: the gap reads as zeros
    mirror.write(4, 4, 5);                // the header's pointer, in the first block
    mirror.write(4096 - 2, 5, 6);         // across the first block's end
    mirror.write(MB + 4093, 9000, 7);     // over blocks already on the disk, across three of them
    mirror.write(10 * MB + 50, 10, 8);    // over the tail
    for (const auto& [offset, size] : std::vector<std::pair<std::uint64_t, std::size_t>>{
             {0, 16}, {4090, 20}, {MB + 4000, 10000}, {3 * MB, 4 * MB}, {10 * MB - 10, 110}, {0, mirror.model.size()}})
        mirror.expectReads(offset, size);
    std::uint8_t beyond = 0;
    EXPECT_FALSE(output->read(mirror.model.size(), &beyond, 1));

    // Until it is finished the destination is what it was.
    EXPECT_EQ(readFile(path), (foundation::Bytes{9, 9, 9}));
    ASSERT_TRUE(output->finish()) << output->error();
    EXPECT_EQ(readFile(path), mirror.model);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);  // the replaced file's permissions
    EXPECT_FALSE(output->write(0, "x", 1));  // finished: no more bytes
    output.reset();
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"picture.bin"}));
}

TEST(FileOutput, AnUnfinishedOutputLeavesNothing) {
    const auto dir = outputDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        auto output = FileOutput::create(dir / "dropped.bin").valueOr(nullptr);
        ASSERT_TRUE(output);
        std::vector<std::uint8_t> bytes(5 << 20, 1);
        ASSERT_TRUE(output->write(0, bytes.data(), bytes.size()));
    }
    EXPECT_TRUE(namesIn(dir).empty());
    const auto missing = FileOutput::create(dir / "missing" / "file.bin");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("file.bin"), std::string::npos) << missing.error();
}

// Large enough that the strips cross the output's chunks, with metadata whose directories are
// patched after the picture is written.
TEST(FileOutput, TiffAndDngFilesAreTheBytesWrittenIntoMemory) {
    const foundation::ValueDictionary properties{
        {P::orientation, 6},
        {P::tiff::dictionary, foundation::ValueDictionary{{P::tiff::software, "Orvela"}, {P::tiff::make, "Orvela"}}},
        {P::exif::dictionary, foundation::ValueDictionary{{P::exif::exposureTime, 1.0 / 120}, {P::exif::fNumber, 1.8}}},
        {P::gps::dictionary, foundation::ValueDictionary{{P::gps::latitude, 48.85}, {P::gps::latitudeRef, "N"}}},
        {P::thumbnailMaxPixelSize, std::int64_t(160)},
    };
    struct Case {
        const char* type;
        std::shared_ptr<const Image> picture;
    };
    const Case cases[] = {{type::tiff, blockPicture(1600, 1200)},
                          {type::dng, bayerPicture(2000, 1500, BayerLayout{CfaPattern::rggb, 64, 4095})}};
    const auto dir = outputDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto memory = ImageDestination::createWithData(c.type).valueOr(nullptr);
        ASSERT_TRUE(memory->addImage(c.picture, properties));
        ASSERT_TRUE(memory->finalize()) << memory->error();
        const auto path = dir / (std::string("picture.") + c.type);
        auto file = ImageDestination::createWithFile(path, c.type).valueOr(nullptr);
        ASSERT_TRUE(file->addImage(c.picture, properties));
        ASSERT_TRUE(file->finalize()) << file->error();
        const auto written = readFile(path);
        EXPECT_GT(written.size(), std::size_t{5} << 20);
        EXPECT_TRUE(written == memory->data()) << written.size() << " against " << memory->data().size();
    }
}

}  // namespace

}  // namespace file_output_tests
