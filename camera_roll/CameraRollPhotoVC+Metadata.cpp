// The page's metadata for the metadata panel: a photo's property dictionary, file type, size and
// auxiliary pictures, or a video's facts in a dictionary of the same shape.
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/ExifSummaryTexts.h"
#include "camera_roll/HistogramPicture.h"
#include "camera_roll/PhotoMetadataText.h"
#include "camera_roll/VideoMetadata.h"

#include "common/CurrentDevice.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/DebugLog.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/MatteType.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/media/MovieProbe.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Application.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

namespace camera_roll_photo_vc_metadata {

// The text after the last dot of a type identifier ("heic" for HEIC).
std::string lastPart(const std::string& type) {
    const auto dot = type.rfind('.');
    return dot == std::string::npos ? type : type.substr(dot + 1);
}

bool isRaw(const photos::AssetResource& resource) {
    return resource.uniformTypeIdentifier().find("raw-image") != std::string::npos;
}

// The strip's file type of a photo: "LIVE" for a Live Photo; otherwise the type's last part, and
// for a RAW file "DNG" (in place of it when the RAW is the photo, after it when the RAW stands
// beside a processed picture). A screenshot never has a RAW beside it.
std::string summaryFileType(const photos::Asset& asset) {
    if (photos::contains(asset.mediaSubtypes(), photos::MediaSubtype::photoLive)) return "LIVE";
    std::string type = lastPart(asset.uniformTypeIdentifier());
    if (photos::contains(asset.mediaSubtypes(), photos::MediaSubtype::photoScreenshot)) return type;
    for (const auto& resource : asset.resources()) {
        if (!isRaw(resource)) continue;
        if (resource.type() == photos::ResourceType::alternatePhoto) type += "|DNG";
        else type = "DNG";
    }
    return type;
}

bool hasPortraitMatte(const imaging::ImageSource& source) {
    return source.matte(0, imaging::MatteType::portraitEffects).valueOr(nullptr) != nullptr;
}

}  // namespace camera_roll_photo_vc_metadata

void CameraRollPhotoVC::getExifData(const std::optional<gfx::Bitmap>& shown) {
    foundation::logDebug("getExifData");
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    if (asset_.mediaType() == photos::MediaType::image) {
        const auto manager = std::make_shared<photos::ImageManager>(photos::Library::shared());
        const auto file = manager->imageDataFileURL(asset_);
        if (!file) return;
        // Read off the main queue; the fields are written on it. The picture shown is copied once,
        // into what the task holds: the task itself may be copied on its way to the queue.
        const auto picture = std::make_shared<const std::optional<gfx::Bitmap>>(shown);
        dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([self, picture, asset = asset_, manager, path = file->path()] {
            // The header read in place: the pixels were decoded once already, for the page.
            std::string type;
            auto properties = imaging::ImageSource::propertiesOfFile(path, 0, &type);
            if (!properties) return;
            // The picture for the histogram card: the one at hand (the grid's, the page's), not
            // the original decoded once more.
            auto image = HistogramPicture::atHand(asset, *picture);
            bool depth = false, matte = false;
            // Only a JPEG or a HEIF can keep depth data or mattes, and only the whole file says
            // whether it does.
            if (!image || imaging::type::holdsDepthData(type)) {
                std::optional<foundation::Bytes> data;
                manager->requestImageData(asset, [&data](std::optional<foundation::Bytes> bytes) { data = std::move(bytes); });
                if (const auto source = data ? imaging::ImageSource::create(std::move(*data)).valueOr(nullptr) : nullptr) {
                    if (!image) image = HistogramPicture::decoded(*source);
                    depth = source->depthData(0).valueOr(nullptr) != nullptr;
                    matte = camera_roll_photo_vc_metadata::hasPortraitMatte(*source);
                }
            }
            dispatch::Queue::main()->async([self, properties = std::move(*properties), image, depth, matte]() mutable {
                self->readPhotoMetadata(std::move(properties), image, depth, matte);
            });
        });
    } else if (asset_.mediaType() == photos::MediaType::video) {
        photos::ImageManager(photos::Library::shared()).requestVideo(asset_, [self](std::optional<foundation::URL> movie) {
            if (!movie) return;
            dispatch::Queue::main()->async([self, movie = *movie] { self->readVideoMetadata(movie); });
        });
    }
}

void CameraRollPhotoVC::readPhotoMetadata(foundation::ValueDictionary properties, std::shared_ptr<imaging::Image> image,
                                          bool hasDepth, bool hasPortraitMatte) {
    exifDictionary_ = std::move(properties);
    std::string type = camera_roll_photo_vc_metadata::lastPart(asset_.uniformTypeIdentifier());
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    for (const auto& resource : asset_.resources()) {
        if (!camera_roll_photo_vc_metadata::isRaw(resource)) continue;
        if (type.find("+RAW") == std::string::npos) type += "+RAW";
        // The RAW file's own dictionary replaces the first; read off the main queue, written on it.
        // (A RAW file holds no mattes, so it never offers the matte views the picture does not.)
        dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([self, resource] {
            const auto file = photos::Library::shared()->resourceFileURL(resource);
            if (!file) return;
            auto raw = imaging::ImageSource::propertiesOfFile(file->path(), 0);
            if (!raw) return;
            dispatch::Queue::main()->async([self, raw = std::move(*raw)]() mutable { self->exifDictionary_ = std::move(raw); });
        });
    }
    assetFileType_ = type;
    assetFileSize_ = photos::ImageManager::defaultManager()->filesSize(asset_);
    exifImage_ = std::move(image);
    if (hasDepth) hasDepthMaps_ = true;
    if (hasPortraitMatte) hasHeatMap_ = true;
    if (isPeeking_) showPeekingSummary(true);
}

void CameraRollPhotoVC::readVideoMetadata(const foundation::URL& movie) {
    assetFileType_ = camera_roll_photo_vc_metadata::lastPart(asset_.uniformTypeIdentifier());
    exifDictionary_ = VideoMetadata::dictionary(media::MovieProbe::probe(movie), asset_);
    assetFileSize_ = photos::ImageManager::defaultManager()->filesSize(asset_);
    if (isPeeking_) showPeekingSummary(false);
}

void CameraRollPhotoVC::showPeekingSummary(bool isPhoto) {
    const auto application = ui::Application::shared();
    const auto windows = application ? application->windows() : std::vector<std::shared_ptr<ui::Window>>{};
    if (app::isPhone() && !windows.empty() &&
        ui::isLandscape(windows.front()->interfaceOrientation()))
        return;
    foundation::NumberFormatter formatter;
    formatter.setLocale(foundation::Locale::current());
    std::string focalLength, aperture, iso, duration, fileType;
    const foundation::ValueDictionary* metadata = exifDictionary_ ? &*exifDictionary_ : nullptr;
    if (isPhoto) {
        if (const auto* exif = metadataDictionary(metadata, "{Exif}")) {
            const bool screenshot = photos::contains(asset_.mediaSubtypes(), photos::MediaSubtype::photoScreenshot);
            if (screenshot) {
                focalLength = resources::localizedString("SCREENSHOT", "EXIF Summary title");
            } else if (const auto focal35 = metadataNumber(exif, "FocalLenIn35mmFilm")) {
                focalLength = formatter.string(*focal35) + kNoBreakSpace + "mm";
            } else if (const auto focal = metadataNumber(exif, "FocalLength")) {
                focalLength = ExifSummaryTexts::plainNumber(*focal) + kNoBreakSpace + "mm";
            }
            if (const auto fNumber = metadataNumber(exif, "FNumber")) aperture = "f/" + formatter.string(*fNumber);
            if (const foundation::Value* ratings = exif->find("ISOSpeedRatings")) {
                const auto* list = ratings->ifArray();
                if (list && !list->empty() && (*list)[0].type() == foundation::Value::Type::Int)
                    iso = std::string("iso") + kNoBreakSpace + formatter.string(*(*list)[0].intValue());
            }
            if (const auto exposure = metadataNumber(exif, "ExposureTime"))
                duration = formatExposureTime(*exposure, formatter.decimalSeparator());
            // The file type belongs to the shot's values too: a photo that carries none (no Exif
            // block at all) shows no strip, rather than one holding its type alone.
            if (asset_.mediaType() == photos::MediaType::image) fileType = camera_roll_photo_vc_metadata::summaryFileType(asset_);
        }
    } else if (metadata) {
        const auto width = metadataNumber(metadata, "PixelWidth"), height = metadataNumber(metadata, "PixelHeight");
        if (width && height) focalLength = resolutionClass(static_cast<std::int64_t>(*width), static_cast<std::int64_t>(*height));
        if (metadata->find("HDR")) aperture = "HDR";
        if (const auto rate = metadataNumber(metadata, "FrameRate"))
            iso = ExifSummaryTexts::plainNumber(std::round(static_cast<float>(*rate) * 10.0f) / 10.0f) + " fps";
        if (const auto length = metadataNumber(metadata, "Duration")) duration = formatDuration(*length);
        fileType = resources::localizedString("VIDEO", "EXIF Summary title");
    }
    if (focalLength.empty() && aperture.empty() && iso.empty() && duration.empty() && fileType.empty()) return;

    const auto page = view();
    if (!page) return;
    if (peekingEXIFSummary_) peekingEXIFSummary_->removeFromSuperview();
    std::transform(fileType.begin(), fileType.end(), fileType.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto strip = PeekingEXIFSummary::make(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::systemUltraThinMaterial));
    strip->setLabels(focalLength, aperture, iso, duration, fileType);
    peekingEXIFSummary_ = strip;
    page->insertSubviewAbove(strip, imageView_);
    strip->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        strip->leadingAnchor().constraintEqualTo(page->leadingAnchor()),
        strip->trailingAnchor().constraintEqualTo(page->trailingAnchor()),
        strip->bottomAnchor().constraintEqualTo(page->bottomAnchor()),
        strip->heightAnchor().constraintEqualToConstant(44),
    });
    std::weak_ptr<CameraRollPhotoVC> weak = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    dispatch::Queue::main()->after(3.0, [weak, strip] {
        const auto self = weak.lock();
        if (!self || !self->viewIfLoaded() || !self->viewIfLoaded()->window()) return;
        ui::View::animate(0.5, [strip] { strip->setAlpha(0); }, [weak, strip](bool) {
            const auto owner = weak.lock();
            if (!owner || !owner->viewIfLoaded() || !owner->viewIfLoaded()->window()) return;
            strip->removeFromSuperview();
            if (owner->peekingEXIFSummary_ == strip) owner->peekingEXIFSummary_.reset();
        });
    });
}
