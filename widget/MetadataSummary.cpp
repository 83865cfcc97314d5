/*
 * Builds the metadata widget's thumbnail and texts in one chained run: find the newest asset, get
 * its thumbnail, read its properties, fill the texts, look up the place. A step either leads to
 * the next or ends the run through complete(), which hands over what thumbnail_ and summary_ hold
 * by then. A photo's properties come from its image data; for a video, a dictionary of the same
 * shape is built around the movie's length, so both share the path from makeExifSummary on. The
 * place comes last because its answer can arrive after the call has returned.
 */
#include "widget/MetadataSummary.h"

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/CFormat.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/media/MovieProbe.h"
#include "platform/location/Geocoder.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <utility>

namespace widget {

namespace metadata_summary {

// Keeps a label and its number, or the two sides of a resolution, from being split across lines.
constexpr const char* kNoBreakSpace = "\u00A0";

std::string upper(std::string text) {
    // The parameter is unsigned char because std::toupper is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The part of a type identifier after its last dot, in capitals: "HEIC" for HEIC.
std::string typeName(const std::string& typeIdentifier) {
    const auto dot = typeIdentifier.rfind('.');
    // An identifier without a dot is taken whole, so "raw-image" becomes "RAW-IMAGE", a result
    // fillPhoto shortens to "RAW".
    return upper(dot == std::string::npos ? typeIdentifier : typeIdentifier.substr(dot + 1));
}

bool isRawType(const std::string& typeIdentifier) {
    return imaging::type::isRaw(typeIdentifier) || typeIdentifier == "raw-image";
}

// A measurement that can be shown: a number, and a finite one (a damaged rational reads as NaN or
// infinity and would show as such).
std::optional<double> finiteNumber(const foundation::Value* value) {
    // Callers pass the result of find() straight in, so null stands for a property that is absent.
    if (!value) return std::nullopt;
    const auto number = value->doubleValue();
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

// The video's resolution class by its pixel count.
const char* resolutionClass(std::int64_t pixels) {
    // The largest class must be tested first, since each threshold also admits all larger counts.
    // Counting pixels makes orientation irrelevant: 1920 by 1080 and 1080 by 1920 both give
    // 2,073,600, hence " : 1080p". Below 921,600 (1280 by 720) nothing is appended.
    if (pixels >= 33'177'600) return " : 8K";
    if (pixels >= 8'294'400) return " : 4K";
    if (pixels >= 3'686'400) return " : 2K";
    if (pixels >= 2'073'600) return " : 1080p";
    if (pixels >= 921'600) return " : 720p";
    return "";
}

}  // namespace metadata_summary

// Copies out what the later steps read, so they can work without the asset itself. The duration
// stays 0 here; a movie's length reaches fillVideo through the properties instead.
MetadataSummary::AssetDescription MetadataSummary::AssetDescription::of(const photos::Asset& asset) {
    AssetDescription description;
    description.uniformTypeIdentifier = asset.uniformTypeIdentifier();
    description.mediaType = asset.mediaType();
    description.mediaSubtypes = asset.mediaSubtypes();
    description.pixelWidth = asset.pixelWidth();
    description.pixelHeight = asset.pixelHeight();
    description.creationDate = asset.creationDate();
    if (asset.location()) description.location = asset.location()->coordinate();
    for (const auto& resource : asset.resources()) {
        description.resourceTypeIdentifiers.push_back(resource.uniformTypeIdentifier());
    }
    return description;
}

MetadataSummary::Summary MetadataSummary::emptySummary() {
    Summary summary;
    for (const auto key : kKeys) summary.emplace(std::string(key), std::string());
    return summary;
}

std::shared_ptr<MetadataSummary> MetadataSummary::make(std::shared_ptr<photos::Library> library,
                                                       Completion completion) {
    // A run has to be owned by a shared_ptr, because namePlace calls shared_from_this, which
    // throws std::bad_weak_ptr on an object without such an owner. std::make_shared in turn needs
    // the constructor to be public.
    return std::make_shared<MetadataSummary>(Key{}, std::move(library), std::move(completion));
}

MetadataSummary::MetadataSummary(Key, std::shared_ptr<photos::Library> library, Completion completion)
    : library_(std::move(library)),
      completion_(std::move(completion)),
      summary_(emptySummary()),
      formatter_(foundation::Locale::current()) {}

void MetadataSummary::fetchLastPhotoImage(gfx::Size targetSize, Completion completion) {
    fetchLastPhotoImage(photos::Library::openForReading(), targetSize, device::DeviceProfile::current()->screenScale,
                        std::move(completion));
}

void MetadataSummary::fetchLastPhotoImage(const std::shared_ptr<photos::Library>& library, gfx::Size targetSize,
                                          double screenScale, Completion completion) {
    // The run is created before the checks so that the early exits also reach the completion, with
    // no image and the empty texts. A null library is harmless on that path, as complete() does
    // not touch it.
    const auto run = make(library, std::move(completion));
    if (!library || library->authorizationStatus() != photos::AuthorizationStatus::authorized) {
        return run->complete();
    }
    photos::FetchOptions options;
    // Sorted by ascending creation date, so the newest item is the last one.
    options.sortDescriptors.push_back(photos::SortDescriptor{"creationDate", true});
    const auto newest = library->fetchAssets(options).lastObject();
    if (!newest) return run->complete();

    // The manager answers once, before the request returns.
    const gfx::Size pixels{targetSize.width * screenScale, targetSize.height * screenScale};
    photos::ImageManager(library).requestImage(*newest, pixels, photos::ContentMode::aspectFill,
                                               [&](std::optional<gfx::Bitmap> image) {
                                                   run->loadImageProperties(*newest, std::move(image));
                                               });
}

void MetadataSummary::loadImageProperties(const photos::Asset& asset, std::optional<gfx::Bitmap> image) {
    // From the next line on the thumbnail is kept, so every later exit delivers it, even when the
    // texts stay empty.
    if (!image) return complete();
    thumbnail_ = std::move(image);
    // A video's length comes from its movie, read in place.
    if (asset.mediaType() == photos::MediaType::video) {
        for (const auto& resource : asset.resources()) {
            // Only the first video resource is tried: if it has no file or cannot be probed, the
            // loop stops and the run completes with the thumbnail and empty texts.
            if (resource.type() != photos::ResourceType::video) continue;
            const auto movie = library_->resourceFileURL(resource);
            if (!movie) break;
            const auto probe = media::MovieProbe::probe(*movie);
            if (!probe.ok()) break;
            // The length travels as an exposure time inside an Exif dictionary, the place where
            // fillVideo looks for it. A movie of 12.5 seconds ends up as "12.50 sec" under
            // kFileType.
            foundation::ValueDictionary exif;
            exif.set(std::string(imaging::property::exif::exposureTime), probe.duration);
            foundation::ValueDictionary properties;
            properties.set(std::string(imaging::property::exif::dictionary), std::move(exif));
            return makeExifSummary(properties, AssetDescription::of(asset));
        }
        return complete();
    }
    photos::ImageManager(library_).requestImageData(
        asset, [&](std::optional<foundation::Bytes> data) { makeExifSummary(data, AssetDescription::of(asset)); });
}

void MetadataSummary::makeExifSummary(const std::optional<foundation::Bytes>& data, const AssetDescription& asset) {
    if (!data) return complete();
    // Data that cannot be opened gives a null source, and unreadable properties give no
    // dictionary; both end the run with the thumbnail alone.
    const auto source = imaging::ImageSource::create(*data).valueOr(nullptr);
    const auto dictionary = source ? source->properties(0).optional() : std::nullopt;
    if (!dictionary) return complete();
    makeExifSummary(*dictionary, asset);
}

void MetadataSummary::makeExifSummary(const foundation::ValueDictionary& properties, const AssetDescription& asset) {
    // Any media type other than image takes the video branch. namePlace must follow the filling,
    // because it completes the run and texts set after that would not be delivered.
    if (asset.mediaType == photos::MediaType::image) {
        foundation::logMessage(foundation::LogLevel::Info, "Asset is IMAGE");
        fillPhoto(properties, asset);
    } else {
        foundation::logMessage(foundation::LogLevel::Info, "Asset is VIDEO");
        fillVideo(properties, asset);
    }
    namePlace(properties, asset);
}

std::string MetadataSummary::placeName(const location::Placemark& placemark) {
    std::string place = placemark.locality.value_or("");
    if (placemark.administrativeArea) place += ", " + *placemark.administrativeArea;
    return place;
}

void MetadataSummary::fillPhoto(const foundation::ValueDictionary& properties, const AssetDescription& asset) {
    namespace exif = imaging::property::exif;
    std::string type = metadata_summary::typeName(asset.uniformTypeIdentifier);
    // The order decides which label wins: LIVE replaces the type's own name, and a raw second
    // resource replaces LIVE. With two or more resources only the second is examined, so a JPEG
    // followed by a raw file shows "RAW".
    if (photos::contains(asset.mediaSubtypes, photos::MediaSubtype::photoLive)) type = "LIVE";
    const auto& resources = asset.resourceTypeIdentifiers;
    if (resources.size() < 2) {
        if (type == "RAW-IMAGE") type = "RAW";
    } else if (metadata_summary::isRawType(resources[1])) {
        type = "RAW";
    }
    set(kFileType, type);

    const auto* exifValue = properties.find(exif::dictionary);
    const auto* values = exifValue ? exifValue->ifDictionary() : nullptr;
    // The file type is already set at this point, so a photo without an Exif dictionary still
    // shows it.
    if (!values) return;

    // The text has a fixed layout and carries no time zone, so it is parsed with a fixed locale
    // and read as the device's local time. If parsing fails, the date stays empty.
    if (const auto* original = values->find(exif::dateTimeOriginal)) {
        if (const auto text = original->stringValue()) {
            foundation::DateFormatter parser;
            parser.setLocale(foundation::Locale("en_US"));
            parser.setTimeZone(foundation::TimeZone::current());
            parser.setDateFormat("yy:MM:dd HH:mm:ss");
            if (const auto date = parser.date(*text)) setDate(*date);
        }
    }
    // This is the focal length converted to 35 mm film, not the lens's physical one.
    if (const auto focal = metadata_summary::finiteNumber(values->find(exif::focalLenIn35mmFilm))) {
        set(kFocalLength, formatter_.string(*focal) + "mm");
    }
    // The property is a list; the first rating is shown, and an empty list leaves the text empty.
    if (const auto* ratings = values->find(exif::isoSpeedRatings)) {
        if (const auto* list = ratings->ifArray(); list && !list->empty()) {
            if (const auto iso = list->front().intValue()) {
                set(kISO, std::string("ISO") + metadata_summary::kNoBreakSpace + formatter_.string(*iso));
            }
        }
    }
    // No finiteNumber is needed here, as formatExifNumber itself turns NaN, infinity, zero and
    // negative values into an empty text.
    if (const auto* exposure = values->find(exif::exposureTime)) {
        if (const auto seconds = exposure->doubleValue()) set(kDuration, formatExifNumber(*seconds));
    }
    if (const auto aperture = metadata_summary::finiteNumber(values->find(exif::fNumber))) {
        set(kAperture, "f/" + formatter_.string(*aperture));
    }
    // When none of the four exposure texts could be filled, the focal length's place shows the
    // picture's pixel size instead. This test must therefore come after all four. Indexing adds no
    // entries, since emptySummary created every key.
    const bool noExposure = summary_[std::string(kAperture)].empty() && summary_[std::string(kFocalLength)].empty() &&
                            summary_[std::string(kISO)].empty() && summary_[std::string(kDuration)].empty();
    if (noExposure) {
        const auto* width = properties.find(imaging::property::pixelWidth);
        const auto* height = properties.find(imaging::property::pixelHeight);
        const auto w = width ? width->intValue() : std::nullopt;
        const auto h = height ? height->intValue() : std::nullopt;
        if (w && h) set(kFocalLength, formatter_.string(*w) + " x " + formatter_.string(*h));
    }
}

void MetadataSummary::fillVideo(const foundation::ValueDictionary& properties, const AssetDescription& asset) {
    namespace exif = imaging::property::exif;
    // Widened before multiplying, so the product is computed in 64 bits and large dimensions
    // cannot overflow int.
    const std::int64_t pixels = static_cast<std::int64_t>(asset.pixelWidth) * asset.pixelHeight;
    set(kFocalLength, std::to_string(asset.pixelWidth) + metadata_summary::kNoBreakSpace + "\u00D7" +
                          metadata_summary::kNoBreakSpace + std::to_string(asset.pixelHeight) +
                          metadata_summary::resolutionClass(pixels));

    const auto* exifValue = properties.find(exif::dictionary);
    const auto* values = exifValue ? exifValue->ifDictionary() : nullptr;
    if (!values) return;
    if (asset.creationDate) {
        // Drops the fraction of a second; floor moves to the earlier second even before 1970, so
        // -0.5 becomes -1.
        setDate(foundation::Date(std::floor(asset.creationDate->timeIntervalSince1970())));
    }
    const auto* exposure = values->find(exif::exposureTime);
    const auto seconds = exposure ? exposure->doubleValue() : std::nullopt;
    set(kFileType, formatExifNumber(seconds ? *seconds : asset.duration));
}

// Day and time have separate formatters, so relative wording is requested for the day alone.
void MetadataSummary::setDate(foundation::Date date) {
    foundation::DateFormatter day;
    day.setDateStyle(foundation::DateFormatter::Style::Short);
    day.setDoesRelativeDateFormatting(true);
    foundation::DateFormatter time;
    time.setTimeStyle(foundation::DateFormatter::Style::Short);
    set(kDate, day.string(date) + " " + time.string(date));
}

// Picks a position and ends the run on every path. A GPS dictionary takes precedence: if it lacks
// a usable latitude or longitude, the run completes without a place and the asset's own location
// is not consulted. That location serves items with no GPS dictionary, including videos, whose
// built properties hold only Exif.
void MetadataSummary::namePlace(const foundation::ValueDictionary& properties, const AssetDescription& asset) {
    namespace gps = imaging::property::gps;
    location::Coordinate2D position;
    const auto* gpsValue = properties.find(gps::dictionary);
    if (const auto* values = gpsValue ? gpsValue->ifDictionary() : nullptr) {
        const auto latitude = metadata_summary::finiteNumber(values->find(gps::latitude));
        const auto longitude = metadata_summary::finiteNumber(values->find(gps::longitude));
        if (!latitude || !longitude) return complete();
        // A missing reference reads as north and east, the way the numbers are written.
        const auto reference = [values](const char* key) {
            const auto* value = values->find(key);
            return value ? value->stringValue().value_or("") : std::string();
        };
        // The numbers are unsigned and the reference gives the hemisphere: 33.9 with "S" becomes
        // -33.9, and 70.6 with "W" becomes -70.6.
        position.latitude = reference(gps::latitudeRef) == "S" ? -*latitude : *latitude;
        position.longitude = reference(gps::longitudeRef) == "W" ? -*longitude : *longitude;
    } else if (asset.location) {
        position = *asset.location;
    } else {
        return complete();
    }

    // The callback's copy keeps the run alive until the answer comes, after fetchLastPhotoImage
    // has released its own pointer. A failed or empty look-up leaves the place empty but still
    // completes the run.
    auto self = shared_from_this();
    location::Geocoder().reverseGeocodeLocation(
        location::Location(position.latitude, position.longitude),
        [self](const foundation::Result<std::vector<location::Placemark>, location::ErrorCode>& placemarks) {
            self->set(kLocation, placemarks && !placemarks->empty() ? placeName(placemarks->front()) : std::string());
            self->complete();
        });
}

void MetadataSummary::complete() {
    // Taken out of the member before the call, so a second complete() does nothing. The explicit
    // null is needed because a moved-from std::function is left in an unspecified state.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion(std::move(thumbnail_), summary_);
}

// Replaces the text of an existing key; passing only names from kKeys keeps the summary at exactly
// seven entries.
void MetadataSummary::set(std::string_view key, std::string value) { summary_[std::string(key)] = std::move(value); }

std::string MetadataSummary::formatExifNumber(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return {};
    std::string text;
    if (seconds < 1) {
        // Gives one decimal from a tenth of a second up and none for shorter times. For 0.25,
        // log10 is about -0.6, floor gives -1 and the precision is 1: "1/4.0 sec". For 0.004,
        // floor gives -3, the sum is -1 and max lifts it to 0: "1/250 sec".
        const int precision = std::max(0, static_cast<int>(std::floor(std::log10(seconds))) + 2);
        const double reciprocal = 1 / seconds;
        // From a reciprocal of 1000 on, thousands are shown: 0.000125 gives 8000, hence "1/8K
        // sec".
        text = reciprocal < 1000 ? foundation::CFormat::format("1/%.*f sec", precision, reciprocal)
                                 : foundation::CFormat::format("1/%.*fK sec", precision, reciprocal / 1000);
    } else {
        text = foundation::CFormat::format("%.2f sec", seconds);
    }
    const std::string separator = foundation::NumberFormatter(foundation::Locale::current()).decimalSeparator();
    std::string result;
    // The formats contain no full stop of their own, so any '.' here is the decimal point.
    for (const char c : text) {
        if (c == '.') {
            result += separator;
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace widget
