// The photo capture delegate between the photo output and the photo library: which closure each
// callback reaches, which photo sets the thumbnail, and that every capture completes exactly once
// and leaves no temporary file, whatever fails on the way (processing, the movie, the end of the
// capture, the save, the library's access).
//
// The test plays the photo output, handing the delegate photos made here.
#include "tests/support/LogCapture.h"
#include "capture/BracketCaptureDelegate.h"
#include "capture/PhotoCaptureDelegate.h"
#include "capture/PhotoEncodingPipeline.h"
#include "capture/PhotoLibrarySaving.h"

#include "platform/ui/Device.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/Photo.h"
#include "platform/capture/PhotoBracketSettings.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Session.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/Codec.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/photos/Library.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace photo_capture_delegate_tests {

namespace fs = std::filesystem;
using foundation::ValueDictionary;
using photos::AuthorizationStatus;

namespace {

constexpr const char* kJPEG = "public.jpeg";
constexpr const char* kTIFF = "public.tiff";
constexpr const char* kDNG = "com.adobe.raw-image";

// The first bytes of a movie file, enough for the library to take it as one.
constexpr std::string_view kMovie(
    "\0\0\0\x0c"
    "ftypqt  \1\2\3",
    15);

std::shared_ptr<imaging::PixelBuffer> pixels(int width, int height, imaging::PixelFormat format) {
    auto buffer = imaging::PixelBuffer::make(width, height, format);
    for (std::size_t i = 0; i < buffer->size(); ++i) buffer->data()[i] = static_cast<std::uint8_t>(i * 13 % 251);
    return buffer;
}

std::shared_ptr<const capture::Photo> makePhoto(const std::string& fileType, int photoCount, int expected,
                                                int width = 32, int height = 24) {
    capture::Photo::Contents contents;
    contents.isRawPhoto = fileType == kDNG;
    contents.fileType = fileType;
    contents.pixels = contents.isRawPhoto ? pixels(width, height, imaging::PixelFormat::bayer16)
                                          : pixels(width, height, imaging::PixelFormat::bgra8);
    contents.metadata = ValueDictionary{{imaging::property::orientation, 1}};
    contents.preview = pixels(8, 6, imaging::PixelFormat::bgra8);
    contents.photoCount = photoCount;
    contents.resolvedSettings.expectedPhotoCount = expected;
    return std::make_shared<const capture::Photo>(std::move(contents));
}

// One photo the output delivers: its file type, or a processing error; its size.
struct Delivery {
    std::string fileType;
    bool fails = false;
    int width = 32;
    int height = 24;
};

enum class Movie { none, written, failed };

struct Script {
    int fileFormat = 0;
    int photoCount = 1;
    std::vector<Delivery> photos = {};
    Movie movie = Movie::none;
    bool captureFails = false;
    // The library refuses the saves when they run (its access is withdrawn meanwhile).
    bool saveFails = false;
    AuthorizationStatus status = AuthorizationStatus::authorized;
    // What the user answers when asked.
    AuthorizationStatus answer = AuthorizationStatus::authorized;
    capture::ResolvedPhotoSettings resolved = {};
    // Files written while the photos are delivered fail past their first kilobyte (a full disk).
    bool writesFail = false;
    // Another program holds the library's index while the photos are saved, and lets go of it
    // once the capture has completed.
    bool indexHeld = false;
};

struct Outcome {
    int completions = 0;
    std::vector<std::size_t> resourcesPerAsset;
    std::string output;
    // The delegate's closures, in the order called.
    std::vector<std::string> events;
    // New files left in the temporary folder.
    std::set<std::string> leftovers;
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
};

class PhotoCaptureDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("orvela-delegate-" + foundation::UUID::random().string());
        freshLibrary();
    }
    // Each capture of a test saves into an empty library of its own.
    void freshLibrary() {
        device::DeviceStorage::setDataFolder(root / foundation::UUID::random().string());
        photos::Library::resetShared();
        library = photos::Library::shared();
    }
    void TearDown() override {
        // A library opened after this test (by work it left queued, or by the next test before it
        // sets a folder of its own) goes to the process's temporary folder, not back into this one.
        device::DeviceStorage::setDataFolder({});
        photos::Library::resetShared();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    static std::set<std::string> stagedFiles() {
        std::set<std::string> names;
        for (const auto& name : foundation::FileSystem::list(foundation::FileSystem::temporaryDirectory())
                                    .valueOr(std::vector<std::string>{}))
            names.insert(name);
        return names;
    }

    // Plays the output's callbacks in their order and waits until the capture has completed and
    // the library has nothing left to do.
    Outcome play(const Script& script) {
        freshLibrary();
        library->setAuthorizationStatus(script.status);
        library->setRequestAnswer(script.answer);
        const std::set<std::string> before = stagedFiles();
        Outcome outcome;
        std::mutex mutex;
        std::promise<void> done;
        const auto record = [&](std::string event) {
            const std::lock_guard lock(mutex);
            outcome.events.push_back(std::move(event));
        };
        CaptureRequest request;
        request.settings = capture::PhotoSettings::make();
        request.fileFormatNumber = file_format::fromNumber(script.fileFormat);
        request.photoCount = script.photoCount;
        request.softwareKeyForTiff = "Orvela 1.2.3";
        request.steps.willCapture = [&] { record("animation"); };
        request.steps.livePhoto = [&](bool capturing) { record(capturing ? "live on" : "live off"); };
        request.steps.didCapture = [&] { record("did capture"); };
        request.steps.didFinishProcessing = [&](std::shared_ptr<const imaging::Image> thumbnail) {
            record(thumbnail ? "thumbnail" : "no thumbnail");
        };
        request.steps.completed = [&](CaptureDelegateBase& finished) {
            EXPECT_EQ(file_format::rawValue(finished.fileFormatNumber), script.fileFormat);
            record("completed");
            bool first = false;
            {
                const std::lock_guard lock(mutex);
                first = ++outcome.completions == 1;
            }
            if (first) done.set_value();
        };
        request.steps.processing = [&](bool processing) { record(processing ? "processing on" : "processing off"); };
        auto delegate = std::make_shared<PhotoCaptureDelegate>(request);

        // Holds the library's queue so that the access can be withdrawn before the saves run.
        std::promise<void> release;
        if (script.saveFails) library->performChanges([gate = release.get_future().share()] { gate.wait(); }, {});

        sqlite3* holder = nullptr;
        if (script.indexHeld) {
            EXPECT_EQ(sqlite3_open((library->folder() / "library.sqlite").c_str(), &holder), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }

        testsupport::LogCapture::begin();
        const capture::ResolvedPhotoSettings& resolved = script.resolved;
        delegate->willBeginCapture(nullptr, resolved);
        delegate->willCapturePhoto(nullptr, resolved);
        delegate->didCapturePhoto(nullptr, resolved);
        const auto movie = foundation::URL::fileURL(foundation::FileSystem::temporaryDirectory() /
                                                    (foundation::UUID::random().string() + ".mov"));
        if (script.movie != Movie::none) delegate->didFinishRecordingLivePhotoMovie(nullptr, movie, resolved);
        int count = 0;
        const int expected = static_cast<int>(script.photos.size());
        rlimit savedLimit{};
        auto previousHandler = SIG_DFL;
        if (script.writesFail) {
            EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &savedLimit), 0);
            previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limited = savedLimit;
            limited.rlim_cur = 1000;
            EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        for (const auto& photo : script.photos) {
            ++count;
            if (photo.fails) {
                delegate->didFinishProcessingPhoto(nullptr, nullptr,
                                                   foundation::fail(capture::ErrorCode::unknown, "boom"));
            } else {
                delegate->didFinishProcessingPhoto(nullptr,
                                                   makePhoto(photo.fileType, count, expected, photo.width, photo.height), {});
            }
        }
        if (script.writesFail) {
            ::setrlimit(RLIMIT_FSIZE, &savedLimit);
            std::signal(SIGXFSZ, previousHandler);
        }
        if (script.movie != Movie::none) {
            capture::Outcome written;
            if (script.movie == Movie::written) {
                (void)foundation::FileSystem::writeAtomically(movie.path(), kMovie);
            } else {
                written = foundation::fail(capture::ErrorCode::unknown, "no movie");
            }
            delegate->didFinishProcessingLivePhotoMovie(nullptr, movie, {}, {}, resolved, written);
        }
        delegate->didFinishCapture(
            nullptr, resolved,
            script.captureFails ? capture::Outcome(foundation::fail(capture::ErrorCode::unknown, "lost")) : capture::Outcome());
        // The in-flight table's reference goes; pending saves keep the delegate.
        delegate.reset();
        // The saves are queued once the photos are encoded.
        PhotoEncodingPipeline::shared().waitUntilEmpty();
        if (script.saveFails) {
            library->setAuthorizationStatus(AuthorizationStatus::denied);
            release.set_value();
        }
        EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
        if (holder) {
            // Let go; the library's next try on the clock takes what waited.
            EXPECT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(holder);
            dispatch::Clock::advance(photos::Library::kIndexRetryInterval);
        }
        for (int round = 0; round < 2; ++round) {
            (void)library->performChangesAndWait({});
            dispatch::Queue::global(dispatch::QualityOfService::utility)->wait();
        }
        outcome.output = testsupport::LogCapture::end();

        outcome.status = library->authorizationStatus();
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        for (const auto& asset : library->fetchAssets()) outcome.resourcesPerAsset.push_back(asset.resources().size());
        for (const auto& name : stagedFiles())
            if (!before.contains(name)) outcome.leftovers.insert(name);
        return outcome;
    }

    fs::path root;
    std::shared_ptr<photos::Library> library;
};

capture::ResolvedPhotoSettings resolvedWith(capture::VideoDimensions movie, double processingEnd) {
    capture::ResolvedPhotoSettings resolved;
    resolved.livePhotoMovieDimensions = movie;
    resolved.photoProcessingTimeRange.start = capture::MediaTime::fromSeconds(0.1);
    resolved.photoProcessingTimeRange.duration = capture::MediaTime::fromSeconds(processingEnd - 0.1);
    return resolved;
}

TEST_F(PhotoCaptureDelegateTest, CallbacksReachTheClosuresInOrder) {
    struct Row {
        const char* name;
        Script script;
        std::vector<std::string> events;
    };
    const std::vector<Row> rows = {
        {"single shot, quick processing",
         {.photos = {{kJPEG}}, .resolved = resolvedWith({0, 0}, 0.5)},
         {"animation", "did capture", "processing off", "thumbnail", "completed"}},
        {"slow processing",
         {.photos = {{kJPEG}}, .resolved = resolvedWith({0, 0}, 0.8)},
         {"animation", "processing on", "did capture", "processing off", "thumbnail", "completed"}},
        {"Live Photo",
         {.photos = {{kJPEG}}, .movie = Movie::written, .resolved = resolvedWith({1920, 1080}, 0.2)},
         {"live on", "animation", "did capture", "live off", "processing off", "thumbnail", "completed"}},
        {"dual photo: the second photo sets the thumbnail",
         {.photoCount = 2, .photos = {{kJPEG}, {kJPEG}}},
         {"animation", "did capture", "processing off", "processing off", "thumbnail", "completed"}},
        {"RAW+: the processed companion sets the thumbnail",
         {.fileFormat = 5, .photos = {{kDNG}, {kJPEG}}},
         {"animation", "did capture", "processing off", "processing off", "thumbnail", "completed"}},
        {"RAW only: the RAW photo sets it",
         {.fileFormat = 4, .photos = {{kDNG}}},
         {"animation", "did capture", "processing off", "thumbnail", "completed"}},
        {"TIFF",
         {.fileFormat = 2, .photos = {{kTIFF}}},
         {"animation", "did capture", "processing off", "thumbnail", "completed"}},
        {"a failed photo clears the thumbnail",
         {.photos = {{kJPEG, true}}},
         {"animation", "did capture", "processing off", "no thumbnail", "completed"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto outcome = play(row.script);
        EXPECT_EQ(outcome.events, row.events);
        // The trace line of each photo that arrived whole, none for a failed one.
        const auto arrived = std::count_if(row.script.photos.begin(), row.script.photos.end(),
                                           [](const auto& photo) { return !photo.fails; });
        std::size_t traces = 0;
        for (auto at = outcome.output.find("didFinishProcessingPhoto\n"); at != std::string::npos;
             at = outcome.output.find("didFinishProcessingPhoto\n", at + 1))
            ++traces;
        EXPECT_EQ(traces, static_cast<std::size_t>(arrived)) << outcome.output;
    }
}

// A capture whose settings resolved to a deferred proxy of some size saves its RAW-only still as a
// proxy; a proxy without a width or a height is no proxy. A processed photo is always a photo.
TEST_F(PhotoCaptureDelegateTest, TheStillIsSavedAsAProxyOnlyWhenTheProxyHasASize) {
    ASSERT_TRUE(ui::Device::current()->isSystemVersionAtLeast(17));
    struct Row {
        int fileFormat;
        const char* fileType;
        capture::VideoDimensions proxy;
        photos::ResourceType type;
    };
    for (const auto& row : {Row{4, kDNG, {4032, 3024}, photos::ResourceType::photoProxy},
                            Row{4, kDNG, {4032, 0}, photos::ResourceType::photo},
                            Row{4, kDNG, {0, 0}, photos::ResourceType::photo},
                            Row{0, kJPEG, {4032, 3024}, photos::ResourceType::photo}}) {
        SCOPED_TRACE(testing::Message() << row.fileType << " " << row.proxy.width << "x" << row.proxy.height);
        capture::ResolvedPhotoSettings resolved;
        resolved.deferredPhotoProxyDimensions = row.proxy;
        const Outcome outcome = play({.fileFormat = row.fileFormat, .photos = {{row.fileType}}, .resolved = resolved});
        ASSERT_EQ(outcome.resourcesPerAsset, std::vector<std::size_t>{1});
        EXPECT_EQ(library->fetchAssets().at(0).resources().at(0).type(), row.type);
    }
}

// A movie of no height is no Live Photo: the handler hears nothing.
TEST_F(PhotoCaptureDelegateTest, AMovieWithoutASizeStartsNoLivePhoto) {
    const auto outcome = play({.photos = {{kJPEG}}, .resolved = resolvedWith({1920, 0}, 0.2)});
    EXPECT_EQ(outcome.events, (std::vector<std::string>{"animation", "did capture", "processing off", "thumbnail", "completed"}));
}

// Every capture completes exactly once, saves what it can, reports what failed and leaves no
// staged DNG, TIFF, PNG or movie file behind.
TEST_F(PhotoCaptureDelegateTest, EveryPathCompletesOnceAndCleansUp) {
    struct Row {
        const char* name;
        Script script;
        std::vector<std::size_t> resourcesPerAsset;
        std::vector<std::string> messages;
    };
    const std::vector<Row> rows = {
        {"saved", {.fileFormat = 5, .photos = {{kDNG}, {kJPEG}}}, {2}, {"RAW with JPEG"}},
        {"the photo failed to process",
         {.photos = {{kJPEG, true}}},
         {},
         {"Error processing photo: ", "Error occurered while saving photo to photo library: "}},
        {"the capture ended with an error after the DNG was staged",
         {.fileFormat = 5, .photos = {{kDNG}, {kJPEG}}, .captureFails = true},
         {},
         {"Error finishing photo: "}},
        {"the save failed: its staged DNG is removed",
         {.fileFormat = 5, .photos = {{kDNG}, {kJPEG}}, .saveFails = true},
         {},
         {"Error occurered while saving photo to photo library: ", "File REMOVE"}},
        {"RAW only: the DNG written to its staged file is moved in",
         {.fileFormat = 4, .photos = {{kDNG}}},
         {1},
         {"RAW only"}},
        {"ProRAW only", {.fileFormat = 8, .photos = {{kDNG}}}, {1}, {"RAW only"}},
        {"RAW only, the save failed: its staged DNG is removed",
         {.fileFormat = 4, .photos = {{kDNG}}, .saveFails = true},
         {},
         {"Error occurered while saving photo to photo library: "}},
        {"RAW only, the capture ended with an error after the DNG was staged",
         {.fileFormat = 4, .photos = {{kDNG}}, .captureFails = true},
         {},
         {"Error finishing photo: "}},
        {"RAW only, the DNG could not be written: no part of it is left, the failure is reported",
         {.fileFormat = 4, .photos = {{kDNG}}, .writesFail = true},
         {},
         {"Couldn't write the RAW photo: ", "Error occurered while saving photo to photo library: "}},
        {"RAW only with access denied",
         {.fileFormat = 4, .photos = {{kDNG}}, .status = AuthorizationStatus::denied},
         {},
         {"Not authorized to save photo"}},
        {"the processed companion failed: the DNG is kept as the photo",
         {.fileFormat = 9, .photos = {{kDNG}, {kJPEG, true}}},
         {1},
         {"Error processing photo: ", "RAW only"}},
        {"the Live Photo movie failed: the still is saved alone",
         {.photos = {{kJPEG}}, .movie = Movie::failed},
         {1},
         {"Error processing live photo companion movie: "}},
        {"the Live Photo save failed: its movie is removed",
         {.photos = {{kJPEG}}, .movie = Movie::written, .saveFails = true},
         {},
         {"Error occurered while saving photo to photo library: "}},
        {"a dual photo whose second photo failed",
         {.photoCount = 2, .photos = {{kJPEG}, {kJPEG, true}}},
         {1},
         {"Error processing photo: ", "Error occurered while saving photo to photo library: "}},
        {"TIFF whose photo failed, the capture itself ending well",
         {.fileFormat = 2, .photos = {{kTIFF, true}}},
         {},
         {"Error processing photo: "}},
        {"PNG encoded, the capture ending with an error",
         {.fileFormat = 3, .photos = {{kTIFF}}, .captureFails = true},
         {1},
         {"makePNG 1", "Error finishing photo: "}},
        {"the TIFF save failed: reported, and its file removed",
         {.fileFormat = 2, .photos = {{kTIFF}}, .saveFails = true},
         {},
         {"Error occurered while saving photo to photo library: "}},
        {"access denied",
         {.fileFormat = 5, .photos = {{kDNG}, {kJPEG}}, .status = AuthorizationStatus::denied},
         {},
         {"Not authorized to save photo"}},
        {"TIFF with access denied",
         {.fileFormat = 2, .photos = {{kTIFF}}, .status = AuthorizationStatus::denied},
         {},
         {"Not authorized to save photo"}},
        {"access restricted",
         {.photos = {{kJPEG}}, .status = AuthorizationStatus::restricted},
         {},
         {"Not authorized to save photo"}},
        {"limited access adds photos", {.photos = {{kJPEG}}, .status = AuthorizationStatus::limited}, {1}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = play(row.script);
        EXPECT_EQ(outcome.completions, 1);
        EXPECT_EQ(outcome.resourcesPerAsset, row.resourcesPerAsset);
        for (const auto& message : row.messages) EXPECT_NE(outcome.output.find(message), std::string::npos) << message;
        EXPECT_TRUE(outcome.leftovers.empty()) << *outcome.leftovers.begin();
        // The dual photo and the Live Photo complete only after their last save has answered.
        EXPECT_EQ(outcome.events.back(), "completed");
    }
}

// A RAW-only photo is written once, straight to its staged file, which the library moves in: the
// saved file holds the whole mosaic, and the library names and types it as it does a photo handed
// over as bytes.
TEST_F(PhotoCaptureDelegateTest, ARawOnlyPhotoLandsWholeUnderTheLibrarysName) {
    const Outcome outcome = play({.fileFormat = 4, .photos = {{kDNG}}});
    ASSERT_EQ(outcome.resourcesPerAsset, std::vector<std::size_t>{1});
    EXPECT_TRUE(outcome.leftovers.empty());
    const auto assets = library->fetchAssets();
    const auto resource = assets.at(0).resources().at(0);
    EXPECT_EQ(resource.type(), photos::ResourceType::photo);
    EXPECT_EQ(resource.uniformTypeIdentifier(), kDNG);
    EXPECT_EQ(resource.originalFilename(), "IMG_0001.DNG");
    const foundation::Bytes saved = library->resourceData(resource).valueOr(foundation::Bytes{});
    EXPECT_EQ(resource.fileSize(), static_cast<std::int64_t>(saved.size()));
    const auto result = imaging::Codec::forType(kDNG)->decode(saved, 0);
    ASSERT_TRUE(result) << result.error();
    const auto& decoded = *result;
    const auto original = pixels(32, 24, imaging::PixelFormat::bayer16);
    ASSERT_EQ(decoded->width(), original->width());
    ASSERT_EQ(decoded->height(), original->height());
    for (int y = 0; y < original->height(); ++y)
        ASSERT_TRUE(std::equal(original->row(y), original->row(y) + original->width() * 2, decoded->row(y))) << y;
}

// Every saved photo large enough to need a grid picture has it kept beside the library, made from
// the pixels at hand: a compressed photo (JPEG, HEIF, a Live Photo's still) gives no pixel buffer,
// and without its picture the grid would decode the original just saved.
TEST_F(PhotoCaptureDelegateTest, EverySavedPhotoKeepsItsGridPicture) {
    const Delivery jpeg{kJPEG, false, 800, 600}, heif{"public.heic", false, 800, 600}, tiff{kTIFF, false, 800, 600};
    const struct {
        const char* name;
        Script script;
        std::size_t assets;
    } rows[] = {{"JPEG", {.photos = {jpeg}}, 1},
                {"HEIF", {.fileFormat = 6, .photos = {heif}}, 1},
                {"TIFF", {.fileFormat = 2, .photos = {tiff}}, 1},
                {"Live Photo", {.photos = {jpeg}, .movie = Movie::written}, 1},
                {"three photos", {.photoCount = 3, .photos = {jpeg, jpeg, jpeg}}, 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = play(row.script);
        ASSERT_EQ(outcome.resourcesPerAsset.size(), row.assets);
        for (const auto& asset : library->fetchAssets()) {
            const auto kept = photos::AssetThumbnail::fileFor(library->folder(), asset.localIdentifier());
            EXPECT_TRUE(fs::exists(kept)) << asset.localIdentifier();
            const auto picture = photos::AssetThumbnail::read(kept, 1 << 30);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(std::min(picture->width(), picture->height()), photos::AssetThumbnail::kShorterSide);
        }
    }
}

// Asked at the first capture, the user decides before the photo is dropped: a grant saves it.
TEST_F(PhotoCaptureDelegateTest, UndeterminedAccessIsAskedForThenTheCaptureSaves) {
    struct Row {
        const char* name;
        Script script;
        std::size_t assets;
    };
    const std::vector<Row> rows = {
        {"granted", {.photos = {{kJPEG}}, .status = AuthorizationStatus::notDetermined}, 1},
        {"granted, limited",
         {.photos = {{kJPEG}}, .status = AuthorizationStatus::notDetermined, .answer = AuthorizationStatus::limited},
         1},
        {"granted, TIFF", {.fileFormat = 2, .photos = {{kTIFF}}, .status = AuthorizationStatus::notDetermined}, 1},
        {"refused",
         {.fileFormat = 5,
          .photos = {{kDNG}, {kJPEG}},
          .status = AuthorizationStatus::notDetermined,
          .answer = AuthorizationStatus::denied},
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = play(row.script);
        EXPECT_EQ(outcome.completions, 1);
        EXPECT_EQ(outcome.resourcesPerAsset.size(), row.assets);
        EXPECT_EQ(outcome.output.find("Not authorized to save photo") != std::string::npos, row.assets == 0);
        EXPECT_EQ(outcome.status, row.script.answer);
        EXPECT_TRUE(outcome.leftovers.empty());
    }
}

// The application delegate's window with a root controller, as the running application has.
class WindowDelegate : public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window() override { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) override { window_ = std::move(window); }

private:
    std::shared_ptr<ui::Window> window_;
};

// A fresh application whose delegate's window shows a bare root controller, where failures are
// shown; the delegate is held here, the application holding it weakly.
struct AlertStage {
    std::shared_ptr<WindowDelegate> appDelegate;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> rootController;
};

AlertStage showAlertStage() {
    ui::Application::resetShared();
    AlertStage stage;
    stage.appDelegate = std::make_shared<WindowDelegate>();
    ui::Application::shared()->setDelegate(stage.appDelegate);
    stage.window = ui::Window::make();
    stage.rootController = std::make_shared<ui::ViewController>();
    stage.window->setRootViewController(stage.rootController);
    stage.window->makeKeyAndVisible();
    stage.appDelegate->setWindow(stage.window);
    return stage;
}

// The messages of the alerts the root controller shows one after another, each dismissed by its
// first action, a second apart, looking `most` times at the most.
std::vector<std::string> alertMessagesShown(ui::ViewController& rootController, std::size_t most) {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < most; ++i) {
        dispatch::Clock::advance(1);
        const auto alert = std::dynamic_pointer_cast<ui::AlertController>(rootController.presentedViewController());
        if (!alert) break;
        shown.push_back(alert->message().value_or(""));
        alert->tapAction(0);
    }
    return shown;
}

// What fails is printed and also shown to the user: an untitled alert with one "OK" on the root
// view controller, presented on the main queue.
TEST_F(PhotoCaptureDelegateTest, AFailureIsShownInAnUntitledAlertOnTheRootController) {
    const auto stage = showAlertStage();
    const auto& rootController = stage.rootController;

    const Outcome outcome = play({.fileFormat = 0, .photos = {{kJPEG}}, .status = AuthorizationStatus::denied});
    EXPECT_NE(outcome.output.find("Not authorized to save photo"), std::string::npos);
    dispatch::Clock::advance(1);
    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(rootController->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), std::nullopt);
    EXPECT_EQ(alert->message(), "Not authorized to save photo");
    EXPECT_EQ(alert->preferredStyle(), ui::AlertController::Style::alert);
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->title(), "OK");
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertAction::Style::cancel);
    ui::Application::resetShared();
}

// A full storage is told in the user's words (which file, why, what is kept), and an alert told
// while another is up waits for it rather than being lost: each shows once the one before has
// gone.
TEST_F(PhotoCaptureDelegateTest, AFullStorageIsToldInPlainWordsAndEveryAlertShowsInTurn) {
    struct Row {
        const char* name;
        Script script;
        std::vector<std::string> alerts;
    };
    const std::vector<Row> rows = {
        {"TIFF",
         {.fileFormat = 2, .photos = {{kTIFF}}, .writesFail = true},
         {"The TIFF photo could not be saved: the device's storage is full."}},
        {"RAW+: the DNG is lost, the processed photo kept",
         {.fileFormat = 5, .photos = {{kDNG}, {kJPEG}}, .writesFail = true},
         {"The RAW file (DNG) could not be saved: the device's storage is full. The processed photo is saved "
          "without it."}},
        {"RAW+: the DNG and then the save fail: nothing was kept, and only the save's failure is told",
         {.fileFormat = 5, .photos = {{kDNG}, {kJPEG}}, .saveFails = true, .writesFail = true},
         {std::string(photo_saving::kSaveFailedMessage) + "the application has no access to the photo library"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto stage = showAlertStage();
        const auto& rootController = stage.rootController;

        play(row.script);
        EXPECT_EQ(alertMessagesShown(*rootController, row.alerts.size() + 1), row.alerts);
        ui::Application::resetShared();
    }
}

// Photos saved while another program holds the library's index are not an error: the user is told
// once, in plain words, that they wait, nothing is left staged, and they are in the library whole
// (a DNG moved in beside its photo) once the index is free.
TEST_F(PhotoCaptureDelegateTest, APhotoSavedWhileAnotherProgramHoldsTheIndexIsToldOnceAndKept) {
    const auto stage = showAlertStage();
    const auto& rootController = stage.rootController;

    Outcome outcome = play({.fileFormat = 5, .photos = {{kDNG}, {kJPEG}}, .indexHeld = true});
    EXPECT_EQ(outcome.resourcesPerAsset, std::vector<std::size_t>{2});
    EXPECT_TRUE(outcome.leftovers.empty());
    EXPECT_EQ(outcome.output.find(photo_saving::kSaveFailedMessage), std::string::npos) << outcome.output;
    // Three photos of one press, each waiting.
    outcome = play({.photoCount = 3, .photos = {{kJPEG}, {kJPEG}, {kJPEG}}, .indexHeld = true});
    EXPECT_EQ(outcome.resourcesPerAsset, (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_TRUE(outcome.leftovers.empty());
    EXPECT_EQ(alertMessagesShown(*rootController, 4), std::vector<std::string>{photos::Library::kWaitingForIndexMessage});
    ui::Application::resetShared();
}

// ---- With the simulated camera's photo output ------------------------------------------------------

// A running session with a photo output around the back camera of a phone whose stills are tiny.
struct CameraSession {
    CameraSession() {
        auto profile = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched"));
        for (auto& camera : profile->cameras)
            for (auto& format : camera.formats) {
                format.supportedMaxPhotoDimensions = {{64, 48}, {128, 96}};
                format.highResolutionStillImageDimensions = {128, 96};
            }
        device::DeviceProfile::setCurrent(profile);
        capture::Device::resetAll();
        const auto camera = capture::Device::defaultDevice(capture::DeviceType::builtInWideAngleCamera(),
                                                           capture::MediaType::video, capture::DevicePosition::back);
        session->beginConfiguration();
        session->setSessionPreset(capture::session_preset::photo);
        session->addInput(std::make_shared<capture::DeviceInput>(camera));
        session->addOutput(output);
        session->commitConfiguration();
        session->startRunning();
        // The companion movie, as a file of a few bytes.
        output->setLivePhotoMovieWriter([](const capture::LivePhotoMovieJob& job) -> capture::Outcome {
            (void)foundation::FileSystem::writeAtomically(job.fileURL.path(), kMovie);
            return {};
        });
    }
    ~CameraSession() {
        session->stopRunning();
        dispatch::Clock::advance(10);
        output->callbackQueue()->wait();
        capture::Device::resetAll();
        device::DeviceProfile::resetCurrent();
    }
    std::shared_ptr<capture::Session> session = std::make_shared<capture::Session>();
    std::shared_ptr<capture::PhotoOutput> output = std::make_shared<capture::PhotoOutput>();
};

foundation::ValueDictionary jpegFormat() { return {{capture::photo_format::codecKey, capture::codec_type::jpeg}}; }

enum class Kind { jpeg, rawPlus, tiff, livePhoto, rawPlusBracket };

// The photo output's failures at each step of a real capture: the capture still completes once,
// saves what survived, and leaves nothing staged.
TEST_F(PhotoCaptureDelegateTest, TheCameraFailingAtAnyStepStillCompletesOnce) {
    using Step = capture::PhotoCaptureStep;
    struct Row {
        const char* name;
        Kind kind;
        std::optional<Step> failure;
        std::size_t assets;
    };
    const std::vector<Row> rows = {
        {"JPG", Kind::jpeg, std::nullopt, 1},
        {"JPG, exposure failed", Kind::jpeg, Step::capture, 0},
        {"JPG, processing failed", Kind::jpeg, Step::processing, 0},
        {"JPG, finish failed", Kind::jpeg, Step::finish, 0},
        {"RAW+", Kind::rawPlus, std::nullopt, 1},
        {"RAW+, processing failed", Kind::rawPlus, Step::processing, 0},
        {"RAW+, finish failed after the DNG was staged", Kind::rawPlus, Step::finish, 0},
        {"TIFF", Kind::tiff, std::nullopt, 1},
        {"TIFF, exposure failed", Kind::tiff, Step::capture, 0},
        {"TIFF, processing failed", Kind::tiff, Step::processing, 0},
        // The photo was encoded and its save under way when the capture reported the error.
        {"TIFF, finish failed", Kind::tiff, Step::finish, 1},
        {"Live Photo", Kind::livePhoto, std::nullopt, 1},
        {"Live Photo, movie failed", Kind::livePhoto, Step::livePhotoMovie, 1},
        {"Live Photo, finish failed", Kind::livePhoto, Step::finish, 0},
        {"RAW+ bracket", Kind::rawPlusBracket, std::nullopt, 3},
        {"RAW+ bracket, processing failed", Kind::rawPlusBracket, Step::processing, 0},
        {"RAW+ bracket, finish failed", Kind::rawPlusBracket, Step::finish, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        freshLibrary();
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        const std::set<std::string> before = stagedFiles();
        CameraSession camera;
        std::shared_ptr<capture::PhotoSettings> settings;
        int fileFormat = 0;
        switch (row.kind) {
            case Kind::jpeg: settings = capture::PhotoSettings::withFormat(jpegFormat()); break;
            case Kind::rawPlus:
                fileFormat = 5;
                settings = capture::PhotoSettings::withRawPixelFormatType(capture::raw_pixel_format::bayerRGGB14,
                                                                          jpegFormat());
                break;
            case Kind::tiff:
                fileFormat = 2;
                settings =
                    capture::PhotoSettings::withFormat({{capture::photo_format::pixelFormatTypeKey,
                                                         static_cast<std::int64_t>(capture::kBGRAPixelFormatType)}});
                break;
            case Kind::livePhoto:
                ASSERT_TRUE(camera.output->setLivePhotoCaptureEnabled(true));
                settings = capture::PhotoSettings::withFormat(jpegFormat());
                settings->setLivePhotoMovieFileURL(foundation::URL::fileURL(
                    foundation::FileSystem::temporaryDirectory() / (foundation::UUID::random().string() + ".mov")));
                break;
            case Kind::rawPlusBracket: {
                fileFormat = 5;
                std::vector<capture::BracketedStillImageSettings> shots;
                for (double bias : {-2.0, 0.0, 2.0})
                    shots.push_back(
                        capture::BracketedStillImageSettings::autoExposureSettings(static_cast<float>(bias)));
                settings = capture::PhotoBracketSettings::withRawPixelFormatType(capture::raw_pixel_format::bayerRGGB14,
                                                                                 jpegFormat(), shots);
                break;
            }
        }
        if (row.failure)
            camera.output->injectFailure(*row.failure, capture::Error(capture::ErrorCode::unknown, "injected"));

        std::mutex mutex;
        int completions = 0;
        std::promise<void> done;
        const auto complete = [&] {
            const std::lock_guard lock(mutex);
            if (++completions == 1) done.set_value();
        };
        CaptureRequest request;
        request.settings = settings;
        request.fileFormatNumber = file_format::fromNumber(fileFormat);
        request.steps.completed = [&](CaptureDelegateBase&) { complete(); };
        std::shared_ptr<capture::PhotoCaptureDelegate> delegate;
        if (row.kind == Kind::rawPlusBracket)
            delegate = std::make_shared<BracketCaptureDelegate>(request);
        else
            delegate = std::make_shared<PhotoCaptureDelegate>(request);
        testsupport::LogCapture::begin();
        EXPECT_TRUE(camera.output->capturePhoto(settings, delegate));
        dispatch::Clock::advance(10);
        camera.output->callbackQueue()->wait();
        delegate.reset();
        EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
        for (int round = 0; round < 2; ++round) {
            (void)library->performChangesAndWait({});
            dispatch::Queue::global(dispatch::QualityOfService::utility)->wait();
        }
        testsupport::LogCapture::end();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(library->fetchAssets().count(), row.assets);
        std::set<std::string> leftovers;
        for (const auto& name : stagedFiles())
            if (!before.contains(name)) leftovers.insert(name);
        EXPECT_TRUE(leftovers.empty()) << *leftovers.begin();
    }
}

}  // namespace
}  // namespace photo_capture_delegate_tests
