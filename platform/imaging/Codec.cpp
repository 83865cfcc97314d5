/*
 * Chooses the codec for a type identifier and gives the fallbacks for operations a format need not
 * override. The fallbacks for file output and thumbnails build on the virtual encode and decode,
 * so a codec that supplies those two gets both. Optional extras answer with an empty pointer, not
 * with a failure.
 */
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

foundation::Result<void> Codec::encodeToFile(const Item& item, FileOutput& file) const {
    // The whole encoded file is held in memory before the first write, so a failed encode leaves
    // the output untouched.
    const auto bytes = encode(item);
    if (!bytes) return bytes.failure();
    if (file.write(0, bytes->data(), bytes->size())) return {};
    return foundation::fail(file.error());
}

const Codec* Codec::forType(std::string_view typeIdentifier) {
    // Never destroyed: a worker thread may still be decoding while the process exits, and a codec
    // destroyed under it would be called half torn down.
    static const auto* const jpeg = new JpegCodec;
    static const auto* const heif = new HeifCodec;
    static const auto* const png = new PngCodec;
    static const auto* const tiff = new TiffCodec;
    static const auto* const dng = new DngCodec;
    const auto fileType = type::fileType(typeIdentifier);
    if (!fileType) return nullptr;
    switch (*fileType) {
        case FileType::jpeg: return jpeg;
        case FileType::heic: return heif;
        case FileType::png: return png;
        case FileType::tiff: return tiff;
        case FileType::dng: return dng;
        // Written by none; a HEIF file is read by the brands it names (`type::sniff`).
        case FileType::heif:
        case FileType::quickTimeMovie:
        case FileType::mpeg4: return nullptr;
    }
    return nullptr;
}

// The data is not examined: even damaged data counts as one picture here.
foundation::Result<std::size_t> Codec::imageCount(std::span<const std::uint8_t>) const { return std::size_t{1}; }

foundation::Result<std::shared_ptr<const PixelBuffer>> Codec::thumbnail(const foundation::Bytes& data,
                                                                        std::size_t index, int maxPixelSize) const {
    // Decodes the picture at full size however small the thumbnail, so the cost is that of the
    // whole picture.
    auto decoded = decode(data, index);
    if (!decoded) return decoded.failure();
    std::shared_ptr<const PixelBuffer> full = std::move(*decoded);
    // Converted before scaling, so that 16-bit pictures also end as BGRA8.
    if (full->format() != PixelFormat::bgra8) full = convertedToBGRA8(*full);
    return scaledToFit(std::move(full), maxPixelSize);
}

std::shared_ptr<const PixelBuffer> Codec::storedThumbnail(const foundation::Bytes&, std::size_t) const {
    return nullptr;
}

foundation::Result<std::shared_ptr<DepthData>> Codec::depthData(const foundation::Bytes&, std::size_t) const {
    // A success holding a null pointer: callers must test the result for failure, then the pointer
    // for absence.
    return std::shared_ptr<DepthData>();
}

foundation::Result<std::shared_ptr<PixelBuffer>> Codec::matte(const foundation::Bytes&, std::size_t, MatteType) const {
    return std::shared_ptr<PixelBuffer>();
}

}  // namespace imaging
