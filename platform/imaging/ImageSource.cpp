/*
 * Recognises an image by its bytes and passes each request for a picture to the codec for that
 * type. create() settles the type, codec and picture count once; the later methods check the index
 * against that count, then hand the codec the stored bytes again and keep no decoded result. Both
 * thumbnail methods turn their pixels by the picture's orientation, while image(), matte() and
 * depthData() leave them as the codec gives them. propertiesOfFile() works on a mapped file
 * without making a source.
 */
#include "platform/imaging/ImageSource.h"

#include "platform/foundation/FileSystem.h"
#include "platform/imaging/Codec.h"
#include "platform/imaging/MappedFile.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"

namespace imaging {

foundation::Result<std::shared_ptr<ImageSource>> ImageSource::create(foundation::Bytes data) {
    const auto type = type::sniff(data);
    // Null both for unrecognised bytes and for a type that has no codec, so one test covers the
    // two.
    const Codec* codec = type ? Codec::forType(*type) : nullptr;
    if (!codec) return foundation::fail("the data is no image of a supported type");
    const auto count = codec->imageCount(data);
    if (!count) return count.failure();
    // The first picture's header must be readable for the file to count as an image.
    if (const auto first = codec->properties(data, 0); !first) return first.failure();
    return std::make_shared<ImageSource>(*type, std::move(data), *count, codec);
}

foundation::Result<std::shared_ptr<ImageSource>> ImageSource::createWithFile(const std::filesystem::path& path) {
    auto data = foundation::FileSystem::readBytes(path);
    if (!data) return data.failure();
    auto source = create(std::move(*data));
    // create() does not know the path, so it is put before the message here; a failed read is
    // passed on as it stands.
    if (!source) return foundation::fail(path.string() + ": " + source.error());
    return source;
}

foundation::Result<foundation::ValueDictionary> ImageSource::propertiesOfFile(const std::filesystem::path& path,
                                                                              std::size_t index, std::string* type) {
    const auto refuse = [&](const std::string& message) { return foundation::fail(path.string() + ": " + message); };
    const auto mapped = MappedFile::open(path);
    if (!mapped) return refuse(mapped.error());
    const auto& file = *mapped;
    const auto data = file->bytes();
    const auto sniffed = type::sniff(data);
    const Codec* codec = sniffed ? Codec::forType(*sniffed) : nullptr;
    if (!codec) return refuse("the data is no image of a supported type");
    // Set as soon as a codec is found, so the caller learns the type even when a later step fails;
    // before that it is left untouched.
    if (type) *type = *sniffed;
    const auto count = codec->imageCount(data);
    if (!count) return refuse(count.error());
    // There is no source here to call checkIndex() on, so the same test is made against the
    // codec's count.
    if (index >= *count)
        return refuse("the file has no picture " + std::to_string(index) + " (it holds " + std::to_string(*count) + ")");
    auto properties = codec->properties(data, index);
    if (!properties) return refuse(properties.error());
    return std::move(*properties);
}

ImageSource::ImageSource(std::string type, foundation::Bytes data, std::size_t count, const Codec* codec)
    : type_(std::move(type)), data_(std::move(data)), count_(count), codec_(codec) {}

// Indexes start at 0: with one picture, index 1 fails with "the file has no picture 1 (it holds
// 1)".
foundation::Result<void> ImageSource::checkIndex(std::size_t index) const {
    if (index < count_) return {};
    return foundation::fail("the file has no picture " + std::to_string(index) + " (it holds " + std::to_string(count_) +
                            ")");
}

foundation::Result<foundation::ValueDictionary> ImageSource::properties(std::size_t index) const {
    if (const auto checked = checkIndex(index); !checked) return checked.failure();
    return codec_->properties(data_, index);
}

foundation::Result<std::shared_ptr<Image>> ImageSource::image(std::size_t index) const {
    if (const auto checked = checkIndex(index); !checked) return checked.failure();
    auto pixels = codec_->decode(data_, index);
    if (!pixels) return pixels.failure();
    auto image = Image::make(std::move(*pixels));
    // Image::make() returns null for a missing buffer, so a decode that succeeds without pixels
    // becomes a failure here.
    if (!image) return foundation::fail("the picture decodes to nothing");
    return image;
}

std::shared_ptr<Image> ImageSource::upright(std::shared_ptr<const PixelBuffer> pixels, std::size_t index) const {
    const auto properties = codec_->properties(data_, index);
    const foundation::Value* tag = properties ? properties->find(property::orientation) : nullptr;
    const auto raw = tag ? tag->intValue() : std::nullopt;
    // Zero and negative values are dropped before the cast, which would turn -1 into 4294967295.
    // They, a missing tag, unreadable properties and a number that stands for no orientation all
    // count as up.
    const auto orientation = raw && *raw > 0 ? orientationFromRaw(static_cast<std::uint32_t>(*raw)) : std::nullopt;
    return Image::make(orientedUpright(std::move(pixels), orientation.value_or(Orientation::up)));
}

foundation::Result<std::shared_ptr<Image>> ImageSource::thumbnail(std::size_t index, int maxPixelSize) const {
    if (const auto checked = checkIndex(index); !checked) return checked.failure();
    if (maxPixelSize < 1) return foundation::fail("a thumbnail needs a size of at least one pixel");
    auto pixels = codec_->thumbnail(data_, index, maxPixelSize);
    if (!pixels) return pixels.failure();
    // The codec must give the thumbnail unturned, since it is turned here. Null pixels are caught
    // first and never reach upright().
    auto picture = *pixels ? upright(std::move(*pixels), index) : nullptr;
    if (!picture) return foundation::fail("the thumbnail decodes to nothing");
    return picture;
}

std::shared_ptr<Image> ImageSource::storedThumbnail(std::size_t index) const {
    // A bad index gives null as well, so the caller cannot tell it from a file that stores no
    // thumbnail.
    if (!checkIndex(index)) return nullptr;
    auto pixels = codec_->storedThumbnail(data_, index);
    if (!pixels) return nullptr;
    return upright(std::move(pixels), index);
}

foundation::Result<std::shared_ptr<PixelBuffer>> ImageSource::matte(std::size_t index, MatteType type) const {
    if (const auto checked = checkIndex(index); !checked) return checked.failure();
    return codec_->matte(data_, index, type);
}

foundation::Result<std::shared_ptr<DepthData>> ImageSource::depthData(std::size_t index) const {
    if (const auto checked = checkIndex(index); !checked) return checked.failure();
    return codec_->depthData(data_, index);
}

}  // namespace imaging
