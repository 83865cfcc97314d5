// JPEG through libjpeg-turbo. Metadata travels in APP1 segments (Exif, then XMP); 8-bit colour
// only, so 16-bit pictures are rounded and alpha is dropped. A depth map and mattes travel as
// auxiliary grey pictures after the picture (see JpegAuxiliaryImages); the depth map's levels are
// 8-bit over its finite range.
#pragma once

#include "platform/foundation/Result.h"
#include "platform/imaging/Codec.h"

namespace imaging {

class JpegCodec : public Codec {
public:
    // Whether the primary picture decodes whole and cleanly, every row at full size (one row's
    // memory at a time): a warning of corrupt data, which a picture shown passes over, counts as
    // damage here. A failure with the reason when not.
    static foundation::Result<void> verify(const foundation::Bytes& data);

    const char* typeIdentifier() const override;
    bool supportsDepthData() const override { return true; }
    foundation::Result<void> canEncode(PixelFormat format) const override;
    foundation::Result<foundation::Bytes> encode(const Item& item) const override;
    foundation::Result<foundation::ValueDictionary> properties(std::span<const std::uint8_t> data,
                                                               std::size_t index) const override;
    foundation::Result<std::shared_ptr<PixelBuffer>> decode(const foundation::Bytes& data,
                                                            std::size_t index) const override;
    foundation::Result<std::shared_ptr<const PixelBuffer>> thumbnail(const foundation::Bytes& data, std::size_t index,
                                                                     int maxPixelSize) const override;
    foundation::Result<std::shared_ptr<DepthData>> depthData(const foundation::Bytes& data,
                                                             std::size_t index) const override;
    foundation::Result<std::shared_ptr<PixelBuffer>> matte(const foundation::Bytes& data, std::size_t index,
                                                           MatteType type) const override;
};

}  // namespace imaging
