// The exposure bracket: the list of exposures (from the picked values, from bias steps in auto
// exposure, from ISO steps in custom exposure, every manual value within the camera's ranges),
// the settings of each file format, the picked values themselves, and a whole bracket capture.
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CaptureRequestFixture.h"

#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ShutterButton.h"
#include "capture/BracketCaptureDelegate.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoBracketSettings.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/foundation/Bundle.h"
#include "platform/capture/MediaTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace bracket_request_tests {
namespace {

using testing_support::CaptureRig;
using testing_support::smallStillProfile;
namespace key = capture::photo_format;

// The back cameras' ISO range becomes min...max.
std::shared_ptr<device::DeviceProfile> isoRange(double minISO, double maxISO) {
    // The limits go into every format of the profile's cameras, so they hold whichever format
    // becomes active. The lambda copies both numbers and doesn't depend on this call's arguments
    // staying alive.
    return smallStillProfile([minISO, maxISO](device::DeviceProfile& profile) {
        for (auto& camera : profile.cameras)
            for (auto& format : camera.formats) {
                format.minISO = minISO;
                format.maxISO = maxISO;
            }
    });
}

// A capture device accepts exposure changes only between lockForConfiguration and its unlock. The
// helper returns void because the ASSERT macros can only leave a function of that kind.
void setCustomExposure(MainViewController& camera, double seconds, float iso) {
    ASSERT_TRUE(camera.videoDevice->lockForConfiguration());
    ASSERT_TRUE(camera.videoDevice->setExposureModeCustom(capture::MediaTime::fromSeconds(seconds), iso));
    camera.videoDevice->unlockForConfiguration();
}

// Sets the middle value of an automatic bracket, under the same lock as a custom exposure.
void setBias(MainViewController& camera, float bias) {
    ASSERT_TRUE(camera.videoDevice->lockForConfiguration());
    ASSERT_TRUE(camera.videoDevice->setExposureTargetBias(bias));
    camera.videoDevice->unlockForConfiguration();
}

// One expected shot: a bias, or a duration (seconds) with an ISO.
struct Shot {
    // Its presence decides the kind of shot: with a value the shot is automatic and the other
    // fields are ignored, without one it is manual.
    std::optional<float> bias;
    double seconds = 0;
    double iso = 0;
    // The platform's constants that keep the current duration and ISO.
    bool current = false;
};
Shot biasShot(float bias) { return {bias}; }
Shot manualShot(double seconds, double iso) { return {std::nullopt, seconds, iso}; }
Shot currentShot() { return {std::nullopt, 0, 0, true}; }

// A camera that takes at most two shots in one bracket.
void twoShotBrackets(MainViewController& camera) {
    MainViewControllerPeer::photoOutput(camera)->setSimulatedMaxBracketedCapturePhotoCount(2);
}

// Builds the settings on the session queue, as a real capture does. The sync call returns only
// after the block has run, so filling a local by reference is fine. The result is null when the
// camera returned plain photo settings, so callers assert on it before use.
std::shared_ptr<capture::PhotoBracketSettings> buildBracket(MainViewController& camera) {
    std::shared_ptr<capture::PhotoSettings> settings;
    MainViewControllerPeer::sessionQueue(camera)->sync([&] { settings = camera.bracketPhotoSettings(); });
    return std::dynamic_pointer_cast<capture::PhotoBracketSettings>(settings);
}

// setUp runs on the finished camera, after the rig was made from profile: ranges belong in the
// profile, while the bias, custom exposure, picked values and shot limit belong in setUp.
struct ListCase {
    const char* name;
    std::shared_ptr<device::DeviceProfile> profile;
    std::function<void(MainViewController&)> setUp;
    std::vector<Shot> expected;
};

// Automatic brackets step the bias by 2 to each side: -1 gives -3, -1 and 1. A step past the limit
// of 8 is held there, so 7 gives 5, 7 and 8, not 9. The order is always lower, middle, upper.
TEST(BracketRequestTest, TheExposuresOfEachSource) {
    // The six floats are three slots of duration and ISO. A slot of zeros is unpicked and yields
    // no shot, so {0.01, 100, 0, 0, 0.04, 400} makes two shots. The lambda holds its own copy of
    // the values, because it runs later, once the camera exists.
    const auto picked = [](std::vector<float> values) {
        return [values](MainViewController& camera) { MainViewControllerPeer::bracketExposures(camera).bracketingTappedValues = values; };
    };
    // Custom exposure steps the ISO by a factor of 4 and keeps the duration. When the ISO meets a
    // limit, the duration makes up the rest: 1000 * 4 = 4000 is held at 3072, so 0.01 s becomes
    // 0.01 * 4000 / 3072, about 0.013 s. Downwards, 64 / 4 = 16 is held at 32, and 0.01 s becomes
    // 0.005 s. The duration has limits too: 0.9 s would grow to about 1.17 s and stays at 1.0 s.
    const ListCase cases[] = {
        {"auto exposure, bias -1", smallStillProfile(), [](auto& c) { setBias(c, -1); },
         {biasShot(-3), biasShot(-1), biasShot(1)}},
        {"auto exposure, bias 7: the upper step stops at the limit", smallStillProfile(), [](auto& c) { setBias(c, 7); },
         {biasShot(5), biasShot(7), biasShot(8)}},
        {"auto exposure, bias -7: the lower step stops at the limit", smallStillProfile(),
         [](auto& c) { setBias(c, -7); }, {biasShot(-8), biasShot(-7), biasShot(-5)}},
        {"custom ISO 200 at 1/100 s", isoRange(32, 3072), [](auto& c) { setCustomExposure(c, 0.01, 200); },
         {manualShot(0.01, 50), manualShot(0.01, 200), manualShot(0.01, 800)}},
        {"custom ISO 1000: the upper shot at the ISO limit, longer", isoRange(32, 3072),
         [](auto& c) { setCustomExposure(c, 0.01, 1000); },
         {manualShot(0.01, 250), manualShot(0.01, 1000), manualShot(0.01 * 4000 / 3072, 3072)}},
        {"custom ISO 1000 near the longest duration: capped", isoRange(32, 3072),
         [](auto& c) { setCustomExposure(c, 0.9, 1000); },
         {manualShot(0.9, 250), manualShot(0.9, 1000), manualShot(1.0, 3072)}},
        {"custom ISO 64: the lower shot at the ISO limit, shorter", isoRange(32, 3072),
         [](auto& c) { setCustomExposure(c, 0.01, 64); },
         {manualShot(0.005, 32), manualShot(0.01, 64), manualShot(0.01, 256)}},
        {"custom ISO 40 at the shortest duration: held at the limit", isoRange(32, 3072),
         [](auto& c) { setCustomExposure(c, 2.22e-05, 40); },
         {manualShot(2.22e-05, 32), manualShot(2.22e-05, 40), manualShot(2.22e-05, 160)}},
        // A range narrower than four stops: both steps leave it, and both stay within it.
        {"custom ISO 150 in a range of 100...200", isoRange(100, 200), [](auto& c) { setCustomExposure(c, 0.01, 150); },
         {manualShot(0.01, 100), manualShot(0.01, 150), manualShot(0.03, 200)}},
        {"picked slots 1 and 3", smallStillProfile(), picked({0.01f, 100, 0, 0, 0.04f, 400}),
         {manualShot(0.01, 100), manualShot(0.04, 400)}},
        {"picked slots 1, 2 and 3", smallStillProfile(), picked({0.01f, 100, 0.02f, 200, 0.04f, 400}),
         {manualShot(0.01, 100), manualShot(0.02, 200), manualShot(0.04, 400)}},
        // Values picked on another camera, outside this one's ranges, are brought into them.
        {"picked values outside the ranges", isoRange(32, 3072), picked({5.0f, 10, 1e-6f, 20000, 0, 0}),
         {manualShot(1.0, 32), manualShot(2.22e-05, 3072)}},
        // A camera of fewer than three shots a bracket takes one, whatever the source.
        {"two-shot camera, auto exposure", smallStillProfile(),
         [](auto& c) { twoShotBrackets(c); setBias(c, -1); }, {biasShot(-1)}},
        {"two-shot camera, custom ISO 200 at 1/100 s", isoRange(32, 3072),
         [](auto& c) { twoShotBrackets(c); setCustomExposure(c, 0.01, 200); }, {manualShot(0.01, 200)}},
        {"two-shot camera, custom exposure at the ISO limit", isoRange(32, 3072),
         [](auto& c) { twoShotBrackets(c); setCustomExposure(c, 0.5, 3072); }, {manualShot(0.5, 3072)}},
        {"two-shot camera, picked values", smallStillProfile(),
         [picked](auto& c) { twoShotBrackets(c); picked({0.01f, 100, 0.02f, 200, 0.04f, 400})(c); }, {currentShot()}},
    };
    // Picked values are held to the ranges one by one, with no exchange between duration and ISO:
    // 5 s at ISO 10 becomes 1 s at ISO 32. With fewer than three shots allowed, bias and custom
    // exposure keep just their middle shot, and picked values give way to one shot at the camera's
    // current exposure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row, so no bias, exposure or shot limit carries over from the row
        // before.
        CaptureRig rig(c.profile);
        auto& camera = rig.camera();
        c.setUp(camera);
        const auto settings = buildBracket(camera);
        ASSERT_TRUE(settings);
        const auto& shots = settings->bracketedSettings();
        // Stops on a different length, since the loop below uses one index for both lists.
        ASSERT_EQ(shots.size(), c.expected.size());
        for (std::size_t i = 0; i < shots.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "shot " << i);
            const auto& e = c.expected[i];
            EXPECT_EQ(shots[i].isManualExposure(), !e.bias.has_value());
            if (e.current) {
                // An invalid duration together with isoCurrent tells the device to leave its
                // exposure as it is, so there are no numbers to compare.
                EXPECT_FALSE(shots[i].exposureDuration().isValid());
                EXPECT_EQ(shots[i].ISO(), capture::Device::isoCurrent);
            } else if (e.bias) {
                EXPECT_FLOAT_EQ(shots[i].exposureTargetBias(), *e.bias);
            } else {
                // The tolerance is relative because the durations span several powers of ten. At
                // 2.22e-05 s it allows about 2.2 nanoseconds, enough for rounding to a whole
                // nanosecond.
                EXPECT_NEAR(shots[i].exposureDuration().seconds(), e.seconds, e.seconds * 1e-4);
                // A coarse timescale couldn't hold the shortest durations: in thousandths of a
                // second, 2.22e-05 s would round to zero.
                EXPECT_EQ(shots[i].exposureDuration().timescale(), capture::MediaTime::kNanosecondTimescale);
                EXPECT_NEAR(shots[i].ISO(), e.iso, e.iso * 1e-4);
            }
        }
        // The camera takes every list as it is.
        settings->setMaxPhotoDimensions(*MainViewControllerPeer::maxPhotoResolution(camera));
        // Hands the list to the real output check, on the queue that owns the session. A list of
        // plausible numbers still fails here if the output refuses its length or one of its
        // values.
        MainViewControllerPeer::sessionQueue(camera)->sync([&] {
            EXPECT_TRUE(MainViewControllerPeer::photoOutput(camera)->capturePhoto(settings, testing_support::makeIgnoringDelegate()));
        });
    }
}

// Using picked values normally spends them, so the next bracket starts from the camera's own
// exposure. With the exposure screen open the user is still working with them, and they stay for
// another shot.
TEST(BracketRequestTest, PickedValuesAreClearedAfterUseUnlessTheIsoDurationScreenIsOpen) {
    for (const auto screen : {ActivePreviewViewController::defaultVC, ActivePreviewViewController::exposureVC}) {
        CaptureRig rig;
        auto& camera = rig.camera();
        camera.activePreviewVC = screen;
        MainViewControllerPeer::bracketExposures(camera).bracketingTappedValues = {0.01f, 100, 0, 0, 0.02f, 200};
        ASSERT_TRUE(buildBracket(camera));
        const bool kept = screen == ActivePreviewViewController::exposureVC;
        // Cleared means six zeros and not an empty list, so the slots can be written by index
        // again.
        EXPECT_EQ(MainViewControllerPeer::bracketExposures(camera).bracketingTappedValues,
                  kept ? std::vector<float>({0.01f, 100, 0, 0, 0.02f, 200}) : std::vector<float>(6, 0.0f));
        // Bias or ISO steps leave the values alone.
        MainViewControllerPeer::bracketExposures(camera).bracketingTappedValues = {0, 0, 0.02f, 200, 0, 0};
        // Only the second slot is filled this time. One value makes no bracket, so the shots come
        // from bias or ISO steps, and the half-finished pick must survive on both screens.
        ASSERT_TRUE(buildBracket(camera));
        EXPECT_EQ(MainViewControllerPeer::bracketExposures(camera).bracketingTappedValues, std::vector<float>({0, 0, 0.02f, 200, 0, 0}));
    }
}

// Slots are numbered from 1: slot n fills places 2(n - 1) and 2(n - 1) + 1, so slot 2 writes its
// duration to place 2 and its ISO to place 3.
TEST(BracketRequestTest, StoringAndResettingThePickedValues) {
    CaptureRig rig(isoRange(32, 3072));
    auto& camera = rig.camera();
    setCustomExposure(camera, 0.02, 400);
    camera.storeBracketExposure(2);
    EXPECT_EQ(MainViewControllerPeer::bracketExposures(camera).bracketingTappedValues, std::vector<float>({0, 0, 0.02f, 400, 0, 0}));
    // Slots 0 and 4 lie just outside 1 to 3. Both calls must leave the list untouched, neither
    // writing past its ends nor changing a neighbouring slot.
    camera.storeBracketExposure(0);
    camera.storeBracketExposure(4);
    EXPECT_EQ(MainViewControllerPeer::bracketExposures(camera).bracketingTappedValues, std::vector<float>({0, 0, 0.02f, 400, 0, 0}));
    camera.resetBracketExposures();
    EXPECT_EQ(MainViewControllerPeer::bracketExposures(camera).bracketingTappedValues, std::vector<float>(6, 0.0f));
}

// The expected request for one file format. An absent codec means no processed photo is requested
// beside the RAW, and an absent quality means the settings carry no compression properties. proRaw
// is checked only when raw is true.
struct FormatCase {
    int format;
    const char* trace;  // "" for none
    bool raw;
    bool proRaw;
    std::optional<std::string> codec;  // "" uncompressed BGRA
    std::optional<double> quality;
};

// Formats 5 and 9 differ from 4 and 8 by their HEVC companion, and formats 1 and 7 from 0 and 6 by
// an explicit quality of 1.0. TIFF and PNG ask for the same uncompressed pixels, since their
// encoding comes after the capture. The unknown number 42 ends up with the plain JPEG settings.
TEST(BracketRequestTest, TheSettingsOfEachFileFormat) {
    const FormatCase cases[] = {
        {0, "", false, false, "jpeg", std::nullopt},
        {1, "", false, false, "jpeg", 1.0},
        {2, "TIFF PNG FILE SETTING", false, false, "", std::nullopt},
        {3, "TIFF PNG FILE SETTING", false, false, "", std::nullopt},
        {4, "RAW FILE SETTING", true, false, std::nullopt, std::nullopt},
        {5, "RAW PLUS FILE SETTING", true, false, "hvc1", std::nullopt},
        {6, "HEIF", false, false, "hvc1", std::nullopt},
        {7, "HEIF HI", false, false, "hvc1", 1.0},
        {8, "ProRAW FILE SETTING", true, true, std::nullopt, std::nullopt},
        {9, "ProRAW PLUS FILE SETTING", true, true, "hvc1", std::nullopt},
        {42, "", false, false, "jpeg", std::nullopt},
    };
    // One rig serves all the rows, because each sets the file format anew and building the
    // settings takes no photo.
    CaptureRig rig;
    auto& camera = rig.camera();
    MainViewControllerPeer::flashMode(camera) = capture::FlashMode::on;  // brackets never fire it
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "file format " << c.format);
        // Chosen before the log capture begins, so that only what building the settings prints is
        // compared below.
        camera.fileFormatModel().set(file_format::fromNumber(c.format));
        testsupport::LogCapture::begin();
        const auto settings = buildBracket(camera);
        const auto printed = testsupport::LogCapture::end();
        ASSERT_TRUE(settings);
        // Compares the whole output and not a part of it, so a second trace line would fail as
        // well.
        EXPECT_EQ(printed, *c.trace ? std::string(c.trace) + "\n" : std::string());

        // Zero means that no RAW photo is requested.
        const auto raw = settings->rawPhotoPixelFormatType();
        EXPECT_EQ(raw != 0, c.raw);
        if (c.raw) { EXPECT_EQ(capture::PhotoOutput::isProRAWPixelFormat(raw), c.proRaw); }
        // Stops on a mismatch, because the branches below dereference the format whenever a codec
        // is expected.
        ASSERT_EQ(settings->format().has_value(), c.codec.has_value());
        if (c.codec && c.codec->empty()) {
            // Uncompressed photos are recognised by the pixel format in the dictionary, as they
            // have no codec to compare.
            EXPECT_EQ(settings->format()->find(key::pixelFormatTypeKey)->intValue(), capture::kBGRAPixelFormatType);
        } else if (c.codec) {
            EXPECT_EQ(settings->processedCodec(), *c.codec);
            const auto* compression = settings->format()->find(key::compressionPropertiesKey);
            // The dictionary must be missing when no quality is expected, so the encoder's own
            // default applies.
            EXPECT_EQ(compression != nullptr, c.quality.has_value());
            if (compression && c.quality) {
                EXPECT_EQ(compression->ifDictionary()->find(key::qualityKey)->doubleValue(), c.quality);
            }
        }
        EXPECT_EQ(settings->rawEmbeddedThumbnailPhotoFormat().has_value(), c.raw);
        EXPECT_TRUE(settings->previewPhotoFormat().has_value());
        EXPECT_EQ(settings->flashMode(), capture::FlashMode::off);
        // Compared with what the output reports and not with a fixed value, because stabilization
        // may only be requested where the output supports it.
        EXPECT_EQ(settings->isLensStabilizationEnabled(),
                  MainViewControllerPeer::photoOutput(camera)->isLensStabilizationDuringBracketedCaptureSupported());
        EXPECT_TRUE(settings->isHighResolutionPhotoEnabled());
        EXPECT_FALSE(settings->livePhotoMovieFileURL().has_value());
    }

    // Without a ProRAW format, and with RAW+ on a camera without HEVC.
    MainViewControllerPeer::photoOutput(camera)->setProRAWEnabled(false);
    camera.fileFormatModel().set(FileFormat::proRaw);
    testsupport::LogCapture::begin();
    // Held in the base type, because without a ProRAW format the camera gives plain photo
    // settings, and the cast below is expected to fail.
    std::shared_ptr<capture::PhotoSettings> fallback;
    MainViewControllerPeer::sessionQueue(camera)->sync([&] { fallback = camera.bracketPhotoSettings(); });
    testsupport::LogCapture::end();
    EXPECT_FALSE(std::dynamic_pointer_cast<capture::PhotoBracketSettings>(fallback)) << "the platform's default photo";
    // With JPEG as the only codec, the companion of RAW+ falls back from HEVC to JPEG. ProRAW
    // stays switched off from the step before, which doesn't matter to a Bayer format.
    MainViewControllerPeer::photoOutput(camera)->setSimulatedPhotoCodecTypes(std::vector<std::string>{"jpeg"});
    camera.fileFormatModel().set(FileFormat::rawPlus);
    testsupport::LogCapture::begin();
    const auto rawPlus = buildBracket(camera);
    testsupport::LogCapture::end();
    ASSERT_TRUE(rawPlus);
    EXPECT_EQ(rawPlus->processedCodec(), "jpeg");
}

// Before processed RAW formats the ProRAW kinds take the Bayer RAW format with a JPEG companion.
TEST(BracketRequestTest, BeforeProcessedRawTheProRawFormatsTakeBayerRawAndJpeg) {
    // System version 14.2 makes the camera choose the older path, though the formats picked are
    // the same as in the table above.
    CaptureRig rig(smallStillProfile([](device::DeviceProfile& p) { p.systemVersion = {14, 2}; }));
    auto& camera = rig.camera();
    for (const auto& [format, trace] : {std::pair{FileFormat::proRaw, "ProRAW FILE SETTING\n"},
                                        std::pair{FileFormat::proRawPlus, "ProRAW PLUS FILE SETTING\n"}}) {
        SCOPED_TRACE(trace);
        camera.fileFormatModel().set(format);
        testsupport::LogCapture::begin();
        const auto settings = buildBracket(camera);
        // Ends the log capture before the assertion that may leave the test, so the capture is
        // never left open.
        EXPECT_EQ(testsupport::LogCapture::end(), trace);
        ASSERT_TRUE(settings);
        EXPECT_TRUE(capture::PhotoOutput::isBayerRAWPixelFormat(settings->rawPhotoPixelFormatType()));
        // Here even plain ProRAW has a companion, while format 8 in the table above requests no
        // processed photo at all.
        EXPECT_EQ(settings->processedCodec(), "jpeg");
        EXPECT_TRUE(settings->rawEmbeddedThumbnailPhotoFormat().has_value());
    }
}

// The request asks for the output's best quality except for the Bayer RAW formats, and for the
// largest photo size; the preview comes at the camera-roll button's size.
TEST(BracketRequestTest, TheRequestAsksForQualityExceptForBayerRaw) {
    // The stored 5 is the number of the bracket mode, as the next test asserts, so capturePhoto
    // takes the bracket path without any change of mode here.
    CaptureRig rig(smallStillProfile(), [] { defaults::UserDefaults::standard()->set(5, "SettingsShootingModeNumber"); });
    auto& camera = rig.camera();
    const auto output = MainViewControllerPeer::photoOutput(camera);
    // Only the two Bayer formats are paired with false. ProRAW is also RAW, but it is a processed
    // image and keeps the best quality, so the rule can't be reduced to whether the format is RAW.
    for (const auto& [format, best] : {std::pair{FileFormat::jpg, true}, std::pair{FileFormat::raw, false},
                                       std::pair{FileFormat::rawPlus, false}, std::pair{FileFormat::proRaw, true},
                                       std::pair{FileFormat::proRawPlus, true}}) {
        SCOPED_TRACE(file_format::rawValue(format));
        camera.fileFormatModel().set(format);
        camera.capturePhoto();
        // The request is made on the session queue. Waiting for that queue ensures the delegate is
        // registered before it is looked up.
        MainViewControllerPeer::sessionQueue(camera)->wait();
        // The cast also proves that the bracket path was taken, as a delegate of another type
        // would give null.
        const auto delegate = std::dynamic_pointer_cast<BracketCaptureDelegate>(rig.onlyInFlight());
        ASSERT_TRUE(delegate);
        const auto& settings = *delegate->requestedPhotoSettings;
        EXPECT_EQ(settings.photoQualityPrioritization(),
                  best ? output->maxPhotoQualityPrioritization() : capture::PhotoQualityPrioritization::balanced);
        EXPECT_EQ(settings.maxPhotoDimensions(), *MainViewControllerPeer::maxPhotoResolution(camera));
        ASSERT_TRUE(settings.previewPhotoFormat());
        // The settings hold width and height under separate keys, so each side is compared by
        // itself; a swapped pair would pass unnoticed only for a square button.
        EXPECT_EQ(settings.previewPhotoFormat()->find(key::widthKey)->doubleValue(),
                  MainViewControllerPeer::previewThumbnailSize(camera).width);
        EXPECT_EQ(settings.previewPhotoFormat()->find(key::heightKey)->doubleValue(),
                  MainViewControllerPeer::previewThumbnailSize(camera).height);
        // The capture must end before the next format starts, since onlyInFlight expects a single
        // delegate in flight.
        ASSERT_TRUE(rig.settleUntilIdle());
    }
}

// A whole bracket: three shots saved as three assets, the thumbnail with badge 3, one shot
// counted, the controls free again, the picked values cleared.
TEST(BracketRequestTest, ABracketCaptureSavesEveryShotAndShowsBadgeThree) {
    CaptureRig rig(smallStillProfile(), [] { defaults::UserDefaults::standard()->set(5, "SettingsShootingModeNumber"); });
    auto& camera = rig.camera();
    // Stops at once if the stored mode was not taken up, because the checks that follow only make
    // sense for a bracket.
    ASSERT_EQ(camera.shutterButton->shootingModeNumber(), ShootingMode::bracket);
    camera.fileFormatModel().set(FileFormat::jpg);
    // All three slots are filled, so this bracket takes its exposures from the picked values, and
    // the last check can see them cleared.
    MainViewControllerPeer::bracketExposures(camera).bracketingTappedValues = {0.01f, 100, 0.02f, 200, 0.04f, 400};

    // Goes through the shutter button and not capturePhoto, so the locking of the controls is
    // covered too.
    camera.shutterButton->triggerShutter();
    // Checked right after the trigger and before any waiting: the controls must be locked by the
    // time the call returns, or a setting could change while the request is being built.
    EXPECT_FALSE(camera.controlCenterContainerView->isUserInteractionEnabled());
    MainViewControllerPeer::sessionQueue(camera)->wait();
    // Looked up while the capture is still in flight, because the request and the TIFF tag can be
    // read only as long as the delegate is there.
    const auto delegate = std::dynamic_pointer_cast<BracketCaptureDelegate>(rig.onlyInFlight());
    ASSERT_TRUE(delegate);
    EXPECT_EQ(delegate->requestedPhotoSettings->photoQualityPrioritization(),
              MainViewControllerPeer::photoOutput(camera)->maxPhotoQualityPrioritization());
    EXPECT_EQ(delegate->softwareKeyForTiff, "Orvela " + foundation::Bundle::shortVersion());

    // The results below appear only after the photos have been saved and the closures have run, so
    // everything has to settle first.
    ASSERT_TRUE(rig.settleUntilIdle());
    EXPECT_EQ(rig.assets().size(), 3u);
    EXPECT_EQ(camera.cameraRollButton->badgeNumber(), 3);
    // One press counts as one shot, although it left three assets and a badge of 3.
    EXPECT_EQ(rig.shotCount(), 1);
    EXPECT_TRUE(camera.shutterButton->enabled());
    EXPECT_TRUE(camera.controlCenterContainerView->isUserInteractionEnabled());
    // The default screen is open in this test, so the values are spent by the capture.
    EXPECT_EQ(MainViewControllerPeer::bracketExposures(camera).bracketingTappedValues, std::vector<float>(6, 0.0f));
}

}  // namespace
}  // namespace bracket_request_tests
