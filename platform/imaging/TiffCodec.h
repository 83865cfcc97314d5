// TIFF through libtiff: uncompressed RGB, 8 bits from BGRA8 and 16 bits from RGBA16 or RGB48,
// with an (unassociated) alpha channel only when some pixel is not opaque. The metadata is
// written by libtiff with the picture, in its main directory and in Exif and GPS directories
// (see TiffStream); it is read back through Exiv2. Reads every directory of a multi-page file.
#pragma once

#include "platform/imaging/Codec.h"

namespace imaging {

class TiffCodec : public Codec {
public:
    const char* typeIdentifier() const override;
    foundation::Result<void> canEncode(PixelFormat format) const override;
    foundation::Result<foundation::Bytes> encode(const Item& item) const override;
    // Written as it is encoded: no copy of the file in memory.
    foundation::Result<void> encodeToFile(const Item& item, FileOutput& file) const override;
    foundation::Result<std::size_t> imageCount(std::span<const std::uint8_t> data) const override;
    foundation::Result<foundation::ValueDictionary> properties(std::span<const std::uint8_t> data,
                                                               std::size_t index) const override;
    // RGBA16 for 16-bit RGB files, BGRA8 for everything else.
    foundation::Result<std::shared_ptr<PixelBuffer>> decode(const foundation::Bytes& data,
                                                            std::size_t index) const override;
    // 8-bit RGB(A) pictures larger than asked for are reduced strip by strip as they are read,
    // never held whole; the rest are decoded, then reduced.
    foundation::Result<std::shared_ptr<const PixelBuffer>> thumbnail(const foundation::Bytes& data, std::size_t index,
                                                                     int maxPixelSize) const override;
};

}  // namespace imaging
