// PNG through libpng: 8-bit colour from BGRA8 and 16-bit colour from RGBA16 or RGB48, with an
// alpha channel only when some pixel is not opaque. Metadata travels in the eXIf chunk (an Exif
// block) and an "XML:com.adobe.xmp" text chunk.
#pragma once

#include "platform/imaging/Codec.h"

namespace imaging {

class PngCodec : public Codec {
public:
    const char* typeIdentifier() const override;
    foundation::Result<void> canEncode(PixelFormat format) const override;
    foundation::Result<foundation::Bytes> encode(const Item& item) const override;
    foundation::Result<foundation::ValueDictionary> properties(std::span<const std::uint8_t> data,
                                                               std::size_t index) const override;
    // BGRA8 for 8-bit files, RGBA16 for 16-bit ones.
    foundation::Result<std::shared_ptr<PixelBuffer>> decode(const foundation::Bytes& data,
                                                            std::size_t index) const override;
};

}  // namespace imaging
