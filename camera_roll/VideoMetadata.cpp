/*
 * Merges what a movie probe read from the file with what the photo library knows into one
 * dictionary keyed like a photo's properties. AssetFacts::of() copies the library's side into a
 * plain struct, and dictionary() combines the two. Facts that are unknown leave their key out, so
 * readers must expect absent entries.
 */
#include "camera_roll/VideoMetadata.h"

#include "platform/foundation/CFormat.h"
#include "platform/photos/Library.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>

VideoMetadata::AssetFacts VideoMetadata::AssetFacts::of(const photos::Asset& asset) {
    AssetFacts facts;
    facts.creationDate = asset.creationDate();
    if (const auto& place = asset.location()) facts.place = place->coordinate();
    facts.pixelWidth = asset.pixelWidth();
    facts.pixelHeight = asset.pixelHeight();
    return facts;
}

foundation::ValueDictionary VideoMetadata::dictionary(const media::MovieProbe& probe, const AssetFacts& asset) {
    foundation::ValueDictionary info;
    // A failed probe gives an empty dictionary, even when the asset's date, size or place are
    // known.
    if (!probe.ok()) return info;
    foundation::ValueDictionary exif;
    // The creation date to the second, as the camera's metadata writes dates.
    const auto created = static_cast<std::time_t>(std::floor(asset.creationDate.timeIntervalSince1970()));
    std::tm local{};
    localtime_r(&created, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as "2024:01".
    exif.set("DateTimeOriginal", foundation::CFormat::format("%d:%02d:%02d %02d:%02d:%02d", local.tm_year + 1900,
                                                              local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                                              local.tm_min, local.tm_sec));
    // Here this key carries the running time in seconds, the same value as "Duration" below, and
    // not a shutter time.
    exif.set("ExposureTime", probe.duration);
    info.set("{Exif}", std::move(exif));
    // The size as shown; the library's own when it knows it.
    const int width = asset.pixelWidth > 0 ? asset.pixelWidth : probe.displayWidth();
    // Each side falls back on its own, so one may come from the library and the other from the
    // probe.
    const int height = asset.pixelHeight > 0 ? asset.pixelHeight : probe.displayHeight();
    info.set("PixelWidth", static_cast<std::int64_t>(width));
    info.set("PixelHeight", static_cast<std::int64_t>(height));
    if (!probe.make.empty()) info.set("DeviceMake", probe.make);
    if (!probe.model.empty()) info.set("DeviceModel", probe.model);
    info.set("Duration", probe.duration);
    // Rates in single precision, as the track's format description gives them.
    info.set("FrameRate", static_cast<double>(static_cast<float>(probe.frameRate)));
    info.set("DataRate", static_cast<double>(static_cast<float>(probe.dataRate)));
    if (!probe.colorPrimaries.empty()) info.set("ColorProfile", probe.colorPrimaries);
    if (!probe.formatName.empty()) info.set("Codec", probe.formatName);
    if (probe.isHDR) info.set("HDR", true);
    if (probe.audioChannelLayoutTag == media::AudioChannelLayoutTag::mono) info.set("Sound", std::string("MONO"));
    // Any layout other than mono or stereo leaves "Sound" out.
    if (probe.audioChannelLayoutTag == media::AudioChannelLayoutTag::stereo) info.set("Sound", std::string("STEREO"));
    if (asset.place) {
        const auto c = *asset.place;
        foundation::ValueDictionary gps;
        // Coordinates are stored as magnitudes with the sign moved into a letter: latitude -33.9
        // and longitude 18.4 become 33.9 "S" and 18.4 "E". Exactly 0 takes "S" and "W".
        gps.set("Latitude", std::abs(c.latitude));
        gps.set("Longitude", std::abs(c.longitude));
        gps.set("LatitudeRef", std::string(c.latitude > 0 ? "N" : "S"));
        gps.set("LongitudeRef", std::string(c.longitude > 0 ? "E" : "W"));
        info.set("{GPS}", std::move(gps));
    }
    return info;
}
