// New files of every size land whole: a large one goes to the disk around the page cache, in
// blocks with a padded last one that is cut back; an existing file is never replaced, and a
// refused write leaves nothing.
#include "platform/photos/Error.h"
#include "platform/photos/FileStaging.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace file_staging_tests {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path freshFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(ORVELA_TEST_OUTPUT_DIR) / "FileStagingTest" / test->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(FileStagingTest, NewFilesOfEverySizeHoldTheirBytes) {
    const fs::path folder = freshFolder();
    // Small (through the page cache), a whole number of blocks, and sizes whose last block is
    // padded on its way to the disk, across the bounce buffer's 4 MiB.
    for (const std::size_t size : {std::size_t{1}, std::size_t{5000}, std::size_t{4} << 20, (std::size_t{4} << 20) + 1,
                                   (std::size_t{9} << 20) + 4095}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + (i >> 13));
        const fs::path path = folder / (std::to_string(size) + ".bin");
        ASSERT_TRUE(photos::FileStaging::writeData(path, bytes));
        EXPECT_EQ(fs::file_size(path), size);
        EXPECT_TRUE(contents(path) == bytes);
    }
}

TEST(FileStagingTest, AnExistingFileIsKeptAndAFailedWriteLeavesNothing) {
    const fs::path folder = freshFolder();
    const std::vector<std::uint8_t> large(std::size_t{5} << 20, 7);
    const fs::path existing = folder / "existing.bin";
    ASSERT_TRUE(photos::FileStaging::writeData(existing, std::vector<std::uint8_t>{1, 2, 3}));
    const auto overwrite = photos::FileStaging::writeData(existing, large);
    ASSERT_FALSE(overwrite);
    EXPECT_EQ(overwrite.code(), photos::ErrorCode::writeFailed);
    EXPECT_EQ(overwrite.error(), "cannot create " + existing.string() + ": File exists");
    EXPECT_EQ(contents(existing), (std::vector<std::uint8_t>{1, 2, 3}));
    const auto missingFolder = photos::FileStaging::writeData(folder / "missing" / "file.bin", large);
    ASSERT_FALSE(missingFolder);
    EXPECT_EQ(missingFolder.code(), photos::ErrorCode::writeFailed);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// A folder the library makes is one of its own: a link in its place, wherever it leads, or a file
// fails the making, and nothing is made through it; a link among its parents is followed, as the
// library's own folder may lie anywhere.
TEST(FileStagingTest, AFolderMadeIsNeverALink) {
    const fs::path folder = freshFolder();
    fs::create_directories(folder / "elsewhere");
    fs::create_directory_symlink(folder / "elsewhere", folder / "linked");
    std::ofstream(folder / "file") << "a file";
    for (const char* name : {"linked", "file"}) {
        SCOPED_TRACE(name);
        const auto made = photos::FileStaging::makeFolders(folder / name);
        ASSERT_FALSE(made);
        EXPECT_EQ(made.code(), photos::ErrorCode::writeFailed);
        EXPECT_NE(made.error().find("not a folder of its own"), std::string::npos) << made.error();
    }
    EXPECT_TRUE(fs::is_empty(folder / "elsewhere"));
    ASSERT_TRUE(photos::FileStaging::makeFolders(folder / "linked" / "AB" / "CD"));
    EXPECT_TRUE(fs::is_directory(folder / "elsewhere" / "AB" / "CD"));
    ASSERT_TRUE(photos::FileStaging::makeFolders(folder / "own" / "AB"));
    EXPECT_TRUE(photos::FileStaging::makeFolders(folder / "own" / "AB"));
}

}  // namespace
}  // namespace file_staging_tests
