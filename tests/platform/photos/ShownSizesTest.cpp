// The pixel size of a HEIF still is the picture's as shown, whether its items give the coded size
// (as they do now) or the turned one (as files of earlier versions did); rows saved with the
// turned size are corrected once, when the library opens, and nothing else in them changes.
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"
#include "platform/photos/ResourceInspector.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace shown_sizes_tests {

namespace fs = std::filesystem;
using namespace photos;

namespace {

// A 320 × 240 picture stored as the sensor gives it, shown turned a quarter (orientation 6).
foundation::Bytes portraitHeif() {
    auto pixels = imaging::PixelBuffer::make(320, 240, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 240; ++y) std::fill(pixels->row(y), pixels->row(y) + 320 * 4, std::uint8_t(y));
    auto destination = imaging::ImageDestination::createWithData(imaging::type::heic).valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(pixels), {{imaging::property::orientation, 6}}));
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

// The same file as earlier versions wrote it: each ispe gives the size turned.
foundation::Bytes withTurnedSpatialExtents(foundation::Bytes file) {
    const std::string type = "ispe";
    for (auto at = std::search(file.begin(), file.end(), type.begin(), type.end()); at != file.end();
         at = std::search(at + 4, file.end(), type.begin(), type.end())) {
        const auto width = at + 8, height = at + 12;  // after the version and flags
        std::swap_ranges(width, width + 4, height);
    }
    return file;
}

}  // namespace

TEST(ShownSizes, AHeifReadsAsShownWhetherItsItemsGiveTheCodedOrTheTurnedSize) {
    const auto current = portraitHeif();
    const auto earlier = withTurnedSpatialExtents(current);
    ASSERT_NE(current, earlier);
    for (const auto& file : {current, earlier}) {
        const auto found = ResourceInspector::inspect(file, "0.heic");
        EXPECT_EQ(found.pixelWidth, 240);
        EXPECT_EQ(found.pixelHeight, 320);
    }
}

class ShownSizesLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        root = foundation::FileSystem::temporaryDirectory() / ("shown-sizes-" + foundation::UUID::random().string());
        device::DeviceStorage::setDataFolder(root / "data");
        Library::resetShared();
        Library::shared()->setAuthorizationStatus(AuthorizationStatus::authorized);
    }
    void TearDown() override {
        Library::resetShared();
        device::DeviceStorage::setDataFolder({});
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void sql(const std::string& statement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((root / "data" / "photos" / "library.sqlite").c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }
    Asset reopened() {
        Library::resetShared();
        auto assets = Library::shared()->fetchAssets();
        EXPECT_EQ(assets.count(), 1u);
        return *assets.firstObject();
    }
    fs::path root;
};

TEST_F(ShownSizesLibrary, RowsSavedWithTheTurnedSizeAreCorrectedOnceAtOpenAndKeepTheRest) {
    const auto outcome = Library::shared()->performChangesAndWait([] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, withTurnedSpatialExtents(portraitHeif()));
        request->setFavorite(true);
    });
    ASSERT_TRUE(outcome) << outcome.error();
    const Asset saved = *Library::shared()->fetchAssets().firstObject();
    EXPECT_EQ(saved.pixelWidth(), 240);
    EXPECT_EQ(saved.pixelHeight(), 320);

    // As an earlier version left it: the sensor's size, and no note of the correction.
    Library::resetShared();
    sql("UPDATE assets SET pixel_width = 320, pixel_height = 240; DELETE FROM settings WHERE key = 'shownPixelSizes'");
    const Asset corrected = reopened();
    EXPECT_EQ(corrected.pixelWidth(), 240);
    EXPECT_EQ(corrected.pixelHeight(), 320);
    EXPECT_EQ(corrected.localIdentifier(), saved.localIdentifier());
    EXPECT_EQ(corrected.creationDate(), saved.creationDate());
    EXPECT_TRUE(corrected.isFavorite());
    EXPECT_EQ(corrected.resources(), saved.resources());

    // Once done, later opens leave the rows alone (they do not read every file again).
    Library::resetShared();
    sql("UPDATE assets SET pixel_width = 320, pixel_height = 240");
    EXPECT_EQ(reopened().pixelWidth(), 320);
}

}  // namespace shown_sizes_tests
