// The photo output: the order of a capture's callbacks for each kind of capture, settings the
// hardware refuses, failures injected at each step, photos rendered through each shot's exposure
// and at the resolved size, the flash-scene prediction, and the output's switches.
#include "platform/capture/DeviceInput.h"
#include "platform/capture/PhotoBracketSettings.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PropertyKeys.h"
#include "support/FrameProbe.h"
#include "support/PhotoCaptureFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace photo_output_capture_tests {
namespace {

using namespace capture;
using capture_test::PhotoSessionFixture;
using capture_test::RecordingPhotoDelegate;

foundation::ValueDictionary jpegFormat() { return {{photo_format::codecKey, codec_type::jpeg}}; }

foundation::URL movieURL(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path();
    return foundation::URL::fileURL(folder / name);
}

// A movie writer that writes nothing and says so, for tests that only follow the callbacks.
LivePhotoMovieWriter silentWriter() {
    return [](const LivePhotoMovieJob&) -> Outcome { return {}; };
}

std::shared_ptr<PhotoBracketSettings> manualBracket(std::uint32_t raw, std::optional<foundation::ValueDictionary> processed,
                                                    std::vector<double> durations, float iso = 100) {
    std::vector<BracketedStillImageSettings> shots;
    for (double d : durations) shots.push_back(BracketedStillImageSettings::manualExposureSettings(MediaTime::fromSeconds(d), iso));
    return PhotoBracketSettings::withRawPixelFormatType(raw, std::move(processed), std::move(shots));
}

// ---- Callback order --------------------------------------------------------------------------

TEST(PhotoOutputCaptureTest, CallbacksComeInOrderOnTheCallbackQueueForEveryKindOfCapture) {
    struct Case {
        const char* name;
        const DeviceType& camera;
        std::function<std::shared_ptr<PhotoSettings>(PhotoSessionFixture&)> settings;
        std::vector<std::string> events;
        std::vector<std::string> sourceTypes;  // of the photos, in order, when they name one
    };
    const std::vector<std::string> single = {"willBegin", "willCapture", "didCapture", "photo", "finish"};
    const Case cases[] = {
        {"single", DeviceType::builtInWideAngleCamera(), [](PhotoSessionFixture&) { return PhotoSettings::withFormat(jpegFormat()); },
         single, {}},
        {"bracket of three", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) { return manualBracket(0, jpegFormat(), {0.01, 0.02, 0.04}); },
         {"willBegin", "willCapture", "didCapture", "photo", "photo", "photo", "finish"}, {}},
        {"Live Photo", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture& f) {
             EXPECT_TRUE(f.output->setLivePhotoCaptureEnabled(true));
             f.output->setLivePhotoMovieWriter(silentWriter());
             auto s = PhotoSettings::withFormat(jpegFormat());
             s->setLivePhotoMovieFileURL(movieURL("order.mov"));
             return s;
         },
         {"willBegin", "willCapture", "didCapture", "movieRecorded", "photo", "movieProcessed", "finish"}, {}},
        {"RAW with a processed companion", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) { return PhotoSettings::withRawPixelFormatType(raw_pixel_format::bayerRGGB14, jpegFormat()); },
         {"willBegin", "willCapture", "didCapture", "photo raw", "photo", "finish"}, {}},
        {"RAW bracket with companions", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) { return manualBracket(raw_pixel_format::bayerRGGB14, jpegFormat(), {0.01, 0.02}); },
         {"willBegin", "willCapture", "didCapture", "photo raw", "photo", "photo raw", "photo", "finish"}, {}},
        {"constituent photos", DeviceType::builtInDualCamera(),
         [](PhotoSessionFixture& f) {
             EXPECT_TRUE(f.output->setVirtualDeviceConstituentPhotoDeliveryEnabled(true));
             auto s = PhotoSettings::withFormat(jpegFormat());
             s->setVirtualDeviceConstituentPhotoDeliveryEnabledDevices(f.camera->constituentDevices());
             return s;
         },
         {"willBegin", "willCapture", "didCapture", "photo", "photo", "finish"},
         {"builtInWideAngleCamera", "builtInTelephotoCamera"}},
        {"dual photo", DeviceType::builtInDualCamera(),
         [](PhotoSessionFixture& f) {
             EXPECT_TRUE(f.output->setDualCameraDualPhotoDeliveryEnabled(true));
             auto s = PhotoSettings::withFormat(jpegFormat());
             s->setDualCameraDualPhotoDeliveryEnabled(true);
             return s;
         },
         {"willBegin", "willCapture", "didCapture", "photo", "photo", "finish"},
         {"builtInWideAngleCamera", "builtInTelephotoCamera"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoSessionFixture fixture(c.camera);
        const auto settings = c.settings(fixture);
        const auto delegate = std::make_shared<RecordingPhotoDelegate>();
        EXPECT_TRUE(fixture.output->capturePhoto(settings, delegate));
        // Nothing is called back before the clock moves.
        EXPECT_TRUE(delegate->events().empty());
        fixture.finishCaptures();

        EXPECT_EQ(delegate->events(), c.events);
        EXPECT_TRUE(delegate->allOnCallbackQueue());
        const auto photos = delegate->photos();
        ASSERT_EQ(int(photos.size()), delegate->resolved().expectedPhotoCount);
        for (std::size_t i = 0; i < photos.size(); ++i) {
            EXPECT_EQ(photos[i]->photoCount(), int(i) + 1);
            EXPECT_EQ(photos[i]->resolvedSettings().uniqueID, settings->uniqueID());
            EXPECT_NE(photos[i]->fileDataRepresentation(), std::nullopt);
            if (!c.sourceTypes.empty()) {
                ASSERT_TRUE(photos[i]->sourceDeviceType().has_value());
                EXPECT_EQ(photos[i]->sourceDeviceType()->rawValue(), c.sourceTypes[i]);
            }
        }
    }
}

TEST(PhotoOutputCaptureTest, OverlappingCapturesEachFinishOnceAndTheOutputLivesUntilThen) {
    auto fixture = std::make_unique<PhotoSessionFixture>();
    const auto first = std::make_shared<RecordingPhotoDelegate>();
    const auto second = std::make_shared<RecordingPhotoDelegate>();
    EXPECT_TRUE(fixture->output->capturePhoto(manualBracket(0, jpegFormat(), {0.05, 0.05, 0.05}), first));
    EXPECT_TRUE(fixture->output->capturePhoto(PhotoSettings::withFormat(jpegFormat()), second));
    std::weak_ptr<PhotoOutput> weakOutput = fixture->output;
    const auto queue = fixture->output->callbackQueue();
    // The session lets the output go; the captures under way keep it.
    fixture->session->removeOutput(fixture->output);
    fixture->output.reset();
    EXPECT_FALSE(weakOutput.expired());
    dispatch::Clock::advance(10);
    queue->wait();
    EXPECT_EQ(first->events().back(), "finish");
    EXPECT_EQ(second->events().back(), "finish");
    EXPECT_EQ(first->count("finish"), 1);
    EXPECT_EQ(first->photos().size(), 3u);
}

// ---- Refused settings --------------------------------------------------------------------------

TEST(PhotoOutputCaptureTest, SettingsTheHardwareRefusesFailAndCaptureNothing) {
    using Kind = PhotoSettingsErrorKind;
    struct Case {
        const char* name;
        const DeviceType& camera;
        std::function<std::shared_ptr<const PhotoSettings>(PhotoSessionFixture&)> settings;
        Kind kind;
        DevicePosition position = DevicePosition::back;
    };
    const Case cases[] = {
        {"session stopped", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture& f) {
             f.session->stopRunning();
             return PhotoSettings::make();
         },
         Kind::noActiveVideoConnection},
        {"connection disabled", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture& f) {
             f.output->connection(MediaType::video)->setEnabled(false);
             return PhotoSettings::make();
         },
         Kind::noActiveVideoConnection},
        {"codec not offered", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture& f) {
             f.output->setSimulatedPhotoCodecTypes(std::vector<std::string>{codec_type::jpeg});
             return PhotoSettings::withFormat({{photo_format::codecKey, codec_type::hevc}});
         },
         Kind::unsupportedFormat},
        {"uncompressed but not BGRA", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) { return PhotoSettings::withFormat({{photo_format::pixelFormatTypeKey, std::int64_t(0x34323066)}}); },
         Kind::unsupportedFormat},
        {"quality outside 0...1", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) {
             return PhotoSettings::withFormat({{photo_format::codecKey, codec_type::jpeg},
                                               {photo_format::compressionPropertiesKey,
                                                foundation::ValueDictionary{{photo_format::qualityKey, 1.5}}}});
         },
         Kind::unsupportedFormat},
        {"Bayer RAW on a virtual camera", DeviceType::builtInDualCamera(),
         [](PhotoSessionFixture&) { return PhotoSettings::withRawPixelFormatType(raw_pixel_format::bayerRGGB14); },
         Kind::unsupportedRawPixelFormat},
        {"processed RAW while not enabled", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) { return PhotoSettings::withRawPixelFormatType(raw_pixel_format::processedRGBA16); },
         Kind::unsupportedRawPixelFormat},
        {"processed file type against the codec", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) {
             return PhotoSettings::withRawPixelFormatType(raw_pixel_format::bayerRGGB14, jpegFormat(), photo_file_type::dng,
                                                          photo_file_type::heic);
         },
         Kind::unsupportedFileType},
        {"flash on a camera without one", DeviceType::builtInTrueDepthCamera(),
         [](PhotoSessionFixture&) {
             auto s = PhotoSettings::make();
             s->setFlashMode(FlashMode::on);
             return s;
         },
         Kind::unsupportedFlashMode, DevicePosition::front},
        {"flash in a bracket", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) {
             auto s = manualBracket(0, jpegFormat(), {0.01});
             s->setFlashMode(FlashMode::automatic);
             return s;
         },
         Kind::unsupportedFlashMode},
        {"quality above the output's", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture& f) {
             f.output->setMaxPhotoQualityPrioritization(PhotoQualityPrioritization::balanced);
             auto s = PhotoSettings::make();
             s->setPhotoQualityPrioritization(PhotoQualityPrioritization::quality);
             return s;
         },
         Kind::qualityPrioritizationAboveMaximum},
        {"dimensions above the output's", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) {
             auto s = PhotoSettings::make();
             s->setMaxPhotoDimensions({128, 96});
             return s;
         },
         Kind::unsupportedDimensions},
        {"dimensions the format does not have", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture& f) {
             f.output->setMaxPhotoDimensions({128, 96});
             auto s = PhotoSettings::make();
             s->setMaxPhotoDimensions({100, 75});
             return s;
         },
         Kind::unsupportedDimensions},
        {"high resolution without the output's", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) {
             auto s = PhotoSettings::make();
             s->setHighResolutionPhotoEnabled(true);
             return s;
         },
         Kind::unsupportedDimensions},
        {"movie URL without Live Photo", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) {
             auto s = PhotoSettings::make();
             s->setLivePhotoMovieFileURL(movieURL("refused.mov"));
             return s;
         },
         Kind::livePhotoNotAvailable},
        {"movie URL in a missing folder", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture& f) {
             f.output->setLivePhotoCaptureEnabled(true);
             auto s = PhotoSettings::make();
             s->setLivePhotoMovieFileURL(foundation::URL::fileURL("/nonexistent-folder/x.mov"));
             return s;
         },
         Kind::livePhotoNotAvailable},
        {"depth without the output's", DeviceType::builtInDualCamera(),
         [](PhotoSessionFixture&) {
             auto s = PhotoSettings::make();
             s->setDepthDataDeliveryEnabled(true);
             return s;
         },
         Kind::depthNotAvailable},
        {"matte without depth in the settings", DeviceType::builtInDualCamera(),
         [](PhotoSessionFixture& f) {
             f.output->setDepthDataDeliveryEnabled(true);
             f.output->setPortraitEffectsMatteDeliveryEnabled(true);
             auto s = PhotoSettings::make();
             s->setPortraitEffectsMatteDeliveryEnabled(true);
             return s;
         },
         Kind::depthNotAvailable},
        {"constituents without the output's", DeviceType::builtInDualCamera(),
         [](PhotoSessionFixture& f) {
             auto s = PhotoSettings::make();
             s->setVirtualDeviceConstituentPhotoDeliveryEnabledDevices(f.camera->constituentDevices());
             return s;
         },
         Kind::multiCameraNotAvailable},
        {"a device that is not a constituent", DeviceType::builtInDualCamera(),
         [](PhotoSessionFixture& f) {
             f.output->setVirtualDeviceConstituentPhotoDeliveryEnabled(true);
             auto s = PhotoSettings::make();
             s->setVirtualDeviceConstituentPhotoDeliveryEnabledDevices(
                 {f.camera->constituentDevices().front(),
                  Device::defaultDevice(DeviceType::builtInUltraWideCamera(), MediaType::video, DevicePosition::back)});
             return s;
         },
         Kind::multiCameraNotAvailable},
        {"bracket above the maximum", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) { return manualBracket(0, jpegFormat(), {0.01, 0.01, 0.01, 0.01}); },
         Kind::unsupportedBracket},
        {"empty bracket", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) { return manualBracket(0, jpegFormat(), {}); }, Kind::unsupportedBracket},
        {"bracket ISO outside the format", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) { return manualBracket(0, jpegFormat(), {0.01}, 100000); }, Kind::unsupportedBracket},
        {"lens stabilisation on the front camera", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) {
             auto s = manualBracket(0, jpegFormat(), {0.01});
             s->setLensStabilizationEnabled(true);
             return s;
         },
         Kind::unsupportedBracket, DevicePosition::front},
        {"preview pixel format not offered", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) {
             auto s = PhotoSettings::make();
             s->setPreviewPhotoFormat(foundation::ValueDictionary{{photo_format::pixelFormatTypeKey, std::int64_t(7)}});
             return s;
         },
         Kind::unsupportedPreviewFormat},
        // Numbers whose low 32 bits are an offered pixel format name none.
        {"preview pixel format above 32 bits", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) {
             auto s = PhotoSettings::make();
             s->setPreviewPhotoFormat(foundation::ValueDictionary{
                 {photo_format::pixelFormatTypeKey, std::int64_t(kBGRAPixelFormatType) + (std::int64_t(1) << 32)}});
             return s;
         },
         Kind::unsupportedPreviewFormat},
        {"negative preview pixel format", DeviceType::builtInWideAngleCamera(),
         [](PhotoSessionFixture&) {
             auto s = PhotoSettings::make();
             s->setPreviewPhotoFormat(foundation::ValueDictionary{
                 {photo_format::pixelFormatTypeKey, std::int64_t(kBGRAPixelFormatType) - (std::int64_t(1) << 32)}});
             return s;
         },
         Kind::unsupportedPreviewFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoSessionFixture fixture(c.camera, c.position);
        const auto settings = c.settings(fixture);
        const auto delegate = std::make_shared<RecordingPhotoDelegate>();
        const auto refused = fixture.output->capturePhoto(settings, delegate);
        if (refused) {
            ADD_FAILURE() << "accepted";
        } else {
            EXPECT_EQ(refused.code(), c.kind) << refused.error();
        }
        fixture.finishCaptures();
        EXPECT_TRUE(delegate->events().empty());
    }
}

TEST(PhotoOutputCaptureTest, ASettingsObjectIsTakenOnceAndACopyGetsAFreshIdentifier) {
    PhotoSessionFixture fixture;
    const auto delegate = std::make_shared<RecordingPhotoDelegate>();
    auto settings = manualBracket(0, jpegFormat(), {0.01, 0.02});
    settings->setLensStabilizationEnabled(true);
    EXPECT_TRUE(fixture.output->capturePhoto(settings, delegate));
    const auto again = fixture.output->capturePhoto(settings, delegate);
    if (again) {
        ADD_FAILURE() << "the same settings were taken twice";
    } else {
        EXPECT_EQ(again.code(), PhotoSettingsErrorKind::settingsReused);
    }
    const auto copy = PhotoSettings::fromPhotoSettings(*settings);
    EXPECT_NE(copy->uniqueID(), settings->uniqueID());
    const auto bracket = std::dynamic_pointer_cast<PhotoBracketSettings>(copy);
    ASSERT_NE(bracket, nullptr);
    EXPECT_EQ(bracket->bracketedSettings(), settings->bracketedSettings());
    EXPECT_TRUE(bracket->isLensStabilizationEnabled());
    EXPECT_TRUE(fixture.output->capturePhoto(copy, delegate));
    fixture.finishCaptures();
    EXPECT_EQ(delegate->count("finish"), 2);
    EXPECT_EQ(delegate->photos().size(), 4u);
}

// ---- Injected failures -------------------------------------------------------------------------

TEST(PhotoOutputCaptureTest, AnInjectedFailureReachesItsCallbacksInOrderAndIsUsedOnce) {
    struct Case {
        PhotoCaptureStep step;
        bool livePhoto;  // else RAW with a processed companion
        std::vector<std::string> events;
    };
    const std::string e = " error -11800";
    const Case cases[] = {
        {PhotoCaptureStep::capture, false,
         {"willBegin", "willCapture", "didCapture", "photo raw" + e, "photo" + e, "finish" + e}},
        {PhotoCaptureStep::capture, true, {"willBegin", "willCapture", "didCapture", "photo" + e, "finish" + e}},
        {PhotoCaptureStep::processing, false,
         {"willBegin", "willCapture", "didCapture", "photo raw" + e, "photo" + e, "finish" + e}},
        {PhotoCaptureStep::processing, true,
         {"willBegin", "willCapture", "didCapture", "movieRecorded", "photo" + e, "movieProcessed", "finish" + e}},
        {PhotoCaptureStep::livePhotoMovie, true,
         {"willBegin", "willCapture", "didCapture", "movieRecorded", "photo", "movieProcessed" + e, "finish"}},
        {PhotoCaptureStep::finish, false, {"willBegin", "willCapture", "didCapture", "photo raw", "photo", "finish" + e}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + (c.livePhoto ? " Live Photo" : " RAW"));
        PhotoSessionFixture fixture;
        ASSERT_TRUE(fixture.output->setLivePhotoCaptureEnabled(true));
        fixture.output->setLivePhotoMovieWriter(silentWriter());
        fixture.output->injectFailure(c.step, Error(ErrorCode::unknown, "injected"));
        const auto makeSettings = [&] {
            if (!c.livePhoto) return PhotoSettings::withRawPixelFormatType(raw_pixel_format::bayerRGGB14, jpegFormat());
            auto settings = PhotoSettings::withFormat(jpegFormat());
            settings->setLivePhotoMovieFileURL(movieURL("failure.mov"));
            return settings;
        };
        // A capture without a movie does not reach the movie step and leaves its failure waiting.
        if (c.step == PhotoCaptureStep::livePhotoMovie) {
            const auto plain = std::make_shared<RecordingPhotoDelegate>();
            EXPECT_TRUE(fixture.output->capturePhoto(PhotoSettings::withFormat(jpegFormat()), plain));
            fixture.finishCaptures();
            EXPECT_EQ(plain->events().back(), "finish");
        }
        const auto failing = std::make_shared<RecordingPhotoDelegate>();
        EXPECT_TRUE(fixture.output->capturePhoto(makeSettings(), failing));
        fixture.finishCaptures();
        EXPECT_EQ(failing->events(), c.events);
        for (const auto& photo : failing->photos())
            if (c.step == PhotoCaptureStep::capture || c.step == PhotoCaptureStep::processing) {
                // A failed photo carries neither pixels nor file data.
                EXPECT_EQ(photo->pixelBuffer(), nullptr);
                EXPECT_EQ(photo->fileDataRepresentation(), std::nullopt);
            }

        // The next capture goes through.
        const auto next = std::make_shared<RecordingPhotoDelegate>();
        EXPECT_TRUE(fixture.output->capturePhoto(makeSettings(), next));
        fixture.finishCaptures();
        for (const auto& event : next->events()) EXPECT_EQ(event.find("error"), std::string::npos) << event;
    }
}

// ---- What the photos show ----------------------------------------------------------------------

TEST(PhotoOutputCaptureTest, EachBracketShotIsRenderedThroughItsOwnExposure) {
    PhotoSessionFixture fixture;
    const auto delegate = std::make_shared<RecordingPhotoDelegate>();
    const std::vector<double> durations = {1.0 / 480, 1.0 / 120, 1.0 / 30};
    EXPECT_TRUE(fixture.output->capturePhoto(manualBracket(0, jpegFormat(), durations, 100), delegate));
    fixture.finishCaptures();
    const auto photos = delegate->photos();
    ASSERT_EQ(photos.size(), 3u);
    double previous = -1;
    for (std::size_t i = 0; i < photos.size(); ++i) {
        const auto image = photos[i]->previewImage();
        ASSERT_TRUE(photos[i]->bracketSettings().has_value());
        EXPECT_NEAR(photos[i]->bracketSettings()->exposureDuration().seconds(), durations[i], 1e-9);
        const auto* exif = photos[i]->metadata().find(imaging::property::exif::dictionary);
        ASSERT_NE(exif, nullptr);
        EXPECT_NEAR(*exif->dictionaryValue()->find(imaging::property::exif::exposureTime)->doubleValue(), durations[i], 1e-9);
        // Without a preview format there is no preview: measure the encoded photo instead.
        EXPECT_EQ(image, nullptr);
        const auto source = imaging::ImageSource::create(*photos[i]->fileDataRepresentation()).valueOr(nullptr);
        ASSERT_NE(source, nullptr);
        const auto pixels = source->image(0).valueOr(nullptr);
        const double luma = capture_test::measure(pixels->pixelBuffer()).luma;
        EXPECT_GT(luma, previous + 5) << "shot " << i;
        previous = luma;
        capture_test::writeFrame(pixels->pixelBuffer(), "photo-output", "bracket-" + std::to_string(i));
    }
}

TEST(PhotoOutputCaptureTest, PhotoSizeFollowsTheSettingsTheOutputAndTheFormat) {
    struct Case {
        const char* name;
        bool outputHighResolution;
        VideoDimensions outputMax;
        bool settingsHighResolution;
        VideoDimensions settingsMax;
        VideoDimensions photo;
    };
    const Case cases[] = {
        {"default: the smallest still", false, {}, false, {}, {64, 48}},
        // High resolution alone asks for no size: a burst must not take the largest still.
        {"high resolution without maximum dimensions: the default", true, {}, true, {}, {64, 48}},
        {"high resolution with maximum dimensions", true, {128, 96}, true, {128, 96}, {128, 96}},
        {"maximum dimensions", false, {128, 96}, false, {128, 96}, {128, 96}},
        {"maximum dimensions win over high resolution", true, {128, 96}, true, {64, 48}, {64, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoSessionFixture fixture;
        fixture.output->setHighResolutionCaptureEnabled(c.outputHighResolution);
        if (c.outputMax.width) {
            ASSERT_TRUE(fixture.output->setMaxPhotoDimensions(c.outputMax));
        }
        auto settings = PhotoSettings::withFormat(jpegFormat());
        settings->setHighResolutionPhotoEnabled(c.settingsHighResolution);
        settings->setMaxPhotoDimensions(c.settingsMax);
        settings->setPreviewPhotoFormat(foundation::ValueDictionary{
            {photo_format::pixelFormatTypeKey, std::int64_t(kBGRAPixelFormatType)},
            {photo_format::widthKey, 40.0},
            {photo_format::heightKey, 40.0}});
        const auto delegate = std::make_shared<RecordingPhotoDelegate>();
        EXPECT_TRUE(fixture.output->capturePhoto(settings, delegate));
        fixture.finishCaptures();
        ASSERT_EQ(delegate->photos().size(), 1u);
        const auto& photo = *delegate->photos().front();
        EXPECT_EQ(photo.resolvedSettings().photoDimensions, c.photo);
        const auto source = imaging::ImageSource::create(*photo.fileDataRepresentation()).valueOr(nullptr);
        ASSERT_NE(source, nullptr);
        const auto properties = *source->properties(0);
        EXPECT_EQ(properties.find(imaging::property::pixelWidth)->intValue(), c.photo.width);
        EXPECT_EQ(properties.find(imaging::property::pixelHeight)->intValue(), c.photo.height);
        // The preview fits the asked square and keeps the photo's shape.
        ASSERT_NE(photo.previewPixelBuffer(), nullptr);
        EXPECT_EQ(photo.previewPixelBuffer()->width(), 40);
        EXPECT_EQ(photo.previewPixelBuffer()->height(), 30);
        EXPECT_EQ(photo.resolvedSettings().previewDimensions, (VideoDimensions{40, 30}));
    }
}

// ---- Flash ---------------------------------------------------------------------------------------

std::shared_ptr<const Scene> sceneWithBrightness(double brightness) {
    const auto base = Scene::makeDefault();
    return std::make_shared<Scene>(base->width(), base->height(), base->radiance(), base->albedo(), base->depth(),
                                   base->temperature(), brightness, base->fieldOfView());
}

TEST(PhotoOutputCaptureTest, FlashScenePredictionFollowsTheLightAndIsObserved) {
    PhotoSessionFixture fixture;
    std::vector<bool> reports;
    std::mutex mutex;
    const auto observation = fixture.output->observe("isFlashScene", keyValueObservingNew, [&](const KeyValueChange& change) {
        std::lock_guard lock(mutex);
        reports.push_back(change.newValue && change.newValue->boolValue().value_or(false));
    });
    // Without scene monitoring asking for automatic flash there is no prediction.
    SceneSimulator::shared().setScene(sceneWithBrightness(0.02));
    EXPECT_FALSE(fixture.output->isFlashScene());
    auto monitoring = PhotoSettings::make();
    monitoring->setFlashMode(FlashMode::automatic);
    fixture.output->setPhotoSettingsForSceneMonitoring(monitoring);
    EXPECT_TRUE(fixture.output->isFlashScene());
    EXPECT_EQ(fixture.output->valueForKey("isFlashScene"), foundation::Value(true));
    SceneSimulator::shared().setScene(nullptr);
    EXPECT_FALSE(fixture.output->isFlashScene());
    SceneSimulator::shared().setScene(sceneWithBrightness(0.02));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));
    }

    // In the dark, automatic flash fires, and lights the near things.
    const auto dark = std::make_shared<RecordingPhotoDelegate>();
    auto settings = PhotoSettings::withFormat(jpegFormat());
    settings->setFlashMode(FlashMode::automatic);
    EXPECT_TRUE(fixture.output->capturePhoto(settings, dark));
    const auto off = std::make_shared<RecordingPhotoDelegate>();
    EXPECT_TRUE(fixture.output->capturePhoto(PhotoSettings::withFormat(jpegFormat()), off));
    fixture.finishCaptures();
    ASSERT_EQ(dark->photos().size(), 1u);
    EXPECT_TRUE(dark->resolved().isFlashEnabled);
    EXPECT_TRUE(dark->resolved().isRedEyeReductionEnabled);
    EXPECT_FALSE(off->resolved().isFlashEnabled);
    const auto flashOf = [](const Photo& photo) {
        return photo.metadata().find(imaging::property::exif::dictionary)->dictionaryValue()->find(imaging::property::exif::flash)->intValue();
    };
    EXPECT_EQ(flashOf(*dark->photos().front()), 0x18 | 0x01 | 0x40);
    EXPECT_EQ(flashOf(*off->photos().front()), 0x10);
    const auto lit = imaging::ImageSource::create(*dark->photos().front()->fileDataRepresentation()).value()->image(0).valueOr(nullptr);
    const auto unlit = imaging::ImageSource::create(*off->photos().front()->fileDataRepresentation()).value()->image(0).valueOr(nullptr);
    EXPECT_GT(capture_test::measure(lit->pixelBuffer()).luma, capture_test::measure(unlit->pixelBuffer()).luma + 5);

    // The front camera has no flash: no prediction, and flash modes beyond off are not offered.
    fixture.session->beginConfiguration();
    for (const auto& input : fixture.session->inputs()) fixture.session->removeInput(input);
    fixture.session->addInput(std::make_shared<DeviceInput>(
        Device::defaultDevice(DeviceType::builtInWideAngleCamera(), MediaType::video, DevicePosition::front)));
    fixture.session->commitConfiguration();
    EXPECT_FALSE(fixture.output->isFlashScene());
    EXPECT_EQ(fixture.output->supportedFlashModes(), std::vector<FlashMode>{FlashMode::off});
}

// ---- Switches --------------------------------------------------------------------------------------

TEST(PhotoOutputCaptureTest, SwitchesTheCameraCannotHonourAreRefusedAndRecorded) {
    struct Case {
        const char* name;
        const DeviceType& camera;
        DevicePosition position;
        std::function<bool(PhotoOutput&)> write;
        const char* refusal;  // the start of the recorded refusal
    };
    const Case cases[] = {
        {"depth on a camera without", DeviceType::builtInWideAngleCamera(), DevicePosition::back,
         [](PhotoOutput& o) { return o.setDepthDataDeliveryEnabled(true); }, "depthDataDeliveryEnabled: "},
        {"matte without depth", DeviceType::builtInDualCamera(), DevicePosition::back,
         [](PhotoOutput& o) { return o.setPortraitEffectsMatteDeliveryEnabled(true); }, "portraitEffectsMatteDeliveryEnabled: "},
        {"semantic matte without depth", DeviceType::builtInDualCamera(), DevicePosition::back,
         [](PhotoOutput& o) { return o.setEnabledSemanticSegmentationMatteTypes({semantic_segmentation_matte_type::hair}); },
         "enabledSemanticSegmentationMatteTypes: "},
        {"dual photo on a triple camera", DeviceType::builtInTripleCamera(), DevicePosition::back,
         [](PhotoOutput& o) { return o.setDualCameraDualPhotoDeliveryEnabled(true); }, "dualCameraDualPhotoDeliveryEnabled: "},
        {"constituents of a physical camera", DeviceType::builtInWideAngleCamera(), DevicePosition::back,
         [](PhotoOutput& o) { return o.setVirtualDeviceConstituentPhotoDeliveryEnabled(true); },
         "virtualDeviceConstituentPhotoDeliveryEnabled: "},
        {"processed RAW on the front camera", DeviceType::builtInWideAngleCamera(), DevicePosition::front,
         [](PhotoOutput& o) { return o.setProRAWEnabled(true); }, "proRAWEnabled: "},
        {"a size the format lacks", DeviceType::builtInWideAngleCamera(), DevicePosition::back,
         [](PhotoOutput& o) { return o.setMaxPhotoDimensions({4032, 3024}); }, "maxPhotoDimensions: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoSessionFixture fixture(c.camera, c.position);
        EXPECT_FALSE(c.write(*fixture.output));
        const auto refused = fixture.output->refusedWrites();
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused.front().rfind(c.refusal, 0), 0u) << refused.front();
    }

    // Live Photo needs the photo preset.
    PhotoSessionFixture fixture;
    fixture.session->setSessionPreset(session_preset::high);
    EXPECT_FALSE(fixture.output->setLivePhotoCaptureEnabled(true));
    fixture.session->setSessionPreset(session_preset::photo);
    EXPECT_TRUE(fixture.output->setLivePhotoCaptureEnabled(true));
}

TEST(PhotoOutputCaptureTest, ACameraChangeSwitchesOffWhatTheNewCameraLacks) {
    PhotoSessionFixture fixture(DeviceType::builtInDualCamera());
    ASSERT_TRUE(fixture.output->setDepthDataDeliveryEnabled(true));
    ASSERT_TRUE(fixture.output->setPortraitEffectsMatteDeliveryEnabled(true));
    ASSERT_TRUE(fixture.output->setEnabledSemanticSegmentationMatteTypes(fixture.output->availableSemanticSegmentationMatteTypes()));
    ASSERT_TRUE(fixture.output->setVirtualDeviceConstituentPhotoDeliveryEnabled(true));
    ASSERT_TRUE(fixture.output->setProRAWEnabled(true));
    EXPECT_EQ(fixture.output->availableRawPhotoPixelFormatTypes(), std::vector<std::uint32_t>{raw_pixel_format::processedRGBA16});

    const auto swap = [&](const DeviceType& type, DevicePosition position) {
        fixture.session->beginConfiguration();
        for (const auto& input : fixture.session->inputs()) fixture.session->removeInput(input);
        fixture.session->addInput(std::make_shared<DeviceInput>(Device::defaultDevice(type, MediaType::video, position)));
        fixture.session->commitConfiguration();
    };
    swap(DeviceType::builtInWideAngleCamera(), DevicePosition::front);
    EXPECT_FALSE(fixture.output->isDepthDataDeliveryEnabled());
    EXPECT_FALSE(fixture.output->isPortraitEffectsMatteDeliveryEnabled());
    EXPECT_TRUE(fixture.output->enabledSemanticSegmentationMatteTypes().empty());
    EXPECT_FALSE(fixture.output->isVirtualDeviceConstituentPhotoDeliveryEnabled());
    EXPECT_FALSE(fixture.output->isProRAWEnabled());
    EXPECT_EQ(fixture.output->availableRawPhotoPixelFormatTypes(), std::vector<std::uint32_t>{raw_pixel_format::bayerRGGB14});
    // Back on the dual camera, nothing comes back on by itself.
    swap(DeviceType::builtInDualCamera(), DevicePosition::back);
    EXPECT_FALSE(fixture.output->isDepthDataDeliveryEnabled());
    EXPECT_FALSE(fixture.output->isVirtualDeviceConstituentPhotoDeliveryEnabled());
    EXPECT_TRUE(fixture.output->refusedWrites().empty());
}

}  // namespace
}  // namespace photo_output_capture_tests
