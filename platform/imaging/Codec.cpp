#include "platform/imaging/Codec.h"

#include "platform/imaging/DngCodec.h"
#include "platform/imaging/FileOutput.h"
#include "platform/imaging/HeifCodec.h"
#include "platform/imaging/JpegCodec.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PngCodec.h"
#include "platform/imaging/TiffCodec.h"
#include "platform/imaging/TypeIdentifier.h"

namespace imaging {

bool Codec::encodeToFile(const Item& item, FileOutput& file, std::string* error) const {
    const auto bytes = encode(item, error);
    if (!bytes) return false;
    if (file.write(0, bytes->data(), bytes->size())) return true;
    if (error) *error = file.error();
    return false;
}

const Codec* Codec::forType(std::string_view typeIdentifier) {
    // Never destroyed: a worker thread may still be decoding while the process exits, and a codec
    // destroyed under it would be called half torn down.
    static const auto* const jpeg = new JpegCodec;
    static const auto* const heif = new HeifCodec;
    static const auto* const png = new PngCodec;
    static const auto* const tiff = new TiffCodec;
    static const auto* const dng = new DngCodec;
    if (typeIdentifier == type::jpeg) return jpeg;
    if (typeIdentifier == type::heic) return heif;
    if (typeIdentifier == type::png) return png;
    if (typeIdentifier == type::tiff) return tiff;
    if (typeIdentifier == type::dng) return dng;
    return nullptr;
}

std::optional<std::size_t> Codec::imageCount(std::span<const std::uint8_t>, std::string*) const { return 1; }

std::shared_ptr<const PixelBuffer> Codec::thumbnail(const foundation::Bytes& data, std::size_t index,
                                                    int maxPixelSize, std::string* error) const {
    std::shared_ptr<const PixelBuffer> full = decode(data, index, error);
    if (!full) return nullptr;
    if (full->format() != PixelFormat::bgra8) full = convertedToBGRA8(*full);
    return scaledToFit(std::move(full), maxPixelSize);
}

std::shared_ptr<const PixelBuffer> Codec::storedThumbnail(const foundation::Bytes&, std::size_t) const {
    return nullptr;
}

std::shared_ptr<DepthData> Codec::depthData(const foundation::Bytes&, std::size_t, std::string*) const {
    return nullptr;
}

std::shared_ptr<PixelBuffer> Codec::matte(const foundation::Bytes&, std::size_t, MatteType, std::string*) const {
    return nullptr;
}

}  // namespace imaging
