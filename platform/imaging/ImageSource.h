// Reads an image file: its type, how many pictures it holds, each picture's properties
// (PixelWidth, PixelHeight, Depth, ColorModel, HasAlpha, Orientation and the {TIFF}, {Exif}, {GPS}
// and {ExifAux} dictionaries; see PropertyKeys.h), its pixels, a thumbnail and its depth data.
//
// A source holds the file's bytes and decodes on each request; it never changes, so any thread
// may use it.
#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/imaging/DepthData.h"
#include "platform/imaging/MatteType.h"
#include "platform/imaging/Image.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace imaging {

class Codec;

class ImageSource {
public:
    // A failure, with its message, for data of an unknown type or whose structure is damaged.
    static foundation::Result<std::shared_ptr<ImageSource>> create(foundation::Bytes data);
    static foundation::Result<std::shared_ptr<ImageSource>> createWithFile(const std::filesystem::path& path);
    // The properties createWithFile(path)->properties(index) gives, read in place: the file's
    // pixels are not loaded. A failure where either would fail. `type`: the file's type
    // identifier, when it is of a supported type.
    static foundation::Result<foundation::ValueDictionary> propertiesOfFile(const std::filesystem::path& path,
                                                                            std::size_t index,
                                                                            std::string* type = nullptr);

    // One of `type::supportedTypes()`: JPEG, HEIC, PNG, TIFF or DNG.
    const std::string& type() const { return type_; }
    std::size_t count() const { return count_; }
    const foundation::Bytes& data() const { return data_; }

    // Requests for a picture beyond count() fail with a message, as do damaged pictures;
    // image() and thumbnail() never succeed with nothing.
    foundation::Result<foundation::ValueDictionary> properties(std::size_t index) const;
    // The pixels as stored, before the orientation is applied: BGRA8, RGBA16 for 16-bit PNG and
    // TIFF, Bayer16 for DNG.
    foundation::Result<std::shared_ptr<Image>> image(std::size_t index) const;
    // An upright BGRA8 picture whose longer side is at most maxPixelSize (never enlarged); a
    // DNG's is rendered from its Bayer data.
    foundation::Result<std::shared_ptr<Image>> thumbnail(std::size_t index, int maxPixelSize) const;
    // The largest thumbnail the file stores beside the picture, upright, decoded without the
    // picture itself; nothing when it stores none.
    std::shared_ptr<Image> storedThumbnail(std::size_t index) const;
    // The depth data stored with the picture; a null value without any (which is no failure).
    foundation::Result<std::shared_ptr<DepthData>> depthData(std::size_t index) const;
    // A matte stored with the picture, grey BGRA8 lying over the picture as stored; a null value
    // without one (which is no failure).
    foundation::Result<std::shared_ptr<PixelBuffer>> matte(std::size_t index, MatteType type) const;

    ImageSource(std::string type, foundation::Bytes data, std::size_t count, const Codec* codec);

private:
    foundation::Result<void> checkIndex(std::size_t index) const;
    // Pixels as stored, turned by the picture's orientation.
    std::shared_ptr<Image> upright(std::shared_ptr<const PixelBuffer> pixels, std::size_t index) const;

    std::string type_;
    foundation::Bytes data_;
    std::size_t count_;
    const Codec* codec_;
};

}  // namespace imaging
