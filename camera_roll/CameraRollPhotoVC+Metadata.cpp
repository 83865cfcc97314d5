// The page's metadata for the metadata panel: a photo's property dictionary, file type, size and
// auxiliary pictures, or a video's facts in a dictionary of the same shape.
#include "camera_roll/CameraRollPhotoVC.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/CFormat.h"
#include "platform/foundation/DebugLog.h"
#include "platform/imaging/ImageSource.h"
#include "platform/media/MovieProbe.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"

#include <cmath>
#include <ctime>
#include <filesystem>

namespace {

// The text after the last dot of a type identifier ("public.heic" gives "heic").
std::string lastPart(const std::string& type) {
    const auto dot = type.rfind('.');
    return dot == std::string::npos ? type : type.substr(dot + 1);
}

bool isRaw(const photos::AssetResource& resource) {
    return resource.uniformTypeIdentifier().find("raw-image") != std::string::npos;
}

// The sizes the library recorded for the asset's files.
std::int64_t totalSize(const photos::Asset& asset) {
    std::int64_t total = 0;
    for (const auto& resource : asset.resources()) total += resource.fileSize();
    return total;
}

}  // namespace

void CameraRollPhotoVC::getExifData() {
    foundation::logDebug("getExifData");
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    if (asset.mediaType() == photos::MediaType::image) {
        photos::ImageManager(photos::Library::shared()).requestImageData(asset, [self](std::optional<foundation::Bytes> data) {
            if (!data) return;
            // Read off the main queue; the fields are written on it.
            dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([self, data = std::move(*data)]() mutable {
                const auto source = imaging::ImageSource::create(std::move(data));
                if (!source || source->count() == 0) return;
                auto properties = source->properties(0);
                if (!properties) return;
                // The picture for the histogram card, reduced: a histogram needs no more, and the
                // whole picture would take long to decode again.
                auto image = source->thumbnail(0, 1024);
                const bool depth = source->depthData(0) != nullptr;
                dispatch::Queue::main()->async([self, properties = std::move(*properties), image, depth]() mutable {
                    self->readPhotoMetadata(std::move(properties), image, depth);
                });
            });
        });
    } else if (asset.mediaType() == photos::MediaType::video) {
        photos::ImageManager(photos::Library::shared()).requestVideo(asset, [self](std::optional<foundation::URL> movie) {
            if (!movie) return;
            dispatch::Queue::main()->async([self, movie = *movie] { self->readVideoMetadata(movie); });
        });
    }
}

void CameraRollPhotoVC::readPhotoMetadata(foundation::ValueDictionary properties, std::shared_ptr<imaging::Image> image,
                                          bool hasDepth) {
    exifDictionary = std::move(properties);
    std::string type = lastPart(asset.uniformTypeIdentifier());
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    for (const auto& resource : asset.resources()) {
        if (!isRaw(resource)) continue;
        if (type.find("+RAW") == std::string::npos) type += "+RAW";
        // The RAW file's own dictionary replaces the first; read off the main queue, written on it.
        dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([self, resource] {
            foundation::Bytes bytes;
            try {
                bytes = photos::Library::shared()->resourceData(resource);
            } catch (const photos::Error&) {
                return;
            }
            const auto source = imaging::ImageSource::create(std::move(bytes));
            auto raw = source && source->count() > 0 ? source->properties(0) : std::nullopt;
            if (!raw) return;
            dispatch::Queue::main()->async([self, raw = std::move(*raw)]() mutable { self->exifDictionary = std::move(raw); });
        });
    }
    assetFileType = type;
    assetFileSize = totalSize(asset);
    exifImage = std::move(image);
    if (hasDepth) hasDepthMaps = true;
}

void CameraRollPhotoVC::readVideoMetadata(const foundation::URL& movie) {
    assetFileType = lastPart(asset.uniformTypeIdentifier());
    const auto probe = media::MovieProbe::probe(movie);
    foundation::ValueDictionary info;
    if (probe.ok()) {
        foundation::ValueDictionary exif;
        // The creation date to the second, as the camera's metadata writes dates.
        const auto created = static_cast<std::time_t>(std::floor(asset.creationDate().timeIntervalSince1970()));
        std::tm local{};
        localtime_r(&created, &local);
        exif.set("DateTimeOriginal", foundation::CFormat::format("%d:%02d:%02d %02d:%02d:%02d", local.tm_year + 1900,
                                                                  local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                                                  local.tm_min, local.tm_sec));
        exif.set("ExposureTime", probe.duration);
        info.set("{Exif}", std::move(exif));
        info.set("PixelWidth", static_cast<std::int64_t>(asset.pixelWidth()));
        info.set("PixelHeight", static_cast<std::int64_t>(asset.pixelHeight()));
        if (!probe.make.empty()) info.set("DeviceMake", probe.make);
        if (!probe.model.empty()) info.set("DeviceModel", probe.model);
        info.set("Duration", probe.duration);
        info.set("FrameRate", probe.frameRate);
        info.set("DataRate", probe.dataRate);
        if (!probe.colorPrimaries.empty()) info.set("ColorProfile", probe.colorPrimaries);
        info.set("Codec", probe.formatName);
        if (probe.isHDR) info.set("HDR", true);
        if (probe.audioChannelLayoutTag == media::AudioChannelLayoutTag::mono) info.set("Sound", std::string("MONO"));
        if (probe.audioChannelLayoutTag == media::AudioChannelLayoutTag::stereo) info.set("Sound", std::string("STEREO"));
        if (const auto& place = asset.location()) {
            const auto c = place->coordinate();
            foundation::ValueDictionary gps;
            gps.set("Latitude", std::abs(c.latitude));
            gps.set("Longitude", std::abs(c.longitude));
            gps.set("LatitudeRef", std::string(c.latitude > 0 ? "N" : "S"));
            gps.set("LongitudeRef", std::string(c.longitude > 0 ? "E" : "W"));
            info.set("{GPS}", std::move(gps));
        }
    }
    exifDictionary = std::move(info);
    assetFileSize = totalSize(asset);
}
