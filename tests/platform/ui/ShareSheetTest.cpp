// The share sheet: its completion runs exactly once whichever way it goes, "Save to Files" copies
// every item into the data folder's Files without replacing anything there, and the sheet never
// touches its items' own files.
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/ui/ActivityItem.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace share_sheet_tests {
namespace {

namespace fs = std::filesystem;
using dispatch::Clock;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = foundation::FileSystem::temporaryDirectory() / ("share-" + foundation::UUID::random().string());
        fs::create_directories(folder);
        device::DeviceStorage::setDataFolder(folder / "data");
        window = ui::Window::make(gfx::Rect{0, 0, 390, 844});
        root = ui::ViewController::make();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        Clock::advance(0);
    }
    void TearDown() override {
        device::DeviceStorage::setDataFolder({});
        fs::remove_all(folder);
    }

    std::shared_ptr<ui::ActivityViewController> present(std::vector<ui::ActivityItem> items) {
        auto sheet = std::make_shared<ui::ActivityViewController>(std::move(items));
        sheet->excludedActivityTypes = {"saveToCameraRoll"};
        sheet->completionWithItemsHandler = [this](std::optional<std::string> type, bool completed) {
            calls.push_back(type.value_or("none") + (completed ? " completed" : " not completed"));
        };
        root->present(sheet, true);
        Clock::advance(1);
        return sheet;
    }

    fs::path folder;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::vector<std::string> calls;
};

TEST_F(ShareSheetTest, CompletesExactlyOnceWhicheverWayItGoes) {
    // Cancel, then everything else that could finish it again.
    auto sheet = present({ui::ActivityItem::withData({1, 2, 3})});
    EXPECT_EQ(sheet->offeredActivityTypes(), (std::vector<std::string>{"saveToFiles"}));
    sheet->cancel();
    sheet->cancel();
    EXPECT_FALSE(sheet->performActivity("saveToFiles"));
    Clock::advance(1);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(calls, (std::vector<std::string>{"none not completed"}));

    // An activity, then a cancel while it closes.
    calls.clear();
    sheet = present({ui::ActivityItem::withData({1, 2, 3})});
    EXPECT_TRUE(sheet->performActivity("saveToFiles"));
    sheet->cancel();
    Clock::advance(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"saveToFiles completed"}));

    // Gone with its presenter: cancelled, once.
    calls.clear();
    sheet = present({ui::ActivityItem::withData({1, 2, 3})});
    root->dismiss(false);
    Clock::advance(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"none not completed"}));

    // Excluded activities are neither offered nor run.
    calls.clear();
    auto bare = std::make_shared<ui::ActivityViewController>(std::vector<ui::ActivityItem>{ui::ActivityItem::withData({1})});
    bare->excludedActivityTypes = {"saveToFiles"};
    EXPECT_TRUE(bare->offeredActivityTypes().empty());
    EXPECT_FALSE(bare->performActivity("saveToFiles"));
}

// Bytes are named by what they are: a DNG (a TIFF whose first directory carries the DNG version
// tag, in either byte order) as ".dng", so that tools choosing a decoder by the name read it; a
// plain or damaged TIFF stays ".tiff"; bytes of no known kind get no extension.
TEST(ActivityItemName, BytesAreNamedByTheirKind) {
    // A TIFF header, then a first directory at offset 8 holding one entry with the tag given.
    const auto tiff = [](bool little, std::uint16_t tag, std::uint32_t directory = 8, std::uint16_t entries = 1) {
        foundation::Bytes b = little ? foundation::Bytes{'I', 'I', 42, 0} : foundation::Bytes{'M', 'M', 0, 42};
        const auto put = [&](std::uint32_t value, int size) {
            for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(value >> (8 * (little ? i : size - 1 - i))));
        };
        put(directory, 4);
        put(entries, 2);
        put(tag, 2);
        put(1, 2);  // BYTE
        put(4, 4);
        put(0x01040000, 4);
        return b;
    };
    const struct {
        const char* what;
        foundation::Bytes bytes;
        const char* name;
    } cases[] = {
        {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0}, "Shared Item.jpg"},
        {"DNG, little-endian", tiff(true, 50706), "Shared Item.dng"},
        {"DNG, big-endian", tiff(false, 50706), "Shared Item.dng"},
        {"plain TIFF", tiff(true, 256), "Shared Item.tiff"},
        {"TIFF whose directory lies past its end", tiff(true, 50706, 4000), "Shared Item.tiff"},
        {"TIFF whose directory claims more entries than it holds", tiff(false, 256, 8, 60000), "Shared Item.tiff"},
        {"a bare TIFF header", {'I', 'I', 42, 0}, "Shared Item.tiff"},
        {"PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0}, "Shared Item.png"},
        {"HEIC", {0, 0, 0, 16, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0}, "Shared Item.heic"},
        {"HEIF by its generic brand", {0, 0, 0, 16, 'f', 't', 'y', 'p', 'm', 'i', 'f', '1', 0, 0, 0, 0}, "Shared Item.heic"},
        {"garbage", {0x13, 0x37, 0x00, 0x42, 0x99, 0x01, 0x02, 0x03}, "Shared Item"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::ActivityItem::withData(c.bytes).displayName(), c.name) << c.what;
}

TEST_F(ShareSheetTest, SaveToFilesCopiesWithoutReplacingAndLeavesTheItemsAlone) {
    const fs::path item = folder / "RAW.DNG";
    std::ofstream(item) << "first";
    auto sheet = present({ui::ActivityItem::withFile(item)});
    sheet->performActivity("saveToFiles");
    Clock::advance(1);
    std::ofstream(item, std::ios::trunc) << "second";
    sheet = present({ui::ActivityItem::withFile(item), ui::ActivityItem::withData({0xFF, 0xD8, 0xFF, 0xE0, 9})});
    sheet->performActivity("saveToFiles");
    Clock::advance(1);
    const fs::path files = folder / "data" / "Files";
    EXPECT_EQ(contents(files / "RAW.DNG"), "first");
    EXPECT_EQ(contents(files / "RAW 2.DNG"), "second");
    EXPECT_EQ(contents(files / "Shared Item.jpg").size(), 5u);
    EXPECT_EQ(contents(item), "second");
    EXPECT_EQ(calls, (std::vector<std::string>{"saveToFiles completed", "saveToFiles completed"}));

    // An item that is gone: the activity does not complete, and the sheet still finishes once.
    calls.clear();
    sheet = present({ui::ActivityItem::withFile(folder / "gone.mov")});
    sheet->performActivity("saveToFiles");
    Clock::advance(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"saveToFiles not completed"}));
    EXPECT_FALSE(fs::exists(files / "gone.mov"));
}

// Save to Files writes each item through a temporary file: a save cut short by a kill leaves that
// file alone, never a part of the item under its name, and the next launch removes it.
TEST_F(ShareSheetTest, ASaveCutShortLeavesNothingOnceTheAppStartsAgain) {
    const fs::path item = folder / "RAW.DNG";
    std::ofstream(item) << "raw bytes";
    auto sheet = present({ui::ActivityItem::withFile(item)});
    sheet->performActivity("saveToFiles");
    Clock::advance(1);
    const fs::path files = ui::ActivityViewController::filesFolder();
    EXPECT_EQ(files, folder / "data" / "Files");
    EXPECT_EQ(foundation::FileSystem::list(files), (std::vector<std::string>{"RAW.DNG"}));

    std::ofstream(files / ".RAW 2.DNG.tmp-q8Rt2x") << "raw";
    ui::ActivityViewController::removeUnfinishedSaves();
    EXPECT_EQ(foundation::FileSystem::list(files), (std::vector<std::string>{"RAW.DNG"}));
    EXPECT_EQ(contents(files / "RAW.DNG"), "raw bytes");
}

// Save to Files never writes through a link: a Files folder that is a link (into the library, out
// of the data folder) or a file is set aside at launch, or at the save, for a folder of its own; a
// link under an item's name, even one leading nowhere, counts as a taken name.
TEST_F(ShareSheetTest, SaveToFilesWritesNothingThroughALink) {
    const fs::path item = folder / "RAW.DNG";
    std::ofstream(item) << "raw bytes";
    const fs::path files = folder / "data" / "Files";
    const fs::path elsewhere = folder / "elsewhere";
    struct Case {
        const char* name;
        std::function<void()> make;
        bool atLaunch;
        std::vector<std::string> saved;
    };
    const Case cases[] = {
        {"a link to a folder outside, found at launch", [&] { fs::create_directory_symlink(elsewhere, files); }, true, {"RAW.DNG"}},
        {"a link to a folder outside, found at the save", [&] { fs::create_directory_symlink(elsewhere, files); }, false, {"RAW.DNG"}},
        {"a link to the library's originals",
         [&] {
             fs::create_directories(folder / "data" / "photos" / "originals");
             fs::create_directory_symlink(folder / "data" / "photos" / "originals", files);
         },
         true, {"RAW.DNG"}},
        {"a file in its place", [&] { std::ofstream(files) << "a file"; }, false, {"RAW.DNG"}},
        {"a link leading nowhere under the item's name",
         [&] {
             fs::create_directories(files);
             fs::create_symlink(elsewhere / "none.DNG", files / "RAW.DNG");
         },
         true, {"RAW 2.DNG", "RAW.DNG"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "data");
        fs::remove_all(elsewhere);
        fs::create_directories(folder / "data");
        fs::create_directories(elsewhere);
        std::ofstream(elsewhere / "keep.txt") << "not the library's";
        c.make();
        if (c.atLaunch) ui::ActivityViewController::removeUnfinishedSaves();
        calls.clear();
        auto sheet = present({ui::ActivityItem::withFile(item)});
        sheet->performActivity("saveToFiles");
        Clock::advance(1);
        EXPECT_EQ(calls, (std::vector<std::string>{"saveToFiles completed"}));
        EXPECT_EQ(fs::symlink_status(files).type(), fs::file_type::directory);
        EXPECT_EQ(foundation::FileSystem::list(files), c.saved);
        EXPECT_EQ(contents(files / c.saved.front()), "raw bytes");
        EXPECT_EQ(foundation::FileSystem::list(elsewhere), (std::vector<std::string>{"keep.txt"}));
        std::error_code ignored;
        EXPECT_TRUE(fs::is_empty(folder / "data" / "photos" / "originals", ignored) || ignored);
    }
}

}  // namespace
}  // namespace share_sheet_tests
