// A library opened for reading by another process of the system, beside the application that owns it.
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"

#include "tests/support/JpegStart.h"
#include "tests/support/LibraryFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace library_reader_tests {

namespace fs = std::filesystem;
using foundation::Bytes;
using photos::AssetCreationRequest;
using photos::AuthorizationStatus;
using photos::Library;
using photos::ResourceType;

using test_support::jpegStart;

namespace {

// The owner in these cases is the shared library of the process and the reader a separate object
// from openForReading(), so both work on one folder under `root` without a second process.
class LibraryReaderTest : public test_support::LibraryFolderTest {};

TEST_F(LibraryReaderTest, ReadsWhatTheOwnerSavedAndChangesNothing) {
    const auto owner = Library::shared();
    owner->setAuthorizationStatus(AuthorizationStatus::authorized);
    ASSERT_TRUE(owner->performChangesAndWait([] {
        AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, jpegStart(40, 30));
    }));

    // Opened while `owner` is still held, so the saved photo has to be readable without the owner
    // closing first.
    const auto reader = Library::openForReading();
    EXPECT_EQ(reader->authorizationStatus(), AuthorizationStatus::authorized);
    const auto assets = reader->fetchAssets();
    ASSERT_EQ(assets.count(), 1u);
    // The photo was added with one resource, so front() is that resource, and its bytes are
    // compared with a second jpegStart(40, 30).
    EXPECT_EQ(reader->resourceData(assets.at(0).resources().front()), jpegStart(40, 30));

    // The reader's changes fail and leave the library as it was.
    const auto outcome = reader->performChangesAndWait([] {
        AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, jpegStart(20, 10));
    });
    // Asserted rather than expected, since the error code below only means something on a failed
    // outcome.
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.code(), photos::ErrorCode::invalidRequest);
    // This call returns no outcome to check, so a fresh reader is opened to see what was really
    // stored: still `authorized`, and one photo rather than two.
    reader->setAuthorizationStatus(AuthorizationStatus::denied);
    const auto again = Library::openForReading();
    EXPECT_EQ(again->authorizationStatus(), AuthorizationStatus::authorized);
    EXPECT_EQ(again->fetchAssets().count(), 1u);

    // The owner's later changes show to a reader opened afterwards.
    owner->setAuthorizationStatus(AuthorizationStatus::limited);
    EXPECT_EQ(Library::openForReading()->authorizationStatus(), AuthorizationStatus::limited);
}

TEST_F(LibraryReaderTest, LeavesNoFilesBesideTheIndexOfAClosedLibrary) {
    {
        // The inner scope drops this reference before resetShared(); held any longer, it could
        // keep the library open and its index files in use.
        const auto owner = Library::shared();
        owner->setAuthorizationStatus(AuthorizationStatus::authorized);
        ASSERT_TRUE(owner->performChangesAndWait([] {
            AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, jpegStart(40, 30));
        }));
    }
    Library::resetShared();
    const fs::path index = root / "data" / "photos" / "library.sqlite";
    // With no log left by the owner, a "-wal" file found further down can only come from the
    // reader.
    ASSERT_FALSE(fs::exists(index.string() + "-wal"));
    {
        const auto reader = Library::openForReading();
        EXPECT_EQ(reader->fetchAssets().count(), 1u);
        // Checked after a fetch, while the reader still has the index open, and again once it is
        // gone, so that neither reading nor closing leaves a file.
        EXPECT_FALSE(fs::exists(index.string() + "-wal"));
        EXPECT_FALSE(fs::exists(index.string() + "-shm"));
    }
    EXPECT_FALSE(fs::exists(index.string() + "-wal"));
    EXPECT_FALSE(fs::exists(index.string() + "-shm"));
}

TEST_F(LibraryReaderTest, LeavesTheFilesOfASaveUnderWayAlone) {
    const auto owner = Library::shared();
    owner->setAuthorizationStatus(AuthorizationStatus::authorized);
    // What an unfinished save of the owner leaves for a moment: a staged file, and an asset folder
    // moved into place before its index row commits.
    const fs::path staged = owner->folder() / "staging" / "change-1" / "IMG_0001.JPG";
    const fs::path moved = owner->folder() / "originals" / "A" / "A1B2C3";
    fs::create_directories(staged.parent_path());
    fs::create_directories(moved);
    std::ofstream(staged) << "staged";
    std::ofstream(moved / "IMG_0002.JPG") << "moved";

    const auto reader = Library::openForReading();
    // The moved folder has no row in the index, so its file on disk does not count as a photo.
    EXPECT_EQ(reader->fetchAssets().count(), 0u);
    // Opening for reading must not tidy up: removing either file here would break a save the owner
    // has yet to commit.
    EXPECT_TRUE(fs::exists(staged));
    EXPECT_TRUE(fs::exists(moved / "IMG_0002.JPG"));
}

TEST_F(LibraryReaderTest, NoLibraryYetReadsAsEmptyAndCreatesNothing) {
    const auto reader = Library::openForReading();
    EXPECT_EQ(reader->authorizationStatus(), AuthorizationStatus::notDetermined);
    reader->setAuthorizationStatus(AuthorizationStatus::authorized);
    EXPECT_EQ(reader->fetchAssets().count(), 0u);
    // Checked last, so that it covers the open, the status change and the fetch together.
    EXPECT_FALSE(fs::exists(root / "data" / "photos"));
}

}  // namespace

}  // namespace library_reader_tests
