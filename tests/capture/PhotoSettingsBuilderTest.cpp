// The photo settings that each file format gets in each camera state: plain settings or a one-shot
// bracket, the RAW kind, the processed codec and quality, the flash, and the preview and RAW
// thumbnail formats; the state is the exposure mode, the flash (and whether the scene needs it),
// what the output offers (HEVC, ProRAW) and the system version.
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "tests/support/LogCapture.h"
#include "support/CaptureRequestFixture.h"

#include "platform/capture/Device.h"
#include "platform/capture/DeviceType.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/capture/PhotoBracketSettings.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Scene.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/dispatch/Queue.h"
#include "tests/support/MainViewControllerPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace photo_settings_builder_tests {
namespace {

using testing_support::CaptureRig;
using testing_support::smallStillProfile;
using capture::FlashMode;
namespace key = capture::photo_format;

// The comparison further down sorts the builder's RAW pixel format into these: 0 is none, a format
// the photo output calls ProRAW is proRaw, and the rest counts as bayer, which is then checked on
// its own.
enum class Raw { none, bayer, proRaw };

// A camera state to build in.
struct State {
    // Shown in the trace of a failing row, together with the format number.
    const char* name;
    // Runs once on the started camera, before the formats of this state are built. It may be
    // empty, so the test checks it before calling; kAuto and kOldSystem leave it that way.
    std::function<void(MainViewController&)> apply = {};
    // The version belongs to the device profile, which must be complete before the rig starts its
    // camera, so it cannot be set through apply.
    device::SystemVersion system{18, 2};
};

// Switches the mode to custom while keeping duration and ISO as they are: both arguments are the
// "current" placeholders, not numbers. The bracket checks below look for the same placeholders in
// the shot. A failed assertion here leaves this helper but not the test that called it.
void customExposure(MainViewController& camera) {
    ASSERT_TRUE(camera.videoDevice->lockForConfiguration());
    camera.videoDevice->setExposureModeCustom(capture::Device::exposureDurationCurrent(), capture::Device::isoCurrent);
    camera.videoDevice->unlockForConfiguration();
}

// A dim room: the light a flash in automatic mode fires in.
void darkScene(MainViewController&) {
    // The default scene is rebuilt with one number replaced by 0.02 and the rest taken over. It
    // goes to the shared simulator, not to the camera, yet it must not outlast its rig: kNoHEVC
    // runs after kFlashScene and expects a bracket for format 5, which a dark scene with automatic
    // flash would turn into plain settings.
    const auto normal = capture::Scene::makeDefault();
    capture::SceneSimulator::shared().setScene(std::make_shared<capture::Scene>(
        normal->width(), normal->height(), normal->radiance(), normal->albedo(), normal->depth(),
        normal->temperature(), 0.02, normal->fieldOfView()));
}

// Changes nothing, so the rows using it also pin down the state a fresh rig starts in.
const State kAuto{"auto exposure, flash auto, bright scene"};
const State kCustom{"custom exposure", customExposure};
const State kFlashScene{"flash auto in a dark scene", darkScene};
const State kFlashOn{"flash on", [](MainViewController& camera) { MainViewControllerPeer::flashMode(camera) = FlashMode::on; }};
const State kFlashOff{"flash off", [](MainViewController& camera) { MainViewControllerPeer::flashMode(camera) = FlashMode::off; }};
// Sets both conditions at once to show which one wins: format 0 is expected as a bracket with the
// flash off, although the flash was set to on.
const State kCustomFlashOn{"custom exposure, flash on", [](MainViewController& camera) {
                               MainViewControllerPeer::flashMode(camera) = FlashMode::on;
                               customExposure(camera);
                           }};
// With jpeg as the sole codec on offer, the processed half of formats 5 and 9 is expected to
// change from hvc1 to jpeg.
const State kNoHEVC{"no HEVC", [](MainViewController& camera) {
                        MainViewControllerPeer::photoOutput(camera)->setSimulatedPhotoCodecTypes(std::vector<std::string>{"jpeg"});
                    }};
const State kNoProRAW{"no ProRAW", [](MainViewController& camera) { MainViewControllerPeer::photoOutput(camera)->setProRAWEnabled(false); }};
const State kOldSystem{"system 14.2", {}, {14, 2}};

struct Expected {
    bool bracket;
    Raw raw;
    // The processed photo: a codec ("" uncompressed BGRA), a quality, or nothing at all.
    std::optional<std::string> codec;
    // Empty means that no quality may be present, not that it is ignored: the two optionals are
    // compared whole.
    std::optional<double> quality;
    FlashMode flash;
    // The line that building must print, without its line break.
    const char* trace;
    // False just for format 9 in plain settings; its bracketed row in custom exposure keeps true.
    bool redEyeReduction = true;
    // The platform's default photo: none of the builder's own formats.
    bool platformDefault = false;
};

struct Case {
    int format;
    // Rows are grouped by the address of their state, so this has to stay a reference to one of
    // the constants above; a copy would form a group of its own and start another rig.
    const State& state;
    Expected expected;
};

// Gives nothing when the compression entry is missing, is not a dictionary, or holds no quality,
// so a format without a quality compares equal to an expectation without one.
std::optional<double> qualityOf(const foundation::ValueDictionary& format) {
    const auto* compression = format.find(key::compressionPropertiesKey);
    if (!compression || !compression->ifDictionary()) return std::nullopt;
    const auto* quality = compression->ifDictionary()->find(key::qualityKey);
    return quality ? quality->doubleValue() : std::nullopt;
}

TEST(PhotoSettingsBuilderTest, EveryFileFormatInEveryCameraState) {
    // Has no flash parameter, because a bracket is expected to have the flash off whatever the
    // camera's setting.
    const auto bracket = [](std::optional<std::string> codec, Raw raw, const char* trace,
                            std::optional<double> quality = std::nullopt) {
        return Expected{true, raw, std::move(codec), quality, FlashMode::off, trace};
    };
    const auto plain = [](std::optional<std::string> codec, Raw raw, FlashMode flash, const char* trace,
                          std::optional<double> quality = std::nullopt) {
        return Expected{false, raw, std::move(codec), quality, flash, trace};
    };
    const auto automatic = FlashMode::automatic;
    Expected proRawPlus = plain("hvc1", Raw::proRaw, automatic, "ProRAW Plus");
    proRawPlus.redEyeReduction = false;
    Expected proRawPlusJpeg = plain("jpeg", Raw::proRaw, automatic, "ProRAW Plus");
    proRawPlusJpeg.redEyeReduction = false;
    // The empty codec is a filler here: rows with platformDefault leave the loop before the
    // processed format is compared. The flash, the RAW kind and the red-eye flag are still checked
    // for them.
    Expected proRawDefault = plain("", Raw::none, FlashMode::off, "ProRAW only");
    proRawDefault.platformDefault = true;
    // Differs in the trace alone: the builder names the chosen format even when it falls back to
    // the default photo.
    Expected proRawPlusDefault = proRawDefault;
    proRawPlusDefault.trace = "ProRAW Plus";

    // Rows that differ in one condition show what decides. Format 5 has automatic flash in both
    // kAuto and kFlashScene, but the bright scene gives a bracket with the flash off and the dark
    // one gives plain settings with automatic flash. Numbers 11 and -1 expect the same as format
    // 0.
    const Case cases[] = {
        // Processed formats: plain with the flash as set; a one-shot bracket in custom exposure.
        {0, kAuto, plain("jpeg", Raw::none, automatic, "JPEG FILE SETTING")},
        {1, kAuto, plain("jpeg", Raw::none, automatic, "JPEG HI FILE SETTING", 1.0)},
        {2, kAuto, plain("", Raw::none, automatic, "TIFF FILE SETTING")},
        {3, kAuto, plain("", Raw::none, automatic, "TIFF FILE SETTING")},
        {6, kAuto, plain("hvc1", Raw::none, automatic, "HEIF")},
        {7, kAuto, plain("hvc1", Raw::none, automatic, "HEIF HI", 1.0)},
        {11, kAuto, plain("jpeg", Raw::none, automatic, "JPEG FILE SETTING")},
        {-1, kAuto, plain("jpeg", Raw::none, automatic, "JPEG FILE SETTING")},
        {0, kCustom, bracket("jpeg", Raw::none, "JPEG FILE SETTING")},
        {0, kCustomFlashOn, bracket("jpeg", Raw::none, "JPEG FILE SETTING")},
        {1, kCustom, bracket("jpeg", Raw::none, "JPEG HI FILE SETTING", 1.0)},
        {3, kCustom, bracket("", Raw::none, "TIFF FILE SETTING")},
        {7, kCustom, bracket("hvc1", Raw::none, "HEIF HI", 1.0)},
        {2, kCustom, bracket("", Raw::none, "TIFF FILE SETTING")},
        {6, kCustom, bracket("hvc1", Raw::none, "HEIF")},
        {6, kFlashOn, plain("hvc1", Raw::none, FlashMode::on, "HEIF")},
        // Bayer RAW: a one-shot bracket unless the flash will fire.
        {4, kAuto, bracket(std::nullopt, Raw::bayer, "RAW FILE SETTING")},
        {4, kFlashOff, bracket(std::nullopt, Raw::bayer, "RAW FILE SETTING")},
        {4, kCustom, bracket(std::nullopt, Raw::bayer, "RAW FILE SETTING")},
        {4, kFlashScene, plain(std::nullopt, Raw::bayer, automatic, "RAW FILE SETTING")},
        {4, kFlashOn, plain(std::nullopt, Raw::bayer, FlashMode::on, "RAW FILE SETTING")},
        {5, kAuto, bracket("hvc1", Raw::bayer, "RAW PLUS FILE SETTING")},
        {5, kNoHEVC, bracket("jpeg", Raw::bayer, "RAW PLUS FILE SETTING")},
        {5, kFlashScene, plain("hvc1", Raw::bayer, automatic, "RAW PLUS FILE SETTING")},
        {5, kCustom, bracket("hvc1", Raw::bayer, "RAW PLUS FILE SETTING")},
        {5, kFlashOn, plain("hvc1", Raw::bayer, FlashMode::on, "RAW PLUS FILE SETTING")},
        {4, kOldSystem, bracket(std::nullopt, Raw::bayer, "RAW FILE SETTING")},
        // ProRAW: plain with the flash as set, a one-shot bracket in custom exposure.
        {8, kAuto, plain(std::nullopt, Raw::proRaw, automatic, "ProRAW only")},
        {8, kCustom, bracket(std::nullopt, Raw::proRaw, "ProRAW only")},
        {9, kAuto, proRawPlus},
        {9, kCustom, bracket("hvc1", Raw::proRaw, "ProRAW Plus")},
        {9, kNoHEVC, proRawPlusJpeg},
        // Without ProRAW, or before the system has it: the platform's default photo.
        {8, kNoProRAW, proRawDefault},
        {9, kNoProRAW, proRawPlusDefault},
        {8, kOldSystem, proRawDefault},
        {9, kOldSystem, proRawPlusDefault},
    };

    // One running camera per state, every format of that state built in it.
    std::vector<const State*> states;
    // Collects the states in order of first use, without duplicates, so the 36 rows need nine rigs
    // instead of one per row.
    for (const auto& c : cases)
        if (std::find(states.begin(), states.end(), &c.state) == states.end()) states.push_back(&c.state);
    for (const State* state : states) {
        const auto system = state->system;
        CaptureRig rig(smallStillProfile([system](device::DeviceProfile& p) { p.systemVersion = system; }));
        auto& camera = rig.camera();
        if (state->apply) state->apply(camera);
        // Comes after apply and before the first build, so that work still pending does not
        // overlap with the builds.
        rig.drain();
        for (const auto& c : cases) {
            // Compares addresses, matching how the states were collected.
            if (&c.state != state) continue;
            SCOPED_TRACE(testing::Message() << "file format " << c.format << ", " << c.state.name);
            camera.fileFormatModel().set(file_format::fromNumber(c.format));

            // Starts after the format is set and ends once the build has returned, so output from
            // choosing the format does not count as the builder's.
            testsupport::LogCapture::begin();
            std::shared_ptr<capture::PhotoSettings> settings;
            // The builder runs on the session queue. Because sync waits for the block, the local
            // can be captured by reference and is filled in before the next line reads it.
            MainViewControllerPeer::sessionQueue(camera)->sync([&] { settings = camera.makePhotoSettings(); });
            const auto printed = testsupport::LogCapture::end();
            ASSERT_TRUE(settings);
            const auto& e = c.expected;
            // The added line break stops a shorter trace from matching the start of a longer one:
            // "HEIF" would otherwise be found in "HEIF HI".
            EXPECT_NE(printed.find(std::string(e.trace) + "\n"), std::string::npos) << printed;

            // A bracket is a kind of photo settings, so the cast tells the two apart, and the
            // checks after this block apply to both.
            const auto asBracket = std::dynamic_pointer_cast<capture::PhotoBracketSettings>(settings);
            EXPECT_EQ(asBracket != nullptr, e.bracket);
            if (asBracket) {
                // One shot at the device's current duration and ISO, steadied where the output can.
                ASSERT_EQ(asBracket->bracketedSettings().size(), 1u);
                const auto& shot = asBracket->bracketedSettings().front();
                EXPECT_TRUE(shot.isManualExposure());
                // An invalid duration is how the shot says "the device's current one"; a valid
                // time here would mean that a fixed duration had been written in.
                EXPECT_FALSE(shot.exposureDuration().isValid());
                EXPECT_EQ(shot.ISO(), capture::Device::isoCurrent);
                // Compared with what the output supports rather than with true, so the expectation
                // holds on a device without stabilised brackets too.
                EXPECT_EQ(asBracket->isLensStabilizationEnabled(),
                          MainViewControllerPeer::photoOutput(camera)->isLensStabilizationDuringBracketedCaptureSupported());
            }

            const auto rawFormat = settings->rawPhotoPixelFormatType();
            const Raw raw = rawFormat == 0 ? Raw::none
                            : capture::PhotoOutput::isProRAWPixelFormat(rawFormat) ? Raw::proRaw
                                                                                   : Raw::bayer;
            EXPECT_EQ(raw, e.raw);
            // Bayer was reached above by elimination, so a RAW format of some unknown kind would
            // pass as bayer without this check.
            if (raw == Raw::bayer) { EXPECT_TRUE(capture::PhotoOutput::isBayerRAWPixelFormat(rawFormat)); }
            EXPECT_EQ(settings->flashMode(), e.flash);
            EXPECT_EQ(settings->isAutoRedEyeReductionEnabled(), e.redEyeReduction);

            // The default photo carries neither preview nor thumbnail format, and the checks below
            // would dereference them, so the row ends here.
            if (e.platformDefault) {
                EXPECT_FALSE(settings->previewPhotoFormat().has_value());
                EXPECT_FALSE(settings->rawEmbeddedThumbnailPhotoFormat().has_value());
                continue;
            }
            const auto& format = settings->format();
            // RAW on its own (formats 4 and 8) must have no processed format at all. The assertion
            // is fatal because the format is dereferenced next.
            ASSERT_EQ(format.has_value(), e.codec.has_value());
            if (e.codec) {
                if (e.codec->empty()) {
                    ASSERT_TRUE(format->find(key::pixelFormatTypeKey));
                    EXPECT_EQ(format->find(key::pixelFormatTypeKey)->intValue(), capture::kBGRAPixelFormatType);
                    // Uncompressed output is asked for by pixel format; a codec beside it would
                    // contradict that.
                    EXPECT_FALSE(format->contains(key::codecKey));
                } else {
                    EXPECT_EQ(settings->processedCodec(), *e.codec);
                }
                EXPECT_EQ(qualityOf(*format), e.quality);
            }
            // The format 9 rows that get this far each expect a codec, so it can be dereferenced:
            // hvc1 goes with a HEIC file, jpeg with a JPEG file.
            if (c.format == 9) {
                EXPECT_EQ(settings->rawFileType(), capture::photo_file_type::dng);
                EXPECT_EQ(settings->processedFileType(),
                          *e.codec == "hvc1" ? capture::photo_file_type::heic : capture::photo_file_type::jpeg);
            }
            EXPECT_TRUE(settings->isHighResolutionPhotoEnabled());

            // The preview: square, at the camera-roll button's size in pixels.
            ASSERT_TRUE(settings->previewPhotoFormat().has_value());
            const auto& preview = *settings->previewPhotoFormat();
            ASSERT_TRUE(preview.contains(key::pixelFormatTypeKey));
            // The builder is expected to take the first pixel format offered for previews, not a
            // fixed one.
            EXPECT_EQ(preview.find(key::pixelFormatTypeKey)->intValue(),
                      static_cast<std::int64_t>(settings->availablePreviewPhotoPixelFormatTypes().front()));
            EXPECT_EQ(preview.find(key::widthKey)->doubleValue(), MainViewControllerPeer::previewThumbnailSize(camera).width);
            EXPECT_EQ(preview.find(key::heightKey)->doubleValue(), MainViewControllerPeer::previewThumbnailSize(camera).height);
            // The RAW thumbnail: as large as the full-resolution still.
            EXPECT_EQ(settings->rawEmbeddedThumbnailPhotoFormat().has_value(), raw != Raw::none);
            if (raw != Raw::none) {
                const auto& thumbnail = *settings->rawEmbeddedThumbnailPhotoFormat();
                EXPECT_EQ(thumbnail.find(key::codecKey)->stringValue(),
                          settings->availableRawEmbeddedThumbnailPhotoCodecTypes().front());
                // These are the still dimensions of the small profile the rig was started with, so
                // they change along with it.
                EXPECT_EQ(thumbnail.find(key::widthKey)->intValue(), 128);
                EXPECT_EQ(thumbnail.find(key::heightKey)->intValue(), 96);
            }
        }
    }
}

// Where the builder finds nothing to build from, it gives the platform's default photo rather than
// failing: RAW on a camera that offers no Bayer RAW (a virtual camera of several lenses), and any
// format once the controller has no camera.
TEST(PhotoSettingsBuilderTest, WithoutABayerFormatOrACameraTheDefaultPhotoIsAskedFor) {
    // The camera choice is stored through the rig's setup callback, so that the camera starts on
    // the triple camera instead of being switched later.
    CaptureRig rig(smallStillProfile(), [] {
        defaults::UserDefaults::standard()->set(capture::DeviceType::builtInTripleCamera().rawValue(), "CameraChoice");
    });
    auto& camera = rig.camera();
    // Confirms that the stored choice took effect; on a single-lens camera formats 4 and 5 would
    // find a Bayer format and the expectations below would not apply.
    ASSERT_TRUE(camera.videoDevice && camera.videoDevice->isVirtualDevice());
    const auto build = [&camera](int format) {
        camera.fileFormatModel().set(file_format::fromNumber(format));
        std::shared_ptr<capture::PhotoSettings> settings;
        MainViewControllerPeer::sessionQueue(camera)->sync([&] { settings = camera.makePhotoSettings(); });
        return settings;
    };
    // Recognises the default by what it lacks, and is false for null. The preview is the deciding
    // sign for format 0: its settings are plain and have neither RAW nor thumbnail, so without
    // that last condition they would pass for the default.
    const auto isPlatformDefault = [](const std::shared_ptr<capture::PhotoSettings>& settings) {
        return settings && !std::dynamic_pointer_cast<capture::PhotoBracketSettings>(settings) &&
               settings->rawPhotoPixelFormatType() == 0 && !settings->rawEmbeddedThumbnailPhotoFormat().has_value() &&
               !settings->previewPhotoFormat().has_value();
    };
    for (const int format : {4, 5}) {
        SCOPED_TRACE(testing::Message() << "file format " << format << " on a virtual camera");
        EXPECT_TRUE(isPlatformDefault(build(format)));
    }
    // The counterpart to the loop above: it shows that the fallback comes from the missing Bayer
    // format, not from the virtual camera as such.
    EXPECT_FALSE(isPlatformDefault(build(0))) << "a processed format is still built";

    // Cleared on the queue the builder runs on, so the change cannot overlap with a build.
    MainViewControllerPeer::sessionQueue(camera)->sync([&camera] { camera.videoDevice = nullptr; });
    for (int format = 0; format <= 9; ++format) {
        SCOPED_TRACE(testing::Message() << "file format " << format << " without a camera");
        EXPECT_TRUE(isPlatformDefault(build(format)));
    }
}

// What the builder returns, the photo output takes: every format, plain and bracketed, is
// captured and completes.
TEST(PhotoSettingsBuilderTest, ThePhotoOutputTakesWhatTheBuilderMakes) {
    CaptureRig rig;
    auto& camera = rig.camera();
    // Automatic exposure has to come first: nothing in the loop undoes the custom exposure, which
    // stays on for the second round of ten formats.
    for (const bool custom : {false, true}) {
        if (custom) customExposure(camera);
        for (int format = 0; format <= 9; ++format) {
            SCOPED_TRACE(testing::Message() << "file format " << format << (custom ? ", custom exposure" : ""));
            camera.fileFormatModel().set(file_format::fromNumber(format));
            // Building, sizing and capturing share one block, so no other work on the session
            // queue can change the camera between them.
            MainViewControllerPeer::sessionQueue(camera)->sync([&] {
                const auto settings = camera.makePhotoSettings();
                // The builder leaves the size to its caller; here it is the controller's largest
                // photo resolution, which must be present as it is dereferenced unchecked.
                settings->setMaxPhotoDimensions(*MainViewControllerPeer::maxPhotoResolution(camera));
                EXPECT_TRUE(MainViewControllerPeer::photoOutput(camera)->capturePhoto(
                    settings, testing_support::makeIgnoringDelegate()));
            });
        }
    }
}

}  // namespace
}  // namespace photo_settings_builder_tests
