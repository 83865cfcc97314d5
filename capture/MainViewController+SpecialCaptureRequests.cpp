// The requests of the shooting modes that ask more of the camera than a still: Live Photo (a
// short movie around the photo, with its indicator over the preview), depth (the depth map and
// the mattes inside the photo) and dual photo (one photo from each camera of a virtual device).
#include "capture/MainViewController.h"
#include "capture/LivePhotoCaptures.h"

#include "artwork/LivePhotoIndicatorPaths.h"
#include "common/FileFormat.h"
#include "capture/CaptureRequestSteps.h"
#include "capture/PhotoSettingsFormats.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ShutterButton.h"
#include "platform/capture/Connection.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/media/LivePhotoMovieWriter.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "preview/PreviewView.h"

#include <optional>
#include <string>

namespace main_view_controller_special_capture_requests {

using Weak = std::weak_ptr<MainViewController>;
using Thumbnail = std::shared_ptr<const imaging::Image>;

// Used for both the path's rectangle and the layer's frame in updateLivePhotoIndicator, so the
// drawing fills its layer exactly; a size changed in only one of them would put the mark off
// centre.
constexpr double kIndicatorSide = 128;

// The quality and size that the depth and dual-photo requests ask for.
void applyQualityAndSize(MainViewController& camera, capture::PhotoSettings& settings) {
    // A Bayer RAW request keeps the prioritization its settings were made with; every other format
    // gets the highest one the output allows.
    if (!file_format::isBayerRaw(camera.fileFormatNumber()))
        settings.setPhotoQualityPrioritization(camera.currentPhotoOutput()->maxPhotoQualityPrioritization());
    // The resolution is tested first because it is optional and is dereferenced below. Without
    // one, or before system version 16, the settings keep their own dimensions.
    if (camera.requestedMaxPhotoResolution() && ui::Device::current()->isSystemVersionAtLeast(16))
        settings.setMaxPhotoDimensions(*camera.requestedMaxPhotoResolution());
}

// The place of a GPS dictionary as the Live Photo movie's location item; nothing without one.
std::optional<std::string> movieLocation(const foundation::ValueDictionary& gps) {
    namespace key = imaging::property::gps;
    // A missing key and a value that is not a number both come back as nothing, so the caller has
    // one case to test.
    const auto number = [&gps](const char* name) -> std::optional<double> {
        const auto* value = gps.find(name);
        return value ? value->doubleValue() : std::nullopt;
    };
    // A missing or non-text reference becomes an empty string, which matches neither "S" nor "W":
    // the coordinate then counts as north or east.
    const auto text = [&gps](const char* name) {
        const auto* value = gps.find(name);
        return value ? value->stringValue().value_or("") : std::string();
    };
    const auto latitude = number(key::latitude);
    const auto longitude = number(key::longitude);
    // One coordinate alone is no place. Altitude, by contrast, may be missing and is then passed
    // on as nothing.
    if (!latitude || !longitude) return std::nullopt;
    std::optional<double> altitude = number(key::altitude);
    // GPS dictionaries store altitude without a sign, and a reference of 1 means below sea level:
    // 120 with reference 1 becomes -120. A missing reference counts as 0, above sea level.
    if (altitude && number(key::altitudeRef).value_or(0) == 1) altitude = -*altitude;
    // Latitude and longitude are unsigned in the dictionary too, with the hemisphere beside them,
    // while the location text needs signs: 33.9 with "S" goes in as -33.9, and 151.2 with "E"
    // stays 151.2.
    return media::LivePhotoMovieWriter::locationText(text(key::latitudeRef) == "S" ? -*latitude : *latitude,
                                                     text(key::longitudeRef) == "W" ? -*longitude : *longitude,
                                                     altitude);
}

}  // namespace main_view_controller_special_capture_requests

// ---- Live Photo ---------------------------------------------------------------------------------

void MainViewController::captureLivePhoto() {
    capture_request::orientPhotoConnection(*this);

    // HEIF takes HEVC; every other format, RAW ones included, takes JPEG.
    const bool hevc = fileFormatNumber() == FileFormat::heif && photo_settings_formats::offersHEVC(*photoOutput);
    // Settings are built anew for each shot, since a photo settings object may be used for one
    // capture only.
    auto photoSettings = capture::PhotoSettings::withFormat(
        photo_settings_formats::codecFormat(hevc ? capture::codec_type::hevc : capture::codec_type::jpeg));
    const auto previewFormats = photoSettings->availablePreviewPhotoPixelFormatTypes();
    // The preview takes the first format on offer. With an empty list no preview is requested, and
    // front() must not be called.
    if (!previewFormats.empty()) {
        foundation::ValueDictionary preview;
        preview.set(capture::photo_format::pixelFormatTypeKey,
                    foundation::Value(static_cast<std::int64_t>(previewFormats.front())));
        photoSettings->setPreviewPhotoFormat(std::move(preview));
    }
    photoSettings->setFlashMode(flashMode);
    photoSettings->setHighResolutionPhotoEnabled(true);
    // No Bayer RAW exception is needed here, unlike in applyQualityAndSize: this request is always
    // HEVC or JPEG, whatever file format is selected.
    photoSettings->setPhotoQualityPrioritization(photoOutput->maxPhotoQualityPrioritization());
    if (maxPhotoResolution && ui::Device::current()->isSystemVersionAtLeast(16))
        photoSettings->setMaxPhotoDimensions(*maxPhotoResolution);
    // The movie only where the output records one; otherwise the still is taken alone.
    if (photoOutput->isLivePhotoCaptureEnabled()) {
        // A random name for each shot keeps overlapping Live Photos from writing to the same file.
        const auto movie = foundation::FileSystem::temporaryDirectory() / (foundation::UUID::random().string() + ".mov");
        // Giving the settings a movie URL is what turns the still into a Live Photo request.
        photoSettings->setLivePhotoMovieFileURL(foundation::URL::fileURL(movie));
        // Geotagging: the movie carries the place its still does.
        const auto gps = capture_request::gpsDictionary(*this);
        // Without a GPS dictionary, or with one that lacks a coordinate, the movie's metadata is
        // left unset and the shot goes on.
        if (const auto place = gps ? main_view_controller_special_capture_requests::movieLocation(*gps) : std::nullopt)
            photoSettings->setLivePhotoMovieMetadata({{media::LivePhotoMovieWriter::kLocationKey, *place}});
    }

    // The steps run after this method has returned, so they hold the controller weakly: a capture
    // in flight does not keep it alive, and a late step finds nothing to do once it is gone.
    const main_view_controller_special_capture_requests::Weak weak = weakSelf();
    capture_request::Steps steps;
    steps.willCapture = [weak] {
        if (const auto self = weak.lock()) self->endShutterBlackout(0.3);
    };
    steps.livePhoto = [weak](bool capturing) {
        if (const auto self = weak.lock()) self->livePhotoCaptureChanged(capturing);
    };
    steps.didFinishProcessing = [weak](main_view_controller_special_capture_requests::Thumbnail thumbnail) {
        if (const auto self = weak.lock()) self->livePhotoDidFinishProcessing(std::move(thumbnail));
    };
    // The continuation passed to captureCompleted locks the weak pointer again instead of keeping
    // self, because it may run later than this step.
    steps.completed = [weak](CaptureDelegateBase& delegate) {
        if (const auto self = weak.lock()) {
            self->captureCompleted(delegate, [weak] {
                if (const auto camera = weak.lock()) camera->reenableCaptureControlsAndCountShot();
            });
        }
    };
    steps.processing = [weak](bool processing) {
        if (const auto self = weak.lock()) self->captureProcessingChanged(processing);
    };
    // The steps are moved away here, so each of them has to be filled in before this call.
    capture_request::startPhotoCapture(*this, photoSettings, 1, std::move(steps), false);
}

// Start and end reports both go through the session queue, so the count changes in one place and
// in the order in which the reports were queued.
void MainViewController::livePhotoCaptureChanged(bool capturing) {
    const main_view_controller_special_capture_requests::Weak weak = weakSelf();
    sessionQueue->async([weak, capturing] {
        if (const auto self = weak.lock()) self->updateLivePhotoCaptureCount(capturing);
    });
}

// Keeps the number of movies being recorded. Two overlapping shots take it through 1, 2, 1, 0, so
// only the last one to finish yields the 0 that removes the mark. The main queue receives a copy
// of the number and need not read the counter while it may be changing.
void MainViewController::updateLivePhotoCaptureCount(bool capturing) {
    livePhotoCaptures_->inProgressLivePhotoCapturesCount += capturing ? 1 : -1;
    const int count = livePhotoCaptures_->inProgressLivePhotoCapturesCount;
    const main_view_controller_special_capture_requests::Weak weak = weakSelf();
    dispatch::Queue::main()->async([weak, count] {
        if (const auto self = weak.lock()) self->updateLivePhotoIndicator(count);
    });
}

// Shows or removes the mark for the given count. It touches layers and the shutter button, so it
// has to run on the main queue, where updateLivePhotoCaptureCount sends it.
void MainViewController::updateLivePhotoIndicator(int count) {
    if (count < 0) {
        foundation::logDebug("Error: In progress live photo capture count is less than 0.");
        return;
    }
    if (count == 0) {
        // The preview's layer holds the mark as well, so it must be detached before the pointer is
        // dropped; reset alone would leave it on screen.
        if (livePhotoCaptures_->livePhotoIndicator) livePhotoCaptures_->livePhotoIndicator->removeFromSuperlayer();
        livePhotoCaptures_->livePhotoIndicator.reset();
        shutterButton->showShotModeInfo(true);
        return;
    }

    // A second Live Photo while one is recording plays the mark again on a fresh layer; the one
    // it replaces goes, so no faded mark is left behind over the preview.
    if (livePhotoCaptures_->livePhotoIndicator) livePhotoCaptures_->livePhotoIndicator->removeFromSuperlayer();
    const gfx::Rect shape{0, 0, main_view_controller_special_capture_requests::kIndicatorSide,
                          main_view_controller_special_capture_requests::kIndicatorSide};
    // Used as the layer's own path and as the morph's first value, so the animation starts from
    // the shape the layer already has.
    const auto start = makeLivePhotoIndicatorStartPath(shape);
    const auto indicator = std::make_shared<layers::ShapeLayer>();
    // A layer created by hand starts at scale 1 and would look soft on a denser screen.
    indicator->setContentsScale(ui::Screen::main()->scale());
    indicator->setFillColor(gfx::Color::named("Orange"));
    indicator->setPath(start);
    // Half the preview less half the side centres the mark: in a 390 by 520 preview at the origin,
    // x is 195 - 64 = 131 and y is 260 - 64 = 196.
    const auto bounds = previewView->bounds();
    indicator->setFrame({bounds.origin.x + bounds.size.width / 2 - main_view_controller_special_capture_requests::kIndicatorSide / 2,
                         bounds.origin.y + bounds.size.height / 2 - main_view_controller_special_capture_requests::kIndicatorSide / 2, main_view_controller_special_capture_requests::kIndicatorSide, main_view_controller_special_capture_requests::kIndicatorSide});
    previewView->layer()->addSublayer(indicator);
    livePhotoCaptures_->livePhotoIndicator = indicator;

    auto morph = layers::BasicAnimation::make("path");
    morph->fromValue = start;
    morph->toValue = makeLivePhotoIndicatorEndPath(shape);
    auto fade = layers::BasicAnimation::make("opacity");
    fade->fromValue = 1.0;
    fade->toValue = 0.0;
    // Counted from the group's start: 1.3 + 0.2 = 1.5, exactly the group's duration. A group cuts
    // off whatever runs past its end, so these three numbers have to change together.
    fade->beginTime = 1.3;
    fade->duration = 0.2;
    auto group = layers::AnimationGroup::make();
    group->animations = {morph, fade};
    group->duration = 1.5;
    group->timingFunction = layers::MediaTimingFunction::easeOut();
    // This and the next line work as a pair to hold the faded state. The layer's own opacity is
    // still 1, so without them the mark would reappear once the group ended.
    group->fillMode = layers::FillMode::forwards;
    group->isRemovedOnCompletion = false;
    // The controller hears of the group's end, as of every overlay animation; the mark itself
    // stays until the last movie in flight is done.
    setAnimationDelegate(*group, "livePhotoIndicator", indicator);
    // Added last, because a layer keeps a copy of the animation it is given: values or a delegate
    // set afterwards would have no effect.
    indicator->add(group);

    shutterButton->showShotModeInfo(false);
}

void MainViewController::livePhotoDidFinishProcessing(std::shared_ptr<const imaging::Image> thumbnail) {
    const main_view_controller_special_capture_requests::Weak weak = weakSelf();
    dispatch::Queue::main()->async([weak, thumbnail] {
        if (const auto self = weak.lock()) self->showLivePhotoThumbnail(thumbnail);
    });
}

// A missing thumbnail and a failed conversion end alike: the button is handed a null bitmap.
void MainViewController::showLivePhotoThumbnail(std::shared_ptr<const imaging::Image> thumbnail) {
    std::shared_ptr<const gfx::Bitmap> bitmap;
    if (thumbnail) {
        if (auto converted = imaging::bitmapFromImage(*thumbnail))
            bitmap = std::make_shared<const gfx::Bitmap>(std::move(*converted));
    }
    cameraRollButton->setThumbnail(bitmap, 0);
}

// ---- Depth --------------------------------------------------------------------------------------

void MainViewController::captureDepthPhoto() {
    capture_request::orientPhotoConnection(*this);
    // Depth has a connection of its own, present only when the output delivers depth. It gets the
    // photo's orientation so that the map lines up with the picture.
    if (const auto depthConnection = photoOutput->connection(capture::MediaType::depthData))
        depthConnection->setVideoOrientation(capture_request::photoOrientation(*this));

    // Plain settings: a bracket carries no depth. Each delivery is asked for only where the
    // output has been prepared to give it.
    const auto photoSettings = makePlainPhotoSettings();
    // The mattes are nested under depth because they depend on it: with depth delivery off, none
    // of these settings is touched.
    if (photoOutput->isDepthDataDeliveryEnabled()) {
        photoSettings->setDepthDataDeliveryEnabled(true);
        photoSettings->setEmbedsDepthDataInPhoto(true);
        photoSettings->setDepthDataFiltered(true);
        const bool matte = photoOutput->isPortraitEffectsMatteDeliveryEnabled();
        photoSettings->setPortraitEffectsMatteDeliveryEnabled(matte);
        if (matte) {
            photoSettings->setEmbedsPortraitEffectsMatteInPhoto(true);
            photoSettings->setEmbedsSemanticSegmentationMattesInPhoto(true);
            // Only the types already enabled on the output are requested; the capture system
            // rejects a request for others.
            photoSettings->setEnabledSemanticSegmentationMatteTypes(photoOutput->enabledSemanticSegmentationMatteTypes());
        }
    }
    main_view_controller_special_capture_requests::applyQualityAndSize(*this, *photoSettings);
    capture_request::startPhotoCapture(*this, photoSettings, 1, capture_request::singleShotSteps(*this), true);
}

// ---- Dual photo ---------------------------------------------------------------------------------

void MainViewController::captureDualPhoto() {
    capture_request::orientPhotoConnection(*this);
    const auto photoSettings = makePlainPhotoSettings();
    photoSettings->setDepthDataDeliveryEnabled(false);
    main_view_controller_special_capture_requests::applyQualityAndSize(*this, *photoSettings);

    // One photo from each camera of the virtual device, where the output delivers them.
    std::vector<std::shared_ptr<capture::Device>> constituents;
    // The device is checked before constituentDevices() is called on it; if either test fails the
    // list stays empty and one ordinary photo is taken.
    if (videoDevice && photoOutput->isVirtualDeviceConstituentPhotoDeliveryEnabled())
        constituents = videoDevice->constituentDevices();
    // Constituent delivery needs at least two cameras, so a list of one is treated as none.
    if (constituents.size() < 2) constituents.clear();
    // Counted before the list is moved into the settings, after which its size can't be relied on.
    // Two cameras give 2; an empty list gives 1, for the single ordinary photo.
    const int photoCount = constituents.empty() ? 1 : static_cast<int>(constituents.size());
    photoSettings->setVirtualDeviceConstituentPhotoDeliveryEnabledDevices(std::move(constituents));
    photoSettings->setHighResolutionPhotoEnabled(true);

    capture_request::startPhotoCapture(*this, photoSettings, photoCount, capture_request::singleShotSteps(*this), false);
}
