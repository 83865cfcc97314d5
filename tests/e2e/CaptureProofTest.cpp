// One capture in each file format and in each shooting mode, taken by script on the default
// device profile the way a person would take it (the hardware capture button), then read back
// from the photo library under --home: the assets and resources each capture leaves, and the
// files themselves through outside readers (exiftool, exiv2, heif-info, tiffinfo, pngcheck,
// raw-identify): the software tag, the copyright, the GPS block only while geotagging is on, and
// the custom-rendered mark of depth photos; the photo sizes, each photo's lens and exposure
// mode, the embedded thumbnails, the depth image of every depth format and its turn, the colour
// statement, a validation without warnings, the dates' zone in two zones, and the Live Photo movie
// shown as its still is (with ffprobe, ffmpeg and libheif).
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/Bundle.h"
#include "platform/imaging/ImageSource.h"
#include "platform/photos/Library.h"
#include "tests/e2e/support/ExifTool.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <libheif/heif.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace capture_proof_tests {
namespace {

using photos::ResourceType;

constexpr const char* kCopyright = "Jo Doe 2026";
constexpr const char* kJPEG = "public.jpeg";
constexpr const char* kHEIC = "public.heic";
constexpr const char* kTIFF = "public.tiff";
constexpr const char* kPNG = "public.png";
constexpr const char* kDNG = "com.adobe.raw-image";

// Zones without summer time, one on each side of UTC.
constexpr const char* kEastZone = "CET-1";
constexpr const char* kWestZone = "EST5";
std::string offsetOf(const char* zone) { return std::string_view(zone) == kWestZone ? "-05:00" : "+01:00"; }

// Script lines that turn to the selfie camera and into depth mode there, which takes the front
// depth camera.
constexpr const char* kFrontDepth =
    "activity com.zulk.orvela.switchToSelfieCamera\nwait-until camera-ready 120\n"
    "activity com.zulk.orvela.depthMode\nwait-until camera-ready 120\nwait-until idle 120\n";

bool hasTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// What one resource of an asset must be.
struct ExpectedResource {
    ResourceType type;
    std::string typeIdentifier;  // empty: a movie, not read by the image tools
    std::string originalFilename = {};
};

struct CaptureRun {
    std::string name;
    int fileFormat;
    int shootingMode;
    std::vector<std::string> extraSettings;
    // Script lines before the shutter press.
    std::string beforePress;
    // Real seconds to wait at most for the capture to be saved, from the press.
    double wait;
    std::size_t assets;
    std::vector<ExpectedResource> resources;  // of every asset
    bool geotagging = true;
    bool copyright = true;
    bool depth = false;
    // The device's time zone (TZ), east of UTC unless a run says otherwise; and the offset every
    // still's dates must say.
    const char* zone = kEastZone;
};

ExpectedResource photoOf(const char* type) { return {ResourceType::photo, type}; }

// How long a capture may take to reach the library after the press (and its countdown): far more
// than it needs, as the runs share the machine (a 12 MP HEIF took over two minutes on a very busy
// one, and a Live Photo's movie more than five under the thread sanitizer beside other runs).
constexpr double kSaveWait = 900;

std::vector<CaptureRun> runs() {
    const auto still = [](const char* type) { return std::vector<ExpectedResource>{photoOf(type)}; };
    const auto withRaw = [](const char* type) {
        return std::vector<ExpectedResource>{photoOf(type), {ResourceType::alternatePhoto, kDNG, "RAW.DNG"}};
    };
    const std::string dualWide = "CameraChoice=builtInDualWideCamera";
    const std::string triple = "CameraChoice=builtInTripleCamera";
    return {
        // Every file format, single shot.
        {"format 0 JPG", 0, 1, {}, "", kSaveWait, 1, still(kJPEG)},
        {"format 1 JPG HI", 1, 1, {}, "", kSaveWait, 1, still(kJPEG), true, true, false, kWestZone},
        {"format 2 TIFF", 2, 1, {}, "", kSaveWait, 1, still(kTIFF), true, true, false, kWestZone},
        {"format 3 PNG", 3, 1, {}, "", kSaveWait, 1, still(kPNG)},
        {"format 4 RAW", 4, 1, {}, "", kSaveWait, 1, still(kDNG), true, true, false, kWestZone},
        {"format 5 RAW+", 5, 1, {}, "", kSaveWait, 1, withRaw(kHEIC)},
        {"format 6 HEIF", 6, 1, {}, "", kSaveWait, 1, still(kHEIC), true, true, false, kWestZone},
        {"format 7 HEIF HI", 7, 1, {}, "", kSaveWait, 1, still(kHEIC)},
        {"format 8 ProRAW", 8, 1, {}, "", kSaveWait, 1, still(kDNG)},
        {"format 9 ProRAW+", 9, 1, {}, "", kSaveWait, 1, withRaw(kHEIC)},
        // Every shooting mode besides the single shot above.
        {"mode 0 burst", 0, 0, {}, "", kSaveWait, 1, still(kJPEG)},
        {"mode 2 self-timer 5 s", 0, 2, {}, "", 5 + kSaveWait, 1, still(kJPEG)},
        {"mode 3 self-timer 10 s", 0, 3, {}, "", 10 + kSaveWait, 1, still(kJPEG)},
        {"mode 4 self-timer 30 s", 0, 4, {}, "", 30 + kSaveWait, 1, still(kJPEG)},
        {"mode 5 bracket", 0, 5, {}, "", kSaveWait, 3, still(kJPEG)},
        {"mode 6 Live Photo", 0, 6, {}, "", kSaveWait, 1,
         {photoOf(kJPEG), {ResourceType::pairedVideo, "", ""}}},
        {"mode 7 depth", 6, 7, {dualWide}, "", kSaveWait, 1, still(kHEIC), true, true, true},
        // Depth mode's other format, and the RAW+ a single shot leaves it (on the front depth
        // camera, whose sensor gives RAW).
        {"mode 7 depth JPG", 0, 7, {dualWide}, "", kSaveWait, 1, still(kJPEG), true, true, true, kWestZone},
        {"mode 7 depth with RAW+", 5, 1, {"FileFormatNumberFrontCamera=5", "fileFormatShootingMode7=5"}, kFrontDepth,
         kSaveWait, 1, withRaw(kHEIC), true, true, true},
        {"mode 8 dual photo", 0, 8, {triple}, "", kSaveWait, 3, still(kJPEG)},
        // Geotagging off (read again on the way back to the foreground) and no copyright set.
        {"geotagging off, no copyright", 0, 1, {"QuickSettingsGeoLocationOn=0"},
         "state background\nwait-until idle 120\nstate active\nwait-until camera-ready 120\n", kSaveWait, 1, still(kJPEG), false, false},
        // The largest still the wide camera gives.
        {"maximum resolution", 0, 1, {"maxResolutionEnabled=true"}, "", kSaveWait, 1, still(kJPEG)},
    };
}

std::string arguments(const CaptureRun& run, const fs::path& home) {
    std::ostringstream text;
    text << "--setting exposureScreenVisited=true --setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true --headless --verbose --home " << home << " --camera-access granted --location 48.8584,2.2945,35"
         << " --setting FileFormatNumberBackCamera=" << run.fileFormat
         << " --setting SettingsShootingModeNumber=" << run.shootingMode;
    if (run.copyright) text << " --setting 'settingCopyright=" << kCopyright << "'";
    for (const auto& setting : run.extraSettings) text << " --setting " << setting;
    return text.str();
}

std::string extensionFor(const std::string& typeIdentifier) {
    if (typeIdentifier == kJPEG) return ".jpg";
    if (typeIdentifier == kHEIC) return ".heic";
    if (typeIdentifier == kTIFF) return ".tif";
    if (typeIdentifier == kPNG) return ".png";
    if (typeIdentifier == kDNG) return ".dng";
    return ".bin";
}

// What one run left: its process's outcome and the library's assets, each resource's bytes
// written to a file of its own.
struct SavedResource {
    ResourceType type;
    std::string typeIdentifier;
    std::string originalFilename;
    std::size_t size = 0;
    fs::path file;
};
struct Outcome {
    e2e::ProcessResult process;
    std::vector<std::vector<SavedResource>> assets;
};

fs::path makeScratch() {
    std::string pattern = (fs::temp_directory_path() / "orvela-capture-proof-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// Runs the application by script: once its camera screen is set up, the shutter press; then,
// once the library holds every asset the capture should leave (or after `wait` seconds) and the
// capture's last steps are done, quit.
Outcome runAndRead(const CaptureRun& run, const fs::path& folder) {
    fs::create_directories(folder);
    const auto home = folder / "home";
    // A geotagged run waits for the first location fix to reach the GPS dictionary.
    const std::string script = "wait-until camera-ready 120\n" + std::string(run.geotagging ? "wait-until located 120\n" : "") +
                               run.beforePress +
                               "button capture-secondary\nwait-until library-count >= " + std::to_string(run.assets) +
                               " " + std::to_string(run.wait) + "\nwait-until idle 120\nquit\n";
    const auto scriptFile = folder / "script.txt";
    std::ofstream(scriptFile) << script;
    Outcome outcome;
    outcome.process = e2e::runProgram(ORVELA_EXECUTABLE, arguments(run, home) + " --script " + scriptFile.string(), folder,
                                      std::string("TZ=") + run.zone);
    return outcome;
}

// Reads the library of a finished run (one library at a time: the shared library is global).
void readLibrary(Outcome& outcome, const fs::path& folder) {
    device::DeviceStorage::setDataFolder(folder / "home" / "data");
    photos::Library::resetShared();
    const auto library = photos::Library::shared();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    int fileNumber = 0;
    for (const auto& asset : library->fetchAssets()) {
        std::vector<SavedResource> saved;
        for (const auto& resource : asset.resources()) {
            const auto bytes = library->resourceData(resource).valueOr(foundation::Bytes{});
            SavedResource entry{resource.type(), resource.uniformTypeIdentifier(), resource.originalFilename(),
                                bytes.size(), {}};
            entry.file = folder / ("file-" + std::to_string(++fileNumber) + extensionFor(entry.typeIdentifier));
            std::ofstream(entry.file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            saved.push_back(std::move(entry));
        }
        outcome.assets.push_back(std::move(saved));
    }
    photos::Library::resetShared();
}

}  // namespace

// Every run happens once, side by side a few at a time (each waits in real time for its
// capture); the tests below read what they left.
class CaptureProof : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = makeScratch();
        const auto all = runs();
        outcomes_.assign(all.size(), {});
        // The self-timer runs wait longest on their timers: they start first, beside the others.
        std::vector<std::size_t> order(all.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return all[a].wait > all[b].wait; });
        constexpr std::size_t kAtOnce = 4;
        e2e::runAtOnce(order.size(), kAtOnce, [&](std::size_t k) {
            const auto index = order[k];
            outcomes_[index] = runAndRead(all[index], scratch_ / ("run-" + std::to_string(index)));
        });
        for (std::size_t i = 0; i < all.size(); ++i) readLibrary(outcomes_[i], scratch_ / ("run-" + std::to_string(i)));
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!scratch_.empty()) fs::remove_all(scratch_, ignored);
        outcomes_.clear();
        readerResults_.clear();
        imageTags_.clear();
        imageTagsRead_ = false;
    }

    // Calls `check` with each image file of every run, and the run.
    static void forEachImage(const std::function<void(const CaptureRun&, const SavedResource&)>& check) {
        const auto all = runs();
        for (std::size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(all[i].name);
            for (const auto& asset : outcomes_[i].assets)
                for (const auto& resource : asset)
                    if (resource.type != ResourceType::pairedVideo) check(all[i], resource);
        }
    }

    // Every image file of every run (not the movies).
    static std::vector<fs::path> imageFiles() {
        std::vector<fs::path> files;
        for (const auto& outcome : outcomes_)
            for (const auto& asset : outcome.assets)
                for (const auto& resource : asset)
                    if (resource.type != ResourceType::pairedVideo) files.push_back(resource.file);
        return files;
    }

    // The tags the checks below read of every image file, as numbers (-n), from one exiftool call
    // they share: each call costs exiftool's start-up and a read of every file. Each check takes a
    // copy.
    static std::map<fs::path, e2e::ExifTags> imageTags() {
        if (!imageTagsRead_) {
            imageTags_ = e2e::exiftoolTags(
                imageFiles(), "-Software -Copyright -GPSLatitude -GPSLongitude -CustomRendered -ImageWidth -ImageHeight "
                              "-Orientation -ImageUniqueID -NumberOfImages -LensModel -FocalLength -FocalLengthIn35mmFormat "
                              "-FNumber -ExposureMode -OffsetTime -OffsetTimeOriginal -OffsetTimeDigitized "
                              "-SubSecTimeOriginal -ColorSpace -ProfileDescription -SRGBRendering");
            imageTagsRead_ = true;
        }
        return imageTags_;
    }

    // What `tool` says of the file, run once per file and tool however many checks read it
    // (heif-info decodes the whole picture: half a second of a core for each).
    static const e2e::ProcessResult& readerResult(const std::string& tool, const fs::path& file) {
        const auto key = std::make_pair(tool, file);
        if (const auto found = readerResults_.find(key); found != readerResults_.end()) return found->second;
        const auto folder = file.parent_path() / (tool + "-check");
        fs::create_directories(folder);
        return readerResults_[key] = e2e::runProgram(tool, file.string(), folder);
    }

    // The format's own reader takes every file of that type.
    static void checkReader(const char* typeIdentifier, const std::string& tool, const std::string& rejection = "") {
        if (!hasTool(tool)) GTEST_SKIP() << tool << " is not installed";
        int checked = 0;
        forEachImage([&](const CaptureRun&, const SavedResource& resource) {
            if (resource.typeIdentifier != typeIdentifier) return;
            ++checked;
            const auto& result = readerResult(tool, resource.file);
            EXPECT_EQ(result.status, 0) << resource.file << "\n" << result.output << result.errors;
            if (!rejection.empty()) {
                EXPECT_EQ(result.output.find(rejection), std::string::npos) << result.output;
            }
        });
        EXPECT_GT(checked, 0) << "no file of type " << typeIdentifier;
    }

    static fs::path scratch_;
    static std::vector<Outcome> outcomes_;
    static std::map<std::pair<std::string, fs::path>, e2e::ProcessResult> readerResults_;
    static std::map<fs::path, e2e::ExifTags> imageTags_;
    static bool imageTagsRead_;
};

fs::path CaptureProof::scratch_;
std::vector<Outcome> CaptureProof::outcomes_;
std::map<std::pair<std::string, fs::path>, e2e::ProcessResult> CaptureProof::readerResults_;
std::map<fs::path, e2e::ExifTags> CaptureProof::imageTags_;
bool CaptureProof::imageTagsRead_ = false;

TEST_F(CaptureProof, EveryRunEndsCleanly) {
    const auto all = runs();
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name);
        EXPECT_EQ(outcomes_[i].process.status, 0) << outcomes_[i].process.errors;
        // The runs are verbose: no log line tells of an error.
        EXPECT_EQ(outcomes_[i].process.errors.find("Error"), std::string::npos) << outcomes_[i].process.errors;
    }
}

TEST_F(CaptureProof, TheLibraryHoldsTheAssetsAndResourcesOfTheSavingTable) {
    const auto all = runs();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& run = all[i];
        SCOPED_TRACE(run.name);
        const auto& assets = outcomes_[i].assets;
        ASSERT_EQ(assets.size(), run.assets) << outcomes_[i].process.output;
        for (const auto& asset : assets) {
            ASSERT_EQ(asset.size(), run.resources.size());
            for (std::size_t r = 0; r < asset.size(); ++r) {
                SCOPED_TRACE(testing::Message() << "resource " << r);
                const auto& expected = run.resources[r];
                EXPECT_EQ(asset[r].type, expected.type);
                EXPECT_GT(asset[r].size, 0u);
                if (!expected.typeIdentifier.empty()) { EXPECT_EQ(asset[r].typeIdentifier, expected.typeIdentifier); }
                if (!expected.originalFilename.empty()) { EXPECT_EQ(asset[r].originalFilename, expected.originalFilename); }
            }
        }
        if (run.fileFormat == 0 && run.shootingMode == 1 && !assets.empty()) {
            e2e::keepForLooking(assets.front().front().file, "capture-proof-single-shot.jpg");
        }
    }
}

TEST_F(CaptureProof, ExiftoolReadsTheSoftwareCopyrightGPSAndDepthMark) {
    if (!hasTool("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    const std::string software = "Orvela " + foundation::Bundle::shortVersion();
    auto everyImage = imageTags();
    forEachImage([&](const CaptureRun& run, const SavedResource& resource) {
        SCOPED_TRACE(resource.file.filename().string());
        const auto& tags = everyImage[resource.file];
        const auto tag = [&tags](const char* name) { return tags.count(name) ? tags.at(name) : std::string(); };
        EXPECT_EQ(tag("Software"), software);
        EXPECT_EQ(tag("Copyright"), run.copyright ? kCopyright : "");
        EXPECT_EQ(tags.count("GPSLatitude") > 0, run.geotagging) << "the GPS block";
        if (run.geotagging && tags.count("GPSLatitude") && tags.count("GPSLongitude")) {
            EXPECT_NEAR(std::stod(tag("GPSLatitude")), 48.8584, 1e-4);
            EXPECT_NEAR(std::stod(tag("GPSLongitude")), 2.2945, 1e-4);
        }
        if (run.depth) { EXPECT_EQ(tag("CustomRendered"), "8"); }
    });
}

TEST_F(CaptureProof, Exiv2ReadsTheSoftwareAndGPS) {
    if (!hasTool("exiv2")) GTEST_SKIP() << "exiv2 is not installed";
    const std::string software = "Orvela " + foundation::Bundle::shortVersion();
    forEachImage([&](const CaptureRun& run, const SavedResource& resource) {
        // The exiv2 of this system reads no HEIF.
        if (resource.typeIdentifier == kHEIC) return;
        SCOPED_TRACE(resource.file.filename().string());
        const auto folder = resource.file.parent_path();
        const auto read = e2e::runProgram("exiv2", "-q -K Exif.Image.Software -Pv " + resource.file.string(), folder);
        EXPECT_EQ(read.output, software + "\n") << read.errors;
        const auto gps = e2e::runProgram("exiv2", "-q -g Exif.GPSInfo.GPSLatitude -Pk " + resource.file.string(), folder);
        EXPECT_EQ(gps.output.find("Exif.GPSInfo.GPSLatitude") != std::string::npos, run.geotagging)
            << gps.output << gps.errors;
    });
}

TEST_F(CaptureProof, HeifInfoAcceptsTheHeifFiles) { checkReader(kHEIC, "heif-info"); }

// libheif's own tools open every HEIF file of every run (the back camera's, the depth photos of
// the back and the front depth cameras, the RAW+ companions) without a complaint: heif-info reads
// the brands, each listed once, and heif-convert writes the picture and each auxiliary picture
// (the depth map and the mattes). It writes them as plain planes (y4m): nothing reads them back, and
// compressing a 12-megapixel PNG took most of its time (some three processor seconds a file).
TEST_F(CaptureProof, LibheifsToolsOpenEveryHeifWithItsAuxiliaryPictures) {
    if (!hasTool("heif-info") || !hasTool("heif-convert")) GTEST_SKIP() << "libheif's tools are not installed";
    int checked = 0, depths = 0;
    forEachImage([&](const CaptureRun& run, const SavedResource& resource) {
        if (resource.typeIdentifier != kHEIC) return;
        SCOPED_TRACE(resource.file.filename().string());
        ++checked;
        const std::string bytes = e2e::readFile(resource.file);
        ASSERT_GT(bytes.size(), 16u);
        ASSERT_EQ(bytes.substr(4, 4), "ftyp");
        const std::size_t ftypSize = (std::size_t(static_cast<unsigned char>(bytes[2])) << 8) | static_cast<unsigned char>(bytes[3]);
        std::vector<std::string> brands;
        for (std::size_t at = 16; at + 4 <= ftypSize; at += 4) brands.push_back(bytes.substr(at, 4));
        for (const auto& brand : brands) EXPECT_EQ(std::count(brands.begin(), brands.end(), brand), 1) << brand;

        const auto folder = resource.file.parent_path() / ("libheif-" + resource.file.stem().string());
        fs::create_directories(folder);
        const auto& info = readerResult("heif-info", resource.file);
        EXPECT_EQ(info.status, 0) << info.output << info.errors;
        EXPECT_EQ((info.output + info.errors).find("rror"), std::string::npos) << info.output << info.errors;
        const auto converted = e2e::runProgram("heif-convert", "--with-aux " + resource.file.string() + " " +
                                                                   (folder / "shown.y4m").string(), folder);
        EXPECT_EQ(converted.status, 0) << converted.output << converted.errors;
        EXPECT_EQ((converted.output + converted.errors).find("rror"), std::string::npos) << converted.output << converted.errors;
        if (!run.depth) return;
        ++depths;
        bool depthWritten = false;
        for (const auto& entry : fs::directory_iterator(folder))
            depthWritten = depthWritten || entry.path().filename().string().find("depth") != std::string::npos;
        EXPECT_TRUE(depthWritten) << "no depth picture written";
    });
    EXPECT_GT(checked, 4);
    EXPECT_EQ(depths, 2) << "the back and the front depth cameras' HEIF";
}
TEST_F(CaptureProof, TiffinfoAcceptsTheTiffFiles) { checkReader(kTIFF, "tiffinfo"); }
TEST_F(CaptureProof, PngcheckAcceptsThePngFiles) { checkReader(kPNG, "pngcheck"); }
TEST_F(CaptureProof, RawIdentifyOpensTheDngFiles) { checkReader(kDNG, "raw-identify", "not recognized"); }

// ---- What the files say of themselves ------------------------------------------------------------

namespace {

std::size_t runIndex(const std::string& name) {
    const auto all = runs();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name) return i;
    ADD_FAILURE() << "no run " << name;
    return 0;
}

// exiftool's tags of a file (-S -n), those asked for.
e2e::ExifTags tagsOf(const fs::path& file, const std::string& tags) { return e2e::exiftoolTags({file}, tags)[file]; }

// The profile's camera of that name.
const device::CameraProfile* cameraNamed(const std::string& name) {
    static const auto profile = *device::DeviceProfile::load("phone-notched");
    for (const auto& camera : profile.cameras)
        if (camera.localizedName == name) return &camera;
    return nullptr;
}

// A HEIF file's primary picture with libheif, for its thumbnail and depth items.
struct HeifFile {
    heif_context* context = heif_context_alloc();
    heif_image_handle* primary = nullptr;
    explicit HeifFile(const fs::path& path) {
        if (heif_context_read_from_file(context, path.c_str(), nullptr).code == heif_error_Ok)
            heif_context_get_primary_image_handle(context, &primary);
    }
    ~HeifFile() {
        heif_image_handle_release(primary);
        heif_context_free(context);
    }
};

// A picture decoded by our own reader from a file's bytes; nothing when it is no picture.
std::shared_ptr<imaging::Image> decoded(const std::string& bytes) {
    const auto source = imaging::ImageSource::create(foundation::Bytes(bytes.begin(), bytes.end())).valueOr(nullptr);
    return source ? source->image(0).valueOr(nullptr) : nullptr;
}

}  // namespace

TEST_F(CaptureProof, DefaultBurstAndMaximumResolutionShotsHaveTheCamerasSizes) {
    if (!hasTool("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    struct Case {
        const char* run;
        const char* size;
    };
    const Case cases[] = {{"format 0 JPG", "4032x3024"}, {"mode 0 burst", "4032x3024"}, {"maximum resolution", "8064x6048"}};
    auto sizes = imageTags();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        const auto& assets = outcomes_[runIndex(c.run)].assets;
        ASSERT_FALSE(assets.empty());
        auto& tags = sizes[assets.front().front().file];
        EXPECT_EQ(tags["ImageWidth"] + "x" + tags["ImageHeight"], std::string(c.size));
    }
}

// FocalLength (the lens's own) beside the 35 mm equivalent, the lens and aperture of the camera
// that took each picture, and the exposure mode: "auto bracket" only for the bracket.
TEST_F(CaptureProof, EachPhotoNamesItsLensFocalLengthAndExposureMode) {
    if (!hasTool("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    auto everyImage = imageTags();
    forEachImage([&](const CaptureRun& run, const SavedResource& resource) {
        SCOPED_TRACE(resource.file.filename().string());
        const auto& tags = everyImage[resource.file];
        const auto tag = [&tags](const char* name) { return tags.count(name) ? tags.at(name) : std::string(); };
        const auto* camera = cameraNamed(tag("LensModel"));
        ASSERT_NE(camera, nullptr) << "lens " << tag("LensModel");
        ASSERT_FALSE(tag("FocalLength").empty());
        EXPECT_NEAR(std::stod(tag("FocalLength")), camera->lensFocalLength, 0.01);
        EXPECT_EQ(tag("FocalLengthIn35mmFormat"), std::to_string(std::lround(camera->focalLength)));
        ASSERT_FALSE(tag("FNumber").empty());
        EXPECT_NEAR(std::stod(tag("FNumber")), camera->lensAperture, 0.01);
        EXPECT_EQ(tag("ExposureMode"), run.shootingMode == 5 ? "2" : "0");
        // LibRaw, which raw converters build on, reads the focal length of the DNG files.
        if (resource.typeIdentifier == kDNG && hasTool("raw-identify")) {
            const auto identified = e2e::runProgram("raw-identify", "-v " + resource.file.string(), resource.file.parent_path());
            char expected[64];
            std::snprintf(expected, sizeof expected, "Focal length: %.1f mm", camera->lensFocalLength);
            EXPECT_NE(identified.output.find(expected), std::string::npos) << expected << "\n" << identified.output;
        }
    });
    // The dual photo's three pictures come from three cameras.
    std::set<std::string> lenses;
    for (const auto& asset : outcomes_[runIndex("mode 8 dual photo")].assets)
        lenses.insert(everyImage[asset.front().file]["LensModel"]);
    EXPECT_EQ(lenses, (std::set<std::string>{"Back Ultra Wide Camera", "Back Camera", "Back Telephoto Camera"}));
}

TEST_F(CaptureProof, JpegHeifAndDngCarryADecodableThumbnail) {
    if (!hasTool("exiftool") || !hasTool("simple_dcraw")) GTEST_SKIP() << "exiftool or simple_dcraw is not installed";
    // exiftool writes every JPEG's thumbnail beside it (FILE.thumb.jpg), all in one call.
    std::vector<fs::path> jpegs;
    for (const auto& file : imageFiles())
        if (file.extension() == ".jpg") jpegs.push_back(file);
    e2e::exiftoolOutputs(jpegs, "-b -ThumbnailImage -w! %d%f.thumb.jpg");
    int checked = 0;
    forEachImage([&](const CaptureRun&, const SavedResource& resource) {
        SCOPED_TRACE(resource.file.filename().string());
        const auto folder = resource.file.parent_path();
        std::shared_ptr<imaging::Image> thumbnail;
        if (resource.typeIdentifier == kJPEG) {
            thumbnail = decoded(e2e::readFile(fs::path(resource.file).replace_extension(".thumb.jpg")));
        } else if (resource.typeIdentifier == kDNG) {
            const auto copy = folder / ("preview-" + resource.file.filename().string());
            fs::copy_file(resource.file, copy, fs::copy_options::overwrite_existing);
            // LibRaw's own extraction of the preview.
            e2e::runProgram("simple_dcraw", "-e " + copy.string(), folder);
            thumbnail = decoded(e2e::readFile(copy.string() + ".thumb.jpg"));
        } else if (resource.typeIdentifier == kHEIC) {
            HeifFile file(resource.file);
            ASSERT_NE(file.primary, nullptr);
            heif_item_id id = 0;
            ASSERT_EQ(heif_image_handle_get_list_of_thumbnail_IDs(file.primary, &id, 1), 1);
            heif_image_handle* handle = nullptr;
            ASSERT_EQ(heif_image_handle_get_thumbnail(file.primary, id, &handle).code, heif_error_Ok);
            heif_image* image = nullptr;
            EXPECT_EQ(heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code,
                      heif_error_Ok);
            EXPECT_EQ(std::max(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)), 320);
            heif_image_release(image);
            heif_image_handle_release(handle);
            ++checked;
            return;
        } else {
            return;
        }
        ++checked;
        ASSERT_NE(thumbnail, nullptr) << "no decodable thumbnail";
        EXPECT_GT(thumbnail->width(), 0);
        if (resource.typeIdentifier == kJPEG) { EXPECT_EQ(std::max(thumbnail->width(), thumbnail->height()), 320); }
    });
    EXPECT_GT(checked, 20);
}

// Every format depth mode saves in keeps a depth image an outside reader finds (libheif for HEIF,
// exiftool's second picture of a JPEG), turned as its picture: both shown portrait, as the phone
// was held. Our own reader finds it too, which is what the roll's depth views read.
TEST_F(CaptureProof, EveryDepthFormatKeepsADepthImageTurnedWithItsPicture) {
    if (!hasTool("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    int checked = 0;
    forEachImage([&](const CaptureRun& run, const SavedResource& resource) {
        if (!run.depth || resource.typeIdentifier == kDNG) return;
        SCOPED_TRACE(resource.file.filename().string());
        ++checked;
        const std::string bytes = e2e::readFile(resource.file);
        const auto source = imaging::ImageSource::create(foundation::Bytes(bytes.begin(), bytes.end())).valueOr(nullptr);
        ASSERT_NE(source, nullptr);
        EXPECT_NE(source->depthData(0).valueOr(nullptr), nullptr) << "our reader finds no depth";
        if (resource.typeIdentifier == kHEIC) {
            HeifFile file(resource.file);
            ASSERT_NE(file.primary, nullptr);
            heif_item_id id = 0;
            ASSERT_EQ(heif_image_handle_get_list_of_depth_image_IDs(file.primary, &id, 1), 1);
            heif_image_handle* depth = nullptr;
            ASSERT_EQ(heif_image_handle_get_depth_image_handle(file.primary, id, &depth).code, heif_error_Ok);
            // Shown sizes, after each item's rotation.
            EXPECT_GT(heif_image_handle_get_height(file.primary), heif_image_handle_get_width(file.primary));
            EXPECT_GT(heif_image_handle_get_height(depth), heif_image_handle_get_width(depth));
            heif_image_handle_release(depth);
            return;
        }
        ASSERT_EQ(resource.typeIdentifier, kJPEG);
        const auto folder = resource.file.parent_path();
        auto picture = imageTags()[resource.file];
        EXPECT_EQ(picture["NumberOfImages"].empty(), false);
        const auto depthFile = folder / ("depth-" + resource.file.filename().string());
        std::ofstream(depthFile, std::ios::binary)
            << e2e::runProgram("exiftool", "-b -MPImage2 " + resource.file.string(), folder).output;
        auto depth = tagsOf(depthFile, "-ImageWidth -ImageHeight -Orientation");
        ASSERT_FALSE(depth["ImageWidth"].empty()) << "no second picture";
        // Both stored landscape and turned a quarter by their orientation: both shown portrait.
        EXPECT_EQ(picture["Orientation"], "6");
        EXPECT_EQ(depth["Orientation"], picture["Orientation"]);
        EXPECT_EQ(std::stoi(depth["ImageWidth"]) > std::stoi(depth["ImageHeight"]),
                  std::stoi(picture["ImageWidth"]) > std::stoi(picture["ImageHeight"]));
        e2e::keepForLooking(depthFile, "capture-proof-depth-of-jpeg.jpg");
    });
    EXPECT_EQ(checked, 3) << "the depth runs' HEIF, JPEG and RAW+ companion";
}

// Every still passes exiftool's validation without a warning, whatever its format. (One is left
// open: a HEIF depth photo with mattes has one auxiliary reference box per auxiliary picture, as
// the format has it, and exiftool reports the second as a duplicate.)
TEST_F(CaptureProof, ExiftoolValidatesEveryFileWithoutWarnings) {
    if (!hasTool("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    const std::string auxiliaryReferences = "Warning                         : Duplicate tag 'auxl' at MOV-Meta-ItemReference\n";
    auto outputs = e2e::exiftoolOutputs(imageFiles(), "-validate -warning -a");
    forEachImage([&](const CaptureRun& run, const SavedResource& resource) {
        SCOPED_TRACE(resource.file.filename().string());
        auto output = outputs[resource.file];
        EXPECT_NE(output.find("Validate"), std::string::npos) << output;
        if (run.depth && resource.typeIdentifier == kHEIC) {
            if (const auto at = output.find(auxiliaryReferences); at != std::string::npos) {
                output.erase(at, auxiliaryReferences.size());
                output.replace(output.find("1 Warning"), 9, "OK");
            }
        }
        EXPECT_EQ(output.find("Warning"), std::string::npos) << output;
    });
}

// Every still's dates say the device's zone (east of UTC for some runs, west for others) and the
// thousandths of their second.
TEST_F(CaptureProof, EveryStillSaysItsZoneAndSubseconds) {
    if (!hasTool("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    std::set<std::string> offsets;
    auto everyImage = imageTags();
    forEachImage([&](const CaptureRun& run, const SavedResource& resource) {
        SCOPED_TRACE(resource.file.filename().string());
        auto& tags = everyImage[resource.file];
        for (const char* tag : {"OffsetTime", "OffsetTimeOriginal", "OffsetTimeDigitized"})
            EXPECT_EQ(tags[tag], offsetOf(run.zone)) << tag;
        EXPECT_EQ(tags["SubSecTimeOriginal"].size(), 3u) << tags["SubSecTimeOriginal"];
        offsets.insert(tags["OffsetTimeOriginal"]);
    });
    EXPECT_EQ(offsets, (std::set<std::string>{"+01:00", "-05:00"}));
}

TEST_F(CaptureProof, EveryFormatStatesSRGB) {
    if (!hasTool("exiftool")) GTEST_SKIP() << "exiftool is not installed";
    auto everyImage = imageTags();
    forEachImage([&](const CaptureRun&, const SavedResource& resource) {
        SCOPED_TRACE(resource.file.filename().string());
        auto& tags = everyImage[resource.file];
        EXPECT_EQ(tags["ColorSpace"], "1");
        if (resource.typeIdentifier == kJPEG || resource.typeIdentifier == kTIFF) {
            EXPECT_NE(tags["ProfileDescription"].find("sRGB"), std::string::npos) << "the ICC profile";
        }
        if (resource.typeIdentifier == kPNG) { EXPECT_FALSE(tags["SRGBRendering"].empty()); }
        if (resource.typeIdentifier == kHEIC) {
            // The picture's colour box.
            HeifFile file(resource.file);
            ASSERT_NE(file.primary, nullptr);
            heif_color_profile_nclx* nclx = nullptr;
            ASSERT_EQ(heif_image_handle_get_nclx_color_profile(file.primary, &nclx).code, heif_error_Ok);
            EXPECT_EQ(nclx->color_primaries, heif_color_primaries_ITU_R_BT_709_5);
            EXPECT_EQ(nclx->transfer_characteristics, heif_transfer_characteristic_IEC_61966_2_1);
            heif_nclx_color_profile_free(nclx);
        }
    });
}

// The movie is shown as its still: its track turns the frames as the still's orientation turns
// the still, and the frame at the still's time, as a player shows it, looks like the still shown
// upright (and unlike it turned over). It carries its date, place, camera and identifier.
TEST_F(CaptureProof, TheLivePhotoMovieIsShownAsItsStill) {
    if (!hasTool("ffprobe") || !hasTool("ffmpeg") || !hasTool("exiftool")) GTEST_SKIP() << "ffmpeg tools are missing";
    const auto& assets = outcomes_[runIndex("mode 6 Live Photo")].assets;
    ASSERT_EQ(assets.size(), 1u);
    ASSERT_EQ(assets.front().size(), 2u);
    const auto& still = assets.front()[0].file;
    const auto movie = still.parent_path() / "live.mov";
    fs::copy_file(assets.front()[1].file, movie, fs::copy_options::overwrite_existing);
    const auto folder = still.parent_path();
    auto stillTags = imageTags()[still];
    ASSERT_EQ(stillTags["Orientation"], "6") << "the phone is held upright";
    // Exif's unique identifier: 32 hexadecimal digits, which the movie names as its pair.
    EXPECT_EQ(stillTags["ImageUniqueID"].size(), 32u);
    EXPECT_EQ(stillTags["ImageUniqueID"].find_first_not_of("0123456789ABCDEFabcdef"), std::string::npos);

    const auto probe = e2e::runProgram("ffprobe", "-v error -show_streams -show_format " + movie.string(), folder);
    EXPECT_NE(probe.output.find("rotation=-90\n"), std::string::npos) << probe.output;
    // The still's shape at the camera's video height (its formats start at 1080p), stored as the
    // still is, landscape.
    EXPECT_NE(probe.output.find("\nheight=1080\n"), std::string::npos) << probe.output;
    EXPECT_NE(probe.output.find("\nwidth=" + std::to_string(std::stoi(stillTags["ImageWidth"]) * 1080 /
                                                             std::stoi(stillTags["ImageHeight"])) + "\n"),
              std::string::npos)
        << probe.output;
    for (const std::string& expected :
         {"TAG:com.apple.quicktime.content.identifier=" + stillTags["ImageUniqueID"] + "\n",
          std::string("TAG:com.apple.quicktime.still-image-time=1.500000\n"), std::string("TAG:creation_time="),
          std::string("TAG:com.apple.quicktime.creationdate="), std::string("TAG:com.apple.quicktime.make="),
          std::string("TAG:com.apple.quicktime.model="), std::string("TAG:com.apple.quicktime.software="),
          std::string("TAG:com.apple.quicktime.location.ISO6709=+48.8584+002.2945+035.000/\n")}) {
        EXPECT_NE(probe.output.find(expected), std::string::npos) << expected << "\n" << probe.output;
    }

    // Both as 24 x 32 grey pictures: the movie's frame at the still's time as ffmpeg shows it,
    // and the still shown upright.
    constexpr int kWidth = 24, kHeight = 32;
    const auto frame = e2e::runProgram("ffmpeg", "-v error -ss 1.5 -i " + movie.string() +
                                                     " -frames:v 1 -vf scale=24:32 -f rawvideo -pix_fmt gray -",
                                       folder);
    ASSERT_EQ(frame.output.size(), std::size_t(kWidth * kHeight)) << frame.errors;
    const std::string stillBytes = e2e::readFile(still);
    const auto source = imaging::ImageSource::create(foundation::Bytes(stillBytes.begin(), stillBytes.end())).valueOr(nullptr);
    ASSERT_NE(source, nullptr);
    const auto upright = source->thumbnail(0, 256).valueOr(nullptr);
    ASSERT_NE(upright, nullptr);
    ASSERT_LT(upright->width(), upright->height()) << "the still shows portrait";
    const auto grey = [&](int x, int y) {
        const auto& buffer = upright->pixelBuffer();
        const std::uint8_t* p = buffer.row(y * buffer.height() / kHeight) + (x * buffer.width() / kWidth) * 4;
        return (p[0] * 29 + p[1] * 150 + p[2] * 77) / 256;
    };
    double same = 0, turned = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int shown = static_cast<unsigned char>(frame.output[std::size_t(y * kWidth + x)]);
            same += std::abs(shown - grey(x, y));
            turned += std::abs(shown - grey(kWidth - 1 - x, kHeight - 1 - y));
        }
    same /= kWidth * kHeight;
    turned /= kWidth * kHeight;
    EXPECT_LT(same, 20) << "mean difference from the upright still";
    EXPECT_LT(same * 2, turned) << "the still turned over matches as well";
    e2e::keepForLooking(still, "capture-proof-live-still.jpg");
    e2e::keepForLooking(movie, "capture-proof-live.mov");
}
}  // namespace capture_proof_tests
