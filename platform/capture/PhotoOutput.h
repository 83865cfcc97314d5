#pragma once
// The output that takes still photos: processed (JPEG, HEIF or uncompressed) and RAW photos,
// exposure brackets, Live Photos with their companion movie, depth data and mattes, and the
// photos of each camera of a virtual device.
//
// Capabilities follow the device of the output's video connection (the session's camera) and its
// active format; without a connection the output offers nothing. A switch that the device does not
// support is refused as the hardware refuses it: the setter returns false, the value stays, and
// the refusal is logged and recorded in refusedWrites() as "<property>: <reason>". A camera
// change turns off what the new camera does not support.
//
// Capture: capturePhoto() checks the settings at once and fails, with a PhotoSettingsErrorKind, for
// settings the hardware refuses (see PhotoSettingsErrorKind.h for each kind). It then returns; the capture runs
// over the dispatch clock's time (virtual in tests) and reports to its delegate on the output's
// callback queue, in the order PhotoCaptureDelegate.h gives. Each photo is rendered by the scene
// simulator through the device's current settings (a bracket shot through its own exposure),
// at the resolved photo size.
//
// Observation: "isFlashScene" (KeyValueObservable), reported on the thread that changed it:
// whether a photo with flash mode automatic would fire the flash now. It follows the scene's
// light, the device's flash, and the flash mode of photoSettingsForSceneMonitoring (it stays
// false unless that is automatic).
//
// Thread-safe.

#include "platform/capture/Error.h"
#include "platform/capture/FlashMode.h"
#include "platform/capture/KeyValueObservable.h"
#include "platform/capture/LivePhotoMovieJob.h"
#include "platform/capture/Output.h"
#include "platform/capture/PhotoCaptureDelegate.h"
#include "platform/capture/PhotoQualityPrioritization.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/capture/PhotoSettingsErrorKind.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dispatch {
class Queue;
}

namespace capture {

class Device;

// RAW pixel formats (four-character codes).
namespace raw_pixel_format {
// Bayer mosaics, 14 bits in 16, named after the top-left 2 × 2 filter colours.
inline constexpr std::uint32_t bayerRGGB14 = 0x72676734;  // 'rgg4'
inline constexpr std::uint32_t bayerGRBG14 = 0x67726234;  // 'grb4'
inline constexpr std::uint32_t bayerGBRG14 = 0x67627234;  // 'gbr4'
inline constexpr std::uint32_t bayerBGGR14 = 0x62676734;  // 'bgg4'
// Demosaiced, processed RAW: linear RGBA, 16 bits per component.
inline constexpr std::uint32_t processedRGBA16 = 0x6C363472;  // 'l64r'
}  // namespace raw_pixel_format

// The steps at which a failure can be injected into the next capture (injectFailure).
enum class PhotoCaptureStep {
    // The exposure fails: will begin, then every expected photo with the error, no Live Photo
    // movie, and the finish with the error.
    capture,
    // The photos' processing: each photo of the capture comes with the error; the finish too.
    processing,
    // The Live Photo movie is not written: its processed callback carries the error.
    livePhotoMovie,
    // Everything is delivered, but the finish carries the error.
    finish,
};

class PhotoOutput : public Output, public KeyValueObservable {
public:
    PhotoOutput();
    ~PhotoOutput() override;

    // ---- Formats ------------------------------------------------------------------------------
    // codec_type values: JPEG always, HEVC where the device encodes it.
    std::vector<std::string> availablePhotoCodecTypes() const;
    // photo_file_type values for processed photos (JPEG, HEIC, TIFF).
    std::vector<std::string> availablePhotoFileTypes() const;
    // Bayer formats for a physical camera; the processed RAW format too while proRAWEnabled.
    std::vector<std::uint32_t> availableRawPhotoPixelFormatTypes() const;
    // DNG when any RAW format is available.
    std::vector<std::string> availableRawPhotoFileTypes() const;
    // The RAW formats that can be written as the file type (empty for a type other than DNG).
    std::vector<std::uint32_t> supportedRawPhotoPixelFormatTypes(std::string_view fileType) const;
    static bool isBayerRAWPixelFormat(std::uint32_t pixelFormat);
    static bool isProRAWPixelFormat(std::uint32_t pixelFormat);

    // ---- Flash --------------------------------------------------------------------------------
    // Off, plus on and automatic for a camera with a flash.
    std::vector<FlashMode> supportedFlashModes() const;
    bool isFlashScene() const;
    std::shared_ptr<const PhotoSettings> photoSettingsForSceneMonitoring() const;
    void setPhotoSettingsForSceneMonitoring(std::shared_ptr<const PhotoSettings> settings);

    // ---- Size and quality ---------------------------------------------------------------------
    bool isHighResolutionCaptureEnabled() const;
    bool setHighResolutionCaptureEnabled(bool enabled);
    // One of the active format's supportedMaxPhotoDimensions; the smallest by default and after a
    // camera or format change that does not offer the current value.
    VideoDimensions maxPhotoDimensions() const;
    bool setMaxPhotoDimensions(VideoDimensions dimensions);
    // Quality by default.
    PhotoQualityPrioritization maxPhotoQualityPrioritization() const;
    bool setMaxPhotoQualityPrioritization(PhotoQualityPrioritization value);
    bool isResponsiveCaptureSupported() const;
    bool isResponsiveCaptureEnabled() const;
    bool setResponsiveCaptureEnabled(bool enabled);

    // ---- Brackets -----------------------------------------------------------------------------
    // 3 with a camera, 0 without.
    int maxBracketedCapturePhotoCount() const;
    bool isLensStabilizationDuringBracketedCaptureSupported() const;

    // ---- Live Photo ---------------------------------------------------------------------------
    // With a camera in a session whose preset is "photo".
    bool isLivePhotoCaptureSupported() const;
    bool isLivePhotoCaptureEnabled() const;
    bool setLivePhotoCaptureEnabled(bool enabled);
    bool isLivePhotoAutoTrimmingEnabled() const;
    bool setLivePhotoAutoTrimmingEnabled(bool enabled);
    // The companion movie's writer: the media service's by default and after a null writer;
    // tests may put their own. It runs on the callback queue.
    void setLivePhotoMovieWriter(LivePhotoMovieWriter writer);

    // ---- Depth and mattes ---------------------------------------------------------------------
    // With a camera whose active format has depth formats.
    bool isDepthDataDeliverySupported() const;
    bool isDepthDataDeliveryEnabled() const;
    // Turning depth off turns the mattes off too.
    bool setDepthDataDeliveryEnabled(bool enabled);
    // While depth data delivery is enabled.
    bool isPortraitEffectsMatteDeliverySupported() const;
    bool isPortraitEffectsMatteDeliveryEnabled() const;
    bool setPortraitEffectsMatteDeliveryEnabled(bool enabled);
    // semantic_segmentation_matte_type values, while depth data delivery is enabled.
    std::vector<std::string> availableSemanticSegmentationMatteTypes() const;
    std::vector<std::string> enabledSemanticSegmentationMatteTypes() const;
    // A subset of the available types.
    bool setEnabledSemanticSegmentationMatteTypes(std::vector<std::string> types);

    // ---- Several cameras ----------------------------------------------------------------------
    // A dual camera.
    bool isDualCameraDualPhotoDeliverySupported() const;
    bool isDualCameraDualPhotoDeliveryEnabled() const;
    bool setDualCameraDualPhotoDeliveryEnabled(bool enabled);
    // Any virtual device.
    bool isVirtualDeviceConstituentPhotoDeliverySupported() const;
    bool isVirtualDeviceConstituentPhotoDeliveryEnabled() const;
    bool setVirtualDeviceConstituentPhotoDeliveryEnabled(bool enabled);

    // ---- Processed RAW ------------------------------------------------------------------------
    // A back camera.
    bool isProRAWSupported() const;
    bool isProRAWEnabled() const;
    bool setProRAWEnabled(bool enabled);

    // ---- Capture ------------------------------------------------------------------------------
    // Starts a capture; fails (nothing captured, no callback) for refused settings, with the
    // refusal's kind and message. Throws std::invalid_argument for null settings or a null delegate.
    foundation::Result<void, PhotoSettingsErrorKind> capturePhoto(const std::shared_ptr<const PhotoSettings>& settings,
                      const std::shared_ptr<PhotoCaptureDelegate>& delegate);
    // The serial queue the delegates are called on.
    std::shared_ptr<dispatch::Queue> callbackQueue() const;
    // The captures of every photo output that have started and not yet reached their end
    // (a step of theirs may be waiting on the clock, where no queue shows it).
    static int capturesInFlight();

    // ---- Observation --------------------------------------------------------------------------
    foundation::Value valueForKey(std::string_view keyPath) const override;

    // ---- Simulation and tests -----------------------------------------------------------------
    // The next capture that reaches `step` fails there with `error`; each injection is used once.
    // A capture without a Live Photo movie leaves a livePhotoMovie failure for a later one.
    void injectFailure(PhotoCaptureStep step, Error error);
    void clearInjectedFailures();
    std::vector<std::string> refusedWrites() const;
    void clearRefusedWrites();
    // Replaces the codecs the camera offers (e.g. a device without HEVC); nullopt gives back its own.
    void setSimulatedPhotoCodecTypes(std::optional<std::vector<std::string>> codecs);
    // Replaces how many shots one bracket may hold (a camera that takes fewer than three); nullopt
    // gives back its own.
    void setSimulatedMaxBracketedCapturePhotoCount(std::optional<int> count);

    // For the session: its connections changed (a new camera, or none).
    void connectionsDidChange();

private:
    struct State;
    class Capture;

    std::shared_ptr<Device> device() const;
    void updateFlashScene();
    // The steps of capturePhoto() that refuse: the video connection a capture needs, and settings
    // whose identifier was used before.
    foundation::Result<std::shared_ptr<Connection>, PhotoSettingsErrorKind> activeVideoConnection() const;
    foundation::Result<void, PhotoSettingsErrorKind> claimUniqueID(const PhotoSettings& settings);

    std::unique_ptr<State> state_;
};

}  // namespace capture
