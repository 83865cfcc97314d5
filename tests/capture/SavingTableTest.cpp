// What one capture leaves in the photo library, format by format: the assets, their resources in
// order, and the application's metadata inside the saved files, read back from the library.
//
// The captures are driven by hand: the test plays the photo output, handing the delegate photos
// made here, so that each case says exactly what the camera delivered.
#include "capture/PhotoCaptureDelegate.h"

#include "platform/capture/Photo.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/FetchOptions.h"
#include "platform/photos/Library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

namespace saving_table_tests {

namespace fs = std::filesystem;
namespace property = imaging::property;
using foundation::Bytes;
using foundation::ValueDictionary;
using photos::ResourceType;

namespace {

constexpr const char* kJPEG = "public.jpeg";
constexpr const char* kHEIC = "public.heic";
constexpr const char* kTIFF = "public.tiff";
constexpr const char* kDNG = "com.adobe.raw-image";

std::shared_ptr<imaging::PixelBuffer> pixels(int width, int height, imaging::PixelFormat format) {
    auto buffer = imaging::PixelBuffer::make(width, height, format);
    for (std::size_t i = 0; i < buffer->size(); ++i) buffer->data()[i] = static_cast<std::uint8_t>(i * 7 % 251);
    return buffer;
}

// What the simulated camera writes into every photo: its own software tag, an EXIF entry, no
// copyright and no GPS.
ValueDictionary cameraMetadata() {
    return ValueDictionary{
        {property::orientation, 1},
        {property::tiff::dictionary,
         ValueDictionary{{property::tiff::make, "Sim"}, {property::tiff::software, "firmware"}}},
        {property::exif::dictionary, ValueDictionary{{property::exif::customRendered, 1}}},
    };
}

// A photo as the output hands it over: `fileType` is what its file data is encoded as (DNG for a
// RAW photo, TIFF for the uncompressed pixels of TIFF and PNG captures).
std::shared_ptr<const capture::Photo> makePhoto(const std::string& fileType, int photoCount = 1, int expected = 1) {
    capture::Photo::Contents contents;
    contents.isRawPhoto = fileType == kDNG;
    contents.fileType = fileType;
    contents.pixels = contents.isRawPhoto ? pixels(64, 48, imaging::PixelFormat::bayer16)
                                          : pixels(64, 48, imaging::PixelFormat::bgra8);
    contents.metadata = cameraMetadata();
    contents.preview = pixels(16, 12, imaging::PixelFormat::bgra8);
    contents.photoCount = photoCount;
    contents.resolvedSettings.expectedPhotoCount = expected;
    return std::make_shared<const capture::Photo>(std::move(contents));
}

const Bytes kMovie = {0, 0, 0, 12, 'f', 't', 'y', 'p', 'q', 't', ' ', ' ', 1, 2, 3};

ValueDictionary gpsDictionary() {
    return ValueDictionary{{property::gps::latitude, 33.5},  {property::gps::latitudeRef, "S"},
                           {property::gps::longitude, 70.6}, {property::gps::longitudeRef, "W"},
                           {property::gps::altitude, 520.0}, {property::gps::altitudeRef, 1}};
}

// Typed reads of nested metadata; absent reads as nothing.
ValueDictionary dictionaryAt(const ValueDictionary& dictionary, const char* key) {
    const foundation::Value* value = dictionary.find(key);
    return value ? value->dictionaryValue().value_or(ValueDictionary{}) : ValueDictionary{};
}
std::optional<std::string> stringAt(const ValueDictionary& dictionary, const char* key) {
    const foundation::Value* value = dictionary.find(key);
    return value ? value->stringValue() : std::nullopt;
}
std::optional<double> doubleAt(const ValueDictionary& dictionary, const char* key) {
    const foundation::Value* value = dictionary.find(key);
    return value ? value->doubleValue() : std::nullopt;
}
std::optional<std::int64_t> intAt(const ValueDictionary& dictionary, const char* key) {
    const foundation::Value* value = dictionary.find(key);
    return value ? value->intValue() : std::nullopt;
}

struct Capture {
    int fileFormat = 0;
    int photoCount = 1;
    std::vector<std::string> photos = {};  // file types, in delivery order
    bool livePhoto = false;
    bool depth = false;
    std::optional<std::string> copyright = std::nullopt;
    bool geotagging = false;
};

class SavingTable : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("orvela-saving-" + foundation::UUID::random().string());
        device::DeviceStorage::setDataFolder(root / "data");
        photos::Library::resetShared();
        library = photos::Library::shared();
        library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        stagedBefore = staged();
    }
    void TearDown() override {
        // A library opened after this test (by work it left queued, or by the next test before it
        // sets a folder of its own) goes to the process's temporary folder, not back into this one.
        device::DeviceStorage::setDataFolder({});
        photos::Library::resetShared();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // The files in the process's temporary folder, where captures stage theirs.
    static std::set<std::string> staged() {
        std::set<std::string> names;
        for (const auto& name : foundation::FileSystem::list(foundation::FileSystem::temporaryDirectory())
                                    .valueOr(std::vector<std::string>{}))
            names.insert(name);
        return names;
    }

    // Plays the output's callbacks for the capture and waits for `completed`.
    void run(const Capture& capture) {
        std::promise<void> done;
        int completions = 0;
        CaptureRequest request;
        request.settings = capture::PhotoSettings::make();
        request.fileFormatNumber = file_format::fromNumber(capture.fileFormat);
        request.photoCount = capture.photoCount;
        if (capture.geotagging) request.gpsDictionary = gpsDictionary();
        request.softwareKeyForTiff = "Orvela 1.2.3";
        request.copyrightKeyForTiff = capture.copyright;
        request.isDepthPhoto = capture.depth;
        request.steps.completed = [&](CaptureDelegateBase&) {
            if (++completions == 1) done.set_value();
        };
        auto delegate = std::make_shared<PhotoCaptureDelegate>(request);

        capture::ResolvedPhotoSettings resolved;
        resolved.expectedPhotoCount = static_cast<int>(capture.photos.size());
        delegate->willBeginCapture(nullptr, resolved);
        delegate->willCapturePhoto(nullptr, resolved);
        delegate->didCapturePhoto(nullptr, resolved);
        int count = 0;
        for (const auto& type : capture.photos)
            delegate->didFinishProcessingPhoto(nullptr, makePhoto(type, ++count, resolved.expectedPhotoCount), {});
        if (capture.livePhoto) {
            const auto movie = foundation::URL::fileURL(foundation::FileSystem::temporaryDirectory() /
                                                        (foundation::UUID::random().string() + ".mov"));
            ASSERT_TRUE(foundation::FileSystem::writeAtomically(movie.path(), kMovie));
            delegate->didFinishProcessingLivePhotoMovie(nullptr, movie, {}, {}, resolved, {});
        }
        delegate->didFinishCapture(nullptr, resolved, {});
        delegate.reset();  // the saves keep it alive, as the in-flight table would
        ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
        (void)library->performChangesAndWait({});
        dispatch::Queue::global(dispatch::QualityOfService::utility)->wait();
        EXPECT_EQ(completions, 1);
    }

    std::vector<photos::Asset> assets() const {
        std::vector<photos::Asset> result;
        const auto fetched = library->fetchAssets();
        for (const auto& asset : fetched) result.push_back(asset);
        return result;
    }

    ValueDictionary savedProperties(const photos::AssetResource& resource) const {
        const auto bytes = library->resourceData(resource).valueOr(foundation::Bytes{});
        const auto source = imaging::ImageSource::create(bytes).valueOr(nullptr);
        EXPECT_NE(source, nullptr);
        return source ? source->properties(0).valueOr(ValueDictionary{}) : ValueDictionary{};
    }

    fs::path root;
    std::shared_ptr<photos::Library> library;
    std::set<std::string> stagedBefore;
};

struct Resource {
    ResourceType type;
    std::string typeIdentifier;  // checked when not empty
    std::string filename;        // checked when not empty
};

struct Row {
    const char* name;
    Capture capture;
    std::vector<std::vector<Resource>> assets;
};

TEST_F(SavingTable, EachFormatAndModeSavesItsAssetsWithTheirResourcesInOrder) {
    const std::vector<Row> rows = {
        {"JPG single shot", {.fileFormat = 0, .photos = {kJPEG}}, {{{ResourceType::photo, kJPEG, ""}}}},
        {"HEIF", {.fileFormat = 6, .photos = {kHEIC}}, {{{ResourceType::photo, kHEIC, ""}}}},
        {"depth", {.fileFormat = 6, .photos = {kHEIC}, .depth = true}, {{{ResourceType::photo, kHEIC, ""}}}},
        // Depth keeps the RAW+ format the single shot had: the DNG stays beside the processed
        // photo, whichever comes first.
        {"depth with RAW+ (DNG first)",
         {.fileFormat = 5, .photos = {kDNG, kHEIC}, .depth = true},
         {{{ResourceType::photo, kHEIC, ""}, {ResourceType::alternatePhoto, kDNG, "RAW.DNG"}}}},
        {"depth with RAW+ (processed first)",
         {.fileFormat = 5, .photos = {kJPEG, kDNG}, .depth = true},
         {{{ResourceType::photo, kJPEG, ""}, {ResourceType::alternatePhoto, kDNG, "RAW.DNG"}}}},
        {"depth with RAW only", {.fileFormat = 4, .photos = {kDNG}, .depth = true}, {{{ResourceType::photo, kDNG, ""}}}},
        {"RAW+ (DNG first)",
         {.fileFormat = 5, .photos = {kDNG, kHEIC}},
         {{{ResourceType::photo, kHEIC, ""}, {ResourceType::alternatePhoto, kDNG, "RAW.DNG"}}}},
        {"ProRAW+ (processed first)",
         {.fileFormat = 9, .photos = {kHEIC, kDNG}},
         {{{ResourceType::photo, kHEIC, ""}, {ResourceType::alternatePhoto, kDNG, "RAW.DNG"}}}},
        {"RAW only", {.fileFormat = 4, .photos = {kDNG}}, {{{ResourceType::photo, kDNG, ""}}}},
        {"ProRAW only", {.fileFormat = 8, .photos = {kDNG}}, {{{ResourceType::photo, kDNG, ""}}}},
        {"Live Photo",
         {.fileFormat = 0, .photos = {kJPEG}, .livePhoto = true},
         {{{ResourceType::photo, kJPEG, ""}, {ResourceType::pairedVideo, "", ""}}}},
        {"dual photo of two",
         {.fileFormat = 0, .photoCount = 2, .photos = {kJPEG, kJPEG}},
         {{{ResourceType::photo, kJPEG, ""}}, {{ResourceType::photo, kJPEG, ""}}}},
        {"dual photo of three",
         {.fileFormat = 6, .photoCount = 3, .photos = {kHEIC, kHEIC, kHEIC}},
         {{{ResourceType::photo, kHEIC, ""}}, {{ResourceType::photo, kHEIC, ""}}, {{ResourceType::photo, kHEIC, ""}}}},
        {"TIFF", {.fileFormat = 2, .photos = {kTIFF}}, {{{ResourceType::photo, kTIFF, ""}}}},
        {"PNG", {.fileFormat = 3, .photos = {kTIFF}}, {{{ResourceType::photo, "public.png", ""}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        run(row.capture);
        const auto saved = assets();
        ASSERT_EQ(saved.size(), row.assets.size());
        // Fetched by creation date: the dual photo's assets may be saved in any order, and all
        // hold the same kind of resource.
        for (std::size_t a = 0; a < saved.size(); ++a) {
            const auto& resources = saved[a].resources();
            ASSERT_EQ(resources.size(), row.assets[a].size()) << "asset " << a;
            for (std::size_t r = 0; r < resources.size(); ++r) {
                EXPECT_EQ(resources[r].type(), row.assets[a][r].type) << "resource " << r;
                if (!row.assets[a][r].typeIdentifier.empty()) {
                    EXPECT_EQ(resources[r].uniformTypeIdentifier(), row.assets[a][r].typeIdentifier) << "resource " << r;
                }
                if (!row.assets[a][r].filename.empty()) {
                    EXPECT_EQ(resources[r].originalFilename(), row.assets[a][r].filename);
                }
            }
        }
        // Staged DNG, TIFF, PNG and movie files moved into the library.
        EXPECT_EQ(staged(), stagedBefore);
    }
}

// The TIFF and PNG files are staged under the type identifier as their extension before they move.
TEST_F(SavingTable, TiffAndPngAreStagedUnderTheirTypeIdentifier) {
    for (const auto& [format, extension] : {std::pair{2, ".public.tiff"}, std::pair{3, ".public.png"}}) {
        SCOPED_TRACE(extension);
        TearDown();
        SetUp();
        // Hold the library's queue so that the staged file can be seen before it moves.
        std::promise<void> release;
        library->performChanges([gate = release.get_future().share()] { gate.wait(); }, {});
        CaptureRequest request;
        request.settings = capture::PhotoSettings::make();
        request.fileFormatNumber = file_format::fromNumber(format);
        auto delegate = std::make_shared<PhotoCaptureDelegate>(request);
        delegate->didFinishProcessingPhoto(nullptr, makePhoto(kTIFF), {});
        ASSERT_TRUE(delegate->encodedFileURL.has_value());
        EXPECT_TRUE(delegate->encodedFileURL->path().ends_with(extension));
        EXPECT_TRUE(foundation::FileSystem::exists(delegate->encodedFileURL->path()));
        delegate->didFinishCapture(nullptr, {}, {});
        release.set_value();
        (void)library->performChangesAndWait({});
        dispatch::Queue::global(dispatch::QualityOfService::utility)->wait();
        EXPECT_EQ(staged(), stagedBefore);
        EXPECT_EQ(assets().size(), 1u);
    }
}

// Every saved file carries the software tag, the copyright when one is set, the GPS dictionary
// when geotagging is on and, for depth photos only, CustomRendered 8; read back from the library.
TEST_F(SavingTable, SavedFilesCarryTheApplicationsMetadata) {
    struct MetadataRow {
        const char* name;
        Capture capture;
    };
    const std::vector<MetadataRow> rows = {
        {"JPG with copyright and GPS",
         {.fileFormat = 0, .photos = {kJPEG}, .copyright = "Jane Doe", .geotagging = true}},
        {"HEIF depth, no copyright, no GPS", {.fileFormat = 6, .photos = {kHEIC}, .depth = true}},
        {"RAW only with GPS", {.fileFormat = 4, .photos = {kDNG}, .copyright = "Jane Doe", .geotagging = true}},
        {"RAW+ (both files)", {.fileFormat = 5, .photos = {kDNG, kJPEG}, .copyright = "Jane Doe", .geotagging = true}},
        {"TIFF", {.fileFormat = 2, .photos = {kTIFF}, .copyright = "Jane Doe", .geotagging = true}},
        {"PNG without GPS", {.fileFormat = 3, .photos = {kTIFF}, .copyright = "Jane Doe"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        run(row.capture);
        const auto saved = assets();
        ASSERT_EQ(saved.size(), 1u);
        for (const auto& resource : saved[0].resources()) {
            SCOPED_TRACE(resource.uniformTypeIdentifier());
            const ValueDictionary properties = savedProperties(resource);
            const ValueDictionary tiff = dictionaryAt(properties, property::tiff::dictionary);
            EXPECT_EQ(stringAt(tiff, property::tiff::software), "Orvela 1.2.3");
            // The camera's other TIFF entries stay.
            EXPECT_EQ(stringAt(tiff, property::tiff::make), "Sim");
            EXPECT_EQ(stringAt(tiff, property::tiff::copyright), row.capture.copyright);

            const ValueDictionary gps = dictionaryAt(properties, property::gps::dictionary);
            if (row.capture.geotagging) {
                EXPECT_NEAR(doubleAt(gps, property::gps::latitude).value_or(0), 33.5, 1e-6);
                EXPECT_EQ(stringAt(gps, property::gps::latitudeRef), "S");
                EXPECT_NEAR(doubleAt(gps, property::gps::longitude).value_or(0), 70.6, 1e-6);
                EXPECT_EQ(stringAt(gps, property::gps::longitudeRef), "W");
                EXPECT_NEAR(doubleAt(gps, property::gps::altitude).value_or(0), 520.0, 1e-6);
                EXPECT_EQ(intAt(gps, property::gps::altitudeRef), 1);
            } else {
                EXPECT_FALSE(properties.contains(property::gps::dictionary));
            }

            const ValueDictionary exif = dictionaryAt(properties, property::exif::dictionary);
            EXPECT_EQ(intAt(exif, property::exif::customRendered), row.capture.depth ? 8 : 1);
        }
    }
}

}  // namespace
}  // namespace saving_table_tests
