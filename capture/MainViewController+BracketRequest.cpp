// The exposure bracket: one capture of several photos of the scene, each with its own exposure,
// saved as one asset per shot. The exposures come from the values picked on the exposure screen,
// else from bias steps around the current bias (auto exposure), else from ISO steps around the
// current ISO with the duration making up where the ISO reaches its limit (custom exposure).
#include "capture/MainViewController.h"
#include "capture/BracketExposures.h"

#include "capture/BracketCaptureDelegate.h"
#include "capture/CaptureRequestSteps.h"
#include "capture/PhotoSettingsFormats.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoBracketSettings.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/foundation/DebugLog.h"
#include "platform/ui/Device.h"
#include "platform/capture/MediaTime.h"

#include <algorithm>
#include <cmath>

namespace main_view_controller_bracket_request {

using capture::BracketedStillImageSettings;
using capture::MediaTime;
namespace formats = photo_settings_formats;

// Each slot takes two floats, the duration in seconds and then the ISO, so the picked values fill
// six places.
constexpr int kSlots = 3;

// The active format's ranges; every manual exposure of a bracket stays within them, as the
// camera takes nothing outside.
struct ExposureRange {
    double minISO, maxISO, minDuration, maxDuration;

    float iso(double value) const { return static_cast<float>(std::clamp(value, minISO, maxISO)); }
    double seconds(double value) const { return std::clamp(value, minDuration, maxDuration); }
    // Clamps both values itself, so a caller may pass an ISO or a duration from outside the range.
    BracketedStillImageSettings manual(double durationSeconds, double isoValue) const {
        return BracketedStillImageSettings::manualExposureSettings(
            MediaTime::fromSeconds(seconds(durationSeconds), MediaTime::kNanosecondTimescale), iso(isoValue));
    }
};

ExposureRange rangeOf(const capture::DeviceFormat& format) {
    return {format.minISO(), format.maxISO(), format.minExposureDuration(), format.maxExposureDuration()};
}

// Bias steps of 2 EV either side of the current bias, within the device's bias range.
std::vector<BracketedStillImageSettings> biasBrackets(const capture::Device& device, int maxCount) {
    const float bias = device.exposureTargetBias();
    // With room for fewer than three photos, a single shot at the current bias replaces the set.
    if (maxCount < 3) return {BracketedStillImageSettings::autoExposureSettings(bias)};
    // The order is darker, current, brighter. Near a limit the outer step shrinks: a bias of 1 in
    // a range of -2 to 2 gives -1, 1 and 2.
    return {BracketedStillImageSettings::autoExposureSettings(std::max(bias - 2, device.minExposureTargetBias())),
            BracketedStillImageSettings::autoExposureSettings(bias),
            BracketedStillImageSettings::autoExposureSettings(std::min(bias + 2, device.maxExposureTargetBias()))};
}

// ISO steps of two stops around the current ISO at the current duration; where an ISO step
// would leave the format's range, the ISO stops at the limit and the duration makes up the rest.
std::vector<BracketedStillImageSettings> isoBrackets(const capture::Device& device, const ExposureRange& range,
                                                     int maxCount) {
    // An ISO outside the active format's range is brought into it first, so that the steps start
    // from a value the middle shot can use.
    const float iso = range.iso(device.ISO());
    const float stops = std::log2(iso);
    const double t = range.seconds(device.exposureDuration().seconds());
    // Two stops are a factor of four: ISO 400 gives 1600 here and 100 below.
    const float isoUp = std::pow(2.0f, stops + 2);
    const float isoDown = std::pow(2.0f, stops - 2);
    // t × 2^(stops − log2(limit) + offset), the exponent summed in single precision.
    const auto compensated = [&](double limitISO, float offset) {
        // Equals t × iso / limitISO × 2^offset. At ISO 400 and 1/100 s, with a limit of 800 and an
        // offset of 2, that is 1/100 × 0.5 × 4 = 1/50 s: as much exposure as ISO 1600 at 1/100 s.
        const float exponent = static_cast<float>(std::log2(t)) + stops - static_cast<float>(std::log2(limitISO)) + offset;
        return std::pow(2.0, static_cast<double>(exponent));
    };

    // Both start as plain ISO steps. As manual() clamps the ISO, a step past the limit would lose
    // part of its two stops if the duration did not change with it.
    BracketedStillImageSettings lower = range.manual(t, isoDown);
    BracketedStillImageSettings upper = range.manual(t, isoUp);
    if (range.maxISO < isoUp) {
        // The duration has a limit too: where it is cut to maxDuration, this shot ends up less
        // than two stops above the middle one.
        upper = range.manual(std::min(compensated(range.maxISO, 2), range.maxDuration), range.maxISO);
    } else if (isoDown < range.minISO) {
        // The same trade downwards: at ISO 100 with a range of 50 to 3200, isoDown is 25, so the
        // shot takes ISO 50 and a duration of t × 2 / 4, half of t.
        lower = range.manual(std::max(compensated(range.minISO, -2), range.minDuration), range.minISO);
    }
    const auto middle = range.manual(t, iso);
    if (maxCount < 3) return {middle};
    return {lower, middle, upper};
}

// The processed format of a bracket by file format, with its trace line and whether the shots
// are RAW.
struct BracketFormat {
    // Null for the formats that log nothing.
    const char* trace = nullptr;
    // Makes bracketPhotoSettings() look up a RAW pixel format; proRaw, read only when this is set,
    // picks the ProRAW one over the Bayer one.
    bool raw = false;
    bool proRaw = false;
    // Empty when the RAW is taken without a processed image beside it.
    std::optional<foundation::ValueDictionary> processed;
};

BracketFormat bracketFormat(FileFormat fileFormatNumber, const capture::PhotoOutput& output, bool processedRaw) {
    switch (fileFormatNumber) {
        case FileFormat::jpg: return {nullptr, false, false, formats::processedFormat(FileFormat::jpg)};
        case FileFormat::jpgHigh: return {nullptr, false, false, formats::processedFormat(FileFormat::jpgHigh)};
        case FileFormat::tiff:
        case FileFormat::png: return {"TIFF PNG FILE SETTING", false, false, formats::uncompressedFormat()};
        case FileFormat::raw: return {"RAW FILE SETTING", true, false, std::nullopt};
        case FileFormat::rawPlus:
            return {"RAW PLUS FILE SETTING", true, false, formats::codecFormat(formats::companionCodec(output))};
        case FileFormat::heif: return {"HEIF", false, false, formats::processedFormat(FileFormat::heif)};
        case FileFormat::heifHigh: return {"HEIF HI", false, false, formats::processedFormat(FileFormat::heifHigh)};
        case FileFormat::proRaw:
            // Without processedRaw, both ProRAW choices turn into Bayer RAW with a JPEG, even this
            // one, which otherwise has no processed image.
            if (!processedRaw) return {"ProRAW FILE SETTING", true, false, formats::codecFormat(capture::codec_type::jpeg)};
            return {"ProRAW FILE SETTING", true, true, std::nullopt};
        case FileFormat::proRawPlus:
            if (!processedRaw)
                return {"ProRAW PLUS FILE SETTING", true, false, formats::codecFormat(capture::codec_type::jpeg)};
            return {"ProRAW PLUS FILE SETTING", true, true, formats::proRawCompanion(output).format};
    }
    // Reached only by a value that matches no case above; it is treated as jpg.
    return {nullptr, false, false, formats::processedFormat(FileFormat::jpg)};
}

}  // namespace main_view_controller_bracket_request

// ---- The picked values ------------------------------------------------------------------------

void MainViewController::storeBracketExposure(int slot) {
    // Slots count from 1 to 3; any other number is ignored.
    if (slot < 1 || slot > main_view_controller_bracket_request::kSlots || !videoDevice) return;
    const auto format = videoDevice->activeFormat();
    if (!format) return;
    const auto range = main_view_controller_bracket_request::rangeOf(*format);
    // Slots 1, 2 and 3 start at 0, 2 and 4; the ISO follows its duration.
    const auto index = static_cast<std::size_t>(2 * (slot - 1));
    const std::lock_guard lock(bracketExposures_->bracketingTappedValuesMutex);
    // Makes sure all six places exist before they are indexed and keeps earlier picks; a new place
    // gets 0, which as a duration marks an empty slot.
    bracketExposures_->bracketingTappedValues.resize(2 * main_view_controller_bracket_request::kSlots, 0.0f);
    bracketExposures_->bracketingTappedValues[index] = static_cast<float>(range.seconds(videoDevice->exposureDuration().seconds()));
    bracketExposures_->bracketingTappedValues[index + 1] = range.iso(videoDevice->ISO());
}

void MainViewController::resetBracketExposures() {
    const std::lock_guard lock(bracketExposures_->bracketingTappedValuesMutex);
    // With every duration back at 0, the next bracket works out its exposures from the camera's
    // current state again.
    bracketExposures_->bracketingTappedValues.assign(2 * main_view_controller_bracket_request::kSlots, 0.0f);
}

// ---- The settings -----------------------------------------------------------------------------

std::shared_ptr<capture::PhotoSettings> MainViewController::bracketPhotoSettings() {
    const auto device = videoDevice;
    const auto activeFormat = device ? device->activeFormat() : nullptr;
    // Lacking any of the three, the result is a default photo rather than a bracket.
    if (!device || !activeFormat || !photoOutput) return capture::PhotoSettings::make();
    const auto range = main_view_controller_bracket_request::rangeOf(*activeFormat);
    const int maxCount = photoOutput->maxBracketedCapturePhotoCount();

    std::vector<capture::BracketedStillImageSettings> brackets;
    {
        // Reading and clearing share one locked section: a pick stored between the two would
        // otherwise be wiped without having been used.
        const std::lock_guard lock(bracketExposures_->bracketingTappedValuesMutex);
        bracketExposures_->bracketingTappedValues.resize(2 * main_view_controller_bracket_request::kSlots, 0.0f);
        const auto& picked = bracketExposures_->bracketingTappedValues;
        // The first slot decides for all: while it is empty, picks in the other two are not used,
        // and they stay stored.
        if (picked[0] == 0) {
            if (device->exposureMode() != capture::ExposureMode::custom)
                brackets = main_view_controller_bracket_request::biasBrackets(*device, maxCount);
            else
                brackets = main_view_controller_bracket_request::isoBrackets(*device, range,
                    maxCount);
        } else {
            // Too few photos for the picks: one manual shot with the device's constants for the
            // current duration and ISO takes their place.
            if (maxCount < 3) {
                brackets = {capture::BracketedStillImageSettings::manualExposureSettings(capture::Device::exposureDurationCurrent(),
                                                                                capture::Device::isoCurrent)};
            } else {
                brackets.push_back(range.manual(picked[0], picked[1]));
                // Empty slots are passed over, so picks in slots 1 and 3 give a bracket of two.
                // The shots keep the slot order and are not sorted by brightness.
                if (picked[2] != 0) brackets.push_back(range.manual(picked[2], picked[3]));
                if (picked[4] != 0) brackets.push_back(range.manual(picked[4], picked[5]));
            }
            // Away from the exposure screen the picks serve a single bracket; while that screen is
            // active they stay for the next one.
            if (activePreviewVC != ActivePreviewViewController::exposureVC)
                bracketExposures_->bracketingTappedValues.assign(2 * main_view_controller_bracket_request::kSlots, 0.0f);
        }
    }

    // Below 14.3 the ProRAW choices fall back to Bayer RAW in bracketFormat().
    const bool processedRaw = ui::Device::current()->isSystemVersionAtLeast(14, 3);
    const auto format = main_view_controller_bracket_request::bracketFormat(fileFormatNumber(),
        *photoOutput, processedRaw);
    if (format.trace) foundation::logDebug(format.trace);
    // Stays 0 for a format without RAW and is passed on that way.
    std::uint32_t rawPixelFormat = 0;
    if (format.raw) {
        const auto found =
            format.proRaw ? photo_settings_formats::proRawPixelFormat(*photoOutput) : photo_settings_formats::bayerRawPixelFormat(*photoOutput);
        // Without the RAW format asked for there is nothing to bracket: the default photo.
        if (!found) return capture::PhotoSettings::make();
        rawPixelFormat = *found;
    }

    auto photoSettings = capture::PhotoBracketSettings::withRawPixelFormatType(rawPixelFormat, format.processed, brackets);
    if (format.raw) photo_settings_formats::applyRawThumbnailFormat(*photoSettings, device);
    photo_settings_formats::applyPreviewFormat(*photoSettings, previewThumbnailSize);
    // Light from a flash would blur the exposure differences the bracket is meant to have.
    photoSettings->setFlashMode(capture::FlashMode::off);
    // Follows the output's support for brackets in particular, so it can be off here on a camera
    // that stabilizes single photos.
    photoSettings->setLensStabilizationEnabled(photoOutput->isLensStabilizationDuringBracketedCaptureSupported());
    photoSettings->setHighResolutionPhotoEnabled(true);
    // No Live Photo movie goes with a bracket.
    photoSettings->setLivePhotoMovieFileURL(std::nullopt);
    return photoSettings;
}

// ---- The request ------------------------------------------------------------------------------

void MainViewController::captureBracket() {
    capture_request::orientPhotoConnection(*this);
    const auto photoSettings = bracketPhotoSettings();
    // Bayer RAW keeps the prioritization its settings were made with; the other formats take the
    // highest the output offers.
    if (!file_format::isBayerRaw(fileFormatNumber()))
        photoSettings->setPhotoQualityPrioritization(photoOutput->maxPhotoQualityPrioritization());
    // The size is optional, and it is passed on only from system version 16.
    if (maxPhotoResolution && ui::Device::current()->isSystemVersionAtLeast(16))
        photoSettings->setMaxPhotoDimensions(*maxPhotoResolution);

    // The steps run later, during the capture. Holding the controller weakly keeps them from
    // extending its life, and each one does nothing once it has gone.
    const std::weak_ptr<MainViewController> weak = weakSelf();
    capture_request::Steps steps;
    steps.willCapture = [weak] {
        if (const auto self = weak.lock()) self->endShutterBlackout(0.5);
    };
    steps.didCapture = [weak] {
        if (const auto self = weak.lock()) self->captureDidCapturePhoto();
    };
    steps.didFinishProcessing = [weak](std::shared_ptr<const imaging::Image> thumbnail) {
        if (const auto self = weak.lock()) self->captureDidFinishProcessing(std::move(thumbnail), 3);
    };
    steps.completed = [weak](CaptureDelegateBase& finished) {
        if (const auto self = weak.lock()) self->bracketCaptureCompleted(finished);
    };
    steps.processing = [weak](bool processing) {
        if (const auto self = weak.lock()) self->captureProcessingChanged(processing);
    };
    // The steps are moved into the request here, so all of them must be set before this line.
    const auto delegate =
        std::make_shared<BracketCaptureDelegate>(capture_request::makeRequest(*this, photoSettings, std::move(steps)));
    // The delegate's request and the capture get the same settings object, so changes to the
    // settings belong above this point.
    capture_request::recordAndCapture(*this, photoSettings, delegate);
}
