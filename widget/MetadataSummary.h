// The content of the metadata widget: the newest item of the photo library as a thumbnail of the
// widget's size, and a summary of its metadata in seven texts under fixed keys (see kKeys). The
// library is only read.
//
// Each fetchLastPhotoImage call is one run with its own summary, number formatter, image manager
// and geocoder; nothing is kept between runs. The thumbnail and data requests answer on the calling
// thread; only the place-name look-up is asynchronous, so a run that reaches it completes on the
// main queue, and any other run completes on the calling thread before the call returns. The
// completion is called exactly once per run.
#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "platform/location/Coordinate2D.h"
#include "platform/location/Placemark.h"
#include "platform/photos/Asset.h"
#include "platform/photos/MediaSubtype.h"
#include "platform/photos/MediaType.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace photos {
class Library;
}

namespace widget {

class MetadataSummary : public std::enable_shared_from_this<MetadataSummary> {
    struct Key {};

public:
    // Key to text; always exactly the seven keys of kKeys.
    using Summary = std::map<std::string, std::string>;
    using Completion = std::function<void(std::optional<gfx::Bitmap> image, Summary summary)>;

    static constexpr std::string_view kDate = "date";
    static constexpr std::string_view kLocation = "location";
    static constexpr std::string_view kAperture = "aperture";
    static constexpr std::string_view kFocalLength = "focalLength";
    static constexpr std::string_view kISO = "iso";
    static constexpr std::string_view kDuration = "duration";
    static constexpr std::string_view kFileType = "fileType";
    static constexpr std::array<std::string_view, 7> kKeys = {kDate,     kLocation, kAperture, kFocalLength,
                                                              kISO,      kDuration, kFileType};

    // What the summary reads of an asset besides its image data.
    struct AssetDescription {
        std::string uniformTypeIdentifier;
        photos::MediaType mediaType = photos::MediaType::unknown;
        photos::MediaSubtype mediaSubtypes = photos::MediaSubtype::none;
        int pixelWidth = 0;
        int pixelHeight = 0;
        std::optional<foundation::Date> creationDate;
        // Seconds; 0 for a still or when unknown.
        double duration = 0;
        std::optional<location::Coordinate2D> location;
        // The type identifiers of the asset's files, in the library's order.
        std::vector<std::string> resourceTypeIdentifiers;

        static AssetDescription of(const photos::Asset& asset);
    };

    // The seven keys, each with an empty text.
    static Summary emptySummary();

    // Looks up the newest item (by creation date, of any kind) of the device's library, opened for
    // reading, and hands its thumbnail, made to fill `targetSize` points at the main screen's
    // scale, and its summary to `completion`. Without read access (limited access too), with an
    // empty library or without a thumbnail (a video has none here): no image and the empty
    // summary.
    static void fetchLastPhotoImage(gfx::Size targetSize, Completion completion);
    // The same on a given library and screen scale.
    static void fetchLastPhotoImage(const std::shared_ptr<photos::Library>& library, gfx::Size targetSize,
                                    double screenScale, Completion completion);

    // A duration in seconds as shown: "1/250 sec", "1/4.0 sec", "1/8K sec", "2.00 sec", with the
    // current locale's decimal separator. Empty for a duration that is not positive or not finite.
    static std::string formatExifNumber(double seconds);

    // A run over `library` that ends in `completion`.
    static std::shared_ptr<MetadataSummary> make(std::shared_ptr<photos::Library> library, Completion completion);
    MetadataSummary(Key, std::shared_ptr<photos::Library> library, Completion completion);

    // The second step: keeps the thumbnail and reads the asset's image data; without a thumbnail
    // the run ends with no image and the empty summary.
    void loadImageProperties(const photos::Asset& asset, std::optional<gfx::Bitmap> image);
    // The third step: fills the summary from the image data's properties and the asset, names the
    // place and completes the run.
    void makeExifSummary(const std::optional<foundation::Bytes>& data, const AssetDescription& asset);
    // The same from the properties of the data's first picture.
    void makeExifSummary(const foundation::ValueDictionary& properties, const AssetDescription& asset);

    // A placemark as the summary names it: the locality, then ", " and the administrative area
    // when there is one ("Cupertino, CA", or ", CA" without a locality).
    static std::string placeName(const location::Placemark& placemark);

private:
    void fillPhoto(const foundation::ValueDictionary& properties, const AssetDescription& asset);
    void fillVideo(const foundation::ValueDictionary& properties, const AssetDescription& asset);
    void setDate(foundation::Date date);
    void namePlace(const foundation::ValueDictionary& properties, const AssetDescription& asset);
    void complete();
    void set(std::string_view key, std::string value);

    std::shared_ptr<photos::Library> library_;
    Completion completion_;
    Summary summary_;
    std::optional<gfx::Bitmap> thumbnail_;
    foundation::NumberFormatter formatter_;
};

}  // namespace widget
