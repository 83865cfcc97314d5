// The rules for the files a share stages: a fresh folder for every share, a safe non-empty name
// (the last path component only), never an existing file written over, nothing left after a
// failed write, and only the share's own file and folder removed when its sheet closes.
#include "camera_roll/AssetSharing.h"
#include "camera_roll/TemporaryShareFile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FileSystem.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/ResourceCreationOptions.h"
#include "platform/gfx/Color.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/View.h"
#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace share_staging_tests {
namespace {

namespace fs = std::filesystem;
using foundation::Bytes;

// Stages RAW files and videos in the temporary folder, then checks the bytes and paths found on
// disk, not just what the calls return. The fixture puts a photo with a DNG into the library, asks
// AssetSharing for its RAW companion and runs the main loop until the staging callback answers
// with a file or an error. The staged TemporaryShareFile then goes to the checks or into a share
// sheet, whose closing must remove it. The naming tests call TemporaryShareFile directly, and the
// chooser and alert are inspected without being presented.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so a match with non-empty text also
    // proves that the file exists.
    return {std::istreambuf_iterator<char>(in), {}};
}

// The share folders in the process's temporary folder.
std::vector<fs::path> shareFolders() {
    std::vector<fs::path> found;
    // Only the top level is walked, and rfind from position 0 matches at the start alone:
    // "share-1" counts, "my-share-1" does not.
    for (const auto& entry : fs::directory_iterator(foundation::FileSystem::temporaryDirectory()))
        if (entry.path().filename().string().rfind("share-", 0) == 0) found.push_back(entry.path());
    return found;
}

// Staging answers through a callback, which stage() turns into a return value, so each test reads
// as a straight sequence. The library and the root folder come from the base fixture.
class ShareStagingTest : public test_support::PhotoLibraryTest {
protected:
    // A photo with a DNG beside it, the DNG named as given.
    photos::Asset rawPhoto(const std::string& rawName, std::uint8_t fill) {
        std::string identifier;
        // EXPECT and not ASSERT, because an ASSERT may only return from a void function and this
        // one returns an asset.
        EXPECT_TRUE(library->performChangesAndWait([&] {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, Bytes{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
            photos::ResourceCreationOptions options;
            options.originalFilename = rawName;
            options.uniformTypeIdentifier = "com.adobe.raw-image";
            // The last three bytes repeat `fill`, so photos made with different values have DNGs
            // that can be told apart by content.
            request->addResource(photos::ResourceType::alternatePhoto, Bytes{'I', 'I', 42, 0, fill, fill, fill}, options);
            // The identifier is handed out inside the change block, before the asset can be
            // fetched; the fetch has to wait until the changes are done.
            identifier = request->placeholderLocalIdentifier();
        }));
        return *library->fetchAsset(identifier);
    }

    // What the callback delivered: a file on success, an error text on failure. With neither set
    // it stands for no answer at all.
    struct Outcome {
        std::optional<TemporaryShareFile> file;
        std::string error;
    };
    // Stages the photo's RAW file and waits for the answer on the main queue.
    Outcome stage(const photos::Asset& asset) {
        // Empty until the callback runs, which keeps "not answered yet" apart from "answered with
        // an error".
        std::optional<Outcome> outcome;
        AssetSharing::stageRawResource(*AssetSharing::rawCompanion(asset), [&](std::optional<TemporaryShareFile> file, std::string error) {
            outcome = Outcome{std::move(file), std::move(error)};
        });
        // A steady clock, so a change of the system time can neither shorten nor stretch the ten
        // seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!outcome && std::chrono::steady_clock::now() < deadline) {
            // The answer is queued on the main loop and this thread is the one that drains it;
            // merely sleeping here would wait out the whole deadline.
            dispatch::RunLoop::main().runDue();
            std::this_thread::yield();
        }
        EXPECT_TRUE(outcome) << "no answer";
        // After a timeout the caller gets an outcome without a file or an error.
        return outcome.value_or(Outcome{});
    }
};

TEST_F(ShareStagingTest, NamesAreTheLastComponentAndNeverEmpty) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // Directories are dropped ("a/b/IMG_1.DNG" gives "IMG_1.DNG") and a trailing slash is ignored
    // ("dir/" gives "dir"). Where no usable component remains, as with "", ".", ".." and "/", the
    // fallback name is taken.
    for (const Case& c : {Case{"RAW.DNG", "RAW.DNG"}, Case{"", "RAW.DNG"}, Case{"../x", "x"}, Case{"a/b/IMG_1.DNG", "IMG_1.DNG"},
                          Case{"..", "RAW.DNG"}, Case{".", "RAW.DNG"}, Case{"dir/", "dir"}, Case{"/", "RAW.DNG"}}) {
        EXPECT_EQ(TemporaryShareFile::safeBaseName(c.name, "RAW.DNG"), c.expected) << '"' << c.name << '"';
    }
    // The explicit length of 3 keeps the NUL inside the string; a plain literal would end at "a".
    // The NUL is taken out and the text after it kept, giving "ab".
    EXPECT_EQ(TemporaryShareFile::safeBaseName(std::string("a\0b", 3), "RAW.DNG"), "ab");
}

TEST_F(ShareStagingTest, EachShareWritesItsOwnFileInAFolderOfItsOwn) {
    struct Case {
        const char* what;
        const char* rawName;
        const char* expectedName;
    };
    std::vector<fs::path> staged;
    std::uint8_t fill = 10;
    for (const Case& c : {Case{"named", "RAW.DNG", "RAW.DNG"}, Case{"the same name again", "RAW.DNG", "RAW.DNG"},
                          Case{"a path", "../share-escape.DNG", "share-escape.DNG"}}) {
        // The increment comes first, so the three DNGs are filled with 11, 12 and 13 and a
        // leftover from an earlier share would not match.
        const auto asset = rawPhoto(c.rawName, ++fill);
        const auto outcome = stage(asset);
        ASSERT_TRUE(outcome.file) << c.what << ": " << outcome.error;
        const auto& file = *outcome.file;
        EXPECT_EQ(file.path().filename(), c.expectedName) << c.what;
        EXPECT_EQ(file.path().parent_path(), file.folder()) << c.what;
        // The share folder must lie directly in the temporary folder, also for the name that
        // begins with "../".
        EXPECT_EQ(file.folder().parent_path(), foundation::FileSystem::temporaryDirectory()) << c.what;
        // This photo's DNG, not an earlier one's.
        EXPECT_EQ(contents(file.path()), contents(library->resourceFileURL(*AssetSharing::rawCompanion(asset))->path())) << c.what;
        staged.push_back(file.path());
    }
    // A set drops duplicates, so equal sizes mean that all the staged paths differ, even for the
    // two photos that share a name.
    EXPECT_EQ(std::set<fs::path>(staged.begin(), staged.end()).size(), staged.size());
    // Where the third name would lead if it were joined to the temporary folder with its "../"
    // kept.
    EXPECT_FALSE(fs::exists(foundation::FileSystem::temporaryDirectory().parent_path() / "share-escape.DNG"));
    // Without a name the file still gets one: never the folder itself.
    const auto unnamed = TemporaryShareFile::make("", "RAW.DNG");
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->path(), unnamed->folder() / "RAW.DNG");
    unnamed->remove();
}

TEST_F(ShareStagingTest, AnExistingFileIsNeverWrittenOver) {
    auto file = TemporaryShareFile::make("clip.mov", "Video");
    ASSERT_TRUE(file) << file.error();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // copy is tried.
    std::ofstream(file->path()) << "already here";
    const fs::path source = root / "source.mov";
    std::ofstream(source) << "new bytes";
    EXPECT_FALSE(file->copyFrom(source));
    // A refusal is not enough: the old text must survive, so the file may not be truncated before
    // the copy is turned down.
    EXPECT_EQ(contents(file->path()), "already here");
    file->remove();
    EXPECT_FALSE(fs::exists(file->folder()));
}

TEST_F(ShareStagingTest, AFailedWriteSharesNothingAndLeavesNothing) {
    // Counted beforehand because the temporary folder may already hold other share folders; only
    // the difference matters.
    const auto before = shareFolders().size();
    const auto asset = rawPhoto("RAW.DNG", 1);
    // The asset object is still held and still names its RAW resource, but the library has deleted
    // the photo, so staging starts and then fails.
    ASSERT_TRUE(library->performChangesAndWait([&] { photos::AssetChangeRequest::deleteAssets({asset}); }));
    const auto outcome = stage(asset);
    EXPECT_FALSE(outcome.file);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(shareFolders().size(), before);

    // A video whose copy cannot be read: nothing left either.
    auto file = TemporaryShareFile::make("01012025120000.mov", "Video");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->copyFrom(root / "missing.mov"));
    EXPECT_FALSE(fs::exists(file->path()));
    // Here there is a folder but no file in it, and remove() must still take the folder away.
    file->remove();
    EXPECT_EQ(shareFolders().size(), before);
}

TEST_F(ShareStagingTest, ClosingTheSheetRemovesOnlyItsOwnFileAndFolder) {
    // Both shares use the same file name, so a removal that went by name alone could hit the wrong
    // one.
    const auto a = stage(rawPhoto("RAW.DNG", 1));
    const auto b = stage(rawPhoto("RAW.DNG", 2));
    ASSERT_TRUE(a.file && b.file);
    // This file lies beside the share folders, not inside one, so clearing the temporary folder as
    // a whole would destroy it.
    const fs::path neighbour = foundation::FileSystem::temporaryDirectory() / "capture-in-flight.dng";
    std::ofstream(neighbour) << "someone else's";
    int finished = 0;
    const auto sheet = AssetSharing::makeShareSheet(ui::ActivityItem::withFile(a.file->path()), a.file, nullptr, [&] { ++finished; });
    EXPECT_EQ(sheet->excludedActivityTypes, (std::vector<std::string>{AssetSharing::kSaveToCameraRoll}));
    // Cancelling is a way of closing the sheet: it must run the closure exactly once and remove
    // the file that was handed over with the sheet.
    sheet->cancel();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fs::exists(a.file->folder()));
    EXPECT_TRUE(fs::exists(b.file->path()));
    EXPECT_EQ(contents(neighbour), "someone else's");
    // No sheet was made for the second share, so the test removes it itself.
    b.file->remove();
    fs::remove(neighbour);
}

// The RAW file is a resource whose type is exactly one of the two RAW types, looked for only when
// the photo has more than one resource; the chooser offers "Cancel", the main format by its name in
// capitals, and "RAW", tinted for the interface; a failed write is told in an "Error" alert.
TEST_F(ShareStagingTest, TheRawChooserFindsTheRawFileAndNamesTheMainFormat) {
    // Each type adds one alternate resource to the main photo: an empty list leaves a single
    // resource, three types make four.
    const auto photoWith = [&](std::vector<std::string> types) {
        std::string identifier;
        EXPECT_TRUE(library->performChangesAndWait([&] {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, Bytes{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
            for (const auto& type : types) {
                photos::ResourceCreationOptions options;
                options.uniformTypeIdentifier = type;
                request->addResource(photos::ResourceType::alternatePhoto, Bytes{'I', 'I', 42, 0, 1}, options);
            }
            identifier = request->placeholderLocalIdentifier();
        }));
        return *library->fetchAsset(identifier);
    };
    // The match is on the whole identifier, so the longer "com.adobe.raw-image.dng" finds nothing.
    // In the last case the PNG is passed over and, of two RAW types, the one added first is
    // expected.
    const struct {
        std::vector<std::string> types;
        std::optional<std::string> raw;
    } cases[] = {
        {{}, std::nullopt},
        {{"com.adobe.raw-image"}, "com.adobe.raw-image"},
        {{"public.camera-raw-image"}, "public.camera-raw-image"},
        {{"com.adobe.raw-image.dng"}, std::nullopt},
        {{"public.png", "public.camera-raw-image", "com.adobe.raw-image"}, "public.camera-raw-image"},
    };
    for (const auto& c : cases) {
        const auto asset = photoWith(c.types);
        const auto raw = AssetSharing::rawCompanion(asset);
        EXPECT_EQ(raw ? std::optional<std::string>(raw->uniformTypeIdentifier()) : std::nullopt, c.raw) << c.types.size();
        // The main format comes out the same whichever alternates are present.
        EXPECT_EQ(AssetSharing::mainFormatName(asset), "JPEG");
    }

    const auto anchor = ui::View::make();
    for (const bool dark : {true, false}) {
        const auto chooser = AssetSharing::makeRawChooser("HEIC", dark, anchor, {}, {}, {});
        // The chooser holds its source view weakly, so `anchor` has to stay alive here for lock()
        // to return it.
        EXPECT_EQ(chooser->popoverSourceView.lock(), anchor);
        EXPECT_EQ(chooser->preferredStyle(), ui::AlertController::Style::actionSheet);
        EXPECT_FALSE(chooser->title());
        EXPECT_FALSE(chooser->message());
        std::vector<std::pair<std::string, ui::AlertAction::Style>> actions;
        for (const auto& action : chooser->actions()) actions.emplace_back(action->title().value_or(""), action->style());
        // The order is compared too: "Cancel" comes first in the list.
        EXPECT_EQ(actions, (std::vector<std::pair<std::string, ui::AlertAction::Style>>{{"Cancel", ui::AlertAction::Style::cancel},
                                                                                         {"HEIC", ui::AlertAction::Style::standard},
                                                                                         {"RAW", ui::AlertAction::Style::standard}}));
        EXPECT_EQ(chooser->view()->tintColor(), dark ? gfx::Color::white() : gfx::Color::fromWhite(1.0 / 3.0)) << dark;
    }

    const auto alert = AssetSharing::makeErrorAlert("The disk is full.", false);
    EXPECT_EQ(alert->title(), "Error");
    EXPECT_EQ(alert->message(), "The disk is full.");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions().front()->title(), "Close");
    EXPECT_EQ(alert->actions().front()->style(), ui::AlertAction::Style::cancel);
}

// Two copies made in the same second take the same name, "MMddyyyyHHmmss" and the extension;
// each is staged in a folder of its own, so neither takes the other's place.
TEST_F(ShareStagingTest, TwoVideoCopiesInOneSecondShareTheirNameInFoldersOfTheirOwn) {
    // One date serves both names; reading the clock twice could straddle a second and give two
    // different names.
    const foundation::Date now = foundation::Date::now();
    const auto first = TemporaryShareFile::videoFileName(now, "mov");
    const auto second = TemporaryShareFile::videoFileName(now, "mov");
    EXPECT_EQ(first, second);
    ASSERT_EQ(first.size(), std::string("MMddyyyyHHmmss.mov").size());
    // The first character that is not a digit stands at index 14, so the fourteen before it are
    // all digits.
    EXPECT_EQ(first.find_first_not_of("0123456789"), 14u);
    EXPECT_EQ(first.substr(14), ".mov");
    // An empty extension leaves out the dot as well.
    EXPECT_EQ(TemporaryShareFile::videoFileName(now, ""), first.substr(0, 14));

    const auto a = TemporaryShareFile::make(first, "Video");
    const auto b = TemporaryShareFile::make(second, "Video");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->path().filename(), b->path().filename());
    // With equal file names, differing paths can only come from differing folders.
    EXPECT_NE(a->path(), b->path());
    a->remove();
    b->remove();
}

}  // namespace
}  // namespace share_staging_tests
