/*
 * Collects one picture with its properties, depth data and mattes, and has a codec write them to a
 * file or into memory when finalize() is called. The factories find the codec for the type;
 * addImage() or addImageFromSource() then fills pending_, which addDepthData() and addMatte() need
 * to find filled. finalize() empties it and works only once, after which further additions are
 * refused. The methods report a failure through fail(), which keeps the message for error().
 */
#include "platform/imaging/ImageDestination.h"

#include "platform/imaging/FileOutput.h"
#include "platform/imaging/Codec.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PropertyMerging.h"
#include "platform/imaging/TypeIdentifier.h"

namespace imaging {

namespace image_destination {

// Refuses a count of 0 as well as one above 1, so pending_ need hold only one picture.
foundation::Result<const Codec*> codecFor(std::string_view type, std::size_t count) {
    const Codec* codec = Codec::forType(type);
    if (!codec) return foundation::fail("cannot write images of type \"" + std::string(type) + "\"");
    if (count != 1) return foundation::fail("an image file holds one picture, not " + std::to_string(count));
    return codec;
}

}  // namespace image_destination

foundation::Result<std::shared_ptr<ImageDestination>> ImageDestination::createWithData(std::string_view type,
                                                                                      std::size_t count) {
    const auto codec = image_destination::codecFor(type, count);
    if (!codec) return codec.failure();
    return std::make_shared<ImageDestination>(std::string(type), *codec, std::nullopt);
}

// Only remembers the path; nothing is written to it before finalize().
foundation::Result<std::shared_ptr<ImageDestination>> ImageDestination::createWithFile(const std::filesystem::path& path,
                                                                                      std::string_view type,
                                                                                      std::size_t count) {
    const auto codec = image_destination::codecFor(type, count);
    if (!codec) return codec.failure();
    return std::make_shared<ImageDestination>(std::string(type), *codec, path);
}

const std::vector<std::string>& ImageDestination::typeIdentifiers() { return type::supportedTypes(); }

// The codec is neither owned nor checked: the methods use it without a null test, so it must be a
// valid one, as codecFor() gives, and outlive the destination.
ImageDestination::ImageDestination(std::string type, const Codec* codec, std::optional<std::filesystem::path> path)
    : type_(std::move(type)), codec_(codec), path_(std::move(path)) {}

// Returns false so that callers can fail in one statement. A later success does not clear the
// message, so error() is to be read only after a call that returned false.
bool ImageDestination::fail(std::string message) {
    error_ = std::move(message);
    return false;
}

bool ImageDestination::addImage(std::shared_ptr<const Image> image, const foundation::ValueDictionary& properties) {
    if (finalized_) return fail("the destination is already finalised");
    if (pending_) return fail("the destination already holds its picture");
    if (!image) return fail("no picture to add");
    // Tested before the picture becomes pending, so after a refusal the destination is still empty
    // and can take another picture.
    if (const auto encodable = codec_->canEncode(image->pixelFormat()); !encodable) return fail(encodable.error());
    pending_ = Pending{std::move(image), properties, nullptr, {}};
    return true;
}

bool ImageDestination::addImageFromSource(const ImageSource& source, std::size_t index,
                                          const foundation::ValueDictionary& properties) {
    if (finalized_) return fail("the destination is already finalised");
    auto image = source.image(index);
    if (!image) return fail(image.error());
    auto original = source.properties(index);
    if (!original) return fail(original.error());
    // addImage() refuses while a picture is pending, so past this line the pending one was added
    // by this call, and dropping it on a failure below loses nothing added earlier.
    if (!addImage(std::move(*image), mergedProperties(*original, properties))) return false;
    if (codec_->supportsDepthData()) {
        auto depth = source.depthData(index);
        if (!depth) {
            pending_.reset();
            return fail(depth.error());
        }
        pending_->depthData = std::move(*depth);
        // The mattes go with the picture as well: a copy loses none of them.
        for (int raw = 0; const auto type = matte_type::fromRaw(raw); ++raw) {
            // Raw values are tried from 0 up and the first without a type ends the loop, so the
            // types must be numbered without gaps.
            auto matte = codec_->matte(source.data(), index, *type);
            if (!matte) {
                pending_.reset();
                return fail(matte.error());
            }
            if (*matte) pending_->mattes[*type] = std::move(*matte);
        }
    }
    return true;
}

bool ImageDestination::addMatte(MatteType type, std::shared_ptr<const PixelBuffer> matte) {
    if (finalized_) return fail("the destination is already finalised");
    if (!matte || matte->format() != PixelFormat::bgra8) return fail("a matte is a BGRA8 picture");
    if (!pending_) return fail("a matte needs a picture to go with");
    if (!codec_->supportsDepthData()) return fail("a file of type \"" + type_ + "\" cannot hold mattes");
    // Also replaces a matte of this type that addImageFromSource() took over from the source.
    pending_->mattes[type] = std::move(matte);
    return true;
}

bool ImageDestination::addDepthData(std::shared_ptr<const DepthData> depthData) {
    if (finalized_) return fail("the destination is already finalised");
    if (!depthData) return fail("no depth data to add");
    if (!pending_) return fail("depth data needs a picture to go with");
    if (!codec_->supportsDepthData()) return fail("a file of type \"" + type_ + "\" cannot hold depth data");
    pending_->depthData = std::move(depthData);
    return true;
}

bool ImageDestination::finalize() {
    if (finalized_) return fail("the destination is already finalised");
    // Set before the work starts, so a failed attempt, even one without a picture, uses the
    // destination up.
    finalized_ = true;
    if (!pending_) return fail("no picture was added");
    const Codec::Item item{pending_->image, pending_->properties, pending_->depthData, pending_->mattes};
    pending_.reset();
    if (path_) {
        // Into a temporary file that replaces the destination once it is whole on the disk.
        const auto created = FileOutput::create(*path_);
        if (!created) return fail(created.error());
        auto& file = *created;
        // The codec's own message comes first; when it is empty, the reason is taken from the
        // file.
        if (const auto encoded = codec_->encodeToFile(item, *file); !encoded)
            return fail(encoded.error().empty() ? file->error() : encoded.error());
        if (!file->finish()) return fail(file->error());
        return true;
    }
    auto bytes = codec_->encode(item);
    if (!bytes) return fail(bytes.error());
    data_ = std::move(*bytes);
    return true;
}

}  // namespace imaging
