// Writes an image file of one type of `type::supportedTypes()`: JPEG, HEIC, PNG, TIFF or DNG
// (TypeIdentifier.h). One picture per file, added with its property dictionary (see
// PropertyKeys.h): the metadata dictionaries, the top-level Orientation, and for JPEG and HEIF
// the LossyCompressionQuality. Encoding happens when the destination is finalised; a file
// destination then replaces its file whole, so a failure leaves no half-written file.
//
// Use a destination from one thread at a time. Every failure returns false and leaves its
// message in error().
#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/imaging/DepthData.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/MatteType.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace imaging {

class Codec;
class ImageSource;

class ImageDestination {
public:
    // A failure for a type the service cannot write or a count other than 1.
    static foundation::Result<std::shared_ptr<ImageDestination>> createWithData(std::string_view type,
                                                                                std::size_t count = 1);
    static foundation::Result<std::shared_ptr<ImageDestination>> createWithFile(const std::filesystem::path& path,
                                                                                std::string_view type,
                                                                                std::size_t count = 1);
    // The types a destination can be made for.
    static const std::vector<std::string>& typeIdentifiers();

    const std::string& type() const { return type_; }

    // Adds the picture. Refused after finalize(), beyond the count, and for pixels the type
    // cannot hold (DNG takes Bayer16 only; the others BGRA8, RGBA16 and RGB48).
    bool addImage(std::shared_ptr<const Image> image, const foundation::ValueDictionary& properties = {});
    // Adds a picture of a source with the source's properties, the given ones merged over them
    // (see mergedProperties), and its depth data where this type can hold it.
    bool addImageFromSource(const ImageSource& source, std::size_t index,
                            const foundation::ValueDictionary& properties = {});
    // Stores depth data with the picture added last. Only HEIF can hold it; for the other types
    // the call fails and the picture is written without it.
    bool addDepthData(std::shared_ptr<const DepthData> depthData);
    // Stores a matte (grey BGRA8, lying over the picture as stored) with the picture added last,
    // replacing one of the same type. HEIF only, as for depth data.
    bool addMatte(MatteType type, std::shared_ptr<const PixelBuffer> matte);

    // Encodes, and for a file destination writes the file. Once only.
    bool finalize();

    // The encoded file of a data destination after a successful finalize().
    const foundation::Bytes& data() const { return data_; }
    // The same, moved out to the caller (a photo's bytes need no second copy); data() is then empty.
    foundation::Bytes takeData() { return std::move(data_); }
    const std::string& error() const { return error_; }

    ImageDestination(std::string type, const Codec* codec, std::optional<std::filesystem::path> path);

private:
    bool fail(std::string message);

    std::string type_;
    const Codec* codec_;
    std::optional<std::filesystem::path> path_;
    struct Pending {
        std::shared_ptr<const Image> image;
        foundation::ValueDictionary properties;
        std::shared_ptr<const DepthData> depthData;
        std::map<MatteType, std::shared_ptr<const PixelBuffer>> mattes;
    };
    std::optional<Pending> pending_;
    bool finalized_ = false;
    foundation::Bytes data_;
    std::string error_;
};

}  // namespace imaging
