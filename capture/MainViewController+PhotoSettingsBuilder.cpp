// The photo settings of one capture, built from the current file format, the camera's exposure
// mode and the flash. The requests add their own adjustments (quality, size, depth, constituent
// photos); the exposure bracket and the Live Photo build their own.
#include "capture/MainViewController.h"

#include "capture/PhotoSettingsFormats.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoBracketSettings.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/foundation/DebugLog.h"
#include "platform/ui/Device.h"

namespace main_view_controller_photo_settings_builder {

using capture::PhotoSettings;
using foundation::ValueDictionary;
namespace formats = photo_settings_formats;

// The one manual exposure of a one-shot bracket: the device's current duration and ISO.
std::vector<capture::BracketedStillImageSettings> currentExposure() {
    // The list holds a single entry, so the bracket yields one exposure. Both values come from
    // static members of Device, so no particular device is consulted here.
    return {capture::BracketedStillImageSettings::manualExposureSettings(capture::Device::exposureDurationCurrent(),
                                                                         capture::Device::isoCurrent)};
}

// Lives for one expression in the two makers at the end and holds the controller by reference, so
// it must not be stored or outlive the call. Every path starts at build(), which checks the device
// and the output before the other methods rely on them.
struct BuildContext {
    MainViewController& camera;
    bool allowsBracket;

    // Dereferences without a check of its own: it relies on build() having returned early when
    // there is no photo output.
    capture::PhotoOutput& output() const { return *camera.currentPhotoOutput(); }

    // A one-shot bracket, then the bracket finish: flash off, lens stabilisation where supported.
    std::shared_ptr<PhotoSettings> oneShotBracket(std::uint32_t rawFormat, std::optional<ValueDictionary> processed,
                                                  std::string rawFileType = {},
                                                  std::string processedFileType = {}) const {
        // A rawFormat of 0 stands for no raw picture, which is how processed() calls this. Empty
        // file types are passed when the caller names none; only the proRawPlus path names them.
        auto settings = capture::PhotoBracketSettings::withRawPixelFormatType(
            rawFormat, std::move(processed), currentExposure(), std::move(rawFileType), std::move(processedFileType));
        formats::applyPreviewFormat(*settings, camera.requestedPreviewThumbnailSize());
        if (rawFormat != 0) formats::applyRawThumbnailFormat(*settings, camera.videoDevice);
        // The user's flash choice is not consulted here. bayerRaw() therefore tests the flash
        // before coming this way, while processed() and proRaw() let custom exposure win over it.
        settings->setFlashMode(capture::FlashMode::off);
        settings->setLensStabilizationEnabled(output().isLensStabilizationDuringBracketedCaptureSupported());
        settings->setHighResolutionPhotoEnabled(true);
        return settings;
    }

    // Plain settings, then the plain finish: the flash as the user set it.
    std::shared_ptr<PhotoSettings> plain(std::shared_ptr<PhotoSettings> settings, bool raw) const {
        formats::applyPreviewFormat(*settings, camera.requestedPreviewThumbnailSize());
        // The raw flag must agree with how the settings were made, since this method doesn't work
        // it out from them.
        if (raw) formats::applyRawThumbnailFormat(*settings, camera.videoDevice);
        settings->setHighResolutionPhotoEnabled(true);
        // The flash as the user set it, on a camera that has one: a choice left from another
        // camera would have the output refuse the photo.
        const auto offered = output().supportedFlashModes();
        // Read once, so the mode looked up in the list is the very mode that is set. With the
        // flash on and a camera that offers only off, the search fails and off is set.
        const auto flash = camera.currentFlashMode();
        settings->setFlashMode(std::find(offered.begin(), offered.end(), flash) != offered.end() ? flash
                                                                                                 : capture::FlashMode::off);
        return settings;
    }

    bool customExposure() const {
        return camera.videoDevice && camera.videoDevice->exposureMode() == capture::ExposureMode::custom;
    }

    std::shared_ptr<PhotoSettings> processed(FileFormat format) const {
        const auto processedFormat = formats::processedFormat(format);
        if (allowsBracket && customExposure()) return oneShotBracket(0, processedFormat);
        return plain(PhotoSettings::withFormat(processedFormat), false);
    }

    // Unlike the other two builders, this one doesn't look at the exposure mode: when brackets are
    // allowed, the flash alone decides between bracket and plain settings.
    std::shared_ptr<PhotoSettings> bayerRaw(FileFormat format) const {
        const auto rawFormat = formats::bayerRawPixelFormat(output());
        // The platform's default settings go out as they are, without the preview format, high
        // resolution or flash that both finishes set.
        if (!rawFormat) return PhotoSettings::make();
        // Stays empty for FileFormat::raw, so that format asks for the raw picture alone; only
        // rawPlus adds a companion.
        std::optional<ValueDictionary> processedFormat;
        if (format == FileFormat::rawPlus) processedFormat = formats::codecFormat(formats::companionCodec(output()));
        const auto flash = camera.currentFlashMode();
        // Automatic counts as firing only while the output reports a flash scene. Automatic in a
        // bright scene gives false and so a bracket with the flash off; automatic in a flash scene
        // gives plain settings that keep the flash.
        const bool flashFires = flash == capture::FlashMode::on ||
                                (flash == capture::FlashMode::automatic && output().isFlashScene());
        if (flashFires || !allowsBracket) {
            return plain(PhotoSettings::withRawPixelFormatType(*rawFormat, processedFormat), true);
        }
        return oneShotBracket(*rawFormat, processedFormat);
    }

    std::shared_ptr<PhotoSettings> proRaw(FileFormat format) const {
        const auto rawFormat = formats::proRawPixelFormat(output());
        if (!rawFormat) return PhotoSettings::make();
        if (format == FileFormat::proRaw) {
            // Both conditions are needed: with automatic exposure, or when the caller rules
            // brackets out, the plain settings below are used.
            if (allowsBracket && customExposure()) return oneShotBracket(*rawFormat, std::nullopt);
            return plain(PhotoSettings::withRawPixelFormatType(*rawFormat), true);
        }
        // From here on the format is proRawPlus, as proRaw has returned above. The companion's
        // format and file type come from one call and are passed on together.
        const auto companion = formats::proRawCompanion(output());
        if (allowsBracket && customExposure()) {
            return oneShotBracket(*rawFormat, companion.format, capture::photo_file_type::dng, companion.fileType);
        }
        auto settings = plain(PhotoSettings::withRawPixelFormatType(*rawFormat, companion.format,
                                                                    capture::photo_file_type::dng, companion.fileType),
                              true);
        // Set only on this plain proRawPlus path; the bracket above returns without it.
        settings->setAutoRedEyeReductionEnabled(false);
        return settings;
    }

    std::shared_ptr<PhotoSettings> build() const {
        const FileFormat format = camera.fileFormatNumber();
        // Logged ahead of the camera check, so a request made without a camera leaves a trace too.
        foundation::logDebug(formats::builderTraceLine(format));
        // Without a camera nothing below can be asked for; the platform's default photo is safe.
        if (!camera.videoDevice || !camera.currentPhotoOutput()) return PhotoSettings::make();
        // Each listed format returns from within the switch. The return after it serves a value
        // that matches no case, which is then treated as a processed format.
        switch (format) {
            case FileFormat::raw:
            case FileFormat::rawPlus: return bayerRaw(format);
            case FileFormat::proRaw:
            case FileFormat::proRawPlus: return proRaw(format);
            case FileFormat::jpg:
            case FileFormat::jpgHigh:
            case FileFormat::tiff:
            case FileFormat::png:
            case FileFormat::heif:
            case FileFormat::heifHigh: return processed(format);
        }
        return processed(format);
    }
};

}  // namespace main_view_controller_photo_settings_builder

// Permits a one-shot bracket, so the result may be bracket settings: for instance, jpg under
// custom exposure gives a bracket, and jpg under automatic exposure gives plain settings.
std::shared_ptr<capture::PhotoSettings> MainViewController::makePhotoSettings() {
    return main_view_controller_photo_settings_builder::BuildContext{*this, true}.build();
}

// For callers that can't take a bracket: the false sends every format through plain() or to the
// platform's default, even under custom exposure or for raw with the flash off.
std::shared_ptr<capture::PhotoSettings> MainViewController::makePlainPhotoSettings() {
    return main_view_controller_photo_settings_builder::BuildContext{*this, false}.build();
}

// Reads no controller state: the answer depends only on the output and file type passed in.
std::vector<std::uint32_t> MainViewController::rawPixelFormatTypes(const capture::PhotoOutput& output,
                                                                   const std::string& fileType) {
    return output.supportedRawPhotoPixelFormatTypes(fileType);
}
