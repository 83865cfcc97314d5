// One file format of the image sources and destinations: reading its pictures and properties and
// writing a picture with its properties. Codecs keep no state; one instance serves every call.
#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/imaging/DepthData.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/MatteType.h"

#include <span>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace imaging {

class FileOutput;

class Codec {
public:
    // What a destination writes: one picture, its properties and, where the format allows, its
    // depth data.
    struct Item {
        std::shared_ptr<const Image> image;
        foundation::ValueDictionary properties;
        std::shared_ptr<const DepthData> depthData;
        // Grey BGRA8 mattes, as stored (the way the picture is), where the format allows.
        std::map<MatteType, std::shared_ptr<const PixelBuffer>> mattes;
    };

    virtual ~Codec() = default;

    // The codec of a type identifier, or nullptr for a type the service does not handle.
    static const Codec* forType(std::string_view typeIdentifier);

    virtual const char* typeIdentifier() const = 0;
    virtual bool supportsDepthData() const { return false; }

    // Whether pictures of the format can be written; a failure with the reason when not.
    virtual foundation::Result<void> canEncode(PixelFormat format) const = 0;
    virtual foundation::Result<foundation::Bytes> encode(const Item& item) const = 0;
    // The same file written into `file` (not yet finished). Formats whose writer can stream write
    // as they encode; the others encode, then write the bytes.
    virtual foundation::Result<void> encodeToFile(const Item& item, FileOutput& file) const;

    // Reading. The data is known to be of this codec's type; it may still be damaged.
    virtual foundation::Result<std::size_t> imageCount(std::span<const std::uint8_t> data) const;
    virtual foundation::Result<foundation::ValueDictionary> properties(std::span<const std::uint8_t> data,
                                                                       std::size_t index) const = 0;
    virtual foundation::Result<std::shared_ptr<PixelBuffer>> decode(const foundation::Bytes& data,
                                                                    std::size_t index) const = 0;
    // A BGRA8 picture whose longer side is at most maxPixelSize, as stored (not turned upright).
    virtual foundation::Result<std::shared_ptr<const PixelBuffer>> thumbnail(const foundation::Bytes& data,
                                                                             std::size_t index,
                                                                             int maxPixelSize) const;
    // The largest thumbnail stored beside the picture, BGRA8 as stored (not turned upright);
    // nullptr when the file holds none (nothing is decoded then).
    virtual std::shared_ptr<const PixelBuffer> storedThumbnail(const foundation::Bytes& data, std::size_t index) const;
    // The depth data stored with the picture; nullptr without any (which is no failure).
    virtual foundation::Result<std::shared_ptr<DepthData>> depthData(const foundation::Bytes& data,
                                                                     std::size_t index) const;
    // A matte stored with the picture, as a grey BGRA8 picture lying over the stored picture;
    // nullptr without one (which is no failure). Formats that hold depth data hold mattes too.
    virtual foundation::Result<std::shared_ptr<PixelBuffer>> matte(const foundation::Bytes& data, std::size_t index,
                                                                   MatteType type) const;

protected:
    Codec() = default;
};

}  // namespace imaging
