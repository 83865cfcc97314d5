// PNG through libpng: 8-bit colour from BGRA8 and 16-bit colour from RGBA16 or RGB48, with an
// alpha channel only when some pixel is not opaque. Metadata travels in the eXIf chunk (an Exif
// block) and an "XML:com.adobe.xmp" text chunk.
#pragma once

#include "platform/imaging/Codec.h"

namespace imaging {

class PngCodec : public Codec {
public:
    const char* typeIdentifier() const override;
    bool canEncode(PixelFormat format, std::string* error) const override;
    std::optional<foundation::Bytes> encode(const Item& item, std::string* error) const override;
    std::optional<foundation::ValueDictionary> properties(std::span<const std::uint8_t> data, std::size_t index,
                                                          std::string* error) const override;
    // BGRA8 for 8-bit files, RGBA16 for 16-bit ones.
    std::shared_ptr<PixelBuffer> decode(const foundation::Bytes& data, std::size_t index,
                                        std::string* error) const override;
};

}  // namespace imaging
