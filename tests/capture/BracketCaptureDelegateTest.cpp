// The exposure-bracket delegate: one asset per shot with the same resources as a single photo,
// shots kept together by their place in the bracket, the thumbnail from the last photo, one
// completion with the number of saves, and no staged file left behind.
//
// The test plays the photo output, handing the delegate photos made here.
#include "tests/support/LogCapture.h"
#include "capture/BracketCaptureDelegate.h"

#include "capture/PhotoLibrarySaving.h"
#include "platform/capture/MediaTime.h"
#include "platform/capture/Photo.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/Library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace bracket_capture_delegate_tests {

namespace fs = std::filesystem;
using foundation::ValueDictionary;
using photos::AuthorizationStatus;
using photos::ResourceType;

namespace {

// A photo counts as RAW exactly when its type is kDNG, so this string alone decides in makePhoto
// between Bayer and BGRA pixels, and in a script between the DNG and the processed half of a shot.
constexpr const char* kJPEG = "public.jpeg";
constexpr const char* kTIFF = "public.tiff";
constexpr const char* kDNG = "com.adobe.raw-image";

// The byte at index i is i * 11 % 251, so the content varies but is the same on every run: bytes
// 0, 1 and 2 are 0, 11 and 22, and byte 23 wraps to 253 - 251 = 2.
std::shared_ptr<imaging::PixelBuffer> pixels(int width, int height, imaging::PixelFormat format) {
    auto buffer = imaging::PixelBuffer::make(width, height, format);
    for (std::size_t i = 0; i < buffer->size(); ++i) buffer->data()[i] = static_cast<std::uint8_t>(i * 11 % 251);
    return buffer;
}

// Builds a complete photo as the output would hand it over. photoCount is the photo's place in the
// whole capture, counted from 1, and expected is the total over RAW and processed photos together:
// RAW+ of three shots gives counts 1 to 6 with an expected total of 6.
std::shared_ptr<const capture::Photo> makePhoto(const std::string& fileType, int photoCount, int expected) {
    capture::Photo::Contents contents;
    // Set before the pixels, because the choice of pixel format below reads it.
    contents.isRawPhoto = fileType == kDNG;
    contents.fileType = fileType;
    contents.pixels = contents.isRawPhoto ? pixels(32, 24, imaging::PixelFormat::bayer16)
                                          : pixels(32, 24, imaging::PixelFormat::bgra8);
    contents.metadata = ValueDictionary{{imaging::property::orientation, 1}};
    contents.preview = pixels(8, 6, imaging::PixelFormat::bgra8);
    contents.photoCount = photoCount;
    contents.resolvedSettings.expectedPhotoCount = expected;
    return std::make_shared<const capture::Photo>(std::move(contents));
}

// One photo the script hands over. A row writes {kJPEG} for a good photo and {kJPEG, true} for one
// that arrives with an error.
struct Delivery {
    std::string fileType;
    bool fails = false;
};

// The input of one play() run. The rows fill it with designated initializers, which C++ requires
// in the order of declaration, so moving a field here breaks the rows that name it. The number in
// fileFormat and the sequence of photos must agree: 5 goes with DNG and JPEG pairs, 4 with DNGs
// alone.
struct Script {
    int fileFormat = 0;
    std::vector<Delivery> photos = {};
    bool captureFails = false;
    AuthorizationStatus status = AuthorizationStatus::authorized;
};

// What one run left behind. Completions and thumbnails are lists and not single values, so a call
// that comes twice shows up as an extra element, and a call that never comes shows up as an empty
// list.
struct Outcome {
    std::vector<int> completions;  // the counts `completed` reported
    std::vector<std::string> thumbnails;
    // Each asset's resources, in the order saved.
    std::vector<std::vector<ResourceType>> assets;
    std::string output;
    // Names in the temporary directory after the run that were not there before it. A set gives a
    // fixed order and quick lookups.
    std::set<std::string> leftovers;
};

// play() is the centre of the fixture: it opens a new library, drives one delegate through a whole
// capture, waits for the saves and returns an Outcome. The tests then compare that Outcome with
// their table rows.
class BracketCaptureDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random part keeps two runs on the same machine out of each other's folders, and
        // TearDown can delete the whole tree without touching anything else.
        root = fs::temp_directory_path() / ("orvela-bracket-" + foundation::UUID::random().string());
        freshLibrary();
    }
    // Each capture of a test saves into an empty library of its own.
    void freshLibrary() {
        // The order matters: the folder is set first, then the shared library is dropped, and only
        // then is it fetched again, so the new instance opens in the new folder.
        device::DeviceStorage::setDataFolder(root / foundation::UUID::random().string());
        photos::Library::resetShared();
        library = photos::Library::shared();
    }
    void TearDown() override {
        // A library opened after this test (by work it left queued, or by the next test before it
        // sets a folder of its own) goes to the process's temporary folder, not back into this one.
        device::DeviceStorage::setDataFolder({});
        photos::Library::resetShared();
        // With an error_code, remove_all reports a failed deletion there and does not throw, so a
        // file that can't be removed doesn't fail the test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // A directory that can't be listed counts as empty. play() calls this before and after a
    // capture and keeps only the difference, so files other programs had put there earlier don't
    // matter.
    static std::set<std::string> stagedFiles() {
        std::set<std::string> names;
        for (const auto& name : foundation::FileSystem::list(foundation::FileSystem::temporaryDirectory())
                                    .valueOr(std::vector<std::string>{}))
            names.insert(name);
        return names;
    }

    // The closures hold outcome, mutex and done by reference, so all three must outlive the last
    // callback of the delegate. Callers declare them before the delegate for that reason.
    std::shared_ptr<BracketCaptureDelegate> makeDelegate(int fileFormat, Outcome& outcome, std::mutex& mutex,
                                                         std::promise<void>& done) {
        CaptureRequest request;
        request.settings = capture::PhotoSettings::make();
        request.fileFormatNumber = file_format::fromNumber(fileFormat);
        request.steps.didFinishProcessing = [&](std::shared_ptr<const imaging::Image> thumbnail) {
            // The closures may run on another thread than the test's, so each write to the outcome
            // takes the lock.
            const std::lock_guard lock(mutex);
            outcome.thumbnails.push_back(thumbnail ? "thumbnail" : "none");
        };
        request.steps.completed = [&](CaptureDelegateBase& finished) {
            // The cast holds because this request is only given to the BracketCaptureDelegate
            // created below.
            const int count = static_cast<BracketCaptureDelegate&>(finished).savedCount();
            // A promise can be fulfilled once, and a second set_value would throw. The flag,
            // decided under the lock, lets only the first completion fulfil it; a second one is
            // still recorded in completions, where the test's comparison catches it.
            bool first = false;
            {
                const std::lock_guard lock(mutex);
                outcome.completions.push_back(count);
                first = outcome.completions.size() == 1;
            }
            if (first) done.set_value();
        };
        // Made through make_shared, so that asynchronous work can share ownership of the delegate
        // once the test lets go of it.
        return std::make_shared<BracketCaptureDelegate>(request);
    }

    // Plays the photo output for one capture in the platform's order: begin, will capture, did
    // capture, each photo, then the end of the capture. The null first argument stands where the
    // output would be.
    Outcome play(const Script& script) {
        freshLibrary();
        library->setAuthorizationStatus(script.status);
        // Taken before the delegate exists, so every file it stages counts as new.
        const std::set<std::string> before = stagedFiles();
        Outcome outcome;
        std::mutex mutex;
        std::promise<void> done;
        auto delegate = makeDelegate(script.fileFormat, outcome, mutex, done);
        delegate->softwareKeyForTiff = "Orvela 1.2.3";

        testsupport::LogCapture::begin();
        capture::ResolvedPhotoSettings resolved;
        // Counts photos and not shots: six for RAW+ of three shots.
        resolved.expectedPhotoCount = static_cast<int>(script.photos.size());
        delegate->willBeginCapture(nullptr, resolved);
        delegate->willCapturePhoto(nullptr, resolved);
        delegate->didCapturePhoto(nullptr, resolved);
        int count = 0;
        for (const auto& photo : script.photos) {
            // Raised before the delivery, and for failed photos too, so a failure leaves the later
            // places unchanged. In the row with a failed middle shot the failed JPEG is photo 4,
            // and the third shot still gets 5 and 6.
            ++count;
            capture::Photo::Contents failed;
            // Built for a failing delivery as well, which takes only the RAW flag from it.
            const auto delivered = makePhoto(photo.fileType, count, resolved.expectedPhotoCount);
            if (photo.fails) {
                // A failed photo still says what it is and where it belongs, without pixels.
                failed.isRawPhoto = delivered->isRawPhoto();
                failed.photoCount = count;
                failed.resolvedSettings = resolved;
                delegate->didFinishProcessingPhoto(nullptr, std::make_shared<const capture::Photo>(failed),
                                                   foundation::fail(capture::ErrorCode::unknown, "boom"));
            } else {
                delegate->didFinishProcessingPhoto(nullptr, delivered, {});
            }
        }
        // Comes after the last photo, as it does on the platform. An error here is separate from
        // errors of single photos: every photo may have arrived well and the capture can still be
        // lost.
        delegate->didFinishCapture(
            nullptr, resolved,
            script.captureFails ? capture::Outcome(foundation::fail(capture::ErrorCode::unknown, "lost")) : capture::Outcome());
        // The test gives up its reference before waiting, so the completion has to arrive without
        // the test keeping the delegate alive.
        delegate.reset();
        // The limit turns a completion that never comes into a failed check after 20 seconds,
        // where a plain get would hang.
        EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
        // Completion doesn't prove that all background work is over. Each round waits for the
        // library and then for the utility queue; the second round catches work that one of them
        // handed to the other during the first, such as a file removal.
        for (int round = 0; round < 2; ++round) {
            (void)library->performChangesAndWait({});
            dispatch::Queue::global(dispatch::QualityOfService::utility)->wait();
        }
        // Read after the queues have run dry, so messages printed by late work are included.
        outcome.output = testsupport::LogCapture::end();

        // With access set back, an empty asset list after a denied script can't be put down to a
        // refused fetch.
        library->setAuthorizationStatus(AuthorizationStatus::authorized);
        for (const auto& asset : library->fetchAssets()) {
            std::vector<ResourceType> types;
            for (const auto& resource : asset.resources()) types.push_back(resource.type());
            outcome.assets.push_back(types);
        }
        for (const auto& name : stagedFiles())
            if (!before.contains(name)) outcome.leftovers.insert(name);
        return outcome;
    }

    fs::path root;
    std::shared_ptr<photos::Library> library;
};

// Expected resources of one asset. The comparison is ordered, so kPhotoWithRaw also states that
// the main photo comes first and the DNG second, whichever of them was delivered first.
const std::vector<ResourceType> kPhoto = {ResourceType::photo};
const std::vector<ResourceType> kPhotoWithRaw = {ResourceType::photo, ResourceType::alternatePhoto};

// The number of expected assets is also the expected count of the single completion. In the failed
// middle shot row, photos 3 and 4 form the second shot; photo 4 fails, so the DNG is saved alone
// as a plain photo and the count remains 3.
TEST_F(BracketCaptureDelegateTest, EachShotBecomesAnAssetAndTheCaptureCompletesOnceWithItsCount) {
    struct Row {
        const char* name;
        Script script;
        std::vector<std::vector<ResourceType>> assets;
        // An empty list means the thumbnail closure was never called, which differs from "none", a
        // call with a null image. The ProRAW+ row expects the first, and the failed middle shot
        // row has one "none" before the final thumbnail.
        std::vector<std::string> thumbnails;
        // Pieces of text that must each occur somewhere in the captured log. Their order isn't
        // checked.
        std::vector<std::string> messages;
    };
    const std::vector<Row> rows = {
        {"three JPEG shots",
         {.fileFormat = 0, .photos = {{kJPEG}, {kJPEG}, {kJPEG}}},
         {kPhoto, kPhoto, kPhoto},
         {"thumbnail"},
         {"Captured JPEG", "Did Capture Photo Call 2"}},
        {"RAW+ of three shots, RAW first",
         {.fileFormat = 5, .photos = {{kDNG}, {kJPEG}, {kDNG}, {kJPEG}, {kDNG}, {kJPEG}}},
         {kPhotoWithRaw, kPhotoWithRaw, kPhotoWithRaw},
         {"thumbnail"},
         {"Captured RAW", "Captured JPEG", "RAW with JPEG"}},
        {"ProRAW+ of three shots, processed first: the last photo is RAW and sets no thumbnail",
         {.fileFormat = 9, .photos = {{kJPEG}, {kDNG}, {kJPEG}, {kDNG}, {kJPEG}, {kDNG}}},
         {kPhotoWithRaw, kPhotoWithRaw, kPhotoWithRaw},
         {},
         {}},
        {"RAW of three shots",
         {.fileFormat = 4, .photos = {{kDNG}, {kDNG}, {kDNG}}},
         {kPhoto, kPhoto, kPhoto},
         {"thumbnail"},
         {"Captured RAW", "RAW only", "Did Capture Photo Call 1"}},
        {"ProRAW that fell back to processed photos keeps them",
         {.fileFormat = 8, .photos = {{kJPEG}, {kJPEG}, {kJPEG}}},
         {kPhoto, kPhoto, kPhoto},
         {"thumbnail"},
         {}},
        {"TIFF shots are encoded and saved",
         {.fileFormat = 2, .photos = {{kTIFF}, {kTIFF}, {kTIFF}}},
         {kPhoto, kPhoto, kPhoto},
         {"thumbnail"},
         {"makePNG 1"}},
        {"a failed middle shot keeps the others paired with their own DNG",
         {.fileFormat = 5, .photos = {{kDNG}, {kJPEG}, {kDNG}, {kJPEG, true}, {kDNG}, {kJPEG}}},
         {kPhotoWithRaw, kPhoto, kPhotoWithRaw},
         {"none", "thumbnail"},
         {"Error processing photo: "}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = play(row.script);
        EXPECT_EQ(outcome.completions, std::vector<int>{static_cast<int>(row.assets.size())});
        EXPECT_EQ(outcome.assets, row.assets);
        EXPECT_EQ(outcome.thumbnails, row.thumbnails);
        for (const auto& message : row.messages) EXPECT_NE(outcome.output.find(message), std::string::npos) << message;
        // The streamed part runs only when the check fails, that is when the set has an element,
        // so begin() is never dereferenced on an empty set.
        EXPECT_TRUE(outcome.leftovers.empty()) << *outcome.leftovers.begin();
    }
}

// Each row stops the saves at a different point: the capture's end, library access, the single
// photos, or a capture without photos. The completion must still come, because whoever waits for
// it has no other sign that the capture is over.
TEST_F(BracketCaptureDelegateTest, NothingSavedCompletesOnceWithZeroAndRemovesStagedFiles) {
    struct Row {
        const char* name;
        Script script;
        const char* message;
    };
    const std::vector<Row> rows = {
        {"the capture ended with an error",
         {.fileFormat = 5, .photos = {{kDNG}, {kJPEG}, {kDNG}, {kJPEG}}, .captureFails = true},
         "Error capturing photo: "},
        {"access denied",
         {.fileFormat = 5, .photos = {{kDNG}, {kJPEG}}, .status = AuthorizationStatus::denied},
         "Not authorized to save photo"},
        {"a RAW bracket whose capture ended with an error: its staged DNGs go",
         {.fileFormat = 4, .photos = {{kDNG}, {kDNG}, {kDNG}}, .captureFails = true},
         "Error capturing photo: "},
        {"a RAW bracket with access denied",
         {.fileFormat = 4, .photos = {{kDNG}, {kDNG}}, .status = AuthorizationStatus::denied},
         "Not authorized to save photo"},
        {"every photo failed", {.fileFormat = 0, .photos = {{kJPEG, true}, {kJPEG, true}}}, "Error processing photo: "},
        {"no photo at all", {.fileFormat = 4, .photos = {}}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = play(row.script);
        // One element with the value 0: an empty list would mean no completion, and two zeros a
        // repeated one.
        EXPECT_EQ(outcome.completions, std::vector<int>{0});
        EXPECT_TRUE(outcome.assets.empty());
        EXPECT_NE(outcome.output.find(row.message), std::string::npos);
        EXPECT_TRUE(outcome.leftovers.empty());
    }
}

// The test answers no prompt itself; it sets the status to undetermined and expects both shots to
// be saved, so the request for access must come before the saves and not count as a refusal.
TEST_F(BracketCaptureDelegateTest, UndeterminedAccessIsAskedForThenTheShotsSave) {
    const Outcome outcome =
        play({.fileFormat = 0, .photos = {{kJPEG}, {kJPEG}}, .status = AuthorizationStatus::notDetermined});
    EXPECT_EQ(outcome.completions, std::vector<int>{2});
    EXPECT_EQ(outcome.assets.size(), 2u);
}

// The bracket's closures follow the output's callbacks as a single photo's do (the processing
// mark only when the processing runs past half a second), and every shot carries the TIFF tags and
// the GPS block, with no EXIF rewrite.
TEST_F(BracketCaptureDelegateTest, TheClosuresAndTheShotsMetadata) {
    // The processing range starts at 0.1 s and lasts 0.4 s or 0.7 s, so it ends at 0.5 s, exactly
    // on the limit and without a mark, or at 0.8 s, which brings the mark.
    for (const auto& [processingEnd, slow] : {std::pair{0.5, false}, std::pair{0.8, true}}) {
        SCOPED_TRACE(processingEnd);
        // Filled and read without a lock, so this part relies on the three closures running before
        // the delegate's calls return.
        std::vector<std::string> events;
        CaptureRequest request;
        request.settings = capture::PhotoSettings::make();
        request.steps.willCapture = [&] { events.push_back("animation"); };
        request.steps.didCapture = [&] { events.push_back("did capture"); };
        request.steps.processing = [&](bool on) { events.push_back(on ? "processing on" : "processing off"); };
        const auto delegate = std::make_shared<BracketCaptureDelegate>(request);
        capture::ResolvedPhotoSettings resolved;
        resolved.photoProcessingTimeRange.start = capture::MediaTime::fromSeconds(0.1);
        resolved.photoProcessingTimeRange.duration = capture::MediaTime::fromSeconds(processingEnd - 0.1);
        delegate->willBeginCapture(nullptr, resolved);
        delegate->willCapturePhoto(nullptr, resolved);
        delegate->didCapturePhoto(nullptr, resolved);
        // The mark falls between the animation and the "did capture" event. No "processing off" is
        // expected yet, since no photo has been delivered.
        std::vector<std::string> expected = {"animation"};
        if (slow) expected.push_back("processing on");
        expected.push_back("did capture");
        EXPECT_EQ(events, expected);
    }

    CaptureRequest request;
    request.settings = capture::PhotoSettings::make();
    const auto delegate = std::make_shared<BracketCaptureDelegate>(request);
    delegate->softwareKeyForTiff = "Orvela 1.2.3";
    delegate->copyrightKeyForTiff = "Jane Doe";
    delegate->gpsDictionary = ValueDictionary{{imaging::property::gps::latitude, 33.5}};
    capture::Photo::Contents contents;
    // The photo arrives with customRendered already at 1. Finding the same value in the result
    // shows that the EXIF block was passed through, while the TIFF and GPS blocks were added.
    contents.metadata = ValueDictionary{{imaging::property::exif::dictionary, ValueDictionary{{imaging::property::exif::customRendered, 1}}}};
    const capture::Photo photo(std::move(contents));
    const auto metadata = delegate->replacementMetadata(photo);
    // The ASSERT checks stop the test before a missing dictionary is dereferenced below.
    ASSERT_TRUE(metadata);
    const auto* tiff = metadata->find(imaging::property::tiff::dictionary);
    ASSERT_TRUE(tiff && tiff->ifDictionary());
    EXPECT_EQ(tiff->ifDictionary()->find(imaging::property::tiff::software)->stringValue(), "Orvela 1.2.3");
    EXPECT_EQ(tiff->ifDictionary()->find(imaging::property::tiff::copyright)->stringValue(), "Jane Doe");
    const auto* gps = metadata->find(imaging::property::gps::dictionary);
    ASSERT_TRUE(gps && gps->ifDictionary());
    EXPECT_EQ(gps->ifDictionary()->find(imaging::property::gps::latitude)->doubleValue(), 33.5);
    const auto* exif = metadata->find(imaging::property::exif::dictionary);
    ASSERT_TRUE(exif && exif->ifDictionary());
    EXPECT_EQ(exif->ifDictionary()->find(imaging::property::exif::customRendered)->intValue(), 1) << "no EXIF step";
}

// However the saves' answers interleave, each removes the DNG of the shot it saved, never another
// shot's file that may still be waiting for its own save.
TEST_F(BracketCaptureDelegateTest, EachSaveRemovesItsOwnShotsDng) {
    // Nothing waits on done here; the three locals exist because makeDelegate's closures refer to
    // them.
    Outcome outcome;
    std::mutex mutex;
    std::promise<void> done;
    const auto delegate = makeDelegate(5, outcome, mutex, done);
    for (int shot = 0; shot < 3; ++shot) {
        const auto url = photo_saving::temporaryFileURL("dng");
        ASSERT_TRUE(foundation::FileSystem::writeAtomically(url.path(), std::string_view("dng")));
        // The position in this list is the shot's number counted from 0, the same number that
        // shotAssetSaved takes.
        delegate->dngPhotoURLS.push_back(url);
    }
    testsupport::LogCapture::begin();
    // The third shot's save answers first, and failed: its own file goes, the others stay.
    delegate->shotAssetSaved(2, foundation::fail(photos::ErrorCode::writeFailed, "disk full"));
    testsupport::LogCapture::end();
    EXPECT_TRUE(foundation::FileSystem::exists(delegate->dngPhotoURLS[0]->path()));
    EXPECT_TRUE(foundation::FileSystem::exists(delegate->dngPhotoURLS[1]->path()));
    EXPECT_FALSE(foundation::FileSystem::exists(delegate->dngPhotoURLS[2]->path()));
    // Counts answers and not successes: the failed save raised it to 1. Otherwise a capture with
    // one failed save would never reach its total.
    EXPECT_EQ(delegate->photoSaveCompletionCount, 1);
    // The two remaining files are removed by hand, because no save answers for them and they lie
    // in the shared temporary directory. The third is already gone, which the helper allows.
    for (const auto& url : delegate->dngPhotoURLS) (void)photo_saving::removeFileIfPresent(*url);
}

}  // namespace
}  // namespace bracket_capture_delegate_tests
