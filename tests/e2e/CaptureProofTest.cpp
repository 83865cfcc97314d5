// One capture in each file format and in each shooting mode, taken by script on the default
// device profile the way a person would take it (the hardware capture button), then read back
// from the photo library under --home: the assets and resources each capture leaves, and the
// files themselves through outside readers (exiftool, exiv2, heif-info, tiffinfo, pngcheck,
// raw-identify): the software tag, the copyright, the GPS block only while geotagging is on, and
// the custom-rendered mark of depth photos.
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/Bundle.h"
#include "platform/photos/Library.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using photos::ResourceType;

constexpr const char* kCopyright = "Jo Doe 2026";
constexpr const char* kJPEG = "public.jpeg";
constexpr const char* kHEIC = "public.heic";
constexpr const char* kTIFF = "public.tiff";
constexpr const char* kPNG = "public.png";
constexpr const char* kDNG = "com.adobe.raw-image";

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
};

ExpectedResource photoOf(const char* type) { return {ResourceType::photo, type}; }

// How long a capture may take to reach the library after the press (and its countdown): far more
// than it needs, as the runs share the machine.
constexpr double kSaveWait = 60;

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
        {"format 1 JPG HI", 1, 1, {}, "", kSaveWait, 1, still(kJPEG)},
        {"format 2 TIFF", 2, 1, {}, "", kSaveWait, 1, still(kTIFF)},
        {"format 3 PNG", 3, 1, {}, "", kSaveWait, 1, still(kPNG)},
        {"format 4 RAW", 4, 1, {}, "", kSaveWait, 1, still(kDNG)},
        {"format 5 RAW+", 5, 1, {}, "", kSaveWait, 1, withRaw(kHEIC)},
        {"format 6 HEIF", 6, 1, {}, "", kSaveWait, 1, still(kHEIC)},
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
        {"mode 8 dual photo", 0, 8, {triple}, "", kSaveWait, 3, still(kJPEG)},
        // Geotagging off (read again on the way back to the foreground) and no copyright set.
        {"geotagging off, no copyright", 0, 1, {"QuickSettingsGeoLocationOn=0"},
         "state background\nwait 0.3\nstate active\nwait 1\n", kSaveWait, 1, still(kJPEG), false, false},
    };
}

std::string arguments(const CaptureRun& run, const fs::path& home) {
    std::ostringstream text;
    text << "--setting exposureScreenVisited=true --setting isoScreenVisited=true --setting focusScreenVisited=true --setting wbScreenVisited=true --headless --home " << home << " --camera-access granted --location 48.8584,2.2945,35"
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

// "Tag: value" lines of exiftool -S.
std::map<std::string, std::string> exiftoolTags(const fs::path& file, const fs::path& folder) {
    const auto result = e2e::runProgram("exiftool", "-S -n -Software -Copyright -GPSLatitude -GPSLongitude "
                                                    "-CustomRendered " + file.string(), folder);
    std::map<std::string, std::string> tags;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(": ");
        if (colon != std::string::npos) tags[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return tags;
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

// The files the library keeps for its assets.
std::size_t savedFiles(const fs::path& home) {
    std::error_code error;
    const auto originals = home / "data" / "photos" / "originals";
    if (!fs::exists(originals, error)) return 0;
    std::size_t count = 0;
    for (auto entry = fs::recursive_directory_iterator(originals, error); !error && entry != fs::recursive_directory_iterator();
         entry.increment(error)) {
        if (entry->is_regular_file(error)) ++count;
    }
    return count;
}

// Runs the application with its commands on standard input: once its camera screen is set up, the
// shutter press; then, once the library holds every file the capture should leave (or after
// `wait` seconds), a second for the capture's last steps, and quit.
Outcome runAndRead(const CaptureRun& run, const fs::path& folder) {
    fs::create_directories(folder);
    const auto home = folder / "home";
    const std::string command = std::string(ORVELA_EXECUTABLE) + " " + arguments(run, home) + " >" +
                                (folder / "stdout.txt").string() + " 2>" + (folder / "stderr.txt").string();
    Outcome outcome;
    FILE* input = ::popen(command.c_str(), "w");
    if (!input) return outcome;
    // The capture buttons work once the camera screen is set up (the session starts before).
    const auto setUpBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (e2e::readFile(folder / "stdout.txt").find("setupViews\n") == std::string::npos &&
           std::chrono::steady_clock::now() < setUpBy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Two seconds more for the first location fix to reach the GPS dictionary.
    const std::string press = "wait 2\n" + run.beforePress + "button capture-secondary\n";
    std::fputs(press.c_str(), input);
    std::fflush(input);
    const std::size_t expected = run.assets * run.resources.size();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(run.wait);
    while (savedFiles(home) < expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::fputs("wait 1\nquit\n", input);
    std::fflush(input);
    const int raw = ::pclose(input);
    outcome.process.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.process.output = e2e::readFile(folder / "stdout.txt");
    outcome.process.errors = e2e::readFile(folder / "stderr.txt");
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
            const auto bytes = library->resourceData(resource);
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
        constexpr std::size_t kAtOnce = 4;
        std::vector<std::pair<std::size_t, std::future<Outcome>>> running;
        std::size_t next = 0;
        while (next < all.size() || !running.empty()) {
            while (next < all.size() && running.size() < kAtOnce) {
                const auto index = next++;
                const auto folder = scratch_ / ("run-" + std::to_string(index));
                running.emplace_back(index, std::async(std::launch::async, [run = all[index], folder] {
                                         return runAndRead(run, folder);
                                     }));
            }
            auto& first = running.front();
            outcomes_[first.first] = first.second.get();
            running.erase(running.begin());
        }
        for (std::size_t i = 0; i < all.size(); ++i) readLibrary(outcomes_[i], scratch_ / ("run-" + std::to_string(i)));
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!scratch_.empty()) fs::remove_all(scratch_, ignored);
        outcomes_.clear();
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

    // The format's own reader takes every file of that type.
    static void checkReader(const char* typeIdentifier, const std::string& tool, const std::string& rejection = "") {
        if (!hasTool(tool)) GTEST_SKIP() << tool << " is not installed";
        int checked = 0;
        forEachImage([&](const CaptureRun&, const SavedResource& resource) {
            if (resource.typeIdentifier != typeIdentifier) return;
            ++checked;
            const auto folder = resource.file.parent_path() / (tool + "-check");
            fs::create_directories(folder);
            const auto result = e2e::runProgram(tool, resource.file.string(), folder);
            EXPECT_EQ(result.status, 0) << resource.file << "\n" << result.output << result.errors;
            if (!rejection.empty()) {
                EXPECT_EQ(result.output.find(rejection), std::string::npos) << result.output;
            }
        });
        EXPECT_GT(checked, 0) << "no file of type " << typeIdentifier;
    }

    static fs::path scratch_;
    static std::vector<Outcome> outcomes_;
};

fs::path CaptureProof::scratch_;
std::vector<Outcome> CaptureProof::outcomes_;

TEST_F(CaptureProof, EveryRunEndsCleanly) {
    const auto all = runs();
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name);
        EXPECT_EQ(outcomes_[i].process.status, 0) << outcomes_[i].process.errors;
        EXPECT_EQ(outcomes_[i].process.output.find("Error"), std::string::npos) << outcomes_[i].process.output;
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
    forEachImage([&](const CaptureRun& run, const SavedResource& resource) {
        SCOPED_TRACE(resource.file.filename().string());
        const auto tags = exiftoolTags(resource.file, resource.file.parent_path());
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
TEST_F(CaptureProof, TiffinfoAcceptsTheTiffFiles) { checkReader(kTIFF, "tiffinfo"); }
TEST_F(CaptureProof, PngcheckAcceptsThePngFiles) { checkReader(kPNG, "pngcheck"); }
TEST_F(CaptureProof, RawIdentifyOpensTheDngFiles) { checkReader(kDNG, "raw-identify", "not recognized"); }
