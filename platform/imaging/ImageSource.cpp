#include "platform/imaging/ImageSource.h"

#include "platform/foundation/FileSystem.h"
#include "platform/imaging/Codec.h"
#include "platform/imaging/MappedFile.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"

namespace imaging {

std::shared_ptr<ImageSource> ImageSource::create(foundation::Bytes data, std::string* error) {
    const auto type = type::sniff(data);
    const Codec* codec = type ? Codec::forType(*type) : nullptr;
    if (!codec) {
        if (error) *error = "the data is no image of a supported type";
        return nullptr;
    }
    const auto count = codec->imageCount(data);
    if (!count) {
        if (error) *error = count.error();
        return nullptr;
    }
    // The first picture's header must be readable for the file to count as an image.
    if (const auto first = codec->properties(data, 0); !first) {
        if (error) *error = first.error();
        return nullptr;
    }
    return std::make_shared<ImageSource>(*type, std::move(data), *count, codec);
}

std::shared_ptr<ImageSource> ImageSource::createWithFile(const std::filesystem::path& path, std::string* error) {
    auto data = foundation::FileSystem::readBytes(path);
    if (!data) {
        if (error) *error = data.error();
        return nullptr;
    }
    std::string problem;
    auto source = create(std::move(*data), &problem);
    if (!source && error) *error = path.string() + ": " + problem;
    return source;
}

std::optional<foundation::ValueDictionary> ImageSource::propertiesOfFile(const std::filesystem::path& path,
                                                                         std::size_t index, std::string* type,
                                                                         std::string* error) {
    const auto mapped = MappedFile::open(path);
    if (!mapped) {
        if (error) *error = path.string() + ": " + mapped.error();
        return std::nullopt;
    }
    const auto& file = *mapped;
    const auto data = file->bytes();
    const auto sniffed = type::sniff(data);
    const Codec* codec = sniffed ? Codec::forType(*sniffed) : nullptr;
    if (!codec) {
        if (error) *error = path.string() + ": the data is no image of a supported type";
        return std::nullopt;
    }
    if (type) *type = *sniffed;
    const auto count = codec->imageCount(data);
    if (!count) {
        if (error) *error = path.string() + ": " + count.error();
        return std::nullopt;
    }
    if (index >= *count) {
        if (error)
            *error = path.string() + ": the file has no picture " + std::to_string(index) + " (it holds " +
                     std::to_string(*count) + ")";
        return std::nullopt;
    }
    auto properties = codec->properties(data, index);
    if (!properties) {
        if (error) *error = path.string() + ": " + properties.error();
        return std::nullopt;
    }
    return std::move(*properties);
}

ImageSource::ImageSource(std::string type, foundation::Bytes data, std::size_t count, const Codec* codec)
    : type_(std::move(type)), data_(std::move(data)), count_(count), codec_(codec) {}

bool ImageSource::checkIndex(std::size_t index, std::string* error) const {
    if (index < count_) return true;
    if (error) *error = "the file has no picture " + std::to_string(index) + " (it holds " + std::to_string(count_) + ")";
    return false;
}

std::optional<foundation::ValueDictionary> ImageSource::properties(std::size_t index, std::string* error) const {
    if (!checkIndex(index, error)) return std::nullopt;
    auto properties = codec_->properties(data_, index);
    if (!properties) {
        if (error) *error = properties.error();
        return std::nullopt;
    }
    return std::move(*properties);
}

std::shared_ptr<Image> ImageSource::image(std::size_t index, std::string* error) const {
    if (!checkIndex(index, error)) return nullptr;
    auto pixels = codec_->decode(data_, index);
    if (!pixels) {
        if (error) *error = pixels.error();
        return nullptr;
    }
    return Image::make(std::move(*pixels));
}

std::shared_ptr<Image> ImageSource::upright(std::shared_ptr<const PixelBuffer> pixels, std::size_t index) const {
    const auto properties = codec_->properties(data_, index);
    const foundation::Value* tag = properties ? properties->find(property::orientation) : nullptr;
    const auto raw = tag ? tag->intValue() : std::nullopt;
    const auto orientation = raw && *raw > 0 ? orientationFromRaw(static_cast<std::uint32_t>(*raw)) : std::nullopt;
    return Image::make(orientedUpright(std::move(pixels), orientation.value_or(Orientation::up)));
}

std::shared_ptr<Image> ImageSource::thumbnail(std::size_t index, int maxPixelSize, std::string* error) const {
    if (!checkIndex(index, error)) return nullptr;
    if (maxPixelSize < 1) {
        if (error) *error = "a thumbnail needs a size of at least one pixel";
        return nullptr;
    }
    auto pixels = codec_->thumbnail(data_, index, maxPixelSize);
    if (!pixels) {
        if (error) *error = pixels.error();
        return nullptr;
    }
    if (!*pixels) return nullptr;
    return upright(std::move(*pixels), index);
}

std::shared_ptr<Image> ImageSource::storedThumbnail(std::size_t index) const {
    if (!checkIndex(index, nullptr)) return nullptr;
    auto pixels = codec_->storedThumbnail(data_, index);
    if (!pixels) return nullptr;
    return upright(std::move(pixels), index);
}

std::shared_ptr<PixelBuffer> ImageSource::matte(std::size_t index, MatteType type, std::string* error) const {
    if (!checkIndex(index, error)) return nullptr;
    auto matte = codec_->matte(data_, index, type);
    if (!matte) {
        if (error) *error = matte.error();
        return nullptr;
    }
    return std::move(*matte);
}

std::shared_ptr<DepthData> ImageSource::depthData(std::size_t index, std::string* error) const {
    if (!checkIndex(index, error)) return nullptr;
    auto depth = codec_->depthData(data_, index);
    if (!depth) {
        if (error) *error = depth.error();
        return nullptr;
    }
    return std::move(*depth);
}

}  // namespace imaging
