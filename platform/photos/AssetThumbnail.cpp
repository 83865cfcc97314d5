#include "platform/photos/AssetThumbnail.h"

#include "platform/foundation/NumericConversion.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/photos/FileStaging.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>

namespace photos {

namespace asset_thumbnail {

// Small enough to read in a millisecond or two, sharp enough for a cell.
constexpr double kQuality = 0.8;

int longerSide(gfx::Size size) { return static_cast<int>(std::max(size.width, size.height)); }

std::optional<foundation::Bytes> encode(std::shared_ptr<const imaging::PixelBuffer> upright) {
    auto destination = imaging::ImageDestination::createWithData(imaging::type::jpeg).valueOr(nullptr);
    if (!destination ||
        !destination->addImage(imaging::Image::make(std::move(upright)),
                               foundation::ValueDictionary{{imaging::property::lossyCompressionQuality, kQuality}}) ||
        !destination->finalize()) {
        return std::nullopt;
    }
    return destination->data();
}

// The orientation a source's first picture is stored with.
imaging::Orientation orientationOf(const foundation::ValueDictionary& properties) {
    const auto* tag = properties.find(imaging::property::orientation);
    const auto raw = tag ? tag->intValue() : std::nullopt;
    const auto turn = raw && *raw > 0 ? imaging::orientationFromRaw(static_cast<std::uint32_t>(*raw)) : std::nullopt;
    return turn.value_or(imaging::Orientation::up);
}

int sideOf(const foundation::ValueDictionary& properties, const char* key) {
    const auto* value = properties.find(key);
    const auto raw = value ? value->intValue() : std::nullopt;
    return raw ? foundation::exactCast<int>(*raw).value_or(0) : 0;
}

}  // namespace asset_thumbnail

std::optional<gfx::Size> AssetThumbnail::keptSize(int width, int height) {
    if (width <= 0 || height <= 0 || std::min(width, height) <= kShorterSide) return std::nullopt;
    const double scale = static_cast<double>(kShorterSide) / std::min(width, height);
    return gfx::Size{std::max(1.0, std::round(width * scale)), std::max(1.0, std::round(height * scale))};
}

std::optional<foundation::Bytes> AssetThumbnail::make(std::shared_ptr<const imaging::PixelBuffer> stored,
                                                      imaging::Orientation orientation) {
    if (!stored) return std::nullopt;
    const auto size = keptSize(stored->width(), stored->height());
    if (!size) return std::nullopt;
    // A RAW photo's Bayer data through its quick look (half its size, still larger than the kept
    // picture); 16-bit colour rounded to 8 bits.
    if (stored->format() == imaging::PixelFormat::bayer16) {
        stored = imaging::bayerPreview(*stored);
    } else if (stored->format() != imaging::PixelFormat::bgra8) {
        stored = imaging::convertedToBGRA8(*stored);
    }
    if (!stored) return std::nullopt;
    auto reduced = imaging::scaledToFit(std::move(stored), asset_thumbnail::longerSide(*size));
    if (orientation != imaging::Orientation::up) reduced = imaging::orientedUpright(std::move(reduced), orientation);
    return asset_thumbnail::encode(std::move(reduced));
}

std::optional<foundation::Bytes> AssetThumbnail::make(const imaging::Image& upright) {
    return make(upright.sharedPixelBuffer(), imaging::Orientation::up);
}

std::optional<foundation::Bytes> AssetThumbnail::make(const imaging::ImageSource& source) {
    if (source.count() == 0) return std::nullopt;
    const auto properties = source.properties(0);
    if (!properties) return std::nullopt;
    const auto size = keptSize(asset_thumbnail::sideOf(*properties, imaging::property::pixelWidth),
                               asset_thumbnail::sideOf(*properties, imaging::property::pixelHeight));
    if (!size) return std::nullopt;
    // Upright already, and at most the kept size.
    const auto picture = source.thumbnail(0, asset_thumbnail::longerSide(*size)).valueOr(nullptr);
    if (!picture) return std::nullopt;
    return asset_thumbnail::encode(picture->sharedPixelBuffer());
}

std::filesystem::path AssetThumbnail::fileFor(const std::filesystem::path& libraryFolder,
                                              const std::string& localIdentifier) {
    // Named after the asset's UUID, in buckets of its first two characters as the originals are;
    // ".jpeg" tells these apart from the originals' ".jpg". An identifier that does not start with
    // a UUID (a damaged index's) names no file: nothing outside the folder is ever reached.
    const std::string uuid = localIdentifier.substr(0, localIdentifier.find('/'));
    const auto parsed = foundation::UUID::parse(uuid);
    if (!parsed || parsed->string() != uuid) return {};
    return libraryFolder / "thumbnails" / uuid.substr(0, 2) / (uuid + ".jpeg");
}

std::shared_ptr<imaging::Image> AssetThumbnail::read(const std::filesystem::path& file, int maxPixelSize) {
    std::error_code ignored;
    if (file.empty() || !std::filesystem::is_regular_file(file, ignored)) return nullptr;
    const auto source = imaging::ImageSource::createWithFile(file).valueOr(nullptr);
    if (!source || source->count() == 0) return nullptr;
    return source->thumbnail(0, std::max(1, maxPixelSize)).valueOr(nullptr);
}

bool AssetThumbnail::keep(const std::filesystem::path& file, const foundation::Bytes& jpeg) {
    if (file.empty()) return false;
    // The owner's alone, as everything the library makes; written beside and renamed over, so a
    // reader finds the whole picture or none.
    const auto written = file.parent_path() / (file.filename().string() + "." + foundation::UUID::random().string() + ".new");
    std::error_code failed;
    // The thumbnails folder and its shard are folders of their own, never links written through.
    if (FileStaging::makeFolders(file.parent_path().parent_path()) && FileStaging::makeFolders(file.parent_path()) &&
        FileStaging::writeData(written, jpeg)) {
        std::filesystem::rename(written, file, failed);
        if (!failed) return true;
    }
    std::error_code ignored;
    std::filesystem::remove(written, ignored);
    return false;
}

}  // namespace photos
