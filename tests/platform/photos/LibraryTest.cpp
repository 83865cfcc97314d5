/*
 * Drives a photo library through its public calls and checks what it then holds, both through
 * fetches and by looking at its folder on disk. A test asks for assets inside a change block,
 * takes the placeholder identifier there, and uses that identifier to fetch the saved asset once
 * performChangesAndWait has returned. The fixture builds on a base that supplies the temporary
 * root and the opened library, and adds a folder for the application's own files. Dates come from
 * a virtual clock that stands still unless a test advances it. Tests that need another library
 * switch the data folder before asking for the shared one; those that reopen the same library
 * first drop every pointer to it.
 */
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"

#include "tests/platform/photos/support/ResourceBytes.h"
#include "tests/support/PhotoLibraryTest.h"
#include "tests/support/JpegStart.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace library_tests {

namespace fs = std::filesystem;
using foundation::Bytes;
using foundation::Date;
using foundation::URL;
using photos::AccessLevel;
using photos::Asset;
using photos::AssetCreationRequest;
using photos::AuthorizationStatus;
using photos::ErrorCode;
using photos::FetchOptions;
using photos::Library;
using photos::ResourceType;

using test_support::jpegStart;

namespace {

using photos_test::kMovie;
using photos_test::kRaw;

// Keeps the files that tests hand to the library in a folder below the test's root but beside the
// library's own, so that a file found by libraryFiles() is there because of the library and not
// because the test wrote its source there.
class LibraryTest : public test_support::PhotoLibraryTest {
protected:
    // The base has to run first: it provides root, from which the folder below is derived.
    void SetUp() override {
        test_support::PhotoLibraryTest::SetUp();
        outside = root / "outside";
        fs::create_directories(outside);
    }

    // Puts a source file where the application would have it. A failed write is reported with
    // EXPECT because ASSERT returns without a value, which a method that returns a path does not
    // allow; the path comes back either way.
    fs::path writeOutside(const std::string& name, const Bytes& bytes) {
        const fs::path path = outside / name;
        EXPECT_TRUE(foundation::FileSystem::writeAtomically(path, bytes));
        return path;
    }

    // Saves one photo; returns its identifier.
    std::string savePhoto(std::uint8_t fill = 0) {
        // Filled in by the block through a reference. That works because the call below waits for
        // the change, so the variable outlives the block.
        std::string identifier;
        const auto outcome = library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            // The fill goes into the bytes, so two photos of the same size can still be told apart
            // when their data is read back.
            request->addResource(ResourceType::photo, jpegStart(40, 30, fill));
            identifier = request->placeholderLocalIdentifier();
        });
        // As in writeOutside, a method that returns a value can only note the failure here; the
        // caller still gets the identifier.
        EXPECT_TRUE(outcome) << outcome.error();
        return identifier;
    }

    // Every file below the library's folder, relative to it, but the index's own.
    std::vector<std::string> libraryFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(library->folder())) {
            const std::string name = entry.path().filename().string();
            // rfind from position 0 can match at the very start only, so this is a test for a
            // prefix. It leaves out library.sqlite and also the files SQLite and the library put
            // beside it, such as library.sqlite-wal and library.sqlite.changes, which come and go
            // without an asset being saved.
            if (entry.is_regular_file() && name.rfind("library.sqlite", 0) != 0) {
                files.push_back(fs::relative(entry.path(), library->folder()).generic_string());
            }
        }
        // A directory is walked in no particular order; sorting lets two listings be compared as
        // they are.
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path outside;
};

// A fetch of many assets reads their resources in one pass: each asset gets its own, in order,
// exactly as a fetch of that asset alone gives them.
TEST_F(LibraryTest, AFetchOfManyGivesEachAssetItsOwnResources) {
    // Bytes carry no file name to tell their type by, so the RAW data is given its type here.
    photos::ResourceCreationOptions raw;
    raw.uniformTypeIdentifier = "com.adobe.raw-image";
    const auto outcome = library->performChangesAndWait([&] {
        // Both the width (10 + i) and the fill (i) differ from asset to asset, so resources handed
        // to the wrong asset would show. The RAW goes with i = 0, 3, ... 87, which mixes assets of
        // one and of two resources within the same fetch.
        for (int i = 0; i < 90; ++i) {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(ResourceType::photo, jpegStart(static_cast<std::uint16_t>(10 + i), 8, static_cast<std::uint8_t>(i)));
            if (i % 3 == 0) request->addResource(ResourceType::alternatePhoto, kRaw, raw);
        }
    });
    ASSERT_TRUE(outcome) << outcome.error();
    const auto all = library->fetchAssets();
    ASSERT_EQ(all.count(), 90u);
    std::size_t withRaw = 0;
    for (const auto& asset : all) {
        // The fetch of one asset is the yardstick: the number, order, names, types and bytes of
        // its resources must agree with what the large fetch gave.
        const auto alone = library->fetchAsset(asset.localIdentifier());
        ASSERT_TRUE(alone);
        // ASSERT, because the loop below uses the same index for both lists and would run past the
        // shorter one.
        ASSERT_EQ(asset.resources().size(), alone->resources().size());
        for (std::size_t i = 0; i < asset.resources().size(); ++i) {
            EXPECT_EQ(asset.resources()[i].type(), alone->resources()[i].type());
            EXPECT_EQ(asset.resources()[i].originalFilename(), alone->resources()[i].originalFilename());
            EXPECT_EQ(library->resourceData(asset.resources()[i]), *library->resourceData(alone->resources()[i]));
        }
        // Its own photo: the picture saved with it, whose width says which one it was.
        const int width = asset.pixelWidth();
        // The fill is worked out from the width: an asset 52 wide was saved with i = 42, so its
        // bytes must be jpegStart(52, 8, 42). This catches a mistake that both fetches might
        // share.
        EXPECT_EQ(library->resourceData(asset.resources()[0]),
                  jpegStart(static_cast<std::uint16_t>(width), 8, static_cast<std::uint8_t>(width - 10)));
        // The comparison adds 1 for an asset with a RAW beside its photo and 0 for the others.
        withRaw += asset.resources().size() == 2;
    }
    // One in three of the 90 assets was given a RAW; without this count the loop would pass even
    // if both kinds of fetch lost it.
    EXPECT_EQ(withRaw, 30u);
}

// Follows one asset of two resources from request to fetch: one resource comes as bytes and leaves
// its name to the library, the other as a file to be moved with its name and type given. The order
// of the addResource calls is the order of the fetched resources.
TEST_F(LibraryTest, SavesAnAssetWithItsResourcesInOrder) {
    // Moves the virtual clock off its start, so that the creation date checked below must be the
    // time of the save and not the clock's first value.
    dispatch::Clock::advance(90);
    const fs::path dng = writeOutside("0F5A.dng", kRaw);
    photos::ResourceCreationOptions rawOptions;
    rawOptions.shouldMoveFile = true;
    // Differs from the name on disk, 0F5A.dng, to show that a name given in the options wins over
    // the file's own.
    rawOptions.originalFilename = "RAW.DNG";
    rawOptions.uniformTypeIdentifier = "com.adobe.raw-image";
    std::string identifier;
    const auto outcome = library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, jpegStart(4032, 3024));
        request->addResource(ResourceType::alternatePhoto, URL::fileURL(dng), rawOptions);
        identifier = request->placeholderLocalIdentifier();
    });
    ASSERT_TRUE(outcome) << outcome.error();

    // An identifier is a UUID in capitals followed by /L0/001. Other tests rely on this form: the
    // first two characters name the folder of the original, and the UUID names the folder within
    // it.
    EXPECT_TRUE(std::regex_match(identifier, std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}/L0/001")));
    const auto asset = library->fetchAsset(identifier);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->mediaType(), photos::MediaType::image);
    EXPECT_EQ(asset->mediaSubtypes(), photos::MediaSubtype::none);
    EXPECT_EQ(asset->creationDate(), Date(dispatch::Clock::kVirtualStart + 90));
    // The size was not stated in the request; it is read from the photo's bytes.
    EXPECT_EQ(asset->pixelWidth(), 4032);
    EXPECT_EQ(asset->pixelHeight(), 3024);
    EXPECT_FALSE(asset->location());
    EXPECT_FALSE(asset->isFavorite());
    ASSERT_EQ(asset->resources().size(), 2u);
    const auto& photo = asset->resources()[0];
    const auto& raw = asset->resources()[1];
    EXPECT_EQ(photo.type(), ResourceType::photo);
    // Bytes without a name are named by the library: a running number of four digits, and an
    // extension that follows the type it found.
    EXPECT_EQ(photo.originalFilename(), "IMG_0001.JPG");
    EXPECT_EQ(photo.uniformTypeIdentifier(), "public.jpeg");
    EXPECT_EQ(photo.assetLocalIdentifier(), identifier);
    EXPECT_EQ(raw.type(), ResourceType::alternatePhoto);
    EXPECT_EQ(raw.originalFilename(), "RAW.DNG");
    EXPECT_EQ(raw.uniformTypeIdentifier(), "com.adobe.raw-image");
    EXPECT_EQ(library->resourceData(photo), jpegStart(4032, 3024));
    EXPECT_EQ(library->resourceData(raw), kRaw);
    EXPECT_FALSE(fs::exists(dng)) << "a moved file is gone once saved";

    // The next asset takes the next number; its files stay apart from the first one's.
    const std::string second = savePhoto(7);
    const auto next = library->fetchAsset(second);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->resources()[0].originalFilename(), "IMG_0002.JPG");
    EXPECT_EQ(library->resourceData(next->resources()[0]), jpegStart(40, 30, 7));
    // Two files of the first asset and one of the second. A photo written over another's file, or
    // a stray copy of the moved RAW, would change the count.
    EXPECT_EQ(libraryFiles().size(), 3u);
}

// A resource's name is kept as text: bytes that are no UTF-8 (a name from another system) and
// control characters each become U+FFFD, from a name given and from the file's own name alike;
// a valid name, whatever its script, is kept as given.
TEST_F(LibraryTest, NamesThatAreNoTextAreKeptAsText) {
    // The names are spelled in bytes. A hex escape in C++ takes in all the hex digits that follow
    // it, so a new case must put some other character after its last escape, as the dot does in
    // "caf\xE9.jpg". In the second case, the two bytes left of a three-byte sequence give one
    // U+FFFD, not two.
    const struct {
        const char* what;
        std::string given;
        bool asFile;
        std::string kept;
    } cases[] = {
        {"Latin-1 given", "caf\xE9.jpg", false, "caf\xEF\xBF\xBD.jpg"},
        {"a cut sequence given", "ab\xE2\x82.jpg", false, "ab\xEF\xBF\xBD.jpg"},
        {"a line break given", "two\nlines.jpg", false, "two\xEF\xBF\xBDlines.jpg"},
        {"a stray byte in the file's own name", "x\xFFy.jpg", true, "x\xEF\xBF\xBDy.jpg"},
        {"valid text kept", "Zo\xC3\xAB \xE5\x86\x99\xE7\x9C\x9F.jpg", false, "Zo\xC3\xAB \xE5\x86\x99\xE7\x9C\x9F.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string identifier;
        const auto outcome = library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            // Here the odd name reaches the library through the path of a real file, with no
            // options given; in the other branch it comes as the originalFilename of bytes.
            if (c.asFile) {
                request->addResource(ResourceType::photo, URL::fileURL(writeOutside(c.given, jpegStart(40, 30))));
            } else {
                photos::ResourceCreationOptions options;
                options.originalFilename = c.given;
                request->addResource(ResourceType::photo, jpegStart(40, 30), options);
            }
            identifier = request->placeholderLocalIdentifier();
        });
        ASSERT_TRUE(outcome) << outcome.error();
        const auto asset = library->fetchAsset(identifier);
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->resources().front().originalFilename(), c.kept);
    }
}

// The request never states a media type; it follows from the resources. A photo with a paired
// video is an image of the live subtype, a proxy by itself is a plain image, and a video by itself
// is a video.
TEST_F(LibraryTest, KindOfAssetFollowsItsResources) {
    const fs::path movie = writeOutside("live.mov", kMovie);
    const fs::path video = writeOutside("clip.mov", kMovie);
    std::string live, proxy, clip;
    const auto outcome = library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, jpegStart(10, 20));
        photos::ResourceCreationOptions move;
        move.shouldMoveFile = true;
        request->addResource(ResourceType::pairedVideo, URL::fileURL(movie), move);
        live = request->placeholderLocalIdentifier();

        // Assigning over the variable drops the pointer, not the request: the first asset belongs
        // to the change from the moment it was created, and is saved with the others.
        request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photoProxy, jpegStart(30, 40));
        proxy = request->placeholderLocalIdentifier();

        request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::video, URL::fileURL(video));
        clip = request->placeholderLocalIdentifier();
    });
    ASSERT_TRUE(outcome) << outcome.error();
    const auto a = library->fetchAsset(live);
    const auto b = library->fetchAsset(proxy);
    const auto c = library->fetchAsset(clip);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->mediaType(), photos::MediaType::image);
    EXPECT_TRUE(photos::contains(a->mediaSubtypes(), photos::MediaSubtype::photoLive));
    // No name was given in the options, so the file's own name is kept, and the type is told
    // without being stated.
    EXPECT_EQ(a->resources()[1].originalFilename(), "live.mov");
    EXPECT_EQ(a->resources()[1].uniformTypeIdentifier(), "com.apple.quicktime-movie");
    EXPECT_EQ(b->mediaType(), photos::MediaType::image);
    // An asset without a full photo takes its size from the proxy.
    EXPECT_EQ(b->pixelWidth(), 30);
    EXPECT_EQ(b->mediaSubtypes(), photos::MediaSubtype::none);
    EXPECT_EQ(c->mediaType(), photos::MediaType::video);
    // Assets of one change are numbered in the order they were requested.
    EXPECT_EQ(b->resources()[0].originalFilename(), "IMG_0002.JPG");
}

TEST_F(LibraryTest, RequestedDateLocationAndFavouriteAreKept) {
    // A southern and western position with a negative altitude, so that a sign lost on the way to
    // the index and back would be noticed.
    const location::Location place({-33.5, -70.6}, -520, 5, 3, 90, 2.5, Date(1700000000));
    std::string identifier;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, jpegStart(1, 1));
        // The quarter of a second shows that fractions are kept. It has an exact binary form, so
        // the date can be compared for equality after it has been stored.
        request->setCreationDate(Date(1600000000.25));
        request->setLocation(place);
        request->setFavorite(true);
        identifier = request->placeholderLocalIdentifier();
    }));
    const auto asset = library->fetchAsset(identifier);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->creationDate(), Date(1600000000.25));
    EXPECT_EQ(asset->location(), place);
    EXPECT_TRUE(asset->isFavorite());
}

// Runs one table of failing changes. Each change first asks for a valid asset and then does
// something that must fail; afterwards the assets, the files in the library and the file that was
// to be moved must be as they were, since a change is saved whole or not at all.
TEST_F(LibraryTest, FailedSavesLeaveNothingBehind) {
    struct Case {
        const char* name;
        ErrorCode code;
        // Called inside the change block, after a first, valid asset was requested.
        std::function<void(const fs::path& movedFile)> changes;
        // Hooks around the change, to put an obstacle in the way and take it out again. They do
        // nothing by default, so a case that needs neither can leave them out.
        std::function<void()> before = [] {};
        std::function<void()> after = [] {};
    };
    // Spelled out from the root because the cases put obstacles into the library's own folder.
    const fs::path originals = root / "data" / "photos" / "originals";
    // Set by a case's hook or block and read by a later step of the same case. The lambdas capture
    // it by reference, as they do blocker, so they see the value at the time of the call and not
    // the empty one from when the table was built.
    std::optional<Asset> deleted;
    fs::path blocker;
    // Requests an asset made of one file. The request is not kept: creating it is enough to make
    // it part of the running change. Files are moved unless the case says otherwise.
    const auto add = [](ResourceType type, const fs::path& file, bool move = true) {
        photos::ResourceCreationOptions options;
        options.shouldMoveFile = move;
        AssetCreationRequest::creationRequestForAsset()->addResource(type, URL::fileURL(file), options);
    };
    const std::vector<Case> cases = {
        {"an asset without resources", ErrorCode::invalidRequest,
         [](const fs::path&) { AssetCreationRequest::creationRequestForAsset(); }},
        {"an asset of a RAW alternate only", ErrorCode::invalidRequest,
         [&](const fs::path& moved) { add(ResourceType::alternatePhoto, moved); }},
        {"empty photo data", ErrorCode::invalidRequest,
         [](const fs::path&) {
             AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, Bytes{});
         }},
        {"a missing file", ErrorCode::missingResource,
         [&](const fs::path&) { add(ResourceType::photo, root / "outside" / "gone.jpg"); }},
        {"a folder in place of a file, copied", ErrorCode::missingResource,
         [&](const fs::path&) { add(ResourceType::photo, root / "outside", false); }},
        {"a block that throws", ErrorCode::changeBlockFailed,
         [](const fs::path&) { throw std::runtime_error("no more"); }},
        {"a file URL that is not one", ErrorCode::changeBlockFailed,
         [](const fs::path&) {
             // The URL parses but names no file. That is reported as a fault of the block, like an
             // exception thrown from it, and not as a missing resource.
             AssetCreationRequest::creationRequestForAsset()->addResource(
                 ResourceType::photo, *URL::parse("https://example.com/a.jpg"));
         }},
        {"deleting an asset that is not there", ErrorCode::invalidRequest,
         [&](const fs::path&) { photos::AssetChangeRequest::deleteAssets({*deleted}); },
         [&] {
             // Leaves an Asset in hand whose row is gone: it is saved, fetched and deleted before
             // the failing change tries to delete it again. This is the one successful save in the
             // table, and it uses up the number 0001.
             deleted = library->fetchAsset(savePhoto());
             ASSERT_TRUE(deleted);
             ASSERT_TRUE(library->performChangesAndWait(
                 [&] { photos::AssetChangeRequest::deleteAssets({*deleted}); }));
         }},
        {"a library folder that cannot be written", ErrorCode::writeFailed, [](const fs::path&) {},
         [&] {
             // A plain file takes the place of the originals folder, so no folder for an asset can
             // be made below it. The block of this case does nothing; the valid first asset is
             // what fails to be written.
             fs::remove_all(originals);
             ASSERT_TRUE(foundation::FileSystem::writeAtomically(originals, std::string_view("in the way")));
         },
         [&] {
             // Puts the folder back for the cases that follow and for the save after the loop.
             fs::remove(originals);
             fs::create_directories(originals);
         }},
        {"a second asset whose folder cannot be written", ErrorCode::writeFailed,
         [&](const fs::path&) {
             auto second = AssetCreationRequest::creationRequestForAsset();
             second->addResource(ResourceType::photo, jpegStart(9, 9));
             // Originals are grouped by the first two characters of the identifier, so an asset
             // AB... goes below originals/AB. The name is known once the request exists, which is
             // why the obstacle is put up inside the block and not in the hook before it.
             blocker = originals / second->placeholderLocalIdentifier().substr(0, 2);
             if (!fs::is_directory(blocker)) {
                 ASSERT_TRUE(
                     foundation::FileSystem::writeAtomically(blocker, std::string_view("in the way")));
             }
         },
         [] {}, [&] { fs::remove_all(blocker); }},
    };
    for (const auto& c : cases) {
        // Both snapshots are taken before the hook runs, so whatever the hook saves it must also
        // delete, or the comparison below would fail.
        const auto before = library->fetchAssets();
        const auto filesBefore = libraryFiles();
        c.before();
        // Written anew for each case, so that the check at the end of the loop speaks of this
        // case's file.
        const fs::path moved = writeOutside("moved.dng", kRaw);
        const auto outcome = library->performChangesAndWait([&] {
            // The valid asset has one resource from bytes and one from a file to be moved, so the
            // failure has to spare both the library and the source file.
            auto first = AssetCreationRequest::creationRequestForAsset();
            first->addResource(ResourceType::photo, jpegStart(8, 8));
            photos::ResourceCreationOptions move;
            move.shouldMoveFile = true;
            first->addResource(ResourceType::alternatePhoto, URL::fileURL(moved), move);
            // Comes last in the block, so the failure strikes when a complete asset has already
            // been requested.
            c.changes(moved);
        });
        // Has to run before the checks: an obstacle is itself a file in the library's folder and
        // would be listed by libraryFiles().
        c.after();
        ASSERT_FALSE(outcome) << c.name;
        EXPECT_EQ(outcome.code(), c.code) << c.name << ": " << outcome.error();
        EXPECT_EQ(library->fetchAssets().count(), before.count()) << c.name;
        EXPECT_EQ(libraryFiles(), filesBefore) << c.name;
        EXPECT_TRUE(fs::exists(moved)) << c.name << ": a file to be moved stays after a failed save";
    }
    // The library still saves afterwards, numbering on from the last saved asset.
    const auto saved = library->fetchAsset(savePhoto());
    // The one asset saved before was IMG_0001, made and deleted by a hook above. Getting 0002
    // shows two things: the failed changes took no numbers, and the number of a deleted asset is
    // not given out again.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->resources()[0].originalFilename(), "IMG_0002.JPG");
}

// A file written for its resource alone (a photo encoded straight to the disk) is taken as its
// bytes would be: named and typed by the library, moved in whole; after a failed save it stays
// where it was, for its writer to remove.
TEST_F(LibraryTest, AStagedFileIsTakenAsItsBytesWouldBe) {
    const fs::path staged = writeOutside("0F5A.dng", kRaw);
    // The staged resource is in order; the second asset, with its empty data, fails the change as
    // a whole. That allows the same staged file to be used again in the change below.
    const auto failed = library->performChangesAndWait([&] {
        AssetCreationRequest::creationRequestForAsset()->addStagedResource(ResourceType::photo, URL::fileURL(staged));
        AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, Bytes{});
    });
    ASSERT_FALSE(failed);
    EXPECT_TRUE(libraryFiles().empty());
    ASSERT_TRUE(fs::exists(staged));
    // The content is compared as well, since a file could be left in place but cut short.
    EXPECT_EQ(foundation::FileSystem::readBytes(staged), kRaw);

    std::string identifier;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addStagedResource(ResourceType::photo, URL::fileURL(staged));
        identifier = request->placeholderLocalIdentifier();
    }));
    EXPECT_FALSE(fs::exists(staged)) << "a staged file is moved in";
    const auto asset = library->fetchAsset(identifier);
    ASSERT_TRUE(asset);
    ASSERT_EQ(asset->resources().size(), 1u);
    const auto& raw = asset->resources()[0];
    // The type read from the file, as from bytes (these are a bare TIFF header), and the
    // library's name, not the file's.
    EXPECT_EQ(raw.originalFilename(), "IMG_0001.TIFF");
    // Saved under a .dng name but typed as TIFF, because a staged file's name does not count.
    EXPECT_EQ(raw.uniformTypeIdentifier(), "public.tiff");
    EXPECT_EQ(raw.fileSize(), static_cast<std::int64_t>(kRaw.size()));
    EXPECT_EQ(library->resourceData(raw), kRaw);
}

// Sends two files through one change that differ in shouldMoveFile. Without options the file is
// copied and its source is left alone.
TEST_F(LibraryTest, MovedFilesGoAndCopiedFilesStay) {
    const fs::path moved = writeOutside("a.jpg", jpegStart(5, 5, 1));
    const fs::path copied = writeOutside("b.jpg", jpegStart(6, 6, 2));
    std::string movedId, copiedId;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        photos::ResourceCreationOptions move;
        move.shouldMoveFile = true;
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, URL::fileURL(moved), move);
        movedId = request->placeholderLocalIdentifier();
        request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, URL::fileURL(copied));
        copiedId = request->placeholderLocalIdentifier();
    }));
    EXPECT_FALSE(fs::exists(moved));
    // The source must still be there, as the next step overwrites it to find out whether the
    // library's copy is independent of it.
    ASSERT_TRUE(fs::exists(copied));
    // The library's copy does not change with the original.
    ASSERT_TRUE(foundation::FileSystem::writeAtomically(copied, Bytes{1, 2, 3}));
    const auto a = library->fetchAsset(movedId);
    const auto b = library->fetchAsset(copiedId);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(library->resourceData(a->resources()[0]), jpegStart(5, 5, 1));
    EXPECT_EQ(library->resourceData(b->resources()[0]), jpegStart(6, 6, 2));
    EXPECT_EQ(a->resources()[0].originalFilename(), "a.jpg");
}

// Three changes, one that saves, one that throws and one that waits inside itself, are run without
// blocking the caller, and the threads of their blocks and completions are compared.
TEST_F(LibraryTest, BlocksRunOnTheLibraryQueueAndCompletionsElsewhere) {
    struct Seen {
        std::thread::id block;
        std::thread::id completion;
        photos::Outcome outcome;
    };
    const auto run = [&](std::function<void()> changes) {
        // Shared by both callbacks, so the record lives as long as either of them does, however
        // long the library holds on to them.
        auto seen = std::make_shared<Seen>();
        std::promise<void> done;
        library->performChanges(
            [seen, changes] {
                seen->block = std::this_thread::get_id();
                changes();
            },
            [seen, &done](const photos::Outcome& outcome) {
                seen->completion = std::this_thread::get_id();
                seen->outcome = outcome;
                // Comes after the writes to the record: the waiting thread reads the record as
                // soon as the promise is set, and the promise is what makes those writes visible
                // to it.
                done.set_value();
            });
        done.get_future().wait();
        return *seen;
    };
    const auto saved = run([] {
        AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, jpegStart(1, 1));
    });
    const auto failed = run([] { throw std::runtime_error("refused"); });
    // Waiting for a change from inside one would never end: it fails the change instead.
    const auto nested = run([&] { (void)library->performChangesAndWait([] {}); });

    EXPECT_TRUE(saved.outcome);
    ASSERT_FALSE(failed.outcome);
    EXPECT_NE(failed.outcome.error().find("refused"), std::string::npos);
    ASSERT_FALSE(nested.outcome);
    EXPECT_EQ(nested.outcome.code(), ErrorCode::changeBlockFailed);
    const auto main = std::this_thread::get_id();
    for (const auto& seen : {saved, failed, nested}) {
        EXPECT_NE(seen.block, main);
        EXPECT_NE(seen.completion, main);
        // Completions run off the queue of the change blocks, so a completion is free to wait for
        // another change where a block is not.
        EXPECT_NE(seen.completion, seen.block);
        EXPECT_EQ(seen.block, saved.block) << "one serial queue runs every change block";
    }
    // Just the first of the three changes saved an asset.
    EXPECT_EQ(library->fetchAssets().count(), 1u);
}

// Requests can be made, and altered, while their block runs. Outside it there is no change to take
// them, so the calls throw std::logic_error instead of being ignored.
TEST_F(LibraryTest, RequestsBelongToTheirChangeBlock) {
    EXPECT_THROW(AssetCreationRequest::creationRequestForAsset(), std::logic_error);
    // Refused even with an empty list: being outside a block is what counts, not whether there is
    // anything to delete.
    EXPECT_THROW(photos::AssetChangeRequest::deleteAssets({}), std::logic_error);
    std::shared_ptr<AssetCreationRequest> kept;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        kept = AssetCreationRequest::creationRequestForAsset();
        kept->addResource(ResourceType::photo, jpegStart(1, 1));
    }));
    // The shared pointer keeps the request alive past its block, but the request is closed by
    // then. Its identifier can still be read, as the check two lines on does.
    EXPECT_THROW(kept->addResource(ResourceType::photo, jpegStart(2, 2)), std::logic_error);
    EXPECT_THROW(kept->setFavorite(true), std::logic_error);
    EXPECT_FALSE(library->fetchAsset(kept->placeholderLocalIdentifier())->isFavorite());
    // An empty change succeeds and changes nothing.
    EXPECT_TRUE(library->performChangesAndWait([] {}));
    EXPECT_EQ(library->fetchAssets().count(), 1u);
}

TEST_F(LibraryTest, FetchesNewestFirstAndByCreationDate) {
    // Saved at 0, 10, 10 (twice at the same instant) and 20 s, then one dated back to 5 s.
    const double t0 = dispatch::Clock::kVirtualStart;
    // In the order of saving. The entries 1 and 2 share a creation date, which is what the checks
    // on ties below depend on.
    std::vector<std::string> ids;
    ids.push_back(savePhoto());
    dispatch::Clock::advance(10);
    ids.push_back(savePhoto());
    ids.push_back(savePhoto());
    dispatch::Clock::advance(10);
    ids.push_back(savePhoto());
    std::string backdated;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, jpegStart(1, 1));
        // Saved last but dated second, so an order by saving and an order by creation date give
        // different lists.
        request->setCreationDate(Date(t0 + 5));
        backdated = request->placeholderLocalIdentifier();
    }));

    const auto identifiers = [](const photos::FetchResult& result) {
        std::vector<std::string> list;
        for (const auto& asset : result) list.push_back(asset.localIdentifier());
        return list;
    };
    FetchOptions newest;
    // The flag says whether the order is ascending; false puts the newest first.
    newest.sortDescriptors = {{"creationDate", false}};
    newest.fetchLimit = 1;
    EXPECT_EQ(identifiers(library->fetchAssets(newest)), std::vector<std::string>{ids[3]});
    // The limit cuts the list after sorting. Of the two assets saved at 10 s, the later one comes
    // first here, so ties turn round with the direction: the ascending list below has them the
    // other way about.
    newest.fetchLimit = 3;
    EXPECT_EQ(identifiers(library->fetchAssets(newest)), (std::vector<std::string>{ids[3], ids[2], ids[1]}));

    // Oldest first by default; the newest is the last.
    const auto all = library->fetchAssets();
    EXPECT_EQ(identifiers(all), (std::vector<std::string>{ids[0], backdated, ids[1], ids[2], ids[3]}));
    EXPECT_EQ(all.lastObject()->localIdentifier(), ids[3]);
    EXPECT_EQ(all.firstObject()->localIdentifier(), ids[0]);
    // Five assets have the indexes 0 to 4; one past the end throws.
    EXPECT_THROW(all.at(5), std::out_of_range);

    // Bounds of a fetch by date: the lower one is included and the upper one is not. A missing
    // value leaves that side open.
    struct Range {
        std::optional<double> from;
        std::optional<double> before;
        std::vector<std::string> expected;
    };
    // From 5 to 20 s takes the asset at 5 and both at 10 but not the one at 20. Ranges that meet,
    // such as 0 to 10 and 10 onwards, therefore share no asset, and one that starts where it ends
    // is empty.
    const std::vector<Range> ranges = {
        {t0 + 5, t0 + 20, {backdated, ids[1], ids[2]}},
        {t0 + 10, std::nullopt, {ids[1], ids[2], ids[3]}},
        {std::nullopt, t0 + 10, {ids[0], backdated}},
        {t0 + 20.5, std::nullopt, {}},
        {t0 + 10, t0 + 10, {}},
    };
    for (const auto& range : ranges) {
        FetchOptions options;
        if (range.from) options.createdOnOrAfter = Date(*range.from);
        if (range.before) options.createdBefore = Date(*range.before);
        // The message gives the bounds as seconds after t0, with -1 for an open side.
        EXPECT_EQ(identifiers(library->fetchAssets(options)), range.expected)
            << (range.from ? *range.from - t0 : -1) << " to " << (range.before ? *range.before - t0 : -1);
    }

    FetchOptions bad;
    bad.sortDescriptors = {{"modificationDate", true}};
    EXPECT_THROW(library->fetchAssets(bad), std::invalid_argument);
    // The bad sort key has to go first, or it could be the reason for the second exception instead
    // of the date that is not a number.
    bad.sortDescriptors.clear();
    bad.createdBefore = Date(std::nan(""));
    EXPECT_THROW(library->fetchAssets(bad), std::invalid_argument);
}

// Notes each change it is told of and the thread that told it. The call comes from a thread other
// than the test's, so the lists are guarded by the mutex.
struct RecordingObserver : photos::LibraryChangeObserver {
    std::mutex mutex;
    std::vector<photos::LibraryChange> changes;
    std::vector<std::thread::id> threads;
    void photoLibraryDidChange(const photos::LibraryChange& change) override {
        std::lock_guard lock(mutex);
        changes.push_back(change);
        threads.push_back(std::this_thread::get_id());
    }
};

// Registers one observer that stays, one that is taken off again and one whose pointer the test
// gives up, then makes four changes of which two alter the library.
TEST_F(LibraryTest, ObserversAreToldOfEachSavedChange) {
    auto observer = std::make_shared<RecordingObserver>();
    auto leaving = std::make_shared<RecordingObserver>();
    auto released = std::make_shared<RecordingObserver>();
    library->registerChangeObserver(observer);
    library->registerChangeObserver(leaving);
    library->registerChangeObserver(released);
    library->unregisterChangeObserver(leaving);
    // The test lets go of its pointer while the observer is still registered; the changes below
    // have to work regardless.
    released.reset();
    // Observers are told on another thread, possibly after the change has returned to its caller.
    // Waiting for the utility queue lets those calls finish before their record is read.
    const auto settle = [] { dispatch::Queue::global(dispatch::QualityOfService::utility)->wait(); };

    std::string a, b;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, jpegStart(1, 1));
        a = request->placeholderLocalIdentifier();
        request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, jpegStart(1, 1));
        b = request->placeholderLocalIdentifier();
    }));
    settle();
    // Failed and empty changes tell nobody.
    ASSERT_FALSE(library->performChangesAndWait([] { throw std::runtime_error("no"); }));
    ASSERT_TRUE(library->performChangesAndWait([] {}));
    // The asset is fetched inside the block: reading the library from there is allowed, unlike
    // waiting for another change.
    ASSERT_TRUE(library->performChangesAndWait(
        [&] { photos::AssetChangeRequest::deleteAssets({*library->fetchAsset(a)}); }));
    settle();

    std::lock_guard lock(observer->mutex);
    // Two notices for four changes: the insertion and the deletion. The failed change and the
    // empty one add none.
    ASSERT_EQ(observer->changes.size(), 2u);
    // Assets saved together come in one notice, in the order they were requested.
    EXPECT_EQ(observer->changes[0].insertedLocalIdentifiers, (std::vector<std::string>{a, b}));
    EXPECT_TRUE(observer->changes[0].removedLocalIdentifiers.empty());
    EXPECT_TRUE(observer->changes[1].insertedLocalIdentifiers.empty());
    EXPECT_EQ(observer->changes[1].removedLocalIdentifiers, std::vector<std::string>{a});
    for (const auto& thread : observer->threads) EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_TRUE(leaving->changes.empty());
}

TEST_F(LibraryTest, DeletedAssetsLoseTheirFiles) {
    const std::string kept = savePhoto(1);
    const std::string gone = savePhoto(2);
    // Fetched before the deletion, so the test still holds a description of the resource when its
    // file is gone.
    const auto asset = library->fetchAsset(gone);
    ASSERT_TRUE(asset);
    ASSERT_TRUE(library->performChangesAndWait([&] { photos::AssetChangeRequest::deleteAssets({*asset}); }));
    EXPECT_FALSE(library->fetchAsset(gone));
    EXPECT_TRUE(library->fetchAsset(kept));
    // The file of the photo that was kept; the other has left the disk along with its row.
    EXPECT_EQ(libraryFiles().size(), 1u);
    const auto deleted = library->resourceData(asset->resources()[0]);
    ASSERT_FALSE(deleted) << "read a deleted asset";
    EXPECT_EQ(deleted.code(), ErrorCode::missingResource);
}

TEST_F(LibraryTest, AuthorisationFlows) {
    // A library of its own, never asked.
    device::DeviceStorage::setDataFolder(root / "fresh");
    // The shared library goes with the data folder: a new folder gives a new library, while the
    // fixture still holds the old one.
    auto fresh = Library::shared();
    ASSERT_NE(fresh, library);
    EXPECT_EQ(fresh->folder(), root / "fresh" / "photos");
    EXPECT_EQ(fresh->authorizationStatus(), AuthorizationStatus::notDetermined);

    bool ran = false;
    auto outcome = fresh->performChangesAndWait([&] { ran = true; });
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.code(), ErrorCode::accessDenied);
    // Access is checked before the block is called, so a refused change has no side effects of the
    // application's code.
    EXPECT_FALSE(ran);

    // Asks and waits for the answer, returning it with the thread it came on. The callback may
    // capture locals by reference because the future is waited for before they go.
    const auto ask = [&](AccessLevel level) {
        std::promise<std::pair<AuthorizationStatus, std::thread::id>> answered;
        fresh->requestAuthorization(level, [&](AuthorizationStatus status) {
            answered.set_value({status, std::this_thread::get_id()});
        });
        return answered.get_future().get();
    };
    // Sets what the next request will be answered with, in place of a person's choice.
    fresh->setRequestAnswer(AuthorizationStatus::limited);
    const auto [status, thread] = ask(AccessLevel::readWrite);
    EXPECT_EQ(status, AuthorizationStatus::limited);
    EXPECT_NE(thread, std::this_thread::get_id());
    // Limited access restricts what may be read, so for adding alone it counts as full
    // authorisation.
    EXPECT_EQ(fresh->authorizationStatus(AccessLevel::addOnly), AuthorizationStatus::authorized);
    EXPECT_EQ(ask(AccessLevel::addOnly).first, AuthorizationStatus::authorized);

    // Once decided, asking again changes nothing.
    fresh->setRequestAnswer(AuthorizationStatus::denied);
    // The prepared answer is now denied, yet the earlier decision stands: a request is put once,
    // and later ones just report the result.
    EXPECT_EQ(ask(AccessLevel::readWrite).first, AuthorizationStatus::limited);
    // A request has to end in a decision, so the undecided state is not accepted as an answer.
    EXPECT_THROW(fresh->setRequestAnswer(AuthorizationStatus::notDetermined), std::invalid_argument);

    // Limited access saves; a withdrawn one neither saves nor reads.
    ASSERT_TRUE(fresh->performChangesAndWait([] {
        AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, jpegStart(1, 1));
    }));
    // Fetched while access still holds, to try its resource once access has been withdrawn.
    const auto asset = fresh->fetchAssets().firstObject();
    ASSERT_TRUE(asset);
    fresh->setAuthorizationStatus(AuthorizationStatus::denied);
    // Fetches have no error to return; without access they come back empty, whereas reading a
    // resource below gives accessDenied.
    EXPECT_TRUE(fresh->fetchAssets().empty());
    EXPECT_FALSE(fresh->fetchAsset(asset->localIdentifier()));
    const auto refused = fresh->resourceData(asset->resources()[0]);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.code(), ErrorCode::accessDenied);
    EXPECT_EQ(refused.error(), "the application has no access to the photo library");

    // The decision is kept with the library.
    fresh.reset();
    // Both the pointer above and the shared one must go, so that the next call opens the library
    // from disk and does not hand back the object that still remembers the decision.
    Library::resetShared();
    EXPECT_EQ(Library::shared()->authorizationStatus(), AuthorizationStatus::denied);
}

// Staged files go; an asset folder moved into place before its row committed is the user's photo
// and comes back into the library.
TEST_F(LibraryTest, OpeningClearsWhatACrashLeftBehind) {
    const std::string kept = savePhoto();
    const fs::path folder = library->folder();
    // Sets up what an interrupted save leaves: a staging folder with a file that was not yet moved
    // into place.
    fs::create_directories(folder / "staging" / "half-done");
    ASSERT_TRUE(
        foundation::FileSystem::writeAtomically(folder / "staging" / "half-done" / "0.jpg", jpegStart(1, 1)));
    // Laid out as the library lays out its originals, with the first two characters, then the
    // UUID, then a numbered file, but without a row in the index.
    fs::create_directories(folder / "originals" / "AB" / "AB000000-0000-4000-8000-000000000000");
    ASSERT_TRUE(foundation::FileSystem::writeAtomically(
        folder / "originals" / "AB" / "AB000000-0000-4000-8000-000000000000" / "0.jpg", jpegStart(1, 1)));

    // Opening is what clears and adopts, so the library has to be closed completely first; the
    // fixture's pointer is then set again for the checks.
    library.reset();
    Library::resetShared();
    library = Library::shared();
    // The photo saved at the start and the adopted one; the staged file is no longer among them.
    EXPECT_EQ(libraryFiles().size(), 2u);
    EXPECT_FALSE(fs::exists(folder / "staging" / "half-done"));
    // The identifier is rebuilt from the folder's name with the usual ending, so an adopted asset
    // gets the one it would have had.
    const auto adopted = library->fetchAsset("AB000000-0000-4000-8000-000000000000/L0/001");
    ASSERT_TRUE(adopted);
    EXPECT_EQ(library->resourceData(adopted->resources()[0]), jpegStart(1, 1));
    const auto asset = library->fetchAsset(kept);
    ASSERT_TRUE(asset);
    EXPECT_EQ(library->resourceData(asset->resources()[0]), jpegStart(40, 30));
}

// The data folder is a plain file, so nothing can be made below it. Asking for the library still
// yields an object; the failure shows in its changes, and its fetches are empty.
TEST_F(LibraryTest, ALibraryThatCannotOpenFailsEveryChange) {
    const fs::path blocked = root / "blocked";
    ASSERT_TRUE(foundation::FileSystem::writeAtomically(blocked, std::string_view("a file, not a folder")));
    device::DeviceStorage::setDataFolder(blocked);
    auto broken = Library::shared();
    // Without this the change would end as accessDenied, and the failure of the index would not be
    // reached.
    broken->setAuthorizationStatus(AuthorizationStatus::authorized);
    const auto outcome = broken->performChangesAndWait([] {
        AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, jpegStart(1, 1));
    });
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.code(), ErrorCode::databaseFailed);
    EXPECT_TRUE(broken->fetchAssets().empty());
}

// What the library makes is its owner's alone, whatever the umask: folders rwx------, files
// rw------- (the index, its log and shared memory, the note beside it, each kind of original).
TEST_F(LibraryTest, WhatTheLibraryMakesIsItsOwnersAloneWhateverTheUmask) {
    // Both sources are written before the umask is changed, so they are made under the usual one.
    const fs::path moved = writeOutside("a.jpg", jpegStart(5, 5, 1));
    const fs::path copied = writeOutside("b.jpg", jpegStart(6, 6, 2));
    // Clears the umask when it is made and restores it when the test is left, including by a
    // failed ASSERT. With a umask of 0 the system takes no permissions away, so the modes found
    // are those the library asked for. The umask belongs to the whole process, hence the need to
    // put it back.
    struct Umask {
        mode_t previous = ::umask(0);
        ~Umask() { ::umask(previous); }
    } open;
    // The fixture's library was opened under the old umask; a new one in a new folder has its
    // folders and index made under the cleared one.
    library.reset();
    Library::resetShared();
    device::DeviceStorage::setDataFolder(root / "fresh");
    library = Library::shared();
    library->setAuthorizationStatus(AuthorizationStatus::authorized);
    // One asset for each way into the library: a file moved in, a file copied and bytes written. A
    // moved file would bring its old mode along unless the library set it.
    ASSERT_TRUE(library->performChangesAndWait([&] {
        photos::ResourceCreationOptions move;
        move.shouldMoveFile = true;
        AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, URL::fileURL(moved), move);
        AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, URL::fileURL(copied));
        AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, jpegStart(7, 7, 3));
    }));
    // Gives the permission bits without the file type. lstat looks at the entry itself, so a link
    // would be judged as a link and not by what it points to.
    const auto modeOf = [](const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    };
    const fs::path folder = library->folder();
    std::size_t files = 0;
    for (const fs::path& made : {root / "fresh", folder, folder / "originals", folder / "staging"}) {
        EXPECT_EQ(modeOf(made), 0700u) << made;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder / "originals")) {
        EXPECT_EQ(modeOf(entry.path()), entry.is_directory() ? 0700u : 0600u) << entry.path();
        files += entry.is_regular_file() ? 1 : 0;
    }
    // Makes sure the walk met the three originals; over an empty folder the loop would have
    // checked nothing.
    EXPECT_EQ(files, 3u);
    // The -wal and -shm files belong to SQLite's write-ahead log and may vanish when the last
    // connection closes, so they are checked while the library is still open.
    for (const char* name : {"library.sqlite", "library.sqlite-wal", "library.sqlite-shm", "library.sqlite.changes"}) {
        EXPECT_EQ(modeOf(folder / name), 0600u) << name;
    }
}

}  // namespace

}  // namespace library_tests
